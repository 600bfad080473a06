// Per-character item filter.
#include <tinyxml2.h>

#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/platform/FileUtils.h"

using namespace xmlattr;
using tinyxml2::XMLElement;

// Groups an item kind into one of the filter categories 0 to 6. A kind that is not listed, a
// negative one included, gives 6: kinds 24 and 26 give 4, while 25 has no case and gives 6.
int GoodsCategory(int kind) {
    switch (kind) {
    case 0: return 0;
    case 4: return 1;
    case 99: return 2;
    case 10: case 11: case 15: case 52: case 53: case 54: case 62: case 63: case 64: case 77: case 88: return 3;
    case 19: case 20: case 21: case 22: case 23: case 24: case 26: return 4;
    case 46: case 47: return 5;
    default: return 6;
    }
}

bool xmlManager::ReadGoodsConfig(const std::string& name) {
    return ReadRecords(
        ObtainText(name, "config/GoodsConfig.xml"), "Goods", [this] { GoodsMap.clear(); },
        [this](const XMLElement* e) {
            Goods_Config g;
            g.ID = Int(e, "ID");
            g.name = Gbk(e, "name");
            g.type = Int(e, "type");
            g.highlight = Positive(e, "highlight");
            g.select = Positive(e, "select");
            g.shownameselect = Positive(e, "shownameselect");
            g.special = Gbk(e, "special");
            // The first record of a name wins; a later one with the same name is dropped.
            GoodsMap.emplace(g.name, std::move(g));
        });
}

bool xmlManager::WriteGoodsConfig(const std::string& name) {
    tinyxml2::XMLDocument doc;
    XMLElement* root = NewConfigRoot(doc);
    for (auto& [key, g] : GoodsMap) {
        XMLElement* e = doc.NewElement("Goods");
        e->SetAttribute("ID", g.ID);
        SetGbk(e, "name", g.name);
        e->SetAttribute("type", g.type);
        SetBool(e, "highlight", g.highlight);
        SetBool(e, "select", g.select);
        SetBool(e, "shownameselect", g.shownameselect);
        SetGbk(e, "special", g.special);
        root->InsertEndChild(e);
    }
    return SaveDocument(doc, name, "sevePath:  %s");
}

bool xmlManager::FindGoods(const std::string& name) const { return GoodsMap.count(name) != 0; }

// This adds the item when it is missing: not highlighted, name shown, selected, type 5. Use
// FindGoods to ask without changing the map.
Goods_Config* xmlManager::GetGoods(const std::string& name) { return GetGoodsMax(name, false, true, true, 5); }

// The flags and the type count only for a new entry; one that exists comes back with its own
// settings. The pointer leads into GoodsMap, so it must not be kept across a ReadGoodsConfig,
// which can empty the map.
Goods_Config* xmlManager::GetGoodsMax(const std::string& name, bool highlight, bool shownameselect, bool select,
                                      int type) {
    auto it = GoodsMap.find(name);
    if (it == GoodsMap.end()) {
        Goods_Config g;
        // The size is taken before the insertion: with 12 entries in the map, the new one gets ID
        // 12.
        g.ID = static_cast<int32_t>(GoodsMap.size());
        g.name = name;
        g.type = type;
        g.highlight = highlight;
        g.select = select;
        g.shownameselect = shownameselect;
        it = GoodsMap.emplace(name, std::move(g)).first;
    }
    return &it->second;
}

// Changes the type of a known item only; an unknown name gives false and is not added.
bool xmlManager::SetGoodsType(TStdItem item) {
    auto it = GoodsMap.find(item.GetName());
    if (it == GoodsMap.end()) return false;
    it->second.type = GoodsCategory(item.Kind);
    return true;
}

// Adds the names listed in the text file to the filter and saves the result. Items already known
// keep their settings, and a name listed twice is added once, because the second pass finds the
// first.
bool xmlManager::WriteXML() {
    auto lines = SplitLines(engine::FileUtils::getInstance().getStringFromFile("res/config/test.txt"));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (GoodsMap.count(lines[i])) continue;
        Goods_Config g;
        // The ID is the position in the list, skipped names included: if the first name is already
        // known, the second still gets ID 1.
        g.ID = static_cast<int32_t>(i);
        g.name = lines[i];
        g.type = 0;
        g.highlight = g.select = g.shownameselect = true;
        GoodsMap.emplace(lines[i], std::move(g));
    }
    return WriteGoodsConfig("GoodsConfig.xml");
}
