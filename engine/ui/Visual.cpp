#include "engine/ui/Visual.h"

#include <mutex>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ImageView.h"

namespace engine::ui::visual {

namespace {
// Each missing picture is reported once, not once per widget that shows it.
void reportMissing(const std::string& file) {
    static std::mutex m;
    static std::unordered_set<std::string> reported;
    std::lock_guard<std::mutex> lock(m);
    if (reported.size() >= 4096 || !reported.insert(file).second) return;
    log("ui: picture not found: %s", file.c_str());
}
} // namespace

// Until the drawing kinds arrive, pictures and texts are sized nodes.
RefPtr<Node> picture(const std::string& file, bool /*scale9*/, const Rect& /*capInsets*/) {
    if (file.empty()) return nullptr;
    if (!FileUtils::getInstance().isFileExist(file)) {
        reportMissing(file);
        return nullptr;
    }
    auto n = make<Node>();
    n->setAnchorPoint({0.5f, 0.5f});
    return n;
}

Size pictureSize(const Node* p) { return p ? p->getContentSize() : Size(); }

void fitPicture(Node* p, const Size& size, bool scale9) {
    if (!p) return;
    if (scale9) {
        p->setContentSize(size);
        p->setScale(1);
        return;
    }
    Size s = pictureSize(p);
    p->setScale(s.width > 0 ? size.width / s.width : 1, s.height > 0 ? size.height / s.height : 1);
}

void cropPicture(Node*, float, bool) {}

void setPictureFile(Node* node, const std::string& file) {
    if (auto* iv = dynamic_cast<ImageView*>(node)) iv->loadTexture(file);
}

RefPtr<Node> text(const std::string& utf8, const TextStyle& style) {
    auto n = make<Node>();
    setText(n, utf8, style);
    return n;
}

void setText(Node* label, const std::string& utf8, const TextStyle& style) {
    if (!label) return;
    float w = static_cast<float>(utf8Length(utf8)) * style.size * 0.5f;
    label->setContentSize(style.area.width > 0 ? style.area : Size(w, utf8.empty() ? 0 : style.size));
    label->setColor(style.color);
}

Size textSize(const Node* label) { return label ? label->getContentSize() : Size(); }

RefPtr<Node> solidRect(const Color3B& color, uint8_t opacity, const Size& size) {
    auto n = make<Node>();
    setSolidRect(n, color, opacity, size);
    return n;
}

void setSolidRect(Node* r, const Color3B& color, uint8_t opacity, const Size& size) {
    if (!r) return;
    r->setColor(color);
    r->setOpacity(opacity);
    r->setContentSize(size);
}

size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string utf8Prefix(const std::string& s, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

std::string utf8DropLast(const std::string& s) {
    if (s.empty()) return s;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return s.substr(0, i);
}

} // namespace engine::ui::visual
