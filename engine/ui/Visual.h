#pragma once
// The drawing nodes widgets are made of: pictures (plain or nine-slice),
// texts and solid rectangles, built on engine/render. Widgets keep them as
// protected children.
#include <string>

#include "engine/core/Node.h"

namespace engine::ui::visual {

// A picture file as a drawing node of the picture's size; null after one log
// line when the file is missing or cannot be decoded. An empty name gives null
// without a log line.
RefPtr<Node> picture(const std::string& file, bool scale9 = false, const Rect& capInsets = Rect());
// The picture's own size.
Size pictureSize(const Node* picture);
// Stretches a picture node over `size`: a nine-slice picture is resized, a
// plain one scaled.
void fitPicture(Node* picture, const Size& size, bool scale9);
// The texels a plain picture shows (origin top-left).
Rect pictureRect(const Node* picture);
// Shows the left (or right) `fraction` of a plain picture whose whole area
// is `full` (texels), scaled as if the whole picture covered `target` (bars).
void showPart(Node* picture, const Rect& full, const Size& target, float fraction, bool fromRight);

// Shows another picture file on a picture node or picture widget.
void setPictureFile(Node* node, const std::string& file);

enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };
struct TextStyle {
    std::string font;
    float size = 20;
    Color3B color = Color3B::WHITE;
    uint8_t alpha = 255;
    bool outline = false;
    Color3B outlineColor = Color3B::BLACK;
    int outlineWidth = 0;
    HAlign hAlign = HAlign::LEFT;
    VAlign vAlign = VAlign::TOP;
    Size area; // 0 x 0: one line as wide as the text
};
RefPtr<Node> text(const std::string& utf8, const TextStyle& style);
void setText(Node* label, const std::string& utf8, const TextStyle& style);
Size textSize(const Node* label);

// A filled rectangle of `size` in a colour.
RefPtr<Node> solidRect(const Color3B& color, uint8_t opacity, const Size& size);
void setSolidRect(Node* rect, const Color3B& color, uint8_t opacity, const Size& size);

// Number of characters of a UTF-8 text.
size_t utf8Length(const std::string& s);
// The first `count` characters of a UTF-8 text.
std::string utf8Prefix(const std::string& s, size_t count);
// The text without its last character.
std::string utf8DropLast(const std::string& s);

} // namespace engine::ui::visual
