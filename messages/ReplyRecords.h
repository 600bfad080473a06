#pragma once
// The records the quest, title, map, configuration, ranking, mall, merchant
// and guild replies carry, and the globals those replies fill for the
// windows (mall, ranking, world map, guild, another player's character).
//
// The binary records are little-endian with no padding: the same bytes are
// their wire form (inside the 6-bit codec) and their memory form. Name
// fields are a length byte followed by a fixed number of GBK bytes; read
// them through FieldText, which holds the length to the field and stops at
// a NUL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TextSplit.h"
#include "messages/TStdItem.h"
#include "net/ODClient.h"

// The text of a length-prefixed field: at most `capacity` bytes, as many as
// the length byte says, ending early at a NUL.
std::string FieldText(uint8_t length, const char* text, size_t capacity);
// Holds a length byte to its field and zeroes the field's bytes after it.
void ClampField(uint8_t& length, char* text, size_t capacity);

// The records of a "/"-separated body: each piece decoded into a new zeroed
// record (a short piece leaves the rest zero), in the order received. The
// caller owns them.
template <class T>
std::vector<T*> DecodeRecords(const std::string& body) {
    std::vector<T*> records;
    for (const std::string& piece : SplitString(body, "/")) {
        T* record = new T{};
        ODClient::DecodeBuffer(piece, record, static_cast<int>(sizeof(T)));
        records.push_back(record);
    }
    return records;
}
// Frees every record of a list and empties it.
template <class T>
void FreeRecords(std::vector<T*>& list) {
    for (T* record : list) delete record;
    list.clear();
}

#pragma pack(push, 1)

// ---- titles (designations): 60 bytes
struct TFHStdItem {
    uint8_t Reserved0[2] = {};
    uint8_t TitleNameLen = 0;  // 0 to 17
    char TitleName[17] = {};   // GBK
    uint16_t TitleIcon = 0;    // picture index minus one in the title library
    uint8_t Reserved22[2] = {};
    // Stat ranges (low, high): defence, magic defence, attack, magic, Tao.
    uint16_t TitleStats[5][2] = {};
    uint8_t Reserved44[8] = {};
    uint8_t TitleId = 0;       // the number the character window gives its buttons
    uint8_t Reserved53[7] = {};

    std::string Name() const { return FieldText(TitleNameLen, TitleName, sizeof TitleName); }
};

// ---- the server configuration: 52 bytes, each field copied into its global
struct TServerConfig {
    uint8_t CanRunHuman = 0;
    uint8_t CanRunMon = 0;
    uint8_t CanRunNpc = 0;
    uint8_t CanRunAllInWarZone = 0;
    uint8_t Reserved4[2] = {};
    uint16_t SpellTime = 0;
    uint16_t HitTime = 0;
    uint16_t RunTime = 0;
    uint8_t Reserved12[2] = {};
    uint8_t ItemSpeed = 0;
    uint8_t ParalyCanRun = 0;
    uint8_t ParalyCanWalk = 0;
    uint8_t ParalyCanHit = 0;
    uint8_t ParalyCanSpell = 0;
    uint8_t Reserved19[3] = {};
    uint8_t Kill26UseTime = 0;
    uint8_t Reserved23[2] = {};
    uint8_t OstrelMode = 0;
    uint8_t Reserved26 = 0;
    uint8_t Magic135Time = 0;
    uint8_t Magic138Time = 0;
    uint8_t Magic140Time = 0;
    uint8_t Reserved30[8] = {};
    uint8_t ReNewItem = 0;
    uint8_t ReNewname = 0;
    int32_t Reserved40 = 0;
    uint8_t DarkLevelop = 0;
    uint8_t Reserved45 = 0;
    uint16_t Hit137Time = 0;
    uint8_t Reserved48[4] = {};
};

// ---- another player's looks and equipment: 2556 bytes
struct TOtherUserState {
    int32_t OtherFeature = 0;   // hair in the high 16 bits
    int32_t OtherFeature2 = 0;  // sex in the high 16 bits
    uint8_t Reserved8 = 0;
    uint8_t OtherNameLen = 0;
    char OtherName[18] = {};    // GBK
    uint8_t OtherText2Len = 0;
    char OtherText2[31] = {};   // GBK, shown under the name
    TClientItem OtherEquipment[16]; // by wear place; ItemId 0 is an empty place

    std::string Name() const { return FieldText(OtherNameLen, OtherName, sizeof OtherName); }
    std::string Text2() const { return FieldText(OtherText2Len, OtherText2, sizeof OtherText2); }
};

// ---- one ranking row: 24 bytes
struct TRankRow {
    int32_t RankPosition = 0;
    uint16_t RankLevel = 0;
    uint8_t RankNameLen = 0;    // 0 to 14
    char RankName[14] = {};     // GBK
    uint8_t Reserved21[3] = {};

    std::string Name() const { return FieldText(RankNameLen, RankName, sizeof RankName); }
};

// ---- one mall offer: 382 bytes. The price (hundredths) and the currency
// live inside the item image, in bytes the item definition leaves unused.
struct TShopInfo {
    TClientItem Item;
    uint8_t Reserved156[205] = {};
    uint8_t MallTextLen = 0;    // 0 to 20
    char MallText[20] = {};     // GBK

    static constexpr size_t kPriceAt = 57;
    static constexpr size_t kCurrencyAt = 145;
    // The price in hundredths; the mall shows it divided by 100.
    int32_t MallPrice() const;
    void SetMallPrice(int32_t price);
    // 1 ingots, any other value gold.
    uint8_t MallCurrency() const;
    std::string Text() const { return FieldText(MallTextLen, MallText, sizeof MallText); }
};

// ---- one icon entry: six 16-bit values
struct TIocnEntry {
    int16_t Values[6] = {};
};

#pragma pack(pop)

static_assert(sizeof(TFHStdItem) == 60, "the title record is 60 bytes");
static_assert(offsetof(TFHStdItem, TitleNameLen) == 2 && offsetof(TFHStdItem, TitleIcon) == 20 &&
                  offsetof(TFHStdItem, TitleStats) == 24 && offsetof(TFHStdItem, TitleId) == 52,
              "title record offsets");
static_assert(sizeof(TServerConfig) == 52, "the server configuration is 52 bytes");
static_assert(offsetof(TServerConfig, SpellTime) == 6 && offsetof(TServerConfig, HitTime) == 8 &&
                  offsetof(TServerConfig, ItemSpeed) == 14 && offsetof(TServerConfig, Kill26UseTime) == 22 &&
                  offsetof(TServerConfig, OstrelMode) == 25 && offsetof(TServerConfig, Magic135Time) == 27 &&
                  offsetof(TServerConfig, ReNewItem) == 38 && offsetof(TServerConfig, DarkLevelop) == 44 &&
                  offsetof(TServerConfig, Hit137Time) == 46,
              "server configuration offsets");
static_assert(sizeof(TOtherUserState) == 2556, "another player's state is 2556 bytes");
static_assert(offsetof(TOtherUserState, OtherNameLen) == 9 && offsetof(TOtherUserState, OtherText2Len) == 28 &&
                  offsetof(TOtherUserState, OtherEquipment) == 60,
              "another player's state offsets");
static_assert(sizeof(TRankRow) == 24 && offsetof(TRankRow, RankNameLen) == 6, "the ranking row is 24 bytes");
static_assert(sizeof(TShopInfo) == 382 && offsetof(TShopInfo, MallTextLen) == 361, "the mall offer is 382 bytes");
static_assert(offsetof(TStdItem, Reserved57) == TShopInfo::kPriceAt &&
                  offsetof(TClientItem, Reserved145) == TShopInfo::kCurrencyAt,
              "the mall price and currency sit in unused bytes of the item");
static_assert(sizeof(TIocnEntry) == 12, "the icon entry is six 16-bit values");

// ---- guild records (plain values)
// One row of the guild list.
struct GuildDataEX {
    std::string RowName, RowNickName, RowStatus, RowText4; // GBK
    int32_t RowNumber = 0;
};
// The guild dialogue.
struct GuildData {
    std::string HeadLine1, HeadLine2;
    bool HeadFlag = false;
    std::string NoticeHeading, NoticeText; // every notice line ends in a line feed
    std::string HostileHeading;
    std::vector<std::string> HostileGuildNames;
    std::string AllyHeading;
    std::vector<std::string> AllyGuildNames;
};
// One member of the guild member list, with the rank group it belongs to.
struct GuildMemberData {
    int32_t MemberRank = 0;
    std::string RankHeader, MemberName, RankTitle, MemberText4, MemberText5;
};

// ---- the globals these replies fill (records owned by their lists)
// Titles (9822), replaced whole.
extern std::vector<TFHStdItem*> g_FengHaoList;
// Another player's state (751); null when none. Window 3 frees it when it
// closes; a new state frees the previous one.
extern TOtherUserState* g_OtherUserState;
// Ranking rows by ranking type 1 to 4 (2500).
extern std::vector<TRankRow*> g_PlayObjectLevelList;   // 1
extern std::vector<TRankRow*> g_WarrorObjectLevelList; // 2
extern std::vector<TRankRow*> g_WizardObjectLevelList; // 3
extern std::vector<TRankRow*> g_TaoistObjectLevelList; // 4
// The ranking list of a type, or null for a type outside 1 to 4.
std::vector<TRankRow*>* RankingList(int type);
// The mall's ordinary (9001) and special (9005) offers.
extern std::vector<TShopInfo*> g_ShopItemList;
extern std::vector<TShopInfo*> g_ShopSpeciallyItemList;
// The icon list (658 with Object 2001).
extern std::vector<TIocnEntry*> g_IocnArrList;
// The current map's music name (GBK) and number (54).
extern std::string g_sMapMusic;
extern int32_t g_nMapMusic;
// The death tint level, 0 to 8 (20002).
extern uint8_t g_DeathColorEffect;
// The server configuration values no other part of the client keeps; the
// run permissions, spell and hit intervals, item speed and skill 26 interval
// live with the movement, action and targeting code.
extern bool g_boCanRunAllInWarZone;
extern int32_t g_nRunTime;
extern bool g_boParalyCanRun, g_boParalyCanWalk, g_boParalyCanHit, g_boParalyCanSpell;
extern uint8_t g_OstrelMode;
extern uint8_t g_magic135Time, g_magic138Time, g_magic140Time;
extern bool g_bReNewItem, g_bReNewname, g_bDarkLevelop;
extern int32_t g_n137HitTime;

// Frees every record of these lists and empties them (logout, tests).
void ClearReplyLists();

// ---- what these replies ask of a window beyond UIBase's Open, Close and
// RefreshData (the window class derives from the interface; the handlers
// reach it through UIManagerEx::GetUI and a dynamic_cast).
// The mall (13).
class MallWindowCalls {
public:
    virtual ~MallWindowCalls() = default;
    // Rebuilds the offer icons of a page and a tab.
    virtual void RefresIocnhData(int page, int tab) = 0;
};
// The guild window (5).
class GuildWindowCalls {
public:
    virtual ~GuildWindowCalls() = default;
    virtual void SetDataList(const std::vector<GuildDataEX>& rows) = 0;
    virtual void SetGuildData(const GuildData& record) = 0;
    virtual void SetMemberDataList(const std::vector<GuildMemberData>& rows) = 0;
};
