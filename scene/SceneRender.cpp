#include "scene/SceneRender.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Log.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "messages/GroundItems.h"
#include "scene/AutoWalk.h"
#include "scene/BatchLable.h"
#include "scene/DynamicTexture.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/PlayerTouch.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "scene/TMap.h"

namespace {

constexpr int kStateShield = 0x00100000;
constexpr int kStateHidden = 0x00800000;
constexpr int kBlendedObject = 0x80;

bool IsDrawnFrame(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image && !s->Image->isEmpty(); }
bool Loaded(const TDXTextureSurface* s) { return s && s->isLoaded(); }

// The object frame number of a cell (image number + 1, 0 none) with its
// animation and an open door's offset.
int ObjectNumber(const TMapCell& cell, int animTick) {
    int n = cell.ObjectTile & 0x7FFF;
    if (n == 0) return 0;
    const int frames = cell.AnimFrames & 0x7F;
    if (frames > 0) {
        const int per = cell.AnimTicks + 1;
        n += (animTick % (frames * per)) / per;
    }
    if ((cell.DoorState & 0x80) && (cell.DoorFlags & 0x7F)) n += cell.DoorState & 0x7F;
    return n;
}

bool InRange(int x, int y, const TActor& own, int extraRows = 0) {
    return std::abs(x - own.CellX) <= g_ScaleW && std::abs(y - own.CellY) <= g_ScaleH + extraRows;
}

// The casting frame of a player's spell at its screen point: the effect's
// first frame plus the spell frame, one frame set per job for the combo
// spells and one per direction for the directed ones (ten frames a
// direction, twenty for effect 138).
void DrawCastingFrame(const TActor& a, int sx, int sy, engine::Node* layer) {
    const int e = a.SpellEffect;
    if (!a.Spelling || e < 1 || a.SpellFrame < 0 || a.SpellFrame >= a.SpellFireFrame) return;
    TKXBaseImages* lib = nullptr;
    TKXBaseImages* second = nullptr;
    int first = -1;
    GetEffectBase(e - 1, 0, &lib, &second, first);
    TKXBaseImages* from = second ? second : lib;
    if (first < 0 || !from) return;
    int64_t image = int64_t(first) + a.SpellFrame;
    if (e == 104 || e == 105 || (e >= 107 && e <= 111))
        image += (int64_t(a.SpellFireFrame) + a.SpellFireFrame2) * a.Job;
    else if (e == 132 || e == 135 || e == 140)
        image += 10 * int64_t(a.Dir);
    else if (e == 138)
        image += 20 * int64_t(a.Dir);
    if (image > INT32_MAX) return;
    int ox = 0, oy = 0;
    TDXTextureSurface* s = from->GetCachedImage(int(image), &ox, &oy);
    DrawBlend(layer, sx + ox + a.ShiftX, sy + oy + a.ShiftY, s, 2, nullptr, 0);
}

} // namespace

bool g_Droped = false;

int HPBarFrame(const TActor& a, bool own) {
    const int base = own ? 336 : 305;
    if (!own) {
        if (a.Race == 12 || a.Race == 24) return 5;
        if (a.Race == 50) return 2;
        if (a.Race == 255) return 4;
    }
    const int hp = a.Ability.HP, maxHp = a.Ability.MaxHP;
    if (maxHp <= 0 || hp >= maxHp) return base;
    // A negative HP from the server stays on the bar's first empty frame.
    const int k = std::clamp(int(std::lround(30.0 / maxHp * hp)), 0, 30);
    return base + 30 - k;
}

int GroundTileKey(int library, int n) { return (library == 0 ? 99999 : 199999) + n; }
int SmallTileKey(int library, int n) { return (library == 0 ? 299999 : 399999) + n; }
int ObjectTileKey(int library, int n) { return 500000 * library + 499999 + n; }

void ActorRows::Build(const std::vector<TActor*>& inView, int firstRow, int lastRow) {
    first_ = firstRow;
    const size_t rows = size_t(std::max(0, lastRow - firstRow + 1));
    start_.assign(rows + 1, 0);
    rowOf_.resize(inView.size());
    for (size_t i = 0; i < inView.size(); ++i) {
        const int r = inView[i]->DrawCellY - inView[i]->DrawRowOffset;
        rowOf_[i] = r;
        if (r >= firstRow && r <= lastRow) ++start_[size_t(r - firstRow) + 1];
    }
    for (size_t r = 1; r <= rows; ++r) start_[r] += start_[r - 1];
    sorted_.resize(start_[rows]);
    fill_.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < inView.size(); ++i) {
        const int r = rowOf_[i];
        if (r >= firstRow && r <= lastRow) sorted_[fill_[size_t(r - firstRow)]++] = inView[i];
    }
}

// ---- set-up

void GameScene::InitSceneDrawing() {
    // The map window covers the visible size and two cells more on every side.
    m_nHalfCellsX = int(m_VisibleSize.width / 2 / 48) + 2;
    m_nHalfCellsY = int(m_VisibleSize.height / 2 / 32) + 2;
    BatchLable* batch = BatchLable::GetInstance();
    if (!batch->getParent()) {
        if (!batch->InitializeWithTTF("msyh.ttf", 26)) engine::log("batched label: the font msyh.ttf is missing");
        batch->setAnchorPoint({0, 0});
        m_pContentLayer->addChild(batch, 0);
    }
    m_pContentLayer->addChild(m_pDynamicTexture->GetStringLayer(), 0);
    m_StringList.Attach(m_pDynamicTexture->GetStringLayer());
}

SceneView GameScene::CurrentView() const {
    SceneView v;
    v.HalfW = m_nHalfCellsX;
    v.HalfH = m_nHalfCellsY;
    const TActor* own = g_MySelf;
    v.OwnDrawX = own ? own->DrawCellX : 0;
    v.OwnDrawY = own ? own->DrawCellY : 0;
    v.L = v.OwnDrawX - v.HalfW;
    v.R = v.OwnDrawX + v.HalfW;
    v.T = v.OwnDrawY - v.HalfH;
    v.B = v.OwnDrawY + v.HalfH;
    v.TileBase = int(m_VisibleSize.height - 64.0f * float(v.HalfH));
    v.X0 = 48 * v.HalfW - 24;
    v.Y0 = v.TileBase + 32 * v.HalfH - 48;
    v.OffsetX = int((m_VisibleSize.width - 96.0f * float(v.HalfW)) / 2);
    v.OffsetY = int((m_VisibleSize.height - 64.0f * float(v.HalfH)) / 2);
    return v;
}

// ---- the frame

void GameScene::UpdateMapPos() {
    if (g_MySelf && m_pMap) m_pMap->UpdateMapPos(g_MySelf->DrawCellX, g_MySelf->DrawCellY);
}

void GameScene::renderTileMap() {
    if (!m_pDynamicTexture) {
        GameInitialize();
        return;
    }
    TActor* own = g_MySelf;
    TMap* map = m_pMap.get();
    if (!own || !map) return;
    DynamicTexture& dt = *m_pDynamicTexture;

    // 1-2: the window follows the own actor; the layers slide by its step.
    const SceneView v = CurrentView();
    map->UpdateMapPos(own->DrawCellX, own->DrawCellY);
    const engine::Vec2 slide(float(v.OffsetX - own->ShiftX), float(v.OffsetY + own->ShiftY));
    engine::Node* const sliding[] = {BatchLable::GetInstance(), dt.GetTileLayer(), m_pNodeLocks.get(),
                                     m_pEffectLayer.get(), dt.GetStringLayer()};
    for (engine::Node* layer : sliding)
        if (layer) layer->setPosition(slide);

    // 3: the tile cache follows the drawn cell. What the cell held before
    // tells whether anything else changed since the last build: others
    // write -1 or 0 into it (the decoding thread too, hence the exchange).
    if (own->DrawCellX != 0 && own->DrawCellY != 0 &&
        (own->DrawCellX != TileCacheX.load(std::memory_order_acquire) ||
         own->DrawCellY != TileCacheY.load(std::memory_order_acquire))) {
        const int lastX = TileCacheX.exchange(own->DrawCellX, std::memory_order_acq_rel);
        const int lastY = TileCacheY.exchange(own->DrawCellY, std::memory_order_acq_rel);
        const bool emptied = dt.EmptyFullTileTextures();
        CacheTileMap(!emptied && m_TileWindow.BuiltAt(lastX, lastY));
        g_Droped = true;
    }
    if (g_Droped && !g_DropedItemList.empty()) {
        g_Droped = false; // set again while an item in view waits for its picture
        DcallDropItem(false);
    }

    // 4
    dt.Begin();
    engine::Node* layer = m_pEffectLayer.get();
    int sx, sy;

    // 5: ground events of types 1 to 4.
    for (auto& e : EventMan.Events())
        if (e->Type >= 1 && e->Type <= 4 && InRange(e->X, e->Y, *own)) {
            v.ScreenPoint(e->X, e->Y, sx, sy);
            e->DrawEvent(layer, sx, sy);
        }

    // Head points of the actors in view, and the actors bucketed by row.
    auto& inView = m_RenderInView;
    inView.clear();
    for (TActor* a : ActorList) {
        if (!InRange(a->CellX, a->CellY, *own)) {
            a->Visible = 0;
            NoteActor(*a);
            continue;
        }
        v.ScreenPoint(a->DrawCellX, a->DrawCellY, sx, sy);
        a->ScreenX = a->ShiftX + sx + 24;
        a->ScreenY = a->ShiftY + sy - 40;
        a->Visible = 1;
        NoteActor(*a);
        inView.push_back(a);
    }
    const int firstRow = v.T - 1, lastRow = v.B + kRowsBelowWindow;
    m_RenderRows.Build(inView, firstRow, lastRow);

    // 6-8: rows, objects first, then the actors standing in the row.
    const bool jmzc = map->MapName() == "jmzc";
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = v.L - 1; c <= v.R + 1; ++c) {
            const TMapCell* cell = map->WindowCell(c, r);
            if (!cell) continue;
            const int n = ObjectNumber(*cell, m_nAnimTick);
            if (n == 0) continue;
            if (cell->AnimFrames & kBlendedObject) {
                int ox = 0, oy = 0;
                TDXTextureSurface* s = GetObjsEx(cell->ObjectLib, n - 1, ox, oy);
                if (!Loaded(s)) continue;
                const int h = s->Height, lib = cell->ObjectLib;
                int y = oy + v.RY(r) - 98 - h;
                if (lib == 1) y = oy + v.RY(r) - 16 - h;
                else if (lib == 12) y = oy + v.RY(r) - 16 - h + (jmzc ? 30 : -80);
                DrawBlend(layer, v.CX(c) - 2 + ox, y, s, 2, nullptr, 0);
            } else {
                TDXTextureSurface* s = GetObjs(cell->ObjectLib, n - 1);
                if (!IsDrawnFrame(s)) continue;
                const int w = s->Width, h = s->Height;
                // These sizes come from the tile cache or are not drawn here.
                if ((w == 48 && h == 32) || (w == 56 && h == 64) || (w == 96 && h == 64)) continue;
                DrawBlend(layer, v.CX(c), v.TileBase + v.RY(r) + 16 - h, s, 3, nullptr, 0);
            }
        }
        for (auto it = m_RenderRows.Begin(r); it != m_RenderRows.End(r); ++it)
            DrawActorInRow(*const_cast<TActor*>(*it), v, layer);
    }

    // 9-10: the own actor, the focused actor and the spell target once more, half transparent.
    if (!(own->StateWord & kStateHidden)) {
        v.ScreenPoint(own->DrawCellX, own->DrawCellY, sx, sy);
        own->DrawChr(layer, sx, sy, true, false);
    }
    for (TActor* again : {g_FocusCret, g_MagicTarget}) {
        if (!again || again == own || !IsValidActor(again) || (again->StateWord & kStateHidden)) continue;
        if (again == g_FocusCret && (again->Dead || (again->Race == 50 && again->Appearance == 54))) continue;
        v.ScreenPoint(again->DrawCellX, again->DrawCellY, sx, sy);
        again->DrawChr(layer, sx, sy, true, false);
    }

    // 11: the glows of ground items.
    if (!g_DropedItemList.empty() && g_boAuto_2 && g_WHairBallImgImages) {
        for (const TDropItem* item : g_DropedItemList) {
            if (!item || item->EffectFrames < 1 || !InRange(item->X, item->Y, *own, 1)) continue;
            int ox = 0, oy = 0;
            TDXTextureSurface* s =
                g_WHairBallImgImages->GetCachedImage(item->EffectStart + m_nAnimTick % item->EffectFrames, &ox, &oy);
            v.ScreenPoint(item->X, item->Y, sx, sy);
            DrawBlend(layer, sx + ox + item->EffectOffsetX, sy + oy + item->EffectOffsetY, s, 2, nullptr, 0);
        }
    }

    // 12: effects.
    if (!g_AutoPut1) {
        for (auto& m : MagicEffList)
            if (m->EffectNumber == 1160 && m->TargetId == 0) m->DrawEff(layer);
        for (auto& f : FlyObjectList)
            if (f->Images && InRange(f->MapX, f->MapY, *own)) f->DrawEff(layer);
    }
    for (auto& e : EventMan.Events())
        if (e->Type >= 5 && InRange(e->X, e->Y, *own)) {
            v.ScreenPoint(e->X, e->Y, sx, sy);
            e->DrawEvent(layer, sx, sy);
        }
    if (!g_AutoPut1) {
        for (TActor* a : inView) DrawActorEffects(*a, v, layer);
        for (auto& m : MagicEffList)
            if (!(m->EffectNumber == 1160 && m->TargetId == 0)) m->DrawEff(layer);
    } else if (own->IsHuman()) {
        // Hiding the effects hides the others': the player still sees the own spell being cast.
        v.ScreenPoint(own->DrawCellX, own->DrawCellY, sx, sy);
        DrawCastingFrame(*own, sx, sy, layer);
    }

    // 14: hit markers and damage numbers stay on their cells as the scene slides.
    for (auto it = EventMan.EffectList.rbegin(); it != EventMan.EffectList.rend(); ++it) {
        TClEvent& e = **it;
        if ((e.Type != 1 && e.Type != 2) || e.Id == 0) continue;
        engine::Node* node = e.Shown;
        if (!node || node->getTag() != e.Id || node->getParent() != layer) {
            FreeEffectNode(node, e.Id);
            e.Id = 0; // its node was freed for another event, or is not on this layer
            continue;
        }
        node->setPosition(float(v.X0 + 48 * (e.X - v.OwnDrawX) + 24),
                          float(HIGHTASYS - (v.Y0 + 32 * (e.Y - v.OwnDrawY)) + 16));
    }

    // 15: the walk-target marker.
    if (g_boAutoWalk && g_AutoPut10) {
        if (g_To1X == 0 && g_To1Y == 0) {
            g_To1X = g_nMouseX;
            g_To1Y = g_nMouseY;
        }
        if (std::abs(g_To1X - own->CellX) <= 14 && std::abs(g_To1Y - own->CellY) <= 9 && g_WUCPrguseImages) {
            TDXTextureSurface* s = g_WUCPrguseImages->GetCachedImage(103 + own->AnimCounter % 7, nullptr, nullptr);
            v.ScreenPoint(g_To1X, g_To1Y, sx, sy);
            DrawBlend(layer, sx - 25, sy - 135, s, 1, nullptr, 0);
        }
    }

    // What the last frame drew and this one did not leaves the layers.
    dt.End();
}

void GameScene::DrawActorInRow(TActor& a, const SceneView& v, engine::Node* layer) {
    TActor* own = g_MySelf;
    int sx, sy;
    v.ScreenPoint(a.DrawCellX, a.DrawCellY, sx, sy);
    if (&a == g_FocusCret && g_WUCPrguseImages) {
        TDXTextureSurface* s = g_WUCPrguseImages->GetCachedImage(51 + own->AnimCounter % 12, nullptr, nullptr);
        DrawBlend(layer, a.ScreenX - 66, a.ScreenY + 20, s, 1, nullptr, 0);
    }
    if (a.StallOpen) a.DrawChrshop(layer, sx, sy);
    if (a.Dead && &a != own) {
        if (!g_boDeathNoShow) a.DrawChr(layer, sx, sy, false, false);
    } else {
        if (g_boAuto_2 && a.Race == 0 && a.IconEffects.On && g_WDiocnImages) {
            for (int i = 0; i < 7; ++i) {
                const TIconEffectEntry& icon = a.IconEffects.Entries[i];
                if (!icon.Shown || icon.FrameCount == 0) continue;
                TDXTextureSurface* s =
                    g_WDiocnImages->GetCachedImage(own->AnimCounter % icon.FrameCount + icon.FirstImage, nullptr, nullptr);
                DrawBlend(layer, a.ScreenX + icon.OffsetX, a.ScreenY + icon.OffsetY, s, 4, nullptr, 0);
            }
        }
        a.DrawChr(layer, sx, sy, false, true);
        if (a.StateWord & kStateShield) a.DrawChrEff(layer, sx, sy, false, 1000, true);
    }
    if (g_boShowHono && a.Race == 0 && a.TitleImage != 0 && g_WDchenghaoImages) {
        const int frame = a.TitleFrames ? a.TitleImage + a.AnimCounter % a.TitleFrames : a.TitleImage - 1;
        TDXTextureSurface* s = g_WDchenghaoImages->GetCachedImage(frame, nullptr, nullptr);
        if (s && s->isLoaded())
            DrawBlend(layer, a.ScreenX - s->Width / 2 - 2, a.ScreenY - s->Height - 40, s, 4, nullptr, 0);
    }
    const bool mine = &a == own;
    if (g_boShowRedHPLable && (mine || (!a.Dead && a.Race != 95)) && g_WUCPrguseImages) {
        TDXTextureSurface* s =
            g_WUCPrguseImages->GetCachedImage(HPBarFrame(a, mine), nullptr, nullptr);
        DrawBlendHPMP(layer, a.ScreenX - 16, a.ScreenY - 16, s, 0, a.ObjectId, nullptr);
    }
}

void GameScene::DrawActorEffects(TActor& a, const SceneView& v, engine::Node* layer) {
    int sx, sy;
    v.ScreenPoint(a.DrawCellX, a.DrawCellY, sx, sy);
    const int wx = (a.DrawCellX - v.L) * 48 + 24, wy = (a.DrawCellY - v.T) * 32 - 16;
    if (a.IsHuman()) {
        DrawCastingFrame(a, sx, sy, layer);
        if (!a.Dead) {
            a.DrawMyShow(layer, sx, sy);
            a.DrawEff(layer, wx, wy);
            a.DrawChrEff(layer, sx, sy, false, 1, true);
        }
    } else if (a.Race == 50) {
        a.DrawEff(layer, sx, sy);
    } else {
        a.DrawEff(layer, wx, wy);
    }
}

// ---- the tile cache

namespace {

// The ground tile of a cell at an even column and row: its key, 0 when it
// has none or it is not packed; `notReady` when its picture is not there yet.
int32_t GroundTileOf(const TMapCell& cell, bool wide, DynamicTexture& dt, bool& notReady) {
    const int n = cell.GroundTile & 0x7FFF;
    if (n == 0) return 0;
    const int lib = wide ? cell.GroundLib : 0;
    if (lib != 0 && lib != 1) return 0;
    TKXBaseImages* images = lib == 0 ? g_WTilesImages : g_WTiles2Images;
    TDXTextureSurface* s = images ? images->GetCachedImage(n - 1, nullptr, nullptr) : nullptr;
    if (!IsDrawnFrame(s) || s->Image->getWidth() != 96 || s->Image->getHeight() != 64) {
        notReady = true;
        return 0;
    }
    const int key = GroundTileKey(lib, n);
    return dt.addGrounTiles(key, 0, s->Image.get()) ? key : 0;
}

// The small tile and the 48 x 32 object of a cell, as GroundTileOf. Objects
// that are not there yet do not count as not ready.
void SmallTilesOf(const TMapCell& cell, bool wide, int animTick, DynamicTexture& dt, TileWindow::Cell& out,
                  bool& notReady) {
    const int n = cell.MiddleTile;
    const int lib = wide ? cell.MiddleLib : 0;
    if (n != 0 && (lib == 0 || lib == 1)) {
        TKXBaseImages* images = lib == 0 ? g_WSmTilesImages : g_WSmTiles2Images;
        TDXTextureSurface* s = images ? images->GetCachedImage(n - 1, nullptr, nullptr) : nullptr;
        if (!IsDrawnFrame(s)) {
            notReady = true;
        } else {
            const int key = SmallTileKey(lib, n);
            if (dt.addGrounTiles(key, 1, s->Image.get())) out.Small = key;
        }
    }
    out.Animated = (cell.AnimFrames & 0x7F) > 0;
    const int obj = ObjectNumber(cell, animTick);
    if (obj == 0) return;
    TDXTextureSurface* s = GetObjs(cell.ObjectLib, obj - 1);
    if (!IsDrawnFrame(s) || s->Image->getWidth() != 48 || s->Image->getHeight() != 32) return;
    const int key = ObjectTileKey(cell.ObjectLib, obj);
    if (dt.addGrounTiles(key, 1, s->Image.get())) out.Object = key;
}

} // namespace

void TileWindow::Start(int c0, int r0, int w, int h, uint32_t generation, bool wide, bool keepLast) {
    lastKept_ = keepLast && now_.complete && now_.w == w && now_.h == h && now_.generation == generation &&
                now_.wide == wide;
    last_ = now_;
    cells_.swap(lastCells_);
    now_ = Frame{c0, r0, w, h, generation, wide, false, 0, 0};
    taken_ = 0;
    c0_ = c0;
    r0_ = r0;
    w_ = w;
    cells_.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), Cell{});
}

void TileWindow::Finish(bool complete, int ownX, int ownY) {
    now_.complete = complete;
    now_.ownX = ownX;
    now_.ownY = ownY;
    lastKept_ = false;
}

void GameScene::CacheTileMap(bool afterStep) {
    TMap* map = m_pMap.get();
    if (!map || !m_pDynamicTexture) return;
    DynamicTexture& dt = *m_pDynamicTexture;
    m_TileCache.clear();
    const SceneView v = CurrentView();
    const bool wide = map->CellSize() == 14;
    bool notReady = false;
    // A cell the last build saw is found as it was then when neither the map
    // window (TMap::WindowGeneration) nor the frames (they invalidate the
    // cached cell when they arrive) changed since; only the frame of an
    // animated object follows the clock.
    TileWindow& cells = m_TileWindow;
    const int c0 = v.L - 1, c1 = v.R + 1, r0 = v.T - 1, r1 = v.B + 1;
    cells.Start(c0, r0, c1 - c0 + 1, r1 - r0 + 1, map->WindowGeneration(), wide, afterStep);

    // Ground tiles, at even map columns and rows.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            if ((c & 1) || (r & 1)) continue;
            TileWindow::Cell& out = cells.At(c, r);
            if (const TileWindow::Cell* seen = cells.Last(c, r)) {
                out.Ground = seen->Ground;
            } else {
                const TMapCell* cell = map->WindowCell(c, r);
                if (!cell) continue;
                out.Ground = GroundTileOf(*cell, wide, dt, notReady);
            }
            if (out.Ground) m_TileCache.push_back({out.Ground, 0, 1, float(v.CX(c)), float(v.TileBase + v.RY(r) + 48)});
        }

    // Small tiles and 48 x 32 objects of every cell.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            TileWindow::Cell& out = cells.At(c, r);
            const TileWindow::Cell* seen = cells.Last(c, r);
            if (seen && !seen->Animated) {
                out.Small = seen->Small;
                out.Object = seen->Object;
            } else {
                const TMapCell* cell = map->WindowCell(c, r);
                if (!cell) continue;
                SmallTilesOf(*cell, wide, m_nAnimTick, dt, out, notReady);
            }
            if (out.Small) m_TileCache.push_back({out.Small, 1, 2, float(v.CX(c)), float(v.TileBase + v.RY(r) - 16)});
            if (out.Object)
                m_TileCache.push_back({out.Object, 1, 3, float(v.CX(c)), float(v.TileBase + v.RY(r) + 16)});
        }

    cells.Finish(!notReady, v.OwnDrawX, v.OwnDrawY);
    if (notReady) TileCacheX.store(-1, std::memory_order_release);
    TilePlacementPending = true;
}

void GameScene::renderTiles() {
    if (!m_pDynamicTexture) return;
    DynamicTexture& dt = *m_pDynamicTexture;
    // Each drawing layer hands out its own sprites in the order of the
    // records, so that a placement keeps the tile layer's order.
    size_t placed[DynamicTexture::kTileLayers + 1] = {};
    for (const TCachedTile& t : m_TileCache) {
        if (t.TileLayer < 1 || t.TileLayer > DynamicTexture::kTileLayers) continue;
        size_t& next = placed[t.TileLayer];
        if (engine::Sprite* s = dt.PlaceTile(t.TileLayer, next, t.TileKey, t.TileTexture)) {
            s->setPosition(t.TileX, float(HIGHTASYS) - t.TileY);
            ++next;
        }
    }
    for (int layer = 1; layer <= DynamicTexture::kTileLayers; ++layer) dt.HideTiles(layer, placed[layer]);
    TilePlacementPending = false;
}

void GameScene::RenderBoundBox() {
    if (!m_pBoundBoxNode) {
        m_pBoundBoxNode = engine::DrawNode::create();
        m_pBoundBoxNode->setLineWidth(2);
        m_pBoundBoxNode->setGlobalZOrder(100);
        addChild(m_pBoundBoxNode.get());
    }
    engine::DrawNode* box = m_pBoundBoxNode.get();
    box->clear();
    // Scaled and moved exactly as the map content layer.
    box->setContentSize(m_pContentLayer->getContentSize());
    box->setAnchorPoint(m_pContentLayer->getAnchorPoint());
    box->setIgnoreAnchorPointForPosition(m_pContentLayer->isIgnoreAnchorPointForPosition());
    box->setScale(m_pContentLayer->getScaleX(), m_pContentLayer->getScaleY());
    box->setPosition(m_pContentLayer->getPosition());
    for (const TActor* a : ActorList) {
        if (a == g_MySelf || a->Dead || !a->Visible) continue;
        const engine::Vec2 corner(float(a->ScreenX - 135), float(HIGHTASYS - (a->ScreenY + 64)));
        box->drawRect(corner, corner + engine::Vec2(70, 90), engine::Color4B(0, 255, 0, 255));
    }
}
