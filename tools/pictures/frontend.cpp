// Pictures of the front end: the loading bar and its background, the login
// layer (background, panels, fields, buttons), the server list (area and
// server buttons, state marks, notice titles), the door animation, and the
// character layer (background, slots, creation panel, job and sex boxes,
// the six figures with their stone look, the selection glow).
#include <algorithm>
#include <cmath>
#include <string>

#include "PictureKit.h"

using namespace pictures;

namespace {

// Linear step from a (t = 0) to b (t = 1) for each channel, alpha included. The bytes are widened
// to int, so a falling channel works too: 20 to 60 at 0.35 gives 34. t must stay within 0 to 1, or
// the result may not fit a byte.
Rgba mix(Rgba a, Rgba b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Replaces the alpha rather than scaling it; the caller's colour is untouched, as c is a copy.
Rgba alpha(Rgba c, uint8_t a) {
    c.a = a;
    return c;
}

// Takes the weighted brightness and squeezes it into 60 to 230, so stone is never quite black or
// white, then adds a little blue. The robe red {150, 44, 30} has brightness 74 and becomes {109,
// 109, 115}. Alpha is kept.
Rgba grey(Rgba c) {
    uint8_t v = uint8_t((c.r * 30 + c.g * 59 + c.b * 11) / 100);
    v = uint8_t(std::min(255, 60 + v * 2 / 3));
    return {v, v, uint8_t(std::min(255, v + 6)), c.a};
}

// A night sky over hills: the ground of the three full-screen layers.
Canvas Landscape(Rgba skyTop, Rgba skyBottom, Rgba hills, const std::string& title, const std::string& subtitle) {
    Canvas c(1280, 720);
    c.gradient(0, 0, 1280, 720, skyTop, skyBottom);
    // The stars are scattered by multiplication and remainder instead of random numbers, so each
    // run draws the same sky. Star 5 lands at (705, 55) with radius 2 and alpha 155. y stays below
    // 300, above the highest hill top at 356.
    for (int i = 0; i < 60; ++i) {
        int x = (i * 397) % 1280, y = (i * 131) % 300;
        c.disc(x, y, 1 + i % 2, alpha(colour::White, uint8_t(90 + (i * 37) % 120)));
    }
    // The moon is a crescent: a second disc in the opaque sky colour, moved right and up, covers
    // most of the first and leaves its lower left edge.
    c.disc(1040, 120, 46, Rgba{250, 236, 190, 230});
    c.disc(1058, 108, 44, alpha(skyTop, 255));
    // Each ridge is the sum of two sine waves of different length, drawn as 2 px columns down to
    // the bottom edge. The far ridge takes 35 % of the horizon colour to look hazy, and the near
    // one must be drawn after it to stand in front.
    for (int x = 0; x < 1280; x += 2) {
        int h1 = 420 + int(40 * std::sin(x / 140.0) + 24 * std::sin(x / 53.0));
        int h2 = 520 + int(30 * std::sin(x / 90.0 + 1.3) + 12 * std::sin(x / 31.0));
        c.rect(x, h1, 2, 720 - h1, mix(hills, skyBottom, 0.35f));
        c.rect(x, h2, 2, 720 - h2, hills);
    }
    // A title alone sits small at the top and leaves the middle free; with a subtitle it is larger
    // and lower, and the subtitle goes beneath it. Both are centred on x = 640.
    if (!title.empty()) c.text(title, 640, subtitle.empty() ? 36 : 150, subtitle.empty() ? 52 : 72, colour::FrameGoldLight);
    if (!subtitle.empty()) c.text(subtitle, 640, 222, 30, colour::Text);
    return c;
}

// Draws the landscape first and the two wings over it, so the view opens as they part. Step 1
// gives a gap of 72 and wings 568 px wide; at step 8 they are 64 px wide; at step 9 the width is
// -8, so the loop ends at once and only the landscape remains.
Canvas Door(int step) {
    Canvas c = Landscape({18, 16, 30, 255}, {60, 44, 40, 255}, {26, 22, 20, 255}, "", "");
    int gap = step * 72; // the two wings slide apart
    int wing = 640 - gap;
    for (int side = 0; side < 2; ++side) {
        int x = side == 0 ? 0 : 640 + gap;
        if (wing <= 0) break;
        c.gradient(x, 0, wing, 720, Rgba{84, 56, 30, 255}, Rgba{48, 30, 16, 255});
        c.frame(x, 0, wing, 720, 6, colour::FrameOuter);
        c.frame(x + 6, 6, wing - 12, 708, 3, colour::FrameGold);
        // The handle sits 40 px from the inner edge of its wing, so the pair mirrors about the
        // middle: 528 and 752 at step 1.
        int ring = side == 0 ? x + wing - 40 : x + 40;
        c.ring(ring, 360, 22, 5, colour::FrameGoldLight);
        for (int y = 90; y < 720; y += 180) c.rect(x + 12, y, wing - 24, 10, colour::FrameGold);
    }
    return c;
}

// A character figure of `job` (0 warrior, 1 wizard, 2 taoist) and `sex`
// (0 man, 1 woman); frame 1-4 of its idle move; `stone` the grey look.
Canvas Figure(int job, int sex, int frame, bool stone) {
    // Both tables are indexed by job, so job must be 0 to 2 and a new job needs a row in each.
    static const Rgba kRobe[] = {{150, 44, 30, 255}, {44, 74, 170, 255}, {214, 214, 196, 255}};
    static const Rgba kTrim[] = {{196, 160, 80, 255}, {120, 190, 240, 255}, {52, 140, 72, 255}};
    // Body and weapon colours pass through this, which is what turns the same drawing into stone.
    // A part painted without it would keep its colour in the stone picture.
    auto p = [stone](Rgba c) { return stone ? grey(c) : c; };
    Canvas c(200, 300);
    // Frames 1 to 4 shift the body by 0, -2, -4 and -2 px, so the loop returns to its start
    // without a jump.
    const int bob = (frame == 2 || frame == 4) ? -2 : frame == 3 ? -4 : 0;
    const int cx = 100, top = 40 + bob;
    const Rgba skin = p({236, 200, 164, 255}), hair = p(sex == 0 ? Rgba{40, 28, 20, 255} : Rgba{70, 36, 26, 255});
    const Rgba robe = p(kRobe[job]), trim = p(kTrim[job]);
    c.disc(cx, 292, 60, alpha(colour::Black, 70));
    // The top of the leg moves with the body while its height grows by the same amount, so the
    // feet stay at y = 286: in frame 3, 206 + 80.
    c.rect(cx - 24, 210 + bob, 18, 76 - bob, p({50, 40, 34, 255}));
    c.rect(cx + 6, 210 + bob, 18, 76 - bob, p({50, 40, 34, 255}));
    // The long hair is painted before the robe and head so that it falls behind them.
    if (sex == 1) c.roundRect(cx - 36, top + 10, 72, 110, 30, hair);
    c.triangle(cx - 58, 240 + bob, cx + 58, 240 + bob, cx, top + 60, robe);
    c.roundRect(cx - 40, top + 56, 80, 130, 16, robe);
    c.rect(cx - 40, top + 120, 80, 10, trim);
    c.rect(cx - 5, top + 60, 10, 140, trim);
    c.roundRect(cx - 62, top + 64, 24, 90, 10, robe);
    c.roundRect(cx + 38, top + 64, 24, 90, 10, robe);
    c.disc(cx - 50, top + 160, 10, skin);
    c.disc(cx + 50, top + 160, 10, skin);
    c.disc(cx, top + 30, 26, skin);
    // Painted after the head disc, to cover its upper part as a fringe.
    if (sex == 0) c.roundRect(cx - 27, top, 54, 22, 10, hair);
    else c.roundRect(cx - 28, top - 2, 56, 24, 12, hair);
    c.disc(cx - 9, top + 30, 3, p({30, 20, 16, 255}));
    c.disc(cx + 9, top + 30, 3, p({30, 20, 16, 255}));
    // Gives 150 to 240 for frames 1 to 4; a fifth frame would reach 270 and wrap round in the
    // byte.
    const uint8_t glow = uint8_t(120 + 30 * frame);
    // The blade starts at the centre of the right hand, (cx + 50, top + 160), and like the hand it
    // is placed from top, so it follows the body's movement. The shine is left out for stone.
    if (job == 0) { // sword
        c.line(cx + 50, top + 160, cx + 86, top + 10, 6, p({210, 214, 224, 255}));
        c.line(cx + 38, top + 150, cx + 62, top + 156, 6, p(colour::FrameGold));
        if (!stone) c.line(cx + 56, top + 130, cx + 84, top + 18, 2, alpha(colour::White, glow));
    } else if (job == 1) { // staff with an orb
        c.line(cx + 52, top + 250, cx + 66, top + 4, 6, p({110, 70, 36, 255}));
        c.disc(cx + 66, top + 2, 12, p({150, 220, 255, 255}));
        if (!stone) c.ring(cx + 66, top + 2, 16 + frame, 2, alpha({150, 220, 255, 255}, glow));
    } else { // a charm in the hand
        // Rises 2 px with each frame in addition to the body's own movement; the red stroke uses
        // the same offset to stay on the charm.
        c.rect(cx + 44, top + 100 - frame * 2, 22, 44, p(colour::Yellow));
        c.line(cx + 48, top + 110 - frame * 2, cx + 62, top + 134 - frame * 2, 2, p(colour::Red));
        if (!stone) c.disc(cx - 50, top + 140, 6 + frame, alpha(colour::Yellow, glow));
    }
    // The cracks come last so that they lie over the robe. Their places follow from i alone, so
    // they are the same in each run.
    if (stone) {
        for (int i = 0; i < 14; ++i)
            c.line(cx - 40 + i * 6, top + 60 + (i * 37) % 120, cx - 30 + i * 6, top + 80 + (i * 53) % 120, 1,
                   Rgba{90, 90, 96, 160});
    }
    return c;
}

// Five ellipses, one outside the other, each made of a small disc per degree. Rings fade outwards
// and the whole glow widens and fades with the frame: alpha is 190 for the inner ring of frame 1
// and exactly 0 for the outer ring of frame 4. The max keeps larger values from wrapping below
// zero.
Canvas Glow(int frame) {
    Canvas c(260, 90);
    for (int r = 0; r < 5; ++r) {
        int rx = 80 + frame * 10 + r * 8, ry = 20 + frame * 3 + r * 2;
        uint8_t a = uint8_t(std::max(0, 200 - r * 40 - frame * 10));
        for (int t = 0; t < 360; ++t) {
            double ang = t * 3.14159265358979 / 180;
            c.disc(130 + int(rx * std::cos(ang)), 45 + int(ry * std::sin(ang)), 2, alpha(colour::FrameGoldLight, a));
        }
    }
    return c;
}

Canvas Check(int w, int h, const std::string& label) {
    Canvas c = Box(w, h, colour::PanelFill, colour::SlotEdge);
    c.text(label, w / 2, h / 2, 22, colour::Text);
    return c;
}

// The colour disc is 2 px smaller in radius than the dark one beneath it, which leaves a dark rim;
// the pale spot up and left is a highlight.
Canvas StateMark(Rgba fill) {
    Canvas c(22, 22);
    c.disc(11, 11, 10, colour::FrameOuter);
    c.disc(11, 11, 8, fill);
    c.disc(8, 8, 3, alpha(colour::White, 150));
    return c;
}

// A Registrar takes a plain function pointer without arguments, so the step is a template argument
// and each value yields a function of its own. The figure, stone and glow templates work the same
// way.
template <int Step>
Canvas DoorPicture() {
    return Door(Step);
}
template <int Job, int Sex, int Frame>
Canvas FigurePicture() {
    return Figure(Job, Sex, Frame, false);
}
// Uses frame 1, where the body shift is 0, so the stone figure lines up with the first idle
// picture.
template <int Job, int Sex>
Canvas StonePicture() {
    return Figure(Job, Sex, 1, true);
}
template <int Frame>
Canvas GlowPicture() {
    return Glow(Frame);
}

// Constructing the array registers its entries before main runs. This spares one macro body for
// each step.
const Registrar kDoors[] = {
    {"res/Opendoor/Door01.jpg", &DoorPicture<1>}, {"res/Opendoor/Door02.jpg", &DoorPicture<2>},
    {"res/Opendoor/Door03.jpg", &DoorPicture<3>}, {"res/Opendoor/Door04.jpg", &DoorPicture<4>},
    {"res/Opendoor/Door05.jpg", &DoorPicture<5>}, {"res/Opendoor/Door06.jpg", &DoorPicture<6>},
    {"res/Opendoor/Door07.jpg", &DoorPicture<7>}, {"res/Opendoor/Door08.jpg", &DoorPicture<8>},
    {"res/Opendoor/Door09.jpg", &DoorPicture<9>},
};

// Expands to the four idle frames and the stone picture. `name` must be a string literal, as it is
// joined to the path by literal concatenation.
#define HALCYRA_FIGURE(job, sex, name)                                                   \
    {"res/ChrSel/figure/" name "_1.png", &FigurePicture<job, sex, 1>},                   \
        {"res/ChrSel/figure/" name "_2.png", &FigurePicture<job, sex, 2>},               \
        {"res/ChrSel/figure/" name "_3.png", &FigurePicture<job, sex, 3>},               \
        {"res/ChrSel/figure/" name "_4.png", &FigurePicture<job, sex, 4>},               \
        {"res/ChrSel/figure/" name "_stone.png", &StonePicture<job, sex>}
// Six figures of five pictures each, 30 entries. The two numbers pick the drawing and the name
// only the file, so they have to be kept in step by hand.
const Registrar kFigures[] = {
    HALCYRA_FIGURE(0, 0, "zhanshi_nan"), HALCYRA_FIGURE(0, 1, "zhanshi_nv"), HALCYRA_FIGURE(1, 0, "fashi_nan"),
    HALCYRA_FIGURE(1, 1, "fashi_nv"),    HALCYRA_FIGURE(2, 0, "daoshi_nan"), HALCYRA_FIGURE(2, 1, "daoshi_nv"),
};
#undef HALCYRA_FIGURE

const Registrar kGlows[] = {
    {"res/ChrSel/effect_1.png", &GlowPicture<1>},
    {"res/ChrSel/effect_2.png", &GlowPicture<2>},
    {"res/ChrSel/effect_3.png", &GlowPicture<3>},
    {"res/ChrSel/effect_4.png", &GlowPicture<4>},
};

} // namespace

// ---- loading layer
HALCYRA_PICTURE("res/jindutiao/bg.jpg") {
    return Landscape({14, 18, 40, 255}, {70, 52, 44, 255}, {24, 22, 24, 255}, "Halcyra", "晴空之境");
}
// The frame is 8 px larger than the fill both ways, so a centred fill has a 4 px border on each
// side.
HALCYRA_PICTURE("res/jindutiao/1.png") { return BarFrame(808, 30); }
HALCYRA_PICTURE("res/jindutiao/2.png") { return BarFill(800, 22, colour::FrameGoldLight); }

// ---- login layer
HALCYRA_PICTURE("res/Login/bg.png") {
    // The empty subtitle selects the small title at the top, unlike the loading picture.
    return Landscape({20, 22, 48, 255}, {90, 60, 46, 255}, {30, 24, 22, 255}, "Halcyra", "");
}
HALCYRA_PICTURE("res/Login/panel_login.png") { return Panel(520, 380, "账号登录"); }
HALCYRA_PICTURE("res/Login/panel_reg.png") { return Panel(520, 420, "注册账号"); }
HALCYRA_PICTURE("res/Login/panel_change.png") { return Panel(520, 420, "修改密码"); }
HALCYRA_PICTURE("res/Login/panel_prompt.png") { return Panel(560, 300, "提示"); }
HALCYRA_PICTURE("res/Login/panel_notice.png") { return Panel(900, 560, "游戏公告"); }
HALCYRA_PICTURE("res/Login/field.png") { return Box(300, 46, Rgba{12, 10, 8, 235}, colour::SlotEdge); }
HALCYRA_PICTURE("res/Login/btn.png") { return Button(200, 56, ""); }
HALCYRA_PICTURE("res/Login/btn_pressed.png") { return Button(200, 56, "", ButtonState::Pressed); }
HALCYRA_PICTURE("res/Login/btn_small.png") { return Button(128, 48, ""); }
HALCYRA_PICTURE("res/Login/btn_small_pressed.png") { return Button(128, 48, "", ButtonState::Pressed); }

// ---- server list
HALCYRA_PICTURE("res/Server/list_panel.png") {
    // The narrow box covers x 27 to 243 and the wide one 258 to 938, 15 px apart. Both run from y
    // 144 to 556, below the caption and 24 px above the panel's lower edge.
    Canvas c = Panel(960, 580, "选择服务器");
    c.draw(Box(216, 412, colour::PanelFill), 27, 144);
    c.draw(Box(680, 412, colour::PanelFill), 258, 144);
    return c;
}
HALCYRA_PICTURE("res/Server/selBtn_02.png") { return Button(190, 56, ""); }
HALCYRA_PICTURE("res/Server/selBtn_03.png") { return Button(190, 56, "", ButtonState::Pressed); }
HALCYRA_PICTURE("res/Server/ServerBtn_01.png") { return Box(320, 64, colour::PanelFillLight, colour::FrameGold); }
HALCYRA_PICTURE("res/Server/ServerBtn_02.png") { return Box(320, 64, colour::ButtonFillPressed, colour::FrameGoldLight); }
HALCYRA_PICTURE("res/Server/0.png") { return StateMark({128, 128, 128, 255}); }
HALCYRA_PICTURE("res/Server/1.png") { return StateMark(colour::Green); }
HALCYRA_PICTURE("res/Server/2.png") { return StateMark(colour::Yellow); }
HALCYRA_PICTURE("res/Server/3.png") { return StateMark(colour::Red); }
HALCYRA_PICTURE("res/Server/4.png") { return StateMark(colour::Blue); }
HALCYRA_PICTURE("res/Server/Notice_00.png") { return Button(210, 52, ""); }
HALCYRA_PICTURE("res/Server/Notice_01.png") { return Button(210, 52, "", ButtonState::Pressed); }

// ---- character layer
HALCYRA_PICTURE("res/ChrSel/bg.png") {
    Canvas c = Landscape({16, 14, 30, 255}, {58, 40, 50, 255}, {28, 20, 26, 255}, "", "");
    for (int x : {410, 810}) { // the pedestals the figures stand on
        // The broad dark slab goes first; the narrower, lighter one starts 8 px higher and covers
        // its top, which gives the look of a step.
        c.roundRect(x - 110, 404, 220, 40, 18, Rgba{70, 62, 56, 255});
        c.roundRect(x - 96, 396, 192, 22, 10, Rgba{104, 92, 80, 255});
    }
    return c;
}
// Only a faint outline on a clear ground, so the background shows through.
HALCYRA_PICTURE("res/ChrSel/slot.png") {
    Canvas c(260, 360);
    c.frame(0, 0, 260, 360, 2, alpha(colour::FrameGold, 110));
    return c;
}
// Same size as the plain slot, so the two can be exchanged in place; it adds a thin warm tint and
// a thicker, brighter outline.
HALCYRA_PICTURE("res/ChrSel/slot_pressed.png") {
    Canvas c(260, 360, Rgba{255, 240, 200, 30});
    c.frame(0, 0, 260, 360, 3, colour::FrameGoldLight);
    return c;
}
HALCYRA_PICTURE("res/ChrSel/plate.png") { return Box(260, 110, colour::PanelFill, colour::FrameGold); }
HALCYRA_PICTURE("res/ChrSel/btn_enter.png") { return Button(240, 68, ""); }
HALCYRA_PICTURE("res/ChrSel/btn_enter_pressed.png") { return Button(240, 68, "", ButtonState::Pressed); }
// Low enough that the server name above it stays readable (the panel
// stands beside either slot, its top under the name).
HALCYRA_PICTURE("res/ChrSel/panel_create.png") { return Panel(400, 420, "创建角色"); }
HALCYRA_PICTURE("res/ChrSel/panel_notice.png") { return Panel(800, 480, "服务器公告"); }
HALCYRA_PICTURE("res/ChrSel/job_zhanshi.png") { return Check(110, 48, "战士"); }
HALCYRA_PICTURE("res/ChrSel/job_fashi.png") { return Check(110, 48, "法师"); }
HALCYRA_PICTURE("res/ChrSel/job_daoshi.png") { return Check(110, 48, "道士"); }
HALCYRA_PICTURE("res/ChrSel/sex_nan.png") { return Check(110, 48, "男"); }
HALCYRA_PICTURE("res/ChrSel/sex_nv.png") { return Check(110, 48, "女"); }
// An overlay of the same size as the job and sex boxes. The tint starts inside the 3 px frame (110
// - 6 by 48 - 6) and is weak enough, at alpha 40, to leave the caption beneath readable.
HALCYRA_PICTURE("res/ChrSel/check_on.png") {
    Canvas c(110, 48);
    c.frame(0, 0, 110, 48, 3, colour::FrameGoldLight);
    c.rect(3, 3, 104, 42, Rgba{255, 220, 140, 40});
    return c;
}
