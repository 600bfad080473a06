#include "ui/RichTextEx.h"

int g_nNpcFontSize = 18;
int g_nNpcFontSpace = 20;
bool g_bo_chrs = true;

engine::RefPtr<RichTextEx> RichTextEx::createRichText() {
    engine::RefPtr<RichTextEx> text = engine::make<RichTextEx>();
    if (!text->init()) return nullptr;
    return text;
}

bool RichTextEx::init() {
    m_nMerchant = 0;
    m_nContentWidth = 0;
    m_nContentHeight = 0;
    m_strPromptCommand.clear();
    setAnchorPoint({0, 1});
    setCascadeOpacityEnabled(true);
    return true;
}

void RichTextEx::SetTTFConfig(const std::string& fontFile, int size, engine::TextHAlignment h,
                              engine::TextVAlignment v) {
    m_Font.fontName = fontFile;
    m_Font.fontSize = size;
    m_Font.alignment = h;
    m_Font.vertAlignment = v;
}

void RichTextEx::Reset() {
    m_nMerchant = 0;
    m_nContentWidth = 0;
    m_nContentHeight = 0;
    m_LinkLabels.clear();
    m_LinkLines.clear();
    removeAllChildrenWithCleanup(true);
}

void RichTextEx::BeginLayout() { Reset(); }

void RichTextEx::SetText(const std::string&) { BeginLayout(); }
void RichTextEx::SetTextCHR(const std::string&, int, int, int, bool) { BeginLayout(); }
void RichTextEx::SetTextHint(const std::string&) { BeginLayout(); }
void RichTextEx::SetTextMAX(const std::string&) { BeginLayout(); }
void RichTextEx::SetTextTop(const std::string&) { BeginLayout(); }
void RichTextEx::SetTextNpc(const std::string&) { BeginLayout(); }
void RichTextEx::SetTextGun(const std::string&) { BeginLayout(); }

bool RichTextEx::TouchDown(engine::Touch*) { return false; }
void RichTextEx::TouchMove(engine::Touch*) {}
void RichTextEx::TouchUp(engine::Touch*) {}
bool RichTextEx::CheckClickContent(const std::string&) { return false; }
void RichTextEx::PromptCallBack(int) { m_strPromptCommand.clear(); }
TKXBaseImages* RichTextEx::LibraryByNumber(int) { return nullptr; }
