// The loading layer: configuration read on the main thread, then the worker
// shows its status texts in order and moves on to the login layer, which
// asks for the server list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AppDelegate.h"
#include "core/SceneManager.h"
#include "core/ServerList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Label.h"
#include "frontend/LoadingScene.h"
#include "frontend/LoginScene.h"
#include "images/HttpReq.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/ResourcePaths.h"
#include "support/WaitFor.h"
#include "support/ZipBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

// Records every status text the worker shows.
class RecordingLoadingScene : public LoadingScene {
public:
    // The base class runs first, so the real label changes before the text is recorded. A text
    // repeated in a row is kept once, which lets tests compare the whole list however often the
    // worker shows the same text. A text that returns after a different one is recorded again.
    void ShowStatusText(const std::string& utf8) override {
        LoadingScene::ShowStatusText(utf8);
        if (texts.empty() || texts.back() != utf8) texts.push_back(utf8);
    }
    std::vector<std::string> texts;
};

using Texts = std::vector<std::string>;

// A resource root of the test's own with its res/config/ServerList.txt.
class StartupConfigTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root_ = testsupport::makeTempDir("halcyra-root-");
        // The test's own configuration first; the layouts and pictures of
        // the repository behind it (the layers are built once per process).
        testsupport::useClientSearchPaths(dataDir_);
        // Read after useClientSearchPaths, so the client's paths are already in the list and root_
        // can go in front of them. The first path that holds a file wins, so the test's
        // ServerList.txt hides one further back.
        std::vector<std::string> paths = engine::FileUtils::getInstance().getSearchPaths();
        paths.insert(paths.begin(), root_);
        engine::FileUtils::getInstance().setSearchPaths(paths);
        // These globals outlive a test. Values left from an earlier one would let a wait or a
        // comparison pass without the layer having read anything.
        SERVER_URL_LIST.clear();
        Notice.clear();
        NamelistURL.clear();
        g_GaoggList.clear();
        // A former test may have ended on the login layer. Starting from SCENE_LOADING makes
        // atLogin() false until this test's own worker moves on.
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
    }
    // The HTTP client is shut down while the fixture is still whole, and the search paths stop
    // naming root_ before its directory is removed.
    void TearDown() override {
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        engine::HttpClient::getInstance()->shutdown();
        engine::FileUtils::getInstance().setSearchPaths({});
        testsupport::removeTree(root_);
        EngineFixture::TearDown();
    }
    // The ASSERT macros return from this helper alone, so after a failure here the calling test
    // still goes on. root_ is joined without a slash and therefore has to end in one.
    void writeServerList(const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::createDirectory(root_ + "res/config"));
        ASSERT_TRUE(engine::FileUtils::writeStringToFile(text, root_ + "res/config/ServerList.txt"));
    }
    std::string root_;
};

// Works with a layer of its own rather than the one SceneManager holds. Since layer_ keeps a
// reference, its texts and work state can still be read after the login layer has taken over.
class LoadingSceneTest : public StartupConfigTest {
protected:
    void SetUp() override {
        StartupConfigTest::SetUp();
        layer_ = engine::make<RecordingLoadingScene>();
        // Set before a test adds the layer to the scene, so the whole run uses the short step.
        layer_->SetWorkerStepMs(1);
    }
    void TearDown() override {
        scene()->removeChild(layer_.get()); // stops the worker
        layer_.reset();
        StartupConfigTest::TearDown();
    }
    // Shows the layer and runs frames until `done` or the bounded wait ends.
    bool showAndWait(const std::function<bool()>& done) {
        // Adding the layer is what starts it; frame() then runs between the checks of the
        // condition. The result is false when the time runs out, so callers wrap it in
        // ASSERT_TRUE.
        scene()->addChild(layer_.get());
        return testsupport::waitFor(done, [this] { frame(); });
    }
    bool atLogin() const { return SceneManager::GetInstance()->getSceneType() == SCENE_LOGIN; }

    engine::RefPtr<RecordingLoadingScene> layer_;
};

// No frame is run here, so the checks see the layer just as entering the scene left it, before its
// timed start.
TEST_F(LoadingSceneTest, ShowsItsBackgroundWithTheBarPutAway) {
    writeServerList("ServerList=http://127.0.0.1:1/list.txt\r\n");
    scene()->addChild(layer_.get());
    ASSERT_NE(layer_->GetBackground(), nullptr);
    EXPECT_EQ(layer_->GetBackground()->getContentSize().width, 1280);
    EXPECT_EQ(layer_->GetBackground()->getContentSize().height, 720);
    EXPECT_EQ(layer_->GetBackground()->getLocalZOrder(), 1);
    EXPECT_FALSE(layer_->GetBarFrame()->isVisible());
    EXPECT_FALSE(layer_->GetProgressBar()->isVisible());
    EXPECT_EQ(layer_->GetProgressBar()->getPercent(), 0);
    EXPECT_EQ(layer_->GetStatusLabel()->getPosition().y, 50);
}

// Once the layer has left, its background keeps only the picture file's
// bytes (no pixels, no renderer copy) and shows the same picture when the
// layer comes back.
TEST_F(LoadingSceneTest, ItsBackgroundLetsItsCopiesGoWhenTheLayerLeaves) {
    writeServerList("ServerList=http://127.0.0.1:1/list.txt\r\n");
    scene()->addChild(layer_.get());
    auto* bg = dynamic_cast<engine::ui::Scale9Sprite*>(layer_->GetBackground());
    ASSERT_NE(bg, nullptr);
    engine::Texture2D* picture = bg->getTexture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->canDecodeAgain());
    const engine::Color4B shown = picture->getPixel(640, 360); // decodes the pixels
    // True here means that there are decoded pixels to give back. Without this check, the false
    // expected after the removal could also come from a picture that had not been decoded at all.
    ASSERT_TRUE(picture->canReleasePixels());
    scene()->removeChild(layer_.get());
    EXPECT_FALSE(picture->canReleasePixels()) << "pixels still held";
    EXPECT_EQ(picture->getBackendData(), nullptr);
    scene()->addChild(layer_.get());
    // The centre pixel of the 1280 x 720 picture is read a second time, which needs a fresh decode
    // from the kept file bytes.
    const engine::Color4B again = picture->getPixel(640, 360);
    EXPECT_EQ(std::vector<int>({again.r, again.g, again.b, again.a}),
              std::vector<int>({shown.r, shown.g, shown.b, shown.a}));
}

TEST_F(LoadingSceneTest, TheResourceArchiveUnpacksWithItsProgressAndMarker) {
    ASSERT_TRUE(engine::FileUtils::createDirectory(dataDir_ + "res"));
    // The archive lies under dataDir_, not root_, and its entries unpack relative to dataDir_:
    // map/b.txt ends up as dataDir_ + "map/b.txt".
    ASSERT_TRUE(testsupport::writeZip(dataDir_ + "res/res.zip", {{"data/a.txt", "alpha"}, {"map/b.txt", "beta"}}));
    writeServerList("WebUrl=http://127.0.0.1:1/\r\n"); // the worker stays put
    scene()->addChild(layer_.get());
    // False before the start, so the wait below ends because of this unpacking and not because of
    // a marker that was already there.
    EXPECT_FALSE(layer_->CheckZipComplete());
    layer_->LoadingResources();
    EXPECT_TRUE(layer_->GetProgressBar()->isVisible());
    EXPECT_TRUE(layer_->GetBarFrame()->isVisible());
    ASSERT_TRUE(testsupport::waitFor([&] { return layer_->CheckZipComplete(); }, [this] { frame(100); }));
    // The marker can be there before the bar has caught up, so two more frames of 100 ms run
    // before the percentage is read.
    advance(200, 100);
    EXPECT_EQ(layer_->GetProgressBar()->getPercent(), 100);
    // Searched for rather than compared as a full list, because the percentages shown on the way
    // depend on timing.
    EXPECT_NE(std::find(layer_->texts.begin(), layer_->texts.end(), "正在释放压缩包资源文件(100%)"), layer_->texts.end());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "map/b.txt"), "beta");
}

TEST_F(LoadingSceneTest, StartsNothingBeforeATenthOfASecond) {
    writeServerList("ServerList=http://127.0.0.1:1/list.txt\r\n");
    scene()->addChild(layer_.get());
    EXPECT_EQ(layer_->GetStatusLabel()->getString(), "");
    // Six frames of 16 ms make 96 ms, just short of the tenth of a second. The seventh brings 112
    // ms, and by its end the configuration has been read.
    advance(96, 16);
    EXPECT_TRUE(SERVER_URL_LIST.empty());
    advance(16, 16);
    EXPECT_EQ(SERVER_URL_LIST, "http://127.0.0.1:1/list.txt");
}

TEST_F(LoadingSceneTest, WithoutANoticeAddressTheLoginLayerFollowsTheLoadedText) {
    writeServerList("ServerList=http://127.0.0.1:1/list.txt\r\n");
    ASSERT_TRUE(showAndWait([&] { return atLogin(); }));
    EXPECT_EQ(layer_->texts, (Texts{"服务器列表配置信息加载完成...", "正在进入游戏..."}));
    EXPECT_EQ(layer_->GetWorkState(), LoadingScene::kDone);
    // With no Notice line there is no address to ask, so no request may be waiting and the notice
    // list stays empty.
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingRequests(), 0u);
    EXPECT_TRUE(g_GaoggList.empty());
}

TEST_F(LoadingSceneTest, TheNoticesAreAskedForBeforeTheLoginLayer) {
    testsupport::HttpTestServer server;
    ASSERT_TRUE(server.start());
    server.setFile("/notice.txt", "1|title|text\r\n");
    writeServerList("ServerList=http://127.0.0.1:1/list.txt\r\nNotice=" + server.url("/notice.txt") + "\r\n");
    // The worker does not wait for the notice reply, so the login layer may come before it. Both
    // conditions are needed before the results are checked.
    ASSERT_TRUE(showAndWait([&] { return atLogin() && !g_GaoggList.empty(); }));
    EXPECT_EQ(layer_->texts, (Texts{"服务器列表配置信息加载完成...", "加载游戏公告信息...", "正在进入游戏..."}));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/notice.txt");
    // The server is a local object and is destroyed before TearDown runs, so the client is stopped
    // here while the server still exists.
    engine::HttpClient::getInstance()->shutdown();
}

TEST_F(LoadingSceneTest, AConfigurationWithoutAServerListStaysOnTheError) {
    writeServerList("WebUrl=http://127.0.0.1:1/\r\n");
    ASSERT_TRUE(showAndWait([&] { return layer_->GetStatusLabel()->getString() == "Server list link error!"; }));
    // Another half second of frames gives the worker time to move on if it were going to. An error
    // text shown again in that time still counts as one entry.
    advance(500, 16);
    EXPECT_EQ(layer_->texts, Texts{"Server list link error!"});
    EXPECT_EQ(layer_->GetWorkState(), LoadingScene::kWaitServerList);
    EXPECT_FALSE(atLogin());
}

// Built on StartupConfigTest directly, because here AppDelegate and SceneManager supply the layers
// and no recording layer may stand in the scene.
TEST_F(StartupConfigTest, TheStartReachesTheLoginLayerWithTheServerList) {
    testsupport::HttpTestServer server;
    ASSERT_TRUE(server.start());
    server.setFile("/list.txt", "server rows");
    writeServerList("ServerList=" + server.url("/list.txt") + "\r\n");
    AppDelegate app(root_ + "res");
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    SceneManager* sm = SceneManager::GetInstance();
    sm->getLoadingLayer()->SetWorkerStepMs(1);

    // The layers outlive this test: a list kept from an earlier start in the
    // same process must not pass for this one.
    LoginScene* login = sm->getLoginLayer();
    login->SetServerListData("");
    ASSERT_TRUE(testsupport::waitFor([&] { return login->GetServerListData() == "server rows"; }, [this] { frame(); }));
    EXPECT_EQ(sm->getSceneType(), SCENE_LOGIN);
    // One child means that the loading layer was taken out when the login layer came in, not
    // merely covered by it.
    ASSERT_EQ(scene()->getChildren().size(), 1u);
    EXPECT_EQ(scene()->getChildren()[0].get(), login);
    engine::HttpClient::getInstance()->shutdown();
}

// Needs no fixture: the instance is created without a scene, and having no parent shows that it
// was not added to one.
TEST(LoadingSceneInstance, TheDownloadServiceIsItsOwnNeverShownLayer) {
    LoadingScene* service = LoadingScene::GetInstance();
    EXPECT_EQ(service, LoadingScene::GetInstance());
    EXPECT_EQ(service->getName(), "LoadingScene");
    EXPECT_EQ(service->getParent(), nullptr);
    EXPECT_FALSE(service->DownloadBusy);
}

} // namespace
