/*
 * Lays out a marked-up text as child labels and sprites of one node, in seven variants that differ
 * in font, line step and the tags they honour. ParseMarkup cuts the text into lines of runs; a pen
 * then places the runs from left to right, and the extents end in m_nContentWidth and
 * m_nContentHeight. Links go into two parallel lists, the tappable node and its underline, with
 * the command kept as the node's name. A release on a link looks up that command and either
 * handles it here, asks for input through PromptManager, or sends it to the dialogue target. Each
 * layout starts by clearing the previous one.
 */
#include "ui/RichTextEx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "core/CharsetConvert.h"
#include "core/SoundManager.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "images/Palette.h"
#include "net/GameRequests.h"
#include "ui/PromptManager.h"
#include "ui/UIBase.h"

// Both are read when SetTextNpc runs, so a change shows at the next layout. With 18 and 20 its
// line step is 18 + 20 + 2 = 40.
int g_nNpcFontSize = 18;
int g_nNpcFontSpace = 20;
// Chooses the look of the plain text in SetTextCHR: when true, the first colour and no outline;
// when false, the second colour and an outline of 2.
bool g_bo_chrs = true;

namespace {

using engine::Color3B;
using engine::Vec2;

const char* const kFont = "msyh.ttf";
const char* const kBitmapFont = "res/newfont32.fnt";
const char* const kUnderline = "vemoUI/huangxian.png";
const char* const kRule = "vemoUI/hengxian.png";
const char* const kFallbackPicture = "res/default.png";
const char* const kQuestFrame = "res/topzu/iocnbg.png";
const char* const kIconDir = "res/magci/icon/";

constexpr int kLineStep = 22;
constexpr int kTooltipLineStep = 20;
constexpr int kTooltipMinHeight = 115;
constexpr float kQuestScale = 0.34f;
constexpr float kQuestLineStep = 23.8f;
constexpr int kGunLineStep = 27;
// The width in which SetText centres a "K" heading; it does not limit or wrap other text.
constexpr int kHeadingColumn = 216;

// Pen moves from a server text are held to this many pixels either way.
constexpr int kMaxPenMove = 100000;

// A measure in whole pixels, truncated toward zero and held to the int range
// (server texts can ask for absurd moves and sizes).
int ToInt(double v) {
    // Only NaN differs from itself. It has to go first, because it would fail both range tests
    // below and reach the cast, which is undefined for it.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    // The minimum is written as a subtraction because 2147483648 does not fit an int literal
    // before the minus is applied.
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Holding the move to 100000 either way keeps the float pen in a range where whole pixels are
// still exact for ordinary texts.
int PenMove(const std::string& value) { return std::clamp(MarkupNumber(value), -kMaxPenMove, kMaxPenMove); }

Color3B Palette(const std::string& value) { return ColorToColor3B(static_cast<unsigned>(MarkupNumber(value))); }

engine::Color4B Opaque(Color3B c) { return {c.r, c.g, c.b, 255}; }

// The picture of an image-library frame, or null while it is not ready.
engine::RefPtr<engine::Sprite> FrameSprite(TKXBaseImages* lib, int frame) {
    // Null covers an unknown library number, a negative frame and a picture that is not loaded
    // yet; AddPictureLink then puts its fallback picture in place.
    if (!lib || frame < 0) return nullptr;
    TDXTextureSurface* slot = lib->GetCachedImage(frame, nullptr, nullptr);
    if (!slot || !slot->isLoaded() || !slot->Image) return nullptr;
    // A texture of its own per layout: a frame fetched again later is never
    // shown from a stale copy, and nothing piles up in the texture cache.
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create();
    if (!texture->initWithImage(slot->Image.get())) return nullptr;
    return engine::Sprite::createWithTexture(texture.get());
}

// Just the leading "I" and a colon anywhere are tested, so a caption such as "Info: x" passes as
// well. The numbers are checked later by ParseMarkupPicture.
bool IsPictureLinkText(const std::string& text) { return !text.empty() && text[0] == 'I' && text.find(':') != std::string::npos; }

// The value of a colour run at `distance`; false when the tag is too short.
bool ColourValue(const MarkupRun& run, size_t distance, Color3B& colour) {
    std::string value;
    // On false `colour` keeps its old value, so a caller must not draw with it; SetText leaves the
    // whole run out.
    if (!run.ValueAt(distance, value)) return false;
    colour = Palette(value);
    return true;
}

// A colour run whose tag is too short reads index 0 in the tolerant variants.
Color3B ColourOrZero(const MarkupRun& run, size_t distance) {
    std::string value;
    run.ValueAt(distance, value);
    return Palette(value);
}

// Distance of the value of the colour letters "#", "A", "F", "S", "K", "M".
size_t ColourDistance(char key) {
    switch (key) {
    case '#': return 9;
    case 'A': return 11;
    // Letters without a case of their own also get 8, so callers pick the letters they support
    // before asking.
    default: return 8;
    }
}

// The description of a tooltip icon entry cut into lines of about 224
// estimated pixels (15 per double-byte character, 7 per single byte).
std::vector<std::string> WrapDescription(const std::string& text) {
    std::vector<std::string> lines;
    std::string rest = text;
    // A text that fits goes out whole, even an empty one, so the tooltip still steps down a line
    // for it.
    if (TextWidtl(rest) < 225) {
        lines.push_back(rest);
        return lines;
    }
    while (TextWidtl(rest) > 224) {
        int sum = 0;
        size_t i = 0;
        while (i < rest.size()) {
            // A lead byte at the very end has no second byte to pair with and is counted as a
            // single one, which keeps i within the text.
            const bool wide = (static_cast<unsigned char>(rest[i]) & 0x80) && i + 1 < rest.size();
            const int add = wide ? 15 : 7;
            // With double-byte characters alone, 14 make 210 and the 15th would make 225, so it
            // crosses and is kept: 15 characters a piece. With single bytes, 31 make 217 and the
            // 32nd would make 224, so it opens the next piece.
            if (sum + add > 223) {
                if (wide) i += 2; // the crossing double-byte character stays in this piece
                break;
            }
            sum += add;
            i += wide ? 2 : 1;
        }
        // At least one byte must leave `rest` in each pass, or the loop would not end.
        if (i == 0) i = 1;
        lines.push_back(rest.substr(0, i));
        rest.erase(0, i);
    }
    // Nothing is left over when the last cut took the whole rest; without the test an empty line
    // would be added.
    if (!rest.empty()) lines.push_back(rest);
    return lines;
}

const std::string& SetActivationText() {
    // Converted once, at the first call, because run texts are held in GBK and the search in
    // SetTextMAX compares bytes.
    static const std::string gbk = CharsetConvert::u2a("套装激活条件");
    return gbk;
}

// One handler shared by all instances, kept in a function-local static so that it exists before
// its first use. It is empty until SetMoveHandler is called.
std::function<bool(int, int)>& MoveHandler() {
    static std::function<bool(int, int)> handler;
    return handler;
}

} // namespace

// Replaces the handler for every RichTextEx. With an empty one, "@_move" commands are reported as
// not handled and go out as ordinary dialogue choices.
void RichTextEx::SetMoveHandler(std::function<bool(int x, int y)> handler) { MoveHandler() = std::move(handler); }

engine::RefPtr<RichTextEx> RichTextEx::createRichText() { return MakeInitialised<RichTextEx>(); }

bool RichTextEx::init() {
    m_nMerchant = 0;
    m_nContentWidth = 0;
    m_nContentHeight = 0;
    m_strPromptCommand.clear();
    // The node hangs from its top left corner, which matches the layouts: their pen starts at 0
    // and goes to negative y.
    setAnchorPoint({0, 1});
    // Lets the opacity set on this node reach the laid-out children.
    setCascadeOpacityEnabled(true);
    return true;
}

// The layouts and AddTextureRun overwrite the font name and size, so of these settings the two
// alignments are what lasts for texture runs.
void RichTextEx::SetTTFConfig(const std::string& fontFile, int size, engine::TextHAlignment h,
                              engine::TextVAlignment v) {
    m_Font.fontName = fontFile;
    m_Font.fontSize = size;
    m_Font.alignment = h;
    m_Font.vertAlignment = v;
}

// Runs at the start of each layout and sets the merchant back to 0, so the merchant has to be
// assigned after the text is set, not before. m_strPromptCommand is left alone: a prompt that is
// still open keeps its command when the text is laid out again.
void RichTextEx::Reset() {
    m_nMerchant = 0;
    m_nContentWidth = 0;
    m_nContentHeight = 0;
    // The link lists are emptied together with the children, so no touch can find a link of the
    // old text.
    m_LinkLabels.clear();
    m_LinkLines.clear();
    removeAllChildrenWithCleanup(true);
}

// Maps the library number written in a picture link. Unknown numbers give null, which FrameSprite
// accepts.
TKXBaseImages* RichTextEx::LibraryByNumber(int number) {
    switch (number) {
    case 0: return g_IconItemImages;
    case 1: return g_WBagItemImages;
    case 2: return g_WDnItemImages;
    case 3: return g_WMainImages;
    case 4: return g_WMain2Images;
    case 5: return g_WMain3Images;
    case 6: return g_WBagItem2Images;
    case 7: return g_WDnItem2Images;
    case 8: return g_WUCPrguseImages;
    default: return nullptr;
    }
}

// ---- run recipes

engine::Label* RichTextEx::AddLabel(const std::string& gbk, const LabelStyle& style, Vec2 at, Color3B colour) {
    // The child belongs to this node after addChild; the returned pointer is for measuring and is
    // good until the next Reset.
    const std::string utf8 = CharsetConvert::a2u(gbk.c_str());
    engine::RefPtr<engine::Label> label;
    if (style.bitmap) {
        label = engine::Label::createWithBMFont(kBitmapFont, utf8);
    } else {
        label = engine::Label::createWithTTF(utf8, kFont, style.size, engine::Size(), engine::TextHAlignment::CENTER,
                                             style.centreV ? engine::TextVAlignment::CENTER
                                                           : engine::TextVAlignment::BOTTOM);
    }
    // Callers take null as nothing drawn and leave the pen where it is.
    if (!label) return nullptr;
    label->setAnchorPoint(style.anchor);
    label->setPosition(at);
    label->setTextColor(Opaque(colour));
    if (style.outline > 0) label->enableOutline({0, 0, 0, 255}, style.outline);
    if (style.kerning != 0) label->setAdditionalKerning(style.kerning);
    // The content size does not include this scale, so layouts with a scaled style multiply the
    // width themselves when they move the pen.
    if (style.scale != 1) label->setScale(style.scale);
    addChild(label.get());
    return label.get();
}

// Renders the text into a texture through m_Font instead of a label. The font name and size stay
// changed afterwards, which matters to code that reads m_Font.fontSize later. Without `anchored`,
// `at` is ignored and the sprite keeps its default place.
engine::Sprite* RichTextEx::AddTextureRun(const std::string& gbk, int size, Vec2 at, Color3B colour, bool anchored) {
    m_Font.fontName = kFont;
    m_Font.fontSize = size;
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create();
    if (!texture->initWithString(CharsetConvert::a2u(gbk.c_str()), m_Font)) return nullptr;
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithTexture(texture.get());
    if (!sprite) return nullptr;
    if (anchored) {
        sprite->setAnchorPoint({0, 1});
        sprite->setPosition(at);
    }
    sprite->setColor(colour);
    addChild(sprite.get());
    return sprite.get();
}

// Adds a tappable text with its underline and enters both in the link lists. The command becomes
// the node's name, which is where TouchUp reads it from.
engine::Label* RichTextEx::AddLinkLabel(const std::string& gbk, const std::string& command, const LabelStyle& style,
                                        Vec2 at, UnderlinePlace place) {
    const std::string utf8 = CharsetConvert::a2u(gbk.c_str());
    engine::RefPtr<engine::Label> label =
        style.bitmap ? engine::Label::createWithBMFont(kBitmapFont, utf8)
                     : engine::Label::createWithTTF(utf8, kFont, style.size, engine::Size(),
                                                    engine::TextHAlignment::CENTER,
                                                    style.centreV ? engine::TextVAlignment::CENTER
                                                                  : engine::TextVAlignment::BOTTOM);
    if (!label) return nullptr;
    label->setAnchorPoint(style.anchor);
    label->setPosition(at);
    if (style.outline > 0) label->enableOutline({0, 0, 0, 255}, style.outline);
    if (style.kerning != 0) label->setAdditionalKerning(style.kerning);
    if (style.scale != 1) label->setScale(style.scale);
    // Links are coloured with setColor rather than setTextColor, because TouchDown and TouchUp
    // switch the same property between red and yellow.
    label->setColor(Color3B::YELLOW);
    label->setName(command);

    const int width = ToInt(label->getContentSize().width);
    // The underline picture is cropped to the text's width and 4 pixels of height. A text without
    // width gets no underline.
    engine::RefPtr<engine::Sprite> line =
        width > 0 ? engine::Sprite::create(kUnderline, engine::Rect(0, 0, static_cast<float>(width), 4)) : nullptr;
    if (line) {
        line->setName(command);
        line->setCascadeOpacityEnabled(true);
    }
    switch (place) {
    case UnderlinePlace::Below:
        if (line) {
            line->setAnchorPoint({0, 0});
            // Here the line is a sibling of the label, so it is placed in this node's coordinates,
            // 24 below the label's own position.
            line->setPosition(at.x, at.y - 24);
            addChild(line.get());
        }
        addChild(label.get());
        break;
    case UnderlinePlace::ChildAtTop:
        addChild(label.get());
        if (line) {
            line->setAnchorPoint({0, 1});
            // Hung by its top edge at y 4 and 4 high, the line covers y 0 to 4 of the label, the
            // same strip as in ChildAtBottom. As a child it also takes on the label's scale, so
            // the unscaled width fits.
            line->setPosition(0, 4);
            label->addChild(line.get());
        }
        break;
    case UnderlinePlace::ChildAtBottom:
        addChild(label.get());
        if (line) {
            line->setAnchorPoint({0, 0});
            line->setPosition(0, 0);
            label->addChild(line.get());
        }
        break;
    }
    m_LinkLabels.push_back(label.get());
    // The two lists must stay the same length, since one index serves both. Without an underline
    // the label stands in for it.
    m_LinkLines.push_back(line ? static_cast<engine::Node*>(line.get()) : label.get());
    return label.get();
}

// Adds a tappable picture; a null `picture` is replaced by the fallback, so the link still works
// while a frame is loading. Null comes back only when the fallback cannot be created either, and
// then no link is entered.
engine::Sprite* RichTextEx::AddPictureLink(engine::RefPtr<engine::Sprite> picture, const std::string& command, Vec2 at,
                                           Vec2 anchor) {
    if (!picture) picture = engine::Sprite::create(kFallbackPicture);
    if (!picture) return nullptr;
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    picture->setTag(kPictureTag);
    picture->setName(command);
    addChild(picture.get());
    m_LinkLabels.push_back(picture.get());
    // The picture fills both lists, so it is tinted twice on touch; TouchUp depends on the order
    // of those two calls.
    m_LinkLines.push_back(picture.get());
    return picture.get();
}

void RichTextEx::BeginLayout() {
    Reset();
}

// ---- the seven layouts

void RichTextEx::SetText(const std::string& text) {
    BeginLayout();
    m_Font.fontName = kFont;
    const LabelStyle style{16, {0, 1}, 1, 0};
    const Color3B red = Color3B::RED;
    int lines = 0;
    float penY = 0;
    for (const MarkupLine& line : ParseMarkup(text)) {
        float penX = 0, width = 0;
        // Moves the pen by the drawn width, scale included. Null, for a run that could not be
        // made, moves nothing.
        auto advance = [&](engine::Node* n) {
            if (!n) return;
            const float w = n->getContentSize().width * n->getScaleX();
            penX += w;
            width += w;
        };
        for (const MarkupRun& run : line) {
            // AddTextureRun leaves its size of 20 in m_Font after a heading, so the size is put
            // back before each run.
            m_Font.fontSize = 16;
            switch (run.kind) {
            case MarkupRun::Plain:
            case MarkupRun::Unclosed: advance(AddLabel(run.text, style, {penX, penY}, Color3B::WHITE)); break;
            case MarkupRun::NoSlash: advance(AddLabel(run.text, style, {penX, penY}, red)); break;
            case MarkupRun::Tag: {
                Color3B colour;
                switch (run.key) {
                case '#':
                case 'A':
                case 'F':
                case 'S':
                    if (ColourValue(run, ColourDistance(run.key), colour))
                        advance(AddLabel(run.text, style, {penX, penY}, colour));
                    break;
                case 'K':
                case 'M': {
                    if (!ColourValue(run, 8, colour)) break;
                    // Headings start at x 0 whatever the pen says, but their width is still added
                    // to the pen.
                    engine::Sprite* s = AddTextureRun(run.text, 20, {0, penY}, colour, true);
                    if (s && run.key == 'K') {
                        const int w = ToInt(s->getContentSize().width);
                        // A heading 100 wide goes to (216 - 100) / 2 = 58. One wider than the
                        // column starts left of 0, for example at -10 when it is 236 wide.
                        s->setPositionX(static_cast<float>((kHeadingColumn - w) / 2));
                    }
                    advance(s);
                    break;
                }
                case 'L': {
                    engine::RefPtr<engine::Sprite> rule = engine::Sprite::create(kRule, engine::Rect(0, 0, 240, 2));
                    if (rule) {
                        rule->setAnchorPoint({0, 1});
                        // The rule has a fixed place whichever line carries the tag, and the pen
                        // does not move.
                        rule->setPosition(-10, -33);
                        addChild(rule.get());
                    }
                    break;
                }
                case '@': {
                    std::string command;
                    run.ValueAt(1, command);
                    if (IsPictureLinkText(run.text)) {
                        MarkupPicture p;
                        if (!ParseMarkupPicture(run.text, p)) break;
                        // In this layout the first number is the library and the second the frame;
                        // SetTextNpc reads them the other way round. The y is negated because the
                        // markup counts downwards. Pictures stand at their own coordinates and do
                        // not affect the pen or the content size.
                        AddPictureLink(FrameSprite(LibraryByNumber(p.a), p.b), command,
                                       {static_cast<float>(p.x), static_cast<float>(-p.y)}, {0.5f, 0.5f});
                        break;
                    }
                    advance(AddLinkLabel(run.text, command, style, {penX, penY}, UnderlinePlace::Below));
                    break;
                }
                default: break;
                }
                break;
            }
            }
        }
        penY -= kLineStep;
        m_nContentWidth = std::max(m_nContentWidth, ToInt(width));
        ++lines;
    }
    // Three lines give 66. The count includes lines on which nothing was drawn.
    m_nContentHeight = ToInt(double(kLineStep) * lines);
}

// Draws everything on one row: penX runs on from one markup line to the next and y is not stepped.
// The unnamed parameters have no effect. "F" is the one tag that is shown; other tags vanish with
// their text.
void RichTextEx::SetTextCHR(const std::string& text, int, int colour, int colourOff, bool) {
    BeginLayout();
    LabelStyle plainStyle{16, {0, 0}, g_bo_chrs ? 0 : 2, 1};
    const LabelStyle tagStyle{16, {0, 0}, 2, 1};
    const Color3B plain = ColorToColor3B(static_cast<unsigned>(g_bo_chrs ? colour : colourOff));
    const float plainY = g_bo_chrs ? -1.0f : -2.0f;
    float penX = 0, width = 0;
    int lines = 0;
    auto draw = [&](const std::string& s, const LabelStyle& style, float y, Color3B c) {
        // An empty run is shown as a question mark rather than as nothing.
        engine::Label* label = AddLabel(s.empty() ? std::string("?") : s, style, {penX, y}, c);
        if (!label) return;
        const float w = label->getContentSize().width;
        penX += w;
        width += w;
    };
    for (const MarkupLine& line : ParseMarkup(text)) {
        width = 0;
        for (const MarkupRun& run : line) {
            // An unclosed tag ends its markup line here, while SetText would show its text in
            // white.
            if (run.kind == MarkupRun::Unclosed) break;
            if (run.kind == MarkupRun::Plain || run.kind == MarkupRun::NoSlash) {
                draw(run.text, plainStyle, plainY, plain);
            } else if (run.key == 'F') {
                draw(run.text, tagStyle, -2, ColourOrZero(run, 8));
            }
        }
        ++lines;
    }
    m_nContentWidth = ToInt(width);
    m_nContentHeight = ToInt(double(kLineStep) * lines);
}

// Shows any tag as text in the colour read at distance 8, whatever its letter. Nothing is entered
// in the link lists, so a hint cannot be tapped.
void RichTextEx::SetTextHint(const std::string& text) {
    BeginLayout();
    const LabelStyle style{16, {0, 1}, 2, 1};
    int lines = 0;
    float penY = 0;
    for (const MarkupLine& line : ParseMarkup(text)) {
        float penX = 0;
        for (const MarkupRun& run : line) {
            Color3B colour = Color3B::WHITE;
            if (run.kind == MarkupRun::NoSlash) colour = Color3B::RED;
            else if (run.kind == MarkupRun::Tag) colour = ColourOrZero(run, 8);
            if (engine::Label* label = AddLabel(run.text, style, {penX, penY}, colour))
                penX += label->getContentSize().width;
        }
        m_nContentWidth = std::max(m_nContentWidth, ToInt(penX));
        penY -= kLineStep;
        ++lines;
    }
    m_nContentHeight = ToInt(double(kLineStep) * lines);
}

void RichTextEx::DrawTooltipIcon(const MarkupRun& run, float& penY) {
    // The entry's text lies between "<" and the last five bytes ("/P=", one byte, ">").
    if (run.tag.size() < 6) return;
    // For "<a|b|c/P=1>", 11 bytes long, this takes 11 - 6 = 5 bytes from index 1, giving "a|b|c":
    // icon name, title and description. The size test above keeps the unsigned subtraction from
    // wrapping.
    const std::vector<std::string> pieces = SplitString(run.tag.substr(1, run.tag.size() - 6), "|", true);
    if (pieces.size() < 3) return;
    const LabelStyle style{32, {0, 1}, 2, 1, 0.5f};
    // The name comes from the text and becomes part of a file path, so it must pass this check
    // first. A refused name is logged and shows the fallback picture.
    if (IsSafeResourceName(pieces[0])) {
        const std::string file = kIconDir + pieces[0] + ".png";
        if (engine::RefPtr<engine::Sprite> icon = engine::Sprite::create(file)) {
            icon->setAnchorPoint({0, 0.5f});
            icon->setPosition(2, penY - 10);
            icon->setScale(0.36f);
            addChild(icon.get());
        }
    } else {
        engine::log("tooltip icon name refused: %s", CharsetConvert::a2u(pieces[0].c_str()).c_str());
        if (engine::RefPtr<engine::Sprite> icon = engine::Sprite::create(kFallbackPicture)) {
            icon->setAnchorPoint({0, 0.5f});
            icon->setPosition(2, penY - 10);
            icon->setScale(0.36f);
            addChild(icon.get());
        }
    }
    // The title stands right of the icon on the current line, so penY has not moved yet and the
    // loop steps down before it draws each description line.
    AddLabel(pieces[1], style, {27, penY}, Color3B(255, 215, 0));
    for (const std::string& piece : WrapDescription(pieces[2])) {
        // A step of 16 + 7 = 23 at the font size SetTextMAX starts with. penY is the caller's pen,
        // so later runs go on from the lowered position.
        penY -= static_cast<float>(m_Font.fontSize + 7);
        AddLabel(piece, style, {0, penY}, Color3B::WHITE);
        m_nContentHeight = ToInt(double(m_nContentHeight) + 23);
    }
}

void RichTextEx::SetTextMAX(const std::string& text) {
    BeginLayout();
    m_Font.fontName = kFont;
    m_Font.fontSize = 16;
    // Size 32 at half scale shows as 16 pixels; `advance` halves the measured width for the same
    // reason.
    const LabelStyle style{32, {0, 1}, 2, 1, 0.5f};
    LabelStyle heading = style;
    float penY = 0;
    for (const MarkupLine& line : ParseMarkup(text)) {
        const float top = penY;
        float penX = 0, width = 0;
        auto advance = [&](engine::Node* n) {
            if (!n) return;
            const float w = n->getContentSize().width * 0.5f;
            penX += w;
            width += w;
        };
        for (size_t i = 0; i < line.size(); ++i) {
            const MarkupRun& run = line[i];
            std::string value;
            switch (run.kind) {
            case MarkupRun::Plain: {
                // The set-activation words get palette colour 222 only in a plain run that ends
                // its line; elsewhere in a line a plain run stays white.
                const bool lineEnd = i + 1 == line.size();
                const Color3B colour = lineEnd && run.text.find(SetActivationText()) != std::string::npos
                                           ? ColorToColor3B(222)
                                           : Color3B::WHITE;
                advance(AddLabel(run.text, style, {penX, penY}, colour));
                break;
            }
            case MarkupRun::Unclosed: advance(AddLabel(run.text, style, {penX, penY}, Color3B::WHITE)); break;
            case MarkupRun::NoSlash: advance(AddLabel(run.text, style, {penX, penY}, Color3B::RED)); break;
            case MarkupRun::Tag:
                switch (run.key) {
                case 'F':
                    if (run.ValueAt(8, value)) advance(AddLabel(run.text, style, {penX, penY}, Palette(value)));
                    break;
                case 'K':
                case 'M':
                    if (!run.ValueAt(8, value)) break;
                    // At half scale "K" shows as 20 pixels and "M" as 16. The size is set before
                    // each use because `heading` is kept for the whole text.
                    heading.size = run.key == 'K' ? 40 : 32;
                    advance(AddLabel(run.text, heading, {0, penY}, Palette(value)));
                    break;
                case '#':
                case 'A':
                    if (run.ValueAt(ColourDistance(run.key), value))
                        advance(AddTextureRun(run.text, 15, {penX, penY}, Palette(value), true));
                    break;
                case 'L':
                    if (run.ValueAt(3, value)) {
                        // The size comes from the text, so it is held between 1 and the largest
                        // size a label allows.
                        const int size = std::clamp(MarkupNumber(value), 1, static_cast<int>(engine::Label::MAX_FONT_SIZE));
                        AddTextureRun("-", size, {}, Color3B::WHITE, false);
                    }
                    break;
                case 'H':
                    // A positive "H" moves down, so it is subtracted; a negative one moves back
                    // up.
                    if (run.ValueAt(3, value)) penY -= static_cast<float>(PenMove(value));
                    break;
                case 'W':
                    // "W" moves the pen alone; `width` counts drawn runs, not this gap.
                    if (run.ValueAt(3, value)) penX += static_cast<float>(PenMove(value));
                    break;
                case 'P': DrawTooltipIcon(run, penY); break;
                default: break;
                }
                break;
            }
        }
        penY -= kTooltipLineStep;
        // A line is as high as its pen travelled: with an "H" of 10 it adds 10 + 20 = 30. The
        // absolute value matters when "H" moves up by more than the step, as -50 does: the pen
        // ends 30 higher and the height still grows by 30.
        m_nContentHeight = ToInt(double(m_nContentHeight) + std::fabs(double(top) - double(penY)));
        m_nContentWidth = std::max(m_nContentWidth, ToInt(width));
    }
    // The result is at least 115.
    if (m_nContentHeight < kTooltipMinHeight + 1) m_nContentHeight = kTooltipMinHeight;
}

void RichTextEx::SetTextTop(const std::string& text) {
    BeginLayout();
    LabelStyle style{0, {0, 1}, 0, 0, kQuestScale};
    style.bitmap = true;
    int lines = 0;
    float penY = 0;
    for (const MarkupLine& line : ParseMarkup(text)) {
        float penX = 0, width = 0;
        auto advance = [&](engine::Node* n) {
            if (!n) return;
            // The pen is cut to whole pixels after each run: a label 55 wide gives 18.7, and the
            // next run starts at 18.
            penX = static_cast<float>(ToInt(penX + n->getContentSize().width * kQuestScale));
            width = static_cast<float>(ToInt(width + n->getContentSize().width * kQuestScale));
        };
        for (const MarkupRun& run : line) {
            if (run.kind == MarkupRun::Unclosed) break;
            if (run.kind != MarkupRun::Tag) {
                advance(AddLabel(run.text, style, {penX, penY}, Color3B::WHITE));
                continue;
            }
            if (run.key == 'F' || run.key == 'K') {
                advance(AddLabel(run.text, style, {penX, penY}, ColourOrZero(run, 8)));
            } else if (run.key == '@') {
                std::string command;
                run.ValueAt(1, command);
                if (!IsPictureLinkText(run.text)) {
                    advance(AddLinkLabel(run.text, command, style, {penX, penY}, UnderlinePlace::ChildAtTop));
                    continue;
                }
                MarkupPicture p;
                if (!ParseMarkupPicture(run.text, p)) continue;
                engine::RefPtr<engine::Sprite> frame = engine::Sprite::create(kQuestFrame);
                if (!frame) continue;
                const engine::Size fs = frame->getContentSize();
                // The frame's top left corner belongs at (x, -y), but the sprite is anchored at
                // its centre, hence the half sizes. `frame` was tested above, so AddPictureLink
                // has a picture and does not return null.
                engine::Sprite* placed = AddPictureLink(
                    frame, command, {p.x + fs.width / 2, -p.y - fs.height / 2}, {0.5f, 0.5f});
                if (engine::RefPtr<engine::Sprite> picture = FrameSprite(LibraryByNumber(p.a), p.b)) {
                    const engine::Size ps = picture->getContentSize();
                    picture->setAnchorPoint({0, 0});
                    picture->setTag(kPictureTag);
                    // Centred inside the frame: a frame of 60 and a picture of 40 leave (60 - 40)
                    // / 2 = 10 on either side. The frame is the link, so it can be tapped even
                    // when the item's picture is not ready.
                    picture->setPosition((fs.width - ps.width) / 2, (fs.height - ps.height) / 2);
                    placed->addChild(picture.get());
                }
            }
        }
        // Truncation toward zero gives 0, -23, -46, so lines lie 23 apart, while the height below
        // is reckoned with 23.8.
        penY = static_cast<float>(ToInt(penY - kQuestLineStep));
        m_nContentWidth = std::max(m_nContentWidth, ToInt(width));
        ++lines;
    }
    // Three lines give 71.4 - 8 = 63.4, stored as 63.
    m_nContentHeight = ToInt(double(kQuestLineStep) * lines - 8);
}

void RichTextEx::SetTextNpc(const std::string& text) {
    BeginLayout();
    // Anchored at the bottom left, a label stands on the pen's y, so the first line rises above 0,
    // unlike in the layouts anchored at the top.
    const LabelStyle style{static_cast<float>(g_nNpcFontSize), {0, 0}, 1, 0, 1, true};
    const int step = g_nNpcFontSize + g_nNpcFontSpace + 2;
    int lines = 0, farRight = 0, lowest = 0;
    float penY = 0;
    for (const MarkupLine& line : ParseMarkup(text)) {
        float penX = 0, width = 0;
        auto advance = [&](engine::Node* n) {
            if (!n) return;
            penX += n->getContentSize().width;
            width += n->getContentSize().width;
        };
        for (const MarkupRun& run : line) {
            switch (run.kind) {
            case MarkupRun::Plain:
            case MarkupRun::Unclosed: advance(AddLabel(run.text, style, {penX, penY}, Color3B::WHITE)); break;
            case MarkupRun::NoSlash:
                // A slashless tag of just "c" or "C" is dropped without a trace; other slashless
                // texts are shown in red.
                if (run.text != "c" && run.text != "C") advance(AddLabel(run.text, style, {penX, penY}, Color3B::RED));
                break;
            case MarkupRun::Tag:
                switch (run.key) {
                case '#':
                case 'A':
                case 'F':
                case 'K':
                case 'S': advance(AddLabel(run.text, style, {penX, penY}, ColourOrZero(run, ColourDistance(run.key)))); break;
                case '@': {
                    std::string command;
                    run.ValueAt(1, command);
                    // "Img:" is required as well here, so a caption such as "Info: x" stays an
                    // ordinary text link.
                    if (IsPictureLinkText(run.text) && run.text.size() > 3 && run.text.find("Img:") != std::string::npos) {
                        MarkupPicture p;
                        if (!ParseMarkupPicture(run.text, p)) break;
                        // The second number is the library and the first the frame, the reverse of
                        // SetText and SetTextTop. An unknown library falls back to the item icons.
                        TKXBaseImages* lib = LibraryByNumber(p.b);
                        if (!lib) lib = g_IconItemImages;
                        engine::Sprite* s = AddPictureLink(FrameSprite(lib, p.a), command,
                                                           {static_cast<float>(p.x), static_cast<float>(-p.y)}, {0, 1});
                        if (s) {
                            // Pictures stand outside the text flow, so their far edges are tracked
                            // apart. One at x 30, y 100 and sized 50 by 60 reaches 80 and 160;
                            // under three lines of 40 the height becomes 160 instead of 120.
                            farRight = std::max(farRight, ToInt(double(p.x) + s->getContentSize().width));
                            lowest = std::max(lowest, ToInt(double(p.y) + s->getContentSize().height));
                        }
                        break;
                    }
                    advance(AddLinkLabel(run.text, command, style, {penX, penY}, UnderlinePlace::ChildAtBottom));
                    break;
                }
                default: break;
                }
                break;
            }
        }
        penY -= static_cast<float>(step);
        m_nContentWidth = std::max(m_nContentWidth, ToInt(width));
        ++lines;
    }
    m_nContentWidth = std::max(m_nContentWidth, farRight);
    m_nContentHeight = std::max(ToInt(double(step) * lines), lowest);
}

void RichTextEx::SetTextGun(const std::string& text) {
    BeginLayout();
    m_Font.fontName = kFont;
    m_Font.fontSize = 20;
    const LabelStyle style{20, {0, 1}, 1, 0};
    int lines = 0;
    float penY = 0;
    for (const MarkupLine& line : ParseMarkup(text)) {
        float penX = 0;
        for (const MarkupRun& run : line) {
            engine::Label* label = nullptr;
            switch (run.kind) {
            case MarkupRun::Plain:
            case MarkupRun::Unclosed: label = AddLabel(run.text, style, {penX, penY}, Color3B::WHITE); break;
            case MarkupRun::NoSlash: label = AddLabel(run.text, style, {penX, penY}, Color3B::RED); break;
            case MarkupRun::Tag:
                // Tags with other letters, links included, are left out with their text, so this
                // layout has nothing to tap.
                if (run.key == '#' || run.key == 'A' || run.key == 'F' || run.key == 'S')
                    label = AddLabel(run.text, style, {penX, penY}, ColourOrZero(run, ColourDistance(run.key)));
                break;
            }
            if (label) penX += label->getContentSize().width;
        }
        m_nContentWidth = std::max(m_nContentWidth, ToInt(penX));
        penY -= kGunLineStep;
        ++lines;
    }
    m_nContentHeight = ToInt(double(kGunLineStep) * lines);
}

// ---- links

int RichTextEx::LinkHit(engine::Touch* touch) const {
    // Where links overlap, the one laid out first wins. Underlines are not tested, just the texts
    // and pictures.
    for (size_t i = 0; i < m_LinkLabels.size(); ++i) {
        if (IsTouchInside(m_LinkLabels[i].get(), touch)) return static_cast<int>(i);
    }
    return -1;
}

// Turns the touched link red. False means no link was hit and nothing changed.
bool RichTextEx::TouchDown(engine::Touch* touch) {
    const int hit = LinkHit(touch);
    if (hit < 0) return false;
    m_LinkLabels[static_cast<size_t>(hit)]->setColor(Color3B::RED);
    m_LinkLines[static_cast<size_t>(hit)]->setColor(Color3B::RED);
    return true;
}

// A pressed link keeps its red while the finger moves; TouchUp tests the position afresh.
void RichTextEx::TouchMove(engine::Touch*) {}

void RichTextEx::TouchUp(engine::Touch* touch) {
    setOpacity(255);
    int hit = -1;
    for (size_t i = 0; i < m_LinkLabels.size() && hit < 0; ++i) {
        m_LinkLabels[i]->setColor(Color3B::YELLOW);
        // White has to come after yellow: a picture link is the same node in both lists, and this
        // second call leaves it untinted.
        m_LinkLines[i]->setColor(Color3B::WHITE);
        if (IsTouchInside(m_LinkLabels[i].get(), touch)) hit = static_cast<int>(i);
    }
    // Letting go away from the links cancels the tap.
    if (hit < 0) return;
    // The command is copied: running it may lay this text out again.
    const std::string command = m_LinkLabels[static_cast<size_t>(hit)]->getName();
    // True means the command was dealt with here. Otherwise the click sounds and the command goes
    // to the dialogue target.
    if (CheckClickContent(command)) return;
    SoundManager::GetInstance()->PlaySound(105);
    SendMerchantDlgSelect(DialogueTarget(), command);
}

// Returns true when the command must not be sent as a dialogue choice: a move its handler
// accepted, or a prompt that will send the answer later.
bool RichTextEx::CheckClickContent(const std::string& command) {
    if (command.size() < 2) return false;
    if (command.find("@Item:") != std::string::npos) {
        const std::vector<std::string> pieces = SplitString(command, ":");
        // "@Item:12" sends this request with 12, and false below lets the command itself go out
        // too.
        if (pieces.size() == 2) SendChackmyshopon("Item", LeadingInt(pieces[1]));
        return false;
    }
    if (command.find("@_move") != std::string::npos) {
        const std::vector<std::string> pieces = SplitString(command, ":");
        if (pieces.size() != 3) return false;
        const std::function<bool(int, int)>& move = MoveHandler();
        // "@_move:100:200" calls the handler with 100 and 200. With no handler, or when it
        // declines, the command is sent like any other.
        return move && move(LeadingInt(pieces[1]), LeadingInt(pieces[2]));
    }
    if (command.compare(0, 2, "@@") != 0) return false;
    const char* message = "请输入信息.";
    if (command.find("@@buildguildnow") != std::string::npos) message = "请输入建立这个行会名称.";
    else if (command.find("@@InPutString") != std::string::npos) message = "请输入信息.";
    else if (command.find("@@InPutInteger") != std::string::npos) message = "请输入数字.";
    // Kept until the box is answered, since PromptCallBack receives just the button.
    m_strPromptCommand = command;
    // The box outlives this text's layouts; the callback finds the text by reference.
    engine::RefPtr<RichTextEx> self(this);
    // `self` is captured by value, so this node stays alive as long as the box holds the callback,
    // even if it leaves its parent meanwhile.
    PromptManager::GetInstance()->SetData(PROMPT_INPUT_OK, CharsetConvert::u2a(message),
                                          [self](int button) { self->PromptCallBack(button); });
    PromptManager::GetInstance()->Show();
    return true;
}

namespace {

bool IsDecimalInteger(const std::string& text, long long& value) {
    // Eighteen digits fit a long long, so atoll cannot overflow. Signs, spaces and dots are
    // refused by the digit test, and `value` is untouched on false.
    if (text.empty() || text.size() > 18) return false;
    for (unsigned char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::atoll(text.c_str());
    return true;
}

// Reuses the one prompt box. PromptCallBack may call this because the box is hidden before its
// callback runs, so the new message stays up.
void ShowError(const char* utf8) {
    PromptManager::GetInstance()->SetData(PROMPT_OK, CharsetConvert::u2a(utf8), nullptr);
    PromptManager::GetInstance()->Show();
}

} // namespace

void RichTextEx::PromptCallBack(int button) {
    // Cancel forgets the command and sends nothing.
    if (button == PROMPT_BTN_CANCEL) {
        m_strPromptCommand.clear();
        return;
    }
    const std::string input = g_strCallBackInput;
    // A reference, not a copy: once m_strPromptCommand is cleared, `command` is empty too.
    const std::string& command = m_strPromptCommand;
    const bool textPrompt = command.find("@@buildguildnow") != std::string::npos ||
                            command.find("@@InPutString") != std::string::npos;
    const bool numberPrompt = !textPrompt && command.find("@@InPutInteger") != std::string::npos;
    // Other "@@" commands are in neither group, so for them an empty input is sent as it is.
    if ((textPrompt || numberPrompt) && input.empty()) {
        m_strPromptCommand.clear();
        ShowError("信息不能为空！");
        return;
    }
    if (numberPrompt) {
        long long value = 0;
        // Accepts 0 to 2147483646; 2147483647 is already refused. After either error the command
        // is gone, so the link has to be tapped again.
        if (!IsDecimalInteger(input, value) || value >= 2147483647LL) {
            m_strPromptCommand.clear();
            ShowError("输入数字范围必须在0到21亿之间！");
            return;
        }
    }
    // Command and input travel as one string parted by a carriage return. It must be built before
    // the clear below, which empties `command`.
    const std::string answer = command + "\r" + input;
    m_strPromptCommand.clear();
    SendMerchantDlgSelect(DialogueTarget(), answer);
}

// A node carrying the quest tag answers with that tag in place of a merchant. Otherwise the number
// is the one current at sending time, which is 0 after a new layout until it is set again.
int RichTextEx::DialogueTarget() const { return getTag() == kQuestTag ? kQuestTag : m_nMerchant; }
