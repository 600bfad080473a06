#include "messages/GroupMessages.h"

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

void ClientGetMyStatistics(const TDefaultMessage&, const std::string&) {}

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
