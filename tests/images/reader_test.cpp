// The ".psk" reader and frame cache over generated libraries.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "ImagesFixture.h"
#include "images/PskFormat.h"
#include "scene/GameScene.h"
#include "support/WaitFor.h"

using testsupport::PskBuilder;

namespace {

// Loaded means the first lookup gives a decoded slot. Bad allows that lookup to return a slot,
// provided it is flagged. Null means that even the first lookup returns nothing.
enum class Want { Loaded, Bad, Null };

struct FrameCase {
    const char* what;
    // Frames are numbered in the order they are added, so this must add exactly one for the good
    // frame behind it to become frame 2.
    std::function<void(PskBuilder&)> build; // adds frames; the frame under test is frame 1
    Want want;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FrameCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }

} // namespace

class ReaderEdgeCases : public ImagesFixture, public ::testing::WithParamInterface<FrameCase> {};

// Places the frame under test between two good ones, so that a wrong entry or length that disturbs
// its neighbours is noticed too.
TEST_P(ReaderEdgeCases, FrameAnswersAsTheLayoutSays) {
    const FrameCase& c = GetParam();
    PskBuilder b;
    b.Picture(10, 10, 1, 2); // frame 0: always good
    c.build(b);
    b.Picture(12, 6, -3, 4); // a good frame after the one under test
    WriteLibrary("data/hum.psk", b);
    TKXBaseImages* lib = Lib("data/hum.psk");

    int x = 99, y = 99;
    // This library decodes inside the lookup, so the result can be checked at once without
    // draining the decoder.
    TDXTextureSurface* s = lib->GetCachedImage(1, &x, &y);
    switch (c.want) {
    case Want::Loaded:
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isLoaded());
        break;
    case Want::Bad:
        // The first lookup returns the slot it just found bad (or nothing),
        // every later one returns nothing.
        if (s) {
            EXPECT_TRUE(s->Bad.load());
        }
        EXPECT_EQ(lib->GetCachedImage(1, nullptr, nullptr), nullptr);
        break;
    case Want::Null:
        EXPECT_EQ(s, nullptr);
        break;
    }
    // The rest of the library stays usable.
    TDXTextureSurface* last = lib->GetCachedImage(int(b.FrameCount()) - 1, &x, &y);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isLoaded());
    EXPECT_EQ(last->Width, 12);
    EXPECT_EQ(last->Height, 6);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 4);
}

// The limits are tried on both sides: 4 by 2048 loads, while a width of 2049 or a height of 3 does
// not. The last case declares a permitted 8 by 8 but holds a picture 2100 wide, so the decoded
// size has to be checked as well as the declared one.
INSTANTIATE_TEST_SUITE_P(
    Layout, ReaderEdgeCases,
    ::testing::Values(
        FrameCase{"good", [](PskBuilder& b) { b.Picture(4, 2048); }, Want::Loaded},
        FrameCase{"empty entry 0", [](PskBuilder& b) { b.Empty(0); }, Want::Bad},
        FrameCase{"negative entry", [](PskBuilder& b) { b.Empty(-7); }, Want::Bad},
        FrameCase{"entry inside the header", [](PskBuilder& b) { b.Empty(20); }, Want::Bad},
        FrameCase{"entry past the index", [](PskBuilder& b) { b.Empty(1 << 30); }, Want::Bad},
        FrameCase{"declared width 2049", [](PskBuilder& b) { b.DeclaredSize(2049, 8); }, Want::Bad},
        FrameCase{"declared height 3", [](PskBuilder& b) { b.DeclaredSize(8, 3); }, Want::Bad},
        FrameCase{"negative declared width", [](PskBuilder& b) { b.DeclaredSize(-8, 8); }, Want::Bad},
        FrameCase{"data length 0", [](PskBuilder& b) { b.Record(8, 8, 0, 0, 0, {}); }, Want::Bad},
        FrameCase{"data length past the file", [](PskBuilder& b) { b.LongDataLength(0x7FFFFFF0); }, Want::Bad},
        FrameCase{"data length into the index", [](PskBuilder& b) { b.LongDataLength(4000); }, Want::Bad},
        FrameCase{"picture that does not decode", [](PskBuilder& b) { b.Garbage(); }, Want::Bad},
        FrameCase{"picture wider than 2048", [](PskBuilder& b) { b.DeclaredSize(8, 8, 2100, 4); }, Want::Bad}),
    [](const ::testing::TestParamInfo<FrameCase>& i) {
        // GoogleTest accepts only letters, digits and underscores here, so "data length 0" becomes
        // "data_length_0". The results must stay distinct within the suite. The cast matters
        // because isalnum is undefined for negative char values.
        std::string n = i.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ImagesFixture, DecodedSlotCarriesOffsetsSizeAndTextureKey) {
    PskBuilder b;
    b.Picture(96, 64, -48, 31).Picture(20, 30);
    WriteLibrary("data/hum.psk", b);
    TKXBaseImages* lib = Lib("data/hum.psk");
    int x = 0, y = 0;
    TDXTextureSurface* s = lib->GetCachedImage(0, &x, &y);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isLoaded());
    EXPECT_EQ(x, -48);
    EXPECT_EQ(y, 31);
    EXPECT_EQ(s->Width, 96);
    EXPECT_EQ(s->Height, 64);
    // Each library owns a block of 100000 texture keys, and a frame's key is the start of the
    // block plus its index.
    EXPECT_EQ(lib->BaseKey % 100000, 0);
    EXPECT_EQ(s->TextureKey, lib->BaseKey + 0);
    EXPECT_EQ(lib->GetCachedImage(1, nullptr, nullptr)->TextureKey, lib->BaseKey + 1);
    // Either pointer may be null; offsets are only written when both are given.
    int only = 5;
    EXPECT_EQ(lib->GetCachedImage(0, &only, nullptr), s);
    EXPECT_EQ(only, 5);
    // A second lookup answers from the cache.
    g_RunTime = 777;
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), s);
    EXPECT_EQ(s->LastUse, 777);
}

TEST_F(ImagesFixture, IndexesOutsideTheLibraryReturnNothingWithoutOpeningIt) {
    PskBuilder b;
    b.Picture(8, 8).Picture(8, 8);
    WriteLibrary("data/hum.psk", b);
    TKXBaseImages* lib = Lib("data/hum.psk");
    // These are refused by the fixed limit of 100000 frames alone, so the file need not be opened.
    // Index 2 is below that limit and can only be refused once the real frame count has been read.
    for (int idx : {-1, 100000, 100001, INT32_MIN})
        EXPECT_EQ(lib->GetCachedImage(idx, nullptr, nullptr), nullptr) << idx;
    EXPECT_FALSE(lib->Opened);
    EXPECT_EQ(lib->GetCachedImage(2, nullptr, nullptr), nullptr); // == FrameCount
    EXPECT_TRUE(lib->Opened);
    EXPECT_NE(lib->GetCachedImage(1, nullptr, nullptr), nullptr);
}

TEST_F(ImagesFixture, UnusableHeadersGiveNoSlotsAndNoCrash) {
    struct Case {
        const char* what;
        std::function<void(PskBuilder&)> tweak;
    } cases[] = {
        {"frame count larger than the file holds", [](PskBuilder& b) { b.StoredFrameCount(5000); }},
        {"frame count beyond ten million", [](PskBuilder& b) { b.StoredFrameCount(0x7FFFFFFF); }},
        {"negative frame count", [](PskBuilder& b) { b.StoredFrameCount(-3); }},
        {"index offset past the end", [](PskBuilder& b) { b.StoredIndexOffset(0x7FFFFFF0); }},
        {"negative index offset", [](PskBuilder& b) { b.StoredIndexOffset(-80); }},
        // The reader looks for the index at 72, where no frame can lie.
        {"index offset 0", [](PskBuilder& b) { b.StoredIndexOffset(0); }},
    };
    // Each round writes the same file name but uses a new library object, so nothing remembered
    // from one header can affect the next. The object is freed before the file is written again.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        PskBuilder b;
        b.Picture(8, 8).Picture(8, 8);
        c.tweak(b);
        WriteLibrary("data/hum.psk", b);
        auto lib = std::unique_ptr<TKXBaseImages>(CreateImages("data/hum.psk"));
        EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
        EXPECT_EQ(lib->GetCachedImage(1, nullptr, nullptr), nullptr);
        // The downloader is a single shared object, so it is reset to keep one round from
        // affecting the next.
        PskFrameDownloader::GetInstance()->Reset();
    }
}

TEST_F(ImagesFixture, AMissingFileIsLookedForAgainOnceADownloadOrALibraryChangeIsNoted) {
    TKXBaseImages* lib = Lib("data/hum.psk");
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
    EXPECT_FALSE(lib->Opened);
    PskBuilder b;
    b.Picture(8, 8);
    // The file now exists, but nobody has been told, so only the remembered absence can explain
    // the empty answer below.
    WriteLibrary("data/hum.psk", b);
    // The absence is remembered: the lookups of the frames that follow do
    // not go to the disk for it.
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
    EXPECT_FALSE(lib->Opened);
    // A download that ends says the files may have changed.
    NoteLibraryFileChanged();
    TDXTextureSurface* s = lib->GetCachedImage(0, nullptr, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isLoaded());

    // So does a change of the library list.
    TKXBaseImages* other = Lib("data/mon.psk");
    EXPECT_EQ(other->GetCachedImage(0, nullptr, nullptr), nullptr);
    WriteLibrary("data/mon.psk", b);
    EXPECT_EQ(other->GetCachedImage(0, nullptr, nullptr), nullptr);
    // The third library has no file either. Bringing it in is enough to change the list, and that
    // makes the next lookup of the second library go to the disk again.
    TKXBaseImages* third = Lib("data/npc.psk");
    EXPECT_EQ(third->GetCachedImage(0, nullptr, nullptr), nullptr);
    ASSERT_NE(other->GetCachedImage(0, nullptr, nullptr), nullptr);
}

TEST_F(ImagesFixture, LibraryNamesCannotLeaveTheDataFolder) {
    PskBuilder b;
    b.Picture(8, 8);
    WriteLibrary("data/hum.psk", b);
    // The target really exists outside the data folder, so an empty answer comes from refusing the
    // name and not from a missing file.
    ASSERT_TRUE(b.WriteTo(dataDir_ + "evil.psk"));
    for (const char* name : {"../evil.psk", "data/..", "hum\\..\\evil.psk"}) {
        TKXBaseImages* lib = Lib(name);
        EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr) << name;
        EXPECT_FALSE(lib->Opened) << name;
    }
}

TEST_F(ImagesFixture, ThreadDecodedLibraryAnswersLoadingThenLoaded) {
    PskBuilder b;
    b.Picture(96, 64).Picture(48, 32).Garbage();
    WriteLibrary("data/tiles.psk", b);
    TKXBaseImages* lib = Lib("data/tiles.psk");
    EXPECT_FALSE(lib->SyncDecode);

    // The lookup that starts a decode returns the slot at once, loaded or not. Only the pointers
    // are checked until the decoder has been drained.
    TDXTextureSurface* first = lib->GetCachedImage(0, nullptr, nullptr);
    TDXTextureSurface* second = lib->GetCachedImage(1, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The slot comes back even though its picture is garbage, since that is found out only on the
    // thread. Lookups after the decode return nothing.
    TDXTextureSurface* bad = lib->GetCachedImage(2, nullptr, nullptr);
    ASSERT_NE(bad, nullptr);
    DrainDecoder();
    EXPECT_TRUE(first->isLoaded());
    EXPECT_TRUE(second->isLoaded());
    EXPECT_FALSE(first->Loading.load());
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), first);
    EXPECT_TRUE(bad->Bad.load());
    EXPECT_FALSE(bad->Loading.load());
    EXPECT_EQ(lib->GetCachedImage(2, nullptr, nullptr), nullptr);
}

namespace {

// Holds the decoding thread after it has read a frame's bytes and before it
// decodes them, until the test opens the gate (every wait bounded).
class DecodeGate {
public:
    DecodeGate() {
        // The hook captures this object and runs for each decode while it is installed, so the
        // gate must outlive every such call.
        TKXBaseImages::SetDecodeHook([this](TKXBaseImages*, int) {
            std::unique_lock<std::mutex> l(m_);
            reached_ = true;
            // One condition variable serves both directions: the test waits for reached_ and the
            // decoder for open_. Each side therefore waits with its own predicate.
            cv_.notify_all();
            // Waiting releases the mutex, which lets Open take it. Once open_ is set, later
            // decodes pass straight through.
            cv_.wait_for(l, std::chrono::seconds(10), [this] { return open_; });
        });
    }
    // The order matters. Opening first lets the held thread move on, otherwise the wait for idle
    // would run into the held decode. The hook is removed, and the members it uses are destroyed,
    // only after that wait. This also covers a test that leaves early through a failed assertion.
    ~DecodeGate() {
        Open();
        AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs);
        TKXBaseImages::SetDecodeHook(nullptr);
    }
    bool Reached() {
        std::unique_lock<std::mutex> l(m_);
        // Returns false after ten seconds, so a decode that never starts fails the test instead of
        // hanging it.
        return cv_.wait_for(l, std::chrono::seconds(10), [this] { return reached_; });
    }
    void Open() {
        std::lock_guard<std::mutex> l(m_);
        open_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    // Both are guarded by m_ and never go back to false, so a gate serves for one hold only.
    bool reached_ = false, open_ = false;
};

struct InFlightCase {
    const char* what;
    // Runs on the main thread while the decode of frame 0 is held.
    std::function<void(ImagesFixture&, TKXBaseImages*)> meanwhile;
    int wantWidth; // of frame 0 at the next lookups; 0: the library has no slots
};

void PrintTo(const InFlightCase& c, std::ostream* os) { *os << c.what; }

} // namespace

// The using declaration makes WriteLibrary public, so that the case functions, which are not
// members, can call it on the fixture.
class DecodeInFlight : public ImagesFixture, public ::testing::WithParamInterface<InFlightCase> {
public:
    using ImagesFixture::WriteLibrary;
};

TEST_P(DecodeInFlight, ALatePictureIsDroppedAndTheMainThreadNeverWaits) {
    const InFlightCase& c = GetParam();
    PskBuilder b;
    b.Picture(8, 8).Picture(9, 9);
    WriteLibrary("data/tiles.psk", b);
    TKXBaseImages* lib = Lib("data/tiles.psk");
    TDXTextureSurface* slot = nullptr;
    {
        // Has to exist before the lookup, or the decode could run through before the hook is in
        // place.
        DecodeGate gate;
        slot = lib->GetCachedImage(0, nullptr, nullptr);
        ASSERT_NE(slot, nullptr);
        // From here on the thread holds bytes read from the old file, which is the state each case
        // then disturbs.
        ASSERT_TRUE(gate.Reached());
        auto t0 = std::chrono::steady_clock::now();
        c.meanwhile(*this, lib);
        // The gate holds a decode for up to ten seconds, so a main thread that waited for it would
        // go far past the two seconds allowed.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2)) << "waited for the decode";
        gate.Open();
    }
    DrainDecoder();
    // The slot the decode was for holds no picture of the old frame.
    EXPECT_FALSE(slot->isLoaded());
    EXPECT_EQ(slot->Image.get(), nullptr);
    EXPECT_FALSE(slot->Loading.load());
    TDXTextureSurface* now = nullptr;
    // A lookup starts the decode and the drain lets it finish, so a later turn normally sees the
    // picture. The limit of three turns makes a library that never loads fail.
    for (int i = 0; i < 3 && !(now && now->isLoaded()); ++i) {
        now = lib->GetCachedImage(0, nullptr, nullptr);
        DrainDecoder();
    }
    if (c.wantWidth == 0) {
        EXPECT_EQ(now, nullptr);
        return;
    }
    ASSERT_NE(now, nullptr);
    ASSERT_TRUE(now->isLoaded());
    // The width tells which file the picture came from: 16 for the file written during the decode,
    // 8 for the first one.
    EXPECT_EQ(now->Width, c.wantWidth);
}

// In the case that only frees the slots, the next lookup opens the library again by itself, hence
// a width of 8. An index of -1 clears all frames of the named file.
INSTANTIATE_TEST_SUITE_P(
    Reader, DecodeInFlight,
    ::testing::Values(
        InFlightCase{"invalidated", [](ImagesFixture&, TKXBaseImages* lib) { lib->InvalidateFrame(0); }, 8},
        InFlightCase{"all invalidated", [](ImagesFixture&, TKXBaseImages*) { InvalidateImageFrame("data/tiles.psk", -1); }, 8},
        InFlightCase{"reopened on a new file",
                     [](ImagesFixture& f, TKXBaseImages* lib) {
                         PskBuilder other;
                         other.Picture(16, 4).Picture(9, 9);
                         // The function receives the base type, but each test of this suite runs
                         // on a DecodeInFlight object, so the downcast holds.
                         static_cast<DecodeInFlight&>(f).WriteLibrary("data/tiles.psk", other);
                         lib->Finalize();
                         // A failed assertion leaves only this function, not the test that called
                         // it.
                         ASSERT_TRUE(lib->Initialize());
                     },
                     16},
        InFlightCase{"slots freed", [](ImagesFixture&, TKXBaseImages* lib) { lib->Finalize(); }, 8}),
    [](const ::testing::TestParamInfo<InFlightCase>& i) {
        std::string n = i.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ImagesFixture, WhileADecodeIsQueuedTheLookupReturnsNothing) {
    PskBuilder b;
    b.Picture(8, 8);
    WriteLibrary("data/tiles.psk", b);
    TKXBaseImages* lib = Lib("data/tiles.psk");
    // Opening by hand creates the slots without starting a decode, so the flag can be set before
    // any lookup.
    lib->Initialize();
    TDXTextureSurface* slot = &lib->Frames[0];
    slot->Loading = true; // as if a decode waited on the thread
    // Only the lookup that starts a decode gets the slot; those that come while it is under way
    // get nothing.
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
    slot->Loading = false;
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), slot);
}

TEST_F(ImagesFixture, InlineLibrariesAreChosenByNameFragment) {
    PskBuilder b;
    b.Picture(8, 8);
    struct { const char* name; bool sync; } cases[] = {
        {"data/hum.psk", true},       {"data/mon12.psk", true},   {"data/magic3.psk", true},
        {"data/cbohair.psk", true},   {"data/weapon2.psk", true}, {"data/dnitems.psk", true},
        {"data/gz.psk", true},        {"data/npcface.psk", true}, {"data/chenghao.psk", true},
        {"data/dragon.psk", true},    {"data/stateitem1.psk", true},
        {"data/tiles.psk", false},    {"data/objects3.psk", false}, {"data/prguse.psk", false},
        {"data/wep_ck_l.psk", false}, {"data/effect.psk", false},
    };
    for (auto& c : cases) {
        WriteLibrary(c.name, b);
        TKXBaseImages* lib = Lib(c.name);
        // The flag is read after a lookup, when the library has been opened and the choice made. A
        // number in the name does not prevent a match, as mon12 and magic3 show.
        lib->GetCachedImage(0, nullptr, nullptr);
        EXPECT_EQ(lib->SyncDecode, c.sync) << c.name;
    }
}

TEST_F(ImagesFixture, ReopenedLibraryTakesANewOrdinal) {
    PskBuilder b;
    b.Picture(8, 8);
    WriteLibrary("data/hum.psk", b);
    TKXBaseImages* lib = Lib("data/hum.psk");
    TDXTextureSurface* old = lib->GetCachedImage(0, nullptr, nullptr);
    ASSERT_NE(old, nullptr);
    // Starts of blocks are multiples of 100000, so a larger one means that no key of the new slots
    // can equal a key of the old ones.
    int32_t key = lib->BaseKey;
    lib->Finalize();
    EXPECT_FALSE(lib->Opened);
    // A slot pointer kept from before no longer reads as a decoded frame.
    EXPECT_FALSE(old->isLoaded());
    EXPECT_EQ(old->Image.get(), nullptr);
    EXPECT_EQ(old->Width, 0);
    TDXTextureSurface* s = lib->GetCachedImage(0, nullptr, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(lib->BaseKey, key);
    EXPECT_EQ(s->TextureKey, lib->BaseKey);
    // A decode request for the old slot that was still queued at the reopen
    // leaves it empty.
    lib->LoadImageData(0, lib->FrameOffsets[0], old);
    EXPECT_FALSE(old->isLoaded());
    EXPECT_EQ(old->Image.get(), nullptr);
    // Slots made again on an open library retire the earlier ones too.
    ASSERT_TRUE(s->isLoaded());
    ASSERT_TRUE(lib->InitializeTexture());
    EXPECT_FALSE(s->isLoaded());
    EXPECT_EQ(s->Image.get(), nullptr);
}

TEST_F(ImagesFixture, LibrariesPastTheLastTextureKeyOrdinalGetNoSlots) {
    PskBuilder b;
    b.Picture(8, 8);
    WriteLibrary("data/hum.psk", b);
    // The counter is global to the process, so it is put back at the end for the tests that
    // follow.
    int32_t saved = nPackIdx;
    // The block ends at 2147399999, below the int32 maximum of 2147483647. The next ordinal would
    // end at 2147499999 and overflow.
    nPackIdx = 21473; // 21473 * 100000 + 99999 still fits in an int32
    TKXBaseImages* lib = Lib("data/hum.psk");
    ASSERT_NE(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
    EXPECT_EQ(lib->BaseKey, 21473 * 100000);
    lib->Finalize();
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
    // A second reopening shows that the refusal lasts and that the counter does not come round to
    // a usable ordinal.
    lib->Finalize();
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
    nPackIdx = saved;
}

TEST_F(ImagesFixture, InvalidationClearsSlotsAndTheNextLookupDecodesAgain) {
    PskBuilder b;
    b.Picture(8, 8, 3, 4).Picture(9, 9, 5, 6);
    WriteLibrary("data/hum.psk", b);
    TKXBaseImages* lib = Lib("data/hum.psk");
    TDXTextureSurface* a = lib->GetCachedImage(0, nullptr, nullptr);
    TDXTextureSurface* c = lib->GetCachedImage(1, nullptr, nullptr);
    ASSERT_TRUE(a && c);
    // A reference of its own keeps the picture alive after the slot lets go, so that its count can
    // still be read.
    engine::RefPtr<engine::Image> firstPicture = a->Image;
    int32_t key = a->TextureKey;

    InvalidateImageFrame("data/hum.psk", 0);
    EXPECT_FALSE(a->isLoaded());
    EXPECT_EQ(a->Image.get(), nullptr);
    EXPECT_EQ(a->OffsetX, 0);
    EXPECT_EQ(a->Width, 0);
    EXPECT_EQ(a->TextureKey, key); // kept
    EXPECT_TRUE(c->isLoaded());
    // The cleared picture is released: only this test still holds it.
    EXPECT_EQ(firstPicture->referenceCount(), 1);

    // The same slot is filled again, so a pointer kept across an invalidation becomes valid for
    // drawing once more.
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), a);
    EXPECT_TRUE(a->isLoaded());
    EXPECT_EQ(a->OffsetX, 3);

    // A second decode of a frame that is already decoded keeps its picture.
    engine::Image* current = a->Image.get();
    lib->LoadImageData(0, lib->FrameOffsets[0], a);
    EXPECT_EQ(a->Image.get(), current);
    EXPECT_EQ(current->referenceCount(), 1);

    InvalidateImageFrame("data/hum.psk", -1);
    EXPECT_FALSE(a->isLoaded());
    EXPECT_FALSE(c->isLoaded());
    InvalidateImageFrame("data/hum.psk", 2); // outside: nothing
    InvalidateImageFrame("data/nosuch.psk", 0);
}

TEST_F(ImagesFixture, TwoLibrariesOfOneFileAreRegisteredOnceAndBothHearOfItsFrames) {
    PskBuilder b;
    b.Picture(8, 8);
    WriteLibrary("data/prguse3.psk", b);
    TKXBaseImages* one = Lib("data/prguse3.psk");
    TKXBaseImages* two = Lib("data/prguse3.psk");
    // A library found missing, whose file then appears unannounced.
    TKXBaseImages* missing = Lib("data/mon.psk");
    EXPECT_EQ(missing->GetCachedImage(0, nullptr, nullptr), nullptr);
    WriteLibrary("data/mon.psk", b);
    TDXTextureSurface* s1 = nullptr;
    TDXTextureSurface* s2 = nullptr;
    // While a decode is under way a lookup returns nothing, so the last slot seen is kept over
    // several turns instead of being overwritten with null.
    for (int turn = 0; turn < 3; ++turn) {
        if (TDXTextureSurface* s = one->GetCachedImage(0, nullptr, nullptr)) s1 = s;
        if (TDXTextureSurface* s = two->GetCachedImage(0, nullptr, nullptr)) s2 = s;
    }
    // Asking the two in turn changed no library list: the missing one was
    // not looked for on the disk again.
    EXPECT_EQ(missing->GetCachedImage(0, nullptr, nullptr), nullptr);
    EXPECT_FALSE(missing->Opened);
    EXPECT_EQ(FindImageLib("data/prguse3.psk"), one);
    DrainDecoder();
    // Two different slots show that the libraries share the file but not their frames, so the
    // invalidation by file name has to reach both.
    ASSERT_TRUE(s1 && s2 && s1 != s2);
    InvalidateImageFrame("data/prguse3.psk", 0);
    EXPECT_FALSE(s1->isLoaded());
    EXPECT_FALSE(s2->isLoaded());
    // Removal goes by object and not by file name, so the second library of the same file takes
    // over the lookup.
    UnregisterImageLib(one);
    EXPECT_EQ(FindImageLib("data/prguse3.psk"), two);
    UnregisterImageLib(one); // no longer there: nothing
    EXPECT_EQ(FindImageLib("data/prguse3.psk"), two);
    RegisterImageLib(nullptr);
    // Neither the null pointer nor a library that was never given a file name can be found
    // afterwards.
    TKXBaseImages unnamed;
    RegisterImageLib(&unnamed);
    EXPECT_EQ(FindImageLib(""), nullptr);
}

TEST(ImageHash, MatchesTheMultiplicativeStringHash) {
    EXPECT_EQ(computeStringHash(""), 0);
    // The hash starts at 0, so the first multiplication adds nothing and one character gives just
    // its code.
    EXPECT_EQ(computeStringHash("a"), 97);
    // "a" gives 97; then b has become 63689 * 378551 for the second character.
    EXPECT_EQ(computeStringHash("ab"), int((97u * (63689u * 378551u) + 98u) & 0x7FFFFFFF));
}
