#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Label.h"
#include "engine/render/PngRows.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Whole output pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool meets(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    void add(const PixelBox& o) {
        x0 = std::min(x0, o.x0); y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1); y1 = std::max(y1, o.y1);
    }
    void cut(const PixelBox& o) {
        x0 = std::max(x0, o.x0); y0 = std::max(y0, o.y0);
        x1 = std::min(x1, o.x1); y1 = std::min(y1, o.y1);
    }
    // The whole pixels a span of output pixels touches, at least one each
    // way; places far off the output (or not numbers) are held where the
    // conversion to whole numbers stays defined.
    static PixelBox around(float left, float top, float right, float bottom) {
        auto whole = [](float v, bool up) {
            constexpr float kFar = float(1 << 29);
            v = v >= -kFar ? (v <= kFar ? v : kFar) : -kFar;
            return int(up ? std::ceil(v) : std::floor(v));
        };
        PixelBox b{whole(left, false), whole(top, false), whole(right, true), whole(bottom, true)};
        b.x1 = std::max(b.x1, b.x0 + 1);
        b.y1 = std::max(b.y1, b.y0 + 1);
        return b;
    }
};

struct SdlRenderer::Scratch {
    std::vector<SDL_Vertex> verts; // of one call
    std::vector<int> indices;
    // The frame's draw work not yet handed to SDL. A piece is what one call
    // could draw of a run of records: its quads drawn from one SDL texture
    // (triangles in the arenas, indices from its first vertex), or one
    // rectangle copy. Batches are the calls, in the order they will be made;
    // each holds its pieces in order, linked, and the box of all of them.
    struct Piece {
        uint32_t v0 = 0, vn = 0, i0 = 0, in = 0;
        PixelBox box;
        int32_t next = -1;
    };
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        const DrawRecord* record = nullptr; // whose clip it is drawn under
        PixelBox box;
        int32_t head = -1, tail = -1;
        bool copy = false; // a rectangle copy, alone in its call
        SDL_Rect from{};
        SDL_FRect to{};
        Color4B colour;
    };
    std::vector<SDL_Vertex> pieceVerts;
    std::vector<int> pieceIndices;
    std::vector<Piece> pieces;
    std::vector<Batch> batches;

    // A new call at the end, holding the piece `at` alone.
    Batch& openBatch(SDL_Texture* t, int mode, const DrawRecord& r, const PixelBox& box, int32_t at) {
        Batch& b = batches.emplace_back();
        b.texture = t;
        b.mode = SDL_BlendMode(mode);
        b.record = &r;
        b.box = box;
        b.head = b.tail = at;
        return b;
    }
};

// The backend copy of a texture. A large texture is kept in square tiles
// whose SDL textures exist only where pixels were written and a picture is
// drawn from, so that an atlas holding a few pictures costs a few tiles; a
// small texture is one tile. A tile's SDL textures hold its square only as
// far right and down as what was written to it or the pictures drawn from
// it reach (a column of narrow pictures costs a narrow strip), and are made
// again, larger, when a picture reaches further. A glyph page (a coverage
// texture), filled row by row from the top, is one tile held in the same
// way, in finer steps (see COVERAGE_STEPS).
class SdlTextureData : public TextureBackendData {
public:
    struct Tile {
        int x = 0, y = 0, w = 0, h = 0; // texels of the texture
        int madeW = 0, madeH = 0;       // of those, from (x, y), the texels its SDL textures hold
        SDL_Texture* colour = nullptr;
        SDL_Texture* grey = nullptr;
        bool live = true; // some pixel of it may be nonzero
    };

    SdlTextureData(SdlRenderer* owner, const Texture2D& tex) : texture(&tex), owner_(owner) {
        owner_->textures_.insert(this);
        const int w = tex.getPixelsWide(), h = tex.getPixelsHigh();
        tiled = w > SdlRenderer::TILED_ABOVE || h > SdlRenderer::TILED_ABOVE;
        partial = tiled || tex.isCoverage();
        step = owner->tileStep_;
        const int side = step + SdlRenderer::TILE_OVERLAP;
        cols = tiled ? (w + step - 1) / step : 1;
        rows = tiled ? (h + step - 1) / step : 1;
        tiles.resize(size_t(cols) * size_t(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                Tile& t = tiles[size_t(r) * size_t(cols) + size_t(c)];
                t.x = tiled ? c * step : 0;
                t.y = tiled ? r * step : 0;
                t.w = tiled ? std::min(side, w - t.x) : w;
                t.h = tiled ? std::min(side, h - t.y) : h;
                t.madeW = t.w;
                t.madeH = t.h;
            }
    }
    ~SdlTextureData() override {
        if (owner_) {
            owner_->textures_.erase(this);
            drop();
        }
    }
    void drop() {
        for (Tile& t : tiles) dropTile(t);
    }
    static void dropTile(Tile& t) {
        if (t.colour) SDL_DestroyTexture(t.colour);
        if (t.grey) SDL_DestroyTexture(t.grey);
        t.colour = t.grey = nullptr;
    }
    void orphan() {
        drop();
        owner_ = nullptr;
    }
    SdlRenderer* owner() const { return owner_; }
    // The tile whose own square (a step of the grid) holds texel (x, y);
    // texels outside belong to the nearest tile.
    int tileAt(float x, float y) const {
        if (!tiled) return 0;
        int c = std::clamp(int(std::floor(x / float(step))), 0, cols - 1);
        int r = std::clamp(int(std::floor(y / float(step))), 0, rows - 1);
        return r * cols + c;
    }
    // Whether texels [x0, x1) x [y0, y1) all lie in a tile (the outer tiles
    // reach past the texture, as its edge texels do).
    bool holds(int index, float x0, float y0, float x1, float y1) const {
        if (!tiled) return true;
        const Tile& t = tiles[size_t(index)];
        const int c = index % cols, r = index / cols;
        return (c == 0 || x0 >= float(t.x)) && (r == 0 || y0 >= float(t.y)) &&
               (c == cols - 1 || x1 <= float(t.x + t.w)) && (r == rows - 1 || y1 <= float(t.y + t.h));
    }

    const Texture2D* texture; // the texture this copy belongs to (and lives in)
    uint64_t lastDrawn = 0;   // the renderer's frame
    std::vector<Tile> tiles;
    int cols = 1, rows = 1;
    int step = SdlRenderer::TILE_STEP; // of the grid, when tiled
    bool tiled = false;
    bool partial = false; // tiles made only as far as their pixels and pictures reach
    bool premultipliedUpload = false; // the flag when last uploaded

private:
    SdlRenderer* owner_;
};

namespace {

SDL_BlendFactor factor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return SDL_BLENDFACTOR_ZERO;
    case BlendFactor::One: return SDL_BLENDFACTOR_ONE;
    case BlendFactor::SrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DstColor: return SDL_BLENDFACTOR_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

SDL_BlendMode exactMode(const BlendFunc& b) {
    return SDL_ComposeCustomBlendMode(factor(b.src), factor(b.dst), SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The built-in mode nearest to a blend function (straight-alpha uploads).
SDL_BlendMode nearestMode(const BlendFunc& b) {
    if (b.src == BlendFactor::One && b.dst == BlendFactor::Zero) return SDL_BLENDMODE_NONE;
    if (b.dst == BlendFactor::One) return SDL_BLENDMODE_ADD;
    if (b.src == BlendFactor::DstColor && b.dst == BlendFactor::Zero) return SDL_BLENDMODE_MOD;
    return SDL_BLENDMODE_BLEND;
}

bool probeCustomBlend(SDL_Renderer* r) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!t) return false;
    bool ok = SDL_SetTextureBlendMode(t, exactMode(BlendFunc::SCREEN)) == 0;
    SDL_DestroyTexture(t);
    return ok;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), scratch_(std::make_unique<Scratch>()) {
    exactBlend_ = renderer_ && probeCustomBlend(renderer_);
    SDL_RendererInfo info{};
    const bool known = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0;
    softwareGeometry_ = known && info.name && std::strcmp(info.name, "software") == 0;
    if (known) tileStep_ = tileStepFor(std::min(info.max_texture_width, info.max_texture_height));
    Label::setRealFontMetrics(true);
}

int SdlRenderer::tileStepFor(int maxTextureSide) {
    if (maxTextureSide <= 0) return TILE_STEP; // no limit said
    return std::clamp(maxTextureSide - TILE_OVERLAP, MIN_TILE_STEP, TILE_STEP);
}

SdlRenderer::~SdlRenderer() {
    for (SdlTextureData* d : textures_) d->orphan();
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (ownedSurface_) SDL_FreeSurface(ownedSurface_); // after the renderer that draws into it
    Label::setRealFontMetrics(false);
}

int SdlRenderer::getOutputWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::getOutputHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::beginFrame(Color4B clearColor) {
    clear_ = clearColor;
    frame_.clear();
}

Vec2 SdlRenderer::toPixels(Vec2 p) const { return {p.x * sx_ + ox_, outH_ - (p.y * sy_ + oy_)}; }

void SdlRenderer::endFrame() {
    frame_.sort();
    if (!renderer_) return;
    // Design points to output pixels: the view's mapping, scaled to the output.
    GLView& view = Director::getInstance().getOpenGLView();
    Size frameSize = view.getFrameSize();
    float ow = float(getOutputWidth()), oh = float(getOutputHeight());
    float kx = frameSize.width > 0 ? ow / frameSize.width : 1, ky = frameSize.height > 0 ? oh / frameSize.height : 1;
    Vec2 origin = view.designToFrame({0, 0}), unit = view.designToFrame({1, 1});
    sx_ = (unit.x - origin.x) * kx;
    sy_ = (origin.y - unit.y) * ky;
    ox_ = origin.x * kx;
    oy_ = (frameSize.height - origin.y) * ky;
    outH_ = oh;

    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer_);
    drawCalls_ = 0;
    clipOn_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    const auto& recs = frame_.records();
    PixelBox shown;
    for (size_t i = 0; i < recs.size();) {
        if (!clipBox(recs[i], shown)) { // clipped to nothing
            ++i;
            continue;
        }
        if (recs[i].kind == DrawRecord::Kind::Quads) {
            i = drawQuadRun(i, shown);
        } else {
            // Lines and points are not measured: what waits goes first.
            drawPending();
            applyClip(recs[i]);
            drawPrimitives(recs[i]);
            ++i;
        }
    }
    drawPending();
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    lastDraws_ = drawCalls_;
    // Pictures from files that have not been drawn for a while let their
    // copies go; they are decoded and uploaded again when next drawn (the
    // loading, login and door pictures are shown once and kept for good).
    if (++frameNo_ % IDLE_CHECK_FRAMES == 0)
        for (SdlTextureData* d : textures_)
            if (frameNo_ - d->lastDrawn > IDLE_FRAMES && d->texture->canDecodeAgain()) d->drop();
    present();
}

bool SdlRenderer::clipBox(const DrawRecord& r, PixelBox& box) const {
    if (!r.clipped) {
        box = {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
        return true;
    }
    if (r.clip.isEmpty()) return false;
    // A pixel belongs to the clip when its centre does.
    Vec2 a = toPixels({r.clip.getMinX(), r.clip.getMaxY()}), b = toPixels({r.clip.getMaxX(), r.clip.getMinY()});
    box.x0 = int(std::lround(std::min(a.x, b.x)));
    box.x1 = int(std::lround(std::max(a.x, b.x)));
    box.y0 = int(std::lround(std::min(a.y, b.y)));
    box.y1 = int(std::lround(std::max(a.y, b.y)));
    return box.x1 > box.x0 && box.y1 > box.y0; // less than a pixel: nothing shows
}

void SdlRenderer::applyClip(const DrawRecord& r) {
    if (r.clipped == clipOn_ && (!r.clipped || r.clip == clipNow_)) return;
    clipOn_ = r.clipped;
    clipNow_ = r.clip;
    PixelBox box;
    if (!r.clipped || !clipBox(r, box)) { // never asked for one that shows nothing
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

namespace {
bool sameClip(const DrawRecord& a, const DrawRecord& b) {
    return a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}
} // namespace

int32_t SdlRenderer::batchToJoin(SDL_Texture* t, int mode, const DrawRecord& r, const PixelBox& box) const {
    const auto& batches = scratch_->batches;
    const auto& pieces = scratch_->pieces;
    // Painter's order only binds draws that share a pixel: each pixel still
    // sees its own draws in order, whatever their blends, when a piece is
    // drawn before earlier ones it shares none with. Joining a call draws the
    // piece at that call's place: after the call's own pieces and everything
    // before it, which all came earlier, but before every later batch, none of
    // which may share a pixel with it. A box holds every pixel its piece can
    // touch (see placePiece), so disjoint boxes mean disjoint pixels. The
    // look back is bounded in batches and in piece boxes tested, so that a
    // frame's cost grows with its draws, not with their square.
    const size_t end = batches.size();
    const size_t lowest = reorder_ ? (end > REORDER_BATCHES ? end - REORDER_BATCHES : 0) : (end ? end - 1 : 0);
    size_t tests = 0;
    for (size_t j = end; j-- > lowest;) {
        const Scratch::Batch& b = batches[j];
        if (!b.copy && b.texture == t && b.mode == SDL_BlendMode(mode) && sameClip(*b.record, r)) return int32_t(j);
        if (!b.box.meets(box)) continue;
        for (int32_t p = b.head; p >= 0; p = pieces[size_t(p)].next)
            if (++tests > REORDER_TESTS || pieces[size_t(p)].box.meets(box)) return -1;
    }
    return -1;
}

void SdlRenderer::placePiece(SDL_Texture* t, int mode, const DrawRecord& r, size_t v0, size_t i0,
                             const PixelBox& shown) {
    auto& s = *scratch_;
    if (i0 >= s.pieceIndices.size()) return;
    Scratch::Piece piece;
    piece.v0 = uint32_t(v0);
    piece.vn = uint32_t(s.pieceVerts.size() - v0);
    piece.i0 = uint32_t(i0);
    piece.in = uint32_t(s.pieceIndices.size() - i0);
    for (size_t i = i0; i < s.pieceIndices.size(); ++i) s.pieceIndices[i] -= int(v0);
    // Every pixel whose centre a triangle covers lies in the box of its
    // corners cut down to whole pixels outward; the rasterisers' snapping of
    // corners (SDL's software renderer cuts them to whole pixels) stays
    // within it. What the clip leaves out is not touched either.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = v0; i < s.pieceVerts.size(); ++i) {
        const SDL_FPoint& p = s.pieceVerts[i].position;
        x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
    }
    piece.box = PixelBox::around(x0, y0, x1, y1);
    piece.box.cut(shown);
    const int32_t at = int32_t(s.pieces.size());
    if (const int32_t j = batchToJoin(t, mode, r, piece.box); j >= 0) {
        Scratch::Batch& b = s.batches[size_t(j)];
        b.box.add(piece.box);
        s.pieces[size_t(b.tail)].next = at;
        b.tail = at;
    } else {
        s.openBatch(t, mode, r, piece.box, at);
    }
    s.pieces.push_back(piece);
}

void SdlRenderer::placeCopy(SDL_Texture* t, int mode, const DrawRecord& r, const SDL_Rect& from, const SDL_FRect& to,
                            Color4B colour, const PixelBox& shown) {
    auto& s = *scratch_;
    // SDL's copies take the rectangle's pixels, their corners cut to whole pixels.
    Scratch::Piece piece;
    piece.box = PixelBox::around(to.x, to.y, to.x + to.w, to.y + to.h);
    piece.box.cut(shown);
    Scratch::Batch& b = s.openBatch(t, mode, r, piece.box, int32_t(s.pieces.size()));
    b.copy = true;
    b.from = from;
    b.to = to;
    b.colour = colour;
    s.pieces.push_back(piece);
}

void SdlRenderer::drawPending() {
    auto& s = *scratch_;
    for (const Scratch::Batch& b : s.batches) {
        applyClip(*b.record);
        SDL_SetTextureBlendMode(b.texture, b.mode);
        ++drawCalls_;
        if (b.copy) {
            SDL_SetTextureColorMod(b.texture, b.colour.r, b.colour.g, b.colour.b);
            SDL_SetTextureAlphaMod(b.texture, b.colour.a);
            SDL_RenderCopyF(renderer_, b.texture, &b.from, &b.to);
            SDL_SetTextureColorMod(b.texture, 255, 255, 255); // geometry is tinted by its vertices only
            SDL_SetTextureAlphaMod(b.texture, 255);
            continue;
        }
        const Scratch::Piece& one = s.pieces[size_t(b.head)];
        if (one.next < 0) { // drawn where it lies
            SDL_RenderGeometry(renderer_, b.texture, s.pieceVerts.data() + one.v0, int(one.vn),
                               s.pieceIndices.data() + one.i0, int(one.in));
            continue;
        }
        s.verts.clear();
        s.indices.clear();
        for (int32_t p = b.head; p >= 0; p = s.pieces[size_t(p)].next) {
            const Scratch::Piece& q = s.pieces[size_t(p)];
            const int base = int(s.verts.size());
            s.verts.insert(s.verts.end(), s.pieceVerts.begin() + q.v0, s.pieceVerts.begin() + q.v0 + q.vn);
            for (uint32_t i = q.i0; i < q.i0 + q.in; ++i) s.indices.push_back(s.pieceIndices[i] + base);
        }
        SDL_RenderGeometry(renderer_, b.texture, s.verts.data(), int(s.verts.size()), s.indices.data(),
                           int(s.indices.size()));
    }
    s.batches.clear();
    s.pieces.clear();
    s.pieceVerts.clear();
    s.pieceIndices.clear();
}

void SdlRenderer::upload(SDL_Texture* t, int tileX, int tileY, Texture2D& tex, bool grey, int x, int y, int w,
                         int h) {
    if (!t || w <= 0 || h <= 0) return;
    const int texW = tex.getPixelsWide();
    // A picture not decoded yet whose file reads a row at a time goes up a
    // band at a time straight from the file, when it goes up whole (one
    // tile): its pixels are never held beside the renderer's copy.
    std::unique_ptr<PngRows> file;
    if (x == 0 && y == 0 && w == texW && h == tex.getPixelsHigh()) file = tex.openRows();
    // A texture kept in blocks or as coverage is read out a band at a time,
    // not joined.
    const bool blocked = !tex.keepsRgbaRows();
    const uint8_t* src = blocked || file ? nullptr : tex.getPixels();
    if (!blocked && !file && !src) return;
    const int pitch = texW * 4;
    const bool unpremultiply = !exactBlend_ && tex.hasPremultipliedAlpha();
    if (!grey && !unpremultiply && src) {
        SDL_Rect rect{x - tileX, y - tileY, w, h};
        SDL_UpdateTexture(t, &rect, src + (size_t(y) * texW + x) * 4, pitch);
        return;
    }
    // Converted copies go up in bands of rows, so that the scratch buffer
    // stays small even for a whole atlas.
    const int band = std::max(1, std::min(h, int(kConvertBytes / (size_t(w) * 4))));
    for (int top = y; top < y + h; top += band) {
        const int rows = std::min(band, y + h - top);
        convert_.resize(size_t(w) * rows * 4);
        if (file && !file->read(convert_.data(), rows, size_t(w) * 4)) {
            // A file that stops reading part way shows nothing from there
            // on, as a picture that cannot be decoded again does.
            log("renderer: %s cannot be read past row %d", tex.getPath().c_str(), top);
            std::fill(convert_.begin(), convert_.end(), uint8_t(0));
            for (; top < y + h; top += band) {
                SDL_Rect rest{x - tileX, top - tileY, w, std::min(band, y + h - top)};
                SDL_UpdateTexture(t, &rest, convert_.data(), w * 4);
            }
            return;
        }
        if (blocked && !tex.readPixels(x, top, w, rows, convert_.data(), w * 4)) return;
        for (int row = 0; row < rows && (grey || unpremultiply); ++row) {
            uint8_t* o = convert_.data() + size_t(row) * w * 4;
            const uint8_t* s = src ? src + (size_t(top + row) * texW + x) * 4 : o;
            for (int i = 0; i < w; ++i, s += 4, o += 4) {
                unsigned r = s[0], g = s[1], b = s[2], a = s[3];
                if (unpremultiply && a > 0 && a < 255) {
                    r = std::min(255u, r * 255 / a);
                    g = std::min(255u, g * 255 / a);
                    b = std::min(255u, b * 255 / a);
                }
                if (grey) r = g = b = (r * 77 + g * 150 + b * 29) >> 8;
                o[0] = uint8_t(r); o[1] = uint8_t(g); o[2] = uint8_t(b); o[3] = uint8_t(a);
            }
        }
        SDL_Rect rect{x - tileX, top - tileY, w, rows};
        SDL_UpdateTexture(t, &rect, convert_.data(), w * 4);
    }
}

SdlTextureData* SdlRenderer::dataFor(Texture2D* tex) {
    if (!tex || !tex->isValid()) return nullptr;
    auto* d = dynamic_cast<SdlTextureData*>(tex->getBackendData());
    if (!d || d->owner() != this) {
        tex->setBackendData(std::make_unique<SdlTextureData>(this, *tex));
        d = static_cast<SdlTextureData*>(tex->getBackendData());
    }
    if (d->syncedVersion == tex->getVersion()) return d;
    // The copies made so far follow the changed rectangle (all of them when
    // the alpha flag changed); tiles whose texels are all zero again (a
    // cleared atlas) let their copies go.
    const bool full = d->premultipliedUpload != tex->hasPremultipliedAlpha();
    int x = 0, y = 0, w = 0, h = 0;
    const bool dirty = tex->getDirtyRect(x, y, w, h);
    for (SdlTextureData::Tile& t : d->tiles) {
        if (d->tiled) {
            t.live = tex->mayHoldPixels(t.x, t.y, t.w, t.h);
            if (!t.live) SdlTextureData::dropTile(t);
        }
        if (!t.colour && !t.grey) continue;
        int x0 = t.x, y0 = t.y, x1 = t.x + t.madeW, y1 = t.y + t.madeH;
        if (!full) {
            if (!dirty) continue;
            x0 = std::max(x0, x); y0 = std::max(y0, y);
            x1 = std::min(x1, x + w); y1 = std::min(y1, y + h);
            if (x0 >= x1 || y0 >= y1) continue;
        }
        upload(t.colour, t.x, t.y, *tex, false, x0, y0, x1 - x0, y1 - y0);
        upload(t.grey, t.x, t.y, *tex, true, x0, y0, x1 - x0, y1 - y0);
    }
    d->premultipliedUpload = tex->hasPremultipliedAlpha();
    tex->markSynced();
    return d;
}

SDL_Texture* SdlRenderer::tileTexture(SdlTextureData& d, Texture2D& tex, int index, bool grey, int needW,
                                      int needH) {
    SdlTextureData::Tile& t = d.tiles[size_t(index)];
    if (d.partial && (needW > t.madeW || needH > t.madeH)) SdlTextureData::dropTile(t); // made again, larger
    SDL_Texture*& slot = grey ? t.grey : t.colour;
    if (slot) return slot;
    if (d.partial && !t.colour && !t.grey) {
        // As far as what was written and the picture reach; a glyph page in
        // steps of its side, with the texel beside the last one written that
        // a glyph there drawn smoothly takes (so that drawing it does not
        // make the copy again at once).
        int reachW = 0, reachH = 0;
        tex.getWrittenExtent(t.x, t.y, t.w, t.h, reachW, reachH);
        if (!d.tiled && reachW > 0) {
            ++reachW;
            ++reachH;
        }
        const int wantW = std::max(reachW, needW), wantH = std::max(reachH, needH);
        auto whole = [](int n, int step, int side) { return std::clamp((n + step - 1) / step * step, 1, side); };
        if (d.tiled) {
            // With room for an eighth more, to a step of TILE_STEP_MIN: a
            // tile whose pictures grow it is made again each time at least
            // an eighth larger, so that all its uploads together come to a
            // few times what it finally holds.
            auto roomy = [](int n) { return n + n / TILE_ROOM; };
            t.madeW = whole(roomy(wantW), TILE_STEP_MIN, t.w);
            t.madeH = whole(roomy(wantH), TILE_STEP_MIN, t.h);
        } else {
            const int step = (t.w + COVERAGE_STEPS - 1) / COVERAGE_STEPS;
            t.madeW = whole(wantW, step, t.w);
            t.madeH = whole(wantH, step, t.h);
        }
    }
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.madeW, t.madeH);
    if (!slot) {
        log("renderer: cannot make a %dx%d texture: %s", t.madeW, t.madeH, SDL_GetError());
        return nullptr;
    }
    upload(slot, t.x, t.y, tex, grey, t.x, t.y, t.madeW, t.madeH);
    return slot;
}

SdlRenderer::BackendMemory SdlRenderer::getBackendMemory() const {
    BackendMemory m;
    for (const SdlTextureData* d : textures_)
        for (const SdlTextureData::Tile& t : d->tiles) {
            const size_t copies = size_t(t.colour != nullptr) + size_t(t.grey != nullptr);
            m.textures += copies;
            m.bytes += copies * size_t(t.madeW) * size_t(t.madeH) * 4;
        }
    return m;
}

namespace {
bool isGrey(const DrawRecord& r) { return r.program && r.program->getKind() == GLProgram::Kind::Grayscale; }
} // namespace

namespace {

SDL_Vertex sdlVertex(Vec2 p, Color4B c, Vec2 uv, bool premultiplyColour) {
    if (premultiplyColour) {
        c.r = uint8_t(c.r * c.a / 255);
        c.g = uint8_t(c.g * c.a / 255);
        c.b = uint8_t(c.b * c.a / 255);
    }
    return SDL_Vertex{{p.x, p.y}, SDL_Color{c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
}

// An upright, unflipped quad of one colour whose picture is an unflipped
// axis-aligned texel rectangle: it can be drawn as a rectangle copy.
bool isPlainRect(const Quad& q) {
    return q.bl.pos.x == q.tl.pos.x && q.br.pos.x == q.tr.pos.x && q.bl.pos.y == q.br.pos.y &&
           q.tl.pos.y == q.tr.pos.y && q.br.pos.x > q.bl.pos.x && q.tl.pos.y > q.bl.pos.y &&
           q.bl.uv.x == q.tl.uv.x && q.br.uv.x == q.tr.uv.x && q.bl.uv.y == q.br.uv.y && q.tl.uv.y == q.tr.uv.y &&
           q.br.uv.x > q.bl.uv.x && q.bl.uv.y > q.tl.uv.y && q.bl.color == q.br.color && q.bl.color == q.tl.color &&
           q.bl.color == q.tr.color;
}

// A quad whose picture is an axis-aligned texel rectangle (any flip), as a
// sprite's is: it is cut at tile edges into smaller quads of the same shape.
bool hasRectPicture(const Quad& q) {
    return q.bl.uv.x == q.tl.uv.x && q.br.uv.x == q.tr.uv.x && q.bl.uv.y == q.br.uv.y && q.tl.uv.y == q.tr.uv.y;
}

// Whether texels of zero drawn under the blend leave the destination as it
// is, so that a tile holding only zeros need not be drawn (or made).
bool zerosLeaveDestination(const BlendFunc& b, bool exact) {
    if (!exact) {
        SDL_BlendMode m = nearestMode(b);
        return m == SDL_BLENDMODE_BLEND || m == SDL_BLENDMODE_ADD;
    }
    return b.dst == BlendFactor::One || b.dst == BlendFactor::OneMinusSrcAlpha ||
           b.dst == BlendFactor::OneMinusSrcColor;
}

// A point on a cut edge that lies on a whole pixel within rounding is put
// on it, as the quad's own corners would be.
float snapped(float p) {
    float r = std::round(p);
    return std::fabs(p - r) < 1e-3f ? r : p;
}

// A corner of a piece of a cut quad: output pixel, texel, colour.
struct CutPoint {
    float x, y, u, v, r, g, b, a;
};

// Exact at both ends and between equal ends, so that the pieces of an
// upright quad stay upright to the last bit (SDL's software renderer draws
// those as rectangle copies).
float mix(float a, float b, float t) {
    if (t == 0 || a == b) return a;
    if (t == 1) return b;
    return a + (b - a) * t;
}

CutPoint lerp(const CutPoint& p, const CutPoint& q, float t) {
    return {mix(p.x, q.x, t), mix(p.y, q.y, t), mix(p.u, q.u, t), mix(p.v, q.v, t),
            mix(p.r, q.r, t), mix(p.g, q.g, t), mix(p.b, q.b, t), mix(p.a, q.a, t)};
}

Color4B colourOf(const CutPoint& p) {
    auto c = [](float f) { return uint8_t(std::clamp(std::lround(f), 0L, 255L)); };
    return {c(p.r), c(p.g), c(p.b), c(p.a)};
}

// Clips the convex polygon `poly` of `n` corners (room for 8) to texels
// lo <= (u, v) <= hi, an infinite bound leaving that side open; returns the
// corners left. New corners lie exactly on the edge, their pixels snapped.
int clipToSquare(CutPoint* poly, int n, const float lo[2], const float hi[2]) {
    CutPoint next[8];
    for (int plane = 0; plane < 4 && n > 0; ++plane) {
        const int axis = plane / 2;
        const float edge = plane % 2 ? hi[axis] : lo[axis];
        if (std::isinf(edge)) continue;
        auto inside = [&](const CutPoint& cp) {
            float value = axis ? cp.v : cp.u;
            return plane % 2 ? value <= edge : value >= edge;
        };
        int m = 0;
        for (int c = 0; c < n; ++c) {
            const CutPoint &a = poly[c], &b = poly[(c + 1) % n];
            if (inside(a)) next[m++] = a;
            if (inside(a) != inside(b) && m < 8) {
                float va = axis ? a.v : a.u, vb = axis ? b.v : b.u;
                CutPoint cp = lerp(a, b, (edge - va) / (vb - va));
                (axis ? cp.v : cp.u) = edge;
                cp.x = snapped(cp.x);
                cp.y = snapped(cp.y);
                next[m++] = cp;
            }
        }
        std::copy(next, next + m, poly);
        n = m;
    }
    return n;
}

// A texel offset in a tile of `side` texels as a texture coordinate that
// SDL's software renderer, which multiplies it by the side in floats and
// cuts the product down to whole texels, takes back to the same texel (the
// division alone does so for the sides tiles have, not for every side).
float toTile(float texel, int side) {
    float f = texel / float(side);
    for (int i = 0; i < 4 && f * float(side) < texel; ++i) f = std::nextafter(f, INFINITY);
    for (int i = 0; i < 4 && f * float(side) > texel; ++i) f = std::nextafter(f, -INFINITY);
    return f;
}

// The texel values at which a span [lo, hi] crosses tile edges, with lo
// and hi around them, ascending; returns how many.
int cutsOf(float lo, float hi, int side, float* out, int room) {
    int n = 0;
    out[n++] = lo;
    for (int e = int(std::floor(lo / float(side))) + 1; float(e) * float(side) < hi && n < room - 1; ++e)
        out[n++] = float(e) * float(side);
    out[n++] = hi;
    return n;
}

} // namespace

void SdlRenderer::pushVertex(const Vertex& v, bool premultiplyColour) {
    scratch_->verts.push_back(sdlVertex(toPixels(v.pos), v.color, v.uv, premultiplyColour));
}

size_t SdlRenderer::drawQuadRun(size_t first, const PixelBox& shown) {
    const auto& recs = frame_.records();
    const DrawRecord& r = recs[first];
    // Consecutive commands with one texture, blend, program and clip are gathered together.
    size_t last = first + 1;
    while (last < recs.size() && recs[last].kind == DrawRecord::Kind::Quads && recs[last].texture == r.texture &&
           recs[last].blend == r.blend && isGrey(recs[last]) == isGrey(r) && recs[last].clipped == r.clipped &&
           (!r.clipped || recs[last].clip == r.clip))
        ++last;
    Texture2D* tex = r.texture.get();
    SdlTextureData* d = dataFor(tex);
    if (!d) return last; // glyphs without a picture, missing textures
    d->lastDrawn = frameNo_;
    const bool grey = isGrey(r);
    // Gathered into the frame's arenas, a piece placed when its tile or record changes.
    auto& verts = scratch_->pieceVerts;
    auto& idx = scratch_->pieceIndices;
    const bool pm = exactBlend_ && tex->hasPremultipliedAlpha();
    const bool smooth = tex->getSampling() == Texture2D::Sampling::Linear;
    const SDL_ScaleMode want = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    const SDL_BlendMode mode = exactBlend_ ? exactMode(r.blend) : nearestMode(r.blend);
    const bool zerosShowNothing = zerosLeaveDestination(r.blend, exactBlend_);
    // SDL's software renderer samples geometry nearest whatever the scale
    // mode; only its rectangle copies scale smoothly.
    const bool copies = smooth && softwareGeometry_;
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    const int step = tileStep_;

    int bound = -1; // the tile drawn from
    SDL_Texture* t = nullptr;
    size_t pieceV = verts.size(), pieceI = idx.size(); // where the open piece starts
    auto flush = [&] {
        placePiece(t, mode, r, pieceV, pieceI, shown);
        pieceV = verts.size();
        pieceI = idx.size();
    };
    // Draws from a tile from now on (what was gathered from another is
    // placed first), texels up to (u1, v1) of the texture; null when its part
    // of the picture shows nothing.
    auto bind = [&](int tile, float u1, float v1) -> SDL_Texture* {
        const SdlTextureData::Tile& info = d->tiles[size_t(tile)];
        // One texel more, for what linear sampling takes from beside the edge.
        const int needW = std::clamp(int(std::ceil(u1)) + 1 - info.x, 1, info.w);
        const int needH = std::clamp(int(std::ceil(v1)) + 1 - info.y, 1, info.h);
        const bool grows = d->partial && (info.colour || info.grey) && (needW > info.madeW || needH > info.madeH);
        if (tile == bound && !grows) return t;
        flush();
        // The tile's SDL textures go for larger ones: what was gathered from them is drawn first.
        if (grows) drawPending();
        pieceV = verts.size();
        pieceI = idx.size();
        bound = tile;
        if (!(grey ? info.grey : info.colour) && !info.live && zerosShowNothing) return t = nullptr;
        t = tileTexture(*d, *tex, tile, grey, needW, needH);
        if (!t) return nullptr;
        SDL_ScaleMode now = SDL_ScaleModeNearest;
        if (SDL_GetTextureScaleMode(t, &now) != 0 || now != want) SDL_SetTextureScaleMode(t, want);
        return t;
    };
    // Texture coordinates of texel (x, y) in a tile.
    auto local = [&](int tile, float x, float y) -> Vec2 {
        if (!d->partial) return {x / tw, y / th};
        const SdlTextureData::Tile& info = d->tiles[size_t(tile)];
        return {toTile(x - float(info.x), info.madeW), toTile(y - float(info.y), info.madeH)};
    };
    auto addQuadIndices = [&](int base) {
        int tri[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
        idx.insert(idx.end(), tri, tri + 6);
    };
    auto copy = [&](const SDL_Rect& src, const SDL_FRect& dst, Color4B c) {
        flush(); // keep the drawing order
        const int tile = d->tileAt(float(src.x), float(src.y));
        if (!bind(tile, float(src.x + src.w), float(src.y + src.h))) return;
        const SdlTextureData::Tile& info = d->tiles[size_t(tile)];
        placeCopy(t, mode, r, SDL_Rect{src.x - info.x, src.y - info.y, src.w, src.h}, dst, c, shown);
    };

    for (size_t k = first; k < last; ++k) {
        // A piece per record and tile: records lie apart more often than
        // their union does.
        flush();
        // Borrowed quads are read where they lie and moved here, one at a time.
        Vec2 offset;
        const Quad* q = frame_.heldQuads(recs[k], offset);
        const bool moved = offset.x != 0 || offset.y != 0;
        Quad shifted;
        for (size_t i = 0; i < recs[k].count; ++i) {
            if (moved) {
                shifted = q[i];
                shifted.move(offset);
            }
            const Quad& quad = moved ? shifted : q[i];
            if (copies && isPlainRect(quad)) {
                // Whole pixels: a picture shown at its own size is copied as it is.
                Vec2 a = toPixels(quad.tl.pos), b = toPixels(quad.br.pos);
                float x0 = std::round(a.x), y0 = std::round(a.y);
                SDL_FRect dst{x0, y0, std::round(b.x) - x0, std::round(b.y) - y0};
                int sx = int(std::lround(quad.tl.uv.x * tw)), sy = int(std::lround(quad.tl.uv.y * th));
                SDL_Rect src{sx, sy, int(std::lround(quad.br.uv.x * tw)) - sx, int(std::lround(quad.br.uv.y * th)) - sy};
                if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) continue;
                Color4B c = quad.bl.color;
                if (pm) c = {uint8_t(c.r * c.a / 255), uint8_t(c.g * c.a / 255), uint8_t(c.b * c.a / 255), c.a};
                if (d->holds(d->tileAt(float(src.x), float(src.y)), float(src.x), float(src.y),
                             float(src.x + src.w), float(src.y + src.h))) {
                    copy(src, dst, c);
                    continue;
                }
                // Across tile edges: a copy per tile, each to its share of the destination.
                float xs[MAX_CUTS], ys[MAX_CUTS];
                int nx = cutsOf(float(src.x), float(src.x + src.w), step, xs, MAX_CUTS);
                int ny = cutsOf(float(src.y), float(src.y + src.h), step, ys, MAX_CUTS);
                const float kx = dst.w / float(src.w), ky = dst.h / float(src.h);
                for (int yi = 0; yi + 1 < ny; ++yi)
                    for (int xi = 0; xi + 1 < nx; ++xi) {
                        SDL_Rect part{int(xs[xi]), int(ys[yi]), int(xs[xi + 1] - xs[xi]), int(ys[yi + 1] - ys[yi])};
                        float px0 = snapped(dst.x + (xs[xi] - float(src.x)) * kx);
                        float px1 = snapped(dst.x + (xs[xi + 1] - float(src.x)) * kx);
                        float py0 = snapped(dst.y + (ys[yi] - float(src.y)) * ky);
                        float py1 = snapped(dst.y + (ys[yi + 1] - float(src.y)) * ky);
                        copy(part, SDL_FRect{px0, py0, px1 - px0, py1 - py0}, c);
                    }
                continue;
            }
            const Vertex* corner[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
            float us[4], vs[4];
            for (int c = 0; c < 4; ++c) {
                us[c] = corner[c]->uv.x * tw;
                vs[c] = corner[c]->uv.y * th;
            }
            const float umin = *std::min_element(us, us + 4), umax = *std::max_element(us, us + 4);
            const float vmin = *std::min_element(vs, vs + 4), vmax = *std::max_element(vs, vs + 4);
            const int tile = d->tileAt(umin, vmin);
            if (d->holds(tile, umin, vmin, umax, vmax)) {
                if (!bind(tile, umax, vmax)) continue;
                const int base = int(verts.size());
                for (int c = 0; c < 4; ++c)
                    verts.push_back(sdlVertex(toPixels(corner[c]->pos), corner[c]->color,
                                              d->partial ? local(tile, us[c], vs[c]) : corner[c]->uv, pm));
                addQuadIndices(base);
                continue;
            }
            CutPoint p[4];
            for (int c = 0; c < 4; ++c) {
                Vec2 px = toPixels(corner[c]->pos);
                const Color4B& col = corner[c]->color;
                p[c] = {px.x, px.y, us[c], vs[c], float(col.r), float(col.g), float(col.b), float(col.a)};
            }
            auto emit = [&](CutPoint cp, int at, bool cut) {
                if (cut) {
                    cp.x = snapped(cp.x);
                    cp.y = snapped(cp.y);
                }
                verts.push_back(sdlVertex({cp.x, cp.y}, colourOf(cp), local(at, cp.u, cp.v), pm));
            };
            if (hasRectPicture(quad)) {
                // Cut in the quad's own parameters (s along bl->br, t along
                // bl->tl), so that every piece is a quad of the same shape
                // showing its share of the picture.
                float xs[MAX_CUTS], ys[MAX_CUTS];
                int nx = cutsOf(umin, umax, step, xs, MAX_CUTS), ny = cutsOf(vmin, vmax, step, ys, MAX_CUTS);
                auto param = [](float value, float from, float to) {
                    return to == from ? 0.0f : (value - from) / (to - from);
                };
                auto at = [&](float s, float tt, float u, float v) {
                    CutPoint bottom = lerp(p[0], p[1], s), top = lerp(p[2], p[3], s);
                    CutPoint cp = lerp(bottom, top, tt);
                    cp.u = u; // exactly on the edge
                    cp.v = v;
                    return cp;
                };
                for (int yi = 0; yi + 1 < ny; ++yi)
                    for (int xi = 0; xi + 1 < nx; ++xi) {
                        const int piece = d->tileAt((xs[xi] + xs[xi + 1]) / 2, (ys[yi] + ys[yi + 1]) / 2);
                        if (!bind(piece, xs[xi + 1], ys[yi + 1])) continue;
                        // The piece's corners in the order of the quad's: u at
                        // bl and br, v at bl and tl.
                        const float ub = us[0] <= us[1] ? xs[xi] : xs[xi + 1], ue = us[0] <= us[1] ? xs[xi + 1] : xs[xi];
                        const float vb = vs[0] <= vs[2] ? ys[yi] : ys[yi + 1], ve = vs[0] <= vs[2] ? ys[yi + 1] : ys[yi];
                        const float s0 = param(ub, us[0], us[1]), s1 = param(ue, us[0], us[1]);
                        const float t0 = param(vb, vs[0], vs[2]), t1 = param(ve, vs[0], vs[2]);
                        const bool cs0 = s0 != 0 && s0 != 1, cs1 = s1 != 0 && s1 != 1;
                        const bool ct0 = t0 != 0 && t0 != 1, ct1 = t1 != 0 && t1 != 1;
                        const int base = int(verts.size());
                        emit(at(s0, t0, ub, vb), piece, cs0 || ct0);
                        emit(at(s1, t0, ue, vb), piece, cs1 || ct0);
                        emit(at(s0, t1, ub, ve), piece, cs0 || ct1);
                        emit(at(s1, t1, ue, ve), piece, cs1 || ct1);
                        addQuadIndices(base);
                    }
                continue;
            }
            // Any other quad: each of its triangles clipped to each tile it covers.
            const int tris[2][3] = {{0, 1, 2}, {1, 3, 2}};
            const int low = d->tileAt(umin, vmin), high = d->tileAt(umax, vmax);
            const int c0 = low % d->cols, r0 = low / d->cols, c1 = high % d->cols, r1 = high / d->cols;
            for (const auto& tri : tris) {
                for (int row = r0; row <= r1; ++row)
                    for (int col = c0; col <= c1; ++col) {
                        const int piece = row * d->cols + col;
                        const SdlTextureData::Tile& info = d->tiles[size_t(piece)];
                        // The tile's own square; the outer tiles reach past
                        // the texture, as its edge texels do.
                        const float lo[2] = {col == 0 ? -INFINITY : float(info.x), row == 0 ? -INFINITY : float(info.y)};
                        const float hi[2] = {col == d->cols - 1 ? INFINITY : float(info.x + step),
                                             row == d->rows - 1 ? INFINITY : float(info.y + step)};
                        CutPoint poly[8];
                        for (int c = 0; c < 3; ++c) poly[c] = p[tri[c]];
                        const int n = clipToSquare(poly, 3, lo, hi);
                        if (n < 3) continue;
                        float u1 = poly[0].u, v1 = poly[0].v;
                        for (int c = 1; c < n; ++c) {
                            u1 = std::max(u1, poly[c].u);
                            v1 = std::max(v1, poly[c].v);
                        }
                        if (!bind(piece, u1, v1)) continue;
                        const int base = int(verts.size());
                        for (int c = 0; c < n; ++c) emit(poly[c], piece, false);
                        for (int c = 1; c + 1 < n; ++c) {
                            int fan[3] = {base, base + c, base + c + 1};
                            idx.insert(idx.end(), fan, fan + 3);
                        }
                    }
            }
        }
    }
    flush();
    // The renderer's copy is enough to draw from; pixels that can be decoded
    // again from their file are not kept beside it.
    tex->releasePixels();
    return last;
}

void SdlRenderer::drawPrimitives(const DrawRecord& r) {
    auto& verts = scratch_->verts;
    verts.clear();
    SDL_BlendMode mode = exactBlend_ ? exactMode(r.blend) : nearestMode(r.blend);
    const Vertex* v = frame_.verticesOf(r);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    ++drawCalls_;
    switch (r.kind) {
    case DrawRecord::Kind::Triangles:
        for (size_t i = 0; i + 3 <= r.count; i += 3) {
            pushVertex(v[i], false);
            pushVertex(v[i + 1], false);
            pushVertex(v[i + 2], false);
        }
        SDL_RenderGeometry(renderer_, nullptr, verts.data(), int(verts.size()), nullptr, 0);
        break;
    case DrawRecord::Kind::Lines:
        if (r.size * sx_ > 1.5f) {
            // Wide lines: each segment as a quad of the line's width.
            float half = r.size / 2;
            for (size_t i = 0; i + 2 <= r.count; i += 2) {
                Vec2 d = v[i + 1].pos - v[i].pos;
                float len = d.length();
                if (len <= 0) continue;
                Vec2 n{-d.y / len * half, d.x / len * half};
                Vertex a = v[i], b = v[i], c = v[i + 1], e = v[i + 1];
                a.pos = v[i].pos + n; b.pos = v[i].pos - n; c.pos = v[i + 1].pos + n; e.pos = v[i + 1].pos - n;
                for (const Vertex* t : {&a, &b, &c, &b, &e, &c}) pushVertex(*t, false);
            }
            SDL_RenderGeometry(renderer_, nullptr, verts.data(), int(verts.size()), nullptr, 0);
            break;
        }
        for (size_t i = 0; i + 2 <= r.count; i += 2) {
            Vec2 a = toPixels(v[i].pos), b = toPixels(v[i + 1].pos);
            SDL_SetRenderDrawColor(renderer_, v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a);
            SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
        }
        break;
    case DrawRecord::Kind::Points: {
        float s = std::max(1.0f, r.size * sx_);
        for (size_t i = 0; i < r.count; ++i) {
            Vec2 p = toPixels(v[i].pos);
            SDL_SetRenderDrawColor(renderer_, v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a);
            SDL_FRect rect{p.x - s / 2, p.y - s / 2, s, s};
            SDL_RenderFillRectF(renderer_, &rect);
        }
        break;
    }
    default: break;
    }
}

// ---- software backend

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::create(int w, int h) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log("software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SoftwareRenderer>(new SoftwareRenderer(r, s));
}

SoftwareRenderer::SoftwareRenderer(SDL_Renderer* r, SDL_Surface* s) : SdlRenderer(r), surface_(s) {
    ownedSurface_ = s;
}

int SoftwareRenderer::getWidth() const { return surface_ ? surface_->w : 0; }
int SoftwareRenderer::getHeight() const { return surface_ ? surface_->h : 0; }

void SoftwareRenderer::present() { SDL_RenderFlush(getSdlRenderer()); }

Color4B SoftwareRenderer::getPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareRenderer::savePNG(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("software renderer: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
