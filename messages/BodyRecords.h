#pragma once
// The records the stall, consignment, trade, group and actor messages carry,
// and the globals those messages fill for the stall, consignment, trade, team
// and guild windows. The stall entry `SmyshopItem` and the item lists
// themselves (own and viewed stall, consignment shelf, both sides of a trade)
// live with the other item lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "messages/TStdItem.h"
#include "scene/ItemLists.h"

// ---- records in message bodies (little-endian, no padding; the same bytes
// are the wire form and the memory form)
#pragma pack(push, 1)
// The head of most actor message bodies: 28 bytes.
struct TActorRecord {
    int32_t Feature = 0;
    int32_t State = 0;
    int32_t FeatureEx = 0;
    int32_t Level = 0;
    int32_t HP = 0;
    int32_t MaxHP = 0;
    int32_t Unused = 0;
};
// Hit and magic points of an actor: 12 bytes.
struct THealthRecord {
    int32_t HP = 0, MP = 0, MaxHP = 0;
};
#pragma pack(pop)
static_assert(sizeof(TActorRecord) == 28, "the actor record is 28 bytes");
static_assert(offsetof(TActorRecord, Level) == 12 && offsetof(TActorRecord, MaxHP) == 20, "actor record offsets");
static_assert(sizeof(THealthRecord) == 12 && offsetof(THealthRecord, MaxHP) == 8, "the health record is 12 bytes");
static_assert(offsetof(SmyshopItem, Price) == 156 && offsetof(SmyshopItem, Currency) == 160,
              "stall entry offsets");

// The codec characters of an actor record at the head of a body.
constexpr size_t kActorRecordChars = 38;
// The bytes of the record kept with an actor for message 9830.
constexpr int kActorExtraRecordSize = 65;

// The label before a stall or consignment price: ingots for currency 1,
// gold for any other value (GBK).
const char* StallPriceLabel(uint8_t currency);

// ---- stall
// The actor whose stall is being browsed; kNoHamshop when none (the stall
// window sets it back when it closes).
constexpr uint32_t kNoHamshop = 0xFFFFFFFFu;
extern uint32_t HamshopHamid;

// ---- trade
// The partner's name (GBK), the gold each side offers, and the bag item on
// its way into or out of the trade, awaiting the server's answer (owned by
// this slot while it waits).
extern std::string g_sDealWho;
extern int32_t g_nDealGold;
extern uint32_t g_nDealRemoteGold;
extern TClientItem* g_DealDlgItem;

// ---- depot: the number of pages and the one shown (from 0)
extern int32_t g_nAB, g_nBA;

// ---- group: the member count the server announced with the member list
extern uint32_t g_GroupMembersCount;

// ---- ranking page: its kind and its order, read by the ranking rows reply
extern int32_t g_nLevelOrderSortType;
extern int32_t g_nLevelOrderType;

// ---- what these messages ask of a window beyond UIBase's Open, Close and
// RefreshData. A window class offering such operations derives from the
// interface (its own member functions of the same names and parameters then
// serve it); the handlers reach it through UIManagerEx::GetUI and a
// dynamic_cast and leave out a window that offers nothing.
// The stall window (16).
class StallWindowCalls {
public:
    virtual ~StallWindowCalls() = default;
    // Own-stall mode (true) or browsing another player's stall (false).
    virtual void SetMySelf(bool own) = 0;
    // Clears the stall name text and hides its two nodes.
    virtual void CleanText() = 0;
    // The own stall is open: the entered stall name is kept.
    virtual void opmyshopok() = 0;
    // The server accepted the goods offered: they join the own stall list.
    virtual void ChackMyshopItemOk() = 0;
};
// The consignment window (25).
class ConsignmentWindowCalls {
public:
    virtual ~ConsignmentWindowCalls() = default;
    // Refills the consignment lists from a server text (3 from 60100, 4 from 9060).
    virtual void RefreshData(int mode, const std::string& text) = 0;
    // Refreshes a shelf listing (1 and 2 from 9069, the header value of 9067).
    virtual void RefreshDataXE(int mode, const std::string& text) = 0;
    // Applies the result of a consignment action.
    virtual void Successful(int a, int b) = 0;
};
// The ranking window (19).
class RankWindowCalls {
public:
    virtual ~RankWindowCalls() = default;
    virtual void RefData(const std::string& text) = 0;
};
// The world map (12).
class WorldMapWindowCalls {
public:
    virtual ~WorldMapWindowCalls() = default;
    // Rebuilds the list of named points.
    virtual void RefreshData2(const std::string& text) = 0;
};
// The skill window (23).
class SkillWindowCalls {
public:
    virtual ~SkillWindowCalls() = default;
    // Shows the key-bound skills again.
    virtual void iniMagci() = 0;
};
