#pragma once
// Known-magic replies.
//
// The castable skills go to g_MagicList, the combo magics 100 to 111 to
// g_SerieMagicList (both in messages/TClientMagic.h).
#include <cstdint>
#include <string>

#include "net/TDefaultMessage.h"

void ClientGetAddMagic(const std::string& body);
void ClientGetMyMagics(const std::string& body);
void ClientGetDelMagic(int magicId);
// train: the whole training points (the low and high halves already joined).
void ClientGetMagicLvExp(int magicId, int level, int train);

struct TClientMagic;
// The first castable skill bound to the key character, or null.
TClientMagic* GetMagicByKey(uint8_t key);
