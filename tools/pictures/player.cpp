// Pictures of the on-screen joystick: the single stick's ring and its three
// knobs (run always, walk always, by push distance), and the run and walk
// sticks of the two-stick mode.
#include <cmath>
#include <string>

#include "PictureKit.h"

using namespace pictures;

namespace {

constexpr double kPi = 3.14159265358979323846;

Rgba withAlpha(Rgba c, uint8_t a) {
    c.a = a;
    return c;
}

// A ring with eight arrow marks pointing outwards, and a caption in its lower part.
Canvas StickRing(int d, Rgba tint, const std::string& caption) {
    Canvas c(d, d);
    const int m = d / 2;
    c.disc(m, m, m - 2, withAlpha(colour::PanelFill, 150));
    c.ring(m, m, m - 2, 4, colour::FrameGold);
    c.ring(m, m, m - 12, 2, withAlpha(tint, 200));
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        const double ca = std::cos(a), sa = std::sin(a);
        const int tipR = m - 16, baseR = m - 30, half = 9;
        const int tx = m + int(std::lround(ca * tipR)), ty = m - int(std::lround(sa * tipR));
        const int bx = m + int(std::lround(ca * baseR)), by = m - int(std::lround(sa * baseR));
        const int px = int(std::lround(-sa * half)), py = int(std::lround(-ca * half));
        c.triangle(tx, ty, bx + px, by + py, bx - px, by - py, i % 2 ? withAlpha(tint, 170) : colour::FrameGoldLight);
    }
    if (!caption.empty()) c.text(caption, m, d - d / 5, d / 9, colour::Text);
    return c;
}

} // namespace

// Single stick: ring, and the knob showing the walk/run choice.
HALCYRA_PICTURE("res/vemoUI/joystick/0.png") { return StickRing(200, colour::FrameGoldLight, ""); }
HALCYRA_PICTURE("res/vemoUI/joystick/2.png") { return RoundButton(88, "跑", colour::ButtonFill); }
HALCYRA_PICTURE("res/vemoUI/joystick/1.png") { return RoundButton(88, "走", colour::ButtonFill); }
HALCYRA_PICTURE("res/vemoUI/joystick/3.png") { return RoundButton(88, "", colour::ButtonFill); }
// Two-stick mode: the run stick and the walk stick.
HALCYRA_PICTURE("res/vemoUI/joystick/30.png") { return StickRing(180, colour::Red, "跑"); }
HALCYRA_PICTURE("res/vemoUI/joystick/33.png") { return RoundButton(80, "跑", colour::Red); }
HALCYRA_PICTURE("res/vemoUI/joystick/31.png") { return StickRing(180, colour::Blue, "走"); }
HALCYRA_PICTURE("res/vemoUI/joystick/32.png") { return RoundButton(80, "走", colour::Blue); }
