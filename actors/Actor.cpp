#include "actors/Actor.h"

#include <cmath>

#include "actors/ActionTables.h"
#include "engine/core/Clock.h"
#include "scene/SceneGlobals.h"

int RoundHalfAway(double v) { return int(std::lround(v)); }

int32_t TAbilityRecord::Int32At(int offset) const {
    if (offset < 0 || offset + 4 > int(sizeof Bytes)) return 0;
    return int32_t(uint32_t(Bytes[offset]) | uint32_t(Bytes[offset + 1]) << 8 | uint32_t(Bytes[offset + 2]) << 16 |
                   uint32_t(Bytes[offset + 3]) << 24);
}

TActor::TActor() {
    int64_t now = engine::nowMs();
    ImageLoadTime = now;
    SoundTick = now;
}

TActor::~TActor() = default;

bool TActor::IsMyself() const { return g_MySelf == this; }

void TActor::CalcActorFrame() {}
void TActor::DefaultMotion() {}
int TActor::GetDefaultFrame(bool) { return 0; }
void TActor::SetSound() {}
void TActor::Run() {}
void TActor::RunSound() {}
void TActor::RunActSound(int) {}
void TActor::RunFrameAction(int) {}
void TActor::ActionEnded() {}
void TActor::FeatureChanged() {}
int TActor::Light() { return LightRadius; }
void TActor::LoadSurface() {}
void TActor::DrawChrshop(engine::Node*, int, int) {}
void TActor::DrawChr(engine::Node*, int, int, bool, bool) {}
void TActor::DrawChrEff(engine::Node*, int, int, bool, int, bool) {}
void TActor::DrawEff(engine::Node*, int, int) {}

void TActor::SendMsg(uint16_t code, int x, int y, int dir, uint64_t feature, int state, int featureEx,
                     const std::string& text, int extra) {
    TChrMsg m;
    m.MsgCode = code;
    m.X = x;
    m.Y = y;
    m.Dir = dir;
    m.Feature = feature;
    m.State = state;
    m.FeatureEx = featureEx;
    m.Text = text;
    m.Extra = extra;
    SendMsg(std::move(m));
}
void TActor::SendMsg(TChrMsg msg) { MsgQueue.push_back(std::move(msg)); }
void TActor::UpdateMsg(uint16_t code, int x, int y, int dir, uint64_t feature, int state, int featureEx,
                       const std::string& text, int extra) {
    TChrMsg m;
    m.MsgCode = code;
    m.X = x;
    m.Y = y;
    m.Dir = dir;
    m.Feature = feature;
    m.State = state;
    m.FeatureEx = featureEx;
    m.Text = text;
    m.Extra = extra;
    UpdateMsg(std::move(m));
}
void TActor::UpdateMsg(TChrMsg msg) { SendMsg(std::move(msg)); }
bool TActor::GetMessage(TChrMsg& out) {
    if (MsgQueue.empty()) return false;
    out = std::move(MsgQueue.front());
    MsgQueue.pop_front();
    return true;
}
void TActor::ProcMsg() {}
void TActor::ReadyAction(TChrMsg) {}
void TActor::ProcHurryMsg() {}
void TActor::CleanUserMsgs() {}
void TActor::CleanCharMapSetting(int, int) {}
void TActor::MoveFail() {}
void TActor::RunMoveFail() { MoveFail(); }
void TActor::CancelAction() {
    CurAction = 0;
    MoveEnded = 1;
}
bool TActor::CanCancelAction() const { return CurAction == 14 && !UseEffect; }
bool TActor::IsIdle() const { return CurAction == 0 && MsgQueue.empty(); }
bool TActor::ActionFinished() const { return CurAction == 0 || CurFrame >= EndFrame; }
int TActor::CanWalk() const { return 1; }
int TActor::CanRun() const { return 1; }
bool TActor::MagicTimeOut() { return false; }
void TActor::Say(const std::string& text) { SayText = text; }
int TActor::CheckSayColor() const { return 255; }
void TActor::BLaddidxout(int& a, int& b) {
    ++a;
    --b;
}
bool TActor::Move(int) { return false; }
void TActor::Shift(int, int, int, int) {}
int TActor::GetDrawEffectValue() const { return 0; }
void TActor::DrawEffSurface(engine::Node*, TDXTextureSurface*, int, int, bool, int) {}
void TActor::TActorDrawBlend(engine::Node*, int, int, TDXTextureSurface*, int) {}
void TActor::DrawMyShow(engine::Node*, int, int) {}
void TActor::DrawAddBlood(engine::Node*, int, int) {}
void TActor::PomihmpDrawOut(engine::Node*, int, int, int, const std::string&, int) {}
void TActor::CalcMoveFrames(const TActionFrames&, int) {}
void TActor::SetDirRun(const TActionFrames&) {}
int TActor::RunFrameTime(int base) const { return base; }
void TActor::SpellStep(int64_t) {}
void TActor::FireSpell() {}
void TActor::SetHurry() {}
void TActor::IdleStep(int64_t, int64_t, int64_t) {}
int FootstepKind(int, int, int) { return 1; }
