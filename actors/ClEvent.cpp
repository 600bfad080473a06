#include "actors/ClEvent.h"

#include "engine/core/Clock.h"

TClEventManager EventMan;

TClEvent::TClEvent(int id, int x, int y, int type, int param) : X(x), Y(y), Type(type), Param(param), Id(id) {
    int64_t now = engine::nowMs();
    MainTick = StepTickA = StepTickB = StepTickC = StepTickD = StepTickE = now;
}
void TClEvent::Run() {}
void TClEvent::DrawEvent(engine::Node*, int, int) {}
void TClEvent::RunEff() {}

TClEventManager::~TClEventManager() = default;
TClEvent* TClEventManager::AddEvent(TClEvent* e) {
    EventList.emplace_back(e);
    return e;
}
TClEvent* TClEventManager::AddEnEvent(TClEvent* e) {
    EffectList.emplace_back(e);
    return e;
}
void TClEventManager::DelEvent(TClEvent*) {}
void TClEventManager::DelEventById(int) {}
void TClEventManager::DelEventById2(int, int) {}
TClEvent* TClEventManager::GetEvent(int, int, int) const { return nullptr; }
void TClEventManager::ClearEvents() { EventList.clear(); }
void TClEventManager::Execute() {}
void TClEventManager::DelFarEvents(int, int, int) {}
