/*
 * Turns layout XML into a node tree or a timeline. An editor name is mapped to a file name, read
 * and parsed; a Builder then walks the elements, and for each one creates the node, applies the
 * common attributes, adds its children and hands it back to be attached. Bad attributes fall back
 * to defaults, and a file that is missing or does not parse yields a plain node or an empty
 * timeline after a log line, so callers always get an object. Node count and nesting depth are
 * limited through state shared by the whole walk.
 */
#include "engine/ui/LayoutLoader.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Visual.h"

namespace engine::ui {

using tinyxml2::XMLElement;

namespace {

// ---- attribute reading
const char* str(const XMLElement* e, const char* name) { return e->Attribute(name); }

bool has(const XMLElement* e, const char* name) { return e->Attribute(name) != nullptr; }

// Falls back to def when the attribute is missing, does not start with a number, or is infinite or
// NaN. Text after the number is ignored, so "12px" gives 12.
float num(const XMLElement* e, const char* name, float def) {
    const char* v = e->Attribute(name);
    if (!v) return def;
    char* end = nullptr;
    float f = std::strtof(v, &end);
    return end != v && std::isfinite(f) ? f : def;
}

// Reads base 10 only and stops at the first other character: "12.9" gives 12 and "0x10" gives 0.
// Where long is wider than 32 bits, a value that does not fit an int gives def instead of being
// cut.
int integer(const XMLElement* e, const char* name, int def) {
    const char* v = e->Attribute(name);
    if (!v) return def;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (end == v || n < INT32_MIN || n > INT32_MAX) return def;
    return static_cast<int>(n);
}

// The default applies only to a missing attribute. Any other text than "1" or "true" means false,
// even when def is true.
bool flag(const XMLElement* e, const char* name, bool def) {
    const char* v = e->Attribute(name);
    if (!v) return def;
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

// An attribute that is present but empty gives an empty string, not def.
std::string text(const XMLElement* e, const char* name, const std::string& def = "") {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : def;
}

// Clamping comes before the cast because converting an out-of-range float to an integer type is
// undefined. Fractions are dropped: 127.9 becomes 127.
uint8_t byteOf(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// "r,g,b" or "#rrggbb".
bool colour(const XMLElement* e, const char* name, Color3B& out) {
    // On failure out keeps its old value, so callers must test the result before using the colour.
    // Example: "#ff8000" is read as one number and split by shifts into 255, 128 and 0.
    const char* v = e->Attribute(name);
    if (!v) return false;
    if (v[0] == '#' && std::strlen(v) == 7) {
        char* end = nullptr;
        unsigned long c = std::strtoul(v + 1, &end, 16);
        if (*end) return false;
        out = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
        return true;
    }
    // Each strtof skips leading spaces, but the comma must follow its number directly: "255,
    // 128,0" is accepted and "255 ,128,0" is not. Text after the third number is ignored.
    float c[3] = {0, 0, 0};
    const char* p = v;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        c[i] = std::strtof(p, &end);
        if (end == p || !std::isfinite(c[i])) return false;
        p = end;
        if (i < 2) {
            if (*p != ',') return false;
            ++p;
        }
    }
    out = {byteOf(c[0]), byteOf(c[1]), byteOf(c[2])};
    return true;
}

bool rect(const XMLElement* e, const char* name, Rect& out) {
    const char* v = e->Attribute(name);
    if (!v) return false;
    // Parsed into a local array first, so a list with too few or bad numbers leaves out untouched.
    float r[4];
    const char* p = v;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        r[i] = std::strtof(p, &end);
        if (end == p || !std::isfinite(r[i])) return false;
        p = end;
        if (i < 3) {
            if (*p != ',') return false;
            ++p;
        }
    }
    out = Rect(r[0], r[1], r[2], r[3]);
    return true;
}

// Unknown words fall back to left here and to top in vAlign.
visual::HAlign hAlign(const std::string& s) {
    return s == "center" ? visual::HAlign::CENTER : s == "right" ? visual::HAlign::RIGHT : visual::HAlign::LEFT;
}
visual::VAlign vAlign(const std::string& s) {
    return s == "center" ? visual::VAlign::CENTER : s == "bottom" ? visual::VAlign::BOTTOM : visual::VAlign::TOP;
}

// Replaces each "%d" by hand, so text from the file is never used as a printf format; any other
// percent sign is copied as it is. "item_%d" with index 3 gives "item_3".
std::string replaceIndex(const std::string& pattern, int index) {
    std::string out, n = std::to_string(index);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0) {
            out += n;
            // Together with the loop's own step this passes over both characters of the mark.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Serves one layout. count_ and failed_ are shared by the whole recursion, so once failed_ is set
// the loops in addChildren and addRepeat stop at every level, and what was built so far is kept.
class Builder {
public:
    explicit Builder(std::string source) : source_(std::move(source)) {}

    RefPtr<Node> build(const XMLElement* e, int depth);
    bool failed() const { return failed_; }

private:
    RefPtr<Node> create(const XMLElement* e);
    void applyLayout(const XMLElement* e, Layout* l);
    void applySize(const XMLElement* e, Node* n);
    void applyCommon(const XMLElement* e, Node* n);
    void addChildren(const XMLElement* e, Node* parent, int depth);
    void addRepeat(const XMLElement* e, Node* parent, int depth);
    static void attach(Node* parent, Node* child);
    // Each build call counts, repeated cells included. The first call past the limit logs and sets
    // failed_, which also keeps later calls from logging again.
    bool budget() {
        if (++count_ <= LayoutLoader::kMaxNodes) return true;
        if (!failed_) log("ui: layout %s has too many nodes; the rest is left out", source_.c_str());
        failed_ = true;
        return false;
    }

    std::string source_;
    int count_ = 0;
    bool failed_ = false;
};

void Builder::applyLayout(const XMLElement* e, Layout* l) {
    std::string type = text(e, "layout");
    if (type == "vertical") l->setLayoutType(Layout::Type::VERTICAL);
    else if (type == "horizontal") l->setLayoutType(Layout::Type::HORIZONTAL);
    // Set only when the attribute is there, so a widget keeps its own clipping default. Scroll and
    // list views come through here too.
    if (has(e, "clip")) l->setClippingEnabled(flag(e, "clip", false));
    Color3B c;
    if (colour(e, "bgColor", c)) {
        l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        l->setBackGroundColor(c);
        l->setBackGroundColorOpacity(byteOf(num(e, "bgOpacity", 255)));
    }
    Rect insets;
    // Insets and the nine-slice switch go in before the picture. While no file is set they only
    // store their values, so the picture is built once, in its final form.
    if (rect(e, "capInsets", insets)) l->setBackGroundImageCapInsets(insets);
    if (flag(e, "scale9", false)) l->setBackGroundImageScale9Enabled(true);
    if (const char* p = str(e, "bgPicture")) l->setBackGroundImage(p);
}

// Makes the node and sets what belongs to its type alone; name, place, size and touch follow in
// applyCommon. Null means an unknown element name, which build replaces with a plain node.
RefPtr<Node> Builder::create(const XMLElement* e) {
    const std::string type = e->Name();
    if (type == "Node") return make<Node>();
    if (type == "Sprite") {
        if (RefPtr<Node> s = visual::picture(text(e, "picture"))) {
            s->setFlippedX(flag(e, "flipx", false));
            s->setFlippedY(flag(e, "flipy", false));
            return s;
        }
        // A sprite without a picture still gets a node, so its name, position and children are
        // kept. The centre anchor is set by hand because the node is a plain one.
        auto placeholder = make<Node>();
        placeholder->setAnchorPoint({0.5f, 0.5f});
        return placeholder;
    }
    if (type == "Button") {
        auto b = make<Button>();
        Rect insets;
        if (rect(e, "capInsets", insets)) b->setCapInsets(insets);
        if (flag(e, "scale9", false)) b->setScale9Enabled(true);
        b->loadTextures(text(e, "picture"), text(e, "pressed"), text(e, "disabled"));
        if (has(e, "font")) b->setTitleFontName(text(e, "font"));
        if (has(e, "fontSize")) b->setTitleFontSize(num(e, "fontSize", 14));
        Color3B c;
        if (colour(e, "textColor", c)) b->setTitleColor(c);
        if (has(e, "text")) b->setTitleText(text(e, "text"));
        return b;
    }
    if (type == "Text") {
        auto t = Text::create("", text(e, "font"), num(e, "fontSize", 20));
        Color3B c;
        if (colour(e, "textColor", c)) t->setTextColor(Color4B(c));
        if (has(e, "hAlign")) t->setTextHorizontalAlignment(hAlign(text(e, "hAlign")));
        if (has(e, "vAlign")) t->setTextVerticalAlignment(vAlign(text(e, "vAlign")));
        if (colour(e, "outlineColor", c)) t->enableOutline(Color4B(c), integer(e, "outlineWidth", 1));
        t->setString(text(e, "text"));
        return t;
    }
    if (type == "TextAtlas") {
        // Only the first character of startChar is used; a missing or empty one means '0'.
        const std::string start = text(e, "startChar");
        return TextAtlas::create(text(e, "text"), text(e, "charMap"), integer(e, "itemWidth", 0),
                                 integer(e, "itemHeight", 0), start.empty() ? '0' : start[0]);
    }
    if (type == "TextField") {
        auto f = TextField::create(text(e, "placeholder"), text(e, "font"), num(e, "fontSize", 20));
        Color3B c;
        if (colour(e, "textColor", c)) f->setTextColor(Color4B(c));
        if (has(e, "maxLength")) f->setMaxLength(integer(e, "maxLength", 0));
        f->setPasswordEnabled(flag(e, "password", false));
        if (has(e, "mask")) f->setPasswordStyleText(text(e, "mask"));
        f->setCursorEnabled(flag(e, "cursor", false));
        f->setString(text(e, "text"));
        return f;
    }
    if (type == "ImageView") {
        auto v = make<ImageView>();
        Rect insets;
        if (rect(e, "capInsets", insets)) v->setCapInsets(insets);
        if (flag(e, "scale9", false)) v->setScale9Enabled(true);
        v->loadTexture(text(e, "picture"));
        return v;
    }
    if (type == "LoadingBar") {
        auto b = LoadingBar::create(text(e, "picture"), num(e, "percent", 0));
        if (text(e, "direction") == "right") b->setDirection(LoadingBar::Direction::RIGHT);
        return b;
    }
    if (type == "Slider") {
        auto s = Slider::create(text(e, "bar"), text(e, "ball"));
        if (has(e, "progress")) s->loadProgressBarTexture(text(e, "progress"));
        s->setPercent(integer(e, "percent", 0));
        return s;
    }
    if (type == "CheckBox") {
        auto c = CheckBox::create(text(e, "background"), text(e, "cross"));
        c->setSelected(flag(e, "selected", false));
        return c;
    }
    if (type == "Layout") {
        auto l = make<Layout>();
        applyLayout(e, l);
        return l;
    }
    if (type == "ScrollView" || type == "ListView") {
        // Both arms of the conditional need one common type, hence the explicit conversion of the
        // list view. What follows can then treat both as scroll views.
        RefPtr<ScrollView> s = type == "ListView" ? RefPtr<ScrollView>(make<ListView>()) : make<ScrollView>();
        applyLayout(e, s);
        // A missing or unknown direction leaves the widget's own default in place.
        std::string d = text(e, "direction");
        if (d == "horizontal") s->setDirection(ScrollView::Direction::HORIZONTAL);
        else if (d == "both") s->setDirection(ScrollView::Direction::BOTH);
        else if (d == "none") s->setDirection(ScrollView::Direction::NONE);
        s->setScrollBarEnabled(flag(e, "scrollBar", true));
        s->setBounceEnabled(flag(e, "bounce", true));
        if (auto* l = dynamic_cast<ListView*>(s.get())) {
            l->setItemsMargin(num(e, "margin", 0));
            std::string g = text(e, "gravity");
            if (g == "left") l->setGravity(ListView::Gravity::LEFT);
            else if (g == "right") l->setGravity(ListView::Gravity::RIGHT);
            else if (g == "top") l->setGravity(ListView::Gravity::TOP);
            else if (g == "bottom") l->setGravity(ListView::Gravity::BOTTOM);
        }
        return s;
    }
    return nullptr;
}

// Without w and h the node keeps the size it got on creation, such as that of its picture. With
// only one of them the other side keeps its present value, and negative sizes become 0.
void Builder::applySize(const XMLElement* e, Node* n) {
    if (!has(e, "w") && !has(e, "h")) return;
    Size s{num(e, "w", n->getContentSize().width), num(e, "h", n->getContentSize().height)};
    s.width = std::max(0.0f, s.width);
    s.height = std::max(0.0f, s.height);
    // Text is tested before Widget because its size is set as a text area, not as a content size.
    if (auto* t = dynamic_cast<Text*>(n)) {
        t->setTextAreaSize(s);
    } else if (auto* w = dynamic_cast<Widget*>(n)) {
        // Following the content's own size must end first, so that the size from the file is the
        // one that holds.
        if (w->isIgnoreContentAdaptWithSize()) w->ignoreContentAdaptWithSize(false);
        w->setContentSize(s);
    } else {
        n->setContentSize(s);
    }
    if (auto* sv = dynamic_cast<ScrollView*>(n)) {
        // Read after the outer size is set, so a missing innerW or innerH keeps whatever the
        // container has at this point.
        Size in = sv->getInnerContainer()->getContentSize();
        sv->setInnerContainerSize({num(e, "innerW", in.width), num(e, "innerH", in.height)});
    }
}

// Attributes guarded by has() leave the node's value alone when missing. The others are written
// each time with a fixed default, so position, z order, visibility and rotation do not depend on
// what create set.
void Builder::applyCommon(const XMLElement* e, Node* n) {
    if (has(e, "name")) n->setName(text(e, "name"));
    if (has(e, "tag")) n->setTag(integer(e, "tag", Node::INVALID_TAG));
    // The anchor is read back first because types differ in their default, and a missing ax or ay
    // must keep it.
    Vec2 a = n->getAnchorPoint();
    n->setAnchorPoint({num(e, "ax", a.x), num(e, "ay", a.y)});
    applySize(e, n);
    n->setPosition(num(e, "x", 0), num(e, "y", 0));
    n->setLocalZOrder(integer(e, "z", 0));
    n->setVisible(flag(e, "visible", true));
    if (has(e, "scale")) n->setScale(num(e, "scale", 1));
    // Comes after the common scale so that one axis can override it: scale="2" with scalex="3"
    // gives 3 across and 2 up.
    if (has(e, "scalex")) n->setScaleX(num(e, "scalex", 1));
    if (has(e, "scaley")) n->setScaleY(num(e, "scaley", 1));
    n->setRotation(num(e, "rotation", 0));
    if (has(e, "opacity")) n->setOpacity(byteOf(num(e, "opacity", 255)));
    Color3B c;
    if (colour(e, "color", c)) n->setColor(c);
    if (auto* w = dynamic_cast<Widget*>(n)) {
        // Windows hit-test most of their widgets by hand; only text fields
        // and sliders (and widgets that get listeners) take touches themselves.
        bool own = dynamic_cast<TextField*>(w) || dynamic_cast<Slider*>(w);
        w->setTouchEnabled(flag(e, "touch", own));
        if (has(e, "enabled")) w->setEnabled(flag(e, "enabled", true));
        if (has(e, "swallow")) w->setSwallowTouches(flag(e, "swallow", true));
    }
}

// ListView must be tested before ScrollView, since a list view is a scroll view as well. A child
// that is not a widget cannot be a list item, so in a list it goes to the inner container like any
// scroll view child.
void Builder::attach(Node* parent, Node* child) {
    if (auto* list = dynamic_cast<ListView*>(parent)) {
        if (auto* w = dynamic_cast<Widget*>(child)) {
            list->pushBackItem(w);
            return;
        }
    }
    if (auto* sv = dynamic_cast<ScrollView*>(parent)) {
        sv->getInnerContainer()->addChild(child);
        return;
    }
    parent->addChild(child);
}

// Returns the finished subtree unattached, because addRepeat still has to move, name and tag it.
// Null means only that the node limit is used up; an unknown element becomes a plain node with the
// same attributes and children.
RefPtr<Node> Builder::build(const XMLElement* e, int depth) {
    if (!budget()) return nullptr;
    RefPtr<Node> n = create(e);
    if (!n) {
        log("ui: layout %s: unknown node type <%s>, taken as a plain node", source_.c_str(), e->Name());
        n = make<Node>();
    }
    applyCommon(e, n);
    addChildren(e, n, depth + 1);
    return n;
}

void Builder::addChildren(const XMLElement* e, Node* parent, int depth) {
    if (depth > LayoutLoader::kMaxDepth) {
        if (e->FirstChildElement() && !failed_)
            log("ui: layout %s is nested too deeply; the rest is left out", source_.c_str());
        failed_ = true;
        return;
    }
    for (const XMLElement* c = e->FirstChildElement(); c && !failed_; c = c->NextSiblingElement()) {
        // A Timeline holds animation data. Without this test build would take it for an unknown
        // type and add a plain node.
        if (std::strcmp(c->Name(), "Timeline") == 0) continue;
        if (std::strcmp(c->Name(), "Repeat") == 0) {
            addRepeat(c, parent, depth);
            continue;
        }
        if (RefPtr<Node> child = build(c, depth)) attach(parent, child);
    }
}

// Builds the first child element count times and lays the copies out in rows. Example: columns 3,
// x 10, y 0, dx 100, dy -80; copy 4 falls in column 1 and row 1, so it moves by 10 + 100 = 110
// across and by -80 up.
void Builder::addRepeat(const XMLElement* e, Node* parent, int depth) {
    const XMLElement* cell = e->FirstChildElement();
    if (!cell) return;
    int count = std::clamp(integer(e, "count", 0), 0, LayoutLoader::kMaxNodes);
    // Without columns all copies share one row. The lower bound of 1 keeps the remainder and the
    // division below from dividing by zero.
    int columns = std::max(1, integer(e, "columns", count > 0 ? count : 1));
    int start = integer(e, "start", 0);
    float x = num(e, "x", 0), y = num(e, "y", 0), dx = num(e, "dx", 0), dy = num(e, "dy", 0);
    std::string name = text(e, "name"), tag = text(e, "tag");
    // With "%d" the tags count from start; with a number they count from that number and start is
    // left out. For start 5, copy 2 gets tag 7 from "%d" and 102 from "100".
    int tagBase = tag == "%d" ? start : integer(e, "tag", 0);
    for (int i = 0; i < count && !failed_; ++i) {
        RefPtr<Node> n = build(cell, depth);
        if (!n) return;
        // The offset is added to the cell's own position, so x and y inside the cell still count.
        n->setPosition(n->getPosition() + Vec2(x + static_cast<float>(i % columns) * dx,
                                               y + static_cast<float>(i / columns) * dy));
        // A name on the Repeat replaces the one the cell gave itself. Without a "%d" in it all
        // copies get the same name.
        if (!name.empty()) n->setName(replaceIndex(name, start + i));
        if (!tag.empty()) n->setTag(tagBase + i);
        attach(parent, n);
    }
}

// ---- documents
bool parse(tinyxml2::XMLDocument& doc, const std::string& xml, const std::string& source) {
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("ui: layout %s is not valid XML (%s)", source.c_str(), doc.ErrorName());
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "UILayout") != 0) {
        log("ui: layout %s has no <UILayout> root", source.c_str());
        return false;
    }
    return true;
}

// An empty result stands for a layout that was not found or not read. source is filled in either
// way and later names the layout in log lines.
std::string readLayout(const std::string& editorName, std::string& source) {
    source = LayoutLoader::fileNameFor(editorName);
    auto& files = FileUtils::getInstance();
    // The path check comes before any file access, because the name may come from outside the
    // loader.
    if (source.empty() || !FileUtils::isSafeRelativePath(source)) return {};
    // The plain path wins over the one under res/; a file that exists but cannot be read lets the
    // loop try the next name.
    for (const std::string& name : {source, "res/" + source}) {
        if (!files.isFileExist(name)) continue;
        // Layouts are small; anything larger than this is not one of ours.
        if (auto data = files.readFile(name, 8u << 20)) return std::string(data->begin(), data->end());
    }
    return {};
}

} // namespace

// Keeps only the last path part and swaps its extension: "ui/Main.csb" gives "layout/Main.xml".
// Only the last dot counts, so "a.b.csb" gives "a.b". The folder is cut first, or a dot in a
// folder name could be taken for the extension. A name with nothing before its dot gives an empty
// string.
std::string LayoutLoader::fileNameFor(const std::string& editorName) {
    std::string base = editorName;
    if (size_t slash = base.find_last_of('/'); slash != std::string::npos) base = base.substr(slash + 1);
    if (size_t dot = base.rfind('.'); dot != std::string::npos) base = base.substr(0, dot);
    if (base.empty()) return {};
    return "layout/" + base + ".xml";
}

RefPtr<Node> LayoutLoader::createNodeFromString(const std::string& xml, const std::string& source) {
    // The document owns its elements, so it has to stay alive until the builder is done; the
    // finished nodes do not point into it.
    tinyxml2::XMLDocument doc;
    if (!parse(doc, xml, source)) return make<Node>();
    const XMLElement* top = doc.RootElement()->FirstChildElement();
    // The first real node becomes the root. A Repeat is passed over because it makes several nodes
    // and needs a parent to put them in.
    while (top && (std::strcmp(top->Name(), "Timeline") == 0 || std::strcmp(top->Name(), "Repeat") == 0))
        top = top->NextSiblingElement();
    if (!top) {
        log("ui: layout %s has no node", source.c_str());
        return make<Node>();
    }
    Builder b(source);
    RefPtr<Node> n = b.build(top, 0);
    return n ? n : make<Node>();
}

// Reads the first Timeline directly under the root. A document that does not parse, or has no
// Timeline, gives the newly created, empty one.
RefPtr<Timeline> LayoutLoader::createTimelineFromString(const std::string& xml, const std::string& source) {
    auto t = Timeline::create();
    tinyxml2::XMLDocument doc;
    if (!parse(doc, xml, source)) return t;
    const XMLElement* e = doc.RootElement()->FirstChildElement("Timeline");
    if (!e) return t;
    t->setFrameRate(num(e, "fps", 60));
    t->setDuration(integer(e, "duration", 0));
    // Counts keys over all tracks together, so the limit holds for the whole timeline and not for
    // each track. Tracks after the limit are still added, without keys.
    int keys = 0;
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "Animation") == 0) {
            t->addAnimation(text(c, "name"), std::max(0, integer(c, "start", 0)), std::max(0, integer(c, "end", 0)));
        } else if (std::strcmp(c->Name(), "Track") == 0) {
            Timeline::Track track;
            track.node = text(c, "node");
            track.property = text(c, "property");
            for (const XMLElement* k = c->FirstChildElement("Key"); k && keys < kMaxNodes;
                 k = k->NextSiblingElement("Key"), ++keys)
                track.keys.push_back({std::clamp(integer(k, "frame", 0), 0, 1 << 20), text(k, "value")});
            // Moving hands over the key list without a copy; the track is made anew for each
            // element, so nothing reads it afterwards.
            t->addTrack(std::move(track));
        }
    }
    return t;
}

// A layout that is not found gives an empty plain node, so callers need no null check.
RefPtr<Node> LayoutLoader::createNode(const std::string& editorName) {
    std::string source;
    std::string xml = readLayout(editorName, source);
    if (xml.empty()) {
        log("ui: layout not found: %s", editorName.c_str());
        return make<Node>();
    }
    return createNodeFromString(xml, source);
}

RefPtr<Timeline> LayoutLoader::createTimeline(const std::string& editorName) {
    std::string source;
    std::string xml = readLayout(editorName, source);
    if (xml.empty()) {
        log("ui: layout not found: %s", editorName.c_str());
        return Timeline::create();
    }
    return createTimelineFromString(xml, source);
}

} // namespace engine::ui
