// Ending a session: the logout and exit prompts, a cancelled logout that
// changes nothing, and a confirmed one after which nothing of the session is
// left: no actor, ground item, bag or worn item, stall entry, waiting item,
// chat line, scene text, notice or open window; every record freed once
// (the sanitizer build reports a double free or a leak).
#include <gtest/gtest.h>

#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "engine/ui/ListView.h"
#include "frontend/ChrSelScene.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "hud/MainUITop.h"
#include "messages/BodyRecords.h"
#include "messages/GroundItems.h"
#include "messages/GroupMessages.h"
#include "messages/MapState.h"
#include "messages/PlayerMessages.h"
#include "messages/ReplyRecords.h"
#include "messages/TClientMagic.h"
#include "net/ODClient.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"
#include "scene/ItemLists.h"
#include "scene/Logout.h"
#include "scene/PathFind.h"
#include "scene/SceneGlobals.h"
#include "scene/Targeting.h"
#include "support/ItemRecords.h"
#include "support/ResourcePaths.h"
#include "tests/scene/PlayerFixture.h"
#include "tooltips/TooltipText.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatUI.h"

namespace {

using testsupport::NewItem;

class Logout : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        testsupport::ResetItemState();
        // A HUD with its windows and prompt box built from the client's layouts.
        testsupport::useClientSearchPaths(dataDir_);
        UIManagerEx::GetInstance()->ClearWindowMakers();
        hud_ = MainUILayer::createLayer();
        ASSERT_TRUE(hud_);
        game_->addChild(hud_.get(), 2);
        playHud_ = game_->m_pMainUILayer;
        game_->m_pMainUILayer = hud_.get();
        SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
        g_boAppLogout = false;
    }
    void TearDown() override {
        PromptManager::GetInstance()->SetData(PROMPT_OK, "", nullptr);
        PromptManager::GetInstance()->Close();
        UIManagerEx::GetInstance()->CloseAll();
        testsupport::ResetItemState();
        g_GunPingList.clear();
        g_baobaoList.clear();
        for (TFHStdItem* title : g_FengHaoList) delete title;
        g_FengHaoList.clear();
        g_boAppLogout = false;
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        if (game_->m_pMainUILayer == hud_.get()) game_->m_pMainUILayer = playHud_;
        if (hud_) hud_->removeFromParent();
        hud_.reset();
        PlayerFixture::TearDown();
    }

    engine::RefPtr<MainUILayer> hud_;
    MainUILayer* playHud_ = nullptr;

    // Presses a button of the prompt box as a touch would.
    void press(int tag) {
        engine::Node* button = PromptManager::GetInstance()->GetButton(tag);
        ASSERT_NE(button, nullptr);
        const engine::Size s = button->getContentSize();
        auto touch = engine::make<engine::Touch>(0);
        touch->begin(button->convertToWorldSpace({s.width / 2, s.height / 2}));
        PromptManager::GetInstance()->TouchDown(touch.get());
        PromptManager::GetInstance()->TouchUp(touch.get());
    }

    engine::ui::ListView* HudChatStrip() const {
        MainUIExpProgress* panel = game_->m_pMainUILayer ? game_->m_pMainUILayer->GetBottomPanel() : nullptr;
        if (!panel) return nullptr;
        for (const auto& node : panel->GetTouchList())
            if (node && node->getTag() == MainUIExpProgress::TagChatStrip)
                return dynamic_cast<engine::ui::ListView*>(node.get());
        return nullptr;
    }

    // A session with something in every list the logout empties.
    void FillSession() {
        game_->NewActor(900, 103, 100, 0, 0, 0, 0);
        g_FocusCret = g_TargetCret = game_->FindActor(900);
        auto* drop = new TDropItem;
        drop->Id = 5;
        drop->X = 101;
        drop->Y = 100;
        drop->Name = "gold";
        g_DropedItemList.push_back(drop);
        g_ItemArr[0] = NewItem("potion", 1);
        g_ItemArr[9] = NewItem("sword", 2);
        g_UseItems[3] = testsupport::MakeItem("helmet", 3);
        g_MyshopItem[0] = new SmyshopItem;
        g_hamshopItem[2] = new SmyshopItem;
        g_GunPingList.push_back("notice");
        g_baobaoList = {"2", "1", "0", "0", "pet"};
        g_FengHaoList.push_back(new TFHStdItem{});
        g_SuitItemList.push_back(TSuitItemDef{});
        game_->setStringList("label", 40, 40, 255, "900", 0, 0);
        if (game_->m_pMainUILayer) {
            auto notice = engine::Node::create();
            notice->setTag(MainUILayer::kPromptReconnecting);
            game_->m_pMainUILayer->addChild(notice.get());
            game_->m_pMainUILayer->SetPromptUp(MainUILayer::kPromptReconnecting, 1, "");
        }
        ASSERT_TRUE(game_->StartFindMap(110, 100));
    }
};

TEST_F(Logout, ThePromptsAskFirstAndACancelledLogoutChangesNothing) {
    AppLogoutEnt();
    EXPECT_EQ(PromptManager::GetInstance()->GetKind(), PROMPT_CANCEL_CONFIRM);
    EXPECT_EQ(PromptManager::GetInstance()->GetText()->getString(), "您是否要退出游戏？");
    press(PROMPT_BTN_CANCEL);
    EXPECT_FALSE(engine::Director::getInstance().isEndRequested()) << "a cancelled exit keeps the application";

    FillSession();
    AppLogout();
    EXPECT_EQ(PromptManager::GetInstance()->GetKind(), PROMPT_CANCEL_CONFIRM);
    EXPECT_EQ(PromptManager::GetInstance()->GetText()->getString(), "您是否确定退到人物选择界面？");
    press(PROMPT_BTN_CANCEL);
    EXPECT_TRUE(RequestsSoFar().empty()) << "a cancelled logout sends nothing";
    EXPECT_FALSE(g_boAppLogout);
    EXPECT_EQ(g_MySelf, me_);
    EXPECT_NE(game_->FindActor(900), nullptr);
    EXPECT_EQ(g_DropedItemList.size(), 1u);
    EXPECT_NE(g_ItemArr[0], nullptr);
    EXPECT_EQ(SceneManager::GetInstance()->getSceneType(), SCENE_GAME);
}

TEST_F(Logout, AConfirmedExitSendsTheLogoutClosesTheConnectionAndEndsTheApplication) {
    AppLogoutEnt();
    press(PROMPT_BTN_CONFIRM);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header().MsgCode, 1009);
    EXPECT_FALSE(ODClient::GetInstance()->isConnected());
    EXPECT_TRUE(engine::Director::getInstance().isEndRequested());
    EXPECT_FALSE(g_boAppLogout) << "no logout to character selection";
    EXPECT_EQ(SceneManager::GetInstance()->getSceneType(), SCENE_GAME);
}

TEST_F(Logout, AConfirmedLogoutLeavesNothingOfTheSession) {
    FillSession();
    // The items waiting for an answer: a drop out of the bag (only this slot
    // holds it), a use of a bag item (the bag holds it), a sale, a storage
    // take-back that is also queued for storing, the stall's unpriced item,
    // a trade offer and a second item queued for storing.
    TClientItem* dropped = NewItem("dropped", 10);
    g_EatingItem = dropped;
    g_SellDlgItem = NewItem("sold", 11);
    TClientItem* twice = NewItem("twice", 12);
    g_TakeBackItemWait = twice;
    g_SellDlgItemSellWait = NewItem("unpriced", 16);
    g_StorageSendQueue.push_back(twice);
    g_StorageSendQueue.push_back(NewItem("stored", 13));
    g_DealDlgItem = NewItem("traded", 14);
    SetWaitingUseItem(4, testsupport::MakeItem("ring", 15));
    auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT));
    ASSERT_NE(chat, nullptr);
    chat->AddText(CHANNEL_NEARBY, "hello", 255, 0);
    for (int i = 0; i < 10; ++i) chat->RData();
    ASSERT_GT(chat->GetChannelList(CHANNEL_NEARBY)->getItemCount(), 0u);
    hud_->GetBottomPanel()->SendTextMax("hello", "", 0, 255, 0, false, 0);
    engine::ui::ListView* strip = HudChatStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->getItemCount(), 0u);
    UIManagerEx::GetInstance()->Open(UI_BACKPACK);
    MainUITop* top = hud_->GetTopPanel();
    ASSERT_NE(top, nullptr);
    top->RenwuData(1, 3, "quest");
    ASSERT_EQ(top->GetQuestStore().size(), 1u);

    AppLogout();
    press(PROMPT_BTN_CONFIRM);

    auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    const TDefaultMessage h = requests[0].header();
    EXPECT_EQ(h.MsgCode, 1009);
    EXPECT_EQ(h.Object, 0);
    EXPECT_EQ(h.P1 + h.P2 + h.P3, 0);
    EXPECT_EQ(h.Extra, 4321);
    EXPECT_TRUE(g_boAppLogout);
    EXPECT_EQ(SceneManager::GetInstance()->getSceneType(), SCENE_CHRSEL);

    // Actors, targets and the ground.
    EXPECT_EQ(g_MySelf, nullptr);
    EXPECT_TRUE(game_->ActorList.empty());
    EXPECT_EQ(game_->FindActor(900), nullptr);
    EXPECT_EQ(g_FocusCret, nullptr);
    EXPECT_EQ(g_TargetCret, nullptr);
    EXPECT_TRUE(g_DropedItemList.empty());
    ASSERT_NE(game_->GetNodeLocks(), nullptr);
    EXPECT_EQ(game_->GetNodeLocks()->getChildrenCount(), 0u);
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_FALSE(PathMap::GetInstance()->IsPathReady());
    // Items: every list and pending slot empty.
    for (int i = 0; i < kBagSlots; ++i) EXPECT_EQ(g_ItemArr[i], nullptr) << "bag slot " << i;
    for (int i = 0; i < kWearPlaces; ++i) EXPECT_TRUE(ItemName(g_UseItems[i]).empty()) << "worn place " << i;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(g_MyshopItem[i], nullptr);
        EXPECT_EQ(g_hamshopItem[i], nullptr);
    }
    EXPECT_EQ(g_EatingItem, nullptr);
    EXPECT_EQ(g_SellDlgItem, nullptr);
    EXPECT_EQ(g_SellDlgItemSellWait, nullptr);
    EXPECT_EQ(g_TakeBackItemWait, nullptr);
    EXPECT_EQ(g_DealDlgItem, nullptr);
    EXPECT_TRUE(g_StorageSendQueue.empty());
    EXPECT_FALSE(HasWaitingUseItem());
    // Notices, item sets, chat, texts and windows.
    EXPECT_TRUE(g_GunPingList.empty());
    EXPECT_TRUE(g_baobaoList.empty());
    EXPECT_TRUE(g_FengHaoList.empty());
    EXPECT_TRUE(g_SuitItemList.empty());
    for (int c = 0; c < ChatUI::kChannels; ++c) EXPECT_EQ(chat->GetChannelList(c)->getItemCount(), 0u) << c;
    EXPECT_EQ(strip->getItemCount(), 0u);
    EXPECT_TRUE(top->GetQuestStore().empty()) << "the quest tracker starts afresh";
    EXPECT_EQ(game_->m_StringList.LabelCount(), 0u);
    EXPECT_EQ(game_->m_StringList.Find("900"), nullptr);
    ASSERT_NE(game_->m_pMainUILayer, nullptr);
    EXPECT_EQ(game_->m_pMainUILayer->getChildByTag(MainUILayer::kPromptReconnecting), nullptr);
    engine::Node* spinner = game_->m_pMainUILayer->getChildByTag(MainUILayer::kSpinnerTag);
    ASSERT_NE(spinner, nullptr) << "the reconnect notice showed its spinner";
    EXPECT_FALSE(spinner->isVisible()) << "the reconnect spinner stays on the screen";
    EXPECT_TRUE(game_->m_pMainUILayer->GetCenterPrompts().empty()) << "the notice's lines wait for the next game";
    for (const auto& window : UIManagerEx::GetInstance()->GetWindows())
        EXPECT_FALSE(window->isVisible()) << "window " << window->getTag();

    // The next game starts from clean lists: a drop answer finds no record,
    // and the next reset frees nothing twice.
    testsupport::ResetItemState();
    EXPECT_EQ(g_EatingItem, nullptr);
}

// What the next character's login does not send again, or may send empty
// (a list of no skills is not filed), must not come from this session:
// skills, the team, a trade, a browsed stall, the depot, the server's lists
// and auto-battle with its search.
TEST_F(Logout, TheNextLoginFindsNoSkillsTeamTradeStallDepotListsOrAutoBattle) {
    FillSession();
    auto* skill = new TClientMagic{};
    skill->MagicId = 11;
    skill->Key = 1;
    g_MagicList.push_back(skill);
    auto* combo = new TClientMagic{};
    combo->MagicId = 101;
    g_SerieMagicList.push_back(combo);
    g_GroupMembers.push_back(new TGroupMember{});
    g_GroupMembersCount = 1;
    g_DealItems[0] = NewItem("offered", 20);
    g_DealRemoteItems[1] = NewItem("asked", 21);
    g_sDealWho = "partner";
    g_nDealGold = 50;
    g_nDealRemoteGold = 70;
    g_ShowItem[0] = new SmyshopItem;
    HamshopHamid = 77;
    g_SaveItemList[2] = NewItem("stored", 22);
    g_OtherUserState = new TOtherUserState;
    g_WizardObjectLevelList.push_back(new TRankRow{});
    g_ShopItemList.push_back(new TShopInfo{});
    g_IocnArrList.push_back(new TIocnEntry{});
    // The fighting notice shows; the fight then ends (as a death ends it)
    // before its check could take the notice down.
    MainUIExpProgress* panel = game_->m_pMainUILayer ? game_->m_pMainUILayer->GetBottomPanel() : nullptr;
    ASSERT_NE(panel, nullptr);
    g_AutoAttackMonster = true;
    panel->AutoBattler(3);
    ASSERT_NE(panel->getChildByName("zhandou"), nullptr);
    g_AutoAttackMonster = false;
    panel->AutoBattler(2); // the walking notice of a walk under way
    ASSERT_NE(panel->getChildByName("yidong"), nullptr);
    g_AutoAttackMonster = true;
    g_Gjstatus = GJ_PICKUP;
    g_Gxy = {{120, 100}, {130, 100}};
    g_ggggg = 1;
    g_pickupIndex = 3;

    AppLogout();
    press(PROMPT_BTN_CONFIRM);
    ASSERT_EQ(SceneManager::GetInstance()->getSceneType(), SCENE_CHRSEL);

    EXPECT_TRUE(g_MagicList.empty());
    EXPECT_TRUE(g_SerieMagicList.empty());
    EXPECT_EQ(GetMagicBySkillID(11), nullptr);
    EXPECT_TRUE(g_GroupMembers.empty());
    EXPECT_EQ(g_GroupMembersCount, 0u);
    for (int i = 0; i < kDealSlots; ++i) {
        EXPECT_EQ(g_DealItems[i], nullptr) << "own trade slot " << i;
        EXPECT_EQ(g_DealRemoteItems[i], nullptr) << "partner's trade slot " << i;
    }
    EXPECT_TRUE(g_sDealWho.empty());
    EXPECT_EQ(g_nDealGold, 0);
    EXPECT_EQ(g_nDealRemoteGold, 0u);
    for (int i = 0; i < kShowItemSlots; ++i) EXPECT_EQ(g_ShowItem[i], nullptr) << "stall slot " << i;
    EXPECT_EQ(HamshopHamid, kNoHamshop);
    for (int i = 0; i < kSaveItemSlots; ++i) EXPECT_EQ(g_SaveItemList[i], nullptr) << "depot slot " << i;
    EXPECT_EQ(g_OtherUserState, nullptr);
    for (int type = 1; type <= 4; ++type) EXPECT_TRUE(RankingList(type)->empty()) << "ranking " << type;
    EXPECT_TRUE(g_ShopItemList.empty());
    EXPECT_TRUE(g_IocnArrList.empty());
    EXPECT_FALSE(g_AutoAttackMonster);
    EXPECT_EQ(panel->getChildByName("zhandou"), nullptr) << "the fighting notice stays for the next game";
    EXPECT_EQ(panel->getChildByName("yidong"), nullptr) << "the walking notice stays for the next game";
    EXPECT_EQ(g_Gjstatus, 0);
    EXPECT_TRUE(g_Gxy.empty());
    EXPECT_EQ(g_ggggg, 0);
    EXPECT_EQ(g_pickupIndex, 0);
}

} // namespace
