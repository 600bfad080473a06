#pragma once
// How a server message tells the windows and the player: a window re-reads
// its data, opens or closes; a fixed text shows in the OK prompt box or rises
// as a floating line over the play screen. Every operation does nothing when
// the window, the HUD or the play layer is not there.
#include <string>

#include "ui/UIManagerEx.h"

class MainUIExpProgress;
class TActor;

namespace replywindows {

// RefreshData on the window.
void Refresh(UINAME id);
// The window's own Close.
void Close(UINAME id);
// UIManagerEx::Close: the window's Close, timed with the manager's close sound.
void CloseThroughManager(UINAME id);
// UIManagerEx::Open: opens a hidden window, closes a shown one.
void Toggle(UINAME id);
// A hidden window opens; a shown one re-reads its data and stays shown.
void ShowOrRefresh(UINAME id);
// The window, when it exists and offers the operations of T.
template <class T>
T* As(UINAME id) {
    return dynamic_cast<T*>(UIManagerEx::GetInstance()->GetUI(id));
}

// The OK prompt box with a GBK text and no callback.
void OkPrompt(const std::string& gbk);
// A floating line over the play screen (kind 249; centred or in the left queue).
void FloatingLine(const std::string& gbk, bool centred = true);

// The play HUD's bottom panel, or null.
MainUIExpProgress* BottomPanel();

// The actor with that id on the play layer's list, or null.
TActor* FindActor(int id);
// True for the own actor's id.
bool IsOwnId(int id);

// The 32-bit value with `low` in the low and `high` in the high 16 bits.
int MakeLong(int low, int high);

} // namespace replywindows
