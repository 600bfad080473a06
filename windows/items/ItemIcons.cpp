/*
 * Turns image library frames into sprite frames and gives the item windows shared helpers for
 * grids, stack counts, selection frames, touches, amounts and tooltips. The picture path runs from
 * an item's icon index through LibraryFrame to the play layer's shared UI texture. Nothing is kept
 * here between calls, so a window asks again when a picture was not ready.
 */
#include "windows/items/ItemIcons.h"

#include <cstdint>
#include <cstdlib>

#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "scene/GameScene.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/UIBase.h"

namespace itemwindows {

engine::RefPtr<engine::SpriteFrame> LibraryFrame(TKXBaseImages* library, int index, int* ox, int* oy) {
    if (!library || index < 0) return nullptr;
    int x = 0, y = 0;
    TDXTextureSurface* surface = library->GetCachedImage(index, &x, &y);
    // The offsets are written before the surface is checked, so a caller may get them together
    // with a null frame. A null library or a negative index returns earlier and leaves them
    // untouched.
    if (ox) *ox = x;
    if (oy) *oy = y;
    if (!surface || !surface->isLoaded() || !surface->Image) return nullptr;
    GameScene* scene = SceneManager::GetInstance()->getGameLayer();
    if (!scene) return nullptr;
    const unsigned key = static_cast<unsigned>(library->BaseKey + index);
    engine::RefPtr<engine::Sprite> sprite = scene->GetUiTexture("", key, surface->Image.get());
    if (!sprite) return nullptr;
    return sprite->getSpriteFrame();
}

engine::RefPtr<engine::SpriteFrame> BagIconFrame(const TClientItem& item) {
    return LibraryFrame(g_WBagItemImages, item.s.IconIndex);
}

bool IsStack(const TClientItem& item) { return item.s.Kind == kStackKind; }

std::string StackCountText(const TClientItem& item) { return std::string("x").append(std::to_string(item.Durability)); }

void PlaceGrid(engine::Node* container, const std::string& prefix, int first, float x, float y) {
    constexpr int kColumns = 8, kMaxRow = 5;
    constexpr float kStep = 64;
    if (!container) return;
    const int cells = int(container->getChildrenCount());
    int n = first;
    for (int r = 0; r <= kMaxRow && n < cells; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            engine::Node* cell = container->getChildByName(prefix + std::to_string(n));
            if (!cell) continue;
            // With every cell present and first = 0, cell 10 falls in row 1, column 2, at (x +
            // 128, y - 64).
            cell->setPosition(x + kStep * c, y - kStep * r);
            ++n;
        }
    }
}

engine::Label* AddCountLabel(engine::Node* icon) {
    auto label = engine::Label::createWithTTF("0", "msyh.ttf", 16);
    if (!label) return nullptr;
    label->setTag(9999);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor({255, 255, 0, 255});
    label->enableOutline({0, 0, 0, 255}, 1);
    label->setString("");
    icon->addChild(label.get());
    // The icon holds the label as its child from here on, so the raw pointer is good only as long
    // as the label stays there.
    return label.get();
}

engine::RefPtr<engine::Sprite> AddSelectFrame(engine::Node* background) {
    engine::RefPtr<engine::Sprite> frame = engine::Sprite::create("res/Bag_UI/tishikuang.png");
    // A missing picture yields an empty sprite, so the calls below still have a frame to work on.
    if (!frame) frame = engine::Sprite::create();
    frame->setAnchorPoint({0, 0});
    frame->setVisible(false);
    background->addChild(frame.get(), 1);
    return frame;
}

void PlaceSelectFrame(engine::Sprite* frame, const engine::Node* cell) {
    // The width difference serves both axes and is cut to whole units: a cell 60 wide under a
    // frame 70 wide gives -5, so the frame starts 5 left of and 5 below the cell's corner.
    const int w = int((cell->getContentSize().width - frame->getContentSize().width) / 2);
    const engine::Vec2 corner = cell->getPosition() - cell->getAnchorPointInPoints() + engine::Vec2(float(w), float(w));
    const engine::Vec2 world = cell->getParent() ? cell->getParent()->convertToWorldSpace(corner) : corner;
    frame->setPosition(frame->getParent() ? frame->getParent()->convertToNodeSpace(world) : world);
}

bool TouchOnShownNode(const engine::Node* node, const engine::Touch* touch) {
    if (!node || !IsTouchInside(node, touch)) return false;
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void FollowTouch(engine::Node* moved, const engine::Node* window, const engine::Touch* touch) {
    const engine::Node* parent = window->getParent();
    engine::Vec2 now = touch->getLocation(), before = touch->getPreviousLocation();
    if (parent) {
        // Both points are converted before subtracting, so a scaled parent does not make the node
        // run ahead of the finger or lag behind it.
        now = parent->convertToNodeSpace(now);
        before = parent->convertToNodeSpace(before);
    }
    moved->setPosition(moved->getPosition() + (now - before));
}

int ParseAmount(const std::string& text) {
    char* end = nullptr;
    const long long amount = std::strtoll(text.c_str(), &end, 10);
    // Text without digits, trailing characters as in "12a", and values below 1 all give 0. strtoll
    // clamps an overflowing number to the long long limit, which the upper bound then rejects.
    if (end == text.c_str() || *end != '\0' || amount < 1 || amount > INT32_MAX) return 0;
    return int(amount);
}

void ShowItemTip(const TClientItem& item, engine::Vec2 world, int mode) {
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    tips->SetShowData(&item, 0, item.s, "", true);
    tips->Show(world, mode);
}

int64_t NowMs() { return engine::nowMs(); }

} // namespace itemwindows
