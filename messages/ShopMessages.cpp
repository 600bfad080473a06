/*
 * Turns server messages about ranking, shops, stalls, consignment and actor appearance into
 * changes of client state. Handlers concerning an actor queue a message on the play layer or on
 * the actor itself, or write to the actor directly. Handlers concerning goods change the shared
 * item lists first and refresh the window afterwards, because the window re-reads those lists.
 * Some bodies are decoded here, while others are passed on still encoded to the functions that
 * fill the lists.
 */
#include "messages/ShopMessages.h"

#include <cstring>

#include "actors/Actor.h"
#include "actors/ClEvent.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "messages/BodyRecords.h"
#include "messages/MerchantReplies.h"
#include "messages/OtherReplies.h"
#include "messages/ReplyWindows.h"
#include "messages/StallReplies.h"
#include "net/GameRequests.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

using replywindows::MakeLong;

namespace {

// Marks the player's own stall when it arrives in P3, and is passed on to ClientHamshop as the
// kind with the same meaning.
constexpr int kOwnStall = 999;

GameScene* game() {
    return SceneManager::GetInstance()->getGameLayer();
}

// Queues a message on the play layer and drops it when there is none. The two arguments after the
// id go out as zero, so a handler that needs them, such as ClientGetActorLook, calls SendMsg
// itself.
void Receive(int code, int id, int dirWord, int feature, int state, int featureEx, const std::string& text = {}) {
    if (GameScene* g = game()) g->SendMsg(code, id, 0, 0, dirWord, feature, state, featureEx, text, 0);
}

StallWindowCalls* StallWindow() {
    return replywindows::As<StallWindowCalls>(UI_STALL);
}

ConsignmentWindowCalls* ConsignmentWindow() {
    return replywindows::As<ConsignmentWindowCalls>(UI_JISHOULL);
}

void CloseStallWindow() {
    if (StallWindowCalls* stall = StallWindow()) stall->CleanText();
    replywindows::Close(UI_STALL);
}

// Gives the GBK text for refusal codes 1 to 4. Null means the code is no refusal, and the caller
// then leaves the waiting item untouched.
const char* StallGoodsRefusal(int value) {
    switch (value) {
    case 1: return "\xB4\xCB\xCE\xEF\xC6\xB7\xCE\xAA\xBD\xFB\xD6\xB9\xB6\xAA\xC6\xFA\xCE\xEF\xC6\xB7,\xB2\xBB\xC4\xDC\xC2\xF4\xB3\xF6\xA3\xA1"; // 此物品为禁止丢弃物品,不能卖出！
    case 2: return "\xB4\xCB\xCE\xEF\xC6\xB7\xCE\xAA\xBD\xFB\xD6\xB9\xBD\xBB\xD2\xD7\xCE\xEF\xC6\xB7,\xB2\xBB\xC4\xDC\xC2\xF4\xB3\xF6\xA3\xA1"; // 此物品为禁止交易物品,不能卖出！
    case 3: return "\xB4\xCB\xCE\xEF\xC6\xB7\xCE\xAA\xBD\xFB\xD6\xB9\xB3\xF6\xCA\xDB\xCE\xEF\xC6\xB7,\xB2\xBB\xC4\xDC\xC2\xF4\xB3\xF6\xA3\xA1"; // 此物品为禁止出售物品,不能卖出！
    case 4: return "\xB4\xCB\xCE\xEF\xC6\xB7\xCE\xAA\xB0\xF3\xB6\xA8\xCE\xEF\xC6\xB7,\xB2\xBB\xC4\xDC\xC2\xF4\xB3\xF6\xA3\xA1"; // 此物品为绑定物品,不能卖出！
    default: return nullptr;
    }
}

} // namespace

// The sort type, ranking type and rows are all stored before the refresh, so the window does not
// redraw from the previous page.
void ClientGetLevelOrder(const TDefaultMessage& msg, const std::string& body) {
    g_nLevelOrderSortType = msg.Object;
    g_nLevelOrderType = msg.P2;
    ClientGetUserOrder(body);
    replywindows::Refresh(UI_RANK);
}

void ClientGetPasswordInput(const TDefaultMessage&, const std::string&) {
    SetInputStatus();
}

void ClientGetActorLook(const TDefaultMessage& msg, const std::string& body) {
    // Zeroed first, so a body shorter than the record yields zero for the fields it does not
    // reach.
    TActorRecord record{};
    ODClient::DecodeBuffer(body, &record, sizeof record);
    if (GameScene* g = game())
        g->SendMsg(5001, msg.Object, msg.P1, msg.P2, msg.P3, record.Feature, record.State, record.FeatureEx, "", 0);
}

void ClientGetCloseMerchantWindows(const TDefaultMessage&, const std::string&) {
    for (UINAME window : {UI_TALKNPC, UI_BUY, UI_SELL, UI_EXCHANGE, UI_REPAIR}) replywindows::Close(window);
}

void ClientGetShopPrompt(const TDefaultMessage&, const std::string& body) {
    replywindows::OkPrompt(ODClient::DecodeString(body));
}

void ClientGetStallTitle(const TDefaultMessage& msg, const std::string& body) {
    // P1 and P2 share the feature argument as its low and high 16 bits: P1 5 and P2 1 travel as
    // 65541. P3 goes in the state argument.
    Receive(9051, msg.Object, 0, MakeLong(msg.P1, msg.P2), msg.P3, 0, ODClient::DecodeString(body));
}

// For the own stall P2 decides what happens to the goods: nonzero frees both lists, zero moves the
// goods back to the bag. For another P3 the lists stay as they are. The stall window is cleared
// and closed in all three cases.
void ClientGetStallClosed(const TDefaultMessage& msg, const std::string&) {
    if (msg.P3 == kOwnStall && msg.P2 != 0) {
        FreeShopEntries(g_MyshopItem);
        FreeShopEntries(g_hamshopItem);
    } else if (msg.P3 == kOwnStall) {
        AddshopItemBag();
        if (ChackMyshopitem()) engine::log("stall closed: the bag is full; the goods it cannot take stay on the stall");
        replywindows::Refresh(UI_BACKPACK);
    }
    CloseStallWindow();
}

void ClientGetStallItems(const TDefaultMessage& msg, const std::string& body) {
    // For another player's stall the kind is the actor id: P3 0 with Object 1234 gives 1234. An
    // Object of 10000 selects the branch of ClientHamshop that returns goods to the bag.
    ClientHamshop(body, msg.P3 == kOwnStall ? kOwnStall : msg.Object);
}

void ClientGetStallBuyRemoved(const TDefaultMessage&, const std::string& body) {
    ClientGetDelBuyItem(body);
    replywindows::Refresh(UI_STALL);
}

void ClientGetStallBuyRemoved2(const TDefaultMessage&, const std::string& body) {
    ClientGetDelBuyItem2(body);
    replywindows::Refresh(UI_STALL);
}

// Object 1 only hands the decoded text to the consignment window, Object 0 reports that the own
// stall was created, and other values are ignored.
void ClientGetStallOpened(const TDefaultMessage& msg, const std::string& body) {
    if (msg.Object == 1) {
        if (ConsignmentWindowCalls* shelf = ConsignmentWindow()) shelf->RefreshData(4, ODClient::DecodeString(body));
        return;
    }
    if (msg.Object != 0) return;
    replywindows::OkPrompt("\xC4\xE3\xB5\xC4\xB8\xF6\xC8\xCB\xB0\xDA\xCE\xBB\xB4\xB4\xBD\xA8\xB3\xC9\xB9\xA6"); // 你的个人摆位创建成功
    // The window is marked as the own stall before it is shown, so the refresh on opening already
    // finds that state.
    if (StallWindowCalls* stall = StallWindow()) {
        stall->opmyshopok();
        stall->SetMySelf(true);
    }
    // The opened stall is shown, never toggled closed.
    replywindows::ShowOrRefresh(UI_STALL);
    replywindows::Refresh(UI_STALL);
}

// Object 0 accepts the goods, 5 reports the quantity limit, and 1 to 4 refuse the item and send it
// back to the bag.
void ClientGetStallGoodsAnswer(const TDefaultMessage& msg, const std::string&) {
    if (msg.Object == 0) {
        if (StallWindowCalls* stall = StallWindow()) stall->ChackMyshopItemOk();
        replywindows::Refresh(UI_STALL);
        return;
    }
    if (msg.Object == 5) {
        // The literal is split before 20 because a hex escape takes in every hex digit that
        // follows, so the two digits would become part of the \xDE escape.
        replywindows::OkPrompt("\xBC\xC4\xCA\xDB\xCA\xFD\xC1\xBF\xCF\xDE" "20\xBC\xFE\xD2\xD4\xC4\xDA\xA3\xA1"); // 寄售数量限20件以内！
        return;
    }
    const char* refusal = StallGoodsRefusal(msg.Object);
    if (!refusal) return;
    replywindows::OkPrompt(refusal);
    TClientItem* item = g_SellDlgItemSellWait;
    // The global is cleared before the hand-over, since AddItemBagOrFree may free the item and the
    // global must not keep pointing at it.
    g_SellDlgItemSellWait = nullptr;
    AddItemBagOrFree(item);
}

void ClientGetConsignmentResult(const TDefaultMessage& msg, const std::string&) {
    ConsignmentWindowCalls* shelf = ConsignmentWindow();
    if (!shelf) return;
    // Only cases 1 and 4 use values from the message: P2 1 with P3 7 and Object 3 calls
    // Successful(7, 3).
    switch (msg.P2) {
    case 1: shelf->Successful(msg.P3, msg.Object); break;
    case 2: shelf->Successful(2, 2); break;
    case 3: shelf->Successful(3, 3); break;
    case 4: shelf->RefreshDataXE(msg.Object, ""); break;
    default: break;
    }
}

void ClientGetConsignmentShelf(const TDefaultMessage& msg, const std::string& body) {
    ConsignmentWindowCalls* shelf = ConsignmentWindow();
    // The window is checked inside the cases, not up front, because case 2 must replace g_ShowItem
    // even when the window does not exist.
    switch (msg.P3) {
    case 1:
        if (shelf) shelf->RefreshDataXE(1, body);
        break;
    case 2:
        FreeShopEntries(g_ShowItem);
        for (const std::string& piece : SplitString(body, "/")) {
            // A fresh zeroed entry for each piece keeps a short piece from inheriting bytes of the
            // one before it.
            SmyshopItem entry{};
            ODClient::DecodeBuffer(piece, &entry, sizeof entry);
            ClearNameTail(entry.Item);
            AddHamshopItem(&entry, 2); // the shelf keeps a copy; a full shelf drops it
        }
        if (shelf) shelf->RefreshDataXE(2, "");
        break;
    case 3: replywindows::Refresh(UI_BACKPACK); break;
    default: break;
    }
}

void ClientGetRefreshBag(const TDefaultMessage&, const std::string&) {
    replywindows::Refresh(UI_BACKPACK);
}

void ClientGetActorNotice(const TDefaultMessage& msg, const std::string&) {
    TActor* actor = replywindows::FindActor(msg.Object);
    if (!actor) return;
    // Code 9600 keeps the actor's current direction in place of P3; the other codes take the
    // direction argument from P3.
    if (msg.MsgCode == 9600)
        actor->SendMsg(9600, msg.Object, msg.P1, msg.P2, actor->Dir, 0, 0, "", 0);
    else
        actor->SendMsg(msg.MsgCode, msg.Object, msg.P1, msg.P2, msg.P3, 0, 0, "", 0);
}

void ClientGetDelGroundEventAt(const TDefaultMessage& msg, const std::string&) {
    EventMan.DelEventById2(msg.P2, msg.P3);
}

void ClientGetWeaponEffect(const TDefaultMessage& msg, const std::string&) {
    Receive(9800, msg.Object, 0, MakeLong(msg.P1, msg.P2), msg.P3, 0);
}

void ClientGetActorShape(const TDefaultMessage& msg, const std::string&) {
    Receive(msg.MsgCode, msg.Object, msg.P1, msg.P2, msg.P3, 0);
}

void ClientGetActorText(const TDefaultMessage& msg, const std::string& body) {
    Receive(msg.MsgCode, msg.Object, msg.P1, msg.P2, msg.P3, 0, ODClient::DecodeString(body));
}

void ClientGetTitleList(const TDefaultMessage&, const std::string& body) {
    // An empty body is ignored here, so it does not clear the titles already held.
    if (!body.empty()) ClientGetMyFHitemmane(body);
}

void ClientGetSkillKeysChanged(const TDefaultMessage& msg, const std::string&) {
    if (msg.Object != 1000) return;
    if (auto* skills = replywindows::As<SkillWindowCalls>(UI_MAGCI)) skills->iniMagci();
}

void ClientGetActorExtraRecord(const TDefaultMessage& msg, const std::string& body) {
    TActor* actor = replywindows::FindActor(msg.Object);
    if (!actor) return;
    // Clears the previous record, whose tail would otherwise survive a shorter body.
    std::memset(actor->ExtraRecord, 0, sizeof actor->ExtraRecord);
    ODClient::DecodeBuffer(body, actor->ExtraRecord, kActorExtraRecordSize);
}

void ClientGetDisplayRace(const TDefaultMessage& msg, const std::string&) {
    Receive(9990, msg.Object, msg.P1, msg.P2, msg.P3, 0);
}

void ClientGetFocusLevelJob(const TDefaultMessage& msg, const std::string&) {
    // Applies to the focused actor only while its Race is 0. The level comes from P2 and the job
    // from the low byte of P1, so P1 258 gives job 2.
    if (!g_FocusCret || g_FocusCret->Race != 0) return;
    g_FocusCret->Ability.CharLevel = msg.P2;
    g_FocusCret->Job = static_cast<uint8_t>(msg.P1 & 0xFF);
}
