#pragma once
// The play scene's texture atlases: every image that is drawn is copied once
// into one of a few large textures, and pool sprites are then pointed at
// rectangles of them, so that a frame is drawn with few textures.
//
//   atlases 0..4   shared 4096 x 4096 textures packed in columns
//   atlas -1       a texture of its own per image, keyed by the texture key
//   look texture   ground-item looks, keyed by the look key
//
// Main thread only, inside the frame.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

struct TDXTextureSurface;

class DynamicTexture {
public:
    static constexpr int kTextureSide = 4096;
    static constexpr int kAtlasCount = 5;
    static constexpr int kOwnTextureAtlas = -1;

    DynamicTexture();
    ~DynamicTexture();

    // Start of a frame: pool sprites are detached and handed out again from
    // the first; atlases that filled up are emptied.
    void Begin();
    void End() {}
    void FreeTexture() {}

    // A pool sprite showing the surface's picture in atlas 0..4 or -1 (the
    // key names the copy of atlas -1). Null when the surface is missing, not
    // decoded or without a picture, for another atlas number, or when the
    // atlas is full.
    engine::Sprite* FindOrCreateAtlas(TDXTextureSurface* surface, int atlas, unsigned key);
    // The sprite of a ground-item look packed into the look texture. Key 0: null.
    engine::Sprite* FindCreateLooks(TDXTextureSurface* surface, unsigned key);
    // The next pool sprite of an atlas (made when the pool is used up).
    engine::Sprite* getAtlasSprite(int atlas);

    engine::Texture2D* GetAtlasTexture(int atlas) const;
    engine::Texture2D* GetLookTexture() const { return looks_.get(); }
    bool IsAtlasFull(int atlas) const { return atlas >= 0 && atlas < kAtlasCount && atlases_[atlas].full; }
    size_t PoolSize(int atlas) const;

private:
    struct Pool {
        std::vector<engine::RefPtr<engine::Sprite>> sprites;
        size_t next = 0;
    };
    struct Atlas {
        engine::RefPtr<engine::Texture2D> texture;
        float x = 0, y = 0, columnWidth = 0;
        bool full = false;
        std::unordered_map<const TDXTextureSurface*, engine::Rect> rects;
        Pool pool;
    };

    static engine::RefPtr<engine::Texture2D> MakeTexture(bool premultiplied);
    // Tells the player, as a floating line, that an atlas ran full.
    static void ReportFull();
    static bool IsDrawable(const TDXTextureSurface* surface);
    // Copies the surface's picture to (x, y) of the texture.
    static void WritePixels(engine::Texture2D* texture, const TDXTextureSurface* surface, int x, int y);
    Pool& PoolOf(int atlas) { return atlas < 0 ? ownPool_ : atlases_[atlas].pool; }

    Atlas atlases_[kAtlasCount];
    std::unordered_map<unsigned, engine::RefPtr<engine::Sprite>> ownSprites_;
    Pool ownPool_;

    engine::RefPtr<engine::Texture2D> looks_;
    float lookX_ = 0, lookY_ = 0;
    std::map<unsigned, engine::RefPtr<engine::Sprite>> lookSprites_;
};
