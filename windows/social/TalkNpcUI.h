#pragma once
// The NPC dialogue window (window 7): what a non-player character says, as
// markup whose links the player taps to answer, on a framed background or
// laid over the NPC's picture from the UI image library.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "ui/RichTextEx.h"
#include "ui/UIBase.h"

class TalkNpcUI : public UIBase {
public:
    static constexpr int kCloseTag = 100;
    static constexpr int kRemovedChildTag = 1000;

    static engine::RefPtr<TalkNpcUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    // Shows a new text; an empty text keeps what is shown. The picture code
    // is "frame,x offset,y offset" (missing numbers count as 0).
    void setData(int32_t merchant, const std::string& text, int32_t layout, const std::string& picture);

    // ---- state, for the tests
    engine::Node* GetBackground() const { return m_pBackground; }
    engine::Node* GetCloseButton() const { return m_pClose; }
    RichTextEx* GetRichText() const { return m_pRichText.get(); }
    int32_t GetMerchant() const { return m_nMerchant; }
    const std::string& GetText() const { return m_strText; }
    const std::string& GetPictureCode() const { return m_strPicture; }

private:
    engine::Node* m_pPressed = nullptr;
    std::vector<engine::Node*> m_Buttons;
    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::RefPtr<RichTextEx> m_pRichText;
    engine::Node* m_pClose = nullptr;
    int32_t m_nMerchant = 0;
    int32_t m_nLayout = 0;
    std::string m_strText;
    std::string m_strPicture;
};
