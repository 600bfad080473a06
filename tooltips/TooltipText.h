#pragma once
// The item description of the tooltip as one markup text (GBK). Everything
// here is a pure function of the working copy of an item, the own player's
// ability record and the lookup tables in a TooltipContext, so that the
// panel (TipsManagerEx) only lays out what these functions return.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "core/ServerList.h"
#include "messages/TStdItem.h"

// One item-set definition as the server sends it: the piece names joined by
// "|", the number of pieces and the bonus numbers B1..B35 (Bonus[n - 1]).
struct TSuitItemDef {
    std::string PieceNames;
    std::string SetText; // the set's own text, as the server sent it
    int32_t PieceCount = 0;
    int32_t Bonus[35] = {};
};

// The item sets, in the order the server sent them. Every list the server
// sends is added to them until logout; past this many the oldest go.
extern std::vector<TSuitItemDef> g_SuitItemList;
constexpr size_t kSuitItemLimit = 4096;

// The blocks of one description, all empty at the start of a build.
struct TooltipBlocks {
    std::string Name; // the item name (GBK), marked "(*)" by a marked weapon
    std::string NameLine;
    std::string WeightLine;
    std::string DurabilityLine;
    std::string RequirementLine;
    std::string AttributeBlock;
    std::string DescriptionText;
    std::string InscriptionLine;
    std::string SetItemBlock;
    bool PostableToChat = false;
    int TitleOffset = 0;
};

// What the assembly looks up outside the item.
struct TooltipContext {
    const TAbilityRecord* player = nullptr; // null: level and power needs read as unmet
    const std::vector<TInscriptionInfo>* inscriptions = nullptr;
    const std::vector<TSuitItemDef>* suits = nullptr;
    const TClientItem* worn = nullptr;
    int wornCount = 0;
    std::function<const std::string*(const std::string& name)> filterText; // the item-filter "special" text
    uint16_t beadWinExp = 0;

    // The context of the running client (own actor, worn items, tables).
    static TooltipContext FromGlobals();
};

// Signed decimal text of a 32-bit number.
std::string IntToText(int32_t value);

// The combined value of a stat pair: Lo in the low half, Hi in the high half.
inline int32_t PairValue(uint16_t lo, uint16_t hi) {
    return static_cast<int32_t>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}

// The working copy of a call: the item, or the bare definition with its base
// durability (a colour 0 becomes 255). False when the name length byte is 128
// or more: such a record is not described.
bool MakeTooltipCopy(const TClientItem* item, const TStdItem& definition, TClientItem& copy);

// Runs the kind section of the copy (chosen by Kind) into `blocks`.
void RunKindSection(const TClientItem& copy, const TooltipContext& ctx, TooltipBlocks& blocks);

// The requirement line of a weapon, armour or accessory against the player.
std::string RequirementText(const TStdItem& s, const TAbilityRecord* player);

// The set block of an item name given the worn items.
std::string SetItemText(const std::string& name, const TooltipContext& ctx);

// Sections and tail up to the joined markup: blocks filled, markup returned.
std::string BuildTooltipMarkup(const TClientItem& copy, const std::string& title, const TooltipContext& ctx,
                               TooltipBlocks& blocks);

// The markup of the filled blocks (adds the requirement spacing itself).
std::string JoinTooltipMarkup(TooltipBlocks& blocks);
