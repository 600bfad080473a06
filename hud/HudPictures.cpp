/*
 * Finds pictures for the HUD by name or file and builds frame animations from them. Names are
 * checked before UiPicture asks the game scene for a picture, while FileFrame keeps its own cache,
 * which FrameAnimation and LoopAnimation draw on.
 */
#include "hud/HudPictures.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "scene/GameScene.h"

namespace hud {

bool IsSafePictureName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    // No dot passes, so callers cut ".png" first: "icon/pingguo" is accepted, "icon/pingguo.png"
    // is not. The loop uses unsigned char because isalnum is undefined for negative values.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '/') return false;
    return true;
}

engine::RefPtr<engine::Sprite> UiPicture(const std::string& name) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (!game) return nullptr;
    std::string stem = name;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    if (!IsSafePictureName(stem)) {
        static std::set<std::string> reported;
        // The set lets each refused name be logged once, however often it is requested.
        if (reported.insert(name).second) engine::log("HUD picture name refused: %s", name.c_str());
        return game->GetUiTexture(UiPictureCache::kDefaultPicture, 0, nullptr);
    }
    return game->GetUiTexture(name, 0, nullptr);
}

engine::SpriteFrame* Frame(const std::string& name) {
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    // A frame whose texture is gone counts as missing, so callers can fall back to another
    // picture.
    return f && f->getTexture() ? f : nullptr;
}

// The map owns the frames and never drops them, so the returned pointer stays valid. A failed load
// is not stored and is tried again on the next call.
engine::SpriteFrame* FileFrame(const std::string& file) {
    static std::map<std::string, engine::RefPtr<engine::SpriteFrame>> frames;
    if (auto it = frames.find(file); it != frames.end()) return it->second.get();
    engine::Texture2D* tex = engine::TextureCache::getInstance().addImage(file);
    if (!tex) return nullptr;
    auto frame = engine::SpriteFrame::createWithTexture(tex);
    frames[file] = frame;
    return frame.get();
}

engine::RefPtr<engine::FiniteTimeAction> FrameAnimation(const char* pattern, int first, int last, float delay) {
    std::vector<engine::ActionPtr> steps;
    char name[256];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        engine::RefPtr<engine::SpriteFrame> frame = FileFrame(name);
        // A missing file loses both its picture and its delay: frames 1 to 4 at 0.1 s without
        // number 3 give six steps lasting 0.3 s. The step captures a counted reference, which
        // keeps its frame alive.
        if (!frame) continue;
        steps.push_back(engine::CallFuncN::create([frame](engine::Node* n) {
            if (auto* s = dynamic_cast<engine::Sprite*>(n)) s->setSpriteFrame(frame.get());
        }));
        steps.push_back(engine::DelayTime::create(delay));
    }
    if (steps.empty()) return nullptr;
    return engine::Sequence::create(std::move(steps));
}

engine::RefPtr<engine::Action> LoopAnimation(const char* pattern, int first, int last, float delay) {
    auto once = FrameAnimation(pattern, first, last, delay);
    // Without a single loadable frame there is nothing to repeat, and the caller gets null.
    if (!once) return nullptr;
    return engine::RepeatForever::create(once);
}

engine::BlendFunc ScreenBlend() { return engine::BlendFunc::SCREEN; }

// Half the width beyond 1280, in whole pixels: 1600 gives 160, while 1280 or less gives 0.
int HudOffset() { return WIDTHASYS > 1280 ? (WIDTHASYS - 1280) / 2 : 0; }

int64_t NowMs() { return engine::nowMs(); }

} // namespace hud
