// Per-character settings file.
#include <tinyxml2.h>

#include "core/xmlManager.h"

using namespace xmlattr;
using tinyxml2::XMLElement;

// The map is emptied only after the text has parsed, so a failed read leaves the settings in
// memory as they were. When two records carry the same ID, emplace keeps the first.
bool xmlManager::ReadSetUpConfig(const std::string& name) {
    return ReadRecords(
        ObtainText(name, "config/SetUpConfig.xml"), "SetUp", [this] { SetUpMap.clear(); },
        [this](const XMLElement* e) {
            SetUp_Config s;
            s.ID = Int(e, "ID");
            s.name = Gbk(e, "name");
            s.type = Int(e, "type");
            s.select = Positive(e, "select");
            s.progress = Truncated(e, "progress");
            s.value = Truncated(e, "value");
            s.special = Gbk(e, "special");
            SetUpMap.emplace(s.ID, std::move(s));
        });
}

// Records go out in ascending ID order. The flag is written as 1 or 0, which Positive reads back;
// a fraction is written out but truncated by the reader, so 2.5 is saved as 2.5 and loaded as 2.
bool xmlManager::WriteSetUpConfig(const std::string& name) {
    tinyxml2::XMLDocument doc;
    XMLElement* root = NewConfigRoot(doc);
    for (auto& [id, s] : SetUpMap) {
        XMLElement* e = doc.NewElement("SetUp");
        e->SetAttribute("ID", s.ID);
        SetGbk(e, "name", s.name);
        e->SetAttribute("type", s.type);
        SetBool(e, "select", s.select);
        SetFloat(e, "progress", s.progress);
        SetFloat(e, "value", s.value);
        SetGbk(e, "special", s.special);
        root->InsertEndChild(e);
    }
    return SaveDocument(doc, name, "sevePath:  %s");
}
