#pragma once
// How a chat line is laid out before it becomes rows: the item link is
// taken out, the line is cut into runs and characters, broken into lines
// of at most 42 bytes (markup) or 336 units (plain), and written back as
// the text the rows and the HUD strip show (lines separated by "\").
// Pure functions over GBK texts, shared by the chat window and its tests.
#include <cstdint>
#include <string>
#include <vector>

namespace chattext {

// The width of a text on the plain path: 12 for "%" and "A".."Z", 16 for a
// two-byte character, 8 for any other byte.
int TextWidthh(const std::string& text);

struct LinkInfo {
    std::string text; // what stood between "{" and "}"
    int id = 0;
    bool flag = false; // the link became a tagged run of the item's name
};

// Takes the item link out of `text` (in place) and tells what it was.
LinkInfo ExtractLink(std::string& text);

// One piece of a line while it is being laid out.
struct TClientColor1 {
    std::string Text;
    int FColor = 0;
    int BColor = 0;
    bool Tagged = false;
};

constexpr size_t kMarkupLineBytes = 42;
constexpr int kMarkupRuns = 10;
constexpr int kLinkColour = 250;

// The markup path: runs (at most 10), characters, line breaks, and the
// produced text with colour tags, lines separated by "\".
std::string LayoutMarkup(const std::string& text, int fcolor, int bcolor);
// The plain path: the text wrapped at 321 units once it is 337 or wider.
std::string LayoutPlain(const std::string& text);

// The result of one chat record, before its rows are made.
struct Rendered {
    bool markup = false;
    std::string produced; // empty: no rows and nothing for the HUD strip
    std::vector<std::string> lines;
    LinkInfo link;
};
Rendered Render(const std::string& text, int fcolor, int bcolor);

// A plain line holding "[ex": its caption before the first "[" and the
// emoticon number text after "[ex" up to the first "]". False when the line
// makes no row.
bool ParseEmoticonLine(const std::string& line, std::string& caption, int& number);

// The picture of emoticon 1..79; empty for any other number.
std::string EmoticonPicture(int number);
constexpr int kEmoticons = 79;

} // namespace chattext
