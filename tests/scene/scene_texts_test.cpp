// Scene texts: which label shows for which actor state, in which colour.
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "core/xmlManager.h"
#include "images/Palette.h"
#include "messages/GroundItems.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "scene/SceneTexts.h"

namespace {

// The show options are globals, so a value set in one test would carry into the next. Tests change
// them freely and TearDown puts them back.
class SceneTextsTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MakeMap(GroundCell, 30, 20, "texts");
    }
    void TearDown() override {
        g_boShowHPNumber = g_boShowName = g_boShowGuild = g_boShowHono = g_boShowNpcName = g_boShowMonName = true;
        g_boFilterAutoItemShow = false;
        RenderFixture::TearDown();
    }
    // Places an actor one cell right of the map's centre, so it is in view. The screen point is
    // set by hand to (500, 300), as no play step runs here to work it out; the expected label
    // positions are counted from it.
    BodyActor* Other(int id, int race, int level, int hp, int maxHp) {
        BodyActor* a = AddActor(id, 31, 20, 22);
        a->Race = uint8_t(race);
        a->Ability.CharLevel = level;
        a->Ability.HP = hp;
        a->Ability.MaxHP = maxHp;
        a->ScreenX = 500;
        a->ScreenY = 300;
        return a;
    }
    // Gives null both for a key with no label and for a label that is hidden, so a null result
    // means only that nothing is seen under that key.
    engine::Label* Shown(const std::string& key) {
        engine::Label* l = game_->m_StringList.Find(key);
        return l && l->isVisible() ? l : nullptr;
    }
};

} // namespace

TEST_F(SceneTextsTest, HpNumbersShowForTheHurtTheOwnActorAndTheStrong) {
    struct Case {
        const char* what;
        int race, level, hp, maxHp;
        bool own, filter;
        const char* text;
    };
    // A full-HP actor other than the own one shows its number only when strong: level 45 gives
    // nothing, level 50 gives "1500/1500". Races 12, 24, 50 and 95 show none even when hurt at 5
    // of 10, and a maximum of 1 hides the number even for the own actor.
    const Case cases[] = {
        {"the own actor at full HP", 0, 45, 1500, 1500, true, false, "1500/1500"},
        {"with job and level", 0, 45, 1500, 1500, true, true, "1500/1500/Z45"},
        {"another player at full HP", 0, 45, 1500, 1500, false, false, ""},
        {"another player of level 50", 0, 50, 1500, 1500, false, false, "1500/1500"},
        {"a hurt monster", 10, 3, 5, 10, false, false, "5/10"},
        {"a hurt monster: no job letters for monsters", 10, 3, 5, 10, false, true, "5/10"},
        {"race 12", 12, 3, 5, 10, false, false, ""},
        {"race 24", 24, 3, 5, 10, false, false, ""},
        {"an NPC", 50, 3, 5, 10, false, false, ""},
        {"race 95", 95, 3, 5, 10, false, false, ""},
        {"a maximum below 2", 10, 3, 0, 1, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new actor for each row, so nothing carries over. Job keeps its default, which gives
        // the letter Z in "1500/1500/Z45".
        TActor a;
        a.Race = uint8_t(c.race);
        a.Ability.CharLevel = c.level;
        a.Ability.HP = c.hp;
        a.Ability.MaxHP = c.maxHp;
        // In HPText this flag adds the job letter and level, and only for players: the race 10 row
        // with it set still reads "5/10".
        g_boFilterAutoItemShow = c.filter;
        EXPECT_EQ(TDrawScreen::HPText(a, c.own), c.text);
    }
    TActor job3;
    job3.Job = 3;
    // Clears the whole ability record first; placed after the lines below it would wipe the values
    // they set.
    job3.Ability = {};
    job3.Ability.CharLevel = 7;
    job3.Ability.HP = 1;
    job3.Ability.MaxHP = 9;
    g_boFilterAutoItemShow = true;
    EXPECT_EQ(TDrawScreen::HPText(job3, false), "1/9/C7");
    // The option wins over every other rule: the actor is hurt and passed as the own one, yet the
    // text is empty.
    g_boShowHPNumber = false;
    EXPECT_EQ(TDrawScreen::HPText(job3, true), "");
}

TEST_F(SceneTextsTest, APlayersNameBlockHoldsGuildNameAndTitleLinesAsTheOptionsSay) {
    struct Case {
        const char *guild, *name, *lines;
        bool showGuild, showName, showHono;
        const char* block;
    };
    // The guild brings its own line break, so a guild with nothing after it gives "G\n". The title
    // lines get a break before them only when a name stands there: "N\nL" with a name, plain "L"
    // without one, and "G\nL" when the name is switched off.
    const Case cases[] = {
        {"G", "N", "L1\nL2", true, true, true, "G\nN\nL1\nL2"},
        {"G", "N", "L", true, false, true, "G\nL"},
        {"G", "N", "L", false, true, true, "N\nL"},
        {"G", "N", "L", true, true, false, "G\nN"},
        {"", "N", "", true, true, true, "N"},
        {"G", "", "", true, true, true, "G\n"},
        {"", "", "L", true, true, true, "L"},
        {"", "", "", true, true, true, ""},
        {"G", "N", "L", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.guild) + "|" + c.name + "|" + c.lines);
        TActor a;
        a.GuildName = c.guild;
        a.Name = c.name;
        a.NameLines = c.lines;
        g_boShowGuild = c.showGuild;
        g_boShowName = c.showName;
        g_boShowHono = c.showHono;
        EXPECT_EQ(TDrawScreen::PlayerNameBlock(a), c.block);
    }
}

// One actor can have several labels, told apart by key: the bare id for the name block, "hp" plus
// the id for the number, "sh" plus the id for the stall title.
TEST_F(SceneTextsTest, LabelsFollowTheActorsStateAndTakeTheirColoursFromThePalette) {
    BodyActor* monster = Other(2, 10, 55, 50, 100);
    monster->Name = "m";
    monster->NameColor = 100;
    // Race 50 and a maximum of 1 each rule out an HP number, so "hp3" must stay empty while the
    // name shows.
    BodyActor* npc = Other(3, 50, 1, 1, 1);
    npc->Name = "npc";
    npc->NameColor = 251;
    BodyActor* player = Other(4, 0, 10, 10, 10);
    player->Name = "p";
    player->GuildName = "g";
    player->NameColor = 250;
    player->StallOpen = 1;
    player->StallTitle = "shop";
    own_->ScreenX = 400;
    own_->ScreenY = 200;
    own_->Ability.HP = own_->Ability.MaxHP = 30;
    game_->m_DrawScreen.DrawShowTActorNameHpMp(*game_);

    ASSERT_NE(Shown("hp2"), nullptr);
    EXPECT_EQ(Shown("hp2")->getString(), "50/100");
    EXPECT_EQ(Shown("hp2")->getColor(), ColorToColor3B(254)); // strong monsters
    // Screen points count down from the top and label positions up from the bottom of a 720 high
    // view: 300 - 16 = 284 from the top becomes y = 436.
    EXPECT_EQ(Shown("hp2")->getPosition(), engine::Vec2(500, 720 - (300 - 16)));
    EXPECT_EQ(Shown("2")->getColor(), ColorToColor3B(100));
    // The z-order depends on the kind of actor: monsters 100, other players 200, the own actor
    // 300, NPCs 400, so where names overlap the higher one covers the lower.
    EXPECT_EQ(Shown("2")->getLocalZOrder(), 100);
    EXPECT_EQ(Shown("3")->getLocalZOrder(), 400);
    EXPECT_EQ(Shown("3")->getPosition(), engine::Vec2(500, 720 - (300 + 22)));
    EXPECT_EQ(Shown("hp3"), nullptr);
    EXPECT_EQ(Shown("4")->getString(), "g\np");
    EXPECT_EQ(Shown("4")->getColor(), ColorToColor3B(250));
    EXPECT_EQ(Shown("4")->getLocalZOrder(), 200);
    EXPECT_EQ(Shown("hp4"), nullptr); // a player at full HP
    EXPECT_EQ(Shown("sh4")->getColor(), ColorToColor3B(116));
    // Worked through: 14 / 100.0 + 0.3 = 0.44, plus 1 is 1.44, times 26 is 37.44; 300 - 37.44 =
    // 262.56 is cut to 262, giving y = 458. The cut comes before the subtraction from 720; doing
    // it afterwards would give 457.
    EXPECT_EQ(Shown("sh4")->getPosition().y, float(720 - int(300 - 26 * ((14 / 100.0 + 0.3) / 1 + 1))));
    EXPECT_EQ(Shown("1")->getLocalZOrder(), 300);
    EXPECT_EQ(Shown("hp1")->getLocalZOrder(), 300);

    // Options switched off clear their labels in the next frame.
    g_boShowMonName = false;
    g_boShowNpcName = false;
    player->StallOpen = 0;
    game_->m_DrawScreen.DrawShowTActorNameHpMp(*game_);
    EXPECT_EQ(Shown("2"), nullptr);
    EXPECT_EQ(Shown("3"), nullptr);
    EXPECT_EQ(Shown("sh4"), nullptr);

    // A dead actor keeps no name, number or stall title; one out of view neither.
    player->StallOpen = 1;
    // Brings the stall title back first, so that its absence below can only come from the death.
    game_->m_DrawScreen.DrawShowTActorNameHpMp(*game_);
    ASSERT_NE(Shown("sh4"), nullptr);
    player->Dead = 1;
    // The monster is still hurt at 50 of 100, so only its distance of 13 columns can take its
    // number away. Its name is no use as a check here, being already switched off.
    monster->CellX = 30 + 13;
    game_->m_DrawScreen.DrawShowTActorNameHpMp(*game_);
    for (const char* key : {"4", "hp4", "sh4", "hp2"}) EXPECT_EQ(Shown(key), nullptr) << key;
}

TEST_F(SceneTextsTest, ASayLineShowsForFiveSecondsOrUntilTheActorLeavesTheView) {
    BodyActor* a = Other(2, 0, 1, 1, 1);
    a->Say("hello");
    game_->m_DrawScreen.DrawShowHumSayLine(*game_);
    ASSERT_NE(Shown("sy2"), nullptr);
    EXPECT_EQ(Shown("sy2")->getPosition(), engine::Vec2(500, 720 - (300 - 48)));
    EXPECT_EQ(Shown("sy2")->getAnchorPoint(), engine::Vec2(0.5f, 1)); // as made

    // The limit is exact: the line still shows at 4999 ms and is gone at 5000, when the actor's
    // text is emptied as well.
    clock_.advance(4999);
    game_->m_DrawScreen.DrawShowHumSayLine(*game_);
    ASSERT_NE(Shown("sy2"), nullptr);
    EXPECT_EQ(Shown("sy2")->getAnchorPoint(), engine::Vec2(0.5f, 0)); // on its point from the second frame
    clock_.advance(1);
    game_->m_DrawScreen.DrawShowHumSayLine(*game_);
    EXPECT_EQ(Shown("sy2"), nullptr);
    EXPECT_TRUE(a->SayText.empty());

    // A dead actor's say line stays until it times out.
    a->Say("again");
    a->Dead = 1;
    game_->m_DrawScreen.DrawShowHumSayLine(*game_);
    EXPECT_NE(Shown("sy2"), nullptr);
    // The clock has not moved since the second line was said, so it is the 11 rows of distance
    // that end it. The text is emptied too, so coming back into view does not bring the line back.
    a->CellY = 20 + 11;
    game_->m_DrawScreen.DrawShowHumSayLine(*game_);
    EXPECT_EQ(Shown("sy2"), nullptr);
    EXPECT_TRUE(a->SayText.empty());
}

TEST_F(SceneTextsTest, GroundItemNamesShowForDrawnItemsInRangeAsTheFilterSays) {
    auto item = [](int id, int x, int y, const char* name, bool drawn) {
        auto* d = new TDropItem;
        d->Id = id;
        d->X = x;
        d->Y = y;
        d->Name = name;
        d->Drawn = drawn;
        d->NameX = 300;
        d->NameY = 400;
        return d;
    };
    // Item labels have keys of their own, made by GroundItemTextKey, so item 70 and actor 70 can
    // both have a label at once.
    auto shownItem = [this](int id) { return Shown(GroundItemTextKey(id)); };
    // A monster with the number of the first item keeps its own name label.
    BodyActor* wolf = Other(70, 10, 5, 10, 10);
    wolf->Name = "wolf";
    game_->m_DrawScreen.DrawShowTActorNameHpMp(*game_);
    // Indexing the map creates the entry if there is none. Items without an entry, such as the
    // sword, are shown.
    xmlManager::GetInstance()->GoodsMap["hidden"].shownameselect = false;
    TDropItem* sword = item(70, 31, 21, "sword", true);
    // The row limit is g_ScaleH + 1 below the centre: "edge" stands on the last row shown, "far"
    // one row beyond it.
    g_DropedItemList = {sword,
                        item(71, 31, 21, "unseen", false),
                        item(72, 31, 20 + g_ScaleH + 2, "far", true),
                        item(73, 31, 20 + g_ScaleH + 1, "edge", true),
                        item(74, 31, 21, "hidden", true),
                        item(75, 31, 21, "", true)};
    g_DropedItemList[3]->NameColor = 250;
    game_->m_DrawScreen.DrawShowItemname(*game_);
    ASSERT_NE(shownItem(70), nullptr);
    EXPECT_EQ(shownItem(70)->getString(), "sword");
    EXPECT_EQ(shownItem(70)->getPosition(), engine::Vec2(300, 720 - (400 - 18)));
    EXPECT_EQ(shownItem(70)->getColor(), ColorToColor3B(255));
    EXPECT_EQ(sword->NameColor, 255); // a colour of 0 is stored as 255
    EXPECT_EQ(shownItem(73)->getColor(), ColorToColor3B(250));
    // Each is missing for a different reason: not drawn, out of range, filtered out, and without a
    // name.
    for (int id : {71, 72, 74, 75}) EXPECT_EQ(shownItem(id), nullptr) << id;
    ASSERT_NE(Shown("70"), nullptr);
    EXPECT_EQ(Shown("70")->getString(), "wolf");

    // Each frame shows the filter as it is: an entry added, a flag changed
    // in the entry (as the settings window does), an entry gone.
    auto& filter = xmlManager::GetInstance()->GoodsMap;
    struct Change {
        const char* what;
        std::function<void()> change;
        bool edgeShown, hiddenShown;
    };
    // The rows build on each other and must run in this order: the second looks up the "edge"
    // entry that the first one adds, and would dereference the end iterator without it.
    const Change changes[] = {
        {"the edge item's name filtered out", [] { xmlManager::GetInstance()->GetGoodsMax("edge", false, false, false, 1); },
         false, false},
        {"its name shown again", [&] { filter.find("edge")->second.shownameselect = true; }, true, false},
        {"the hidden item's entry gone", [&] { filter.erase("hidden"); }, true, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        game_->m_DrawScreen.DrawShowItemname(*game_);
        EXPECT_EQ(shownItem(73) != nullptr, c.edgeShown);
        EXPECT_EQ(shownItem(74) != nullptr, c.hiddenShown);
        EXPECT_NE(shownItem(70), nullptr);
    }
    filter.erase("edge");

    // The item leaving the ground clears its name only.
    ClientGetHideItem(70, 31, 21);
    EXPECT_EQ(shownItem(70), nullptr);
    ASSERT_NE(Shown("70"), nullptr);
    EXPECT_EQ(Shown("70")->getString(), "wolf");

    g_boShowAllItem = false;
    game_->m_DrawScreen.DrawShowItemname(*game_);
    EXPECT_EQ(shownItem(73), nullptr);
    // TearDown does not restore this option, so it is set back here.
    g_boShowAllItem = true;
    // The list holds plain pointers, so the items still in it are deleted here and the list
    // emptied, leaving no dangling pointers for a later test.
    for (TDropItem* d : g_DropedItemList) delete d;
    g_DropedItemList.clear();
    xmlManager::GetInstance()->GoodsMap.erase("hidden");
}

// Clearing the effects (the own player is rushed or teleported) or the actors
// (the server moves the player to another map) hands every scene text back to
// the label pool, the own actor's and those of no actor too; the next frame
// shows again what is in view.
TEST_F(SceneTextsTest, ClearingTheEffectsOrTheActorsFreesEveryLabel) {
    // A destructor does this because a failed ASSERT returns from the test at once and would skip
    // any clean-up written at the end.
    struct Restore {
        ~Restore() {
            g_boMapMoving = false;
            g_FreeActorList.clear(); // the fixture owns its actors
        }
    } restore;
    const struct {
        const char* what;
        int code;
    } cases[] = {{"the effects are cleared", 800}, {"the map is left", 633}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each round with the own actor alone, whatever the round before left in the list.
        game_->ActorList.assign({own_});
        BodyActor* monster = Other(2, 10, 55, 50, 100);
        monster->Name = "m";
        own_->Ability.HP = own_->Ability.MaxHP = 30;
        game_->renderText();
        // A text that belongs to no actor; it is found under its fifth argument, "a note", not
        // under the first.
        game_->setStringList("note", 100, 100, 255, "a note", 0, 0);
        for (const char* key : {"1", "hp1", "2", "hp2", "a note"}) ASSERT_NE(Shown(key), nullptr) << key;
        StringList& list = game_->m_StringList;
        // Proves that labels are in use before the message; without it, the equal counts
        // afterwards could hold for a pool that was never touched.
        ASSERT_LT(list.FreeCount(), list.LabelCount());
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(c.code, own_->ObjectId, 30, 20, 0, 0)));
        g_boMapMoving = false;
        EXPECT_EQ(list.FreeCount(), list.LabelCount());
        for (const char* key : {"1", "hp1", "2", "hp2", "a note"}) EXPECT_EQ(list.Find(key), nullptr) << key;
        // Looks at the nodes themselves, since Find would not notice a label that was handed back
        // but left visible on the layer.
        for (engine::Node* n : list.Layer()->getChildren()) EXPECT_FALSE(n->isVisible());
        game_->renderText();
        EXPECT_NE(Shown("1"), nullptr) << "the own name again";
        // Code 800 leaves the actors in the list, so the monster's name returns with the next
        // frame; after 633 the monster is no longer there to be drawn.
        EXPECT_EQ(Shown("2") != nullptr, c.code == 800) << "the monster stays only while it is in the list";
    }
}
