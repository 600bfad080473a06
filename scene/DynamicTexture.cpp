/*
 * Packs pictures into large shared textures and hands out pooled sprites that show their
 * rectangles. A frame runs from Begin through FindOrCreateAtlas and Place to End, which takes off
 * the sprites that were not placed; a frame counter ties these steps together. A full atlas
 * refuses new pictures until the next Begin empties it, and a new stamp then makes the rectangles
 * remembered in surfaces invalid. Pictures with a texture of their own live in a list under a byte
 * budget, while looks and ground tiles have their own packers and sprites.
 */
#include "scene/DynamicTexture.h"

#include <cstdio>

#include <algorithm>
#include <vector>

#include "core/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "hud/MainUILayer.h"
#include "images/KXImages.h"
#include "scene/GameScene.h"

using engine::Rect;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture2D;

namespace {

// Atlases 0, 2 and 4 hold premultiplied pixels; 1 and 3 straight ones.
bool AtlasPremultiplied(int atlas) { return atlas == 0 || atlas == 2 || atlas == 4; }

} // namespace

// Fills line after line, each as thick as its thickest picture. In rows with a gap of 1, a 30x20
// picture goes to (0, 0), a 10x25 one to (31, 0), and the next line starts at y = 26. A refusal
// leaves the packer's state unchanged.
bool DynamicTexture::Packer::Place(int w, int h, int& x, int& y) {
    if (TooLarge(w, h)) return false;
    // In line terms: `len` runs along the line, `thick` across it.
    const int len = columns_ ? h : w, thick = columns_ ? w : h;
    int a, c;
    if (along_ + len <= kTextureSide && across_ + thick <= kTextureSide) {
        a = along_;
        c = across_;
        thickness_ = std::max(thickness_, thick);
    } else {
        const int next = across_ + thickness_ + gap_;
        // A thickness of 0 means the current line is still empty, so a new line would offer no
        // more room.
        if (thickness_ == 0 || next + thick > kTextureSide) return false;
        across_ = next;
        a = 0;
        c = next;
        thickness_ = thick;
    }
    along_ = a + len + gap_;
    x = columns_ ? c : a;
    y = columns_ ? a : c;
    return true;
}

// The tile layer has to exist before the pool is filled, because MakeTileSprite adds each sprite
// to it. Without a content layer the tile layer simply stays unattached.
DynamicTexture::DynamicTexture(engine::Node* contentLayer) {
    tileLayer_ = engine::Layer::create();
    tileLayer_->setName("m_pTileLayer");
    tileLayer_->setAnchorPoint({0, 0});
    tilePool_.reserve(kTilePoolStart);
    for (int i = 0; i < kTilePoolStart; ++i) tilePool_.push_back(MakeTileSprite());
    if (contentLayer) contentLayer->addChild(tileLayer_.get(), 0);

    stringLayer_ = engine::Layer::create();
    stringLayer_->setName("m_pStringTiles");
    stringLayer_->setAnchorPoint({0, 0});
    // Reads the scene-text font once, before the first text needs it.
    if (auto digits = engine::Label::createWithBMFont("res/newfont32.fnt", "0123456789")) {
        digits->setVisible(false);
        stringLayer_->addChild(digits.get());
    }
}

DynamicTexture::~DynamicTexture() {
    // Pool sprites hang in layers that this object does not own, so they are taken out before it
    // goes.
    DetachPoolSprites();
    if (tileLayer_) tileLayer_->removeFromParentAndCleanup(true);
}

RefPtr<Texture2D> DynamicTexture::MakeTexture(bool premultiplied) {
    auto t = Texture2D::create();
    t->initWithData(nullptr, kTextureSide, kTextureSide); // zeros
    // WritePixels reads this flag to decide on conversion, so it is set before the first picture
    // is written.
    t->setPremultipliedAlpha(premultiplied);
    return t;
}

RefPtr<Sprite> DynamicTexture::MakeTileSprite() {
    auto s = Sprite::create();
    s->setAnchorPoint({0, 0});
    s->setVisible(false);
    tileLayer_->addChild(s.get());
    return s;
}

// Null for a bad index, and also for an atlas that has not received a picture since it was made or
// emptied.
Texture2D* DynamicTexture::GetAtlasTexture(int atlas) const {
    return atlas >= 0 && atlas < kAtlasCount ? atlases_[atlas].texture.get() : nullptr;
}

Texture2D* DynamicTexture::GetTileTexture(int texture) const {
    return texture >= 0 && texture < kTileTextureCount ? tiles_[texture].texture.get() : nullptr;
}

size_t DynamicTexture::PoolSize(int atlas) const {
    if (atlas == kOwnTextureAtlas) return ownPool_.sprites.size();
    return atlas >= 0 && atlas < kAtlasCount ? atlases_[atlas].pool.sprites.size() : 0;
}

bool DynamicTexture::IsDrawable(const TDXTextureSurface* s) {
    return s && s->isLoaded() && s->Image && !s->Image->isEmpty();
}

// Converts only when the texture is premultiplied and the picture is not; otherwise the pixels go
// in unchanged. For example, a colour value of 200 with alpha 128 becomes 200 * 128 / 255 = 100.
void DynamicTexture::WritePixels(Texture2D* texture, const engine::Image* img, int x, int y) {
    const int w = img->getWidth(), h = img->getHeight();
    if (!texture->hasPremultipliedAlpha() || img->hasPremultipliedAlpha()) {
        texture->updateSubRect(x, y, w, h, img->getData());
        return;
    }
    // The conversion works on a copy, so the picture itself keeps its straight pixels.
    std::vector<uint8_t> px(img->getData(), img->getData() + img->getDataLen());
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        px[i] = uint8_t(px[i] * a / 255);
        px[i + 1] = uint8_t(px[i + 1] * a / 255);
        px[i + 2] = uint8_t(px[i + 2] * a / 255);
    }
    texture->updateSubRect(x, y, w, h, px.data());
}

void DynamicTexture::DetachPoolSprites() {
    // One pass per layer the pool sprites were drawn into.
    std::vector<engine::Node*> parents;
    auto collect = [&parents](const Pool& pool) {
        for (auto& s : pool.sprites)
            if (engine::Node* p = s->getParent(); p && std::find(parents.begin(), parents.end(), p) == parents.end())
                parents.push_back(p);
    };
    collect(ownPool_);
    for (auto& a : atlases_) collect(a.pool);
    // The owner test leaves other children alone, including pool sprites of another DynamicTexture
    // in the same layer.
    for (engine::Node* p : parents)
        p->removeChildrenIf(
            [this](const engine::Node* n) {
                auto* s = dynamic_cast<const PoolSprite*>(n);
                return s && s->owner() == this;
            },
            false);
}

void DynamicTexture::Unpark(PoolSprite* s) {
    if (!s->parked_) return;
    s->parked_ = false;
    // A tag given while the old one was set aside wins; the old one returns only if there is none.
    if (s->getTag() == engine::Node::INVALID_TAG) s->setTag(s->parkedTag_);
}

// Starts a frame: sets the tags aside, rewinds the sprite pools, trims the own textures and
// empties the atlases that filled up. Sprites stay in their layers, so that Place can reuse those
// that return to the same parent.
void DynamicTexture::Begin() {
    ++frame_;
    // Tags of what the last frame placed are set aside until placed again;
    // only those can have one (tags are given while drawing).
    // After sprites were placed outside an ended frame, every one is looked at.
    auto park = [](PoolSprite* s) {
        // A sprite that is already parked is skipped, so its remembered tag is not overwritten.
        if (s->getParent() && s->getTag() != engine::Node::INVALID_TAG && !s->parked_) {
            s->parked_ = true;
            s->parkedTag_ = s->getTag();
            s->setTag(engine::Node::INVALID_TAG);
        }
    };
    if (ended_) {
        for (PoolSprite* s : tagged_) park(s);
    } else {
        for (auto& s : ownPool_.sprites) park(s.get());
        for (auto& a : atlases_)
            for (auto& s : a.pool.sprites) park(s.get());
    }
    tagged_.clear();
    ended_ = false;
    ownPool_.next = 0;
    // What the last frame drew past the budget goes now (the end of the list only).
    TrimOwnTextures(frame_ % kOwnIdleCheckFrames == 0);
    for (int i = 0; i < kAtlasCount; ++i) {
        Atlas& a = atlases_[i];
        a.pool.next = 0;
        if (a.full) {
            // Made again, with zeros, by the next picture that goes in.
            a.full = false;
            a.rects.clear();
            // Surfaces remember a rectangle together with a stamp. Changing the stamp makes all
            // those for this atlas stale at once, without visiting the surfaces.
            a.stamp = NewStamp();
            a.texture = nullptr;
            a.packer.Reset();
        }
    }
}

// Puts a sprite into `node` once per frame; a second call in the same frame does nothing, even for
// another node. The tag set aside by Begin comes back here.
void DynamicTexture::Place(engine::Node* node, PoolSprite* s) {
    if (!node || !s || s->placed_ == frame_) return;
    s->placed_ = frame_;
    Unpark(s);
    engine::Node* parent = s->getParent();
    if (parent == node) {
        // Without this a sprite that kept its parent would hold its old place in the order, rather
        // than follow the order of this frame's calls.
        s->renewArrival(); // as if taken off and added again
        return;
    }
    // The pool's own reference keeps the sprite alive between the removal and the new parent.
    if (parent) parent->removeChild(s, false);
    node->addChild(s);
}

// Closes the frame: sprites not placed since Begin leave their parents, and tagged ones are listed
// so that the next Begin need not search every pool.
void DynamicTexture::End() {
    unplaced_.clear();
    auto collect = [this](const Pool& pool) {
        for (auto& s : pool.sprites) {
            if (!s->getParent()) continue;
            if (s->placed_ != frame_) {
                // The tag is given back before the sprite leaves, so that it is not lost with the
                // parked state.
                Unpark(s.get());
                unplaced_.push_back(s.get());
            } else if (s->getTag() != engine::Node::INVALID_TAG) {
                tagged_.push_back(s.get());
            }
        }
    };
    collect(ownPool_);
    for (auto& a : atlases_) collect(a.pool);
    ended_ = true;
    // Own-pool sprites this frame did not hand out hold no texture, so that
    // one let go is freed; each is given its texture again when handed out.
    for (size_t i = ownPool_.next; i < ownPool_.sprites.size(); ++i) ownPool_.sprites[i]->setTexture(nullptr);
    if (unplaced_.empty()) return;
    // Sorted by address for the binary search below, which is run for the children of each parent.
    std::sort(unplaced_.begin(), unplaced_.end());
    std::vector<engine::Node*> parents;
    for (const engine::Node* n : unplaced_)
        if (std::find(parents.begin(), parents.end(), n->getParent()) == parents.end()) parents.push_back(n->getParent());
    for (engine::Node* p : parents)
        p->removeChildrenIf(
            [this](const engine::Node* n) { return std::binary_search(unplaced_.begin(), unplaced_.end(), n); },
            false);
}

void DynamicTexture::ReportFull() {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // Without a play layer or its HUD there is nowhere to show the message, and nothing is done.
    if (!game || !game->m_pMainUILayer) return;
    engine::Size win = engine::Director::getInstance().getWinSize();
    char text[64];
    std::snprintf(text, sizeof text, "<%d-%d/F251>", int(win.width), int(win.height));
    game->m_pMainUILayer->SetPromptUp(249, 1, text);
}

// Hands out the pool's next sprite and adds one when all are in use. Sprites are not handed out
// twice between two Begin calls, as only Begin rewinds the counter.
DynamicTexture::PoolSprite* DynamicTexture::getAtlasSprite(int atlas) {
    Pool& pool = PoolOf(atlas);
    if (pool.next >= pool.sprites.size()) {
        auto s = engine::make<PoolSprite>(this);
        s->setAnchorPoint({0, 1});
        if (atlas != 0) s->setPosition(0, 0);
        pool.sprites.push_back(s);
    }
    PoolSprite* s = pool.sprites[pool.next++].get();
    // Sprites of atlas 0 skip this reset and keep the flip, order, opacity and colour of their
    // last use, so the code that draws with them has to set what it needs.
    if (atlas > 0) {
        // Atlases 1 to 4: the looks a drawing call may have changed go back.
        if (s->isFlippedY()) s->setFlippedY(false);
        s->setLocalZOrder(0);
        if (s->getOpacity() != 255) s->setOpacity(255);
        if (!(s->getColor() == engine::Color3B::WHITE)) s->setColor(engine::Color3B::WHITE);
    }
    return s;
}

DynamicTexture::PoolSprite* DynamicTexture::createAtlasRect(int /*flag*/, int atlas, const Rect& rect) {
    // Does not create the atlas texture: until a picture has gone in, the result is null.
    if (atlas < 0 || atlas >= kAtlasCount || !atlases_[atlas].texture) return nullptr;
    PoolSprite* s = getAtlasSprite(atlas);
    s->setTexture(atlases_[atlas].texture.get());
    s->setTextureRect(rect);
    return s;
}

// Looks for the picture in three steps: the rectangle remembered in the surface, the atlas's own
// table, and finally packing it. Null means it cannot be shown now, because it is not drawable,
// too large or out of room, so callers have to check.
DynamicTexture::PoolSprite* DynamicTexture::FindOrCreateAtlas(TDXTextureSurface* surface, int atlas, unsigned key) {
    if (!IsDrawable(surface) || atlas < kOwnTextureAtlas || atlas >= kAtlasCount) return nullptr;

    if (atlas == kOwnTextureAtlas) {
        const OwnTexture* own = OwnTextureOf(surface, key);
        if (!own) return nullptr;
        PoolSprite* s = getAtlasSprite(atlas);
        s->setTexture(own->texture.get());
        s->setTextureRect(own->rect);
        return s;
    }

    Atlas& a = atlases_[atlas];
    PoolSprite* s = nullptr;
    // The quick way, without a table lookup. Stamps come from one counter for all atlases, so a
    // rectangle remembered for another atlas does not match.
    if (surface->AtlasStamp == a.stamp) {
        s = getAtlasSprite(atlas);
        s->setTexture(a.texture.get());
        s->setTextureRect(Rect(surface->AtlasX, surface->AtlasY, surface->AtlasW, surface->AtlasH));
        return s;
    }
    auto found = a.rects.find(surface);
    if (found == a.rects.end()) {
        // Tested only after the lookup: pictures already in a full atlas can still be drawn this
        // frame.
        if (a.full) return nullptr;
        const engine::Image* img = surface->Image.get();
        const int w = img->getWidth(), h = img->getHeight();
        if (Packer::TooLarge(w, h)) return nullptr; // would never fit: not a reason to empty the atlas
        int x, y;
        if (!a.packer.Place(w, h, x, y)) {
            // Emptied at the next frame start; until then nothing more goes in.
            ReportFull();
            a.full = true;
            return nullptr;
        }
        if (!a.texture) a.texture = MakeTexture(AtlasPremultiplied(atlas));
        WritePixels(a.texture.get(), img, x, y);
        found = a.rects.emplace(surface, Rect(float(x), float(y), float(w), float(h))).first;
    }
    const Rect& r = found->second;
    // Remembered for the quick way above. A surface has room for one atlas only, so one used in
    // two of them goes through the table at each change.
    surface->AtlasStamp = a.stamp;
    surface->AtlasX = uint16_t(r.origin.x);
    surface->AtlasY = uint16_t(r.origin.y);
    surface->AtlasW = uint16_t(r.size.width);
    surface->AtlasH = uint16_t(r.size.height);
    s = getAtlasSprite(atlas);
    s->setTexture(a.texture.get());
    s->setTextureRect(r);
    return s;
}

// Returns the picture's own texture and makes it when needed. A known key is answered without
// looking at the surface, so a key must stand for the same picture as long as its texture is kept.
const DynamicTexture::OwnTexture* DynamicTexture::OwnTextureOf(const TDXTextureSurface* surface, unsigned key) {
    if (auto found = ownIndex_.find(key); found != ownIndex_.end()) {
        // Moves the entry to the front as the most recent. Splicing keeps list iterators valid, so
        // ownIndex_ needs no change.
        ownTextures_.splice(ownTextures_.begin(), ownTextures_, found->second);
        found->second->drawn = frame_;
        return &*found->second;
    }
    auto tex = Texture2D::create();
    if (!tex->initWithImage(surface->Image.get())) return nullptr;
    const engine::Image* img = surface->Image.get();
    // Counted at four bytes per pixel, so 100x50 takes 20000 bytes of the budget.
    const size_t bytes = size_t(img->getWidth()) * size_t(img->getHeight()) * 4;
    // Clearing the lowest bit rounds each side down to an even number: 33x20 is shown as 32x20.
    Rect r(0, 0, float(img->getWidth() & ~1), float(img->getHeight() & ~1));
    ownTextures_.push_front(OwnTexture{key, tex, r, bytes, frame_});
    ownIndex_.emplace(key, ownTextures_.begin());
    ownBytes_ += bytes;
    // The new entry carries the current frame and is therefore not dropped here, so front() below
    // is still the one just added.
    TrimOwnTextures(false);
    return &ownTextures_.front();
}

void DynamicTexture::TrimOwnTextures(bool idleToo) {
    // The list runs from the most recently drawn, so only its end is looked at.
    while (!ownTextures_.empty()) {
        const OwnTexture& last = ownTextures_.back();
        // Textures drawn this frame are kept even over budget, since sprites may show them; the
        // next Begin trims again. If the last entry was drawn this frame, those before it were
        // too.
        const bool over = ownBytes_ > kOwnTextureBudget && last.drawn != frame_;
        const bool idle = idleToo && frame_ - last.drawn > kOwnIdleFrames;
        if (!over && !idle) break;
        ownBytes_ -= last.bytes;
        // `last` refers into the list, so its size and key are used before pop_back destroys it.
        ownIndex_.erase(last.key);
        ownTextures_.pop_back();
    }
}

// One counter serves all callers, so that two atlases do not share a stamp.
uint32_t DynamicTexture::NewStamp() {
    static uint32_t last = 0; // main thread only
    return ++last;
}

// Returns one lasting sprite per key rather than one from a pool, so two uses of a key share
// position and looks. Key 0 stands for no look. A known key is answered even if the surface is no
// longer drawable.
Sprite* DynamicTexture::FindCreateLooks(TDXTextureSurface* surface, unsigned key) {
    if (key == 0) return nullptr;
    auto it = looks_.sprites.find(key);
    if (it != looks_.sprites.end()) return it->second.get();
    if (!IsDrawable(surface)) return nullptr;
    const engine::Image* img = surface->Image.get();
    const int w = img->getWidth(), h = img->getHeight();
    if (Packer::TooLarge(w, h)) return nullptr;
    int x, y;
    if (!looks_.packer.Place(w, h, x, y)) {
        // Emptied at once; the look is packed again from the next call on.
        if (looks_.texture) looks_.texture->clear();
        looks_.packer.Reset();
        // Drops the references to all looks handed out so far, so callers should ask again for
        // each use rather than keep the pointer.
        looks_.sprites.clear();
        return nullptr;
    }
    if (!looks_.texture) looks_.texture = MakeTexture(true);
    WritePixels(looks_.texture.get(), img, x, y);
    auto s = Sprite::createWithTexture(looks_.texture.get(), Rect(float(x), float(y), float(w), float(h)));
    s->setAnchorPoint({0, 0});
    return looks_.sprites.emplace(key, s).first->second.get();
}

// Starts a new tile layout: all sprites are hidden and both counters return to the start of the
// pool. The tags stay, so a sprite that gets the same tile again needs no new texture or
// rectangle.
void DynamicTexture::Tiles() {
    for (auto& s : tilePool_) {
        s->setVisible(false);
        s->setLocalZOrder(0);
    }
    tileNext_ = 0;
    for (auto& layer : layerTiles_) layer.clear();
    tilesTaken_ = 0;
    EmptyFullTileTextures();
}

// Empties only the tile textures marked full and tells whether there were any. Their tiles have to
// be added again through addGrounTiles before they can be shown.
bool DynamicTexture::EmptyFullTileTextures() {
    bool cleared = false;
    for (auto& t : tiles_) {
        if (!t.full) continue;
        t.full = false;
        t.rects.clear();
        t.packer.Reset();
        if (t.texture) t.texture->clear();
        cleared = true;
    }
    if (!cleared) return false;
    // Pool sprites still name the tiles they showed: their rectangles are gone.
    for (auto& s : tilePool_) s->setTag(engine::Node::INVALID_TAG);
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) {
        game->TileCacheX.store(0, std::memory_order_release);
        game->TileCacheY.store(0, std::memory_order_release);
    }
    return true;
}

// True when the tile is in the texture, whether it was there before or has just been added. False
// for bad input or when it does not fit.
bool DynamicTexture::addGrounTiles(int key, int texture, engine::Image* image) {
    if (texture < 0 || texture >= kTileTextureCount || !image || image->isEmpty()) return false;
    TileTexture& t = tiles_[texture];
    if (t.rects.count(key)) return true;
    if (t.full) return false;
    int x, y;
    if (!t.packer.Place(image->getWidth(), image->getHeight(), x, y)) {
        // Only a tile that would fit into an empty texture marks this one as full; emptying it for
        // an oversized tile would gain nothing.
        if (!Packer::TooLarge(image->getWidth(), image->getHeight())) t.full = true;
        return false;
    }
    if (!t.texture) t.texture = MakeTexture(true);
    WritePixels(t.texture.get(), image, x, y);
    t.rects.emplace(key, Rect(float(x), float(y), float(image->getWidth()), float(image->getHeight())));
    return true;
}

// Counts with tileNext_, while PlaceTile counts with tilesTaken_ over the same pool. Between two
// calls of Tiles only one of the two ways should be used, or both hand out the same sprites.
Sprite* DynamicTexture::gettiles(int flag) {
    if (flag != 0) return nullptr;
    if (tileNext_ >= tilePool_.size()) tilePool_.push_back(MakeTileSprite());
    return tilePool_[tileNext_++].get();
}

// Shows a tile at a fixed index of a layer, so that a repeated call for the same place finds its
// sprite again. Null when the layer or texture is out of range or the tile has not been added.
Sprite* DynamicTexture::PlaceTile(int layer, size_t index, int key, int texture) {
    if (layer < 1 || layer > kTileLayers || texture < 0 || texture >= kTileTextureCount) return nullptr;
    std::vector<Sprite*>& sprites = layerTiles_[layer];
    // A sprite still tagged with the key shows it already (the tags go when
    // a texture is emptied; keys are unique across the two textures).
    if (index < sprites.size() && sprites[index]->getTag() == key && key != engine::Node::INVALID_TAG) {
        sprites[index]->setVisible(true);
        return sprites[index];
    }
    const TileTexture& t = tiles_[texture];
    auto it = t.rects.find(key);
    if (it == t.rects.end()) return nullptr;
    // Fills the layer up to the index, so skipped indexes also take sprites from the pool; these
    // stay hidden until a tile is placed there.
    while (sprites.size() <= index) {
        if (tilesTaken_ >= tilePool_.size()) tilePool_.push_back(MakeTileSprite());
        Sprite* s = tilePool_[tilesTaken_++].get();
        // Drawn after the layer's sprites taken before it.
        s->setLocalZOrder(layer);
        s->renewArrival();
        sprites.push_back(s);
    }
    Sprite* s = sprites[index];
    // A sprite fresh from the pool may still carry this key from an earlier layout and then
    // already shows the right tile.
    if (s->getTag() != key) {
        s->setTag(key);
        s->setTexture(t.texture.get());
        s->setTextureRect(it->second);
    }
    s->setVisible(true);
    return s;
}

// Hides the layer's sprites from `index` to the end but keeps them, so a later PlaceTile can show
// them again. An index past the end hides nothing.
void DynamicTexture::HideTiles(int layer, size_t index) {
    if (layer < 1 || layer > kTileLayers) return;
    std::vector<Sprite*>& sprites = layerTiles_[layer];
    for (size_t i = index; i < sprites.size(); ++i) sprites[i]->setVisible(false);
}

// Takes the next sprite only when the tile exists, so a miss uses up none. The sprite is not made
// visible here, unlike in PlaceTile; that is left to the caller.
Sprite* DynamicTexture::GetTiles(int key, int texture) {
    if (texture < 0 || texture >= kTileTextureCount) return nullptr;
    const TileTexture& t = tiles_[texture];
    auto it = t.rects.find(key);
    if (it == t.rects.end()) return nullptr;
    Sprite* s = gettiles(0);
    if (s->getTag() != key) {
        s->setTag(key);
        s->setTexture(t.texture.get());
        s->setTextureRect(it->second);
    }
    return s;
}
