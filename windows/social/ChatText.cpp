/*
 * Turns one chat line into display text with no state kept between calls. Render takes the item
 * link out first, because a named link is written back as a colour tag, and the presence of "<"
 * then decides between the markup and the plain layout. Both layouts put "\" where a line ends,
 * and Render splits on it to get the rows. ParseEmoticonLine and EmoticonPicture serve the caller
 * afterwards, on single plain lines.
 */
#include "windows/social/ChatText.h"

#include "core/TextSplit.h"

namespace chattext {

namespace {

int CharWidth(unsigned char c) {
    if (c >= 0x80) return 16;
    if (c == '%' || (c >= 'A' && c <= 'Z')) return 12;
    return 8;
}

size_t CharBytes(const std::string& s, size_t at) {
    // A high byte that ends the text counts as one byte, so a truncated character never makes a
    // step run past the end.
    return (static_cast<unsigned char>(s[at]) >= 0x80 && at + 1 < s.size()) ? 2 : 1;
}

constexpr int kWrapWidth = 337;
constexpr int kCutWidth = 321;
constexpr size_t kColourOffset = 8; // "/FCOLOR=" before the palette index

} // namespace

int TextWidthh(const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size(); i += CharBytes(text, i)) width += CharWidth(static_cast<unsigned char>(text[i]));
    return width;
}

LinkInfo ExtractLink(std::string& text) {
    LinkInfo link;
    const size_t f = text.find('{');
    const size_t g = text.find('}');
    // Only the first "{" and the first "}" count; a missing or reversed pair leaves the text
    // untouched and the id at 0.
    if (f == std::string::npos || g == std::string::npos || g < f) return link;
    link.text = text.substr(f + 1, g - f - 1);
    const std::vector<std::string> pieces = SplitString(link.text, "|");
    if (!link.text.empty() && link.text.find('|') != std::string::npos && pieces.size() >= 2) {
        link.id = LeadingInt(pieces[0]);
        // With "{35|Sword}" the id is 35 and the text now holds "<Sword/FCOLOR=250>", which sends
        // the line down the markup path.
        text = text.substr(0, f) + "<" + pieces[1] + "/FCOLOR=" + std::to_string(kLinkColour) + ">" + text.substr(g + 1);
        link.flag = true;
    } else {
        // No name to show (no "|", or an empty id or name): the link is dropped
        // and its id kept for the row.
        link.id = pieces.empty() ? 0 : LeadingInt(pieces[0]);
        text.erase(f, g - f + 1);
    }
    return link;
}

std::string LayoutMarkup(const std::string& text, int fcolor, int bcolor) {
    std::vector<TClientColor1> runs;
    std::string rest = text;
    for (int i = 0; i < kMarkupRuns && !rest.empty(); ++i) {
        const size_t e = rest.find('<');
        const size_t a = rest.find('>');
        // A "<" at the start with no ">" after it falls to the last branch and is shown as
        // ordinary text.
        if (e == 0 && a != std::string::npos && a >= 1) {
            const std::string tag = rest.substr(0, a + 1);
            const size_t s = tag.find('/');
            if (s != std::string::npos && s >= 1) {
                TClientColor1 run;
                run.Text = tag.substr(1, s - 1);
                // A tag too short to hold its colour keeps the line's colour.
                run.FColor = s + kColourOffset <= a ? LeadingInt(tag.substr(s + kColourOffset, a - s - kColourOffset))
                                                    : fcolor;
                run.BColor = bcolor;
                run.Tagged = true;
                runs.push_back(std::move(run));
                rest.erase(0, a + 1);
            }
        } else if (e != std::string::npos && e >= 1) {
            runs.push_back({rest.substr(0, e), fcolor, bcolor, false});
            rest.erase(0, e);
        } else {
            runs.push_back({rest, fcolor, bcolor, false});
            rest.clear();
        }
    }

    std::vector<TClientColor1> glyphs;
    size_t count = 0;
    for (const TClientColor1& run : runs) {
        for (size_t i = 0; i < run.Text.size();) {
            const size_t n = CharBytes(run.Text, i);
            count += n;
            // A break goes before the character that would overflow: after 41 bytes a two-byte
            // character makes 43, so it opens the next line and the count restarts at 2.
            if (count > kMarkupLineBytes) {
                // The break is untagged, so the joining loop below closes the colour tag before it
                // and opens a new one on the next line.
                glyphs.push_back({"\\", 255, 255, false});
                count = n;
            }
            glyphs.push_back({run.Text.substr(i, n), run.FColor, run.BColor, run.Tagged});
            i += n;
        }
    }

    std::string produced;
    for (size_t i = 0; i < glyphs.size();) {
        if (!glyphs[i].Tagged) {
            produced += glyphs[i++].Text;
            continue;
        }
        std::string joined;
        int colour = 0;
        for (; i < glyphs.size() && glyphs[i].Tagged; ++i) {
            joined += glyphs[i].Text;
            colour = glyphs[i].FColor;
        }
        produced += "<" + joined + "/FCOLOR=" + std::to_string(colour) + ">";
    }
    return produced;
}

std::string LayoutPlain(const std::string& text) {
    std::string t = text, produced;
    while (TextWidthh(t) >= kWrapWidth) {
        int width = 0;
        size_t cut = t.size();
        for (size_t p = 0; p < t.size();) {
            const size_t n = CharBytes(t, p);
            width += CharWidth(static_cast<unsigned char>(t[p]));
            if (width >= kCutWidth) {
                // A two-byte character that crosses 321 stays on the line, a single byte moves to
                // the next. Twenty-one two-byte characters give 336 and stay together; of 41 bytes
                // of width 8, the last is carried over.
                cut = n == 2 ? p + 2 : p;
                break;
            }
            p += n;
        }
        if (cut == 0 || cut >= t.size()) break;
        produced += t.substr(0, cut) + "\\";
        t.erase(0, cut);
    }
    return produced + t + "\\";
}

Rendered Render(const std::string& text, int fcolor, int bcolor) {
    Rendered r;
    std::string t = text;
    r.link = ExtractLink(t);
    if (t.find('<') == std::string::npos) {
        // This is measured after the link is gone, so a text of just "{35}" is empty here and
        // yields no rows, though r.link keeps the id.
        if (t.size() < 3) return r;
        r.produced = LayoutPlain(t);
    } else {
        r.markup = true;
        r.produced = LayoutMarkup(t, fcolor, bcolor);
    }
    r.lines = SplitString(r.produced, "\\", true);
    return r;
}

bool ParseEmoticonLine(const std::string& line, std::string& caption, int& number) {
    const size_t open = line.find('[');
    if (open == std::string::npos) return false;
    caption = line.substr(0, open);
    const size_t close = line.find(']');
    // Skips "[ex": in "hi[ex12]" the bracket is at 2, the digits start at 5 and "]" is at 7, which
    // gives 12.
    const size_t from = open + 3;
    if (caption.empty() || close == std::string::npos || close <= from) return false;
    number = LeadingInt(line.substr(from, close - from));
    return number >= 1;
}

std::string EmoticonPicture(int number) {
    if (number < 1 || number > kEmoticons) return {};
    return "res/chat/xiaolian/" + std::to_string(number) + ".png";
}

} // namespace chattext
