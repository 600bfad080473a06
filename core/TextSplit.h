#pragma once
// Splitting texts: at line ends, at any character of a set, at a delimiter text.
#include <string>
#include <vector>

// Cut at every CR and every LF; empty pieces dropped.
std::vector<std::string> SplitLines(const std::string& text);

// Cut at every character that occurs in `delims`; empty pieces dropped. An
// empty text or an empty delimiter set gives an empty list. With `gbkText`
// the text is walked as GBK: the second byte of a two-byte character (which
// may be "|" or "\\") never cuts.
std::vector<std::string> SplitString(const std::string& text, const std::string& delims, bool gbkText = false);

// Cut at every occurrence of `token`; empty pieces kept, the piece after the
// last delimiter always kept (an empty text gives one empty piece). An empty
// token gives the whole text as one piece.
std::vector<std::string> SplitByToken(const std::string& text, const std::string& token);

// The part of a character name before the first "\" or "/", walked as GBK
// so that the second byte of a two-byte character never cuts. The
// character's files are named after it, and its lines of text show it.
std::string BareCharacterName(const std::string& name);

// Decimal integer at the start of a text: optional leading blanks and sign,
// then digits up to the first other character; no digits gives 0. Saturates
// at the int32 range.
int LeadingInt(const std::string& text);
