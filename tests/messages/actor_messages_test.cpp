// Actor messages: which reach the actor's queue, which go to the play
// layer's receiver, and what they write into the actor.
#include <gtest/gtest.h>

#include "actors/ClEvent.h"
#include "actors/ActorOptions.h"
#include "messages/BodyRecords.h"
#include "messages/MessagesFixture.h"
#include "scene/AbilityFields.h"

namespace {

using messagestest::ActorRecord;
using messagestest::MessagesFixture;

#pragma pack(push, 1)
struct Health {
    int32_t HP = 0, MP = 0, MaxHP = 0;
};
struct Struck {
    int32_t Feature = 0, State = 0, FeatureEx = 0, Extra = 0, X = 0;
};
#pragma pack(pop)

class ActorMessages : public MessagesFixture {
protected:
    void SetUp() override {
        MessagesFixture::SetUp();
        own_ = LogOn(1, 100, 100);
        own_->MsgQueue.clear();
        EventMan.EffectList.clear();
    }
    std::string Named(const ActorRecord& r, const std::string& gbk) { return Record(r) + Text(gbk); }
    TActor* own_ = nullptr;
};

TEST_F(ActorMessages, ActionsQueueOnKnownActorsAndOnlySomeOnTheOwnActor) {
    TActor* other = AddActor(7, 101, 100);
    struct Row {
        int code, object;
        bool queued;
    } rows[] = {
        {4, 7, true},  {4, 1, false},  {71, 1, true}, {71, 7, true}, {12, 7, true},
        {20064, 7, true}, {20064, 1, false}, {93, 7, true}, {4, 999, false},
    };
    for (const Row& r : rows) {
        TActor* a = r.object == 1 ? own_ : other;
        a->MsgQueue.clear();
        Deliver(Message(r.code, r.object, 5, 6, 0x0203));
        ASSERT_EQ(a->MsgQueue.size(), r.queued ? 1u : 0u) << r.code << " on " << r.object;
        if (!r.queued) continue;
        EXPECT_EQ(a->MsgQueue.back().MsgCode, r.code);
        EXPECT_EQ(a->MsgQueue.back().X, 5);
        EXPECT_EQ(a->MsgQueue.back().Y, 6);
        EXPECT_EQ(a->MsgQueue.back().Dir & 0xFF, 3);
    }
    // A dig action marks its effect only with a body.
    Deliver(Message(15, 7, 1, 1, 0));
    EXPECT_EQ(other->DigEffectPending, 0);
    Deliver(Message(15, 7, 1, 1, 0, 0, "x"));
    EXPECT_EQ(other->DigEffectPending, 1);
}

TEST_F(ActorMessages, RecordsGoToTheReceiverWhichCreatesMissingActors) {
    ActorRecord r;
    r.Feature = 0x0000300A; // race 10
    r.State = 0x40;
    Deliver(Message(6, 50, 110, 111, 2, 0, Record(r)));
    EXPECT_EQ(game()->FindActor(50), nullptr) << "6 does not make an actor";
    Deliver(Message(11, 50, 110, 111, 2, 0, Record(r)));
    TActor* made = game()->FindActor(50);
    ASSERT_NE(made, nullptr) << "11 about a missing actor";
    EXPECT_EQ(made->Race, 10);
    EXPECT_EQ(made->CellX, 110);
    ASSERT_EQ(made->MsgQueue.size(), 1u);
    EXPECT_EQ(made->MsgQueue.back().MsgCode, 11);
    EXPECT_EQ(made->MsgQueue.back().State, 0x40);

    // 6 about the own actor is forwarded, 11 and 20110 are dropped.
    Deliver(Message(6, 1, 100, 100, 0, 0, Record(r)));
    Deliver(Message(11, 1, 100, 100, 0, 0, Record(r)));
    Deliver(Message(20110, 1, 100, 100, 0, 0, Record(r)));
    ASSERT_EQ(own_->MsgQueue.size(), 1u);
    EXPECT_EQ(own_->MsgQueue.back().MsgCode, 6);

    // A record shorter than its 28 bytes reads 0 where the body ends, logged once.
    ActorRecord whole = r;
    whole.FeatureEx = 0x1234;
    Deliver(Message(11, 51, 110, 111, 2, 0, Record(whole).substr(0, 11))); // Feature and State only
    Deliver(Message(11, 52, 110, 111, 2, 0, "!"));
    TActor* cut = game()->FindActor(51);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->MsgQueue.size(), 1u);
    EXPECT_EQ(cut->Race, 10);
    EXPECT_EQ(cut->MsgQueue.back().State, 0x40);
    EXPECT_EQ(cut->MsgQueue.back().FeatureEx, 0);
    TActor* bare = game()->FindActor(52);
    ASSERT_NE(bare, nullptr) << "no record bytes at all: a zero record";
    EXPECT_EQ(bare->MsgQueue.back().State, 0);
    EXPECT_EQ(logLines_.size(), 1u);

    // 29, 30 and 803 all remove the actor (not the own one).
    for (int code : {29, 30, 803}) {
        AddActor(60, 1, 1);
        Deliver(Message(code, 60));
        EXPECT_EQ(game()->FindActor(60), nullptr) << code;
    }
    Deliver(Message(30, 1));
    EXPECT_EQ(game()->FindActor(1), own_);
}

TEST_F(ActorMessages, NamesColoursGuildsAndLevels) {
    TActor* player = AddActor(7, 101, 100, 0);
    TActor* monster = AddActor(8, 102, 100, 60);
    ActorRecord r;
    r.Level = 33;
    r.HP = 70;
    r.MaxHP = 90;

    // 9 with exactly the record sets the level and not the name.
    player->Name = "old";
    Deliver(Message(9, 7, 101, 100, 0, 0, Record(r)));
    EXPECT_EQ(AbilityInt(player->Ability, kAbilityLevel), 33);
    EXPECT_EQ(player->Name, "old");

    Deliver(Message(10, 7, 101, 100, 0, 0, Named(r, "Hero\\extra line\\#Blade#/250")));
    EXPECT_EQ(player->Name, "Hero");
    EXPECT_EQ(player->NameLines, "extra line");
    EXPECT_EQ(player->GuildName, "Blade");
    EXPECT_EQ(player->NameColor, 250);
    EXPECT_EQ(AbilityInt(player->Ability, kAbilityHP), 70);

    // Zeros in the record leave the values; "#x" clears the guild.
    ActorRecord zeros;
    Deliver(Message(10, 7, 101, 100, 0, 0, Named(zeros, "Hero\\#x")));
    EXPECT_EQ(AbilityInt(player->Ability, kAbilityLevel), 33);
    EXPECT_EQ(AbilityInt(player->Ability, kAbilityMaxHP), 90);
    EXPECT_EQ(player->GuildName, "");
    EXPECT_EQ(player->NameColor, 250);

    // A monster: a "v" after the first character means a level line.
    Deliver(Message(10, 8, 102, 100, 0, 0, Named(zeros, "Wolf\\Lv.12/180")));
    EXPECT_EQ(monster->Name, "Wolf");
    EXPECT_EQ(AbilityInt(monster->Ability, kAbilityLevel), 12);
    EXPECT_EQ(monster->NameColor, 180);
    Deliver(Message(10, 8, 102, 100, 0, 0, Named(zeros, "Bat\\12")));
    EXPECT_EQ(monster->Name, "Bat\\12");

    // 10 about the own actor is only forwarded.
    own_->Name = "Me";
    Deliver(Message(10, 1, 100, 100, 0, 0, Named(r, "Other")));
    EXPECT_EQ(own_->Name, "Me");
    EXPECT_EQ(own_->MsgQueue.back().MsgCode, 10);

    // 42: a name for any actor, the colour from P1.
    Deliver(Message(42, 7, 77, 0, 0, 0, Text("Knight\\#Order#")));
    EXPECT_EQ(player->Name, "Knight");
    EXPECT_EQ(player->GuildName, "Order");
    EXPECT_EQ(player->NameColor, 77);
}

TEST_F(ActorMessages, StruckActorsLoseHitPointsAndNearOnesShowMarkers) {
    TActor* near = AddActor(7, 111, 100);
    TActor* far = AddActor(8, 112, 100);
    Struck s;
    s.FeatureEx = 5;
    s.X = 3;
    Health h;
    h.HP = 40;
    h.MaxHP = 100;
    const std::string body = Record(s) + "/" + Record(h);
    g_boShowHPMPItem = true;
    // Old HP 0: measured against the new maximum, 60 lost.
    Deliver(Message(31, 7, 0, 4, 0, 888, body));
    EXPECT_EQ(AbilityInt(near->Ability, kAbilityHP), 40);
    EXPECT_EQ(near->FeatureEx, 5);
    ASSERT_EQ(EventMan.EffectList.size(), 2u);
    EXPECT_EQ(EventMan.EffectList[1]->Type, 2);
    EXPECT_EQ(EventMan.EffectList[1]->Param, -60);
    ASSERT_FALSE(near->MsgQueue.empty());
    EXPECT_EQ(near->MsgQueue.back().MsgCode, 31);
    EXPECT_EQ(near->MsgQueue.back().X, 3);

    // 12 columns away: no marker.
    EventMan.EffectList.clear();
    Deliver(Message(31, 8, 0, 4, 0, 888, body));
    EXPECT_TRUE(EventMan.EffectList.empty());
    EXPECT_EQ(AbilityInt(far->Ability, kAbilityHP), 40);

    // No "/" after the first character: ignored.
    for (const std::string& bad : {Record(s) + Record(h), "/" + Record(h)}) {
        Deliver(Message(31, 7, 0, 0, 0, 0, bad));
        EXPECT_EQ(AbilityInt(near->Ability, kAbilityHP), 40);
    }
    g_boShowHPMPItem = false;
}

TEST_F(ActorMessages, DeathsAndHealth) {
    TActor* a = AddActor(7, 101, 100);
    Deliver(Message(32, 7, 111, 111, 0, 0, Record(ActorRecord{})));
    EXPECT_EQ(a->Dead, 1);
    EXPECT_TRUE(a->MsgQueue.empty());
    a->Dead = 0;
    // Near and known: 32 queues nothing, 34 queues the death.
    Deliver(Message(32, 7, 101, 100, 0, 0, Record(ActorRecord{})));
    EXPECT_TRUE(a->MsgQueue.empty());
    Deliver(Message(34, 7, 101, 100, 0, 0, Record(ActorRecord{})));
    ASSERT_EQ(a->MsgQueue.size(), 1u);
    EXPECT_EQ(a->MsgQueue.back().MsgCode, 34);
    // Unknown: 32 makes the body, 34 nothing.
    Deliver(Message(32, 9, 150, 150, 0, 0, Record(ActorRecord{})));
    EXPECT_NE(game()->FindActor(9), nullptr);
    Deliver(Message(34, 10, 150, 150, 0, 0, Record(ActorRecord{})));
    EXPECT_EQ(game()->FindActor(10), nullptr);

    Health h;
    h.HP = 0;
    h.MP = 12;
    h.MaxHP = 50;
    SetAbilityInt(a->Ability, kAbilityHP, 0);
    Deliver(Message(53, 7, 0, 0, 0, 0, Record(h)));
    EXPECT_EQ(AbilityInt(a->Ability, kAbilityMP), 12);
    EXPECT_EQ(AbilityInt(a->Ability, kAbilityMaxHP), 50);
    EXPECT_TRUE(a->HPChangeList.empty()) << "an unchanged HP shows no number";
    h.HP = 40;
    Deliver(Message(53, 7, 0, 0, 0, 0, Record(h).substr(0, 10))); // HP and half of MP
    EXPECT_EQ(AbilityInt(a->Ability, kAbilityHP), 40);
    EXPECT_EQ(AbilityInt(a->Ability, kAbilityMaxHP), 0) << "a short record reads 0 beyond its end";
}

// Hit points and gold at the ends of their 32-bit range: the changes are
// taken in 64 bits and shown held to the range, never wrapped.
TEST_F(ActorMessages, NumbersAtTheEndsOfTheirRangeAreHeldThere) {
    TActor* a = AddActor(7, 101, 100);
    g_boShowHPMPItem = true;
    Health h;
    h.MaxHP = INT32_MAX;
    // Health change: from the highest HP to the lowest.
    SetAbilityInt(a->Ability, kAbilityHP, INT32_MAX);
    h.HP = INT32_MIN;
    Deliver(Message(53, 7, 0, 0, 0, 0, Record(h)));
    ASSERT_EQ(a->HPChangeList.size(), 1u);
    EXPECT_EQ(a->HPChangeList.back().Digits, "2147483647");
    EXPECT_EQ(AbilityInt(a->Ability, kAbilityHP), INT32_MIN);
    // And back up.
    h.HP = INT32_MAX;
    Deliver(Message(53, 7, 0, 0, 0, 0, Record(h)));
    ASSERT_EQ(a->HPChangeList.size(), 2u);
    EXPECT_EQ(a->HPChangeList.back().Digits, "2147483647");
    // Struck: the loss marker holds the lowest number.
    Struck s;
    h.HP = -2;
    Deliver(Message(31, 7, 0, 4, 0, 0, Record(s) + "/" + Record(h)));
    ASSERT_EQ(EventMan.EffectList.size(), 1u);
    EXPECT_EQ(EventMan.EffectList[0]->Param, INT32_MIN);
    g_boShowHPMPItem = false;

    // Gold: a change from the lowest sum to the highest, and a cancelled
    // trade's gold on top of nearly the highest.
    own_->GoldCoins = INT32_MIN;
    Deliver(Message(653, INT32_MAX, 0, 0, 0, 0));
    EXPECT_EQ(own_->GoldCoins, INT32_MAX);
    own_->GoldCoins = INT32_MAX - 1;
    g_nDealGold = 10;
    Deliver(Message(681, 0, 0, 0, 0, 0));
    EXPECT_EQ(own_->GoldCoins, INT32_MAX);
    EXPECT_EQ(g_nDealGold, 0);
}

TEST_F(ActorMessages, TargetsMissilesAndRisingActors) {
    TActor* a = AddActor(7, 101, 100);
#pragma pack(push, 1)
    struct {
        uint16_t x, y;
        int32_t id;
    } target{40, 41, 99};
    struct {
        int32_t x, y, unused, id, unused2;
    } missile{50, 51, 0, 98, 0};
    struct {
        int32_t feature, state, featureEx, eventId, unused;
    } rising{0x2A, 0, 0, 4321, 0};
#pragma pack(pop)
    Deliver(Message(95, 7, 1, 2, 3, 0, Record(target)));
    EXPECT_EQ(a->TargetX, 40);
    EXPECT_EQ(a->TargetY, 41);
    EXPECT_EQ(a->TargetId, 99);
    Deliver(Message(20018, 7, 1, 2, 3, 0, Record(missile)));
    EXPECT_EQ(a->TargetX, 50);
    EXPECT_EQ(a->TargetId, 98);
    EXPECT_EQ(a->MsgQueue.back().MsgCode, 20018);

    Deliver(Message(20, 70, 120, 121, 2, 0, Record(rising)));
    TActor* risen = game()->FindActor(70);
    ASSERT_NE(risen, nullptr);
    EXPECT_EQ(risen->Race, 0x2A);
    EXPECT_EQ(risen->DigEventId, 4321);
    EXPECT_EQ(risen->MsgQueue.back().MsgCode, 20);
}

} // namespace
