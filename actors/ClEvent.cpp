/*
 * Chooses and draws the pictures of ground events and manages the two lists that own them. Execute
 * drives both: Run advances a map event's counters and sets CurImage, which DrawEvent later blends
 * onto a layer, while RunEff puts an effect event on the effect layer a single time. Map events
 * are also indexed by plain pointers, so an index entry has to be removed before its event is
 * destroyed. Effect events have no index; they leave the list when their Id is 0 or when a full
 * list pushes out its oldest.
 */
#include "actors/ClEvent.h"

#include <algorithm>
#include <cstdlib>

#include "actors/Actor.h"
#include "core/Globals.h"
#include "core/Saturate.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

TClEventManager EventMan;

namespace {

// Steps a counter when more than `ms` have passed since its clock.
void Step(int64_t now, int64_t& tick, uint32_t& frame, int64_t ms) {
    // Moves one step at most and restarts the clock from now, so a long pause is not caught up:
    // after 350 ms with a 100 ms step the counter has grown by one.
    if (now - tick > ms) {
        tick = now;
        ++frame;
    }
}

} // namespace

TClEvent::TClEvent(int id, int x, int y, int type, int param) : X(x), Y(y), Type(type), Param(param), Id(id) {
    int64_t now = engine::nowMs();
    // The first step comes a full interval after creation. StepTickD must also start nonzero,
    // because RunEff reads 0 as already shown.
    MainTick = StepTickA = StepTickB = StepTickC = StepTickD = StepTickE = now;
}

void TClEvent::Run() {
    // Cleared first, so each early return below leaves the event with nothing to draw. A finished
    // animation stays in the list, unseen, until something removes it.
    CurImage = nullptr;
    int64_t now = engine::nowMs();
    if (now - MainTick > 80) {
        MainTick = now;
        ++MainFrame;
        // Types 19 to 23 add MainFrame directly to their image number and have ten images each, so
        // it must stay below 10. Type 4 keeps counting and takes the remainder further down.
        if (Type >= 19 && MainFrame >= 10) MainFrame = 0;
    }
    // The step counters and the image past which nothing is drawn.
    if (Type >= 7 && Type <= 13) {
        Step(now, StepTickA, StepFrameA, 100);
        if (StepFrameA > 19) return;
    } else if (Type == 14) {
        Step(now, StepTickB, StepFrameB, 100);
        if (StepFrameB > 30) return;
    } else if (Type == 15) {
        Step(now, StepTickA, StepFrameA, 100);
        if (StepFrameA >= 12) StepFrameA = 0;
    } else if (Type == 16 || Type == 17) {
        Step(now, StepTickA, StepFrameA, 100);
        // Type 16 has 15 images (0 to 14) and type 17 has 34 (0 to 33), each played once.
        if (StepFrameA > (Type == 16 ? 14u : 33u)) return;
    } else if (Type == 18) {
        Step(now, StepTickC, StepFrameC, 100);
        if (StepFrameC > 9) return;
    } else if (Type == 24) {
        Step(now, StepTickD, StepFrameD, 100);
        if (StepFrameD >= 8) StepFrameD = 0;
    } else if (Type == 25) {
        Step(now, StepTickE, StepFrameE, 100);
        if (StepFrameE >= 8) StepFrameE = 0;
    }

    TKXBaseImages* lib = nullptr;
    int image = -1;
    switch (Type) {
    case 1: lib = GetMonImagesByIndex(5); image = 420 + FrameBase; break;
    case 3:
        // The clamped value is stored back in the event. A Param of 9 becomes 5 and shows image
        // 68; the possible images are 64 to 68.
        Param = std::clamp(Param, 1, 5);
        lib = g_WEffectImages;
        image = 63 + Param;
        break;
    case 4: lib = g_WMagicImages; image = 1390 + int(MainFrame % 10); break;
    // Each image lasts two main steps, and six of them loop: MainFrame 13 gives 6 % 6 = 0, so
    // image 1630 again.
    case 5: lib = g_WMagicImages; image = 1630 + int((MainFrame / 2) % 6); break;
    case 6: lib = GetMonImagesByIndex(6); image = 1349; break;
    case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        lib = g_WMagic3Images;
        // Twenty images for each type, matching the limit of 19 above. Type 9 at step 5 shows 60 +
        // 40 + 5 = 105.
        image = 60 + 20 * (Type - 7) + int(StepFrameA);
        break;
    case 14: lib = g_WMain3Images; image = 320 + int(StepFrameB); break;
    case 15: lib = g_WMain2Images; image = 550 + int(StepFrameA); break;
    case 16: lib = g_WMain2Images; image = 110 + int(StepFrameA); break;
    case 17: lib = g_WDragonImages; image = 350 + int(StepFrameA); break;
    case 18: lib = g_WUCPrguseImages; image = 51 + int(StepFrameC); break;
    case 19: case 20: case 21: case 22: case 23:
        lib = g_WNpcImgImages;
        image = 4490 + 10 * (Type - 19) + int(MainFrame);
        break;
    case 24: lib = g_WasseMagicImages; image = 1340 + int(StepFrameD); break;
    case 25: lib = g_WasseMagicImages; image = 1360 + int(StepFrameE); break;
    // A type without a case, such as 2, keeps the null library and so gets no image.
    default: break;
    }
    if (Type == 6) BlendKind = 11;
    else if ((Type >= 4 && Type <= 5) || (Type >= 7 && Type <= 18)) BlendKind = 1;
    if (lib && image >= 0) CurImage = lib->GetCachedImage(image, &ImageX, &ImageY);
}

void TClEvent::DrawEvent(engine::Node* layer, int x, int y) {
    if (!layer || !CurImage || !CurImage->isLoaded()) return;
    // Types 1 to 3 and type 6, which Run marks with BlendKind 11, are drawn with mode 1, the
    // others with mode 2.
    int blend = (Type >= 1 && Type <= 3) ? 1 : (BlendKind == 11 ? 1 : 2);
    DrawBlend(layer, x + ImageX, y + ImageY, CurImage, blend, nullptr, 0);
}

void TClEvent::RunEff() {
    if ((Type != 1 && Type != 2) || !g_WUCPrguseImages || StepTickD == 0) return;
    // From here StepTickD serves as the shown mark, which is free for this use because Execute
    // never calls Run on effect events. It is set before the scene is checked, so a pass without a
    // scene or own actor uses up the one attempt, while a missing image library does not.
    StepTickD = 0;
    StepTickE = engine::nowMs();
    GameScene* scene = SceneManager::GetInstance()->getGameLayer();
    if (!scene || !g_MySelf) return;
    int sx = 0, sy = 0;
    scene->ScreenXYfromMCXY(X, Y, sx, sy);
    // The cell's point without the own actor's step shift.
    int x = sx + g_MySelf->ShiftX + 24;
    // The vertical position is flipped, from a distance measured down the screen to one counted up
    // from the bottom.
    int y = HIGHTASYS - (sy + g_MySelf->ShiftY) + 16;
    TDXTextureSurface* image = g_WUCPrguseImages->GetCachedImage(Type == 1 ? 45 : 63, nullptr, nullptr);
    // Type 1 passes no number. Type 2 passes the size of the change without its sign; a plain abs
    // would overflow on the lowest int.
    Shown = DrawBlendEff(scene->GetEffectLayer(), x, y, image, Id, Type, Type == 1 ? 0 : SaturatedAbs(Param));
}

TClEventManager::~TClEventManager() = default;

namespace {

// Packs two ints into one key. Going through uint32_t keeps a negative second value from spilling
// into the upper half: (2, -1) becomes 0x00000002FFFFFFFF.
uint64_t Pair(int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); }

} // namespace

// Must run while the event is still alive. The keys are rebuilt from its fields, so Id, Type, X
// and Y may not change while it is held. An entry is erased only if it points to this very event.
void TClEventManager::Unindex(const TClEvent* e) {
    if (auto it = byIdType_.find(Pair(e->Id, e->Type)); it != byIdType_.end() && it->second == e) byIdType_.erase(it);
    if (e->Type != 4) return;
    if (auto it = fireByCell_.find(Pair(e->X, e->Y)); it != fireByCell_.end() && it->second == e) fireByCell_.erase(it);
}

template <class Pred>
void TClEventManager::EraseIf(Pred pred) {
    std::erase_if(events_, [&](const std::unique_ptr<TClEvent>& e) {
        if (!pred(*e)) return false;
        // The index entries go while the predicate runs, before erase_if destroys the event.
        Unindex(e.get());
        return true;
    });
}

TClEvent* TClEventManager::AddEvent(TClEvent* event) {
    if (!event) return nullptr;
    // Duplicates are rejected before the cap is looked at, so a repeated event never pushes out
    // the oldest one.
    if (byIdType_.count(Pair(event->Id, event->Type)) ||
        (event->Type == 4 && fireByCell_.count(Pair(event->X, event->Y)))) {
        delete event;
        return nullptr;
    }
    if (eventCap_.full(events_.size())) {
        // Taken out of the indexes first, since the erase below deletes the event.
        Unindex(events_.front().get());
        events_.erase(events_.begin());
    }
    events_.emplace_back(event);
    byIdType_.emplace(Pair(event->Id, event->Type), event);
    if (event->Type == 4) fireByCell_.emplace(Pair(event->X, event->Y), event);
    return event;
}

// Does not look for duplicates, so several markers with the same id can be held together.
TClEvent* TClEventManager::AddEnEvent(TClEvent* event) {
    if (!event) return nullptr;
    if (effectCap_.full(EffectList.size())) {
        const TClEvent& oldest = *EffectList.front();
        FreeEffectNode(oldest.Shown, oldest.Id);
        EffectList.erase(EffectList.begin());
    }
    EffectList.emplace_back(event);
    return event;
}

void TClEventManager::DelEvent(TClEvent* event) {
    // The pointer is only compared, never followed, so null or an event that is no longer held
    // simply matches nothing.
    EraseIf([event](const TClEvent& e) { return &e == event; });
}

// Removes just the oldest match. Types 19 to 23 are skipped here and are removed by cell through
// DelEventById2.
void TClEventManager::DelEventById(int id) {
    auto it = std::find_if(events_.begin(), events_.end(), [id](const auto& e) {
        return e->Id == id && ((e->Type >= 1 && e->Type <= 18) || e->Type == 24 || e->Type == 25);
    });
    if (it == events_.end()) return;
    Unindex(it->get());
    events_.erase(it);
}

void TClEventManager::DelEventById2(int x, int y) {
    auto it = std::find_if(events_.begin(), events_.end(),
                           [x, y](const auto& e) { return e->X == x && e->Y == y && e->Type >= 19; });
    if (it == events_.end()) return;
    Unindex(it->get());
    events_.erase(it);
}

TClEvent* TClEventManager::GetEvent(int x, int y, int type) const {
    for (const auto& e : events_)
        if (e->X == x && e->Y == y && e->Type == type) return e.get();
    return nullptr;
}

// EffectList is left alone, so hit markers and numbers survive this.
void TClEventManager::ClearEvents() {
    events_.clear();
    byIdType_.clear();
    fireByCell_.clear();
}

void TClEventManager::Execute() {
    for (auto& e : events_) e->Run();
    for (auto& e : EffectList) e->RunEff();
    // Comes after RunEff, so an event that already has id 0 still gets its one call before it is
    // dropped.
    std::erase_if(EffectList, [](const std::unique_ptr<TClEvent>& e) { return e->Id == 0; });
}

void TClEventManager::DelFarEvents(int x, int y, int range) {
    // Measured on each axis separately, so the kept area is a square that includes its edge:
    // around x 100 with range 15, columns 85 to 115 stay.
    EraseIf([=](const TClEvent& e) { return std::abs(e.X - x) > range || std::abs(e.Y - y) > range; });
}
