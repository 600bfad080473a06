// The play scene drawn by the software renderer: a generated map with a few
// actors, saved as "screens/play_scene.png" beside the test program. The
// picture is not compared pixel by pixel: it must not be blank, and each
// actor's name must leave bright pixels where its label stands.
#include <gtest/gtest.h>

#include <memory>

#include "RenderFixture.h"
#include "core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "images/AsyncLoader.h"
#include "messages/MessagesFixture.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "support/MapFileWriter.h"
#include "support/PskBuilder.h"
#include "scene/DynamicTexture.h"
#include "scene/SceneGlobals.h"
#include "support/ResourcePaths.h"
#include "support/SoftScreen.h"
#include "support/WaitFor.h"

namespace {

class PlaySceneScreenshot : public testsupport::SoftScreen<RenderFixture> {
protected:
    // Pixels brighter than the darkest tile inside a world rectangle (y up).
    int BrightPixels(const engine::Rect& world) const {
        return countPixels(world, [](const engine::Color4B& c) { return c.r > 230 && c.g > 230 && c.b > 230; });
    }
};

} // namespace

TEST_F(PlaySceneScreenshot, MapActorsAndNamesAreDrawn) {
    MakeMap(
        [](int x, int y) {
            TMapCell c = GroundCell(x, y);
            if ((x * 7 + y * 3) % 11 == 0) c.ObjectTile = kObjTall + 1;
            return c;
        },
        30, 20, "shot");
    own_->Name = "Hero";
    own_->NameColor = 255;
    struct Placed {
        int id, x, y;
        const char* name;
    };
    const Placed others[] = {{2, 27, 18, "Alpha"}, {3, 34, 22, "Beta"}, {4, 31, 16, "Gamma"}};
    std::vector<BodyActor*> actors = {own_};
    for (const Placed& p : others) {
        BodyActor* a = AddActor(p.id, p.x, p.y, 30, 50);
        a->Name = p.name;
        a->NameColor = 255;
        actors.push_back(a);
    }
    Settle();
    RenderFrame();
    RenderFrame();
    save("play_scene.png");

    // Not blank: the ground tiles cover the view.
    int lit = 0;
    for (int y = 0; y < 720; y += 16)
        for (int x = 0; x < 1280; x += 16) {
            const engine::Color4B c = soft_->getPixel(x, y);
            lit += c.r + c.g + c.b > 0;
        }
    EXPECT_GT(lit, 80 * 45 / 2);

    // Each name label: white text centred under the actor's head point.
    for (BodyActor* a : actors) {
        SCOPED_TRACE(a->Name);
        engine::Label* label = game_->m_StringList.Find(std::to_string(a->ObjectId));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible());
        const engine::Rect box = label->getWorldBoundingBox();
        EXPECT_GT(box.size.width, 5);
        // Where the scene puts it: top centre at the head point + 22 (top-down) of the moved layers.
        const engine::Vec2 expect = game_->m_pDynamicTexture->GetStringLayer()->convertToWorldSpace(
            engine::Vec2(float(a->ScreenX), float(720 - (a->ScreenY + 22))));
        EXPECT_NEAR(box.getMidX(), expect.x, 2);
        EXPECT_NEAR(box.getMaxY(), expect.y, 2);
        EXPECT_GT(BrightPixels(box), 10);
    }
}

namespace {

std::string Header(int code, int object, int p1, int p2, int p3) {
    return ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, 0));
}

} // namespace

// The same picture reached the way the game reaches it: the server's map,
// logon, name and actor messages through the dispatch, human actors drawn
// from their library by the play step.
TEST_F(PlaySceneScreenshot, APlaySceneMadeByServerMessagesShowsItsMapActorsAndNames) {
    testsupport::PskBuilder hum;
    for (int i = 0; i < 600; ++i) hum.NoisePicture(24, 48, -12, -40);
    ASSERT_TRUE(hum.WriteTo(dataDir_ + "data/hum.psk"));
    testsupport::WriteMapFile("road", {60, 60, 12, GroundCell});
    game_->ActorList.clear();
    g_MySelf = nullptr;
    auto deliver = [](const std::string& frame) { MsgProcessManager::GetInstance()->DecodeMessagePacket(frame); };
    messagestest::ActorRecord own, other;
    other.Level = 12;
    other.HP = other.MaxHP = 40;
    deliver(Header(51, 0, 30, 20, 4) + ODClient::EncodeString("road"));
    deliver(Header(50, 1, 30, 20, 4) + ODClient::EncodeBuffer(&own, sizeof own));
    deliver(Header(42, 1, 255, 0, 0) + ODClient::EncodeString("Hero"));
    deliver(Header(10, 2, 27, 18, 4) + ODClient::EncodeBuffer(&other, sizeof other) + ODClient::EncodeString("Alpha/255"));
    deliver(Header(10, 3, 34, 22, 4) + ODClient::EncodeBuffer(&other, sizeof other) + ODClient::EncodeString("Beta/255"));
    ASSERT_NE(g_MySelf, nullptr);
    ASSERT_EQ(SceneManager::GetInstance()->getSceneType(), SCENE_GAME);
    ASSERT_NE(game_->FindActor(2), nullptr);
    ASSERT_NE(game_->FindActor(3), nullptr);
    // Frames of the play layer until every picture has arrived.
    for (int i = 0; i < 12; ++i) {
        frame(16);
        ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    }
    frame(16);
    save("play_scene_from_messages.png");

    const engine::Color4B ground = soft_->getPixel(8, 8);
    for (int id : {1, 2, 3}) {
        TActor* a = game_->FindActor(id);
        ASSERT_NE(a, nullptr);
        SCOPED_TRACE(a->Name);
        EXPECT_TRUE(a->Visible);
        engine::Label* label = game_->m_StringList.Find(std::to_string(id));
        ASSERT_NE(label, nullptr);
        EXPECT_GT(BrightPixels(label->getWorldBoundingBox()), 10);
        // The body: pixels other than the ground around the actor's head point.
        const engine::Vec2 head = game_->GetEffectLayer()->convertToWorldSpace(
            engine::Vec2(float(a->ScreenX), float(720 - a->ScreenY)));
        int body = 0;
        for (int y = int(head.y) - 60; y < int(head.y) + 60; ++y)
            for (int x = int(head.x) - 40; x < int(head.x) + 40; ++x) {
                if (x < 0 || y < 0 || x >= 1280 || y >= 720) continue;
                const engine::Color4B c = soft_->getPixel(x, 720 - 1 - y);
                body += c.r != ground.r || c.g != ground.g || c.b != ground.b;
            }
        EXPECT_GT(body, 200);
    }
}
