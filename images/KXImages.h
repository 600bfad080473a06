#pragma once
// One ".psk" image library (TKXBaseImages) with a cache slot per frame
// (TDXTextureSurface), and the process-wide registry from file name to
// library.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"

// A thin owner of one stdio stream.
class File {
public:
    File() = default;
    ~File() { fclose(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool fopen(const std::string& path, const char* mode); // closes any open stream first
    void fclose();
    bool is_open() const { return fp_ != nullptr; }
    size_t fread(void* buf, size_t size);
    size_t fwrite(const void* buf, size_t size);
    bool fseek(int64_t offset);
    int64_t Size() const;      // file size; position kept
    int64_t Position() const;
    FILE* stream() const { return fp_; }

private:
    FILE* fp_ = nullptr;
};

// One cached frame, owned by its library. Loaded, Bad and Loading are
// written by the decoding thread and read by the main thread: the rest of
// the slot is filled before Loaded is set (release) and read after it has
// been seen set (acquire).
struct TDXTextureSurface {
    int16_t OffsetX = 0;
    int16_t OffsetY = 0;
    std::atomic<bool> Loaded{false};
    std::atomic<bool> Bad{false};
    engine::RefPtr<engine::Image> Image;
    int64_t LastUse = 0;
    std::atomic<bool> Loading{false};
    uint16_t Width = 0;
    uint16_t Height = 0;
    int32_t TextureKey = 0;
    int16_t AtlasRow = 0;
    // Raised each time the slot is cleared (under the library's Lock): a
    // decode started before a clear is not published into the slot.
    uint32_t Epoch = 0;
    // Where the play scene's atlas holding this picture placed it, while
    // that atlas's stamp is AtlasStamp (main thread only; 0: nowhere).
    uint32_t AtlasStamp = 0;
    uint16_t AtlasX = 0, AtlasY = 0, AtlasW = 0, AtlasH = 0;

    bool isLoaded() const { return Loaded.load(std::memory_order_acquire); }
};

class TKXBaseImages final {
public:
    TKXBaseImages();
    ~TKXBaseImages();
    TKXBaseImages(const TKXBaseImages&) = delete;
    TKXBaseImages& operator=(const TKXBaseImages&) = delete;

    virtual bool Initialize();
    virtual void FreeTexture();
    virtual void Finalize();
    virtual bool InitializeTexture();
    virtual void LoadDxImage(int index, int offset, TDXTextureSurface* slot);
    virtual void LoadImageData(int index, int offset, TDXTextureSurface* slot);
    virtual void LoadTextureSurface(int index, int offset, TDXTextureSurface* slot);
    virtual void FreeTextureByTime();
    // The frame's slot, or null while the library, its index or the frame is
    // missing or being fetched, or when the frame is bad. A returned slot is
    // drawable only once its Loaded flag is set. x and y (both or neither)
    // receive the draw offsets.
    virtual TDXTextureSurface* GetCachedImage(int index, int* x, int* y);

    void LoadIndex();
    void InvalidateFrame(int index);

    // Runs after a frame's bytes were read and Lock released, right before
    // the picture is decoded (on the thread that decodes). Tests pause a
    // decode there; set it only while no decode runs.
    static void SetDecodeHook(std::function<void(TKXBaseImages*, int index)> hook);

    std::vector<int32_t> FrameOffsets;
    bool Opened = false;
    bool SyncDecode = false;
    std::string FileName;
    std::unique_ptr<File> Stream;
    std::unique_ptr<TDXTextureSurface[]> Frames;
    int32_t LoadedCount = 0;
    int32_t FrameCount = 0;
    int32_t BaseKey = 0;
    uint8_t Header[72] = {};
    int32_t SeenGeneration = 0; // under Lock
    std::mutex Lock;
    // The write generation the next decode must see (set by lookups).
    std::atomic<int32_t> WantedGeneration{0};

    // The downloader's file generation for which the header and index were
    // last read: a local file created or replaced since is read afresh.
    int32_t SeenFileGeneration = 0;
    // The registry change count at which this library last recorded itself.
    uint64_t RegisteredEpoch = 0;
    // The library-file change count at which the file was found missing (0
    // none): lookups do not look for it again until a change is noted.
    uint64_t MissingEpoch = 0;
    bool WholeFileAbsent = false; // at that count; a library fetched whole

    int32_t IndexOffset() const;
    int64_t StreamSize = 0;

private:
    std::string LocalPath() const;
    bool IsPskName() const { return FileName.find(".psk") != std::string::npos; }
    void ReopenWhenFileReplaced();
    // Opens the stream again when the downloader wrote since (Lock held).
    void ReopenForNewBytes();
    void ClearSlot(TDXTextureSurface& s);
    // Whether the slot lies in the current slot array (held under Lock).
    bool OwnsSlot(const TDXTextureSurface* slot) const;
    // Slot arrays of earlier openings: pointers handed out stay valid.
    std::vector<std::unique_ptr<TDXTextureSurface[]>> RetiredFrames;
};

// The ordinal the next library takes when its slots are created.
extern std::atomic<int32_t> nPackIdx;

TKXBaseImages* CreateImages(const std::string& name);
TKXBaseImages* CreateImagesA(const std::string& name);

// A library file was downloaded, created or replaced: libraries found
// missing look for their files again at their next lookup.
void NoteLibraryFileChanged();

void RegisterImageLib(TKXBaseImages* lib);
void UnregisterImageLib(TKXBaseImages* lib);
TKXBaseImages* FindImageLib(const std::string& name);
void InvalidateImageFrame(const std::string& name, int index);

int computeStringHash(const char* s);
