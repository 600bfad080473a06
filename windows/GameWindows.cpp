/*
 * Ties window ids to window classes for UIManagerEx, whose Init later calls the makers. Some
 * classes serve several ids, such as SellUI for selling, repairing and exchanging. The manager
 * sets the tag after the maker returns, so a window cannot read its id during init.
 */
#include "windows/GameWindows.h"

#include "hud/MainUITop.h"
#include "ui/UIManagerEx.h"
#include "windows/items/BackPackUI.h"
#include "windows/items/BuyUI.h"
#include "windows/items/CharacterInfoUI.h"
#include "windows/items/DepotUI.h"
#include "windows/items/JishoullUI.h"
#include "windows/items/MallUI.h"
#include "windows/items/SellUI.h"
#include "windows/items/StallUI.h"
#include "windows/items/TransactionUI.h"
#include "windows/settings/SetUpUI.h"
#include "windows/social/BigMapUI.h"
#include "windows/social/ChatUI.h"
#include "windows/social/GuildUI.h"
#include "windows/social/RankUI.h"
#include "windows/social/TalkNpcUI.h"
#include "windows/social/TeamUI.h"

namespace {

template <class Window>
UIManagerEx::WindowMaker MakerOf() {
    // The stated return type converts the class's own pointer to the base pointer that WindowMaker
    // expects.
    return []() -> engine::RefPtr<UIBase> { return Window::createNode(); };
}

} // namespace

void RegisterGameWindows() {
    UIManagerEx* ui = UIManagerEx::GetInstance();
    // The order of the entries does not matter, because Init walks the ids. An id not listed here,
    // such as UI_MAGCI, gets a window when its maker is registered elsewhere.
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
        {UI_MALL, MakerOf<MallUI>()},
        {UI_STALL, MakerOf<StallUI>()},
        {UI_JISHOULL, MakerOf<JishoullUI>()},
        {UI_CHAT, MakerOf<ChatUI>()},
        {UI_TALKNPC, MakerOf<TalkNpcUI>()},
        {UI_TEAM, MakerOf<TeamUI>()},
        {UI_GUILD, MakerOf<GuildUI>()},
        {UI_BIGMAP, MakerOf<BigMapUI>()},
        {UI_RANK, MakerOf<RankUI>()},
        {UI_MAINUITOP, MakerOf<MainUITop>()},
    };
    for (const auto& [id, maker] : makers) {
        // Calling this again changes nothing while the makers are still set.
        if (!ui->HasWindowMaker(id)) ui->SetWindowMaker(id, maker);
    }
}
