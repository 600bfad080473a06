/*
 * Fetches the server list, the name list and the notices over HTTP and passes them to the login
 * scene or into the two global lists. The completion of the server list, good or bad, starts the
 * name list request when NamelistURL is set. A failed name list is asked for again from a timer,
 * while a failed notice request is only logged and reported to the login scene. The requests share
 * one HttpClient and one HttpReq object, which is never deleted.
 */
#include "images/HttpReq.h"

#include "core/ServerList.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "frontend/LoginScene.h"

std::vector<std::string> g_NameList;
std::vector<std::shared_ptr<TGaoggInfo>> g_GaoggList;

namespace {

const char* const kTag = "type get";
const char* const kRetryKey = "namelist_retry";

void get(const std::string& url, int connectTimeout, int readTimeout,
         void (HttpReq::*completion)(engine::HttpClient*, engine::HttpResponse*)) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // The timeouts are set on the shared client, not on the request, so they are set again before
    // each send.
    client->setTimeoutForConnect(connectTimeout);
    client->setTimeoutForRead(readTimeout);
    engine::HttpRequest request;
    request.url = url;
    request.tag = kTag;
    request.callback = [completion](engine::HttpClient* c, engine::HttpResponse* r) {
        (HttpReq::GetInstance()->*completion)(c, r);
    };
    client->send(std::move(request));
}

std::string bodyOf(const engine::HttpResponse* r) { return std::string(r->data.begin(), r->data.end()); }

} // namespace

std::vector<std::string> ParseNameList(const std::string& body) { return SplitLines(body); }

std::vector<std::shared_ptr<TGaoggInfo>> ParseNoticeList(const std::string& body) {
    std::vector<std::shared_ptr<TGaoggInfo>> out;
    for (const std::string& line : SplitLines(body)) {
        // A semicolon anywhere drops the line, as do fewer than three fields; in 4|A|B|C the
        // fourth field is ignored.
        if (line.find(';') != std::string::npos) continue;
        auto pieces = SplitString(line, "|", true);
        if (pieces.size() < 3) continue;
        auto info = std::make_shared<TGaoggInfo>();
        info->Number = LeadingInt(pieces[0]);
        info->Title = pieces[1];
        info->Text = pieces[2];
        out.push_back(std::move(info));
    }
    return out;
}

HttpReq* HttpReq::GetInstance() {
    static HttpReq* instance = new HttpReq();
    return instance;
}

void HttpReq::HttpGetRequest(std::string url) { get(url, 250, 500, &HttpReq::complete); }

void HttpReq::HttpGetRequest1(std::string url) {
    // A fresh call restores the full count and cancels a waiting retry, whose timer would
    // otherwise send a second request beside this one. The retries themselves go through
    // SendNameListRequest, which leaves the count alone; sent through here they would never run
    // out.
    nameListRetriesLeft_ = NAME_LIST_RETRIES;
    engine::Director::getInstance().getScheduler().unschedule(kRetryKey, this);
    SendNameListRequest(url);
}

void HttpReq::SendNameListRequest(const std::string& url) { get(url, 150, 300, &HttpReq::complete1); }

void HttpReq::HttpGetRequest3(std::string url) { get(url, 150, 500, &HttpReq::complete3); }

void HttpReq::complete(engine::HttpClient*, engine::HttpResponse* response) {
    if (response && response->succeed) {
        if (LoginScene* login = SceneManager::GetInstance()->getLoginLayer())
            login->SetServerListData(bodyOf(response));
    } else {
        engine::log("server list request failed");
        if (LoginScene* login = SceneManager::GetInstance()->getLoginLayer()) login->ServerListRequestFailed();
    }
    // Read after SetServerListData has returned, so a URL set during that call would already be
    // used.
    if (!NamelistURL.empty()) HttpGetRequest1(NamelistURL);
}

void HttpReq::complete1(engine::HttpClient*, engine::HttpResponse* response) {
    if (response && response->succeed) {
        g_NameList = ParseNameList(bodyOf(response));
        return;
    }
    if (NamelistURL.empty()) return;
    // With 5 retries at most six requests go out: the first, then one for each step of the counter
    // from 5 down to 0.
    if (nameListRetriesLeft_ <= 0) {
        engine::log("name list request failed; giving up");
        return;
    }
    --nameListRetriesLeft_;
    // Try again after a pause rather than at once.
    engine::Director::getInstance().getScheduler().scheduleOnce(
        [this](float) {
            // The URL is read anew when the timer fires; if it has been emptied meanwhile, the
            // retries end here.
            if (!NamelistURL.empty()) SendNameListRequest(NamelistURL);
        },
        this, NAME_LIST_RETRY_PAUSE, kRetryKey);
}

void HttpReq::complete3(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->succeed) {
        engine::log("notice request failed");
        if (LoginScene* login = SceneManager::GetInstance()->getLoginLayer()) login->NoticeRequestFailed();
        return;
    }
    // Replaces the whole list, even by an empty one when no line parses; a failed request leaves
    // the previous list in place.
    g_GaoggList = ParseNoticeList(bodyOf(response));
}
