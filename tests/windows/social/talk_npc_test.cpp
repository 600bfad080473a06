// The NPC dialogue window: the page's layout from its markup or picture
// layout, the choices it shows, a tap on a choice going to the NPC, and
// closing that ends the dialogue.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "messages/MerchantReplies.h"
#include "messages/MsgProcessManager.h"
#include "support/LayoutChecker.h"
#include "tests/windows/social/ChatFixture.h"
#include "hud/MainUITop.h"
#include "windows/social/TalkNpcUI.h"

namespace chattest {
namespace {

// Tests share one window that the UI manager hands out, and each page is put into it through
// say(), which stands in for the NPC with merchant id 77.
class TalkNpcTest : public ChatFixture {
protected:
    // The window is fetched without being opened, so a test starts from whatever visibility the
    // manager gives it. The base SetUp has to come first. A failed assert here makes gtest skip
    // the test body, so no test runs on a null npc_.
    void SetUp() override {
        ChatFixture::SetUp();
        npc_ = dynamic_cast<TalkNpcUI*>(UIManagerEx::GetInstance()->GetUI(UI_TALKNPC));
        ASSERT_NE(npc_, nullptr);
    }
    // Opens the window only when it is hidden. A second call in the same test therefore exercises
    // setData() alone, replacing the page in a window that already stands.
    void say(const std::string& text, const std::string& picture = "", int layout = 0) {
        if (!npc_->isVisible()) UIManagerEx::GetInstance()->Open(UI_TALKNPC);
        npc_->setData(77, text, layout, picture);
    }
    TalkNpcUI* npc_ = nullptr;
};

TEST(TalkNpcLayoutTest, LayoutHoldsTheBackgroundAndCloseButton) {
    EXPECT_TRUE(testsupport::checkLayout("TalkNPC.csb", {"backGround:ImageView", "backGround/close_Btn:Button"}));
}

TEST_F(TalkNpcTest, PlainPageSizesTheWindowToItsText) {
    say("Welcome, traveller\\<Buy/@buy> <Sell/@sell>");
    RichTextEx* text = npc_->GetRichText();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetLinkLabels().size(), 2u) << "two choices";
    // The expected numbers come from the measured text, so the test holds for any font. With w =
    // 200 and h = 60 the background is 248 x 117 and the text stands at (24, 64); a 40 x 40 close
    // button then has its centre at (271, 99), just over the right edge.
    const float w = float(text->GetContentWidth()), h = float(text->GetContentHeight());
    EXPECT_EQ(npc_->GetBackground()->getContentSize(), engine::Size(w + 48, h + 57));
    EXPECT_EQ(npc_->getContentSize(), npc_->GetBackground()->getContentSize());
    EXPECT_EQ(text->getPosition(), engine::Vec2(24, h + 4));
    const engine::Size b = npc_->GetCloseButton()->getContentSize();
    EXPECT_EQ(npc_->GetCloseButton()->getPosition(), engine::Vec2(w + 48 + b.width / 2 + 3, h + 57 - b.height / 2 + 2));
    const engine::Size v = engine::Director::getInstance().getVisibleSize();
    const bool topShown = CurrentTopPanel() && CurrentTopPanel()->isVisible();
    // The height is cut to a whole number before the 34 is taken off. In a view 640 high with h =
    // 60 that gives 523, or 489 while the top panel shows.
    EXPECT_EQ(npc_->getPosition().y, float(int(v.height - (h + 57))) - (topShown ? 34 : 0)) << "the top-left corner";

    // A second page replaces the first, which leaves the background.
    // Held here, so that the new page's text cannot take the old one's
    // address once it is freed.
    engine::RefPtr<RichTextEx> first(text);
    say("Second page <Leave/@exit>");
    EXPECT_NE(npc_->GetRichText(), first.get());
    EXPECT_EQ(first->getParent(), nullptr) << "the first page left the window";
    size_t texts = 0;
    for (auto& c : npc_->GetBackground()->getChildren()) texts += dynamic_cast<RichTextEx*>(c.get()) != nullptr;
    EXPECT_EQ(texts, 1u);
    say("");
    EXPECT_EQ(npc_->GetText(), "Second page <Leave/@exit>") << "an empty text keeps the page";
}

// The second round finds the window already open, so say() reaches setData() alone. The new
// position thus has to be worked out by setData() from the panel's visibility at that moment, not
// by opening the window.
TEST_F(TalkNpcTest, APlainPageStandsRightOfTheTopPanelWhileThePlayerSeesIt) {
    MainUITop* top = CurrentTopPanel();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isVisible()) << "the HUD shows its top panel";
    ASSERT_FALSE(UIManagerEx::GetInstance()->GetUI(UI_MAINUITOP)->isVisible()) << "window 20 is a hidden copy";
    const engine::Size v = engine::Director::getInstance().getVisibleSize();
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "top panel shown" : "top panel hidden");
        top->setVisible(shown);
        say("Welcome, traveller\\<Buy/@buy> <Sell/@sell>");
        const engine::Size s = npc_->getContentSize();
        const engine::Vec2 want = shown ? engine::Vec2(245, float(int(v.height - s.height)) - 34)
                                        : engine::Vec2(0, float(int(v.height - s.height)));
        EXPECT_EQ(npc_->getPosition(), want);
    }
    top->setVisible(true);
}

// The second number is added to a left margin of 20 and the third is the text's height, so
// "120,30,-40,5" puts the text at (20 + 30, -40). The fourth number has no bearing on the places
// checked here.
TEST_F(TalkNpcTest, PictureCodesPlaceTheTextOverThePicture) {
    struct Case {
        const char* layout;
        bool picture;
        engine::Vec2 textAt;
    } const cases[] = {
        {"120,30,-40,5", true, {50, -40}},
        {"120", true, {20, 0}},     // missing numbers count as 0
        {"120,30", true, {50, 0}},
        {"7", false, {24, 0}},      // a single character is no layout
    };
    const engine::Size v = engine::Director::getInstance().getVisibleSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        say("Hello <Go/@go>", c.layout);
        const engine::Size s = npc_->getContentSize();
        if (c.picture) {
            // The picture library has no frame here: a 0 x 0 picture, centred and raised.
            EXPECT_EQ(npc_->GetRichText()->getPosition(), c.textAt);
            // Halves are cut to whole numbers first and the raise of 50 is added after. A window 0
            // high in a view 640 high stands at 320 + 50 = 370.
            EXPECT_EQ(npc_->getPosition(),
                      engine::Vec2(float(int(v.width * 0.5f - s.width * 0.5f)), float(int(v.height * 0.5f - s.height * 0.5f) + 50)));
            EXPECT_TRUE(npc_->isVisible());
        } else {
            // Only x is compared, since y follows the measured height of the text on a plain page.
            EXPECT_EQ(npc_->GetRichText()->getPosition().x, 24);
        }
    }
}

TEST_F(TalkNpcTest, TappingAChoiceAsksTheNpcAndCloseEndsTheDialogue) {
    say("Pick one\\<Buy/@buy> <Sell/@sell>");
    engine::Node* sell = npc_->GetRichText()->GetLinkLabels()[1].get();
    // The request carries the merchant given to setData() and the part of the markup after the
    // slash, "@sell", not the caption the player sees.
    nettest::expectRequests({{"the second choice", [&] { tapNode(sell); }, {{1011, 77, 0, 0, 0, "@sell"}}}},
                            kCertification);
    EXPECT_TRUE(npc_->isVisible()) << "a choice leaves the page open";

    // Press on the close button, release elsewhere: the window closes.
    const engine::Size b = npc_->GetCloseButton()->getContentSize();
    down(npc_->GetCloseButton()->convertToWorldSpace({b.width / 2, b.height / 2}));
    moveTo({5, 5});
    up();
    EXPECT_FALSE(npc_->isVisible());
    // Closing must also forget the page and its merchant. Otherwise the RefreshData() below would
    // have a page left to show and could bring back a dialogue that has ended.
    EXPECT_EQ(npc_->GetText(), "");
    EXPECT_EQ(npc_->GetMerchant(), 0);
    npc_->RefreshData();
    EXPECT_FALSE(npc_->isVisible()) << "nothing to show until a new page";
}

TEST_F(TalkNpcTest, TheNpcSayMessageOpensThePageAndAChoiceAnswers) {
    // Zeroed first, so that the 88 found later can only have come from the message, and zeroed
    // again at the end so that later tests do not inherit this merchant.
    g_nCurMerchant = 0;
    TDefaultMessage m = ODClient::MakeDefaultMsg(643, 88, 0, 0, 0, 0);
    MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m) +
                                                          ODClient::EncodeString("Smith/Need a blade?\\<Buy/@buy>"));
    ASSERT_TRUE(npc_->isVisible());
    // The first slash ends the name "Smith", which is left out of the text. The slash inside
    // <Buy/@buy> must survive, because the choice is read from it.
    EXPECT_EQ(npc_->GetText(), "Need a blade?\\<Buy/@buy>");
    EXPECT_EQ(npc_->GetMerchant(), 88);
    EXPECT_EQ(g_nCurMerchant, 88u);
    ASSERT_EQ(npc_->GetRichText()->GetLinkLabels().size(), 1u);
    engine::Node* buy = npc_->GetRichText()->GetLinkLabels()[0].get();
    nettest::expectRequests({{"the choice", [&] { tapNode(buy); }, {{1011, 88, 0, 0, 0, "@buy"}}}}, kCertification);

    // A picture variant: the layout stands before a second "/".
    m = ODClient::MakeDefaultMsg(643, 88, 2056, 0, 0, 0);
    MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m) +
                                                          ODClient::EncodeString("Smith/120,30,-40/Look"));
    EXPECT_EQ(npc_->GetPictureCode(), "120,30,-40");
    EXPECT_EQ(npc_->GetText(), "Look");
    g_nCurMerchant = 0;
}

} // namespace
} // namespace chattest
