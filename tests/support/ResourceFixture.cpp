/*
 * Points the resource search at the test's own directory for the length of one test, then puts the
 * old paths back.
 */
#include "support/ResourceFixture.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace testsupport {

namespace {
void clearCaches() {
    engine::TextureCache::getInstance().removeAllTextures();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
}
} // namespace

void ResourceFixture::SetUp() {
    EngineFixture::SetUp();
    searchPaths_ = engine::FileUtils::getInstance().getSearchPaths();
    engine::FileUtils::getInstance().setSearchPaths({dataDir_});
    clearCaches();
}

void ResourceFixture::TearDown() {
    // Emptied before the base fixture is torn down, so no texture cached by the test outlives it.
    clearCaches();
    engine::FileUtils::getInstance().setSearchPaths(searchPaths_);
    EngineFixture::TearDown();
}

} // namespace testsupport
