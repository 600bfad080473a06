#include "messages/GroundItems.h"

#include "core/xmlManager.h"

std::vector<TDropItem*> g_DropedItemList;

void ClientGetDropItemFail(const std::string&, int) {}

void ClientGetShowItem(int, int, int, int, const std::string&) {}

void ClientGetHideItem(int, int, int) {}

bool GetShowItemname(const std::string& name) {
    const auto& filter = xmlManager::GetInstance()->GoodsMap;
    auto it = filter.find(name);
    return it == filter.end() || it->second.shownameselect;
}
