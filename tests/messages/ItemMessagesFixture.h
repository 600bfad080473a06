#pragma once
// The dispatch on a clean play layer with the own actor logged on and every
// item list empty; a helper delivers an item record in its codec form.
#include "messages/MessagesFixture.h"
#include "support/ItemRecords.h"

namespace messagestest {

class ItemMessagesFixture : public MessagesFixture {
protected:
    void SetUp() override {
        MessagesFixture::SetUp();
        testsupport::ResetItemState();
        // Game-phase messages reach their handlers once the own actor exists.
        me_ = LogOn(77, 100, 100);
    }
    void TearDown() override {
        testsupport::ResetItemState();
        MessagesFixture::TearDown();
    }
    void DeliverItem(int code, const TClientItem& item, int object = 0, int p3 = 0) {
        Deliver(Message(code, object, 0, 0, p3, 0, testsupport::ItemBody(item)));
    }
    TActor* me_ = nullptr;
};

} // namespace messagestest
