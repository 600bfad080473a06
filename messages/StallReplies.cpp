#include "messages/StallReplies.h"

void ClientHamshop(const std::string&, int) {}

void ClientGetDealRemoteAddItem(const std::string&) {}

void ClientGetDealRemoteDelItem(const std::string&) {}
