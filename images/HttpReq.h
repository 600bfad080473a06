#pragma once
// The three small documents fetched over HTTP at start-up: the server list,
// the random character names and the notices. Completions run on the main
// thread.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
struct HttpResponse;
} // namespace engine

struct TGaoggInfo {
    int Number = 0;
    std::string Title; // GBK
    std::string Text;  // GBK
};

extern std::vector<std::string> g_NameList;
extern std::vector<std::shared_ptr<TGaoggInfo>> g_GaoggList;

// The body parsers (open to tests and fuzzing).
std::vector<std::string> ParseNameList(const std::string& body);
std::vector<std::shared_ptr<TGaoggInfo>> ParseNoticeList(const std::string& body);

class HttpReq {
public:
    // A failed name-list request is tried again this many times, after a pause.
    static constexpr int NAME_LIST_RETRIES = 5;
    static constexpr float NAME_LIST_RETRY_PAUSE = 3.0f;

    static HttpReq* GetInstance();

    void Init() {}
    void HttpPostRequest(std::string, std::string) {}

    void HttpGetRequest(std::string url);  // server list
    void HttpGetRequest1(std::string url); // name list
    void HttpGetRequest3(std::string url); // notice list

    void complete(engine::HttpClient* client, engine::HttpResponse* response);
    void complete1(engine::HttpClient* client, engine::HttpResponse* response);
    void complete3(engine::HttpClient* client, engine::HttpResponse* response);

private:
    HttpReq() = default;
    void SendNameListRequest(const std::string& url);

    int nameListRetriesLeft_ = NAME_LIST_RETRIES;
};
