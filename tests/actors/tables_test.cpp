// Frame tables, appearance offsets, feature words and the frame choice of
// the base, human and NPC actors, as tables of cases.
#include <gtest/gtest.h>

#include <map>
#include <typeindex>

#include "ActorsFixture.h"
#include "actors/ActionTables.h"
#include "actors/ActorFactory.h"
#include "actors/FeatureWord.h"
#include "actors/HumActor.h"
#include "actors/MonsterActors.h"
#include "actors/NpcActor.h"

namespace {

// The rows pair the last entry of a group with the first value past it, such as 906 with 1790 and
// 907 with 0, or 5007 with 3590 and 5008 with 0. An offset of 0 is ambiguous: appearance 0 has it
// by right, while -1 and 5008 get it because they have no entry.
TEST(ActionTables, OffsetsOfAppearances) {
    struct {
        int appearance, offset;
    } cases[] = {
        {0, 0},      {3, 840},     {12, 460},    {41, 600},   {45, 1800},  {130, 0},    {133, 550},
        {134, 1440}, {172, 920},   {175, 1750},  {181, 520},  {188, 0},    {281, 600},  {282, 0},
        {292, 720},  {330, 20},    {341, 680},   {342, 1030}, {355, 3420}, {395, 1800}, {801, 300},
        {802, 320},  {803, 0},     {900, 80},    {906, 1790}, {907, 0},    {375, 0},    {850, 0},
        {2310, 4460}, {2312, 0},   {3217, 4440}, {5007, 3590}, {5008, 0},  {-1, 0},
    };
    for (auto& c : cases) EXPECT_EQ(GetOffset(c.appearance), c.offset) << c.appearance;
}

TEST(ActionTables, NpcOffsetsAndRaceTables) {
    struct {
        int appearance, offset;
    } npc[] = {{0, 0}, {24, 1470}, {53, 4180}, {62, 3180}, {109, 70}, {131, 990}, {132, 0},
               {240, 4630}, {249, 4720}, {250, 0}, {-1, 0}};
    // The appearance is streamed into the failure text, since nothing else would tell which row of
    // the loop failed.
    for (auto& c : npc) EXPECT_EQ(GetNpcOffset(c.appearance), c.offset) << c.appearance;

    struct {
        int race, appearance;
        const TRaceActionTable* table;
    } races[] = {
        {14, 0, &MA14},   {17, 0, &MA14},   {23, 0, &MA14},  {9, 0, &MA9},      {98, 0, &MA27},
        {19, 0, &MA19},   {159, 0, &MA19},  {186, 0, &MA623}, {152, 0, &MA622}, {93, 0, &MA93},
        {50, 119, &NPC119}, {50, 200, &MA35}, {50, 60, &MA51}, {50, 83, &MA71},  {50, 245, &NPC120},
        {50, 23, &MA36},  {255, 5000, &MABOBO1}, {255, 5007, &MABOBO8}, {255, 5008, nullptr},
        {0, 0, nullptr},  {1, 0, nullptr},  {150, 0, nullptr}, {25, 0, nullptr}, {254, 0, nullptr},
        {-1, 0, nullptr}, {256, 0, nullptr},
    };
    for (auto& c : races) EXPECT_EQ(GetRaceByPM(c.race, uint16_t(c.appearance)), c.table) << c.race;

    // Records are read as the rows say.
    EXPECT_EQ(HA[39].StartFrame, 824);
    EXPECT_EQ(HA[40].FrameTime, 120);
    EXPECT_EQ(HA[34].DirStart(1), 1780);
    // A run ends at its start plus the direction times the stride plus the count less one.
    // Direction 2 ends at 260 + 20 + 9 = 289.
    EXPECT_EQ(MA14[8].DirEnd(2), 260 + 10 * 2 + 9);
}

TEST(ActionTables, ConstantSets) {
    EXPECT_TRUE(InValidRanges(330));
    EXPECT_TRUE(InValidRanges(1574));
    // 1574 and 1575 sit on both sides of a range's upper end, so an off-by-one in the bound fails
    // one of them.
    EXPECT_FALSE(InValidRanges(1575));
    EXPECT_TRUE(InValidRangew(1654));
    EXPECT_FALSE(InValidRangew(255));
    EXPECT_TRUE(InValidAppNpc(249));
    EXPECT_FALSE(InValidAppNpc(60));
    EXPECT_TRUE(InValidAppearances(129));
    EXPECT_FALSE(InValidAppearances(130));
    EXPECT_TRUE(InSpecialAppearances(106));
    for (int a : {6, 7, 9, 11, 13, 60, 71}) EXPECT_TRUE(InActionSet(a)) << a;
    EXPECT_FALSE(InSmrgetFrames(9));
    EXPECT_FALSE(InTargetFrames(15));
    // The weapon-over-body rows of the first 64 frames.
    for (int sex : {0, 1}) {
        for (int f = 0; f < 64; ++f) {
            // Rows of eight frames: 0 to 7 and 32 to 39 keep the weapon behind, 8 to 31 put it in
            // front, and from 40 on only the second half of each row does. Frame 43 gives 43 % 8 =
            // 3 and so 0; frame 44 gives 4 and so 1.
            int expected = (f >= 8 && f <= 31) ? 1 : (f >= 40 && f % 8 >= 4) ? 1 : 0;
            EXPECT_EQ(WeaponInFrontOf(sex, f), expected) << f;
        }
        // A human look has 600 images, so 600 is the first index past the end. Both it and -1 must
        // return 0 without touching the table.
        EXPECT_EQ(WeaponInFrontOf(sex, 600), 0);
        EXPECT_EQ(WeaponInFrontOf(sex, -1), 0);
    }
}

TEST(FeatureWords, AccessorsPackingAndFit) {
    // The accessors shift but do not mask the higher bytes. For 0x03011800 the hair accessor
    // returns 0x0301, with the dress still above the hair, and the weapon accessor returns
    // 0x030118. The caller has to cut the result to a byte to get hair 1 and weapon 24.
    EXPECT_EQ(HAIRfeature(0x03011800), 0x0301);
    EXPECT_EQ(uint8_t(HAIRfeature(0x03011800)), 1);
    EXPECT_EQ(DRESSfeature(0x03011800), 3);
    EXPECT_EQ(WEAPONfeature(0x03011800), 0x030118);
    EXPECT_EQ(uint8_t(WEAPONfeature(0x03011800)), 24);
    // A word with the sign bit set reads as 0, although its top byte, 0x80, is not zero.
    EXPECT_EQ(DRESSfeature(int(0x80000000)), 0);
    EXPECT_EQ(HAIRfeature(int(0x80010000)), 0);
    EXPECT_EQ(RACEfeature(0), 0);
    EXPECT_EQ(RACEfeature(-5), 0);
    EXPECT_EQ(APPRfeature(0x0082000E), 130);
    EXPECT_EQ(fushenfeature(0x00000500), 5);
    EXPECT_EQ(Hidefeature(0x02000000), 2);
    EXPECT_EQ(Effectfeature(0x1500), 0x15);
    // The bytes from the top are dress 3, hair 1, weapon 24 (0x18) and race 0. This is the layout
    // the accessors above take apart.
    EXPECT_EQ(MakeHumanFeature(0, 3, 24, 1), 0x03011800);
    // A monster's word carries the appearance in its upper half, 130 being 0x82, and the race in
    // its lowest byte, 14 being 0x0E.
    EXPECT_EQ(MakeMonsterFeature(14, 0, 130), 0x0082000E);

    EXPECT_FALSE(ChackWeapon(3, 99));
    EXPECT_FALSE(ChackWeapon(0, 5));
    EXPECT_TRUE(ChackWeapon(0, 99));
    // The calls come in pairs that differ in one argument, to show which one decides: here the
    // last argument going from 2 to 3 turns a refusal into a fit, and below the second argument
    // going from 0 to 1 does the reverse.
    EXPECT_FALSE(ChackDress(3, 0, 10, 2));
    EXPECT_TRUE(ChackDress(3, 0, 10, 3));
    EXPECT_FALSE(ChackDress(3, 1, 88, 0));
    EXPECT_TRUE(ChackDress(1, 0, 11, 0));
    EXPECT_FALSE(ChackDress(1, 1, 11, 0));
    EXPECT_FALSE(ChackDress(5, 2, 0, 0));
}

class Frames : public ActorsFixture {};

TEST_F(Frames, MonsterActionFrames) {
    struct Case {
        int race, appearance, action, dir, start, end, frameTime;
    } cases[] = {
        {14, 0, 11, 3, 110, 115, 160},  // walk: 80 + 10 x 3
        {14, 0, 10, 2, 20, 23, 200},    // turn
        {14, 0, 14, 7, 230, 235, 100},  // hit
        {14, 0, 34, 1, 270, 279, 120},  // die
        {14, 0, 32, 1, 279, 279, 120},  // dead body: the last image of the run
        {14, 0, 33, 5, 345, 354, 100},  // death end: start + dir, no multiplication
        {9, 0, 11, 2, 80, 85, 120},     // MA9 walk
        {9, 0, 9, 0, 64, 69, 120},      // backstep moves the other way with the walk frames
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.race) + "/" + std::to_string(c.action) + "/" + std::to_string(c.dir));
        TActor a;
        a.Race = uint8_t(c.race);
        a.Appearance = uint16_t(c.appearance);
        a.CurAction = c.action;
        a.Dir = uint8_t(c.dir);
        a.CalcActorFrame();
        EXPECT_EQ(a.StartFrame, c.start);
        EXPECT_EQ(a.EndFrame, c.end);
        EXPECT_EQ(a.FrameTime, c.frameTime);
        // CalcActorFrame only chooses the range. CurFrame stays at -1, outside it, until a later
        // step puts the first frame on screen.
        EXPECT_EQ(a.CurFrame, -1);
        EXPECT_EQ(a.RaceTable, GetRaceByPM(c.race, uint16_t(c.appearance)));
    }
    // Struck plays at the struck frame time; a race without a table chooses nothing.
    TActor s;
    s.Race = 14;
    s.CurAction = 31;
    // The actor's own struck time takes the place of the one in the table, so changing the table's
    // time would not alter this action.
    s.StruckFrameTime = 85;
    s.CalcActorFrame();
    EXPECT_EQ(s.StartFrame, 240);
    EXPECT_EQ(s.FrameTime, 85);
    TActor none;
    none.Race = 25;
    none.CurAction = 11;
    // 7 is a marker: with no table the method must leave the previous range as it was, not reset
    // it to 0.
    none.StartFrame = 7;
    none.CalcActorFrame();
    EXPECT_EQ(none.RaceTable, nullptr);
    EXPECT_EQ(none.StartFrame, 7);
    // A direction out of range selects nothing.
    TActor bad;
    bad.Race = 14;
    bad.CurAction = 14;
    // Race 14 has a table, so only the direction check stands between Dir 9 and a frame beyond the
    // run. GetDefaultFrame makes the same check and falls back to 0.
    bad.Dir = 9;
    bad.CalcActorFrame();
    EXPECT_EQ(bad.StartFrame, 0);
    EXPECT_EQ(bad.GetDefaultFrame(false), 0);
}

TEST_F(Frames, HumanActionFrames) {
    struct Case {
        int action, dir, sex, hidden, start, end;
        int64_t frameTime;
        int hitKind;
    } cases[] = {
        {10, 2, 0, 0, 16, 19, 200, 0},     {11, 1, 0, 0, 72, 77, 90, 0},      {11, 1, 0, 2, 832, 837, 90, 0},
        {13, 0, 0, 2, 824, 829, 120, 0},   {13, 3, 0, 0, 152, 157, 80, 0},    {14, 4, 0, 0, 232, 237, 100, 0},
        {26, 0, 0, 0, 200, 205, 100, 7},   {8, 0, 1, 0, 200, 205, 100, 4},    {20096, 1, 0, 0, 208, 213, 100, 12},
        {4, 1, 0, 0, 8, 15, 80, 0},        {4, 1, 1, 0, 9, 17, 40, 0},        {15, 2, 0, 0, 280, 285, 90, 0},
        {12, 1, 0, 0, 458, 459, 150, 0},   {34, 2, 0, 0, 552, 555, 120, 0},   {70, 1, 0, 0, 180, 194, 70, 13},
        {71, 2, 0, 0, 100, 107, 60, 14},   {73, 0, 0, 0, 560, 569, 80, 16},   {91, 0, 0, 0, 616, 625, 50, 21},
        {20064, 1, 0, 0, 336, 343, 70, 11},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action) + " dir " + std::to_string(c.dir));
        THumActor h;
        h.Race = 0;
        h.Sex = uint8_t(c.sex);
        // The hidden state travels in the top byte of FeatureJob, the byte that Hidefeature reads;
        // the job itself stays 0.
        h.FeatureJob = c.hidden << 24;
        h.CurAction = c.action;
        h.Dir = uint8_t(c.dir);
        h.CalcActorFrame();
        EXPECT_EQ(h.StartFrame, c.start);
        EXPECT_EQ(h.EndFrame, c.end);
        // Humans keep their frame time in HumFrameTime, while the monster cases above read
        // FrameTime.
        EXPECT_EQ(h.HumFrameTime, c.frameTime);
        EXPECT_EQ(h.HitEffectOn != 0, c.hitKind != 0);
        if (c.hitKind) {
            EXPECT_EQ(h.HitEffectKind, c.hitKind);
        }
    }
}

TEST_F(Frames, HumanSpellFireFrames) {
    struct Case {
        int effect, start, fire, fire2;
        int64_t frameTime;
    } cases[] = {
        {26, 392, 20, 0, 30},   // HA 12's 60 ms halved
        {1, 392, 10, 0, 60},    {79, 192, 8, 0, 60},   {104, 1040, 11, 9, 60}, {110, 1600, 12, 8, 60},
        {111, 1760, 14, 6, 60}, {120, 392, 40, 0, 60}, {141, 392, 7, 0, 60},   {140, 760, 10, 0, 50},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect));
        THumActor h;
        h.CurAction = 17;
        h.SpellEffect = c.effect;
        h.CalcActorFrame();
        EXPECT_TRUE(h.Spelling);
        EXPECT_EQ(h.StartFrame, c.start);
        EXPECT_EQ(h.SpellFireFrame, c.fire);
        if (c.fire2) {
            EXPECT_EQ(h.SpellFireFrame2, c.fire2);
        }
        EXPECT_EQ(h.HumFrameTime, c.frameTime);
        EXPECT_EQ(h.SpellFrame, 0);
    }
}

TEST_F(Frames, HumanFeatureUnpacking) {
    struct Case {
        int sex, job, hair;
        int hairOut, variant, hairOffset, combo, ball;
    } cases[] = {
        {1, 1, 105, 10, 5, 4200, 14000, 200}, {0, 0, 2, 2, 2, 1200, 4000, 136}, {1, 0, 2, 2, 2, 1800, 2000, 64},
        {0, 2, 17, 17, 17, 12000, 40000, 136}, {1, 1, 5, 5, 5, 3000, 6000, 200}, {1, 3, 3, 3, 3, 4440, 0, 0},
        {0, 3, 7, 7, 7, 1776, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("hair " + std::to_string(c.hair));
        THumActor h;
        h.Race = 0;
        h.Sex = uint8_t(c.sex);
        h.Feature = MakeHumanFeature(0, 3, 24, uint8_t(c.hair));
        h.FeatureJob = c.job;
        h.FeatureChanged();
        EXPECT_EQ(h.Hair, c.hairOut);
        EXPECT_EQ(h.HairVariant, c.variant);
        EXPECT_EQ(h.HairOffset, c.hairOffset);
        EXPECT_EQ(h.HairComboOffset, c.combo);
        EXPECT_EQ(h.HairBallOffset, c.ball);
        // Each look takes two slots, one per sex, so dress 3 becomes 3 x 2 + sex and weapon 24
        // becomes 48 + sex. For sex 1 the dress is 7 and its images start at 7 x 600 = 4200.
        EXPECT_EQ(h.Dress, 6 + c.sex);
        EXPECT_EQ(h.Weapon, 48 + c.sex);
        EXPECT_EQ(h.BodyOffset, h.Dress * 600);
        EXPECT_EQ(h.WeaponOffset, h.Weapon * 600);
    }
    // In an action's frame choice the hair table stops at 16.
    THumActor h;
    h.Sex = 0;
    h.Feature = MakeHumanFeature(0, 0, 0, 17);
    h.CurAction = 10;
    h.CalcActorFrame();
    // For the same hair and sex, with job 2, FeatureChanged gave 12000 and 40000 above. The two
    // methods compute the hair offsets differently, so which one ran last matters.
    EXPECT_EQ(h.HairOffset, 2400);
    EXPECT_EQ(h.HairComboOffset, 4000);

    // Glow and wings: 0 keeps the previous offset.
    struct {
        int sex, glow, glowOffset, wing, wingOffset;
    } looks[] = {{0, 1, 0, 20, 11400}, {1, 1, 600, 39, 22800}, {0, 7, 13200, 50, 352}, {1, 14, 0, 29, 0}};
    for (auto& l : looks) {
        THumActor a;
        a.Sex = uint8_t(l.sex);
        // 77 is a marker that tells a written 0 from an untouched field: glow 1 of sex 0 must
        // really store 0, while the second FeatureChanged, with glow and wing 0, must leave the
        // stored offsets alone.
        a.WeaponEffectOffset = 77;
        a.WingOffset = 77;
        a.FeatureWeaponEffect = l.glow;
        // The wing number sits in the second byte of FeatureEx, hence the shift by 8.
        a.FeatureEx = l.wing << 8;
        a.FeatureChanged();
        EXPECT_EQ(a.WeaponEffectOffset, l.glowOffset) << l.glow;
        EXPECT_EQ(a.WingOffset, l.wingOffset) << l.wing;
        a.FeatureWeaponEffect = 0;
        a.FeatureEx = 0;
        a.FeatureChanged();
        EXPECT_EQ(a.WeaponEffectOffset, l.glowOffset);
        EXPECT_EQ(a.WingOffset, l.wingOffset);
    }

    // A monster takes its appearance from the word; an NPC keeps its own.
    TActor m;
    m.Race = 14;
    m.Feature = MakeMonsterFeature(14, 0, 133);
    m.FeatureChanged();
    EXPECT_EQ(m.Appearance, 133);
    // 550 is what GetOffset(133) returns, so the body offset follows the appearance taken from the
    // word.
    EXPECT_EQ(m.BodyOffset, 550);
    TNpcActor n;
    n.Race = 50;
    n.Appearance = 7;
    n.Feature = MakeMonsterFeature(50, 0, 9);
    n.FeatureChanged();
    EXPECT_EQ(n.Appearance, 7);
}

TEST_F(Frames, NpcFrames) {
    struct Case {
        int appearance, action, dir, foldedDir, start, end;
        bool useEffect;
        int effectStart, effectEnd;
        int64_t effectMs;
    } cases[] = {
        {60, 10, 5, 2, 2, 2, false, 0, 0, 0},             // MA51: one still image, facing 2
        {120, 10, 4, 0, 0, 0, false, 0, 0, 0},            // always faces 0
        {65, 10, 1, 1, 0, 3, true, 180, 183, 600},        // effect at start + 180
        {104, 10, 0, 0, 0, 0, true, 10, 21, 100},
        {83, 14, 0, 0, 10, 14, false, 0, 0, 0},           // MA71: rec 2 start + rec 0 count
        {51, 10, 0, 0, 0, 3, true, 60, 67, 500},
        {44, 10, 0, 0, 20, 10, true, 0, 19, 100},         // no body, ends at once
        {200, 10, 4, 1, 10, 13, false, 0, 0, 0},          // MA35 turn, dir run of the folded direction
    };
    for (auto& c : cases) {
        SCOPED_TRACE("appearance " + std::to_string(c.appearance));
        TNpcActor n;
        n.Race = 50;
        n.Appearance = uint16_t(c.appearance);
        n.CurAction = c.action;
        n.Dir = uint8_t(c.dir);
        n.CalcActorFrame();
        // CalcActorFrame writes the folded direction back into Dir, so the direction that was sent
        // is gone afterwards.
        EXPECT_EQ(n.Dir, c.foldedDir);
        EXPECT_EQ(n.StartFrame, c.start);
        EXPECT_EQ(n.EndFrame, c.end);
        EXPECT_EQ(n.UseEffect != 0, c.useEffect);
        if (c.useEffect) {
            EXPECT_EQ(n.EffectStart, c.effectStart);
            EXPECT_EQ(n.EffectEnd, c.effectEnd);
            EXPECT_EQ(n.EffectFrameTime, c.effectMs);
        }
    }
}

TEST_F(Frames, RaceFactory) {
    // Every race gets its class; a race in no row is a plain actor.
    std::map<int, std::type_index> expected;
    auto rows = [&](std::initializer_list<int> races, const std::type_info& t) {
        // emplace keeps the first entry for a key, so a race listed in two rows would silently
        // keep the class of the earlier one. It is also needed because std::type_index has no
        // default constructor, which operator[] would require.
        for (int r : races) expected.emplace(r, std::type_index(t));
    };
    rows({0, 1, 150}, typeid(THumActor));
    rows({50}, typeid(TNpcActor));
    rows({9}, typeid(TSoccerBall));
    rows({14}, typeid(TSkeletonOma));
    rows({15, 22}, typeid(TDualAxeOma));
    rows({17, 19, 30, 31, 74}, typeid(TCatMon));
    rows({45}, typeid(TArcherMon));
    rows({69}, typeid(TSkeletonArcherMon));
    rows({70, 71, 72, 78, 101}, typeid(TBanyaGuardMon));
    rows({81}, typeid(TAngel));
    rows({75, 77}, typeid(TStoneMonster));
    rows({84, 87}, typeid(TDragonStatue));
    rows({83}, typeid(TFireDragon));
    rows({73}, typeid(TPBOMA1Mon));
    rows({79}, typeid(TPBOMA6Mon));
    rows({178, 182}, typeid(TArcherMon12));
    rows({159}, typeid(TArcherMon2));
    rows({32}, typeid(TScorpionMon));
    rows({18}, typeid(THuSuABi));
    rows({41}, typeid(TZombiDigOut));
    rows({37}, typeid(TFlyingSpider));
    rows({47, 48}, typeid(TSculptureMon));
    rows({49}, typeid(TSculptureKingMon));
    rows({55}, typeid(TWarriorElfMonster));
    rows({42}, typeid(TZombiZilkin));
    rows({23}, typeid(TWhiteSkeleton));
    rows({54}, typeid(TSmallElfMonster));
    rows({16, 52, 53, 64}, typeid(TGasKuDeGi));
    rows({20}, typeid(TFireCowFaceMon));
    rows({21}, typeid(TCowFaceKing));
    rows({100}, typeid(TFairyMonster));
    rows({92}, typeid(TheCrutchesSpider));
    rows({93}, typeid(TYanLeiWangSpider));
    rows({94}, typeid(TSnowy));
    rows({36}, typeid(TExplosionSpider));
    rows({60}, typeid(TElectronicScolpionMon));
    rows({61}, typeid(TBossPigMon));
    rows({62}, typeid(TKingOfSculpureKingMon));
    rows({63}, typeid(TSkeletonKingMon));
    rows({105}, typeid(TCrystalSpider));
    rows({91, 104}, typeid(TRedThunderZuma));
    rows({131, 132}, typeid(THellMonster1));
    rows({151, 152, 155, 156}, typeid(TIceHellMonster1));
    rows({153}, typeid(TIceHellMonster2));
    rows({109, 179, 183, 184, 185}, typeid(TBlackFox));
    rows({111}, typeid(TRedFox));
    rows({112}, typeid(TWhiteFox));
    rows({116, 174}, typeid(TGuardianRock));
    rows({108, 110, 180}, typeid(TElement));
    rows({115}, typeid(TElement2));
    rows({141, 142, 143, 144}, typeid(TElement9));
    rows({145}, typeid(TRedFox2));
    rows({146}, typeid(TWhiteFox2));
    rows({181}, typeid(TArcherMon11));
    rows({154, 170, 171, 173}, typeid(TArcherMon10));
    rows({175}, typeid(TBlackFox3));
    rows({176}, typeid(TBlackFox4));
    rows({177}, typeid(TRedThunderZuma2));
    rows({187}, typeid(TRedFox3));
    rows({188}, typeid(TRedFox4));
    rows({189}, typeid(TRedFox5));
    rows({190}, typeid(TRedFox6));
    rows({186}, typeid(TArcherMon3));
    rows({255}, typeid(TBOBOActor));
    rows({40}, typeid(TZombiLighting));
    rows({24, 76}, typeid(TSuperiorGuard));
    rows({65}, typeid(TSamuraiMon));
    rows({66, 67, 68}, typeid(TSkeletonSoldierMon));
    rows({13}, typeid(TKillingHerb));
    rows({33}, typeid(TCentipedeKingMon));
    rows({34}, typeid(TBigHeartMon));
    rows({35}, typeid(TSpiderHouseMon));
    rows({90}, typeid(TDragonBody));
    rows({80}, typeid(TMineMon));
    rows({43}, typeid(TBeeQueen));
    rows({99}, typeid(TCastleDoor));
    rows({191}, typeid(TCastleDoor2));
    rows({98}, typeid(TWallStructure));
    rows({95}, typeid(TFireDragonGuard));
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int race = 0; race < 256; ++race) {
        // The factory returns a raw pointer that the caller owns; unique_ptr frees each actor
        // before the next race.
        std::unique_ptr<TActor> a(NewActorOfRace(uint8_t(race)));
        ASSERT_NE(a, nullptr) << race;
        auto it = expected.find(race);
        std::type_index want = it == expected.end() ? std::type_index(typeid(TActor)) : it->second;
        // typeid of the dereferenced pointer gives the exact class of the object, so a class
        // derived from the expected one fails too.
        EXPECT_EQ(std::type_index(typeid(*a)), want) << race;
        // These starting values must hold for every class, so a constructor that changes one of
        // them fails here. The -1 in CurFrame and EffectFrame is outside any frame range, and the
        // spell tests above rely on the fire frame of 10.
        EXPECT_EQ(a->CurFrame, -1);
        EXPECT_EQ(a->EffectFrame, -1);
        EXPECT_EQ(a->SpellFireFrame, 10);
        EXPECT_EQ(a->FootstepSound, -1);
        EXPECT_EQ(a->MonsterExtraSound, -1);
        EXPECT_EQ(a->Blocking, 1);
    }
}

} // namespace
