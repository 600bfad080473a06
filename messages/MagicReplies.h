#pragma once
// Known-magic replies.
//
// Handlers that later work fills in are defined with empty bodies.
#include <string>

#include "net/TDefaultMessage.h"

void ClientGetAddMagic(const std::string& body);
void ClientGetMyMagics(const std::string& body);
void ClientGetDelMagic(int magicId);
void ClientGetMagicLvExp(int magicId, int level, int train);
