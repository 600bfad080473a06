// Pictures of the item tooltip: its frame, the action and split buttons,
// the split panel, the icon frame and the scroll hint.
#include "PictureKit.h"

using namespace pictures;

HALCYRA_PICTURE("res/Tips/bg.png") { return Panel(80, 80); }
HALCYRA_PICTURE("res/Tips/btn.png") { return Button(116, 44, ""); }
HALCYRA_PICTURE("res/Tips/btn_pressed.png") { return Button(116, 44, "", ButtonState::Pressed); }
HALCYRA_PICTURE("res/Tips/split_bg.png") { return Panel(280, 110); }
HALCYRA_PICTURE("res/Tips/input.png") { return Box(120, 38, colour::PanelFillLight, colour::FrameGold); }
HALCYRA_PICTURE("res/Tips/plus.png") { return RoundButton(40, "+"); }
HALCYRA_PICTURE("res/Tips/minus.png") { return RoundButton(40, "-"); }
HALCYRA_PICTURE("res/Tips/ok.png") { return Button(100, 40, "确定"); }
HALCYRA_PICTURE("res/Tips/ok_pressed.png") { return Button(100, 40, "确定", ButtonState::Pressed); }
HALCYRA_PICTURE("res/Tips/cancel.png") { return Button(100, 40, "取消"); }
HALCYRA_PICTURE("res/Tips/cancel_pressed.png") { return Button(100, 40, "取消", ButtonState::Pressed); }
// The frame around the item's icon.
HALCYRA_PICTURE("res/Tips/word.png") { return Slot(52, 52); }
// The blinking arrow that says the description scrolls.
HALCYRA_PICTURE("res/Tips/xiala.png") {
    Canvas c(24, 16);
    c.triangle(2, 2, 22, 2, 12, 14, colour::FrameGold);
    return c;
}
