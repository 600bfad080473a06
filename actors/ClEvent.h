#pragma once
// Ground events: small animations tied to a map cell that are not actors.
// Map events (types 1 to 25) are placed and removed by the server, run every
// play step and drawn in the map pass; effect events (a hit marker, type 1,
// and a floating hit-point change, type 2) are drawn once as self-animating
// nodes on the play layer's effect layer. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/FloodCap.h"

namespace engine {
class Node;
}
struct TDXTextureSurface;

class TClEvent {
public:
    TClEvent(int id, int x, int y, int type, int param);
    virtual ~TClEvent() = default;

    void Run();
    void DrawEvent(engine::Node* layer, int x, int y);
    void RunEff();

    int32_t X = 0;
    int32_t Y = 0;
    int32_t FrameBase = 0;
    int32_t ImageX = 0;
    int32_t ImageY = 0;
    int32_t Type = 0;
    int32_t Param = 0;
    int32_t Id = 0;
    TDXTextureSurface* CurImage = nullptr; // owned by its image library
    // The node an effect event is shown with (pooled for the life of the
    // process, so the pointer stays valid); the event's while it bears the
    // event's id as tag.
    engine::Node* Shown = nullptr;
    int64_t MainTick = 0;
    int64_t StepTickA = 0, StepTickB = 0, StepTickC = 0, StepTickD = 0, StepTickE = 0;
    uint32_t MainFrame = 0;
    uint32_t StepFrameA = 0, StepFrameB = 0, StepFrameC = 0, StepFrameD = 0, StepFrameE = 0;
    int32_t BlendKind = 0;
};

class TClEventManager {
public:
    // Map events kept at once: one on every cell of the 31 x 31 kept around
    // the own actor fits. Past it the oldest goes, so that what the server
    // placed last is seen.
    static constexpr size_t kMaxEvents = 1024;
    // Hit markers and damage numbers kept at once; past it the oldest goes
    // and frees its node for the next.
    static constexpr size_t kMaxEffectEvents = 256;

    TClEventManager() = default;
    virtual ~TClEventManager();
    TClEventManager(const TClEventManager&) = delete;
    TClEventManager& operator=(const TClEventManager&) = delete;

    // Takes the event; null (and the event deleted) when one with the same id
    // and type, or a type-4 event on the same cell, is already there. A full
    // list lets its oldest event go first (logged once while it stays full).
    TClEvent* AddEvent(TClEvent* event);
    // Takes the effect event; a full list lets its oldest go first (logged
    // once while it stays full).
    TClEvent* AddEnEvent(TClEvent* event);
    void DelEvent(TClEvent* event);
    void DelEventById(int id);
    void DelEventById2(int x, int y);
    TClEvent* GetEvent(int x, int y, int type) const;
    void ClearEvents();
    void Execute();
    // Deletes every map event more than `range` columns or rows from the cell.
    void DelFarEvents(int x, int y, int range);

    // The map events, oldest first.
    const std::vector<std::unique_ptr<TClEvent>>& Events() const { return events_; }

    std::vector<std::unique_ptr<TClEvent>> EffectList;  // effect events

private:
    // Drops the events that answer true, with their index entries.
    template <class Pred>
    void EraseIf(Pred pred);
    void Unindex(const TClEvent* event);

    std::vector<std::unique_ptr<TClEvent>> events_;
    // The held events by id and type, and the type-4 events by cell, so that
    // an add finds its duplicate without going through the list.
    std::unordered_map<uint64_t, const TClEvent*> byIdType_;
    std::unordered_map<uint64_t, const TClEvent*> fireByCell_;
    engine::FloodCap eventCap_{kMaxEvents, "ground events", "in view"};
    engine::FloodCap effectCap_{kMaxEffectEvents, "hit markers"};
};

extern TClEventManager EventMan;
