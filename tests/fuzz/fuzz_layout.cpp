// Fuzzes the layout reader: node trees, grids and timelines from XML text,
// then a few operations on what came out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

namespace {

void walk(engine::Node* n, int depth) {
    // The depth cap bounds the recursion, so a deeply nested tree cannot exhaust the stack here;
    // nodes more than 200 levels below the root are skipped.
    if (!n || depth > 200) return;
    if (auto* list = dynamic_cast<engine::ui::ListView*>(n)) {
        list->jumpToBottom();
        list->forceDoLayout();
    }
    for (auto& c : n->getChildren()) walk(c.get(), depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs on the first input only; the comma expression installs the sink,
    // then yields true.
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    std::string xml(reinterpret_cast<const char*>(data), size);
    engine::RefPtr<engine::Node> root = engine::ui::LayoutLoader::createNodeFromString(xml, "fuzz");
    walk(root, 0);
    // A null root needs no check: walk returns at once and the cast gives null.
    if (auto* w = dynamic_cast<engine::ui::Widget*>(root.get())) w->clone();
    auto tl = engine::ui::LayoutLoader::createTimelineFromString(xml, "fuzz");
    tl->startWithTarget(root);
    tl->gotoFrameAndPlay(0, true);
    tl->step(0.5f);
    tl->stop();
    return 0;
}
