/*
 * Declares handlers that take a reply's text and bring group and guild data up to date.
 */
#pragma once
// Group and guild replies.
#include <string>

#include "net/TDefaultMessage.h"

void ClientGetGroupMembers(const std::string& text);
void ClientGetOpenGuildDlg(const std::string& body);
void ClientGetSendGuildList(const std::string& body);
void ClientGetSendGuildMemberList(const std::string& body);
