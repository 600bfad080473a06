#pragma once
// The world map (window 12): the picture of the current map with the
// player's dot, the automatic walk's path as a line of dots and the
// waypoints. A tap on the picture marks a cell to walk to, to teleport to by
// command, or (in waypoint mode) to add to the waypoints. It also uses a
// random-teleport item and lists the map's named points, a tap on which
// walks there.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "messages/BodyRecords.h"
#include "ui/UIBase.h"

// One named point of the current map, as the server listed it.
struct TMapNpc {
    std::string Kind;  // GBK
    std::string Label; // GBK: the name and the cell
    int32_t X = 0;
    int32_t Y = 0;
};
// The named points of the last answer, in its order.
extern std::vector<TMapNpc> g_TMapnpcList;

// Points spaced `spacing` apart along the polyline `points` (which holds at
// least one point): the start point itself is not among them, the last one
// is the polyline's end or lies within `spacing` of it. One point gives
// itself; a polyline of length 0 (or a spacing that is not positive) gives
// its start alone.
std::vector<engine::Vec2> calculateEquallySpacedPointsOnCurve(const std::vector<engine::Vec2>& points, float spacing);
float distanceBetweenPoints(const engine::Vec2& a, const engine::Vec2& b);
engine::Vec2 lerp(const engine::Vec2& a, const engine::Vec2& b, float t);

class BigMapUI : public UIBase, public WorldMapWindowCalls {
public:
    enum Tag : int {
        kCloseTag = 100,
        kWalkTag = 101,
        kRandomTag = 102,
        kMoveTag = 103,
        kMapTag = 104,
        kPointsTag = 105,
        kListTag = 1000,
        kWaypointTag = 1001,
        kDotTag = 123,
        kRowLabelTag = 100,
    };
    static constexpr float kPathSpacing = 8;
    // A finger moving farther than this vertically scrolls the point list.
    static constexpr float kScrollThreshold = 10;

    static engine::RefPtr<BigMapUI> create();
    static engine::RefPtr<BigMapUI> createNode() { return create(); }
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;
    void RefreshData2(const std::string& text) override;

    // ---- state, for the tests
    int GetShownMapIndex() const { return m_nShownMap; }
    int GetMarkX() const { return m_nMarkX; }
    int GetMarkY() const { return m_nMarkY; }
    bool IsWaypointMode() const { return m_bWaypointMode; }
    engine::ui::ListView* GetList() const { return m_pList; }
    engine::Node* GetPanel() const { return m_pPanel; }
    engine::Node* GetMapGround() const { return m_pMapGround; }
    engine::Node* GetMapSprite() const { return m_pMapSprite; }
    engine::Node* GetMark() const { return m_pMark; }
    engine::Node* GetNode(const std::string& path) const;
    // Where a map cell is drawn in "mapGround".
    engine::Vec2 CellPosition(int x, int y) const;

private:
    void TapMap(engine::Touch* touch);
    void UseRandomTeleport();
    void EmptyPointList();
    void ReleaseList(engine::Touch* touch);
    // Places the next dot of this redraw, reusing a dot of the last one.
    void AddDot(engine::SpriteFrame* frame, engine::Vec2 at);
    void DrawDots();
    engine::Vec2 MapScale() const;

    engine::Node* m_pPressed = nullptr;
    std::vector<engine::Node*> m_Buttons;
    int m_nShownMap = -1;
    int m_nMarkX = 0;
    int m_nMarkY = 0;
    bool m_bWaypointMode = false;
    bool m_bListScrolled = false;
    float m_fTouchStartY = 0;

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pPanel = nullptr;
    engine::ui::ListView* m_pList = nullptr;
    engine::Node* m_pMapGround = nullptr;
    engine::Sprite* m_pMapSprite = nullptr;
    engine::Node* m_pMark = nullptr;
    engine::ui::Text* m_pMarkText = nullptr;
    engine::ui::Text* m_pMapName = nullptr;
    // The dots on the map ground, in drawing order; the first m_nDotsUsed
    // stand for the current redraw.
    std::vector<engine::RefPtr<engine::Sprite>> m_Dots;
    size_t m_nDotsUsed = 0;
};
