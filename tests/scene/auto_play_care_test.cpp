// The timed care routines: potion thresholds held to 1..100 with the
// configured name before the defaults and one interval per rule, the escape
// item and the repair water, bundles opened only with room and only when
// their content is gone, the protection casts on their one shared timer,
// and the taoist's pet summons by the pet list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "messages/PlayerMessages.h"
#include "messages/TClientMagic.h"
#include "scene/AutoPlay.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellCast.h"
#include "support/ItemRecords.h"
#include "tests/scene/PlayerFixture.h"
#include "windows/settings/SetUpOptions.h"

namespace {

// Item names are compared in converted form, so the Chinese literals of these tests go through
// here; plain names such as "scroll" are used as they are.
std::string Gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

// Read before any test runs.
const bool kMagicDefenceOverAtStart = g_boMoOver;
// Copied during static initialisation, because Reset() sets both flags to true: a test that read
// the globals themselves could see the fixture's value in place of the program's starting one.
const bool kDefenceOverAtStart = g_boFangOver;

TEST(BuffState, BothBuffsStartRunOut) {
    // Until the server says a buff is up, the magic-defence casts may run.
    EXPECT_TRUE(kMagicDefenceOverAtStart);
    EXPECT_TRUE(kDefenceOverAtStart);
}

// Each test arranges globals and the own actor, runs one care routine, and reads the answer
// through Used() for items or Casts() for spells. Both readers also clear the general item or
// spell timer, so what holds the next step back is the rule's own interval.
class AutoCare : public PlayerFixture {
protected:
    // Reset() puts the ticks to zero before the clock moves on by 100 s, which is longer than the
    // longest interval tested here, the escape item's minute.
    void SetUp() override {
        PlayerFixture::SetUp();
        testsupport::ResetItemState();
        Reset();
        me_->Name = "me";
        me_->Ability.MP = me_->Ability.MaxMP = 100;
        clock_.advance(100000); // every interval long past
    }
    // The skills were made with new in Know(), so they are deleted before the list is cleared. The
    // settings are globals that outlive the fixture, hence the second Reset().
    void TearDown() override {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        testsupport::ResetItemState();
        Reset();
        PlayerFixture::TearDown();
    }
    static void Reset() {
        g_boCommonHp = g_boSpecialHp = g_boCommonMp = g_boSpecialMp = g_boRestoration = g_boEscape = false;
        g_nEditCommonHp = g_nEditCommonMp = 50;
        g_nEditSpecialHp = g_nEditSpecialMp = 30;
        g_nEditEscapeHp = 0;
        g_nEditRestoration = 0;
        for (std::string& n : g_nEditCommonName) n.clear();
        for (int64_t* t : {&g_dwCommonHpTick, &g_dwSpecialHpTick, &g_dwCommonMpTick, &g_dwSpecialMpTick,
                           &g_dwRestorationTick, &g_dwEscapeHpTick, &g_dwPutPackageTick, &g_nAutoMagicTimer, &g_dwEatTime})
            *t = 0;
        // Unlike the other rule switches, bundle opening starts switched on.
        g_AutoPut = true;
        g_boAutoShield = g_boAutoHide = g_boAutoMoFang = g_boAutoCallBB2 = g_boAutoCallBB3 = g_boAutoCallBB = false;
        // True means that the buff has run out, so neither defence cast is held back by a buff.
        g_boMoOver = g_boFangOver = true;
        g_baobaoList.clear();
        g_ZIZHENCret = nullptr;
    }
    // A bag item in the first free slot.
    TClientItem* Bag(const std::string& gbk, int id, uint8_t kind = 0, uint8_t variant = 0) {
        // After a reset the slots fill in the order of the calls, and the bundle test relies on
        // it: its third item lies in g_ItemArr[2]. A full bag gives nullptr.
        for (TClientItem*& slot : g_ItemArr)
            if (!slot) return slot = testsupport::NewItem(gbk, id, kind, variant);
        return nullptr;
    }
    // The name of the item the routine sent to be used ("" for none); the
    // next use may follow at once.
    std::string Used() {
        // The name is copied before the pointer is dropped. Nothing is deleted or taken from the
        // bag here; the interval test gets the same small potion used twice from a single Bag()
        // call.
        const std::string name = g_EatingItem ? ItemName(*g_EatingItem) : std::string();
        g_EatingItem = nullptr;
        g_dwEatTime = 0;
        return name;
    }
    void Know(int id, int cost = 0) {
        auto* m = new TClientMagic();
        m->MagicId = uint16_t(id);
        m->EffectKind = 1;
        m->SpellCost = uint16_t(cost);
        g_MagicList.push_back(m);
    }
    // The spells the own actor queued since the last call, with their targets.
    std::vector<int> Casts() {
        // Messages without a spell are skipped, but the whole queue is cleared. g_nAutoMagicTimer
        // is left alone, so the shared protection interval keeps running between two calls.
        std::vector<int> out;
        for (const TChrMsg& m : me_->MsgQueue)
            if (m.Spell) out.push_back(m.Spell->MagicId);
        me_->MsgQueue.clear();
        g_dwLatestSpellTick = 0;
        return out;
    }
};

TEST_F(AutoCare, PotionsFollowTheirThresholdsAndNames) {
    const std::string small = Gbk("金创药(小量)"), medium = Gbk("金创药(中量)"), sun = Gbk("太阳水"),
                      blue = Gbk("魔法药(小量)"), lotus = Gbk("雪莲");
    // The rule and its threshold are pointers to the globals, so one loop can drive all four
    // potion rules. The name slots are 0 for common HP, 1 for common MP, 2 for instant HP and 3
    // for instant MP.
    struct Case {
        const char* what;
        bool* rule;
        int* percent;
        // The comparison includes the threshold: at 50, 50 hit points drink and 51 do not. A
        // setting of 150 is held to 100, so a player with 100 still drinks; a setting of 0 is held
        // to 1, so 1 drinks and 2 does not.
        int value; // the threshold in percent
        int hp, mp;
        std::vector<std::string> bag;
        int nameSlot;
        std::string configured;
        std::string used;
    } cases[] = {
        {"HP at the threshold", &g_boCommonHp, &g_nEditCommonHp, 50, 50, 100, {small}, 0, "", small},
        {"HP one above", &g_boCommonHp, &g_nEditCommonHp, 50, 51, 100, {small}, 0, "", ""},
        {"0 % acts as 1 %", &g_boCommonHp, &g_nEditCommonHp, 0, 1, 100, {small}, 0, "", small},
        {"0 % acts as 1 %, above", &g_boCommonHp, &g_nEditCommonHp, 0, 2, 100, {small}, 0, "", ""},
        {"150 % acts as 100 %", &g_boCommonHp, &g_nEditCommonHp, 150, 100, 100, {small}, 0, "", small},
        {"the first default in the bag", &g_boCommonHp, &g_nEditCommonHp, 50, 10, 100, {medium}, 0, "", medium},
        {"the configured name first", &g_boCommonHp, &g_nEditCommonHp, 50, 10, 100, {small, "elixir"}, 0, "elixir",
         "elixir"},
        {"a configured name not in the bag falls back", &g_boCommonHp, &g_nEditCommonHp, 50, 10, 100, {medium}, 0,
         "elixir", medium},
        {"nothing in the bag", &g_boCommonHp, &g_nEditCommonHp, 50, 10, 100, {}, 0, "", ""},
        {"instant HP", &g_boSpecialHp, &g_nEditSpecialHp, 30, 30, 100, {sun}, 2, "", sun},
        {"common MP", &g_boCommonMp, &g_nEditCommonMp, 50, 100, 40, {blue}, 1, "", blue},
        {"instant MP has the lotus", &g_boSpecialMp, &g_nEditSpecialMp, 30, 100, 30, {lotus}, 3, "", lotus},
        {"instant MP by its own name", &g_boSpecialMp, &g_nEditSpecialMp, 30, 100, 30, {lotus, "blue"}, 3, "blue",
         "blue"},
        {"a rule switched off", nullptr, &g_nEditCommonHp, 50, 10, 10, {small, blue}, 0, "", ""},
    };
    for (const Case& c : cases) {
        // The clock stands still through the loop, so without this the tick stamped by one row
        // would hold back the next.
        testsupport::ResetItemState();
        Reset();
        // The row without a rule leaves every switch off although HP and MP are both low and both
        // potions are in the bag, so only the switch can explain that nothing is used.
        if (c.rule) *c.rule = true;
        *c.percent = c.value;
        me_->Ability.HP = c.hp;
        me_->Ability.MP = c.mp;
        int id = 1;
        for (const std::string& n : c.bag) Bag(n, id++);
        g_nEditCommonName[c.nameSlot] = c.configured;
        AutoEatItem();
        EXPECT_EQ(Used(), c.used) << c.what;
    }
}

TEST_F(AutoCare, EachRuleWaitsForItsOwnInterval) {
    g_boCommonHp = g_boSpecialHp = true;
    me_->Ability.HP = 10;
    Bag(Gbk("金创药(小量)"), 1);
    Bag(Gbk("太阳水"), 2);
    // This name is not in the bag, so the common rule has to fall back to its default potion.
    g_nEditCommonName[0] = "none here";
    AutoEatItem();
    EXPECT_EQ(Used(), Gbk("金创药(小量)")) << "the common potion first; the instant one waits for the 300 ms of item use";
    EXPECT_EQ(g_dwCommonHpTick, engine::nowMs());
    EXPECT_EQ(g_dwSpecialHpTick, engine::nowMs()) << "stamped though its use was refused";
    clock_.advance(1000);
    AutoEatItem();
    EXPECT_EQ(Used(), "") << "the instant potion waits more than 1 s";
    clock_.advance(1);
    AutoEatItem();
    EXPECT_EQ(Used(), Gbk("太阳水"));
    // The common potion was stamped 1,000 + 1 + 4,000 = 5,001 ms ago. The instant one, stamped
    // 4,000 ms ago, is due as well, but it comes second and the item-use interval refuses it
    // within the same call.
    clock_.advance(4000);
    AutoEatItem();
    EXPECT_EQ(Used(), Gbk("金创药(小量)")) << "5 s after its last use";
}

TEST_F(AutoCare, NoPotionBeforeTheAbilityRecordHasCome) {
    // Right after the logon the own actor has no ability yet: 0 of 0 hit points.
    g_boCommonHp = g_boCommonMp = true;
    // There is no percentage of 0 out of 0, so the rule has to stay quiet instead of taking the
    // player for badly hurt.
    me_->Ability = TAbilityRecord{};
    Bag(Gbk("金创药(小量)"), 1);
    Bag(Gbk("魔法药(小量)"), 2);
    const int64_t before = g_dwCommonHpTick;
    AutoEatItem();
    EXPECT_EQ(Used(), "");
    EXPECT_EQ(g_dwCommonHpTick, before) << "its interval does not start";
    // 40 of 100 lies under the 50 % set by Reset(). The clock has not moved since the quiet call,
    // so a tick stamped there would have blocked this one.
    me_->Ability.HP = 40;
    me_->Ability.MaxHP = 100;
    AutoEatItem();
    EXPECT_EQ(Used(), Gbk("金创药(小量)")) << "the first hurt once the record has come";
}

TEST_F(AutoCare, TheEscapeItemAndTheRepairWater) {
    me_->Ability.HP = 19;
    g_boEscape = true;
    g_nEditEscapeHp = 20;
    Bag("scroll", 1);
    AutoEatItem();
    EXPECT_EQ(Used(), "") << "no escape item named";
    // Slot 4 names the escape item, which has no default to fall back on. The nameless attempt did
    // not start the minute, since the next call uses the scroll at the same clock time.
    g_nEditCommonName[4] = "scroll";
    AutoEatItem();
    EXPECT_EQ(Used(), "scroll");
    clock_.advance(60000);
    AutoEatItem();
    EXPECT_EQ(Used(), "") << "within its minute";
    clock_.advance(1);
    // The minute is over now, so the threshold alone decides. It is exclusive, unlike that of the
    // potions: with 20 set, 19 escapes and 20 does not.
    me_->Ability.HP = 20;
    AutoEatItem();
    EXPECT_EQ(Used(), "") << "not below the threshold";
    g_boEscape = false;

    const std::string water = Gbk("修复神水");
    Bag(water, 2);
    g_boRestoration = true;
    g_nEditRestoration = 20;
    // Wear counts as a percentage with the limit included: 20 of 100 is repaired at a setting of
    // 20, 21 of 100 is not. A maximum of 0 gives no percentage and is passed over. Kind 2 is left
    // out only together with flag 25.
    struct Case {
        const char* what;
        uint16_t dura, maxDura;
        uint8_t kind, flag21;
        bool repaired;
    } cases[] = {
        {"worn down", 20, 100, 10, 0, true},
        {"still good", 21, 100, 10, 0, false},
        {"no maximum", 0, 0, 10, 0, false},
        {"the excluded kind", 1, 100, 2, 25, false},
        {"kind 2 otherwise", 1, 100, 2, 0, true},
    };
    for (const Case& c : cases) {
        g_UseItems[1] = testsupport::MakeItem("sword", 9, c.kind);
        g_UseItems[1].Durability = c.dura;
        g_UseItems[1].MaxDurability = c.maxDura;
        g_UseItems[1].s.Flag21 = c.flag21;
        // The check stamps its tick even when nothing needs repair, as the last expectation of the
        // loop shows, so every row has to start from zero.
        g_dwRestorationTick = 0;
        AutoEatItem();
        EXPECT_EQ(Used(), c.repaired ? water : "") << c.what;
        EXPECT_EQ(g_dwRestorationTick, engine::nowMs()) << c.what;
    }
}

TEST_F(AutoCare, BundlesOpenWithRoomAndOnlyWhenTheirContentIsGone) {
    const std::string pack = Gbk("金创药(小)包"), content = Gbk("金创药(小量)"), scrolls = Gbk("回城卷包");
    Bag(pack, 1);
    Bag(scrolls, 2);
    Bag(content, 3);
    EXPECT_TRUE(AutoPutPackage());
    EXPECT_EQ(Used(), scrolls) << "the potions are still in the bag";
    EXPECT_FALSE(AutoPutPackage()) << "once a second";
    clock_.advance(1000);
    // Setting the slot to null is what makes it free again for Bag(). With the potions gone their
    // bundle may open, and it goes before the scroll bundle.
    delete g_ItemArr[2];
    g_ItemArr[2] = nullptr;
    EXPECT_TRUE(AutoPutPackage());
    EXPECT_EQ(Used(), pack);
    // Fewer than 5 free slots.
    for (int s = 2; s < kBagSlots - 4; ++s) Bag("stone", 100 + s);
    ASSERT_EQ(FreeBagSlots(), 4);
    clock_.advance(1000);
    EXPECT_FALSE(AutoPutPackage());
    EXPECT_EQ(Used(), "");
    g_AutoPut = false;
    // This frees the last stone's slot, making five free ones, so lack of room can no longer be
    // the reason for the refusal.
    delete g_ItemArr[kBagSlots - 5];
    g_ItemArr[kBagSlots - 5] = nullptr;
    clock_.advance(1000);
    EXPECT_FALSE(AutoPutPackage()) << "switched off";
}

TEST_F(AutoCare, ProtectionCastsShareOneTimer) {
    me_->Job = 2;
    Bag("amulet", 1, 25, 5);
    Know(18);
    Know(2);
    Know(14);
    // In this test g_boAutoCallBB2 turns self healing on, which is skill 2; hiding is skill 18 and
    // goes first while the hidden bit is missing from the state.
    g_boAutoHide = g_boAutoCallBB2 = true;
    me_->Ability.HP = 50;
    EXPECT_TRUE(NearActor());
    EXPECT_EQ(Casts(), std::vector<int>{18}) << "hiding first";
    EXPECT_EQ(g_nAutoMagicTimer, engine::nowMs()) << "the timer is stamped by a cast";
    me_->StateWord = 0x00800000; // hidden
    clock_.advance(2500);
    NearActor();
    EXPECT_EQ(Casts(), std::vector<int>{}) << "self healing waits more than 2,500 ms";
    clock_.advance(1);
    NearActor();
    EXPECT_EQ(Casts(), std::vector<int>{2});

    // Magic defence after more than 5,000 ms, only while its buff is out.
    g_boAutoCallBB2 = false;
    g_boAutoMoFang = true;
    clock_.advance(5000);
    NearActor();
    EXPECT_EQ(Casts(), std::vector<int>{});
    clock_.advance(1);
    NearActor();
    EXPECT_EQ(Casts(), std::vector<int>{14});
    g_boMoOver = false;
    clock_.advance(6000);
    NearActor();
    EXPECT_EQ(Casts(), std::vector<int>{}) << "the buff is up; skill 15 is unknown";
    // The refused attempt above left the timer where the cast of skill 14 had put it. That is why
    // skill 15 goes out as soon as it is known, without the clock moving.
    const int64_t stamped = g_nAutoMagicTimer;
    Know(15);
    NearActor();
    EXPECT_EQ(Casts(), std::vector<int>{15});
    EXPECT_GT(g_nAutoMagicTimer, stamped);

    // The wizard's shield: nothing more while it is up.
    me_->Job = 1;
    g_boAutoShield = true;
    Know(31, 5);
    // The whole state word is replaced, so the hidden bit set earlier is gone and only the shield
    // bit stands.
    me_->StateWord = 0x00100000;
    clock_.advance(2000);
    EXPECT_FALSE(NearActor());
    EXPECT_EQ(Casts(), std::vector<int>{});
    me_->StateWord = 0;
    EXPECT_TRUE(NearActor());
    EXPECT_EQ(Casts(), std::vector<int>{31});
}

TEST_F(AutoCare, PetsAreHealedAndSummonedByThePetList) {
    me_->Job = 2;
    Bag("amulet", 1, 25, 5);
    Know(29);
    g_boAutoCallBB3 = true;
    game_->SendMsg(11, 901, 103, 100, 4, 81, 0, 0, "", 0);
    TActor* pet = game_->FindActor(901);
    ASSERT_NE(pet, nullptr);
    pet->MsgQueue.clear();
    pet->Race = 81;
    // The name in brackets is the own actor's, as given in SetUp().
    pet->Name = "skeleton(me)";
    pet->Ability.MaxHP = 100;
    pet->Ability.HP = 45;
    NearActor();
    EXPECT_EQ(Casts(), std::vector<int>{}) << "45 % is not below 45 %";
    // No time has to pass before this call, because the one at 45 % cast nothing and so stamped
    // nothing.
    pet->Ability.HP = 44;
    NearActor();
    EXPECT_EQ(Casts(), std::vector<int>{29});
    g_boAutoCallBB3 = false;

    g_boAutoCallBB = true;
    const std::string moon = Gbk("月灵"), beast = Gbk("神兽");
    struct Case {
        const char* what;
        // The list holds the total allowed, three allowances by kind, then the names of the pets
        // present. The fourth entry belongs to the moon spirits: with one there, an allowance of 2
        // asks for skill 72, while an allowance of 1 moves on to the divine beast and then the
        // skeleton. A missing moon spirit whose skill is unknown does not fall through to another
        // kind.
        std::vector<std::string> list;
        std::vector<int> known;
        std::vector<int> cast;
    } cases[] = {
        {"an empty list: the first known summon", {}, {30, 17}, {30}},
        {"moon spirits missing", {"3", "1", "1", "2", "a" + moon}, {72, 30}, {72}},
        {"moon spirits missing, skill unknown: nothing", {"3", "1", "1", "2", "a" + moon}, {30, 17}, {}},
        {"all allowed pets there", {"2", "1", "1", "2", "a" + moon, "b" + moon}, {72}, {}},
        {"a divine beast missing", {"3", "1", "1", "1", "a" + moon}, {30}, {30}},
        {"a skeleton missing", {"3", "1", "1", "1", "a" + moon, "b" + beast}, {17}, {17}},
    };
    for (const Case& c : cases) {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        for (int id : c.known) Know(id);
        g_baobaoList = c.list;
        // The skeleton actor 901 is still in the scene, yet the first row summons: the list
        // decides, not the actors nearby.
        AutoCallBB();
        EXPECT_EQ(Casts(), c.cast) << c.what;
    }
    // Without an amulet nothing is summoned.
    testsupport::ResetItemState();
    // Skill 17 is still known from the last row, and an empty list asks for any known summon, so
    // the amulet is the one thing lacking.
    g_baobaoList.clear();
    AutoCallBB();
    EXPECT_EQ(Casts(), std::vector<int>{});
}

} // namespace
