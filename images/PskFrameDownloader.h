#pragma once
// Fetches image libraries from the library server while they are used: the
// 80-byte header, then the index, then only the frames somebody asks to draw,
// in runs of neighbouring frames, with HTTP Range requests. The bytes land in
// a sparse local copy of the ".psk" file with a ".parts" bit file beside it.
//
// Frame bytes and ".parts" bits are written by a writer thread, in the
// order the replies came, so that arriving frames never make the main thread
// wait for the disk; a frame counts as ready once its bytes are written.
//
// Locks: StateLock guards the libraries and the request count; EventLock the
// ready events; ListenerLock the listeners; WriteLock the writer's queue;
// FileLock the library files while one is written. StateLock is taken before
// EventLock and before FileLock; the writer holds FileLock only while it
// writes and takes StateLock only after releasing it; ListenerLock is never
// held with another, and listener callbacks run with no lock held.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
struct HttpResponse;
} // namespace engine

class PskFrameDownloader {
public:
    enum LibStatus { LibNew = 0, LibFetchHeader = 1, LibFetchIndex = 2, LibReady = 3, LibFailed = 4 };
    enum ReadyMask { FrameReadyMapLibs = 1, FrameReadyItemLibs = 2 };

    static constexpr int kMaxInFlight = 10;
    static constexpr int kMaxRunFrames = 32;
    static constexpr int64_t kMaxRunBytes = 0x80000;
    static constexpr int kConnectTimeoutS = 30;
    static constexpr int kReadTimeoutS = 180;
    // A failed header, index or frame request is sent again no sooner than
    // this, doubling while it keeps failing, up to the cap.
    static constexpr int64_t kRetryFirstMs = 1000;
    static constexpr int64_t kRetryMaxMs = 60000;

    // When a failed request may be sent again.
    struct Backoff {
        int64_t At = 0;    // wall-clock ms; not before
        int64_t Delay = 0; // the last wait, 0 after a success
        void Failed(int64_t now);
        bool Waiting(int64_t now) const { return now < At; }
    };

    struct LibState {
        int32_t Status = LibNew;
        uint8_t Header[72] = {};
        std::vector<uint8_t> RawHeader;
        std::vector<int32_t> FrameOffsets;
        std::vector<uint8_t> ReadyBits;
        std::string Name, LocalPath, PartsPath, RemoteUrl;
        std::set<int> Queued;
        bool HeaderInFlight = false;
        bool IndexInFlight = false;
        std::set<int> InFlightFrames;
        int64_t IndexEnd = 0;
        int32_t FailCount = 0;
        int32_t WriteGeneration = 0;
        // Raised when the local file is created or replaced as a whole: a
        // reader that read its header and index before must read them again.
        int32_t FileGeneration = 0;
        // Whether the ".parts" file is on disk (kept in step with every write).
        bool HasPartsFile = false;
        // Header and index requests (and starting the library over once it
        // failed); frames whose run failed, by frame.
        Backoff HeaderRetry;
        std::map<int, Backoff> FrameRetry;

        int32_t FrameCount() const;
        int32_t IndexOffset() const;
    };

    struct ReadyEvent {
        std::string LibName;
        int32_t Frame = -1;
    };

    // One completed request as the HTTP client reports it.
    struct Reply {
        std::string Tag;
        bool Succeeded = false;
        int Status = 0;
        std::vector<uint8_t> Body;
    };

    static PskFrameDownloader* GetInstance();

    // ---- asked by the image-library reader (main thread)
    void EnsureIndex(const std::string& name);
    bool IsIndexReady(const std::string& name);
    bool IsEmptyFrame(const std::string& name, int frame);
    bool IsFrameReady(const std::string& name, int frame);
    int32_t GetWriteGeneration(const std::string& name);
    int32_t GetFileGeneration(const std::string& name);
    void RequestFrame(const std::string& name, int frame);
    bool IsCompleteFile(const std::string& name);
    // The header or index of a library met before is still being fetched (or
    // waits for its next try): its local file cannot be opened yet.
    bool IsFetching(const std::string& name);
    LibState* Find(const std::string& name);

    // ---- replies and notifications
    // Completion of every request sent by SendRange (main thread).
    void OnHttp(engine::HttpClient* client, engine::HttpResponse* response);
    // The same with the response taken apart; a null reply stands for a
    // request that produced no response at all. A frame run's body is taken
    // (moved to the writer).
    void HandleReply(Reply* reply);
    // Once per rendered frame on the main thread: drops the reader's copies of
    // frames that arrived and tells the listeners which kind of library changed.
    void Update();
    void AddFrameReadyListener(void* owner, std::function<void(int)> callback);
    void RemoveFrameReadyListener(void* owner);
    void NotifyIndexOrFrameReady(const std::string& name, int frame);

    // The library server's base address from the server-list configuration.
    static const std::string& GetWebUrl();

    int32_t InFlightCount();
    // Waits (at most timeoutMs) until the writer has written and published
    // every reply handed to it. True when nothing is left.
    bool WaitForWrites(int timeoutMs);
    // Forgets every library, queued event and request count. The writable
    // directory and the server address are read again for libraries met later.
    void Reset();

private:
    PskFrameDownloader() = default;

    // One write for the writer thread, for the library file of one
    // generation: a frame run's bytes at Offset; the ready bits (Bytes, to
    // Path); or the sparse file (Bytes = header then index, the index at
    // Offset, the file IndexEnd long) with its empty bits at PartsPath.
    struct WriteJob {
        enum class Kind { Frames, Parts, Sparse };
        Kind What = Kind::Frames;
        std::string Name, Path, PartsPath;
        int32_t Generation = 0;
        uint64_t Epoch = 0;
        int64_t Offset = 0, IndexEnd = 0;
        size_t HeaderLen = 0, PartsLen = 0;
        std::vector<uint8_t> Bytes;
        int First = -1, Last = -1;
    };

    LibState& GetOrCreate(const std::string& name);
    bool TryOpenExisting(LibState& lib);
    void LoadPartsBits(LibState& lib);
    void PumpQueue();
    void StartHeader(LibState& lib);
    void StartIndex(LibState& lib);
    void StartFrame(LibState& lib, int frame);
    void SendRange(LibState& lib, int64_t first, int64_t last, const std::string& tag);
    bool GetFrameReady(const LibState& lib, int frame) const;
    int64_t FrameEnd(const LibState& lib, int frame) const;
    std::string BuildLocalPath(const std::string& name) const;
    std::string BuildRemoteUrl(const std::string& name) const;

    void HandleFailure(LibState& lib, const std::string& kind, int first, int last);
    // Status LibFailed; the library is started over no sooner than its back-off allows.
    void FailLibrary(LibState& lib);
    void BackOffFrames(LibState& lib, int first, int last);
    bool FrameWaiting(const LibState& lib, int frame, int64_t now) const;
    void ClearFrameRangeInFlight(LibState& lib, int first, int last);
    void RequeueFrameRange(LibState& lib, int first, int last);
    void SetFrameReady(LibState& lib, int frame);
    void SavePartsBits(LibState& lib);
    static bool WriteLocalBytes(const std::string& path, int64_t offset, const uint8_t* data, size_t length);
    // Hands the sparse local file to the writer; the library becomes ready
    // once it is written (StateLock held).
    void CreateSparseFile(LibState& lib, const uint8_t* index, size_t indexLen);
    static bool WriteSparseFile(const WriteJob& job);
    // The writer made the sparse file (StateLock held).
    void SparseWritten(LibState& lib, const WriteJob& job, bool ok, bool partsOk);
    bool WriteWholeLibraryFile(LibState& lib, const std::vector<uint8_t>& body);

    void PostWrite(WriteJob job);
    void WriterLoop();
    void RunWrite(WriteJob& job);
    // Publishes a written run (StateLock held).
    void FramesWritten(LibState& lib, const WriteJob& job, bool ok);
    // The local file of `lib` was created or replaced (StateLock held).
    void FileReplaced(LibState& lib);

    std::mutex StateLock;
    std::map<std::string, LibState> Libs;
    int32_t InFlight = 0;
    // Raised by Reset: writes handed over before it are dropped.
    uint64_t Epoch = 0;

    std::mutex WriteLock;
    std::condition_variable WriteWake, WriteIdle;
    std::deque<WriteJob> WriteQueue;
    bool Writing = false, WriterStarted = false;
    std::mutex FileLock;
    // FileGeneration of each library as the writer must see it (FileLock).
    std::map<std::string, int32_t> FileGenerations;
    uint64_t FileEpoch = 0; // Epoch as the writer must see it (FileLock)

    std::mutex ListenerLock;
    std::map<void*, std::function<void(int)>> Listeners;
    std::mutex EventLock;
    std::vector<ReadyEvent> ReadyEvents;
};

// Percent-escapes a library name for a URL path (letters, digits, "-._~"
// and "/" are kept).
std::string EscapeUrlPath(const std::string& name);
