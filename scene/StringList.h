#pragma once
// The keyed string list of the play scene: one bitmap-font label per key in
// the scene-text layer "m_pStringTiles", created, updated, moved, coloured or
// hidden by GameScene::setStringList. A cleared label takes the name "0",
// is hidden and is reused by the next new key, so the number of labels grows
// only to the most texts shown at once. Labels are found by key through a
// map, not by a search of the layer's children. Main thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Label.h"

class StringList {
public:
    static constexpr const char* kFont = "res/newfont32.fnt";
    static constexpr const char* kFreeName = "0";

    // The layer the labels live in (the scene-text layer).
    void Attach(engine::Node* layer) { layer_ = layer; }
    engine::Node* Layer() const { return layer_; }

    // A GBK text at top-down (x, y) of the layer in a palette colour under
    // `key`, at local z-order z; mode 1 anchors a newly made label at its
    // bottom centre. (0, 0) hides the key's label and frees it.
    void Set(const std::string& text, int x, int y, int colour, const std::string& key, int z, int mode);

    engine::Label* Find(const std::string& key) const;
    size_t LabelCount() const { return labels_.size(); }
    size_t FreeCount() const { return free_.size(); }
    // Takes every label off the layer (stopping its actions) and forgets it,
    // so that no key of a later game finds a label of this one.
    void Clear();
    // The scale of every label set or made: (g_nEditShiYe / 5 / 100 + 0.3) / g_ScaleValue.
    static float TextScale();

private:
    struct Entry {
        engine::RefPtr<engine::Label> label;
        std::string gbk; // the text last shown, so an unchanged text is not converted again
    };
    static void Show(Entry& e, const std::string& text, int x, int y, int colour, int z);

    engine::Node* layer_ = nullptr;
    std::vector<Entry> labels_;                    // every label made, retained
    std::unordered_map<std::string, size_t> byKey_; // key -> index in labels_
    std::vector<size_t> free_;                      // labels named "0"
};
