#include "messages/ItemReplies.h"

void ClientGetAddItem(const std::string&) {}

void ClientGetBagItems(const std::string&) {}

void ClientGetDelItem(const std::string&) {}

void ClientGetUpdateItem(const std::string&, int) {}

void ClientGetSenduseItems(const std::string&) {}

void ClientGetDuraChange(int, int, int) {}

void ClientGetDelItems(const std::string&) {}

void ClientGetAddItem2(const std::string&, int) {}

void ClientObjChangeItemOK(const std::string&) {}

void ClientGetAddItem50001(const std::string&) {}

void ClientGetAddItem50010(const std::string&) {}

void ClientGeItem(const std::string&) {}
