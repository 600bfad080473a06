/*
 * Draws the current map and turns touches on it into walks, teleports and waypoints. TouchDown
 * keeps the pressed node in m_pPressed, TouchMove serves only a pressed point list, and TouchUp
 * picks the action by the node's tag and then clears m_pPressed. RefreshData must fit the picture
 * to mapGround before it draws the dots, because MapScale reads that scale to place them. TapMap
 * leaves the tapped cell in m_nMarkX and m_nMarkY, where the walk and move buttons find it later.
 * The waypoints and the named points live in globals, so closing the window does not clear them.
 */
#include "windows/social/BigMapUI.h"

#include <cmath>
#include <cstdlib>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "messages/MapState.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"
#include "net/SendSocket.h"
#include "scene/AutoPlay.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "scene/PathFind.h"
#include "scene/SceneGlobals.h"
#include "scene/TMap.h"
#include "ui/UIManagerEx.h"
#include "windows/social/SocialWidgets.h"

std::vector<TMapNpc> g_TMapnpcList;

namespace {

constexpr float kPressedScale = 0.8f;
const char* const kPlayerDot = "vemoUI/map/iocn/3.png";
const char* const kPathDot = "vemoUI/map/iocn/4.png";
const char* const kWaypointPicture = "res/Bigmap/8.png";
const char* const kRowPicture = "res/Bigmap/btn_long.png";
// Named points outside this range of cells are listed but not walked to.
constexpr int kFirstPointCell = 1, kLastPointCell = 998;

// Takes a UTF-8 literal and hands it on converted, as the reply windows' line is fed with the
// game's own encoding.
void FloatingPrompt(const char* utf8) { replywindows::FloatingLine(CharsetConvert::u2a(utf8)); }

GameScene* Game() { return SceneManager::GetInstance()->getGameLayer(); }

// Without a scene or a map no cell counts as walkable, so callers need no null checks of their
// own.
bool Walkable(int x, int y) {
    GameScene* game = Game();
    TMap* map = game ? game->GetMap() : nullptr;
    return map && map->NewCanMove(x, y);
}

// Hit test of the window's nodes: shown with its parent, and the touch in the
// node's own space (times its scale) inside its bounding box.
bool Hit(const engine::Node* n, const engine::Touch* touch) {
    if (!social::ShownWithParent(n) || !touch) return false;
    engine::Vec2 p = n->convertToNodeSpace(touch->getLocation());
    // The bounding box includes the node's scale but the converted point does not, so the point is
    // scaled before the comparison. With scale 0.8 a node 100 wide has a box 80 wide, and a touch
    // at 90 in node space becomes 72, which is inside.
    if (n->getScaleX() != 1 || n->getScaleY() != 1) p = {p.x * n->getScaleX(), p.y * n->getScaleY()};
    const engine::Size box = n->getBoundingBox().size;
    return p.x >= 0 && p.y >= 0 && p.x <= box.width && p.y <= box.height;
}

} // namespace

// ---------------------------------------------------------------- the path curve

float distanceBetweenPoints(const engine::Vec2& a, const engine::Vec2& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

engine::Vec2 lerp(const engine::Vec2& a, const engine::Vec2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Sums the lengths along the line, then walks the segments once, placing a point at each multiple
// of the spacing. For (0,0), (10,0), (10,10) and spacing 8 the running lengths are 0, 10, 20 and
// the count is ceil(20 / 8) = 3. Distances 8 and 16 give (8,0) and (10,6), and 24 runs past the
// end and gives (10,10).
std::vector<engine::Vec2> calculateEquallySpacedPointsOnCurve(const std::vector<engine::Vec2>& points, float spacing) {
    if (points.size() <= 1) return points;
    std::vector<float> lengths(points.size(), 0);
    for (size_t k = 1; k < points.size(); ++k) lengths[k] = lengths[k - 1] + distanceBetweenPoints(points[k - 1], points[k]);
    const float total = lengths.back();
    // Written as a negation so that a NaN spacing is caught too, before the division below.
    if (!(spacing > 0)) return {points.front()};
    const auto count = static_cast<size_t>(std::ceil(total / spacing));
    if (count == 0) return {points.front()};
    std::vector<engine::Vec2> out;
    out.reserve(count);
    size_t k = 0;
    for (size_t j = 1; j <= count; ++j) {
        // The distances only grow, so k never has to go back. The loop stops at the first length
        // not below d, which leaves lengths[k - 1] < d <= lengths[k]; repeated points are stepped
        // over and the division below never meets a segment of length 0.
        const float d = float(j) * spacing;
        while (k < lengths.size() && lengths[k] < d) ++k;
        // Rounding the count up can carry the last distance past the end of the line; that point
        // is put on the end itself.
        if (k == lengths.size()) out.push_back(points.back());
        else if (k == 0) out.push_back(points.front());
        else out.push_back(lerp(points[k - 1], points[k], (d - lengths[k - 1]) / (lengths[k] - lengths[k - 1])));
    }
    return out;
}

// ---------------------------------------------------------------- the window

engine::RefPtr<BigMapUI> BigMapUI::create() { return MakeInitialised<BigMapUI>(); }

engine::Node* BigMapUI::GetNode(const std::string& path) const {
    return m_pPanel ? m_pPanel->getChildByPath(path) : nullptr;
}

bool BigMapUI::init() {
    setVisible(false);
    m_pPanel = social::LoadWindowLayout("BigMap.csb", "daditu", m_pRoot);
    // The tag passed with a name is the one TouchUp switches on; nodes that take no press of their
    // own get 0.
    auto find = [](engine::Node* under, const char* name, int tag) {
        return social::FindTagged("BigMap.csb", under, name, tag);
    };
    engine::Node* waypoints = find(m_pPanel, "Sprite_S", kWaypointTag);
    m_pList = dynamic_cast<engine::ui::ListView*>(find(m_pPanel, "ListView", kListTag));
    if (m_pList) m_pList->setScrollBarEnabled(false);
    engine::Node* points = find(m_pPanel, "npc_btn", kPointsTag);
    m_pMapGround = find(m_pPanel, "mapGround", 0);
    engine::Node* close = find(m_pPanel, "close_btn", kCloseTag);
    m_pMapSprite = dynamic_cast<engine::Sprite*>(find(m_pMapGround, "mapSprite", kMapTag));
    m_pMark = find(m_pMapGround, "markPoint", 0);
    m_pMarkText = dynamic_cast<engine::ui::Text*>(find(m_pMark, "Text", 0));
    if (m_pMark) m_pMark->setVisible(false);
    m_pMapName = dynamic_cast<engine::ui::Text*>(find(m_pPanel, "mapName", 0));
    engine::Node* walk = find(m_pPanel, "autoPath_btn", kWalkTag);
    engine::Node* random = find(m_pPanel, "random_btn", kRandomTag);
    engine::Node* move = find(m_pPanel, "move_btn", kMoveTag);
    // TouchDown takes the first node hit, so this order decides between overlapping ones: the
    // waypoint button, the list and the points and close buttons win over the map picture. Nodes
    // that were not found are left out, so the touch code can use the entries without a null
    // check.
    for (engine::Node* n : {waypoints, static_cast<engine::Node*>(m_pList), points, close,
                            static_cast<engine::Node*>(m_pMapSprite), walk, random, move})
        if (n) m_Buttons.push_back(n);
    setContentSize(m_pPanel->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

// Removes only the rows. g_TMapnpcList keeps its entries until RefreshData2 gets its next
// non-empty text.
void BigMapUI::EmptyPointList() {
    if (!m_pList) return;
    m_pList->removeAllItems();
    m_pList->setVisible(false);
}

void BigMapUI::Open() {
    const engine::Size v = engine::Director::getInstance().getVisibleSize();
    const engine::Size s = getContentSize();
    // The casts to int keep the centred window on whole pixels.
    setPosition(float(int(v.width * 0.5f - s.width * 0.5f)), float(int(v.height * 0.5f - s.height * 0.5f)));
    // Must come before RefreshData, which returns at once while the window is hidden.
    setVisible(true);
    if (m_pMapSprite) m_pMapSprite->setVisible(false);
    RefreshData();
    EmptyPointList();
    if (m_pMark) m_pMark->setVisible(false);
    m_bWaypointMode = false;
}

void BigMapUI::Close() {
    EmptyPointList();
    if (m_pMark) m_pMark->setVisible(false);
    // Open hides the picture, and RefreshData shows it again only when the map index differs from
    // this one. Without the reset, reopening the window on the same map would leave the picture
    // hidden.
    m_nShownMap = -1;
    setVisible(false);
}

// ---------------------------------------------------------------- drawing

engine::Vec2 BigMapUI::MapScale() const {
    if (!m_pMapSprite) return {1, 1};
    return {m_pMapSprite->getScaleX(), m_pMapSprite->getScaleY()};
}

// Map pixels count downwards from the top while node positions count upwards, hence the
// subtraction from the ground's height. With a ground 400 high and scale 0.5, map pixel (60,100)
// lands at (30,350).
engine::Vec2 BigMapUI::CellPosition(int x, int y) const {
    int px = 0, py = 0;
    ActorXYToMapXY(x, y, px, py);
    const engine::Vec2 scale = MapScale();
    const float h = m_pMapGround ? m_pMapGround->getContentSize().height : 0;
    return {scale.x * float(px), h - scale.y * float(py)};
}

void BigMapUI::AddDot(engine::SpriteFrame* frame, engine::Vec2 at) {
    // A missing frame uses up no dot, so m_nDotsUsed counts only dots really placed.
    if (!frame || !m_pMapGround) return;
    if (m_nDotsUsed < m_Dots.size()) {
        engine::Sprite* dot = m_Dots[m_nDotsUsed].get();
        // The frame is set again because a reused dot may have stood for another kind in the last
        // redraw, such as a path dot that is now a waypoint.
        dot->setSpriteFrame(frame);
        dot->setPosition(at);
        ++m_nDotsUsed;
        return;
    }
    auto dot = engine::Sprite::createWithSpriteFrame(frame);
    if (!dot) return;
    dot->setPosition(at);
    dot->setTag(kDotTag);
    m_pMapGround->addChild(dot.get());
    m_Dots.push_back(dot);
    ++m_nDotsUsed;
}

void BigMapUI::RefreshData() {
    if (!isVisible() || !m_pMapGround) return;
    if (m_pMapName) m_pMapName->setString(CharsetConvert::a2u(g_sMapTitle.c_str(), -1));

    // A negative index means there is no picture to show; the dots are still drawn below.
    if (g_nMiniMapIndex < 0) {
        if (m_nShownMap != g_nMiniMapIndex && m_pMapSprite) m_pMapSprite->setVisible(false);
        m_nShownMap = g_nMiniMapIndex;
    } else if (g_nMiniMapIndex != m_nShownMap && g_WMMapImages && m_pMapSprite) {
        TDXTextureSurface* frame = g_WMMapImages->GetCachedImage(g_nMiniMapIndex, nullptr, nullptr);
        // The image may not be loaded yet. m_nShownMap changes only once the texture is in place,
        // so until then each refresh tries again.
        if (frame && frame->isLoaded() && frame->Image) {
            const std::string key = "bigmap:" + std::to_string(g_nMiniMapIndex);
            if (engine::Texture2D* tex = engine::TextureCache::getInstance().addImage(frame->Image.get(), key)) {
                const engine::Size size = tex->getContentSize();
                m_pMapSprite->setTexture(tex);
                m_pMapSprite->setTextureRect(engine::Rect({0, 0}, size));
                // Stretches the picture over the whole ground, each axis by itself: a 400 x 400
                // picture on an 800 x 600 ground gets the scales 2 and 1.5.
                const engine::Size ground = m_pMapGround->getContentSize();
                if (size.width > 0 && size.height > 0)
                    m_pMapSprite->setScale(ground.width / size.width, ground.height / size.height);
                m_pMapSprite->setVisible(true);
                m_nShownMap = g_nMiniMapIndex;
            }
        }
    }

    // The dots of the last redraw are moved to their new places rather than
    // made again on every HUD tick; those left over are taken off. Should any
    // have been taken off the ground meanwhile, all are made anew, in order.
    for (const auto& dot : m_Dots) {
        if (dot->getParent() == m_pMapGround) continue;
        for (const auto& d : m_Dots) d->removeFromParent();
        m_Dots.clear();
        break;
    }
    // DrawDots counts up from 0 again, taking over old dots as it goes. If the last redraw had 12
    // dots and this one needs 9, the first 9 are moved and the other 3 are removed and dropped.
    m_nDotsUsed = 0;
    DrawDots();
    for (size_t i = m_nDotsUsed; i < m_Dots.size(); ++i) m_Dots[i]->removeFromParent();
    m_Dots.resize(m_nDotsUsed);
}

void BigMapUI::DrawDots() {
    // With no player nothing is placed, so RefreshData then takes off every dot of the last
    // redraw.
    if (!g_MySelf) return;
    const engine::Vec2 start = CellPosition(g_MySelf->CellX, g_MySelf->CellY);
    AddDot(hud::Frame(kPlayerDot), start);

    const std::vector<engine::Vec2> path = PathMap::GetInstance()->GetRemainingPoints();
    if (!path.empty()) {
        // The line starts at the player's cell, so the dots run on from the player's own dot and
        // grow fewer as the remaining path shortens.
        std::vector<engine::Vec2> line{start};
        line.reserve(path.size() + 1);
        for (const engine::Vec2& cell : path) {
            const engine::Vec2 at = CellPosition(int(cell.x), int(cell.y));
            line.push_back({float(int(at.x)), float(int(at.y))});
        }
        engine::SpriteFrame* frame = hud::Frame(kPathDot);
        for (const engine::Vec2& p : calculateEquallySpacedPointsOnCurve(line, kPathSpacing)) AddDot(frame, p);
    }

    engine::SpriteFrame* waypoint = hud::FileFrame(kWaypointPicture);
    for (const TWayPoint& cell : g_Gxy) AddDot(waypoint, CellPosition(cell.X, cell.Y));
}

// ---------------------------------------------------------------- the point list

void BigMapUI::RefreshData2(const std::string& text) {
    if (text.empty()) return;
    g_TMapnpcList.clear();
    for (const std::string& entry : SplitString(text, ",", true)) {
        const std::vector<std::string> f = SplitString(entry, "|", true);
        if (!f.empty() && f[0] == "QFunction") continue;
        if (f.size() != 4) continue;
        g_TMapnpcList.push_back({f[0], f[1] + "(" + f[2] + ":" + f[3] + ")", std::atoi(f[2].c_str()),
                                 std::atoi(f[3].c_str())});
    }
    if (!m_pList) return;
    m_pList->removeAllItems();
    engine::RefPtr<engine::ui::ImageView> templ = engine::ui::ImageView::create(kRowPicture);
    if (templ && templ->getContentSize().width > 0 && !g_TMapnpcList.empty()) {
        for (const TMapNpc& point : g_TMapnpcList) {
            engine::RefPtr<engine::ui::Widget> row = templ->clone();
            if (!row) continue;
            const engine::Size size = row->getContentSize();
            auto label = engine::Label::createWithTTF(CharsetConvert::a2u(point.Label.c_str(), -1), "msyh.ttf", 32);
            if (label) {
                label->setAnchorPoint({0.5f, 0.5f});
                label->setScale(0.5f);
                label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
                label->setTextColor(engine::Color4B(engine::Color3B::WHITE));
                label->enableOutline(engine::Color4B(engine::Color3B::BLACK), 1);
                label->setPosition(size.width / 2, size.height / 2);
                // Shares its value with kCloseTag without a clash: it is looked up only among a
                // row's children, while TouchUp reads the tags of the nodes in m_Buttons.
                label->setTag(kRowLabelTag);
                row->addChild(label.get());
            }
            // The name carries the row's cell, such as "12|34"; ReleaseList splits it again, so
            // the two formats must change together.
            row->setName(std::to_string(point.X) + "|" + std::to_string(point.Y));
            m_pList->pushBackItem(row.get());
        }
    }
    m_pList->doLayout();
    m_pList->jumpToTop();
    m_pList->scrollToTop(0, false);
    m_pList->setVisible(true);
}

void BigMapUI::ReleaseList(engine::Touch* touch) {
    if (!m_pList) return;
    // A release that ends a scroll only finishes the list's own touch; it neither picks a row nor
    // changes the label colours.
    if (m_bListScrolled) {
        m_pList->onTouchEnded(touch);
        m_bListScrolled = false;
        return;
    }
    m_pList->onTouchEnded(touch);
    const std::vector<engine::ui::Widget*> rows = m_pList->getItems();
    // Clears the red of the row chosen earlier, so at most one row is red. A tap that hits no row,
    // or a row whose cell is out of range, leaves them all white.
    for (engine::ui::Widget* row : rows)
        if (auto* label = dynamic_cast<engine::Label*>(row->getChildByTag(kRowLabelTag)))
            label->setTextColor(engine::Color4B(engine::Color3B::WHITE));
    for (engine::ui::Widget* row : rows) {
        if (!IsTouchInside(row, touch)) continue;
        const std::vector<std::string> f = SplitString(CharsetConvert::u2a(row->getName().c_str()), "|");
        if (f.size() != 2) return;
        const int x = std::atoi(f[0].c_str()), y = std::atoi(f[1].c_str());
        if (x < kFirstPointCell || x > kLastPointCell || y < kFirstPointCell || y > kLastPointCell) return;
        // The walk aims one cell further in y than the listed point: row "12|34" starts a walk to
        // 12, 35.
        if (GameScene* game = Game()) game->StartFindMap(x, y + 1);
        if (auto* label = dynamic_cast<engine::Label*>(row->getChildByTag(kRowLabelTag)))
            label->setTextColor(engine::Color4B(engine::Color3B::RED));
        return;
    }
}

// ---------------------------------------------------------------- touches

bool BigMapUI::TouchDown(engine::Touch* touch) {
    for (engine::Node* n : m_Buttons) {
        if (!Hit(n, touch)) continue;
        m_pPressed = n;
        if (n == m_pList) {
            m_bListScrolled = false;
            m_fTouchStartY = touch->getLocation().y;
            m_pList->onTouchBegan(touch);
        } else if (n != m_pMapSprite) {
            // The list and the map picture are not shrunk. For the picture this matters because
            // its scale is what MapScale uses to convert cells, and TouchUp leaves it alone for
            // the same reason.
            n->setScale(kPressedScale);
        }
        return true;
    }
    // Stays true without a hit while an earlier press is still held.
    return m_pPressed != nullptr;
}

void BigMapUI::TouchMove(engine::Touch* touch) {
    if (!m_pPressed || m_pPressed != m_pList || !touch) return;
    // Small movements still count as a tap: from a start at 300, a move to 290 is ignored and one
    // to 289 begins the scroll.
    if (std::fabs(touch->getLocation().y - m_fTouchStartY) <= kScrollThreshold) return;
    m_bListScrolled = true;
    m_pList->onTouchMoved(touch);
}

// Works in the picture's unscaled pixels, with y turned to count from the top: in a picture 400
// high, a tap at (120,300) is map pixel (120,100).
void BigMapUI::TapMap(engine::Touch* touch) {
    if (!m_pMapSprite || !touch) return;
    const engine::Vec2 t = m_pMapSprite->convertToNodeSpace(touch->getLocation());
    const float pictureH = m_pMapSprite->getContentSize().height;
    int x = 0, y = 0;
    MapXYToActorXY(int(t.x), int(pictureH - t.y), x, y);
    // Stored before the walkable test, so the stored cell can be one that cannot be walked on; the
    // walk button therefore tests it again.
    m_nMarkX = x;
    m_nMarkY = y;
    if (!Walkable(x, y)) return;
    if (m_bWaypointMode) {
        // Each tap adds an entry, even for a cell already in the list; its dot appears with the
        // next RefreshData.
        g_Gxy.push_back({x, y});
        return;
    }
    if (m_pMarkText) m_pMarkText->setString(std::to_string(x) + "," + std::to_string(y));
    if (m_pMark) {
        const engine::Vec2 scale = MapScale();
        // The mark is a child of the ground, not of the picture, so the tap is scaled into ground
        // units, then set 5 lower.
        m_pMark->setPosition(scale.x * t.x, scale.y * t.y - 5);
        m_pMark->setVisible(true);
    }
}

// Looks for the two items by name in this order, and the first one that EatItem accepts ends the
// search. When neither is found, only the last prompt appears.
void BigMapUI::UseRandomTeleport() {
    for (const char* utf8 : {"随机传送卷", "随机传送石"}) {
        std::string name = CharsetConvert::u2a(utf8);
        const int slot = GetDesignationIndex(name);
        if (slot < 0) continue;
        if (EatItem(slot)) return;
        FloatingPrompt("你的使用道具速度过快,请稍后使用!");
    }
    FloatingPrompt("您没有能随机道具了");
}

bool BigMapUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    // The action belongs to the node pressed in TouchDown, wherever the finger is lifted; only the
    // map and the list look at the release position.
    engine::Node* pressed = m_pPressed;
    if (pressed != m_pMapSprite) pressed->setScale(1);
    switch (pressed->getTag()) {
    case kCloseTag: UIManagerEx::GetInstance()->Close(UI_BIGMAP); break;
    case kWalkTag:
        // The mark starts at 0, 0, so the lower bound of 1 also keeps the button idle until a cell
        // has been tapped.
        if (m_nMarkX >= 1 && m_nMarkY >= 1 && Walkable(m_nMarkX, m_nMarkY)) {
            GameScene* game = Game();
            // Auto-battle is stopped before the new walk starts.
            if (MainUIExpProgress* bottom = game && game->m_pMainUILayer ? game->m_pMainUILayer->GetBottomPanel() : nullptr)
                bottom->StopAutoBattle();
            if (game) game->StartFindMap(m_nMarkX, m_nMarkY);
        }
        break;
    case kRandomTag: UseRandomTeleport(); break;
    case kMoveTag:
        if (m_nMarkX >= 1 && m_nMarkY >= 1)
            SendSay("@move " + std::to_string(m_nMarkX) + " " + std::to_string(m_nMarkY));
        break;
    case kMapTag: TapMap(touch); break;
    case kPointsTag:
        // Pressing again hides a shown list. Otherwise only a request goes out here, and the list
        // becomes visible when RefreshData2 receives its text.
        if (m_pList && m_pList->isVisible()) EmptyPointList();
        else SendClientMessage(82, 111, 111, 111, 111);
        break;
    case kListTag: ReleaseList(touch); break;
    case kWaypointTag:
        m_bWaypointMode = !m_bWaypointMode;
        // Switching the mode either way drops the waypoints collected so far.
        g_Gxy.clear();
        if (m_pMark) m_pMark->setVisible(!m_bWaypointMode);
        break;
    default: break;
    }
    m_pPressed = nullptr;
    return true;
}
