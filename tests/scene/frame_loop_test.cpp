// The play layer's frame loop: the clocks, the pruning of far ground events,
// the message drain against the login layer's one message a frame, the
// doors on the way and the map-to-world-map cell scaling.
#include <gtest/gtest.h>

#include "actors/Actor.h"
#include "actors/ClEvent.h"
#include "core/SceneManager.h"
#include "net/ODClient.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "support/EngineFixture.h"
#include "support/MapFileWriter.h"
#include "support/HeadlessPlay.h"

namespace {

class FrameLoop : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game_ = testsupport::ScenesForPlay();
        game_->CleanAllObjects();
        game_->m_fAnimAccum = game_->m_fStepAccum = 0;
        ODClient::GetInstance()->clearMessageQueue();
    }
    void TearDown() override {
        game_->CleanAllObjects();
        for (TActor* a : g_FreeActorList) delete a;
        g_FreeActorList.clear();
        EventMan.ClearEvents();
        ODClient::GetInstance()->clearMessageQueue();
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        EngineFixture::TearDown();
    }
    void Queue(const std::string& frames) {
        ASSERT_TRUE(ODClient::GetInstance()->onRecvdata(frames.data(), static_cast<int>(frames.size())));
    }
    GameScene* game_ = nullptr;
};

TEST_F(FrameLoop, TicksNeedMoreThanATenthAndLongFramesRestartTheStep) {
    game_->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    const int tick = game_->m_nAnimTick;
    game_->PlayScene_optimize(0.1f);
    EXPECT_EQ(game_->m_nAnimTick, tick) << "exactly 0.1 s does not tick";
    // The step: 0.1 - 0.03 still holds more than a step, so it restarts at the frame.
    EXPECT_FLOAT_EQ(game_->m_fStepAccum, 0.1f);
    game_->PlayScene_optimize(0.01f);
    EXPECT_EQ(game_->m_nAnimTick, tick + 1);
    EXPECT_NEAR(game_->m_fAnimAccum, 0.01f, 1e-6) << "the time past the tick counts towards the next";
    // Without an own actor nothing runs.
    game_->CleanAllObjects();
    game_->PlayScene_optimize(0.5f);
    EXPECT_EQ(game_->m_nAnimTick, tick + 1);
}

// At any frame rate the ticks follow the time that passed, so that 300
// ticks (the keep-alive's period) take 30 s; a frame that spans more than
// that makes up one period's worth.
TEST_F(FrameLoop, TicksFollowTheTimeThatPassedAtAnyFrameRate) {
    game_->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    const struct {
        int frameMs;
        int frames;
        int ticksAtLeast, ticksAtMost;
    } cases[] = {
        {16, 1875, 299, 300},   // 60 frames a second for 30 s
        {101, 297, 299, 300},   // just over a tick a frame
        {200, 150, 299, 300},   // 5 frames a second
        {700, 43, 300, 301},    // 30.1 s
        {2500, 12, 299, 300},   // a frame every 2.5 s
        {100000, 1, 300, 300},  // one stall of 100 s
    };
    for (const auto& c : cases) {
        game_->m_fAnimAccum = 0;
        const int before = game_->m_nAnimTick;
        for (int i = 0; i < c.frames; ++i) game_->PlayScene_optimize(float(c.frameMs) / 1000.0f);
        const int ticks = (game_->m_nAnimTick - before + 100001) % 100001;
        EXPECT_GE(ticks, c.ticksAtLeast) << c.frameMs << " ms frames";
        EXPECT_LE(ticks, c.ticksAtMost) << c.frameMs << " ms frames";
    }
}

TEST_F(FrameLoop, GroundEventsMoreThanFifteenCellsAwayArePruned) {
    game_->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    EventMan.AddEvent(new TClEvent(1, 115, 100, 3, 0));
    EventMan.AddEvent(new TClEvent(2, 116, 100, 3, 0));
    EventMan.AddEvent(new TClEvent(3, 100, 84, 3, 0));
    EventMan.AddEvent(new TClEvent(4, 85, 85, 3, 0));
    game_->PlayScene_optimize(0.016f);
    std::vector<int> kept;
    for (const auto& e : EventMan.Events()) kept.push_back(e->Id);
    EXPECT_EQ(kept, (std::vector<int>{1, 4}));
}

TEST_F(FrameLoop, ThePlayLayerTakesEveryMessageTheLoginLayerOneAFrame) {
    SceneManager::GetInstance()->changeSceneEx(SCENE_LOGIN, 0);
    Queue("#wifisd!#wifisd!");
    frame();
    EXPECT_EQ(ODClient::GetInstance()->getMessageCount(), 1u);
    frame();
    EXPECT_EQ(ODClient::GetInstance()->getMessageCount(), 0u);
    SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
    Queue("#wifisd!#wifisd!#wifisd!");
    frame();
    EXPECT_EQ(ODClient::GetInstance()->getMessageCount(), 0u);
    // Out of the play and login layers the queue waits.
    SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
    Queue("#wifisd!");
    frame();
    EXPECT_EQ(ODClient::GetInstance()->getMessageCount(), 1u);
}

TEST_F(FrameLoop, OnlyAClosedDoorOnTheWayIsAskedToOpen) {
    testsupport::WriteMapFile("gate", {30, 30, 12, [](int x, int y) {
                                           TMapCell c;
                                           if (x == 10 && y == 10) c.DoorFlags = 0x83;
                                           if (x == 11 && y == 10) c.DoorFlags = 0x84, c.DoorState = 0x80;
                                           return c;
                                       }});
    game_->SendMsg(50, 1, 9, 10, 4, 0, 0, 0, "", 0);
    game_->SendMsg(634, 0, 9, 10, 0, 0, 0, 0, "gate", 0);
    EXPECT_TRUE(game_->CheckDoorAction(10, 10));
    EXPECT_FALSE(game_->CheckDoorAction(11, 10)) << "open";
    EXPECT_FALSE(game_->CheckDoorAction(12, 10)) << "no door";
    EXPECT_FALSE(game_->CanWalk(10, 10, 0));
    game_->GetMap()->OpenDoor(10, 10);
    EXPECT_TRUE(game_->CanWalk(10, 10, 0));
    EXPECT_FALSE(game_->CheckDoorAction(10, 10));
}

TEST_F(FrameLoop, MapAndWorldMapCellsScaleOneWayAndBack) {
    struct Row {
        int x, actorX, mapX;
    } rows[] = {{0, 0, 0}, {3, 2, 4}, {47, 31, 70}, {-3, -2, -4}, {-5, -3, -7}};
    for (const Row& r : rows) {
        int ox = 0, oy = 0;
        MapXYToActorXY(r.x, 9, ox, oy);
        EXPECT_EQ(ox, r.actorX) << r.x;
        EXPECT_EQ(oy, 9);
        ActorXYToMapXY(r.x, 9, ox, oy);
        EXPECT_EQ(ox, r.mapX) << r.x;
    }
}

} // namespace
