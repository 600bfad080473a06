#pragma once
// The play layer: current while the scene type is play. Created once at
// start-up and reused for every game.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "scene/ActorIndex.h"
#include "scene/TMap.h"
#include "scene/MagicEffects.h"
#include "scene/UiPictureCache.h"
#include "scene/StringList.h"
#include "scene/SceneRender.h"
#include "scene/SceneTexts.h"

class DynamicTexture;
class MainUILayer;
class TActor;
class JoyStick;

// Wall-clock time stamp of the current play frame (ms).
extern int64_t g_RunTime;

class GameScene : public engine::Layer {
public:
    GameScene();
    ~GameScene() override;

    virtual bool init();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // One-time set-up when a game is about to start; later calls do nothing.
    void GameInitialize();
    bool IsGameInitialized() const { return m_pDynamicTexture != nullptr; }

    // Frames arrived (mask of PskFrameDownloader::ReadyMask): map frames
    // force the tile cache to be built again.
    void OnFrameReady(int mask);

    // A file arrived by download: 0 invalidates the tile cache (with an own
    // actor), 1 refreshes the character and bag windows.
    void M_maps(int what);

    // Switches the grey death look of the whole scene.
    void SetSceneGray(bool on);

    // ---- the frame loop (scene/GameScene.cpp)
    // Hands every queued server message to the dispatch.
    static void ProcessNetWorkMessage();
    // The play step: clocks with the keep-alive, actors, actions, effects.
    void PlayScene_optimize(float dt);
    // Deletes removed actors more than 60 s after their removal.
    static void FreeActorList();
    // Loads the current map's window and grid again (its file has arrived):
    // around the own actor, or before the logon around the cell the map was
    // entered at.
    void RefreshMap();
    void RefreshMainUI();
    // Scales the content layer about the view's centre and sets the view's
    // half extent in cells (g_ScaleW, g_ScaleH).
    void SetGameLayerScale(float scale);
    // The animation tick counter (0 to 100000), read by the renderers.
    int m_nAnimTick = 0;
    float m_fAnimAccum = 0, m_fStepAccum = 0;
    int64_t m_nKeepAliveTicks = 0;
    // The most 0.1 s ticks one frame makes up for: one keep-alive period.
    static constexpr int kMaxTicksPerFrame = 300;
    int64_t m_nLastHudUpdate = 0;

    // ---- the actor list and the actor/map receiver (scene/ActorList.cpp)
    // Applies one actor or map message: creates, changes or removes actors,
    // makes the own actor at logon, switches maps. Bits 0-7 of dirWord are
    // the direction, bits 8-15 the light.
    void SendMsg(int code, int id, int x, int y, int dirWord, int featureArg, int stateArg, int featureExArg,
                 std::string text, int extra);
    // The actor with that id, created (by race) when missing.
    TActor* NewActor(int id, uint16_t x, uint16_t y, uint16_t dir, int feature, int state, int featureEx);
    // The first living, shown, cell-blocking actor on (x, y), or null.
    TActor* FindActorXY(int x, int y);
    // The pointer is an actor of the list.
    bool IsValidActor(const TActor* actor) const;
    bool BsValidActor(TActor* actor);
    // Removal: the actors go to g_FreeActorList, deleted 60 s later.
    void DelActor(TActor* actor);
    void DeleteActor(int id);
    void CleanObjects();
    void CleanAllObjects();
    // Forgets ground items out of range (all: every one).
    void ClearDropItem(bool all);
    void DcallDropItem(bool hideAll);
    // The actors in draw order; changed only through the operations above.
    std::vector<TActor*> ActorList;
    // Counts the changes of the list that a path search sees: an actor added,
    // removed or put elsewhere in the list, or one whose cell or blocking
    // fields (Visible, Blocking, Dead, Race) changed. The actor step and the
    // renderer note those fields of every actor each frame (NoteActor).
    uint64_t ActorChanges() const { return m_nActorChanges; }
    void ActorsChanged() { ++m_nActorChanges; }
    void NoteActor(TActor& actor);
    // The current map; null before the first map message.
    TMap* GetMap() const { return m_pMap.get(); }
    // Map files asked of the download layer and neither arrived nor failed since.
    std::vector<std::string> m_RequestedMaps;
    // Map entered (51) or changed (634): the map named `name` around (x, y).
    void EnterMap(int code, int x, int y, const std::string& name);
    // The download of a map file failed: the map may be asked for again.
    // While the player stands on it, it is asked for again after 1 s, then
    // after pauses that double up to 60 s.
    void MapDownloadFailed(const std::string& name);
    // The file of map `name` has arrived: the current map is loaded again.
    void MapFileArrived(const std::string& name);
    static constexpr int64_t kMapRetryFirstMs = 1000, kMapRetryLastMs = 60000;

    // ---- movement, collision and doors (scene/ActorMovement.cpp)
    bool CrashMan(int x, int y);
    bool CrashManEx(int x, int y);
    bool CanWalkEx(int x, int y);
    bool NewCanWalkEx(int x, int y);
    bool NewCrashManEx(int x, int y);
    // Clears, in walkable[row * width + column] for the cells [left, left +
    // width) x [top, top + height), every cell NewCrashManEx answers true for.
    void ClearRunBlockers(int left, int top, int width, int height, uint8_t* walkable) const;
    // The per-frame actor step.
    void RendActorMove(bool stepFrame);
    void updateActorMove(float dt);

    // ---- what the actors ask of the play layer
    // The actor with that object id, or null.
    TActor* FindActor(int id);
    // The cell can be walked on (flag 0: by the map, and no other blocking actor on screen stands there).
    bool CanWalk(int x, int y, int flag);
    // The cell next to (x, y) toward (tx, ty) and (tx, ty) itself can both be walked on.
    bool CanRun(int x, int y, int tx, int ty, int flag);
    // Moves a dead actor before the living ones; and within the list by draw level.
    void ActorDied(TActor* actor);
    void SetActorDrawLevel(TActor* actor, int level);
    // The screen point of a map cell relative to the own actor.
    void ScreenXYfromMCXY(int x, int y, int& sx, int& sy);
    // The tiles of the loaded map's cell (x, y): ground, middle and object
    // tile (flag bit 15 cleared) and object library; false outside the map.
    bool GetCellTiles(int x, int y, int& ground, int& middle, int& object, int& objectLib);

    // ---- magic and projectile effects (owned; each deleted when its Run answers false)
    MagicEffectList MagicEffList{"magic effects"};
    MagicEffectList FlyObjectList{"projectiles"};
    // Builds at most one magic effect from cell (x, y) to cell (targetX, targetY);
    // `flying` as the caller chooses its sound by it.
    void NewMagic(TActor* caster, int magicId, int effectNumber, int x, int y, int targetX, int targetY,
                  int targetId, TMagicType type, bool flag, int value, bool& flying);
    // Builds a projectile from cell (x, y) to cell (targetX, targetY) (never null).
    TMagicEff* NewFlyObject(TActor* caster, int x, int y, int targetX, int targetY, int targetId,
                            TMagicType type);
    // One upkeep pass over both effect lists, then the ground events (once per play step).
    void updateMagicEffect();
    // Deletes every effect and projectile and hands back the effect and text nodes.
    void CleanMagci();
    // Removes the ground events far from the own actor.
    void clearEvent();
    // A skill button press (150-154 built-in actions, else a magic number)
    // and the auto-cast press of auto-play (scene/SpellCast.cpp).
    void SkillAttack(int id);
    void SkillAttackUP(int id);

    engine::Layer* GetContentLayer() const { return m_pContentLayer.get(); }
    engine::Layer* GetEffectLayer() const { return m_pEffectLayer.get(); }
    engine::Layer* GetNodeLocks() const { return m_pNodeLocks.get(); }

    // ---- the windows' picture cache (scene/UiPictureCache.cpp)
    // A new sprite on the shared picture texture: the file `name` when it is
    // not empty, else `image` under `key`; "default.png" when it cannot be had.
    engine::RefPtr<engine::Sprite> GetUiTexture(const std::string& name, unsigned key, engine::Image* image);
    // The picture's rectangle of UiTexture(), or null when it cannot be had.
    const engine::Rect* GetUiTextureRect(const std::string& name, unsigned key, engine::Image* image);
    engine::Texture2D* UiTexture() const { return m_UiPictures.Texture(); }
    UiPictureCache m_UiPictures;

    // ---- scene drawing and texts (scene/SceneRender.cpp, scene/SceneTexts.cpp)
    // Makes the batched label and adds it and the scene-text layer to the
    // content layer, after the effect layer; part of GameInitialize.
    void InitSceneDrawing();
    // A GBK text of the scene-text layer under `key` at top-down (x, y), in a
    // palette colour, at z-order z; (0, 0) hides it (see scene/StringList.h).
    void setStringList(const std::string& text, int x, int y, int colour, const std::string& key, int z, int mode);
    StringList m_StringList;
    // The frame's drawing: map window, tile cache, objects and actors row by
    // row with their bars, ground events, effects and the walk marker.
    void renderTileMap();
    // Rebuilds the tile cache for the current window (sets TilePlacementPending).
    // `afterStep`: nothing changed since the last complete build but the own
    // drawn cell, so the cells that stay in view are taken from that build.
    void CacheTileMap(bool afterStep = false);
    // The map window follows the own actor (the first step of renderTileMap).
    void UpdateMapPos();
    // Places the cached tiles; the play step calls it after renderTileMap
    // while TilePlacementPending is set.
    void renderTiles();
    // The frame's texts over the world, after renderTiles.
    void renderText();
    SceneView CurrentView() const;
    void DrawActorInRow(TActor& actor, const SceneView& view, engine::Node* layer);
    void DrawActorEffects(TActor& actor, const SceneView& view, engine::Node* layer);
    std::vector<TCachedTile> m_TileCache;
    TileWindow m_TileWindow; // what the last tile-cache build found per cell
    std::vector<TActor*> m_RenderInView; // per-frame scratch: the actors in view range
    ActorRows m_RenderRows;              // per-frame scratch: those actors by drawing row
    TDrawScreen m_DrawScreen;
    // Outlines the living actors in view other than the own one (a debugging aid).
    void RenderBoundBox();
    engine::RefPtr<engine::DrawNode> m_pBoundBoxNode;

    // ---- player control: touches and the joystick (scene/PlayerTouch.cpp),
    // attacks and targets (scene/Targeting.cpp), walks to a cell (scene/AutoWalk.cpp)
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // Creates the three joystick objects (once) and takes the play screen's touches.
    void InitJoySticks();
    // The joystick step, first in every play step.
    void UpdateRockerPos();
    // true: the run and walk sticks; false: the single stick.
    void m_yaogan(bool twoSticks);
    // The single stick's knob shows the walk/run choice.
    void Cleanapk();
    // 2 shows the sticks of the current mode, any other value hides them.
    void Cleanapkyc(int state);
    // The map cell under a touch point (design coordinates, origin bottom-left).
    void CXYfromMouseXY(int x, int y, int& cx, int& cy);
    // The actor drawn under a touch point, or null.
    TActor* GetPtInActor(engine::Vec2 point);
    // A closed door at (x, y) is asked to open: true when the door is closed
    // (asked now, or asked less than kDoorAskPauseMs ago and not asked again).
    bool CheckDoorAction(int x, int y);
    static constexpr int64_t kDoorAskPauseMs = 500;
    int m_nDoorAsked = 0; // the door number asked last, 0 for none
    int64_t m_dwDoorAskedTick = 0;
    // Plans a path from the own cell and starts walking it.
    bool StartFindMap(int x, int y);
    // The pick-up button: picks up what lies under the player (at most once
    // in 200 ms) and, without auto-battle, walks on to the next item
    // (scene/AutoPlay.cpp).
    void UpdateAutoPickUp();
    int64_t LastPickUpSweepTick = 0;
    void NormalAttack();
    TActor* GetRecentTarget();
    TActor* SwitchRecentTarget(bool monsters);
    void StartAutoDig();
    void DoButchSkill();
    bool IsMineWeapon();
    TActor* ButchAnimal(int x, int y);
    // Single, run and walk stick (children of this layer); the stick a drag belongs to.
    JoyStick* m_pJoyStick[3] = {};
    int m_nActiveStick = 0;
    // Actors already offered by SwitchRecentTarget.
    std::unordered_set<int32_t> CycledMonsterIds, CycledPlayerIds;
    int64_t LastFindMapTick = 0;
    int32_t LastFindMapX = 0, LastFindMapY = 0;

    // The HUD layer; null until the HUD is built.
    MainUILayer* m_pMainUILayer = nullptr;
    // The texture-atlas manager, created by the first GameInitialize.
    DynamicTexture* m_pDynamicTexture = nullptr;

    // Map cell for which the tile cache was last built; -1 or 0 written by
    // others forces a rebuild (the picture decoder writes from its thread).
    std::atomic<int32_t> TileCacheX{-1};
    std::atomic<int32_t> TileCacheY{-1};
    // Place every cached tile sprite again after the next render.
    bool TilePlacementPending = false;

private:
    engine::Size m_VisibleSize;
    int m_nHalfCellsX = 26, m_nHalfCellsY = 23; // view half-extent in cells
    int m_nUiTextureSide = 4096;                  // side of the shared UI-picture texture
    engine::RefPtr<engine::Layer> m_pContentLayer;
    engine::RefPtr<engine::Layer> m_pNodeLocks;   // ground-item sprites
    engine::RefPtr<engine::Layer> m_pEffectLayer; // events, effect nodes, magic
    std::unique_ptr<TMap> m_pMap;
    ActorIndex m_ActorIndex;           // id -> first actor of ActorList
    uint64_t m_nActorChanges = 0;
    std::vector<TActor*> m_StepActors; // the actor step's copy of the list
    // The clocks of the play step; true on a move-step frame.
    bool AdvanceClocks(float dt);
    void removeFromList(TActor* actor);
    bool mapAllows(int x, int y) const;
    void freeLabels(int id);
    // Loads the window and the grid of map `name` around (x, y); false for a
    // refused file, which leaves the previous map in place.
    bool LoadMapAround(const std::string& name, int x, int y);
    // Asks the download layer for a map file that is missing and not asked for.
    void AskForMissingMap(const std::string& name);
    void ForgetAskedMap(const std::string& name);
    // Asks again for the missing file of the current map once its pause is over.
    void RetryMapDownload();
    int m_nMapCellX = 0, m_nMapCellY = 0; // the cell the current map was entered at
    std::string m_sMapRetryName;          // the map to ask for again, "" when none
    int64_t m_nMapRetryAt = 0;
    int64_t m_nMapRetryPauseMs = kMapRetryFirstMs;
};
