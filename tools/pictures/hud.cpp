// Pictures of the HUD: the bottom panel's bars, quick slots, minimap frame,
// target panel, attack-mode menu, skill keypad and its markers, the
// auto-battle effects, the buttons the server lays out and the skill icons.
#include <cmath>
#include <string>

#include "PictureKit.h"

using namespace pictures;

namespace {

// Draws HUD art in code: each picture is a function returning a Canvas, tied to the resource path
// it stands for. Single pictures are bound to their path by the HALCYRA_PICTURE macro, while
// numbered or table-driven sets are pushed into Registry() by the constructors of static registrar
// objects, which run during static initialisation. Those entries hold a closure, so the drawing
// happens when the closure is called, not when it is registered. The small helpers at the top
// build the rings, captions and animation frames that both routes use. Many pictures are laid over
// one another on screen, so matching sizes between a base and its overlay matter more than the
// look of either.
constexpr double kPi = 3.14159265358979323846;

// A ring with a bright arc of `arc` radians starting at `start` (screen angle).
Canvas ArcRing(int d, double start, double arc, Rgba base, Rgba bright, int thickness) {
    // The radius stays 2 pixels short of half the size, so the ring keeps clear of the canvas
    // edge. For d = 72 the centre is (36, 36) and r is 34.
    Canvas c(d, d);
    int r = d / 2 - 2;
    c.ring(d / 2, d / 2, r, thickness, base);
    // The arc is built from short straight strokes. Each stroke ends at the angle where the next
    // one begins, computed by the same formula, so no gaps show between them.
    for (int i = 0; i <= 48; ++i) {
        double a0 = start + arc * i / 48.0, a1 = start + arc * (i + 1) / 48.0;
        // The points sit half the thickness inside r, to run along the middle of the base ring:
        // with d = 72 and thickness 5 that is radius 34 - 2 = 32. Adding the sine to y, which
        // grows downwards, makes positive angles turn clockwise on screen. Rounding instead of
        // truncating keeps the arc even on both sides of the centre.
        int x0 = d / 2 + int(std::lround(std::cos(a0) * (r - thickness / 2)));
        int y0 = d / 2 + int(std::lround(std::sin(a0) * (r - thickness / 2)));
        int x1 = d / 2 + int(std::lround(std::cos(a1) * (r - thickness / 2)));
        int y1 = d / 2 + int(std::lround(std::sin(a1) * (r - thickness / 2)));
        c.line(x0, y0, x1, y1, thickness, bright);
    }
    return c;
}

// The corner radius follows the height, so a 160 x 44 notice gets corners of 44 / 3 = 14. The fill
// goes down first, because the border and the text would be covered by it otherwise.
Canvas Caption2(int w, int h, const std::string& text, int px, Rgba fill) {
    Canvas c(w, h);
    c.roundRect(0, 0, w, h, h / 3, fill);
    c.frame(0, 0, w, h, 1, colour::FrameGold);
    c.text(text, w / 2, h / 2, px, colour::Text);
    return c;
}

// The colour comes in by value, so a shared palette entry such as colour::FrameGold is left as it
// was.
Rgba withAlpha(Rgba c, uint8_t a) {
    c.a = a;
    return c;
}

// Frame `i` of `n` of an armed-skill marker: a gold ring whose bright arc turns.
Canvas MarkerFrame(int d, int i, int n) {
    // The start angle moves by 1/n of a turn per frame, so frame n would equal frame 0 and a loop
    // over 0 to n - 1 closes without a jump. With n = 6 the steps are 60 degrees and the bright
    // arc covers 108. The product starts with a double, so i / n is not cut to an integer.
    return ArcRing(d, 2 * kPi * i / n, kPi * 0.6, withAlpha(colour::FrameGold, 120), colour::FrameGoldLight, 5);
}

// Frame `i` of a status banner (auto-battle, auto-walk): the caption pulses.
Canvas StatusFrame(const std::string& text, int i, Rgba tint) {
    // Caption and dots run on different cycles, 5 and 4 frames long. Frame 3 has caption alpha 180
    // and three dots, frame 4 has alpha 190 and none, and frame 5 drops to alpha 150 with one dot.
    Canvas c(260, 56);
    // The alpha steps through 150 to 190, which stays within a byte for every non-negative i.
    uint8_t a = uint8_t(150 + 10 * ((i % 5)));
    c.roundRect(0, 0, 260, 56, 18, Rgba{0, 0, 0, 110});
    c.text(text, 130, 28, 28, withAlpha(tint, a));
    // At most three dots are drawn, at x = 214, 224 and 234, so they stay inside the 260 pixel
    // banner. They use the full tint and do not pulse with the caption.
    int dots = i % 4;
    for (int k = 0; k < dots; ++k) c.disc(214 + 10 * k, 40, 3, tint);
    return c;
}

} // namespace

// ---------------------------------------------------------------- bars
HALCYRA_PICTURE("res/vemoUI/main/exp_bg.png") { return BarFrame(1280, 14); }
// The fill is 8 pixels narrower and 6 lower than exp_bg, which leaves a rim of 4 at the sides and
// 3 above and below when it is centred. Change the two sizes together.
HALCYRA_PICTURE("res/vemoUI/main/exp_fill.png") { return BarFill(1272, 8, colour::Yellow); }
// The labels are part of the background. The HP and MP fills are 224 wide, which leaves 36 of the
// 260 pixels for the labels and the margins, and the label rows lie 22 pixels apart for fills 18
// high.
HALCYRA_PICTURE("res/vemoUI/main/hpmp_bg.png") {
    Canvas c = Box(260, 64);
    c.text("HP", 5, 13, 13, colour::Text, false);
    c.text("MP", 5, 35, 13, colour::Text, false);
    return c;
}
// The glyph strip of the level and the experience percentage: cells of
// 12 x 20 for "." "/" "0" ... "9" in character order; the cell of "/" holds
// the percent sign, so "24.68/" reads "24.68%".
HALCYRA_PICTURE("res/vemoUI/main/exp_digits.png") {
    // The index of a glyph is its character code minus the code of ".". For "7" that is 55 - 46 =
    // 9, and glyphs[9] is "7". Reordering the list or leaving out an entry would shift every digit
    // after it.
    const std::string glyphs[] = {".", "%", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    constexpr int kCellW = 12, kCellH = 20;
    // The 12 cells are counted here and again in the loop, so another glyph means changing both
    // along with the list.
    Canvas c(kCellW * 12, kCellH);
    for (int i = 0; i < 12; ++i) {
        // The percent sign is wider than a digit, so it is drawn smaller to fit the 12 pixel cell
        // and not run into its neighbours.
        const int px = glyphs[i] == "%" ? 15 : 17;
        // Each glyph is placed at the middle of its cell: for index 9 that is x = 9 * 12 + 6 =
        // 114, y = 10.
        c.text(glyphs[i], i * kCellW + kCellW / 2, kCellH / 2, px, Rgba{250, 230, 160, 255});
    }
    return c;
}
HALCYRA_PICTURE("res/vemoUI/main/hp_fill.png") { return BarFill(224, 18, colour::Red); }
HALCYRA_PICTURE("res/vemoUI/main/mp_fill.png") { return BarFill(224, 18, colour::Blue); }

// Day pictures: dawn, day, dusk, night.
HALCYRA_PICTURE("res/vemoUI/0000.png") { return Icon(40, "晨", Rgba{230, 170, 90, 255}); }
HALCYRA_PICTURE("res/vemoUI/0001.png") { return Icon(40, "昼", Rgba{240, 210, 60, 255}); }
HALCYRA_PICTURE("res/vemoUI/0002.png") { return Icon(40, "暮", Rgba{190, 100, 60, 255}); }
HALCYRA_PICTURE("res/vemoUI/0003.png") { return Icon(40, "夜", Rgba{50, 60, 140, 255}); }

// ---------------------------------------------------------------- chat strip frame
HALCYRA_PICTURE("res/vemoUI/main/chat_frame.png") {
    Canvas c(540, 166);
    // Black at alpha 70 of 255 only dims what lies behind the chat text and does not hide it.
    c.roundRect(0, 0, 540, 166, 10, Rgba{0, 0, 0, 70});
    c.frame(0, 0, 540, 166, 1, withAlpha(colour::FrameGold, 120));
    return c;
}

// ---------------------------------------------------------------- quick slots
HALCYRA_PICTURE("res/vemoUI/main/quickbar.png") {
    Canvas c = Box(340, 62);
    // Slots of 50 every 54 pixels leave gaps of 4. The first starts at x = 10 and the last at 10 +
    // 54 * 5 = 280, ending at 330, so the 340 pixel bar has a margin of 10 on both sides, and 6
    // above and below.
    for (int i = 0; i < 6; ++i) c.draw(Slot(50, 50), 10 + 54 * i, 6);
    return c;
}
HALCYRA_PICTURE("res/vemoUI/main/slot_icon.png") { return Slot(46, 46); }

// ---------------------------------------------------------------- minimap
HALCYRA_PICTURE("res/vemoUI/map/frame.png") {
    Canvas c = Panel(186, 150);
    // The dark window for the map is 178 x 110, the size of map/blank.png. It leaves 4 pixels at
    // each side, 18 above and 22 below, so a change here has to be made in the blank map too.
    c.rect(4, 18, 178, 110, Rgba{10, 12, 10, 255});
    return c;
}
HALCYRA_PICTURE("res/vemoUI/map/blank.png") { return Canvas(178, 110, Rgba{24, 34, 24, 255}); }
// Area state: safe, fighting, free-for-all, castle.
HALCYRA_PICTURE("res/vemoUI/map/1.png") { return Icon(24, "安", colour::Green); }
HALCYRA_PICTURE("res/vemoUI/map/2.png") { return Icon(24, "战", colour::Red); }
HALCYRA_PICTURE("res/vemoUI/map/3.png") { return Icon(24, "危", Rgba{170, 40, 170, 255}); }
HALCYRA_PICTURE("res/vemoUI/map/4.png") { return Icon(24, "城", colour::Blue); }
HALCYRA_PICTURE("res/vemoUI/map/recycle.png") { return Icon(24, "!", colour::Yellow); }
// Minimap markers: monsters, players, players by name colour, NPCs.
HALCYRA_PICTURE("res/vemoUI/map/iocn/0.png") { Canvas c(8, 8); c.disc(4, 4, 3, colour::Red); return c; }
// The markers share one shape, a disc of radius 3 in the middle of 8 x 8, so colour alone tells
// them apart. The numbers in the file names are not consecutive.
HALCYRA_PICTURE("res/vemoUI/map/iocn/1.png") { Canvas c(8, 8); c.disc(4, 4, 3, colour::White); return c; }
HALCYRA_PICTURE("res/vemoUI/map/iocn/3.png") { Canvas c(8, 8); c.disc(4, 4, 3, Rgba{120, 120, 255, 255}); return c; }
HALCYRA_PICTURE("res/vemoUI/map/iocn/5.png") { Canvas c(8, 8); c.disc(4, 4, 3, colour::Green); return c; }
HALCYRA_PICTURE("res/vemoUI/map/iocn/6.png") { Canvas c(8, 8); c.disc(4, 4, 3, Rgba{255, 60, 60, 255}); return c; }

// ---------------------------------------------------------------- buttons by the minimap
HALCYRA_PICTURE("res/vemoUI/main/btn_rank.png") { return RoundButton(40, "榜"); }
HALCYRA_PICTURE("res/vemoUI/main/btn_setup.png") { return RoundButton(40, "设"); }
// Attack-mode icons, by mode: all, peace, team, guild, red names, couple, master.
HALCYRA_PICTURE("res/vemoUI/moshi/0.png") { return RoundButton(40, "全", Rgba{150, 40, 30, 255}); }
HALCYRA_PICTURE("res/vemoUI/moshi/1.png") { return RoundButton(40, "和", Rgba{40, 120, 60, 255}); }
HALCYRA_PICTURE("res/vemoUI/moshi/2.png") { return RoundButton(40, "编", Rgba{40, 80, 150, 255}); }
HALCYRA_PICTURE("res/vemoUI/moshi/3.png") { return RoundButton(40, "行", Rgba{120, 70, 150, 255}); }
HALCYRA_PICTURE("res/vemoUI/moshi/4.png") { return RoundButton(40, "红", Rgba{200, 30, 30, 255}); }
HALCYRA_PICTURE("res/vemoUI/moshi/5.png") { return RoundButton(40, "夫", Rgba{200, 90, 140, 255}); }
HALCYRA_PICTURE("res/vemoUI/moshi/6.png") { return RoundButton(40, "师", Rgba{150, 120, 40, 255}); }
// The attack-mode choices, in menu order.
HALCYRA_PICTURE("res/vemoUI/moshi/choice0.png") { return Button(120, 32, "师徒模式"); }
// The menu order is not simply the mode numbers reversed. From choice0 to choice6 the captions
// stand for modes 6, 4, 5, 3, 2, 1 and 0, so red names (4) comes before couple (5). Code that
// turns a choice into a mode needs this mapping, not 6 - choice.
HALCYRA_PICTURE("res/vemoUI/moshi/choice1.png") { return Button(120, 32, "红名模式"); }
HALCYRA_PICTURE("res/vemoUI/moshi/choice2.png") { return Button(120, 32, "夫妻模式"); }
HALCYRA_PICTURE("res/vemoUI/moshi/choice3.png") { return Button(120, 32, "行会模式"); }
HALCYRA_PICTURE("res/vemoUI/moshi/choice4.png") { return Button(120, 32, "编组模式"); }
HALCYRA_PICTURE("res/vemoUI/moshi/choice5.png") { return Button(120, 32, "和平模式"); }
HALCYRA_PICTURE("res/vemoUI/moshi/choice6.png") { return Button(120, 32, "全体模式"); }

// ---------------------------------------------------------------- nearby list and target panel
HALCYRA_PICTURE("res/vemoUI/main/tab_players.png") { return Button(120, 34, "玩家"); }
HALCYRA_PICTURE("res/vemoUI/main/tab_monsters.png") { return Button(120, 34, "怪物"); }
HALCYRA_PICTURE("res/vemoUI/main/list_row.png") { return Box(250, 46); }
// A bare border in the size of list_row, so the text and icon of the selected row stay visible
// inside it.
HALCYRA_PICTURE("res/vemoUI/main/list_select.png") {
    Canvas c(250, 46);
    c.frame(0, 0, 250, 46, 3, colour::FrameGoldLight);
    return c;
}
HALCYRA_PICTURE("res/vemoUI/lock/bg.png") { return Panel(280, 80); }
HALCYRA_PICTURE("res/vemoUI/lock/close.png") {
    // The caption is empty because the cross is drawn with lines. They run from 9 to 18 on both
    // axes, whose middle, 13.5, is the middle of pixels 0 to 27.
    Canvas c = RoundButton(28, "");
    c.line(9, 9, 18, 18, 3, colour::Text);
    c.line(18, 9, 9, 18, 3, colour::Text);
    return c;
}
HALCYRA_PICTURE("res/vemoUI/lock/2.png") { return Icon(60, "怪", Rgba{120, 60, 40, 255}); }
// Player portraits by job and sex: warrior, wizard, taoist; male, female.
HALCYRA_PICTURE("res/vemoUI/lock/iocn/0.png") { return Icon(60, "战", Rgba{170, 60, 40, 255}); }
// The file number is job * 2 + sex, so 3 is job 1 (wizard) and sex 1 (female). Both sexes of a job
// share the glyph and differ only in colour.
HALCYRA_PICTURE("res/vemoUI/lock/iocn/1.png") { return Icon(60, "战", Rgba{200, 90, 110, 255}); }
HALCYRA_PICTURE("res/vemoUI/lock/iocn/2.png") { return Icon(60, "法", Rgba{50, 80, 170, 255}); }
HALCYRA_PICTURE("res/vemoUI/lock/iocn/3.png") { return Icon(60, "法", Rgba{110, 90, 200, 255}); }
HALCYRA_PICTURE("res/vemoUI/lock/iocn/4.png") { return Icon(60, "道", Rgba{40, 140, 90, 255}); }
HALCYRA_PICTURE("res/vemoUI/lock/iocn/5.png") { return Icon(60, "道", Rgba{90, 170, 120, 255}); }
// Nearby-list icons: warrior, wizard, taoist, monster.
HALCYRA_PICTURE("res/vemoUI/lock/LeftTask_000.png") { return Icon(36, "战", Rgba{170, 60, 40, 255}); }
// Numbered by job alone, without the sex used for the portraits. The colours repeat those of the
// male portraits, and the monster icon repeats lock/2.png, so an entry looks alike in the list and
// in the target panel.
HALCYRA_PICTURE("res/vemoUI/lock/LeftTask_001.png") { return Icon(36, "法", Rgba{50, 80, 170, 255}); }
HALCYRA_PICTURE("res/vemoUI/lock/LeftTask_002.png") { return Icon(36, "道", Rgba{40, 140, 90, 255}); }
HALCYRA_PICTURE("res/vemoUI/lock/LeftTask_003.png") { return Icon(36, "怪", Rgba{120, 60, 40, 255}); }
// Monster portraits named by res/config/monsicon.txt.
HALCYRA_PICTURE("res/monsicon/chicken.png") { return Icon(60, "鸡", Rgba{200, 160, 60, 255}); }
HALCYRA_PICTURE("res/monsicon/deer.png") { return Icon(60, "鹿", Rgba{160, 110, 60, 255}); }
HALCYRA_PICTURE("res/monsicon/skeleton.png") { return Icon(60, "骷", Rgba{150, 150, 140, 255}); }
HALCYRA_PICTURE("res/monsicon/zombie.png") { return Icon(60, "尸", Rgba{90, 120, 70, 255}); }

// ---------------------------------------------------------------- NPC plate, death panel, edit bar
HALCYRA_PICTURE("res/vemoUI/main/npcplate.png") { return Box(120, 40); }
HALCYRA_PICTURE("res/vemoUI/main/death_panel.png") { return Panel(420, 250, "死亡"); }
HALCYRA_PICTURE("res/vemoUI/main/btn_paid.png") { return Button(150, 48, "元宝复活"); }
HALCYRA_PICTURE("res/vemoUI/main/btn_free.png") { return Button(150, 48, "免费复活"); }
HALCYRA_PICTURE("res/vemoUI/main/editbar.png") { return Box(300, 70); }
HALCYRA_PICTURE("res/vemoUI/main/btn_save.png") { return Button(110, 44, "保存"); }
HALCYRA_PICTURE("res/vemoUI/main/btn_cancel.png") { return Button(110, 44, "取消"); }

// ---------------------------------------------------------------- walk/run toggle
HALCYRA_PICTURE("res/vemoUI/joystick/pao.png") { return RoundButton(56, "跑"); }
HALCYRA_PICTURE("res/vemoUI/joystick/zou.png") { return RoundButton(56, "走"); }

// ---------------------------------------------------------------- skill keypad
HALCYRA_PICTURE("res/magci/key_main.png") { return Slot(100, 100); }
HALCYRA_PICTURE("res/magci/key.png") { return Slot(64, 64); }
HALCYRA_PICTURE("res/magci/key_rw.png") { return RoundButton(48, "人", Rgba{60, 90, 160, 255}); }
HALCYRA_PICTURE("res/magci/key_gw.png") { return RoundButton(48, "怪", Rgba{150, 60, 40, 255}); }
// Cooldown rims, drawn over every skill button.
HALCYRA_PICTURE("res/magci/cd1.png") {
    // Same size as key_main.png, so the rim falls on the edge of the main key. The radius of 48
    // leaves 2 pixels to the canvas border.
    Canvas c(100, 100);
    c.ring(50, 50, 48, 2, withAlpha(colour::FrameGoldLight, 160));
    return c;
}
HALCYRA_PICTURE("res/magci/cd2.png") {
    // The counterpart for key.png, again 64 x 64 with 2 pixels left outside the ring.
    Canvas c(64, 64);
    c.ring(32, 32, 30, 2, withAlpha(colour::FrameGoldLight, 160));
    return c;
}

// Skill icons by skill id (the icon of a skill bound to a key).
namespace {
// Eleven glyphs against seven colours: the lengths have no common factor, so a glyph and colour
// pair comes back only after 77 ids. The two moduli in SkillIcon are written as numbers and must
// follow the lengths of these arrays.
const char* const kSkillGlyphs[] = {"攻", "火", "治", "剑", "毒", "雷", "刺", "盾", "风", "冰", "光"};
const Rgba kSkillColours[] = {{170, 60, 40, 255}, {200, 90, 30, 255}, {40, 150, 80, 255}, {60, 90, 170, 255},
                              {120, 50, 150, 255}, {200, 180, 40, 255}, {60, 140, 160, 255}};
// Id 26 gives glyph 26 % 11 = 4 and colour 26 % 7 = 5, the poison sign on yellow. The id must not
// be negative, since the remainder would then index before the arrays.
Canvas SkillIcon(int id) {
    Canvas c = Icon(52, kSkillGlyphs[id % 11], kSkillColours[id % 7]);
    // The printed id separates icons that are otherwise equal, such as 1 and 78, or 73 and 150. It
    // sits in the lower right corner, mostly clear of the glyph.
    c.text(std::to_string(id), 40, 44, 12, colour::White);
    return c;
}
// Constructing the static object below fills the registry with one entry per skill id, since the
// paths differ only in the number. Nothing is drawn at that point.
struct SkillIconRegistrar {
    SkillIconRegistrar() {
        auto add = [](int id) {
            // The closure copies id, because it is called long after the loop variable has gone.
            // Capturing by reference would leave it dangling.
            Registry().push_back({"res/icon/magciconyuan/" + std::to_string(id) + ".png", [id] { return SkillIcon(id); }});
        };
        // Ids 81 to 149 get no entry here. SkillRowIconRegistrar repeats both ranges for the skill
        // window, so a new skill id has to be added in both places.
        for (int id = 1; id <= 80; ++id) add(id);
        for (int id = 150; id <= 156; ++id) add(id);
    }
} skillIconRegistrar;
} // namespace

// ---------------------------------------------------------------- frame animations
namespace {
// Registers the numbered frames of the looping and one-shot effects, one folder per effect. The
// numbering is not uniform: folders 1, 2 and 4 hold frames 0 to 5, folder 3 holds 0 to 9, and
// folders 5 and 6 hold 1 to 9. Whatever plays them has to use the matching first number and count.
struct EffectRegistrar {
    EffectRegistrar() {
        // The function object is taken by value and moved into the entry, which saves a second
        // copy of the closure.
        auto add = [](const std::string& path, std::function<Canvas()> make) { Registry().push_back({path, std::move(make)}); };
        // The 6 is also the frame count passed to MarkerFrame. If only one of them changed, the
        // arc would jump at the end of the loop or repeat positions.
        for (int i = 0; i < 6; ++i) {
            // 1: marker of an armed skill on a small key; 2: on the main key.
            add("res/clickeff/autoeffct/1/" + std::to_string(i) + ".png", [i] { return MarkerFrame(72, i, 6); });
            // The markers are a little larger than the keys they surround: 110 for the 100 pixel
            // main key and 72 for the 64 pixel small ones.
            add("res/clickeff/autoeffct/2/" + std::to_string(i) + ".png", [i] { return MarkerFrame(110, i, 6); });
            // 4: the click effect, a widening ring.
            add("res/clickeff/autoeffct/4/" + std::to_string(i) + ".png", [i] {
                Canvas c(64, 64);
                // The ring grows while it fades: frame 0 has radius 8 and alpha 230, frame 3 has
                // 20 and 140, frame 5 has 28 and 80. Longer runs need new steps, as radius 32
                // reaches the canvas edge at frame 6, and at frame 8 the alpha would be -10 and
                // wrap to 246.
                c.ring(32, 32, 8 + 4 * i, 3, withAlpha(colour::FrameGoldLight, uint8_t(230 - 30 * i)));
                return c;
            });
        }
        // 3: the auto-battle button's running effect.
        for (int i = 0; i < 10; ++i)
            add("res/clickeff/autoeffct/3/" + std::to_string(i) + ".png",
                [i] { return ArcRing(80, 2 * kPi * i / 10, kPi, withAlpha(colour::Red, 90), colour::Yellow, 4); });
        // 5: auto-battle running; 6: walking automatically.
        for (int i = 1; i <= 9; ++i) {
            // Frames 1 to 9 give dot counts 1, 2, 3, 0, 1, 2, 3, 0, 1. Both banners use the same
            // frame function, so they pulse alike and differ only in text and tint.
            add("res/clickeff/autoeffct/5/" + std::to_string(i) + ".png", [i] { return StatusFrame("自动战斗中", i, colour::Yellow); });
            add("res/clickeff/autoeffct/6/" + std::to_string(i) + ".png", [i] { return StatusFrame("自动寻路中", i, colour::Green); });
        }
    }
} effectRegistrar;
} // namespace

// Target-kind notices of the keypad's "rw" and "gw" buttons.
HALCYRA_PICTURE("res/clickeff/autoeffct/7/001.png") { return Caption2(160, 44, "锁定玩家", 24, Rgba{40, 60, 120, 220}); }
// These names are padded to three digits, unlike the plain frame numbers of the other effect
// folders. The blue and red fills echo the colours of key_rw and key_gw.
HALCYRA_PICTURE("res/clickeff/autoeffct/7/002.png") { return Caption2(160, 44, "锁定怪物", 24, Rgba{120, 40, 30, 220}); }

// The reconnect spinner.
HALCYRA_PICTURE("res/Server/loading.png") {
    // This is one still picture with a bright arc of 216 degrees, so the turning has to come from
    // rotating it where it is shown.
    return ArcRing(64, 0, kPi * 1.2, withAlpha(colour::FrameGold, 90), colour::FrameGoldLight, 6);
}

// ---------------------------------------------------------------- buttons the server lays out
// The default folder the game server names in its button layout.
HALCYRA_PICTURE("res/vemoUI/btn/fold_open.png") { return RoundButton(56, "收"); }
HALCYRA_PICTURE("res/vemoUI/btn/fold_close.png") { return RoundButton(56, "展"); }
HALCYRA_PICTURE("res/vemoUI/btn/bag.png") { return RoundButton(56, "包"); }
HALCYRA_PICTURE("res/vemoUI/btn/role.png") { return RoundButton(56, "角"); }
HALCYRA_PICTURE("res/vemoUI/btn/skill.png") { return RoundButton(56, "技"); }
HALCYRA_PICTURE("res/vemoUI/btn/team.png") { return RoundButton(56, "队"); }
HALCYRA_PICTURE("res/vemoUI/btn/guild.png") { return RoundButton(56, "会"); }
HALCYRA_PICTURE("res/vemoUI/btn/shop.png") { return RoundButton(56, "商"); }
HALCYRA_PICTURE("res/vemoUI/btn/map.png") { return RoundButton(56, "图"); }
HALCYRA_PICTURE("res/vemoUI/btn/chat.png") { return RoundButton(56, "聊"); }
// Left without a caption; arrow.png is a separate 28 x 28 picture with its tip to the right.
HALCYRA_PICTURE("res/vemoUI/btn/switch.png") { return RoundButton(44, ""); }
HALCYRA_PICTURE("res/vemoUI/btn/arrow.png") {
    Canvas c(28, 28);
    c.triangle(6, 4, 6, 24, 24, 14, colour::FrameGoldLight);
    return c;
}
HALCYRA_PICTURE("res/vemoUI/btn/autoput1.png") { return RoundButton(56, "投"); }
// The pressed look comes from both the fill colour and the button state, while size and glyph
// match autoput1, so swapping the two pictures does not move anything.
HALCYRA_PICTURE("res/vemoUI/btn/autoput2.png") { return RoundButton(56, "投", colour::ButtonFillPressed, ButtonState::Pressed); }
HALCYRA_PICTURE("res/vemoUI/btn/auto1.png") { return RoundButton(64, "挂机"); }
// Unlike autoput2, the caption changes as well, from the auto-battle word to "stop". The size
// stays 64, as in auto1.
HALCYRA_PICTURE("res/vemoUI/btn/auto2.png") { return RoundButton(64, "停止", colour::ButtonFillPressed, ButtonState::Pressed); }
HALCYRA_PICTURE("res/vemoUI/btn/rest1.png") { return RoundButton(56, "休"); }
// The same scheme as auto2: the glyph changes from "rest" to "rise" while the size stays 56.
HALCYRA_PICTURE("res/vemoUI/btn/rest2.png") { return RoundButton(56, "起", colour::ButtonFillPressed, ButtonState::Pressed); }
HALCYRA_PICTURE("res/vemoUI/btn/nearby.png") { return RoundButton(48, "附"); }
HALCYRA_PICTURE("res/vemoUI/btn/fun_trade.png") { return Button(90, 40, "交易"); }
HALCYRA_PICTURE("res/vemoUI/btn/fun_stall.png") { return Button(90, 40, "摆摊"); }
HALCYRA_PICTURE("res/vemoUI/btn/fun_rank.png") { return Button(90, 40, "排行"); }
HALCYRA_PICTURE("res/vemoUI/btn/fun_pick.png") { return Button(90, 40, "拾取"); }
HALCYRA_PICTURE("res/vemoUI/btn/fun_sound.png") { return Button(90, 40, "声音"); }
HALCYRA_PICTURE("res/vemoUI/btn/fun_consign.png") { return Button(90, 40, "寄售"); }

// ---------------------------------------------------------------- target panel
HALCYRA_PICTURE("res/vemoUI/lock/panel.png") { return Panel(340, 100); }
HALCYRA_PICTURE("res/vemoUI/lock/btn_view.png") { return RoundButton(44, "查"); }
HALCYRA_PICTURE("res/vemoUI/lock/btn_cancel.png") { return RoundButton(36, "消"); }
HALCYRA_PICTURE("res/vemoUI/lock/btn_trade.png") { return RoundButton(40, "易"); }
HALCYRA_PICTURE("res/vemoUI/lock/btn_whisper.png") { return RoundButton(40, "聊"); }
HALCYRA_PICTURE("res/vemoUI/lock/btn_friend.png") { return RoundButton(40, "友"); }

// ---------------------------------------------------------------- top panel
HALCYRA_PICTURE("res/topzu/badge.png") { return Box(170, 34); }
// The attack badge's job icons: warrior, wizard, taoist.
HALCYRA_PICTURE("res/topzu/gongji.png") { return Icon(30, "攻", Rgba{170, 60, 40, 255}); }
HALCYRA_PICTURE("res/topzu/mofa.png") { return Icon(30, "魔", Rgba{50, 80, 170, 255}); }
HALCYRA_PICTURE("res/topzu/daoshu.png") { return Icon(30, "道", Rgba{40, 140, 90, 255}); }
HALCYRA_PICTURE("res/topzu/tab_quest.png") { return Button(96, 36, "任务"); }
HALCYRA_PICTURE("res/topzu/tab_team.png") { return Button(96, 36, "队伍"); }
HALCYRA_PICTURE("res/topzu/tab_slide.png") { return RoundButton(36, "◀"); }
HALCYRA_PICTURE("res/topzu/member_row.png") { return Box(280, 56); }
HALCYRA_PICTURE("res/topzu/leader.png") { return Icon(22, "队", colour::Yellow); }
HALCYRA_PICTURE("res/topzu/btn_group.png") { return Button(140, 36, "允许组队"); }
HALCYRA_PICTURE("res/topzu/btn_team.png") { return Button(100, 36, "队伍"); }
HALCYRA_PICTURE("res/topzu/member_count.png") { return Box(120, 32); }
HALCYRA_PICTURE("res/topzu/popup.png") { return Panel(200, 300); }
// A blank button in the size of the captioned action_0 to action_5 pictures, so it can take the
// place of one of them without changing the pop-up's layout.
HALCYRA_PICTURE("res/topzu/action.png") { return Button(160, 34, ""); }

// ---------------------------------------------------------------- skill window
HALCYRA_PICTURE("res/magci/window.png") { return Panel(800, 520, "技能"); }
HALCYRA_PICTURE("res/magci/btn_edit.png") { return Button(150, 48, "编辑键位"); }
HALCYRA_PICTURE("res/magci/btn_reset.png") { return Button(150, 48, "重置键位"); }
HALCYRA_PICTURE("res/magci/row.png") { return Box(390, 70); }
HALCYRA_PICTURE("res/magci/row_select.png") {
    // Only a border, in the size of row.png, so the skill's icon and text stay visible in the
    // selected row.
    Canvas c(390, 70);
    c.frame(0, 0, 390, 70, 3, colour::FrameGoldLight);
    return c;
}
namespace {
// Offers the icons of SkillIcon a second time under the folder res/icon/magcicon/, so a skill
// looks the same in the window's rows and on its key.
struct SkillRowIconRegistrar {
    SkillRowIconRegistrar() {
        auto add = [](int id) {
            Registry().push_back({"res/icon/magcicon/" + std::to_string(id) + ".png", [id] { return SkillIcon(id); }});
        };
        // Keep these ranges equal to those of SkillIconRegistrar, or a skill would have an icon in
        // one folder and not in the other.
        for (int id = 1; id <= 80; ++id) add(id);
        for (int id = 150; id <= 156; ++id) add(id);
    }
} skillRowIconRegistrar;
} // namespace

// ---------------------------------------------------------------- menu panel and layout editor
HALCYRA_PICTURE("res/vemoUI/main/menu_panel.png") { return Panel(300, 600); }
HALCYRA_PICTURE("res/vemoUI/main/layout_box.png") { return Panel(800, 360, "功能布局"); }
HALCYRA_PICTURE("res/vemoUI/main/page.png") { return Box(140, 40); }
HALCYRA_PICTURE("res/vemoUI/main/btn_left.png") {
    Canvas c = Button(56, 48, "");
    // The tip is at x = 18 and the base at 36, so it points left. btn_right mirrors it about the
    // middle of the 56 pixel button: 56 - 36 = 20 and 56 - 18 = 38.
    c.triangle(36, 12, 36, 36, 18, 24, colour::Text);
    return c;
}
HALCYRA_PICTURE("res/vemoUI/main/btn_right.png") {
    Canvas c = Button(56, 48, "");
    c.triangle(20, 12, 20, 36, 38, 24, colour::Text);
    return c;
}

// ---------------------------------------------------------------- function buttons
HALCYRA_PICTURE("res/Btn_BG.png") { return Slot(72, 72); }
HALCYRA_PICTURE("res/Btn_BG3.png") {
    // A ring without any fill, in the size of Btn_BG, so it can lie over that slot and leave the
    // icon in it visible.
    Canvas c(72, 72);
    c.ring(36, 36, 34, 3, colour::FrameGoldLight);
    return c;
}
// Grey with a question mark and 52 pixels like the named icons below, so it fits wherever one of
// them does.
HALCYRA_PICTURE("res/icon/default.png") { return Icon(52, "?", Rgba{90, 90, 90, 255}); }
namespace {
// Turns a table of names, glyphs and colours into one registry entry per row, so a further icon
// needs only a new row. Names that share a glyph, such as "dilao" and "dilaojuan", are told apart
// by colour.
struct FunctionIconRegistrar {
    FunctionIconRegistrar() {
        struct Named {
            const char* name;
            const char* glyph;
            Rgba c;
        };
        // The table has to be static: the closures registered below keep pointers into it and are
        // called after this constructor has returned. An ordinary local array would be gone by
        // then.
        static const Named icons[] = {
            {"HPqianghua", "血", {200, 40, 40, 255}},      {"MPqianghua", "魔", {40, 80, 200, 255}},
            {"cangxihuichengshi", "回", {120, 90, 50, 255}}, {"daoshuliyaoshui", "道", {40, 140, 90, 255}},
            {"dataiyangshui", "阳", {230, 160, 40, 255}},  {"dayao", "药", {200, 60, 60, 255}},
            {"dilao", "牢", {90, 70, 70, 255}},            {"dilaojuan", "牢", {130, 100, 80, 255}},
            {"gongjiliyaoshui", "攻", {190, 70, 40, 255}}, {"hanghui0", "会", {120, 70, 150, 255}},
            {"hanghuijuan", "会", {150, 100, 170, 255}},   {"hongyao", "红", {210, 40, 40, 255}},
            {"huicheng", "回", {60, 120, 170, 255}},       {"huichengjuan", "回", {90, 150, 190, 255}},
            {"jifengyaoshui", "疾", {60, 170, 170, 255}},  {"jinchuangyaoxiaoliang", "金", {190, 60, 60, 255}},
            {"jinchuangyaozhongliang", "金", {220, 80, 80, 255}}, {"lanshihuichengshi", "回", {40, 90, 200, 255}},
            {"lanyao", "蓝", {40, 80, 210, 255}},          {"liaoshangyao", "疗", {60, 160, 80, 255}},
            {"mofaliyaoshui", "魔", {80, 60, 190, 255}},   {"mofayaoxiaoliang", "魔", {60, 90, 200, 255}},
            {"mofayaozhongliang", "魔", {80, 110, 220, 255}}, {"pingguo", "果", {200, 50, 50, 255}},
            {"qiangxiaojinchuangyao", "金", {230, 90, 60, 255}}, {"qiangxiaomofayao", "魔", {90, 120, 230, 255}},
            {"suiji", "随", {150, 120, 60, 255}},          {"suijijuan", "随", {170, 140, 80, 255}},
            {"suijishi", "随", {130, 100, 50, 255}},       {"xiaotaiyangshui", "阳", {230, 190, 60, 255}},
            {"xueshuang", "霜", {160, 200, 230, 255}},     {"yaoshui", "水", {60, 140, 200, 255}},
            {"zhufu", "祝", {220, 190, 60, 255}},          {"zhufuguan", "祝", {200, 170, 80, 255}},
            {"zhufuyou", "祝", {240, 210, 90, 255}},
        };
        for (const Named& n : icons) {
            // The pointer refers to the table row itself, not to a loop copy, because n is a
            // reference. Were n taken by value, all the closures would be left with a dead
            // address.
            const Named* p = &n;
            // The row "suiji" becomes res/icon/suiji.png. The explicit std::string is needed
            // because two character pointers cannot be joined with +.
            Registry().push_back({std::string("res/icon/") + n.name + ".png", [p] { return Icon(52, p->glyph, p->c); }});
        }
    }
} functionIconRegistrar;
} // namespace
