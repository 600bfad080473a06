// Pictures of the settings window: the framed window and its option panels,
// the close button, the small buttons and cells, the sliders, the pop-up
// frame, the drop-down arrow and the marker of the chosen view scale. The
// check boxes and tab looks are the shared "res/vemoUI" ones.
#include "PictureKit.h"

using namespace pictures;

HALCYRA_PICTURE("res/SetUp/bg.png") { return Panel(760, 520, "设置"); }
HALCYRA_PICTURE("res/SetUp/panel.png") { return Box(720, 400); }
HALCYRA_PICTURE("res/SetUp/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/SetUp/btn.png") { return Button(90, 36, ""); }
// The face of a tab, a little smaller than the tab so that the chosen tab's
// gold edge shows around it.
HALCYRA_PICTURE("res/SetUp/tab.png") { return Box(90, 28, colour::ButtonFill, colour::FrameOuter); }
HALCYRA_PICTURE("res/SetUp/slot.png") { return Slot(80, 36); }
HALCYRA_PICTURE("res/SetUp/popup.png") { return Box(300, 60, colour::PanelFill, colour::FrameGoldLight); }
HALCYRA_PICTURE("res/SetUp/slider_bar.png") { return BarFrame(300, 16); }
HALCYRA_PICTURE("res/SetUp/slider_progress.png") { return BarFill(300, 16, colour::Yellow); }
HALCYRA_PICTURE("res/SetUp/slider_ball.png") {
    Canvas c(28, 28);
    c.disc(14, 14, 13, colour::FrameOuter);
    c.disc(14, 14, 11, colour::FrameGoldLight);
    return c;
}
HALCYRA_PICTURE("res/SetUp/arrow.png") {
    Canvas c = Box(32, 32, colour::ButtonFill, colour::FrameGold);
    c.triangle(8, 11, 24, 11, 16, 22, colour::Text);
    return c;
}
HALCYRA_PICTURE("res/SetUp/marker.png") {
    Canvas c(108, 44);
    c.frame(0, 0, 108, 44, 3, colour::Yellow);
    return c;
}
