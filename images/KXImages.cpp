#include "images/KXImages.h"

#include <algorithm>
#include <functional>
#include <climits>
#include <unordered_map>

#include "core/SceneManager.h"
#include "frontend/LoadingScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "images/AsyncLoader.h"
#include "images/PskFormat.h"
#include "images/PskFrameDownloader.h"
#include "scene/GameScene.h"

std::atomic<int32_t> nPackIdx{1};

// ---------------------------------------------------------------- File

bool File::fopen(const std::string& path, const char* mode) {
    fclose();
    fp_ = ::fopen(path.c_str(), mode);
    return fp_ != nullptr;
}

void File::fclose() {
    if (fp_) ::fclose(fp_);
    fp_ = nullptr;
}

size_t File::fread(void* buf, size_t size) { return fp_ ? ::fread(buf, 1, size, fp_) : 0; }
size_t File::fwrite(const void* buf, size_t size) { return fp_ ? ::fwrite(buf, 1, size, fp_) : 0; }
bool File::fseek(int64_t offset) { return fp_ && offset >= 0 && ::fseeko(fp_, off_t(offset), SEEK_SET) == 0; }

int64_t File::Position() const { return fp_ ? int64_t(::ftello(fp_)) : -1; }

int64_t File::Size() const {
    if (!fp_) return -1;
    off_t pos = ::ftello(fp_);
    if (::fseeko(fp_, 0, SEEK_END) != 0) return -1;
    off_t end = ::ftello(fp_);
    ::fseeko(fp_, pos, SEEK_SET);
    return int64_t(end);
}

// ---------------------------------------------------------------- registry

namespace {

struct Registry {
    std::mutex mutex;
    // Every library object of a file name, in the order they were first
    // asked (two objects may read one file).
    std::unordered_map<std::string, std::vector<TKXBaseImages*>> map;
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Raised whenever the registry changes, so that a lookup can tell in one
// atomic read that its library is still the one its name leads to.
std::atomic<uint64_t> g_RegistryEpoch{1};

// Raised by every download that ends and every library file written.
std::atomic<uint64_t> g_LibraryFileEpoch{1};

// Changes whenever the registry or a library file changes.
uint64_t LibraryChangeEpoch() {
    return g_RegistryEpoch.load(std::memory_order_acquire) + g_LibraryFileEpoch.load(std::memory_order_acquire);
}

const char* const kSyncDecodeFragments[] = {"hum", "mon", "magic", "hair", "weapon", "items",
                                            "gz", "npc", "chenghao", "dragon", "stateitem"};

int64_t CurrentRunTime() { return g_RunTime; }

// A new tile-sized picture makes the play layer rebuild its tile cache. Runs
// on the decoding thread too: the anchor is atomic.
void NotifyTileDecoded() {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer())
        game->TileCacheX.store(0, std::memory_order_release);
}

} // namespace

void NoteLibraryFileChanged() {
    g_LibraryFileEpoch.fetch_add(1, std::memory_order_acq_rel);
}

void RegisterImageLib(TKXBaseImages* lib) {
    if (!lib || lib->FileName.empty()) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.mutex);
    std::vector<TKXBaseImages*>& libs = r.map[lib->FileName];
    if (std::find(libs.begin(), libs.end(), lib) != libs.end()) return;
    libs.push_back(lib);
    g_RegistryEpoch.fetch_add(1, std::memory_order_acq_rel);
}

void UnregisterImageLib(TKXBaseImages* lib) {
    if (!lib) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.mutex);
    auto it = r.map.find(lib->FileName);
    if (it == r.map.end()) return;
    std::vector<TKXBaseImages*>& libs = it->second;
    auto at = std::find(libs.begin(), libs.end(), lib);
    if (at == libs.end()) return;
    libs.erase(at);
    if (libs.empty()) r.map.erase(it);
    g_RegistryEpoch.fetch_add(1, std::memory_order_acq_rel);
}

TKXBaseImages* FindImageLib(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.mutex);
    auto it = r.map.find(name);
    return it == r.map.end() ? nullptr : it->second.front();
}

void InvalidateImageFrame(const std::string& name, int index) {
    std::vector<TKXBaseImages*> libs;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> g(r.mutex);
        auto it = r.map.find(name);
        if (it != r.map.end()) libs = it->second;
    }
    // The registry lock is released before any library is touched.
    for (TKXBaseImages* lib : libs) lib->InvalidateFrame(index);
}

TKXBaseImages* CreateImages(const std::string& name) {
    auto* lib = new TKXBaseImages;
    lib->FileName = name;
    RegisterImageLib(lib);
    return lib;
}

TKXBaseImages* CreateImagesA(const std::string& name) {
    TKXBaseImages* lib = CreateImages(name);
    lib->Initialize();
    return lib;
}

int computeStringHash(const char* s) {
    uint32_t b = 63689, h = 0;
    for (; s && *s; ++s) {
        h = h * b + uint32_t(uint8_t(*s));
        b *= 378551;
    }
    return int(h & 0x7FFFFFFF);
}

// ---------------------------------------------------------------- library

TKXBaseImages::TKXBaseImages() = default;

TKXBaseImages::~TKXBaseImages() {
    UnregisterImageLib(this);
    AsyncLoader::Forget(this);
    Finalize();
    FrameOffsets.clear();
}

std::string TKXBaseImages::LocalPath() const {
    // The file under "data/" named by the part after the last slash; "" when
    // that name would leave the writable directory.
    std::string base = FileName.substr(FileName.find_last_of('/') + 1);
    return engine::FileUtils::getInstance().writablePathFor("data/" + base);
}

int32_t TKXBaseImages::IndexOffset() const { return psk::ReadI32(Header + psk::kIndexOffsetAt); }

bool TKXBaseImages::Initialize() {
    if (Opened) return false;
    std::string path = LocalPath();
    if (path.empty() || !engine::FileUtils::exists(path)) return false;

    std::lock_guard<std::mutex> g(Lock);
    if (!Stream) {
        Stream = std::make_unique<File>();
        if (!Stream->fopen(path, "rb")) {
            Stream.reset();
            Opened = false;
            return false;
        }
    }
    if (IsPskName()) {
        PskFrameDownloader* d = PskFrameDownloader::GetInstance();
        SeenFileGeneration = d->GetFileGeneration(FileName);
        SeenGeneration = d->GetWriteGeneration(FileName);
        WantedGeneration.store(SeenGeneration, std::memory_order_release);
    }
    Opened = true;
    FreeTexture();
    StreamSize = Stream->Size();
    std::fill(std::begin(Header), std::end(Header), 0);
    Stream->fseek(0);
    Stream->fread(Header, sizeof Header);
    FrameCount = psk::ReadI32(Header + psk::kFrameCountAt);
    if (IndexOffset() == 0) psk::WriteI32(Header + psk::kIndexOffsetAt, psk::kReaderHeaderSize);
    InitializeTexture();
    LoadIndex();
    return true;
}

bool TKXBaseImages::InitializeTexture() {
    FreeTexture(); // an earlier slot array is retired, never freed
    // The frame count and index position come from the file: a library is
    // only given slots when its whole index lies inside the file.
    int64_t indexEnd = int64_t(IndexOffset()) + 4 * int64_t(FrameCount);
    if (!Opened || FrameCount < 1 || FrameCount > psk::kMaxFrameCount || IndexOffset() < 1 ||
        indexEnd > StreamSize)
        return false;
    // Texture keys are ordinal * 100,000 + frame in an int32: past the last
    // ordinal that fits, a library gets no slots rather than a key that wraps
    // onto another library's frames.
    int32_t ordinal = nPackIdx.fetch_add(1);
    if (ordinal < 1 || ordinal > INT32_MAX / psk::kFramesPerKeyBlock - 1) {
        nPackIdx.store(INT32_MAX / psk::kFramesPerKeyBlock);
        engine::log("image library %s: no texture keys left", FileName.c_str());
        return false;
    }
    Frames.reset(new TDXTextureSurface[size_t(FrameCount)]);
    BaseKey = ordinal * psk::kFramesPerKeyBlock;
    for (const char* frag : kSyncDecodeFragments)
        if (FileName.find(frag) != std::string::npos) SyncDecode = true;
    return true;
}

void TKXBaseImages::LoadIndex() {
    FrameOffsets.clear();
    if (!Frames || !Stream) return;
    // An index right behind the 80-byte header is read like any other: its
    // entries name records at or past the index and so read as empty frames.
    int64_t avail = StreamSize - int64_t(IndexOffset());
    int64_t n = avail > 0 ? std::min<int64_t>(FrameCount, avail / 4) : 0;
    std::vector<uint8_t> raw(size_t(n) * 4);
    if (n > 0 && Stream->fseek(IndexOffset())) raw.resize(Stream->fread(raw.data(), raw.size()) / 4 * 4);
    else raw.clear();
    FrameOffsets = psk::ParseIndex(raw.data(), raw.size() / 4, IndexOffset());
    FrameOffsets.resize(size_t(FrameCount), 0);
}

void TKXBaseImages::LoadDxImage(int index, int offset, TDXTextureSurface* slot) {
    if (SyncDecode) {
        LoadImageData(index, offset, slot);
        return;
    }
    slot->Loading.store(true, std::memory_order_release);
    AsyncLoader::GetInstance()->PostLoadDxImage(this, index, offset, slot);
}

namespace {
std::function<void(TKXBaseImages*, int)> g_DecodeHook;
}

void TKXBaseImages::SetDecodeHook(std::function<void(TKXBaseImages*, int)> hook) { g_DecodeHook = std::move(hook); }

bool TKXBaseImages::OwnsSlot(const TDXTextureSurface* slot) const {
    std::less<const TDXTextureSurface*> before;
    return Frames && !before(slot, &Frames[0]) && before(slot, &Frames[0] + FrameCount);
}

void TKXBaseImages::ReopenForNewBytes() {
    int32_t want = WantedGeneration.load(std::memory_order_acquire);
    if (!Stream || want == SeenGeneration) return;
    SeenGeneration = want;
    std::string path = LocalPath();
    if (path.empty() || !Stream->fopen(path, "rb")) Stream.reset();
    else StreamSize = Stream->Size();
}

void TKXBaseImages::LoadImageData(int index, int offset, TDXTextureSurface* slot) {
    if (!slot) return;
    // The frame's bytes are read under Lock, so the stream position and the
    // slot never interleave with a reopen or an invalidation; the picture is
    // decoded outside it, so a main thread that invalidates or reopens never
    // waits for a decode, and it is published only when the slot still
    // stands for the frame those bytes were read for.
    psk::FrameRecordHeader h{};
    std::vector<uint8_t> buf;
    uint32_t epoch = 0;
    auto bad = [slot] {
        slot->Bad.store(true, std::memory_order_release);
        slot->Loading.store(false, std::memory_order_release);
    };
    {
        std::lock_guard<std::mutex> g(Lock);
        // A slot that is already decoded keeps its picture: a second request
        // for the same frame (queued before an invalidation) has nothing to do.
        if (slot->Loaded.load(std::memory_order_acquire)) {
            slot->Loading.store(false, std::memory_order_release);
            return;
        }
        // A request queued before the library was reopened names a slot of
        // the freed array: the frame it stood for belongs to the old file.
        if (!OwnsSlot(slot)) {
            slot->Loading.store(false, std::memory_order_release);
            return;
        }
        epoch = slot->Epoch;
        ReopenForNewBytes();
        slot->Bad.store(false, std::memory_order_relaxed);
        uint8_t rec[psk::kFrameHeaderSize];
        if (!Stream || !Stream->is_open() || offset < psk::kHeaderSize || !Stream->fseek(offset) ||
            Stream->fread(rec, sizeof rec) != sizeof rec)
            return bad();
        h = psk::ParseFrameRecordHeader(rec);
        if (!psk::IsUsableFrameRecord(h)) return bad();
        // The picture must lie inside the file and in front of the index.
        int64_t limit = std::min<int64_t>(StreamSize, IndexOffset());
        if (int64_t(offset) + psk::kFrameHeaderSize + int64_t(h.DataLength) > limit) return bad();
        buf.resize(size_t(h.DataLength));
        if (Stream->fread(buf.data(), buf.size()) != buf.size()) return bad();
    }
    if (g_DecodeHook) g_DecodeHook(this, index);

    // Pictures above 2048 pixels a side are refused, before decoding when
    // the format tells its size in its header.
    engine::RefPtr<engine::Image> img;
    int pw = 0, ph = 0;
    if (!engine::Image::probeSize(buf.data(), buf.size(), pw, ph) || (pw <= psk::kMaxSide && ph <= psk::kMaxSide)) {
        img = engine::Image::create();
        if (!img->initWithImageData(buf.data(), buf.size()) || img->getWidth() > psk::kMaxSide ||
            img->getHeight() > psk::kMaxSide)
            img = nullptr;
    }
    buf = {};

    std::lock_guard<std::mutex> g(Lock);
    // Invalidated, cleared by a reopen or already filled meanwhile: the
    // picture (or the verdict) belongs to a frame the slot no longer stands for.
    if (!OwnsSlot(slot) || slot->Epoch != epoch || slot->Loaded.load(std::memory_order_acquire)) return;
    if (!img) return bad();
    slot->Image = img;
    slot->OffsetX = h.OffsetX;
    slot->OffsetY = h.OffsetY;
    slot->LastUse = engine::nowMs();
    slot->Width = uint16_t(img->getWidth());
    slot->Height = uint16_t(img->getHeight());
    slot->Loading.store(false, std::memory_order_relaxed);
    slot->TextureKey = BaseKey + index;
    slot->Loaded.store(true, std::memory_order_release);
    if ((slot->Width == 96 && slot->Height == 64) || (slot->Width == 48 && slot->Height == 32))
        NotifyTileDecoded();
}

void TKXBaseImages::LoadTextureSurface(int, int, TDXTextureSurface* slot) {
    if (slot && slot->Image && !slot->Image->isEmpty()) {
        slot->Loaded.store(true, std::memory_order_release);
        slot->Loading.store(false, std::memory_order_release);
    }
}

void TKXBaseImages::ClearSlot(TDXTextureSurface& s) {
    ++s.Epoch;
    s.Image.reset();
    s.Loaded.store(false, std::memory_order_release);
    s.Bad.store(false, std::memory_order_release);
    s.Loading.store(false, std::memory_order_release);
    s.OffsetX = s.OffsetY = 0;
    s.Width = s.Height = 0;
    s.LastUse = 0;
}

void TKXBaseImages::FreeTexture() {
    if (Frames) {
        // Callers may still hold slot pointers: the array stays allocated and
        // its slots read as empty.
        for (int32_t i = 0; i < FrameCount; ++i) ClearSlot(Frames[size_t(i)]);
        RetiredFrames.push_back(std::move(Frames));
    }
    LoadedCount = 0;
}

void TKXBaseImages::Finalize() {
    std::lock_guard<std::mutex> g(Lock);
    Opened = false;
    FreeTexture();
    Stream.reset();
}

void TKXBaseImages::InvalidateFrame(int index) {
    std::lock_guard<std::mutex> g(Lock);
    if (!Frames) return;
    if (index < 0) {
        for (int32_t i = 0; i < FrameCount; ++i) ClearSlot(Frames[size_t(i)]);
    } else if (index < FrameCount) {
        ClearSlot(Frames[size_t(index)]);
    }
}

void TKXBaseImages::FreeTextureByTime() {
    if (!Frames) return;
    int64_t now = engine::nowMs();
    std::lock_guard<std::mutex> g(Lock);
    for (int32_t i = 0; i < FrameCount && LoadedCount > 0; ++i) {
        TDXTextureSurface& s = Frames[size_t(i)];
        if (s.isLoaded() && now - s.LastUse > 10000) {
            --LoadedCount;
            ClearSlot(s);
        }
    }
}

void TKXBaseImages::ReopenWhenFileReplaced() {
    if (!Opened || !IsPskName()) return;
    int32_t g = PskFrameDownloader::GetInstance()->GetFileGeneration(FileName);
    if (g == SeenFileGeneration) return;
    // The downloader created or replaced the local file: the header and index
    // read before belong to the old file.
    Finalize();
    Initialize();
}

TDXTextureSurface* TKXBaseImages::GetCachedImage(int index, int* x, int* y) {
    if (!FileName.empty() && RegisteredEpoch != g_RegistryEpoch.load(std::memory_order_acquire)) {
        RegisterImageLib(this);
        RegisteredEpoch = g_RegistryEpoch.load(std::memory_order_acquire);
    }
    if (unsigned(index) >= unsigned(psk::kFramesPerKeyBlock)) return nullptr;

    // While the downloader still fetches the header and index, the local
    // file is not there to open: no file check on every lookup.
    if (!Opened && IsPskName() && PskFrameDownloader::GetInstance()->IsFetching(FileName)) {
        PskFrameDownloader::GetInstance()->EnsureIndex(FileName);
        return nullptr;
    }
    const uint64_t epoch = LibraryChangeEpoch();
    const bool look = MissingEpoch != epoch;
    if (!Opened && !(look && Initialize())) {
        // No file-system look until a download or a library change is noted.
        MissingEpoch = epoch;
        if (IsPskName()) {
            PskFrameDownloader::GetInstance()->EnsureIndex(FileName);
        } else {
            // Any other library is fetched whole by the loading layer.
            LoadingScene* loader = LoadingScene::GetInstance();
            std::string whole = engine::FileUtils::getInstance().writablePathFor(FileName);
            if (look) WholeFileAbsent = !whole.empty() && !engine::FileUtils::exists(whole);
            if (!loader->DownloadBusy && WholeFileAbsent) {
                size_t slash = FileName.find_last_of('/');
                size_t from = slash == std::string::npos ? 0 : slash + 1;
                size_t dot = FileName.find_last_of('.');
                std::string stem = FileName.substr(from, dot == std::string::npos || dot < from ? std::string::npos : dot - from);
                loader->downdaixiaz(stem, 0, "");
            }
        }
        return nullptr;
    }
    if (size_t(index) >= FrameOffsets.size() || index >= FrameCount || !Frames) {
        // A local file too damaged to give slots is fetched again.
        if (!Frames && IsPskName()) PskFrameDownloader::GetInstance()->EnsureIndex(FileName);
        ReopenWhenFileReplaced();
        if (!Opened || size_t(index) >= FrameOffsets.size() || index >= FrameCount || !Frames) return nullptr;
    }
    TDXTextureSurface* slot = &Frames[size_t(index)];
    if (slot->Bad.load(std::memory_order_acquire) || slot->Loading.load(std::memory_order_acquire))
        return nullptr;
    auto answer = [&] {
        if (x && y) {
            *x = slot->OffsetX;
            *y = slot->OffsetY;
        }
        slot->LastUse = CurrentRunTime();
        return slot;
    };
    if (slot->isLoaded()) return answer();

    if (IsPskName()) {
        PskFrameDownloader* d = PskFrameDownloader::GetInstance();
        d->EnsureIndex(FileName);
        if (!d->IsIndexReady(FileName)) return nullptr;
        ReopenWhenFileReplaced();
        if (!Frames || index >= FrameCount || size_t(index) >= FrameOffsets.size()) return nullptr;
        slot = &Frames[size_t(index)];
        if (d->IsEmptyFrame(FileName, index)) {
            slot->Bad.store(true, std::memory_order_release);
            return nullptr;
        }
        if (!d->IsFrameReady(FileName, index)) {
            d->RequestFrame(FileName, index);
            return nullptr;
        }
        // Bytes written since the stream was opened are seen once it is
        // opened again; the thread that decodes the frame does that under
        // Lock before it reads, so the lookup never waits for a decode.
        WantedGeneration.store(d->GetWriteGeneration(FileName), std::memory_order_release);
    }
    LoadDxImage(index, FrameOffsets[size_t(index)], slot);
    // A decode now on the decoding thread fills the slot there: it is not
    // touched here until it reads Loaded.
    if (!SyncDecode) {
        if (x && y) *x = *y = 0;
        return slot;
    }
    return answer();
}
