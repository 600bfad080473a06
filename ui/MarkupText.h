#pragma once
// The markup of the client's rich texts, read into lines of runs. A text is
// GBK; lines are cut at "\" (empty lines dropped), a line is a sequence of
// plain runs and tags "<text/Kfiller value>". The scanner walks the text as
// GBK, so the second byte of a double-byte character never cuts a line or
// a field. What a run means is up to the layout variant (RichTextEx).
#include <cstddef>
#include <string>
#include <vector>

struct MarkupRun {
    enum Kind {
        Plain,    // bytes up to the next "<" or the end of the line
        Tag,      // "<" ... first ">" with a "/" inside
        NoSlash,  // "<" ... ">" without a "/": `text` is what lies between the brackets
        Unclosed, // a "<" with no ">" after it: `text` is the rest of the line from the "<"
    };
    Kind kind = Plain;
    std::string text;  // plain bytes, or the tag text before the slash
    std::string tag;   // the whole tag, brackets included (Tag and NoSlash)
    char key = 0;      // the byte right after the slash (0 when the slash ends the tag)
    std::string rest;  // the bytes after the slash up to the ">" (the key letter first)

    // The value `distance` bytes after the slash (the slash is at 0), up to
    // the ">"; false when the tag is too short to reach it.
    bool ValueAt(size_t distance, std::string& value) const;
};

using MarkupLine = std::vector<MarkupRun>;

// The lines of a text, GBK-aware.
std::vector<std::string> SplitMarkupLines(const std::string& text);
// The runs of one line.
MarkupLine ParseMarkupLine(const std::string& line);
// Both at once.
std::vector<MarkupLine> ParseMarkup(const std::string& text);

// A number read the way atoi reads it (blanks, sign, digits; 0 without digits).
int MarkupNumber(const std::string& value);

// A picture reference of a link ("Img:a:b:x:y"): the four numbers after the
// first piece, the place held to +-kMaxPictureCoordinate; false with fewer
// than five pieces.
constexpr int kMaxPictureCoordinate = 100000;
struct MarkupPicture {
    int a = 0, b = 0, x = 0, y = 0;
};
bool ParseMarkupPicture(const std::string& tagText, MarkupPicture& picture);

// Whether a piece of a picture name taken from a server text may be used:
// letters, digits, "_", "-" and "/" only, relative.
bool IsSafeResourceName(const std::string& name);

// The drawn-width estimate of a GBK text: 15 per double-byte character, 7
// per single byte.
int TextWidtl(const std::string& text);
