// Pictures of the guild, ranking and world-map windows: their panels, tabs,
// rows and buttons, the ranking's medals and figure pictures, and the world
// map's dots, mark and point rows.
#include <string>

#include "PictureKit.h"

using namespace pictures;

namespace {

// The Disabled look only serves to dim the tabs that are not shown; it says nothing about whether
// they can be pressed.
Canvas Tab(const std::string& label, bool shown) {
    return Button(130, 44, label, shown ? ButtonState::Normal : ButtonState::Disabled);
}

// Leaves the middle clear, so that it can lie over a row without hiding the text.
Canvas Select(int w, int h) {
    Canvas c(w, h);
    c.frame(0, 0, w, h, 3, colour::FrameGoldLight);
    return c;
}

// Order matters here. The two ribbon ends meet at (18, 14), and the disc, whose top is at 22 - 13
// = 9, is drawn over that point and hides it. The metal disc is 2 pixels smaller in radius than
// the dark one, which leaves a rim, and the digit goes on last.
Canvas Medal(const std::string& digit, Rgba metal) {
    Canvas c(36, 36);
    c.triangle(10, 0, 18, 14, 4, 6, colour::Red);
    c.triangle(26, 0, 18, 14, 32, 6, colour::Red);
    c.disc(18, 22, 13, colour::TextDark);
    c.disc(18, 22, 11, metal);
    c.text(digit, 18, 22, 14, colour::TextDark, true, false);
    return c;
}

// A standing figure: head, body and legs, in a tint by gender.
Canvas Figure(Rgba body) {
    // The parts are placed evenly about x = 45, from the arm at 10 to the arm ending at 80. The
    // legs start at 118 while the body ends at 120, and this overlap keeps a gap from opening
    // between them. The argument tints body, arms and legs; the head keeps its own fixed colour.
    Canvas c(90, 180);
    c.disc(45, 28, 18, Rgba{236, 200, 160, 255});
    c.roundRect(22, 50, 46, 70, 10, body);
    c.rect(27, 118, 14, 56, body);
    c.rect(49, 118, 14, 56, body);
    c.rect(10, 56, 12, 52, body);
    c.rect(68, 56, 12, 52, body);
    return c;
}

Canvas Hair(Rgba colour, bool longHair) {
    // Long hair needs the taller canvas: its side locks start at 12, are 44 long and end exactly
    // at 56. The locks keep to the outer edges of the 40 pixel cap, leaving the face free between
    // 11 and 33.
    Canvas c(44, longHair ? 56 : 26);
    c.roundRect(2, 0, 40, 22, 10, colour);
    if (longHair) {
        c.rect(2, 12, 9, 44, colour);
        c.rect(33, 12, 9, 44, colour);
    }
    return c;
}

Canvas Dot(Rgba fill) {
    // A radius of 3 about the centre of an 8 pixel square leaves a clear pixel all round.
    Canvas c(8, 8);
    c.disc(4, 4, 3, fill);
    return c;
}

// Runs during static initialisation and adds two pictures for each tab: the suffix 0 is the bright
// look of the shown tab, 1 the dim look. The first pair gives hanghui0.png and hanghui1.png. The
// character window's tab files number their looks differently, 1 for selected and 2 for not.
const bool kGuildTabsRegistered = [] {
    const std::pair<const char*, const char*> tabs[] = {
        {"hanghui", "行会"}, {"chengyuan", "成员"}, {"lianmeng", "联盟"}, {"didui", "敌对"}, {"liebiao", "行会列表"}};
    for (const auto& [base, label] : tabs) {
        // A string of its own, because C++17 does not let a lambda capture a structured binding
        // such as label. Each lambda then holds its own copy for when the picture is drawn.
        const std::string name = label;
        Registry().push_back({std::string("res/hanghui/") + base + "0.png", [name] { return Tab(name, true); }});
        Registry().push_back({std::string("res/hanghui/") + base + "1.png", [name] { return Tab(name, false); }});
    }
    return true;
}();

} // namespace

// ---- guild
HALCYRA_PICTURE("res/hanghui/bg.png") { return Panel(800, 580, "行会"); }
HALCYRA_PICTURE("res/hanghui/close.png") { return Button(36, 36, "X"); }
HALCYRA_PICTURE("res/hanghui/notice.png") { return Box(660, 200, colour::SlotFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/hanghui/dialog.png") { return Panel(480, 260); }
HALCYRA_PICTURE("res/hanghui/input.png") { return Box(420, 90, colour::SlotFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/hanghui/row.png") { return Box(740, 44); }
// Must keep the size of row.png above, since the frame is meant to lie along its edge.
HALCYRA_PICTURE("res/hanghui/select.png") { return Select(740, 44); }
HALCYRA_PICTURE("res/hanghui/btn_edit.png") { return Button(150, 44, "编辑公告"); }
HALCYRA_PICTURE("res/hanghui/btn_ok.png") { return Button(120, 44, "确定"); }
HALCYRA_PICTURE("res/hanghui/btn_cancel.png") { return Button(120, 44, "取消"); }
HALCYRA_PICTURE("res/hanghui/btn_blank.png") { return Button(150, 44, ""); }
HALCYRA_PICTURE("res/hanghui/btn_add.png") { return Button(150, 44, "添加成员"); }
HALCYRA_PICTURE("res/hanghui/btn_title.png") { return Button(150, 44, "修改封号"); }
HALCYRA_PICTURE("res/hanghui/btn_ally.png") { return Button(150, 44, "申请结盟"); }
HALCYRA_PICTURE("res/hanghui/btn_unally.png") { return Button(150, 44, "取消结盟"); }

// ---- ranking
HALCYRA_PICTURE("res/paihangbang/bg.png") { return Panel(840, 560, "排行榜"); }
HALCYRA_PICTURE("res/paihangbang/close.png") { return Button(36, 36, "X"); }
HALCYRA_PICTURE("res/paihangbang/tab_level.png") { return Button(140, 48, "等级排行"); }
HALCYRA_PICTURE("res/paihangbang/tab_warrior.png") { return Button(140, 48, "战士"); }
HALCYRA_PICTURE("res/paihangbang/tab_wizard.png") { return Button(140, 48, "法师"); }
HALCYRA_PICTURE("res/paihangbang/tab_taoist.png") { return Button(140, 48, "道士"); }
HALCYRA_PICTURE("res/paihangbang/row.png") { return Box(420, 50); }
HALCYRA_PICTURE("res/paihangbang/figure.png") { return Box(200, 300, colour::SlotFill, colour::SlotEdge); }
// Nothing is drawn on it, so it is a fully clear picture.
HALCYRA_PICTURE("res/paihangbang/blank.png") { return Canvas(4, 4); }
HALCYRA_PICTURE("res/paihangbang/btn_view.png") { return Button(150, 44, "查看信息"); }
// Medals exist for the first three places only, and their file names have a leading zero.
HALCYRA_PICTURE("res/paihangbang/01.png") { return Medal("1", colour::Yellow); }
HALCYRA_PICTURE("res/paihangbang/02.png") { return Medal("2", Rgba{200, 200, 210, 255}); }
HALCYRA_PICTURE("res/paihangbang/03.png") { return Medal("3", Rgba{200, 130, 70, 255}); }
HALCYRA_PICTURE("res/paihangbang/nan.png") { return Figure(colour::Blue); }
HALCYRA_PICTURE("res/paihangbang/nv.png") { return Figure(Rgba{200, 80, 140, 255}); }
// The three colours match those of the hair pictures with the same numbers in the character
// window, so change them in both places. Here a style is just long or short.
HALCYRA_PICTURE("res/paihangbang/00001.png") { return Hair(Rgba{60, 36, 20, 255}, true); }
HALCYRA_PICTURE("res/paihangbang/00002.png") { return Hair(Rgba{30, 24, 20, 255}, false); }
HALCYRA_PICTURE("res/paihangbang/00003.png") { return Hair(Rgba{120, 70, 30, 255}, true); }

// ---- world map
HALCYRA_PICTURE("res/Bigmap/bg.png") { return Panel(920, 600, "世界地图"); }
HALCYRA_PICTURE("res/Bigmap/close.png") { return Button(36, 36, "X"); }
HALCYRA_PICTURE("res/Bigmap/blank.png") { return Canvas(600, 520, Rgba{24, 34, 24, 255}); }
// The tip at (12, 31), on the lowest pixel row, is what points at a place, not the middle of the
// picture. The white centre is drawn last so that the red shapes do not cover it.
HALCYRA_PICTURE("res/Bigmap/mark.png") {
    Canvas c(24, 32);
    c.disc(12, 10, 9, colour::Red);
    c.triangle(4, 14, 20, 14, 12, 31, colour::Red);
    c.disc(12, 10, 4, colour::White);
    return c;
}
HALCYRA_PICTURE("res/Bigmap/8.png") { return Dot(colour::Yellow); }
HALCYRA_PICTURE("res/Bigmap/btn_long.png") { return Button(250, 44, ""); }
HALCYRA_PICTURE("res/Bigmap/btn_points.png") { return Button(240, 44, "地图NPC"); }
HALCYRA_PICTURE("res/Bigmap/btn_walk.png") { return Button(120, 44, "自动寻路"); }
HALCYRA_PICTURE("res/Bigmap/btn_move.png") { return Button(120, 44, "传送"); }
HALCYRA_PICTURE("res/Bigmap/btn_random.png") { return Button(120, 44, "随机传送"); }
HALCYRA_PICTURE("res/Bigmap/btn_waypoint.png") { return Button(120, 44, "路点"); }
HALCYRA_PICTURE("res/vemoUI/map/iocn/4.png") { return Dot(Rgba{255, 220, 80, 255}); }
