/*
 * Keeps the list of items lying on the map in step with the show and hide messages, and answers
 * what may be shown, highlighted or picked up. A show message allocates a record and the list owns
 * it; the matching hide message frees it, so a pointer taken from the list must not be kept across
 * messages. The questions about an item rest on its entry in the item filter, which the record
 * remembers between calls. Changes to the list raise g_Droped so that the renderer draws the names
 * anew.
 */
#include "messages/GroundItems.h"

#include <algorithm>
#include <cstdlib>

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Node.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneTexts.h"
#include "ui/UIBase.h"
#include "ui/UIManagerEx.h"

std::vector<TDropItem*> g_DropedItemList;

namespace {

// The result points into the filter's own table, so it is good only while that entry stays there.
const Goods_Config* FilterEntry(const std::string& name) {
    const auto& filter = xmlManager::GetInstance()->GoodsMap;
    auto it = filter.find(name);
    return it == filter.end() ? nullptr : &it->second;
}

// The entry of an item on the ground: looked up again only when the filter
// gained or lost entries, or the item's name changed, since the last time.
const Goods_Config* FilterEntry(const TDropItem& item) {
    const GoodsTable& filter = xmlManager::GetInstance()->GoodsMap;
    // A new record holds generation 0 and an empty remembered name, so the name test forces the
    // first lookup even when the filter's generation is still 0.
    if (item.FilterGeneration != filter.Generation() || item.FilterName != item.Name) {
        item.FilterEntry = FilterEntry(item.Name);
        item.FilterGeneration = filter.Generation();
        item.FilterName = item.Name;
    }
    return item.FilterEntry;
}

// Text without leading digits reads as 0, so a malformed number falls back to 0.
int Number(const std::string& text) { return std::atoi(text.c_str()); }

} // namespace

void ClientGetDropItemFail(const std::string&, int) {
    TClientItem* refused = g_EatingItem;
    if (!refused) return;
    // Emptied before the record is handed on, so that the slot and the bag never both own it.
    g_EatingItem = nullptr;
    // The record is back in the bag, or freed when the bag has no room.
    if (BagSlotOf(refused) < 0) AddItemBagOrFree(refused);
    if (UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK)) bag->RefreshData();
}

// The body is name@colour@glow@filter@weight. "Sword@0@10,6,0,-4@50:101@12" gives name colour 255,
// six glow frames from 10 at offset (0,-4), weight 12, and passes true, false, true and 50 to
// GetGoodsMax. With another count of pieces just the name is used.
void ClientGetShowItem(int itemId, int x, int y, int looks, const std::string& body) {
    if (body.empty()) return;
    for (const TDropItem* item : g_DropedItemList) {
        if (item && item->Id == itemId) {
            // A repeated id adds no second record; the one in the list keeps its values.
            g_Droped = true;
            return;
        }
    }
    const std::vector<std::string> pieces = SplitString(body, "@");
    if (pieces.empty()) return;
    auto* item = new TDropItem;
    item->X = x;
    item->Y = y;
    item->Id = itemId;
    item->Looks = looks;
    item->Name = pieces[0];
    if (pieces.size() == 5) {
        const int colour = Number(pieces[1]);
        item->NameColor = colour == 0 ? 255 : colour;
        item->Weight = static_cast<uint8_t>(Number(pieces[4]));
        const std::vector<std::string> glow = SplitString(pieces[2], ",");
        if (glow.size() == 4) {
            item->EffectStart = Number(glow[0]);
            item->EffectFrames = Number(glow[1]);
            item->EffectOffsetX = Number(glow[2]);
            item->EffectOffsetY = Number(glow[3]);
        }
        const std::vector<std::string> filter = SplitString(pieces[3], ":");
        if (filter.size() == 2) {
            const std::string& flags = filter[1];
            // A flag past the end of the text counts as off: "1" reads as true, false, false.
            auto flag = [&flags](size_t i) { return i < flags.size() && flags[i] == '1'; };
            xmlManager::GetInstance()->GetGoodsMax(item->Name, flag(0), flag(1), flag(2), Number(filter[0]));
        }
    }
    g_DropedItemList.push_back(item);
    g_Droped = true;
}

void ClientGetHideItem(int itemId, int, int) {
    auto it = std::find_if(g_DropedItemList.begin(), g_DropedItemList.end(),
                           [itemId](const TDropItem* item) { return item && item->Id == itemId; });
    if (it != g_DropedItemList.end()) {
        delete *it;
        g_DropedItemList.erase(it);
    }
    // The drawn node and text are handled even when no record had this id.
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (!game) return;
    if (engine::Node* nodes = game->GetNodeLocks()) {
        if (engine::Node* node = nodes->getChildByTag(itemId)) {
            node->setVisible(false);
            // The node stays in its parent, and the new tag keeps a later search for the item's id
            // from finding it.
            node->setTag(1);
        }
    }
    game->setStringList("", 0, 0, 0, GroundItemTextKey(itemId), 0, 0);
}

bool GetShowItemname(const std::string& name) {
    const Goods_Config* entry = FilterEntry(name);
    return !entry || entry->shownameselect;
}

bool GetShowItemname(const TDropItem& item) {
    const Goods_Config* entry = FilterEntry(item);
    return !entry || entry->shownameselect;
}

bool IsHighlightShowItem(const TDropItem* item) {
    const Goods_Config* entry = item ? FilterEntry(*item) : nullptr;
    // A null item counts as highlighted, like one without an entry.
    return !entry || entry->highlight;
}

bool GetCanPickUpItem(const TDropItem* item) {
    if (!item) return false;
    if (const Goods_Config* entry = FilterEntry(*item)) return entry->select;
    // A match anywhere in the name is enough, so a longer name that contains these GBK bytes
    // counts too.
    return item->Name.find("\xBD\xF0\xB1\xD2") != std::string::npos; // 金币
}

bool GetbozpShowItemname(const std::string&) { return false; }

bool HaveGrid() { return FreeBagSlots() > 0; }

bool XYOnMonster(int x, int y) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (!game) return false;
    for (const TActor* actor : game->ActorList)
        if (actor && actor != g_MySelf && actor->CellX == x && actor->CellY == y && !actor->Dead && actor->Visible &&
            actor->Blocking)
            return true;
    return false;
}
