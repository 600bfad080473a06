// The keyed string list and the batched label of the play scene.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/Globals.h"
#include "engine/render/NullRenderer.h"
#include "images/DrawRoutines.h"
#include "images/Palette.h"
#include "scene/BatchLable.h"
#include "scene/SceneOptions.h"
#include "scene/StringList.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"
#include "support/TextRuns.h"

namespace {

class StringListTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        HIGHTASYS = 700;
        layer_ = engine::Layer::create();
        list_.Attach(layer_.get());
    }
    void TearDown() override {
        g_nEditShiYe = 14;
        g_ScaleValue = 1;
        EngineFixture::TearDown();
    }
    engine::RefPtr<engine::Layer> layer_;
    StringList list_;
};

} // namespace

TEST_F(StringListTest, ALabelPerKeyIsMadeMovedAndFreedForTheNextKey) {
    list_.Set("abc", 100, 200, 251, "77", 200, 0);
    engine::Label* l = list_.Find("77");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getParent(), layer_.get());
    EXPECT_EQ(l->getName(), "77");
    EXPECT_EQ(l->getString(), "abc");
    EXPECT_EQ(l->getColor(), ColorToColor3B(251));
    EXPECT_EQ(l->getPosition(), engine::Vec2(100, 500)); // top-down y against the design height
    EXPECT_EQ(l->getLocalZOrder(), 200);
    EXPECT_FLOAT_EQ(l->getScale(), 0.32f);
    EXPECT_EQ(l->getAnchorPoint(), engine::Vec2(0.5f, 1));

    // The same key moves the same label.
    list_.Set("abd", 5, 0, 255, "77", 300, 0); // (5, 0) is not the clearing point
    EXPECT_EQ(list_.Find("77"), l);
    EXPECT_EQ(l->getString(), "abd");
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(list_.LabelCount(), 1u);

    // Clearing a key without a label does nothing; clearing frees the label.
    list_.Set("", 0, 0, 0, "none", 0, 0);
    EXPECT_EQ(list_.LabelCount(), 1u);
    list_.Set("", 0, 0, 0, "77", 0, 0);
    EXPECT_EQ(list_.Find("77"), nullptr);
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(l->getName(), "0");
    list_.Set("x", 0, 5, 255, "hp9", 0, 0);
    EXPECT_EQ(list_.Find("hp9"), l); // taken over, no new label
    EXPECT_EQ(list_.LabelCount(), 1u);
    EXPECT_EQ(layer_->getChildrenCount(), 1u);
    EXPECT_TRUE(l->isVisible());
}

TEST_F(StringListTest, KeysOfNumbersTitlesAndSayLinesStandOnTheirPointFromTheSecondCall) {
    struct Case {
        const char* key;
        int mode;
        engine::Vec2 first, second;
    };
    const engine::Vec2 top(0.5f, 1), bottom(0.5f, 0);
    const Case cases[] = {
        {"hp12", 0, top, bottom}, {"sh12", 0, top, bottom}, {"sy-4", 0, top, bottom},
        {"12", 0, top, top},      {"h", 0, top, top},       {"12", 1, bottom, top},
        {"xhp1", 0, top, bottom}, {"hp012", 0, top, bottom}, {"it5", 0, top, top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " mode " + std::to_string(c.mode));
        StringList list;
        list.Attach(layer_.get());
        list.Set("t", 1, 1, 255, c.key, 0, c.mode);
        ASSERT_NE(list.Find(c.key), nullptr);
        EXPECT_EQ(list.Find(c.key)->getAnchorPoint(), c.first);
        list.Set("t", 1, 1, 255, c.key, 0, 0);
        EXPECT_EQ(list.Find(c.key)->getAnchorPoint(), c.second);
    }
    // A reused label keeps its anchor for the call that takes it.
    list_.Set("a", 1, 1, 255, "hp1", 0, 0);
    list_.Set("a", 1, 1, 255, "hp1", 0, 0);
    list_.Set("", 0, 0, 0, "hp1", 0, 0);
    list_.Set("b", 1, 1, 255, "5", 0, 0);
    EXPECT_EQ(list_.Find("5")->getAnchorPoint(), bottom);
}

TEST_F(StringListTest, TextsAreShownInUtf8AndScaledAgainstTheViewScale) {
    list_.Set("\xC4\xE3\xBA\xC3", 10, 10, 255, "1", 0, 0); // GBK
    EXPECT_EQ(list_.Find("1")->getString(), "你好");
    g_nEditShiYe = 14;
    g_ScaleValue = 2;
    list_.Set("a", 10, 10, 255, "1", 0, 0);
    EXPECT_FLOAT_EQ(list_.Find("1")->getScale(), 0.16f);
    g_nEditShiYe = 54; // 54 / 5 = 10 steps
    g_ScaleValue = 1;
    EXPECT_FLOAT_EQ(StringList::TextScale(), 0.4f);
}

namespace {

class BatchedLabel : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        HIGHTASYS = 720;
        label_ = engine::make<BatchLable>();
        ASSERT_NE(label_->InitializeWithTTF("msyh.ttf", 12), nullptr);
        scene()->addChild(label_.get());
        director().setRenderer(&renderer_);
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        BatchLable::GetInstance()->ClearAllSubLable();
        EngineFixture::TearDown();
    }
    std::vector<const engine::DrawRecord*> Records() { return renderer_.recordsOf(label_.get()); }
    engine::RefPtr<BatchLable> label_;
    engine::NullRenderer renderer_;
};

} // namespace

TEST_F(BatchedLabel, TextsBecomeQuadsOfOneFrameDrawnTogether) {
    EXPECT_EQ(g_nAutoFots1, 26);
    EXPECT_EQ(label_->getTTFConfig().fontSize, 26);
    frame();
    EXPECT_TRUE(Records().empty()); // its own text is not drawn
    label_->DrawSubLable(200, 300, 251, 0, "ab", 0, 0);
    label_->DrawSubLable(400, 300, 250, 0, "c d", 0, 0);
    EXPECT_TRUE(label_->getString().empty());
    frame();
    auto records = Records();
    ASSERT_FALSE(records.empty());
    size_t quads = 0;
    for (auto* r : records) quads += r->count;
    // Each visible letter with its outline: a, b, c, d.
    EXPECT_EQ(quads, 8u);
    EXPECT_EQ(label_->QuadCount(), 8u);
    EXPECT_LE(records.size(), label_->BatchCount());

    // Centred on the point, at half scale.
    const engine::Quad* q = renderer_.quadsOf(*records.back());
    const engine::Quad& last = q[records.back()->count - 1];
    EXPECT_GT(last.tr.pos.x, 400);
    EXPECT_LT(last.tr.pos.x, 400 + 26);
    EXPECT_EQ(last.tl.color, engine::Color4B(0, 255, 0, 255));

    label_->ClearAllSubLable();
    frame();
    EXPECT_TRUE(Records().empty());
}

TEST_F(BatchedLabel, WhatIsNotAddedAndTheDrawingRoutinesThatAdd) {
    label_->DrawSubLable(1, 1, 256, 0, "a", 0, 0);
    label_->DrawSubLable(1, 1, 255, 0, "\xFF\xFE", 0, 0); // not UTF-8
    label_->DrawSubLable(1, 1, 255, 0, "", 0, 0);
    EXPECT_EQ(label_->QuadCount(), 0u);

    BatchLable* shared = BatchLable::GetInstance();
    EXPECT_EQ(shared, BatchLable::GetInstance());
    shared->ClearAllSubLable();
    BoldTextOut(nullptr, 10, 20, 255, 0, "", 0, 0);
    EXPECT_EQ(shared->QuadCount(), 0u);
    BoldTextOut(nullptr, 10, 20, 255, 0, "\xC4\xE3", 0, 0); // GBK
    BoldTextOut2(nullptr, 10, 20, 255, 0, "x");
    EXPECT_GT(shared->QuadCount(), 0u);
    // Top-down y 20 stands at engine y 700.
    const engine::Quad& q = shared->Batches().front()->getQuads().front();
    EXPECT_NEAR(q.bl.pos.y, 700, 13);
}

// Texts that keep bringing characters no earlier frame had (names, say
// lines) pass through the batched label frame after frame: it keeps a batch
// only for a page that this frame's or the last frame's texts use, draws
// this frame's quads in its batches' order, and a page no batched text uses
// any more is held by nothing but its atlas, so the glyph budget frees it.
TEST_F(BatchedLabel, PagesTheTextsNoLongerUseAreLetGo) {
    using engine::Label;
    using engine::Texture2D;
    Label::setRealFontMetrics(true);
    struct Restore {
        ~Restore() { Label::setRealFontMetrics(false); }
    } restore;
    using Pages = std::map<const Texture2D*, engine::RefPtr<Texture2D>>;
    auto bytesOf = [](const Pages& pages) {
        size_t n = 0;
        // A page: a byte of coverage a texel, and four in the renderer's copy.
        for (const auto& [page, ref] : pages) n += size_t(page->getPixelsWide()) * size_t(page->getPixelsHigh()) * 5;
        return n;
    };
    Pages first, last; // the pages of the first and of the last frame's texts
    size_t most = 0, stale = 0, over = 0;
    int wrongDrawing = 0;
    for (int f = 0; f < 30; ++f) {
        label_->ClearAllSubLable();
        for (int n = 0; n < 12; ++n)
            label_->DrawSubLable(100, 100 + 20 * n, 255, 0,
                                 testsupport::CharacterRun(char32_t(0x4E00 + 240 * f + 20 * n), 20), 0, 0);
        frame();
        Pages now;
        std::vector<const Texture2D*> order, drawn;
        for (const auto& b : label_->Batches()) {
            ASSERT_NE(b->getTexture(), nullptr);
            if (b->getTotalQuads() > 0) {
                now[b->getTexture()] = b->getTexture();
                order.push_back(b->getTexture());
            } else if (!last.count(b->getTexture())) {
                ++stale;
            }
        }
        size_t quads = 0;
        for (const auto* r : Records()) {
            drawn.push_back(r->texture.get());
            quads += r->count;
        }
        wrongDrawing += drawn != order || quads != label_->QuadCount();
        Pages held = first; // the pages this test holds, or texts show
        held.insert(last.begin(), last.end());
        held.insert(now.begin(), now.end());
        over = std::max(over, Label::glyphAtlasBytes() - std::min(Label::glyphAtlasBytes(), bytesOf(held)));
        most = std::max(most, label_->BatchCount());
        if (f == 0) first = now;
        last = std::move(now);
    }
    EXPECT_EQ(wrongDrawing, 0) << "frames not drawing their quads in the batches' order";
    EXPECT_EQ(stale, 0u) << "batches kept for pages two frames unused";
    EXPECT_LE(over, Label::GLYPH_PAGE_BUDGET) << "pages no text shows kept past the budget";
    EXPECT_LE(most, 12u) << "two frames of texts' pages at most, a few each";
    ASSERT_FALSE(first.empty());
    for (const auto& [page, ref] : first) {
        for (const auto& b : label_->Batches()) EXPECT_NE(b->getTexture(), page);
        EXPECT_LE(ref->referenceCount(), 2) << "held by more than this test and its atlas";
    }
}

TEST_F(StringListTest, TheScenesNumberedKeysAndTheirTextsNameTheSameLabels) {
    struct Case {
        const char* text;
        SceneTextKey key; // Other: kept as the text
    };
    const Case cases[] = {
        {"12", {SceneTextKey::Name, 12}},     {"-4", {SceneTextKey::Name, -4}},
        {"0", {SceneTextKey::Name, 0}},       {"hp7", {SceneTextKey::Hp, 7}},
        {"sh-2147483648", {SceneTextKey::Stall, INT32_MIN}},
        {"sy2147483647", {SceneTextKey::Say, INT32_MAX}},
        {"it9", {SceneTextKey::Item, 9}},     {"hp012", {}},
        {"-0", {}},                           {"+5", {}},
        {"hp", {}},                           {"12a", {}},
        {"2147483648", {}},                   {"xhp1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SceneTextKey parsed = SceneTextKey::Parse(c.text);
        EXPECT_EQ(parsed.kind, c.key.kind);
        if (c.key.kind == SceneTextKey::Other) {
            list_.Set("t", 1, 1, 255, c.text, 0, 0);
            ASSERT_NE(list_.Find(c.text), nullptr);
            EXPECT_EQ(list_.Find(c.text)->getName(), c.text);
            continue;
        }
        EXPECT_EQ(parsed.id, c.key.id);
        EXPECT_EQ(c.key.Text(), c.text);
        list_.Set("t", 1, 1, 255, c.key, 0, 0);
        engine::Label* l = list_.Find(c.text);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(list_.Find(c.key), l);
        EXPECT_EQ(l->getName(), c.text);
        list_.Set("", 0, 0, 0, c.text, 0, 0); // cleared through its text
        EXPECT_EQ(list_.Find(c.key), nullptr);
        EXPECT_EQ(l->getName(), StringList::kFreeName);
    }
}

// Say lines and HP numbers come and go every frame while names stay: after
// any mix of sets and clears, every key still set finds its own label and
// no cleared key finds one.
TEST_F(StringListTest, KeysComingAndGoingInAnyOrderKeepFindingTheirOwnLabels) {
    std::map<uint64_t, engine::Label*> shown;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 4000; };
    for (int step = 0; step < 6000; ++step) {
        const uint32_t r = next();
        const SceneTextKey key{r % 3 == 0 ? SceneTextKey::Say : SceneTextKey::Hp, int32_t(r / 3 % 700)};
        if (shown.count(key.Packed()) && r % 2 == 0) {
            list_.Clear(key);
            shown.erase(key.Packed());
        } else {
            list_.Set("t", 1 + int(r % 50), 1, 255, key, 0, 0);
            engine::Label* l = list_.Find(key);
            ASSERT_NE(l, nullptr) << step;
            if (shown.count(key.Packed())) {
                EXPECT_EQ(shown[key.Packed()], l) << step;
            }
            shown[key.Packed()] = l;
        }
        if (step % 500 != 499) continue;
        for (int kind : {SceneTextKey::Say, SceneTextKey::Hp})
            for (int32_t id = 0; id < 700; ++id) {
                const SceneTextKey k{SceneTextKey::Kind(kind), id};
                auto it = shown.find(k.Packed());
                EXPECT_EQ(list_.Find(k), it == shown.end() ? nullptr : it->second) << step << " " << k.Text();
            }
    }
    EXPECT_EQ(list_.LabelCount() - list_.FreeCount(), shown.size());
}
