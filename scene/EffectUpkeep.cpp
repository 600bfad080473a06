// The upkeep of the play layer's two effect lists and of the ground events.

#include "actors/Actor.h"
#include "actors/ClEvent.h"
#include "engine/core/Node.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

// Ground events with ids from here on own a node of the effect layer tagged with the id.
constexpr int kNodeEventIdBase = 10000000;
// The tag of an effect-layer node handed back for reuse.
constexpr int kFreedNodeTag = 2;

// Runs every effect once and drops those that finished. An effect that is
// not alive never finishes by itself, so it goes at once: left in the list
// it would block later spells of its magic number.
void RunList(MagicEffectList& list) {
    for (size_t i = 0; i < list.size();) {
        TMagicEff* e = list[i].get();
        if (!e || !e->Alive || !e->Run())
            list.erase(list.begin() + long(i));
        else
            ++i;
    }
}

} // namespace

void GameScene::updateMagicEffect() {
    RunList(MagicEffList);
    RunList(FlyObjectList);
    EventMan.Execute();
}

void GameScene::CleanMagci() {
    MagicEffList.clear();
    FlyObjectList.clear();
    // Every scene text goes back to the pool; the next frame shows again what is in view.
    m_StringList.FreeAllBut(StringList::kFreeName);
    engine::Layer* layer = GetEffectLayer();
    if (!layer) return;
    for (const auto& e : EventMan.Events()) {
        if (!e || e->Id < kNodeEventIdBase) continue;
        if (engine::Node* node = layer->getChildByTag(e->Id)) {
            node->setVisible(false);
            node->setTag(kFreedNodeTag);
        }
    }
}

void GameScene::clearEvent() {
    if (!g_MySelf) return;
    EventMan.DelFarEvents(g_MySelf->CellX, g_MySelf->CellY, 15);
}
