#pragma once
// Stall, consignment and trade-partner replies.
#include <string>

// The goods of a stall: kind 999 the own stall's entries, 10000 the items of
// the closed own stall coming back to the bag, any other kind the actor id
// of the player whose stall is browsed. The body holds "/"-separated records.
void ClientHamshop(const std::string& body, int kind);
// 682: the trade partner offers an item.
void ClientGetDealRemoteAddItem(const std::string& body);
// 683: the trade partner takes an offered item back.
void ClientGetDealRemoteDelItem(const std::string& body);
