#include "messages/GroupMessages.h"

std::vector<TGroupMember*> g_GroupMembers;
std::string g_GroupNe;
int64_t g_dwChangeGroupModeTick = 0;

void ClientGetGroupMode(const TDefaultMessage&, const std::string&) {}

void ClientGetCreateGroupOK(const TDefaultMessage&, const std::string&) {}

void ClientGetCreateGroupFail(const TDefaultMessage&, const std::string&) {}

void ClientGetGroupModeTick(const TDefaultMessage&, const std::string&) {}

void ClientGetAddGroupMemberFail(const TDefaultMessage&, const std::string&) {}

void ClientGetGroupCancel(const TDefaultMessage&, const std::string&) {}

void ClientGetGroupMembersMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetRepairOK(const TDefaultMessage&, const std::string&) {}

void ClientGetRepairFail(const TDefaultMessage&, const std::string&) {}

void ClientGetRepairCost(const TDefaultMessage&, const std::string&) {}

void ClientGetTeamMemberBars(const TDefaultMessage&, const std::string&) {}

void ClientGetDealOpen(const TDefaultMessage&, const std::string&) {}

void ClientGetDealFaceToFace(const TDefaultMessage&, const std::string&) {}

void ClientGetDealAddItemOK(const TDefaultMessage&, const std::string&) {}

void ClientGetDealItemBack(const TDefaultMessage&, const std::string&) {}

void ClientGetDealDelItemOK(const TDefaultMessage&, const std::string&) {}

void ClientGetDealCancel(const TDefaultMessage&, const std::string&) {}

void ClientGetDealGold(const TDefaultMessage&, const std::string&) {}

void ClientGetDealRemoteGold(const TDefaultMessage&, const std::string&) {}

void ClientGetDealSuccess(const TDefaultMessage&, const std::string&) {}

void ClientGetQuest(const TDefaultMessage&, const std::string&) {}

void ClientGetStorageAnswer(const TDefaultMessage&, const std::string&) {}

void ClientGetSaveItemListMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetTakeBackAnswer(const TDefaultMessage&, const std::string&) {}

void ClientGetAreaState(const TDefaultMessage&, const std::string&) {}

void ClientGetDelItemsMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetNoMiniMap(const TDefaultMessage&, const std::string&) {}

void ClientGetMoneyKind(const TDefaultMessage&, const std::string&) {}

void ClientGetActorLuck(const TDefaultMessage&, const std::string&) {}

void ClientGetDrawEffect(const TDefaultMessage&, const std::string&) {}

void ClientGetMyGuild(const TDefaultMessage&, const std::string&) {}

int32_t g_nMyHitPoint = 0, g_nMySpeedPoint = 0, g_nMyAntiMagic = 0, g_nMyAntiPoison = 0;
int32_t g_nMyPoisonRecover = 0, g_nMyHealthRecover = 0, g_nMySpellRecover = 0;

void ClientGetMyStatistics(const TDefaultMessage& msg, const std::string&) {
    g_nMyHitPoint = msg.P1 & 0xFF;
    g_nMySpeedPoint = msg.P1 >> 8;
    g_nMyAntiPoison = msg.P2 & 0xFF;
    g_nMyPoisonRecover = msg.P2 >> 8;
    g_nMyHealthRecover = msg.P3 & 0xFF;
    g_nMySpellRecover = msg.P3 >> 8;
    g_nMyAntiMagic = msg.Object & 0xFF;
}

void ClientGetGuildDialogue(const TDefaultMessage&, const std::string&) {}

void ClientGetGuildListMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetGuildRanks(const TDefaultMessage&, const std::string&) {}

void ClientGetGuildAddMemberOK(const TDefaultMessage&, const std::string&) {}

void ClientGetGuildAddMemberFail(const TDefaultMessage&, const std::string&) {}

void ClientGetGuildDelMemberOK(const TDefaultMessage&, const std::string&) {}

void ClientGetGuildDelMemberFail(const TDefaultMessage&, const std::string&) {}

void ClientGetGuildRankFail(const TDefaultMessage&, const std::string&) {}

void ClientGetBuildGuildOK(const TDefaultMessage&, const std::string&) {}

void ClientGetBuildGuildFail(const TDefaultMessage&, const std::string&) {}

void ClientGetServerNotice(const TDefaultMessage&, const std::string&) {}

void ClientGetAllianceFail(const TDefaultMessage&, const std::string&) {}

void ClientGetAllianceBreak(const TDefaultMessage&, const std::string&) {}
