/*
 * Loads window layouts, looks up and tags their nodes, and converts texts, with missing parts
 * logged rather than fatal.
 */
#include "windows/social/SocialWidgets.h"

#include "core/CharsetConvert.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"

namespace social {

engine::Node* LoadWindowLayout(const char* layout, const char* panel, engine::RefPtr<engine::Node>& root) {
    root = engine::ui::LayoutLoader::createNode(layout);
    // A failed load and a missing panel take the same path; assigning root again below releases a
    // layout that lacks the panel.
    if (engine::Node* found = root ? root->getChildByName(panel) : nullptr) return found;
    engine::log("%s: %s missing", layout, panel);
    root = engine::make<engine::Node>();
    auto standIn = engine::make<engine::Node>();
    root->addChild(standIn.get());
    return standIn.get();
}

engine::Node* FindTagged(const char* layout, engine::Node* under, const char* name, int tag) {
    engine::Node* n = under ? under->getChildByName(name) : nullptr;
    if (!n) {
        engine::log("%s: %s missing", layout, name);
        return nullptr;
    }
    if (tag) n->setTag(tag);
    return n;
}

bool ShownWithParent(const engine::Node* n) {
    return n && n->isVisible() && (!n->getParent() || n->getParent()->isVisible());
}

// Both conversions pass a C string, so text after an embedded zero byte is dropped.
std::string U(const std::string& gbk) { return CharsetConvert::a2u(gbk.c_str()); }
std::string A(const std::string& utf8) { return CharsetConvert::u2a(utf8.c_str()); }

} // namespace social
