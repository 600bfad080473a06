#pragma once
// Web addresses and the libcurl settings shared by the HTTP client and the
// whole-file downloader.
#include <string>

typedef void CURL;

namespace engine {

// True for an "http://" or "https://" address (scheme in any case) with a
// host and no control bytes; every other scheme is refused.
bool isWebAddress(const std::string& url);

// The address made fit for one log line: control bytes become '?', and a
// long one is cut to 200 bytes.
std::string loggableAddress(const std::string& url);

// Initialises libcurl once for the process (thread-safe).
void initCurlOnce();

// Address, allowed protocols (http and https, also for redirects, which are
// not followed), connect time-out and read time-out in seconds (no byte for
// that long ends the transfer; 0 = none), no signals.
void applyTransferOptions(CURL* easy, const std::string& url, long connectSeconds, long readSeconds);

} // namespace engine
