// The item description: one section per family of kinds, then the common
// tail (description fallback, inscription runs, name line, set block) and
// the join into one markup text.
#include "tooltips/TooltipText.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "core/CharsetConvert.h"
#include "core/xmlManager.h"
#include "messages/ItemMessages.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"

// Turns one item record into the GBK markup string the description panel displays. MakeTooltipCopy
// brings a real item or a bare definition into one shape, then BuildTooltipMarkup clears the
// TooltipBlocks, lets the section chosen by Kind append its lines, and adds the name, inscriptions
// and set text before JoinTooltipMarkup fixes the final order. The same stat fields carry
// different meanings from kind to kind, so a field can only be read together with the section that
// prints it. Player, worn items and lookup lists arrive through TooltipContext, which FromGlobals
// fills with pointers to live game state; the sections themselves read no game globals.
std::vector<TSuitItemDef> g_SuitItemList;

namespace {

// The GBK form of a UTF-8 literal, converted once.
const std::string& G(const char* utf8) {
    // The key is the pointer, not the text, so callers must pass string literals or other storage
    // that lives and stays unchanged for the whole run. A reused buffer would get the conversion
    // of its earlier contents. Returned references stay valid while the map grows, because
    // rehashing an unordered_map does not move its elements.
    static std::unordered_map<const char*, std::string> cache;
    auto it = cache.find(utf8);
    if (it == cache.end()) it = cache.emplace(utf8, CharsetConvert::u2a(utf8)).first;
    return it->second;
}

// One backslash character, which the markup reads as a line break. The long description literals
// below embed the same character to wrap their text.
const std::string kBreak = "\\";

// The break goes in front of every line but the first, so a block built this way neither starts
// nor ends with one and the join can add its own separators.
void AddLine(std::string& block, const std::string& line) {
    if (!block.empty()) block += kBreak;
    block += line;
}

// The offset counts from the start of the TStdItem inside the record, not from the TClientItem. It
// depends on the memory layout of TStdItem, so reordering or repacking that struct changes which
// byte is read.
uint8_t ByteAt(const TClientItem& c, size_t offset) { return reinterpret_cast<const uint8_t*>(&c.s)[offset]; }

// label + value + suffix, or its colour-254 form with the bonus in brackets.
std::string Bonus(const std::string& label, const std::string& value, const std::string& suffix, uint8_t bonus,
                  const char* bracket) {
    // The caller supplies the opening bracket and the closing one is added here. Label "准确 +",
    // value "5", bonus 2 and bracket "(+" give "<准确 +5(+2)/FCOLOR=254>"; the bonus is shown beside
    // the value and not added to it.
    if (bonus == 0) return label + value + suffix;
    return "<" + label + value + suffix + bracket + IntToText(bonus) + ")/FCOLOR=254>";
}

std::string Range(uint16_t lo, uint16_t hi) { return IntToText(lo) + "-" + IntToText(hi); }

std::string Weight(const TStdItem& s) { return G("重量: ") + IntToText(s.Weight); }
std::string WideWeight(const TStdItem& s) { return G("重    量: ") + IntToText(s.Weight); }

// Header lines of weapons, armour and accessories.
void EquipmentHeader(const TClientItem& c, TooltipBlocks& b) {
    // Integer division drops the remainder, so a stored 12500 is shown as 12 and anything below
    // 1000 as 0.
    b.DurabilityLine += G("持    久: ") + IntToText(c.Durability / 1000) + "/" + IntToText(c.MaxDurability / 1000);
    b.WeightLine += WideWeight(c.s);
}

// Extra percentage stats and rune energy, shared by the equipment families.
void ExtraLines(const TStdItem& s, std::string& block) {
    // The array order is the display order, which is why index 8 stands before 6. Each of these
    // lines gets a percent sign, 6 and 7 included, whereas PetSection prints those two as plain
    // amounts.
    static const struct {
        int index;
        const char* label;
    } kExtras[] = {{0, "暴击增加 +"}, {1, "增加伤害 +"},     {2, "物理伤害减少 +"}, {3, "魔法伤害减少 +"},
                   {4, "忽视目标防御 +"}, {5, "伤害反射 +"}, {8, "经验吸收增加 +"}, {6, "生命值 +"},
                   {7, "魔力值 +"},   {9, "爆率增加 +"}};
    for (const auto& e : kExtras) {
        uint8_t v = s.ExtraStats[e.index];
        if (v != 0) AddLine(block, G(e.label) + IntToText(v) + "%");
    }
    if (s.RuneEnergy != 0) AddLine(block, G("符纹能量 +") + IntToText(s.RuneEnergy));
}

// Shared ending of the weapon, armour and accessory sections. Only items that pass through here
// are marked postable. RequirementText may return an empty string, which JoinTooltipMarkup
// replaces with a placeholder.
void EndEquipment(const TClientItem& c, const TooltipContext& ctx, TooltipBlocks& b) {
    b.PostableToChat = true;
    b.RequirementLine += RequirementText(c.s, ctx.player);
}

// Speed is stored in one positive number: 1 to 10 mean slower by that amount, and values above 10
// mean faster by the excess. So 3 decodes to -3, 10 to -10 and 14 to +4, with 0 for no change.
int DecodedSpeed(int v) { return v == 0 ? 0 : (v <= 10 ? -v : v - 10); }

// ---- potions and books

void PotionSection(const TClientItem& c, const TooltipContext&, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    // Other variants leave every block untouched, so not even the weight is shown for them.
    if (s.Variant != 0 && s.Variant != 1 && s.Variant != 3) return;
    // Variant 3 restores a share of the maximum, so its amounts carry a percent sign; variants 0
    // and 1 print plain points.
    const std::string pct = s.Variant == 3 ? "%" : "";
    int32_t hp = PairValue(s.DefenseLo, s.DefenseHi), mp = PairValue(s.MagicDefenseLo, s.MagicDefenseHi);
    if (hp >= 1) AddLine(b.AttributeBlock, "HP: +" + IntToText(hp) + pct);
    if (mp >= 1) AddLine(b.AttributeBlock, "MP: +" + IntToText(mp) + pct);
    b.WeightLine += Weight(s);
}

void BookSection(const TClientItem& c, const TooltipContext& ctx, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    b.WeightLine += Weight(s);
    // Books have no wear to show, so the durability line carries the class that can learn them. An
    // unlisted variant leaves it empty.
    switch (s.Variant) {
    case 0: b.DurabilityLine += G("武士秘籍"); break;
    case 1: b.DurabilityLine += G("法师秘籍"); break;
    case 2: b.DurabilityLine += G("道士秘籍"); break;
    case 3: b.DurabilityLine += G("刺客秘籍"); break;
    case 99: b.DurabilityLine += G("所有职业均可学习"); break;
    default: break;
    }
    // For books BaseDurability holds the required level. With 22 stored, a level 30 player gets
    // colour 250 and a level 20 player 249; without a player the requirement counts as unmet.
    bool met = ctx.player && ctx.player->CharLevel >= static_cast<int32_t>(s.BaseDurability);
    b.RequirementLine += "<" + G("需要等级: ") + IntToText(s.BaseDurability) + (met ? "/FCOLOR=250>" : "/FCOLOR=249>");
}

// ---- weapons and armour

void WeaponSection(const TClientItem& c, const TooltipContext& ctx, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    EquipmentHeader(c, b);
    // The mark is added to Name itself, and the name line is built from Name after the section has
    // run, so it appears there too.
    if (s.Flag21 & 1) b.Name += "(*)";
    // Weapons reuse the defence fields: DefenseLo is luck, DefenseHi accuracy, MagicDefenseLo
    // curse and MagicDefenseHi encoded attack speed. Bonus bytes 0 to 2 belong to the three power
    // ranges, then 3 to luck, 4 to curse, 5 to accuracy and 6 to speed.
    std::string& a = b.AttributeBlock;
    if (PairValue(s.AttackLo, s.AttackHi) > 0)
        AddLine(a, Bonus(G("攻击: "), Range(s.AttackLo, s.AttackHi), "", s.BonusStats[0], "(+"));
    if (PairValue(s.MagicLo, s.MagicHi) > 0)
        AddLine(a, Bonus(G("魔法: "), Range(s.MagicLo, s.MagicHi), "", s.BonusStats[1], "(+"));
    if (PairValue(s.TaoLo, s.TaoHi) > 0)
        AddLine(a, Bonus(G("道术: "), Range(s.TaoLo, s.TaoHi), "", s.BonusStats[2], "(+"));
    // One byte holds two stats, read both unsigned and signed. 1 to 10 is strength; -1 to -50 is a
    // positive holy value and -51 to -100 a negative one offset by 50. So -7 prints "神圣 +7" and
    // -60 prints "神圣 -10"; values outside these ranges print nothing.
    const int u = static_cast<uint8_t>(s.Flag20), h = s.Flag20;
    if (u >= 1 && u <= 10) AddLine(a, G("强度 +") + IntToText(u));
    else if (h >= -50 && h <= -1) AddLine(a, G("神圣 +") + IntToText(-h));
    else if (h >= -100 && h <= -51) AddLine(a, G("神圣 -") + IntToText(-h - 50));
    if (s.DefenseHi != 0) AddLine(a, Bonus(G("准确 +"), IntToText(s.DefenseHi), "", s.BonusStats[5], "(+"));
    if (s.MagicDefenseHi != 0) {
        const int v = s.MagicDefenseHi, bonus = s.BonusStats[6];
        // Without a bonus the stored speed is decoded inline: 3 prints "-3" and 13 prints "+3".
        if (bonus == 0) {
            AddLine(a, v <= 10 ? G("攻击速度 -") + IntToText(v) : G("攻击速度 +") + IntToText(v - 10));
        } else {
            // Base and bonus use the same encoding, so both must be decoded before they are added.
            // Base 14 with bonus 12 gives 4 + 2, printed as "+6 (+2)". Base 3 with bonus 12 gives
            // -1; its label has no sign because the number brings its own minus. A total of zero
            // prints no line.
            const int d = DecodedSpeed(bonus), t = DecodedSpeed(v) + d;
            if (t != 0) {
                std::string line = t >= 1 ? G("攻击速度 +") + IntToText(t) : G("攻击速度") + IntToText(t);
                line += d >= 1 ? " (+" + IntToText(d) + ")" : " (" + IntToText(d) + ")";
                AddLine(a, line);
            }
        }
    }
    if (s.DefenseLo != 0) AddLine(a, Bonus(G("幸运 +"), IntToText(s.DefenseLo), "", s.BonusStats[3], " (+"));
    if (s.MagicDefenseLo != 0)
        AddLine(a, Bonus(G("诅咒 +"), IntToText(s.MagicDefenseLo), "", s.BonusStats[4], " (+"));
    ExtraLines(s, a);
    EndEquipment(c, ctx, b);
}

// The attack, magic and Tao ranges with bonus bytes [first], [first+1], [first+2].
void PowerRanges(const TStdItem& s, int first, std::string& a) {
    if (PairValue(s.AttackLo, s.AttackHi) > 0)
        AddLine(a, Bonus(G("攻击: "), Range(s.AttackLo, s.AttackHi), "", s.BonusStats[first], " (+"));
    if (PairValue(s.MagicLo, s.MagicHi) > 0)
        AddLine(a, Bonus(G("魔法: "), Range(s.MagicLo, s.MagicHi), "", s.BonusStats[first + 1], " (+"));
    if (PairValue(s.TaoLo, s.TaoHi) > 0)
        AddLine(a, Bonus(G("道术: "), Range(s.TaoLo, s.TaoHi), "", s.BonusStats[first + 2], " (+"));
}

// The defence and magic-defence ranges with bonus bytes [0] and [1].
void DefenceRanges(const TStdItem& s, std::string& a) {
    if (PairValue(s.DefenseLo, s.DefenseHi) > 0)
        AddLine(a, Bonus(G("防御: "), Range(s.DefenseLo, s.DefenseHi), "", s.BonusStats[0], " (+"));
    if (PairValue(s.MagicDefenseLo, s.MagicDefenseHi) > 0)
        AddLine(a, Bonus(G("魔御: "), Range(s.MagicDefenseLo, s.MagicDefenseHi), "", s.BonusStats[1], " (+"));
}

void ArmourSection(const TClientItem& c, const TooltipContext& ctx, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    EquipmentHeader(c, b);
    std::string& a = b.AttributeBlock;
    DefenceRanges(s, a);
    // Armour and accessories spend bonus bytes 0 and 1 on their first two stats, so the power
    // ranges start at byte 2 here, while weapons start at byte 0.
    PowerRanges(s, 2, a);
    // The sign picks the stat and the magnitude is what gets printed: 2 is luck+2, -3 is curse+3.
    if (s.Flag20 > 0) AddLine(a, G("幸运+") + IntToText(s.Flag20));
    else if (s.Flag20 < 0) AddLine(a, G("诅咒+") + IntToText(-s.Flag20));
    ExtraLines(s, a);
    EndEquipment(c, ctx, b);
}

// ---- accessories

void AccessorySection(const TClientItem& c, const TooltipContext& ctx, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    EquipmentHeader(c, b);
    std::string& a = b.AttributeBlock;
    auto plain = [&](const char* label, int v) { AddLine(a, G(label) + IntToText(v)); };
    // Takes the bonus byte explicitly, as its index depends on the stat. Throughout the switch
    // only the Hi fields are given one; stats taken from Lo fields go through plain.
    auto bonus = [&](const char* label, int v, const char* suffix, uint8_t bonusByte) {
        AddLine(a, Bonus(G(label), IntToText(v), suffix, bonusByte, " (+"));
    };
    const bool firstPair = PairValue(s.DefenseLo, s.DefenseHi) > 0;
    const bool secondPair = PairValue(s.MagicDefenseLo, s.MagicDefenseHi) > 0;
    // Each group of kinds gives its own meaning to the four defence fields, and only the default
    // group treats them as real defence ranges. A kind newly routed to this section lands in that
    // default unless it gets a case.
    switch (s.Kind) {
    case 19:
    case 53:
        // The "0% " suffix multiplies by ten in text: a stored 3 is shown as 30%.
        if (firstPair) bonus("魔法躲避+", s.DefenseHi, "0% ", s.BonusStats[0]);
        if (s.MagicDefenseLo != 0) plain("诅咒+", s.MagicDefenseLo);
        if (s.MagicDefenseHi != 0) bonus("幸运+", s.MagicDefenseHi, "", s.BonusStats[1]);
        break;
    case 20:
    case 24:
        if (firstPair) bonus("准确+", s.DefenseHi, "", s.BonusStats[0]);
        if (secondPair) bonus("敏捷+", s.MagicDefenseHi, "", s.BonusStats[1]);
        break;
    case 21:
    case 23:
        // Kinds 21 and 23 share a layout and differ only in the labels of the two Hi fields. Their
        // Lo fields hold faster and slower speed separately, unlike the single encoded number on
        // weapons.
        if (s.DefenseHi != 0) bonus(s.Kind == 21 ? "体力恢复+" : "毒物躲避+", s.DefenseHi, "0% ", s.BonusStats[0]);
        if (s.MagicDefenseHi != 0)
            bonus(s.Kind == 21 ? "魔法恢复" : "中毒恢复+", s.MagicDefenseHi, "0% ", s.BonusStats[1]);
        if (s.DefenseLo != 0) plain("攻击速度+", s.DefenseLo);
        if (s.MagicDefenseLo != 0) plain("攻击速度-", s.MagicDefenseLo);
        break;
    case 63:
        if (s.DefenseLo != 0) plain("HP+", s.DefenseLo);
        if (s.DefenseHi != 0) bonus("MP+", s.DefenseHi, "", s.BonusStats[0]);
        if (s.MagicDefenseLo != 0) plain("诅咒+", s.MagicDefenseLo);
        if (s.MagicDefenseHi != 0) bonus("幸运+", s.MagicDefenseHi, "", s.BonusStats[1]);
        break;
    default: // 15, 16, 22, 26, 30, 52, 54, 62, 64
        DefenceRanges(s, a);
        if ((s.Kind == 52 || s.Kind == 54) && s.Flag19 != 0) plain("负重+", s.Flag19);
        break;
    }
    PowerRanges(s, 2, a);
    // Same holy encoding as on weapons, but positive values have no meaning here: -7 prints "+7"
    // and -60 prints "-10".
    const int h = s.Flag20;
    if (h >= -50 && h <= -1) plain("神圣+", -h);
    else if (h >= -100 && h <= -51) plain("神圣-", -50 - h);
    ExtraLines(s, a);
    EndEquipment(c, ctx, b);
}

// ---- materials

const char* Pick(const std::vector<const char*>& texts, int index) {
    // Gives null both for an index outside the table and for a slot that is deliberately null; the
    // caller then adds no description. The vector may be a temporary, because the returned pointer
    // refers to a literal and so also suits the cache in G.
    return index >= 0 && index < static_cast<int>(texts.size()) ? texts[index] : nullptr;
}

void MaterialSection(const TClientItem& c, const TooltipContext&, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    const char* text = nullptr;
    switch (s.Kind) {
    case 7: {
        // This check keeps Variant within the four entries of kLabels below, so the limit and the
        // array must change together. Entry 0 is null because variant 0 prints a count of uses
        // instead. The case returns early since it has no description.
        if (s.Variant > 3) return;
        b.WeightLine += Weight(s);
        const std::string range = IntToText(c.Durability / 1000) + "/" + IntToText(c.MaxDurability / 1000) + G(" (万)");
        static const char* kLabels[] = {nullptr, "HP可恢复: ", "MP可恢复: ", "HPMP可恢复: "};
        if (s.Variant == 0) AddLine(b.AttributeBlock, G("次数: ") + IntToText(c.Durability / 1000) + G("次"));
        else AddLine(b.AttributeBlock, G(kLabels[s.Variant]) + range);
        return;
    }
    case 8:
        AddLine(b.AttributeBlock, G("品质 ") + IntToText(PairValue(s.DefenseLo, s.DefenseHi)));
        // Variant indexes the text directly. Tables for variants that start at 1 open with a null
        // entry, as here and for kinds 13 and 14; kinds 9 and 12 start at 0.
        text = Pick({nullptr, "由高粱籽加工而成的粮食，\\可作为高粱酒的主料或其它\\酒的辅料",
                     "由水稻籽加工而成的粮食，\\可作为稻米烧酒的主料或其\\它酒的辅料", "白酒，带有高原的独特风情\\，口感醇和",
                     "白酒，以果味入酒，不经意\\间催人入醉乡", "黄酒，酒性柔和，橙黄清亮\\，有暖胃之功效",
                     "略带甜味，可作为红曲酒的\\主料或其它酒的辅料",
                     "香糯粘滑，可做多样点心，\\可作为花雕酒的主料或其它\\酒的辅料",
                     "精加工的上好高粱米，可作\\为高粱酒的主料或其它酒的\\辅料",
                     "精加工的上好稻米，可作为\\稻米烧酒的主料或其它酒的\\辅料",
                     "精加工的上好青稞，可作为\\青稞酒的主料或其它酒的辅\\料",
                     "经过过滤提纯的水果浆汁，\\可作为果露酒的主料或其它\\酒的辅料",
                     "精加工的上好粟米，可作为\\粟米黄酒的主料或其它酒的\\辅料",
                     "精加工的红曲酒酿，可作为\\红曲酒的主料或其它酒的辅\\料",
                     "精加工的上好糯米，可作为\\花雕酒的主料或其它酒的辅\\料"},
                    s.Variant);
        break;
    case 9:
        b.WeightLine += Weight(s);
        text = Pick({"岚陆人常用来饮用的水，质\\地普通", "来自地底的泉水，清凉可口\\，味甘甜"}, s.Variant);
        break;
    case 12:
        b.WeightLine += Weight(s);
        text = Pick({"岚陆大陆上多见的普通酿酒\\器皿", "用于配置一般药酒的精致酒\\瓶"}, s.Variant);
        break;
    case 13:
        b.WeightLine += Weight(s);
        text = Pick({nullptr, "酿造高粱酒时使用，可提高\\酒的品质", "酿造稻米烧酒时使用，可提\\高酒的品质",
                     "酿造青稞酒时使用，可提高\\酒的品质", "酿造果露酒时使用，可提高\\酒的品质",
                     "酿造粟米酒时使用，可提高\\酒的品质", "酿造红曲酒时使用，可提高\\酒的品质",
                     "酿造花雕酒时使用，可提高\\酒的品质"},
                    s.Variant);
        break;
    case 14:
        b.WeightLine += Weight(s);
        text = Pick({nullptr, "研磨虎骨精华所得，使用品\\质6以上的酒与其配制可获\\得虎骨酒",
                     "极薄的纯金片，使用品质6\\以上的酒与其配制可获得金\\箔酒",
                     "传统的上佳滋补品，使用品\\质6以上的酒与其配制可获\\得玄参酒",
                     "又称地构叶，能入丸、散，\\使用品质6以上的酒与其配\\制可获得活脉酒",
                     "清热解毒，味苦，使用品质\n6以上的酒与其配制可获得\\蛇胆酒"},
                    s.Variant);
        break;
    default: break;
    }
    // Text set here keeps BuildTooltipMarkup from fetching its fallback description, and makes
    // JoinTooltipMarkup choose the layout with a description.
    if (text) AddLine(b.DescriptionText, G(text));
}

// ---- every other kind

void WeightOnlySection(const TClientItem& c, const TooltipContext&, TooltipBlocks& b) { b.WeightLine += Weight(c.s); }

std::string Ratio(int32_t a, int32_t b) { return IntToText(a) + "/" + IntToText(b); }

void UseItemSection(const TClientItem& c, const TooltipContext&, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    // Containers show their capacity and nothing else. The finer divisor matters for small
    // contents: a stored 2500 is shown as 25 with 100 but as 2 with 1000.
    if (s.Flag19 == 22 || s.Flag19 == 21) {
        b.WeightLine += Weight(s);
        const int div = (s.Flag19 == 21 && s.Kind == 2 && s.Flag21 == 56) ? 100 : 1000;
        b.DurabilityLine += G("容量: ") + Ratio(c.Durability / div, c.MaxDurability / div);
        return;
    }
    if (s.Kind == 2 && s.Variant == 9) {
        b.WeightLine += Weight(s);
        // Rounded to the nearest point, unlike the truncating divisions elsewhere: 1260 prints 13.
        b.DurabilityLine += G("修复持久: ") + IntToText(static_cast<int32_t>(std::lround(c.Durability / 100.0))) + G("点");
    }
    if (s.Kind == 2 && s.Flag21 != 56 && s.Variant <= 2)
        b.DurabilityLine += G("使用: ") + IntToText(c.Durability / 1000) + G("次");
    // These variants grant temporary stats. The defence fields hold HP, MP, speed and duration in
    // seconds, and each bonus byte is added into the one printed number: DefenseLo 50 with x[0] 20
    // gives "HP +70". The power lines test the whole pair but print only its Lo value.
    if (s.Kind == 3 && (s.Variant == 100 || s.Variant == 12)) {
        std::string& a = b.AttributeBlock;
        const uint8_t* x = s.BonusStats;
        auto line = [&](const char* label, int base, int add, bool shown, const char* suffix) {
            if (shown) AddLine(a, G(label) + IntToText(base + add) + G(suffix));
        };
        line("HP +", s.DefenseLo, x[0], s.DefenseLo || x[0], "");
        line("MP +", s.MagicDefenseLo, x[2], s.MagicDefenseLo || x[2], "");
        line("攻击 +", s.AttackLo, x[4], PairValue(s.AttackLo, s.AttackHi) > 0 || x[4], "");
        line("魔法 +", s.MagicLo, x[5], PairValue(s.MagicLo, s.MagicHi) > 0 || x[5], "");
        line("道术 +", s.TaoLo, x[6], PairValue(s.TaoLo, s.TaoHi) > 0 || x[6], "");
        line("攻击速度 +", s.DefenseHi, x[1], s.DefenseHi || x[1], "");
        line("持续时间: ", s.MagicDefenseHi, x[3], s.MagicDefenseHi || x[3], "秒");
    }
}

void SimpleKindSection(const TClientItem& c, const TooltipContext&, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    const uint16_t d = c.Durability, m = c.MaxDurability;
    // The kinds listed here must match those SectionTable routes to this function. A kind added
    // there without a case ends in the default and shows nothing, not even its weight.
    switch (s.Kind) {
    case 25:
        b.WeightLine += Weight(s);
        // The scale depends on the variant: variant 9 prints the raw numbers, the others print
        // hundreds.
        if (s.Variant == 10 || s.Variant == 11) b.DurabilityLine += G("持久: ") + Ratio(d / 100, m / 100);
        else if (s.Variant == 9) b.DurabilityLine += G("容量: ") + Ratio(d, m);
        else b.DurabilityLine += G("数量: ") + Ratio(d / 100, m / 100);
        break;
    case 31:
        b.WeightLine = Weight(s);
        b.DurabilityLine = G("双击解开道具包。");
        break;
    case 40:
        b.WeightLine += Weight(s);
        b.DurabilityLine += G("品质: ") + Ratio(d / 1000, m / 1000);
        break;
    case 42: b.WeightLine += Weight(s) + G(" 药材"); break;
    case 43:
        b.WeightLine += Weight(s);
        b.DurabilityLine += G("纯度: ") + IntToText(d / 1000);
        break;
    case 44:
    case 45:
    case 46:
    case 47:
        // For these stackable items Weight holds the count in the stack and MaxDurability the
        // largest stack allowed, so neither is printed under its usual label.
        if (s.Flag20 == 5) {
            b.WeightLine += G("数量: ") + IntToText(s.Weight);
            b.DurabilityLine += G("最多可叠加数量为: ") + IntToText(m);
        } else {
            b.WeightLine += Weight(s);
        }
        break;
    case 48:
        b.WeightLine += Weight(s);
        AddLine(b.DescriptionText, G("双击打开宝箱"));
        break;
    case 49:
        b.WeightLine += Weight(s);
        AddLine(b.DescriptionText, G("开启宝箱钥匙，移动到宝箱内即可"));
        break;
    case 255:
        b.WeightLine += Weight(s);
        b.DurabilityLine += G("开心值:") + Ratio(d, m);
        break;
    default: break;
    }
}

void BeadSection(const TClientItem& c, const TooltipContext& ctx, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    b.WeightLine += WideWeight(s);
    const std::string head = G("累积经验: ");
    // Ends with a break so that the countdown, when there is one, starts a second line within the
    // durability block.
    const std::string tenK = G("万") + kBreak;
    // Equal values mean the bead is full, so no countdown follows.
    if (c.Durability == c.MaxDurability) {
        b.DurabilityLine += head + Ratio(c.Durability, c.MaxDurability) + tenK;
    } else if (s.RequireKind != 0) {
        // While charging, RequireKind holds the hours left and is no wearing requirement; the
        // experience gained since, taken from the context, is added to the stored amount.
        b.DurabilityLine += head + Ratio(c.Durability + ctx.beadWinExp, c.MaxDurability) + tenK +
                            IntToText(static_cast<int32_t>(s.RequireKind)) + G("小时后停止累积经验");
    } else {
        // With no hours stored, the time is taken from Flag19 in days: 2 prints 48 hours.
        b.DurabilityLine += head + Ratio(c.Durability, c.MaxDurability) + tenK + IntToText(s.Flag19 * 24) +
                            G("小时后停止累积经验");
    }
}

void WineSection(const TClientItem& c, const TooltipContext&, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    if (s.Variant == 0) {
        b.WeightLine += Weight(s);
        return;
    }
    b.WeightLine += Weight(s) + G(" 容量: ") + IntToText(c.Durability / 1000);
    AddLine(b.AttributeBlock, G("品质 ") + IntToText(PairValue(s.DefenseLo, s.DefenseHi)) + G(" 酒精度:") +
                                  IntToText(PairValue(s.MagicDefenseLo, s.MagicDefenseHi)) + G("°"));
    // Rows belong to variants 1 to 12. A null second half marks a wine that needs a drinking
    // level, and that half is then composed from RequireKind.
    static const char* kWines[][2] = {
        {"白酒，酒体醇厚，口感绵长", "，多为豪侠所喜"}, {"白酒，略带甘甜，带有浓厚", "的乡土气息"},
        {"白酒，带有高原的独特风情", "，口感醇和"},     {"白酒，以果味入酒，不经意", "间催人入醉乡"},
        {"黄酒，酒性柔和，橙黄清亮", "，有暖胃之功效"}, {"黄酒，红曲作引，入口甘甜", "却无粘稠之感"},
        {"黄酒，酒色红褐，盈盅不溢", "，多流传于民间"}, {"有强筋健骨之用，需酒量", nullptr},
        {"此酒可养心和血，需酒量", nullptr},            {"使人身手更为灵活，需酒量", nullptr},
        {"可坚筋骨，耐寒暑，需酒量", nullptr},          {"可益气补肾，需酒量", nullptr}};
    // Guards the index below. The weight and quality lines are already written, so an unlisted
    // variant only loses its description.
    if (s.Variant < 1 || s.Variant > 12) return;
    const auto& w = kWines[s.Variant - 1];
    const std::string second =
        w[1] ? G(w[1]) : IntToText(static_cast<int32_t>(s.RequireKind)) + G("方可饮用");
    AddLine(b.DescriptionText, G(w[0]) + kBreak + second);
}

void PetSection(const TClientItem& c, const TooltipContext&, TooltipBlocks& b) {
    const TStdItem& s = c.s;
    b.WeightLine += Weight(s);
    std::string& a = b.AttributeBlock;
    const uint8_t* x = s.BonusStats;
    // A pet stores one byte for these stats, shown as both ends of a range: 5 prints "5-5". Attack
    // is the exception with two bytes, and its line appears only when both are nonzero.
    auto twice = [&](const char* label, uint8_t v) {
        if (v) AddLine(a, G(label) + IntToText(v) + "-" + IntToText(v));
    };
    if (x[8]) AddLine(a, G("宠物等级 ") + IntToText(x[8]) + G("级 "));
    twice("防御 ", x[0]);
    twice("魔御 ", x[1]);
    if (x[2] && x[3]) AddLine(a, G("攻击 ") + IntToText(x[2]) + "-" + IntToText(x[3]));
    twice("魔法 ", x[4]);
    twice("道术 ", x[5]);
    if (x[6]) AddLine(a, G("攻击速度+ ") + IntToText(x[6]));
    if (x[7]) AddLine(a, G("准确+ ") + IntToText(x[7]));
    static const struct {
        int index;
        const char* label;
        const char* suffix;
    } kPet[] = {{0, "暴击增加: +", "% "},   {1, "增加伤害: +", "% "},    {2, "物理伤害减少: +", "% "},
                {3, "魔法伤害减少: +", "% "}, {4, "忽视目标防御: +", "% "}, {5, "伤害反射: +", "% "},
                {8, "经验吸收增加: +", "% "}, {6, "体质增加HP: +", ""},     {7, "体质增加MP: +", ""},
                {9, "目标爆率增加: +", "% "}};
    // Uses the same ExtraStats slots and order as ExtraLines, with a suffix per row because slots
    // 6 and 7 are flat HP and MP. The suffixes are plain ASCII and need no conversion through G.
    for (const auto& p : kPet) {
        uint8_t v = s.ExtraStats[p.index];
        if (v) AddLine(a, G(p.label) + IntToText(v) + p.suffix);
    }
}

using Section = void (*)(const TClientItem&, const TooltipContext&, TooltipBlocks&);

// Maps each Kind to its section. Every slot is first set to the weight-only section, so no entry
// is null and an unlisted kind still shows its weight; the lines after that override single kinds.
struct SectionTable {
    Section entries[256];
    SectionTable() {
        for (Section& e : entries) e = WeightOnlySection;
        entries[0] = PotionSection;
        entries[4] = BookSection;
        for (int k : {5, 6, 99}) entries[k] = WeaponSection;
        for (int k : {10, 11, 77, 88}) entries[k] = ArmourSection;
        for (int k : {7, 8, 9, 12, 13, 14}) entries[k] = MaterialSection;
        for (int k : {15, 16, 19, 20, 21, 22, 23, 24, 26, 30, 52, 53, 54, 62, 63, 64}) entries[k] = AccessorySection;
        for (int k : {1, 2, 3}) entries[k] = UseItemSection;
        for (int k : {25, 31, 40, 42, 43, 44, 45, 46, 47, 48, 49, 255}) entries[k] = SimpleKindSection;
        entries[51] = BeadSection;
        entries[60] = WineSection;
        entries[254] = PetSection;
    }
};

bool Meets(int32_t own, int32_t needed) { return own >= needed; }

} // namespace

std::string IntToText(int32_t value) { return std::to_string(value); }

// The context borrows everything: it points at globals, the player's record and the worn items.
// Build a new one for each tooltip rather than keeping it, since the player pointer is taken at
// this moment and is null when there is no player.
TooltipContext TooltipContext::FromGlobals() {
    TooltipContext ctx;
    ctx.player = g_MySelf ? &g_MySelf->Ability : nullptr;
    ctx.inscriptions = &g_InscriptionsList;
    ctx.suits = &g_SuitItemList;
    ctx.worn = g_UseItems;
    ctx.wornCount = kWearPlaces;
    ctx.beadWinExp = g_nBeadWinExp;
    ctx.filterText = [](const std::string& name) -> const std::string* {
        auto& goods = xmlManager::GetInstance()->GoodsMap;
        auto it = goods.find(name);
        // Hands out a pointer into the map entry, or null for an unknown name, so the result has
        // to be copied before the map can change.
        return it == goods.end() ? nullptr : &it->second.special;
    };
    return ctx;
}

bool MakeTooltipCopy(const TClientItem* item, const TStdItem& definition, TClientItem& copy) {
    if (item) {
        copy = *item;
    } else {
        copy = TClientItem{};
        copy.s = definition;
        copy.ItemId = 0;
        // A bare definition has no wear of its own, so both values are set to the base and it
        // reads as full. Its item id is 0, and a name colour of 0 becomes 255.
        copy.Durability = copy.MaxDurability = definition.BaseDurability;
        if (copy.s.NameColor == 0) copy.s.NameColor = 255;
    }
    // Reports whether the stored name length is below 128. The copy is filled in either case.
    return copy.s.NameLen < 128;
}

void RunKindSection(const TClientItem& copy, const TooltipContext& ctx, TooltipBlocks& blocks) {
    static const SectionTable table;
    table.entries[copy.s.Kind](copy, ctx, blocks);
}

std::string RequirementText(const TStdItem& s, const TAbilityRecord* player) {
    const std::string v = IntToText(s.RequireValue);
    // Only the four requirements checked against the player are coloured: 250 when met, 249 when
    // not or when there is no player. The others are plain text without a check.
    auto coloured = [&](const char* label, bool met) {
        return "<" + G(label) + v + (met ? "/FCOLOR=250>" : "/FCOLOR=249>");
    };
    const int32_t need = s.RequireValue;
    switch (s.RequireKind) {
    case 0: return coloured("需要等级: ", player && Meets(player->CharLevel, need));
    case 1: return coloured("需要攻击力: ", player && Meets(player->AttackHi, need));
    case 2: return coloured("需要魔法力: ", player && Meets(player->MagicHi, need));
    case 3: return coloured("需要精神力: ", player && Meets(player->TaoHi, need));
    case 4: return G("需要转生次数: ") + v;
    case 5: return G("需要声望点: ") + v;
    case 6: return G("行会成员专用");
    case 7: return G("砾堡成员专用");
    case 8: return G("会员专用");
    case 40: return G("需要转生&等级: ") + v;
    case 41: return G("需要转生&攻击: ") + v;
    case 42: return G("需要转生&魔法力: ") + v;
    case 43: return G("需要转生&精神力: ") + v;
    case 44: return G("需要转生&声望点: ") + v;
    case 60: return G("行会掌门专用");
    case 70: return G("砾堡城主专用");
    case 81:
    case 82: {
        // Two numbers share the field: the low 16 bits are the membership type and the high 16 the
        // level, so 0x00030002 prints type 2 and level 3. The unsigned cast keeps the shift from
        // carrying in a sign bit.
        const uint32_t raw = static_cast<uint32_t>(s.RequireValue);
        return G("会员类型：") + IntToText(raw & 0xFFFF) + G("会员等级：") + IntToText(raw >> 16);
    }
    default: return {};
    }
}

std::string SetItemText(const std::string& name, const TooltipContext& ctx) {
    if (!ctx.suits || name.empty()) return {};
    const TSuitItemDef* suit = nullptr;
    for (const TSuitItemDef& d : *ctx.suits) {
        // The first suit in the list that contains the name wins, so list order decides when
        // several match.
        if (d.PieceNames.find(name) != std::string::npos) {
            suit = &d;
            break;
        }
    }
    if (!suit) return {};
    std::vector<std::string> pieces;
    size_t start = 0;
    // Splits the names at each bar and skips empty parts: "A||B" yields A and B. The last name has
    // no bar after it, so the end of the string stands in for one.
    while (start <= suit->PieceNames.size()) {
        size_t bar = suit->PieceNames.find('|', start);
        if (bar == std::string::npos) bar = suit->PieceNames.size();
        if (bar > start) pieces.push_back(suit->PieceNames.substr(start, bar - start));
        start = bar + 1;
    }
    int worn = 0;
    std::string lines;
    for (const std::string& piece : pieces) {
        bool on = false;
        // Stops at the first worn item with exactly this name, so a piece adds at most one to the
        // count.
        for (int i = 0; ctx.worn && i < ctx.wornCount && !on; ++i) on = ctx.worn[i].s.GetName() == piece;
        if (on) ++worn;
        lines += "<" + piece + (on ? "/MCOLOR=249>" : "/MCOLOR=230>") + kBreak;
    }
    std::string block = kBreak + "</H=0>" + kBreak + G("套装激活条件: （") + IntToText(worn) + "/" +
                        IntToText(suit->PieceCount) + G("）") + kBreak + lines + "<" + G("激活效果:") +
                        "/MCOLOR=249>" + kBreak;
    // The bonuses are listed even for an incomplete set, and only the colour tells whether they
    // are active. Completeness compares the worn count with the names split above; PieceCount is
    // used just for the heading.
    const std::string colour = worn == static_cast<int>(pieces.size()) ? "/MCOLOR=251>" : "/MCOLOR=160>";
    // Bonus numbers are 1-based, so B(1) reads Bonus[0]. The calls below go up to 35, so the array
    // must hold at least that many entries.
    auto B = [&](int n) { return suit->Bonus[n - 1]; };
    auto add = [&](const std::string& text) { block += "<" + text + colour + kBreak; };
    auto single = [&](int n, const char* label, const char* suffix) {
        if (B(n) >= 1) add(G(label) + IntToText(B(n)) + suffix);
    };
    auto range = [&](int lo, int hi, const char* label) {
        if (B(lo) > 0 || B(hi) >= 1) add(G(label) + IntToText(B(lo)) + "-" + IntToText(B(hi)));
    };
    single(1, "HP增加: ", "");
    single(2, "MP增加: ", "");
    range(9, 10, "防御增加: ");
    range(11, 12, "魔御增加: ");
    range(3, 4, "攻击增加: ");
    range(5, 6, "魔法增加: ");
    range(7, 8, "道术增加: ");
    single(23, "攻击倍数: ", "%");
    single(24, "魔法倍数: ", "%");
    single(25, "道术倍数: ", "%");
    single(13, "准确+ ", "");
    single(14, "敏捷+ ", "");
    single(15, "体力恢复+ ", "0%");
    single(16, "魔法恢复+ ", "0%");
    single(28, "魔法躲避+ ", "0%");
    single(29, "毒物躲避+ ", "0%");
    single(30, "中毒恢复+ ", "0%");
    single(17, "爆率倍数+ ", "%");
    single(22, "经验倍数+ ", "%");
    // Stored in steps of 2.5 percent: a value of 4 means 10%.
    if (B(18) >= 1) add(G("吸血倍数: ") + CharsetConvert::doubleToString(B(18) * 2.5) + "%");
    static const struct {
        int n;
        const char* label;
    } kFlags[] = {{31, "传送  "}, {32, "麻痹  "}, {33, "复活  "}, {34, "护身  "}, {35, "防麻痹  "}};
    // For these effects the value is only a switch, so the label is printed without a number.
    for (const auto& f : kFlags)
        if (B(f.n) >= 1) add(G(f.label));
    return block;
}

std::string JoinTooltipMarkup(TooltipBlocks& b) {
    const std::string& S = kBreak;
    // RequirementLine is left out of head because the layout without a description still rewrites
    // it below; that is also why the blocks are taken by non-const reference.
    std::string head = S + b.NameLine + S + "</H=0>" + S + "</W=78>" + b.WeightLine + S + "</W=78>" +
                       b.DurabilityLine + S + "</W=78>";
    if (!b.DescriptionText.empty()) {
        return head + b.RequirementLine + S + "</H=0>" + S + b.AttributeBlock + S + b.InscriptionLine + S +
               b.DescriptionText + b.SetItemBlock;
    }
    // The placeholder keeps this row from being empty when the section set no requirement.
    if (b.RequirementLine.empty()) b.RequirementLine = " </H=5>";
    else b.RequirementLine += "</H=5>";
    // SetItemBlock is appended without a break, since a set text begins with its own and an empty
    // one should add nothing.
    return head + b.RequirementLine + S + b.AttributeBlock + S + b.InscriptionLine + b.SetItemBlock;
}

std::string BuildTooltipMarkup(const TClientItem& copy, const std::string& title, const TooltipContext& ctx,
                               TooltipBlocks& b) {
    // The sections mostly append with +=, so blocks reused from an earlier item would otherwise
    // keep its lines.
    b = TooltipBlocks{};
    b.Name = copy.s.GetName();
    RunKindSection(copy, ctx, b);
    // The looked-up text is only a fallback, so this must follow the section, which may already
    // have written a description.
    if (b.DescriptionText.empty() && ctx.filterText) {
        if (const std::string* special = ctx.filterText(b.Name)) b.DescriptionText = *special;
    }
    // These three bytes of the item definition hold inscription ids, with 0 for an empty slot. The
    // first record with a matching id supplies the icon and texts; an id without a record adds
    // nothing.
    for (size_t offset : {142u, 143u, 144u}) {
        const uint8_t id = ByteAt(copy, offset);
        if (id == 0 || !ctx.inscriptions) continue;
        for (const TInscriptionInfo& r : *ctx.inscriptions) {
            if (r.Id != id) continue;
            b.InscriptionLine += "<" + IntToText(r.IconId) + "|" + r.Text1 + "|" + r.Text2 + "/P=1> " + kBreak;
            break;
        }
    }
    b.NameLine = "<" + b.Name + "/KCOLOR=" + IntToText(copy.s.NameColor) + ">";
    if (!title.empty()) {
        // The title goes above the name with a blank row between them. TitleOffset is set only
        // here, so without a title it keeps its default from the reset.
        b.NameLine = "<" + title + "/KCOLOR=251>" + kBreak + " " + kBreak + b.NameLine;
        b.TitleOffset = 42;
    }
    b.SetItemBlock = SetItemText(b.Name, ctx);
    return JoinTooltipMarkup(b);
}
