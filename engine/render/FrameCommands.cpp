/*
 * Gathers a frame's draws as small records that point into shared storage. Each submission is
 * stamped by record() with its number and the innermost clip; its vertices or quads are then
 * copied into an arena, or its quads are left in the store that lends them. sort() comes after the
 * submissions and moves only the records, so their indices into the arenas stay good. clear() ends
 * the frame: it gives back the stores, drops the textures and starts the numbering again.
 */
#include "engine/render/FrameCommands.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {
// Gives the smallest box around the points: (2, 5) and (6, 1) give origin (2, 1) and size 4 by 4.
// No points give a default Rect.
Rect measure(const Vertex* v, size_t n) {
    if (n == 0) return {};
    float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].pos.x); x1 = std::max(x1, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y); y1 = std::max(y1, v[i].pos.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

// Takes the next submission number, so each call must be followed by one push to records_; sort()
// relies on number and index agreeing. The start is kept as an index because the arenas may move
// when they grow.
DrawRecord FrameCommands::record(DrawRecord::Kind kind, const BlendFunc& blend, const Color4B& c, float globalZ,
                                  const Node* node, size_t first, size_t count) {
    // Filled here and copied into the list whole, which costs less than
    // clearing a record in place and then filling it.
    DrawRecord r;
    r.kind = kind;
    r.blend = blend;
    r.color = {c.r, c.g, c.b};
    r.opacity = c.a;
    r.globalZ = globalZ;
    r.order = int(sequence_++);
    r.node = node;
    r.first = first;
    r.count = count;
    if (!clipStack_.empty()) {
        r.clipped = true;
        // Copied by value, so later pushes and pops do not change the clip of a draw already
        // recorded.
        r.clip = clipStack_.back().rect;
    }
    return r;
}

// A nested clip can only narrow the one around it: (50, 50) sized 100 by 100 inside (0, 0) sized
// 100 by 100 leaves 50 by 50. An empty result is still pushed, so that its popClip() matches and
// the draws inside it count as clipped.
void FrameCommands::pushClip(const Rect& world, const Node* node) {
    Rect effective = clipStack_.empty() ? world : clipStack_.back().rect.intersection(world);
    if (effective.isEmpty()) effective.size = {0, 0};
    clipStack_.push_back({effective, node});
    clips_.push_back({true, world, effective, true, node, records_.size()});
}

void FrameCommands::popClip() {
    // A pop with nothing open is ignored and leaves no ClipRecord.
    if (clipStack_.empty()) return;
    ClipRecord c;
    c.push = false;
    c.node = clipStack_.back().node;
    clipStack_.pop_back();
    c.clipped = !clipStack_.empty();
    if (c.clipped) c.effective = clipStack_.back().rect;
    c.commandsBefore = records_.size();
    clips_.push_back(c);
}

void FrameCommands::clear() {
    records_.clear();
    textures_.clear();
    quadCount_ = 0;
    giveBackStores();
    heldCount_ = 0;
    shown_.clear();
    // A new record has shownFrame 0 and this counter starts at 1, so shownQuads does not take a
    // fresh record for one already moved.
    ++frameNumber_;
    vertices_.clear();
    clips_.clear();
    clipStack_.clear();
    sequence_ = 0;
}

void FrameCommands::giveBackStores() {
    for (const QuadStore* s : stores_) s->giveBack();
    stores_.clear();
}

// Returns room for n quads, which the caller must fill. With 1000 quads in a capacity of 1024,
// asking for 100 grows it to 2048; asking for 3000 grows it to 4000.
Quad* FrameCommands::appendQuads(size_t n) {
    if (quadCount_ + n > quadCapacity_) {
        const size_t capacity = std::max({quadCount_ + n, quadCapacity_ * 2, size_t(1024)});
        std::unique_ptr<Quad[]> grown(new Quad[capacity]);
        if (quadCount_ > 0) std::memcpy(static_cast<void*>(grown.get()), quads_.get(), quadCount_ * sizeof(Quad));
        quads_ = std::move(grown);
        quadCapacity_ = capacity;
    }
    Quad* out = quads_.get() + quadCount_;
    quadCount_ += n;
    return out;
}

void FrameCommands::addQuads(const QuadCommand& cmd) {
    static_assert(std::is_trivially_copyable_v<Quad>);
    if (!cmd.quads || cmd.quadCount == 0) return;
    // quadCount_ is read here before appendQuads advances it, so it is the index of this command's
    // first quad.
    DrawRecord r = record(DrawRecord::Kind::Quads, cmd.blend, cmd.firstColorKnown ? cmd.firstColor : cmd.quads[0].bl.color,
                          cmd.globalZ, cmd.node, quadCount_, cmd.quadCount);
    r.texture = cmd.texture;
    // Only the last entry is compared: textures A, A, B, A take three references, and A is merely
    // held twice.
    if (cmd.texture && (textures_.empty() || textures_.back().get() != cmd.texture)) textures_.emplace_back(cmd.texture);
    r.sourceRect = cmd.sourceRect;
    r.program = cmd.program;
    if (cmd.quadStore) {
        // Borrowed where they lie; the store keeps them unchanged while lent.
        r.held = cmd.quads;
        r.offset = cmd.offset;
        heldCount_ += cmd.quadCount;
        // Stores follow the same rule. One lent twice is also listed twice, so giveBackStores
        // makes one giveBack for each lend.
        if (stores_.empty() || stores_.back() != cmd.quadStore) {
            cmd.quadStore->lend();
            stores_.push_back(cmd.quadStore);
        }
        records_.push_back(r);
        return;
    }
    records_.push_back(r);
    Quad* out = appendQuads(cmd.quadCount);
    if (cmd.offset.x == 0 && cmd.offset.y == 0) {
        std::memcpy(static_cast<void*>(out), cmd.quads, cmd.quadCount * sizeof(Quad));
        return;
    }
    // Moved as copied.
    const Vec2 o = cmd.offset;
    for (const Quad *q = cmd.quads, *end = q + cmd.quadCount; q != end; ++q, ++out) {
        *out = *q;
        out->move(o);
    }
}

void FrameCommands::addPrimitives(const PrimitiveCommand& cmd) {
    if (!cmd.vertices || cmd.vertexCount == 0) return;
    DrawRecord::Kind kind = cmd.kind == PrimitiveKind::Points  ? DrawRecord::Kind::Points
                            : cmd.kind == PrimitiveKind::Lines ? DrawRecord::Kind::Lines
                                                               : DrawRecord::Kind::Triangles;
    DrawRecord r = record(kind, cmd.blend, cmd.vertices[0].color, cmd.globalZ, cmd.node, vertices_.size(),
                          cmd.vertexCount);
    r.size = cmd.size;
    records_.push_back(r);
    vertices_.insert(vertices_.end(), cmd.vertices, cmd.vertices + cmd.vertexCount);
}

// Moves a record's held quads once a frame and remembers where they went. With held records of 3
// and 5 quads, 8 places are reserved; the first one asked for starts at 0, the other after it.
const Quad* FrameCommands::shownQuads(const DrawRecord& r) const {
    if (r.shownFrame != frameNumber_) {
        // Room for every held quad of the frame at the first call, so that
        // no pointer handed out moves while the frame stands.
        if (shown_.empty()) shown_.reserve(heldCount_);
        r.shownFirst = uint32_t(shown_.size());
        r.shownFrame = frameNumber_;
        for (const Quad *q = r.held, *end = q + r.count; q != end; ++q) {
            shown_.emplace_back(*q).move(r.offset);
        }
    }
    return shown_.data() + r.shownFirst;
}

Vec2 FrameCommands::positionOf(const DrawRecord& r) const {
    if (r.count == 0) return {};
    return r.kind == DrawRecord::Kind::Quads ? quadsOf(r)->bl.pos : verticesOf(r)->pos;
}

Rect FrameCommands::boundsOf(const DrawRecord& r) const {
    static_assert(sizeof(Quad) == 4 * sizeof(Vertex));
    // Reads the quads as one run of vertices, four to a quad, which the size assertion above
    // guards.
    if (r.kind == DrawRecord::Kind::Quads) return measure(reinterpret_cast<const Vertex*>(quadsOf(r)), r.count * 4);
    return measure(verticesOf(r), r.count);
}

// When z never falls from one record to the next, a single pass is enough. For z 0, 1, 0 the third
// record moves ahead of the second and all are renumbered 0, 1, 2. A ClipRecord's commandsBefore
// still counts submissions, so it no longer indexes the sorted list.
void FrameCommands::sort() {
    // Submission numbers are unique, so an unstable sort on (z, number) is stable in effect.
    bool sorted = std::is_sorted(records_.begin(), records_.end(),
                                 [](const DrawRecord& a, const DrawRecord& b) { return a.globalZ < b.globalZ; });
    // Records in submission order are numbered as they stand (push numbers them).
    if (sorted) return;
    std::sort(records_.begin(), records_.end(), [](const DrawRecord& a, const DrawRecord& b) {
        return a.globalZ != b.globalZ ? a.globalZ < b.globalZ : a.order < b.order;
    });
    for (size_t i = 0; i < records_.size(); ++i) records_[i].order = int(i);
}

} // namespace engine
