#pragma once
// Drawing kit of the picture generator: the client draws its own window
// pictures (framed panels, buttons, slots, bars, simple icons, CJK captions)
// and commits the PNGs under res/. Each area registers its pictures in a
// file of tools/pictures/ with HALCYRA_PICTURE; make_pictures writes them.
//
//   HALCYRA_PICTURE("res/ui/login/btn_login.png") {
//       return pictures::Button(160, 56, "登录");
//   }
//
// The path is relative to the project root; the resource folder res/ is on
// the search path, so a layout names that picture "ui/login/btn_login.png".
// All texts are UTF-8. Coordinates are pixels from the top-left corner.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The house colours, so that every window looks like one family.
namespace colour {
inline constexpr Rgba Clear{0, 0, 0, 0};
inline constexpr Rgba PanelFill{38, 30, 24, 235};
inline constexpr Rgba PanelFillLight{62, 50, 38, 240};
inline constexpr Rgba FrameOuter{20, 14, 8, 255};
inline constexpr Rgba FrameGold{176, 138, 72, 255};
inline constexpr Rgba FrameGoldLight{232, 200, 128, 255};
inline constexpr Rgba TitleBar{92, 58, 30, 245};
inline constexpr Rgba ButtonFill{118, 72, 34, 255};
inline constexpr Rgba ButtonFillPressed{78, 46, 20, 255};
inline constexpr Rgba ButtonFillDisabled{80, 80, 80, 255};
inline constexpr Rgba SlotFill{16, 14, 12, 230};
inline constexpr Rgba SlotEdge{120, 100, 70, 255};
inline constexpr Rgba Text{246, 232, 196, 255};
inline constexpr Rgba TextDark{40, 28, 16, 255};
inline constexpr Rgba White{255, 255, 255, 255};
inline constexpr Rgba Black{0, 0, 0, 255};
inline constexpr Rgba Red{200, 40, 32, 255};
inline constexpr Rgba Blue{40, 96, 210, 255};
inline constexpr Rgba Green{52, 170, 64, 255};
inline constexpr Rgba Yellow{230, 196, 40, 255};
} // namespace colour

enum class ButtonState { Normal, Pressed, Disabled };

// An RGBA picture being drawn. Drawing clips to the canvas.
class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, Rgba fill = colour::Clear);

    int width() const { return m_W; }
    int height() const { return m_H; }
    bool empty() const { return m_W <= 0 || m_H <= 0; }

    Rgba pixel(int x, int y) const;
    // Blends `c` over the pixel (source-over).
    void blend(int x, int y, Rgba c);
    void set(int x, int y, Rgba c);

    void fill(Rgba c);
    void rect(int x, int y, int w, int h, Rgba c);
    // A vertical gradient from `top` to `bottom`.
    void gradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    // An outline `thickness` pixels wide inside the rectangle.
    void frame(int x, int y, int w, int h, int thickness, Rgba c);
    // A rectangle with rounded corners of radius `r`.
    void roundRect(int x, int y, int w, int h, int r, Rgba c);
    void disc(int cx, int cy, int r, Rgba c);
    void ring(int cx, int cy, int r, int thickness, Rgba c);
    void line(int x0, int y0, int x1, int y1, int thickness, Rgba c);
    void triangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgba c);

    // Draws UTF-8 text of `px` pixels with a one-pixel dark outline when
    // `outline` is set. Centred on (x, y) when `centred`, else (x, y) is the
    // top-left corner. Returns the text's width in pixels.
    int text(const std::string& utf8, int x, int y, int px, Rgba c, bool centred = true,
             bool outline = true);
    // The width a text would take.
    static int textWidth(const std::string& utf8, int px);

    // Copies `src` onto this canvas at (x, y), blending.
    void draw(const Canvas& src, int x, int y);

    bool savePng(const std::string& path) const;
    // The picture as the bytes of a PNG file (empty on failure).
    std::vector<uint8_t> pngBytes() const;

private:
    int m_W = 0, m_H = 0;
    std::vector<uint8_t> m_Px; // RGBA rows
};

// A framed window panel; a title bar with the caption when `title` is set.
Canvas Panel(int w, int h, const std::string& title = "");
// A plain framed box, lighter than a panel, for sub-areas and list rows.
Canvas Box(int w, int h, Rgba fill = colour::PanelFillLight, Rgba edge = colour::FrameGold);
// A push button with a caption (may be empty).
Canvas Button(int w, int h, const std::string& label, ButtonState state = ButtonState::Normal);
// A round button (skill keys, joystick knob) with an optional glyph.
Canvas RoundButton(int d, const std::string& glyph, Rgba fill = colour::ButtonFill,
                   ButtonState state = ButtonState::Normal);
// An empty item or skill slot.
Canvas Slot(int w, int h);
// A bar's frame (empty) or its fill of one colour.
Canvas BarFrame(int w, int h);
Canvas BarFill(int w, int h, Rgba c);
// A square icon: a coloured disc with one or two characters on it.
Canvas Icon(int side, const std::string& glyph, Rgba c);
// A caption alone on a transparent ground (titles, tabs, labels drawn as pictures).
Canvas Caption(const std::string& utf8, int px, Rgba c = colour::Text);

// Registry of pictures to write; filled by HALCYRA_PICTURE.
struct Entry {
    std::string path; // relative to the project root, e.g. "res/ui/x.png"
    std::function<Canvas()> make;
};
std::vector<Entry>& Registry();
struct Registrar {
    Registrar(const char* path, Canvas (*make)());
};

// The TrueType face used for captions (set by make_pictures).
void SetFontFile(const std::string& path);

} // namespace pictures

#define HALCYRA_PICTURE_CAT2(a, b) a##b
#define HALCYRA_PICTURE_CAT(a, b) HALCYRA_PICTURE_CAT2(a, b)
#define HALCYRA_PICTURE(path)                                                                    \
    static pictures::Canvas HALCYRA_PICTURE_CAT(halcyraPicture_, __LINE__)();                    \
    static const pictures::Registrar HALCYRA_PICTURE_CAT(halcyraPictureReg_, __LINE__)(           \
        path, &HALCYRA_PICTURE_CAT(halcyraPicture_, __LINE__));                                  \
    static pictures::Canvas HALCYRA_PICTURE_CAT(halcyraPicture_, __LINE__)()
