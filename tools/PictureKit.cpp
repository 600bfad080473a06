/*
 * Paints interface pictures such as panels, buttons, slots and bars into an RGBA buffer in memory
 * and turns them into PNG data. The shape and text calls end in blend(), which clips to the canvas
 * and lays the colour over what is there, so the order of calls decides what shows on top. The
 * finished pictures are stacks of such shapes, from the outermost frame inwards. Text comes from
 * faces cached by pixel size, so the font file has to be set before the first text is measured or
 * drawn. Makers are collected in one shared list, which Registrar objects fill.
 */
#include "PictureKit.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace pictures {

namespace {

std::string g_FontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Faces by pixel size, opened on first use and kept for the run.
TTF_Font* FontOfSize(int px) {
    // A face that failed to open is kept as null too, so the message appears once per size and
    // text of that size is left out from then on. A failed TTF_Init() is not remembered and is
    // tried again on the next call.
    static std::map<int, TTF_Font*> faces;
    auto it = faces.find(px);
    if (it != faces.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    TTF_Font* f = TTF_OpenFont(g_FontFile.c_str(), px);
    if (!f) std::fprintf(stderr, "make_pictures: cannot open font %s: %s\n", g_FontFile.c_str(), TTF_GetError());
    faces[px] = f;
    return f;
}

// Expects t from 0 to 1. The subtraction is done in int, so b may be smaller than a: 200 to 100 at
// 0.25 gives 175.
uint8_t Mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

// Fractions are cut off, so 201 at 0.5 becomes 100. A factor above 1 could leave the byte range,
// as nothing limits it here. Alpha is kept.
Rgba Darker(Rgba c, float f) {
    return {static_cast<uint8_t>(c.r * f), static_cast<uint8_t>(c.g * f), static_cast<uint8_t>(c.b * f), c.a};
}

// Moves each channel the share f of its way to 255: 100 at 0.2 gains 31 of the missing 155 and
// becomes 131.
Rgba Lighter(Rgba c, float f) {
    auto up = [f](uint8_t v) { return static_cast<uint8_t>(std::min(255.0f, v + (255 - v) * f)); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

// A text rendered white into an 8-bit coverage mask.
struct Mask {
    // One byte per pixel, rows without padding. A width of 0 means there is nothing to draw, and
    // text() tests for that.
    int w = 0, h = 0;
    std::vector<uint8_t> a;
};

Mask RenderMask(const std::string& utf8, int px) {
    Mask m;
    TTF_Font* f = FontOfSize(px);
    if (!f || utf8.empty()) return m;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return m;
    // Converted so that alpha is the fourth byte in memory on every platform, which the copy below
    // relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return m;
    m.w = rgba->w;
    m.h = rgba->h;
    m.a.resize(static_cast<size_t>(m.w) * m.h);
    for (int y = 0; y < m.h; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y) * m.w + x] = row[x * 4 + 3];
    }
    SDL_FreeSurface(rgba);
    return m;
}

} // namespace

// Sizes already opened keep their old face, because the cache is keyed by size alone.
void SetFontFile(const std::string& path) { g_FontFile = path; }

// Negative sizes become 0, giving an empty canvas on which all drawing is clipped away. The buffer
// must have its size before it is filled, and this-> is needed because the parameter hides the
// method.
Canvas::Canvas(int w, int h, Rgba fill) : m_W(std::max(0, w)), m_H(std::max(0, h)) {
    m_Px.resize(static_cast<size_t>(m_W) * m_H * 4);
    this->fill(fill);
}

Rgba Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H) return colour::Clear;
    const uint8_t* p = &m_Px[(static_cast<size_t>(y) * m_W + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Replaces the pixel, alpha included. This is what lets fill() make a canvas transparent, which
// blend() could not do.
void Canvas::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H) return;
    uint8_t* p = &m_Px[(static_cast<size_t>(y) * m_W + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Lays c over the pixel, with colours stored unmultiplied by alpha; hence the division by the
// resulting alpha. White at alpha 128 over opaque black gives grey 128, still opaque. Over a clear
// pixel the colour stays white and alpha becomes 128.
void Canvas::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H || c.a == 0) return;
    uint8_t* p = &m_Px[(static_cast<size_t>(y) * m_W + x) * 4];
    const float sa = c.a / 255.0f, da = p[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto ch = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = ch(c.r, p[0]);
    p[1] = ch(c.g, p[1]);
    p[2] = ch(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void Canvas::fill(Rgba c) {
    for (int y = 0; y < m_H; ++y)
        for (int x = 0; x < m_W; ++x) set(x, y, c);
}

// The limits are clipped before the loops, so a rectangle reaching far outside costs no time, and
// a negative width or height draws nothing.
void Canvas::rect(int x, int y, int w, int h, Rgba c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(m_W, x + w), y1 = std::min(m_H, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) blend(xx, yy, c);
}

void Canvas::gradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int i = 0; i < h; ++i) {
        // Dividing by h - 1 makes the last row exactly the bottom colour: five rows get 0, 0.25,
        // 0.5, 0.75 and 1. A single row takes the top colour and avoids dividing by zero.
        const float t = h > 1 ? static_cast<float>(i) / (h - 1) : 0.0f;
        Rgba c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t), Mix(top.a, bottom.a, t)};
        rect(x, y + i, w, 1, c);
    }
}

void Canvas::frame(int x, int y, int w, int h, int t, Rgba c) {
    rect(x, y, w, t, c);
    rect(x, y + h - t, w, t, c);
    // The sides start below the top strip and end above the bottom one. Corners are thus painted
    // once, which matters for a translucent colour that would otherwise be denser there.
    rect(x, y + t, t, h - 2 * t, c);
    rect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::roundRect(int x, int y, int w, int h, int r, Rgba c) {
    // No radius can exceed half of the shorter side, so callers may pass a generous one.
    r = std::max(0, std::min({r, w / 2, h / 2}));
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            int dx = 0, dy = 0;
            // Distances count from 0 at the inner edge of the corner, the same on both sides. With
            // r = 8 the outermost column has dx = 7: at dy = 4 the sum 65 is over 64 and the pixel
            // is left out, at dy = 3 it is 58 and is drawn.
            if (xx < r) dx = r - xx - 1;
            else if (xx >= w - r) dx = xx - (w - r);
            if (yy < r) dy = r - yy - 1;
            else if (yy >= h - r) dy = yy - (h - r);
            if (dx > 0 && dy > 0 && dx * dx + dy * dy > r * r) continue;
            blend(x + xx, y + yy, c);
        }
    }
}

void Canvas::disc(int cx, int cy, int r, Rgba c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            // The rim is softened over one pixel. With r = 5, pixels up to 4.5 from the centre are
            // solid, one at 5 gets half the alpha, and beyond 5.5 nothing is drawn.
            const float d = std::sqrt(static_cast<float>(x * x + y * y));
            if (d <= r - 0.5f) blend(cx + x, cy + y, c);
            else if (d < r + 0.5f) blend(cx + x, cy + y, {c.r, c.g, c.b, static_cast<uint8_t>(c.a * (r + 0.5f - d))});
        }
}

void Canvas::ring(int cx, int cy, int r, int t, Rgba c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const float d = std::sqrt(static_cast<float>(x * x + y * y));
            if (d <= r + 0.5f && d >= r - t - 0.5f) blend(cx + x, cy + y, c);
        }
}

void Canvas::line(int x0, int y0, int x1, int y1, int t, Rgba c) {
    // One step per pixel of the longer direction leaves no gaps. The minimum of 1 keeps the
    // division below valid when both ends are the same point.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
        rect(x - t / 2, y - t / 2, std::max(1, t), std::max(1, t), c);
    }
}

void Canvas::triangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgba c) {
    const int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // Each value tells on which side of an edge the pixel lies. For (0,0), (4,0), (0,4)
            // the pixel (1,1) gives 4, 8 and 4 and is inside, while (4,4) gives 16, -16 and 16 and
            // is not. Accepting all signs positive or all negative lets the corners come in either
            // turning order, and a zero counts as inside.
            const int e0 = edge(x0, y0, x1, y1, x, y), e1 = edge(x1, y1, x2, y2, x, y), e2 = edge(x2, y2, x0, y0, x, y);
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) blend(x, y, c);
        }
}

// Returns 0 for empty text and for any failure, so callers can't tell the two apart.
int Canvas::textWidth(const std::string& utf8, int px) {
    TTF_Font* f = FontOfSize(px);
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// With centred set, (x, y) is the middle of the text, otherwise its top-left corner. Returns the
// width drawn, or 0 if nothing could be rendered.
int Canvas::text(const std::string& utf8, int x, int y, int px, Rgba c, bool centred, bool outline) {
    const Mask m = RenderMask(utf8, px);
    if (m.w == 0) return 0;
    const int ox = centred ? x - m.w / 2 : x, oy = centred ? y - m.h / 2 : y;
    auto stamp = [&](int dx, int dy, Rgba col) {
        for (int yy = 0; yy < m.h; ++yy)
            for (int xx = 0; xx < m.w; ++xx) {
                const uint8_t a = m.a[static_cast<size_t>(yy) * m.w + xx];
                // Coverage is scaled by the colour's own alpha: 128 under an alpha of 200 gives
                // 100.
                if (a) blend(ox + xx + dx, oy + yy + dy, {col.r, col.g, col.b, static_cast<uint8_t>(a * col.a / 255)});
            }
    };
    // The dark copies, shifted one pixel each way, must go down before the text, which then covers
    // all but their rim.
    if (outline) {
        const Rgba o{0, 0, 0, 200};
        stamp(-1, 0, o);
        stamp(1, 0, o);
        stamp(0, -1, o);
        stamp(0, 1, o);
    }
    stamp(0, 0, c);
    return m.w;
}

void Canvas::draw(const Canvas& src, int x, int y) {
    for (int yy = 0; yy < src.height(); ++yy)
        for (int xx = 0; xx < src.width(); ++xx) blend(x + xx, y + yy, src.pixel(xx, yy));
}

bool Canvas::savePng(const std::string& path) const {
    if (empty()) return false;
    // The surface borrows the canvas's pixels without copying them, so the canvas must outlive it,
    // and freeing the surface leaves them alone. The const_cast is there because SDL takes a plain
    // pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(m_Px.data()), m_W, m_H, 32, m_W * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::vector<uint8_t> Canvas::pngBytes() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(m_Px.data()), m_W, m_H, 32, m_W * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return out;
    // A PNG is never much larger than the raw pixels.
    std::vector<uint8_t> buf(m_Px.size() + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    // The 0 keeps the stream open after saving, because its position is then read as the length of
    // the PNG. It is closed below on success and failure alike.
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
        const Sint64 len = SDL_RWtell(rw);
        if (len > 0) out.assign(buf.begin(), buf.begin() + len);
    }
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

Canvas Panel(int w, int h, const std::string& title) {
    Canvas c(w, h);
    // Each shape covers the middle of the one before, so 2 pixels of each stay visible as a ring.
    c.roundRect(0, 0, w, h, 8, colour::FrameOuter);
    c.roundRect(2, 2, w - 4, h - 4, 7, colour::FrameGold);
    c.roundRect(4, 4, w - 8, h - 8, 6, colour::FrameOuter);
    c.gradient(6, 6, w - 12, h - 12, colour::PanelFillLight, colour::PanelFill);
    // Corner studs.
    for (auto [x, y] : {std::pair{8, 8}, {w - 9, 8}, {8, h - 9}, {w - 9, h - 9}}) c.disc(x, y, 3, colour::FrameGoldLight);
    if (!title.empty()) {
        // An eighth of the height, held between 24 and 40: a panel 240 high gets a bar of 30 with
        // text of 18, one 400 high gets 40 and text of 24.
        const int barH = std::min(40, std::max(24, h / 8));
        c.gradient(10, 8, w - 20, barH, Lighter(colour::TitleBar, 0.15f), colour::TitleBar);
        c.rect(10, 8 + barH, w - 20, 2, colour::FrameGold);
        c.text(title, w / 2, 8 + barH / 2, std::max(14, barH * 3 / 5), colour::Text);
    }
    return c;
}

Canvas Box(int w, int h, Rgba fill, Rgba edge) {
    Canvas c(w, h);
    c.roundRect(0, 0, w, h, 4, colour::FrameOuter);
    c.roundRect(1, 1, w - 2, h - 2, 4, edge);
    c.roundRect(2, 2, w - 4, h - 4, 3, fill);
    return c;
}

Canvas Button(int w, int h, const std::string& label, ButtonState state) {
    Canvas c(w, h);
    Rgba fill = state == ButtonState::Pressed    ? colour::ButtonFillPressed
                : state == ButtonState::Disabled ? colour::ButtonFillDisabled
                                                 : colour::ButtonFill;
    const int r = std::min(10, h / 3);
    c.roundRect(0, 0, w, h, r, colour::FrameOuter);
    c.roundRect(1, 1, w - 2, h - 2, r, state == ButtonState::Disabled ? Rgba{140, 140, 140, 255} : colour::FrameGold);
    c.roundRect(3, 3, w - 6, h - 6, r - 1, fill);
    c.gradient(4, 4, w - 8, (h - 8) / 2, Lighter(fill, 0.25f), fill);
    if (!label.empty()) {
        // A height of 40 gives 22, and 60 would give 33 but is held to 28. The shrinking below
        // stops at 10, so a very long caption can still be wider than the button.
        int px = std::max(10, std::min(h * 11 / 20, 28));
        // A long caption is set smaller so that it stays inside the frame.
        while (px > 10 && Canvas::textWidth(label, px) > w - 12) --px;
        // The caption drops by a pixel when pressed, to go with the darker fill.
        const int dy = state == ButtonState::Pressed ? 1 : 0;
        c.text(label, w / 2, h / 2 + dy, px, state == ButtonState::Disabled ? Rgba{200, 200, 200, 255} : colour::Text);
    }
    return c;
}

Canvas RoundButton(int d, const std::string& glyph, Rgba fill, ButtonState state) {
    Canvas c(d, d);
    const int r = d / 2;
    if (state == ButtonState::Pressed) fill = Darker(fill, 0.7f);
    // Comes after the pressed case and ignores the caller's colour, so disabled buttons look
    // alike.
    if (state == ButtonState::Disabled) fill = colour::ButtonFillDisabled;
    c.disc(r, r, r - 1, colour::FrameOuter);
    c.disc(r, r, r - 2, colour::FrameGold);
    c.disc(r, r, r - 4, fill);
    // A faint highlight towards the upper left. For d = 60 it has radius 10 around (23, 23), while
    // the button's centre is (30, 30).
    c.disc(r - r / 4, r - r / 4, r / 3, {255, 255, 255, 40});
    if (!glyph.empty()) c.text(glyph, r, r, std::max(10, d * 2 / 5), colour::Text);
    return c;
}

Canvas Slot(int w, int h) {
    Canvas c(w, h);
    c.rect(0, 0, w, h, colour::FrameOuter);
    c.frame(1, 1, w - 2, h - 2, 1, colour::SlotEdge);
    c.gradient(2, 2, w - 4, h - 4, colour::SlotFill, Lighter(colour::SlotFill, 0.08f));
    return c;
}

Canvas BarFrame(int w, int h) {
    Canvas c(w, h);
    // A radius of half the height rounds the ends fully. roundRect() lowers it where an inner
    // shape is too small for it.
    c.roundRect(0, 0, w, h, h / 2, colour::FrameOuter);
    c.roundRect(1, 1, w - 2, h - 2, h / 2, colour::FrameGold);
    c.roundRect(2, 2, w - 4, h - 4, h / 2 - 1, {10, 8, 6, 230});
    return c;
}

Canvas BarFill(int w, int h, Rgba col) {
    Canvas c(w, h);
    c.gradient(0, 0, w, h, Lighter(col, 0.35f), Darker(col, 0.75f));
    return c;
}

Canvas Icon(int side, const std::string& glyph, Rgba col) {
    Canvas c(side, side);
    const int r = side / 2;
    c.disc(r, r, r - 1, Darker(col, 0.5f));
    c.disc(r, r, r - 3, col);
    c.disc(r - r / 3, r - r / 3, r / 3, {255, 255, 255, 60});
    if (!glyph.empty()) c.text(glyph, r, r, std::max(9, side / 2), colour::White);
    return c;
}

// The canvas is made to fit the measured text, with 2 pixels to spare on each side: text 50 wide
// at size 20 gives 54 x 30. When the text can't be measured, a clear strip 4 wide remains.
Canvas Caption(const std::string& utf8, int px, Rgba col) {
    const int w = Canvas::textWidth(utf8, px) + 4;
    Canvas c(std::max(w, 4), px + px / 2);
    c.text(utf8, c.width() / 2, c.height() / 2, px, col);
    return c;
}

// The list is built on the first call. Registrar objects in other source files may be constructed
// before this file's own globals, and a plain global list might not exist yet at that point.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

// Stores the maker without calling it, so no picture is drawn during start-up. Entries from
// different source files have no order to rely on.
Registrar::Registrar(const char* path, Canvas (*make)()) { Registry().push_back({path, make}); }

} // namespace pictures
