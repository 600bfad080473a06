// Feeds arbitrary bodies to the quest, title, map, configuration, ranking,
// merchant, storage, mall, group and guild replies, with their lists already
// holding records, so that every record meets short, long and malformed
// input. Every list is emptied after each run, so that the leak check sees
// any record a handler dropped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "actors/Actor.h"
#include "messages/BodyRecords.h"
#include "messages/GroupMessages.h"
#include "messages/MerchantReplies.h"
#include "messages/MsgProcessManager.h"
#include "messages/ReplyRecords.h"
#include "net/ODClient.h"
#include "scene/AutoPlay.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "tests/support/HeadlessPlay.h"
#include "tests/support/ItemRecords.h"
#include "tooltips/TooltipText.h"

namespace {

const int kCodes[] = {54,  643, 645, 646,  652,  658,  667,  668,  688,  704,   710,   751,   753,  754,
                      2500, 9001, 9005, 9058, 9059, 9713, 9822, 20002, 22001, 62222, 65037};

void EmptyLists() {
    ClearReplyLists();
    FreeRecords(MenuList);
    FreeRecords(g_MenuItemList);
    FreeRecords(g_GroupMembers);
    g_SuitItemList.clear();
    g_baobaoList.clear();
    testsupport::ResetItemState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameScene* game = testsupport::StartHeadlessPlay("halcyra-fuzz-other-");
    if (size < 8) return 0;
    g_boMapMoving = false;
    g_ReconnectNetwork = false;
    game->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    // Lists that hold records already, so that a reply replaces them.
    g_FengHaoList.push_back(new TFHStdItem{});
    g_ShopItemList.push_back(new TShopInfo{});
    g_PlayObjectLevelList.push_back(new TRankRow{});
    MenuList.push_back(new TGoodsRow{});
    g_MenuItemList.push_back(testsupport::NewItem("menu", 1));
    g_GroupMembers.push_back(new TGroupMember{});
    g_SaveItemList[0] = testsupport::NewItem("saved", 2);
    g_MyshopItem[0] = new SmyshopItem{testsupport::MakeItem("stall", 3), 10, 0};
    g_OtherUserState = new TOtherUserState{};
    g_nLevelOrderType = data[0] % 6;

    // Then messages: a code index, four fields and a body length, the body
    // as it stands (raw codec text or any bytes) or encoded from the data,
    // once or twice.
    size_t at = 1;
    while (at + 7 <= size) {
        const int code = kCodes[data[at] % (sizeof kCodes / sizeof kCodes[0])];
        const int object = (data[at + 1] & 1) ? 2001 : data[at + 1];
        const int p1 = data[at + 2], p2 = data[at + 3] % 8, p3 = (data[at + 4] & 1) ? 88 + data[at + 4] % 12 : 0;
        const size_t len = std::min<size_t>(data[at + 5] * 4u, size - at - 7);
        const int encode = data[at + 6] % 3;
        at += 7;
        const std::string bytes(reinterpret_cast<const char*>(data + at), len);
        at += len;
        std::string body = bytes;
        if (encode >= 1) body = ODClient::EncodeBuffer(bytes.data(), static_cast<int>(bytes.size()));
        if (encode == 2) body = ODClient::EncodeString(body.c_str());
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, 0)) + body);
    }
    EmptyLists();
    testsupport::ClearTheWorld(game);
    return 0;
}
