#pragma once
// Checks that a layout file holds what a window looks up:
//
//   EXPECT_TRUE(checkLayout("BackPack.csb", {"Panel/btnClose", "ListView_1#109", "Panel/ListView_1:ListView"}));
//
// An entry is a path below the root ("a/b/c", each segment a child name;
// a scroll view's segment also finds the children of its inner container)
// or a single name found anywhere below the root. ":Type" requires a node
// kind (Node, Sprite (a picture), Layout, Button, Text, TextField, ImageView, LoadingBar,
// Slider, CheckBox, ScrollView, ListView, Widget); "#N" requires tag N. An
// entry "#N" alone asks for any node with tag N. Every missing entry is
// reported, not just the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace testsupport {

::testing::AssertionResult checkLayout(const std::string& editorName, const std::vector<std::string>& entries);
// The same on a tree already loaded.
::testing::AssertionResult checkTree(const engine::Node* root, const std::vector<std::string>& entries);
// Finds one entry's node (null when missing).
const engine::Node* findInLayout(const engine::Node* root, const std::string& entry);

} // namespace testsupport
