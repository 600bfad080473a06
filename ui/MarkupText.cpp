/*
 * Cuts rich text into lines and lines into runs, and reads numbers, picture references and widths
 * out of the pieces. ParseMarkup splits the lines first and hands each to ParseMarkupLine, so a
 * tag cannot span two lines. Malformed tags are not rejected but returned as runs of their own
 * kind, which leaves their treatment to the caller.
 */
#include "ui/MarkupText.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "core/TextSplit.h"

namespace {

// The position of the first `c` at or after `from`, walking the text as GBK
// (a byte of 0x81 or more starts a two-byte character whose second byte is
// never taken for `c`); npos when none.
size_t FindGbk(const std::string& text, char c, size_t from) {
    // `from` has to lie on a character boundary; started on a second byte, the walk could pair the
    // bytes wrongly.
    size_t i = from;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 0x81 && b != 0xFF && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (text[i] == c) return i;
        ++i;
    }
    return std::string::npos;
}

} // namespace

bool MarkupRun::ValueAt(size_t distance, std::string& value) const {
    // rest[0] is the key letter, at distance 1 from the slash.
    if (distance == 0 || distance - 1 > rest.size()) {
        value.clear();
        return false;
    }
    value = rest.substr(distance - 1);
    return true;
}

std::vector<std::string> SplitMarkupLines(const std::string& text) { return SplitString(text, "\\", true); }

// For example "ab<Go/x5>c" becomes a plain "ab", a tag with text "Go", key 'x' and rest "x5", and
// a plain "c".
MarkupLine ParseMarkupLine(const std::string& line) {
    MarkupLine runs;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t open = FindGbk(line, '<', pos);
        if (open == std::string::npos) {
            runs.push_back({MarkupRun::Plain, line.substr(pos), {}, 0, {}});
            break;
        }
        // Skipped when the tag starts right at `pos`, so adjacent tags have no empty plain run
        // between them.
        if (open > pos) runs.push_back({MarkupRun::Plain, line.substr(pos, open - pos), {}, 0, {}});
        const size_t close = FindGbk(line, '>', open + 1);
        if (close == std::string::npos) {
            runs.push_back({MarkupRun::Unclosed, line.substr(open), {}, 0, {}});
            break;
        }
        MarkupRun run;
        run.tag = line.substr(open, close - open + 1);
        // The first slash divides the tag; later ones stay in `rest`.
        const size_t slash = FindGbk(run.tag, '/', 1);
        if (slash == std::string::npos) {
            run.kind = MarkupRun::NoSlash;
            run.text = run.tag.substr(1, run.tag.size() - 2);
        } else {
            run.kind = MarkupRun::Tag;
            run.text = run.tag.substr(1, slash - 1);
            run.rest = run.tag.substr(slash + 1, run.tag.size() - slash - 2);
            run.key = run.rest.empty() ? 0 : run.rest[0];
        }
        runs.push_back(std::move(run));
        pos = close + 1;
    }
    return runs;
}

std::vector<MarkupLine> ParseMarkup(const std::string& text) {
    std::vector<MarkupLine> lines;
    for (const std::string& line : SplitMarkupLines(text)) lines.push_back(ParseMarkupLine(line));
    return lines;
}

int MarkupNumber(const std::string& value) { return LeadingInt(value); }

bool ParseMarkupPicture(const std::string& tagText, MarkupPicture& picture) {
    const std::vector<std::string> pieces = SplitString(tagText, ":", true);
    // Returns before anything is written, so `picture` keeps its old values on failure.
    if (pieces.size() < 5) return false;
    picture.a = LeadingInt(pieces[1]);
    picture.b = LeadingInt(pieces[2]);
    // Only the place is clamped; `a` and `b` pass through as read.
    picture.x = std::clamp(LeadingInt(pieces[3]), -kMaxPictureCoordinate, kMaxPictureCoordinate);
    picture.y = std::clamp(LeadingInt(pieces[4]), -kMaxPictureCoordinate, kMaxPictureCoordinate);
    return true;
}

bool IsSafeResourceName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name) {
        // The dot is not among the allowed characters, so a name that carries a file extension is
        // refused.
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '/') return false;
    }
    return true;
}

int TextWidtl(const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A byte with the top bit set takes the next one with it, and counts 15 even as the last
        // byte. Two double-byte and three single-byte characters give 30 + 21 = 51.
        if (static_cast<unsigned char>(text[i]) & 0x80) {
            width += 15;
            ++i;
        } else {
            width += 7;
        }
    }
    return width;
}
