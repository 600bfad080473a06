// Frame downloader: per-library state, the reader's questions, and how
// requests are formed and limited.
#include "images/PskFrameDownloader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/ServerList.h"
#include "engine/core/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "images/PskFormat.h"

// Both numbers are decoded from the kept header bytes at each call, so they are 0 until Header is
// filled.
int32_t PskFrameDownloader::LibState::FrameCount() const { return psk::ReadI32(Header + psk::kFrameCountAt); }
int32_t PskFrameDownloader::LibState::IndexOffset() const { return psk::ReadI32(Header + psk::kIndexOffsetAt); }

// Successive failures wait 1000, 2000, 4000 ms and so on; after 32000 the doubled 64000 is cut to
// 60000.
void PskFrameDownloader::Backoff::Failed(int64_t now) {
    Delay = Delay > 0 ? std::min(Delay * 2, kRetryMaxMs) : kRetryFirstMs;
    At = now + Delay;
}

bool PskFrameDownloader::FrameWaiting(const LibState& lib, int f, int64_t now) const {
    if (lib.FrameRetry.empty()) return false;
    auto it = lib.FrameRetry.find(f);
    return it != lib.FrameRetry.end() && it->second.Waiting(now);
}

// The object is never deleted, so a callback that comes while the program is shutting down still
// finds it.
PskFrameDownloader* PskFrameDownloader::GetInstance() {
    static PskFrameDownloader* instance = new PskFrameDownloader;
    return instance;
}

const std::string& PskFrameDownloader::GetWebUrl() { return WebUrl; }

// "a b.psk" becomes "a%20b.psk". The loop variable is unsigned so that bytes above 127 give a
// valid index into the hex digits.
std::string EscapeUrlPath(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string PskFrameDownloader::BuildLocalPath(const std::string& name) const {
    // "" when the name would leave the writable directory; such a library is
    // never written or requested.
    return engine::FileUtils::getInstance().writablePathFor(name);
}

// Returns "" while no server address is known or when the name is refused as a relative path;
// callers take an empty address as "cannot be requested".
std::string PskFrameDownloader::BuildRemoteUrl(const std::string& name) const {
    std::string base = GetWebUrl();
    if (base.empty() || !engine::FileUtils::isSafeRelativePath(name)) return std::string();
    std::string url = base;
    if (url.back() != '/' && name.front() != '/') url += '/';
    return url + EscapeUrlPath(name);
}

// StateLock must be held. The paths are set once, on first meeting, and the returned reference
// stays valid while other libraries are added, because map nodes do not move.
PskFrameDownloader::LibState& PskFrameDownloader::GetOrCreate(const std::string& name) {
    auto it = Libs.find(name);
    if (it != Libs.end()) return it->second;
    LibState& lib = Libs[name];
    lib.Name = name;
    lib.LocalPath = BuildLocalPath(name);
    lib.PartsPath = lib.LocalPath.empty() ? std::string() : lib.LocalPath + ".parts";
    lib.RemoteUrl = BuildRemoteUrl(name);
    return lib;
}

// Header must be filled first, since the wanted size comes from its frame count. When the bit file
// is empty or unreadable, ReadyBits is left as it was and the caller supplies clear bits.
void PskFrameDownloader::LoadPartsBits(LibState& lib) {
    lib.HasPartsFile = !lib.PartsPath.empty() && engine::FileUtils::exists(lib.PartsPath);
    if (!lib.HasPartsFile) return;
    // A bit file longer than its library needs is cut to size.
    size_t want = psk::PartsBytesFor(lib.FrameCount());
    auto data = engine::FileUtils::getInstance().readFile(lib.PartsPath, want + 4096);
    if (data && !data->empty()) {
        if (data->size() > want) data->resize(want);
        lib.ReadyBits = std::move(*data);
    }
}

// Adopts a local file if its header is acceptable and its whole index is on disk. Until those
// checks have passed nothing in lib is changed, so after a false result the caller can go on to
// fetch from the server.
bool PskFrameDownloader::TryOpenExisting(LibState& lib) {
    if (lib.LocalPath.empty() || !engine::FileUtils::exists(lib.LocalPath)) return false;
    FILE* fp = std::fopen(lib.LocalPath.c_str(), "rb");
    if (!fp) return false;
    bool ok = false;
    // A loop that runs once: each break leads to the single fclose below.
    do {
        uint8_t head[psk::kHeaderSize] = {};
        size_t got = std::fread(head, 1, sizeof head, fp);
        psk::HeaderNumbers h;
        if (!psk::ParseDownloadHeader(head, got, h)) break;
        int64_t size = engine::FileUtils::getFileSize(lib.LocalPath);
        if (size < int64_t(h.IndexOffset) + 4 || size < h.IndexEnd()) break;
        std::vector<uint8_t> raw(size_t(h.FrameCount) * 4);
        if (fseeko(fp, off_t(h.IndexOffset), SEEK_SET) != 0 || std::fread(raw.data(), 1, raw.size(), fp) != raw.size())
            break;
        // The first 72 bytes go to Header and all 80 to RawHeader. This comes before
        // LoadPartsBits, which reads the frame count from Header.
        std::copy(head, head + sizeof lib.Header, lib.Header);
        lib.IndexEnd = h.IndexEnd();
        lib.RawHeader.assign(head, head + psk::kHeaderSize);
        lib.FrameOffsets = psk::ParseIndex(raw.data(), size_t(h.FrameCount), h.IndexOffset);
        lib.ReadyBits.clear();
        LoadPartsBits(lib);
        size_t bytes = psk::PartsBytesFor(h.FrameCount);
        // A ".parts" file marks a partial copy, so without usable bits no frame counts as present.
        // With no such file the copy is taken as complete and all bits are set.
        if (lib.HasPartsFile || size < lib.IndexEnd) {
            if (lib.ReadyBits.empty()) lib.ReadyBits.assign(bytes, 0);
        } else {
            lib.ReadyBits.assign(bytes, 0xFF);
        }
        lib.Status = LibReady;
        lib.HeaderRetry = {};
        lib.FrameRetry.clear();
        ok = true;
    } while (false);
    std::fclose(fp);
    return ok;
}

// Starts a library on first use, and on later calls gives requests whose wait has passed another
// chance to go out. A usable local file is preferred to a download.
void PskFrameDownloader::EnsureIndex(const std::string& name) {
    if (name.empty() || GetWebUrl().empty()) return;
    std::lock_guard<std::mutex> g(StateLock);
    LibState& lib = GetOrCreate(name);
    if (lib.Status == LibFetchHeader || lib.Status == LibFetchIndex || lib.Status == LibReady) {
        // A local file adopted before the server address was known has no
        // address yet: it takes the current one before anything is sent.
        if (lib.RemoteUrl.empty()) lib.RemoteUrl = BuildRemoteUrl(name);
        PumpQueue();
        return;
    }
    // A library that failed is started over only when its back-off allows.
    if (lib.Status == LibFailed && lib.HeaderRetry.Waiting(engine::nowMs())) return;
    lib.RemoteUrl = BuildRemoteUrl(name);
    // This failure sets no back-off, so the next call tries again at once.
    if (lib.RemoteUrl.empty() || lib.LocalPath.empty()) {
        lib.Status = LibFailed;
        return;
    }
    if (TryOpenExisting(lib)) return;
    // A new round: its failures count, and its waits grow, from the start.
    lib.FailCount = 0;
    lib.HeaderRetry = {};
    lib.HeaderInFlight = lib.IndexInFlight = false;
    lib.Status = LibFetchHeader;
    PumpQueue();
}

// A library not met before is tried from disk in a separate state, which joins Libs only if the
// file could be opened. A miss therefore leaves no entry behind. The adopted state has no server
// address yet; EnsureIndex fills it in.
bool PskFrameDownloader::IsIndexReady(const std::string& name) {
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    if (it != Libs.end()) return it->second.Status == LibReady;
    LibState fresh;
    fresh.Name = name;
    fresh.LocalPath = BuildLocalPath(name);
    fresh.PartsPath = fresh.LocalPath.empty() ? std::string() : fresh.LocalPath + ".parts";
    if (!TryOpenExisting(fresh)) return false;
    Libs.emplace(name, std::move(fresh));
    return true;
}

// False while the index is unknown, so a frame is not taken for empty too early. Once the index is
// there, frame numbers outside it count as empty.
bool PskFrameDownloader::IsEmptyFrame(const std::string& name, int f) {
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    if (it == Libs.end() || it->second.Status != LibReady) return false;
    const LibState& lib = it->second;
    if (f < 0 || size_t(f) >= lib.FrameOffsets.size()) return true;
    return lib.FrameOffsets[size_t(f)] < 1;
}

// Ready means "nothing to wait for", not "there is a picture": negative numbers, frames outside
// the index and empty entries are ready too. Without a ".parts" file every frame is.
bool PskFrameDownloader::GetFrameReady(const LibState& lib, int f) const {
    if (f < 0) return true;
    if (!lib.HasPartsFile) return true;
    if (size_t(f) >= lib.FrameOffsets.size() || lib.FrameOffsets[size_t(f)] < 1) return true;
    return psk::PartsBit(lib.ReadyBits, f);
}

// For a library not met before only the ".parts" file is looked for, so the answer is true even
// when there is no library file at all.
bool PskFrameDownloader::IsFrameReady(const std::string& name, int f) {
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    if (it == Libs.end()) {
        std::string parts = BuildLocalPath(name);
        return parts.empty() || !engine::FileUtils::exists(parts + ".parts");
    }
    if (it->second.Status != LibReady) return false;
    return GetFrameReady(it->second, f);
}

bool PskFrameDownloader::IsFetching(const std::string& name) {
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    return it != Libs.end() && (it->second.Status == LibFetchHeader || it->second.Status == LibFetchIndex ||
                                it->second.Status == LibFailed);
}

bool PskFrameDownloader::IsCompleteFile(const std::string& name) {
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    if (it == Libs.end() || it->second.Status != LibReady) return false;
    const LibState& lib = it->second;
    if (!lib.HasPartsFile) return true;
    // Empty entries are skipped: they have no bytes to fetch, so a clear bit there does not make
    // the file incomplete.
    for (size_t f = 0; f < lib.FrameOffsets.size(); ++f)
        if (lib.FrameOffsets[f] >= 1 && !psk::PartsBit(lib.ReadyBits, int(f))) return false;
    return true;
}

// The lock covers only the lookup. The pointer stays valid when libraries are added, but not after
// Reset.
PskFrameDownloader::LibState* PskFrameDownloader::Find(const std::string& name) {
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    return it == Libs.end() ? nullptr : &it->second;
}

// An unknown library gives 0, the same value a newly created one starts with.
int32_t PskFrameDownloader::GetWriteGeneration(const std::string& name) {
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    return it == Libs.end() ? 0 : it->second.WriteGeneration;
}

int32_t PskFrameDownloader::GetFileGeneration(const std::string& name) {
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    return it == Libs.end() ? 0 : it->second.FileGeneration;
}

int32_t PskFrameDownloader::InFlightCount() {
    std::lock_guard<std::mutex> g(StateLock);
    return InFlight;
}

void PskFrameDownloader::Reset() {
    // Waits before taking StateLock, because the writer needs that lock to publish what it has
    // written. Writes still pending after five seconds are caught by the new epoch below.
    WaitForWrites(5000);
    {
        std::lock_guard<std::mutex> g(StateLock);
        Libs.clear();
        InFlight = 0;
        ++Epoch; // writes handed over before are dropped
        {
            std::lock_guard<std::mutex> f(FileLock);
            FileEpoch = Epoch;
            FileGenerations.clear();
        }
        std::lock_guard<std::mutex> e(EventLock);
        ReadyEvents.clear();
    }
    // The block above has ended, so StateLock is already released when ListenerLock is taken.
    std::lock_guard<std::mutex> l(ListenerLock);
    Listeners.clear();
}

// A request made before the index is ready is dropped, not remembered, so the caller has to ask
// again later.
void PskFrameDownloader::RequestFrame(const std::string& name, int f) {
    if (name.empty() || GetWebUrl().empty() || f < 0 || f >= psk::kFramesPerKeyBlock) return;
    std::lock_guard<std::mutex> g(StateLock);
    auto it = Libs.find(name);
    if (it == Libs.end() || it->second.Status != LibReady) return;
    LibState& lib = it->second;
    if (size_t(f) >= lib.FrameOffsets.size() || lib.FrameOffsets[size_t(f)] < 1 || psk::PartsBit(lib.ReadyBits, f))
        return;
    // Queued holds only frames waiting to be sent: one asked for while its
    // run is out (or being written), or asked again, changes nothing.
    if (lib.InFlightFrames.count(f) || !lib.Queued.insert(f).second) return;
    PumpQueue();
}

int64_t PskFrameDownloader::FrameEnd(const LibState& lib, int f) const {
    return psk::FrameEnd(lib.FrameOffsets, f, lib.IndexOffset());
}

// Fills the free request slots; StateLock must be held. Libraries are served in name order and
// each one's queued frames from the lowest number up, so earlier names get the slots first when
// all ten are in demand.
void PskFrameDownloader::PumpQueue() {
    const int64_t now = engine::nowMs();
    for (auto& [name, lib] : Libs) {
        if (InFlight > kMaxInFlight - 1) return;
        bool headerWaits = lib.HeaderRetry.Waiting(now);
        if (lib.Status == LibFetchHeader && !lib.HeaderInFlight && !headerWaits) {
            StartHeader(lib);
            if (InFlight > kMaxInFlight - 1) return;
        }
        if (lib.Status == LibFetchIndex && !lib.IndexInFlight && !headerWaits) {
            StartIndex(lib);
            if (InFlight > kMaxInFlight - 1) return;
            // StartIndex may have failed the library instead of sending, and its frames can't be
            // fetched before the index is in.
            if (lib.Status != LibReady) continue;
        }
        if (lib.Status != LibReady) continue;
        while (InFlight <= kMaxInFlight - 1) {
            int pick = -1;
            bool found = false;
            for (int f : lib.Queued) {
                // Frames that are passed over stay in Queued, so one that is backing off is picked
                // by a later pump once its wait is over.
                if (GetFrameReady(lib, f) || lib.InFlightFrames.count(f) || FrameWaiting(lib, f, now)) continue;
                pick = f;
                found = true;
                break;
            }
            if (!found || pick < 0) break;
            int before = InFlight;
            StartFrame(lib, pick);
            // StartFrame can return without sending. Leaving the loop then prevents the same frame
            // from being picked for ever; the remaining frames wait for the next pump.
            if (InFlight == before) break;
        }
    }
}

void PskFrameDownloader::StartHeader(LibState& lib) {
    if (lib.HeaderInFlight || InFlight > kMaxInFlight - 1) return;
    lib.HeaderInFlight = true;
    SendRange(lib, 0, psk::kHeaderSize - 1, "pskframe|" + lib.Name + "|header");
}

// Header and IndexEnd must be set before this is called. Three frames with the index at 900 give
// IndexEnd 912 and a request for bytes 900-911.
void PskFrameDownloader::StartIndex(LibState& lib) {
    if (lib.IndexInFlight || InFlight > kMaxInFlight - 1) return;
    if (lib.FrameCount() <= 0) {
        FailLibrary(lib);
        return;
    }
    lib.IndexInFlight = true;
    SendRange(lib, lib.IndexOffset(), lib.IndexEnd - 1, "pskframe|" + lib.Name + "|index");
}

// Requests frame f together with the frames that directly follow it in the file, whether or not
// those were asked for. With offsets {80, 500, 0, 900} and the index at 1200, asking for frame 0
// sends one request for bytes 80-1199 and covers frames 0, 1 and 3.
void PskFrameDownloader::StartFrame(LibState& lib, int f) {
    const auto& offs = lib.FrameOffsets;
    if (f < 0 || lib.InFlightFrames.count(f) || InFlight > kMaxInFlight - 1 || size_t(f) >= offs.size() ||
        offs[size_t(f)] < 1)
        return;
    int64_t start = offs[size_t(f)];
    int64_t end = FrameEnd(lib, f);
    // There are no bytes to ask for, so the frame is marked ready rather than left in the queue.
    if (lib.IndexOffset() <= start || end <= start) {
        lib.Queued.erase(f);
        SetFrameReady(lib, f);
        return;
    }
    int last = f, count = 1;
    for (size_t j = size_t(f) + 1; j < offs.size(); ++j) {
        if (offs[j] <= 0) continue;
        // A neighbour that is present, already requested or backing off ends the run, so its bytes
        // are not fetched again.
        if (GetFrameReady(lib, int(j)) || lib.InFlightFrames.count(int(j)) ||
            FrameWaiting(lib, int(j), engine::nowMs()))
            break;
        // The next frame must start exactly where the run ends; the reply is then one unbroken
        // piece for a single place in the file.
        if (offs[j] != end) break;
        if (count >= kMaxRunFrames) break;
        int64_t e = FrameEnd(lib, int(j));
        // The byte limit is tested only when a neighbour is added, so a single frame larger than
        // 0x80000 bytes is still requested, alone.
        if (e <= offs[j] || e - start > kMaxRunBytes) break;
        end = e;
        last = int(j);
        ++count;
    }
    // Every non-empty frame of the run is marked before sending, so later requests and pumps don't
    // ask for it a second time.
    for (int k = f; k <= last; ++k) {
        if (offs[size_t(k)] < 1) continue;
        lib.InFlightFrames.insert(k);
        lib.Queued.erase(k);
    }
    // For frames 0 to 3 of a library "a.psk" the tag is "pskframe|a.psk|frame|0|3".
    SendRange(lib, start, end - 1,
              "pskframe|" + lib.Name + "|frame|" + std::to_string(f) + "|" + std::to_string(last));
}

// Both ends are inclusive, as in an HTTP Range header, which is why callers pass their exclusive
// end minus one.
void PskFrameDownloader::SendRange(LibState& lib, int64_t first, int64_t last, const std::string& tag) {
    char range[96];
    std::snprintf(range, sizeof range, "Range: bytes=%lld-%lld", (long long)first, (long long)last);
    engine::HttpClient* http = engine::HttpClient::getInstance();
    http->setTimeoutForConnect(kConnectTimeoutS);
    http->setTimeoutForRead(kReadTimeoutS);
    engine::HttpRequest req;
    req.url = lib.RemoteUrl;
    req.tag = tag;
    req.headers.push_back(range);
    // The callback captures nothing and goes through the single instance, so no reference to lib
    // is left dangling if Reset clears the libraries while the request is out.
    req.callback = [](engine::HttpClient* client, engine::HttpResponse* response) {
        PskFrameDownloader::GetInstance()->OnHttp(client, response);
    };
    // Counted before the request is handed over, with StateLock held; PumpQueue also compares this
    // count to see whether StartFrame really sent something.
    ++InFlight;
    http->send(std::move(req));
}
