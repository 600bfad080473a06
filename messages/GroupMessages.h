/*
 * Declares the handlers that bring group, repair, trade, storage, quest and guild replies into the
 * client's state, along with the group data they share. The handlers have one signature, so they
 * can be called alike: msg carries the numbers and body the text, which a handler decodes itself
 * or passes on. The number above a declaration is the message code it serves. Where several codes
 * share a handler, it treats them alike or tells them apart by msg.MsgCode, as the storage answers
 * do. The member record mirrors the wire layout byte for byte.
 */
#pragma once
// Group, trade, storage, quest and guild messages.
#include <cstdint>
#include <string>

#include "messages/BodyRecords.h"
#include "messages/TStdItem.h"
#include "net/TDefaultMessage.h"

#include <vector>

// One member of the player's group: 60 bytes, wire and memory form alike.
#pragma pack(push, 1)
struct TGroupMember {
    // Count of bytes used in MemberText. It comes from the wire and may exceed the field, so read
    // the name through Text().
    uint8_t MemberTextLen = 0;
    // All 28 bytes may be in use, which leaves no room for a closing zero; do not treat this as a
    // C string. In GBK a Chinese character takes two bytes, so 14 of them fill it.
    char MemberText[28] = {}; // GBK name, optionally "\" and the guild name
    // Fills the 1 + 28 bytes before it up to 32, where MemberLevel begins. Packing is 1, so the
    // compiler adds no padding of its own and the gaps must be spelled out.
    uint8_t Reserved1[3] = {};
    int32_t MemberLevel = 0;
    // Four values of four bytes at offsets 36, 40, 44 and 48. The current values come before both
    // maxima, and reordering them would misread the record.
    uint32_t MemberHP = 0, MemberMP = 0, MemberMaxHP = 0, MemberMaxMP = 0;
    uint8_t MemberJob = 0;
    uint8_t MemberLeader = 0;
    // Brings the two single bytes at 52 and 53 up to offset 56 for the actor id.
    uint8_t Reserved2[2] = {};
    // The last four bytes, 56 to 59, which complete the 60.
    uint32_t MemberActorId = 0;

    // Holds the length to the field: a length of 10 gives 10 bytes, while 200 gives 28 rather than
    // reading into the fields behind. The result is a copy and may still contain the "\" and the
    // guild name.
    std::string Text() const { return std::string(MemberText, MemberTextLen <= 28 ? MemberTextLen : 28); }
};
#pragma pack(pop)
// Stops the build when a field changes the size: 1 + 28 + 3 + 4 + 16 + 1 + 1 + 2 + 4 = 60. It does
// not notice two fields of equal size changing places.
static_assert(sizeof(TGroupMember) == 60, "member record size");

// The members of the player's group in the server's order (owned); empty
// without a group.
extern std::vector<TGroupMember*> g_GroupMembers;
// The group leader's name (the part before "\").
extern std::string g_GroupNe;
// Wall-clock ms of the last group-mode reply.
extern int64_t g_dwChangeGroupModeTick;

// 659
void ClientGetGroupMode(const TDefaultMessage& msg, const std::string& body);
// 660
void ClientGetCreateGroupOK(const TDefaultMessage& msg, const std::string& body);
// 661
void ClientGetCreateGroupFail(const TDefaultMessage& msg, const std::string& body);
// 662, 663, 665
void ClientGetGroupModeTick(const TDefaultMessage& msg, const std::string& body);
// 664
void ClientGetAddGroupMemberFail(const TDefaultMessage& msg, const std::string& body);
// 666
void ClientGetGroupCancel(const TDefaultMessage& msg, const std::string& body);
// 667
void ClientGetGroupMembersMsg(const TDefaultMessage& msg, const std::string& body);
// 669
void ClientGetRepairOK(const TDefaultMessage& msg, const std::string& body);
// 670
void ClientGetRepairFail(const TDefaultMessage& msg, const std::string& body);
// 671
void ClientGetRepairCost(const TDefaultMessage& msg, const std::string& body);
// 672
void ClientGetTeamMemberBars(const TDefaultMessage& msg, const std::string& body);
// 673
void ClientGetDealOpen(const TDefaultMessage& msg, const std::string& body);
// 674
void ClientGetDealFaceToFace(const TDefaultMessage& msg, const std::string& body);
// 675
void ClientGetDealAddItemOK(const TDefaultMessage& msg, const std::string& body);
// 676, 677
void ClientGetDealItemBack(const TDefaultMessage& msg, const std::string& body);
// 678
void ClientGetDealDelItemOK(const TDefaultMessage& msg, const std::string& body);
// 681
void ClientGetDealCancel(const TDefaultMessage& msg, const std::string& body);
// 684, 685
void ClientGetDealGold(const TDefaultMessage& msg, const std::string& body);
// 686
void ClientGetDealRemoteGold(const TDefaultMessage& msg, const std::string& body);
// 687
void ClientGetDealSuccess(const TDefaultMessage& msg, const std::string& body);
// 688
void ClientGetQuest(const TDefaultMessage& msg, const std::string& body);
// 701, 702, 703
void ClientGetStorageAnswer(const TDefaultMessage& msg, const std::string& body);
// 704
void ClientGetSaveItemListMsg(const TDefaultMessage& msg, const std::string& body);
// 705, 706, 707
void ClientGetTakeBackAnswer(const TDefaultMessage& msg, const std::string& body);
// 708
void ClientGetAreaState(const TDefaultMessage& msg, const std::string& body);
// 709
void ClientGetDelItemsMsg(const TDefaultMessage& msg, const std::string& body);
// 711
void ClientGetNoMiniMap(const TDefaultMessage& msg, const std::string& body);
// 713
void ClientGetMoneyKind(const TDefaultMessage& msg, const std::string& body);
// 714
void ClientGetActorLuck(const TDefaultMessage& msg, const std::string& body);
// 716
void ClientGetDrawEffect(const TDefaultMessage& msg, const std::string& body);
// 750
void ClientGetMyGuild(const TDefaultMessage& msg, const std::string& body);
// 752: the own statistics the character window shows (accuracy, agility,
// magic and poison evasion, poison, life and mana recovery).
extern int32_t g_nMyHitPoint, g_nMySpeedPoint, g_nMyAntiMagic, g_nMyAntiPoison;
extern int32_t g_nMyPoisonRecover, g_nMyHealthRecover, g_nMySpellRecover;
// Replaces all seven values at once, so none is left over from an earlier message.
void ClientGetMyStatistics(const TDefaultMessage& msg, const std::string& body);
// 753
void ClientGetGuildDialogue(const TDefaultMessage& msg, const std::string& body);
// 754
void ClientGetGuildListMsg(const TDefaultMessage& msg, const std::string& body);
// 756
void ClientGetGuildRanks(const TDefaultMessage& msg, const std::string& body);
// 757
void ClientGetGuildAddMemberOK(const TDefaultMessage& msg, const std::string& body);
// 758
void ClientGetGuildAddMemberFail(const TDefaultMessage& msg, const std::string& body);
// 759
void ClientGetGuildDelMemberOK(const TDefaultMessage& msg, const std::string& body);
// 760
void ClientGetGuildDelMemberFail(const TDefaultMessage& msg, const std::string& body);
// 761
void ClientGetGuildRankFail(const TDefaultMessage& msg, const std::string& body);
// 762
void ClientGetBuildGuildOK(const TDefaultMessage& msg, const std::string& body);
// 763
void ClientGetBuildGuildFail(const TDefaultMessage& msg, const std::string& body);
// 767
void ClientGetServerNotice(const TDefaultMessage& msg, const std::string& body);
// 768, 769
void ClientGetAllianceFail(const TDefaultMessage& msg, const std::string& body);
// 770, 771
void ClientGetAllianceBreak(const TDefaultMessage& msg, const std::string& body);
