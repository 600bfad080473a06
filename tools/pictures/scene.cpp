// Pictures of the play scene: the stand-in for a window picture that is missing.
#include "PictureKit.h"

using namespace pictures;

HALCYRA_PICTURE("res/default.png") {
    Canvas c = Slot(40, 40);
    c.line(12, 12, 27, 27, 3, colour::FrameGold);
    c.line(27, 12, 12, 27, 3, colour::FrameGold);
    return c;
}
