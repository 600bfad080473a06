#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache* c = new TextureCache(); // lives for the whole process
    return *c;
}

std::string TextureCache::keyFor(const std::string& file) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    return full.empty() ? file : full;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) {
        if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
        if (!reportedMissing_[file]) {
            reportedMissing_[file] = true;
            log("texture cache: %s not found", file.c_str());
        }
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second.get();
    auto image = Image::create();
    if (!image->initWithImageFile(full)) return nullptr;
    auto tex = Texture2D::create();
    if (!tex->initWithImage(image.get())) return nullptr;
    tex->setPath(file);
    textures_[full] = tex;
    return tex.get();
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    auto tex = Texture2D::create();
    if (!tex->initWithImage(image)) return nullptr;
    tex->setPath(key);
    textures_[key] = tex;
    return tex.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second.get();
    return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
}

} // namespace engine
