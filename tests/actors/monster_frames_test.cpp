// Every monster class, every race that builds it and every action its frame
// choice handles: once the action has started, its first and last frames and
// its frame time are those of the race table's record, as each family's rules
// take them (by direction, without direction, one still image, fixed images).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/ActionTables.h"

namespace {

// Where the frames of an action come from.
enum class Pick {
    ByDir,        // the record's run of images for the direction
    NoDir,        // the record's images of direction 0
    LastByDir,    // the last image of the direction's run, alone
    LastNoDir,    // the last image of direction 0's run, alone
    FirstByDir,   // the first image of the direction's run, alone
    FirstNoDir,   // the record's first image, alone
    FirstPlusDir, // the record's first image plus the direction, alone
    RunPlusDir,   // the record's images from its first image plus the direction
    Fixed,        // fixed image numbers
    Nothing,      // no frames chosen: the previous ones stay
};
// Where the frame time comes from.
struct Time {
    enum Kind { Own, Record, Struck, Ms, Keep } kind = Own;
    int value = 0;
};
constexpr Time kOwn{Time::Own};
constexpr Time kStruck{Time::Struck};
constexpr Time kKeep{Time::Keep};
constexpr Time Rec(int k) { return {Time::Record, k}; }
constexpr Time Ms(int ms) { return {Time::Ms, ms}; }

struct Want {
    int action;
    Pick pick;
    int record = 0;
    Time time = kOwn;
    int from = 0, to = 0; // fixed images; ByDir: `from` is added to both ends
    int state = 0;        // state word sent with the action
    int dir = -1;         // the direction sent (-1: the class's)
    int plusMs = 0;       // added to the frame time
    bool effectAtFrameTime = false; // the effect clock it starts steps at the action's frame time
};
Want R(int action, int k, Time t = kOwn) { return {action, Pick::ByDir, k, t}; }
Want N(int action, int k, Time t = kOwn) { return {action, Pick::NoDir, k, t}; }
Want Last(int action, int k, Time t = kOwn) { return {action, Pick::LastByDir, k, t}; }
Want LastN(int action, int k, Time t = kOwn) { return {action, Pick::LastNoDir, k, t}; }
Want Fix(int action, int from, int to, Time t) { return {action, Pick::Fixed, 0, t, from, to}; }
Want Keep(int action) { return {action, Pick::Nothing, 0, kKeep}; }
Want Still(Want w) { // the same action sent in the still (statue) state
    w.state = 1;
    return w;
}
Want E(Want w) {
    w.effectAtFrameTime = true;
    return w;
}
Want Facing(int dir, Want w) {
    w.dir = dir;
    return w;
}

using Rules = std::vector<Want>;
// `base` with the rows of `own` in place of the base's rows for the same action and state.
Rules With(const Rules& base, const Rules& own) {
    Rules out = own;
    for (const Want& b : base) {
        bool replaced = false;
        for (const Want& o : own) replaced = replaced || (o.action == b.action && o.state == b.state);
        if (!replaced) out.push_back(b);
    }
    return out;
}
// The rows seen by a class that turns every action to direction 0.
Rules FacingUp(const Rules& rules) {
    Rules out;
    for (Want w : rules) {
        if (w.pick == Pick::ByDir) w.pick = Pick::NoDir;
        else if (w.pick == Pick::LastByDir) w.pick = Pick::LastNoDir;
        else if (w.pick == Pick::FirstByDir || w.pick == Pick::FirstPlusDir) w.pick = Pick::FirstNoDir;
        else if (w.pick == Pick::RunPlusDir) w.pick = Pick::NoDir;
        out.push_back(w);
    }
    return out;
}

// The base actor (races with a table that build no class of their own).
const Rules kActor = {
    R(6, 1), R(7, 1), R(9, 1), R(11, 1), R(60, 1), R(10, 0), R(14, 2), R(31, 7, kStruck),
    Last(32, 8), {33, Pick::RunPlusDir, 9}, R(34, 8), Keep(5), Keep(23),
};
// The first monster family.
const Rules kSkeleton = {
    R(9, 1), R(10, 0), R(11, 1), R(14, 2), R(22, 2), R(23, 2), R(20, 9), Keep(21), R(27, 9),
    R(31, 7, kStruck), Last(32, 8), N(33, 9), R(34, 8), Keep(5), Keep(20018),
};
// The second monster family.
const Rules kGas = {
    R(10, 0), R(11, 1), R(14, 2), R(23, 2), R(20018, 2), R(31, 7, kStruck), Last(32, 8), N(33, 9),
    R(34, 8), Keep(9), Keep(20), Keep(22), Keep(5),
};
// The stationary monsters on the herb's rules.
const Rules kHerb = {
    N(10, 0), R(14, 2), N(20, 1), N(21, 9), R(31, 7, kStruck), Last(32, 8), R(34, 8), Keep(11), Keep(23), Keep(5),
};
// The elements with their own rule for every action (all at direction 0).
const Rules kElement = {
    N(10, 0), N(11, 1), E(N(14, 2)), E(N(22, 2)), E(N(23, 2)), N(31, 7, kStruck), LastN(32, 8), N(33, 9), N(34, 8),
    Keep(9), Keep(20018), Keep(5),
};

struct Family {
    const char* name;
    std::vector<int> races;
    Rules rules;
    int appearance = 0;
};

std::vector<Family> Families() {
    const Rules sculpture = {
        R(9, 1), R(11, 1), R(10, 0), R(14, 2), R(31, 7, kStruck), Last(32, 8), R(34, 8), Keep(33), Keep(5),
    };
    const Rules zumaStill = {Still({10, Pick::FirstByDir, 9}), R(10, 0)};
    // A gate stands closed in the look of its direction 0 to 2, open beyond.
    const Rules gate = {
        N(20, 2), N(21, 3), R(31, 7, Rec(0)), LastN(32, 8, kKeep), N(34, 8),
        Facing(1, {10, Pick::FirstByDir, 0}), Facing(2, {14, Pick::FirstByDir, 0}),
        Facing(5, {10, Pick::FirstNoDir, 3, kKeep}),
    };
    // The second gate faces up whatever it is sent.
    const Rules gate2 = {
        N(20, 2), N(21, 3), N(31, 7, Rec(0)), LastN(32, 8, kKeep), N(34, 8),
        Facing(1, {10, Pick::FirstNoDir, 0}), Facing(5, {14, Pick::FirstNoDir, 0}),
    };
    return {
        {"TActor", {96, 97, 85, 106}, kActor},
        {"TSkeletonOma line", {14, 15, 22, 17, 19, 30, 31, 74, 45, 73, 79, 178, 182, 159, 32, 18, 41, 42, 54, 37, 69},
         kSkeleton},
        {"TWhiteSkeleton", {23}, With(kSkeleton, {N(20, 9)})},
        {"TWarriorElfMonster", {55}, With(kSkeleton, {R(21, 3)})},
        {"TSculptureMon 47", {47}, With(sculpture, {R(20, 9), Still({10, Pick::FirstByDir, 9})})},
        {"TSculptureMon 48 49", {48, 49}, With(sculpture, {N(20, 9), Still({10, Pick::FirstNoDir, 9})})},
        {"TBanyaGuardMon TAngel", {70, 71, 72, 78, 101, 81}, With(kSkeleton, {R(23, 3), R(14, 2)})},
        {"TStoneMonster", {75, 77}, {N(10, 0), N(14, 2), N(31, 7), N(32, 8), N(34, 8), Keep(23), Keep(11)}},
        {"TDragonStatue", {84, 87}, {Fix(23, 0, 9, Ms(100)), Fix(20, 0, 0, Ms(100)), Keep(14), Keep(31)}},
        {"TFireDragon", {83},
         {Fix(14, 0, 19, Ms(150)), Fix(23, 0, 5, Ms(150)), Fix(20, 0, 9, Ms(300)), Fix(31, 0, 9, Ms(300)), Keep(34)}},
        {"TGasKuDeGi", {16, 52, 53, 64, 20, 21, 100, 40, 24, 76, 65, 66, 67, 68, 61, 36}, kGas},
        {"TSkeletonKingMon", {63},
         With(kGas, {R(9, 1), R(11, 1), R(14, 2), R(22, 3), {23, Pick::ByDir, 2, kOwn, 80}, R(31, 7), R(34, 8)})},
        {"TElectronicScolpionMon", {60}, With(kGas, {R(23, 3), R(14, 2)})},
        {"TKingOfSculpureKingMon", {62}, With(kGas, {R(23, 3), R(14, 2), R(34, 8)})},
        {"TCrystalSpider THellMonster1 TIceHellMonster1", {105, 131, 132, 151, 152, 155, 156}, With(kGas, {R(23, 3)})},
        {"TIceHellMonster2", {153}, With(kGas, {R(22, 3), R(23, 4)})},
        {"TheCrutchesSpider TSnowy", {92, 94}, kGas},
        {"TYanLeiWangSpider", {93}, With(kGas, {R(23, 3)})},
        {"TRedThunderZuma", {91, 104}, With(kGas, With(zumaStill, {R(23, 3), R(20, 9)}))},
        {"TKillingHerb TMineMon", {13, 80}, kHerb},
        {"TCentipedeKingMon", {33}, FacingUp(With(kHerb, {R(14, 3)}))},
        {"TBigHeartMon", {34}, FacingUp(kHerb)},
        {"TSpiderHouseMon", {35}, FacingUp(kActor)},
        {"TDragonBody", {90}, {Fix(10, 0, 1, Ms(400)), Fix(14, 0, 1, Ms(400)), Fix(20, 0, 1, Ms(400)),
                               Fix(34, 0, 1, Ms(400)), Fix(5, 0, 1, Ms(400))}},
        {"TBeeQueen", {43}, {N(10, 0), N(14, 2), N(31, 7, kStruck), LastN(32, 8), N(34, 8), Keep(11), Keep(20)}},
        {"TFireDragonGuard", {95},
         {{20018, Pick::NoDir, 2, kOwn, 0, 0, 0, -1, 80}, N(23, 2), {10, Pick::FirstPlusDir, 0},
          {14, Pick::FirstPlusDir, 0}, {31, Pick::FirstPlusDir, 0}}},
        {"TCastleDoor", {99}, gate},
        {"TCastleDoor2", {191}, gate2},
        {"TWallStructure", {98},
         {N(20, 8), LastN(32, 8, kKeep), N(34, 8), {10, Pick::FirstPlusDir, 0}, {14, Pick::FirstPlusDir, 0},
          {31, Pick::FirstPlusDir, 0}}},
        {"TBlackFox", {109, 179, 183, 184, 185}, With(kGas, {R(14, 2), R(23, 3), N(34, 8)})},
        {"TBlackFox3", {175}, With(kGas, {R(23, 3)})},
        {"TBlackFox4", {176}, FacingUp(With(kGas, {N(34, 8)}))},
        {"TRedFox", {111}, With(kGas, {R(22, 2), R(23, 2), R(95, 2), N(34, 8)})},
        {"TWhiteFox", {112}, With(kGas, {R(22, 3), R(23, 4), N(34, 8)})},
        {"TRedFox2", {145}, With(kGas, {R(22, 4), R(23, 3)})},
        {"TWhiteFox2", {146}, With(kGas, {R(23, 3)})},
        {"TRedFox3", {187}, With(kGas, {R(14, 2), R(23, 2)})},
        {"TRedFox4", {188}, With(kGas, {R(23, 3)})},
        {"TRedFox5", {189}, With(kGas, {R(94, 4), R(95, 4), R(96, 4), R(22, 3), R(23, 3), R(97, 5)})},
        {"TRedFox6", {190}, With(kGas, {R(14, 2), R(22, 4), R(23, 3)})},
        {"TElement", {108, 110, 180}, kElement},
        {"TElement2", {115}, With(kElement, {Keep(22)})},
        {"TElement9", {141, 142, 143, 144}, With(kGas, {E(R(22, 3)), E(R(23, 3)), E(R(95, 3))})},
        {"TGuardianRock", {116, 174}, FacingUp(With(kGas, {N(23, 3)}))},
        {"TArcherMon3", {186}, With(kGas, {E(R(14, 2)), E(R(23, 2)), E(R(22, 3))})},
        {"TArcherMon10", {154, 170, 171, 173},
         With(kGas, {E(R(9, 1)), E(R(11, 1)), R(10, 0), E(R(14, 2)), E(R(22, 3)), E(R(23, 4)), E(R(31, 7)),
                     E(R(34, 8))})},
        {"TArcherMon11", {181},
         FacingUp(With(kGas, {Fix(10, 0, 1, Rec(0)), E(Fix(14, 0, 1, Rec(2))), E(Fix(22, 0, 1, Rec(2))),
                              Fix(20, 0, 1, Rec(1)), Fix(21, 0, 1, Rec(9)), Fix(31, 10, 1, kStruck),
                              Fix(32, 7, 7, Rec(8)), Fix(34, 20, 7, Rec(8))}))},
        {"TRedThunderZuma2", {177}, With(kGas, With(zumaStill, {E(R(14, 2)), R(20, 9), R(23, 3), N(34, 8)}))},
        {"TBOBOActor", {255}, With(kGas, {R(94, 3), R(95, 4), R(96, 5), R(97, 6)}), 5000},
    };
}

constexpr int kSentStart = 7001, kSentEnd = 7002, kSentTime = 4321;
constexpr int kStruckTime = 95; // 200 - 5 x level 21
constexpr int kDir = 3;

class MonsterFrames : public ActorsFixture {};

TEST_F(MonsterFrames, EveryRaceAndActionTakesItsRecordsFramesAndTime) {
    for (const Family& f : Families()) {
        for (int race : f.races) {
            const TRaceActionTable* t = GetRaceByPM(race, uint16_t(f.appearance));
            ASSERT_NE(t, nullptr) << f.name << " race " << race;
            for (const Want& w : f.rules) {
                SCOPED_TRACE(std::string(f.name) + " race " + std::to_string(race) + " action " +
                             std::to_string(w.action) + (w.state ? " (still)" : ""));
                int sent = w.dir >= 0 ? w.dir : kDir;
                auto a = MakeRace(race, f.appearance);
                a->Ability.CharLevel = 21;
                a->Dir = uint8_t(sent);
                a->StartFrame = kSentStart;
                a->EndFrame = kSentEnd;
                a->FrameTime = kSentTime;
                a->ReadyAction(Msg(w.action, 10, 10, sent, w.state));
                ASSERT_EQ(a->CurAction, w.action);
                // The direction the frames were chosen for (some classes face up).
                int d = w.pick == Pick::NoDir || w.pick == Pick::LastNoDir ? 0 : sent;
                const TActionFrames& r = (*t)[w.record];
                int start = kSentStart, end = kSentEnd;
                switch (w.pick) {
                case Pick::ByDir: start = r.DirStart(d) + w.from; end = r.DirEnd(d) + w.from; break;
                case Pick::NoDir: start = r.StartFrame; end = r.StartFrame + r.FrameCount - 1; break;
                case Pick::LastByDir:
                case Pick::LastNoDir: start = end = r.DirEnd(d); break;
                case Pick::FirstByDir: start = end = r.DirStart(d); break;
                case Pick::FirstNoDir: start = end = r.StartFrame; break;
                case Pick::FirstPlusDir: start = end = r.StartFrame + d; break;
                case Pick::RunPlusDir: start = r.StartFrame + d; end = start + r.FrameCount - 1; break;
                case Pick::Fixed: start = w.from; end = w.to; break;
                case Pick::Nothing: break;
                }
                int ms = w.time.kind == Time::Own      ? r.FrameTime
                         : w.time.kind == Time::Record ? (*t)[w.time.value].FrameTime
                         : w.time.kind == Time::Struck ? kStruckTime
                         : w.time.kind == Time::Ms     ? w.time.value
                                                       : kSentTime;
                EXPECT_EQ(a->StartFrame, start);
                EXPECT_EQ(a->EndFrame, end);
                EXPECT_EQ(a->FrameTime, ms + w.plusMs);
                if (w.effectAtFrameTime) {
                    EXPECT_TRUE(a->UseEffect);
                    EXPECT_EQ(a->EffectFrameTime, a->FrameTime);
                }
            }
        }
    }
}

} // namespace
