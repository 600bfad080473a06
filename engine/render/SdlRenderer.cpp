#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Label.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct SdlRenderer::Scratch {
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
};

class SdlTextureData : public TextureBackendData {
public:
    SdlTextureData(SdlRenderer* owner) : owner_(owner) { owner_->textures_.insert(this); }
    ~SdlTextureData() override {
        if (owner_) {
            owner_->textures_.erase(this);
            drop();
        }
    }
    void drop() {
        if (colour) SDL_DestroyTexture(colour);
        if (grey) SDL_DestroyTexture(grey);
        colour = grey = nullptr;
    }
    void orphan() {
        drop();
        owner_ = nullptr;
    }
    SdlRenderer* owner() const { return owner_; }

    SDL_Texture* colour = nullptr;
    SDL_Texture* grey = nullptr;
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
    softwareGeometry_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                        std::strcmp(info.name, "software") == 0;
    Label::setRealFontMetrics(true);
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
    for (size_t i = 0; i < recs.size();) {
        if (!applyClip(recs[i])) { // clipped to nothing
            ++i;
            continue;
        }
        if (recs[i].kind == DrawRecord::Kind::Quads) {
            i = drawQuadRun(i);
        } else {
            drawPrimitives(recs[i]);
            ++i;
        }
    }
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    lastDraws_ = drawCalls_;
    present();
}

bool SdlRenderer::applyClip(const DrawRecord& r) {
    if (r.clipped && r.clip.isEmpty()) return false;
    if (r.clipped == clipOn_ && (!r.clipped || r.clip == clipNow_)) return clipPixels_;
    clipOn_ = r.clipped;
    clipNow_ = r.clip;
    clipPixels_ = true;
    if (!r.clipped) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    // A pixel belongs to the clip when its centre does.
    Vec2 a = toPixels({r.clip.getMinX(), r.clip.getMaxY()}), b = toPixels({r.clip.getMaxX(), r.clip.getMinY()});
    int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
    int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    clipPixels_ = rect.w > 0 && rect.h > 0; // less than a pixel: nothing shows
    if (clipPixels_) SDL_RenderSetClipRect(renderer_, &rect);
    return clipPixels_;
}

void SdlRenderer::upload(SdlTextureData& d, Texture2D& tex, bool full) {
    int x = 0, y = 0, w = tex.getPixelsWide(), h = tex.getPixelsHigh();
    if (!full && !tex.getDirtyRect(x, y, w, h)) return;
    const uint8_t* src = tex.getPixels();
    if (!src || w <= 0 || h <= 0) return;
    const int pitch = tex.getPixelsWide() * 4;
    const bool unpremultiply = !exactBlend_ && tex.hasPremultipliedAlpha();
    // Converted copies go up in bands of rows, so that the scratch buffer
    // stays small even for a whole atlas.
    const int band = std::max(1, std::min(h, int(kConvertBytes / (size_t(w) * 4))));
    auto convert = [&](bool grey, int top, int rows) -> const uint8_t* {
        convert_.resize(size_t(w) * rows * 4);
        for (int row = 0; row < rows; ++row) {
            const uint8_t* s = src + (size_t(top + row) * tex.getPixelsWide() + x) * 4;
            uint8_t* o = convert_.data() + size_t(row) * w * 4;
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
        return convert_.data();
    };
    auto send = [&](SDL_Texture* t, bool grey) {
        if (!grey && !unpremultiply) {
            SDL_Rect rect{x, y, w, h};
            SDL_UpdateTexture(t, &rect, src + (size_t(y) * tex.getPixelsWide() + x) * 4, pitch);
            return;
        }
        for (int top = y; top < y + h; top += band) {
            const int rows = std::min(band, y + h - top);
            SDL_Rect rect{x, top, w, rows};
            SDL_UpdateTexture(t, &rect, convert(grey, top, rows), w * 4);
        }
    };
    if (d.colour) send(d.colour, false);
    if (d.grey) send(d.grey, true);
    d.premultipliedUpload = tex.hasPremultipliedAlpha();
}

SDL_Texture* SdlRenderer::textureFor(Texture2D* tex, bool grey) {
    if (!tex || !tex->isValid()) return nullptr;
    auto* d = dynamic_cast<SdlTextureData*>(tex->getBackendData());
    if (!d || d->owner() != this) {
        tex->setBackendData(std::make_unique<SdlTextureData>(this));
        d = static_cast<SdlTextureData*>(tex->getBackendData());
    }
    SDL_Texture*& slot = grey ? d->grey : d->colour;
    if (!slot) {
        slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->getPixelsWide(),
                                 tex->getPixelsHigh());
        if (!slot) {
            log("renderer: cannot make a %dx%d texture: %s", tex->getPixelsWide(), tex->getPixelsHigh(), SDL_GetError());
            return nullptr;
        }
        // Upload only the new copy in full; the other stays as it is until the next change.
        SDL_Texture* other = grey ? d->colour : d->grey;
        (grey ? d->colour : d->grey) = nullptr;
        upload(*d, *tex, true);
        (grey ? d->colour : d->grey) = other;
        if (!other) tex->markSynced(); // the only copy is now up to date
    }
    if (d->syncedVersion != tex->getVersion()) {
        bool full = d->premultipliedUpload != tex->hasPremultipliedAlpha();
        upload(*d, *tex, full);
        tex->markSynced();
    }
    // The renderer's copy is enough to draw from; pixels that can be decoded
    // again from their file are not kept beside it.
    tex->releasePixels();
    return slot;
}

namespace {
bool isGrey(const DrawRecord& r) { return r.program && r.program->getKind() == GLProgram::Kind::Grayscale; }
} // namespace

void SdlRenderer::pushVertex(const Vertex& v, bool premultiplyColour) {
    Vec2 p = toPixels(v.pos);
    SDL_Color c{v.color.r, v.color.g, v.color.b, v.color.a};
    if (premultiplyColour) {
        c.r = uint8_t(c.r * c.a / 255);
        c.g = uint8_t(c.g * c.a / 255);
        c.b = uint8_t(c.b * c.a / 255);
    }
    scratch_->verts.push_back(SDL_Vertex{{p.x, p.y}, c, {v.uv.x, v.uv.y}});
}

namespace {

// An upright, unflipped quad of one colour whose picture is an unflipped
// axis-aligned texel rectangle: it can be drawn as a rectangle copy.
bool isPlainRect(const Quad& q) {
    return q.bl.pos.x == q.tl.pos.x && q.br.pos.x == q.tr.pos.x && q.bl.pos.y == q.br.pos.y &&
           q.tl.pos.y == q.tr.pos.y && q.br.pos.x > q.bl.pos.x && q.tl.pos.y > q.bl.pos.y &&
           q.bl.uv.x == q.tl.uv.x && q.br.uv.x == q.tr.uv.x && q.bl.uv.y == q.br.uv.y && q.tl.uv.y == q.tr.uv.y &&
           q.br.uv.x > q.bl.uv.x && q.bl.uv.y > q.tl.uv.y && q.bl.color == q.br.color && q.bl.color == q.tl.color &&
           q.bl.color == q.tr.color;
}

} // namespace

size_t SdlRenderer::drawQuadRun(size_t first) {
    const auto& recs = frame_.records();
    const DrawRecord& r = recs[first];
    // Consecutive commands with one texture, blend and program go in one call.
    size_t last = first + 1;
    while (last < recs.size() && recs[last].kind == DrawRecord::Kind::Quads && recs[last].texture == r.texture &&
           recs[last].blend == r.blend && isGrey(recs[last]) == isGrey(r) && recs[last].clipped == r.clipped &&
           (!r.clipped || recs[last].clip == r.clip))
        ++last;
    SDL_Texture* t = textureFor(r.texture.get(), isGrey(r));
    if (!t) return last; // glyphs without a picture, missing textures
    auto& verts = scratch_->verts;
    auto& idx = scratch_->indices;
    verts.clear();
    idx.clear();
    bool pm = exactBlend_ && r.texture->hasPremultipliedAlpha();
    bool smooth = r.texture->getSampling() == Texture2D::Sampling::Linear;
    SDL_ScaleMode want = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest, now = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(t, &now) != 0 || now != want) SDL_SetTextureScaleMode(t, want);
    SDL_SetTextureBlendMode(t, exactBlend_ ? exactMode(r.blend) : nearestMode(r.blend));
    // SDL's software renderer samples geometry nearest whatever the scale
    // mode; only its rectangle copies scale smoothly.
    bool copies = smooth && softwareGeometry_;
    float tw = float(r.texture->getPixelsWide()), th = float(r.texture->getPixelsHigh());
    bool modded = false;
    auto flush = [&] {
        if (idx.empty()) return;
        if (modded) { // geometry is tinted by its vertices only
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            modded = false;
        }
        SDL_RenderGeometry(renderer_, t, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
        ++drawCalls_;
        verts.clear();
        idx.clear();
    };
    for (size_t k = first; k < last; ++k) {
        const Quad* q = frame_.quadsOf(recs[k]);
        for (size_t i = 0; i < recs[k].count; ++i) {
            if (copies && isPlainRect(q[i])) {
                flush(); // keep the drawing order
                // Whole pixels: a picture shown at its own size is copied as it is.
                Vec2 a = toPixels(q[i].tl.pos), b = toPixels(q[i].br.pos);
                float x0 = std::round(a.x), y0 = std::round(a.y);
                SDL_FRect dst{x0, y0, std::round(b.x) - x0, std::round(b.y) - y0};
                int sx = int(std::lround(q[i].tl.uv.x * tw)), sy = int(std::lround(q[i].tl.uv.y * th));
                SDL_Rect src{sx, sy, int(std::lround(q[i].br.uv.x * tw)) - sx, int(std::lround(q[i].br.uv.y * th)) - sy};
                if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) continue;
                Color4B c = q[i].bl.color;
                if (pm) c = {uint8_t(c.r * c.a / 255), uint8_t(c.g * c.a / 255), uint8_t(c.b * c.a / 255), c.a};
                SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(t, c.a);
                modded = true;
                SDL_RenderCopyF(renderer_, t, &src, &dst);
                ++drawCalls_;
                continue;
            }
            int base = int(verts.size());
            pushVertex(q[i].bl, pm);
            pushVertex(q[i].br, pm);
            pushVertex(q[i].tl, pm);
            pushVertex(q[i].tr, pm);
            int tri[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
            idx.insert(idx.end(), tri, tri + 6);
        }
    }
    flush();
    if (modded) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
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
