// Frame downloader: replies, the local sparse file, the ".parts" file and
// the ready notifications.
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "core/TextSplit.h"
#include "engine/core/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "images/KXImages.h"
#include "images/PskFormat.h"
#include "images/PskFrameDownloader.h"

namespace {

// Reply tags read pskframe|name|kind, where kind is "header", "index" or "frame|first|last".
// HandleReply cuts them at the bars, so a library name must not contain one.
const char kTagPrefix[] = "pskframe|";

std::string DirectoryOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

} // namespace

// Both ends are inclusive. The set is ordered, so the walk starts at the first stored frame not
// below first and costs only the frames really in it; erase returns the next element, which is why
// the loop has no step of its own.
void PskFrameDownloader::ClearFrameRangeInFlight(LibState& lib, int first, int last) {
    for (auto it = lib.InFlightFrames.lower_bound(first); it != lib.InFlightFrames.end() && *it <= last;)
        it = lib.InFlightFrames.erase(it);
}

// Puts back only frames that can still be fetched: inside the index, with an offset of at least 1,
// and not yet ready. The counter is 64 bits wide so that stepping past the largest int cannot
// overflow.
void PskFrameDownloader::RequeueFrameRange(LibState& lib, int first, int last) {
    for (int64_t k = first; k <= last; ++k) {
        if (k < 0 || size_t(k) >= lib.FrameOffsets.size()) continue;
        if (lib.FrameOffsets[size_t(k)] >= 1 && !GetFrameReady(lib, int(k))) lib.Queued.insert(int(k));
    }
}

// A negative frame sets no bit, but the bits are still posted for writing.
void PskFrameDownloader::SetFrameReady(LibState& lib, int f) {
    if (f >= 0) psk::SetPartsBit(lib.ReadyBits, f);
    SavePartsBits(lib);
}

// The job carries a copy of the bits, so the writer thread needs no StateLock while it writes.
// Generation and epoch tie the copy to the file it describes; RunWrite drops it once either has
// changed.
void PskFrameDownloader::SavePartsBits(LibState& lib) {
    if (lib.ReadyBits.empty() || lib.PartsPath.empty()) return;
    WriteJob job;
    job.What = WriteJob::Kind::Parts;
    job.Name = lib.Name;
    job.Path = lib.PartsPath;
    job.Generation = lib.FileGeneration;
    job.Epoch = Epoch;
    job.Bytes = lib.ReadyBits;
    PostWrite(std::move(job));
}

// Called with StateLock and FileLock held. Raising the generation in both the library and
// FileGenerations makes every job posted for the old file stale, so late frame bytes cannot land
// in the new one.
void PskFrameDownloader::FileReplaced(LibState& lib) {
    ++lib.WriteGeneration;
    ++lib.FileGeneration;
    FileGenerations[lib.Name] = lib.FileGeneration; // FileLock is held
    NoteLibraryFileChanged();
}

void PskFrameDownloader::PostWrite(WriteJob job) {
    {
        std::lock_guard<std::mutex> g(WriteLock);
        // Bits still waiting to be written are replaced by the newer copy.
        const bool parts = job.What == WriteJob::Kind::Parts;
        // Only the last job is compared. With Parts, Frames queued, a new Parts job goes behind
        // the Frames job instead of merging with the first, so bits never overtake bytes posted
        // before them.
        if (parts && !WriteQueue.empty() && WriteQueue.back().What == WriteJob::Kind::Parts &&
            WriteQueue.back().Name == job.Name &&
            WriteQueue.back().Generation == job.Generation && WriteQueue.back().Epoch == job.Epoch) {
            WriteQueue.back().Bytes = std::move(job.Bytes);
            return;
        }
        WriteQueue.push_back(std::move(job));
        // The thread starts with the first job and serves all later ones. It is detached, uses
        // this object and never returns, so the downloader has to live as long as the process uses
        // the thread.
        if (!WriterStarted) {
            WriterStarted = true;
            std::thread([this] { WriterLoop(); }).detach();
        }
    }
    WriteWake.notify_one();
}

// A single thread takes jobs in the order they were posted. WriteLock is free while RunWrite
// works, so posting a job does not wait for the disk.
void PskFrameDownloader::WriterLoop() {
    for (;;) {
        WriteJob job;
        {
            std::unique_lock<std::mutex> g(WriteLock);
            WriteWake.wait(g, [this] { return !WriteQueue.empty(); });
            job = std::move(WriteQueue.front());
            WriteQueue.pop_front();
            // Set under the same lock as the pop; otherwise WaitForWrites could see an empty queue
            // while the last job is still being written.
            Writing = true;
        }
        RunWrite(job);
        {
            std::lock_guard<std::mutex> g(WriteLock);
            Writing = false;
        }
        WriteIdle.notify_all();
    }
}

// Works in two steps: the disk under FileLock, then the library's state under StateLock. FileLock
// is released before StateLock is taken, because HandleReply takes them in the other order through
// WriteWholeLibraryFile and holding both here could deadlock.
void PskFrameDownloader::RunWrite(WriteJob& job) {
    bool ok = false, current = false, partsOk = false;
    {
        // Only into the file the job was made for: a library file created or
        // replaced since (or a reset) makes the job stale.
        std::lock_guard<std::mutex> f(FileLock);
        auto it = FileGenerations.find(job.Name);
        // A library without an entry counts as generation 0. The epoch is compared with FileEpoch,
        // the copy read under FileLock, since Epoch itself is read under StateLock.
        current = job.Epoch == FileEpoch && (it == FileGenerations.end() ? 0 : it->second) == job.Generation;
        if (current) {
            switch (job.What) {
            case WriteJob::Kind::Parts:
                ok = engine::FileUtils::writeDataToFile(job.Bytes.data(), job.Bytes.size(), job.Path);
                break;
            case WriteJob::Kind::Frames:
                ok = WriteLocalBytes(job.Path, job.Offset, job.Bytes.data(), job.Bytes.size());
                break;
            case WriteJob::Kind::Sparse: {
                // The generation goes up even when the write fails, because opening the file may
                // already have emptied it. A job of generation 4 leaves 5 here, and SparseWritten
                // later brings the library to the same 5.
                ok = WriteSparseFile(job);
                // Whatever was written before belongs to the old file.
                FileGenerations[job.Name] = job.Generation + 1;
                // The new file holds no frames yet, so its bits start as zeros; bits left from an
                // older file would mark missing frames as present.
                std::vector<uint8_t> none(job.PartsLen, 0);
                partsOk = ok && !job.PartsPath.empty() &&
                          engine::FileUtils::writeDataToFile(none.data(), none.size(), job.PartsPath);
                break;
            }
            }
        }
    }
    // Frees the bytes before waiting for StateLock; the steps below need only the job's numbers
    // and names.
    job.Bytes = {};
    std::lock_guard<std::mutex> g(StateLock);
    if (job.Epoch != Epoch) return;
    // Looked up again by name, since the library may have gone while StateLock was not held.
    auto it = Libs.find(job.Name);
    if (it == Libs.end()) return;
    LibState& lib = it->second;
    switch (job.What) {
    case WriteJob::Kind::Parts:
        if (ok && lib.FileGeneration == job.Generation) lib.HasPartsFile = true;
        return;
    case WriteJob::Kind::Sparse:
        if (current && lib.FileGeneration == job.Generation) SparseWritten(lib, job, ok, partsOk);
        return;
    case WriteJob::Kind::Frames:
        // A stale run was not written. Its frames only lose their in-flight mark; they become
        // neither ready nor failed.
        if (!current || lib.FileGeneration != job.Generation) {
            ClearFrameRangeInFlight(lib, job.First, job.Last);
            return;
        }
        FramesWritten(lib, job, ok);
        return;
    }
}

// Runs on the writer thread with StateLock held and completes what CreateSparseFile began. The
// library becomes ready only here, once header and index are on disk.
void PskFrameDownloader::SparseWritten(LibState& lib, const WriteJob& job, bool ok, bool partsOk) {
    // Done before the status and result are looked at: the file on disk has changed in either
    // case, and jobs posted from now on must carry its new generation.
    lib.FileGeneration = job.Generation + 1;
    ++lib.WriteGeneration;
    NoteLibraryFileChanged();
    lib.IndexInFlight = false;
    if (lib.Status != LibFetchIndex) return;
    if (!ok) return FailLibrary(lib);
    lib.ReadyBits.assign(job.PartsLen, 0);
    lib.HasPartsFile = partsOk;
    lib.Status = LibReady;
    lib.HeaderRetry = {};
    lib.FrameRetry.clear();
    // Frame -1 announces the index, not a single frame.
    NotifyIndexOrFrameReady(lib.Name, -1);
}

// Runs with StateLock held. Frames become ready only here, after their bytes are written, so a
// reader that checks the bits does not meet a gap in the file.
void PskFrameDownloader::FramesWritten(LibState& lib, const WriteJob& job, bool ok) {
    ClearFrameRangeInFlight(lib, job.First, job.Last);
    if (!ok) {
        // Not counted as a failure of the server, but not written again at
        // once either.
        BackOffFrames(lib, job.First, job.Last);
        RequeueFrameRange(lib, job.First, job.Last);
        return;
    }
    const auto& offs = lib.FrameOffsets;
    for (int k = job.First; k <= job.Last; ++k) {
        // A run may span frames with an offset below 1; they have no bytes of their own and are
        // never marked ready.
        if (k < 0 || size_t(k) >= offs.size() || offs[size_t(k)] < 1) continue;
        lib.Queued.erase(k);
        if (!lib.FrameRetry.empty()) lib.FrameRetry.erase(k);
        psk::SetPartsBit(lib.ReadyBits, k);
        NotifyIndexOrFrameReady(lib.Name, k);
    }
    // One save for the whole run. It is posted after the bytes were written, so the ".parts" file
    // does not run ahead of the library file.
    SavePartsBits(lib);
    ++lib.WriteGeneration;
}

// Returns false when the time runs out. Do not call it with StateLock held: RunWrite needs that
// lock to finish a job, so the wait could only time out.
bool PskFrameDownloader::WaitForWrites(int timeoutMs) {
    std::unique_lock<std::mutex> g(WriteLock);
    return WriteIdle.wait_for(g, std::chrono::milliseconds(timeoutMs),
                              [this] { return WriteQueue.empty() && !Writing; });
}

bool PskFrameDownloader::WriteLocalBytes(const std::string& path, int64_t offset, const uint8_t* data,
                                         size_t length) {
    if (!data || length == 0 || path.empty() || offset < 0) return false;
    // "r+b" keeps what the file already holds but fails when it is missing; only then does "w+b"
    // create it. Opening with "w+b" first would wipe the frames written earlier.
    FILE* fp = std::fopen(path.c_str(), "r+b");
    if (!fp) fp = std::fopen(path.c_str(), "w+b");
    if (!fp) return false;
    if (fseeko(fp, off_t(offset), SEEK_SET) != 0) {
        std::fclose(fp);
        return false;
    }
    size_t put = std::fwrite(data, 1, length, fp);
    bool ok = std::fflush(fp) == 0 && put == length;
    // fclose stands first so that the file is closed after a short write too, and an error that
    // shows only on closing still counts.
    return std::fclose(fp) == 0 && ok;
}

// Only posts the work; the status stays LibFetchIndex until SparseWritten runs. The index bytes
// are copied into the job because the reply that owns them ends before the writer gets there.
void PskFrameDownloader::CreateSparseFile(LibState& lib, const uint8_t* index, size_t indexLen) {
    if (lib.LocalPath.empty() || lib.RawHeader.empty()) return FailLibrary(lib);
    // Not asked for again while the writer makes the file.
    lib.IndexInFlight = true;
    WriteJob job;
    job.What = WriteJob::Kind::Sparse;
    job.Name = lib.Name;
    job.Path = lib.LocalPath;
    job.PartsPath = lib.PartsPath;
    job.Generation = lib.FileGeneration;
    job.Epoch = Epoch;
    job.Offset = lib.IndexOffset();
    job.IndexEnd = lib.IndexEnd;
    job.HeaderLen = lib.RawHeader.size();
    job.PartsLen = psk::PartsBytesFor(lib.FrameCount());
    // Header and index travel in one buffer; HeaderLen tells WriteSparseFile where to cut it.
    job.Bytes = lib.RawHeader;
    job.Bytes.insert(job.Bytes.end(), index, index + indexLen);
    PostWrite(std::move(job));
}

// Runs on the writer thread under FileLock. Any older file is emptied, then header and index are
// written; frames come later, each at its own offset through WriteLocalBytes.
bool PskFrameDownloader::WriteSparseFile(const WriteJob& job) {
    std::string dir = DirectoryOf(job.Path);
    if (!dir.empty()) engine::FileUtils::createDirectory(dir);
    FILE* fp = std::fopen(job.Path.c_str(), "wb");
    if (!fp) return false;
    const uint8_t* header = job.Bytes.data();
    const uint8_t* index = header + job.HeaderLen;
    const size_t indexLen = job.Bytes.size() - job.HeaderLen;
    // The header is flushed before ftruncate, which works on the descriptor and knows nothing of
    // stdio's buffer. The file then reaches to IndexEnd, and any gap between header and index
    // reads as zeros.
    bool ok = std::fwrite(header, 1, job.HeaderLen, fp) == job.HeaderLen && std::fflush(fp) == 0 &&
              ftruncate(fileno(fp), off_t(job.IndexEnd)) == 0 && fseeko(fp, off_t(job.Offset), SEEK_SET) == 0 &&
              std::fwrite(index, 1, indexLen, fp) == indexLen && std::fflush(fp) == 0;
    return std::fclose(fp) == 0 && ok;
}

// Used when a server answers a request for a part with the whole file. The caller holds StateLock;
// false means the caller should count a failure.
bool PskFrameDownloader::WriteWholeLibraryFile(LibState& lib, const std::vector<uint8_t>& body) {
    // The body replaces the local copy only when it is a usable library: a
    // header the downloader accepts and the whole index inside the body.
    psk::HeaderNumbers h;
    if (lib.LocalPath.empty() || !psk::ParseDownloadHeader(body.data(), body.size(), h) ||
        int64_t(body.size()) < h.IndexEnd())
        return false;
    std::lock_guard<std::mutex> f(FileLock);
    std::string dir = DirectoryOf(lib.LocalPath);
    if (!dir.empty()) engine::FileUtils::createDirectory(dir);
    // Written to a temporary file and renamed into place, so a partial
    // download stays intact until the new file is complete.
    if (!engine::FileUtils::writeDataToFile(body.data(), body.size(), lib.LocalPath)) return false;
    // The old bits describe the replaced file. They go before FileReplaced, all under FileLock, so
    // a Parts job of the old generation cannot bring them back.
    engine::FileUtils::removeFile(lib.PartsPath);
    FileReplaced(lib);
    lib.HasPartsFile = false;
    lib.Queued.clear();
    lib.InFlightFrames.clear();
    if (!TryOpenExisting(lib)) return false;
    NotifyIndexOrFrameReady(lib.Name, -1);
    return true;
}

void PskFrameDownloader::FailLibrary(LibState& lib) {
    lib.Status = LibFailed;
    lib.HeaderRetry.Failed(engine::nowMs());
}

// Notes the failure time for each real frame of the range. The first failure creates the frame's
// retry entry; FramesWritten removes it after success.
void PskFrameDownloader::BackOffFrames(LibState& lib, int first, int last) {
    int64_t now = engine::nowMs();
    for (int64_t k = first; k <= last; ++k) {
        if (k < 0 || size_t(k) >= lib.FrameOffsets.size() || lib.FrameOffsets[size_t(k)] < 1) continue;
        lib.FrameRetry[int(k)].Failed(now);
    }
}

// FailCount is shared by all requests of the library. Starting from 0, two failed header replies
// only set a retry, and the third makes the library LibFailed. Frames are queued again up to the
// 11th failure; from the 12th they only back off.
void PskFrameDownloader::HandleFailure(LibState& lib, const std::string& kind, int first, int last) {
    ++lib.FailCount;
    if (kind == "header" || kind == "index") {
        if (lib.FailCount >= 3) FailLibrary(lib);
        else {
            lib.Status = kind == "header" ? LibFetchHeader : LibFetchIndex;
            lib.HeaderRetry.Failed(engine::nowMs());
        }
    } else if (first >= 0) {
        BackOffFrames(lib, first, last);
        if (lib.FailCount <= 11) RequeueFrameRange(lib, first, last);
    }
}

// The body is moved, not copied, so the response is left without its data. A missing response
// still goes on, because HandleReply has to lower InFlight for it.
void PskFrameDownloader::OnHttp(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return HandleReply(nullptr);
    Reply r;
    r.Tag = response->request.tag;
    r.Succeeded = response->succeed;
    r.Status = int(response->responseCode);
    r.Body = std::move(response->data);
    HandleReply(&r);
}

// Holds StateLock throughout. Every way out passes through PumpQueue, since each reply, even a
// useless one, frees a request slot.
void PskFrameDownloader::HandleReply(Reply* reply) {
    std::lock_guard<std::mutex> g(StateLock);
    if (InFlight > 0) --InFlight;
    if (!reply) return PumpQueue();

    const std::string& tag = reply->Tag;
    // sizeof counts the closing zero, so the prefix is 9 characters long. In
    // "pskframe|data/items.psk|frame|12|15" the next bar is at 23, which gives the name
    // "data/items.psk" and the kind "frame|12|15".
    const size_t prefix = sizeof kTagPrefix - 1;
    if (tag.compare(0, prefix, kTagPrefix) != 0) return PumpQueue();
    size_t bar = tag.find('|', prefix);
    if (bar == std::string::npos) return PumpQueue();
    std::string name = tag.substr(prefix, bar - prefix);
    std::string kind = tag.substr(bar + 1);
    auto it = Libs.find(name);
    if (it == Libs.end()) return PumpQueue();
    LibState& lib = it->second;

    int first = -1, last = -1;
    // In-flight marks are lifted before the reply is judged, so a failed request can be made
    // again. "frame|12|15" gives 12 to 15, "frame|12" just 12, and a negative first frame makes
    // the reply be ignored below.
    if (kind == "index") {
        lib.IndexInFlight = false;
    } else if (kind == "header") {
        lib.HeaderInFlight = false;
    } else if (kind.compare(0, 6, "frame|") == 0) {
        first = LeadingInt(kind.substr(6));
        size_t next = kind.find('|', 6);
        last = next == std::string::npos ? first : LeadingInt(kind.substr(next + 1));
        if (last < first) last = first;
        if (first < 0) first = last = -1;
        else ClearFrameRangeInFlight(lib, first, last);
    }
    bool isFrame = first >= 0;
    if (kind != "index" && kind != "header" && !isFrame) return PumpQueue();

    std::vector<uint8_t>& body = reply->Body;
    const size_t n = body.size();
    // The HTTP client stops bodies above its cap; this one refuses what a
    // file offset cannot hold.
    bool good = reply->Succeeded && n > 0 && n <= size_t(INT32_MAX) && (reply->Status == 200 || reply->Status == 206);
    if (!good) {
        HandleFailure(lib, kind, first, last);
        return PumpQueue();
    }

    if (kind == "header") {
        // A late reply for a library that has moved on is dropped.
        if (lib.Status != LibFetchHeader) return PumpQueue();
        // A 200 means the server sent the file from its start, so a long enough body is tried as
        // the complete library.
        if (reply->Status == 200 && n >= 641) {
            if (!WriteWholeLibraryFile(lib, body)) HandleFailure(lib, kind, -1, -1);
        } else if (n <= 51) {
            FailLibrary(lib);
        } else {
            // A body may be shorter than the header; clearing first keeps bytes of an earlier
            // reply out of the part it does not fill.
            std::fill(std::begin(lib.Header), std::end(lib.Header), 0);
            std::copy(body.begin(), body.begin() + std::min<size_t>(n, sizeof lib.Header), lib.Header);
            psk::HeaderNumbers h;
            if (!psk::ParseDownloadHeader(lib.Header, sizeof lib.Header, h)) {
                FailLibrary(lib);
            } else {
                lib.RawHeader.assign(psk::kHeaderSize, 0);
                std::copy(body.begin(), body.begin() + std::min<size_t>(n, psk::kHeaderSize), lib.RawHeader.begin());
                lib.IndexEnd = h.IndexEnd();
                lib.Status = LibFetchIndex;
            }
        }
    } else if (kind == "index") {
        if (lib.Status != LibFetchIndex) return PumpQueue();
        const int64_t N = lib.FrameCount();
        // Index entries take 4 bytes. With 100 frames, 399 bytes fail the library and 400 are
        // enough; a 200 reply with more than 800 is taken for the whole file. Extra bytes of any
        // other reply are ignored.
        if (reply->Status == 200 && int64_t(n) > 8 * N) {
            if (!WriteWholeLibraryFile(lib, body)) HandleFailure(lib, kind, -1, -1);
        } else if (N < 1 || int64_t(n) < 4 * N || lib.RawHeader.empty()) {
            FailLibrary(lib);
        } else {
            lib.FrameOffsets = psk::ParseIndex(body.data(), size_t(N), lib.IndexOffset());
            lib.Queued.clear();
            lib.InFlightFrames.clear();
            CreateSparseFile(lib, body.data(), size_t(N) * 4);
        }
    } else {
        const auto& offs = lib.FrameOffsets;
        // Both frames are checked against the index before offs is read, as the numbers come from
        // the tag and the index may have changed since the request.
        if (lib.Status != LibReady || size_t(first) >= offs.size() || size_t(last) >= offs.size() ||
            offs[size_t(first)] < 1)
            return PumpQueue();
        int64_t start = offs[size_t(first)];
        int64_t span = FrameEnd(lib, last) - start;
        // For a span of 1000 bytes, a 200 reply with 2001 or more is tried as the whole file,
        // exactly 1000 is accepted as the run, and anything else is a failure.
        if (reply->Status == 200 && span >= 1 && int64_t(n) > 2 * span) {
            if (!WriteWholeLibraryFile(lib, body)) HandleFailure(lib, kind, first, last);
        } else if (span < 1 || int64_t(n) != span) {
            // A reply of the wrong length counts as a failure, so that a
            // server that never sends the right bytes is not asked forever.
            HandleFailure(lib, kind, first, last);
        } else {
            // The writer thread writes the run; its frames stay in flight
            // (not asked for again, not ready) until their bytes are on disk.
            for (int k = first; k <= last; ++k)
                if (offs[size_t(k)] >= 1) lib.InFlightFrames.insert(k);
            // What is not set here, so this counts on WriteJob starting out as Kind::Frames.
            WriteJob job;
            job.Name = name;
            job.Path = lib.LocalPath;
            job.Generation = lib.FileGeneration;
            job.Epoch = Epoch;
            job.Offset = start;
            job.Bytes = std::move(reply->Body);
            job.First = first;
            job.Last = last;
            PostWrite(std::move(job));
        }
    }
    PumpQueue();
}

// Only stores the event, so it can be called from the writer thread and under StateLock; Update
// hands it on later.
void PskFrameDownloader::NotifyIndexOrFrameReady(const std::string& name, int frame) {
    std::lock_guard<std::mutex> g(EventLock);
    ReadyEvents.push_back({name, frame});
}

// One callback per owner: adding again replaces the earlier one. A null owner or an empty callback
// is ignored.
void PskFrameDownloader::AddFrameReadyListener(void* owner, std::function<void(int)> callback) {
    if (!owner || !callback) return;
    std::lock_guard<std::mutex> g(ListenerLock);
    Listeners[owner] = std::move(callback);
}

void PskFrameDownloader::RemoveFrameReadyListener(void* owner) {
    if (!owner) return;
    std::lock_guard<std::mutex> g(ListenerLock);
    Listeners.erase(owner);
}

// Gathers all waiting events into one mask and calls each listener once, however many frames
// arrived. The mask is 0 when none of the libraries belongs to the map or item group, and
// listeners are called even then.
void PskFrameDownloader::Update() {
    std::vector<ReadyEvent> events;
    {
        std::lock_guard<std::mutex> g(EventLock);
        events.swap(ReadyEvents);
    }
    if (events.empty()) return;
    int mask = 0;
    for (const ReadyEvent& e : events) {
        InvalidateImageFrame(e.LibName, e.Frame);
        const std::string& n = e.LibName;
        if (n.find("tiles") != std::string::npos || n.find("objects") != std::string::npos ||
            n.find("smtiles") != std::string::npos)
            mask |= FrameReadyMapLibs;
        else if (n == "data/items.psk" || n == "data/stateitem.psk")
            mask |= FrameReadyItemLibs;
    }
    std::vector<std::function<void(int)>> callbacks;
    {
        std::lock_guard<std::mutex> g(ListenerLock);
        // The callbacks are copied and run without ListenerLock, so a listener may add or remove
        // listeners from inside its call. Such a change counts from the next Update.
        for (auto& [owner, cb] : Listeners) callbacks.push_back(cb);
    }
    for (auto& cb : callbacks) cb(mask);
}
