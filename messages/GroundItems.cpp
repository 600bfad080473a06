#include "messages/GroundItems.h"

void ClientGetDropItemFail(const std::string&, int) {}

void ClientGetShowItem(int, int, int, int, const std::string&) {}

void ClientGetHideItem(int, int, int) {}
