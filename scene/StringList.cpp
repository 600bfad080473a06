#include "scene/StringList.h"

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "engine/core/Log.h"
#include "images/Palette.h"
#include "scene/GameScene.h"
#include "scene/SceneOptions.h"

namespace {

// Texts of these keys (HP numbers, stall titles, say lines) stand on their point.
bool StandsOnItsPoint(const std::string& key) {
    return key.find("hp") != std::string::npos || key.find("sh") != std::string::npos ||
           key.find("sy") != std::string::npos;
}

} // namespace

float StringList::TextScale() { return (float(g_nEditShiYe / 5) / 100.0f + 0.3f) / g_ScaleValue; }

engine::Label* StringList::Find(const std::string& key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : labels_[it->second].label.get();
}

void StringList::Show(Entry& e, const std::string& text, int x, int y, int colour, int z) {
    engine::Label* l = e.label.get();
    if (text != e.gbk) {
        e.gbk = text;
        l->setString(CharsetConvert::a2u(text.c_str(), int(text.size())));
    }
    // Most texts stand still from frame to frame: only what changed is set.
    const engine::Color3B c = ColorToColor3B(unsigned(colour));
    if (!(l->getColor() == c)) l->setColor(c);
    const engine::Vec2 at(float(x), float(HIGHTASYS - y));
    if (!(l->getPosition() == at)) l->setPosition(at);
    l->setLocalZOrder(z);
    const float scale = TextScale();
    if (l->getScaleX() != scale || l->getScaleY() != scale) l->setScale(scale);
    if (!l->isVisible()) l->setVisible(true);
}

void StringList::Clear() {
    for (Entry& e : labels_)
        if (e.label) e.label->removeFromParentAndCleanup(true);
    labels_.clear();
    byKey_.clear();
    free_.clear();
}

void StringList::Set(const std::string& text, int x, int y, int colour, const std::string& key, int z, int mode) {
    auto it = byKey_.find(key);
    if (x == 0 && y == 0) {
        if (it == byKey_.end()) return;
        Entry& e = labels_[it->second];
        e.label->setName(kFreeName);
        e.label->setVisible(false);
        free_.push_back(it->second);
        byKey_.erase(it);
        return;
    }
    if (it != byKey_.end()) {
        Entry& e = labels_[it->second];
        e.label->setAnchorPoint(StandsOnItsPoint(key) ? engine::Vec2(0.5f, 0) : engine::Vec2(0.5f, 1));
        Show(e, text, x, y, colour, z);
        return;
    }
    if (!free_.empty()) {
        size_t i = free_.back();
        free_.pop_back();
        Entry& e = labels_[i];
        e.label->setName(key);
        byKey_.emplace(key, i);
        Show(e, text, x, y, colour, z); // the anchor stays as it was
        return;
    }
    if (!layer_) return;
    auto label = engine::Label::createWithBMFont(kFont, "", engine::TextHAlignment::CENTER, 0);
    if (!label) {
        static bool told = false;
        if (!told) engine::log("scene texts: %s cannot be read", kFont);
        told = true;
        return;
    }
    label->setName(key);
    label->setAnchorPoint({0.5f, 1});
    if (mode == 1) label->setAnchorPoint({0.5f, 0});
    labels_.push_back({label, ""});
    byKey_.emplace(key, labels_.size() - 1);
    Show(labels_.back(), text, x, y, colour, z);
    layer_->addChild(label.get(), z);
}

void GameScene::setStringList(const std::string& text, int x, int y, int colour, const std::string& key, int z,
                              int mode) {
    m_StringList.Set(text, x, y, colour, key, z, mode);
}
