#pragma once
// Item replies: the bag, the worn items and items shown for inspection.
#include <string>

#include "net/TDefaultMessage.h"

// one item into the bag
void ClientGetAddItem(const std::string& body);
// the whole bag
void ClientGetBagItems(const std::string& body);
void ClientGetDelItem(const std::string& body);
void ClientGetUpdateItem(const std::string& body, int p3);
// the worn items
void ClientGetSenduseItems(const std::string& body);
void ClientGetDuraChange(int wearPos, int durability, int maxDurability);
void ClientGetDelItems(const std::string& body);
void ClientGetAddItem2(const std::string& body, int p3);
void ClientObjChangeItemOK(const std::string& body);
void ClientGetAddItem50001(const std::string& body);
void ClientGetAddItem50010(const std::string& body);
void ClientGeItem(const std::string& body);
