/*
 * Lays out markup with links, touches them and checks both the visible reaction and the frames
 * that go out. A press highlights a link, and a release on it runs its command: a message to the
 * NPC, a walk through the move handler, or an input prompt whose answer is checked before it is
 * sent. The target is the merchant set on the text, or the quest tag when the text carries that
 * tag. The prompt and the move handler are shared between tests, so the fixture resets them in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "support/ResourcePaths.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/net/NetFixture.h"
#include "tests/net/RequestGroups.h"
#include "ui/PromptManager.h"
#include "ui/RichTextEx.h"

namespace {

using testsupport::CapturedFrame;
using uitest::touchAt;

// Expected message bodies are compared in the converted encoding, while the literals in this file
// are UTF-8.
std::string Gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

class MarkupLinks : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        Certification = 9;
        hud_ = engine::Layer::create();
        scene()->addChild(hud_.get());
        PromptManager::GetInstance()->Init(hud_.get());
        text_ = RichTextEx::createRichText();
        text_->setPosition(100, 500);
        hud_->addChild(text_.get());
    }
    void TearDown() override {
        // The handler is static and the one set below captures a test's local variables by
        // reference, so it must not outlive that test.
        RichTextEx::SetMoveHandler(nullptr);
        // The prompt is a singleton: its data from the last test is overwritten before it is
        // closed.
        PromptManager::GetInstance()->SetData(PROMPT_OK, "", nullptr);
        PromptManager::GetInstance()->Close();
        g_strCallBackInput.clear();
        Certification = 0;
        NetFixture::TearDown();
    }
    // Touches are given in world coordinates. Converting the middle of the content box through the
    // node takes its position, anchor and scale into account.
    engine::Vec2 centreOf(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Presses and releases link i.
    void tap(size_t i) {
        // The link is looked up at the moment of the tap because a new layout replaces the list;
        // at() throws if link i does not exist.
        auto t = touchAt(centreOf(text_->GetLinkLabels().at(i).get()));
        EXPECT_TRUE(text_->TouchDown(t.get()));
        text_->TouchUp(t.get());
    }
    // Answers the open input box with `input` and the button `button`.
    void answer(const std::string& utf8, int button) {
        PromptManager* p = PromptManager::GetInstance();
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(p->IsPresence());
        p->GetTextField()->setString(utf8);
        auto t = touchAt(centreOf(p->GetButton(button)));
        ASSERT_TRUE(p->TouchDown(t.get()));
        p->TouchUp(t.get());
    }
    static std::string body(const CapturedFrame& f) { return f.text(22); }

    engine::RefPtr<engine::Layer> hud_;
    engine::RefPtr<RichTextEx> text_;
};

TEST_F(MarkupLinks, PressingHighlightsAndReleasingOutsideOnlyRestores) {
    text_->SetTextNpc("<buy/@buy> <sell/@sell>");
    auto on = touchAt(centreOf(text_->GetLinkLabels()[1].get()));
    ASSERT_TRUE(text_->TouchDown(on.get()));
    EXPECT_EQ(text_->GetLinkLabels()[1]->getColor(), engine::Color3B::RED);
    EXPECT_EQ(text_->GetLinkLines()[1]->getColor(), engine::Color3B::RED);
    EXPECT_EQ(text_->GetLinkLabels()[0]->getColor(), engine::Color3B::YELLOW);
    // captureGroups runs the actions in order and returns the frames sent by each one. Its second
    // argument is the number of frames expected from them together, here none.
    const auto groups = nettest::captureGroups({[&] {
        auto away = touchAt({5, 5});
        EXPECT_FALSE(text_->TouchDown(away.get()));
        text_->TouchUp(away.get());
    }}, 0);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].empty());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(text_->GetLinkLabels()[i]->getColor(), engine::Color3B::YELLOW);
        EXPECT_EQ(text_->GetLinkLines()[i]->getColor(), engine::Color3B::WHITE);
    }
}

TEST_F(MarkupLinks, LinksGoToTheMerchantOrTheQuestPanelsNpc) {
    std::vector<std::function<void()>> actions = {
        [&] {
            // The merchant has to be set after the layout, since laying out a text resets it to 0.
            text_->SetTextNpc("<buy/@buy>");
            text_->SetMerchant(77);
            tap(0);
        },
        [&] {
            // No merchant is set here: with the quest tag on the text, the tag itself becomes the
            // target of the message.
            text_->setTag(RichTextEx::kQuestTag);
            text_->SetTextTop("<quest/@q1>");
            tap(0);
        },
        [&] {
            // The tag stays on the text between actions, so it is cleared to make the merchant the
            // target again.
            text_->setTag(0);
            text_->SetTextNpc("<stall/@Item:12>");
            text_->SetMerchant(77);
            tap(0);
        },
        [&] {
            text_->SetTextNpc("<odd/@Item:1:2>");
            text_->SetMerchant(77);
            tap(0);
        },
    };
    // The expected total is 1 + 1 + 2 + 1 = 5, as the stall link sends two frames.
    const auto g = nettest::captureGroups(actions, 5);
    ASSERT_EQ(g.size(), 4u);
    ASSERT_EQ(g[0].size(), 1u);
    EXPECT_EQ(g[0][0].header().MsgCode, 1011);
    EXPECT_EQ(g[0][0].header().Object, 77);
    EXPECT_EQ(body(g[0][0]), "@buy");
    ASSERT_EQ(g[1].size(), 1u);
    EXPECT_EQ(g[1][0].header().Object, RichTextEx::kQuestTag);
    EXPECT_EQ(body(g[1][0]), "@q1");
    // "@Item:" asks for the stall and still goes to the NPC.
    ASSERT_EQ(g[2].size(), 2u);
    // The stall query goes out first. Its Object is the 12 cut from "@Item:12", not merchant 77.
    EXPECT_EQ(g[2][0].header().MsgCode, 9063);
    EXPECT_EQ(g[2][0].header().Object, 12);
    EXPECT_EQ(body(g[2][0]), "Item");
    EXPECT_EQ(body(g[2][1]), "@Item:12");
    ASSERT_EQ(g[3].size(), 1u) << "three pieces: no stall query";
    EXPECT_EQ(g[3][0].header().MsgCode, 1011);
}

TEST_F(MarkupLinks, MoveLinksWalkWhenThePlayLayerCan) {
    std::vector<std::pair<int, int>> walks;
    bool walkable = true;
    // The return value tells the link whether the walk has started; false makes it fall back to a
    // message to the NPC.
    RichTextEx::SetMoveHandler([&](int x, int y) {
        walks.push_back({x, y});
        return walkable;
    });
    std::vector<std::function<void()>> actions = {
        [&] {
            text_->SetTextNpc("<go/@_move:120:85>");
            tap(0);
        },
        [&] {
            walkable = false;
            // The same link is tapped again without a new layout, so only the handler's answer
            // differs.
            tap(0);
        },
        [&] {
            walkable = true;
            text_->SetTextNpc("<go/@_move:120>");
            tap(0);
        },
    };
    const auto g = nettest::captureGroups(actions, 2);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_TRUE(g[0].empty()) << "a started walk sends nothing";
    ASSERT_EQ(g[1].size(), 1u) << "a blocked cell goes to the NPC";
    EXPECT_EQ(body(g[1][0]), "@_move:120:85");
    ASSERT_EQ(g[2].size(), 1u);
    // The blocked attempt is listed too, because the handler was asked before the fallback. The
    // link with a single coordinate never reached it.
    EXPECT_EQ(walks, (std::vector<std::pair<int, int>>{{120, 85}, {120, 85}}));
}

TEST_F(MarkupLinks, InputPromptsCheckTheirAnswerBeforeSendingIt) {
    PromptManager* p = PromptManager::GetInstance();
    // The error column has three states: null means the answer is sent, a text means that box
    // appears and nothing is sent, and "" means the prompt closes with neither. For integers the
    // bounds exclude 2147483647 itself, trailing letters are refused, and 20 digits must not wrap
    // into the valid range.
    struct Row {
        const char* command;
        const char* input;
        int button;
        const char* error; // the box shown instead, or null when the answer is sent
    } rows[] = {
        {"@@InPutInteger", "100", PROMPT_BTN_OK, nullptr},
        {"@@InPutInteger", "2147483647", PROMPT_BTN_OK, "输入数字范围必须在0到21亿之间！"},
        {"@@InPutInteger", "-5", PROMPT_BTN_OK, "输入数字范围必须在0到21亿之间！"},
        {"@@InPutInteger", "12a", PROMPT_BTN_OK, "输入数字范围必须在0到21亿之间！"},
        {"@@InPutInteger", "99999999999999999999", PROMPT_BTN_OK, "输入数字范围必须在0到21亿之间！"},
        {"@@InPutInteger", "", PROMPT_BTN_OK, "信息不能为空！"},
        {"@@InPutString", "", PROMPT_BTN_OK, "信息不能为空！"},
        {"@@buildguildnow", "龙门", PROMPT_BTN_OK, nullptr},
        {"@@other", "", PROMPT_BTN_OK, nullptr}, // no empty check
        {"@@InPutString", "x", PROMPT_BTN_CANCEL, ""},
    };
    std::vector<std::function<void()>> actions;
    size_t sent = 0;
    for (const Row& r : rows) {
        sent += r.error == nullptr;
        // The row is copied because the action runs later, inside captureGroups, when the loop is
        // over.
        actions.push_back([&, r] {
            SCOPED_TRACE(r.command);
            text_->SetTextNpc(std::string("<ask/") + r.command + ">");
            text_->SetMerchant(31);
            tap(0);
            // The command is kept on the text while the box is open and is cleared by either
            // button, whether or not the answer is accepted.
            EXPECT_EQ(text_->GetPendingCommand(), r.command);
            EXPECT_EQ(p->GetKind(), PROMPT_INPUT_OK);
            answer(r.input, r.button);
            EXPECT_EQ(text_->GetPendingCommand(), "");
            if (r.error && *r.error) {
                EXPECT_TRUE(p->IsPresence());
                EXPECT_EQ(p->GetText()->getString(), r.error);
                // The error box uses the same singleton prompt, so it is closed before the next
                // row opens its own.
                p->Close();
            } else {
                EXPECT_FALSE(p->IsPresence());
            }
        });
    }
    const auto g = nettest::captureGroups(actions, sent);
    ASSERT_EQ(g.size(), std::size(rows));
    for (size_t i = 0; i < g.size(); ++i) {
        SCOPED_TRACE(rows[i].command);
        if (rows[i].error) {
            EXPECT_TRUE(g[i].empty());
            continue;
        }
        ASSERT_EQ(g[i].size(), 1u);
        EXPECT_EQ(g[i][0].header().Object, 31);
        // Command and answer are joined by a carriage return, which stays even when the answer is
        // empty: "@@other" sends "@@other\r".
        EXPECT_EQ(body(g[i][0]), std::string(rows[i].command) + "\r" + Gbk(rows[i].input));
    }
    EXPECT_EQ(p->GetInputTips()->getString(), "请输入信息.");
}

TEST_F(MarkupLinks, TheQuestPanelsInputAnswersGoToItsNpc) {
    const auto g = nettest::captureGroups({[&] {
        // As with plain links, the tag alone selects the target, and it must still do so when the
        // answer arrives through the prompt.
        text_->setTag(RichTextEx::kQuestTag);
        text_->SetTextTop("<ask/@@InPutInteger>");
        tap(0);
        answer("7", PROMPT_BTN_OK);
    }}, 1);
    ASSERT_EQ(g.size(), 1u);
    ASSERT_EQ(g[0].size(), 1u);
    EXPECT_EQ(g[0][0].header().Object, RichTextEx::kQuestTag);
    EXPECT_EQ(body(g[0][0]), "@@InPutInteger\r7");
}

} // namespace
