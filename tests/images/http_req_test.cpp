// The start-up HTTP requests against the local test server.
#include <gtest/gtest.h>

#include "core/SceneManager.h"
#include "core/ServerList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "frontend/LoginScene.h"
#include "images/HttpReq.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/WaitFor.h"

namespace {

using engine::HttpClient;

// Five non-blank lines each try a rule of the parser: \r\n, \n and \r all end a line, a line with
// a semicolon is dropped, and so is one with fewer than three filled pieces, such as "3|two
// pieces" or "||5|".
TEST(StartupHttpBodies, NoticeLines) {
    // A parser that splits at each 0x7C byte without regard to two-byte characters would cut this
    // title in half.
    const std::string gbkTitle = "\xD7\x7C\xB1\xEA"; // second byte of the first character is "|"
    auto list = ParseNoticeList("1|" + gbkTitle + "|text one\r\n"
                                "2|skipped;|for its semicolon\r\n"
                                "3|two pieces\n"
                                "x4||title|body|extra\r"
                                "||5|\r\n\r\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Number, 1);
    EXPECT_EQ(list[0]->Title, gbkTitle);
    EXPECT_EQ(list[0]->Text, "text one");
    // "x4||title|body|extra" gives x4, title, body and extra, because the empty piece is left out.
    // The first is not a number and reads as 0; the fourth is ignored.
    EXPECT_EQ(list[1]->Number, 0);
    EXPECT_EQ(list[1]->Title, "title");
    EXPECT_EQ(list[1]->Text, "body");
    EXPECT_EQ(ParseNameList("ann\r\n\r\nbob\rcid\n"), (std::vector<std::string>{"ann", "bob", "cid"}));
}

class StartupHttp : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Only the private folder: the loading layer made below must find no
        // configuration of its own (and so start no requests), wherever the
        // test runs from.
        engine::FileUtils::getInstance().setSearchPaths({dataDir_});
        ASSERT_TRUE(server_.start());
        // Neither the loading layer (configuration, worker) nor the login
        // layer (server-list request on entry) may act on its own here: an
        // earlier test of this process may have left the scene on either.
        SceneManager::GetInstance()->changeSceneEx(SCENE_CHRSEL, 0);
        SceneManager::GetInstance()->initScene();
        // These values outlive a test. A leftover server list would spoil the check for an empty
        // one, and a leftover NamelistURL would add a request to the counts.
        SceneManager::GetInstance()->getLoginLayer()->SetServerListData("");
        NamelistURL.clear();
        g_NameList.clear();
        g_GaoggList.clear();
    }
    // Runs in the reverse order of SetUp: the client is shut down while the server still runs, and
    // the base fixture goes last.
    void TearDown() override {
        HttpClient::getInstance()->shutdown();
        server_.stop();
        EngineFixture::TearDown();
    }
    // Waits until the server has seen `n` requests and every completion has run.
    bool settle(size_t n) {
        // The count alone can be reached before the answer is handled, and an idle client alone
        // may not have started yet, so both are required. More than n requests also pass, which is
        // why tests check exact counts themselves. After success the comma expression runs one
        // more frame and yields true; after a time-out it is skipped.
        return testsupport::waitFor(
            [&] { return server_.requestCount() >= n && HttpClient::getInstance()->pendingRequests() == 0; },
            [this] { frame(); }) &&
               (frame(), true);
    }
    testsupport::HttpTestServer server_;
};

TEST_F(StartupHttp, ServerListGoesToTheLoginLayerThenTheNamesAreFetched) {
    server_.setFile("/list.txt", "server list body|1");
    server_.setFile("/names.txt", "ann\r\n\r\nbob\r\n");
    NamelistURL = server_.url("/names.txt");
    HttpReq::GetInstance()->HttpGetRequest(server_.url("/list.txt"));
    // The timeouts are settings of the shared client, so they are read before a frame can run the
    // follow-up request, which changes them to 150 and 300.
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 250);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 500);
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(SceneManager::GetInstance()->getLoginLayer()->GetServerListData(), "server list body|1");
    EXPECT_EQ(g_NameList, (std::vector<std::string>{"ann", "bob"}));
    auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].path, "/names.txt");
    EXPECT_EQ(reqs[1].header("Range"), "");
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 150);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 300);
}

TEST_F(StartupHttp, FailedServerListStillAsksForNamesButNotWithoutAnAddress) {
    server_.setStatus("/list.txt", 500);
    HttpReq::GetInstance()->HttpGetRequest(server_.url("/list.txt"));
    ASSERT_TRUE(settle(1));
    // Gives a late follow-up or retry time to show up in the count.
    advance(5000, 100);
    EXPECT_EQ(server_.requestCount(), 1u); // no name-list address: nothing more
    EXPECT_EQ(SceneManager::GetInstance()->getLoginLayer()->GetServerListData(), "");
}

TEST_F(StartupHttp, FailingNameListIsRetriedAFewTimesWithAPause) {
    server_.setStatus("/names.txt", 404);
    NamelistURL = server_.url("/names.txt");
    HttpReq::GetInstance()->HttpGetRequest1(NamelistURL);
    ASSERT_TRUE(settle(1));
    // Brackets the pause: 2000 after a failure there is no new request, and 1100 later there is
    // one. With retry = 1 the count goes from 1 to 2. Settling at the end of the round lets the
    // next pause start from a handled failure.
    for (int retry = 1; retry <= HttpReq::NAME_LIST_RETRIES; ++retry) {
        advance(2000, 100);
        EXPECT_EQ(server_.requestCount(), size_t(retry)) << "retried before the pause";
        advance(1100, 100);
        ASSERT_TRUE(settle(size_t(retry) + 1));
    }
    advance(10000, 100);
    EXPECT_EQ(server_.requestCount(), size_t(HttpReq::NAME_LIST_RETRIES) + 1);
    EXPECT_TRUE(g_NameList.empty());
}

TEST_F(StartupHttp, NoticesReplaceTheListOnSuccessOnly) {
    server_.setFile("/notice.txt", "7|Title|Body\r\n8|;|x\r\n");
    HttpReq::GetInstance()->HttpGetRequest3(server_.url("/notice.txt"));
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 150);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 500);
    ASSERT_TRUE(settle(1));
    ASSERT_EQ(g_GaoggList.size(), 1u);
    // Holding the old entry keeps its address in use, so the pointer comparison at the end cannot
    // be met by a new entry made from the same text.
    std::shared_ptr<TGaoggInfo> kept = g_GaoggList[0];
    EXPECT_EQ(kept->Number, 7);
    server_.setStatus("/notice.txt", 404);
    HttpReq::GetInstance()->HttpGetRequest3(server_.url("/notice.txt"));
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(g_GaoggList.size(), 1u);
    EXPECT_EQ(g_GaoggList[0], kept);
}

} // namespace
