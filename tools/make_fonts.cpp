// Generates the client's own bitmap fonts from a TrueType font:
//   res/newfont32.fnt + res/newfont32.png  BMFont text file, printable ASCII at 32 px, white
//   res/shuzixue.png                       14x22 digit cells ". / 0-9" for damage numbers, red with a dark edge
// usage: make_fonts <font file> <output folder>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Returns null when SDL cannot create the surface; the caller owns the result and frees it. RGBA32
// means the bytes lie in the order R, G, B, A on any machine.
SDL_Surface* rgbaSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return s;
}

// Works in two passes: the first only reads metrics and gives each glyph a place, the second
// renders the glyphs there and writes one text line for each. The page height is not known until
// the first pass has ended.
bool makeBitmapFont(const char* fontFile, const std::string& dir) {
    TTF_Font* font = TTF_OpenFont(fontFile, 32);
    if (!font) return false;
    const int pageW = 512;
    int lineSkip = TTF_FontLineSkip(font), ascent = TTF_FontAscent(font), height = TTF_FontHeight(font);
    // Lay the glyphs out in rows first to know the page height.
    struct G { int code, x, y, w, h, adv; };
    // Room for codes 32 to 126. A code without metrics is skipped, so only the first n entries are
    // valid and n is the count written to the text file.
    G glyphs[95];
    int x = 1, y = 1, n = 0;
    for (int c = 32; c < 127; ++c) {
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics32(font, Uint32(c), &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
        // The space gets an empty cell and keeps only its advance. For the others the larger of
        // advance and right ink edge is taken, so a glyph that leans past its advance is not cut
        // off.
        int w = c == ' ' ? 0 : std::max(adv, maxx) + 1;
        // Starts a new row when the cell would leave no free column at the right edge. The free
        // pixel between cells and rows keeps neighbours from bleeding in when the font is drawn
        // scaled.
        if (x + w + 1 > pageW) { x = 1; y += height + 1; }
        glyphs[n++] = {c, x, y, w, c == ' ' ? 0 : height, adv};
        x += w + 1;
    }
    // Here y is the top of the last row. The height doubles until that row and its border fit: a
    // need of 140 px gives 256.
    int pageH = 1;
    while (pageH < y + height + 1) pageH *= 2;
    SDL_Surface* page = rgbaSurface(pageW, pageH);
    std::string fnt = "info face=\"newfont32\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                      "padding=0,0,0,0 spacing=1,1\n";
    fnt += "common lineHeight=" + std::to_string(lineSkip) + " base=" + std::to_string(ascent) +
           " scaleW=" + std::to_string(pageW) + " scaleH=" + std::to_string(pageH) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"newfont32.png\"\n";
    fnt += "chars count=" + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        const G& g = glyphs[i];
        if (g.w > 0) {
            SDL_Surface* s = TTF_RenderGlyph32_Blended(font, Uint32(g.code), SDL_Color{255, 255, 255, 255});
            if (s) {
                // Copies colour and alpha unchanged. Blending onto the clear page would darken the
                // soft edges: a white pixel of alpha 128 would be stored as mid grey.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect dst{g.x, g.y, s->w, s->h};
                SDL_BlitSurface(s, nullptr, page, &dst);
                SDL_FreeSurface(s);
            }
        }
        char line[160];
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15\n",
                      g.code, g.x, g.y, g.w, g.h, g.adv);
        fnt += line;
    }
    bool ok = IMG_SavePNG(page, (dir + "/newfont32.png").c_str()) == 0;
    SDL_FreeSurface(page);
    TTF_CloseFont(font);
    FILE* f = std::fopen((dir + "/newfont32.fnt").c_str(), "wb");
    if (!f) return false;
    // The write stands before `ok` so that it runs even if the PNG failed; the earlier failure
    // still makes the result false.
    ok = std::fwrite(fnt.data(), 1, fnt.size(), f) == fnt.size() && ok;
    return std::fclose(f) == 0 && ok;
}

// A cell's index is the character code minus that of ".", so the string must stay in code order
// without gaps. "7" is code 55, index 9, and starts at x = 126.
bool makeDigitMap(const char* fontFile, const std::string& dir) {
    const int cw = 14, ch = 22;
    const char* chars = "./0123456789"; // consecutive codes from "."
    TTF_Font* fill = TTF_OpenFont(fontFile, 20);
    // The outline is a setting of the font handle, so the plain fill and the outlined edge each
    // need a handle of their own.
    TTF_Font* edge = TTF_OpenFont(fontFile, 20);
    if (!fill || !edge) return false;
    TTF_SetFontStyle(fill, TTF_STYLE_BOLD);
    TTF_SetFontStyle(edge, TTF_STYLE_BOLD);
    TTF_SetFontOutline(edge, 1);
    int count = int(std::char_traits<char>::length(chars));
    SDL_Surface* map = rgbaSurface(cw * count, ch);
    for (int i = 0; i < count; ++i) {
        SDL_Surface* o = TTF_RenderGlyph32_Blended(edge, Uint32(chars[i]), SDL_Color{60, 0, 0, 255});
        SDL_Surface* s = TTF_RenderGlyph32_Blended(fill, Uint32(chars[i]), SDL_Color{255, 48, 32, 255});
        SDL_Surface* cell = rgbaSurface(cw, ch);
        if (o && s && cell) {
            // The edge goes down first and the fill is blended over it. Both are centred in the
            // cell, so the outline shows evenly around the digit.
            SDL_Rect od{(cw - o->w) / 2, (ch - o->h) / 2, o->w, o->h};
            SDL_BlitSurface(o, nullptr, cell, &od);
            SDL_Rect sd{(cw - s->w) / 2, (ch - s->h) / 2, s->w, s->h};
            SDL_BlitSurface(s, nullptr, cell, &sd);
            SDL_SetSurfaceBlendMode(cell, SDL_BLENDMODE_NONE);
            SDL_Rect dst{i * cw, 0, cw, ch};
            SDL_BlitSurface(cell, nullptr, map, &dst);
        }
        SDL_FreeSurface(o);
        SDL_FreeSurface(s);
        SDL_FreeSurface(cell);
    }
    bool ok = IMG_SavePNG(map, (dir + "/shuzixue.png").c_str()) == 0;
    SDL_FreeSurface(map);
    TTF_CloseFont(fill);
    TTF_CloseFont(edge);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font file> <output folder>\n", argv[0]);
        return 2;
    }
    // No SDL subsystem is started: the program draws only on memory surfaces and needs no window.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The digit map is not attempted when the bitmap font fails.
    bool ok = makeBitmapFont(argv[1], argv[2]) && makeDigitMap(argv[1], argv[2]);
    if (!ok) std::fprintf(stderr, "failed: %s\n", SDL_GetError());
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
