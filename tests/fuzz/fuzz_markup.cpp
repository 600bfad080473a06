// Fuzzes the markup reader and every layout of the rich-text layer: the input
// is a server text (GBK bytes) laid out as each kind of text, then touched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "ui/MarkupText.h"
#include "ui/PromptManager.h"
#include "ui/RichTextEx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const MarkupLine& line : ParseMarkup(text)) {
        for (const MarkupRun& run : line) {
            std::string value;
            for (size_t d : {1u, 3u, 8u, 9u, 11u}) run.ValueAt(d, value);
            MarkupPicture picture;
            ParseMarkupPicture(run.text, picture);
        }
    }
    TextWidtl(text);
    IsSafeResourceName(text);

    static engine::RefPtr<RichTextEx> rich = RichTextEx::createRichText();
    engine::Touch touch(0);
    touch.begin({4, -4});
    rich->SetText(text);
    rich->SetTextCHR(text, 0, 255, 250, false);
    rich->SetTextHint(text);
    rich->SetTextMAX(text);
    rich->SetTextTop(text);
    rich->SetTextNpc(text);
    if (rich->TouchDown(&touch)) {
        rich->TouchMove(&touch);
        // Runs the link: with no connection and no prompt box nothing leaves.
        rich->TouchUp(&touch);
        g_strCallBackInput = text.substr(0, 16);
        rich->PromptCallBack(PROMPT_BTN_OK);
    }
    for (const auto& link : rich->GetLinkLabels()) rich->CheckClickContent(link->getName());
    rich->SetTextGun(text);
    rich->Reset();
    return 0;
}
