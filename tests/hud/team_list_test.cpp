// The team member list of the top panel: rows built from member records,
// HP and MP updated in place from message 672 bodies and the own ability
// record, the member pop-up, and what happens while the list is slid out.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "net/ODClient.h"
#include "tests/hud/TopPanelFixture.h"

namespace {

using hudtest::gbk;
using hudtest::MakeMember;
using TeamList = hudtest::TopPanelFixture;

// The job icon of a row: the child sprite showing one of the job pictures.
std::string JobIcon(engine::Node* row) {
    // Pictures are matched by texture pointer: addImage returns the cached texture for a path
    // already loaded, so equal pointers mean the same picture. The position check keeps any other
    // sprite with that texture from counting. No match gives an empty string, as expected for job
    // 3.
    for (const char* picture : {"res/topzu/6.png", "res/topzu/7.png", "res/topzu/8.png"}) {
        engine::Texture2D* t = engine::TextureCache::getInstance().addImage(picture);
        for (const auto& child : row->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(child.get());
            if (s && t && s->getTexture() == t && child->getPosition() == engine::Vec2(24, 29)) return picture;
        }
    }
    return "";
}

TEST_F(TeamList, RowsShowNameLevelBarsLeaderAndJob) {
    teamTab();
    g_GroupMembersCount = 5;
    // The list holds raw pointers, so the old records are freed by hand; the assignment below
    // would otherwise leak them.
    for (TGroupMember* m : g_GroupMembers) delete m;
    g_GroupMembers = {MakeMember(gbk("小明\\行会"), 11, 30, 50, 100, 30, 60, 0, true),
                      MakeMember("", 12, 7, 10, 0, 0, 0, 3), MakeMember(gbk("阿花"), 13, 1, 1, 4, 3, 4, 2)};
    // The argument is not the total in the heading: with 4 passed here the heading still reads
    // 3/5, three rows out of the 5 set in g_GroupMembersCount.
    top_->RenGuaiData(4);
    const struct {
        int tag;
        std::string nodeName;
        const char* name;
        const char* hp;
        const char* mp;
        // Bars hold percents from 0 to 100, not fractions: 50 of 100 and 30 of 60 both give 50,
        // and 1 of 4 gives 25.
        float hpBar, mpBar;
        bool leader;
        const char* job;
    } rows[] = {
        {11, gbk("小明"), "小明 Lv:30", "50/100", "30/60", 50, 50, true, "res/topzu/6.png"},
        {12, "", " Lv:7", "10/0", "0/0", 0, 0, false, ""}, // maximum 0: an empty bar
        {13, gbk("阿花"), "阿花 Lv:1", "1/4", "3/4", 25, 75, false, "res/topzu/8.png"},
    };
    ASSERT_EQ(entries(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        engine::Node* row = entry(i);
        EXPECT_TRUE(row->isVisible());
        EXPECT_EQ(row->getTag(), rows[i].tag);
        // The node name keeps GBK bytes while the label is compared with the plain literal, so the
        // name is converted only for display.
        EXPECT_EQ(row->getName(), rows[i].nodeName);
        EXPECT_EQ(text(row, "name"), rows[i].name);
        EXPECT_EQ(text(row, "hp"), rows[i].hp);
        EXPECT_EQ(text(row, "mp"), rows[i].mp);
        EXPECT_FLOAT_EQ(bar(row, "LoadingBarhp"), rows[i].hpBar);
        EXPECT_FLOAT_EQ(bar(row, "LoadingBarmp"), rows[i].mpBar);
        EXPECT_EQ(row->getChildByName("duiw")->isVisible(), rows[i].leader);
        EXPECT_EQ(JobIcon(row), rows[i].job);
    }
    // The rebuild also stores the leader's name, without the guild after the backslash. The kick
    // action of the pop-up depends on this value.
    EXPECT_EQ(g_GroupNe, gbk("小明"));
    EXPECT_EQ(text(widget("ZNode/Sprite3"), "name"), "队员(3/5)");
    // A rebuild replaces the rows rather than adding to them.
    top_->RenGuaiData(4);
    EXPECT_EQ(entries(), 3u);
}

TEST_F(TeamList, TheSecondFormOfTheRebuildCutsNamesAt14BytesInAnyMode) {
    for (TGroupMember* m : g_GroupMembers) delete m;
    g_GroupMembers = {MakeMember("abcdefghijklmnop\\guild", 11, 3)};
    top_->zuduiData("", 2);
    EXPECT_EQ(entries(), 0u) << "only kind 1";
    top_->zuduiData("", 1); // in quest mode too
    ASSERT_EQ(entries(), 1u);
    // The sixteen letters a to p are cut to fourteen, a to n. The limit counts bytes, so it would
    // hold only seven two-byte GBK characters.
    EXPECT_EQ(entry(0)->getName(), "abcdefghijklmn");
    EXPECT_EQ(text(entry(0), "name"), "abcdefghijklmn Lv:3");
}

TEST(TeamMemberName, NameIsTheFirstPartInsideItsField) {
    const std::string full(28, 'n');
    // A name has at most 27 bytes, so lengths 28, 200 and 255 all give the same result. A leading
    // separator is skipped, which yields the guild text instead of an empty name. The explicit 5
    // in the string constructor keeps the bytes after the zero, which a plain literal would lose.
    const struct {
        const char* name;
        std::string bytes;
        int length;
        std::string expected;
    } cases[] = {
        {"plain", "abc", 3, "abc"},
        {"name and guild", "ab\\guild", 8, "ab"},
        {"empty first part", "\\guild", 6, "guild"},
        {"only separators", "\\\\", 2, ""},
        {"length shorter than the text", "abcdef", 2, "ab"},
        {"zero inside", std::string("ab\0cd", 5), 5, "ab"},
        {"whole field", full, 28, std::string(27, 'n')},
        {"length far beyond the field", full, 200, std::string(27, 'n')},
        {"length byte 255", full, 255, std::string(27, 'n')},
        {"length 0", "abc", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TGroupMember> m(MakeMember(c.bytes, 1, 1, 1, 1, 1, 1, 0, false, c.length));
        EXPECT_EQ(MainUITop::MemberName(*m), c.expected);
    }
}

TEST(TeamMemberBars, PercentOfTheMaximumAndZeroWithoutOne) {
    // The largest int over itself must give 100, though multiplying it by 100 in 32-bit arithmetic
    // would overflow. A maximum of 0 or below gives 0 instead of a division, and 1 of 3 keeps its
    // fraction.
    const struct {
        int value, maximum;
        float percent;
    } cases[] = {{50, 100, 50}, {0, 100, 0}, {7, 0, 0}, {7, -3, 0}, {2147483647, 2147483647, 100}, {1, 3, 100.0f / 3}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MainUITop::BarPercent(c.value, c.maximum), c.percent) << c.value;
}

TEST_F(TeamList, HpAndMpUpdatesChangeTheirRowOnly) {
    TActor* me = makeMe();
    // These values differ from the 50/100 in the member record, so the last case can tell which
    // source filled the own row.
    me->Ability.HP = 90, me->Ability.MP = 8, me->Ability.MaxHP = 120, me->Ability.MaxMP = 16;
    teamTab();
    setTeam({MakeMember("me", me->ObjectId), MakeMember("b", 22, 5, 1, 10, 1, 10)});
    // The fields run HP, MP, maximum HP, maximum MP: {30, 4, 60, 8} shows as 30/60 and 4/8. A
    // smaller size encodes only the first bytes of the record.
    auto body = [](TClientGroupHPMP v, int size = 16) { return ODClient::EncodeBuffer(&v, size); };
    const struct {
        const char* name;
        std::string text;
        int objectId;
        const char* ownHp;
        const char* otherHp;
        const char* otherMp;
    } cases[] = {
        {"a member's record", body({30, 4, 60, 8}), 22, "50/100", "30/60", "4/8"},
        {"a short record is dropped", body({70, 4, 80, 8}, 10), 22, "50/100", "30/60", "4/8"},
        {"an empty text is dropped", "", 22, "50/100", "30/60", "4/8"},
        {"a text outside the codec is dropped", "!!!!!!!!!!!!!!!!!!!!!!!!", 22, "50/100", "30/60", "4/8"},
        {"an unknown member changes nothing", body({1, 1, 1, 1}), 99, "50/100", "30/60", "4/8"},
        {"the own actor reads its ability record", "", me->ObjectId, "90/120", "30/60", "4/8"},
    };
    // The cases share the same two rows and build on each other: the first sets 30/60, and the
    // later ones must leave that standing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        top_->senZuData(c.text, c.objectId);
        EXPECT_EQ(text(entry(0), "hp"), c.ownHp);
        EXPECT_EQ(text(entry(1), "hp"), c.otherHp);
        EXPECT_EQ(text(entry(1), "mp"), c.otherMp);
    }
    EXPECT_FLOAT_EQ(bar(entry(1), "LoadingBarhp"), 50);
    EXPECT_FLOAT_EQ(bar(entry(0), "LoadingBarmp"), 50);
    EXPECT_EQ(text(entry(1), "name"), "b Lv:5") << "the level and name stay";
    EXPECT_GE(logged("member HP and MP"), 2u);
    // In quest mode the update is dropped.
    questTab();
    top_->senZuData(body({1, 1, 1, 1}), 22);
    teamTab();
    // Row updates are not written back to the member records. The earlier 30/60 is gone, and the
    // dropped message would have shown 1/1; the rebuild reads 1/10 from the record given to
    // setTeam.
    EXPECT_EQ(text(entry(1), "hp"), "1/10") << "rebuilt from the records";
}

TEST_F(TeamList, MemberListAndHpMessagesReachTheHudsList) {
    makeMe();
    teamTab();
    TGroupMember a = *std::unique_ptr<TGroupMember>(MakeMember("a", 11));
    TGroupMember b = *std::unique_ptr<TGroupMember>(MakeMember("b", 22));
    std::string records = ODClient::EncodeBuffer(&a, sizeof a) + "/" + ODClient::EncodeBuffer(&b, sizeof b);
    // The body is encoded twice: each record alone, joined by a slash, then the whole text. The 4
    // in the message becomes the total in the heading.
    deliver(ODClient::MakeDefaultMsg(667, 0, 0, 0, 4, 0), ODClient::EncodeString(records.c_str()));
    ASSERT_EQ(entries(), 2u);
    EXPECT_EQ(text(widget("ZNode/Sprite3"), "name"), "队员(2/4)");
    auto bars = [&](int objectId, const std::string& record) {
        deliver(ODClient::MakeDefaultMsg(672, objectId, 0, 0, 0, 0), ODClient::EncodeString(record.c_str()));
    };
    TClientGroupHPMP v{7, 3, 70, 30};
    bars(22, ODClient::EncodeBuffer(&v, sizeof v));
    bars(11, ODClient::EncodeBuffer(&v, 12)); // short: dropped
    bars(11, "");
    EXPECT_EQ(text(entry(1), "hp"), "7/70");
    EXPECT_EQ(text(entry(1), "mp"), "3/30");
    EXPECT_FLOAT_EQ(bar(entry(1), "LoadingBarhp"), 10);
    EXPECT_EQ(text(entry(0), "hp"), "50/100");
}

TEST_F(TeamList, TappingAMemberTogglesItsPopUpAndADragOpensNone) {
    teamTab();
    setTeam({MakeMember(gbk("小明"), 11), MakeMember(gbk("阿花"), 12)});
    engine::Node* popup = widget("DNode");
    // Tap points are taken from the rows' places on screen, so the layout must be done first.
    list()->doLayout();
    // Each step starts from the state the last one left, so the order matters. The name is checked
    // even while the pop-up is hidden: a second tap or the quest tab clears it, while the close
    // button leaves it.
    const struct {
        const char* name;
        std::function<void()> act;
        bool shown;
        const char* shownName;
    } steps[] = {
        {"tap the second member", [&] { tap(entry(1)); }, true, "阿花"},
        {"a second tap on any member closes it", [&] { tap(entry(0)); }, false, ""},
        {"tap the first member", [&] { tap(entry(0)); }, true, "小明"},
        {"its close button", [&] { tapWidget("DNode/Sprite_Close"); }, false, "小明"},
        {"a drag over the list opens nothing",
         [&] {
             const engine::Vec2 at = centre(entry(1));
             down(at);
             // A move of 6 units is a drag and the later one of 2 units still a tap, so the limit
             // lies between them.
             moveTo(at + engine::Vec2(0, 6));
             up();
         },
         false, "小明"},
        {"a slight wobble still taps", [&] {
             const engine::Vec2 at = centre(entry(1));
             down(at);
             moveTo(at + engine::Vec2(0, 2));
             up();
         },
         true, "阿花"},
        {"the quest tab closes it", [&] { questTab(); }, false, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(popup->isVisible(), s.shown);
        EXPECT_EQ(text(popup, "name"), s.shownName);
        if (s.shown) {
            EXPECT_EQ(popup->getPosition(), engine::Vec2(265, 18));
        }
    }
}

TEST_F(TeamList, RebuildWaitsWhileTheListIsSlidOutAndResetsEmptyIt) {
    teamTab();
    tapWidget("zhong");
    settle();
    ASSERT_FALSE(list()->isVisible());
    setTeam({MakeMember("a", 11), MakeMember("b", 12)});
    EXPECT_EQ(entries(), 0u) << "no rebuild while slid out";
    EXPECT_FALSE(widget("ZNode")->isVisible());
    tapWidget("zhong");
    settle();
    EXPECT_EQ(entries(), 2u) << "built when the list is back";
    EXPECT_TRUE(widget("ZNode")->isVisible());
    const struct {
        const char* name;
        std::function<void()> reset;
    } resets[] = {
        {"the team is gone", [&] { top_->RefresClear(0); }},
        {"the records are dropped", [&] { top_->RenGuaiData(1000); }},
        {"log-on", [&] { top_->RefresClear(1); }},
    };
    for (const auto& r : resets) {
        SCOPED_TRACE(r.name);
        // Each round sets team mode again, because a reset may change it. Log-on must stay last,
        // as the checks after the loop look at the quest mode it leaves.
        teamTab();
        setTeam({MakeMember("a", 11)});
        ASSERT_EQ(entries(), 1u);
        r.reset();
        EXPECT_TRUE(g_GroupMembers.empty());
        EXPECT_EQ(entries(), 0u);
    }
    EXPECT_EQ(top_->ListMode, MainUITop::kQuestMode) << "log-on shows the quests";
    EXPECT_FALSE(widget("ZNode")->isVisible());
}

} // namespace
