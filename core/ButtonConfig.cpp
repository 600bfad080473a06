// Function-button file and the read-only HUD panel list.
#include <tinyxml2.h>

#include "core/xmlManager.h"
#include "engine/platform/FileUtils.h"

using namespace xmlattr;
using tinyxml2::XMLElement;

// The callback that empties ButtonMap lets a read replace the buttons held so far;
// ReadDisplayConfig passes none, so that its two reads add up.
bool xmlManager::ReadButtonConfig(const std::string& name) {
    return ReadRecords(
        ObtainText(name, "config/buttonConfig.xml"), "Button", [this] { ButtonMap.clear(); },
        [this](const XMLElement* e) {
            Button_Config b;
            b.name = Gbk(e, "name");
            b.type = Int(e, "type");
            b.mapOrder = Int(e, "mapOrder");
            b.buttonType = Int(e, "buttonType");
            b.magicID = Int(e, "magicID");
            // Raw pairs with the plain c_str() in WriteButtonConfig, as Gbk pairs with SetGbk for
            // the name. A field has to use the same pair on both sides, or its text comes back in
            // another encoding.
            b.iconPath = Raw(e, "iconPath");
            b.x = Int(e, "x");
            b.y = Int(e, "y");
            b.background = NonZero(e, "background");
            b.index = Int(e, "index");
            b.isHide = NonZero(e, "isHide");
            // emplace does not overwrite an entry already stored under the same mapOrder.
            ButtonMap.emplace(b.mapOrder, std::move(b));
        });
}

bool xmlManager::WriteButtonConfig(const std::string& name) {
    tinyxml2::XMLDocument doc;
    XMLElement* root = NewConfigRoot(doc);
    // The map key is not written, only the record's own mapOrder. A button stored under key 3
    // whose mapOrder was changed to 7 is saved as 7 and comes back under key 7 at the next read.
    for (auto& [key, b] : ButtonMap) {
        XMLElement* e = doc.NewElement("Button");
        SetGbk(e, "name", b.name);
        e->SetAttribute("type", b.type);
        e->SetAttribute("mapOrder", b.mapOrder);
        e->SetAttribute("buttonType", b.buttonType);
        e->SetAttribute("magicID", b.magicID);
        e->SetAttribute("iconPath", b.iconPath.c_str());
        e->SetAttribute("x", b.x);
        e->SetAttribute("y", b.y);
        SetBool(e, "background", b.background);
        e->SetAttribute("index", b.index);
        SetBool(e, "isHide", b.isHide);
        // The document owns the element from NewElement on, but only an inserted element appears
        // in the saved file.
        root->InsertEndChild(e);
    }
    return SaveDocument(doc, name, "sevePath:  %s");
}

void xmlManager::ClearButton() { ButtonMap.clear(); }

bool xmlManager::ReadDisplayConfig(const std::string& path) {
    // Read twice (HUD and skill window): the first record of a name stays.
    return ReadRecords(engine::FileUtils::getInstance().getStringFromFile(path), "Interface", nullptr,
                       [this](const XMLElement* e) {
                           uiDisplay_Config d;
                           d.name = Gbk(e, "name");
                           d.isHide = Word(e, "isHide");
                           d.x = Int(e, "x");
                           d.y = Int(e, "y");
                           d.isDrag = Word(e, "isDrag");
                           d.initVisible = Word(e, "initVisible");
                           DisplayMap.emplace(d.name, std::move(d));
                       });
}
