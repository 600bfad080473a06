// The test world's libraries: which frames each one holds, by the same
// frame tables and feature offsets the client reads them with.
#include "world/WorldArt.h"

#include <map>

#include "actors/ActionTables.h"
#include "actors/FeatureWord.h"
#include "images/PskFormat.h"
#include "world/Drawing.h"

namespace worldart {

namespace {

void Put16(std::vector<uint8_t>& v, size_t at, int x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(uint16_t(x) >> 8);
}

// Frames by number, the gaps left empty.
class Frames {
public:
    void Set(int index, Frame f) { frames_[index] = std::move(f); }
    std::vector<uint8_t> Bytes() const {
        std::vector<Frame> list(frames_.empty() ? 0 : size_t(frames_.rbegin()->first) + 1);
        for (const auto& [i, f] : frames_) list[size_t(i)] = f;
        return PskBytes(list);
    }

private:
    std::map<int, Frame> frames_;
};

using draw::Action;
using draw::Layer;

// The human actions the world shows and the records of the human table they play.
struct HumanAction {
    Action action;
    int record;
};
constexpr HumanAction kHumanActions[] = {
    {Action::Stand, 0}, {Action::Walk, 1},  {Action::Run, 2},     {Action::Stance, 5},
    {Action::Hit, 6},   {Action::Spell, 12}, {Action::Struck, 14}, {Action::Die, 15},
};

// The frames of one human layer (body, hair or weapon) from `base`.
Frames HumanLayer(Layer layer, int base) {
    Frames out;
    for (const HumanAction& a : kHumanActions) {
        const TActionFrames& rec = HA[a.record];
        for (int d = 0; d < 8; ++d)
            for (int i = 0; i < rec.FrameCount; ++i)
                out.Set(base + rec.DirStart(d) + i, draw::HumanFrame(layer, a.action, d, i, rec.FrameCount));
    }
    return out;
}

Frames Npc() {
    Frames out;
    const TRaceActionTable* t = GetRaceByPM(50, uint16_t(look::kNpcAppearance));
    const int base = GetNpcOffset(look::kNpcAppearance);
    if (!t) return out;
    // NPCs face one of three directions.
    for (auto [role, action] : {std::pair{TRaceActionTable::Stand, Action::Stand}, {TRaceActionTable::Attack, Action::Hit}}) {
        const TActionFrames& rec = (*t)[role];
        for (int d = 0; d < 3; ++d)
            for (int i = 0; i < rec.FrameCount; ++i)
                out.Set(base + rec.DirStart(d) + i, draw::HumanFrame(Layer::Npc, action, d, i, rec.FrameCount));
    }
    return out;
}

Frames Monster() {
    Frames out;
    const TRaceActionTable* t = GetRaceByPM(look::kMonsterRace, uint16_t(look::kMonsterAppearance));
    const int base = GetOffset(look::kMonsterAppearance);
    if (!t) return out;
    for (auto [role, action] : {std::pair{TRaceActionTable::Stand, Action::Stand}, {TRaceActionTable::Walk, Action::Walk},
                                {TRaceActionTable::Attack, Action::Hit}, {TRaceActionTable::Struck, Action::Struck},
                                {TRaceActionTable::Die, Action::Die}}) {
        const TActionFrames& rec = (*t)[role];
        for (int d = 0; d < 8; ++d)
            for (int i = 0; i < rec.FrameCount; ++i)
                out.Set(base + rec.DirStart(d) + i, draw::MonsterFrame(action, d, i, rec.FrameCount, false));
    }
    // The death end runs from its start plus the direction.
    const TActionFrames& end = (*t)[TRaceActionTable::DeathEnd];
    for (int d = 0; d < 8; ++d)
        for (int i = 0; i < end.FrameCount; ++i)
            out.Set(base + end.StartFrame + d + i, draw::MonsterFrame(Action::Die, d, i, end.FrameCount, true));
    return out;
}

std::vector<Library> Draw() {
    std::vector<Library> out;
    auto add = [&out](const char* file, const Frames& frames) { out.push_back({file, frames.Bytes()}); };

    Frames tiles, objects, icons, ground, magic;
    for (int k : {look::kGrassTile, look::kMeadowTile, look::kSandTile, look::kMarkedTile})
        tiles.Set(k, draw::GroundTile(k));
    for (int k : {look::kTreeObject, look::kWallObject}) objects.Set(k, draw::MapObject(k));
    for (int k = 0; k < 10; ++k) {
        icons.Set(k, draw::ItemPicture(k, 34, true));
        ground.Set(k, draw::ItemPicture(k, 30, false));
    }
    // The spell glow from the effect's first frame, the flight ten on (16 headings of 6 frames).
    for (int i = 0; i < 10; ++i) magic.Set(i, draw::SpellGlow(i, 10));
    for (int h = 0; h < 16; ++h)
        for (int i = 0; i < 6; ++i) magic.Set(10 + 10 * h + i, draw::Projectile(h, i));
    // The play layer's marks in the UI picture library: the health bars of
    // NPCs (2), pets (4) and guards (5), of others (305 full to 335 empty)
    // and of the own actor (336 on), the focus ring, the walk-target mark
    // and the light round ground items.
    Frames marks;
    marks.Set(2, draw::HealthBar(0, {70, 200, 90, 255}));
    marks.Set(4, draw::HealthBar(0, {90, 160, 240, 255}));
    marks.Set(5, draw::HealthBar(0, {240, 200, 60, 255}));
    for (int k = 0; k <= 30; ++k) {
        marks.Set(305 + k, draw::HealthBar(k, {220, 40, 40, 255}));
        marks.Set(336 + k, draw::HealthBar(k, {240, 120, 40, 255}));
    }
    for (int i = 0; i < 12; ++i) marks.Set(51 + i, draw::FocusRing(i));
    for (int i = 0; i < 7; ++i) marks.Set(103 + i, draw::WalkMarker(i));
    marks.Set(299, draw::ItemHighlight());
    add("data/ui_android.psk", marks);
    add("data/tiles.psk", tiles);
    add("data/objects.psk", objects);
    add("data/items.psk", icons);
    add("data/dnitems.psk", ground);
    add("data/magic.psk", magic);

    // The human of sex 0: body of the dress, hair and weapon at the offsets the feature gives them.
    const int dress = 2 * look::kDress, weapon = 2 * look::kWeapon;
    add("data/hum.psk", HumanLayer(Layer::Body, dress * 600));
    add("data/hair.psk", HumanLayer(Layer::Hair, HairOffsetsOf(0, 0, look::kHair, true).HairOffset));
    add("data/weapon.psk", HumanLayer(Layer::Weapon, weapon * 600));
    add("data/npc.psk", Npc());
    add(("data/mon" + std::to_string(look::kMonsterAppearance / 10 + 1) + ".psk").c_str(), Monster());
    return out;
}

} // namespace

std::vector<uint8_t> PskBytes(const std::vector<Frame>& frames) {
    std::vector<uint8_t> out(psk::kHeaderSize, 0);
    std::vector<int32_t> index;
    for (const Frame& f : frames) {
        if (f.png.empty()) {
            index.push_back(0); // an empty frame
            continue;
        }
        const size_t at = out.size();
        index.push_back(int32_t(at));
        out.resize(at + psk::kFrameHeaderSize);
        Put16(out, at + 4, f.width);
        Put16(out, at + 6, f.height);
        Put16(out, at + 8, f.offsetX);
        Put16(out, at + 10, f.offsetY);
        psk::WriteI32(&out[at + 12], int32_t(f.png.size()));
        out.insert(out.end(), f.png.begin(), f.png.end());
    }
    const size_t indexAt = out.size();
    psk::WriteI32(&out[psk::kFrameCountAt], int32_t(frames.size()));
    psk::WriteI32(&out[psk::kIndexOffsetAt], int32_t(indexAt));
    out.resize(indexAt + 4 * index.size());
    for (size_t i = 0; i < index.size(); ++i) psk::WriteI32(&out[indexAt + 4 * i], index[i]);
    return out;
}

const std::vector<Library>& TestWorldLibraries() {
    static const std::vector<Library> libraries = Draw();
    return libraries;
}

} // namespace worldart
