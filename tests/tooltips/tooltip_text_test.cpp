// The item description as markup text, one table per family of kinds: a
// generated item (and the player's ability) -> the exact blocks and text.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "tooltips/TooltipText.h"

namespace {

// Turns GBK bytes into UTF-8 so that results can be compared with the UTF-8 literals in the
// tables. The length is passed along rather than left to a terminator.
std::string U(const std::string& gbk) { return CharsetConvert::a2u(gbk.c_str(), static_cast<int>(gbk.size())); }
// The way in: item records, set names and filter texts are handled in GBK, so each Chinese literal
// given to the code under test goes through here first.
std::string A(const char* utf8) { return CharsetConvert::u2a(utf8); }

// Starts from an all-zero record, so a case sees just the fields it sets. NameLen counts GBK
// bytes, not characters: the default name is two characters and gives 4. The name has to fit the
// record's Name array, and no terminator is written on purpose for it.
TClientItem Item(uint8_t kind, const char* utf8Name = "物品") {
    TClientItem c{};
    const std::string name = A(utf8Name);
    c.s.NameLen = static_cast<uint8_t>(name.size());
    std::memcpy(c.s.Name, name.data(), name.size());
    c.s.Kind = kind;
    c.ItemId = 77;
    return c;
}

// The texts are UTF-8 and compared whole, including spaces and backslash line breaks. An empty
// string demands an empty block; it doesn't mean "don't care".
struct Expect {
    const char* weight;
    const char* durability;
    const char* requirement;
    const char* attributes;
    const char* description;
};

// A null fill leaves the item with nothing but its kind, name and id. The flag stands last with a
// default so that rows for kinds that can't be posted to chat may leave it out.
struct Case {
    const char* what;
    uint8_t kind;
    std::function<void(TClientItem&)> fill;
    Expect expect;
    bool postable = false;
};

// Each case gets a new item and new blocks, so nothing carries over from the row before. The
// checks are EXPECTs, which lets one run report all failing blocks and rows, with the trace naming
// the row. Name is not compared here, since RunKindSection is called without the step that joins
// the whole tooltip.
void RunTable(const std::vector<Case>& cases, const TooltipContext& ctx) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TClientItem item = Item(c.kind);
        if (c.fill) c.fill(item);
        TooltipBlocks b;
        RunKindSection(item, ctx, b);
        EXPECT_EQ(U(b.WeightLine), c.expect.weight);
        EXPECT_EQ(U(b.DurabilityLine), c.expect.durability);
        EXPECT_EQ(U(b.RequirementLine), c.expect.requirement);
        EXPECT_EQ(U(b.AttributeBlock), c.expect.attributes);
        EXPECT_EQ(U(b.DescriptionText), c.expect.description);
        EXPECT_EQ(b.PostableToChat, c.postable);
    }
}

// Everything but the level stays zero, so a requirement on another ability is compared with 0
// unless the test sets that field.
TAbilityRecord Player(int level) {
    TAbilityRecord a{};
    a.CharLevel = level;
    return a;
}

// The context keeps the pointer, not a copy. The record must outlive it, which is why the tests
// hold their players in named locals instead of passing a temporary.
TooltipContext WithPlayer(const TAbilityRecord* p) {
    TooltipContext ctx;
    ctx.player = p;
    return ctx;
}

// The item record is packed: its 16-bit fields are assigned in place.
#define SetPair(lo, hi, l, h) ((lo) = (l), (hi) = (h))

} // namespace

TEST(TooltipTextTest, PotionsAndBooks) {
    const TAbilityRecord level40 = Player(40), level22 = Player(22), level10 = Player(10);
    // The inner lambda captures by value because it runs after this call has returned and its
    // parameters are gone.
    auto potion = [](int variant, uint16_t hp, uint16_t mp) {
        return [=](TClientItem& c) {
            c.s.Variant = static_cast<uint8_t>(variant);
            c.s.Weight = 1;
            c.s.DefenseLo = hp;
            c.s.MagicDefenseLo = mp;
        };
    };
    // HP and MP are each a pair of 16-bit halves read as one signed number: 0x8000 in the high
    // half sets the sign bit, so the HP text is dropped while the weight stays. Variant 3 shows
    // the same numbers as percentages. Variant 2 suppresses even the weight line, although its
    // weight is 1.
    RunTable({{"hp only", 0, potion(0, 50, 0), {"重量: 1", "", "", "HP: +50", ""}},
              {"percent", 0, potion(3, 5, 7), {"重量: 1", "", "", "HP: +5%\\MP: +7%", ""}},
              {"variant 2 adds nothing", 0, potion(2, 5, 7), {"", "", "", "", ""}},
              {"negative hp", 0, [](TClientItem& c) { c.s.DefenseHi = 0x8000; c.s.Weight = 1; },
               {"重量: 1", "", "", "", ""}}},
             TooltipContext{});
    // A book keeps its required level in BaseDurability, not in RequireValue. Its variant selects
    // the class text, which is put in the durability line.
    auto book = [](int variant) {
        return [=](TClientItem& c) {
            c.s.Variant = static_cast<uint8_t>(variant);
            c.s.Weight = 2;
            c.s.BaseDurability = 22;
        };
    };
    // Level 40 against a need of 22 is met, which shows as colour 250; an unmet need shows as 249.
    RunTable({{"mage book met", 4, book(1), {"重量: 2", "法师秘籍", "<需要等级: 22/FCOLOR=250>", "", ""}}},
             WithPlayer(&level40));
    // Level 22 against 22 pins the comparison as "at least". Variant 99 is the book open to all
    // classes.
    RunTable({{"exactly met", 4, book(99), {"重量: 2", "所有职业均可学习", "<需要等级: 22/FCOLOR=250>", "", ""}}},
             WithPlayer(&level22));
    // Variant 7 has no class text, so the durability line stays empty while the requirement is
    // still written, unmet at level 10.
    RunTable({{"unmet, unknown class", 4, book(7), {"重量: 2", "", "<需要等级: 22/FCOLOR=249>", "", ""}}},
             WithPlayer(&level10));
    // Without a player there is nothing to compare with, and the line falls back to the unmet
    // colour instead of vanishing.
    RunTable({{"no own actor reads unmet", 4, book(0), {"重量: 2", "武士秘籍", "<需要等级: 22/FCOLOR=249>", "", ""}}},
             TooltipContext{});
}

TEST(TooltipTextTest, WeaponsAndArmour) {
    // Fields have other meanings here than their names suggest: DefenseLo 2 gives luck +2,
    // DefenseHi 1 accuracy +1, and Flag20 -3 holy +3. Speed comes from MagicDefenseHi 12 and
    // BonusStats[6] 12: each is 2 above the neutral 10, so the line reads +4 in total with (+2)
    // from the bonus.
    auto weapon = [](TClientItem& c) {
        c.Durability = 12000;
        c.MaxDurability = 30000;
        c.s.Weight = 18;
        SetPair(c.s.AttackLo, c.s.AttackHi, 8, 20);
        c.s.BonusStats[0] = 4;
        SetPair(c.s.TaoLo, c.s.TaoHi, 0, 3);
        c.s.DefenseLo = 2;
        c.s.DefenseHi = 1;
        c.s.MagicDefenseHi = 12;
        c.s.BonusStats[6] = 12;
        c.s.Flag20 = -3;
        c.s.Flag21 = 1;
        c.s.ExtraStats[0] = 5;
        c.s.ExtraStats[8] = 2;
        c.s.RuneEnergy = 9;
    };
    // Durability is shown in whole thousands, so 12000/30000 gives 12/30. Colour 254 marks the
    // attack line because its bonus is 4; the speed line shows its bonus without that colour. The
    // requirement is 249 even for a need of 0, as the table runs without a player.
    const Expect weaponLines{"重    量: 18", "持    久: 12/30", "<需要等级: 0/FCOLOR=249>",
                             "<攻击: 8-20(+4)/FCOLOR=254>\\道术: 0-3\\神圣 +3\\准确 +1\\攻击速度 +4 (+2)\\幸运 +2\\"
                             "暴击增加 +5%\\经验吸收增加 +2%\\符纹能量 +9",
                             ""};
    // The same bonus slots serve other stats on armour: slot 0 raises defence and slot 3 magic. A
    // positive Flag20 is luck here, where a weapon shows strength. Durability 999 is below one
    // thousand and shows as 0.
    auto armour = [](TClientItem& c) {
        SetPair(c.s.DefenseLo, c.s.DefenseHi, 3, 7);
        c.s.BonusStats[0] = 3;
        SetPair(c.s.MagicDefenseLo, c.s.MagicDefenseHi, 1, 2);
        SetPair(c.s.MagicLo, c.s.MagicHi, 0, 1);
        c.s.BonusStats[3] = 1;
        c.s.Flag20 = 2;
        c.s.ExtraStats[6] = 4;
        c.Durability = 999;
    };
    // The spacing differs from the weapon's, with a space before (+3) and none before luck's +2,
    // and the comparison is exact.
    const Expect armourLines{"重    量: 0", "持    久: 0/0", "<需要等级: 0/FCOLOR=249>",
                             "<防御: 3-7 (+3)/FCOLOR=254>\\魔御: 1-2\\<魔法: 0-1 (+1)/FCOLOR=254>\\幸运+2\\生命值 +4%", ""};
    // Both numbers use one coding: up to 10 is a slowdown of that size, above 10 is a gain of the
    // value minus 10. So 14 with bonus 1 is 4 - 1 = +3 (-1), and 5 with bonus 11 is -5 + 1 = -4
    // (+1). A total of 0, as with 20 and 10, writes nothing, nor does a bonus without a base.
    auto speed = [](uint16_t v, uint8_t bonus) {
        return [=](TClientItem& c) {
            c.s.MagicDefenseHi = v;
            c.s.BonusStats[6] = bonus;
        };
    };
    // The cast keeps the sign, which selects the stat. On a weapon 10 is still strength and 11 is
    // nothing; -50 is holy +50, then the count restarts below zero, with -51 as -1 and -100 as
    // -50, and -101 is nothing.
    auto flag20 = [](int v) { return [=](TClientItem& c) { c.s.Flag20 = static_cast<int8_t>(v); }; };
    // These three lines appear for a bare item too, so most rows below differ just in their
    // attribute block.
    const char* W = "重    量: 0";
    const char* D = "持    久: 0/0";
    const char* R = "<需要等级: 0/FCOLOR=249>";
    // The kinds of a family share one expectation, so a kind handled differently fails under its
    // own label. The attack pair is tested as one signed number: 3-0 is non-zero and shown, while
    // 40000 in the high half makes it negative and hides the line.
    std::vector<Case> cases = {
        {"weapon 5", 5, weapon, weaponLines, true},
        {"weapon 6", 6, weapon, weaponLines, true},
        {"weapon 99", 99, weapon, weaponLines, true},
        {"armour 10", 10, armour, armourLines, true},
        {"armour 11", 11, armour, armourLines, true},
        {"armour 77", 77, armour, armourLines, true},
        {"armour 88", 88, armour, armourLines, true},
        {"bare weapon", 5, nullptr, {W, D, R, "", ""}, true},
        {"attack 3-0", 5, [](TClientItem& c) { SetPair(c.s.AttackLo, c.s.AttackHi, 3, 0); }, {W, D, R, "攻击: 3-0", ""}, true},
        {"attack high half negative", 5, [](TClientItem& c) { SetPair(c.s.AttackLo, c.s.AttackHi, 3, 40000); },
         {W, D, R, "", ""}, true},
        {"speed -10", 5, speed(10, 0), {W, D, R, "攻击速度 -10", ""}, true},
        {"speed +1", 5, speed(11, 0), {W, D, R, "攻击速度 +1", ""}, true},
        {"speed bonus only", 5, speed(0, 5), {W, D, R, "", ""}, true},
        {"speed 14/1", 5, speed(14, 1), {W, D, R, "攻击速度 +3 (-1)", ""}, true},
        {"speed 5/11", 5, speed(5, 11), {W, D, R, "攻击速度-4 (+1)", ""}, true},
        {"speed 1/1", 5, speed(1, 1), {W, D, R, "攻击速度-2 (-1)", ""}, true},
        {"speed total 0", 5, speed(20, 10), {W, D, R, "", ""}, true},
        {"strength 10", 5, flag20(10), {W, D, R, "强度 +10", ""}, true},
        {"strength 11", 5, flag20(11), {W, D, R, "", ""}, true},
        {"holy -50", 5, flag20(-50), {W, D, R, "神圣 +50", ""}, true},
        {"holy -51", 5, flag20(-51), {W, D, R, "神圣 -1", ""}, true},
        {"holy -100", 5, flag20(-100), {W, D, R, "神圣 -50", ""}, true},
        {"holy -101", 5, flag20(-101), {W, D, R, "", ""}, true},
        {"accuracy bonus without base", 5, [](TClientItem& c) { c.s.BonusStats[5] = 3; }, {W, D, R, "", ""}, true},
        {"accuracy and luck bonus", 5,
         [](TClientItem& c) {
             // Unlike speed, accuracy and luck keep base and bonus apart: 2 with 3 reads +2(+3),
             // not +5. The row before shows that an accuracy bonus alone writes nothing.
             c.s.DefenseHi = 2;
             c.s.BonusStats[5] = 3;
             c.s.DefenseLo = 1;
             // Slot 3 is the luck bonus on a weapon, though it raises magic on armour.
             c.s.BonusStats[3] = 3;
         },
         {W, D, R, "<准确 +2(+3)/FCOLOR=254>\\<幸运 +1 (+3)/FCOLOR=254>", ""}, true},
        {"armour negative luck", 10, flag20(-5), {W, D, R, "诅咒+5", ""}, true},
    };
    RunTable(cases, TooltipContext{});

    // The name mark is added by BuildTooltipMarkup, so it needs a full build and not RunTable. The
    // same blocks serve all three builds, which also shows that Name is replaced each time: a
    // leftover (*) would fail the two checks below.
    TooltipBlocks b;
    TClientItem marked = Item(5, "长剑");
    marked.s.Flag21 = 1;
    BuildTooltipMarkup(marked, "", TooltipContext{}, b);
    EXPECT_EQ(U(b.Name), "长剑(*)");
    // The mark needs both the weapon kind and the value 1: kind 5 with flag 2 and kind 10 with
    // flag 1 stay plain.
    for (auto [kind, flag] : {std::pair{5, 2}, std::pair{10, 1}}) {
        TClientItem plain = Item(static_cast<uint8_t>(kind), "长剑");
        plain.s.Flag21 = static_cast<uint8_t>(flag);
        BuildTooltipMarkup(plain, "", TooltipContext{}, b);
        EXPECT_EQ(U(b.Name), "长剑") << kind;
    }
}

TEST(TooltipTextTest, RequirementLinesAgainstThePlayer) {
    // The level is a placeholder that each row overwrites. AttackHi at 65535 puts the edge at the
    // top of 16 bits: a need of 65535 is met, and 65536 can't be.
    TAbilityRecord me = Player(7);
    me.AttackHi = 65535;
    // The low half is the larger on purpose: a need of 6 must read unmet, which proves that the
    // high half, 5, is the one compared.
    me.MagicLo = 10;
    me.MagicHi = 5;
    // Kinds 0 to 3 are compared with the player and coloured; the other kinds with text are plain
    // statements. Kinds 81 and 82 pack two numbers in the value: (3 << 16) | 7 gives type 7 from
    // the low half and level 3 from the high half. Kinds 9, 83 and 200 write nothing. A need of -1
    // is met at level 0, so the comparison is signed.
    struct Row {
        uint32_t kind;
        int32_t value;
        int level;
        const char* text;
    } rows[] = {
        {0, 7, 6, "<需要等级: 7/FCOLOR=249>"},
        {0, 7, 7, "<需要等级: 7/FCOLOR=250>"},
        {0, 7, 8, "<需要等级: 7/FCOLOR=250>"},
        {0, -1, 0, "<需要等级: -1/FCOLOR=250>"},
        {1, 65536, 7, "<需要攻击力: 65536/FCOLOR=249>"},
        {1, 65535, 7, "<需要攻击力: 65535/FCOLOR=250>"},
        {2, 6, 7, "<需要魔法力: 6/FCOLOR=249>"},
        {3, 0, 7, "<需要精神力: 0/FCOLOR=250>"},
        {4, 3, 7, "需要转生次数: 3"},
        {5, 12, 7, "需要声望点: 12"},
        {7, 99, 7, "砾堡成员专用"},
        {44, 2, 7, "需要转生&声望点: 2"},
        {70, 0, 7, "砾堡城主专用"},
        {81, (3 << 16) | 7, 7, "会员类型：7会员等级：3"},
        {82, (3 << 16) | 7, 7, "会员类型：7会员等级：3"},
        {9, 1, 7, ""},
        {83, 1, 7, ""},
        {200, 1, 7, ""},
    };
    for (const Row& r : rows) {
        me.CharLevel = r.level;
        // The three families show the same text for the same need.
        for (uint8_t kind : {5, 10, 19}) {
            TClientItem c = Item(kind);
            c.s.RequireKind = r.kind;
            c.s.RequireValue = r.value;
            TooltipBlocks b;
            RunKindSection(c, WithPlayer(&me), b);
            // The kind is converted to int because a uint8_t would be streamed as a character.
            EXPECT_EQ(U(b.RequirementLine), r.text) << r.kind << "/" << r.value << " kind " << int(kind);
        }
    }
}

TEST(TooltipTextTest, Accessories) {
    const char* W = "重    量: 0";
    const char* D = "持    久: 0/0";
    const char* R = "<需要等级: 0/FCOLOR=249>";
    // Sets the four halves in one order, so a row such as 1, 2, 3, 4 shows by its digits which
    // half each line reads.
    auto pairs = [](uint16_t a, uint16_t b, uint16_t c2, uint16_t d) {
        return [=](TClientItem& c) {
            SetPair(c.s.DefenseLo, c.s.DefenseHi, a, b);
            SetPair(c.s.MagicDefenseLo, c.s.MagicDefenseHi, c2, d);
        };
    };
    // Dodge and recovery lines append a 0 to the number, so 2 reads +20%. Kind 19 is shown when
    // its pair is non-zero but prints the high half, hence +00% for 5 and 0. Flag19 is weight
    // capacity on 54 and ignored on 15. A positive Flag20 writes nothing on kind 15.
    std::vector<Case> cases = {
        {"magic dodge with bonus", 19, [](TClientItem& c) { c.s.DefenseHi = 2; c.s.BonusStats[0] = 1; },
         {W, D, R, "<魔法躲避+20%  (+1)/FCOLOR=254>", ""}, true},
        {"magic dodge from the low half", 19, pairs(5, 0, 0, 0), {W, D, R, "魔法躲避+00% ", ""}, true},
        {"defence negative pair", 52, pairs(3, 40000, 0, 0), {W, D, R, "", ""}, true},
        {"defence 3-0", 15, pairs(3, 0, 0, 0), {W, D, R, "防御: 3-0", ""}, true},
        {"weight capacity", 54, [](TClientItem& c) { c.s.Flag19 = 4; }, {W, D, R, "负重+4", ""}, true},
        {"no weight capacity on 15", 15, [](TClientItem& c) { c.s.Flag19 = 4; }, {W, D, R, "", ""}, true},
        {"holy -5", 15, [](TClientItem& c) { c.s.Flag20 = -5; }, {W, D, R, "神圣+5", ""}, true},
        {"holy -51", 15, [](TClientItem& c) { c.s.Flag20 = -51; }, {W, D, R, "神圣-1", ""}, true},
        {"holy -100", 15, [](TClientItem& c) { c.s.Flag20 = -100; }, {W, D, R, "神圣-50", ""}, true},
        {"holy 5", 15, [](TClientItem& c) { c.s.Flag20 = 5; }, {W, D, R, "", ""}, true},
        {"kind 63", 63,
         [&](TClientItem& c) {
             // The call builds a filler and applies it at once. The row captures pairs by
             // reference, which holds because the table runs inside this test.
             pairs(1, 2, 3, 4)(c);
             c.s.BonusStats[0] = 6;
         },
         {W, D, R, "HP+1\\<MP+2 (+6)/FCOLOR=254>\\诅咒+3\\幸运+4", ""}, true},
        {"kind 23", 23,
         [&](TClientItem& c) {
             // The halves are not printed in order: the two high halves, 2 and 4, come first as
             // percentages, then the low halves as speed +1 and -3. The bonus in slot 1 joins the
             // second percentage.
             pairs(1, 2, 3, 4)(c);
             c.s.BonusStats[1] = 5;
         },
         {W, D, R, "毒物躲避+20% \\<中毒恢复+40%  (+5)/FCOLOR=254>\\攻击速度+1\\攻击速度-3", ""}, true},
        {"kind 21", 21, pairs(1, 2, 3, 4), {W, D, R, "体力恢复+20% \\魔法恢复40% \\攻击速度+1\\攻击速度-3", ""}, true},
        {"kind 20", 20, pairs(1, 2, 3, 4), {W, D, R, "准确+2\\敏捷+4", ""}, true},
        {"extras in order", 22,
         [](TClientItem& c) {
             // Slot i holds i + 1, so each percentage names its slot. The output runs through
             // slots 0 to 5, then 8, 6, 7 and 9, which is why +9% stands before +7%.
             for (int i = 0; i < 10; ++i) c.s.ExtraStats[i] = static_cast<uint8_t>(i + 1);
             // A value above 255 shows that rune energy is not cut to a byte.
             c.s.RuneEnergy = 300;
         },
         {W, D, R,
          "暴击增加 +1%\\增加伤害 +2%\\物理伤害减少 +3%\\魔法伤害减少 +4%\\忽视目标防御 +5%\\伤害反射 +6%\\"
          "经验吸收增加 +9%\\生命值 +7%\\魔力值 +8%\\爆率增加 +10%\\符纹能量 +300",
          ""},
         true},
        {"full kind 19", 19,
         [&](TClientItem& c) {
             // All sections at once, to fix their order: kind stats, attack, holy, extras, rune
             // energy. The attack bonus is taken from slot 2, not slot 0 as on a weapon, since
             // slot 0 already belongs to the dodge line.
             c.Durability = 12000;
             c.MaxDurability = 15000;
             c.s.Weight = 3;
             pairs(0, 2, 4, 5)(c);
             c.s.BonusStats[0] = 1;
             SetPair(c.s.AttackLo, c.s.AttackHi, 1, 3);
             c.s.BonusStats[2] = 2;
             c.s.Flag20 = -5;
             c.s.ExtraStats[0] = 7;
             c.s.ExtraStats[8] = 2;
             c.s.ExtraStats[6] = 3;
             c.s.RuneEnergy = 9;
         },
         {"重    量: 3", "持    久: 12/15", R,
          "<魔法躲避+20%  (+1)/FCOLOR=254>\\诅咒+4\\幸运+5\\<攻击: 1-3 (+2)/FCOLOR=254>\\神圣+5\\暴击增加 +7%\\"
          "经验吸收增加 +2%\\生命值 +3%\\符纹能量 +9",
          ""},
         true},
        {"durability 999", 64, [](TClientItem& c) { c.Durability = 999; c.MaxDurability = 1999; },
         {W, "持    久: 0/1", R, "", ""}, true},
    };
    RunTable(cases, TooltipContext{});
}

TEST(TooltipTextTest, Materials) {
    // The variant decides how the two durabilities are read: a store shows both in thousands,
    // rounded down (999/1000 gives 0/1), and variant 0 shows the first as a number of uses.
    // Variant 4 leaves all blocks empty, weight included.
    auto store = [](int variant, uint16_t d, uint16_t m) {
        return [=](TClientItem& c) {
            c.s.Variant = static_cast<uint8_t>(variant);
            c.s.Weight = 7;
            c.Durability = d;
            c.MaxDurability = m;
        };
    };
    // Quality joins both halves into one signed number: high 1 and low 0 is 65536, and two halves
    // of 65535 are -1. A negative quality is printed, where a negative HP or attack is hidden.
    // Kind 8 never shows the weight set here.
    auto grain = [](int variant, uint16_t lo, uint16_t hi) {
        return [=](TClientItem& c) {
            c.s.Variant = static_cast<uint8_t>(variant);
            c.s.Weight = 4;
            SetPair(c.s.DefenseLo, c.s.DefenseHi, lo, hi);
        };
    };
    // Used to step just past the variants that have a description, such as yeast 7 and 8: the text
    // goes, the weight stays.
    auto variant = [](int v) {
        return [=](TClientItem& c) {
            c.s.Variant = static_cast<uint8_t>(v);
            c.s.Weight = 4;
        };
    };
    // The herb text holds one real line feed among its backslash breaks, and both have to come
    // through unchanged.
    RunTable({
                 {"hp store", 7, store(1, 12000, 15000), {"重量: 7", "", "", "HP可恢复: 12/15 (万)", ""}},
                 {"uses", 7, store(0, 12000, 15000), {"重量: 7", "", "", "次数: 12次", ""}},
                 {"hpmp rounding down", 7, store(3, 999, 1000), {"重量: 7", "", "", "HPMP可恢复: 0/1 (万)", ""}},
                 {"store 4", 7, store(4, 1, 1), {"", "", "", "", ""}},
                 {"sorghum", 8, grain(1, 5, 0),
                  {"", "", "", "品质 5", "由高粱籽加工而成的粮食，\\可作为高粱酒的主料或其它\\酒的辅料"}},
                 {"quality 65536", 8, grain(0, 0, 1), {"", "", "", "品质 65536", ""}},
                 {"quality -1", 8, grain(15, 65535, 65535), {"", "", "", "品质 -1", ""}},
                 {"water", 9, variant(1), {"重量: 4", "", "", "", "来自地底的泉水，清凉可口\\，味甘甜"}},
                 {"water 2", 9, variant(2), {"重量: 4", "", "", "", ""}},
                 {"vessel 2", 12, variant(2), {"重量: 4", "", "", "", ""}},
                 {"yeast 7", 13, variant(7), {"重量: 4", "", "", "", "酿造花雕酒时使用，可提高\\酒的品质"}},
                 {"yeast 8", 13, variant(8), {"重量: 4", "", "", "", ""}},
                 {"herb 5 keeps its line feed", 14, variant(5),
                  {"重量: 4", "", "", "", "清热解毒，味苦，使用品质\n6以上的酒与其配制可获得\\蛇胆酒"}},
                 {"herb 6", 14, variant(6), {"重量: 4", "", "", "", ""}},
             },
             TooltipContext{});
}

TEST(TooltipTextTest, OtherKinds) {
    // The two flags default to 0 because few rows need them. Weight is set each time, so a row
    // expecting an empty weight line proves that the kind suppresses it.
    auto fill = [](int variant, uint16_t d, uint16_t m, int flag19 = 0, int flag21 = 0) {
        return [=](TClientItem& c) {
            c.s.Variant = static_cast<uint8_t>(variant);
            c.s.Weight = 3;
            c.Durability = d;
            c.MaxDurability = m;
            c.s.Flag19 = static_cast<uint8_t>(flag19);
            c.s.Flag21 = static_cast<uint8_t>(flag21);
        };
    };
    // Divisors vary by kind. Repair points are hundreds rounded half up: 149 gives 1, 150 gives 2,
    // 250 gives 3. Capacity 12345 is 123 on kind 2 with flags 21 and 56, but 12 on kind 3 with the
    // same flags. Kind 46 is a stack when Flag20 is set, and its Weight is then the count.
    RunTable(
        {
            {"uses", 2, fill(2, 1999, 0), {"", "使用: 1次", "", "", ""}},
            {"repair 149", 2, fill(9, 149, 0), {"重量: 3", "修复持久: 1点", "", "", ""}},
            {"repair 150", 2, fill(9, 150, 0), {"重量: 3", "修复持久: 2点", "", "", ""}},
            {"repair 250", 2, fill(9, 250, 0), {"重量: 3", "修复持久: 3点", "", "", ""}},
            {"fine capacity", 2, fill(0, 12345, 15000, 21, 56), {"重量: 3", "容量: 123/150", "", "", ""}},
            {"capacity kind 3", 3, fill(0, 12345, 15000, 21, 56), {"重量: 3", "容量: 12/15", "", "", ""}},
            {"capacity 22", 1, fill(0, 12345, 15000, 22), {"重量: 3", "容量: 12/15", "", "", ""}},
            {"kind 1 nothing", 1, fill(0, 1, 1), {"", "", "", "", ""}},
            {"effects 12", 3,
             [](TClientItem& c) {
                 // For this variant slot 0 is the HP gain and slot 3 the duration in seconds.
                 c.s.Variant = 12;
                 c.s.BonusStats[0] = 1;
                 c.s.BonusStats[3] = 4;
             },
             {"", "", "", "HP +1\\持续时间: 4秒", ""}},
            {"effects 100", 3,
             [](TClientItem& c) {
                 // Speed is here the plain sum of DefenseHi and slot 1, 6 + 2 = 8, without the
                 // neutral 10 that weapons use. DefenseLo gives HP +5.
                 c.s.Variant = 100;
                 SetPair(c.s.DefenseLo, c.s.DefenseHi, 5, 6);
                 c.s.BonusStats[1] = 2;
             },
             {"", "", "", "HP +5\\攻击速度 +8", ""}},
            {"effects 9", 3, fill(9, 1, 1), {"", "", "", "", ""}},
            {"capacity 25/9", 25, fill(9, 12345, 15000), {"重量: 3", "容量: 12345/15000", "", "", ""}},
            {"count 25/0", 25, fill(0, 12345, 15000), {"重量: 3", "数量: 123/150", "", "", ""}},
            {"durability 25/10", 25, fill(10, 12345, 15000), {"重量: 3", "持久: 123/150", "", "", ""}},
            {"bundle", 31, fill(0, 1, 1), {"重量: 3", "双击解开道具包。", "", "", ""}},
            {"quality", 40, fill(0, 12345, 15000), {"重量: 3", "品质: 12/15", "", "", ""}},
            {"herb material", 42, fill(0, 1, 1), {"重量: 3 药材", "", "", "", ""}},
            {"purity", 43, fill(0, 12345, 1), {"重量: 3", "纯度: 12", "", "", ""}},
            {"stack", 46, [](TClientItem& c) { c.s.Flag20 = 5; c.s.Weight = 3; c.MaxDurability = 999; },
             {"数量: 3", "最多可叠加数量为: 999", "", "", ""}},
            {"not a stack", 46, fill(0, 1, 999), {"重量: 3", "", "", "", ""}},
            {"box", 48, fill(0, 1, 1), {"重量: 3", "", "", "", "双击打开宝箱"}},
            {"key", 49, fill(0, 1, 1), {"重量: 3", "", "", "", "开启宝箱钥匙，移动到宝箱内即可"}},
            {"full bead", 51, fill(0, 15000, 15000), {"重    量: 3", "累积经验: 15000/15000万\\", "", "", ""}},
            {"bead hours", 51, fill(0, 12345, 15000, 3), {"重    量: 3", "累积经验: 12345/15000万\\72小时后停止累积经验", "", "", ""}},
            {"bead with server hours", 51,
             [](TClientItem& c) {
                 c.s.Weight = 3;
                 c.Durability = 12345;
                 c.MaxDurability = 15000;
                 // On a bead this is the number of hours, not a requirement, and it brings in the
                 // context's extra experience: 12345 + 10 = 12355. The row before takes its hours
                 // from Flag19 in days, 3 * 24 = 72, and adds nothing.
                 c.s.RequireKind = 48;
             },
             {"重    量: 3", "累积经验: 12355/15000万\\48小时后停止累积经验", "", "", ""}},
            {"wine 3", 60,
             [](TClientItem& c) {
                 // Wine puts its capacity, 12345 in whole thousands, on the weight line. Quality
                 // comes from the defence pair and strength from MagicDefenseLo.
                 c.s.Variant = 3;
                 c.s.Weight = 3;
                 c.Durability = 12345;
                 c.s.DefenseLo = 7;
                 c.s.MagicDefenseLo = 42;
             },
             {"重量: 3 容量: 12", "", "", "品质 7 酒精度:42°", "白酒，带有高原的独特风情\\，口感醇和"}},
            {"wine quality -1", 60,
             [](TClientItem& c) {
                 // An unlisted variant still gets its numbers and loses just the description.
                 c.s.Variant = 13;
                 c.s.Weight = 3;
                 SetPair(c.s.DefenseLo, c.s.DefenseHi, 65535, 65535);
             },
             {"重量: 3 容量: 0", "", "", "品质 -1 酒精度:0°", ""}},
            {"wine 9", 60,
             [](TClientItem& c) {
                 c.s.Variant = 9;
                 c.s.Weight = 3;
                 // The value goes into the description as the drinking capacity needed, and the
                 // requirement line stays empty.
                 c.s.RequireKind = 5;
             },
             {"重量: 3 容量: 0", "", "", "品质 0 酒精度:0°", "此酒可养心和血，需酒量\\5方可饮用"}},
            {"wine 0", 60, fill(0, 12345, 1), {"重量: 3", "", "", "", ""}},
            {"pet", 254,
             [](TClientItem& c) {
                 c.s.Weight = 3;
                 // Each slot holds its index plus one, so the digits show the source: slot 8 is
                 // the level, printed first, and slots 2 and 3 are the two ends of attack, 3-4. In
                 // the next row slot 2 alone, with slot 3 at 0, writes no attack line.
                 for (int i = 0; i < 9; ++i) c.s.BonusStats[i] = static_cast<uint8_t>(i + 1);
             },
             {"重量: 3", "", "", "宠物等级 9级 \\防御 1-1\\魔御 2-2\\攻击 3-4\\魔法 5-5\\道术 6-6\\攻击速度+ 7\\准确+ 8", ""}},
            {"pet without attack", 254, [](TClientItem& c) { c.s.BonusStats[2] = 3; c.s.ExtraStats[7] = 2; },
             {"重量: 0", "", "", "体质增加MP: +2", ""}},
            {"happiness", 255, fill(0, 12345, 15000), {"重量: 3", "开心值:12345/15000", "", "", ""}},
            {"weight only", 100, fill(0, 1, 1), {"重量: 3", "", "", "", ""}},
        },
        [] {
            // Built in place as the table's context. It has no player, and the extra experience
            // shows up in just one bead row.
            TooltipContext ctx;
            ctx.beadWinExp = 10;
            return ctx;
        }());
}

TEST(TooltipTextTest, TailJoinsNameTitleInscriptionsAndDescription) {
    TClientItem c = Item(100, "木牌");
    c.s.Weight = 9;
    c.s.NameColor = 0;
    TooltipBlocks b;
    // Blocks that are empty still leave their width tags and breaks in the markup, so the frame
    // around the single weight line is part of the expectation.
    EXPECT_EQ(U(BuildTooltipMarkup(c, "", TooltipContext{}, b)),
              "\\<木牌/KCOLOR=0>\\</H=0>\\</W=78>重量: 9\\</W=78>\\</W=78> </H=5>\\\\");
    EXPECT_EQ(b.TitleOffset, 0);

    // A bare definition's colour 0 becomes 255; the base durability fills both.
    TClientItem copy;
    TStdItem def = c.s;
    def.BaseDurability = 5000;
    // With no client item the copy is made from the definition alone. ASSERT is used because the
    // checks below read the copy.
    ASSERT_TRUE(MakeTooltipCopy(nullptr, def, copy));
    EXPECT_EQ(copy.s.NameColor, 255);
    EXPECT_EQ(copy.Durability, 5000);
    EXPECT_EQ(copy.MaxDurability, 5000);
    EXPECT_EQ(copy.ItemId, 0);
    // Given a real item, colour 0 is kept: the change to 255 belongs to the bare definition.
    ASSERT_TRUE(MakeTooltipCopy(&c, def, copy));
    EXPECT_EQ(copy.s.NameColor, 0);
    // A name length of 128 is refused, and the caller learns it from the false result.
    def.NameLen = 128;
    EXPECT_FALSE(MakeTooltipCopy(nullptr, def, copy));

    // Title, filter description and the second inscription only.
    std::vector<TInscriptionInfo> inscriptions = {{2, 31, A("火"), A("焰")}, {3, 40, "x", "y"}};
    // Lives outside the lambda because filterText returns its address, which must stay valid while
    // the markup is built.
    const std::string special = A("一块木牌");
    TooltipContext ctx;
    ctx.inscriptions = &inscriptions;
    ctx.filterText = [&](const std::string& name) { return name == A("木牌") ? &special : nullptr; };
    // The inscription numbers are read at fixed byte offsets in the packed record, so a change of
    // its layout breaks this test. Number 2 finds the first record and yields <31|火|焰/P=1>; the 9
    // in the next byte matches none and adds no entry.
    reinterpret_cast<uint8_t*>(&c.s)[143] = 2;
    reinterpret_cast<uint8_t*>(&c.s)[144] = 9; // no such record
    EXPECT_EQ(U(BuildTooltipMarkup(c, A("售价: 100"), ctx, b)),
              "\\<售价: 100/KCOLOR=251>\\ \\<木牌/KCOLOR=0>\\</H=0>\\</W=78>重量: 9\\</W=78>\\</W=78>\\</H=0>\\\\"
              "<31|火|焰/P=1> \\\\一块木牌");
    // With a title in front the offset is 42; without one it was 0 above.
    EXPECT_EQ(b.TitleOffset, 42);
}

TEST(TooltipTextTest, SetLinesWornAndMissing) {
    std::vector<TSuitItemDef> suits(1);
    // The leading, doubled and trailing bars leave empty pieces, which must not be counted or
    // listed: three names remain, matching PieceCount.
    suits[0].PieceNames = A("|龙盔|龙甲||龙靴|");
    suits[0].PieceCount = 3;
    // Each bonus has its own scale: 100 is shown as it is, 0 and 2 form the range 0-2, 5 becomes
    // 50%, 3 becomes 7.50% (2.5 each), and the last is a switch shown without a number.
    suits[0].Bonus[0] = 100;  // B1
    suits[0].Bonus[8] = 0;    // B9
    suits[0].Bonus[9] = 2;    // B10
    suits[0].Bonus[14] = 5;   // B15
    suits[0].Bonus[17] = 3;   // B18
    suits[0].Bonus[34] = 1;   // B35
    TClientItem worn[16] = {};
    worn[0] = Item(10, "龙甲");
    TooltipContext ctx;
    ctx.suits = &suits;
    // The context points at this array, so pieces put on later are seen without rebuilding it.
    ctx.worn = worn;
    ctx.wornCount = 16;
    // A printf format: each %s takes the colour tag with its closing bracket, and %% leaves one
    // percent sign.
    const std::string bonuses = "<HP增加: 100%s\\<防御增加: 0-2%s\\<体力恢复+ 50%%%s\\<吸血倍数: 7.50%%%s\\<防麻痹  %s\\";
    auto expected = [&](const char* header, const char* c1, const char* c2, const char* c3, const char* colour) {
        char buf[1024];
        std::snprintf(buf, sizeof buf, bonuses.c_str(), colour, colour, colour, colour, colour);
        return std::string("\\</H=0>\\套装激活条件: （") + header + "）\\<龙盔/MCOLOR=" + c1 + ">\\<龙甲/MCOLOR=" + c2 +
               ">\\<龙靴/MCOLOR=" + c3 + ">\\<激活效果:/MCOLOR=249>\\" + buf;
    };
    // One of three worn: that piece is 249, the missing ones 230, and the bonuses keep the
    // inactive colour 160.
    EXPECT_EQ(U(SetItemText(A("龙甲"), ctx)), expected("1/3", "230", "249", "230", "/MCOLOR=160>"));
    // The other pieces go into slots 3 and 7 with different kinds, and they are found by name.
    worn[3] = Item(11, "龙盔");
    worn[7] = Item(15, "龙靴");
    // With the set complete the bonuses turn to colour 251.
    EXPECT_EQ(U(SetItemText(A("龙甲"), ctx)), expected("3/3", "249", "249", "249", "/MCOLOR=251>"));
    EXPECT_EQ(SetItemText(A("木牌"), ctx), "");
}
