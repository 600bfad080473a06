// Per-character friend list.
#include <tinyxml2.h>

#include "core/xmlManager.h"

using namespace xmlattr;
using tinyxml2::XMLElement;

bool xmlManager::Read_haoyou(const std::string& name) {
    return ReadRecords(
        ObtainText(name, "config/Friends.xml"), "AP", [this] { FriendMap.clear(); },
        [this](const XMLElement* e) {
            // The fields are filled by position, so this order has to stay that of the HaoYou
            // members; Save_haoyou relies on it too.
            HaoYou h{Gbk(e, "name"), Gbk(e, "job"), Gbk(e, "guid"), Gbk(e, "level")};
            FriendMap.emplace(h.name, std::move(h));
        });
}

bool xmlManager::Write_haoyou(const std::string& name) {
    tinyxml2::XMLDocument doc;
    XMLElement* root = NewConfigRoot(doc);
    for (auto& [key, h] : FriendMap) {
        XMLElement* e = doc.NewElement("AP");
        SetGbk(e, "name", h.name);
        SetGbk(e, "job", h.job);
        SetGbk(e, "guid", h.guid);
        SetGbk(e, "level", h.level);
        root->InsertEndChild(e);
    }
    return SaveDocument(doc, name, "savePath:  %s");
}

void xmlManager::Save_haoyou(const std::string& name, const std::string& job, const std::string& guid,
                             const std::string& level) {
    // An entry already stored under this name stays as it was: a new job or level needs
    // Save_delete first. The change is in memory until Write_haoyou runs.
    FriendMap.emplace(name, HaoYou{name, job, guid, level});
}

// A name that is not in the list is no error; nothing is erased.
void xmlManager::Save_delete(const std::string& name) { FriendMap.erase(name); }
