// The chat, NPC dialogue and team windows drawn by the software renderer,
// saved as "screens/chat.png", "screens/npc.png" and "screens/team.png"
// beside the test program. Not compared pixel by pixel: each window's panel
// must be drawn where the window stands.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "tests/windows/social/ChatFixture.h"
#include "windows/social/TalkNpcUI.h"
#include "windows/social/TeamUI.h"

namespace chattest {
namespace {

namespace fs = std::filesystem;

class SocialScreenshot : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        soft_ = engine::SoftwareRenderer::create(1280, 720);
        ASSERT_NE(soft_, nullptr);
        engine::Label::setRealFontMetrics(true);
        director().setRenderer(soft_.get());
        director().setClearColor({0, 0, 0, 255});
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        engine::Label::setRealFontMetrics(false);
        soft_.reset();
        ChatFixture::TearDown();
    }
    int drawn(const engine::Rect& world) const {
        int n = 0;
        for (int y = int(world.getMinY()); y < int(world.getMaxY()); y += 2)
            for (int x = int(world.getMinX()); x < int(world.getMaxX()); x += 2) {
                if (x < 0 || y < 0 || x >= 1280 || y >= 720) continue;
                const engine::Color4B c = soft_->getPixel(x, 720 - 1 - y);
                n += c.r || c.g || c.b;
            }
        return n;
    }
    void save(const std::string& file) {
        std::error_code ec;
        const fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path() / "screens";
        fs::create_directories(dir, ec);
        EXPECT_TRUE(soft_->savePNG((dir / file).string()));
    }
    static engine::Rect worldRect(const engine::Node* n) {
        const engine::Vec2 o = n->convertToWorldSpace({0, 0});
        return {o.x, o.y, n->getContentSize().width, n->getContentSize().height};
    }
    std::unique_ptr<engine::SoftwareRenderer> soft_;
};

TEST_F(SocialScreenshot, WindowsDrawTheirPanels) {
    openChat();
    tapNode(chat_->GetChannelButton(0));
    chat_->AddText(0, CharsetConvert::u2a("欢迎来到比奇城"), 255, 249);
    chat_->AddText(0, "Try the {1234|Sword} of dawn", 255, 249);
    chat_->AddText(0, "hello[ex12]", 255, 249);
    drain();
    tapNode(chat_->GetNode("MingLing_xiao"));
    frame();
    frame();
    save("chat.png");
    EXPECT_GT(drawn(worldRect(chat_->GetBackground())), 1000);
    UIManagerEx::GetInstance()->CloseAll();
    chat_->stopAllActions();
    chat_->setVisible(false);

    auto* npc = dynamic_cast<TalkNpcUI*>(UIManagerEx::GetInstance()->Open(UI_TALKNPC));
    ASSERT_NE(npc, nullptr);
    npc->setData(77, CharsetConvert::u2a("你好,勇士!\\<购买物品/@buy>  <离开/@exit>"), 0, "");
    frame();
    save("npc.png");
    EXPECT_GT(drawn(worldRect(npc->GetBackground())), 100);
    UIManagerEx::GetInstance()->Close(UI_TALKNPC);

    auto* team = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->Open(UI_TEAM));
    ASSERT_NE(team, nullptr);
    frame();
    save("team.png");
    EXPECT_GT(drawn(worldRect(team->GetNode("ListView")->getParent())), 1000);
}

} // namespace
} // namespace chattest
