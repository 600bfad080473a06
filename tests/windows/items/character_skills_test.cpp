// The character window's skills and titles tabs: the rows built from the
// known skills and the titles, a skill's description from the description
// file, and choosing the title shown.
#include <gtest/gtest.h>

#include <cstring>

#include "images/ImageLibs.h"
#include "messages/ReplyRecords.h"
#include "messages/TClientMagic.h"
#include "support/LayoutChecker.h"
#include "support/PskBuilder.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "tooltips/TipsManagerEx.h"
#include "windows/items/CharacterInfoUI.h"

namespace {

// The tests below find row children by these names, apart from the skill icon, which is found by
// tag. The two item nodes sit beside their lists as templates rather than inside them.
TEST(CharacterSkillsLayout, HoldsTheListsAndRowTemplates) {
    EXPECT_TRUE(testsupport::checkLayout(
        "Character.csb",
        {"backGround/skillPanel/ListView:ListView", "backGround/skillPanel/skillItem/skillIcon:ImageView",
         "backGround/skillPanel/skillItem/name:Text", "backGround/skillPanel/skillItem/level:Text",
         "backGround/skillPanel/skillItem/exp:Text", "backGround/chenghaoPanel/ListView:ListView",
         "backGround/chenghaoPanel/chenghaoItem/icon:Sprite", "backGround/chenghaoPanel/chenghaoItem/name:Text",
         "backGround/chenghaoPanel/chenghaoItem/chakan:Button", "backGround/chenghaoPanel/chenghaoItem/shezhi:Button"}));
}

// The lookup is static and takes the file's text as an argument, so no window or fixture is
// needed. Names are compared in the game's own encoding, which is why the skill name goes through
// u2a, and no match gives an empty string.
TEST(SkillDescription, TheFirstMatchingLineWins) {
    const std::string g = CharsetConvert::u2a("火球术");
    const struct {
        const char* name;
        std::string file;
        std::string wanted;
    } cases[] = {
        {"the first of two lines", g + "|one\r\n" + g + "|two\n", "one"},
        {"empty pieces are dropped", "\n\n" + g + "||desc|more\r", "desc"},
        {"a line without a description never matches", g + "\n" + g + "|late", "late"},
        {"another skill's line", CharsetConvert::u2a("治愈术") + "|x", ""},
        {"no file", "", ""},
    };
    // In the second case the blank lines are passed over and the name, an empty piece, desc and
    // more shrink to three pieces, so desc comes right after the name. In the third the bare name
    // is skipped and the search goes on to the next line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharacterInfoUI::SkillDescription(g, c.file), c.wanted);
    }
}

// Adds a small title picture library to the item window fixture and puts it in place of the global
// one for the length of a test. The static helpers build skill and title records that the tests
// place in the global lists.
class CharacterSkills : public itemtest::ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        testsupport::PskBuilder titles;
        for (int i = 0; i < 4; ++i) titles.NoisePicture(60, 24);
        ASSERT_TRUE(titles.WriteTo(dataDir_ + "data/itemwin_titles.psk"));
        titleLib_.reset(CreateImages("data/itemwin_titles.psk"));
        // The flag is set before the first picture is read, and all four are fetched once here,
        // before a test opens the window.
        titleLib_->SyncDecode = true;
        for (int i = 0; i < 4; ++i) titleLib_->GetCachedImage(i, nullptr, nullptr);
        // The global gets a plain pointer while titleLib_ keeps ownership, so the old value is
        // saved here and put back in TearDown.
        savedTitles_ = g_WDchenghaoImages;
        g_WDchenghaoImages = titleLib_.get();
    }
    // The order matters: the global stops pointing at the test library first, the base fixture is
    // taken down next, and the library is destroyed last, so nothing torn down before it is left
    // with freed pictures. Null entries in g_MagicList do no harm, as deleting a null pointer does
    // nothing.
    void TearDown() override {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        ClearReplyLists();
        TipsManagerEx::GetInstance()->Close();
        g_WDchenghaoImages = savedTitles_;
        ItemWindowFixture::TearDown();
        titleLib_.reset();
    }
    static TClientMagic* magic(const char* utf8, int id, int level, int train, int need0, int need1, int need2) {
        auto* m = new TClientMagic();
        const std::string n = CharsetConvert::u2a(utf8);
        // The name is stored as a length byte and characters without a terminator. It must fit
        // MagicName once converted, because the length counts the whole converted name.
        m->MagicNameLen = uint8_t(n.size());
        n.copy(m->MagicName, sizeof m->MagicName);
        m->MagicId = uint16_t(id);
        m->Level = uint8_t(level);
        m->Train = train;
        const int32_t need[3] = {need0, need1, need2};
        // The three experience needs are written by byte offset and fill bytes 36 to 47 of the
        // record, so this number has to follow any change in the layout of TClientMagic.
        std::memcpy(reinterpret_cast<uint8_t*>(m) + 36, need, sizeof need);
        return m;
    }
    static TFHStdItem* title(const char* utf8, int picture, int number) {
        auto* t = new TFHStdItem();
        const std::string n = CharsetConvert::u2a(utf8);
        t->TitleNameLen = uint8_t(n.size());
        n.copy(t->TitleName, sizeof t->TitleName);
        t->TitleIcon = uint16_t(picture);
        // The number is kept in one byte, so it must stay below 256. It is separate from the
        // picture, which is an index into the title library.
        t->TitleId = uint8_t(number);
        return t;
    }
    std::string rowText(engine::Node* row, const char* name) const {
        return row->getChildByNameAs<engine::ui::Text>(name)->getString();
    }
    std::unique_ptr<TKXBaseImages> titleLib_;
    TKXBaseImages* savedTitles_ = nullptr;
};

TEST_F(CharacterSkills, TheSkillsTabListsTheKnownSkills) {
    // The null entry must give no row. The id 99999 does not fit 16 bits and is stored as 99999 -
    // 65536 = 34463, which has no icon of its own.
    g_MagicList = {magic("火球术", 1, 1, 40, 50, 120, 300), magic("治愈术", 99999, 3, 10, 1, 2, 3), nullptr};
    openCharacter(PANEL_SKILL);
    engine::ui::ListView* list = character_->GetSkillList();
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_FALSE(character_->GetSkillTemplate()->isVisible());
    engine::ui::Widget* first = list->getItem(0);
    EXPECT_EQ(rowText(first, "name"), "火球术");
    EXPECT_EQ(rowText(first, "level"), "1");
    // The level picks the need: at level 1 it is the second of 50, 120 and 300, hence 40/120.
    // Level 3 is past the last of the three, so the other skill shows Max.
    EXPECT_EQ(rowText(first, "exp"), "40/120");
    EXPECT_EQ(rowText(list->getItem(1), "exp"), "Max");
    // Searched by tag because the icon's name is replaced by the skill's name when the row is
    // built.
    auto icon = [&](size_t i) {
        return dynamic_cast<engine::ui::ImageView*>(list->getItem(i)->getChildByTag(CharacterInfoUI::kSkillIconTag));
    };
    ASSERT_NE(icon(0), nullptr);
    ASSERT_NE(icon(1), nullptr);
    EXPECT_EQ(icon(1)->getFile(), "icon/default.png") << "a skill without its own icon";
    EXPECT_EQ(icon(0)->getFile(), "icon/magcicon/1.png");
    EXPECT_EQ(icon(0)->getName(), "火球术") << "the icon carries the skill's name";

    // A tap on the icon shows the description from the file.
    list->doLayout();
    tapAt(centre(icon(0)));
    EXPECT_TRUE(TipsManagerEx::GetInstance()->IsPresence());
    // Closed so that the next check can pass only through the second tap.
    TipsManagerEx::GetInstance()->Close();
    tapAt(centre(icon(1)));
    EXPECT_TRUE(TipsManagerEx::GetInstance()->IsPresence()) << "the file describes 治愈术 too";

    // The records are freed here to test an empty list. Clearing the list keeps both the refresh
    // and TearDown away from the deleted pointers.
    for (TClientMagic* m : g_MagicList) delete m;
    g_MagicList.clear();
    character_->RefreshData();
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_FALSE(character_->GetSkillTemplate()->isVisible());
}

TEST_F(CharacterSkills, TheTitlesTabSetsOneTitleAndSendsOneRequest) {
    // Picture 9 + 1 is past the library: that title gets no row.
    g_FengHaoList = {title("英雄", 0, 3), title("勇者", 1, 5), title("无图", 9, 6), title("侠客", 2, 8)};
    openCharacter(PANEL_TITLES);
    engine::ui::ListView* list = character_->GetTitleList();
    ASSERT_EQ(list->getItemCount(), 3u);
    EXPECT_EQ(rowText(list->getItem(1), "name"), "勇者");
    // The title without a picture is skipped, so row 2 comes from entry 3 of g_FengHaoList. The
    // view button needs that entry index, as the row number would lead to the skipped title.
    EXPECT_EQ(list->getItem(2)->getChildByName("chakan")->getTag(), 3) << "the index in the list";
    EXPECT_EQ(list->getItem(2)->getTag(), 8) << "the title's number";
    list->doLayout();
    auto setText = [&](size_t i) {
        return dynamic_cast<engine::ui::Button*>(list->getItem(i)->getChildByName("shezhi"))->getTitleText();
    };
    nettest::expectRequests(
        {
            {"setting the second title marks it alone",
             [&] {
                 // The request carries the title's number, 5 for this row, and not its row or list
                 // index. All three captions are read to show that only one title is marked.
                 tapAt(centre(list->getItem(1)->getChildByName("shezhi")));
                 EXPECT_EQ(setText(0), "未设置");
                 EXPECT_EQ(setText(1), "已设置");
                 EXPECT_EQ(setText(2), "未设置");
             },
             {{9826, 5, 0, 0, 0, ""}}},
            {"viewing a title sends nothing and shows its bonuses",
             [&] {
                 tapAt(centre(list->getItem(0)->getChildByName("chakan")));
                 EXPECT_TRUE(TipsManagerEx::GetInstance()->IsPresence());
             },
             {}},
        },
        kCertification);
}

} // namespace
