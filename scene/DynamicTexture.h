#pragma once
// The play scene's texture atlases: every image that is drawn is copied once
// into one of a few large textures, and pool sprites are then pointed at
// rectangles of them, so that a frame is drawn with few textures.
//
//   atlases 0..4   shared 4096 x 4096 textures packed in columns
//   atlas -1       a texture of its own per image, keyed by the texture key;
//                  those not drawn for kOwnIdleFrames frames are let go, and
//                  past kOwnTextureBudget bytes the least recently drawn go
//                  (never one drawn in the current frame); a picture let go
//                  is copied again when next drawn
//   tile textures  0 ground tiles, 1 small tiles and 48 x 32 objects, keyed
//                  by the tile key, placed from the tile pool
//   look texture   ground-item looks, keyed by the look key
//
// Every texture is made on its first use, so memory follows what is drawn.
// Pictures are packed with a 2-pixel gap and never reach past the texture's
// edge; a column (atlases) or row (tiles, looks) is as wide or as tall as
// its largest picture.
//
// Main thread only, inside the frame.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

struct TDXTextureSurface;

class DynamicTexture {
public:
    static constexpr int kTextureSide = 4096;
    static constexpr int kAtlasCount = 5;
    static constexpr int kOwnTextureAtlas = -1;
    static constexpr int kTileTextureCount = 2; // 0 ground tiles, 1 small tiles and objects
    static constexpr int kTilePoolStart = 300;
    static constexpr int kGap = 2;
    // Own textures: the pixels kept at most (sixteen pictures of 1000 x 1000;
    // the renderer's copies follow them), and the frames an undrawn one is
    // kept (looked at every kOwnIdleCheckFrames), as the renderer does for
    // pictures from files.
    static constexpr size_t kOwnTextureBudget = size_t(64) << 20;
    static constexpr unsigned kOwnIdleFrames = 300, kOwnIdleCheckFrames = 60;

    // The tile layer goes into `contentLayer` (the play layer's map content
    // layer) when one is given; the string layer is left to the play layer.
    explicit DynamicTexture(engine::Node* contentLayer = nullptr);
    ~DynamicTexture();

    // A sprite of one of the atlas pools.
    class PoolSprite final : public engine::Sprite {
    public:
        explicit PoolSprite(const DynamicTexture* owner) : owner_(owner) {}
        const DynamicTexture* owner() const { return owner_; }
        // Draws only when placed since the frame began: what an earlier frame
        // drew and this one has not placed (yet) is not seen.
        void visit(engine::Renderer& renderer, const engine::Affine& parentTransform) override {
            if (placed_ == owner_->frame_) engine::Sprite::visit(renderer, parentTransform);
        }

    private:
        friend class DynamicTexture;
        const DynamicTexture* owner_;
        unsigned placed_ = 0; // the frame it was last placed in
        // From Begin until the sprite is placed again or leaves its layer its
        // tag is set aside, so that a search of the layer by tag finds only
        // what the frame has placed.
        bool parked_ = false;
        int parkedTag_ = engine::Node::INVALID_TAG;
    };

    // Start of a frame: pool sprites are handed out again from the first
    // (those of atlases 1 to 4 with their looks put back as they are handed
    // out); atlases that filled up are emptied. The sprites stay on their layers
    // but draw nothing until the frame places them again (see Place); End
    // takes the others off.
    void Begin();
    // End of the frame's drawing: pool sprites not placed since Begin leave
    // the layers they were drawn into.
    void End();
    void FreeTexture() {}

    // Puts a pool sprite into `node` as a frame's drawing call does: drawn
    // over everything placed before it (at its z-order). Once placed in a
    // frame, later calls of the same frame leave it where it is; a null node
    // places nothing.
    void Place(engine::Node* node, PoolSprite* sprite);

    // The tile cache is about to be rebuilt: the tile pool is hidden and
    // handed out again from the first; a full tile texture is emptied and the
    // play layer's cached cell set to (0, 0) so that the cache is built again.
    void Tiles();
    // Packs a decoded image into tile texture 0 or 1 under the key; true when
    // it is there afterwards.
    bool addGrounTiles(int key, int texture, engine::Image* image);
    // The next tile-pool sprite showing the tile of that key, or null when the
    // texture does not hold it.
    engine::Sprite* GetTiles(int key, int texture);
    // The next sprite of the tile pool (grown when used up); null for a nonzero flag.
    engine::Sprite* gettiles(int flag);

    // The play layer places its tiles by drawing layer (1 ground tiles, 2
    // small tiles, 3 objects; the z-order): a layer takes sprites of the pool
    // for itself as it needs them and keeps them, so that placing the tile
    // cache again, after a step, leaves the tile layer's order as it was.
    // Tiles() gives every sprite back to the pool; the two ways of placing
    // are not mixed between two calls of it.
    static constexpr int kTileLayers = 3;
    // Sprite `index` of the layer, shown with the tile of that key; null when
    // the texture does not hold it or for another layer.
    engine::Sprite* PlaceTile(int layer, size_t index, int key, int texture);
    // Hides the layer's sprites from `index` on.
    void HideTiles(int layer, size_t index);
    // The part of Tiles() that a rebuild in place needs: a full tile texture
    // is emptied (and the play layer's cached cell set to (0, 0)). True when
    // one was.
    bool EmptyFullTileTextures();

    // A pool sprite showing the surface's picture in atlas 0..4 or -1 (the
    // key names the copy of atlas -1). Null when the surface is missing, not
    // decoded or without a picture, for another atlas number, or when the
    // atlas is full or the picture larger than an atlas.
    PoolSprite* FindOrCreateAtlas(TDXTextureSurface* surface, int atlas, unsigned key);
    // The sprite of a ground-item look packed into the look texture. Key 0: null.
    engine::Sprite* FindCreateLooks(TDXTextureSurface* surface, unsigned key);
    // The next pool sprite of an atlas (made when the pool is used up).
    PoolSprite* getAtlasSprite(int atlas);
    // A pool sprite of atlas 0..4 set to the atlas texture and the rectangle;
    // null for another atlas or before the atlas has a texture.
    PoolSprite* createAtlasRect(int flag, int atlas, const engine::Rect& rect);

    // Null until the texture is first used.
    engine::Texture2D* GetAtlasTexture(int atlas) const;
    engine::Texture2D* GetTileTexture(int texture) const;
    engine::Texture2D* GetLookTexture() const { return looks_.texture.get(); }
    bool IsAtlasFull(int atlas) const { return atlas >= 0 && atlas < kAtlasCount && atlases_[atlas].full; }
    bool IsTileTextureFull(int texture) const {
        return texture >= 0 && texture < kTileTextureCount && tiles_[texture].full;
    }
    size_t PoolSize(int atlas) const;
    // The own textures held now and their pixel bytes.
    size_t OwnTextureCount() const { return ownIndex_.size(); }
    size_t OwnTextureBytes() const { return ownBytes_; }
    size_t TilePoolSize() const { return tilePool_.size(); }

    // The layer of the cached tiles (in the content layer when one was given).
    engine::Layer* GetTileLayer() const { return tileLayer_.get(); }
    // The scene-text layer "m_pStringTiles", for the play layer to add.
    engine::Layer* GetStringLayer() const { return stringLayer_.get(); }

    // Places pictures in lines with a gap: columns down the texture (atlases)
    // or rows across it (tiles, looks). A line is as thick as its thickest
    // picture.
    class Packer {
    public:
        explicit Packer(bool columns, int gap) : columns_(columns), gap_(gap) {}
        // False when the picture does not fit in what is left.
        bool Place(int w, int h, int& x, int& y);
        // True when a picture of this size could never fit an empty texture.
        static bool TooLarge(int w, int h) { return w <= 0 || h <= 0 || w > kTextureSide || h > kTextureSide; }
        void Reset() { along_ = across_ = thickness_ = 0; }

    private:
        bool columns_;
        int gap_;
        int along_ = 0;     // next free place along the current line
        int across_ = 0;    // where the current line starts
        int thickness_ = 0; // of the current line
    };

private:
    struct Pool {
        std::vector<engine::RefPtr<PoolSprite>> sprites;
        size_t next = 0;
    };
    struct Atlas {
        engine::RefPtr<engine::Texture2D> texture;
        Packer packer{true, kGap};
        bool full = false;
        std::unordered_map<const TDXTextureSurface*, engine::Rect> rects;
        // Names this filling of the atlas; a surface remembers where it went
        // under it, so that drawing it again needs no look-up.
        uint32_t stamp = NewStamp();
        Pool pool;
    };
    static uint32_t NewStamp();
    struct TileTexture {
        engine::RefPtr<engine::Texture2D> texture;
        Packer packer{false, kGap};
        bool full = false;
        std::unordered_map<int, engine::Rect> rects;
    };
    struct LookTexture {
        engine::RefPtr<engine::Texture2D> texture;
        Packer packer{false, kGap};
        std::map<unsigned, engine::RefPtr<engine::Sprite>> sprites;
    };

    static engine::RefPtr<engine::Texture2D> MakeTexture(bool premultiplied);
    // Tells the player, as a floating line, that an atlas ran full.
    static void ReportFull();
    static bool IsDrawable(const TDXTextureSurface* surface);
    // Copies an image to (x, y) of the texture, premultiplied when the texture is.
    static void WritePixels(engine::Texture2D* texture, const engine::Image* image, int x, int y);
    // Takes every sprite of the atlas pools off the layer it was drawn into.
    void DetachPoolSprites();
    // A parked sprite takes its tag back unless it was given another one.
    static void Unpark(PoolSprite* s);
    Pool& PoolOf(int atlas) { return atlas < 0 ? ownPool_ : atlases_[atlas].pool; }
    engine::RefPtr<engine::Sprite> MakeTileSprite();

    struct OwnTexture {
        unsigned key;
        engine::RefPtr<engine::Texture2D> texture;
        engine::Rect rect;
        size_t bytes;
        unsigned drawn; // the frame it was last drawn in
    };
    using OwnList = std::list<OwnTexture>;
    // The own texture of the key, made when missing (null when it cannot be),
    // marked drawn in this frame.
    const OwnTexture* OwnTextureOf(const TDXTextureSurface* surface, unsigned key);
    // Lets the least recently drawn own textures go: past the budget, and
    // (with `idleToo`) those not drawn for kOwnIdleFrames.
    void TrimOwnTextures(bool idleToo);

    Atlas atlases_[kAtlasCount];
    OwnList ownTextures_; // most recently drawn first
    std::unordered_map<unsigned, OwnList::iterator> ownIndex_;
    size_t ownBytes_ = 0;
    Pool ownPool_;

    TileTexture tiles_[kTileTextureCount];
    std::vector<engine::RefPtr<engine::Sprite>> tilePool_;
    size_t tileNext_ = 0;
    std::vector<engine::Sprite*> layerTiles_[kTileLayers + 1]; // by drawing layer, from the pool
    size_t tilesTaken_ = 0; // the pool's sprites before this one belong to a layer
    engine::RefPtr<engine::Layer> tileLayer_;
    engine::RefPtr<engine::Layer> stringLayer_;

    LookTexture looks_;
    unsigned frame_ = 1; // counts the frames begun
    std::vector<const engine::Node*> unplaced_; // End's scratch
    std::vector<PoolSprite*> tagged_;           // placed with a tag in the last frame
    bool ended_ = false;                        // End ran after the last Begin (tagged_ is whole)
};
