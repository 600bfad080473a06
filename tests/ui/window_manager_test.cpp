/*
 * Checks how the window manager creates, opens, closes, sorts and drags windows, using probe
 * windows that record the calls they get by name. makeWindows fills the manager's list under the
 * HUD layer, and tests then act through the manager and read the records. TouchDown sorts that
 * list by z-order and may start a drag, TouchMove carries the window along, and TouchUp ends the
 * drag. Because the order of the list changes, windows are looked up by id and not by position.
 */
#include <gtest/gtest.h>

#include <set>

#include "images/PskFrameDownloader.h"
#include "tests/ui/UiWindowFixture.h"

namespace {

using uitest::ProbeWindow;
using uitest::touchAt;

class WindowManager : public uitest::WindowFixture {
protected:
    UIManagerEx* m() { return UIManagerEx::GetInstance(); }
    // Places window `id` at (x, y) and shows it.
    ProbeWindow* place(int id, float x, float y) {
        // The visible flag is set directly instead of through Open, which would change z-orders
        // and add calls of its own. The record is cleared last, so counts start from here.
        ProbeWindow* w = window(id);
        w->setPosition(x, y);
        w->setVisible(true);
        w->calls.clear();
        return w;
    }
};

TEST_F(WindowManager, CreatesEveryWindowOnceHiddenUnderItsId) {
    makeWindows();
    const auto& list = m()->GetWindows();
    ASSERT_EQ(list.size(), 24u);
    std::set<int> ids;
    for (size_t i = 0; i < list.size(); ++i) {
        const UIBase* w = list[i].get();
        ids.insert(w->getTag());
        EXPECT_FALSE(w->isVisible()) << w->getTag();
        EXPECT_EQ(w->getParent(), hud_.get()) << w->getTag();
        // The bag starts in front at 100, windows 7 and 8 at 1, and the others at 0. Later tests
        // build on these values.
        const int z = w->getTag() == 1 ? 100 : (w->getTag() == 7 || w->getTag() == 8) ? 1 : 0;
        EXPECT_EQ(w->getLocalZOrder(), z) << w->getTag();
    }
    // The list holds 24 windows, so 24 different ids mean that none is used twice. With 0 and 17
    // ruled out, the lookups below fix the ids as 1 to 25 without 17.
    EXPECT_EQ(ids.size(), 24u);
    EXPECT_EQ(ids.count(17), 0u);
    EXPECT_EQ(ids.count(0), 0u);
    for (int id = 1; id <= 25; ++id) EXPECT_EQ(m()->GetUI(UINAME(id)) != nullptr, id != 17) << id;

    // Building again replaces the windows instead of adding a second set.
    makeWindows();
    EXPECT_EQ(m()->GetWindows().size(), 24u);
    // The count of children shows that the old windows left the layer too, not just the manager's
    // list.
    EXPECT_EQ(hud_->getChildrenCount(), 24u);
}

TEST_F(WindowManager, AWindowThatCannotBeMadeIsLeftOut) {
    // The ids given here are those that fail to be created: 24 - 2 leaves 22.
    makeWindows({5, 13});
    EXPECT_EQ(m()->GetWindows().size(), 22u);
    EXPECT_EQ(m()->GetUI(UI_GUILD), nullptr);
    EXPECT_EQ(m()->Open(UI_MALL), nullptr);
    EXPECT_GE(logsContaining("window 5 could not be created"), 1u);
    // Everything else still works over the shorter list.
    m()->CloseAll();
    m()->UpData();
    ASSERT_NE(m()->Open(UI_BACKPACK), nullptr);
    auto t = touchAt({5, 5});
    m()->TouchDown(t.get());
    m()->TouchUp(t.get());
}

TEST_F(WindowManager, OpenTogglesRaisesAndRefreshes) {
    makeWindows();
    ProbeWindow* bag = window(1);
    ProbeWindow* team = window(4);
    ASSERT_EQ(m()->Open(UI_BACKPACK), bag);
    EXPECT_TRUE(bag->isVisible());
    // The window's own Open runs before its refresh, so the refresh works on a window that has
    // been opened.
    EXPECT_EQ(bag->calls, (std::vector<std::string>{"open", "refresh"}));
    EXPECT_EQ(bag->getLocalZOrder(), 24);

    // Opening another puts every window to 0 and raises only the new one.
    m()->Open(UI_TEAM);
    EXPECT_EQ(team->getLocalZOrder(), 24);
    EXPECT_EQ(bag->getLocalZOrder(), 0);
    // Window 7 was created with z-order 1, so this shows the reset reaches windows that were never
    // opened.
    EXPECT_EQ(window(7)->getLocalZOrder(), 0);

    // The chat window opens at z-order 0.
    m()->Open(UI_CHAT);
    EXPECT_TRUE(window(21)->isVisible());
    EXPECT_EQ(window(21)->getLocalZOrder(), 0);

    // Open on a visible window closes it.
    bag->calls.clear();
    // The window is returned on closing as well, so a non-null result does not tell that it is now
    // open.
    EXPECT_EQ(m()->Open(UI_BACKPACK), bag);
    EXPECT_FALSE(bag->isVisible());
    EXPECT_EQ(bag->calls, (std::vector<std::string>{"close"}));
    EXPECT_EQ(m()->Open(UI_UNUSED17), nullptr);
}

TEST_F(WindowManager, CloseSoundIsTimedAcrossCloses) {
    makeWindows();
    // A last time of 0 lies far back, so the first close below is sure to count as a new sound.
    m()->SetLastCloseSoundTime(0);
    const int64_t t0 = engine::nowMs();
    m()->Close(UI_GUILD); // hidden already: still counts
    EXPECT_EQ(m()->GetLastCloseSoundTime(), t0);
    clock_.advance(200);
    m()->Close(UI_TEAM);
    EXPECT_EQ(m()->GetLastCloseSoundTime(), t0) << "a close 200 ms later plays no sound";
    clock_.advance(100);
    m()->Close(UI_UNUSED17); // no window, but the timing runs
    // The close at 200 ms did not restart the timing: measured from it, only 100 ms would have
    // passed here, but measured from t0 it is 300.
    EXPECT_EQ(m()->GetLastCloseSoundTime(), t0 + 300);
    clock_.advance(251);
    m()->CloseAll();
    // 251 ms after the sound at t0 + 300 the next one is due: 300 + 251 = 551.
    EXPECT_EQ(m()->GetLastCloseSoundTime(), t0 + 551);
    // CloseAll reaches hidden windows too, which gives each one call. Windows 4 and 5 had one more
    // from the single closes above; the close for id 17 reached none.
    for (const auto& w : m()->GetWindows()) EXPECT_EQ(dynamic_cast<ProbeWindow*>(w.get())->count("close"), w->getTag() == 4 || w->getTag() == 5 ? 2u : 1u);
}

TEST_F(WindowManager, TouchesGoToVisibleWindowsInZOrder) {
    makeWindows();
    ProbeWindow* bag = place(1, 100, 100);   // z 100
    ProbeWindow* team = place(4, 150, 120);  // z 0, overlapping the bag
    ProbeWindow* guild = place(5, 900, 400); // z 0, elsewhere
    window(6)->calls.clear();                // hidden: never asked

    // The point lies inside both the bag at (100, 100) and the team window at (150, 120), so only
    // the z-order can decide between them.
    auto t = touchAt({160, 130});
    EXPECT_TRUE(m()->TouchDown(t.get())) << "the touch lies on the bag's background";
    EXPECT_EQ(m()->GetWindows().front().get(), bag) << "sorted by z-order";
    EXPECT_EQ(bag->count("down"), 1u);
    EXPECT_EQ(team->count("down"), 0u) << "the window in front hides the ones behind";
    EXPECT_EQ(guild->count("down"), 0u);
    EXPECT_EQ(m()->GetDraggedWindow(), bag);
    m()->TouchUp(t.get());
    EXPECT_EQ(window(6)->calls.size(), 0u);

    // A window that takes the touch in its own TouchDown starts no drag.
    team->setVisible(false);
    // The team window had to be hidden first, since Open on a visible window would close it.
    m()->Open(UI_TEAM); // every window to z 0, the team window to 24
    // The order from front to back is now team 24, guild 5, bag 0, and the touch-up walk below
    // relies on it.
    guild->setLocalZOrder(5);
    team->takesDown = true;
    for (ProbeWindow* w : {bag, team, guild}) w->calls.clear();
    auto t2 = touchAt({160, 130});
    EXPECT_TRUE(m()->TouchDown(t2.get()));
    EXPECT_EQ(m()->GetDraggedWindow(), nullptr);
    EXPECT_EQ(bag->count("down"), 0u) << "the raised team window came first";

    // Touch-up: the first visible window that uses it ends the walk.
    guild->takesUp = true;
    team->takesUp = false;
    EXPECT_TRUE(m()->TouchUp(t2.get()));
    EXPECT_EQ(team->count("up"), 1u);
    // The guild window stands at (900, 400), far from the touch, and is still asked: a touch-up is
    // offered by z-order without regard to position.
    EXPECT_EQ(guild->count("up"), 1u);
    EXPECT_EQ(bag->count("up"), 0u) << "windows after the one that used the touch are not called";

    // A touch on no window and in no window's box is not taken.
    team->takesDown = false;
    guild->takesUp = false;
    auto miss = touchAt({1270, 10});
    EXPECT_FALSE(m()->TouchDown(miss.get()));
    EXPECT_FALSE(m()->TouchUp(miss.get()));
}

TEST_F(WindowManager, DraggingMovesTheWindowAndRaisesIt) {
    makeWindows();
    ProbeWindow* team = place(4, 300, 200);
    ProbeWindow* chat = place(21, 700, 200);
    auto t = touchAt({310, 210}, 3);
    ASSERT_TRUE(m()->TouchDown(t.get()));
    EXPECT_EQ(m()->GetDraggedWindow(), team);
    EXPECT_EQ(m()->GetDragTouchId(), 3);
    // 25 is one more than the 24 that Open gives, so a dragged window passes an opened one but
    // stays behind the bag's 100.
    EXPECT_EQ(team->getLocalZOrder(), 1 + 24);

    auto other = touchAt({710, 210}, 4);
    EXPECT_FALSE(m()->TouchDown(other.get())) << "a second finger is refused during a drag";

    t->moveTo({330, 195});
    m()->TouchMove(t.get());
    // The window moves by the finger's own step and does not jump to it: (330 - 310, 195 - 210) =
    // (20, -15), added to (300, 200).
    EXPECT_EQ(team->getPosition(), engine::Vec2(320, 185));
    EXPECT_EQ(team->getOpacity(), 120);
    EXPECT_EQ(team->count("move"), 1u);
    EXPECT_EQ(chat->count("move"), 1u) << "every visible window hears the move";

    other->moveTo({800, 300});
    m()->TouchMove(other.get()); // another finger moves nothing
    EXPECT_EQ(team->getPosition(), engine::Vec2(320, 185));

    EXPECT_TRUE(m()->TouchUp(t.get()));
    EXPECT_EQ(team->getOpacity(), 255);
    EXPECT_EQ(m()->GetDraggedWindow(), nullptr);
    EXPECT_EQ(m()->GetDragTouchId(), -1);

    // The next sort puts the dragged window before every window of a lower z-order.
    auto t2 = touchAt({1, 1});
    // The touch itself hits nothing. It is needed because the sort happens in TouchDown, so the
    // raised z-order shows in the list only now.
    m()->TouchDown(t2.get());
    const auto& list = m()->GetWindows();
    EXPECT_EQ(list[0]->getTag(), 1) << "the bag keeps its z-order of 100";
    EXPECT_EQ(list[1].get(), team);
    m()->TouchUp(t2.get());

    // The chat window can be grabbed but not moved.
    auto c = touchAt({710, 210});
    ASSERT_TRUE(m()->TouchDown(c.get()));
    EXPECT_EQ(m()->GetDraggedWindow(), chat);
    c->moveTo({760, 260});
    m()->TouchMove(c.get());
    // A movable window would have followed the step of (50, 50) to (750, 250).
    EXPECT_EQ(chat->getPosition(), engine::Vec2(700, 200));
    m()->TouchUp(c.get());
}

TEST_F(WindowManager, CollisionFindsTheTopmostVisibleWindow) {
    makeWindows();
    place(4, 100, 100);
    place(5, 150, 120);
    auto t = touchAt({160, 130});
    m()->Open(UI_GUILD); // closes it (it was visible): toggle
    m()->Open(UI_GUILD); // opens and raises it
    // TouchDown sorts the list, so the raised guild window stands before the team window, which
    // also covers this point, when the collision is looked up.
    m()->TouchDown(t.get());
    m()->TouchUp(t.get());
    UIBase* hit = m()->CheckUICollision(nullptr, t.get(), UI_BACKPACK);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getTag(), 5);
    EXPECT_GE(logsContaining("UIOBJ ID5"), 1u);
    auto none = touchAt({1200, 700});
    EXPECT_EQ(m()->CheckUICollision(nullptr, none.get(), UI_BACKPACK), nullptr);
}

TEST_F(WindowManager, PeriodicStepReachesEveryWindowAndItemPicturesRefreshTheVisibleOnes) {
    makeWindows();
    for (const auto& w : m()->GetWindows()) dynamic_cast<ProbeWindow*>(w.get())->calls.clear();
    m()->UpData();
    // All windows are still hidden here, so the periodic step does not depend on visibility,
    // unlike the picture refresh below.
    for (const auto& w : m()->GetWindows()) EXPECT_EQ(dynamic_cast<ProbeWindow*>(w.get())->count("updata"), 1u);

    place(1, 0, 0);
    place(18, 300, 0);
    PskFrameDownloader* d = PskFrameDownloader::GetInstance();
    d->NotifyIndexOrFrameReady("data/tiles.psk", 3); // map pictures: no window refresh
    // Notices are handed on in Update, so each check has to come after it.
    d->Update();
    EXPECT_EQ(window(1)->count("refresh"), 0u);
    d->NotifyIndexOrFrameReady("data/items.psk", 7);
    d->Update();
    EXPECT_EQ(window(1)->count("refresh"), 1u);
    EXPECT_EQ(window(18)->count("refresh"), 1u);
    EXPECT_EQ(window(2)->count("refresh"), 0u) << "hidden windows are not refreshed";
}

TEST(WindowBase, DefaultsTakeEveryTouchAndDoNothingElse) {
    auto w = engine::make<UIBase>();
    // Hidden first, so that the last check can tell whether the base Open changes visibility. The
    // null touches work because the defaults do not look at their arguments.
    w->setVisible(false);
    EXPECT_TRUE(w->TouchDown(nullptr));
    EXPECT_TRUE(w->TouchUp(nullptr));
    EXPECT_TRUE(w->ImpactCheck(nullptr, nullptr));
    w->Open();
    EXPECT_FALSE(w->isVisible());
}

} // namespace
