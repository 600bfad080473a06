#pragma once
// EngineFixture whose search path is the private data directory, with the
// texture and sprite-frame caches emptied before and after each test, so
// tests can write pictures and font files and load them by relative name.
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace testsupport {

class ResourceFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::vector<std::string> searchPaths_;
};

} // namespace testsupport
