#pragma once
// Textures loaded from picture files, kept by the file's full path so that
// every sprite of one file shares one texture. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/SaidOnce.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache& getInstance();

    // Finds the file through the search path; loads and keeps it on first use.
    // Null (with one log line per missing name) when the file is missing or
    // does not decode; a file that did not decode is read again only once it
    // has changed (a download may replace it). Names come from layouts,
    // sheets and fonts, so a name with a ".." segment, an absolute name
    // outside the search paths and the writable directory, or a file reached
    // through a link that leads outside them is refused the same way.
    Texture2D* addImage(const std::string& file);
    // Makes a texture from a decoded image and keeps it under `key`.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // What the cached textures hold: decoded pixels and picture files' bytes.
    struct Memory {
        size_t pixelBytes = 0, encodedBytes = 0;
    };
    Memory getMemory() const;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& file) const;
    // Logs a refused name once; false.
    bool refuse(const std::string& file);
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    SaidOnce reportedMissing_;
    // Full paths that did not decode, with the size and time of the file then.
    struct Failed {
        uintmax_t size;
        int64_t mtime;
    };
    std::unordered_map<std::string, Failed> undecodable_;
    static Failed stamp(const std::string& path);
};

} // namespace engine
