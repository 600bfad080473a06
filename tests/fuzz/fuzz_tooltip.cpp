// Fuzzes the item description: the input is an item record (padded to its
// 156 bytes) followed by the bytes of one inscription and one item set; the
// record is described from a held item and as a bare definition, with and
// without a title, against a player, and the markup is laid out as the
// tooltip lays it out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "tooltips/TooltipText.h"
#include "ui/RichTextEx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size > 4096) return 0;
    TClientItem item{};
    const size_t recordBytes = size < sizeof item ? size : sizeof item;
    std::memcpy(&item, data, recordBytes);
    const std::string rest(reinterpret_cast<const char*>(data) + recordBytes, size - recordBytes);

    std::vector<TInscriptionInfo> inscriptions(1);
    inscriptions[0].Id = rest.empty() ? 1 : static_cast<uint8_t>(rest[0]);
    inscriptions[0].IconId = static_cast<int32_t>(rest.size());
    inscriptions[0].Text1 = rest.substr(0, 8);
    inscriptions[0].Text2 = rest.size() > 8 ? rest.substr(8, 8) : "";
    std::vector<TSuitItemDef> suits(1);
    suits[0].PieceNames = item.s.GetName() + "|" + rest;
    suits[0].PieceCount = static_cast<int32_t>(rest.size());
    for (size_t i = 0; i < 35 && i < rest.size(); ++i) suits[0].Bonus[i] = static_cast<int8_t>(rest[i]) * 1000003;
    TClientItem worn[16] = {};
    worn[3] = item;
    TAbilityRecord player{};
    std::memcpy(&player, data, size < sizeof player ? size : sizeof player);
    const std::string special = rest;

    TooltipContext ctx;
    ctx.player = &player;
    ctx.inscriptions = &inscriptions;
    ctx.suits = &suits;
    ctx.worn = worn;
    ctx.wornCount = 16;
    ctx.beadWinExp = 65535;
    ctx.filterText = [&](const std::string&) { return rest.size() % 2 ? &special : nullptr; };

    static engine::RefPtr<RichTextEx> rich = RichTextEx::createRichText();
    for (const TClientItem* held : {static_cast<const TClientItem*>(&item), static_cast<const TClientItem*>(nullptr)}) {
        TClientItem copy;
        if (!MakeTooltipCopy(held, item.s, copy)) continue;
        TooltipBlocks blocks;
        const std::string markup = BuildTooltipMarkup(copy, held ? "" : rest.substr(0, 20), ctx, blocks);
        rich->SetTextMAX(markup);
    }
    ctx.player = nullptr;
    TooltipBlocks blocks;
    RunKindSection(item, ctx, blocks);
    rich->Reset();
    return 0;
}
