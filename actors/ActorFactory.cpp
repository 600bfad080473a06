/*
 * Turns a race byte into a newly allocated actor through a table of 256 function pointers. The
 * ranges in kRaceClasses are spread over that table once, during the first call; later calls only
 * index it and run the function found there. Each entry is an instance of Make, so another class
 * needs its header here and a row with its races.
 */
#include "actors/ActorFactory.h"

#include <array>

#include "actors/HumActor.h"
#include "actors/MonsterActors.h"
#include "actors/NpcActor.h"

namespace {

using Factory = TActor* (*)();

// Wraps new T() in a plain function, so that the constructors of different classes share the one
// pointer type Factory. T must be TActor or derive from it, and need no constructor arguments.
template <class T>
TActor* Make() {
    return new T();
}

// Both ends belong to the row: {30, 31} covers two races, and a single race is written with first
// equal to last.
struct RaceRow {
    uint8_t first, last;
    Factory make;
};

// The class of each race; a race in no row builds a plain TActor.
constexpr RaceRow kRaceClasses[] = {
    {0, 1, Make<THumActor>},            {150, 150, Make<THumActor>},       {50, 50, Make<TNpcActor>},
    {9, 9, Make<TSoccerBall>},          {14, 14, Make<TSkeletonOma>},       {15, 15, Make<TDualAxeOma>},
    {22, 22, Make<TDualAxeOma>},        {17, 17, Make<TCatMon>},            {19, 19, Make<TCatMon>},
    {30, 31, Make<TCatMon>},            {74, 74, Make<TCatMon>},            {45, 45, Make<TArcherMon>},
    {69, 69, Make<TSkeletonArcherMon>}, {70, 72, Make<TBanyaGuardMon>},     {78, 78, Make<TBanyaGuardMon>},
    {101, 101, Make<TBanyaGuardMon>},   {81, 81, Make<TAngel>},             {75, 75, Make<TStoneMonster>},
    {77, 77, Make<TStoneMonster>},      {84, 84, Make<TDragonStatue>},      {87, 87, Make<TDragonStatue>},
    {83, 83, Make<TFireDragon>},        {73, 73, Make<TPBOMA1Mon>},         {79, 79, Make<TPBOMA6Mon>},
    {178, 178, Make<TArcherMon12>},     {182, 182, Make<TArcherMon12>},     {159, 159, Make<TArcherMon2>},
    {32, 32, Make<TScorpionMon>},       {18, 18, Make<THuSuABi>},           {41, 41, Make<TZombiDigOut>},
    {37, 37, Make<TFlyingSpider>},      {47, 48, Make<TSculptureMon>},      {49, 49, Make<TSculptureKingMon>},
    {55, 55, Make<TWarriorElfMonster>}, {42, 42, Make<TZombiZilkin>},       {23, 23, Make<TWhiteSkeleton>},
    {54, 54, Make<TSmallElfMonster>},   {16, 16, Make<TGasKuDeGi>},         {52, 53, Make<TGasKuDeGi>},
    {64, 64, Make<TGasKuDeGi>},         {20, 20, Make<TFireCowFaceMon>},    {21, 21, Make<TCowFaceKing>},
    {100, 100, Make<TFairyMonster>},    {92, 92, Make<TheCrutchesSpider>},  {93, 93, Make<TYanLeiWangSpider>},
    {94, 94, Make<TSnowy>},             {36, 36, Make<TExplosionSpider>},   {60, 60, Make<TElectronicScolpionMon>},
    {61, 61, Make<TBossPigMon>},        {62, 62, Make<TKingOfSculpureKingMon>}, {63, 63, Make<TSkeletonKingMon>},
    {105, 105, Make<TCrystalSpider>},   {91, 91, Make<TRedThunderZuma>},    {104, 104, Make<TRedThunderZuma>},
    {131, 132, Make<THellMonster1>},    {151, 152, Make<TIceHellMonster1>}, {155, 156, Make<TIceHellMonster1>},
    {153, 153, Make<TIceHellMonster2>}, {109, 109, Make<TBlackFox>},        {179, 179, Make<TBlackFox>},
    {183, 185, Make<TBlackFox>},        {111, 111, Make<TRedFox>},          {112, 112, Make<TWhiteFox>},
    {116, 116, Make<TGuardianRock>},    {174, 174, Make<TGuardianRock>},    {108, 108, Make<TElement>},
    {110, 110, Make<TElement>},         {180, 180, Make<TElement>},         {115, 115, Make<TElement2>},
    {141, 144, Make<TElement9>},        {145, 145, Make<TRedFox2>},         {146, 146, Make<TWhiteFox2>},
    {181, 181, Make<TArcherMon11>},     {154, 154, Make<TArcherMon10>},     {170, 171, Make<TArcherMon10>},
    {173, 173, Make<TArcherMon10>},     {175, 175, Make<TBlackFox3>},       {176, 176, Make<TBlackFox4>},
    {177, 177, Make<TRedThunderZuma2>}, {187, 187, Make<TRedFox3>},         {188, 188, Make<TRedFox4>},
    {189, 189, Make<TRedFox5>},         {190, 190, Make<TRedFox6>},         {186, 186, Make<TArcherMon3>},
    {255, 255, Make<TBOBOActor>},       {40, 40, Make<TZombiLighting>},     {24, 24, Make<TSuperiorGuard>},
    {76, 76, Make<TSuperiorGuard>},     {65, 65, Make<TSamuraiMon>},        {66, 68, Make<TSkeletonSoldierMon>},
    {13, 13, Make<TKillingHerb>},       {33, 33, Make<TCentipedeKingMon>},  {34, 34, Make<TBigHeartMon>},
    {35, 35, Make<TSpiderHouseMon>},    {90, 90, Make<TDragonBody>},        {80, 80, Make<TMineMon>},
    {43, 43, Make<TBeeQueen>},          {99, 99, Make<TCastleDoor>},        {191, 191, Make<TCastleDoor2>},
    {98, 98, Make<TWallStructure>},     {95, 95, Make<TFireDragonGuard>},
};

struct RaceTable {
    std::array<Factory, 256> make{};
    RaceTable() {
        // Must run before the rows are applied, since it writes every entry and would wipe out
        // their classes.
        make.fill(Make<TActor>);
        // Rows are applied in order, so where two overlap the later one wins. The counter is an
        // int because last can be 255: a uint8_t would wrap from 255 to 0 and the loop would never
        // end.
        for (const auto& r : kRaceClasses)
            for (int race = r.first; race <= r.last; ++race) make[size_t(race)] = r.make;
    }
};

} // namespace

TActor* NewActorOfRace(uint8_t race) {
    // Built during the first call and kept until the program ends; C++ runs this initialisation
    // once even if several threads arrive together.
    static const RaceTable table;
    // No bounds check is needed: a uint8_t can't exceed 255, and all 256 entries have been filled.
    return table.make[race]();
}
