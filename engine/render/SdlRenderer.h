#pragma once
// Drawing through SDL_Renderer, shared by the software backend (an
// in-memory surface, PNG output) and the desktop window.
//
// Commands are kept for the frame and drawn at endFrame in order (global
// z-order, then submission), except that a draw may join an earlier call
// of its own SDL texture, blend and clip when no draw between them shares a
// pixel with it (see batchToJoin): the picture is the same, the calls
// fewer. Quads become SDL geometry (any transform,
// flips, per-vertex tint and opacity); textures are uploaded on first use
// and then only their changed rectangles; the grey program draws from a
// grey copy of the texture made on demand. A command's clip becomes SDL's
// clip rectangle (whole pixels); a command clipped to nothing is skipped.
// A texture with a side above TILED_ABOVE is kept in tiles on a grid of
// TILE_STEP, each reaching TILE_OVERLAP into the next, whose SDL textures
// are made only where pixels were written and a picture is drawn from (and
// let go when those pixels are cleared), each holding its square only as far
// right and down as what was written and the pictures drawn reach; a glyph
// page (a coverage texture) is one such tile, held as far as its glyphs
// reach. A picture is drawn whole from the tile of its top-left texel when
// it fits there, as nearly every picture of an atlas does; a larger one is
// cut at the grid's lines into pieces of the same shape (SDL's software
// renderer then starts its stepping over in each piece: scaled, such a
// picture can differ by a pixel along the cut).
// Textures are sampled as they ask (nearest or linear). SDL's software
// renderer samples geometry nearest whatever the mode, so there the
// upright, unflipped, single-colour quads of linearly sampled textures are
// drawn as rectangle copies (which it scales smoothly); other quads stay
// triangle pairs.
//
// Blending: when the SDL backend accepts custom blend modes (OpenGL), each
// blend function is used exactly, with textures uploaded as stored.
// Otherwise (SDL's software renderer) textures are uploaded with straight
// alpha and blend functions map to the nearest built-in mode: functions
// whose destination factor is ONE (additive, and the (ONE_MINUS_DST_COLOR,
// ONE) lighten blend) draw additive, (ONE, ZERO) replaces, the rest blend
// normally.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/render/FrameCommands.h"
#include "engine/render/Texture2D.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

class SdlTextureData;
struct PixelBox;

class SdlRenderer : public Renderer {
public:
    // Takes ownership of `renderer` (destroyed with this object).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;

    void beginFrame(Color4B clearColor) override;
    void endFrame() override;
    void addQuads(const QuadCommand& cmd) override { frame_.addQuads(cmd); }
    void addPrimitives(const PrimitiveCommand& cmd) override { frame_.addPrimitives(cmd); }
    void pushClip(const Rect& world, const Node* node) override { frame_.pushClip(world, node); }
    void popClip() override { frame_.popClip(); }

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    bool hasExactBlending() const { return exactBlend_; }
    // Output size in pixels.
    int getOutputWidth() const;
    int getOutputHeight() const;
    // SDL draw calls of the last frame.
    size_t getLastDrawCount() const { return lastDraws_; }
    // Whether draws may be gathered into earlier calls of their state where
    // that changes no pixel (the default); off, a call takes only what
    // follows it directly, as a frame drawn in order does.
    void setReorderDraws(bool on) { reorder_ = on; }

    // Tiles of at most 4096 with the overlap, a size desktop drivers make:
    // a 4096 atlas is drawn from one SDL texture, bar pictures in
    // its last 64 columns or rows, so pictures of one atlas drawn in turn
    // share calls (the driver keeps state, some 32 KB, for each call of the
    // busiest frame), while a tile still holds only as far as its pictures
    // reach.
    // A driver that makes no texture that large gets tiles as large as it
    // makes, but not under MIN_TILE_STEP (see tileStepFor).
    static constexpr int TILED_ABOVE = 2048, TILE_STEP = 4032, TILE_OVERLAP = 64, MIN_TILE_STEP = 960;
    // The grid step for a driver whose textures are at most that many
    // texels on a side (0: no limit said).
    static int tileStepFor(int maxTextureSide);
    // A tile's copy is made as far as its pictures reach and 1/TILE_ROOM
    // further, in steps of TILE_STEP_MIN texels.
    static constexpr int TILE_STEP_MIN = 16, TILE_ROOM = 8;
    // A glyph page's copy (a small texture kept as coverage) is held as far
    // as its glyphs reach, in steps of an eighth of its side: it is made
    // again at most that many times over as its rows fill down (a little
    // over four uploads of the whole page all told, each no more than the
    // whole page's), and holds at most an eighth more than it shows.
    static constexpr int COVERAGE_STEPS = 8;
    // How far back a draw looks for a call to join: batches, and the pieces
    // whose boxes it tests against its own.
    static constexpr size_t REORDER_BATCHES = 48, REORDER_TESTS = 256;
    // A picture from a file not drawn for IDLE_FRAMES frames lets its copy
    // go (looked for every IDLE_CHECK_FRAMES frames).
    static constexpr uint64_t IDLE_FRAMES = 300, IDLE_CHECK_FRAMES = 60;
    // The SDL textures held for textures (tiles and grey copies each count) and their pixel bytes.
    struct BackendMemory {
        size_t textures = 0, bytes = 0;
    };
    BackendMemory getBackendMemory() const;

protected:
    // Shows the frame (window) or finishes drawing into memory.
    virtual void present() = 0;
    // A surface freed after the renderer that draws into it.
    SDL_Surface* ownedSurface_ = nullptr;

private:
    friend class SdlTextureData;
    // The texture's backend copy, its SDL textures brought up to date; null
    // for a texture without pixels.
    SdlTextureData* dataFor(Texture2D* tex);
    // A tile's colour or grey SDL texture, made and filled when missing or
    // when it holds less than needW x needH texels of the tile.
    SDL_Texture* tileTexture(SdlTextureData& d, Texture2D& tex, int index, bool grey, int needW, int needH);
    // Copies texels (x, y, w, h) of the texture into the SDL texture of the
    // tile whose top-left texel is (tileX, tileY).
    void upload(SDL_Texture* t, int tileX, int tileY, Texture2D& tex, bool grey, int x, int y, int w, int h);
    // Gathers records[first] and the following ones of the same texture,
    // blend, program and clip into pieces placed in the frame's batches;
    // `shown` is their clip in pixels. Returns the next index.
    size_t drawQuadRun(size_t first, const PixelBox& shown);
    // Places the piece gathered in the arenas from vertex v0 and index i0
    // (indices of the arena) in the batch it can join, or a new one.
    void placePiece(SDL_Texture* t, int mode, const DrawRecord& r, size_t v0, size_t i0, const PixelBox& shown);
    // Places a rectangle copy, alone in its call.
    void placeCopy(SDL_Texture* t, int mode, const DrawRecord& r, const SDL_Rect& from, const SDL_FRect& to,
                   Color4B colour, const PixelBox& shown);
    // The earlier batch of this state that a piece touching `box` can join
    // without changing a pixel; -1 when none is found within the bounds.
    int32_t batchToJoin(SDL_Texture* t, int mode, const DrawRecord& r, const PixelBox& box) const;
    // Makes the batches' calls and empties them.
    void drawPending();
    void drawPrimitives(const DrawRecord& r);
    void pushVertex(const Vertex& v, bool premultiplyColour);
    Vec2 toPixels(Vec2 p) const;
    // The record's clip in output pixels (anywhere for an unclipped record);
    // false when it is clipped to nothing.
    bool clipBox(const DrawRecord& r, PixelBox& box) const;
    // Sets SDL's clip for the record when it differs from the one in force.
    void applyClip(const DrawRecord& r);

    SDL_Renderer* renderer_ = nullptr;
    bool exactBlend_ = false;
    bool softwareGeometry_ = false; // SDL's software renderer: geometry ignores the scale mode
    int tileStep_ = TILE_STEP; // the tile grid's step for this driver
    FrameCommands frame_;
    Color4B clear_{0, 0, 0, 255};
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    // Rows converted for an upload (grey, unpremultiplied, or read out of
    // blocks or coverage), a band at a time; the buffer is kept for the run,
    // so it is kept small.
    static constexpr size_t kConvertBytes = size_t(256) << 10;
    // Tile edges a picture can cross on one axis, and its two ends.
    static constexpr int MAX_CUTS = Texture2D::MAX_SIDE / MIN_TILE_STEP + 2;
    std::vector<uint8_t> convert_;
    std::unordered_set<SdlTextureData*> textures_;
    // design -> pixels
    float sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0, outH_ = 0;
    size_t lastDraws_ = 0, drawCalls_ = 0;
    uint64_t frameNo_ = 0;
    bool clipOn_ = false;
    Rect clipNow_;
    bool reorder_ = true;
};

// The software backend: draws into an RGBA surface in memory.
class SoftwareRenderer : public SdlRenderer {
public:
    static std::unique_ptr<SoftwareRenderer> create(int width, int height);

    int getWidth() const;
    int getHeight() const;
    // Pixel of the last frame, top-left origin.
    Color4B getPixel(int x, int y) const;
    bool savePNG(const std::string& path) const;

protected:
    void present() override;

private:
    SoftwareRenderer(SDL_Renderer* r, SDL_Surface* s);
    SDL_Surface* surface_;
};

} // namespace engine
