#include "engine/render/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SaidOnce.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

bool g_realMetrics = false;

std::map<std::string, std::string>& aliases() {
    static auto* m = new std::map<std::string, std::string>(); // process lifetime
    return *m;
}

std::string defaultCjkFont() {
    if (const char* e = std::getenv("HALCYRA_CJK_FONT"); e && *e) return e;
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

std::string baseName(const std::string& p) {
    size_t s = p.find_last_of('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == '\r'; }

// Pages held by every TrueType atlas, and their bytes with the renderer's
// copies.
size_t& liveAtlasPages() {
    static size_t pages = 0;
    return pages;
}
size_t& liveAtlasBytes() {
    static size_t bytes = 0;
    return bytes;
}
// A page's coverage (a byte a pixel) and the renderer's RGBA copy of it.
size_t pageCost(int side) { return size_t(side) * size_t(side) * (1 + 4); }

// A font file's bytes for the faces read from it. A file outside the
// writable directory (the client's own and the system's fonts, which
// nothing rewrites while the client runs) stays on disk: its faces read
// what they need through the descriptor, into FreeType's own tables and
// caches, so the file costs the process neither a copy nor the pages of a
// mapping (a mapping read at scattered places brings in the pages around
// each place too: about 3.4 MB of a 5 MB CJK font for the login screen's
// letters). Others are read whole, since they may be rewritten.
class FontFile {
public:
    static std::shared_ptr<const FontFile> open(const std::string& path) {
        std::shared_ptr<FontFile> f(new FontFile());
        const std::string& writable = FileUtils::getInstance().getWritablePath();
        const bool ours = writable.empty() || path.compare(0, writable.size(), writable) != 0;
        if (int fd = ours ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1; fd >= 0) {
            struct stat st {};
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= INT32_MAX) {
                f->fd_ = fd;
                f->size_ = size_t(st.st_size);
            } else {
                ::close(fd);
            }
        }
        if (f->fd_ < 0) {
            f->copy_ = FileUtils::getInstance().getDataFromFile(path);
            f->size_ = f->copy_.size();
        }
        return f->size_ && f->size_ <= size_t(INT32_MAX) ? f : nullptr;
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A stream over the file's bytes for as long as the file lives; null
    // when SDL cannot make one. Each stream keeps its own position.
    SDL_RWops* stream() const {
        if (fd_ < 0) return SDL_RWFromConstMem(copy_.data(), int(copy_.size()));
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = const_cast<FontFile*>(this);
        rw->hidden.unknown.data2 = new int64_t(0);
        rw->size = [](SDL_RWops* r) -> Sint64 { return Sint64(self(r).size_); };
        rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
            if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) return -1;
            const int64_t base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? pos(r) : int64_t(self(r).size_);
            const int64_t to = base + offset;
            if (to < 0) return SDL_SetError("seek before the start of a font file");
            return pos(r) = to;
        };
        rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t {
            if (size == 0 || count == 0) return 0;
            const FontFile& f = self(r);
            const int64_t at = pos(r);
            if (at >= int64_t(f.size_)) return 0;
            const size_t want = std::min(size * count, f.size_ - size_t(at)) / size * size;
            size_t got = 0;
            while (got < want) {
                const ssize_t n = ::pread(f.fd_, static_cast<char*>(out) + got, want - got, off_t(at) + off_t(got));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += size_t(n);
            }
            pos(r) = at + int64_t(got);
            return got / size;
        };
        rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
        rw->close = [](SDL_RWops* r) -> int {
            delete static_cast<int64_t*>(r->hidden.unknown.data2);
            SDL_FreeRW(r);
            return 0;
        };
        return rw;
    }
    // What the file takes of the heap (nothing when read through its descriptor).
    size_t heapBytes() const { return copy_.size(); }

private:
    FontFile() = default;
    static const FontFile& self(SDL_RWops* r) { return *static_cast<const FontFile*>(r->hidden.unknown.data1); }
    static int64_t& pos(SDL_RWops* r) { return *static_cast<int64_t*>(r->hidden.unknown.data2); }
    int fd_ = -1;
    std::vector<uint8_t> copy_;
    size_t size_ = 0;
};

uint64_t& useClock() {
    static uint64_t clock = 0;
    return clock;
}
// The time that drawing and layout stamp pages with: read once per label
// laid out or drawn.
int64_t& stampMs() {
    static int64_t ms = 0;
    return ms;
}

} // namespace

namespace detail {

// A glyph page, when a glyph of it was last asked for, when it was last
// drawn or asked for, and the labels whose letters use it.
struct GlyphPage {
    RefPtr<Texture2D> texture;
    uint64_t used = 0;
    int64_t shownMs = 0;
    std::unordered_set<Label*> holders;

    // Every label that holds the page lets go of it.
    void takeBack() {
        if (holders.empty()) return;
        // Only the atlas holds the texture: no letter uses the page.
        const bool inUse = texture->referenceCount() > 1;
        std::unordered_set<Label*> labels;
        labels.swap(holders);
        for (Label* l : labels) l->glyphPageTakenBack(this, inUse);
    }
};

} // namespace detail

namespace {

using detail::GlyphPage;

// Glyphs of one TrueType face at one size and outline width, rasterised on
// demand into pages of 128, then 256, then 512 pixels square. The pages of all
// atlases together stay within Label::GLYPH_PAGE_BUDGET: a new page first
// frees the pages, least recently used first, that only their atlas holds
// (no label shows them), then those that no label has drawn and no layout
// has asked for lately, taken back from the labels that hold them (labels
// kept hidden); their glyphs are rasterised again when asked for.
class FontAtlas {
    struct KeyView {
        const std::string& path;
        int size, outline;
    };
    struct Key {
        std::string path;
        int size, outline;
        KeyView view() const { return {path, size, outline}; }
    };
    static bool less(const KeyView& a, const KeyView& b) {
        if (a.size != b.size) return a.size < b.size;
        if (a.outline != b.outline) return a.outline < b.outline;
        return a.path < b.path;
    }
    friend bool operator<(const Key& a, const Key& b) { return less(a.view(), b.view()); }
    friend bool operator<(const Key& a, const KeyView& b) { return less(a.view(), b); }
    friend bool operator<(const KeyView& a, const Key& b) { return less(a, b.view()); }
    using Cache = std::map<Key, std::unique_ptr<FontAtlas>, std::less<>>;
    static Cache& cache() {
        static auto* atlases = new Cache(); // process lifetime
        return *atlases;
    }

public:
    struct Entry {
        bool found = false;
        float advance = 0;
        Rect rect, source;
        Texture2D* texture = nullptr;
        GlyphPage* page = nullptr;
    };

    static FontAtlas* get(const std::string& path, int size, int outline) {
        // Looked up for every label laid out: found without building a key.
        auto it = cache().find(KeyView{path, size, outline});
        if (it != cache().end()) return it->second.get();
        auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
        if (!atlas->open(path, size, outline)) atlas.reset();
        FontAtlas* raw = atlas.get();
        cache()[Key{path, size, outline}] = std::move(atlas);
        return raw;
    }

    float lineHeight() const { return lineHeight_; }

    // The entry stays valid until the next call of glyph() on any atlas.
    const Entry& glyph(char32_t c) {
        auto it = glyphs_.find(c);
        if (it != glyphs_.end()) {
            Entry& e = it->second;
            if (!e.page || e.page == current_ || liveAtlasBytes() + pageCost(PAGE) <= Label::GLYPH_PAGE_BUDGET) {
                if (e.page) {
                    e.page->used = ++useClock();
                    e.page->shownMs = stampMs();
                }
                return e;
            }
            // At the budget a glyph asked for from an older page is copied
            // into the current one, so that labels laid out from now on
            // leave the older pages to those that still show them (and the
            // pages go with them) instead of holding every page of the face.
            const Entry old = e;
            const RefPtr<Texture2D> from = old.page->texture; // its pixels, while they are copied
            glyphs_.erase(it);
            Entry moved = old;
            const int x = int(old.source.origin.x), y = int(old.source.origin.y);
            const int pitch = from->getPixelsWide();
            const uint8_t* coverage = from->getCoverage();
            moving() = old.page; // stays the atlas's while the glyph is copied
            const bool placed = coverage && place(coverage + size_t(y) * size_t(pitch) + size_t(x), pitch,
                                                  int(old.source.size.width), int(old.source.size.height), moved);
            moving() = nullptr;
            if (!placed) {
                moved = old; // kept where it was
                moved.page->used = ++useClock();
                moved.page->shownMs = stampMs();
            }
            return glyphs_[c] = moved;
        }
        Entry e;
        int minx, maxx, miny, maxy, adv;
        if (select() && TTF_GlyphIsProvided32(face_->font, Uint32(c)) &&
            TTF_GlyphMetrics32(face_->font, Uint32(c), &minx, &maxx, &miny, &maxy, &adv) == 0) {
            e.found = true;
            e.advance = float(adv);
            if (!isBlank(c)) rasterise(c, e);
        }
        if (!e.page) {
            // Texts can ask for every code point: what has no page of its
            // own (blanks, glyphs the face lacks) is kept in a bounded number.
            if (bare_ >= MAX_BARE) {
                std::erase_if(glyphs_, [](const auto& kv) { return kv.second.page == nullptr; });
                bare_ = 0;
            }
            ++bare_;
        }
        return glyphs_[c] = e;
    }

private:
    bool open(const std::string& path, int size, int outline) {
        static bool ttfReady = TTF_WasInit() || TTF_Init() == 0;
        if (!ttfReady) return false;
        file_ = fontFile(path);
        if (!file_) return false;
        face_ = sharedFace(path, *file_, size);
        size_ = size;
        outline_ = outline;
        if (!select()) return false;
        lineHeight_ = float(TTF_FontLineSkip(face_->font));
        return true;
    }

    // One TrueType face per font file, shared by the atlases of all its
    // sizes and outline widths (each open face costs FreeType's tables and
    // caches): an atlas sets its size and outline on the face before it
    // asks for glyphs, which changes them only when another atlas asked last.
    struct SharedFace {
        TTF_Font* font = nullptr;
        int size = 0, outline = 0;
    };
    static SharedFace* sharedFace(const std::string& path, const FontFile& file, int size) {
        static auto* faces = new std::map<std::string, SharedFace>(); // process lifetime
        auto it = faces->find(path);
        if (it != faces->end()) return &it->second;
        SDL_RWops* rw = file.stream();
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!font) return nullptr;
        SharedFace& face = (*faces)[path];
        face = SharedFace{font, size, 0};
        return &face;
    }
    // Sets this atlas's size and outline on the face; false when it cannot.
    bool select() {
        if (!face_) return false;
        if (face_->size != size_) {
            if (TTF_SetFontSize(face_->font, size_) != 0) return false;
            face_->size = size_;
        }
        if (face_->outline != outline_) {
            TTF_SetFontOutline(face_->font, outline_);
            face_->outline = outline_;
        }
        return true;
    }

    // The page a glyph is being copied out of.
    static GlyphPage*& moving() {
        static GlyphPage* page = nullptr;
        return page;
    }

    // Frees pages until `bytes` more fit the budget or none is left to
    // free: first those that no label holds, least recently used first,
    // then those idle for Label::GLYPH_PAGE_IDLE_MS, longest idle first,
    // which their labels let go of.
    static void makeRoom(size_t bytes) {
        const int64_t idleBefore = nowMs() - Label::GLYPH_PAGE_IDLE_MS;
        while (liveAtlasBytes() + bytes > Label::GLYPH_PAGE_BUDGET) {
            FontAtlas *unheldOwner = nullptr, *idleOwner = nullptr;
            size_t unheld = 0, idle = 0;
            uint64_t oldest = UINT64_MAX;
            int64_t idlest = INT64_MAX;
            for (auto& [key, atlas] : cache()) {
                if (!atlas) continue;
                for (size_t i = 0; i < atlas->pages_.size(); ++i) {
                    const GlyphPage& p = *atlas->pages_[i];
                    if (&p == moving()) continue;
                    if (p.texture->referenceCount() == 1) {
                        if (p.used < oldest) {
                            oldest = p.used;
                            unheldOwner = atlas.get();
                            unheld = i;
                        }
                    } else if (p.shownMs <= idleBefore && p.shownMs < idlest) {
                        idlest = p.shownMs;
                        idleOwner = atlas.get();
                        idle = i;
                    }
                }
            }
            if (unheldOwner) unheldOwner->dropPage(unheld);
            else if (idleOwner) idleOwner->dropPage(idle);
            else return; // every page was drawn lately: labels keep what they show
        }
    }

    void dropPage(size_t index) {
        GlyphPage* page = pages_[index].get();
        page->takeBack();
        std::erase_if(glyphs_, [page](const auto& kv) { return kv.second.page == page; });
        liveAtlasBytes() -= pageCost(page->texture->getPixelsWide());
        --liveAtlasPages();
        if (page == current_) current_ = nullptr;
        pages_.erase(pages_.begin() + std::ptrdiff_t(index));
    }

    // The glyph drawn in white: its alpha is all a page keeps of it.
    void rasterise(char32_t c, Entry& e) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(face_->font, Uint32(c), SDL_Color{255, 255, 255, 255});
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = argb;
        }
        if (!s) return;
        const int w = s->w, h = s->h;
        e.rect = {float(-outline_), float(-outline_), float(w), float(h)};
        std::vector<uint8_t> coverage(size_t(w) * size_t(h));
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
            for (int x = 0; x < w; ++x) {
                Uint32 px;
                std::memcpy(&px, row + size_t(x) * 4, 4);
                coverage[size_t(y) * size_t(w) + size_t(x)] = uint8_t(px >> 24);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        place(coverage.data(), w, w, h, e);
    }

    // Copies a glyph's w x h coverage into the current page (a new one when
    // it is full) and points the entry's source there.
    bool place(const uint8_t* coverage, int pitch, int w, int h, Entry& e) {
        if (w <= 0 || h <= 0 || w + 2 > MAX_PAGE || h + 2 > MAX_PAGE) return false;
        if (!current_ || penX_ + w + 1 > side_) {
            penX_ = 1;
            penY_ += rowH_ + 1;
            rowH_ = 0;
        }
        if (!current_ || penY_ + h + 1 > side_) {
            // Pages start small and double up to the full size, so that a
            // face used for a few glyphs costs little, here and in the
            // renderer's copy; a glyph larger than that gets a page of its
            // own size class.
            int side = std::min(PAGE, FIRST_PAGE << std::min<size_t>(pages_.size(), 2));
            while (w + 2 > side || h + 2 > side) side *= 2;
            makeRoom(pageCost(side));
            auto page = Texture2D::create();
            if (!page->initCoverage(side, side)) return false;
            page->setSampling(Texture2D::Sampling::Linear); // shown scaled, e.g. names over actors
            pages_.push_back(std::make_unique<GlyphPage>());
            current_ = pages_.back().get();
            current_->texture = page;
            side_ = side;
            ++liveAtlasPages();
            liveAtlasBytes() += pageCost(side);
            penX_ = penY_ = 1;
            rowH_ = 0;
        }
        Texture2D* page = current_->texture.get();
        page->updateCoverage(penX_, penY_, w, h, coverage, pitch);
        e.source = {float(penX_), float(penY_), float(w), float(h)};
        e.texture = page;
        e.page = current_;
        current_->used = ++useClock();
        current_->shownMs = stampMs();
        penX_ += w + 1;
        rowH_ = std::max(rowH_, h);
        return true;
    }

public:
    // The pages' own pixels as held now, all atlases together.
    static size_t pagePixelBytes() {
        size_t n = 0;
        for (const auto& [key, atlas] : cache())
            if (atlas)
                for (const auto& p : atlas->pages_) n += p->texture->getPixelBytes();
        return n;
    }

    using FontFiles = std::map<std::string, std::shared_ptr<const FontFile>>;
    static FontFiles& fontFiles() {
        static auto* files = new FontFiles(); // process lifetime
        return *files;
    }

private:
    // One copy of each font file for all its sizes and outlines (the faces
    // read from it for as long as they live).
    static std::shared_ptr<const FontFile> fontFile(const std::string& path) {
        auto& slot = fontFiles()[path];
        if (!slot) slot = FontFile::open(path);
        return slot;
    }

    // Pages of 128, then 256, then 512 pixels; up to 1024 for glyphs that need it.
    static constexpr int FIRST_PAGE = 128, PAGE = 512, MAX_PAGE = 1024;
    static constexpr size_t MAX_BARE = 4096;
    int side_ = 0; // of the current page
    std::shared_ptr<const FontFile> file_;
    SharedFace* face_ = nullptr;
    int size_ = 0, outline_ = 0;
    float lineHeight_ = 0;
    std::unordered_map<char32_t, Entry> glyphs_;
    size_t bare_ = 0; // entries without a page
    std::vector<std::unique_ptr<GlyphPage>> pages_;
    GlyphPage* current_ = nullptr; // the page new glyphs go into, null when none
    int penX_ = 1, penY_ = 1, rowH_ = 0;
};

} // namespace

struct Label::BMFontData {
    struct Char {
        Rect source;
        float xoffset = 0, yoffset = 0, xadvance = 0;
        int page = 0;
    };
    float lineHeight = 0;
    float size = 0; // the face size, for glyphs the font lacks
    std::vector<RefPtr<Texture2D>> pages;
    std::unordered_map<char32_t, Char> chars;

    static std::shared_ptr<BMFontData> load(const std::string& fnt);
    // Fonts read so far, by file name (process lifetime).
    static std::map<std::string, std::shared_ptr<BMFontData>>& cache() {
        static auto* fonts = new std::map<std::string, std::shared_ptr<BMFontData>>();
        return *fonts;
    }
};

namespace {

// key=value pairs of one BMFont line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && line[i] == ' ') ++i;
        size_t k = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(k, i - k);
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t e = line.find('"', i + 1);
            if (e == std::string::npos) e = n;
            value = line.substr(i + 1, e - i - 1);
            i = e + 1;
        } else {
            size_t v = i;
            while (i < n && line[i] != ' ') ++i;
            value = line.substr(v, i - v);
        }
        out[key] = value;
    }
    return out;
}

float num(const std::map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    return it == f.end() ? 0.0f : float(std::strtol(it->second.c_str(), nullptr, 10));
}

} // namespace

void Label::purgeCachedBitmapFonts() { BMFontData::cache().clear(); }

std::shared_ptr<Label::BMFontData> Label::BMFontData::load(const std::string& fnt) {
    auto* fonts = &cache();
    if (auto it = fonts->find(fnt); it != fonts->end()) return it->second;
    // A font that cannot be read is asked for again (it may be there later),
    // but said once per name: the scene asks for one with every text.
    static auto* told = new SaidOnce(); // process lifetime
    auto fail = [&fnt](const std::string& why) -> std::shared_ptr<BMFontData> {
        if (told->first(fnt)) logLine("bitmap font " + fnt + why);
        return nullptr;
    };
    const FileUtils& files = FileUtils::getInstance();
    bool refused = false;
    std::string full = files.fullPathForContainedName(fnt, refused);
    if (refused) return fail(" refused (outside the resource and data folders)");
    std::string text = full.empty() ? std::string() : files.getStringFromFile(full);
    if (text.empty()) return fail(" not found");
    auto d = std::make_shared<BMFontData>();
    std::string dir;
    if (size_t s = fnt.find_last_of('/'); s != std::string::npos) dir = fnt.substr(0, s + 1);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t sp = line.find(' ');
        std::string kind = line.substr(0, sp);
        auto f = fields(sp == std::string::npos ? std::string() : line.substr(sp + 1));
        if (kind == "info") {
            d->size = std::abs(num(f, "size"));
        } else if (kind == "common") {
            d->lineHeight = num(f, "lineHeight");
        } else if (kind == "page") {
            int id = int(num(f, "id"));
            if (id < 0 || id > 15) continue;
            std::string file = f["file"];
            if (file.empty() || !FileUtils::isSafeRelativePath(file)) continue;
            Texture2D* tex = TextureCache::getInstance().addImage(dir + file);
            if (!tex) return fail(": page " + file + " missing");
            tex->setSampling(Texture2D::Sampling::Linear);
            if (int(d->pages.size()) <= id) d->pages.resize(size_t(id) + 1);
            d->pages[size_t(id)] = tex;
        } else if (kind == "char") {
            if (d->chars.size() >= 65536) continue;
            Char c;
            float id = num(f, "id");
            c.source = {num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height")};
            c.xoffset = num(f, "xoffset");
            c.yoffset = num(f, "yoffset");
            c.xadvance = num(f, "xadvance");
            c.page = int(num(f, "page"));
            if (id < 0 || c.source.size.width < 0 || c.source.size.height < 0 || c.page < 0 || c.page > 15) continue;
            d->chars[char32_t(id)] = c;
        }
    }
    if (d->pages.empty() || !d->pages[0] || d->lineHeight <= 0) return fail(": no page or line height");
    told->forget(fnt);
    (*fonts)[fnt] = d;
    return d;
}

// ---- static helpers

void Label::setRealFontMetrics(bool on) { g_realMetrics = on; }

size_t Label::glyphAtlasPages() { return liveAtlasPages(); }
size_t Label::glyphAtlasBytes() { return liveAtlasBytes(); }
size_t Label::glyphPagePixelBytes() { return FontAtlas::pagePixelBytes(); }
size_t Label::fontFileBytes() {
    size_t n = 0;
    for (const auto& [path, file] : FontAtlas::fontFiles()) n += file ? file->heapBytes() : 0;
    return n;
}
bool Label::isRealFontMetrics() { return g_realMetrics; }

void Label::setFontAlias(const std::string& name, const std::string& path) { aliases()[name] = path; }

std::string Label::resolveFontPath(const std::string& name) {
    if (name.empty()) return "";
    auto& files = FileUtils::getInstance();
    // Font names come from layout files: they may only lead inside the
    // resource and data folders. The stand-in CJK font is the code's own.
    bool refused = false;
    std::string full = files.fullPathForContainedName(name, refused);
    if (refused) {
        log("font name %s refused (outside the resource and data folders)", name.c_str());
        return "";
    }
    if (!full.empty()) return full;
    auto& a = aliases();
    auto it = a.find(name);
    if (it == a.end()) it = a.find(baseName(name));
    std::string alias = it != a.end() ? it->second : (baseName(name) == "msyh.ttf" ? defaultCjkFont() : "");
    if (alias.empty()) return "";
    full = files.fullPathForFilename(alias);
    return full;
}

bool Label::utf8ToUtf32(const std::string& s, std::u32string& out) {
    out.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.clear(); return false; }
        if (i + size_t(extra) >= n && extra > 0) { out.clear(); return false; }
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) { out.clear(); return false; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t minFor[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < minFor[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { out.clear(); return false; }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return true;
}

bool Label::isWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3040 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// ---- construction

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
    Node::setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED); // glyph pictures carry straight alpha
}

Label::~Label() { letGoOfGlyphPages(); }

void Label::holdGlyphPage(detail::GlyphPage* page) {
    if (!page || (!glyphPages_.empty() && glyphPages_.back() == page)) return;
    if (std::find(glyphPages_.begin(), glyphPages_.end(), page) != glyphPages_.end()) return;
    glyphPages_.push_back(page);
    page->holders.insert(this);
}

void Label::letGoOfGlyphPages() {
    for (detail::GlyphPage* page : glyphPages_) page->holders.erase(this);
    glyphPages_.clear();
}

void Label::glyphPageTakenBack(detail::GlyphPage* page, bool inUse) {
    if (!inUse) {
        // No letter uses it (it was held for a size no longer shown).
        std::erase(glyphPages_, page);
        return;
    }
    std::erase(glyphPages_, page); // its holders are being cleared
    letGoOfGlyphPages();
    // What the letters took goes with them; the text, its size and the
    // content size stay.
    std::vector<Letter>().swap(letters_);
    std::vector<Letter>().swap(outlineLetters_);
    std::vector<Letter>().swap(shownLetters_);
    std::vector<size_t>().swap(faceLetters_);
    shownSize_ = 0;
    cacheValid_ = false;
    runCount_ = 0;
    std::vector<CachedRun>().swap(moreRuns_);
    cacheLocal_.reset();
    glyphsLost_ = true;
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto l = make<Label>();
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->dimensions_ = dimensions;
    l->text_ = text;
    l->setTTFConfig(TTFConfig(fontFile, fontSize));
    return l;
}

RefPtr<Label> Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment h,
                                   int maxLineWidth) {
    auto l = make<Label>();
    l->hAlign_ = h;
    l->maxLineWidth_ = float(maxLineWidth);
    l->text_ = text;
    l->setTTFConfig(config);
    return l;
}

RefPtr<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment h,
                                      int maxLineWidth) {
    auto l = make<Label>();
    l->hAlign_ = h;
    l->maxLineWidth_ = float(maxLineWidth);
    l->text_ = text;
    if (!l->setBMFontFilePath(fntFile)) return nullptr;
    return l;
}

RefPtr<Label> Label::createWithCharMap(const std::string& file, int itemWidth, int itemHeight, int startCharMap) {
    auto l = make<Label>();
    if (!l->setCharMap(file, itemWidth, itemHeight, startCharMap)) return nullptr;
    return l;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    type_ = LabelType::TTF;
    ttf_ = config;
    if (!(ttf_.fontSize > 0)) ttf_.fontSize = 12; // also NaN
    ttf_.fontSize = std::min(ttf_.fontSize, MAX_FONT_SIZE);
    ttf_.outlineSize = std::clamp(ttf_.outlineSize, 0, MAX_OUTLINE_SIZE);
    outlineOn_ = ttf_.outlineSize > 0;
    bmfont_.reset();
    charMapTexture_.reset();
    fontPath_ = resolveFontPath(ttf_.fontFilePath);
    bool found = !fontPath_.empty();
    if (!found) log("font %s not found", ttf_.fontFilePath.c_str());
    layout();
    return found;
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    auto d = BMFontData::load(fntFile);
    if (!d) return false;
    type_ = LabelType::BMFONT;
    bmfont_ = d;
    charMapTexture_.reset();
    layout();
    return true;
}

bool Label::setCharMap(const std::string& file, int itemWidth, int itemHeight, int startCharMap) {
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    if (!tex) return false;
    type_ = LabelType::CHARMAP;
    charMapTexture_ = tex;
    bmfont_.reset();
    itemW_ = itemWidth;
    itemH_ = itemHeight;
    startChar_ = startCharMap;
    layout();
    return true;
}

// ---- setters

void Label::setString(const std::string& utf8) {
    if (utf8 == text_ && !letters_.empty()) return;
    text_ = utf8;
    layout();
}

void Label::setTextColor(const Color4B& c) { textColor_ = c; }

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    if (size >= 0) ttf_.outlineSize = std::min(size, MAX_OUTLINE_SIZE);
    bool on = ttf_.outlineSize > 0;
    if (on != outlineOn_ || size >= 0) {
        outlineOn_ = on;
        layout();
    }
}

void Label::disableOutline() {
    if (!outlineOn_) return;
    outlineOn_ = false;
    ttf_.outlineSize = 0;
    layout();
}

void Label::setAdditionalKerning(float space) {
    if (space == kerning_) return;
    kerning_ = space;
    layout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    if (h == hAlign_) return;
    hAlign_ = h;
    layout();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    if (v == vAlign_) return;
    vAlign_ = v;
    layout();
}

void Label::setDimensions(float w, float h) {
    dimensions_ = {std::max(w, 0.0f), std::max(h, 0.0f)};
    layout();
}

void Label::setMaxLineWidth(float w) {
    maxLineWidth_ = std::max(w, 0.0f);
    layout();
}

// ---- layout

bool Label::glyphFor(char32_t c, bool outline, Glyph& g) {
    g = Glyph();
    switch (type_) {
    case LabelType::TTF: {
        if (realMetrics_) {
            int size = int(std::lround(ttf_.fontSize));
            auto* atlas = static_cast<FontAtlas*>(outline ? outlineFont_ : font_);
            if (!atlas) return false;
            // Advances always come from the fill face. Looked up first: a
            // glyph's page is the caller's to hold before the next lookup,
            // which may free pages no label holds yet.
            float advance = outline ? static_cast<FontAtlas*>(font_)->glyph(c).advance : 0;
            const FontAtlas::Entry& e = atlas->glyph(c);
            if (!e.found) {
                g.advance = float(size) * 0.5f;
                return false;
            }
            g.found = true;
            g.advance = outline ? advance : e.advance;
            g.rect = e.rect;
            g.source = e.source;
            g.texture = e.texture;
            g.page = e.page;
            return g.texture != nullptr;
        }
        g.found = true;
        g.advance = ttf_.fontSize * (isWideCodePoint(c) ? 1.0f : 0.5f);
        float o = outline ? float(ttf_.outlineSize) : 0;
        g.rect = {-o, -o, g.advance + 2 * o, lineHeight_ + 2 * o};
        return !isBlank(c);
    }
    case LabelType::BMFONT: {
        auto it = bmfont_->chars.find(c);
        if (it == bmfont_->chars.end()) return fallbackGlyph(c, g);
        const auto& ch = it->second;
        g.found = true;
        g.advance = ch.xadvance;
        g.rect = {ch.xoffset, ch.yoffset, ch.source.size.width, ch.source.size.height};
        g.source = ch.source;
        g.texture = size_t(ch.page) < bmfont_->pages.size() ? bmfont_->pages[size_t(ch.page)].get() : nullptr;
        return g.texture && ch.source.size.width > 0 && ch.source.size.height > 0;
    }
    case LabelType::CHARMAP: {
        int64_t idx = int64_t(c) - startChar_;
        int cols = charMapTexture_->getPixelsWide() / itemW_, rows = charMapTexture_->getPixelsHigh() / itemH_;
        g.advance = float(itemW_);
        if (idx < 0 || cols <= 0 || idx >= int64_t(cols) * rows) return false;
        g.found = true;
        g.rect = {0, 0, float(itemW_), float(itemH_)};
        g.source = {float(idx % cols * itemW_), float(idx / cols * itemH_), float(itemW_), float(itemH_)};
        g.texture = charMapTexture_.get();
        return true;
    }
    }
    return false;
}

namespace {
const std::string& fallbackFacePath() {
    static const std::string path = Label::resolveFontPath("msyh.ttf");
    return path;
}
} // namespace

float Label::fallbackSize() const { return bmfont_->size > 0 ? bmfont_->size : bmfont_->lineHeight; }

// A character the bitmap font lacks comes from the CJK TrueType face at the
// bitmap font's size (deterministic advances without real metrics).
bool Label::fallbackGlyph(char32_t c, Glyph& g) {
    float size = fallbackSize();
    if (c == '\n' || size <= 0) return false;
    if (g_realMetrics) {
        const std::string& path = fallbackFacePath();
        auto* atlas = path.empty() ? nullptr : FontAtlas::get(path, std::max(1, int(std::lround(size))), 0);
        if (!atlas) return false;
        const FontAtlas::Entry& e = atlas->glyph(c);
        if (!e.found) return false;
        g.found = true;
        g.advance = e.advance;
        g.rect = e.rect;
        g.source = e.source;
        g.texture = e.texture;
        g.page = e.page;
        return g.texture != nullptr;
    }
    g.found = true;
    g.advance = size * (isWideCodePoint(c) ? 1.0f : 0.5f);
    g.rect = {0, 0, g.advance, lineHeight_};
    return !isBlank(c);
}

void Label::layout() {
    // Held again below, glyph by glyph: while it is laid out the label is
    // no page's holder, so that room made for its glyphs takes nothing
    // from it.
    letGoOfGlyphPages();
    glyphsLost_ = false;
    stampMs() = nowMs();
    letters_.clear();
    outlineLetters_.clear();
    faceLetters_.clear();
    shownLetters_.clear();
    shownSize_ = 0;
    cacheValid_ = false;
    if (!utf8ToUtf32(text_, codes_)) {
        log("label: text is not UTF-8");
        codes_.clear();
    }
    float o = 0;
    realMetrics_ = false;
    switch (type_) {
    case LabelType::TTF: {
        font_ = outlineFont_ = nullptr;
        if (g_realMetrics && !fontPath_.empty()) {
            int size = std::max(1, int(std::lround(ttf_.fontSize)));
            auto* fill = FontAtlas::get(fontPath_, size, 0);
            auto* outl = outlineOn_ ? FontAtlas::get(fontPath_, size, ttf_.outlineSize) : nullptr;
            if (fill && (!outlineOn_ || outl)) {
                font_ = fill;
                outlineFont_ = outl;
                realMetrics_ = true;
                lineHeight_ = fill->lineHeight();
            } else {
                static std::map<std::string, bool> reported;
                if (!reported[fontPath_]) {
                    reported[fontPath_] = true;
                    log("font %s cannot be opened; using fixed metrics", fontPath_.c_str());
                }
            }
        }
        if (!realMetrics_) lineHeight_ = std::round(ttf_.fontSize * 1.25f);
        o = outlineOn_ ? float(ttf_.outlineSize) : 0;
        break;
    }
    case LabelType::BMFONT: lineHeight_ = bmfont_->lineHeight; break;
    case LabelType::CHARMAP: lineHeight_ = float(itemH_); break;
    }

    // Break into lines: [begin, end) ranges of codes_ and their widths.
    struct Line { size_t begin, end; float width; };
    std::vector<Line> lines;
    float limit = dimensions_.width > 0 ? dimensions_.width - 2 * o : maxLineWidth_;
    std::vector<float> adv(codes_.size());
    Glyph g;
    for (size_t i = 0; i < codes_.size(); ++i) {
        glyphFor(codes_[i], false, g);
        adv[i] = g.advance;
    }
    size_t begin = 0, i = 0;
    float width = 0;
    auto lineWidth = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t k = b; k < e; ++k) w += adv[k] + (k > b ? kerning_ : 0);
        return w;
    };
    while (i < codes_.size()) {
        char32_t c = codes_[i];
        if (c == '\n') {
            lines.push_back({begin, i, lineWidth(begin, i)});
            begin = ++i;
            width = 0;
            continue;
        }
        float next = width + (i > begin ? kerning_ : 0) + adv[i];
        if (limit > 0 && i > begin && next > limit && !isBlank(c)) {
            // Prefer breaking after the last blank of the line.
            size_t brk = i;
            for (size_t k = i; k > begin; --k)
                if (isBlank(codes_[k - 1])) { brk = k; break; }
            size_t end = brk;
            while (end > begin && isBlank(codes_[end - 1])) --end;
            lines.push_back({begin, end, lineWidth(begin, end)});
            begin = i = brk;
            width = 0;
            continue;
        }
        width = next;
        ++i;
    }
    lines.push_back({begin, codes_.size(), lineWidth(begin, codes_.size())});
    if (codes_.empty()) lines.clear();
    lines_ = int(lines.size());

    float textW = 0;
    for (auto& l : lines) textW = std::max(textW, l.width);
    float textH = lineHeight_ * float(lines.size());
    float boxW = dimensions_.width > 0 ? dimensions_.width - 2 * o : textW;
    float boxH = dimensions_.height > 0 ? dimensions_.height - 2 * o : textH;
    float top;
    switch (vAlign_) {
    case TextVAlignment::TOP: top = boxH; break;
    case TextVAlignment::CENTER: top = boxH - (boxH - textH) / 2; break;
    default: top = textH; break;
    }
    top += o;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float x = o;
        if (hAlign_ == TextHAlignment::CENTER) x += (boxW - l.width) / 2;
        else if (hAlign_ == TextHAlignment::RIGHT) x += boxW - l.width;
        float lineTop = top - lineHeight_ * float(li);
        for (size_t k = l.begin; k < l.end; ++k) {
            if (k > l.begin) x += kerning_;
            char32_t c = codes_[k];
            for (int pass = 0; pass < (o > 0 ? 2 : 1); ++pass) {
                bool outline = pass == 1;
                if (!glyphFor(c, outline, g)) continue;
                Letter letter;
                letter.code = c;
                letter.line = int(li);
                letter.rect = {x + g.rect.origin.x, lineTop - g.rect.origin.y - g.rect.size.height, g.rect.size.width,
                               g.rect.size.height};
                letter.source = g.source;
                letter.texture = g.texture;
                holdGlyphPage(g.page);
                if (type_ == LabelType::BMFONT && !outline && g.texture && !bmfont_->chars.count(c))
                    faceLetters_.push_back(letters_.size());
                (outline ? outlineLetters_ : letters_).push_back(letter);
            }
            x += adv[k];
        }
    }
    setContentSize({boxW + 2 * o, boxH + 2 * o});
}

// ---- drawing

void Label::buildQuads(const Letter* letters, size_t count, const Affine& world, Color4B color,
                       std::vector<Quad>& quads) const {
    for (size_t i = 0; i < count; ++i) {
        const Letter& l = letters[i];
        Quad q;
        const Rect& r = l.rect;
        q.bl.pos = world.apply({r.getMinX(), r.getMinY()});
        q.br.pos = world.apply({r.getMaxX(), r.getMinY()});
        q.tl.pos = world.apply({r.getMinX(), r.getMaxY()});
        q.tr.pos = world.apply({r.getMaxX(), r.getMaxY()});
        float tw = l.texture ? float(l.texture->getPixelsWide()) : 1, th = l.texture ? float(l.texture->getPixelsHigh()) : 1;
        float u0 = l.source.getMinX() / tw, u1 = l.source.getMaxX() / tw;
        float v0 = l.source.getMinY() / th, v1 = l.source.getMaxY() / th;
        q.bl.uv = {u0, v1};
        q.br.uv = {u1, v1};
        q.tl.uv = {u0, v0};
        q.tr.uv = {u1, v0};
        q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
        quads.push_back(q);
    }
}

void Label::cacheRuns(const std::vector<Letter>& letters, const Affine& linear, Color4B color) {
    // One command per run of letters that share a texture.
    size_t i = 0;
    while (i < letters.size()) {
        size_t j = i;
        while (j < letters.size() && letters[j].texture == letters[i].texture) ++j;
        const CachedRun run{cacheLocal_->quads.size(), j - i, letters[i].texture, letters[i].source, nullptr, color};
        if (runCount_ < 2) firstRuns_[runCount_] = run;
        else moreRuns_.push_back(run);
        ++runCount_;
        buildQuads(letters.data() + i, j - i, linear, color, cacheLocal_->quads);
        i = j;
    }
}

// Letters of a bitmap-font label as shown through `world`: those taken from
// the TrueType face come from glyphs rasterised at the size they appear at
// (font size times the world scale), so a label shown small is not a big
// glyph sampled down. The set is kept until the shown size or the text
// changes.
const std::vector<Label::Letter>& Label::shownLetters(const Affine& world) {
    if (faceLetters_.empty()) return letters_;
    float size = fallbackSize();
    float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    float shown = size * scale;
    if (!(shown > 0) || !std::isfinite(shown)) return letters_; // nothing to see
    int px = std::clamp(int(std::lround(std::min(shown, MAX_FONT_SIZE))), 1, int(MAX_FONT_SIZE));
    if (px == std::max(1, int(std::lround(size)))) return letters_;
    if (px == shownSize_) return shownLetters_;
    const std::string& path = fallbackFacePath();
    auto* atlas = path.empty() ? nullptr : FontAtlas::get(path, px, 0);
    if (!atlas) return letters_;
    shownSize_ = px;
    shownLetters_ = letters_;
    const float f = 1 / scale; // one glyph pixel to one world unit
    for (size_t i : faceLetters_) {
        Letter& l = shownLetters_[i];
        const FontAtlas::Entry& e = atlas->glyph(l.code);
        if (!e.texture) continue; // keep the glyph of the font's size
        // The letter's quad starts at its pen position on the line's top.
        float penX = l.rect.getMinX(), lineTop = l.rect.getMaxY();
        l.rect = {penX + e.rect.origin.x * f, lineTop - (e.rect.origin.y + e.rect.size.height) * f,
                  e.rect.size.width * f, e.rect.size.height * f};
        l.source = e.source;
        l.texture = e.texture;
        holdGlyphPage(e.page);
    }
    return shownLetters_;
}

void Label::draw(Renderer& renderer, const Affine& world) {
    if (glyphsLost_) layout(); // its glyphs are asked for again
    if (!glyphPages_.empty()) {
        // Drawn: its pages are not idle.
        const int64_t now = stampMs() = nowMs();
        for (detail::GlyphPage* page : glyphPages_) page->shownMs = now;
    }
    Color3B tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    auto mix = [&](Color4B c) {
        return Color4B(uint8_t(c.r * tint.r / 255), uint8_t(c.g * tint.g / 255), uint8_t(c.b * tint.b / 255),
                       uint8_t(c.a * opacity / 255));
    };
    const Color4B outline = mix(outlineColor_), fill = mix(textColor_);
    // The quads are kept until the letters, their colours or the scale and
    // rotation they are shown with change; a move is the command's offset.
    auto same = [](Color4B x, Color4B y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    if (!cacheValid_ || world.a != cacheLinear_.a || world.b != cacheLinear_.b || world.c != cacheLinear_.c ||
        world.d != cacheLinear_.d || !same(outline, cacheOutline_) || !same(fill, cacheFill_)) {
        // (A layout empties the cache, so a valid one has letters.)
        if (letters_.empty() && outlineLetters_.empty()) return;
        Affine linear = world;
        linear.tx = linear.ty = 0;
        if (!cacheLocal_ || cacheLocal_->isLent()) cacheLocal_.reset(new QuadStore());
        else cacheLocal_->quads.clear();
        runCount_ = 0;
        moreRuns_.clear();
        if (!outlineLetters_.empty()) cacheRuns(outlineLetters_, linear, outline);
        cacheRuns(shownLetters(world), linear, fill);
        for (size_t i = 0; i < runCount_; ++i) {
            CachedRun& run = i < 2 ? firstRuns_[i] : moreRuns_[i - 2];
            run.quads = cacheLocal_->quads.data() + run.first;
        }
        cacheLinear_ = linear;
        cacheOutline_ = outline;
        cacheFill_ = fill;
        cacheValid_ = true;
    }
    for (size_t i = 0; i < runCount_; ++i) {
        const CachedRun& run = i < 2 ? firstRuns_[i] : moreRuns_[i - 2];
        QuadCommand cmd;
        cmd.texture = run.texture;
        cmd.quads = run.quads;
        cmd.quadStore = cacheLocal_.get();
        cmd.firstColorKnown = true;
        cmd.firstColor = run.color;
        cmd.quadCount = run.count;
        cmd.blend = getBlendFunc();
        cmd.globalZ = getGlobalZOrder();
        cmd.node = this;
        cmd.sourceRect = run.source;
        cmd.offset = {world.tx, world.ty};
        renderer.addQuads(cmd);
    }
}

} // namespace engine
