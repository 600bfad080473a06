#pragma once
// A clean engine with every item list, pending slot and ground item empty
// before and after the test.
#include "support/EngineFixture.h"
#include "support/ItemRecords.h"

namespace testsupport {

// A clean engine with every item list empty before and after the test.
class ItemsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetItemState();
    }
    void TearDown() override {
        ResetItemState();
        EngineFixture::TearDown();
    }
};

} // namespace testsupport
