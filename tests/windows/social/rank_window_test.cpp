// The ranking window: the kind tabs and their requests, the rows of a ranking
// list with the three medals, a tapped row asking for the player's figure,
// and the figure drawn from the details text.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/TextureCache.h"
#include "messages/ReplyRecords.h"
#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "windows/social/RankUI.h"

namespace {

// Tests the ranking window against global ranking lists that the tests fill themselves. Opening
// the window or calling RefreshData turns the list of the current kind into rows, while tapping a
// tab only changes the kind and sends a request. Tapping a row remembers a player and asks for the
// figure, which RefData then draws from a text. The lists therefore have to be filled before the
// window is opened or refreshed.
TEST(RankLayoutTest, LayoutHoldsEveryWidgetTheWindowFinds) {
    EXPECT_TRUE(testsupport::checkLayout(
        "Rank.csb", {"backGround:ImageView", "backGround/weapon/icon:Sprite", "backGround/yifu/icon:Sprite",
                     "backGround/nan_nv:Sprite", "backGround/toufa:Sprite", "backGround/toukui/icon:Sprite",
                     "backGround/CloseBtn:Button", "backGround/chakan:Button", "backGround/namesel:Text",
                     "backGround/ListView:ListView", "backGround/LevelBtn:Button", "backGround/WarriorBtn:Button",
                     "backGround/WizardBtn:Button", "backGround/TaoistBtn:Button", "backGround/Item/Name:Text",
                     "backGround/Item/Level:Text", "backGround/Item/Rank:Text"}));
}

class RankTest : public itemtest::ItemWindowFixture {
protected:
    // Fetches the window without opening it, so that a test can fill the ranking lists first and
    // catch the request that opening sends.
    void SetUp() override {
        ItemWindowFixture::SetUp();
        rank_ = dynamic_cast<RankUI*>(UIManagerEx::GetInstance()->GetUI(UI_RANK));
        ASSERT_NE(rank_, nullptr);
    }
    // The ranking lists are global and outlive the fixture, so rows left in them would show up in
    // the next test.
    void TearDown() override {
        ClearReplyLists();
        ItemWindowFixture::TearDown();
    }
    // Builds a record as a reply would bring it: the name is raw GBK bytes without a terminator,
    // with its length in bytes beside it, so 勇士 counts as 4. The new row is handed over to the
    // list.
    static void addRow(std::vector<TRankRow*>& list, int position, int level, const std::string& gbkName) {
        auto* row = new TRankRow();
        row->RankPosition = position;
        row->RankLevel = uint16_t(level);
        row->RankNameLen = uint8_t(gbkName.size());
        std::memcpy(row->RankName, gbkName.data(), std::min(gbkName.size(), sizeof row->RankName));
        list.push_back(row);
    }
    std::string rowText(size_t i, const char* child) const {
        auto* t = rank_->GetList()->getItem(i)->getChildByNameAs<engine::ui::Text>(child);
        // A missing label yields a text that no expected value matches, so the check fails
        // readably instead of dereferencing null.
        return t ? t->getString() : "<none>";
    }
    bool rankShown(size_t i) const { return rank_->GetList()->getItem(i)->getChildByName("Rank")->isVisible(); }
    // The medal picture added to a row at (15, 25), or null.
    engine::Texture2D* medal(size_t i) const {
        // The medal is recognised by being a sprite at that exact spot, so moving it in the window
        // means changing the position here too.
        for (auto& c : rank_->GetList()->getItem(i)->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->getPosition() == engine::Vec2(15, 25))
                return s->getTexture();
        return nullptr;
    }
    // Pictures are compared by texture pointer, which relies on the cache returning the same
    // texture for the same file.
    static engine::Texture2D* picture(const char* file) { return engine::TextureCache::getInstance().addImage(file); }
    static bool white(const engine::Node* n) { return n->getColor() == engine::Color3B::WHITE; }
    RankUI* rank_ = nullptr;
};

TEST_F(RankTest, TabsAskForTheirKindAndRowsCarryMedals) {
    // Four rows cover the three medal places and the first place without one; the single wizard
    // row makes a change of list easy to tell.
    addRow(g_PlayObjectLevelList, 1, 60, gbk("勇士"));
    addRow(g_PlayObjectLevelList, 2, 58, "Ann");
    addRow(g_PlayObjectLevelList, 3, 57, "Bo");
    addRow(g_PlayObjectLevelList, 4, 50, "Cy");
    addRow(g_WizardObjectLevelList, 9, 40, "Wiz");
    nettest::expectRequests(
        {
            {"opening asks for the level ranking", [&] { UIManagerEx::GetInstance()->Open(UI_RANK); },
             {{3500, 0, 0, 1, 0, ""}}},
            {"the wizards' tab", [&] { tap(rank_->GetTab(3)); }, {{3500, 0, 0, 3, 0, ""}}},
            {"the warriors' and the taoists' tabs", [&] {
                 // Both taps follow each other without a pause and both must send, in this order.
                 // The number of the tab is also the kind in the request: 2 for the warriors and 4
                 // for the taoists.
                 tap(rank_->GetTab(2));
                 tap(rank_->GetTab(4));
             }, {{3500, 0, 0, 2, 0, ""}, {3500, 0, 0, 4, 0, ""}}},
        },
        kCertification);
    // The tab tapped last is white and the first one no longer is, so the highlight moves with the
    // kind.
    EXPECT_TRUE(white(rank_->GetTab(4)));
    EXPECT_FALSE(white(rank_->GetTab(1)));
    EXPECT_EQ(rank_->GetKind(), 4);

    // The tabs do not rebuild the list: it is still the level ranking of the opening.
    ASSERT_EQ(rank_->GetList()->getItemCount(), 4u);
    // The record holds GBK bytes and the label shows UTF-8, so the name was converted on the way;
    // the row node's name is the converted one as well.
    EXPECT_EQ(rowText(0, "Name"), "勇士");
    EXPECT_EQ(rowText(0, "Level"), "60");
    EXPECT_EQ(rank_->GetList()->getItem(0)->getName(), "勇士");
    const char* medals[] = {"res/paihangbang/01.png", "res/paihangbang/02.png", "res/paihangbang/03.png"};
    for (size_t i = 0; i < 3; ++i) {
        // For places 1 to 3 the medal replaces the number; from place 4 on the number is shown and
        // no medal is added.
        EXPECT_FALSE(rankShown(i)) << i;
        EXPECT_EQ(medal(i), picture(medals[i])) << i;
    }
    EXPECT_TRUE(rankShown(3));
    EXPECT_EQ(rowText(3, "Rank"), "4");
    EXPECT_EQ(medal(3), nullptr);

    // The reply for the kind shown fills the list from its own ranking.
    tap(rank_->GetTab(3));
    // Stands for the arrival of the reply. Until this call the four level rows would still be
    // listed under the wizards' tab.
    rank_->RefreshData();
    ASSERT_EQ(rank_->GetList()->getItemCount(), 1u);
    EXPECT_EQ(rowText(0, "Name"), "Wiz");
    // An empty ranking list shows no rows; reopening goes back to the level tab.
    tap(rank_->GetTab(2));
    // No warrior rows were added, so the refresh has to clear the wizard's row rather than keep
    // it.
    rank_->RefreshData();
    EXPECT_EQ(rank_->GetList()->getItemCount(), 0u);
    UIManagerEx::GetInstance()->Close(UI_RANK);
    UIManagerEx::GetInstance()->Open(UI_RANK);
    EXPECT_EQ(rank_->GetKind(), 1);
    EXPECT_TRUE(white(rank_->GetTab(1)));
    EXPECT_EQ(rank_->GetList()->getItemCount(), 4u);
}

// Both requests are number 1020 and carry the player's name; the numbers between tell them apart,
// 3000 for the figure and 1000 to 1003 for the details. The steps run in order, as the button has
// nobody to ask about until a row has been tapped.
TEST_F(RankTest, ATappedRowAsksForTheFigureAndTheButtonForTheDetails) {
    addRow(g_PlayObjectLevelList, 1, 60, "Ann");
    addRow(g_PlayObjectLevelList, 2, 58, gbk("勇士"));
    UIManagerEx::GetInstance()->Open(UI_RANK);
    ASSERT_EQ(rank_->GetList()->getItemCount(), 2u);
    nettest::expectRequests(
        {
            {"no player tapped yet", [&] { tap(rank_->GetNode("chakan")); }, {}},
            {"a scroll of the list selects nobody", [&] {
                 const engine::Vec2 at = centre(rank_->GetList()->getItem(0));
                 down(at);
                 // Three units of movement between press and release already make this a drag, so
                 // the row under the finger is not chosen.
                 moveTo(at + engine::Vec2(0, 3));
                 up();
             }, {}},
            {"a tapped row asks for the figure", [&] { tap(rank_->GetList()->getItem(1)); },
             {{1020, 3000, 0, 0, 0, gbk("勇士")}}},
            {"the button asks for the details of that player", [&] { tap(rank_->GetNode("chakan")); },
             {{1020, 1000, 1001, 1002, 1003, gbk("勇士")}}},
        },
        kCertification);
    // The name is kept in GBK, the form the requests carry, while the label below has it in UTF-8.
    EXPECT_EQ(rank_->GetSelectedName(), gbk("勇士"));
    EXPECT_EQ(rank_->GetSelectedLabel()->getString(), "勇士");
    EXPECT_FALSE(rank_->GetSelectedLabel()->isVisible()) << "the name waits for the figure";
    // Closing keeps the choice; the close button is the window's own.
    tap(rank_->GetNode("CloseBtn"));
    EXPECT_FALSE(rank_->isVisible());
    EXPECT_EQ(rank_->GetSelectedName(), gbk("勇士"));
}

// The text holds gender, hair style, the two numbers for weapon and clothes, and the helmet,
// divided by bars. Gender 0 is a man and 1 a woman, and 0 in a later field means nothing is worn
// or shown.
TEST_F(RankTest, TheFigureFollowsTheDetailsText) {
    UIManagerEx::GetInstance()->Open(UI_RANK);
    // The worn-item frames are drawn at offsets (-20, 60).
    struct Shown {
        bool weapon, clothes, helmet;
        const char* hair;   // null: hidden
        const char* gender; // null: hidden
    };
    // Hair depends on gender and style together: style 1 gives 00002 for a man and 00003 for a
    // woman. In "1|1" the absent fields count as nothing worn, and an empty text hides even the
    // gender picture.
    const struct {
        const char* name;
        std::string text;
        Shown shown;
    } cases[] = {
        {"empty: only the name", "", {false, false, false, nullptr, nullptr}},
        {"a man with style 1, weapon and clothes", "0|1|2|3|0",
         {true, true, false, "res/paihangbang/00002.png", "res/paihangbang/nan.png"}},
        {"a bald man", "0|0|0|0|0", {false, false, false, nullptr, "res/paihangbang/nan.png"}},
        {"a woman with style 2", "1|2|0|0|0", {false, false, false, "res/paihangbang/00001.png", "res/paihangbang/nv.png"}},
        {"a woman with style 1, a short text", "1|1", {false, false, false, "res/paihangbang/00003.png", "res/paihangbang/nv.png"}},
        {"a woman with style 3 shows no hair", "1|3|0|0|0", {false, false, false, nullptr, "res/paihangbang/nv.png"}},
        {"a helmet hides the hair", "1|2|0|0|4", {false, false, true, nullptr, "res/paihangbang/nv.png"}},
        {"a frame not in the library shows nothing", "0|0|99|-1|0", {false, false, false, nullptr, "res/paihangbang/nan.png"}},
    };
    // Yields null for a sprite without a frame, so the comparison fails instead of crashing.
    auto frameOf = [](engine::Sprite* s) { return s->getSpriteFrame() ? s->getSpriteFrame()->getTexture() : nullptr; };
    // All cases run on the same window, so each text must also undo the one before: the bald man
    // follows the armed one and has to hide his weapon, clothes and hair.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rank_->RefData(c.text);
        // The name appears with any details text, even the empty one; this is what the hidden
        // label was waiting for after the tap on a row.
        EXPECT_TRUE(rank_->GetSelectedLabel()->isVisible());
        EXPECT_EQ(rank_->GetWeapon()->isVisible(), c.shown.weapon);
        EXPECT_EQ(rank_->GetClothes()->isVisible(), c.shown.clothes);
        EXPECT_EQ(rank_->GetHelmet()->isVisible(), c.shown.helmet);
        EXPECT_EQ(rank_->GetHair()->isVisible(), c.shown.hair != nullptr);
        if (c.shown.hair) {
            EXPECT_EQ(frameOf(rank_->GetHair()), picture(c.shown.hair));
        }
        EXPECT_EQ(rank_->GetGender()->isVisible(), c.shown.gender != nullptr);
        if (c.shown.gender) {
            EXPECT_EQ(frameOf(rank_->GetGender()), picture(c.shown.gender));
        }
    }
    rank_->RefData("0|1|2|3|4");
    // The x offset is used as it is and the y offset is negated, then a pair belonging to the
    // piece is subtracted: the weapon lands at (-32, -100), the clothes at (-27, -102) and the
    // helmet at (-28, -99).
    EXPECT_EQ(rank_->GetWeapon()->getPosition(), engine::Vec2(-20 - 12, -60 - 40));
    EXPECT_EQ(rank_->GetClothes()->getPosition(), engine::Vec2(-20 - 7, -60 - 42));
    EXPECT_EQ(rank_->GetHelmet()->getPosition(), engine::Vec2(-20 - 8, -60 - 39));
    // Weapon and name were both visible after the last text, so these checks show that closing
    // hides them, and an old figure does not remain for the next opening.
    rank_->Close();
    EXPECT_FALSE(rank_->GetWeapon()->isVisible());
    EXPECT_FALSE(rank_->GetSelectedLabel()->isVisible());
}

} // namespace
