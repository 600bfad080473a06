#pragma once
// Pictures made in code for tests: PNG bytes of a given size filled with
// one colour (or by a function of the pixel), optionally written to a file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace testsupport {

using PixelFn = std::function<engine::Color4B(int x, int y)>;

std::vector<uint8_t> makePng(int width, int height, engine::Color4B fill);
std::vector<uint8_t> makePng(int width, int height, const PixelFn& pixel);
// Writes a PNG to `path` (directories must exist); false on failure.
bool writePng(const std::string& path, int width, int height, engine::Color4B fill);
bool writePng(const std::string& path, int width, int height, const PixelFn& pixel);

} // namespace testsupport
