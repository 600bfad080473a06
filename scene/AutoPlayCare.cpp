// The timed care routines of auto-play: potions, repair water and the
// escape item by the protection rows of the settings, bundles opened when
// their content has run out, protection and healing casts on one shared
// timer, and the taoist's pet summons by the pet list. They act through
// the operations a player uses: EatItem, UseMagic and the skill press.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "messages/PlayerMessages.h"
#include "messages/TClientMagic.h"
#include "scene/AutoPlay.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellCast.h"
#include "scene/Targeting.h"
#include "windows/settings/SetUpOptions.h"

// Seconds that must pass between two uses of the same row. AutoEatItem multiplies them by 1000 and
// compares with engine::nowMs, so 5 lets the next potion go once more than 5000 ms have passed.
int32_t g_nEditCommonHpTimer = 5;
int32_t g_nEditSpecialHpTimer = 1;
int32_t g_nEditCommonMpTimer = 5;
int32_t g_nEditSpecialMpTimer = 1;
int32_t g_nEditRestorationTimer = 30;
int32_t g_nEditEscapeHpTimer = 60;
// The engine::nowMs value of the last use or attempt, one per timer above.
int64_t g_dwCommonHpTick = 0;
int64_t g_dwSpecialHpTick = 0;
int64_t g_dwCommonMpTick = 0;
int64_t g_dwSpecialMpTick = 0;
int64_t g_dwRestorationTick = 0;
int64_t g_dwEscapeHpTick = 0;
int32_t g_nEditPutPackageTick = 1;
// Time of the last cast that went out from NearActor, in ms. The shield, hiding, defence, healing
// and pet healing casts share it, each with its own waiting time.
int64_t g_nAutoMagicTimer = 0;
// Entries 0 to 3 are numbers kept as text: the limit for all pets, then the wanted counts of
// skeletons, divine beasts and moon spirits. Pet names follow from entry 4.
std::vector<std::string> g_baobaoList;

namespace {

constexpr int kJobWizard = 1;
constexpr int kJobTaoist = 2;
// Bits of StateWord that tell that the effect is already on, so that NearActor does not cast it
// again.
constexpr int32_t kStateShield = 0x00100000;
constexpr int32_t kStateHidden = 0x00800000;
constexpr int kSkillHeal = 2;
constexpr int kSkillHide = 18;
constexpr int kSkillMagicDefence = 14;
constexpr int kSkillDefence = 15;
constexpr int kSkillPetHeal = 29;
constexpr int kSkillShield = 31;
constexpr int kSkillMoonSpirit = 72;
constexpr int kSkillDivineBeast = 30;
constexpr int kSkillSkeleton = 17;
constexpr int kAmulet = 5;

// The literals are UTF-8, while the names they are compared with are GBK, so each is converted
// before use.
std::vector<std::string> Gbk(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* s : utf8) out.push_back(CharsetConvert::u2a(s));
    return out;
}

// One potion rule. The settings are held by reference, so a changed option counts on the next pass
// and a new tick lands in the global.
struct PotionRow {
    bool& on;
    int32_t& percent;
    int32_t& interval;
    int64_t& tick;
    bool mp;
    // Index into g_nEditCommonName. The names there go common HP, common MP, special HP, special
    // MP, so the rows use 0, 2, 1, 3; entry 4 is the escape item.
    int nameSlot;
    std::vector<std::string> defaults;
};

// Built once, on the first call. AutoEatItem tries the rows in this order, and several can act in
// one pass.
std::vector<PotionRow>& PotionRows() {
    static std::vector<PotionRow> rows = {
        {g_boCommonHp, g_nEditCommonHp, g_nEditCommonHpTimer, g_dwCommonHpTick, false, 0,
         Gbk({"金创药(小量)", "金创药(中量)", "强效金创药"})},
        {g_boSpecialHp, g_nEditSpecialHp, g_nEditSpecialHpTimer, g_dwSpecialHpTick, false, 2,
         Gbk({"太阳水", "强效太阳水", "万年雪霜", "疗伤药"})},
        {g_boCommonMp, g_nEditCommonMp, g_nEditCommonMpTimer, g_dwCommonMpTick, true, 1,
         Gbk({"魔法药(小量)", "魔法药(中量)", "强效魔法药"})},
        {g_boSpecialMp, g_nEditSpecialMp, g_nEditSpecialMpTimer, g_dwSpecialMpTick, true, 3,
         Gbk({"太阳水", "强效太阳水", "万年雪霜", "疗伤药", "雪莲"})},
    };
    return rows;
}

// Bundle name, then the name of what it holds.
const std::vector<std::pair<std::string, std::string>>& Bundles() {
    // Converted to GBK once. The row order is also the order in which AutoPutPackage looks for a
    // bundle to open.
    static const std::vector<std::pair<std::string, std::string>> table = [] {
        const char* rows[][2] = {
            {"金创药(小)包", "金创药(小量)"}, {"金创药(中)包", "金创药(中量)"}, {"超级金创药", "强效金创药"},
            {"魔法药(小)包", "魔法药(小量)"}, {"魔法药(中)包", "魔法药(中量)"}, {"超级魔法药", "强效魔法药"},
            {"强效太阳水包", "强效太阳水"},   {"万年雪霜包", "万年雪霜"},       {"疗伤药包", "疗伤药"},
            {"回城卷包", "回城卷"},           {"地牢逃脱卷包", "地牢逃脱卷"},   {"行会回城卷包", "行会回城卷"},
            {"随机传送卷包", "随机传送卷"},
        };
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : rows) out.emplace_back(CharsetConvert::u2a(r[0]), CharsetConvert::u2a(r[1]));
        return out;
    }();
    return table;
}

// An empty name means that nothing is chosen and gives -1 without a search; callers take a
// negative slot as not found.
int BagSlot(std::string name) { return name.empty() ? -1 : GetDesignationIndex(name); }

int Cost(const TClientMagic* m) { return int(m->SpellCost) + int(m->ExtraCost); }

bool Alive(const TActor* a) { return a && !a->Dead; }

// Casts a known skill on `target` (the own actor when null) at its cell.
// True only when a cast went out: an unknown skill or a refused cast leaves
// the shared timer alone.
bool CastOn(int skill, TActor* target) {
    TClientMagic* magic = GetMagicBySkillID(skill);
    if (!magic || !g_MySelf) return false;
    TActor* on = target ? target : g_MySelf;
    // Set only while UseMagic runs and null again afterwards, whether or not the cast went out, so
    // the target does not linger into later casts.
    g_ZIZHENCret = on;
    const bool cast = UseMagic(on->CellX, on->CellY, magic);
    g_ZIZHENCret = nullptr;
    return cast;
}

// The skill press of a summon when the skill is known and the MP covers it.
void Summon(int skill) {
    const TClientMagic* magic = GetMagicBySkillID(skill);
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // MP equal to the cost is enough here. g_MySelf is read without a check, so callers must have
    // made sure of it, as AutoCallBB does.
    if (magic && game && g_MySelf->Ability.MP >= Cost(magic)) game->SkillAttack(skill);
}

// The current pets: the pet list from entry 4 on.
constexpr size_t kFirstPet = 4;

// The sizes are unsigned, so a list shorter than four entries must give 0 here; a plain
// subtraction would wrap to a huge count.
size_t PetCount() { return g_baobaoList.size() > kFirstPet ? g_baobaoList.size() - kFirstPet : 0; }

// The current pets whose names hold one of `kinds` (GBK).
int CountPets(const std::vector<std::string>& kinds) {
    // Starting from size minus PetCount keeps the range valid: 6 entries start at 4, while 3
    // entries start at 3, which is the end, and count nothing.
    return int(std::count_if(g_baobaoList.begin() + std::ptrdiff_t(g_baobaoList.size() - PetCount()), g_baobaoList.end(),
                             [&](const std::string& n) {
                                 // A name counts when it merely contains a kind, and counts once
                                 // even if it contains several.
                                 return std::any_of(kinds.begin(), kinds.end(),
                                                    [&](const std::string& k) { return n.find(k) != std::string::npos; });
                             }));
}

// A missing entry and text that does not start with a number both read as 0.
int Entry(size_t i) { return i < g_baobaoList.size() ? std::atoi(g_baobaoList[i].c_str()) : 0; }

} // namespace

// Eats at most one item: the named one if the bag has it, otherwise the first fallback found, in
// list order. Without a match nothing happens, and `fallbacks` may be null.
void AutoEatByName(const std::string& name, const std::string* fallbacks, int count) {
    int slot = BagSlot(name);
    for (int i = 0; slot < 0 && fallbacks && i < count; ++i) slot = BagSlot(fallbacks[i]);
    if (slot >= 0) EatItem(slot);
}

// One pass over the potion rows, then the repair water, then the escape item. Each has its own
// timer, so one does not delay another.
void AutoEatItem() {
    TActor* me = g_MySelf;
    if (!Alive(me)) return;
    const int64_t now = engine::nowMs();
    const TAbilityRecord& a = me->Ability;
    for (PotionRow& row : PotionRows()) {
        if (!row.on || now - row.tick <= int64_t(row.interval) * 1000) continue;
        // A setting outside the range is pulled in: 0 acts as 1 percent and 250 as 100 percent.
        const int percent = std::clamp(int(row.percent), 1, 100);
        const int current = row.mp ? a.MP : a.HP;
        const int maximum = row.mp ? a.MaxMP : a.MaxHP;
        // A maximum of 0: the ability record has not come yet (right after the
        // logon), so there is no share to compare and no potion to drink.
        if (maximum <= 0 || current > int(maximum / 100.0 * percent)) continue;
        // Set before the bag is searched, so a row without a potion also waits its whole interval
        // before it looks again.
        row.tick = now;
        AutoEatByName(g_nEditCommonName[row.nameSlot], row.defaults.data(), int(row.defaults.size()));
    }
    if (g_boRestoration && now - g_dwRestorationTick > int64_t(g_nEditRestorationTimer) * 1000) {
        static const std::string water = CharsetConvert::u2a("修复神水");
        for (const TClientItem& worn : g_UseItems) {
            // A maximum of 0 has no share to compare (and would repair on every pass).
            if (ItemName(worn).empty() || worn.MaxDurability == 0) continue;
            // Durability equal to the limit still gets water: 3000 of 10000 is 30 percent, which
            // is not above a setting of 30.
            if (worn.Durability * 100.0 / worn.MaxDurability > g_nEditRestoration) continue;
            if (worn.s.Kind == 2 && worn.s.Flag21 == 25) continue;
            // Looked up anew for each worn item, since using one water can change the bag.
            const int slot = BagSlot(water);
            if (slot >= 0) EatItem(slot);
        }
        // Set even if nothing needed repair, so the worn items are looked over once per interval.
        g_dwRestorationTick = now;
    }
    // The comparison is strict: with a maximum of 200 and a setting of 20 the limit is 40, so 39
    // HP triggers the item and 40 does not.
    if (g_boEscape && now - g_dwEscapeHpTick > int64_t(g_nEditEscapeHpTimer) * 1000 &&
        a.MaxHP / 100.0 * g_nEditEscapeHp > a.HP && !g_nEditCommonName[4].empty()) {
        const int slot = BagSlot(g_nEditCommonName[4]);
        // Unlike the potion rows, the timer starts only when the item was found; without one the
        // bag is searched again on the next pass.
        if (slot >= 0) {
            g_dwEscapeHpTick = now;
            EatItem(slot);
        }
    }
}

// Opens at most one bundle per pass and returns true only when it used one.
bool AutoPutPackage() {
    if (!Alive(g_MySelf) || !g_AutoPut) return false;
    const int64_t now = engine::nowMs();
    if (now - g_dwPutPackageTick < int64_t(g_nEditPutPackageTick) * 1000) return false;
    // Set before the room in the bag is checked, so a full bag also waits for the next interval.
    g_dwPutPackageTick = now;
    if (FreeBagSlots() < kBundleFreeSlots) return false;
    for (const auto& [bundle, content] : Bundles()) {
        // A bundle stays closed while at least one piece of its content is left in the bag.
        if (BagSlot(content) >= 0) continue;
        const int slot = BagSlot(bundle);
        if (slot >= 0) {
            EatItem(slot);
            return true;
        }
    }
    return false;
}

// Returns false without a living own actor, and for a wizard under auto-shield whose shield is on;
// otherwise true, whether or not anything was cast. `now` is read once, so after one cast the
// later waits in the same pass see 0 ms and hold back.
bool NearActor() {
    TActor* me = g_MySelf;
    if (!Alive(me)) return false;
    const int64_t now = engine::nowMs();
    const int hp = me->Ability.HP, maxHp = me->Ability.MaxHP, mp = me->Ability.MP;
    if (g_boAutoShield && me->Job == kJobWizard) {
        if (me->StateWord & kStateShield) return false;
        const TClientMagic* shield = GetMagicBySkillID(kSkillShield);
        // CastOn stands last so that it runs only when the other conditions hold. The cost must be
        // below the MP; equal is not enough.
        if (now - g_nAutoMagicTimer > 1000 && shield && Cost(shield) < mp && CastOn(kSkillShield, nullptr))
            g_nAutoMagicTimer = now;
    }
    if (me->Job != kJobTaoist) return true;
    if (g_boAutoHide && now - g_nAutoMagicTimer > 2000 && !(me->StateWord & kStateHidden) &&
        CastOn(kSkillHide, nullptr))
        g_nAutoMagicTimer = now;
    if (g_boAutoMoFang) {
        // Magic defence has precedence. When it goes out the timer is set to `now`, and the other
        // defence needs a later pass, more than 5 seconds on.
        for (auto [over, skill] : {std::pair{&g_boMoOver, kSkillMagicDefence}, std::pair{&g_boFangOver, kSkillDefence}}) {
            if (now - g_nAutoMagicTimer > 5000 && *over && GetMagicBySkillID(skill) && GetDesignationIndexx(kAmulet) != -1 &&
                CastOn(skill, me))
                g_nAutoMagicTimer = now;
        }
    }
    // Heals below 80 percent: of 500 HP, 399 qualifies and 400 does not. The 64-bit products keep
    // large HP values from overflowing.
    if (g_boAutoCallBB2 && now - g_nAutoMagicTimer > 2500 && int64_t(hp) * 100 < int64_t(maxHp) * 80 && mp >= 8 &&
        CastOn(kSkillHeal, me))
        g_nAutoMagicTimer = now;
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (g_boAutoCallBB3 && game && now - g_nAutoMagicTimer > 2000 && mp >= 15 && GetMagicBySkillID(kSkillPetHeal)) {
        // Own pets are recognised by the player's name in parentheses within their name.
        const std::string mark = "(" + me->Name + ")";
        for (TActor* a : game->ActorList) {
            if (!Alive(a) || a == me || a->Race == 0 || a->Name.find(mark) == std::string::npos) continue;
            // Pets at 45 percent or more are passed over: of 200 HP, 89 is healed and 90 is not.
            if (int64_t(a->Ability.HP) * 100 >= int64_t(a->Ability.MaxHP) * 45) continue;
            // A refused cast moves on to the next pet; the first one that goes out ends the
            // search.
            if (CastOn(kSkillPetHeal, a)) {
                g_nAutoMagicTimer = now;
                break;
            }
        }
    }
    return true;
}

// Tries only the first known summon, in the order moon spirit, divine beast, skeleton. The skill
// is returned even when Summon pressed nothing for lack of MP; 0 means that none is known.
int HaveFuBB() {
    for (int skill : {kSkillMoonSpirit, kSkillDivineBeast, kSkillSkeleton}) {
        if (!GetMagicBySkillID(skill)) continue;
        Summon(skill);
        return skill;
    }
    return 0;
}

void AutoCallBB() {
    TActor* me = g_MySelf;
    if (!Alive(me) || me->Job != kJobTaoist || !g_boAutoCallBB || GetDesignationIndexx(kAmulet) == -1) return;
    // Without a list there are no wanted counts, so the first known summon is used.
    if (g_baobaoList.empty()) {
        HaveFuBB();
        return;
    }
    static const std::vector<std::string> moonSpirits = Gbk({"月灵"});
    static const std::vector<std::string> divineBeasts = Gbk({"神兽"});
    static const std::vector<std::string> skeletons = Gbk({"骷髅", "教主"});
    // A missing or zero total stops here, as 0 pets already reach it.
    if (int(PetCount()) >= Entry(0)) return;
    // At most one summon per call, in a fixed order. With the numbers 3, 1, 1, 1 and one moon
    // spirit out, the total allows more, the moon spirits are complete, and the divine beast is
    // summoned.
    if (CountPets(moonSpirits) < Entry(3)) {
        Summon(kSkillMoonSpirit);
        return;
    }
    if (CountPets(divineBeasts) < Entry(2)) {
        Summon(kSkillDivineBeast);
        return;
    }
    if (CountPets(skeletons) < Entry(1)) Summon(kSkillSkeleton);
}
