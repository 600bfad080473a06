#include "messages/OtherReplies.h"

#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "frontend/ChrSelScene.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"

void ClientSetQMission(int, int, const std::string&) {}

void ClientGetQMissionSay(int, const std::string&) {}

void ClientGetReadMiniMap(int) {}

void ClientGetSendUserState(const std::string&, int) {}

void ClientGetUserOrder(const std::string&) {}

void ClientGetMyFHitemmane(const std::string&) {}

void ClientGetServerConfig(const TDefaultMessage&, const std::string&) {}

void ClientGetBBList(const std::string&) {}

void ClientGetSuitItemList(const std::string&, int) {}

void MsgProcessManager::ClientGetMapDescription(const TDefaultMessage&, const std::string&) {}

void MsgProcessManager::ClientGetSendIocn(const std::string&) {}

void MsgProcessManager::ClientGetSendNotice(const std::string& body) {
    // The game server's notice: lines cut at the escape character.
    std::string text;
    for (const std::string& line : SplitString(ODClient::DecodeString(body.c_str()), "\x1b")) text += line + "\n";
    if (ChrSelScene* chrSel = SceneManager::GetInstance()->getChrSelLayer())
        chrSel->ShowNotice(CharsetConvert::a2u(text.c_str()));
}

void MsgProcessManager::ClientGetGameGoldName(const TDefaultMessage&) {}

void MsgProcessManager::Clientime(int) {}
