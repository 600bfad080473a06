#include "tests/scene/PlayerFixture.h"

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "net/SendSocket.h"
#include "scene/AutoWalk.h"
#include "scene/Joystick.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "scene/Targeting.h"
#include "support/MapFileWriter.h"
#include "support/WaitFor.h"
#include "support/HeadlessPlay.h"

namespace {

void ResetPlayerGlobals() {
    ActionLock = false;
    ActionLockTime = 0;
    ActionFailLock = false;
    ActionFailLockTime = 0;
    g_nTargetX = g_nTargetY = -1;
    g_ChrAction = 0;
    g_dwDizzyDelayStart = g_dwDizzyDelayTime = 0;
    g_dwLatestSpellTick = 0;
    g_dwMagicPKDelayTime = 0;
    g_dwMagicDelayTime = 0;
    g_dwSpellTime = 800;
    g_boMapMoving = g_boServerChanging = false;
    g_boAutoWalk = false;
    g_nAutoWalkErrorCount = 0;
    g_AutoAttackMonster = false;
    g_nMDlgX = g_nMDlgY = -1;
    g_TargetCret = g_FocusCret = g_MagicTarget = g_MagicLockActor = nullptr;
    g_Yaogan = false;
    g_nRun = 2;
    g_boAutoDig = false;
    LastHitTick = g_dwLatestHitTick = g_dwLastAttackTick = 0;
    PathMap::GetInstance()->GetPointOver();
}

} // namespace

void PlayerFixture::SetUp() {
    NetFixture::SetUp();
    Certification = 4321;
    game_ = testsupport::ScenesForPlay();
    game_->CleanAllObjects();
    ResetPlayerGlobals();
    // The play layer outlives the tests: no stick stays held by a touch of an earlier one.
    for (int kind : {JoyStick::kSingle, JoyStick::kRun, JoyStick::kWalk})
        if (game_->m_pJoyStick[kind]) game_->m_pJoyStick[kind]->Release(kind);
    server_.accept().record(60000);
    server_.run();
    ASSERT_TRUE(connectTo(server_));
    EnterMap({});
}

void PlayerFixture::EnterMap(const std::set<std::pair<int, int>>& walls,
                             const std::set<std::pair<int, int>>& doors, int x, int y) {
    testsupport::MapFileLayout layout;
    layout.width = layout.height = 200;
    layout.cell = [&](int cx, int cy) {
        TMapCell c;
        if (walls.count({cx, cy})) c.GroundTile = 0x8000;
        if (doors.count({cx, cy})) c.DoorFlags = 0x81;
        return c;
    };
    const std::string name = "play" + std::to_string(++mapCount_);
    testsupport::WriteMapFile(name, layout);
    game_->SendMsg(51, 0, x, y, 0, 0, 0, 0, name, 0);
    game_->SendMsg(50, 77, x, y, 4, 0, 0, 0, "", 0);
    me_ = g_MySelf;
    ASSERT_NE(me_, nullptr);
    me_->MsgQueue.clear();
    me_->Ability.HP = me_->Ability.MaxHP = 100;
    PathMap::GetInstance()->GetPointOver();
    // What entering the map sent is not the player's: it all arrived before
    // the marker written after it.
    sentBefore_ = Settle();
}

void PlayerFixture::TearDown() {
    game_->CleanAllObjects();
    // Removed actors are freed a minute after they leave, at most once a
    // minute: each test ends later than the last one's sweep.
    static int64_t sweepAt = 10'000'000;
    sweepAt += 200'000;
    clock_.set(sweepAt);
    GameScene::FreeActorList();
    me_ = nullptr;
    ResetPlayerGlobals();
    Certification = 0;
    NetFixture::TearDown();
}

namespace {

// The marker the fixture writes on the client's connection; no request of
// the client has this code and object.
constexpr int kMarkerCode = 0;
constexpr int kMarkerObject = 0x5E771E;

bool IsMarker(const testsupport::CapturedFrame& f) {
    return !f.keepAlive && f.header().MsgCode == kMarkerCode && f.header().Object == kMarkerObject;
}

std::vector<testsupport::CapturedFrame> Requests(testsupport::ScriptedServer& server, size_t from) {
    std::vector<testsupport::CapturedFrame> out;
    const auto all = server.frames();
    for (size_t i = from; i < all.size(); ++i)
        if (!all[i].keepAlive && !IsMarker(all[i])) out.push_back(all[i]);
    return out;
}

} // namespace

size_t PlayerFixture::Settle() {
    // Written as the client writes a request, but past its own numbering of
    // frames, so that the client's next request is numbered as before.
    const int number = ++markers_;
    const std::string marker =
        "#1" + ODClient::EncodeMessage(ODClient::MakeDefaultMsg(kMarkerCode, kMarkerObject, number, 0, 0, 0)) + "!";
    {
        std::lock_guard<std::mutex> lock(g_socketMutex);
        ODClient::GetInstance()->send(marker.c_str(), static_cast<int>(marker.size()));
    }
    size_t after = 0;
    const bool arrived = nettest::waitFor([&] {
        const auto all = server_.frames();
        for (size_t i = all.size(); i-- > 0;)
            if (IsMarker(all[i]) && all[i].header().P1 == number) {
                after = i + 1;
                return true;
            }
        return false;
    });
    EXPECT_TRUE(arrived) << "the server never read the marker";
    return after;
}

std::vector<testsupport::CapturedFrame> PlayerFixture::Requests(size_t n) {
    nettest::waitFor([&] { return ::Requests(server_, sentBefore_).size() >= n; }, testsupport::kRealTimeBoundMs);
    return ::Requests(server_, sentBefore_);
}

std::vector<testsupport::CapturedFrame> PlayerFixture::RequestsSoFar() {
    Settle();
    return ::Requests(server_, sentBefore_);
}

void PlayerFixture::Inject(const std::string& frame) { MsgProcessManager::GetInstance()->DecodeMessagePacket(frame); }

void PlayerFixture::Step() {
    me_->ProcMsg();
    ProcessActionMessages();
}

std::vector<int> PlayerFixture::QueuedCodes() const {
    std::vector<int> codes;
    for (const TChrMsg& m : me_->MsgQueue) codes.push_back(m.MsgCode);
    return codes;
}
