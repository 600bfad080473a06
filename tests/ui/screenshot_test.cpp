// Draws the prompt box and a rich text with the software renderer and saves
// them as PNGs under the build folder ("screens/" beside the test program).
// The pictures are not compared pixel by pixel: the box must be drawn, and
// its texts must leave bright pixels where their labels are.
#include <gtest/gtest.h>

#include "core/CharsetConvert.h"
#include "support/SoftScreen.h"
#include "tests/ui/UiWindowFixture.h"
#include "ui/PromptManager.h"
#include "ui/RichTextEx.h"

namespace {

class Screens : public testsupport::SoftScreen<uitest::UiFixture> {
protected:
    void SetUp() override {
        SoftScreen::SetUp();
        hud_ = engine::Layer::create();
        scene()->addChild(hud_.get());
    }
    void TearDown() override {
        PromptManager::GetInstance()->SetData(PROMPT_OK, "", nullptr);
        PromptManager::GetInstance()->Init(nullptr);
        SoftScreen::TearDown();
    }
    // Bright pixels (every channel above `floor`) inside a world rectangle.
    int brightPixels(const engine::Rect& world, int floor = 200) const {
        return countPixels(world, [floor](const engine::Color4B& c) { return c.r > floor && c.g > floor && c.b > floor; });
    }
    bool background(int x, int y) const {
        const engine::Color4B c = soft_->getPixel(x, kHeight - 1 - y);
        return c.r == 0 && c.g == 0 && c.b == 0;
    }

    engine::RefPtr<engine::Layer> hud_;
};

TEST_F(Screens, PromptBoxesAreFramedAndTheirTextsLegible) {
    PromptManager* p = PromptManager::GetInstance();
    p->Init(hud_.get());
    struct Shot {
        int kind;
        const char* utf8;
        const char* file;
    } shots[] = {{PROMPT_CANCEL_CONFIRM, "确定要离开游戏吗？", "prompt_question.png"},
                 {PROMPT_INPUT_OK, "请输入建立这个行会名称.", "prompt_input.png"},
                 {PROMPT_OK, "249/背包已满", "prompt_message.png"},
                 {PROMPT_CANCEL_CONFIRM, "对方邀请你加入队伍，队伍中的成员可以共享经验并看到彼此的位置，是否同意？",
                  "prompt_long.png"}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        p->SetData(s.kind, CharsetConvert::u2a(s.utf8), nullptr);
        p->Show();
        frame();
        save(s.file);
        // The panel covers the middle of the screen, the corners stay clear.
        EXPECT_FALSE(background(640, 360));
        EXPECT_FALSE(background(640, 360 + 110));
        EXPECT_TRUE(background(5, 5));
        engine::ui::Text* text = s.kind > 1 ? p->GetInputTips() : p->GetText();
        if (s.kind != PROMPT_OK) EXPECT_GT(brightPixels(text->getWorldBoundingBox()), 40) << "white text drawn";
        else EXPECT_FALSE(background(int(text->getWorldBoundingBox().getMidX()), int(text->getWorldBoundingBox().getMidY())));
        // Every shown button carries its caption.
        for (int tag : {PROMPT_BTN_CANCEL, PROMPT_BTN_CONFIRM, PROMPT_BTN_OK}) {
            engine::ui::Button* b = p->GetButton(tag);
            if (b->isVisible()) {
                EXPECT_GT(brightPixels(b->getWorldBoundingBox(), 180), 30) << tag;
            }
        }
    }
}

TEST_F(Screens, NpcDialogueTextIsDrawnWithItsLinks) {
    auto text = RichTextEx::createRichText();
    text->setPosition(200, 600);
    hud_->addChild(text.get());
    text->SetTextNpc(CharsetConvert::u2a("勇士，欢迎光临本店。\\<购买物品/@buy>  <离开/@exit>"));
    frame();
    save("npc_dialogue.png");
    ASSERT_EQ(text->GetLinkLabels().size(), 2u);
    int inked = 0;
    for (auto& c : text->getChildren()) inked += brightPixels(c->getWorldBoundingBox()) > 20;
    EXPECT_GE(inked, 1) << "the white dialogue line is drawn";
    // The yellow links: red and green high, blue low.
    const engine::Rect link = text->GetLinkLabels()[0]->getWorldBoundingBox();
    const int yellow =
        countPixels(link, [](const engine::Color4B& c) { return c.r > 180 && c.g > 180 && c.b < 80; });
    EXPECT_GT(yellow, 30);
}

} // namespace
