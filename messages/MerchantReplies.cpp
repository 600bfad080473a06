#include "messages/MerchantReplies.h"

#include "actors/Actor.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"
#include "windows/social/TalkNpcUI.h"

uint32_t g_nCurMerchant = 0;
std::vector<TGoodsRow*> MenuList;
std::vector<TClientItem*> g_MenuItemList;

namespace {

void CloseWindows(std::initializer_list<UINAME> ids) {
    for (UINAME id : ids)
        if (UIBase* w = UIManagerEx::GetInstance()->GetUI(id)) w->Close();
}

} // namespace

// An NPC speaks: the part up to the first "/" names it; variant 2056 carries
// the picture code before a second "/".
void ClientGetMerchantSay(int merchant, int variant, const std::string& body) {
    const size_t slash = body.find('/');
    std::string text = slash == std::string::npos ? body : body.substr(slash + 1);
    if (g_MySelf) {
        g_nMDlgX = g_MySelf->CellX;
        g_nMDlgY = g_MySelf->CellY;
    }
    if (uint32_t(merchant) != g_nCurMerchant) {
        g_nCurMerchant = uint32_t(merchant);
        CloseWindows({UI_TALKNPC, UI_BUY, UI_SELL, UI_REPAIR, UI_EXCHANGE});
    }
    std::string picture;
    if (variant == 2056) {
        const size_t cut = text.find('/');
        if (cut != std::string::npos) {
            picture = text.substr(0, cut);
            text = text.substr(cut + 1);
        }
    } else if (variant != 0 && variant != 1799) {
        return;
    }
    CloseWindows({UI_BUY, UI_SELL, UI_REPAIR});
    auto* npc = dynamic_cast<TalkNpcUI*>(UIManagerEx::GetInstance()->GetUI(UI_TALKNPC));
    if (!npc) return;
    if (!npc->isVisible() && !text.empty()) UIManagerEx::GetInstance()->Open(UI_TALKNPC);
    npc->setData(merchant, text, 0, picture);
}

void ClientGetSendGoodsList(int, int, const std::string&) {}

void ClientGetSendUserSell(int) {}

void ClientGetSendDetailGoodsList(int, int, int, const std::string&) {}

void ClientGetSendUserRepair(int) {}

void ClientGetSaveItemList(int, const std::string&) {}

void ClientGetMyShop(const std::string&) {}

void ClientGetMyShopSpecially(const std::string&) {}

void ClientGetDelBuyItem(const std::string&) {}

void ClientGetDelBuyItem2(const std::string&) {}

void ClientGetSendUserChangeItem(int) {}

void ClientGetSendUserStorage(int) {}
