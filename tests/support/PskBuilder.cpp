/*
 * Collects frames in call order and lays them out as one library: an 80-byte header, the records
 * back to back, then an index of 32-bit offsets. The picture and bad-frame methods go through
 * Record, while Empty queues an index entry without bytes. Build does the layout and fills the
 * values behind Offsets and IndexOffset, so those are read after Build or WriteTo.
 */
#include "support/PskBuilder.h"

#include "support/Pictures.h"

#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {
// Little-endian: 0x1234 at 4 stores 0x34, then 0x12. The vector must already hold both bytes, as
// nothing grows here.
void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}
} // namespace

namespace {

const engine::Color4B kDefaultFill(200, 100, 50, 255);

// A w x h picture of noise (compresses like real pictures do).
std::vector<uint8_t> NoisePng(int w, int h, uint32_t seed) {
    // The + 1 gives seed 0 a state of 1; a zero state would stay zero through every shift and xor.
    uint32_t x = seed * 2654435761u + 1;
    auto next = [&x] {
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        return uint8_t(x >> 24);
    };
    return makePng(w, h, [&next](int, int) {
        engine::Color4B c;
        c.r = next(); c.g = next(); c.b = next();
        next(); // the alpha byte's turn: alpha stays 255
        c.a = 255;
        return c;
    });
}

} // namespace

// Bytes 0 to 3 of the record stay zero. dataLength is stored as given and not compared with the
// payload, which is what lets LongDataLength make a false claim.
PskBuilder& PskBuilder::Record(int16_t w, uint16_t h, int16_t ox, int16_t oy, int32_t dataLength,
                               std::vector<uint8_t> payload) {
    Frame f;
    f.record.assign(16, 0);
    put16(f.record, 4, uint16_t(w));
    put16(f.record, 6, h);
    put16(f.record, 8, uint16_t(ox));
    put16(f.record, 10, uint16_t(oy));
    put32(f.record, 12, uint32_t(dataLength));
    f.record.insert(f.record.end(), payload.begin(), payload.end());
    frames_.push_back(std::move(f));
    return *this;
}

PskBuilder& PskBuilder::Picture(int w, int h, int16_t offsetX, int16_t offsetY) {
    // Red follows the number of entries so far, empty ones included: 40, 47, 54, and at entry 31
    // it wraps from 257 to 1.
    auto png = makePng(w, h, engine::Color4B(uint8_t(40 + frames_.size() * 7), 120, 200, 255));
    // Taken before the move below empties png.
    int32_t len = int32_t(png.size());
    return Record(int16_t(w), uint16_t(h), offsetX, offsetY, len, std::move(png));
}

PskBuilder& PskBuilder::NoisePicture(int w, int h, int16_t offsetX, int16_t offsetY) {
    // Seeded by position, so the same calls give the same pictures.
    auto png = NoisePng(w, h, uint32_t(frames_.size()));
    int32_t len = int32_t(png.size());
    return Record(int16_t(w), uint16_t(h), offsetX, offsetY, len, std::move(png));
}

PskBuilder& PskBuilder::Empty(int32_t entry) {
    Frame f;
    f.empty = true;
    f.entry = entry;
    frames_.push_back(std::move(f));
    return *this;
}

PskBuilder& PskBuilder::DeclaredSize(int declaredW, int declaredH, int w, int h) {
    auto png = makePng(w, h, kDefaultFill);
    int32_t len = int32_t(png.size());
    return Record(int16_t(declaredW), uint16_t(declaredH), 0, 0, len, std::move(png));
}

PskBuilder& PskBuilder::Garbage(size_t bytes) {
    std::vector<uint8_t> junk(bytes);
    for (size_t i = 0; i < bytes; ++i) junk[i] = uint8_t(i * 37 + 11);
    return Record(16, 16, 0, 0, int32_t(bytes), std::move(junk));
}

PskBuilder& PskBuilder::LongDataLength(int32_t claimed) {
    auto png = makePng(8, 8, kDefaultFill);
    return Record(8, 8, 0, 0, claimed, std::move(png));
}

std::vector<uint8_t> PskBuilder::Build() {
    std::vector<uint8_t> out(80, 0);
    for (int i = 0; i < 44; ++i) out[size_t(i)] = uint8_t('A' + i % 26); // kept verbatim by readers
    for (int i = 52; i < 80; ++i) out[size_t(i)] = uint8_t('a' + i % 26);
    // Lets Build run again without doubling the index.
    offsets_.clear();
    for (const Frame& f : frames_) {
        if (f.empty) {
            // An empty entry keeps its slot, so later frames keep their numbers.
            offsets_.push_back(f.entry);
            continue;
        }
        // Counted from the start of the file; the first record is at 80.
        offsets_.push_back(int32_t(out.size()));
        out.insert(out.end(), f.record.begin(), f.record.end());
    }
    indexOffset_ = int32_t(out.size());
    // Written last because the index offset is known just now. The overrides change these two
    // numbers alone: the index still goes to its real place, and IndexOffset reports that place.
    put32(out, 44, uint32_t(hasCount_ ? storedCount_ : int32_t(frames_.size())));
    put32(out, 48, uint32_t(hasIndex_ ? storedIndex_ : indexOffset_));
    size_t at = out.size();
    out.resize(at + 4 * offsets_.size());
    for (size_t i = 0; i < offsets_.size(); ++i) put32(out, at + 4 * i, uint32_t(offsets_[i]));
    return out;
}

bool PskBuilder::WriteTo(const std::string& path) {
    std::vector<uint8_t> bytes = Build();
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // fclose comes first so the file is closed after a short write too, and its result catches a
    // failed flush.
    return std::fclose(fp) == 0 && ok;
}

} // namespace testsupport
