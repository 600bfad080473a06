// Pictures of the window framework: the prompt box and its buttons, the
// public-message strip, and the pieces of the markup text (link underline,
// rule, the stand-in for a picture that is not there, the quest-row frame).
#include "PictureKit.h"

using namespace pictures;

HALCYRA_PICTURE("res/ui/prompt/frame.png") { return Panel(460, 260, "提示"); }
HALCYRA_PICTURE("res/ui/prompt/input_bg.png") { return Box(340, 44, colour::SlotFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/ui/prompt/btn_ok.png") { return Button(140, 50, "确定"); }
HALCYRA_PICTURE("res/ui/prompt/btn_ok_pressed.png") { return Button(140, 50, "确定", ButtonState::Pressed); }
HALCYRA_PICTURE("res/ui/prompt/btn_confirm.png") { return Button(140, 50, "确认"); }
HALCYRA_PICTURE("res/ui/prompt/btn_confirm_pressed.png") { return Button(140, 50, "确认", ButtonState::Pressed); }
HALCYRA_PICTURE("res/ui/prompt/btn_cancel.png") { return Button(140, 50, "取消"); }
HALCYRA_PICTURE("res/ui/prompt/btn_cancel_pressed.png") { return Button(140, 50, "取消", ButtonState::Pressed); }

HALCYRA_PICTURE("res/ui/prompt/public_bg.png") {
    Canvas c(600, 36);
    c.roundRect(0, 0, 600, 36, 8, Rgba{0, 0, 0, 110});
    return c;
}

// A link's underline: yellow, 4 pixels high (cut to the link's width).
HALCYRA_PICTURE("res/vemoUI/huangxian.png") {
    Canvas c(512, 4);
    c.rect(0, 1, 512, 2, Rgba{255, 230, 0, 255});
    return c;
}

// The rule under a heading: a gold line 240 by 2.
HALCYRA_PICTURE("res/vemoUI/hengxian.png") {
    Canvas c(240, 2);
    c.gradient(0, 0, 240, 2, colour::FrameGoldLight, colour::FrameGold);
    return c;
}

// Shown where a picture of a markup text is not (yet) there.
HALCYRA_PICTURE("res/default.png") {
    Canvas c = Slot(40, 40);
    c.text("?", 20, 20, 24, colour::Text);
    return c;
}

// The frame around a picture in a quest-tracker row.
HALCYRA_PICTURE("res/topzu/iocnbg.png") { return Slot(44, 44); }
