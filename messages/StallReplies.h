#pragma once
// Stall, consignment and trade-partner replies.
//
// Handlers that later work fills in are defined with empty bodies.
#include <string>

#include "net/TDefaultMessage.h"

void ClientHamshop(const std::string& body, int owner);
void ClientGetDealRemoteAddItem(const std::string& body);
void ClientGetDealRemoteDelItem(const std::string& body);
