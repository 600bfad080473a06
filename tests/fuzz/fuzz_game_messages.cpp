// Feeds arbitrary bodies and header fields to the group, trade, storage,
// guild, stall, consignment, shop, extended and ground-event messages, with
// the stall, shelf, trade and storage lists and every pending slot already
// filled and a window of every id that offers the operations these messages
// ask for. Every list is emptied after each run, so that the leak check sees
// any record a handler dropped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "actors/Actor.h"
#include "actors/ClEvent.h"
#include "messages/BodyRecords.h"
#include "messages/GroupMessages.h"
#include "messages/MsgProcessManager.h"
#include "messages/ReplyRecords.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "tests/messages/RecordingWindow.h"
#include "tests/support/HeadlessPlay.h"
#include "tests/support/ItemRecords.h"
#include "ui/UIManagerEx.h"

namespace {

// The codes of these messages.
const int kCodes[] = {659,   660,   661,   664,   666,   667,   669,   670,   671,   673,   675,   676,   678,
                      681,   682,   683,   684,   686,   687,   688,   701,   702,   703,   704,   705,   706,
                      707,   709,   711,   713,   714,   750,   753,   754,   756,   758,   761,   763,   767,
                      780,   800,   801,   804,   805,   807,   1100,  1103,  1104,  2500,  5001,  5065,  9004,
                      9051,  9054,  9056,  9058,  9059,  9060,  9064,  9067,  9069,  9600,  9701,  9703,  9800,
                      9802,  9820,  9822,  9829,  9830,  9916,  9990,  9999,  10000, 20024, 20040, 20092, 20094,
                      20141, 22001, 22003, 24111, 24114, 24120, 24123, 60100, 62222};
// Header values that steer the handlers (kinds, result codes, own ids).
const int kSteering[] = {0, 1, 2, 3, 4, 5, 999, 1000, 1111, 2000, 3000, 3333, 4004, 22222, 65535};

GameScene* Start() {
    GameScene* game = testsupport::StartHeadlessPlay("halcyra-fuzz-game-messages-");
    UIManagerEx* ui = UIManagerEx::GetInstance();
    for (int id = UI_BACKPACK; id < UINAME_COUNT; ++id)
        ui->SetWindowMaker(UINAME(id), []() -> engine::RefPtr<UIBase> { return engine::make<messagestest::RecordingWindow>(); });
    ui->Init(game);
    return game;
}

SmyshopItem* NewGoods(const char* name, int id) {
    auto* entry = new SmyshopItem{};
    entry->Item = testsupport::MakeItem(name, id, 5);
    entry->Price = 10;
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameScene* game = Start();
    if (size < 8) return 0;
    g_boMapMoving = false;
    g_ReconnectNetwork = false;
    game->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    game->NewActor(2, 101, 100, 4, 0, 0, 0);
    // Full lists where the first byte asks for them, every pending slot in use.
    const bool full = data[0] & 1;
    for (int s = full ? 0 : 6; s < (full ? kBagSlots : 9); ++s) g_ItemArr[s] = testsupport::NewItem("bag", 100 + s, 5);
    for (int i = 0; i < (full ? kStallSlots : 2); ++i) g_MyshopItem[i] = NewGoods("own", 200 + i);
    g_hamshopItem[0] = NewGoods("theirs", 300);
    g_ShowItem[0] = NewGoods("shelf", 400);
    for (int i = 0; i < (full ? kDealSlots : 1); ++i) {
        g_DealItems[i] = testsupport::NewItem("deal", 500 + i, 5);
        g_DealRemoteItems[i] = testsupport::NewItem("remote", 600 + i, 5);
    }
    if (full)
        for (int i = 0; i < kSaveItemSlots; ++i) g_SaveItemList[i] = testsupport::NewItem("saved", 700 + i, 5);
    g_StorageSendQueue.push_back(testsupport::NewItem("queued", 800, 5));
    g_SellDlgItem = testsupport::NewItem("sword", 4, 5);
    g_SellDlgItemSellWait = testsupport::NewItem("gem", 5, 5);
    g_TakeBackItemWait = testsupport::NewItem("box", 9, 5);
    g_DealDlgItem = testsupport::NewItem("offer", 6, 5);
    g_GroupMembers.push_back(new TGroupMember{});
    g_FocusCret = (data[0] & 2) ? game->FindActor(2) : nullptr;

    // Then messages: a code index, the steering value, two fields, a body
    // length and whether the body is encoded from the data or taken as it is.
    size_t at = 1;
    while (at + 7 <= size) {
        const int code = kCodes[data[at] % (sizeof kCodes / sizeof kCodes[0])];
        const int steer = kSteering[data[at + 1] % (sizeof kSteering / sizeof kSteering[0])];
        const int object = (data[at + 2] & 1) ? steer : static_cast<int8_t>(data[at + 2]);
        const int p1 = (data[at + 2] & 2) ? steer : data[at + 3];
        const int p2 = data[at + 4] % 30;
        const int p3 = (data[at + 2] & 4) ? steer : data[at + 3] % 8;
        const size_t len = std::min<size_t>(data[at + 5] * 4u, size - at - 7);
        const bool encode = data[at + 6] & 1;
        at += 7;
        const std::string bytes(reinterpret_cast<const char*>(data + at), len);
        at += len;
        const std::string body = encode ? ODClient::EncodeBuffer(bytes.data(), static_cast<int>(bytes.size())) : bytes;
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, 0)) + body);
    }
    // Everything a run left in the lists is handed back, so only a record a
    // handler lost shows as a leak.
    FreeShopEntries(g_MyshopItem);
    FreeShopEntries(g_hamshopItem);
    delete g_DealDlgItem;
    g_DealDlgItem = nullptr;
    for (TGroupMember* m : g_GroupMembers) delete m;
    g_GroupMembers.clear();
    ClearSaveItemList();
    ClearReplyLists(); // the titles, rankings and other lists these codes also fill
    testsupport::ResetItemState();
    EventMan.ClearEvents();
    g_FocusCret = nullptr;
    for (int id = UI_BACKPACK; id < UINAME_COUNT; ++id)
        if (auto* w = dynamic_cast<messagestest::RecordingWindow*>(UIManagerEx::GetInstance()->GetUI(UINAME(id))))
            w->calls.clear();
    testsupport::ClearTheWorld(game);
    testsupport::ClearWhatTheRunLeft();
    return 0;
}
