#pragma once
// Texts from the server are laid out glyph by glyph: each is held, where it
// enters, to what its place on screen can show. The rest is dropped with one
// line in the log.
#include <cstddef>
#include <string>

// The most GBK bytes each place shows (a two-byte character is two bytes).
// A floating prompt line at half size across the screen, markup included.
constexpr size_t kPromptLineBytes = 256;
// One chat line, wrapped over at most a few rows of the chat window.
constexpr size_t kChatLineBytes = 512;
// What an actor says over its head: a few rows of 60 bytes.
constexpr size_t kSpeechBytes = 240;
// A rising notice in the middle of the screen.
constexpr size_t kNoticeBytes = 256;
// An announcement that scrolls across the chat strip: a few screens long.
constexpr size_t kScrollingNoticeBytes = 1024;
// An actor's name with its guild and extra lines.
constexpr size_t kNameBytes = 128;
// A page of command lines in the chat window.
constexpr size_t kCommandPageBytes = 4096;

// `text` cut to at most `maxBytes` on a character boundary; `place` names
// where it goes, for the log line.
std::string FitServerText(std::string text, size_t maxBytes, const char* place);
// The same for a text with markup tags ("<text/Kvalue>"): no tag is left
// open. A tag the limit falls in keeps its part from the slash on and
// shortens its text (or goes, when not a character of it fits).
std::string FitServerMarkup(const std::string& text, size_t maxBytes, const char* place);
