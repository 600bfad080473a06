#include "ui/UIBase.h"

bool UIBase::TouchDown(engine::Touch*) { return true; }
void UIBase::TouchMove(engine::Touch*) {}
bool UIBase::TouchUp(engine::Touch*) { return true; }
void UIBase::Open() {}
void UIBase::Close() {}
void UIBase::Updata() {}
void UIBase::RefreshData() {}
bool UIBase::ImpactCheck(engine::Node*, engine::Touch*) { return true; }
