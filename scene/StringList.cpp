/*
 * Puts scene texts on screen and remembers which label serves which key. Set turns a key into a
 * kind and number, or leaves it as text, and looks it up in byKey_ or byText_. Both give an index
 * into labels_. A known key goes straight to Show, while a new one first gets an index from Take.
 * An index in use is held by one of the two tables and an unused one by free_, so freeing a label
 * must also drop its key. Until Attach gives a layer, no label can be made.
 */
#include "scene/StringList.h"

#include <charconv>
#include <cstring>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "engine/core/Log.h"
#include "images/Palette.h"
#include "scene/GameScene.h"
#include "scene/SceneOptions.h"

namespace {

constexpr const char* kPrefixes[] = {"", "hp", "sh", "sy", "it"}; // by SceneTextKey::Kind

// Texts of keys holding these (HP numbers, stall titles, say lines) stand on their point.
bool StandsOnItsPoint(const std::string& key) {
    return key.find("hp") != std::string::npos || key.find("sh") != std::string::npos ||
           key.find("sy") != std::string::npos;
}

} // namespace

// A key parses only if Text() would give back the same characters. FreeAllBut relies on this to
// get from a label's name to its table entry, and it keeps "hp7" (Hp, 7) apart from "hp07"
// (Other).
SceneTextKey SceneTextKey::Parse(const std::string& key) {
    SceneTextKey k;
    for (int kind = Name; kind < Other; ++kind) {
        const size_t n = std::strlen(kPrefixes[kind]);
        // Name's empty prefix fits every key, so "hp12" is first tried as a bare number, fails
        // there and goes on to Hp.
        if (key.size() <= n || key.compare(0, n, kPrefixes[kind]) != 0) continue;
        const char* first = key.data() + n;
        const char* last = key.data() + key.size();
        int32_t id = 0;
        auto [end, err] = std::from_chars(first, last, id);
        // Trailing characters or a number beyond int32_t, as in "hp2147483648", leave the key an
        // Other one.
        if (err != std::errc() || end != last) continue;
        // Only the way the id is written in a key: no plus sign, no leading zeros, no "-0".
        const char* digits = *first == '-' ? first + 1 : first;
        if (digits == last || (*digits == '0' && (last - digits > 1 || digits != first))) continue;
        k.kind = Kind(kind);
        k.id = id;
        return k;
    }
    return k;
}

std::string SceneTextKey::Text() const {
    return kind == Other ? std::string() : kPrefixes[kind] + std::to_string(id);
}

size_t StringList::KeyIndex::SlotOf(uint64_t key) const {
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    // The bits from 32 up depend on both kind and id. The low bits of the product depend on the id
    // alone, so with them "hp7" and "sh7" would share a home slot.
    return size_t(h >> 32) & (slots_.size() - 1);
}

// The probe ends because Insert leaves at least half the slots empty. The pointer leads into
// slots_ and must not be used after an Insert, Erase or Clear.
const uint32_t* StringList::KeyIndex::Find(uint64_t key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = SlotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (s.state == 0) return nullptr;
        if (s.state == 1 && s.key == key) return &s.index;
    }
}

void StringList::KeyIndex::Insert(uint64_t key, size_t index) {
    // With 64 slots the 32nd key still fits (32 * 2 = 64); the 33rd grows the table to 128.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    size_t i = SlotOf(key);
    while (slots_[i].state == 1) i = (i + 1) & (slots_.size() - 1);
    ++used_;
    slots_[i] = {key, uint32_t(index), 1};
}

void StringList::KeyIndex::Erase(uint64_t key) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t i = SlotOf(key);
    for (;; i = (i + 1) & mask) {
        if (slots_[i].state == 0) return;
        if (slots_[i].key == key) break;
    }
    // The keys after it in the run move up into the hole when their home
    // slot does not lie between the hole and where they stand, so that no
    // search has to step over erased slots (texts come and go every frame).
    for (size_t j = i;;) {
        j = (j + 1) & mask;
        if (slots_[j].state == 0) break;
        const size_t home = SlotOf(slots_[j].key);
        // The second form is for a run that wraps past the end. With the hole at 63 and a key at
        // 1, home 0 stays, but home 63 moves into the hole.
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = Slot();
    --used_;
}

void StringList::KeyIndex::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    size_t size = 64;
    while (size * 3 < (used_ + 1) * 8) size *= 2; // at most 3/8 full after growing
    slots_.assign(size, Slot());
    // Insert counts the keys again as they go back in. The size has to be worked out before this,
    // while used_ still holds the old count.
    used_ = 0;
    for (const Slot& s : old)
        if (s.state == 1) Insert(s.key, s.index);
}

// With g_nEditShiYe 100 and g_ScaleValue 1 this is 20 / 100 + 0.3 = 0.5.
float StringList::TextScale() { return (float(g_nEditShiYe / 5) / 100.0f + 0.3f) / g_ScaleValue; }

std::optional<size_t> StringList::Lookup(SceneTextKey key, const std::string* text) const {
    if (key.kind != SceneTextKey::Other) {
        if (const uint32_t* i = byKey_.Find(key.Packed())) return *i;
        return std::nullopt;
    }
    if (!text) return std::nullopt;
    auto it = byText_.find(*text);
    if (it == byText_.end()) return std::nullopt;
    return it->second;
}

engine::Label* StringList::Find(const std::string& key) const {
    const auto i = Lookup(SceneTextKey::Parse(key), &key);
    return i ? labels_[*i].label.get() : nullptr;
}

engine::Label* StringList::Find(SceneTextKey key) const {
    const auto i = Lookup(key, nullptr);
    return i ? labels_[*i].label.get() : nullptr;
}

void StringList::Show(Entry& e, const std::string& text, int x, int y, int colour, int z) {
    const float scale = TextScale();
    // HIGHTASYS is compared too because the label's y is measured from it: a new height moves a
    // text whose own x and y are unchanged.
    if (e.shown && x == e.x && y == e.y && HIGHTASYS == e.height && colour == e.colour && z == e.z &&
        scale == e.scale && text == e.gbk)
        return;
    engine::Label* l = e.label.get();
    // Free leaves gbk alone, so it still matches the label's string when the label is reused, and
    // the same text needs no conversion.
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
    if (l->getScaleX() != scale || l->getScaleY() != scale) l->setScale(scale);
    if (!l->isVisible()) l->setVisible(true);
    e.x = x;
    e.y = y;
    e.height = HIGHTASYS;
    e.colour = colour;
    e.z = z;
    e.scale = scale;
    e.shown = true;
}

// The tables and free_ hold indexes into labels_, so all of them are emptied together. The layer
// stays attached and new texts can follow at once.
void StringList::Clear() {
    for (Entry& e : labels_)
        if (e.label) e.label->removeFromParentAndCleanup(true);
    labels_.clear();
    byKey_.Clear();
    byText_.clear();
    free_.clear();
}

void StringList::Set(const std::string& text, int x, int y, int colour, const std::string& key, int z, int mode) {
    const SceneTextKey k = SceneTextKey::Parse(key);
    if (k.kind != SceneTextKey::Other) {
        Set(text, x, y, colour, k, z, mode);
        return;
    }
    auto it = byText_.find(key);
    // The point (0, 0) is a command to clear, so no text can be shown exactly there.
    if (x == 0 && y == 0) {
        if (it == byText_.end()) return;
        Free(it->second);
        byText_.erase(it);
        return;
    }
    if (it != byText_.end()) {
        Entry& e = labels_[it->second];
        e.bottom = StandsOnItsPoint(key);
        e.label->setAnchorPoint(e.bottom ? engine::Vec2(0.5f, 0) : engine::Vec2(0.5f, 1));
        Show(e, text, x, y, colour, z);
        return;
    }
    const size_t i = Take(key, mode);
    if (i == kNone) return;
    byText_.emplace(key, i);
    Show(labels_[i], text, x, y, colour, z);
}

void StringList::Set(const std::string& text, int x, int y, int colour, SceneTextKey key, int z, int mode) {
    if (key.kind == SceneTextKey::Other) return;
    if (x == 0 && y == 0) {
        Clear(key);
        return;
    }
    if (const uint32_t* i = byKey_.Find(key.Packed())) {
        Entry& e = labels_[*i];
        // Take gives a reused label with its last key's anchor and a new one with the anchor of
        // its mode; from the second Set on, the key decides.
        if (e.bottom != key.StandsOnItsPoint()) {
            e.bottom = key.StandsOnItsPoint();
            e.label->setAnchorPoint(e.bottom ? engine::Vec2(0.5f, 0) : engine::Vec2(0.5f, 1));
        }
        Show(e, text, x, y, colour, z);
        return;
    }
    const size_t i = Take(key.Text(), mode);
    if (i == kNone) return;
    byKey_.Insert(key.Packed(), i);
    Show(labels_[i], text, x, y, colour, z);
}

void StringList::Clear(SceneTextKey key) {
    if (key.kind == SceneTextKey::Other) return;
    const uint32_t* i = byKey_.Find(key.Packed());
    if (!i) return;
    // Free comes first because i points into the table, where Erase may overwrite the slot.
    Free(*i);
    byKey_.Erase(key.Packed());
}

void StringList::FreeAllBut(const std::string& keep) {
    std::vector<bool> isFree(labels_.size(), false);
    // Free labels are told by their index, not by the name "0", which is also the valid key of
    // Name 0.
    for (size_t i : free_) isFree[i] = true;
    for (size_t i = 0; i < labels_.size(); ++i) {
        if (isFree[i]) continue;
        const std::string name = labels_[i].label->getName();
        if (name == keep) continue;
        const SceneTextKey k = SceneTextKey::Parse(name);
        if (k.kind == SceneTextKey::Other) byText_.erase(name);
        else byKey_.Erase(k.Packed());
        Free(i);
    }
}

// The caller removes the key from its table. The label must be in use: an index put in free_ twice
// would later serve two keys.
void StringList::Free(size_t i) {
    Entry& e = labels_[i];
    e.label->setName(kFreeName);
    e.label->setVisible(false);
    // Makes the next Show run in full and turn the label visible again, even if text and place are
    // the same.
    e.shown = false;
    free_.push_back(i);
}

size_t StringList::Take(const std::string& name, int mode) {
    if (!free_.empty()) {
        const size_t i = free_.back();
        free_.pop_back();
        labels_[i].label->setName(name); // the anchor stays as it was
        return i;
    }
    if (!layer_) return kNone;
    auto label = engine::Label::createWithBMFont(kFont, "", engine::TextHAlignment::CENTER, 0);
    if (!label) {
        static bool told = false;
        if (!told) engine::log("scene texts: %s cannot be read", kFont);
        told = true;
        // The caller then stores no key, so the next Set of this text tries again; only the log
        // line is limited to once.
        return kNone;
    }
    label->setName(name);
    label->setAnchorPoint({0.5f, 1});
    if (mode == 1) label->setAnchorPoint({0.5f, 0});
    labels_.emplace_back(label, mode == 1);
    layer_->addChild(label.get());
    return labels_.size() - 1;
}

void GameScene::setStringList(const std::string& text, int x, int y, int colour, const std::string& key, int z,
                              int mode) {
    m_StringList.Set(text, x, y, colour, key, z, mode);
}
