#pragma once
// Text alignment and the font description used to render a text into a
// texture (Texture2D::initWithString).
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct FontShadow {
    bool shadowEnabled = false; // accepted; shadows are not drawn
    Size shadowOffset;
    float shadowBlur = 0;
    float shadowOpacity = 0;
};

struct FontStroke {
    bool strokeEnabled = false;
    Color3B strokeColor = Color3B::BLACK;
    uint8_t strokeAlpha = 255;
    float strokeSize = 0;
};

struct FontDefinition {
    std::string fontName;       // a TrueType file name, e.g. "msyh.ttf"
    int fontSize = 12;
    TextHAlignment alignment = TextHAlignment::CENTER;
    TextVAlignment vertAlignment = TextVAlignment::TOP;
    Size dimensions;            // zero: as large as the text
    Color3B fontFillColor = Color3B::WHITE;
    uint8_t fontAlpha = 255;
    FontShadow shadow;
    FontStroke stroke;
    bool enableWrap = true;     // wrap at the dimensions' width
};

} // namespace engine
