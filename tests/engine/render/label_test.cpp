// Label layout with deterministic metrics, bitmap fonts and character maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>
#include <unistd.h>
#include <cstdlib>

#include <SDL_ttf.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "support/TextRuns.h"
#include "support/ResourceFixture.h"
#include "support/Pictures.h"

using namespace engine;

namespace {

using LabelTest = testsupport::ResourceFixture;

long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4096;
}

} // namespace

TEST(LabelMetrics, FixedAdvancesGiveTheContentSize) {
    ASSERT_FALSE(Label::isRealFontMetrics());
    struct Case { const char* text; float size; int outline; float kerning; Size expected; } cases[] = {
        {"abcd", 20, 0, 0, {40, 25}},
        {"一二三", 18, 0, 0, {54, 23}},        // round(22.5) = 23
        {"a一", 16, 0, 0, {24, 20}},
        {"abcd", 20, 1, 0, {42, 27}},          // outline adds 2 x width each way
        {"abcd", 20, 0, 1, {43, 25}},          // spacing between the four letters
        {"ab\nabcd", 20, 0, 0, {40, 50}},
        {"", 20, 0, 0, {0, 0}},
    };
    for (auto& c : cases) {
        auto l = Label::createWithTTF(c.text, "msyh.ttf", c.size);
        if (c.outline) l->enableOutline(Color4B(0, 0, 0, 255), c.outline);
        l->setAdditionalKerning(c.kerning);
        EXPECT_EQ(l->getContentSize(), c.expected) << c.text;
    }
}

TEST(LabelMetrics, DimensionsWrapAndAlign) {
    auto l = Label::createWithTTF("aaaa bbbb", "msyh.ttf", 20, Size(50, 100), TextHAlignment::RIGHT,
                                  TextVAlignment::BOTTOM);
    EXPECT_EQ(l->getContentSize(), Size(50, 100));
    EXPECT_EQ(l->getStringNumLines(), 2);
    const auto& letters = l->getLetters();
    ASSERT_EQ(letters.size(), 8u);
    // Right aligned: a 40-wide line starts at 10. Bottom: the last line sits at y 0.
    EXPECT_EQ(letters[0].rect.origin, Vec2(10, 25));
    EXPECT_EQ(letters[4].rect.origin, Vec2(10, 0));

    l->setAlignment(TextHAlignment::CENTER, TextVAlignment::TOP);
    EXPECT_EQ(l->getLetters()[0].rect.origin, Vec2(5, 75));

    // A run without blanks breaks where it no longer fits.
    auto cjk = Label::createWithTTF("一二三四五", "msyh.ttf", 20, Size(45, 0));
    EXPECT_EQ(cjk->getStringNumLines(), 3);
    EXPECT_EQ(cjk->getContentSize(), Size(45, 75));
}

TEST(LabelMetrics, MalformedTextShowsNothing) {
    auto l = Label::createWithTTF("ok", "msyh.ttf", 20);
    l->setString(std::string("\xC3", 1));
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    std::u32string out;
    EXPECT_FALSE(Label::utf8ToUtf32("\xE4\xB8", out));
    EXPECT_FALSE(Label::utf8ToUtf32("\xC0\x80", out)); // overlong
    EXPECT_TRUE(Label::utf8ToUtf32("a\xE4\xB8\x80", out));
    EXPECT_EQ(out, U"a\u4e00");
}

TEST(LabelMetrics, MsyhResolvesToTheCjkFont) {
    std::string path = Label::resolveFontPath("msyh.ttf");
    if (!FileUtils::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) GTEST_SKIP() << "font package missing";
    EXPECT_EQ(path, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    EXPECT_EQ(Label::resolveFontPath("fonts/msyh.ttf"), path);
    EXPECT_EQ(Label::resolveFontPath("nothing.ttf"), "");
}

TEST_F(LabelTest, BitmapFontUsesTheFileMetrics) {
    ASSERT_TRUE(testsupport::writePng(dataDir_ + "f.png", 64, 64, Color4B(255, 255, 255, 255)));
    FileUtils::writeStringToFile(
        "info face=\"t\" size=32\ncommon lineHeight=30 base=26 scaleW=64 scaleH=64 pages=1\n"
        "page id=0 file=\"f.png\"\nchars count=2\n"
        "char id=49 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=0\n"
        "char id=50 x=10 y=0 width=14 height=20 xoffset=0 yoffset=4 xadvance=15 page=0\n"
        "char id=51 x=10 y=0 width=14 height=20 xoffset=0 yoffset=4 xadvance=15 page=9\n",
        dataDir_ + "t.fnt");
    auto l = Label::createWithBMFont("t.fnt", "12x1");
    ASSERT_NE(l, nullptr);
    // "x" is not in the font: it takes a fixed half-size advance from the fallback face.
    EXPECT_EQ(l->getContentSize(), Size(12 + 15 + 16 + 12, 30));
    ASSERT_EQ(l->getLetters().size(), 4u);
    EXPECT_EQ(l->getLetters()[1].rect, Rect(12, 6, 14, 20)); // top 30 - yoffset 4 - height 20
    EXPECT_EQ(l->getLetters()[1].source, Rect(10, 0, 14, 20));
    EXPECT_NE(l->getLetters()[0].texture, nullptr);
    EXPECT_EQ(Label::createWithBMFont("none.fnt", "1"), nullptr);
}

// The scene asks for its bitmap font with every text it shows: a font that
// cannot be read is said once, not once a text a frame, and is found once
// it is there.
TEST_F(LabelTest, ABitmapFontThatCannotBeReadIsSaidOnceAndFoundOnceThere) {
    std::vector<std::string> lines;
    LogSink old = setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    const std::string pageless = "common lineHeight=30\nchars count=0\n";
    FileUtils::writeStringToFile(pageless, dataDir_ + "pageless.fnt");
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Label::createWithBMFont("later.fnt", "1"), nullptr);
        EXPECT_EQ(Label::createWithBMFont("pageless.fnt", "1"), nullptr);
    }
    setLogSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("later.fnt not found"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("pageless.fnt: no page"), std::string::npos) << lines[1];

    ASSERT_TRUE(testsupport::writePng(dataDir_ + "f.png", 16, 16, Color4B(255, 255, 255, 255)));
    FileUtils::writeStringToFile("common lineHeight=20\npage id=0 file=\"f.png\"\n"
                                 "char id=49 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9 page=0\n",
                                 dataDir_ + "later.fnt");
    auto l = Label::createWithBMFont("later.fnt", "1");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(9, 20));
}

TEST_F(LabelTest, CharMapCutsGlyphsFromTheStartCharacter) {
    ASSERT_TRUE(testsupport::writePng(dataDir_ + "digits.png", 14 * 12, 22, Color4B(255, 0, 0, 255)));
    auto l = Label::createWithCharMap("digits.png", 14, 22, '.');
    ASSERT_NE(l, nullptr);
    l->setString("/35");
    EXPECT_EQ(l->getContentSize(), Size(42, 22));
    ASSERT_EQ(l->getLetters().size(), 3u);
    EXPECT_EQ(l->getLetters()[0].source, Rect(14, 0, 14, 22)); // "/" follows "."
    EXPECT_EQ(l->getLetters()[2].source, Rect(14 * 7, 0, 14, 22));
    EXPECT_EQ(Label::createWithCharMap("digits.png", 0, 22, '.'), nullptr);
}

TEST(ShippedFonts, BitmapFontAndDigitMapLoadFromTheResourceFolder) {
    const char* res = std::getenv("HALCYRA_RES_DIR");
    if (!res) GTEST_SKIP() << "HALCYRA_RES_DIR not set";
    std::string dir = std::string(res) + "/";
    // Read from the resource folder as the client does: through its search path.
    auto& files = FileUtils::getInstance();
    std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths({dir});
    struct Restore {
        std::vector<std::string> paths;
        ~Restore() { FileUtils::getInstance().setSearchPaths(paths); }
    } restore{saved};
    auto font = Label::createWithBMFont(dir + "newfont32.fnt", "HP 1234");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLetters().size(), 6u);
    EXPECT_GT(font->getContentSize().width, 6 * 10.0f);
    EXPECT_EQ(font->getContentSize().height, font->getLineHeight());
    auto digits = Label::createWithCharMap(dir + "shuzixue.png", 14, 22, '.');
    ASSERT_NE(digits, nullptr);
    digits->setString("/9");
    ASSERT_EQ(digits->getLetters().size(), 2u);
    EXPECT_EQ(digits->getLetters()[1].source, Rect(14 * 11, 0, 14, 22));
    TextureCache::getInstance().removeAllTextures();
}

// Font sizes can come from server texts; a huge one must not stall the main
// thread rasterising glyph pictures of that size.
TEST(LabelMetrics, HugeFontSizesAndOutlinesAreCapped) {
    Label::setRealFontMetrics(true);
    auto l = Label::createWithTTF("ABCDEFGHIJKLMNOPQRSTUVWXYZ一二三四五六七八九十", "msyh.ttf", 3000);
    l->enableOutline(Color4B(0, 0, 0, 255), 5000);
    Label::setRealFontMetrics(false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getTTFConfig().fontSize, Label::MAX_FONT_SIZE);
    EXPECT_EQ(l->getOutlineSize(), Label::MAX_OUTLINE_SIZE);
    EXPECT_LE(l->getContentSize().height, 2 * (Label::MAX_FONT_SIZE + Label::MAX_OUTLINE_SIZE));
    auto odd = Label::createWithTTF("a", "msyh.ttf", std::nanf(""));
    EXPECT_EQ(odd->getTTFConfig().fontSize, 12);
}

// Every size and outline of a face reads from one copy of the font file
// (the CJK font is about 5 MB).
TEST(LabelMetrics, SizesAndOutlinesShareOneCopyOfTheFontFile) {
    std::string path = Label::resolveFontPath("msyh.ttf");
    std::error_code ec;
    auto fileSize = long(std::filesystem::file_size(path, ec));
    if (path.empty() || ec) GTEST_SKIP() << "no CJK font here";
    Label::setRealFontMetrics(true);
    std::vector<RefPtr<Label>> labels = {Label::createWithTTF(" ", "msyh.ttf", 60)}; // the file is read by now
    long before = residentBytes();
    for (int size = 61; size < 67; ++size) {
        labels.push_back(Label::createWithTTF(" ", "msyh.ttf", float(size))); // opens the faces, draws no glyph
        labels.back()->enableOutline(Color4B(0, 0, 0, 255), 1);
    }
    long grown = residentBytes() - before;
    Label::setRealFontMetrics(false);
    EXPECT_LT(grown, 6 * fileSize) << "12 faces grew the process by " << grown / 1024 << " KiB";
}

// Whether the process maps any page of the file at `path`.
bool mapsFile(const std::string& path) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        found = l.size() >= path.size() && l.compare(l.size() - path.size(), path.size(), path) == 0;
    }
    std::fclose(maps);
    return found;
}

// A font outside the writable folder is read through its descriptor: its
// faces draw their letters with neither a copy of the file in the heap nor
// a mapping of it (a mapping read at scattered places brings in the pages
// around each). A font in the writable folder, which may be rewritten, is
// read whole; both draw the same letters.
TEST(LabelMetrics, AFontOutsideTheWritableFolderIsNeitherCopiedNorMapped) {
    const std::string system = Label::resolveFontPath("msyh.ttf");
    if (system.empty() || !FileUtils::exists(system)) GTEST_SKIP() << "no CJK font here";
    auto& files = FileUtils::getInstance();
    const std::string oldWritable = files.getWritablePath();
    const std::string dir = std::filesystem::temp_directory_path() / ("font_read_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    files.setWritablePath(dir + "/");
    const std::string copied = dir + "/copied.ttc";
    std::filesystem::copy_file(system, copied, std::filesystem::copy_options::overwrite_existing);
    const size_t fileSize = size_t(std::filesystem::file_size(system));
    // Letters from far apart in the file, at a size no other test asks for.
    const char* text = "Ag\xe4\xb8\x80\xe9\xbe\x99\xe5\xa5\xbd\xe9\xbb\x91\xe5\xae\xb6\xe7\x99\xbb\xe5\xbd\x95";
    Label::setRealFontMetrics(true);
    Label::setFontAlias("read_whole.ttf", copied);
    struct Read {
        const char* name;
        const std::string& path;
        size_t heapBytes;
    };
    const size_t heldBefore = Label::fontFileBytes();
    std::vector<std::vector<Color4B>> inks;
    for (const Read& r : {Read{"msyh.ttf", system, 0}, Read{"read_whole.ttf", copied, fileSize}}) {
        SCOPED_TRACE(r.path);
        auto label = Label::createWithTTF(text, r.name, 37);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->getLetters().size(), 9u);
        std::vector<Color4B> ink;
        for (const Label::Letter& l : label->getLetters()) {
            ASSERT_NE(l.texture, nullptr);
            for (int y = 0; y < int(l.source.size.height); ++y)
                for (int x = 0; x < int(l.source.size.width); ++x)
                    ink.push_back(l.texture->getPixel(int(l.source.origin.x) + x, int(l.source.origin.y) + y));
        }
        inks.push_back(std::move(ink));
        EXPECT_FALSE(mapsFile(r.path));
        EXPECT_EQ(Label::fontFileBytes() - heldBefore, r.heapBytes);
    }
    Label::setRealFontMetrics(false);
    files.setWritablePath(oldWritable);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(inks[0].empty());
    EXPECT_TRUE(inks[0] == inks[1]) << "the two reads draw different letters";
}

// Atlases of several sizes and outline widths of one face, asked for glyphs
// in turn, each draw what a face opened at that size alone draws (the
// letters are the fill's, asked for after the outline's).
TEST(LabelMetrics, SizesAskedInTurnDrawAsAFaceOfTheirOwn) {
    const std::string path = Label::resolveFontPath("msyh.ttf");
    if (path.empty() || !FileUtils::exists(path)) GTEST_SKIP() << "no CJK font here";
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    struct Ask {
        int size, outline;
        const char* text;
    };
    const Ask asks[] = {{23, 0, "Ab"}, {41, 2, "Cd"}, {23, 0, "Ef"}, {23, 1, "Gh"}, {41, 0, "Ij"}, {23, 0, "Kl"}};
    Label::setRealFontMetrics(true);
    for (const Ask& a : asks) {
        SCOPED_TRACE(std::string(a.text) + " at " + std::to_string(a.size) + "/" + std::to_string(a.outline));
        auto label = Label::createWithTTF(a.text, "msyh.ttf", float(a.size));
        if (a.outline) label->enableOutline(Color4B(0, 0, 0, 255), a.outline);
        TTF_Font* alone = TTF_OpenFont(path.c_str(), a.size);
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(label->getLineHeight(), float(TTF_FontLineSkip(alone)));
        size_t compared = 0;
        for (const Label::Letter& l : label->getLetters()) {
            ASSERT_NE(l.texture, nullptr) << "glyph " << char(l.code);
            SDL_Surface* drawn = TTF_RenderGlyph32_Blended(alone, Uint32(l.code), SDL_Color{255, 255, 255, 255});
            ASSERT_NE(drawn, nullptr);
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(drawn);
            ASSERT_NE(rgba, nullptr);
            if (int(l.source.size.width) == rgba->w && int(l.source.size.height) == rgba->h) {
                int differing = 0;
                for (int y = 0; y < rgba->h; ++y)
                    for (int x = 0; x < rgba->w; ++x) {
                        const uint8_t* want = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
                        const Color4B got = l.texture->getPixel(int(l.source.origin.x) + x, int(l.source.origin.y) + y);
                        if (got.r != want[0] || got.g != want[1] || got.b != want[2] || got.a != want[3]) ++differing;
                    }
                EXPECT_EQ(differing, 0) << "glyph " << char(l.code);
                ++compared;
            }
            SDL_FreeSurface(rgba);
        }
        TTF_CloseFont(alone);
        EXPECT_EQ(compared, label->getLetters().size()) << "every glyph the size of the lone face's";
    }
    Label::setRealFontMetrics(false);
}

// A label drawn frame after frame while it moves, takes another colour,
// opacity, scale or text and gains an outline draws what a label made in
// that state draws, and its records carry the colour of their first quad
// (the label gives it without the frame reading the quads).
TEST(LabelDrawing, AKeptLabelDrawsWhatAFreshOneDrawsAfterEveryChange) {
    struct Step {
        const char* what;
        std::function<void(Label&)> change;
    };
    auto parent = Node::create();
    auto kept = Label::createWithTTF("name 12", "msyh.ttf", 20);
    parent->addChild(kept.get());
    std::vector<std::function<void(Label&)>> applied;
    const Step steps[] = {
        {"unchanged", [](Label&) {}},
        {"moved", [](Label& l) { l.setPosition(30, 40); }},
        {"the parent moved", [&](Label&) { parent->setPosition(7, -3); }},
        {"recoloured", [](Label& l) { l.setColor(Color3B(200, 10, 10)); }},
        {"faded", [](Label& l) { l.setOpacity(90); }},
        {"scaled", [](Label& l) { l.setScale(0.5f); }},
        {"new text", [](Label& l) { l.setString("other"); }},
        {"outlined", [](Label& l) { l.enableOutline(Color4B(0, 0, 0, 255), 2); }},
        {"rotated", [](Label& l) { l.setRotation(30); }},
    };
    auto quads = [](Label& l, const Affine& world) {
        NullRenderer r;
        r.beginFrame(Color4B());
        l.visit(r, world);
        r.endFrame();
        std::vector<std::pair<Quad, size_t>> out;
        for (const DrawRecord& rec : r.records()) {
            const Color4B first = r.quadsOf(rec)[0].bl.color;
            EXPECT_EQ(rec.color, Color3B(first.r, first.g, first.b));
            EXPECT_EQ(rec.opacity, first.a);
            for (size_t i = 0; i < rec.count; ++i) out.push_back({r.quadsOf(rec)[i], size_t(rec.order)});
        }
        return out;
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(*kept);
        applied.push_back(s.change);
        auto fresh = Label::createWithTTF("name 12", "msyh.ttf", 20);
        for (auto& change : applied) change(*fresh);
        const Affine world = parent->getNodeToWorldTransform();
        const auto a = quads(*kept, world), b = quads(*fresh, world);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i) {
            const Vertex* va = &a[i].first.bl;
            const Vertex* vb = &b[i].first.bl;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(va[k].pos, vb[k].pos) << "quad " << i;
                EXPECT_EQ(va[k].uv, vb[k].uv) << "quad " << i;
                EXPECT_EQ(va[k].color.r, vb[k].color.r);
                EXPECT_EQ(va[k].color.a, vb[k].color.a);
            }
            EXPECT_EQ(a[i].second, b[i].second);
        }
    }
}

// A finished frame keeps showing the quads a label had when it was drawn,
// whatever the label becomes afterwards (the frame holds them, uncopied).
TEST(LabelDrawing, AFrameKeepsTheQuadsALabelHadWhenItWasDrawn) {
    auto label = Label::createWithTTF("name 12", "msyh.ttf", 20);
    label->setPosition(10, 20);
    auto frameOf = [](Label& l, NullRenderer& r) {
        r.beginFrame(Color4B());
        l.visit(r, Affine::identity());
        r.endFrame();
    };
    auto quadsOf = [](const NullRenderer& r) {
        std::vector<Quad> out;
        for (const DrawRecord& rec : r.records())
            for (size_t i = 0; i < rec.count; ++i) out.push_back(r.quadsOf(rec)[i]);
        return out;
    };
    NullRenderer held, next, reference;
    frameOf(*label, held);
    frameOf(*label, reference);
    const std::vector<Quad> before = quadsOf(reference);
    label->setString("another text");
    label->setColor(Color3B(10, 200, 10));
    label->setPosition(50, 60);
    frameOf(*label, next);
    const std::vector<Quad> kept = quadsOf(held);
    ASSERT_EQ(kept.size(), before.size());
    ASSERT_FALSE(kept.empty());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].bl.pos, before[i].bl.pos) << i;
        EXPECT_EQ(kept[i].tr.uv, before[i].tr.uv) << i;
        EXPECT_EQ(kept[i].tl.color, before[i].tl.color) << i;
    }
    EXPECT_NE(quadsOf(next).size(), kept.size());
    EXPECT_EQ(quadsOf(next)[0].bl.pos.y, before[0].bl.pos.y + 40); // moved with the label

    // A label that goes away leaves its last quads to the frame that drew them.
    NullRenderer last;
    frameOf(*label, last);
    const size_t count = quadsOf(next).size();
    label = nullptr;
    const std::vector<Quad> orphaned = quadsOf(last);
    ASSERT_EQ(orphaned.size(), count);
    EXPECT_EQ(orphaned[0].bl.pos, quadsOf(next)[0].bl.pos);
}

// Texts can ask for every glyph of the CJK face at any size: the pages of
// all faces and sizes together stay within the budget, past it only by
// pages a label still shows, and a label laid out lately, before its atlas
// freed pages, still shows its glyphs from the page it holds.
TEST(LabelMetrics, AtlasPagesOfAllSizesStayWithinTheBudget) {
    std::string path = Label::resolveFontPath("msyh.ttf");
    if (path.empty() || !FileUtils::exists(path)) GTEST_SKIP() << "no CJK font here";
    // The clock stands still: no page goes idle however long the test takes.
    ManualClock clock;
    setClock(&clock);
    struct Restore {
        ~Restore() { setClock(nullptr); }
    } restore;
    Label::setRealFontMetrics(true);
    auto text = testsupport::CharacterRun;
    auto bytesOf = [](const Label& l) {
        std::set<const Texture2D*> pages;
        for (const auto& letter : l.getLetters()) pages.insert(letter.texture.get());
        size_t n = 0;
        // A page: a byte of coverage a texel, and four in the renderer's copy.
        for (const Texture2D* p : pages) n += p ? size_t(p->getPixelsWide()) * size_t(p->getPixelsHigh()) * 5 : 0;
        return n;
    };
    // An unusual size, so that this face's atlas starts empty.
    auto first = Label::createWithTTF(text(0x4E00, 200), "msyh.ttf", 47);
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->getLetters().empty());
    const RefPtr<Texture2D> shown = first->getLetters().front().texture;
    const Rect source = first->getLetters().front().source;
    ASSERT_NE(shown, nullptr);
    const int shownSide = shown->getPixelsWide();
    // 12,000 more ideographs at five sizes, 400 to a label, each label gone after it.
    size_t most = 0;
    for (int k = 0; k < 30; ++k) {
        auto l = Label::createWithTTF(text(char32_t(0x4F00 + 400 * k), 400), "msyh.ttf", float(43 + k % 5));
        most = std::max(most, Label::glyphAtlasBytes() - bytesOf(*l));
    }
    Label::setRealFontMetrics(false);
    EXPECT_LE(most, Label::GLYPH_PAGE_BUDGET + bytesOf(*first));
    EXPECT_EQ(first->getLetters().front().texture, shown);
    EXPECT_EQ(first->getLetters().front().source, source);
    EXPECT_EQ(shown->getPixelsWide(), shownSide) << "the page it shows is still whole";
}
