#include "messages/GroundItems.h"

std::vector<TDropItem*> g_DropedItemList;

void ClientGetDropItemFail(const std::string&, int) {}

void ClientGetShowItem(int, int, int, int, const std::string&) {}

void ClientGetHideItem(int, int, int) {}
