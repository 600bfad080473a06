/*
 * Looks up the nodes a window expects in a layout tree and reports the ones it cannot find. Each
 * entry is split into a path, a kind and a tag; the path (or the tag alone) picks one node, and
 * the kind and tag then have to fit that node. checkLayout() makes sure the file can be found,
 * loads it and passes the tree to checkTree(), which runs findInLayout() for every entry and
 * gathers the failures.
 */
#include "support/LayoutChecker.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "support/ResourcePaths.h"

namespace testsupport {

using engine::Node;
namespace ui = engine::ui;

namespace {

const Node* childNamed(const Node* n, const std::string& name) {
    // A direct child wins; the inner container of a scroll view is searched only when there is
    // none of that name.
    if (Node* c = n->getChildByName(name)) return c;
    if (auto* sv = dynamic_cast<const ui::ScrollView*>(n))
        return const_cast<ui::ScrollView*>(sv)->getInnerContainer()->getChildByName(name);
    return nullptr;
}

// Depth first, each child before its own descendants; n itself is not tested.
const Node* anyBelow(const Node* n, const std::function<bool(const Node*)>& match) {
    for (auto& c : n->getChildren()) {
        if (match(c.get())) return c.get();
        if (const Node* d = anyBelow(c.get(), match)) return d;
    }
    return nullptr;
}

// The casts accept derived types too. An unknown kind matches nothing, so a misspelt one in an
// entry is reported as missing.
bool isKind(const Node* n, const std::string& kind) {
    if (kind == "Node") return true;
    if (kind == "Widget") return dynamic_cast<const ui::Widget*>(n) != nullptr;
    if (kind == "Layout") return dynamic_cast<const ui::Layout*>(n) != nullptr;
    if (kind == "Button") return dynamic_cast<const ui::Button*>(n) != nullptr;
    if (kind == "Text") return dynamic_cast<const ui::Text*>(n) != nullptr;
    if (kind == "TextField") return dynamic_cast<const ui::TextField*>(n) != nullptr;
    if (kind == "ImageView") return dynamic_cast<const ui::ImageView*>(n) != nullptr;
    if (kind == "LoadingBar") return dynamic_cast<const ui::LoadingBar*>(n) != nullptr;
    if (kind == "Slider") return dynamic_cast<const ui::Slider*>(n) != nullptr;
    if (kind == "CheckBox") return dynamic_cast<const ui::CheckBox*>(n) != nullptr;
    if (kind == "ScrollView") return dynamic_cast<const ui::ScrollView*>(n) != nullptr;
    if (kind == "ListView") return dynamic_cast<const ui::ListView*>(n) != nullptr;
    if (kind == "Sprite") return dynamic_cast<const engine::Sprite*>(n) != nullptr;
    return false;
}

} // namespace

const Node* findInLayout(const Node* root, const std::string& entry) {
    if (!root) return nullptr;
    std::string path = entry, kind;
    bool wantTag = false;
    int tag = 0;
    // The tag is cut off before the kind, so it has to come last: "Panel/List:ListView#109" gives
    // tag 109, kind "ListView" and path "Panel/List". A kind written behind the tag would be
    // dropped with it.
    if (size_t hash = path.rfind('#'); hash != std::string::npos) {
        wantTag = true;
        tag = std::atoi(path.c_str() + hash + 1);
        path.resize(hash);
    }
    if (size_t colon = path.rfind(':'); colon != std::string::npos) {
        kind = path.substr(colon + 1);
        path.resize(colon);
    }
    const Node* n = nullptr;
    if (path.empty()) {
        if (!wantTag) return nullptr;
        // Takes the first node with the tag. If a kind was given too and this node fails it, the
        // search does not go on to another.
        n = anyBelow(root, [tag](const Node* c) { return c->getTag() == tag; });
    } else if (path.find('/') == std::string::npos) {
        n = root->findDescendantByName(path);
    } else {
        n = root;
        size_t start = 0;
        // "a/b" looks up "a" under the root, then "b" under that node; a segment that is not found
        // leaves n null and ends the walk.
        while (n && start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            n = childNamed(n, seg);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    if (!n) return nullptr;
    if (!kind.empty() && !isKind(n, kind)) return nullptr;
    if (wantTag && n->getTag() != tag) return nullptr;
    return n;
}

::testing::AssertionResult checkTree(const Node* root, const std::vector<std::string>& entries) {
    std::string missing;
    for (auto& e : entries)
        if (!findInLayout(root, e)) missing += "\n  missing: " + e;
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "layout lacks" << missing;
}

::testing::AssertionResult checkLayout(const std::string& editorName, const std::vector<std::string>& entries) {
    std::string file = ui::LayoutLoader::fileNameFor(editorName);
    auto& files = engine::FileUtils::getInstance();
    // Evaluated again on each call, because the search paths may be set between the first test and
    // the second.
    auto found = [&] { return files.isFileExist(file) || files.isFileExist("res/" + file); };
    // A test run on its own has set no search path yet: take the client's.
    if (!file.empty() && !found())
        useClientSearchPaths((std::filesystem::temp_directory_path() / "halcyra-layout-check").string() + "/");
    if (file.empty() || !found())
        return ::testing::AssertionFailure() << "layout file of " << editorName << " (" << file
                                             << ") is not on the search path";
    // The RefPtr keeps the tree alive while checkTree() works on plain pointers into it. Should it
    // be null, every entry is reported as missing.
    engine::RefPtr<Node> root = ui::LayoutLoader::createNode(editorName);
    auto r = checkTree(root, entries);
    if (!r) return ::testing::AssertionFailure() << editorName << ": " << r.message();
    return r;
}

} // namespace testsupport
