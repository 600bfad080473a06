#include "messages/MagicReplies.h"

void ClientGetAddMagic(const std::string&) {}

void ClientGetMyMagics(const std::string&) {}

void ClientGetDelMagic(int) {}

void ClientGetMagicLvExp(int, int, int) {}
