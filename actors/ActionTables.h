#pragma once
// Where an actor's images lie in its image library: for each action eight
// runs of frames, one per direction. Constant data: the human table HA, the
// race tables, the race and appearance lookups and the constant sets that
// the run loop and the sounds consult.
#include <cstdint>

struct TActionFrames {
    uint16_t StartFrame;  // first image of direction 0
    uint16_t FrameCount;  // images per direction
    uint16_t SkipFrames;  // images between two directions' runs
    uint16_t FrameTime;   // ms per image
    uint16_t StepFrames;  // 2 or 3 in walk and run records; not read

    // First image of direction d's run.
    constexpr int DirStart(int d) const { return StartFrame + (FrameCount + SkipFrames) * d; }
    constexpr int DirEnd(int d) const { return DirStart(d) + FrameCount - 1; }
};

// Ten records of a monster or NPC race, by role.
struct TRaceActionTable {
    enum Role { Stand = 0, Walk = 1, Attack = 2, Special3 = 3, Special4 = 4, Special5 = 5, Special6 = 6,
                Struck = 7, Die = 8, DeathEnd = 9 };
    TActionFrames Rec[10];
    const TActionFrames& operator[](int role) const { return Rec[role]; }
};

// The human table, 42 records.
constexpr int kHumanRecords = 42;
extern const TActionFrames HA[kHumanRecords];

// The race tables by name.
extern const TRaceActionTable MA9, MA10, MA11, MA12, MA13, MA14, MA15, MA16, MA17, MA19, MA20, MA21, MA22,
    MA23, MA24, MA25, MA26, MA27, MA28, MA29, MA30, MA31, MA32, MA33, MA34, MA35, MA36, MA37, MA38, MA39,
    MA40, MA41, MA42, MA43, MA44, MA45, MA46, MA47, MA49, MA50, MA51, MA52, MA61, MA62, MA63, MA67, MA70,
    MA71, MA79, MA80, MA82, MA83, MA84, MA93, MA94, MA95, MA96, MA100, MA101, MA102, MA103, MA104, MA105,
    MA106, MA107, MA108, MA109, MA110, MA111, MA112, MA113, MA114, MA115, MA622, MA623, NPC119, NPC120,
    MABOBO1, MABOBO2, MABOBO3, MABOBO4, MABOBO5, MABOBO6, MABOBO7, MABOBO8;

// The table of a race (races 50 and 255 also by appearance), or null.
const TRaceActionTable* GetRaceByPM(int race, uint16_t appearance);
// First image of a monster appearance inside its monster library.
int GetOffset(int appearance);
// First image of an NPC appearance inside the NPC library.
int GetNpcOffset(int appearance);

// The constant sets.
bool InValidRanges(int groundId);    // footsteps of kind 9
bool InValidRangew(int groundId);    // footsteps of kind 13
bool InValidAppNpc(int appearance);  // NPCs that use the first run whatever the direction
bool InValidAppearances(int appearance);
bool InSpecialAppearances(int appearance);
bool InActionSet(int action);        // actions Run leaves to Move
bool InSmrgetFrames(int action);     // forward moves stepped by Move
bool InTargetFrames(int stepTick);   // step ticks at which a move shows its next frame

// The weapon-over-body flag of a human body frame (0..599), by sex; 0 outside.
int WeaponInFrontOf(int sex, int frame);
