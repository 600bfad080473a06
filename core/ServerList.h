#pragma once
// Start-up text tables: the addresses of ServerList.txt and the inscription
// table of Inscriptions.txt (both GBK text among the resources).
#include <cstdint>
#include <string>
#include <vector>

// Set only by xmlManager::ReadServerList.
extern std::string SERVER_URL_LIST;
extern std::string NamelistURL;
extern std::string Notice;
extern std::string WebUrl;

// What SERVER_URL_LIST holds when the file gives no server-list address.
extern const char* const SERVER_LIST_LINK_ERROR;

struct TInscriptionInfo {
    int32_t Id = 0;
    int32_t IconId = 0;
    std::string Text1;
    std::string Text2;
};

extern std::vector<TInscriptionInfo> g_InscriptionsList;

// Parsers over a text already read (used by the readers; open to tests and fuzzing).
// Applies ServerList.txt lines to the address globals. Returns whether a
// "ServerList" line was found.
bool ApplyServerListText(const std::string& text);
std::vector<TInscriptionInfo> ParseInscriptions(const std::string& text);
