/*
 * Turns race, appearance and direction into image numbers, using constant data and lookups that
 * keep no changing state. A race number selects a table of ten action records through GetRaceByPM,
 * and a record plus a direction gives a run of images counted from the start of that creature.
 * GetOffset or GetNpcOffset then gives where the creature's images begin in its library, so the
 * image drawn is the sum of the two. The small sorted sets answer yes or no questions about
 * ground, appearances, actions and step ticks, by binary search. The last table says whether the
 * weapon is drawn over a human body frame.
 */
#include "actors/ActionTables.h"

#include <algorithm>
#include <iterator>

namespace {

// The common layout: 80 images per action (stand at 0, walk at 80, attack at
// 160, struck at 240, die at 260, death end at 340).
constexpr TRaceActionTable kCommon = {{
    {0, 4, 6, 200, 0},    {80, 6, 4, 160, 3},  {160, 6, 4, 100, 0}, {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},      {0, 0, 0, 0, 0},     {240, 2, 0, 100, 0}, {260, 10, 0, 120, 0}, {340, 10, 0, 100, 0},
}};

// The common layout with the further attacks and specials after it: at 420
// and 500 (eight images per direction), 580 and 660.
constexpr TRaceActionTable kCommonSpecial = {{
    {0, 4, 6, 200, 0},    {80, 6, 4, 160, 3},  {160, 6, 4, 100, 0}, {420, 8, 2, 100, 0},  {500, 8, 2, 100, 0},
    {580, 6, 4, 100, 0},  {660, 6, 4, 100, 0}, {240, 2, 0, 100, 0}, {260, 10, 0, 120, 0}, {340, 10, 0, 100, 0},
}};

// The NPC layout: three directions of 10 images per action, 60 images per appearance.
constexpr TRaceActionTable kNpc = {{
    {0, 4, 6, 200, 0},  {0, 4, 6, 200, 0}, {30, 6, 4, 150, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},   {0, 4, 6, 200, 0},  {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
}};

// A still NPC image.
constexpr TRaceActionTable kNpcStill = {{
    {0, 1, 0, 60, 0}, {0, 1, 0, 60, 0}, {0, 1, 0, 60, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},  {0, 0, 0, 0, 0},  {0, 1, 0, 60, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
}};

} // namespace

// A run starts at StartFrame + (FrameCount + SkipFrames) * direction. Record 1, {64, 6, 2}, has a
// stride of 8, so direction 3 covers images 88 to 93. Records 35 and 41 are empty. The order is
// fixed by whoever indexes the table, so a record may be changed but not moved.
const TActionFrames HA[kHumanRecords] = {
    {0, 4, 4, 200, 0},     {64, 6, 2, 90, 2},    {128, 6, 2, 80, 3},   {128, 3, 5, 80, 3},   {131, 3, 5, 80, 3},
    {192, 1, 0, 100, 0},   {200, 6, 2, 100, 0},  {0, 8, 0, 80, 0},     {0, 9, 0, 40, 0},     {264, 6, 2, 90, 0},
    {328, 8, 0, 70, 0},    {192, 6, 4, 70, 0},   {392, 6, 2, 60, 0},   {456, 2, 0, 150, 0},  {472, 3, 5, 70, 0},
    {536, 4, 4, 120, 0},   {192, 1, 0, 60, 0},   {0, 6, 4, 60, 0},     {80, 8, 2, 60, 0},    {160, 15, 5, 70, 0},
    {320, 6, 4, 85, 0},    {400, 13, 7, 60, 0},  {560, 10, 0, 80, 0},  {640, 6, 4, 60, 0},   {720, 6, 4, 60, 0},
    {800, 8, 2, 60, 0},    {880, 10, 0, 60, 0},  {960, 10, 0, 60, 0},  {1040, 13, 7, 60, 0}, {1200, 6, 4, 60, 0},
    {1280, 6, 4, 60, 0},   {1360, 9, 1, 60, 0},  {1440, 12, 8, 60, 0}, {1600, 12, 8, 60, 0}, {1760, 14, 6, 60, 0},
    {0, 0, 0, 0, 0},       {616, 10, 0, 50, 0},  {696, 6, 2, 60, 0},   {760, 8, 0, 50, 0},   {824, 6, 2, 90, 0},
    {824, 6, 2, 120, 0},   {0, 0, 0, 0, 0},
};

const TRaceActionTable MA14 = kCommon;
// Standing uses a single image in a stride of 8, while walk, attack and struck share the run at 64
// and differ in their timing. Direction 2 of that run covers images 80 to 85.
const TRaceActionTable MA9 = {{
    {0, 1, 7, 200, 0},  {64, 6, 2, 120, 3}, {64, 6, 2, 150, 0}, {0, 0, 0, 0, 0},  {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},    {64, 6, 2, 100, 0}, {0, 1, 7, 140, 0}, {0, 1, 7, 0, 0},
}};
// Records with a FrameCount of 0 give DirStart 0 and DirEnd -1, an end before the start.
// TActor::Run puts such an action on its first image, finds nothing to advance to, and ends it
// once FrameTime has passed. Dying is the one run longer than an image here: five images with no
// gap, so direction 2 covers 10 to 14.
const TRaceActionTable MA27 = {{
    {0, 1, 7, 200, 0}, {0, 0, 0, 160, 0}, {0, 0, 0, 250, 0}, {0, 0, 0, 250, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},   {0, 0, 0, 0, 0},   {0, 0, 0, 0, 0},   {0, 5, 0, 120, 0}, {0, 0, 0, 150, 0},
}};
const TRaceActionTable MA51 = kNpcStill;
// The same shape as kNpcStill, but held for 200 ms instead of 60. With one image and no gap the
// stride is 1, so DirStart(2) is image 2: the direction still selects the image.
const TRaceActionTable NPC120 = {{
    {0, 1, 0, 200, 0}, {0, 1, 0, 200, 0}, {0, 1, 0, 200, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},   {0, 0, 0, 0, 0},   {0, 1, 0, 200, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
}};
const TRaceActionTable NPC119 = kNpc;
// The actions sit in the four special roles at 160, 240, 320 and 400, while attack, struck, die
// and death end are empty. Each filled record has a stride of 10, so each block of 80 images holds
// eight directions.
const TRaceActionTable MABOBO1 = {{
    {0, 6, 4, 200, 0},    {80, 6, 4, 160, 3},   {0, 0, 0, 0, 0},     {160, 9, 1, 120, 0}, {240, 5, 5, 150, 0},
    {320, 10, 0, 120, 0}, {400, 10, 0, 120, 0}, {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},
}};
// These copy MABOBO1 and must stay below it, because objects in one source file are initialised
// from top to bottom.
const TRaceActionTable MABOBO2 = MABOBO1, MABOBO3 = MABOBO1, MABOBO4 = MABOBO1, MABOBO5 = MABOBO1,
                       MABOBO6 = MABOBO1, MABOBO7 = MABOBO1, MABOBO8 = MABOBO1;

// The monster tables drawn in the common layout.
const TRaceActionTable MA10 = kCommon, MA11 = kCommon, MA12 = kCommon, MA13 = kCommon, MA15 = kCommonSpecial,
                       MA16 = kCommon, MA17 = kCommon, MA19 = kCommon, MA20 = kCommon, MA21 = kCommonSpecial,
                       MA22 = kCommon, MA23 = kCommon, MA24 = kCommonSpecial, MA25 = kCommonSpecial,
                       MA26 = kCommon, MA28 = kCommonSpecial, MA29 = kCommonSpecial, MA30 = kCommonSpecial, MA31 = kCommon,
                       MA32 = kCommon, MA33 = kCommonSpecial, MA34 = kCommonSpecial, MA38 = kCommon,
                       MA39 = kCommonSpecial, MA40 = kCommon, MA42 = kCommon, MA43 = kCommonSpecial,
                       MA44 = kCommonSpecial, MA45 = kCommon, MA49 = kCommonSpecial, MA52 = kCommonSpecial,
                       MA61 = kCommonSpecial, MA62 = kCommonSpecial, MA63 = kCommonSpecial, MA67 = kCommonSpecial,
                       MA79 = kCommonSpecial, MA80 = kCommonSpecial, MA82 = kCommonSpecial,
                       MA83 = kCommonSpecial, MA84 = kCommonSpecial, MA93 = kCommonSpecial,
                       MA94 = kCommonSpecial, MA95 = kCommonSpecial, MA96 = kCommonSpecial,
                       MA100 = kCommonSpecial, MA101 = kCommonSpecial, MA102 = kCommonSpecial,
                       MA103 = kCommonSpecial, MA104 = kCommonSpecial, MA105 = kCommonSpecial,
                       MA106 = kCommonSpecial, MA107 = kCommonSpecial, MA108 = kCommonSpecial,
                       MA109 = kCommonSpecial, MA110 = kCommonSpecial, MA111 = kCommonSpecial,
                       MA112 = kCommonSpecial, MA113 = kCommonSpecial, MA114 = kCommonSpecial,
                       MA115 = kCommonSpecial, MA622 = kCommonSpecial, MA623 = kCommonSpecial;

// The NPC tables drawn in the NPC layout.
const TRaceActionTable MA35 = kNpc, MA36 = kNpc, MA37 = kNpc, MA41 = kNpc, MA46 = kNpc, MA47 = kNpc,
                       MA50 = kNpc, MA70 = kNpc;
// Differs from kNpc in where the attack starts: 10 instead of 30. With the stride of 10, the
// attack of direction 0 covers images 10 to 15 and so begins on the first standing image of
// direction 1.
const TRaceActionTable MA71 = {{
    {0, 4, 6, 200, 0}, {0, 4, 6, 200, 0}, {10, 6, 4, 150, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},   {0, 0, 0, 0, 0},   {0, 4, 6, 200, 0},  {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
}};

namespace {

// Race -> table, for the races that do not look at the appearance.
struct RaceRow {
    // Both ends are included; a single race has first equal to last.
    uint8_t first, last;
    const TRaceActionTable* table;
};
// A race without a row, such as 0, gets no table at all. Races 50 and 255 are left out because
// GetRaceByPM picks their tables by appearance. Several races may share a table, as 12 and 24 do
// with MA12. If two rows covered the same race, the later one would win, since the index is filled
// in row order.
const RaceRow kRaceRows[] = {
    {9, 9, &MA9},       {10, 10, &MA10},    {11, 11, &MA11},    {12, 12, &MA12},    {24, 24, &MA12},
    {13, 13, &MA13},    {14, 14, &MA14},    {17, 18, &MA14},    {23, 23, &MA14},    {15, 15, &MA15},
    {22, 22, &MA15},    {16, 16, &MA16},    {30, 31, &MA17},    {19, 21, &MA19},    {37, 37, &MA19},
    {40, 40, &MA19},    {45, 45, &MA19},    {52, 53, &MA19},    {64, 69, &MA19},    {73, 74, &MA19},
    {79, 79, &MA19},    {92, 92, &MA19},    {96, 97, &MA19},    {159, 159, &MA19},  {41, 42, &MA20},
    {43, 43, &MA21},    {47, 47, &MA22},    {48, 49, &MA23},    {32, 32, &MA24},    {33, 33, &MA25},
    {99, 99, &MA26},    {98, 98, &MA27},    {54, 54, &MA28},    {55, 55, &MA29},    {34, 34, &MA30},
    {90, 90, &MA30},    {35, 35, &MA31},    {36, 36, &MA32},    {60, 62, &MA33},    {70, 72, &MA33},
    {63, 63, &MA34},    {76, 76, &MA38},    {75, 75, &MA39},    {77, 77, &MA39},    {78, 78, &MA40},
    {80, 80, &MA42},    {81, 81, &MA43},    {83, 83, &MA44},    {85, 86, &MA45},    {88, 89, &MA45},
    {91, 91, &MA49},    {104, 105, &MA49},  {101, 101, &MA52},  {131, 131, &MA61},  {151, 151, &MA61},
    {132, 132, &MA62},  {153, 153, &MA63},  {116, 116, &MA67},  {154, 154, &MA79},  {170, 171, &MA79},
    {173, 173, &MA79},  {84, 84, &MA80},    {87, 87, &MA80},    {115, 115, &MA82},  {181, 181, &MA83},
    {112, 112, &MA84},  {93, 93, &MA93},    {94, 94, &MA94},    {95, 95, &MA95},    {191, 191, &MA96},
    {100, 100, &MA100}, {106, 106, &MA101}, {109, 109, &MA102}, {111, 111, &MA102}, {188, 188, &MA102},
    {108, 108, &MA103}, {110, 110, &MA103}, {180, 180, &MA103}, {141, 141, &MA104}, {144, 144, &MA104},
    {142, 143, &MA105}, {145, 145, &MA106}, {146, 146, &MA107}, {147, 147, &MA108}, {174, 174, &MA109},
    {175, 175, &MA110}, {176, 176, &MA111}, {177, 177, &MA112}, {178, 179, &MA113}, {182, 185, &MA113},
    {187, 187, &MA113}, {189, 189, &MA114}, {190, 190, &MA115}, {152, 152, &MA622}, {155, 156, &MA623},
    {186, 186, &MA623},
};

// Spreads the rows over 256 slots so that a lookup is one array access. Slots that no row covers
// keep the null they are initialised with.
struct RaceIndex {
    const TRaceActionTable* byRace[256] = {};
    RaceIndex() {
        // The counter is an int, wider than the uint8_t bounds, so a row ending at 255 would still
        // end the loop instead of wrapping to 0.
        for (const auto& r : kRaceRows)
            for (int race = r.first; race <= r.last; ++race) byRace[race] = r.table;
    }
};
// Built on the first call and kept for the rest of the run. The language guarantees that a local
// static is constructed once, even if two threads arrive together.
const RaceIndex& Races() {
    static const RaceIndex index;
    return index;
}

// Chooses the table of a race 50 actor. Many of the names returned hold equal data: MA35, MA36,
// MA37, MA41, MA46, MA47, MA50, MA70 and NPC119 are all copies of kNpc. What differs in effect is
// MA51 and NPC120, which are still images, and MA71, with its attack at 10. An appearance not
// listed gets MA35, so the result is never null.
const TRaceActionTable* NpcTable(int a) {
    if (a == 23) return &MA36;
    if (a == 24 || a == 25 || a == 27 || a == 32) return &MA37;
    if ((a >= 35 && a <= 41) || (a >= 48 && a <= 50) || a == 52 || a == 107 || (a >= 112 && a <= 114) || a == 118)
        return &MA41;
    if (a >= 42 && a <= 47) return &MA46;
    if (a >= 54 && a <= 58) return &MA50;
    if (a == 59 || a == 60 || a == 104 || a == 116 || (a >= 126 && a <= 128)) return &MA51;
    if (a == 62 || a == 65 || a == 66 || (a >= 70 && a <= 75) || (a >= 90 && a <= 92) || a == 103) return &MA70;
    if ((a >= 82 && a <= 84) || a == 105) return &MA71;
    if (a == 106) return &MA47;
    if (a == 119) return &NPC119;
    if ((a >= 120 && a <= 125) || (a >= 129 && a <= 131) || (a >= 240 && a <= 249)) return &NPC120;
    return &MA35;
}

// The row length comes from the array type, so rows of different lengths can be read without
// passing a size. A position past the end gives 0: k24 has four entries, so appearance 245
// (position 5) yields 0, while 243 yields 1090.
template <size_t N>
int Pick(const int (&row)[N], int r) {
    return r >= 0 && r < int(N) ? row[r] : 0;
}

// Binary search gives correct answers only on ascending data, so a new value must go into its
// sorted place in the set, not at the end.
bool InSorted(const int* begin, const int* end, int v) { return std::binary_search(begin, end, v); }

} // namespace

// Callers must handle null: it comes back for a race outside 0 to 255, for a race without a row,
// and for race 255 with an appearance outside 5000 to 5007. For race 255, appearance 5003 selects
// entry 3, which is MABOBO4. The pointers refer to static tables and are not to be freed.
const TRaceActionTable* GetRaceByPM(int race, uint16_t appearance) {
    if (race < 0 || race > 255) return nullptr;
    if (race == 50) return NpcTable(appearance);
    if (race == 255) {
        static const TRaceActionTable* const kBobo[] = {&MABOBO1, &MABOBO2, &MABOBO3, &MABOBO4,
                                                        &MABOBO5, &MABOBO6, &MABOBO7, &MABOBO8};
        return appearance >= 5000 && appearance <= 5007 ? kBobo[appearance - 5000] : nullptr;
    }
    return Races().byRace[race];
}

// Below 2000 the appearance splits into a group of ten and a position in it: 183 is group 18,
// position 3, giving 1574, and 75 is group 7, position 5, giving 5 * 360 = 1800. Unknown
// appearances give 0, which is also the offset of real ones such as 180, so a caller cannot tell
// the two apart by the result.
int GetOffset(int a) {
    // High appearances are too sparse for groups of ten, so they are searched as pairs: 2311 gives
    // 4810, and an unlisted one such as 2312 gives 0.
    if (a >= 2000) {
        static const int kHigh[][2] = {{2310, 4460}, {2311, 4810}, {3110, 4750}, {3111, 5270}, {3112, 5870},
                                       {3113, 6680}, {3210, 2650}, {3211, 2680}, {3212, 2790}, {3213, 2900},
                                       {3214, 3500}, {3215, 3930}, {3216, 4370}, {3217, 4440}, {5001, 490},
                                       {5002, 1060}, {5003, 1550}, {5004, 2120}, {5005, 2610}, {5006, 3100},
                                       {5007, 3590}};
        for (const auto& p : kHigh)
            if (p[0] == a) return p[1];
        return 0;
    }
    // Division rounds towards zero, so without this test -5 would land in group 0 with position -5
    // and give -1400.
    if (a < 0) return 0;
    int d = a / 10, r = a % 10;
    static const int k18[] = {0, 520, 950, 1574, 1934, 2294, 2654, 3014};
    static const int k19[] = {0, 370, 810, 1250, 1630, 2010, 2390};
    static const int k20[] = {0, 360, 720, 1080, 1440, 1800, 2350, 3060};
    static const int k21[] = {0, 460, 820, 1180, 1540, 1900, 2440, 2570, 2700};
    static const int k22[] = {0, 430, 1290, 1810};
    static const int k23[] = {0, 340, 680, 1180, 1770, 2610, 2950, 3290, 3750, 4100};
    static const int k24[] = {0, 510, 1020, 1090};
    static const int k25[] = {0, 510, 1020, 1370, 1720, 2070, 2740, 3780, 3820, 4170};
    static const int k26[] = {0, 340, 680, 1190, 1930, 2100, 2440, 2540, 3570};
    static const int k27[] = {0, 350, 780, 1130, 1560, 1910};
    static const int k31[] = {0, 610, 1050, 1420, 1860, 2230, 2670, 3190, 3710, 4390};
    static const int k32[] = {0, 440, 820, 1360, 1710, 1760, 1810, 1860, 1910, 2590};
    // Unlike most rows, this one does not begin at 0: appearance 330 starts at image 20. The row
    // of group 90 also starts above 0.
    static const int k33[] = {20, 720, 1160, 1840, 2540, 2900};
    static const int k35[] = {0, 810, 1780, 1800, 2610, 3420, 4390, 5200, 6170, 6980};
    static const int k36[] = {0, 400, 960, 1360, 1440, 1840, 2240, 2840};
    static const int k90[] = {80, 168, 184, 200, 1770, 1780, 1790};
    switch (d) {
    case 0: return 280 * r;
    case 1: return 230 * r;
    case 5: return 430 * r;
    case 6: return 440 * r;
    // Position 1 breaks the regular spacing: 41 starts at 600, while 42 is back on the multiple,
    // at 720.
    case 4: return r == 1 ? 600 : 360 * r;
    // The first four positions are irregular and the rest follow the 360 step, so 133 gives 550
    // and 134 gives 1440.
    case 13: {
        static const int k13[] = {0, 360, 440, 550};
        return r < 4 ? k13[r] : 360 * r;
    }
    case 17: return r == 2 ? 920 : 350 * r;
    case 28: return r == 1 ? 600 : 0;
    case 29: return r == 1 ? 360 : r == 2 ? 720 : 0;
    case 34: return r == 1 ? 680 : r == 2 ? 1030 : 0;
    case 80: return r == 1 ? 300 : r == 2 ? 320 : 0;
    case 18: return Pick(k18, r);
    case 19: return Pick(k19, r);
    case 20: return Pick(k20, r);
    case 21: return Pick(k21, r);
    case 22: return Pick(k22, r);
    case 23: return Pick(k23, r);
    case 24: return Pick(k24, r);
    case 25: return Pick(k25, r);
    case 26: return Pick(k26, r);
    case 27: return Pick(k27, r);
    case 31: return Pick(k31, r);
    case 32: return Pick(k32, r);
    case 33: return Pick(k33, r);
    case 35: return Pick(k35, r);
    case 36: return Pick(k36, r);
    case 90: return Pick(k90, r);
    default: break;
    }
    // Reached by groups that have no case above. Groups such as 30, 37 and 38 match neither a case
    // nor this test and give 0.
    if (d == 2 || d == 3 || (d >= 7 && d <= 12) || (d >= 14 && d <= 16) || (d >= 39 && d <= 79)) return 360 * r;
    return 0;
}

// The offsets do not grow steadily, so no formula can replace the rows. Some appearances share
// images (44 to 47 all start at 2640), and the count starts again from 0 at appearance 108.
int GetNpcOffset(int a) {
    // Rows of ten, from the appearance shown.
    static const int kNpcOffsets[250] = {
        /*   0 */ 0, 60, 120, 180, 240, 300, 360, 420, 480, 540,
        /*  10 */ 600, 660, 720, 780, 840, 900, 960, 1020, 1080, 1140,
        /*  20 */ 1200, 1260, 1320, 1380, 1470, 1530, 1620, 1650, 1740, 1800,
        /*  30 */ 1860, 1920, 1950, 2040, 2100, 2160, 2220, 2280, 2340, 2400,
        /*  40 */ 2460, 2520, 2580, 2580, 2640, 2640, 2640, 2640, 2700, 2760,
        /*  50 */ 2820, 2880, 2960, 4180, 4490, 4500, 4510, 4520, 4530, 4540,
        /*  60 */ 0, 0, 3180, 0, 0, 3360, 3380, 0, 0, 0,
        /*  70 */ 3780, 3790, 3800, 3810, 3820, 3830, 0, 0, 0, 0,
        /*  80 */ 3840, 3900, 3960, 3980, 4000, 0, 0, 0, 0, 0,
        /*  90 */ 3750, 3760, 3770, 0, 0, 0, 0, 0, 0, 0,
        /* 100 */ 4060, 4120, 4180, 4240, 4560, 4600, 4770, 4810, 0, 70,
        /* 110 */ 140, 210, 280, 350, 420, 490, 560, 630, 700, 740,
        /* 120 */ 810, 820, 830, 840, 850, 860, 870, 900, 930, 970,
        /* 130 */ 980, 990, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 140 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 150 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 160 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 170 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 180 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 190 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 200 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 210 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 220 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 230 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /* 240 */ 4630, 4640, 4650, 4660, 4670, 4680, 4690, 4700, 4710, 4720,
    };
    // Appearances outside the table give 0, the same value as its unused entries and as appearance
    // 0.
    return a >= 0 && a < 250 ? kNpcOffsets[a] : 0;
}

namespace {
// Must stay in ascending order, as InSorted searches it by halves.
constexpr int kValidRanges[] = {
    330,  331,  332,  333,  334,  335,  336,  337,  338,  339,  450,  451,  452,  453,  454,  550,  551,  552,
    553,  554,  750,  751,  752,  753,  754,  950,  951,  952,  953,  954,  1250, 1251, 1252, 1253, 1254, 1400,
    1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1414, 1415, 1416, 1417, 1418,
    1419, 1420, 1421, 1422, 1423, 1424, 1455, 1456, 1457, 1458, 1459, 1460, 1461, 1462, 1463, 1464, 1465, 1466,
    1467, 1468, 1469, 1470, 1471, 1472, 1473, 1474, 1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509,
    1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1519, 1520, 1521, 1522, 1523, 1524, 1550, 1551, 1552,
    1553, 1554, 1555, 1556, 1557, 1558, 1559, 1560, 1561, 1562, 1563, 1564, 1565, 1566, 1567, 1568, 1569, 1570,
    1571, 1572, 1573, 1574,
};
// Catches a value lost or added by accident when the list is edited. It checks the count alone,
// not the order.
static_assert(std::size(kValidRanges) == 130);
constexpr int kValidRangew[] = {250,  251,  252,  253,  254,  1005, 1006, 1007, 1008, 1009,
                                1050, 1051, 1052, 1053, 1054, 1060, 1061, 1062, 1063, 1064,
                                1450, 1451, 1452, 1453, 1454, 1650, 1651, 1652, 1653, 1654};
static_assert(std::size(kValidRangew) == 30);
constexpr int kValidAppNpc[] = {54,  55,  56,  57,  58,  59,  62,  63,  64,  65,  66,  70,  71,
                                72,  73,  74,  75,  82,  83,  84,  90,  91,  92,  103, 104, 105,
                                106, 116, 118, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129,
                                130, 131, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249};
static_assert(std::size(kValidAppNpc) == 51);
// Each value here, and each in kSpecialAppearances, also occurs in kValidAppNpc, and the two
// smaller sets share no value.
constexpr int kValidAppearances[] = {54,  55,  56,  57,  58,  59,  62,  82,  83,  84,  103, 105, 116, 120, 121,
                                     122, 123, 124, 125, 129, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249};
static_assert(std::size(kValidAppearances) == 30);
constexpr int kSpecialAppearances[] = {104, 106, 126, 127, 128, 130, 131};
// Has to agree with TActor::Move: the forward moves of kSmrgetFrames plus action 9, which Move
// steps backwards in a branch of its own. An action listed here without a branch there would be
// advanced by neither Run nor Move.
constexpr int kActionSet[] = {6, 7, 9, 11, 13, 60, 71};
constexpr int kSmrgetFrames[] = {6, 7, 11, 13, 60, 71};
// Six ticks out of sixteen, to match the six images of a walk: the first image appears at tick 3
// and the last at tick 16. TActor::Move counts its ticks from 1 and starts over after 16.
constexpr int kTargetFrames[] = {3, 6, 9, 12, 14, 16};

template <size_t N>
bool In(const int (&set)[N], int v) {
    return InSorted(set, set + N, v);
}
} // namespace

bool InValidRanges(int g) { return In(kValidRanges, g); }
bool InValidRangew(int g) { return In(kValidRangew, g); }
bool InValidAppNpc(int a) { return In(kValidAppNpc, a); }
bool InValidAppearances(int a) { return In(kValidAppearances, a); }
bool InSpecialAppearances(int a) { return In(kSpecialAppearances, a); }
bool InActionSet(int a) { return In(kActionSet, a); }
bool InSmrgetFrames(int a) { return In(kSmrgetFrames, a); }
bool InTargetFrames(int s) { return In(kTargetFrames, s); }

namespace {
// The weapon-over-body flag of one body frame: the rows of the first 64
// frames repeat for every action (eight images per direction): directions 1
// to 3 over the body, 0 and 4 under it, 5 to 7 under for the first four
// images and over for the last four.
constexpr uint8_t WeaponOverBody(int frame) {
    // The modulo makes frame 64 start over at direction 0. Frame 41 is direction 5, image 1,
    // giving 0; frame 45 is direction 5, image 5, giving 1.
    int dir = (frame / 8) % 8;
    if (dir >= 1 && dir <= 3) return 1;
    if (dir == 0 || dir == 4) return 0;
    return frame % 8 >= 4 ? 1 : 0;
}
// Filled at compile time, so a lookup costs no calculation. Both rows receive the same values,
// because the rule does not depend on sex.
struct WeaponOrderTable {
    uint8_t v[2][600];
    constexpr WeaponOrderTable() : v{} {
        for (int sex = 0; sex < 2; ++sex)
            for (int f = 0; f < 600; ++f) v[sex][f] = WeaponOverBody(f);
    }
};
constexpr WeaponOrderTable kWeaponInFront;
} // namespace

// Any sex other than 0 reads the second row, and the frame is tested first, so no argument can
// index outside the table.
int WeaponInFrontOf(int sex, int frame) {
    if (frame < 0 || frame >= 600) return 0;
    return kWeaponInFront.v[sex == 0 ? 0 : 1][frame];
}
