/*
 * Checks web addresses and sets up libcurl transfers for them. The check looks at the text alone
 * and looks up no host; the transfer options hold libcurl to the same two schemes.
 */
#include "engine/platform/WebAddress.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {
// The prefix must be in lower case, since only the characters of s are folded.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
} // namespace

bool isWebAddress(const std::string& url) {
    size_t hostAt;
    if (startsWithNoCase(url, "http://"))
        hostAt = 7;
    else if (startsWithNoCase(url, "https://"))
        hostAt = 8;
    else
        return false;
    if (hostAt >= url.size() || url[hostAt] == '/' || url[hostAt] == '?' || url[hostAt] == '#') return false;
    // Read as unsigned, bytes from 0x80 up (UTF-8 text) pass; as negative chars they would fall
    // below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string loggableAddress(const std::string& url) {
    std::string out = url.substr(0, 200);
    for (auto& c : out)
        if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
    if (url.size() > 200) out += "...";
    return out;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void applyTransferOptions(CURL* easy, const std::string& url, long connectSeconds, long readSeconds) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which does not work with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectSeconds > 0 ? connectSeconds : 0L);
    if (readSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, readSeconds);
    }
}

} // namespace engine
