// The play layer's actor list and its receiver of actor and map messages.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "actors/Actor.h"
#include "actors/ActorFactory.h"
#include "actors/ClEvent.h"
#include "actors/FeatureWord.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "frontend/LoadingScene.h"
#include "hud/MainUIExpProgress.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "hud/MainUILayer.h"
#include "messages/GroundItems.h"
#include "net/GameRequests.h"
#include "scene/AbilityFields.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"
#include "scene/GameScene.h"
#include "scene/PathFind.h"
#include "scene/SceneRender.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneTexts.h"
#include "ui/UIManagerEx.h"

namespace {

void stampRemoved(TActor* actor) {
    actor->RemovedTick = engine::nowMs();
    // A removal time of 0 reads as "in the list".
    if (actor->RemovedTick == 0) actor->RemovedTick = 1;
}

// The ground-item pictures are all hidden and their nodes free for reuse.
void hideGroundItemNodes(engine::Layer* layer) {
    if (!layer) return;
    for (engine::Node* node : layer->getChildren()) {
        // Tag 1 marks a free sprite. This file hides a sprite whenever it sets that tag, so one
        // that has it needs no work here.
        if (node->getTag() == 1) continue;
        node->setVisible(false);
        node->setTag(1);
    }
}

uint64_t featureWord(int feature) {
    // Going through uint32_t keeps the sign bit from spreading into the upper half: a feature of
    // -1 becomes 0x00000000FFFFFFFF, not 64 set bits.
    return static_cast<uint32_t>(feature);
}

} // namespace

TActor* GameScene::FindActor(int id) {
    return m_ActorIndex.Find(id);
}

// The actor's id is read before the list is searched, so the pointer must still refer to an
// existing object. An actor moved to g_FreeActorList but not yet destroyed qualifies and gives
// false.
bool GameScene::IsValidActor(const TActor* actor) const {
    if (!actor) return false;
    TActor* found = m_ActorIndex.Find(actor->ObjectId);
    if (found == actor) return true;
    // Another actor of the same id may come first.
    return found && std::find(ActorList.begin(), ActorList.end(), actor) != ActorList.end();
}

TActor* GameScene::FindActorXY(int x, int y) {
    for (TActor* a : ActorList)
        if (a->CellX == x && a->CellY == y && !a->Dead && a->Visible && a->Blocking) return a;
    return nullptr;
}

bool GameScene::BsValidActor(TActor*) {
    if (!g_FocusCret) return false;
    switch (g_FocusCret->Race) {
    case 0: case 1: case 12: case 50: case 150: case 255:
        return g_boNoShift || g_FocusCret->NameColor == 69;
    default:
        return true;
    }
}

TActor* GameScene::NewActor(int id, uint16_t x, uint16_t y, uint16_t dir, int feature, int state, int featureEx) {
    // A known id only gets its new cell: direction, feature, state and the other arguments are
    // ignored, so a caller that wants them applied must do it itself.
    if (TActor* known = FindActor(id)) {
        known->CellX = known->DrawCellX = x;
        known->CellY = known->DrawCellY = y;
        NoteActor(*known);
        return known;
    }
    const uint8_t race = static_cast<uint8_t>(RACEfeature(feature));
    TActor* actor = NewActorOfRace(race);
    actor->Race = race;
    actor->Dir = static_cast<uint8_t>(dir);
    actor->Feature = feature;
    actor->ObjectId = id;
    actor->CellX = actor->DrawCellX = x;
    actor->CellY = actor->DrawCellY = y;
    actor->FeatureJob = featureEx;
    actor->Job = static_cast<uint8_t>(HUMJob(featureEx));
    actor->Fushen = static_cast<uint8_t>(fushenfeature(featureEx));
    actor->Hidden = static_cast<uint8_t>(Hidefeature(featureEx));
    const int hair = HAIRfeature(feature) & 0xFF;
    // From 100 up the last decimal digit is split off: 123 gives Hair 12 and HairVariant 3. Below
    // 100 both fields take the whole value, so 45 gives 45 and 45.
    if (hair >= 100) {
        actor->Hair = static_cast<uint8_t>(hair / 10);
        actor->HairVariant = static_cast<uint8_t>(hair % 10);
    } else {
        actor->Hair = actor->HairVariant = static_cast<uint8_t>(hair);
    }
    actor->Appearance = static_cast<uint16_t>(APPRfeature(feature));
    actor->Sex = (race == 0 || race == 1 || race == 150) ? static_cast<uint8_t>(GendeRfeature(featureEx)) : 0;
    // Dress and Weapon hold two numbers per shape, one for each sex: shape 5 gives 10 for Sex 0
    // and 11 for Sex 1. Sex must therefore be set first; races other than 0, 1 and 150 get the
    // even number.
    actor->Dress = static_cast<uint16_t>(2 * (DRESSfeature(feature) & 0xFF) + actor->Sex);
    actor->Weapon = static_cast<uint16_t>(2 * (WEAPONfeature(feature) & 0xFF) + actor->Sex);
    actor->StateWord = state;
    actor->RemovedTick = 0;
    // The list and the index change together, and the actor must really go to the front, because
    // InsertedAtFront makes it the first of its id without looking at the list.
    ActorList.insert(ActorList.begin(), actor);
    m_ActorIndex.InsertedAtFront(actor);
    NoteActor(*actor);
    // NoteActor reports only a difference from the values it noted last, so the new list entry is
    // reported here in its own right.
    ActorsChanged();
    return actor;
}

void GameScene::NoteActor(TActor& a) {
    // The four values are packed into one word so that a single comparison finds a change in any
    // of them. Visible 1, Blocking 1, Dead 0 and Race 50 give 0x32000101.
    const uint32_t blocking = uint32_t(a.Visible) | uint32_t(a.Blocking) << 8 | uint32_t(a.Dead) << 16 |
                              uint32_t(a.Race) << 24;
    if (a.NotedCellX == a.CellX && a.NotedCellY == a.CellY && a.NotedBlocking == blocking) return;
    a.NotedCellX = a.CellX;
    a.NotedCellY = a.CellY;
    a.NotedBlocking = blocking;
    ActorsChanged();
}

void GameScene::removeFromList(TActor* actor) {
    auto it = std::find(ActorList.begin(), ActorList.end(), actor);
    if (it == ActorList.end()) return;
    ActorList.erase(it);
    // The index is told after the erase because it may walk the list for the next actor with this
    // id, and must not find the one leaving.
    m_ActorIndex.Erased(actor, ActorList);
    ActorsChanged();
}

void GameScene::freeLabels(int id) {
    // The scene-text labels of an actor: its id, "hp", "sh" and "sy" + id.
    const std::string name = std::to_string(id);
    for (const std::string& key : {name, "hp" + name, "sh" + name, "sy" + name})
        setStringList("", 0, 0, 0, key, 0, 0);
}

// Acts only on an actor still in the list, so a repeated call cannot put it into g_FreeActorList
// twice. Global pointers to the actor are left to the caller; DeleteActor and CleanObjects clear
// the target, focus and magic ones themselves.
void GameScene::DelActor(TActor* actor) {
    if (!actor || std::find(ActorList.begin(), ActorList.end(), actor) == ActorList.end()) return;
    freeLabels(actor->ObjectId);
    stampRemoved(actor);
    g_FreeActorList.push_back(actor);
    removeFromList(actor);
}

void GameScene::DeleteActor(int id) {
    // The matches are collected first because removeFromList erases from ActorList, which would
    // invalidate the iterators of this loop. Collecting from the back also spares the index its
    // walks: of three actors with the id, the two later ones go while the first stays valid, and
    // the last removal drops the entry.
    std::vector<TActor*> removed;
    for (auto it = ActorList.rbegin(); it != ActorList.rend(); ++it) {
        TActor* a = *it;
        if (a->ObjectId != id) continue;
        if (g_TargetCret == a) g_TargetCret = nullptr;
        if (g_FocusCret == a) g_FocusCret = nullptr;
        if (g_MagicTarget == a) g_MagicTarget = nullptr;
        stampRemoved(a);
        removed.push_back(a);
    }
    for (TActor* a : removed) {
        g_FreeActorList.push_back(a);
        removeFromList(a);
    }
    freeLabels(id);
}

void GameScene::CleanObjects() {
    std::vector<TActor*> kept;
    for (TActor* a : ActorList) {
        if (a == g_MySelf) {
            kept.push_back(a);
            continue;
        }
        freeLabels(a->ObjectId);
        stampRemoved(a);
        g_FreeActorList.push_back(a);
    }
    ActorList.swap(kept);
    ActorsChanged();
    m_ActorIndex.Clear();
    // InsertedAtFront takes each actor for the new front, so the list is fed from back to front;
    // the frontmost actor of an id is then the one the index ends up with.
    for (auto it = ActorList.rbegin(); it != ActorList.rend(); ++it) m_ActorIndex.InsertedAtFront(*it);
    g_TargetCret = g_FocusCret = g_MagicTarget = g_MagicLockActor = nullptr;
    // The texts of the own actor go too (the next frame shows them again),
    // and those of no actor: ground items, notes.
    if (g_MySelf && m_StringList.LabelCount() > 1) m_StringList.FreeAllBut(std::to_string(g_MySelf->DisplayRace));
}

void GameScene::CleanAllObjects() {
    ClearDropItem(true);
    hideGroundItemNodes(m_pNodeLocks.get());
    for (TActor* a : ActorList) {
        freeLabels(a->ObjectId);
        stampRemoved(a);
        g_FreeActorList.push_back(a);
    }
    ActorList.clear();
    ActorsChanged();
    m_ActorIndex.Clear();
    // Unlike in CleanObjects the own actor has gone to g_FreeActorList too, so the pointer is
    // dropped. It stays null until message 50 sets it again, and DcallDropItem places nothing
    // meanwhile.
    g_MySelf = nullptr;
    g_boAutoDig = false;
    g_TargetCret = g_FocusCret = g_MagicTarget = g_MagicLockActor = nullptr;
    if (m_pEffectLayer) m_pEffectLayer->removeAllChildren();
}

void GameScene::ClearDropItem(bool all) {
    // Runs every frame: the kept items close up in place, nothing is allocated.
    size_t kept = 0;
    for (TDropItem* item : g_DropedItemList) {
        if (!item) continue;
        const bool near =
            g_MySelf && (std::abs(item->X - g_MySelf->CellX) < 16 || std::abs(item->Y - g_MySelf->CellY) < 16);
        if (!all && near) {
            // The write position never passes the read position, so this overwrites only entries
            // already looked at. Null entries are not copied and vanish with the resize, which has
            // to wait until the loop is done with its iterators.
            g_DropedItemList[kept++] = item;
            continue;
        }
        if (m_pNodeLocks) {
            if (engine::Node* node = m_pNodeLocks->getChildByTag(item->Id)) {
                node->setVisible(false);
                node->setTag(1);
            }
        }
        setStringList("", 0, 0, 0, GroundItemTextKey(item->Id), 0, 0);
        // The list owns its items. The id is needed to release the sprite and the text, so the
        // item is deleted last.
        delete item;
    }
    g_DropedItemList.resize(kept);
}

namespace {

// The ground-item layer's sprites by tag, looked up once for a pass over the
// ground items rather than in the layer once per item: the first child with
// a tag, as getChildByTag finds it. A tag two sprites share is looked up in
// the layer; the pass tells what it changes (Forget, Learn).
class DropNodes {
public:
    void Build(engine::Node* layer) {
        layer_ = layer;
        byTag_.clear();
        if (!layer) return;
        // The pairs are sorted by tag alone, and std::sort does not keep the child order among
        // equal tags. That is why Find goes back to the layer when a tag occurs twice.
        for (const auto& child : layer->getChildren()) byTag_.emplace_back(child->getTag(), child.get());
        std::sort(byTag_.begin(), byTag_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    engine::Node* Find(int tag) const {
        if (!layer_) return nullptr;
        auto it = At(tag);
        if (it == byTag_.end() || it->first != tag) return nullptr;
        if (it + 1 != byTag_.end() && (it + 1)->first == tag) return layer_->getChildByTag(tag);
        if (it->second && it->second->getTag() != tag) return layer_->getChildByTag(tag); // retagged since
        return it->second; // null once forgotten
    }
    // The sprite found for the tag was given another one.
    void Forget(int tag) {
        // A tag held by two entries is left alone: Find asks the layer for it anyway, and the
        // layer no longer reports the sprite that was given another tag.
        auto it = At(tag);
        if (it != byTag_.end() && it->first == tag && (it + 1 == byTag_.end() || (it + 1)->first != tag))
            it->second = nullptr;
    }
    // A sprite may have been given the tag (or added with it).
    void Learn(int tag) {
        if (!layer_) return;
        engine::Node* node = layer_->getChildByTag(tag);
        auto it = At(tag);
        if (it != byTag_.end() && it->first == tag) {
            if (it + 1 == byTag_.end() || (it + 1)->first != tag) it->second = node;
        } else if (node) {
            // Inserting at the lower bound keeps the pairs sorted, which the binary search in At
            // relies on.
            byTag_.insert(it, {tag, node});
        }
    }

private:
    std::vector<std::pair<int, engine::Node*>>::iterator At(int tag) {
        return std::lower_bound(byTag_.begin(), byTag_.end(), tag,
                                [](const auto& entry, int t) { return entry.first < t; });
    }
    std::vector<std::pair<int, engine::Node*>>::const_iterator At(int tag) const {
        return std::lower_bound(byTag_.begin(), byTag_.end(), tag,
                                [](const auto& entry, int t) { return entry.first < t; });
    }
    engine::Node* layer_ = nullptr;
    // The pointers are borrowed from the layer's children and hold only for one pass; Build must
    // run again before the next, since sprites may have come or gone.
    std::vector<std::pair<int, engine::Node*>> byTag_;
};

} // namespace

// Each item's sprite is found by using the item id as its tag. An item out of range gives its
// sprite back, one without a loaded picture waits, one with a sprite is only moved, and the rest
// are drawn anew and made known to the lookup.
void GameScene::DcallDropItem(bool hideAll) {
    if (hideAll) {
        hideGroundItemNodes(m_pNodeLocks.get());
        return;
    }
    if (!g_MySelf) return;
    static DropNodes nodes; // main thread only; kept for its storage
    nodes.Build(m_pNodeLocks.get());
    // At the cell, seen from the own actor's drawn cell.
    const SceneView view = CurrentView();
    bool waiting = false;
    for (TDropItem* item : g_DropedItemList) {
        if (!item) continue;
        // The limits are inclusive: an item exactly g_ScaleW columns away is still placed, one
        // column further is not. Rows reach one cell beyond g_ScaleH.
        if (std::abs(g_MySelf->CellX - item->X) > g_ScaleW || std::abs(g_MySelf->CellY - item->Y) > g_ScaleH + 1) {
            if (engine::Node* node = nodes.Find(item->Id)) {
                node->setVisible(false);
                node->setTag(1);
                nodes.Forget(item->Id);
            }
            item->Drawn = false;
            continue;
        }
        TDXTextureSurface* picture = GetDntateImg(item->Looks);
        item->Drawn = picture && picture->isLoaded();
        if (!item->Drawn) {
            waiting = true;
            continue;
        }
        // A cell is 48 by 32 pixels. An item three cells right of the own actor and two above
        // lands at X0 + 144, Y0 - 64, and its name is anchored half a cell further right, at X0 +
        // 168.
        item->DrawX = view.X0 + (item->X - g_MySelf->DrawCellX) * 48;
        item->DrawY = view.Y0 + (item->Y - g_MySelf->DrawCellY) * 32;
        item->NameX = item->DrawX + 24;
        item->NameY = item->DrawY;
        // Half the picture's width is taken from half a cell: a picture 40 wide and 20 high gives
        // offsets 4 and 26, one 48 wide gives an x offset of 0.
        const int xOffset = 24 - picture->Width / 2, yOffset = picture->Height / 2 + 16;
        if (engine::Node* shown = m_pDynamicTexture ? nodes.Find(item->Id) : nullptr) {
            MoveDrop(shown, item->DrawX, item->DrawY, xOffset, yOffset);
            continue;
        }
        DrawDrop(m_pNodeLocks.get(), item->DrawX, item->DrawY, picture, static_cast<unsigned>(picture->TextureKey),
                 item->Id, xOffset, yOffset);
        nodes.Learn(item->Id);
    }
    // A picture still on its way (a library being downloaded, a frame being
    // decoded) is asked for again next frame: no later announcement or view
    // move may come to place it.
    if (waiting) g_Droped = true;
}

// Works in three stages. Messages that need no existing actor are settled first; then the actor is
// looked up, or made for the codes that may introduce one; last, plain state changes are stored
// and return, while the rest is passed on to the actor's own SendMsg.
void GameScene::SendMsg(int code, int id, int x, int y, int dirWord, int featureArg, int stateArg, int featureExArg,
                        std::string text, int extra) {
    // The low byte is the direction and the next one the light radius: 0x0503 means direction 3
    // and light 5.
    const uint8_t dir = static_cast<uint8_t>(dirWord & 0xFF);
    const int light = (dirWord >> 8) & 0xFF;
    switch (code) {
    case 65037:
        return;
    case 29: {
        TActor* a = FindActor(id);
        // An actor that removes itself after its action or changes face is left to do so.
        if (a && (a->DeleteAfterAction || a->ChangeFaceId != 0)) return;
        DeleteActor(id);
        return;
    }
    case 50: {
        TActor* own = FindActor(id);
        // Only a newly made actor takes the light and the appearance from this message; one
        // already in the list becomes g_MySelf as it is.
        if (!own) {
            own = NewActor(id, static_cast<uint16_t>(x), static_cast<uint16_t>(y), dir, featureArg, stateArg,
                           featureExArg);
            own->LightRadius = light;
            own->SendMsg(10, x, y, dir, featureWord(featureArg), stateArg, featureExArg, "", 0);
        }
        g_MySelf = own;
        g_boAutoDig = false;
        if (g_cachedAbility.Pending == 1) {
            TAbilityRecord ability;
            // The length is that of the cached array, so the array must not be larger than
            // TAbilityRecord. Clearing Pending below makes sure the cached values are applied once
            // and do not overwrite newer ones at a later logon.
            std::memcpy(static_cast<void*>(&ability), g_cachedAbility.Ability, sizeof g_cachedAbility.Ability);
            engine::log("=== Applying cached SM_ABILITY: HP=%d, MaxHP=%d, MP=%d, MaxMP=%d ===", AbilityInt(ability, kAbilityHP),
                        AbilityInt(ability, kAbilityMaxHP), AbilityInt(ability, kAbilityMP), AbilityInt(ability, kAbilityMaxMP));
            own->GoldCoins = g_cachedAbility.Gold;
            own->Job = static_cast<uint8_t>(g_cachedAbility.JobWord & 0xFF);
            own->Ingots = g_cachedAbility.Ingots;
            own->Ability = ability;
            g_cachedAbility.Pending = 0;
            RefreshMainUI();
        }
        return;
    }
    case 51:
    case 634:
        EnterMap(code, x, y, text);
        return;
    default:
        break;
    }

    TActor* actor = FindActor(id);
    switch (code) {
    // These codes may introduce an actor not seen before. With another code an unknown id ends the
    // message, since there is nothing to apply it to.
    case 9: case 10: case 11: case 13: case 20: case 27: case 32: case 33: case 20110:
        if (!actor)
            actor = NewActor(id, static_cast<uint16_t>(x), static_cast<uint16_t>(y), dir, featureArg, stateArg,
                             featureExArg);
        // A value below 1 leaves the earlier ExtraWord in place.
        if (extra >= 1) actor->ExtraWord = extra;
        actor->LightRadius = light;
        if (code == 33) actor->Dead = actor->Skeleton = 1;
        break;
    default:
        if (!actor) return;
        break;
    }

    switch (code) {
    case 10:
        // The name is stored here because the text is not handed on at the end of the function; an
        // empty text keeps the name the actor has.
        if (!text.empty()) actor->Name = text;
        break;
    case 41:
        actor->Feature = featureArg;
        actor->FeatureEx = stateArg;
        actor->FeatureChanged();
        return;
    case 657:
        actor->StateWord = featureArg;
        actor->HitSpeed = static_cast<int8_t>(stateArg);
        // The reduction is capped at 800 and the result cannot fall below 0. With g_nHitTime 1400
        // and g_nItemSpeed 60, HitSpeed 5 gives 1100, and 20 would take off 1200 but gives 600. A
        // negative HitSpeed lengthens the time: -2 gives 1520.
        if (actor == g_MySelf) g_nHitUPTime = std::max<int64_t>(0, g_nHitTime - std::min<int64_t>(int64_t(actor->HitSpeed) * g_nItemSpeed, 800));
        return;
    case 714:
        actor->Luck = stateArg;
        return;
    case 9051:
        actor->FeatureShop = stateArg;
        actor->StallTitle = text;
        actor->FeatureChanged();
        return;
    case 9800:
        actor->FeatureWeaponEffect = stateArg;
        actor->FeatureJob = featureArg;
        actor->FeatureChanged();
        return;
    case 9802:
        actor->TransformKind = static_cast<uint8_t>(featureArg);
        actor->TransformRace = -1;
        actor->FeatureHumToMon = stateArg;
        actor->TransformTime = 0;
        // The whole transform state is reset before FeatureChanged runs, so that nothing of an
        // earlier transform is left when it is called.
        actor->TransformPending = 1;
        actor->FeatureChanged();
        return;
    case 9804:
        actor->ExtraLookWord = stateArg;
        actor->FeatureChanged();
        return;
    case 9820:
        actor->FeatureFHmdoe = stateArg;
        actor->FHmdoeText = text;
        actor->FHmdoeByte = dir;
        actor->FeatureChanged();
        return;
    case 9900:
        return;
    case 9990:
        actor->DisplayRace = static_cast<uint8_t>(stateArg);
        actor->FeatureChanged();
        actor->Dir = dir;
        return;
    default:
        break;
    }
    actor->SendMsg(static_cast<uint16_t>(code), x, y, dir, featureWord(featureArg), stateArg, featureExArg, "", 0);
}

void GameScene::EnterMap(int code, int x, int y, const std::string& name) {
    // The waypoints belong to the map left behind.
    g_ggggg = 0;
    g_Gxy.clear();
    // The own actor survives this call, so g_MySelf can still be used for code 51 below and simply
    // stays in the list for code 634.
    CleanObjects();
    ClearDropItem(true);
    hideGroundItemNodes(m_pNodeLocks.get());
    g_To1X = g_To1Y = 0;
    g_boAutoWalk = false;
    MainUIExpProgress* bottom = m_pMainUILayer ? m_pMainUILayer->GetBottomPanel() : nullptr;
    if (bottom) bottom->StopAutoBattle();
    if (!m_pMap) m_pMap = std::make_unique<TMap>();
    m_nMapCellX = x;
    m_nMapCellY = y;
    // Arriving at another cell of the map already loaded keeps its grid. An empty loaded name
    // means that the last attempt got no grid, so the load is tried again even for the same map.
    if (name != m_pMap->m_sLoadedMapName || m_pMap->m_sLoadedMapName.empty()) {
        SendWantMiniMap();
        LoadMapAround(name, x, y);
    }
    PathMap::GetInstance()->GetPointOver();
    if (code == 51 && g_MySelf) {
        g_MySelf->CellX = g_MySelf->DrawCellX = x;
        g_MySelf->CellY = g_MySelf->DrawCellY = y;
        // The logon message that follows makes the own actor anew.
        DelActor(g_MySelf);
        EventMan.ClearEvents();
    }
    for (UINAME window : {UINAME(7), UINAME(8), UINAME(9), UINAME(10), UINAME(22)})
        UIManagerEx::GetInstance()->Close(window);
    if (bottom) bottom->RefreshWiFi(100);
    // A new visit starts the pauses between the asks for a missing file afresh.
    m_sMapRetryName.clear();
    m_nMapRetryPauseMs = kMapRetryFirstMs;
    m_nDoorAsked = 0; // door numbers belong to their map
    // Done even when the map was not reloaded; AskForMissingMap itself passes over a file that
    // exists or is already on its way.
    AskForMissingMap(name);
}

bool GameScene::LoadMapAround(const std::string& name, int x, int y) {
    // A refused map file (logged by the map) leaves the previous map in place.
    const std::string before = m_pMap->m_sLoadedMapName;
    m_pMap->m_sLoadedMapName.clear();
    if (!m_pMap->LoadMap(name.c_str(), x, y)) {
        m_pMap->m_sLoadedMapName = before;
        return false;
    }
    m_pMap->LoadAllMap();
    // Without its file the map has no grid yet: it is not taken for loaded,
    // so that its arrival or the next visit loads it.
    if (!m_pMap->GridBuilt()) m_pMap->m_sLoadedMapName.clear();
    // True does not mean that the map has a grid: it is also returned while the file is missing.
    // False is returned only when LoadMap refuses.
    return true;
}

void GameScene::AskForMissingMap(const std::string& name) {
    const std::string path = TMap::MapFilePath(name);
    if (path.empty() || engine::FileUtils::exists(path) ||
        std::find(m_RequestedMaps.begin(), m_RequestedMaps.end(), name) != m_RequestedMaps.end())
        return;
    LoadingScene::GetInstance()->downdaixiaz(name, 1, "");
    // The name stays here while the download is under way, so a second visit does not start
    // another. MapFileArrived and MapDownloadFailed both take it out.
    m_RequestedMaps.push_back(name);
}

void GameScene::MapFileArrived(const std::string& name) {
    ForgetAskedMap(name);
    RefreshMap();
}

void GameScene::ForgetAskedMap(const std::string& name) {
    m_RequestedMaps.erase(std::remove(m_RequestedMaps.begin(), m_RequestedMaps.end(), name), m_RequestedMaps.end());
}

void GameScene::MapDownloadFailed(const std::string& name) {
    ForgetAskedMap(name);
    // A failure for a map that is no longer the current one plans nothing; EnterMap asks again on
    // the next visit. MapName is compared because m_sLoadedMapName is left empty for a map without
    // its grid.
    if (!m_pMap || m_pMap->MapName() != name) return;
    // The player stands on a map without its file: it is asked for again
    // after a pause that doubles with every failure.
    m_sMapRetryName = name;
    // The pause is used before it is doubled, so after EnterMap the first wait is
    // kMapRetryFirstMs. If that were 1000, the waits would be 1000, 2000, 4000 and so on up to
    // kMapRetryLastMs.
    m_nMapRetryAt = engine::nowMs() + m_nMapRetryPauseMs;
    m_nMapRetryPauseMs = std::min(m_nMapRetryPauseMs * 2, kMapRetryLastMs);
}

// Meant to be called repeatedly: it does nothing until the time set by MapDownloadFailed has come,
// then asks once. The failure already removed the name from m_RequestedMaps, without which
// AskForMissingMap would turn the new request away.
void GameScene::RetryMapDownload() {
    if (m_sMapRetryName.empty() || engine::nowMs() < m_nMapRetryAt) return;
    const std::string name = std::move(m_sMapRetryName);
    // A moved-from string has no guaranteed content, so it is emptied explicitly; otherwise the
    // retry could fire again on the next call.
    m_sMapRetryName.clear();
    if (m_pMap && m_pMap->MapName() == name) AskForMissingMap(name);
}
