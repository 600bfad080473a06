#pragma once
// Small helpers the social windows share: finding a layout node by name
// (with a log line naming the layout when it is missing) and giving it its
// tag, the two-level visibility test of their touch lists, and the GBK /
// UTF-8 conversions of their texts.
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace social {

// Loads the window layout `layout` into `root` and returns its child
// `panel`. When either is missing it logs one line and `root` becomes an
// empty node holding an empty stand-in panel (kept alive by the root), so the
// window still stands.
engine::Node* LoadWindowLayout(const char* layout, const char* panel, engine::RefPtr<engine::Node>& root);
// The child `name` of `under` given `tag` (0 keeps its tag); null with a log
// line when missing.
engine::Node* FindTagged(const char* layout, engine::Node* under, const char* name, int tag);
// Visible, and so is its parent (if any).
bool ShownWithParent(const engine::Node* n);
std::string U(const std::string& gbk);
std::string A(const std::string& utf8);

} // namespace social
