#include "messages/GroupReplies.h"

void ClientGetGroupMembers(const std::string&) {}

void ClientGetOpenGuildDlg(const std::string&) {}

void ClientGetSendGuildList(const std::string&) {}

void ClientGetSendGuildMemberList(const std::string&) {}
