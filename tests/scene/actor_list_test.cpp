// The play layer's actor list, its receiver, removal through the free list,
// collision and the per-frame actor step.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/Actor.h"
#include "messages/GroundItems.h"
#include "core/SceneManager.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellCast.h"
#include "support/EngineFixture.h"
#include "support/MapFileWriter.h"
#include "support/HeadlessPlay.h"

namespace {

// The scene and the free list are shared between tests, so both are emptied before and after each
// one. The three run-through permissions start switched off.
class ActorList : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game_ = testsupport::ScenesForPlay();
        Clear();
        g_boCanRunHuman = g_boCanRunMon = g_boCanRunNpc = false;
    }
    void TearDown() override {
        Clear();
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        EngineFixture::TearDown();
    }
    // The scene gives up its actors first and the free list is deleted afterwards; the other way
    // round, whatever CleanAllObjects puts on that list would be left over.
    void Clear() {
        game_->CleanAllObjects();
        for (TActor* a : g_FreeActorList) delete a;
        g_FreeActorList.clear();
    }
    // Feature word of a human: race, weapon, hair, dress bytes.
    static int Human(int race, int weapon, int hair, int dress) { return race | weapon << 8 | hair << 16 | dress << 24; }
    // Visible is set by hand because an unshown actor neither blocks a cell nor is found by its
    // position.
    TActor* Make(int id, int x, int y, int feature = 0) {
        TActor* a = game_->NewActor(id, static_cast<uint16_t>(x), static_cast<uint16_t>(y), 2, feature, 0, 0);
        a->Visible = 1;
        return a;
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const TActor* a : game_->ActorList) ids.push_back(a->ObjectId);
        return ids;
    }
    GameScene* game_ = nullptr;
};

// Worked through for the human: the job word 0x00010002 holds sex 1 above job 2, so dress 3
// becomes 3 * 2 + 1 = 7 and weapon 4 becomes 9. The hair byte 123 splits into 12 and 3. The
// direction is the low byte of 0x0306.
TEST_F(ActorList, NewActorsTakeTheirLooksFromTheFeatureWordsAndGoFirst) {
    // Sex 1 in the job word: dress and weapon count twice plus the sex.
    TActor* a = game_->NewActor(5, 10, 11, 0x0306, Human(0, 4, 123, 3), 0x40, 0x00010002);
    EXPECT_EQ(a->Race, 0);
    EXPECT_EQ(a->Dir, 6);
    EXPECT_EQ(a->Hair, 12);
    EXPECT_EQ(a->HairVariant, 3);
    EXPECT_EQ(a->Sex, 1);
    EXPECT_EQ(a->Dress, 7);
    EXPECT_EQ(a->Weapon, 9);
    EXPECT_EQ(a->Job, 2);
    EXPECT_EQ(a->StateWord, 0x40);
    TActor* b = game_->NewActor(6, 1, 1, 0, Human(60, 0, 7, 0), 0, 0x00010000);
    EXPECT_EQ(b->Hair, 7);
    EXPECT_EQ(b->HairVariant, 7);
    EXPECT_EQ(b->Sex, 0) << "only humans take the sex";
    EXPECT_EQ(Ids(), (std::vector<int>{6, 5}));
    // A known id only moves.
    EXPECT_EQ(game_->NewActor(5, 20, 21, 0, 0, 0, 0), a);
    EXPECT_EQ(a->CellX, 20);
    EXPECT_EQ(a->DrawCellY, 21);
    // The second call passed a zero feature word, yet the looks stay as they were.
    EXPECT_EQ(a->Hair, 12);
}

// New actors go to the front, so the list starts as 50 down to 1. Deleting and reordering must
// both keep the lookup by id in step with the list, which the last loop checks for every actor
// left.
TEST_F(ActorList, LookupByIdFollowsRemovalsAndReorders) {
    for (int id = 1; id <= 50; ++id) Make(id, id, id);
    EXPECT_EQ(game_->FindActor(17)->CellX, 17);
    game_->DelActor(game_->FindActor(17));
    EXPECT_EQ(game_->FindActor(17), nullptr);
    TActor* dead = game_->FindActor(30);
    dead->Dead = 1;
    game_->ActorDied(dead);
    EXPECT_EQ(game_->ActorList.front(), dead) << "bodies before the living";
    EXPECT_EQ(game_->FindActor(30), dead);
    game_->SetActorDrawLevel(game_->FindActor(3), 0);
    // Level 0 moves an actor to the end of the list, the opposite end from the dead.
    EXPECT_EQ(game_->ActorList.back()->ObjectId, 3);
    EXPECT_TRUE(game_->IsValidActor(dead));
    game_->DeleteActor(30);
    // The removed actor still exists on the free list, but it no longer counts as valid because it
    // is off the actor list.
    EXPECT_FALSE(game_->IsValidActor(dead));
    // Actors 17 and 30, one removed by pointer and the other by id.
    EXPECT_EQ(g_FreeActorList.size(), 2u);
    for (const TActor* a : game_->ActorList) EXPECT_EQ(game_->FindActor(a->ObjectId), a);
}

TEST_F(ActorList, ReceiverLogsOnLeavesAndChangesLooks) {
    // The word 0x0504 carries the light radius 5 in its high byte.
    game_->SendMsg(50, 1, 10, 10, 0x0504, 0, 0, 0, "", 0);
    TActor* own = g_MySelf;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->LightRadius, 5);
    ASSERT_EQ(own->MsgQueue.size(), 1u);
    EXPECT_EQ(own->MsgQueue.back().MsgCode, 10);
    // Logon for a known id: no second actor, nothing queued, still the own actor.
    g_MySelf = nullptr;
    game_->SendMsg(50, 1, 10, 10, 4, 0, 0, 0, "", 0);
    // The own pointer was cleared just before, so it can only have been found again through the
    // known id 1.
    EXPECT_EQ(g_MySelf, own);
    EXPECT_EQ(own->MsgQueue.size(), 1u);

    TActor* a = Make(7, 11, 10);
    game_->SendMsg(714, 7, 0, 0, 0, 0, 9, 0, "", 0);
    EXPECT_EQ(a->Luck, 9);
    game_->SendMsg(9990, 7, 0, 0, 3, 0, 33, 0, "", 0);
    EXPECT_EQ(a->DisplayRace, 33);
    EXPECT_EQ(a->Dir, 3);
    game_->SendMsg(657, 7, 0, 0, 0, 0x100, 5, 0, "", 0);
    EXPECT_EQ(a->StateWord, 0x100);
    EXPECT_EQ(a->HitSpeed, 5);
    game_->SendMsg(9999, 42, 0, 0, 0, 0, 0, 0, "", 0); // an unknown actor: nothing
    // Luck, looks, state and speed were applied at once; none of those messages was left in the
    // actor's queue.
    EXPECT_TRUE(a->MsgQueue.empty());

    // An actor about to change face ignores the leave message.
    a->ChangeFaceId = 8;
    game_->SendMsg(29, 7, 0, 0, 0, 0, 0, 0, "", 0);
    EXPECT_EQ(game_->FindActor(7), a);
    a->ChangeFaceId = 0;
    game_->SendMsg(29, 7, 0, 0, 0, 0, 0, 0, "", 0);
    EXPECT_EQ(game_->FindActor(7), nullptr);
}

// The ground tile is the column plus one, so reading 21 at column 20 shows that the cells came
// from the written file.
TEST_F(ActorList, EnteringAMapClearsActorsAndLoadsTheMapOnce) {
    testsupport::WriteMapFile("field", {100, 100, 12, [](int x, int) {
                                           TMapCell c;
                                           c.GroundTile = static_cast<uint16_t>(x + 1);
                                           return c;
                                       }});
    game_->SendMsg(50, 1, 10, 10, 4, 0, 0, 0, "", 0);
    Make(7, 11, 10);
    game_->SendMsg(634, 0, 20, 20, 0, 0, 0, 0, "field", 0);
    EXPECT_EQ(game_->FindActor(7), nullptr);
    ASSERT_NE(game_->GetMap(), nullptr);
    EXPECT_EQ(game_->GetMap()->WindowCell(20, 20)->GroundTile, 21);
    EXPECT_TRUE(game_->GetMap()->GridBuilt());
    // The same map again: actors cleared, nothing reloaded.
    game_->GetMap()->MarkCanWalk(20, 20, false);
    Make(8, 12, 10);
    game_->SendMsg(634, 0, 20, 20, 0, 0, 0, 0, "field", 0);
    EXPECT_EQ(game_->FindActor(8), nullptr);
    // The cell was free in the file and blocked by hand, so the mark would be gone if the second
    // entry had reloaded the map.
    EXPECT_FALSE(game_->GetMap()->CanMove(20, 20));
    // A name that would leave the map folder loads nothing.
    game_->SendMsg(634, 0, 20, 20, 0, 0, 0, 0, "../field", 0);
    EXPECT_EQ(game_->GetMap()->MapName(), "field");
    // Map entered (51) takes the own actor off the list until the next logon.
    TActor* own = g_MySelf;
    game_->SendMsg(51, 0, 30, 31, 0, 0, 0, 0, "field", 0);
    EXPECT_EQ(game_->FindActor(1), nullptr);
    // The own pointer outlives the removal from the list, and the actor it points to still
    // receives the new position.
    EXPECT_EQ(g_MySelf, own);
    EXPECT_EQ(own->CellX, 30);
    game_->SendMsg(50, 1, 30, 31, 4, 0, 0, 0, "", 0);
    // The earlier own actor is still allocated on the free list, so the new one cannot have the
    // same address and comparing pointers is meaningful.
    EXPECT_NE(g_MySelf, own);
    EXPECT_EQ(game_->FindActor(1), g_MySelf);
}

TEST_F(ActorList, FreedActorsLiveAMinuteAndTheOwnPointerIsForgotten) {
    game_->SendMsg(50, 1, 10, 10, 4, 0, 0, 0, "", 0);
    TActor* a = Make(7, 11, 10);
    g_TargetCret = a;
    game_->SendMsg(29, 7, 0, 0, 0, 0, 0, 0, "", 0);
    EXPECT_EQ(g_TargetCret, nullptr);
    // The own actor removed by a map entry, with no logon after it.
    game_->SendMsg(51, 0, 10, 10, 0, 0, 0, 0, "nowhere", 0);
    // Set after the removal, so that the deletion itself has to clear this pointer; g_TargetCret
    // was already cleared when its actor left.
    g_ZIZHENCret = g_MySelf;
    GameScene::FreeActorList();
    // Actor 7 and the own actor are both still waiting, as no time has passed on the test clock.
    EXPECT_EQ(g_FreeActorList.size(), 2u);
    // One millisecond past the minute for which removed actors are kept.
    clock_.advance(60001);
    GameScene::FreeActorList();
    EXPECT_TRUE(g_FreeActorList.empty());
    EXPECT_EQ(g_MySelf, nullptr) << "no pointer to a deleted own actor";
    EXPECT_EQ(g_ZIZHENCret, nullptr);
}

// The map has a single wall, column 5, whose ground tile has the top bit 0x8000 set. Actor 7 is of
// race 0 and actor 8 of race 1, so the human and monster permissions can be told apart.
TEST_F(ActorList, CollisionFollowsTheMapTheActorsAndTheServersPermissions) {
    testsupport::WriteMapFile("walls", {40, 40, 12, [](int x, int) {
                                           TMapCell c;
                                           if (x == 5) c.GroundTile = 0x8000;
                                           return c;
                                       }});
    game_->SendMsg(50, 1, 10, 10, 4, 0, 0, 0, "", 0);
    game_->SendMsg(634, 0, 10, 10, 0, 0, 0, 0, "walls", 0);
    EXPECT_FALSE(game_->CanWalk(5, 3, 0));
    EXPECT_TRUE(game_->CanWalk(5, 3, 1)) << "a pass walks through walls";
    TActor* player = Make(7, 12, 10, 0);
    TActor* other = Make(8, 14, 10, 1);
    EXPECT_FALSE(game_->CanWalk(12, 10, 0));
    EXPECT_TRUE(game_->CanWalk(10, 10, 0)) << "the own actor does not block";
    // Running: with the human permission off and the monster one on, race 0 blocks and race 1 does not.
    g_boCanRunMon = true;
    EXPECT_FALSE(game_->CanWalkEx(12, 10));
    EXPECT_TRUE(game_->CanWalkEx(14, 10));
    g_boCanRunHuman = true;
    EXPECT_TRUE(game_->CanWalkEx(12, 10));
    // Dead and unshown actors never block.
    g_boCanRunHuman = g_boCanRunMon = false;
    other->Dead = 1;
    player->Visible = 0;
    // Both permissions are off again, so these cells are free just because one actor is hidden and
    // the other dead.
    EXPECT_TRUE(game_->CanWalkEx(12, 10));
    EXPECT_TRUE(game_->CanWalkEx(14, 10));
    EXPECT_EQ(game_->FindActorXY(12, 10), nullptr);
    // The focused actor never blocks the path search.
    player->Visible = 1;
    g_FocusCret = player;
    // Both calls return true for a blocked cell. With the actor in focus they disagree about the
    // same cell: CrashManEx still reports it, NewCrashManEx passes over it.
    EXPECT_TRUE(game_->CrashManEx(12, 10));
    EXPECT_FALSE(game_->NewCrashManEx(12, 10));
    g_FocusCret = nullptr;
    EXPECT_TRUE(game_->NewCrashManEx(12, 10));
    // The path search also respects the map: the wall column 5 is closed and its neighbour 6 is
    // open.
    EXPECT_FALSE(game_->NewCanWalkEx(5, 0));
    EXPECT_TRUE(game_->NewCanWalkEx(6, 0));
}

TEST_F(ActorList, GroundItemsNearInEitherAxisStayAndTheDeadOwnActorKeepsItsPlace) {
    game_->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    // Distances from the own actor at (100, 100): item 11 is 20 and 0 away, 12 is 0 and 30, 13 is
    // 20 and 20, 14 is 15 and 16. Item 14 stays because 15 is still below the limit in one axis.
    const struct {
        int id, x, y;
    } items[] = {{11, 120, 100}, {12, 100, 130}, {13, 120, 120}, {14, 115, 84}};
    for (const auto& i : items) {
        auto* item = new TDropItem;
        item->Id = i.id;
        item->X = i.x;
        item->Y = i.y;
        g_DropedItemList.push_back(item);
    }
    // An empty entry has to be dropped as well; the loop that collects the kept ids reads through
    // every pointer.
    g_DropedItemList.push_back(nullptr);
    game_->ClearDropItem(false);
    std::vector<int> kept;
    for (const TDropItem* i : g_DropedItemList) kept.push_back(i->Id);
    EXPECT_EQ(kept, (std::vector<int>{11, 12, 14})) << "16 or more away in both axes goes";
    game_->ClearDropItem(true);
    EXPECT_TRUE(g_DropedItemList.empty());

    Make(7, 1, 1);
    // Actor 7 was added at the front, so finding it last shows that it was moved.
    game_->SetActorDrawLevel(game_->FindActor(7), 0);
    EXPECT_EQ(game_->ActorList.back()->ObjectId, 7);
    g_MySelf->Dead = 1;
    // A null actor stands for the own one, here with level 1, which moves it to the end of the
    // list when it is alive.
    game_->SetActorDrawLevel(nullptr, 1);
    EXPECT_EQ(game_->ActorList.back()->ObjectId, 7) << "a dead own actor does not move";
    g_MySelf->Dead = 0;
    game_->SetActorDrawLevel(nullptr, 1);
    EXPECT_EQ(game_->ActorList.back()->ObjectId, 1);
}

TEST_F(ActorList, ADueFaceChangeReplacesTheActorInTheSameFrame) {
    game_->SendMsg(50, 1, 10, 10, 4, 0, 0, 0, "", 0);
    // Drops the logon message, so that the step below does not act on it.
    g_MySelf->MsgQueue.clear();
    TActor* a = Make(7, 12, 11);
    a->Dir = 5;
    a->ChangeFaceId = 70;
    a->ChangeFaceFeature = 60;
    // The step creates an actor with the id from ChangeFaceId and the looks from
    // ChangeFaceFeature, whose lowest byte, 60, is the race. Cell and direction come from the old
    // actor.
    game_->RendActorMove(true);
    TActor* b = game_->FindActor(70);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CellX, 12);
    EXPECT_EQ(b->CellY, 11);
    EXPECT_EQ(b->Dir, 5);
    EXPECT_EQ(b->Race, 60);
    EXPECT_EQ(game_->FindActor(7), nullptr);
    // The replaced actor is put on the free list rather than deleted at once, so pointers to it
    // stay usable for the rest of the frame.
    EXPECT_NE(std::find(g_FreeActorList.begin(), g_FreeActorList.end(), a), g_FreeActorList.end());
}

} // namespace
