/*
 * Applies the replies on groups, repair, trade, storage, quests and guilds to the client's shared
 * state, then refreshes the windows that show it. An item under way waits in a slot or queue
 * (g_SellDlgItem, g_DealDlgItem, g_StorageSendQueue, g_TakeBackItemWait) until its reply moves the
 * record to the bag, the trade or the storage list. A record has one owner at a time, so a handler
 * empties the waiting place before it passes the pointer on. Failure replies mostly carry a code
 * that a small table turns into a prompt.
 */
#include "messages/GroupMessages.h"

#include <map>

#include "actors/Actor.h"
#include "actors/ServerEffects.h"
#include "core/Saturate.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "hud/MainUITop.h"
#include "messages/BodyRecords.h"
#include "messages/ItemMessages.h"
#include "messages/ItemReplies.h"
#include "messages/MapState.h"
#include "messages/MerchantReplies.h"
#include "messages/OtherReplies.h"
#include "messages/GroupReplies.h"
#include "messages/PlayerMessages.h"
#include "messages/ReplyWindows.h"
#include "messages/StallReplies.h"
#include "net/GameRequests.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/PlayerTouch.h"
#include "scene/SceneGlobals.h"
#include "windows/items/SellUI.h"
#include "windows/items/TransactionUI.h"
#include "windows/social/GuildUI.h"
#include "windows/social/TeamUI.h"

using replywindows::MakeLong;
using replywindows::OkPrompt;
using replywindows::Refresh;

std::vector<TGroupMember*> g_GroupMembers;
std::string g_GroupNe;
int64_t g_dwChangeGroupModeTick = 0;

int32_t g_nMyHitPoint = 0, g_nMySpeedPoint = 0, g_nMyAntiMagic = 0, g_nMyAntiPoison = 0;
int32_t g_nMyPoisonRecover = 0, g_nMyHealthRecover = 0, g_nMySpellRecover = 0;

namespace {

// One row of a reply table: the code the message carries and the GBK text to show for it. Codes
// differ between replies, so each handler has its own table.
struct ValueText {
    int value;
    const char* text;
};

// The text of `value` in the table as an OK prompt; a value outside the table shows nothing.
template <size_t N>
void PromptFor(int value, const ValueText (&table)[N]) {
    // The table's length comes from the array type, so a row can be added without keeping a count.
    // The first matching row wins.
    for (const ValueText& row : table) {
        if (row.value == value) {
            OkPrompt(row.text);
            return;
        }
    }
}

// Refusals are stamped as well as successes, so g_dwChangeGroupModeTick tells when an answer last
// came, not when the mode last changed.
void StampGroupTick() {
    g_dwChangeGroupModeTick = engine::nowMs();
}

// These texts are shared because creating a group and adding a member give the same reasons under
// different codes: kInOtherGroup is -3 for the first and -5 for the second. The bytes are GBK. A
// hex escape runs on while hex digits follow, so plain text right after one must not begin with
// 0-9 or A-F.
const char kNotAllowed[] = "\xB6\xD4\xB7\xBD\xB2\xBB\xD4\xCA\xD0\xED\xB1\xE0\xD7\xE9!!!"; // 对方不允许编组!!!
const char kInOtherGroup[] = "\xC4\xFA\xCF\xEB\xD1\xFB\xC7\xEB\xBC\xD3\xC8\xEB\xB1\xE0\xD7\xE9\xB5\xC4\xC8\xCB\xD2\xD1\xBE\xAD\xBC\xD3\xC8\xEB\xC1\xCB\xC6\xE4\xCB\xFC\xD7\xE9!!!"; // 您想邀请加入编组的人已经加入了其它组!!!
const char kWrongName[] = "\xCA\xE4\xC8\xEB\xB5\xC4\xC8\xCB\xCE\xEF\xC3\xFB\xB3\xC6\xB2\xBB\xD5\xFD\xC8\xB7!!!"; // 输入的人物名称不正确!!!
const char kNoGroupYet[] = "\xB1\xE0\xD7\xE9\xBB\xB9\xCE\xB4\xB3\xC9\xC1\xA2!!!"; // 编组还未成立!!!

// Takes the record waiting in a pending slot.
template <class T>
T* Take(T*& slot) {
    // The slot is emptied before the caller does anything with the record, so a repeated reply
    // finds null and cannot hand the same record on twice.
    T* item = slot;
    slot = nullptr;
    return item;
}

} // namespace

// ---- group and friends

void ClientGetGroupMode(const TDefaultMessage& msg, const std::string& body) {
    // P3 decides what the reply is about: four special values serve the friend list, the ranking,
    // the world map and a failed player query, and the rest report the group mode. The special
    // ones leave the group tick alone.
    switch (msg.P3) {
    case 2000: {
        const std::vector<std::string> pieces = SplitString(ODClient::DecodeString(body), "|", true);
        xmlManager* xml = xmlManager::GetInstance();
        // The last two pieces change places on the way in: "a|b|c|d" is saved as a, b, d, c. A
        // shorter text saves nothing, yet the window and the file are still brought up to date
        // from the map.
        if (pieces.size() >= 4) xml->Save_haoyou(pieces[0], pieces[1], pieces[3], pieces[2]);
        if (auto* team = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->GetUI(UI_TEAM)))
            team->InitHAOYOUConfig(xml->FriendMap);
        // A bare file name in the writable directory; the file utilities refuse any other.
        xml->Write_haoyou(TeamUI::FriendsFile());
        return;
    }
    case 3000:
        if (auto* rank = replywindows::As<RankWindowCalls>(UI_RANK)) rank->RefData(ODClient::DecodeString(body));
        return;
    case 3333:
        if (auto* map = replywindows::As<WorldMapWindowCalls>(UI_BIGMAP)) map->RefreshData2(ODClient::DecodeString(body));
        return;
    case 4004:
        replywindows::FloatingLine("\xCF\xB5\xCD\xB3\xA3\xBA\xB2\xE9\xD1\xAF\xCD\xE6\xBC\xD2\xCE\xB4\xD4\xDA\xCF\xDF\xBB\xF2\xC6\xE4\xCB\xFB\xB4\xED\xCE\xF3\xA3\xA1\xA3\xA1\xA3\xA1"); // 系统：查询玩家未在线或其他错误！！！
        return;
    default:
        // Reached for any other P3; a P1 that is not zero means the player accepts groups.
        g_boAllowGroup = msg.P1 != 0;
        StampGroupTick();
        Refresh(UI_TEAM);
        return;
    }
}

void ClientGetCreateGroupOK(const TDefaultMessage&, const std::string&) {
    StampGroupTick();
    // A created group implies that grouping is on, so the flag is set without reading the message.
    g_boAllowGroup = true;
    Refresh(UI_TEAM);
}

void ClientGetCreateGroupFail(const TDefaultMessage& msg, const std::string&) {
    StampGroupTick();
    static const ValueText kTexts[] = {{-4, kNotAllowed}, {-3, kInOtherGroup}, {-2, kWrongName}, {-1, kNoGroupYet}};
    // The code travels in Object. One outside -4 to -1 still stamps the tick but shows no prompt.
    PromptFor(msg.Object, kTexts);
}

void ClientGetGroupModeTick(const TDefaultMessage&, const std::string&) {
    StampGroupTick();
}

void ClientGetAddGroupMemberFail(const TDefaultMessage& msg, const std::string&) {
    StampGroupTick();
    // Numbered differently from the creation codes: -3 here means the player already joined this
    // group, while there it means another group.
    static const ValueText kTexts[] = {{-5, kInOtherGroup},
                                       {-4, kNotAllowed},
                                       {-3, "\xD2\xD1\xBE\xAD\xBC\xD3\xC8\xEB\xB1\xE0\xD7\xE9!!!"}, // 已经加入编组!!!
                                       {-2, kWrongName},
                                       {-1, kNoGroupYet}};
    PromptFor(msg.Object, kTexts);
}

void ClientGetGroupCancel(const TDefaultMessage&, const std::string&) {
    // The list owns its members, and clear() would drop just the pointers, so the records are
    // freed first.
    for (TGroupMember* member : g_GroupMembers) delete member;
    g_GroupMembers.clear();
    g_GroupNe.clear();
    Refresh(UI_TEAM);
    if (MainUITop* top = CurrentTopPanel()) top->RefresClear(0);
}

void ClientGetGroupMembersMsg(const TDefaultMessage& msg, const std::string& body) {
    // The count is taken from the message and set before the member text is parsed.
    g_GroupMembersCount = msg.P3;
    ClientGetGroupMembers(ODClient::DecodeString(body));
    if (auto* team = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->GetUI(UI_TEAM))) team->SetCurPanel(0);
}

// ---- repair

// A repair answer gives the item back to the bag; a full bag leaves it in the window.
void ClientGetRepairOK(const TDefaultMessage& msg, const std::string&) {
    // The new durability is written while the record is still in the repair window, so it enters
    // the bag with the repaired values. After ReturnSellItemToBag the slot may no longer hold it.
    if (g_SellDlgItem) {
        g_SellDlgItem->Durability = msg.P1;
        g_SellDlgItem->MaxDurability = msg.P2;
    }
    ReturnSellItemToBag();
    g_sSellPriceStr.clear();
    Refresh(UI_REPAIR);
    Refresh(UI_BACKPACK);
}

void ClientGetRepairFail(const TDefaultMessage&, const std::string&) {
    // The record goes back with its durability untouched.
    ReturnSellItemToBag();
    g_sSellPriceStr.clear();
    Refresh(UI_REPAIR);
    Refresh(UI_BACKPACK);
    OkPrompt("\xC4\xFA\xB2\xBB\xC4\xDC\xD0\xDE\xC0\xED\xB4\xCB\xCE\xEF\xC6\xB7!!!"); // 您不能修理此物品!!!
}

void ClientGetRepairCost(const TDefaultMessage& msg, const std::string&) {
    if (g_SellDlgItem && !ItemName(*g_SellDlgItem).empty())
        g_sSellPriceStr = (msg.Object < 0 ? std::string("???? ") : std::to_string(msg.Object) + " ") + g_sGoldName;
    Refresh(UI_REPAIR);
}

void ClientGetTeamMemberBars(const TDefaultMessage& msg, const std::string& body) {
    // The body is the encoded text of the encoded HP and MP record.
    if (MainUITop* top = CurrentTopPanel()) top->senZuData(ODClient::DecodeString(body), msg.Object);
}

// ---- trade

void ClientGetDealOpen(const TDefaultMessage&, const std::string& body) {
    g_sDealWho = ODClient::DecodeString(body);
    // A new trade starts with the own side unconfirmed.
    g_boDealEnd = false;
    // Amounts of an earlier trade must not carry over: ClientGetDealCancel pays g_nDealGold back
    // to the player, so a stale value there would add gold that was never offered.
    g_nDealRemoteGold = 0;
    ClearDealItems();
    g_nDealGold = 0;
    // A trade that opens is shown, never toggled closed.
    replywindows::ShowOrRefresh(UI_TRANSACTION);
    replywindows::ShowOrRefresh(UI_BACKPACK);
    Refresh(UI_TRANSACTION);
}

void ClientGetDealFaceToFace(const TDefaultMessage&, const std::string&) {
    OkPrompt("\xC1\xBD\xB8\xF6\xCD\xE6\xBC\xD2\xC3\xE6\xB6\xD4\xC3\xE6\xB2\xC5\xC4\xDC\xBD\xF8\xD0\xD0\xCF\xE0\xB9\xD8\xBD\xBB\xD2\xD7"); // 两个玩家面对面才能进行相关交易
}

void ClientGetDealAddItemOK(const TDefaultMessage&, const std::string&) {
    // The item the player offered waits in g_DealDlgItem until this reply. With nothing waiting,
    // the window is just refreshed.
    if (TClientItem* item = Take(g_DealDlgItem)) {
        // A full trade hands the item back to the bag.
        if (!AddDealItem(item)) AddItemBagOrFree(item);
    }
    Refresh(UI_TRANSACTION);
}

void ClientGetDealItemBack(const TDefaultMessage&, const std::string&) {
    // The offered item did not enter the trade, so the waiting record returns to the bag.
    if (TClientItem* item = Take(g_DealDlgItem)) {
        AddItemBagOrFree(item);
        Refresh(UI_BACKPACK);
    }
    Refresh(UI_TRANSACTION);
}

void ClientGetDealDelItemOK(const TDefaultMessage&, const std::string&) {
    if (TClientItem* item = Take(g_DealDlgItem)) {
        // The record joins the trade; a bag record of the same item leaves the
        // bag (the name is held to its field).
        for (TClientItem*& slot : g_ItemArr)
            if (slot == item) slot = nullptr;
        // Bag slots that point at this very record are cleared first, so this removal by name and
        // id cannot reach it through the bag. It must also come before the next step, which may
        // free the record whose name and id it reads.
        DelItemBag(ItemName(*item), item->ItemId);
        if (!AddDealItem(item)) AddItemBagOrFree(item);
    }
    Refresh(UI_TRANSACTION);
    Refresh(UI_BACKPACK);
}

void ClientGetDealCancel(const TDefaultMessage&, const std::string&) {
    // Items already in the trade go back first, then the one still waiting for an answer.
    MoveDealItemToBag();
    AddItemBagOrFree(Take(g_DealDlgItem));
    if (g_nDealGold >= 1) {
        // The offered gold returns to the purse. The sum is made in 64 bits before it is
        // saturated: 2,000,000,000 plus 500,000,000 would not fit in 32 bits, whose largest signed
        // value is 2,147,483,647.
        if (g_MySelf) g_MySelf->GoldCoins = SaturateInt32(int64_t(g_MySelf->GoldCoins) + g_nDealGold);
        // Cleared once paid back, so that a second cancel message does not pay it again.
        g_nDealGold = 0;
    }
    if (auto* trade = dynamic_cast<TransactionUI*>(UIManagerEx::GetInstance()->GetUI(UI_TRANSACTION)))
        trade->SetTradeStatus(false);
    g_boDealEnd = false;
    Refresh(UI_TRANSACTION);
    replywindows::CloseThroughManager(UI_TRANSACTION);
    replywindows::CloseThroughManager(UI_BACKPACK);
}

// Object holds the gold the player has offered, and the purse comes in two halves in P1 and P2.
// Both are new totals that replace the old ones, so a repeated message changes nothing.
void ClientGetDealGold(const TDefaultMessage& msg, const std::string&) {
    g_nDealGold = msg.Object;
    if (g_MySelf) g_MySelf->GoldCoins = MakeLong(msg.P1, msg.P2);
    Refresh(UI_TRANSACTION);
}

void ClientGetDealRemoteGold(const TDefaultMessage& msg, const std::string&) {
    g_nDealRemoteGold = static_cast<uint32_t>(msg.Object);
    SoundManager::GetInstance()->PlaySound(106);
}

// Unlike a cancelled trade, nothing is given back here. What is left of the finished trade is
// cleared when ClientGetDealOpen starts the next one.
void ClientGetDealSuccess(const TDefaultMessage&, const std::string&) {
    // The trade is over: the bag offers its items again in the next one.
    g_boDealEnd = false;
    if (auto* trade = dynamic_cast<TransactionUI*>(UIManagerEx::GetInstance()->GetUI(UI_TRANSACTION)))
        trade->SetTradeStatus(false);
    replywindows::CloseThroughManager(UI_TRANSACTION);
    replywindows::CloseThroughManager(UI_BACKPACK);
}

// ---- quests

void ClientGetQuest(const TDefaultMessage& msg, const std::string& body) {
    const std::string text = ODClient::DecodeString(body);
    // These four values of P1 mark an update of a mission, with P2 as its second number: P1 200
    // and P2 3 call ClientSetQMission(200, 3, text). With another P1 the text is something said,
    // and P3 goes with it.
    if (msg.P1 == 100 || msg.P1 == 200 || msg.P1 == 300 || msg.P1 == 400)
        ClientSetQMission(msg.P1, msg.P2, text);
    else
        ClientGetQMissionSay(msg.P3, text);
}

// ---- storage

void ClientGetStorageAnswer(const TDefaultMessage& msg, const std::string&) {
    // Answers name no item and are matched by order: the front of the queue is the item sent
    // longest ago. Each answer removes one entry, refusals included, or later answers would meet
    // the wrong item. If A and then B were sent and 702 and 701 come back, A returns to the bag
    // and B enters storage.
    TClientItem* item = nullptr;
    if (!g_StorageSendQueue.empty()) {
        item = g_StorageSendQueue.front();
        g_StorageSendQueue.pop_front();
    }
    if (msg.MsgCode == 701) {
        // A storage list that cannot take it gives it back to the bag.
        if (item && !AddSaveListItem(item)) AddItemBagOrFree(item);
    } else {
        OkPrompt(msg.MsgCode == 702
                     ? "\xC4\xFA\xB5\xC4\xB2\xD6\xBF\xE2\xD2\xD1\xBE\xAD\xC2\xFA\xC1\xCB\xA3\xAC\xB2\xBB\xC4\xDC\xD4\xD9\xB1\xA3\xB9\xDC\xC8\xCE\xBA\xCE\xB6\xAB\xCE\xF7\xC1\xCB." // 您的仓库已经满了，不能再保管任何东西了.
                     : "\xC4\xFA\xB2\xBB\xC4\xDC\xBC\xC4\xB4\xE6\xCE\xEF\xC6\xB7."); // 您不能寄存物品.
        AddItemBagOrFree(item);
        Refresh(UI_BACKPACK);
    }
    Refresh(UI_DEPOT);
}

// The two numbers are stored before the list is parsed, so they are in place when
// ClientGetSaveItemList runs. The body is passed on as it came, without decoding.
void ClientGetSaveItemListMsg(const TDefaultMessage& msg, const std::string& body) {
    g_nBA = msg.P2;
    g_nAB = msg.Extra;
    ClientGetSaveItemList(msg.Object, body);
}

namespace {

// Used both when the reply refuses for this reason and when the reply agrees but the bag turns out
// to be full.
const char kCannotCarryMore[] = "\xC4\xFA\xCE\xDE\xB7\xA8\xD0\xAF\xB4\xF8\xB8\xFC\xB6\xE0\xCE\xEF\xC6\xB7\xC1\xCB."; // 您无法携带更多物品了.

// Whether another record of the same item already shows in the storage list.
bool StorageShows(const TClientItem& item) {
    // The record itself is skipped by address, so just a second record of the same item counts.
    for (const TClientItem* slot : g_SaveItemList)
        if (slot && slot != &item && SameItem(*slot, item)) return true;
    return false;
}

// A take-back record goes back into the storage list. When the list cannot
// take it, it stays in the waiting slot; only a copy of an item the list
// already shows is freed.
void KeepInStorage(TClientItem* item) {
    // When AddSaveListItem succeeds the list owns the record, and it must not be touched here any
    // more.
    if (!item || AddSaveListItem(item)) return;
    if (StorageShows(*item)) {
        FreeItemRecord(item);
        return;
    }
    engine::log("depot: no free storage entry for the item taken back, it stays waiting");
    // The caller took the record out of this slot beforehand, so no other waiting record is
    // overwritten.
    g_TakeBackItemWait = item;
}

} // namespace

// 705 grants the item, 706 refuses it, and the remaining code says the player cannot carry more.
// Whatever the answer, the waiting record ends in the bag, in the storage list, back in the slot,
// or freed as a duplicate.
void ClientGetTakeBackAnswer(const TDefaultMessage& msg, const std::string&) {
    TClientItem* item = Take(g_TakeBackItemWait);
    if (msg.MsgCode == 705) {
        if (item && !AddItemBag(item)) {
            // The bag has no room for it here: it shows in the depot again.
            OkPrompt(kCannotCarryMore);
            KeepInStorage(item);
        }
        Refresh(UI_BACKPACK);
    } else {
        OkPrompt(msg.MsgCode == 706 ? "\xC4\xFA\xCE\xDE\xB7\xA8\xC8\xA1\xBB\xD8\xCE\xEF\xC6\xB7." // 您无法取回物品.
                                    : kCannotCarryMore);
        KeepInStorage(item);
    }
    Refresh(UI_DEPOT);
}

// ---- world, money and effects

void ClientGetAreaState(const TDefaultMessage& msg, const std::string&) {
    g_nAreaStateValue = msg.Object;
}

void ClientGetDelItemsMsg(const TDefaultMessage&, const std::string& body) {
    ClientGetDelItems(body);
    Refresh(UI_BACKPACK);
    Refresh(UI_CHARACTERINFO);
}

void ClientGetNoMiniMap(const TDefaultMessage&, const std::string&) {
    replywindows::FloatingLine("\xC3\xBB\xD3\xD0\xBF\xC9\xD3\xC3\xB5\xC4\xB5\xD8\xCD\xBC"); // 没有可用的地图
    g_nMiniMapIndex = -1;
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) {
        game->TileCacheX = 0;
        game->TileCacheY = 0;
    }
}

void ClientGetMoneyKind(const TDefaultMessage& msg, const std::string&) {
    if (g_MySelf) {
        // P1 picks the purse: 0 is gold, anything else ingots. Object is the new total, not a
        // change to it.
        if (msg.P1 != 0)
            g_MySelf->Ingots = msg.Object;
        else
            g_MySelf->GoldCoins = msg.Object;
    }
    Refresh(UI_MAINUITOP);
}

void ClientGetActorLuck(const TDefaultMessage& msg, const std::string&) {
    // Passed on to the scene under the message's own number, 714, with P1 and P2 joined into one
    // value. Without a game scene the message is dropped.
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer())
        game->SendMsg(714, msg.Object, 0, 0, 0, MakeLong(msg.P1, msg.P2), msg.P3, 0, "", 0);
}

void ClientGetDrawEffect(const TDefaultMessage& msg, const std::string&) {
    DrawEffectHum(msg.P3, msg.P1, msg.P2);
}

void ClientGetMyStatistics(const TDefaultMessage& msg, const std::string&) {
    // P1, P2 and P3 each carry two statistics, one in the low byte and one above it. P1 0x0F12
    // gives 18 hit points of accuracy in g_nMyHitPoint and 15 in g_nMySpeedPoint. The seventh
    // value is the low byte of Object.
    g_nMyHitPoint = msg.P1 & 0xFF;
    g_nMySpeedPoint = msg.P1 >> 8;
    g_nMyAntiPoison = msg.P2 & 0xFF;
    g_nMyPoisonRecover = msg.P2 >> 8;
    g_nMyHealthRecover = msg.P3 & 0xFF;
    g_nMySpellRecover = msg.P3 >> 8;
    g_nMyAntiMagic = msg.Object & 0xFF;
}

// ---- guild

namespace {

// Gives null when the guild window does not exist or is of another type, so callers test the
// result and still update the shared state without it.
GuildUI* GuildWindow() {
    return dynamic_cast<GuildUI*>(UIManagerEx::GetInstance()->GetUI(UI_GUILD));
}

} // namespace

void ClientGetMyGuild(const TDefaultMessage&, const std::string& body) {
    const std::string text = ODClient::DecodeString(body);
    // The guild name ends at the first slash: "Dragon/Elder" gives "Dragon". Without a slash
    // find() returns npos and substr takes the whole text. An empty name means the player is in no
    // guild.
    const std::string name = text.substr(0, text.find('/'));
    if (g_MySelf) g_MySelf->GuildName = name;
    if (GuildUI* guild = GuildWindow()) guild->SetJoinGuildStatus(name.empty() ? JOIN_GUILD_NONE : JOIN_GUILD_MEMBER);
}

void ClientGetGuildDialogue(const TDefaultMessage& msg, const std::string& body) {
    GuildUI* guild = GuildWindow();
    switch (msg.P3) {
    // These values of P3 deliver one piece of guild information to the window. Any other value
    // brings the whole dialogue, which is parsed before the window is refreshed and opened.
    case 1000: case 2000: case 3000: case 4000: case 5000: case 6000:
        if (guild) guild->SetInfoStatus(msg.P3, ODClient::DecodeString(body));
        return;
    default:
        if (guild) guild->SetJoinGuildStatus(JOIN_GUILD_MEMBER);
        ClientGetOpenGuildDlg(body);
        Refresh(UI_GUILD);
        if (guild) {
            guild->RefreshDatas(msg.Extra);
            guild->Open();
        }
        return;
    }
}

void ClientGetGuildListMsg(const TDefaultMessage& msg, const std::string& body) {
    ClientGetSendGuildList(body);
    // With P3 1000 the list is stored without opening or changing the guild window.
    if (msg.P3 == 1000) return;
    if (GuildUI* guild = GuildWindow()) guild->SetJoinGuildStatus(JOIN_GUILD_NONE);
    // The guild list is shown, never toggled closed.
    replywindows::ShowOrRefresh(UI_GUILD);
    Refresh(UI_GUILD);
}

void ClientGetGuildRanks(const TDefaultMessage&, const std::string& body) {
    if (GuildUI* guild = GuildWindow()) guild->SetMemberDataFromRank(ODClient::DecodeString(body));
}

void ClientGetGuildAddMemberOK(const TDefaultMessage&, const std::string&) {
    // The member list is not edited locally; it is requested again, so the window shows the state
    // the server holds.
    SendGuildMemberList();
    OkPrompt("\xD0\xD0\xBB\xE1\xCC\xED\xBC\xD3\xB3\xC9\xD4\xB1\xB3\xC9\xB9\xA6"); // 行会添加成员成功
}

void ClientGetGuildAddMemberFail(const TDefaultMessage& msg, const std::string&) {
    static const ValueText kTexts[] = {
        {1, "\xC4\xE3\xC3\xBB\xD3\xD0\xC8\xA8\xC0\xFB\xCA\xB9\xD3\xC3\xD5\xE2\xB8\xF6\xC3\xFC\xC1\xEE."}, // 你没有权利使用这个命令.
        {2, "\xCF\xEB\xBC\xD3\xC8\xEB\xD0\xD0\xBB\xE1\xB5\xC4\xD3\xA6\xB8\xC3\xC0\xB4\xC3\xE6\xB6\xD4\xD0\xD0\xBB\xE1\xD5\xC6\xC3\xC5\xC8\xCB."}, // 想加入行会的应该来面对行会掌门人.
        {3, "\xB6\xD4\xB7\xBD\xD2\xD1\xBE\xAD\xBC\xD3\xC8\xEB\xD0\xD0\xBB\xE1."}, // 对方已经加入行会.
        {4, "\xB6\xD4\xB7\xBD\xD2\xD1\xBE\xAD\xBC\xD3\xC8\xEB\xC6\xE4\xCB\xFB\xD0\xD0\xBB\xE1."}, // 对方已经加入其他行会.
        {5, "\xB6\xD4\xB7\xBD\xBE\xDC\xBE\xF8\xBC\xD3\xC8\xEB\xD0\xD0\xBB\xE1."}, // 对方拒绝加入行会.
    };
    // These codes count up from 1, unlike the negative ones of the group replies. A code without a
    // row shows nothing.
    PromptFor(msg.Object, kTexts);
}

void ClientGetGuildDelMemberOK(const TDefaultMessage&, const std::string&) {
    // Requests the list anew, as after adding a member, but without a prompt.
    SendGuildMemberList();
}

void ClientGetGuildDelMemberFail(const TDefaultMessage& msg, const std::string&) {
    static const ValueText kTexts[] = {
        {1, "\xB2\xBB\xC4\xDC\xCA\xB9\xD3\xC3\xC3\xFC\xC1\xEE\xA3\xA1"}, // 不能使用命令！
        {2, "\xB4\xCB\xC8\xCB\xB7\xC7\xB1\xBE\xD0\xD0\xBB\xE1\xB3\xC9\xD4\xB1\xA3\xA1"}, // 此人非本行会成员！
        {3, "\xD0\xD0\xBB\xE1\xD5\xC6\xC3\xC5\xC8\xCB\xB2\xBB\xC4\xDC\xBF\xAA\xB3\xFD\xD7\xD4\xBC\xBA\xA3\xA1"}, // 行会掌门人不能开除自己！
    };
    PromptFor(msg.Object, kTexts);
}

void ClientGetGuildRankFail(const TDefaultMessage& msg, const std::string&) {
    static const ValueText kTexts[] = {
        {-7, "[\xCC\xE1\xCA\xBE\xD0\xC5\xCF\xA2] \xD6\xB0\xCE\xBB\xD6\xD8\xB8\xB4\xBB\xF2\xD5\xDF\xB3\xF6\xB4\xED\xA1\xA3"}, // [提示信息] 职位重复或者出错。
        {-6, "[\xCC\xE1\xCA\xBE\xD0\xC5\xCF\xA2] \xB2\xBB\xC4\xDC\xCC\xED\xBC\xD3\xB3\xC9\xD4\xB1/\xC9\xBE\xB3\xFD\xB3\xC9\xD4\xB1\xA1\xA3"}, // [提示信息] 不能添加成员/删除成员。
        {-5, "[\xCC\xE1\xCA\xBE\xD0\xC5\xCF\xA2] \xD7\xD4\xBC\xBA\xB2\xBB\xC4\xDC\xB2\xD9\xD7\xF7\xD7\xD4\xBC\xBA\xB5\xC4\xD6\xB0\xCE\xBB\xA1\xA3"}, // [提示信息] 自己不能操作自己的职位。
        {-4, "[\xCC\xE1\xCA\xBE\xD0\xC5\xCF\xA2] \xD2\xBB\xB8\xF6\xD0\xD0\xBB\xE1\xD7\xEE\xB6\xE0\xD6\xBB\xC4\xDC\xD3\xD0\xB6\xFE\xB8\xF6\xD5\xC6\xC3\xC5\xC8\xCB\xA1\xA3"}, // [提示信息] 一个行会最多只能有二个掌门人。
        {-3, "[\xCC\xE1\xCA\xBE\xD0\xC5\xCF\xA2] \xD0\xC2\xB5\xC4\xD0\xD0\xBB\xE1\xD5\xC6\xC3\xC5\xC8\xCB\xD2\xD1\xBE\xAD\xB1\xBB\xB4\xAB\xCE\xBB\xA1\xA3"}, // [提示信息] 新的行会掌门人已经被传位。
        {-2, "[\xCC\xE1\xCA\xBE\xD0\xC5\xCF\xA2] \xD5\xC6\xC3\xC5\xC8\xCB\xCE\xBB\xD6\xC3\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5\xA1\xA3"}, // [提示信息] 掌门人位置不能为空。
    };
    PromptFor(msg.Object, kTexts);
}

void ClientGetBuildGuildOK(const TDefaultMessage&, const std::string&) {
    OkPrompt("\xD0\xD0\xBB\xE1\xBD\xA8\xC1\xA2\xB3\xC9\xB9\xA6."); // 行会建立成功.
    Refresh(UI_BACKPACK);
}

void ClientGetBuildGuildFail(const TDefaultMessage& msg, const std::string&) {
    // Unlike the table lookups, this has a default, so a code not listed here, 0 included, still
    // tells the player that founding the guild failed.
    switch (msg.Object) {
    case -1: OkPrompt("\xC4\xFA\xD2\xD1\xBE\xAD\xBC\xD3\xC8\xEB\xC6\xE4\xCB\xFC\xD0\xD0\xBB\xE1\xA1\xA3"); break; // 您已经加入其它行会。
    case -2: OkPrompt("\xC8\xB1\xC9\xD9\xB4\xB4\xBD\xA8\xB7\xD1\xD3\xC3\xA1\xA3"); break; // 缺少创建费用。
    case -3: OkPrompt("\xC4\xE3\xC3\xBB\xD3\xD0\xD7\xBC\xB1\xB8\xBA\xC3\xD0\xE8\xD2\xAA\xB5\xC4\xC8\xAB\xB2\xBF\xCE\xEF\xC6\xB7\xA1\xA3"); break; // 你没有准备好需要的全部物品。
    default: OkPrompt("\xB4\xB4\xBD\xA8\xD0\xD0\xBB\xE1\xCA\xA7\xB0\xDC\xA3\xA1\xA3\xA1\xA3\xA1"); break; // 创建行会失败！！！
    }
}

void ClientGetServerNotice(const TDefaultMessage&, const std::string& body) {
    if (body.empty()) return;
    const std::string text = ODClient::DecodeString(body);
    // A notice with a double slash anywhere is dropped as a whole, so a text that holds a web
    // address is not shown.
    if (text.empty() || text.find("//") != std::string::npos) return;
    OkPrompt(text);
}

void ClientGetAllianceFail(const TDefaultMessage& msg, const std::string&) {
    static const ValueText kTexts[] = {
        {-4, "\xB6\xD4\xB7\xBD\xD0\xD0\xBB\xE1\xD5\xC6\xC3\xC5\xC8\xCB\xB2\xBB\xD4\xCA\xD0\xED\xBD\xE1\xC3\xCB\xA3\xA1"}, // 对方行会掌门人不允许结盟！
        {-3, "\xD0\xD0\xBB\xE1\xBD\xE1\xC3\xCB\xB1\xD8\xD0\xEB\xCB\xAB\xB7\xBD\xD5\xC6\xC3\xC5\xC8\xCB\xC3\xE6\xB6\xD4\xC3\xE6\xA3\xA1"}, // 行会结盟必须双方掌门人面对面！
        {-2, "\xBD\xE1\xC3\xCB\xCA\xA7\xB0\xDC\xA3\xA1"}, // 结盟失败！
        {-1, "\xC4\xFA\xCE\xDE\xB4\xCB\xC8\xA8\xCF\xDE\xBB\xF2\xCB\xAB\xB7\xBD\xD5\xC6\xC3\xC5\xC8\xCB\xC3\xBB\xD3\xD0\xC3\xE6\xB6\xD4\xC3\xE6\xA3\xA1"}, // 您无此权限或双方掌门人没有面对面！
    };
    // Messages 768 and 769 both arrive here, and the code in Object, not the message number, picks
    // the text.
    PromptFor(msg.Object, kTexts);
}

void ClientGetAllianceBreak(const TDefaultMessage& msg, const std::string&) {
    // One table serves success and failure: -1 reports that the alliance was dissolved, -2 and -3
    // why it was not.
    static const ValueText kTexts[] = {
        {-1, "\xBD\xE2\xB3\xFD\xBD\xE1\xC3\xCB\xA3\xA1"}, // 解除结盟！
        {-2, "\xB4\xCB\xD0\xD0\xBB\xE1\xB2\xBB\xCA\xC7\xC4\xFA\xD0\xD0\xBB\xE1\xB5\xC4\xBD\xE1\xC3\xCB\xD0\xD0\xBB\xE1\xA3\xA1"}, // 此行会不是您行会的结盟行会！
        {-3, "\xC3\xBB\xD3\xD0\xB4\xCB\xD0\xD0\xBB\xE1\xA3\xA1"}, // 没有此行会！
    };
    PromptFor(msg.Object, kTexts);
}
