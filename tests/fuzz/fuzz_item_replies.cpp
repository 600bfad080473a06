// Feeds arbitrary bodies to the item replies and the item, ground-item and
// answer messages, with a bag, worn items and pending slots already filled,
// so that every record, list and pending slot meets short, long and
// malformed input. The lists are emptied after each run, so that the leak
// check sees any record a handler dropped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "actors/Actor.h"
#include "messages/GroundItems.h"
#include "messages/ItemReplies.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "tests/support/HeadlessPlay.h"
#include "tests/support/ItemRecords.h"

namespace {

// The codes whose handlers read item records, item texts or pending slots.
const int kCodes[] = {200, 201, 202, 203, 600, 601, 610, 611, 615, 616, 619, 620, 621,
                      635, 636, 642, 647, 648, 649, 653, 655, 9100, 9714, 50001, 50010};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameScene* game = testsupport::StartHeadlessPlay("halcyra-fuzz-items-");
    if (size < 8) return 0;
    g_boMapMoving = false;
    g_ReconnectNetwork = false;
    game->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    // A bag with duplicates, a worn ring, and every pending slot in use.
    g_ItemArr[0] = testsupport::NewItem("potion", 1, 0);
    g_ItemArr[6] = testsupport::NewItem("potion", 1, 0);
    g_ItemArr[7] = testsupport::NewItem("ring", 2, 22);
    g_UseItems[3] = *g_ItemArr[7];
    g_EatingItem = (data[0] & 1) ? g_ItemArr[0] : testsupport::NewItem("stone", 3, 5);
    g_SellDlgItem = testsupport::NewItem("sword", 4, 5);
    g_SellDlgItemSellWait = testsupport::NewItem("gem", 5, 5);
    g_TakeBackItemWait = testsupport::NewItem("box", 9, 5);
    SetWaitingUseItem(data[0] >> 4, *g_ItemArr[7]);
    g_DealItems[0] = testsupport::NewItem("deal", 6, 5);

    // Then messages: a code index, three fields and a body length, the body
    // as it stands (raw codec text or any bytes) or encoded from the data.
    size_t at = 1;
    while (at + 7 <= size) {
        const int code = kCodes[data[at] % (sizeof kCodes / sizeof kCodes[0])];
        const int object = static_cast<int8_t>(data[at + 1]) * 1000 + data[at + 2];
        const int p1 = data[at + 3] % 20, p2 = data[at + 4];
        const size_t len = std::min<size_t>(data[at + 5] * 4u, size - at - 7);
        const bool encode = data[at + 6] & 1;
        at += 7;
        const std::string bytes(reinterpret_cast<const char*>(data + at), len);
        at += len;
        const std::string body = encode ? ODClient::EncodeBuffer(bytes.data(), static_cast<int>(bytes.size())) : bytes;
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, 0, 0)) + body);
    }
    MoveDealItemToBag();
    ClearSaveItemList();
    testsupport::ResetItemState();
    testsupport::ClearTheWorld(game);
    testsupport::ClearWhatTheRunLeft();
    return 0;
}
