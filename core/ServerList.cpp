/*
 * Reads the start-up text tables into globals. ReadServerList and ReadText fetch the files, while
 * ApplyServerListText and ParseInscriptions do the line work on text alone. Although the readers
 * are xmlManager methods, their results land in the globals, not in members.
 */
#include "core/ServerList.h"

#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

std::string SERVER_URL_LIST;
std::string NamelistURL;
std::string Notice;
std::string WebUrl;
const char* const SERVER_LIST_LINK_ERROR = "Server list link error!";
std::vector<TInscriptionInfo> g_InscriptionsList;

namespace {

std::string trimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Blanks may stand before the semicolon. A blank line is no comment; the caller drops it for want
// of a "=".
bool isComment(const std::string& line) {
    size_t b = line.find_first_not_of(" \t");
    return b != std::string::npos && line[b] == ';';
}

} // namespace

bool ApplyServerListText(const std::string& text) {
    bool sawServerList = false;
    for (const std::string& line : SplitLines(text)) {
        if (isComment(line)) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The key is what stands before the first "="; the value all after it.
        std::string key = trimBlanks(line.substr(0, eq));
        // Only the key is trimmed: "Notice = a=b" gives the key "Notice" and the value " a=b",
        // leading blank included.
        std::string value = line.substr(eq + 1);
        // An empty value leaves the global as it was, and "ServerList=" does not count as an
        // address found.
        if (value.empty()) continue;
        if (key == "ServerList") {
            // Of several ServerList lines the last one stands.
            SERVER_URL_LIST = value;
            sawServerList = true;
        } else if (key == "NameList") {
            NamelistURL = value;
        } else if (key == "Notice") {
            Notice = value;
        } else if (key == "WebUrl") {
            WebUrl = value;
        } // "GoodsUrl" and anything else: ignored
    }
    return sawServerList;
}

bool xmlManager::ReadServerList() {
    std::string text = engine::FileUtils::getInstance().getStringFromFile("res/config/ServerList.txt");
    // Other addresses the text did give, such as Notice, are kept even when the error is set.
    if (SplitLines(text).empty() || !ApplyServerListText(text)) {
        // Without an address the loading screen would wait for ever: show the error instead.
        engine::log("res/config/ServerList.txt gives no ServerList address");
        SERVER_URL_LIST = SERVER_LIST_LINK_ERROR;
    }
    // Also true after the error text was set; to detect that case, compare SERVER_URL_LIST with
    // SERVER_LIST_LINK_ERROR.
    return !SERVER_URL_LIST.empty();
}

std::vector<TInscriptionInfo> ParseInscriptions(const std::string& text) {
    std::vector<TInscriptionInfo> out;
    for (const std::string& line : SplitLines(text)) {
        if (line[0] == ';') continue;
        auto f = SplitString(line, "|", true);
        // Exactly four fields make a record: "5|12|a|b" gives Id 5, IconId 12 and the texts "a"
        // and "b", while "5|12|a" is skipped.
        if (f.size() != 4) continue;
        out.push_back({LeadingInt(f[0]), LeadingInt(f[1]), f[2], f[3]});
    }
    return out;
}

void xmlManager::ReadText(const std::string& /*unused*/) {
    std::string text = engine::FileUtils::getInstance().getStringFromFile("res/config/Inscriptions.txt");
    // An empty text keeps the table already loaded; any other text replaces it whole, even when no
    // line of it parses.
    if (text.empty()) return;
    g_InscriptionsList = ParseInscriptions(text);
}
