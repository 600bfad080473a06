/*
 * Keeps the windows in one list that is both their owner and their touch order. TouchDown sorts it
 * by descending z, and moves, releases and drop tests then use the order it left. Makers have to
 * be registered before Init, which calls them and adds the results hidden to the HUD. Open
 * flattens the z values and lifts one window, while a press that no window handler takes lifts and
 * drags the window under it. The touch, step and refresh loops walk a copy of the list, whose
 * references keep the windows alive while handlers run.
 */
#include "ui/UIManagerEx.h"

#include <utility>

#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/TextField.h"
#include "images/PskFrameDownloader.h"

namespace {

constexpr int64_t kCloseSoundGapMs = 250;
constexpr uint8_t kDragOpacity = 120;

// These values last until the first Open, which sets the z of the whole list to 0.
int StartZOrder(int id) {
    if (id == UI_BACKPACK) return 100;
    if (id == UI_TALKNPC || id == UI_BUY) return 1;
    return 0;
}

} // namespace

UIManagerEx* UIManagerEx::GetInstance() {
    static UIManagerEx* instance = new UIManagerEx();
    return instance;
}

UIManagerEx::~UIManagerEx() {
    // The registered callback captures this, so it has to be removed before the object goes.
    if (m_bListening) PskFrameDownloader::GetInstance()->RemoveFrameReadyListener(this);
}

void UIManagerEx::SetWindowMaker(UINAME id, WindowMaker maker) {
    if (id <= UINAME_NONE || id >= UINAME_COUNT) return;
    m_Makers[static_cast<size_t>(id)] = std::move(maker);
}

void UIManagerEx::ClearWindowMakers() {
    for (WindowMaker& m : m_Makers) m = nullptr;
}

void UIManagerEx::Init(engine::Node* hud) {
    for (auto& w : m_Windows) {
        if (w->getParent()) w->removeFromParent();
    }
    m_Windows.clear();
    EndDrag();
    m_nRaise = 1;

    for (int id = UI_BACKPACK; id < UINAME_COUNT; ++id) {
        if (id == UI_UNUSED17) continue;
        const WindowMaker& maker = m_Makers[static_cast<size_t>(id)];
        if (!maker) {
            engine::log("UIManagerEx: no window class for id %d", id);
            continue;
        }
        engine::RefPtr<UIBase> window = maker();
        if (!window) {
            engine::log("UIManagerEx: window %d could not be created", id);
            continue;
        }
        window->setVisible(false);
        window->setTag(id);
        window->setLocalZOrder(StartZOrder(id));
        m_Windows.push_back(window);
        if (hud) hud->addChild(window.get());
    }
    m_pHud = hud;

    // The flag keeps a repeated Init from registering the listener a second time.
    if (!m_bListening) {
        PskFrameDownloader::GetInstance()->AddFrameReadyListener(this, [this](int mask) { OnFrameReady(mask); });
        m_bListening = true;
    }
}

void UIManagerEx::OnFrameReady(int mask) {
    if (mask & PskFrameDownloader::FrameReadyItemLibs) RefreshVisibleUIs();
}

UIBase* UIManagerEx::Open(UINAME id) {
    m_nRaise = 1;
    // With the others at 0, the opened window gets the list size as its z, for example 21 with 21
    // windows. The chat stays at 0, behind any raised window.
    for (auto& w : m_Windows) w->setLocalZOrder(0);
    UIBase* window = GetUI(id);
    if (!window) return nullptr;
    if (window->isVisible()) {
        Close(id);
        window->setLocalZOrder(0);
        // The window is returned after closing too, so a caller has to test isVisible to learn
        // which way the toggle went.
        return window;
    }
    // Open comes before RefreshData because a window may skip its full refill while hidden, as
    // BackPackUI does.
    window->Open();
    if (id != UI_CHAT) window->setLocalZOrder(static_cast<int>(m_Windows.size()));
    window->RefreshData();
    return window;
}

void UIManagerEx::Close(UINAME id) {
    bool found = false;
    for (auto& w : m_Windows) {
        if (w->getTag() != id) continue;
        // Runs for hidden windows as well, since CloseAll passes every id, so a window's Close has
        // to bear being called when it is already closed.
        w->Close();
        w->setLocalZOrder(0);
        found = true;
    }
    const int64_t now = engine::nowMs();
    if (now - m_nLastCloseSound <= kCloseSoundGapMs) return;
    // The time is stamped even when no window was found, so closing an id without a window
    // silences the sound for the next 250 ms. In CloseAll this gap keeps a run of closes from
    // sounding one by one.
    m_nLastCloseSound = now;
    if (found) SoundManager::GetInstance()->MyPlaySound("104.mp3", false);
}

void UIManagerEx::CloseAll() {
    for (int id = UI_BACKPACK; id < UINAME_COUNT; ++id) Close(static_cast<UINAME>(id));
}

UIBase* UIManagerEx::GetUI(UINAME id) const {
    for (const auto& w : m_Windows) {
        if (w->getTag() == id) return w.get();
    }
    return nullptr;
}

void UIManagerEx::UpData() {
    // A window's step may open or close others; walk a copy of the order.
    const auto windows = m_Windows;
    for (const auto& w : windows) w->Updata();
}

void UIManagerEx::ZOrderSort() {
    for (size_t i = 0; i < m_Windows.size(); ++i) {
        for (size_t j = i + 1; j < m_Windows.size(); ++j) {
            // Equal z values can trade places: A(0), B(0), C(21) becomes C, B, A.
            if (m_Windows[i]->getLocalZOrder() < m_Windows[j]->getLocalZOrder()) std::swap(m_Windows[i], m_Windows[j]);
        }
    }
}

bool UIManagerEx::TouchDown(engine::Touch* touch) {
    if (m_pDragged) return false;
    ZOrderSort();
    // Bounding boxes are in the parent's coordinates, so the touch is converted to the HUD's space
    // first.
    const engine::Vec2 at = m_pHud ? m_pHud->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    const auto windows = m_Windows;
    for (const auto& w : windows) {
        if (!w->isVisible()) continue;
        // A touch on a text field of a window starts editing it.
        if (engine::ui::TextField* field = ShownWidgetUnder<engine::ui::TextField>(w.get(), touch->getLocation())) {
            field->attachWithIME();
            // The window does not hear this touch go down.
            return true;
        }
        if (w->TouchDown(touch)) return true;
        if (w->getBoundingBox().containsPoint(at)) {
            m_pDragged = w.get();
            m_nDragTouchId = touch->getId();
            // Puts the window above the one Open lifted: with 21 windows the first drag gives 22
            // and the next 23, until Open sets the counter back to 1.
            w->setLocalZOrder(m_nRaise + static_cast<int>(m_Windows.size()));
            ++m_nRaise;
            return true;
        }
    }
    return false;
}

void UIManagerEx::TouchMove(engine::Touch* touch) {
    const auto windows = m_Windows;
    for (const auto& w : windows) {
        if (w->isVisible()) w->TouchMove(touch);
    }
    // The chat can become the dragged window and be raised, but it keeps its place and opacity.
    if (!m_pDragged || touch->getId() != m_nDragTouchId || m_pDragged->getTag() == UI_CHAT) return;
    engine::Vec2 now = touch->getLocation(), before = touch->getPreviousLocation();
    if (m_pHud) {
        // Both points are converted before subtracting, so the window keeps pace with the finger
        // on a scaled HUD.
        now = m_pHud->convertToNodeSpace(now);
        before = m_pHud->convertToNodeSpace(before);
    }
    m_pDragged->setPosition(m_pDragged->getPosition() + (now - before));
    m_pDragged->setCascadeOpacityEnabled(true);
    m_pDragged->setOpacity(kDragOpacity);
}

void UIManagerEx::EndDrag() {
    if (m_pDragged) m_pDragged->setOpacity(255);
    m_pDragged = nullptr;
    m_nDragTouchId = -1;
}

bool UIManagerEx::TouchUp(engine::Touch* touch) {
    const auto windows = m_Windows;
    for (const auto& w : windows) {
        if (!w->isVisible()) continue;
        if (w->TouchUp(touch)) {
            EndDrag();
            return true;
        }
    }
    // Has to be read before EndDrag clears the window and the touch id.
    const bool result = m_pDragged && touch->getId() == m_nDragTouchId;
    EndDrag();
    return result;
}

// Null means that the point lies on no visible window, which the bag treats as a drop on the
// ground.
UIBase* UIManagerEx::CheckUICollision(engine::Node*, engine::Touch* touch, UINAME) {
    const engine::Vec2 at = m_pHud ? m_pHud->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    for (const auto& w : m_Windows) {
        if (w->isVisible() && w->getBoundingBox().containsPoint(at)) {
            engine::log("UIOBJ ID%d", w->getTag());
            return w.get();
        }
    }
    return nullptr;
}

void UIManagerEx::RefreshVisibleUIs() {
    const auto windows = m_Windows;
    for (const auto& w : windows) {
        if (w->isVisible()) w->RefreshData();
    }
}
