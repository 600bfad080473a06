/*
 * Handles item, magic, merchant, door and money messages by unpacking Object, P1 to P3 and the
 * body, then changing shared state or calling the matching reply function. Data is changed first
 * and the windows are refreshed after it, so they draw the new state. Requests awaiting an answer
 * are held in g_EatingItem, g_WaitingUseItem and g_SellDlgItem, and the OK and fail handlers
 * settle them. Item records are raw pointers, so these handlers also decide whether the bag keeps
 * a record or it is freed.
 */
#include "messages/ItemMessages.h"

#include <cstdlib>
#include <cstring>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/Saturate.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "frontend/ChrSelScene.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/GroundItems.h"
#include "messages/ItemReplies.h"
#include "messages/MagicReplies.h"
#include "messages/MerchantReplies.h"
#include "messages/MsgProcessManager.h"
#include "messages/ReplyRecords.h"
#include "messages/ReplyWindows.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/PlayerAction.h"
#include "scene/QuickSlots.h"
#include "scene/SceneGlobals.h"
#include "ui/PromptManager.h"
#include "ui/UIBase.h"
#include "ui/UIManagerEx.h"
#include "windows/items/SellUI.h"

uint8_t g_MyAbilityEx[34] = {};
std::string g_sSellPriceStr;
std::string g_sGoldName;
uint16_t g_nBeadWinExp = 0;

using replywindows::MakeLong;
using replywindows::OkPrompt;
using replywindows::Refresh;

namespace {

using replywindows::BottomPanel;

// Does nothing when the bottom panel does not exist.
void StopAutoBattle() {
    if (MainUIExpProgress* panel = BottomPanel()) panel->StopAutoBattle();
}

// The HUD's function buttons show the potions and scrolls the bag holds.
void RefreshFunctionButtons() {
    if (MainUILayer* hud = CurrentMainUILayer()) hud->RefreshBtn();
}

// Looks for the bytes anywhere in the name, so an item whose name has extra text around one of the
// words still matches. The name must be in GBK like the constants below.
bool NameHasAny(const std::string& name, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (name.find(w) != std::string::npos) return true;
    return false;
}

// GBK scroll and stone names.
const char kRandomScroll[] = "\xCB\xE6\xBB\xFA\xB4\xAB\xCB\xCD\xBE\xED"; // 随机传送卷
const char kRandomStone[] = "\xCB\xE6\xBB\xFA\xB4\xAB\xCB\xCD\xCA\xAF";  // 随机传送石
const char kTownScroll[] = "\xBB\xD8\xB3\xC7\xBE\xED";                 // 回城卷
const char kDungeonScroll[] = "\xB5\xD8\xC0\xCE\xCC\xD3\xCD\xD1\xBE\xED"; // 地牢逃脱卷
const char kGuildScroll[] = "\xD0\xD0\xBB\xE1\xBB\xD8\xB3\xC7\xBE\xED";   // 行会回城卷
const char kLanStone[] = "\xC0\xBD\xCA\xAF\xB4\xAB\xCB\xCD\xCA\xAF";     // 澜石传送石
const char kCangStone[] = "\xB2\xD4\xCF\xAA\xB4\xAB\xCB\xCD\xCA\xAF";    // 苍溪传送石

// Shared by the take-on and take-off replies. Both fields are set before FeatureChanged, which is
// passed nothing and has only the actor's own state to work from.
void OwnFeature(const TDefaultMessage& msg) {
    if (!g_MySelf) return;
    g_MySelf->Feature = msg.Object;
    g_MySelf->FeatureWeaponEffect = msg.P2;
    g_MySelf->FeatureChanged();
}

// Both door handlers end with this, even when there was no map to change.
void ResetTileCache() {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) {
        game->TileCacheX = 0;
        game->TileCacheY = 0;
    }
}

} // namespace

void ClientGetAbilityEx(const TDefaultMessage&, const std::string& body) {
    // The size comes from the array itself, so the length given to the decoder follows any change
    // to the array.
    ODClient::DecodeBuffer(body, g_MyAbilityEx, sizeof g_MyAbilityEx);
}

void ClientGetAddItemMsg(const TDefaultMessage&, const std::string& body) {
    ClientGetAddItem(body);
    Refresh(UI_BACKPACK);
    RefreshFunctionButtons();
}

void ClientGetBagItemsMsg(const TDefaultMessage&, const std::string& body) {
    ClientGetBagItems(body);
    Refresh(UI_BACKPACK);
}

// The deleted item may have been in the bag or worn, and ClientGetDelItem clears both, so both
// windows are redrawn.
void ClientGetDelItemMsg(const TDefaultMessage&, const std::string& body) {
    ClientGetDelItem(body);
    Refresh(UI_BACKPACK);
    Refresh(UI_CHARACTERINFO);
}

void ClientGetAddMagicMsg(const TDefaultMessage&, const std::string& body) {
    // An empty body stops here and adds no magic.
    if (!body.empty()) ClientGetAddMagic(body);
}

void ClientGetMyMagicsMsg(const TDefaultMessage&, const std::string& body) {
    if (!body.empty()) ClientGetMyMagics(body);
}

void ClientGetServerFull(const TDefaultMessage&, const std::string&) {
    // "服务器人员已满，请稍后再。"
    static const char kFull[] = "\xB7\xFE\xCE\xF1\xC6\xF7\xC8\xCB\xD4\xB1\xD2\xD1\xC2\xFA\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xA1\xA3";
    // The text is stored in GBK and converted before display. Outside the character selection
    // scene the message shows nothing.
    if (ChrSelScene* chr = SceneManager::GetInstance()->getChrSelLayer()) chr->ShowTiShiUI(CharsetConvert::a2u(kFull), 2);
}

void ClientGetDropItemOK(const TDefaultMessage& msg, const std::string& body) {
    if (g_EatingItem) {
        TClientItem* dropped = g_EatingItem;
        // The global is emptied before the record may be freed, so it is never left pointing at
        // freed memory.
        g_EatingItem = nullptr;
        // A record still in the bag belongs to the bag.
        if (BagSlotOf(dropped) < 0) FreeItemRecord(dropped);
    }
    DelDropItem(ODClient::DecodeString(body), msg.Object);
    Refresh(UI_BACKPACK);
}

void ClientGetDropItemFailMsg(const TDefaultMessage& msg, const std::string& body) {
    ClientGetDropItemFail(ODClient::DecodeString(body), msg.Object);
}

void ClientGetShowItemMsg(const TDefaultMessage& msg, const std::string& body) {
    ClientGetShowItem(msg.Object, msg.P1, msg.P2, msg.P3, ODClient::DecodeString(body));
}

void ClientGetOpenDoor(const TDefaultMessage& msg, const std::string&) {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer())
        if (TMap* map = game->GetMap()) map->OpenDoor(msg.P1, msg.P2);
    ResetTileCache();
}

void ClientGetCloseDoor(const TDefaultMessage& msg, const std::string&) {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer())
        if (TMap* map = game->GetMap()) map->CloseDoor(msg.P1, msg.P2);
    ResetTileCache();
}

// Copies the waiting item by value into its worn place. ClearWaitingUseItem comes last because the
// place and the item are both read from g_WaitingUseItem above it.
void ClientGetTakeOnOK(const TDefaultMessage& msg, const std::string&) {
    OwnFeature(msg);
    // Checked before indexing g_UseItems; a place outside 0 to kWearPlaces - 1 changes no worn
    // item.
    if (g_WaitingUseItem.Slot >= 0 && g_WaitingUseItem.Slot < kWearPlaces)
        g_UseItems[g_WaitingUseItem.Slot] = g_WaitingUseItem.Item;
    Refresh(UI_CHARACTERINFO);
    ClearWaitingUseItem();
}

void ClientGetTakeOnFail(const TDefaultMessage&, const std::string&) {
    // Slot -1 means that no item is waiting, so there is nothing to give back.
    if (g_WaitingUseItem.Slot == -1) return;
    // The waiting item is held by value, so the bag gets a heap copy. AddItemBagOrFree takes over
    // that copy and the caller must not use it afterwards.
    AddItemBagOrFree(new TClientItem(g_WaitingUseItem.Item));
    // The item is back in the bag: a second refusal must not add it again.
    ClearWaitingUseItem();
    Refresh(UI_BACKPACK);
}

// Empties the worn place by writing a blank item over it. The item is not put into the bag here.
void ClientGetTakeOffOK(const TDefaultMessage& msg, const std::string&) {
    OwnFeature(msg);
    if (g_WaitingUseItem.Slot >= 0 && g_WaitingUseItem.Slot < kWearPlaces)
        g_UseItems[g_WaitingUseItem.Slot] = TClientItem{};
    ClearWaitingUseItem();
    Refresh(UI_BACKPACK);
    Refresh(UI_CHARACTERINFO);
}

// The worn place is emptied only on success, so a refusal has nothing to restore and just ends the
// wait.
void ClientGetTakeOffFail(const TDefaultMessage&, const std::string&) { ClearWaitingUseItem(); }

void ClientGetWeightChanged(const TDefaultMessage& msg, const std::string&) {
    if (!g_MySelf) return;
    // Only the low 16 bits are kept: 70000 would be stored as 4464.
    g_MySelf->Ability.BagWeight = static_cast<uint16_t>(msg.Object & 0xFFFF);
    g_MySelf->Ability.WornWeight = static_cast<uint16_t>(msg.P1);
    g_MySelf->Ability.WristWeight = static_cast<uint16_t>(msg.P2);
}

void ClientGetMapMoving(const TDefaultMessage&, const std::string&) {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->CleanObjects();
    // Until the new map arrives (634) every other message is dropped.
    g_boMapMoving = true;
}

// The order matters: the name and the slot are read while the record is alive, the bag cell and
// g_EatingItem are emptied, and only then is the record freed. ArrangeItembag therefore never
// meets a pointer to freed memory.
void ClientGetEatOK(const TDefaultMessage&, const std::string&) {
    TClientItem* eaten = g_EatingItem;
    // A reply with no item pending changes nothing.
    if (!eaten) return;
    const std::string name = ItemName(*eaten);
    if (NameHasAny(name, {kRandomScroll, kRandomStone, kTownScroll, kDungeonScroll, kGuildScroll, kLanStone, kCangStone}))
        StopAutoBattle();
    // Exactly the record that was sent leaves the bag; a second record with
    // the same id stays where it is.
    const int slot = BagSlotOf(eaten);
    // A negative slot means the record was held outside the bag, so no cell needs emptying.
    if (slot >= 0) g_ItemArr[slot] = nullptr;
    g_EatingItem = nullptr;
    FreeItemRecord(eaten);
    ArrangeItembag();
    Refresh(UI_BACKPACK);
    RefreshFunctionButtons();
    QuickSlot_NotifyViewsIfTouched(slot, -1);
}

void ClientGetEatFail(const TDefaultMessage&, const std::string&) {
    if (!g_EatingItem) return;
    TClientItem* refused = g_EatingItem;
    // Here only the three stones stop the auto battle, while a successful use also stops it for
    // the scrolls.
    if (NameHasAny(ItemName(*refused), {kRandomStone, kLanStone, kCangStone})) StopAutoBattle();
    g_EatingItem = nullptr;
    // The record stays in the bag; one held out of it goes back.
    if (BagSlotOf(refused) < 0) AddItemBagOrFree(refused);
    Refresh(UI_BACKPACK);
}

void ClientGetActorButcher(const TDefaultMessage& msg, const std::string&) {
    // The own character is left out; the action is passed on only to other actors.
    if (g_MySelf && msg.Object == g_MySelf->ObjectId) return;
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (TActor* actor = game ? game->FindActor(msg.Object) : nullptr) actor->SendMsg(12, msg.P1, msg.P2, msg.P3, 0, 0, 0, "", 0);
}

void ClientGetMagicFire(const TDefaultMessage& msg, const std::string& body) {
    // Starts at 0 so that the target has a defined value even if the body fills nothing.
    int32_t target = 0;
    ODClient::DecodeBuffer(body, &target, sizeof target);
    // P3 carries two values, one in each byte. With P3 = 0x0203 the second argument is 3 and the
    // third is 2.
    UseMagicFire(msg.Object, msg.P3 & 0xFF, (msg.P3 >> 8) & 0xFF, msg.P1, msg.P2, target);
}

// Carries two separate things: the durability of the worn place P1, and in the body an optional
// experience number.
void ClientGetDuraChangeMsg(const TDefaultMessage& msg, const std::string& body) {
    ClientGetDuraChange(msg.P1, msg.Object, MakeLong(msg.P2, msg.P3));
    const int exp = std::atoi(ODClient::DecodeString(body).c_str());
    // A body that holds no number gives 0 and leaves the old value in place. Larger values keep
    // their low 16 bits, so "66000" is stored as 464.
    if (exp >= 1) g_nBeadWinExp = static_cast<uint16_t>(exp & 0xFFFF);
}

void ClientGetMerchantSayMsg(const TDefaultMessage& msg, const std::string& body) {
    ClientGetMerchantSay(msg.Object, msg.P1, ODClient::DecodeString(body));
}

void ClientGetMerchantDlgClose(const TDefaultMessage&, const std::string&) {
    for (UINAME id : {UI_TALKNPC, UI_BUY, UI_SELL, UI_EXCHANGE, UI_REPAIR, UI_EXCHANGE}) replywindows::Close(id);
}

void ClientGetSellPrice(const TDefaultMessage& msg, const std::string&) {
    if (g_SellDlgItem && !ItemName(*g_SellDlgItem).empty())
        g_sSellPriceStr = (msg.Object < 1 ? std::string("???? ") : std::to_string(msg.Object) + " ") + g_sGoldName;
    Refresh(UI_SELL);
}

void ClientGetSellOK(const TDefaultMessage&, const std::string&) {
    TClientItem* sold = g_SellDlgItem;
    // Emptied before the record may be freed, so the window refresh below finds no sold item. A
    // record that is still in the bag is not freed, because the bag owns it.
    g_SellDlgItem = nullptr;
    if (BagSlotOf(sold) < 0) FreeItemRecord(sold);
    g_sSellPriceStr.clear();
    Refresh(UI_SELL);
    Refresh(UI_BACKPACK);
}

void ClientGetSellFail(const TDefaultMessage&, const std::string&) {
    // The refused item goes back to the bag; a full bag leaves it in the window.
    ReturnSellItemToBag();
    // The price text is cleared whether or not the item found room in the bag.
    g_sSellPriceStr.clear();
    Refresh(UI_SELL);
    Refresh(UI_BACKPACK);
    OkPrompt("\xC4\xFA\xB2\xBB\xC4\xDC\xB3\xF6\xCA\xDB\xB4\xCB\xCE\xEF\xC6\xB7!!!"); // 您不能出售此物品!!!
}

void ClientGetBuyOK(const TDefaultMessage& msg, const std::string&) {
    // Object is the new total, not the amount paid. The goods list is updated even when the own
    // actor does not exist yet.
    if (g_MySelf) g_MySelf->GoldCoins = msg.Object;
    SoldOutGoods(MakeLong(msg.P1, msg.P2));
}

void ClientGetBuyFail(const TDefaultMessage& msg, const std::string&) {
    switch (msg.Object) {
    case 1: OkPrompt("\xB4\xCB\xCE\xEF\xC6\xB7\xB1\xBB\xC2\xF4\xB3\xF6."); break; // 此物品被卖出.
    case 2: OkPrompt("\xC4\xFA\xCE\xDE\xB7\xA8\xD0\xAF\xB4\xF8\xB8\xFC\xB6\xE0\xCE\xEF\xC6\xB7\xC1\xCB."); break; // 您无法携带更多物品了.
    case 3: OkPrompt("\xC4\xFA\xC3\xBB\xD3\xD0\xD7\xE3\xB9\xBB\xB5\xC4\xC7\xAE\xC0\xB4\xB9\xBA\xC2\xF2\xB4\xCB\xCE\xEF\xC6\xB7."); break; // 您没有足够的钱来购买此物品.
    // Other codes show no message.
    default: break;
    }
}

// Sets the new totals and shows a prompt for a gain only; an equal or smaller amount gives just
// the sound and the refreshes.
void ClientGetGoldChanged(const TDefaultMessage& msg, const std::string&) {
    SoundManager::GetInstance()->PlaySound(106);
    if (g_MySelf) {
        // Must run before GoldCoins is overwritten, since the gain is the new total minus the old:
        // from 500 to 800 it shows 300. The subtraction is done in 64 bits so that it cannot
        // overflow a 32-bit value.
        if (g_MySelf->GoldCoins < msg.Object)
            if (MainUILayer* hud = CurrentMainUILayer())
                hud->SetPromptUp(249, 0, "<\xD4\xF6\xBC\xD3:/F251>" + std::to_string(int64_t(msg.Object) - g_MySelf->GoldCoins) + g_sGoldName);
        g_MySelf->GoldCoins = msg.Object;
        g_MySelf->Ingots = MakeLong(msg.P1, msg.P2);
    }
    Refresh(UI_BACKPACK);
    Refresh(UI_MAINUITOP);
    if (MainUIExpProgress* panel = BottomPanel()) panel->RefreshData();
    // The mall shows the money and prices a selection against it: both start over.
    if (auto* mall = replywindows::As<MallWindowCalls>(UI_MALL)) mall->RefresIocnhData(10, 10);
}

void ClientGetActorLight(const TDefaultMessage& msg, const std::string&) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // A missing scene and an unknown actor id end the same way: the message is ignored.
    if (TActor* actor = game ? game->FindActor(msg.Object) : nullptr) actor->LightRadius = msg.P1;
}

void ClientGetWeaponDura(const TDefaultMessage& msg, const std::string&) {
    // A first name byte of 0 marks an empty worn place, so no durability is written into a place
    // that holds nothing.
    if (g_UseItems[2].s.Name[0] != 0) g_UseItems[2].Durability = static_cast<uint16_t>(msg.Object & 0xFFFF);
}

void ClientGetActorNameColor(const TDefaultMessage& msg, const std::string&) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (TActor* actor = game ? game->FindActor(msg.Object) : nullptr) actor->NameColor = msg.P1;
}

// Nothing is changed here: the values go to the game scene as its message 657, with P1 and P2
// joined into one number and P3 passed separately.
void ClientGetActorStateWord(const TDefaultMessage& msg, const std::string&) {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer())
        game->SendMsg(657, msg.Object, 0, 0, 0, MakeLong(msg.P1, msg.P2), msg.P3, 0, "", 0);
}

// The meaning depends on the state. During a login replay the message ends the reconnection and
// its body is not read; otherwise Object 2001 selects the icon data and any other value a notice.
void ClientGetReconnectEnd(const TDefaultMessage& msg, const std::string& body) {
    if (MsgProcessManager::GetInstance()->ReplayingLoginRoad()) {
        // The silent login replay has reached the game server.
        SendLoginNoticeOK();
        // Cleared before the connection check below, so chckConnect starts with the previous
        // reconnection marked as finished.
        g_ReconnectNetwork = false;
        if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(MainUILayer::kPromptReconnected, 1, "");
        // A connection that dropped while its last message was on the way
        // found the reconnection still running and left it to it: start again.
        if (!ODClient::GetInstance()->isConnected()) ODClient::GetInstance()->chckConnect();
        return;
    }
    if (msg.Object == 2001)
        MsgProcessManager::GetInstance()->ClientGetSendIocn(body);
    else
        MsgProcessManager::GetInstance()->ClientGetSendNotice(body);
}
