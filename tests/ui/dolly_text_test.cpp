/*
 * Drives the singleton text manager one simulated frame at a time. Added texts wait as hidden
 * labels on the layer, a timer releases them singly, and released ones climb until they are taken
 * off. The singleton outlives a test, so the fixture attaches it to a fresh layer and afterwards
 * empties and detaches it.
 */
#include <gtest/gtest.h>

#include "tests/ui/UiWindowFixture.h"
#include "ui/DollyTextManager.h"

namespace {

class RisingTexts : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        hud_ = engine::Layer::create();
        scene()->addChild(hud_.get());
        d()->Init(hud_.get());
    }
    void TearDown() override {
        d()->Clear();
        d()->removeFromParent();
        UiFixture::TearDown();
    }
    DollyTextManager* d() { return DollyTextManager::GetInstance(); }
    engine::RefPtr<engine::Layer> hud_;
};

TEST_F(RisingTexts, AttachesOnceAndLooksByKind) {
    auto other = engine::Layer::create();
    // A second Init while attached must leave the manager on its first layer.
    d()->Init(other.get());
    EXPECT_EQ(d()->getParent(), hud_.get());

    struct Row {
        int kind;
        bool shown;
        float x;
        engine::Color4B text, outline;
    } rows[] = {
        {0, true, 640, {255, 0, 0, 255}, {255, 255, 255, 255}},
        {1, true, 100, {0, 255, 0, 255}, {0, 0, 0, 255}},
        {2, true, 640, {255, 255, 255, 255}, {0, 0, 0, 255}},
        {3, true, 640, {0, 0, 255, 255}, {255, 255, 255, 255}},
        {10, true, 100, {0, 255, 0, 255}, {0, 0, 0, 255}},
        {4, false, 0, {}, {}},
        {9, false, 0, {}, {}},
        {11, false, 0, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        d()->Clear();
        d()->AddColorText("hit", r.kind);
        ASSERT_EQ(d()->GetWaiting().size(), r.shown ? 1u : 0u);
        if (!r.shown) continue;
        engine::Label* l = d()->GetWaiting().back().get();
        EXPECT_EQ(l->getPosition(), engine::Vec2(r.x, 180));
        EXPECT_EQ(l->getTextColor(), r.text);
        EXPECT_EQ(l->getOutlineColor(), r.outline);
        EXPECT_EQ(l->getOutlineSize(), 1);
        EXPECT_FALSE(l->isVisible());
        EXPECT_EQ(l->getParent(), hud_.get());
        EXPECT_EQ(l->getLocalZOrder(), 4000);
    }
    d()->Clear();
    // AddText combines x 640 with green, a pair that no row above has.
    d()->AddText("plain");
    engine::Label* l = d()->GetWaiting().back().get();
    EXPECT_EQ(l->getPosition(), engine::Vec2(640, 180));
    EXPECT_EQ(l->getTextColor(), (engine::Color4B{0, 255, 0, 255}));
}

TEST_F(RisingTexts, ABacklogOfElevenIsDropped) {
    for (int i = 0; i < 11; ++i) d()->AddText("t");
    EXPECT_EQ(d()->GetWaiting().size(), 11u);
    d()->AddText("twelfth");
    // Eleven waiting texts are tolerated; the next call finds 11, drops them and then adds its
    // own, which leaves 1.
    ASSERT_EQ(d()->GetWaiting().size(), 1u);
    EXPECT_EQ(d()->GetWaiting().front()->getString(), "twelfth");
    // The two children are the manager itself and the surviving label.
    EXPECT_EQ(hud_->getChildrenCount(), 2u) << "the dropped labels left the layer";

    for (int i = 0; i < 10; ++i) d()->AddText("t");
    d()->AddColorText("unseen", 5); // shows nothing but still drops the backlog
    EXPECT_EQ(d()->GetWaiting().size(), 0u);
}

TEST_F(RisingTexts, OneTextIsReleasedEveryThirdOfASecondAndRisesUntil375) {
    d()->AddText("a");
    d()->AddText("b");
    int frames = 0;
    // The cap of 100 ends the loop if nothing is ever released.
    while (d()->GetRising().empty() && frames < 100) {
        frame(16);
        ++frames;
    }
    // 18 frames make 288 ms and 19 make 304 ms, the first total past 300.
    EXPECT_EQ(frames, 19) << "0.3 s of 16 ms frames";
    // This reference keeps the label alive after the manager lets go of it, so its parent can
    // still be read at the end.
    engine::RefPtr<engine::Label> a = d()->GetRising().front();
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getString(), "a");
    EXPECT_FLOAT_EQ(a->getPositionY(), 183);
    frame(16);
    EXPECT_FLOAT_EQ(a->getPositionY(), 186) << "3 units a frame";
    for (int i = 0; i < 18; ++i) frame(16);
    EXPECT_EQ(d()->GetRising().size(), 2u);
    EXPECT_TRUE(d()->GetWaiting().empty());
    // From 180 to 375 takes 65 rises; one more frame removes it.
    for (int i = 0; i < 45; ++i) frame(16);
    // The label has now risen 1 + 19 + 45 = 65 times: 180 + 65 * 3 = 375.
    EXPECT_EQ(d()->GetRising().front(), a);
    EXPECT_FLOAT_EQ(a->getPositionY(), 375);
    frame(16);
    EXPECT_NE(d()->GetRising().front(), a);
    EXPECT_EQ(a->getParent(), nullptr);
}

} // namespace
