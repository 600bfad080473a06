/*
 * Maps names to rectangles of textures. Frames arrive handed over, parsed from a sheet, or made
 * from a picture file when an unknown name is asked for; all land in one map, where a later entry
 * replaces an earlier one of the same name. The map holds a reference to each frame, so the raw
 * pointer a lookup returns is borrowed and lasts while the entry or another reference does.
 */
#include "engine/render/SpriteFrame.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    if (!tex) return nullptr;
    return createWithTexture(tex, rect);
}

// Accepts a null texture, which clone needs for a frame without one; the overload below cannot, as
// it reads the size.
RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto f = make<SpriteFrame>();
    f->texture_ = texture;
    f->rect_ = rect;
    return f;
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect({0, 0}, texture->getContentSize()));
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache* c = new SpriteFrameCache(); // lives for the whole process
    return *c;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    frames_[name] = frame;
}

int SpriteFrameCache::addSpriteFramesWithText(const std::string& text, Texture2D* texture) {
    if (!texture) return 0;
    std::istringstream in(text);
    std::string line;
    // lineNo also counts blank and comment lines, so the logged number matches the text.
    int added = 0, lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of CRLF text, which would make a blank line look like
        // a bad one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        float x, y, w, h;
        ls >> name;
        if (name == "texture") continue;
        // Edges may touch the texture's border: in a 64x64 texture "a 32 0 32 64" passes, as 32 +
        // 32 is 64, while "a 40 0 32 64" reaches 72 and is skipped.
        if (!(ls >> x >> y >> w >> h) || w <= 0 || h <= 0 || x < 0 || y < 0 ||
            x + w > texture->getPixelsWide() || y + h > texture->getPixelsHigh()) {
            log("frame sheet: bad line %d", lineNo);
            continue;
        }
        frames_[name] = SpriteFrame::createWithTexture(texture, {x, y, w, h});
        ++added;
    }
    return added;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
    const FileUtils& files = FileUtils::getInstance();
    bool refused = false;
    std::string full = files.fullPathForContainedName(sheetFile, refused);
    if (refused) {
        log("frame sheet: %s refused (outside the resource and data folders)", sheetFile.c_str());
        return false;
    }
    std::string text = full.empty() ? std::string() : files.getStringFromFile(full);
    // An unresolved path and an empty file both end here.
    if (text.empty()) {
        log("frame sheet: %s not found", sheetFile.c_str());
        return false;
    }
    std::istringstream in(text);
    std::string word, picture;
    in >> word >> picture;
    if (word != "texture" || picture.empty()) {
        log("frame sheet: %s has no texture line", sheetFile.c_str());
        return false;
    }
    Texture2D* tex = TextureCache::getInstance().addImage(picture);
    if (!tex) return false;
    // The count is ignored, so a sheet with bad lines still counts as loaded.
    addSpriteFramesWithText(text, tex);
    return true;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    // The map is asked first, so a sheet's frame wins over a picture file of the same name.
    if (auto it = frames_.find(name); it != frames_.end()) return it->second.get();
    if (name.empty()) return nullptr;
    if (FileUtils::getInstance().isFileExist(name)) {
        if (Texture2D* tex = TextureCache::getInstance().addImage(name)) {
            auto f = SpriteFrame::createWithTexture(tex);
            frames_[name] = f;
            return f.get();
        }
        return nullptr; // refused or undecodable: the texture cache has said so
    }
    if (reportedMissing_.first(name)) log("sprite frame %s not found", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    // Forgetting the reported names too lets a name that is still missing be logged again.
    frames_.clear();
    reportedMissing_.clear();
}

} // namespace engine
