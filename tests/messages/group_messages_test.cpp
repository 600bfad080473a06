// Group, friends, repair, trade, storage and guild messages: the result
// codes shown as OK prompts, the pending slots each answer consumes, the
// trade from its opening to its end, and the windows told.
#include <gtest/gtest.h>

#include <memory>

#include "core/xmlManager.h"
#include "engine/platform/FileUtils.h"
#include "messages/ItemMessages.h"
#include "messages/PlayerMessages.h"
#include "messages/ReplyFixture.h"
#include "scene/PlayerTouch.h"
#include "windows/items/TransactionUI.h"
#include "windows/social/GuildUI.h"

using namespace messagestest;
using namespace testsupport;

namespace {

using Strings = std::vector<std::string>;

// Delivers the server's answers and checks the prompt, the globals and the window calls that
// follow. Items are raw pointers that move between waiting slots, the bag, the trade and the
// storage list, and the tests follow each one to the single place it must end up in. Prompt() and
// Calls() hand over what has gathered and forget it, so a call made before a message discards
// older results.
class GroupMessagesTest : public ReplyFixture {};

TEST_F(GroupMessagesTest, ResultCodesShowTheirTextsAndOthersShowNothing) {
    struct Case {
        int code, object;
        const char* prompt;
    };
    // The same number means different things under different codes: -4 is a refusal under 661 and
    // 664, but has no text under 770. 768 and 769 share their texts, as do 770 and 771. The rows
    // with "" are numbers without a text.
    const Case cases[] = {
        {661, -4, "对方不允许编组!!!"},
        {661, -3, "您想邀请加入编组的人已经加入了其它组!!!"},
        {661, -2, "输入的人物名称不正确!!!"},
        {661, -1, "编组还未成立!!!"},
        {661, -5, ""},
        {664, -5, "您想邀请加入编组的人已经加入了其它组!!!"},
        {664, -4, "对方不允许编组!!!"},
        {664, -3, "已经加入编组!!!"},
        {664, 0, ""},
        {674, 0, "两个玩家面对面才能进行相关交易"},
        {757, 0, "行会添加成员成功"},
        {758, 1, "你没有权利使用这个命令."},
        {758, 2, "想加入行会的应该来面对行会掌门人."},
        {758, 5, "对方拒绝加入行会."},
        {758, 6, ""},
        {760, 1, "不能使用命令！"},
        {760, 3, "行会掌门人不能开除自己！"},
        {760, 4, ""},
        {761, -7, "[提示信息] 职位重复或者出错。"},
        {761, -6, "[提示信息] 不能添加成员/删除成员。"},
        {761, -2, "[提示信息] 掌门人位置不能为空。"},
        {761, -1, ""},
        {762, 0, "行会建立成功."},
        {763, -1, "您已经加入其它行会。"},
        {763, -2, "缺少创建费用。"},
        {763, -3, "你没有准备好需要的全部物品。"},
        {763, 0, "创建行会失败！！！"},
        {768, -4, "对方行会掌门人不允许结盟！"},
        {769, -4, "对方行会掌门人不允许结盟！"},
        {769, -1, "您无此权限或双方掌门人没有面对面！"},
        {768, 1, ""},
        {770, -1, "解除结盟！"},
        {771, -1, "解除结盟！"},
        {771, -3, "没有此行会！"},
        {770, -4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.object));
        // Discards the previous row's text, which would otherwise answer for a row that expects
        // none.
        Prompt();
        Deliver(Message(c.code, c.object));
        EXPECT_EQ(Prompt(), c.prompt);
    }
    // The server notice: a text with a double slash is dropped.
    const struct {
        const char* text;
        const char* prompt;
    } notices[] = {{"a/b/c", "a/b/c"}, {"a//b", ""}, {"", ""}};
    // Single slashes pass unchanged, so it is the pair that drops the text.
    for (const auto& n : notices) {
        Prompt();
        Deliver(Message(767, 0, 0, 0, 0, 0, Text(n.text)));
        EXPECT_EQ(Prompt(), n.prompt) << n.text;
    }
}

TEST_F(GroupMessagesTest, GroupAnswersStampTheirTimeAndTheGroupEndsWhole) {
    struct Case {
        int code, p1, p3;
        bool allowBefore, allowAfter;
        Strings teamCalls;
    };
    // For 659 the first number is the new permission, and 660 grants it whatever it was. The other
    // three leave it alone, so their value is the same before and after. Only 659 and 660 refresh
    // the team window.
    const Case cases[] = {
        {659, 0, 0, true, false, {"refresh"}},
        {659, 1, 7, false, true, {"refresh"}},
        {660, 0, 0, false, true, {"refresh"}},
        {662, 0, 0, true, true, {}},
        {665, 0, 0, false, false, {}},
        {661, 0, 0, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g_boAllowGroup = c.allowBefore;
        // Zeroed while the clock moves on, so each row proves that its own code wrote the time.
        g_dwChangeGroupModeTick = 0;
        clock_.advance(1000);
        ForgetCalls();
        Deliver(Message(c.code, 0, c.p1, 0, c.p3));
        EXPECT_EQ(g_boAllowGroup, c.allowAfter);
        EXPECT_EQ(g_dwChangeGroupModeTick, engine::nowMs());
        EXPECT_EQ(Calls(UI_TEAM), c.teamCalls);
    }
    // The members are allocated here and handed to the list. 666 empties it together with the
    // leader's name.
    g_GroupMembers.push_back(new TGroupMember{});
    g_GroupMembers.push_back(new TGroupMember{});
    g_GroupNe = "leader";
    Deliver(Message(666));
    EXPECT_TRUE(g_GroupMembers.empty());
    EXPECT_TRUE(g_GroupNe.empty());
    EXPECT_EQ(Calls(UI_TEAM), (Strings{"refresh"}));

    // The ranking page and the world-map points reach their windows decoded.
    Deliver(Message(659, 0, 0, 0, 3000, 0, Text("1|2|3")));
    Deliver(Message(659, 0, 0, 0, 3333, 0, Text("p|1|2,")));
    // The third number of 659 selects its meaning: 3000 passes the text to the ranking window,
    // 3333 to the world map.
    EXPECT_EQ(Calls(UI_RANK), (Strings{"RefData(1|2|3)"}));
    EXPECT_EQ(Calls(UI_BIGMAP), (Strings{"RefreshData2(p|1|2,)"}));
}

TEST_F(GroupMessagesTest, FriendListTakesNameJobLevelGuidAndWritesTheOwnFriendsFile) {
    me_->Name = "Hero";
    // The map belongs to a singleton and may hold friends from before, which would spoil the
    // count.
    xmlManager::GetInstance()->FriendMap.clear();
    Deliver(Message(659, 0, 0, 0, 2000, 0, Text(Gbk("阿明|1|35|g-7"))));
    Deliver(Message(659, 0, 0, 0, 2000, 0, Text("short|1|2"))); // too few pieces: no friend
    auto& friends = xmlManager::GetInstance()->FriendMap;
    // The second text has three pieces where four are needed, so only the first made a friend.
    ASSERT_EQ(friends.size(), 1u);
    const HaoYou& f = friends.begin()->second;
    EXPECT_EQ(f.name, Gbk("阿明"));
    EXPECT_EQ(f.job, "1");
    EXPECT_EQ(f.level, "35");
    EXPECT_EQ(f.guid, "g-7");
    // The file name starts with the own actor's name, which is why the next step changes that
    // name.
    EXPECT_TRUE(engine::FileUtils::exists(engine::FileUtils::getInstance().getWritablePath() + "HeroFriends.xml"));

    // A name that would climb out of the writable directory writes nothing.
    me_->Name = "../x";
    Deliver(Message(659, 0, 0, 0, 2000, 0, Text("b|1|2|3")));
    // Joined to the directory as it stands, "../x" would put the file one level higher.
    EXPECT_FALSE(engine::FileUtils::exists(engine::FileUtils::getInstance().getWritablePath() + "../xFriends.xml"));
    // Leaves no friends in the singleton for later tests.
    friends.clear();
}

TEST_F(GroupMessagesTest, RepairAnswersReturnTheItemAndTheCostFollowsTheGoldName) {
    g_sGoldName = Gbk("金币");
    struct Cost {
        int object;
        const char* text;
    };
    // -1 means that no price is known and shows question marks in place of the number.
    const Cost costs[] = {{0, "0 金币"}, {-1, "???? 金币"}, {250, "250 金币"}};
    g_SellDlgItem = NewItem("blade", 8, 5);
    for (const Cost& c : costs) {
        Deliver(Message(671, c.object));
        EXPECT_EQ(g_sSellPriceStr, Gbk(c.text));
    }
    EXPECT_EQ(Calls(UI_REPAIR), (Strings{"refresh", "refresh", "refresh"}));

    // The two numbers are the durability and its maximum after the repair. They replace the 8 and
    // 5 style values the item was made with before it returns to the bag.
    Deliver(Message(669, 0, 17, 30));
    EXPECT_EQ(g_SellDlgItem, nullptr);
    EXPECT_TRUE(g_sSellPriceStr.empty());
    // The call takes the item out of the bag, so the test now owns it and the unique_ptr frees it.
    std::unique_ptr<TClientItem> back(GetDesignationItem("blade")); // taken out of the bag
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Durability, 17);
    EXPECT_EQ(back->MaxDurability, 30);
    EXPECT_EQ(Calls(UI_REPAIR), (Strings{"refresh"}));
    EXPECT_EQ(Calls(UI_BACKPACK), (Strings{"refresh"}));

    g_SellDlgItem = NewItem("bow", 9, 5);
    // A refused repair also returns the item, this time with a prompt.
    Deliver(Message(670));
    EXPECT_EQ(Prompt(), "您不能修理此物品!!!");
    EXPECT_EQ(GetDesignationNumber("bow"), 1);
    // Without a waiting item the text still clears and the windows refresh.
    g_sSellPriceStr = "x";
    Deliver(Message(669, 0, 1, 1));
    Deliver(Message(671, 5));
    // 669 cleared the "x", and 671 wrote no "5 金币" after it because no item waits for a price.
    EXPECT_TRUE(g_sSellPriceStr.empty());
}

TEST_F(GroupMessagesTest, TradeFromOpeningToCancelReturnsItemsAndGold) {
    me_->GoldCoins = 1000;
    // Leftovers on both sides and the partner's gold: opening a trade must begin with none of
    // them.
    g_DealItems[0] = NewItem("stale", 1);
    g_DealRemoteItems[2] = NewItem("stale", 2);
    g_nDealRemoteGold = 77;
    Window(UI_TRANSACTION)->setVisible(true); // shown from an earlier trade
    Deliver(Message(673, 0, 0, 0, 0, 0, Text(Gbk("对手"))));
    EXPECT_EQ(g_sDealWho, Gbk("对手"));
    EXPECT_EQ(g_DealItems[0], nullptr);
    EXPECT_EQ(g_DealRemoteItems[2], nullptr);
    EXPECT_EQ(g_nDealRemoteGold, 0u);
    // The window was already visible, so opening must show it and not toggle it.
    EXPECT_TRUE(Window(UI_TRANSACTION)->isVisible());
    EXPECT_TRUE(Window(UI_BACKPACK)->isVisible());
    EXPECT_EQ(Calls(UI_TRANSACTION), (Strings{"refresh", "refresh"}));

    // Offered: the waiting item joins the trade; a full trade hands it back.
    g_DealDlgItem = NewItem("gem", 30);
    // The waiting item moves to the first free trade slot and its waiting slot is emptied, so that
    // one record is not held twice.
    Deliver(Message(675));
    EXPECT_EQ(g_DealDlgItem, nullptr);
    ASSERT_NE(g_DealItems[0], nullptr);
    EXPECT_EQ(g_DealItems[0]->ItemId, 30);
    // Refused: it goes back to the bag.
    g_DealDlgItem = NewItem("ring", 31);
    Deliver(Message(676));
    EXPECT_EQ(GetDesignationNumber("ring"), 1);
    // 678: a bag record of the same item leaves the bag as the item joins the trade.
    g_ItemArr[20] = NewItem("amulet", 32);
    g_DealDlgItem = NewItem("amulet", 32);
    Deliver(Message(678));
    EXPECT_EQ(g_ItemArr[20], nullptr);
    EXPECT_EQ(g_DealItems[1]->ItemId, 32);
    // Slots 0 and 1 hold the gem and the amulet. Filling the rest leaves no room for the next
    // item.
    for (int i = 2; i < kDealSlots; ++i) g_DealItems[i] = NewItem("more", 40 + i);
    g_DealDlgItem = NewItem("extra", 50);
    Deliver(Message(675));
    EXPECT_EQ(GetDesignationNumber("extra"), 1);

    // 300 is the gold now offered and 700 what remains of the 1000.
    Deliver(Message(684, 300, 700, 0));
    EXPECT_EQ(g_nDealGold, 300);
    EXPECT_EQ(me_->GoldCoins, 700);
    Deliver(Message(686, 55));
    EXPECT_EQ(g_nDealRemoteGold, 55u);

    // Cancelled: items and gold come back, the waiting item too; the windows close.
    g_DealDlgItem = NewItem("late", 60);
    // Set as if the trade had been confirmed, to see that the cancel takes it back.
    g_boDealEnd = true;
    ForgetCalls();
    Deliver(Message(681));
    for (TClientItem* slot : g_DealItems) EXPECT_EQ(slot, nullptr);
    // The gem comes back from a trade slot, "late" from the waiting slot.
    EXPECT_EQ(GetDesignationNumber("gem"), 1);
    EXPECT_EQ(GetDesignationNumber("late"), 1);
    EXPECT_EQ(g_DealDlgItem, nullptr);
    // The offered gold is added again: 700 + 300. The offer itself then drops to 0, so a second
    // cancel cannot pay it twice.
    EXPECT_EQ(me_->GoldCoins, 1000);
    EXPECT_EQ(g_nDealGold, 0);
    EXPECT_FALSE(g_boDealEnd);
    EXPECT_EQ(Calls(UI_TRANSACTION), (Strings{"refresh", "close"}));
    EXPECT_EQ(Calls(UI_BACKPACK), (Strings{"close"}));

    // No gold offered: the own gold stays; a concluded trade closes both windows.
    Deliver(Message(681));
    // The second 681 finds an offer of 0 and adds nothing.
    EXPECT_EQ(me_->GoldCoins, 1000);
    Window(UI_TRANSACTION)->setVisible(true);
    ForgetCalls();
    Deliver(Message(687));
    EXPECT_EQ(Calls(UI_TRANSACTION), (Strings{"close"}));
}

TEST_F(GroupMessagesTest, StorageAnswersTakeTheOldestQueuedItemAndTakeBacksTheWaitingOne) {
    struct Case {
        int code;
        bool queued;
        const char* prompt;
        // Each queued box ends in exactly one of the two places. 701 stores it, 702 and 703 return
        // it to the bag. 705 puts it in the bag, 706 and 707 return it to the storage list. An
        // answer with nothing queued still shows its prompt.
        int inBag, inStorage;
    };
    const Case cases[] = {
        {701, true, "", 0, 1},
        {702, true, "您的仓库已经满了，不能再保管任何东西了.", 1, 0},
        {703, true, "您不能寄存物品.", 1, 0},
        {702, false, "您的仓库已经满了，不能再保管任何东西了.", 0, 0},
        {701, false, "", 0, 0},
        {705, true, "", 1, 0},
        {706, true, "您无法取回物品.", 0, 1},
        {707, true, "您无法携带更多物品了.", 0, 1},
        {707, false, "您无法携带更多物品了.", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ResetItemState();
        // From 705 on the codes answer a take-back, which uses the one waiting slot and not the
        // queue.
        const bool takeBack = c.code >= 705;
        if (c.queued && takeBack) g_TakeBackItemWait = NewItem("box", 7);
        if (c.queued && !takeBack) {
            // Two items wait, so the row shows that an answer takes the front one and leaves
            // "later" for the next answer.
            g_StorageSendQueue.push_back(NewItem("box", 7));
            g_StorageSendQueue.push_back(NewItem("later", 8));
        }
        ForgetCalls();
        Prompt();
        Deliver(Message(c.code));
        EXPECT_EQ(Prompt(), c.prompt);
        EXPECT_EQ(GetDesignationNumber("box"), c.inBag);
        int stored = 0;
        // Free storage slots are null and must be passed over before the name is read.
        for (TClientItem* item : g_SaveItemList) stored += item && ItemName(*item) == "box";
        EXPECT_EQ(stored, c.inStorage);
        EXPECT_EQ(g_TakeBackItemWait, nullptr);
        if (c.queued && !takeBack) {
            EXPECT_EQ(g_StorageSendQueue.size(), 1u);
        }
        // One refresh per answer, even when no item was waiting.
        EXPECT_EQ(Calls(UI_DEPOT), (Strings{"refresh"}));
    }
    Deliver(Message(704, 3, 0, 2, 0, 5));
    EXPECT_EQ(g_nBA, 2);
    EXPECT_EQ(g_nAB, 5);
}

// A take-back answer whose item the client cannot place (a full bag on 705,
// a full storage list on any answer) keeps the record where it can be seen
// again or in its waiting slot; only a copy of an item the list already
// shows is freed (the sanitizer sees a lost or twice-freed record).
TEST_F(GroupMessagesTest, ATakeBackTheClientCannotPlaceKeepsItsRecord) {
    // The flags build the state before the answer. Without room in the bag the record goes to the
    // storage list, and without room there either it stays in the waiting slot.
    struct Case {
        int code;
        bool bagFull, storageFull, twinStored;
        const char* prompt;
        bool inStorage, waiting; // where the record is afterwards
    };
    const Case cases[] = {
        {705, true, false, false, "您无法携带更多物品了.", true, false},
        {705, true, true, false, "您无法携带更多物品了.", false, true},
        {706, false, true, false, "您无法取回物品.", false, true},
        {707, true, true, false, "您无法携带更多物品了.", false, true},
        {707, false, false, true, "您无法携带更多物品了.", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.bagFull ? " bag full" : "") + (c.storageFull ? " storage full" : "") +
                     (c.twinStored ? " twin stored" : ""));
        ResetItemState();
        if (c.bagFull)
            for (int s = 0; s < kBagSlots; ++s) g_ItemArr[s] = NewItem("bag" + std::to_string(s), 100 + s);
        if (c.storageFull)
            for (int i = 0; i < kSaveItemSlots; ++i) g_SaveItemList[i] = NewItem("kept" + std::to_string(i), 200 + i);
        // Another record of the same item, with the same name and id. The list already shows it,
        // so the returned copy is not needed.
        if (c.twinStored) g_SaveItemList[5] = NewItem("box", 7);
        // The address is kept to tell this very record from its twin. It is only compared later
        // and never read through, because in the twin row the record has been freed.
        TClientItem* box = g_TakeBackItemWait = NewItem("box", 7);
        ForgetCalls();
        Prompt();
        Deliver(Message(c.code));
        EXPECT_EQ(Prompt(), c.prompt);
        EXPECT_EQ(GetDesignationNumber("box"), 0) << "not in the bag";
        int stored = 0;
        bool shown = false;
        for (TClientItem* item : g_SaveItemList) {
            stored += item && ItemName(*item) == "box";
            // Found by address, while the count above goes by name: in the twin row one box is
            // stored, but it is not this one.
            shown = shown || item == box;
        }
        EXPECT_EQ(shown, c.inStorage);
        // Still one with a twin: the copy is not listed a second time.
        EXPECT_EQ(stored, c.inStorage || c.twinStored ? 1 : 0);
        EXPECT_EQ(g_TakeBackItemWait, c.waiting ? box : nullptr);
        EXPECT_EQ(Calls(UI_DEPOT), (Strings{"refresh"}));
    }
    // The last row leaves a twin in the storage list, which must not reach the next test.
    ResetItemState();
}

TEST_F(GroupMessagesTest, OwnStateMoneyAndGuildName) {
    // The second number chooses the purse: 1 sets the ingots, 0 the gold. The other purse keeps
    // its amount, as the 40 after the second message shows.
    Deliver(Message(713, 40, 1));
    EXPECT_EQ(me_->Ingots, 40);
    Deliver(Message(713, 90, 0));
    EXPECT_EQ(me_->GoldCoins, 90);
    EXPECT_EQ(me_->Ingots, 40);
    EXPECT_EQ(Calls(UI_MAINUITOP), (Strings{"refresh", "refresh"}));

    // Each word packs two values of one byte: 0x0A0B is 0x0B for hit and 0x0A for speed. From
    // 0x1207 only the low byte 0x07 is the magic value, so the 0x12 above it must be masked away.
    Deliver(Message(752, 0x1207, 0x0A0B, 0x0304, 0x0506));
    EXPECT_EQ(g_nMyHitPoint, 0x0B);
    EXPECT_EQ(g_nMySpeedPoint, 0x0A);
    EXPECT_EQ(g_nMyAntiPoison, 0x04);
    EXPECT_EQ(g_nMyPoisonRecover, 0x03);
    EXPECT_EQ(g_nMyHealthRecover, 0x06);
    EXPECT_EQ(g_nMySpellRecover, 0x05);
    EXPECT_EQ(g_nMyAntiMagic, 0x07);

    Deliver(Message(708, 12));
    EXPECT_EQ(g_nAreaStateValue, 12);

    // The guild is what stands before the first slash, or the whole text without one. An empty
    // text clears the name.
    const struct {
        const char* text;
        const char* guild;
    } guilds[] = {{"Dragons/leader/x", "Dragons"}, {"Solo", "Solo"}, {"", ""}};
    for (const auto& g : guilds) {
        Deliver(Message(750, 0, 0, 0, 0, 0, Text(g.text)));
        EXPECT_EQ(me_->GuildName, g.guild);
    }
    // The guild list opens the guild window unless it only updates the list.
    Deliver(Message(754, 0, 0, 0, 1000));
    // 1000 in the third number only updates the list, so the window stays hidden.
    EXPECT_FALSE(Window(UI_GUILD)->isVisible());
    Deliver(Message(754));
    EXPECT_TRUE(Window(UI_GUILD)->isVisible());
    // Sent again while the window is open: a toggle would close it here.
    Deliver(Message(754));
    EXPECT_TRUE(Window(UI_GUILD)->isVisible());
}

TEST_F(GroupMessagesTest, SystemTextsOfGuildAdmissionAndTradeConfirmationReachTheirWindows) {
    UIManagerEx* ui = UIManagerEx::GetInstance();
    // The makers are given before Init, so that GetUI yields the real window classes. The checks
    // read their state, not recorded calls.
    ui->SetWindowMaker(UI_GUILD, []() -> engine::RefPtr<UIBase> { return GuildUI::createNode(); });
    ui->SetWindowMaker(UI_TRANSACTION, []() -> engine::RefPtr<UIBase> { return TransactionUI::createNode(); });
    ui->Init(hud_.get());
    auto* guild = dynamic_cast<GuildUI*>(ui->GetUI(UI_GUILD));
    auto* trade = dynamic_cast<TransactionUI*>(ui->GetUI(UI_TRANSACTION));
    ASSERT_NE(guild, nullptr);
    ASSERT_NE(trade, nullptr);
    const std::string unlocked = trade->GetOwnLock()->getString();
    // If the lock already read as locked, the comparisons in the table would prove nothing.
    ASSERT_NE(unlocked, "已锁定");
    g_boDealEnd = false;

    struct Case {
        int code;
        const char* text;
        bool allow, ownLocked, partnerLocked, dealEnd;
    };
    // The states carry over from row to row. The text with an extra "!" leaves the permission of
    // the first row, and the whisper leaves the ban of the third. The partner's lock stays on when
    // the own one joins it, and only the own confirmation sets g_boDealEnd.
    const Case cases[] = {
        {100, "[允许加入行会]", true, false, false, false},
        {100, "[允许加入行会]!", true, false, false, false}, // only the whole text counts
        {100, "[禁止加入行会]", false, false, false, false},
        {103, "[允许加入行会]", false, false, false, false}, // a whisper changes nothing
        {100, "【提示】对方已经确认交易了。", false, false, true, false},
        {100, "【提示】您已经确认交易了。", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.code));
        Deliver(Message(c.code, 0, 0, 0, 0, 0, Text(Gbk(c.text))));
        EXPECT_EQ(guild->GetAllowStatus(), c.allow);
        EXPECT_EQ(trade->GetOwnLock()->getString() == "已锁定", c.ownLocked);
        EXPECT_EQ(trade->GetPartnerLock()->getString() == "已锁定", c.partnerLocked);
        EXPECT_EQ(g_boDealEnd, c.dealEnd);
    }
    // The flag is global and the last row left it set.
    g_boDealEnd = false;
}

TEST_F(GroupMessagesTest, TheGuildWindowLearnsTheMembershipAndIsShownNeverToggledClosed) {
    UIManagerEx* ui = UIManagerEx::GetInstance();
    ui->SetWindowMaker(UI_GUILD, []() -> engine::RefPtr<UIBase> { return GuildUI::createNode(); });
    ui->Init(hud_.get());
    auto* guild = dynamic_cast<GuildUI*>(ui->GetUI(UI_GUILD));
    ASSERT_NE(guild, nullptr);
    // Rows build on each other: once the window is shown it must stay so. 750 makes a member with
    // a guild name and none with an empty text. In the fifth row an empty 754 also ends the
    // membership that the row before had set.
    const struct {
        int code, p3;
        std::string text;
        JoinGuildType status;
        bool shown;
    } cases[] = {
        {750, 0, "Dragons/x", JOIN_GUILD_MEMBER, false},
        {750, 0, "", JOIN_GUILD_NONE, false},
        {754, 1000, "", JOIN_GUILD_NONE, false},
        {750, 0, "Dragons", JOIN_GUILD_MEMBER, false},
        {754, 0, "", JOIN_GUILD_NONE, true},
        {754, 0, "", JOIN_GUILD_NONE, true}, // a second list keeps it shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.text);
        Deliver(Message(c.code, 0, 0, 0, c.p3, 0, Text(c.text)));
        EXPECT_EQ(guild->GetJoinGuildStatus(), c.status);
        EXPECT_EQ(guild->isVisible(), c.shown);
    }
}

} // namespace
