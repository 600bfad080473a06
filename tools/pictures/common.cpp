// Pictures shared by every window: the close button and a plain panel.
#include "PictureKit.h"

using namespace pictures;

// The strokes run from 14 to 29 on both axes, so the cross is centred on 21.5, the middle of the
// 44 px picture.
HALCYRA_PICTURE("res/ui/common/btn_close.png") {
    Canvas c = RoundButton(44, "");
    c.line(14, 14, 29, 29, 4, colour::Text);
    c.line(29, 14, 14, 29, 4, colour::Text);
    return c;
}

HALCYRA_PICTURE("res/ui/common/panel.png") { return Panel(400, 300); }
HALCYRA_PICTURE("res/ui/common/box.png") { return Box(120, 40); }
HALCYRA_PICTURE("res/ui/common/slot.png") { return Slot(60, 60); }
// The three states share one size, so swapping them shifts nothing.
HALCYRA_PICTURE("res/ui/common/btn.png") { return Button(140, 50, ""); }
HALCYRA_PICTURE("res/ui/common/btn_pressed.png") { return Button(140, 50, "", ButtonState::Pressed); }
HALCYRA_PICTURE("res/ui/common/btn_disabled.png") { return Button(140, 50, "", ButtonState::Disabled); }
