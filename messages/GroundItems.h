#pragma once
// Items lying on the map.
//
// Handlers that later work fills in are defined with empty bodies.
#include <string>

#include "net/TDefaultMessage.h"

void ClientGetDropItemFail(const std::string& text, int itemId);
void ClientGetShowItem(int itemId, int x, int y, int looks, const std::string& name);
void ClientGetHideItem(int itemId, int x, int y);
