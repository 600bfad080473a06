/*
 * Shows an NPC's conversation as rich text on a background that is resized to fit it. setData
 * stores its arguments, replaces the old text node, then sizes the background, the window and the
 * close button in that order, since each step uses the size found before it. RefreshData repeats
 * this from the stored values, and Close clears them. Touches go to the rich text as well as to
 * the button.
 */
#include "windows/social/TalkNpcUI.h"

#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "hud/MainUITop.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "scene/GameScene.h"
#include "ui/UIManagerEx.h"

namespace {

constexpr float kPressedScale = 0.85f;
constexpr float kTextX = 20;
constexpr float kPlainMarginX = 24, kPlainWidthExtra = 48, kPlainHeightExtra = 57, kPlainTopGap = 4;
constexpr float kPictureRaise = 50;
constexpr float kTopPanelX = 245, kTopPanelGap = 34;

} // namespace

engine::RefPtr<TalkNpcUI> TalkNpcUI::createNode() { return MakeInitialised<TalkNpcUI>(); }

bool TalkNpcUI::init() {
    setVisible(false);
    m_pRoot = engine::ui::LayoutLoader::createNode("TalkNPC.csb");
    m_pBackground = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    if (!m_pBackground) {
        engine::log("TalkNPC.csb: backGround missing");
        m_pRoot = engine::make<engine::Node>();
        auto background = engine::ui::ImageView::create();
        m_pRoot->addChild(background.get());
        m_pBackground = background.get(); // kept alive by the root
    }
    m_pClose = m_pBackground->getChildByName("close_Btn");
    if (m_pClose) {
        m_pClose->setTag(kCloseTag);
        m_Buttons.push_back(m_pClose);
    } else {
        engine::log("TalkNPC.csb: close_Btn missing");
    }
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

void TalkNpcUI::setData(int32_t merchant, const std::string& text, int32_t layout, const std::string& picture) {
    // Empty text changes nothing: the previous conversation and its stored values stay.
    if (text.empty()) return;
    m_nMerchant = merchant;
    m_strText = text;
    m_nLayout = layout;
    m_strPicture = picture;
    if (m_pRichText) {
        // The reference held in m_pRichText keeps the node alive after it leaves the tree, so
        // Reset can still run on it.
        m_pRichText->removeFromParentAndCleanup(true);
        m_pRichText->Reset();
        m_pRichText = nullptr;
    }

    float pictureW = 0, pictureH = 0, textX = kTextX, textY = 0;
    bool pictureLayout = layout != 0;
    // One character is not enough to count as a picture.
    const bool pictureStep = picture.size() >= 2;
    if (pictureStep) {
        const std::vector<std::string> numbers = SplitString(picture, ",");
        // Numbers left out count as 0. "120,10,-5" means frame 120 with textX 10 + 20 = 30 and
        // textY -5.
        auto number = [&numbers](size_t i) { return i < numbers.size() ? LeadingInt(numbers[i]) : 0; };
        const int frame = number(0);
        TKXBaseImages* lib = g_WUCPrguseImages;
        TDXTextureSurface* slot = lib && frame >= 0 ? lib->GetCachedImage(frame, nullptr, nullptr) : nullptr;
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        // Until the image is loaded, the picture size stays 0 by 0; a later RefreshData goes
        // through the same lookup again.
        if (slot && slot->isLoaded() && slot->Image && game) {
            if (auto sprite = game->GetUiTexture("", unsigned(lib->BaseKey + frame), slot->Image.get())) {
                pictureW = sprite->getContentSize().width;
                pictureH = sprite->getContentSize().height;
                auto spriteFrame = engine::SpriteFrame::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
                auto* image = dynamic_cast<engine::ui::ImageView*>(m_pBackground);
                if (auto* shown = image ? dynamic_cast<engine::Sprite*>(image->getVirtualRenderer()) : nullptr)
                    shown->setSpriteFrame(spriteFrame.get());
            }
        }
        textX = float(number(1)) + kTextX;
        textY = float(number(2));
        pictureLayout = true;
    }

    m_pRichText = RichTextEx::createRichText();
    if (!m_pRichText) return;
    m_pRichText->SetTextNpc(text);
    m_pRichText->SetMerchant(merchant);
    m_pBackground->addChild(m_pRichText.get());
    m_pRichText->setAnchorPoint({0, 1});
    // Measured only after SetTextNpc, because the plain layout takes its size from the text.
    const float textW = float(m_pRichText->GetContentWidth());
    const float textH = float(m_pRichText->GetContentHeight());
    if (pictureLayout) {
        // The anchor is the text's top left corner, so y is its top edge: a picture 300 high with
        // textY -20 puts it at 280.
        m_pRichText->setPosition(textX, pictureH + textY);
        m_pBackground->setContentSize({pictureW, pictureH});
    } else {
        if (getChildByTag(kRemovedChildTag)) removeChildByTag(kRemovedChildTag);
        // A text of 200 x 100 goes to (24, 104) on a background of 248 x 157, which leaves 24 on
        // either side and 53 above it.
        m_pRichText->setPosition(kPlainMarginX, textH + kPlainTopGap);
        m_pBackground->setContentSize({textW + kPlainWidthExtra, textH + kPlainHeightExtra});
    }
    const engine::Size size = m_pBackground->getContentSize();
    setContentSize(size);
    if (m_pClose) {
        const engine::Size b = m_pClose->getContentSize();
        // Depends on the final size, so it follows the resizing. For a 248 x 157 window and a 40 x
        // 40 button the position is (271, 139).
        m_pClose->setPosition(size.width + b.width * 0.5f + 3, size.height - b.height * 0.5f + 2);
    }

    const engine::Size v = engine::Director::getInstance().getVisibleSize();
    if (pictureStep || layout == 1) {
        setPosition(float(int(v.width * 0.5f - size.width * 0.5f)),
                    float(int(v.height * 0.5f - size.height * 0.5f) + kPictureRaise));
        // Only this branch shows the window itself; the other one just places it and leaves
        // visibility to Open.
        setVisible(true);
    } else {
        // The HUD's own top panel, the one the player sees; window 20 is a
        // hidden copy and says nothing about the screen.
        MainUITop* top = CurrentTopPanel();
        // With a view 640 high and a window 157 high, the window goes to (245, 449) beside a
        // visible top panel, otherwise to (0, 483).
        if (top && top->isVisible())
            setPosition(kTopPanelX, float(int(v.height - size.height)) - kTopPanelGap);
        else
            setPosition(0, float(int(v.height - size.height)));
    }
}

bool TalkNpcUI::TouchDown(engine::Touch* touch) {
    if (m_pRichText) m_pRichText->TouchDown(touch);
    for (engine::Node* b : m_Buttons) {
        if (!IsTouchInside(b, touch)) continue;
        m_pPressed = b;
        b->setScale(kPressedScale);
    }
    // Reports only a press on a button; a touch that reached just the rich text returns false.
    return m_pPressed != nullptr;
}

void TalkNpcUI::TouchMove(engine::Touch* touch) {
    if (m_pRichText) m_pRichText->TouchMove(touch);
}

bool TalkNpcUI::TouchUp(engine::Touch* touch) {
    if (m_pRichText) m_pRichText->TouchUp(touch);
    if (!m_pPressed) return false;
    engine::Node* pressed = m_pPressed;
    pressed->setScale(1);
    // The press is forgotten and the scale restored before the window closes, so it does not
    // reopen with a shrunken button.
    m_pPressed = nullptr;
    if (pressed->getTag() == kCloseTag) UIManagerEx::GetInstance()->Close(UI_TALKNPC);
    return true;
}

void TalkNpcUI::Open() { setVisible(true); }

void TalkNpcUI::Close() {
    setVisible(false);
    // With the text cleared, RefreshData does nothing until setData brings a new conversation. The
    // rich text node itself stays until then.
    m_strText.clear();
    m_strPicture.clear();
    m_nMerchant = 0;
    m_nLayout = 0;
    // The trade windows opened from a conversation must not outlive it, so those that exist are
    // closed too.
    for (UINAME id : {UI_SELL, UI_REPAIR, UI_EXCHANGE, UI_BUY})
        if (UIBase* w = UIManagerEx::GetInstance()->GetUI(id)) w->Close();
    MainUILayer* hud = CurrentMainUILayer();
    if (MainUIExpProgress* panel = hud ? hud->GetBottomPanel() : nullptr) panel->NpcActor(0, "");
}

void TalkNpcUI::RefreshData() {
    // Hands setData its own members by reference, so setData must not clear them before it has
    // read them.
    if (isVisible() && !m_strText.empty()) setData(m_nMerchant, m_strText, m_nLayout, m_strPicture);
}
