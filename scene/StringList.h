#pragma once
// The keyed string list of the play scene: one bitmap-font label per key in
// the scene-text layer "m_pStringTiles", created, updated, moved, coloured or
// hidden by GameScene::setStringList. A cleared label takes the name "0",
// is hidden and is reused by the next new key, so the number of labels grows
// only to the most texts shown at once. Labels are found by key through a
// map, not by a search of the layer's children. Main thread only.
//
// The keys the scene texts use ("hp" + id and the like) are kept as a kind
// and a number, so a frame builds and hashes no strings; any other key is
// kept as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Label.h"

// The key of a scene text: what it shows and of whom.
struct SceneTextKey {
    enum Kind : uint8_t {
        Name,  // the id alone: an actor's name block
        Hp,    // "hp" + id
        Stall, // "sh" + id
        Say,   // "sy" + id
        Item,  // "it" + id: a ground item's name
        Other, // any other text: looked up as it is
    };
    Kind kind = Other;
    int32_t id = 0;

    // The kind and number of a key written as its prefix and the id in
    // decimal; Other for any other text.
    static SceneTextKey Parse(const std::string& key);
    // The key as text (the label's name); Other keys have none.
    std::string Text() const;
    // Texts of these kinds (HP numbers, stall titles, say lines) stand on their point.
    bool StandsOnItsPoint() const { return kind == Hp || kind == Stall || kind == Say; }
    uint64_t Packed() const { return uint64_t(kind) << 32 | uint32_t(id); }
};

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
    void Set(const std::string& text, int x, int y, int colour, SceneTextKey key, int z, int mode);
    // Hides and frees the key's label, when there is one.
    void Clear(SceneTextKey key);

    engine::Label* Find(const std::string& key) const;
    engine::Label* Find(SceneTextKey key) const;
    size_t LabelCount() const { return labels_.size(); }
    size_t FreeCount() const { return free_.size(); }
    // Takes every label off the layer (stopping its actions) and forgets it,
    // so that no key of a later game finds a label of this one.
    void Clear();
    // Hides and frees every label in use whose name is not `keep` (the
    // labels stay in the layer for the next keys).
    void FreeAllBut(const std::string& keep);
    // The scale of every label set or made: (g_nEditShiYe / 5 / 100 + 0.3) / g_ScaleValue.
    static float TextScale();

private:
    // Packed keys to label indexes, in one table probed linearly and kept at
    // most half full, erasing without marks, so that a look-up reads a slot
    // or two.
    class KeyIndex {
    public:
        const uint32_t* Find(uint64_t key) const;
        // `key` is not in the table.
        void Insert(uint64_t key, size_t index);
        void Erase(uint64_t key);
        void Clear() { slots_.clear(); used_ = 0; }

    private:
        struct Slot {
            uint64_t key = 0;
            uint32_t index = 0;
            uint32_t state = 0; // 0 empty, 1 full
        };
        size_t SlotOf(uint64_t key) const;
        void Grow();
        std::vector<Slot> slots_; // a power of two in size
        size_t used_ = 0;         // full slots, at most half of them
    };
    struct Entry {
        Entry(engine::RefPtr<engine::Label> l, bool anchoredAtBottom) : bottom(anchoredAtBottom), label(std::move(l)) {}
        // What was last set on the label (only the list changes its labels),
        // so that a text shown as it was touches nothing but these.
        int x = 0, y = 0, colour = -1, z = 0, height = 0;
        float scale = 0;
        bool shown = false;
        bool bottom = false; // anchored at the bottom centre
        std::string gbk;     // the text last shown, so an unchanged text is not converted again
        engine::RefPtr<engine::Label> label;
    };
    static constexpr size_t kNone = size_t(-1);
    static void Show(Entry& e, const std::string& text, int x, int y, int colour, int z);
    // The index of the key's label in labels_, or null (`text`: the key of an Other key).
    std::optional<size_t> Lookup(SceneTextKey key, const std::string* text) const;
    // Hides label i, names it "0" and keeps it for the next new key.
    void Free(size_t i);
    // A label for a new key named `name`: a free one, else a new one in the
    // layer; kNone without a layer or a font.
    size_t Take(const std::string& name, int mode);

    engine::Node* layer_ = nullptr;
    std::vector<Entry> labels_;                       // every label made, retained
    KeyIndex byKey_;                                  // packed key -> index in labels_
    std::unordered_map<std::string, size_t> byText_;  // Other keys -> index in labels_
    std::vector<size_t> free_;                        // labels named "0"
};
