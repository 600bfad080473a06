/*
 * Turns player actions into requests to the server. A request is a message code, an object number
 * and three 16-bit parameters, which the private helpers pack into an encoded header and hand to
 * SendSocket, with text or a record behind it where needed. Most functions only check their
 * arguments and choose the fields. A few also use shared state: the mall item name, the one-shot
 * g_nitemidx, the keys in g_MagicList, and the password prompt, which SetInputStatus opens and
 * SetInputStatusCallBack puts back.
 */
#include "net/GameRequests.h"

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "engine/core/Log.h"
#include "messages/TClientMagic.h"
#include "messages/TStdItem.h"
#include "net/ODClient.h"
#include "net/SendSocket.h"
#include "scene/SceneGlobals.h"
#include "ui/PromptManager.h"

// Read by SendBuyShop, so it must hold the item's name before that call.
std::string g_ShopItemName;
int32_t g_nitemidx = 0;
int32_t MYshopimg = 1;

namespace {

constexpr int kMaxPasswordLength = 7;

// Low and High split a 32-bit value over two 16-bit header fields: 70000 gives 4464 and 1, since 1
// * 65536 + 4464 = 70000. The unsigned cast keeps the bits of negative values, so -1 gives 65535
// twice.
int Low(int v) { return static_cast<int>(static_cast<uint32_t>(v) & 0xFFFF); }
int High(int v) { return static_cast<int>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }

// The object keeps 32 bits, but p1 to p3 are cut to 16, so larger values have to be split by the
// caller. The 16 header bytes are encoded on their own into 22 characters, which is why a body can
// simply be appended.
std::string Header(int msgCode, int object, int p1 = 0, int p2 = 0, int p3 = 0) {
    return ODClient::EncodeMessage(ODClient::MakeDefaultMsg(msgCode, object, p1, p2, p3, Certification));
}

void Send(int msgCode, int object, int p1 = 0, int p2 = 0, int p3 = 0) {
    SendSocket(Header(msgCode, object, p1, p2, p3));
}

// A header followed by the encoded text.
void SendText(const std::string& text, int msgCode, int object, int p1 = 0, int p2 = 0, int p3 = 0) {
    // The text ends at its first zero byte, and the codec's limit of 16000 characters cuts it
    // after 12000 bytes. An empty text leaves the header alone.
    SendSocket(Header(msgCode, object, p1, p2, p3) + ODClient::EncodeString(text.c_str()));
}

// A header followed by the text as it stands.
bool SendRaw(const char* what, const std::string& text, int msgCode, int object, int p1, int p2, int p3) {
    // Encoded text stays between '<' and '{' and cannot contain '#' or '!'. Raw text can, and
    // would then break the frame, so it is checked first.
    if (!IsRawTextSendable(text)) {
        engine::log("%s: text holds a framing character or a zero byte, nothing sent", what);
        return false;
    }
    SendSocket(Header(msgCode, object, p1, p2, p3) + text);
    return true;
}

// The requests that name an NPC and an item: the id split over P1 and P2.
void SendNpcItem(int msgCode, int npcId, int itemId, const std::string& name) {
    SendText(name, msgCode, npcId, Low(itemId), High(itemId));
}

} // namespace

bool IsRawTextSendable(const std::string& text) {
    // The explicit length 4 keeps the zero byte in the search set; without it the string would end
    // after '*'.
    return text.find_first_of(std::string("#!*\0", 4)) == std::string::npos;
}

// ---- items

void SendTakeOnItem(uint8_t where, int itemId, const std::string& name) { SendText(name, 1003, itemId, where); }

void SendTakeOffItem(uint8_t where, int itemId, const std::string& name) { SendText(name, 1004, itemId, where); }

void SendDropItem(const std::string& name, int itemId) { SendText(name, 1000, itemId); }

void SendEat(int itemId, const std::string& name) {
    // The id 10000000 stands for no item here: it sends a keep-alive and the name is ignored.
    if (itemId == 10000000) SendKeepAlive();
    else SendText(name, 1006, itemId);
}

void SendPickup() {
    if (g_MySelf) Send(1001, 0, g_MySelf->CellX, g_MySelf->CellY);
}

void SendDropGold(int amount) {
    if (amount >= 1) Send(1016, amount);
}

void BundleItem(int a, int b) { SendText("1", 9110, a, Low(b), High(b)); }

void SeparateItem(int itemId, int count) {
    // The count travels in P1 alone, where 65536 would arrive as 0.
    if (count < 0 || count > 0xFFFF) {
        engine::log("SeparateItem: count %d outside 0..65535, nothing sent", count);
        return;
    }
    Send(9810, itemId, count);
}

// ---- NPC dialogue, shops, depot and repair

void SendMerchantDlgSelect(int npcId, const std::string& command) { SendText(command, 1011, npcId); }

void SendBuyItem(int npcId, int index, const std::string& name) { SendNpcItem(1014, npcId, index, name); }

// Unlike the index in SendBuyItem, the menu index is not split, so it has to fit P1's 16 bits.
void SendGetDetailItem(int npcId, int menuIndex, const std::string& name) { SendText(name, 1015, npcId, menuIndex); }

void SendQueryPrice(int npcId, int itemId, const std::string& name) { SendNpcItem(1012, npcId, itemId, name); }

void SendSellItem(int npcId, int itemId, const std::string& name) { SendNpcItem(1013, npcId, itemId, name); }

void SendQueryRepairCost(int npcId, int itemId, const std::string& name) { SendNpcItem(1024, npcId, itemId, name); }

void SendRepairItem(int npcId, int itemId, const std::string& name) {
    if (npcId >= 0 && itemId >= 0) SendNpcItem(1023, npcId, itemId, name);
}

void SendUPItem(int npcId, int itemId, const std::string& name) { SendNpcItem(9711, npcId, itemId, name); }

void SendUserStorageItem(int npcId, int itemId, const std::string& name) { SendNpcItem(1031, npcId, itemId, name); }

void SendUserTakeBackStorageItem(int npcId, int itemId, const std::string& name) {
    SendNpcItem(1032, npcId, itemId, name);
}

// ---- mall, titles, skills, map and rankings

void SendOpenShop(int page, int kind) { Send(9000, 0, page, kind); }

void SendBuyShop(int n) { SendText(g_ShopItemName, 9002, 0, 0, 0, n); }

void SendFHItemKeyChange(int title) {
    if (title >= 1) Send(9826, title);
}

void SendMagicKeyChange(int magicId, uint8_t key) {
    // Keys stay unique: the skill holding the key gives it up first. Key 0
    // means "no key", which many skills share; none of them is touched.
    if (key != 0) {
        // Example: giving key 49 to skill 9 while skill 5 holds it sends 1008 for skill 5 with key
        // 0, then 1008 for skill 9 with key 49. One match is enough because keys are unique.
        for (TClientMagic* m : g_MagicList) {
            if (m && static_cast<int8_t>(m->Key) == static_cast<int8_t>(key)) {
                m->Key = 0;
                Send(1008, m->MagicId, 0);
                break;
            }
        }
    }
    // The local record changes at once, without waiting for a reply. A skill not in the list
    // changes nothing here, but the request below still goes out.
    for (TClientMagic* m : g_MagicList) {
        if (m && m->MagicId == magicId) {
            m->Key = key;
            break;
        }
    }
    Send(1008, magicId, key);
}

void SendWantMiniMap() { Send(1033, 0); }

void SendRank(int a, int kind) { Send(3500, 0, a, kind); }

// ---- groups and other players

void SendCreateGroup(const std::string& name) {
    if (!name.empty()) SendText(name, 1020, 0);
}

void SendAddGroupMember(const std::string& name) {
    if (!name.empty()) SendText(name, 1021, 0);
}

void SendDelGroupMember(const std::string& name) {
    if (!name.empty()) SendText(name, 1022, 0);
}

void SendGroupMode(int mode) {
    if (mode >= 0 && mode <= 3) Send(1019, 0, mode);
}

void Sendchakanxinxi(const std::string& name, int kind) {
    if (name.empty()) return;
    // Code 1020 is also used by SendCreateGroup, which sends object 0; the nonzero object sets
    // these requests apart.
    if (kind == 2000 || kind == 3000) SendText(name, 1020, kind);
    else SendText(name, 1020, 1000, 1001, 1002, 1003);
}

// ---- guild

void OpenGuildDLG() { Send(1035, 0); }

void SendGuildMemberList() { Send(1037, 0); }

void SendGuildAddMem(const std::string& name) {
    if (!name.empty()) SendText(name, 1038, 0);
}

void SendGuildDelMem(const std::string& name) {
    if (!name.empty()) SendText(name, 1039, 0);
}

void SendModifyGuildBulletin(const std::string& text) {
    // An empty text is not sent, so this call cannot blank the bulletin.
    if (!text.empty()) SendText(text, 1040, 0);
}

void SendGuildUpdateGrade(const std::string& text) {
    if (!text.empty()) SendText(text, 1041, 0);
}

// ---- trade

void SendDealTry() { SendText("", 1025, 0); }

void SendAddDealItem(const TClientItem* item) {
    if (item) SendText(item->s.GetName(), 1026, item->ItemId);
}

void SendDelDealItem(const TClientItem* item) {
    if (item) SendText(item->s.GetName(), 1027, item->ItemId);
}

void SendDealChangeGold(int amount) {
    if (amount >= 1) Send(1029, amount);
}

void SendCancelDeal() { Send(1028, 0); }

void SendDealEnd() { Send(1030, 0); }

// ---- stalls and consignment

void SendAdmyshop(const TSendSell& record, int count, int look) {
    // The record goes out as its bytes in memory, so its layout is the wire format.
    SendSocket(Header(9050, count, Low(look), High(look)) + ODClient::EncodeBuffer(&record, sizeof record));
}

void SendExitMyShop(int) { Send(9053, 0); }

void SendHamshopbuy(int a, int b, int) {
    if (a >= 0 && b >= 0) Send(9057, b, Low(a), High(a));
}

void SendChackmyshopon(const std::string& name, int a) { SendText(name, 9063, a); }

void SendChackmy(int a, int b, int c) { Send(9066, a, Low(c), High(c), b); }

void SendShowClick(const std::string& text, int, int type) {
    if (type >= 1 && type <= 3) SendRaw("SendShowClick", text, 9068, 0, 0, 0, type);
}

void SendHambuy(const std::string& name, int a, int b, int type) {
    // The type always travels in P3 and decides which other arguments are used; an unlisted type
    // sends nothing.
    switch (type) {
    case 4:
        if (a >= 0 && b >= 0) Send(9070, b, Low(a), High(a), type);
        break;
    case 6:
    case 7: Send(9070, 0, 0, 0, type); break;
    case 8: SendText(name, 9070, a, 0, 0, type); break;
    default: break;
    }
}

void SendAdMyShopClick(const std::string& text, const std::string&, int, int check) {
    // Shares code 9055 with SendWatchHaShop, but puts a fixed 888 in P3 and appends raw text.
    if (check == 9055 && !text.empty()) SendRaw("SendAdMyShopClick", text, 9055, 0, 0, 0, 888);
}

void SendWatchHaShop(int a, int b, int c) { Send(9055, a, b, c); }

void SendChackmyshopons(const std::string& name, int a, int b, int c) {
    // Same code as SendChackmy with another field order: here b is in P1 and c is split over P2
    // and P3, there c comes first and b is in P3.
    SendText(name, 9066, a, b, Low(c), High(c));
}

void SendCallHeroClick() { Send(5000, 0); }

// ---- chat

void SendSay(const std::string& text) { SendText(text, 3030, 0); }

void SendGetSayItem(int a, int b) {
    if (a < 0 || b < 0) return;
    // The flag in P3 counts for one request: g_nitemidx is reset after sending, while a call
    // rejected above leaves it set.
    Send(50000, b, Low(a), High(a), g_nitemidx > 0 ? 1 : 0);
    g_nitemidx = 0;
}

void SendPassword(const std::string& text) { SendText(text, 1105, 0, 1); }

namespace {
int s_nFieldMaxLength = 0; // the field's own limit, given back after the password
}

void SetInputStatus() {
    PromptManager* prompt = PromptManager::GetInstance();
    g_boPasswordChat = true;
    if (engine::ui::TextField* field = prompt->GetTextField()) {
        // The limit has to be read before setMaxLength overwrites it, because the callback
        // restores it from here.
        s_nFieldMaxLength = field->getMaxLength();
        field->setPasswordEnabled(true);
        field->setPasswordStyleText("*");
        field->setMaxLength(kMaxPasswordLength);
        field->setString("");
        field->attachWithIME();
    }
    prompt->SetData(PROMPT_INPUT_OK, CharsetConvert::u2a("请输入密码:"), SetInputStatusCallBack);
    prompt->Show();
}

void SetInputStatusCallBack(int button) {
    // Cancel or an empty input sends nothing, but the cleanup below runs either way, so the field
    // returns to plain text.
    if (button != PROMPT_BTN_CANCEL && !g_strCallBackInput.empty()) SendPassword(g_strCallBackInput);
    if (engine::ui::TextField* field = PromptManager::GetInstance()->GetTextField()) {
        field->setPasswordEnabled(false);
        field->setMaxLength(s_nFieldMaxLength);
        field->setString("");
    }
    // Cleared only after the password has been sent, so that it does not linger in the shared
    // input string.
    g_strCallBackInput.clear();
    g_boPasswordChat = false;
}
