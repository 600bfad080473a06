#include "scene/DynamicTexture.h"

#include <cstdio>

#include <algorithm>
#include <vector>

#include "core/SceneManager.h"
#include "engine/core/Director.h"
#include "hud/MainUILayer.h"
#include "scene/GameScene.h"
#include "engine/render/Image.h"
#include "images/KXImages.h"

using engine::Rect;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture2D;

namespace {
// Atlases 0, 2 and 4 hold premultiplied pixels; 1 and 3 straight ones.
bool AtlasPremultiplied(int atlas) { return atlas == 0 || atlas == 2 || atlas == 4; }
} // namespace

DynamicTexture::DynamicTexture() {
    for (int i = 0; i < kAtlasCount; ++i) atlases_[i].texture = MakeTexture(AtlasPremultiplied(i));
    looks_ = MakeTexture(true);
}

DynamicTexture::~DynamicTexture() = default;

RefPtr<Texture2D> DynamicTexture::MakeTexture(bool premultiplied) {
    auto t = Texture2D::create();
    t->initWithData(nullptr, kTextureSide, kTextureSide); // zeros
    t->setPremultipliedAlpha(premultiplied);
    return t;
}

Texture2D* DynamicTexture::GetAtlasTexture(int atlas) const {
    return atlas >= 0 && atlas < kAtlasCount ? atlases_[atlas].texture.get() : nullptr;
}

size_t DynamicTexture::PoolSize(int atlas) const {
    if (atlas == kOwnTextureAtlas) return ownPool_.sprites.size();
    return atlas >= 0 && atlas < kAtlasCount ? atlases_[atlas].pool.sprites.size() : 0;
}

bool DynamicTexture::IsDrawable(const TDXTextureSurface* s) {
    return s && s->isLoaded() && s->Image && !s->Image->isEmpty();
}

void DynamicTexture::WritePixels(Texture2D* texture, const TDXTextureSurface* s, int x, int y) {
    const engine::Image* img = s->Image.get();
    const int w = img->getWidth(), h = img->getHeight();
    if (!texture->hasPremultipliedAlpha()) {
        texture->updateSubRect(x, y, w, h, img->getData());
        return;
    }
    std::vector<uint8_t> px(img->getData(), img->getData() + img->getDataLen());
    if (!img->hasPremultipliedAlpha()) {
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            unsigned a = px[i + 3];
            px[i] = uint8_t(px[i] * a / 255);
            px[i + 1] = uint8_t(px[i + 1] * a / 255);
            px[i + 2] = uint8_t(px[i + 2] * a / 255);
        }
    }
    texture->updateSubRect(x, y, w, h, px.data());
}

void DynamicTexture::Begin() {
    for (auto& s : ownPool_.sprites) s->removeFromParentAndCleanup(false);
    ownPool_.next = 0;
    for (int i = 0; i < kAtlasCount; ++i) {
        Atlas& a = atlases_[i];
        for (auto& s : a.pool.sprites) {
            s->removeFromParentAndCleanup(false);
            if (i == 0) continue;
            s->setFlippedY(false);
            s->setLocalZOrder(0);
            s->setOpacity(255);
            s->setColor(engine::Color3B::WHITE);
        }
        a.pool.next = 0;
        if (a.full) {
            a.full = false;
            a.rects.clear();
            a.texture = MakeTexture(AtlasPremultiplied(i));
            a.x = a.y = a.columnWidth = 0;
        }
    }
}

void DynamicTexture::ReportFull() {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (!game || !game->m_pMainUILayer) return;
    engine::Size win = engine::Director::getInstance().getWinSize();
    char text[64];
    std::snprintf(text, sizeof text, "<%d-%d/F251>", int(win.width), int(win.height));
    game->m_pMainUILayer->SetPromptUp(249, 1, text);
}

Sprite* DynamicTexture::getAtlasSprite(int atlas) {
    Pool& pool = PoolOf(atlas);
    if (pool.next >= pool.sprites.size()) {
        auto s = Sprite::create();
        s->setAnchorPoint({0, 1});
        if (atlas != 0) s->setPosition(0, 0);
        pool.sprites.push_back(s);
    }
    return pool.sprites[pool.next++].get();
}

Sprite* DynamicTexture::FindOrCreateAtlas(TDXTextureSurface* surface, int atlas, unsigned key) {
    if (!IsDrawable(surface) || atlas < kOwnTextureAtlas || atlas >= kAtlasCount) return nullptr;

    if (atlas == kOwnTextureAtlas) {
        auto it = ownSprites_.find(key);
        if (it == ownSprites_.end()) {
            auto tex = Texture2D::create();
            if (!tex->initWithImage(surface->Image.get())) return nullptr;
            const engine::Image* img = surface->Image.get();
            Rect r(0, 0, float(img->getWidth() & ~1), float(img->getHeight() & ~1));
            it = ownSprites_.emplace(key, Sprite::createWithTexture(tex.get(), r)).first;
        }
        Sprite* s = getAtlasSprite(atlas);
        s->setSpriteFrame(it->second->getSpriteFrame().get());
        return s;
    }

    Atlas& a = atlases_[atlas];
    auto found = a.rects.find(surface);
    if (found == a.rects.end()) {
        if (a.full) return nullptr;
        const float w = float(surface->Image->getWidth()), h = float(surface->Image->getHeight());
        float px, py;
        if (kTextureSide - a.y > h) {
            px = a.x;
            py = a.y;
            a.columnWidth = std::max(a.columnWidth, w);
            a.y += h + 2;
        } else if (kTextureSide - a.x - a.columnWidth > w) {
            a.x += a.columnWidth + 2;
            px = a.x;
            py = 0;
            a.columnWidth = w;
            a.y = h;
        } else {
            // Emptied at the next frame start; until then nothing more goes in.
            ReportFull();
            a.full = true;
            return nullptr;
        }
        WritePixels(a.texture.get(), surface, int(px), int(py));
        found = a.rects.emplace(surface, Rect(px, py, w, h)).first;
    }
    Sprite* s = getAtlasSprite(atlas);
    s->setTexture(a.texture.get());
    s->setTextureRect(found->second);
    return s;
}

Sprite* DynamicTexture::FindCreateLooks(TDXTextureSurface* surface, unsigned key) {
    if (key == 0) return nullptr;
    auto it = lookSprites_.find(key);
    if (it != lookSprites_.end()) return it->second.get();
    if (!IsDrawable(surface)) return nullptr;
    const float w = float(surface->Image->getWidth()), h = float(surface->Image->getHeight());
    if (lookX_ + w < kTextureSide) {
        // goes at the cursor
    } else if (lookY_ + h < kTextureSide) {
        lookX_ = 0;
        lookY_ += h;
    } else {
        looks_->clear();
        lookX_ = lookY_ = 0;
        lookSprites_.clear();
        return nullptr;
    }
    WritePixels(looks_.get(), surface, int(lookX_), int(lookY_));
    auto s = Sprite::createWithTexture(looks_.get(), Rect(lookX_, lookY_, w, h));
    s->setAnchorPoint({0, 0});
    lookX_ += w;
    return lookSprites_.emplace(key, s).first->second.get();
}
