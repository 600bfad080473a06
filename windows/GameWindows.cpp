#include "windows/GameWindows.h"

#include "hud/MainUITop.h"
#include "ui/UIManagerEx.h"
#include "windows/items/BackPackUI.h"
#include "windows/items/BuyUI.h"
#include "windows/items/CharacterInfoUI.h"
#include "windows/items/DepotUI.h"
#include "windows/items/SellUI.h"
#include "windows/items/TransactionUI.h"
#include "windows/settings/SetUpUI.h"
#include "windows/social/ChatUI.h"
#include "windows/social/TalkNpcUI.h"
#include "windows/social/TeamUI.h"

namespace {

template <class Window>
UIManagerEx::WindowMaker MakerOf() {
    return []() -> engine::RefPtr<UIBase> { return Window::createNode(); };
}

} // namespace

void RegisterGameWindows() {
    UIManagerEx* ui = UIManagerEx::GetInstance();
    const std::pair<UINAME, UIManagerEx::WindowMaker> makers[] = {
        {UI_BACKPACK, MakerOf<BackPackUI>()},
        {UI_CHARACTERINFO, MakerOf<CharacterInfoUI>()},
        {UI_OTHERCHARACTER, MakerOf<CharacterInfoUI>()},
        {UI_SETUP, MakerOf<SetUpUI>()},
        {UI_SELL, MakerOf<SellUI>()},
        {UI_REPAIR, MakerOf<SellUI>()},
        {UI_EXCHANGE, MakerOf<SellUI>()},
        {UI_TRANSACTION, MakerOf<TransactionUI>()},
        {UI_TRANSACTION2, MakerOf<TransactionUI>()},
        {UI_DEPOT, MakerOf<DepotUI>()},
        {UI_BUY, MakerOf<BuyUI>()},
        {UI_CHAT, MakerOf<ChatUI>()},
        {UI_TALKNPC, MakerOf<TalkNpcUI>()},
        {UI_TEAM, MakerOf<TeamUI>()},
        {UI_MAINUITOP, MakerOf<MainUITop>()},
    };
    for (const auto& [id, maker] : makers) {
        if (!ui->HasWindowMaker(id)) ui->SetWindowMaker(id, maker);
    }
}
