#pragma once
// Requests of the game world: items, NPC dialogue, shops, the depot, repairs,
// the mall, titles, skill keys, the mini-map and rankings; groups, other
// players, the guild, trade, stalls, consignment and chat. Each is a header
// (Extra = Certification) and, where the request has one, a body: a text
// encoded after the header, a record, or (two consignment requests) a text
// as it stands. Texts are GBK. A request whose condition fails sends nothing.
#include <cstdint>
#include <string>

struct TClientItem;

// The mall offer selected last (GBK); the mall window sets it.
extern std::string g_ShopItemName;
// The id of the item the next chat line links, 0 for none.
extern int32_t g_nitemidx;
// The look of the own stall's sign.
extern int32_t MYshopimg;

// The record of the own stall, 131 bytes.
#pragma pack(push, 1)
struct TSendSellItem {
    int32_t ItemId = 0;
    int32_t Price = 0;
    uint8_t Currency = 0; // 1 ingots, other values gold
};
struct TSendSell {
    uint8_t TitleLen = 0; // 0 to 40
    char Title[40] = {};
    TSendSellItem Items[10] = {};
};
#pragma pack(pop)
static_assert(sizeof(TSendSell) == 131, "TSendSell is 131 bytes on the wire");

// ---- items in the bag and on the body
void SendTakeOnItem(uint8_t where, int itemId, const std::string& name);
void SendTakeOffItem(uint8_t where, int itemId, const std::string& name);
void SendDropItem(const std::string& name, int itemId);
void SendDropGold(int amount);
void BundleItem(int a, int b);
// Counts outside 0..65535 are refused.
void SeparateItem(int itemId, int count);
// Uses a bag item; the item id 10,000,000 sends only the keep-alive "*".
void SendEat(int itemId, const std::string& name);
// Picks up what lies on the own player's cell.
void SendPickup();

// ---- NPC dialogue, shops, depot and repair
void SendMerchantDlgSelect(int npcId, const std::string& command);
void SendBuyItem(int npcId, int index, const std::string& name);
void SendGetDetailItem(int npcId, int menuIndex, const std::string& name);
void SendQueryPrice(int npcId, int itemId, const std::string& name);
void SendSellItem(int npcId, int itemId, const std::string& name);
void SendQueryRepairCost(int npcId, int itemId, const std::string& name);
void SendRepairItem(int npcId, int itemId, const std::string& name);
void SendUPItem(int npcId, int itemId, const std::string& name);
void SendUserStorageItem(int npcId, int itemId, const std::string& name);
void SendUserTakeBackStorageItem(int npcId, int itemId, const std::string& name);

// ---- mall, titles, skills, map and rankings
void SendOpenShop(int page, int kind);
void SendBuyShop(int n);
void SendFHItemKeyChange(int title);
// Binds a skill to a key, unbinding the skill that held the key before.
void SendMagicKeyChange(int magicId, uint8_t key);
void SendWantMiniMap();
void SendRank(int a, int kind);

// ---- groups and other players
void SendCreateGroup(const std::string& name);
void SendAddGroupMember(const std::string& name);
void SendDelGroupMember(const std::string& name);
// Modes 0 to 3; others send nothing.
void SendGroupMode(int mode);
void Sendchakanxinxi(const std::string& name, int kind);

// ---- guild
void OpenGuildDLG();
void SendGuildMemberList();
void SendGuildAddMem(const std::string& name);
// Removes the member (the own name leaves or disbands the guild); an empty name sends nothing.
void SendGuildDelMem(const std::string& name);
void SendModifyGuildBulletin(const std::string& text);
void SendGuildUpdateGrade(const std::string& text);

// ---- trade between players
void SendDealTry();
void SendAddDealItem(const TClientItem* item);
void SendDelDealItem(const TClientItem* item);
void SendDealChangeGold(int amount);
void SendCancelDeal();
void SendDealEnd();

// ---- stalls and consignment
void SendAdmyshop(const TSendSell& record, int count, int look);
void SendExitMyShop(int unused);
void SendHamshopbuy(int a, int b, int c);
void SendChackmyshopon(const std::string& name, int a);
void SendChackmy(int a, int b, int c);
// The text goes out as it stands: one holding "#", "!", "*" or a zero byte is refused.
void SendShowClick(const std::string& text, int unused, int type);
void SendHambuy(const std::string& name, int a, int b, int type);
void SendAdMyShopClick(const std::string& text, const std::string& unused, int unused2, int check);
void SendWatchHaShop(int a, int b, int c);
void SendChackmyshopons(const std::string& name, int a, int b, int c);
void SendCallHeroClick();

// ---- chat
void SendSay(const std::string& text);
void SendGetSayItem(int a, int b);
void SendPassword(const std::string& text);

// The server asks for the chat password: a masked input box of at most 7
// characters whose answer goes out with SendPassword.
void SetInputStatus();
void SetInputStatusCallBack(int button);

// Whether a text may follow a header as it stands: no framing character
// ("#", "!", "*") and no zero byte.
bool IsRawTextSendable(const std::string& text);
