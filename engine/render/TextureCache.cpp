/*
 * Turns a picture name into one shared texture: the name is checked, resolved to a full path and
 * looked up, and only a miss reads and decodes the file. Textures made from images in memory sit
 * in the same map under the caller's key. The map holds a reference to each texture, while callers
 * get plain pointers. Files that failed and names already reported are remembered, so asking again
 * does not repeat the work or the log line.
 */
#include "engine/render/TextureCache.h"

#include <filesystem>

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

bool TextureCache::refuse(const std::string& file) {
    if (reportedMissing_.first(file))
        log("texture cache: refused picture name %s (outside the resource and data folders)", file.c_str());
    return false;
}

TextureCache::Memory TextureCache::getMemory() const {
    Memory m;
    for (const auto& [key, tex] : textures_) {
        m.pixelBytes += tex->getPixelBytes();
        m.encodedBytes += tex->getEncodedBytes();
    }
    return m;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    FileUtils& files = FileUtils::getInstance();
    // refuse returns false, which the comma drops so that the caller gets null.
    if (!files.isContainedName(file)) return refuse(file), nullptr;
    std::string full = files.fullPathForFilename(file);
    if (full.empty()) {
        // A name with no file may still be the key of a texture made from an image.
        if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
        if (reportedMissing_.first(file)) log("texture cache: %s not found", file.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second.get();
    // Checked once, before the first read: a link must not lead outside.
    if (!files.isContainedFile(full)) return refuse(file), nullptr;
    // Stamped before the read: if a 1000-byte file is replaced by a 1200-byte one meanwhile, the
    // kept stamp differs and the next call tries again.
    Failed now = stamp(full);
    if (auto it = undecodable_.find(full);
        it != undecodable_.end() && it->second.size == now.size && it->second.mtime == now.mtime)
        return nullptr; // unchanged since it failed: not read nor reported again
    auto tex = Texture2D::create();
    std::vector<uint8_t> bytes = files.getDataFromFile(full);
    if (bytes.empty()) log("image: cannot read %s", full.c_str());
    else if (!tex->initWithEncoded(std::move(bytes))) log("image: cannot decode %s", full.c_str());
    if (!tex->isValid()) {
        undecodable_[full] = now;
        return nullptr;
    }
    undecodable_.erase(full);
    // The texture carries the name first asked for, while its key is the full path.
    tex->setPath(file);
    textures_[full] = tex;
    return tex.get();
}

TextureCache::Failed TextureCache::stamp(const std::string& path) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) size = 0;
    auto time = std::filesystem::last_write_time(path, ec);
    return {size, ec ? 0 : int64_t(time.time_since_epoch().count())};
}

// The key is used as given, and a key already held returns its texture without looking at the
// image.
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
    // The exact key goes first; only when nothing was erased is it resolved as a file name.
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
    undecodable_.clear();
}

} // namespace engine
