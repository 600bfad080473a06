// The magic factory's tables (type and effect number to class, frames,
// timing and library), the duplicate rule, the projectile classes by type,
// effects stepped on the manual clock to their end with what they draw, and
// the upkeep that drops finished and dead effects.
#include <gtest/gtest.h>

#include <string>
#include <functional>
#include <typeinfo>

#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "images/ImageLibs.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellEffects.h"
#include "tests/scene/MagicFixture.h"

namespace {

// Test fixture for the magic factory: each spell is cast by the own actor from cell (100, 100)
// towards (103, 100), and a test reads the built effect out of the scene's lists. Those lists own
// the effects, so a pointer from Make or NewFlyObject dies with its list entry, at an upkeep, a
// clear or CleanMagci.
class MagicFactory : public MagicFixture {
protected:
    // NewMagic returns nothing here, so success is read from the growth of MagicEffList, and the
    // new effect is its last entry; null means the cast was refused or built nothing. The flag
    // starts at false for each call and is copied out in both cases, so a true in flyingOut comes
    // from this very call.
    TMagicEff* Make(int magic, int effect, int type, int targetId = 0, bool* flyingOut = nullptr) {
        const size_t before = game_->MagicEffList.size();
        bool flying = false;
        game_->NewMagic(me_, magic, effect, 100, 100, 103, 100, targetId, type, false, 0, flying);
        if (flyingOut) *flyingOut = flying;
        return game_->MagicEffList.size() > before ? game_->MagicEffList.back().get() : nullptr;
    }
};

// The foe's id is passed for every row, so a row with target false shows that the effect drops the
// id it was given, not that none was offered.
TEST_F(MagicFactory, RowsGiveClassFramesTimingAndLibrary) {
    TActor* foe = AddActor(500, 103, 100);
    struct Row {
        int type, effect;
        const std::type_info& cls;
        bool target;
        // A frameCount of -1 belongs to effects that start in place: the count is unset until the
        // first upkeep takes it from burstFrames, as the cell burst test below shows step by step.
        int flightBase, burstBase, burstFrames, frameMs, frameCount;
        TKXBaseImages** images; // null: the magic library
        TKXBaseImages** alt;
        bool flying;
    } rows[] = {
        {1, 39, typeid(TMagicEff), true, 400, 570, 10, 50, 4, &g_WMagic2Images, nullptr, true},
        {1, 44, typeid(TMagicEff), true, 740, 910, 10, 50, 6, &g_WMagicImages, nullptr, true},
        {0, 104, typeid(TMagicEff), true, 2600, 2770, 25, 50, 5, &g_WMagicImages, &g_WisEffectImg, true},
        {3, 141, typeid(TMagicEff), false, 1400, 1570, 3, 50, 7, &g_WasseMagicImages, nullptr, true},
        {1, 102, typeid(TFireDragonEffect), true, 130, 200, 20, 120, 6, &g_WDragonImages, nullptr, true},
        {1, 63, typeid(TFireFixedEffect), false, 610, 780, 36, 50, 6, &g_WMagic4Images, nullptr, true},
        {2, 18, typeid(TMagicEff), true, 1560, 1570, 10, 80, -1, &g_WMagicImages, nullptr, false},
        {2, 34, typeid(TMagicEff), false, 130, 140, 10, 80, -1, &g_WMagic2Images, nullptr, false},
        {2, 77, typeid(TMagicEff), false, 0, 30, 21, 80, -1, &g_WMagic10Images, nullptr, false},
        {2, 3, typeid(TMagicEff), true, 400, 570, 10, 80, -1, &g_WMagicImages, nullptr, false},
        {7, 9, typeid(TThuderEffect), false, 10, 180, 6, 50, -1, &g_WMagic2Images, nullptr, false},
        {7, 62, typeid(TMagicEff), false, 270, 390, 25, 80, -1, &g_WMagic4Images, nullptr, false},
        {8, 10, typeid(TExploBujaukEffect), true, 1160, 1360, 10, 80, 3, &g_WMagicImages, nullptr, true},
        {8, 110, typeid(TExploSanYanZhouEffect), true, 3240, 3560, 6, 50, 5, &g_WMagicImages, &g_WisEffectImg, true},
        {9, 46, typeid(TBujaukGroundEffect), false, 1160, 1330, 24, 50, 3, &g_WMagicImages, nullptr, true},
        {14, 5, typeid(TMagicEff), true, 0, 140, 10, 120, 6, &g_WMagicImages, nullptr, false},
        {16, 34, typeid(TThuderEffect), false, 140, 310, 10, 50, -1, &g_WMagic2Images, nullptr, false},
        {17, 5, typeid(TFlyingBug), true, 0, 170, 2, 50, 6, &g_WMagicImages, nullptr, true},
    };
    for (const Row& r : rows) {
        // Rows can share a magic number: 2/34 and 16/34 both cast 90 + 34 = 124, and 14/5 and 17/5
        // both cast 95. Without the clear, the duplicate rule could refuse the later one.
        game_->MagicEffList.clear();
        bool flying = false;
        TMagicEff* e = Make(r.effect == 3 ? 60 : 90 + r.effect, r.effect, r.type, foe->ObjectId, &flying);
        const std::string what = std::to_string(r.type) + "/" + std::to_string(r.effect);
        ASSERT_NE(e, nullptr) << what;
        // typeid on the dereferenced pointer compares the exact dynamic class, so a derived class
        // in place of TMagicEff fails here where a dynamic_cast would pass. It needs the null
        // check above it.
        EXPECT_EQ(typeid(*e), r.cls) << what;
        EXPECT_EQ(e->TargetId != 0, r.target) << what;
        EXPECT_EQ(e->FlightBase, r.flightBase) << what;
        EXPECT_EQ(e->BurstBase, r.burstBase) << what;
        EXPECT_EQ(e->BurstFrames, r.burstFrames) << what;
        EXPECT_EQ(e->FrameMs, r.frameMs) << what;
        EXPECT_EQ(e->FrameCount, r.frameCount) << what;
        EXPECT_EQ(e->Images, *r.images) << what;
        EXPECT_EQ(e->AltImages, r.alt ? *r.alt : nullptr) << what;
        EXPECT_EQ(flying, r.flying) << what;
        EXPECT_EQ(e->CasterId, me_->ObjectId) << what;
    }
}

TEST_F(MagicFactory, NumbersOutsideTheTablesMakeNothing) {
    struct Case {
        int type, effect;
    } none[] = {{2, 19}, {7, 63}, {8, 11}, {10, 1}, {11, 1}, {18, 1}, {21, 1}, {-3, 1}, {6, 9}, {20, 90}, {4, 34}};
    // All cases share magic number 40. That works because none of them may build anything, so no
    // case can be refused as a duplicate of an earlier one.
    for (const Case& c : none) EXPECT_EQ(Make(40, c.effect, c.type), nullptr) << c.type << "/" << c.effect;
    // Type 8 flies even when it builds nothing.
    bool flying = false;
    // The flag goes in as false and Make resets its own as well, so the true below can come from
    // NewMagic alone, even though the result is null.
    EXPECT_EQ(Make(40, 12, 8, 0, &flying), nullptr);
    EXPECT_TRUE(flying);
    // An effect number of 0 or below is a negative first frame without a library from the table.
    TMagicEff* e = Make(41, -5, 2);
    ASSERT_NE(e, nullptr);
    // The sign is dropped to get the first frame: effect number -5 starts at frame 5.
    EXPECT_EQ(e->FlightBase, 5);
    EXPECT_EQ(e->Images, g_WMagicImages);
}

// Duplicates are judged by magic number among the living entries of MagicEffList. Projectiles sit
// in FlyObjectList, which is why two of the same type stand side by side here.
TEST_F(MagicFactory, OneSpellOfAMagicNumberAtATime) {
    bool flying = true;
    ASSERT_NE(Make(12, 5, 1, 0, &flying), nullptr);
    EXPECT_EQ(Make(12, 5, 1, 0, &flying), nullptr);
    // The first cast left this variable true, so false shows that the refused call reported its
    // own result.
    EXPECT_FALSE(flying) << "a refused spell does not fly";
    // 111 is never a duplicate; projectiles are never refused.
    EXPECT_NE(Make(111, 5, 2), nullptr);
    EXPECT_NE(Make(111, 5, 2), nullptr);
    EXPECT_NE(game_->NewFlyObject(me_, 100, 100, 103, 100, 0, 11), nullptr);
    EXPECT_NE(game_->NewFlyObject(me_, 100, 100, 103, 100, 0, 11), nullptr);
    EXPECT_EQ(game_->FlyObjectList.size(), 2u);
    // A dead effect blocks nothing and goes at the next upkeep.
    game_->MagicEffList.front()->Alive = 0;
    EXPECT_NE(Make(12, 5, 1), nullptr);
    // A default-built TFairyEffect has Alive at 0, which the next test checks, so it serves as a
    // second dead entry, this time at the end of the list.
    game_->MagicEffList.push_back(std::make_unique<TFairyEffect>());
    game_->updateMagicEffect();
    for (const auto& e : game_->MagicEffList) EXPECT_TRUE(e->Alive);
    // Five entries went into the upkeep: the dead 12, two of 111, the new 12 and the dead fairy
    // effect. Dropping the two dead ones leaves three; the clock has not moved, so none has run
    // out of frames.
    EXPECT_EQ(game_->MagicEffList.size(), 3u);
    // Other casters' magic is not built while it is hidden.
    g_AutoPut1 = true;
    TActor* other = AddActor(600, 101, 101);
    bool otherFlying = false;
    // Magic 50 is not in the list yet, so the duplicate rule cannot be what refuses it. The own
    // actor's cast of 51 below is built under the same setting, which shows that the caster
    // decides.
    game_->NewMagic(other, 50, 5, 101, 101, 100, 100, 0, 2, false, 0, otherFlying);
    EXPECT_EQ(game_->MagicEffList.size(), 3u);
    EXPECT_NE(Make(51, 5, 2), nullptr);
}

TEST_F(MagicFactory, TypeSixteenWithoutItsLibraryNeverComesAlive) {
    TKXBaseImages* saved = g_WMagic2Images;
    // The constructor looks at the library global, so it is null just for the construction of e
    // and is put back before any check. Later code and tests would otherwise meet a null library.
    g_WMagic2Images = nullptr;
    TMagicEff e(5, 10, 0, 0, 0, 0, 16, false, 0);
    g_WMagic2Images = saved;
    EXPECT_EQ(e.Alive, 0);
    TFairyEffect fairy;
    EXPECT_EQ(fairy.Alive, 0);
    EXPECT_EQ(fairy.Images, g_WMagicImages);
    EXPECT_EQ(fairy.TargetId, 0);
}

// Several types share one style, such as 11 and 28 or 25 and 27, and 99 lands on the same style as
// 3. No clear is needed between cases, as projectiles are not subject to the duplicate rule.
TEST_F(MagicFactory, ProjectilesTakeTheirStyleByType) {
    struct Case {
        int type;
        const char* style;
    } cases[] = {{11, "arrow"}, {28, "arrow"}, {14, "fireball"}, {21, "fireball2"}, {22, "arrow3"},
                 {23, "arrow3"}, {24, "fireball3"}, {25, "fireball4"}, {27, "fireball4"}, {29, "arrow4"},
                 {30, "fireball5"}, {3, "axe"}, {99, "axe"}};
    for (const Case& c : cases) {
        TMagicEff* shot = game_->NewFlyObject(me_, 100, 100, 104, 100, 0, c.type);
        auto* p = dynamic_cast<TFlyingProjectile*>(shot);
        ASSERT_NE(p, nullptr) << c.type;
        // STREQ compares the characters of the names; EXPECT_EQ on C strings would compare
        // addresses.
        EXPECT_STREQ(p->Style->name, c.style) << c.type;
        EXPECT_EQ(p->ProjectileBase, 447);
        EXPECT_EQ(p->Type, c.type);
    }
    // Type 17 comes from the same call but is a TFlyingBug, not a TFlyingProjectile with a style.
    EXPECT_NE(dynamic_cast<TFlyingBug*>(game_->NewFlyObject(me_, 100, 100, 104, 100, 0, 17)), nullptr);
}

TEST_F(MagicFactory, ABurstAtACellRunsItsFramesThenEndsAndIsDropped) {
    // Type 2, effect 21: twenty burst frames from 1660 at 80 ms each, in place;
    // the first step only takes the burst's frame count.
    TMagicEff* e = Make(21, 21, 2);
    ASSERT_NE(e, nullptr);
    int sx = 0, sy = 0;
    game_->ScreenXYfromMCXY(103, 100, sx, sy);
    int steps = 0;
    std::vector<int> drawn;
    while (!game_->MagicEffList.empty() && steps < 40) {
        // 81 ms is just over the 80 ms of a frame, so each step moves on by one frame and none is
        // skipped. The limit of 40 steps keeps an effect that does not end from hanging the test.
        clock_.advance(81);
        game_->updateMagicEffect();
        ++steps;
        // The upkeep may just have dropped the last effect, and front() on an empty list is
        // undefined.
        if (game_->MagicEffList.empty()) break;
        auto rs = Render([&](engine::Node* n) { game_->MagicEffList.front()->DrawEff(n); });
        ASSERT_EQ(rs.size(), 1u) << steps;
        EXPECT_EQ(rs[0]->blend, engine::BlendFunc::SCREEN);
        // FrameOf recovers the picture number from where the sprite stands relative to the anchor,
        // so the anchor must be the one the effect draws at, here the cell's screen x plus 72.
        drawn.push_back(FrameOf(rs[0], sx + 72));
    }
    // Step 1 sets the count and shows frame 0, steps 2 to 20 show frames 1 to 19, and step 21 ends
    // the effect. That makes 21 steps for 20 pictures, 1660 to 1679.
    EXPECT_EQ(steps, 21);
    std::vector<int> want;
    for (int f = 0; f < 20; ++f) want.push_back(1660 + f);
    EXPECT_EQ(drawn, want);
}

TEST_F(MagicFactory, AStraightFlightEndsWithinTenSeconds) {
    TMagicEff* e = Make(30, 5, 1); // no target: it never bursts by itself
    ASSERT_NE(e, nullptr);
    e->Looping = 1;
    clock_.advance(450);
    game_->updateMagicEffect();
    ASSERT_EQ(game_->MagicEffList.size(), 1u);
    // 450 ms * 500 / 900 = 250 px. The flight goes along a row of cells, so x is the longer axis
    // and the whole distance shows in PosX.
    EXPECT_EQ(e->PosX - e->OriginX, 250) << "500/900 px per ms along the longer axis";
    EXPECT_EQ(e->InPlace, 0);
    // Together with the first 450 ms this makes 10001 ms, one past the limit of ten seconds.
    clock_.advance(9551);
    game_->updateMagicEffect();
    EXPECT_TRUE(game_->MagicEffList.empty());
}

TEST_F(MagicFactory, AHomingFlightBurstsOnItsTarget) {
    // The foe stands on 104 while Make aims at 103, so ending on 104 shows that the flight follows
    // the actor and not the cell it was cast at.
    TActor* foe = AddActor(500, 104, 100);
    TMagicEff* e = Make(13, 5, 1, foe->ObjectId);
    ASSERT_NE(e, nullptr);
    int tx = 0, ty = 0;
    game_->ScreenXYfromMCXY(104, 100, tx, ty);
    for (int i = 0; i < 40 && !e->InPlace; ++i) {
        clock_.advance(20);
        game_->updateMagicEffect();
    }
    ASSERT_EQ(e->InPlace, 1);
    // On arrival the flight's frame count is replaced by the burst's 10, and the position is set
    // to the target's exact screen x.
    EXPECT_EQ(e->FrameCount, 10);
    EXPECT_EQ(e->PosX, tx);
    EXPECT_EQ(e->MapX, 104);
}

// The server takes the target away (it leaves sight, or the player changes
// map) while the spell flies: the spell bursts on the target's last place
// within about a second, and the next cast of that magic shows again.
TEST_F(MagicFactory, AHomingFlightWhoseTargetLeavesBurstsOnItsLastPlace) {
    const struct {
        const char* how;
        std::function<void(GameScene*)> leave;
    } cases[] = {
        {"the target disappears", [](GameScene* g) { g->SendMsg(29, 500, 0, 0, 0, 0, 0, 0, "", 0); }},
        {"the player changes map", [](GameScene* g) { g->SendMsg(634, 0, 100, 100, 0, 0, 0, 0, "elsewhere", 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Both cases cast magic 13, and each one leaves a fresh effect behind from its last line,
        // which would block the next cast.
        game_->MagicEffList.clear();
        TActor* foe = AddActor(500, 104, 100);
        ASSERT_NE(foe, nullptr);
        TMagicEff* e = Make(13, 5, 1, foe->ObjectId);
        ASSERT_NE(e, nullptr);
        clock_.advance(20);
        // One step is run while the target still exists, so the spell is already under way when
        // the target goes.
        game_->updateMagicEffect();
        c.leave(game_);
        // Without this check a message that removed nobody would let the test pass as a plain
        // homing flight. The foe pointer is not used from here on.
        ASSERT_EQ(game_->FindActor(500), nullptr);
        // Counting starts at 20 because the step before the departure already took 20 ms.
        int waited = 20;
        for (; waited < 1000 && !e->InPlace; waited += 20) {
            clock_.advance(20);
            game_->updateMagicEffect();
        }
        ASSERT_EQ(e->InPlace, 1) << "no burst within a second";
        // Four cells of 48 px are 192, less a tolerance of 15 gives 177. The aimed cell 103 would
        // give 3 * 48 = 144, so a burst there fails as well as one at the caster.
        EXPECT_GE(e->PosX - e->OriginX, 4 * 48 - 15) << "not back at the caster";
        for (int i = 0; i < 50 && !game_->MagicEffList.empty(); ++i) {
            clock_.advance(100);
            game_->updateMagicEffect();
        }
        EXPECT_TRUE(game_->MagicEffList.empty()) << "the burst ends";
        // An effect still flying or bursting would make the duplicate rule refuse this cast, so
        // the spell would stay invisible from then on.
        EXPECT_NE(Make(13, 5, 1), nullptr) << "the next cast of the magic is built";
    }
}

TEST_F(MagicFactory, CleaningDropsEveryEffectAndFarEventsGo) {
    Make(12, 5, 2);
    game_->NewFlyObject(me_, 100, 100, 104, 100, 0, 11);
    game_->CleanMagci();
    EXPECT_TRUE(game_->MagicEffList.empty());
    EXPECT_TRUE(game_->FlyObjectList.empty());

    // Events are kept up to and including 15 cells from the own actor at (100, 100), on each axis
    // by itself: (115, 115) stays although both axes are at the limit, 116 goes, 85 stays and 84
    // goes. The survivors keep their order.
    EventMan.AddEvent(new TClEvent(1, 115, 115, 3, 0));
    EventMan.AddEvent(new TClEvent(2, 100, 116, 3, 0));
    EventMan.AddEvent(new TClEvent(3, 85, 100, 3, 0));
    EventMan.AddEvent(new TClEvent(4, 84, 100, 3, 0));
    game_->clearEvent();
    ASSERT_EQ(EventMan.Events().size(), 2u);
    EXPECT_EQ(EventMan.Events()[0]->Id, 1);
    EXPECT_EQ(EventMan.Events()[1]->Id, 3);
}

} // namespace

namespace {

// Each effect stepped every 20 ms until its list drops it; every frame is
// drawn and must show the picture its phase names, with its blend.
TEST_F(MagicFactory, EffectsDrawTheirPhaseFramesUntilTheyEnd) {
    TActor* foe = AddActor(500, 104, 100);
    struct Case {
        const char* what;
        std::function<TMagicEff*()> make;
        // The picture in flight and in place for the effect's state, and the anchor x.
        std::function<int(const TMagicEff&)> flight, burst;
        bool standard; // standard anchor (x + 72), else the plain one (x - 24)
        engine::BlendFunc flightBlend, burstBlend;
        // At 20 ms a step, 200 steps are 4 seconds and 600 are 12. Reaching the limit leaves the
        // list filled and fails the check after the loop.
        int maxSteps;
    } cases[] = {
        {"talisman", [&] { return Make(10, 10, 8, foe->ObjectId); },
         [](const TMagicEff& e) { return 1160 + 10 * e.Heading + e.Frame; },
         [](const TMagicEff& e) { return 1360 + e.Frame; }, true, engine::BlendFunc::ALPHA_PREMULTIPLIED,
         engine::BlendFunc::SCREEN, 200},
        {"landing talisman", [&] { return Make(11, 11, 9); },
         [](const TMagicEff& e) { return 1160 + 10 * e.Heading + e.Frame; },
         [](const TMagicEff& e) { return 1160 + 160 + e.Frame; }, true, engine::BlendFunc::ALPHA_PREMULTIPLIED,
         engine::BlendFunc::SCREEN, 200},
        {"burst on the target", [&] { return Make(3, 3, 2, foe->ObjectId); }, nullptr,
         [](const TMagicEff& e) { return 570 + e.Frame; }, true, engine::BlendFunc::SCREEN,
         engine::BlendFunc::SCREEN, 200},
        {"arrow", [&] { return game_->NewFlyObject(me_, 100, 100, 108, 100, foe->ObjectId, 11); },
         [](const TMagicEff& e) { return 447 + e.Heading + e.Frame; }, nullptr, false,
         engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, engine::BlendFunc::SCREEN, 600},
    };
    for (const Case& c : cases) {
        game_->MagicEffList.clear();
        game_->FlyObjectList.clear();
        TMagicEff* e = c.make();
        ASSERT_NE(e, nullptr) << c.what;
        // Type 11 is the arrow, which NewFlyObject files in the projectile list; the other cases
        // come from NewMagic. Watching the wrong list would find it empty and skip the loop.
        auto& list = e->Type == 11 ? game_->FlyObjectList : game_->MagicEffList;
        int flights = 0, bursts = 0, steps = 0;
        for (; !list.empty() && steps < c.maxSteps; ++steps) {
            clock_.advance(20);
            game_->updateMagicEffect();
            // The list owns the effect, so e dangles once it is dropped and must not be drawn.
            if (list.empty()) break;
            auto rs = Render([&](engine::Node* n) { e->DrawEff(n); });
            // The phase is read after the upkeep, since that step may have turned the flight into
            // a burst. An empty function means that nothing may be drawn in that phase.
            const auto& pick = e->InPlace ? c.burst : c.flight;
            if (!pick) {
                EXPECT_TRUE(rs.empty()) << c.what << " draws nothing in this phase";
                continue;
            }
            if (rs.empty()) continue; // hidden near its origin
            const int anchor = c.standard || e->Type == 11 ? e->PosX + 72 : e->PosX - 24;
            // The talisman has ten pictures per heading: at heading 4 and frame 1 it must show
            // 1160 + 40 + 1 = 1201. The arrow adds its heading without that factor.
            EXPECT_EQ(FrameOf(rs[0], anchor), pick(*e)) << c.what << " step " << steps;
            EXPECT_EQ(rs[0]->blend, e->InPlace ? c.burstBlend : c.flightBlend) << c.what;
            (e->InPlace ? bursts : flights)++;
        }
        EXPECT_TRUE(list.empty()) << c.what << " ends";
        // Steps without a sprite are skipped above, so an effect that drew nothing at all would
        // pass unless the drawn steps were counted.
        EXPECT_GT(flights + bursts, 0) << c.what;
        if (c.burst) {
            EXPECT_GT(bursts, 0) << c.what;
        }
    }
}

// GetEffectBase answers through its out arguments. For number 80 the own actor's column decides:
// up to 83 the base is 140, from 84 on it is 130.
TEST_F(MagicFactory, TheEffectTableFollowsTheDragonsRoomAndItsBounds) {
    TKXBaseImages *lib = nullptr, *second = nullptr;
    int frame = 0;
    me_->CellX = 83;
    GetEffectBase(80, 0, &lib, &second, frame);
    EXPECT_EQ(frame, 140);
    me_->CellX = 84;
    GetEffectBase(80, 0, &lib, &second, frame);
    EXPECT_EQ(frame, 130);
    EXPECT_EQ(lib, g_WDragonImages);
    // The loop starts with frame at 130 and lib at the dragon library, so the first number shows
    // that a miss overwrites both. With second argument 1 a miss still names the magic library;
    // with 7 the library is null.
    for (int n : {21, 141, 5000, -1}) {
        GetEffectBase(n, 1, &lib, &second, frame);
        EXPECT_EQ(frame, -1) << n;
        EXPECT_EQ(lib, g_WMagicImages) << n;
    }
    GetEffectBase(142, 0, &lib, &second, frame);
    EXPECT_EQ(frame, -1);
    GetEffectBase(3, 7, &lib, &second, frame);
    EXPECT_EQ(lib, nullptr);
    EXPECT_EQ(frame, -1);
}

} // namespace

namespace {

// The actors' cell and actor effects stand where their kind puts them: the
// traced frame's own offset shows whether the frame's offsets were applied.
TEST_F(MagicFactory, CellAndActorEffectsDrawAtTheirAnchors) {
    // The foe stands on the cell the other effects use, so one screen position serves for both the
    // cell and the actor cases.
    TActor* foe = AddActor(500, 103, 100);
    int sx = 0, sy = 0;
    game_->ScreenXYfromMCXY(103, 100, sx, sy);
    struct Case {
        const char* what;
        std::function<TMagicEff*()> make;
        int anchorX, frame; // the frame the x offset shows (0: drawn without offsets)
        engine::BlendFunc blend;
    } cases[] = {
        {"cell run", [] { return new TMapEffect(300, 5, 103, 100); }, sx + 72, 300, engine::BlendFunc::SCREEN},
        {"on the actor", [&] { return new TCharEffect(310, 5, foe); }, sx + 72, 310, engine::BlendFunc::SCREEN},
        {"plain on a cell", [] { return new TNormalDrawEffect(103, 100, g_WMagicImages, 320, 4, 60, false); },
         sx + 72, 320, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"additive on a cell", [] { return new TNormalDrawEffect(103, 100, g_WMagicImages, 330, 4, 60, true); },
         sx + 72, 0, engine::BlendFunc::SCREEN},
        {"additive at 78 ms", [] { return new TNormalDrawEffect(103, 100, g_WMagicImages, 340, 4, 78, true); },
         sx + 72, 340, engine::BlendFunc::SCREEN},
        {"glow on the actor", [&] { return new TObjectEffects(foe, g_WMagicImages, 350, 4, 60, true); }, sx + 72,
         350, engine::BlendFunc::SCREEN},
        {"shade on the actor", [&] { return new TObjectEffects(foe, g_WMagicImages, 360, 4, 60, false); }, sx - 24,
         360, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED},
    };
    for (const Case& c : cases) {
        // These effects are built directly and put in no list, so the test must free them itself.
        std::unique_ptr<TMagicEff> e(c.make());
        auto rs = Render([&](engine::Node* n) { e->DrawEff(n); });
        ASSERT_EQ(rs.size(), 1u) << c.what;
        // No Run comes before the drawing, so the first frame is expected. The two additive cell
        // cases differ in their first frame and in 60 against 78 ms: the first is drawn without
        // the frame's offsets and reads as 0, the second with them and reads as 340.
        EXPECT_EQ(FrameOf(rs[0], c.anchorX), c.frame) << c.what;
        EXPECT_EQ(rs[0]->blend, c.blend) << c.what;
    }
    // A cell or actor effect runs its frames once and ends.
    TCharEffect once(310, 3, foe);
    int steps = 0;
    while (steps < 20) {
        clock_.advance(31);
        ++steps;
        if (!once.Run()) break;
    }
    // The step is counted before Run is asked, so the call that ends the effect counts too: three
    // frames, two runs that go on and a third that returns false.
    EXPECT_EQ(steps, 3);
}

} // namespace
