#pragma once
// A layer that lays one markup text (MarkupText.h) out as child nodes:
// labels, texture runs, pictures from image libraries, underlines and rules.
// It measures what it drew and keeps its links (nodes named with their
// command, which begins with "@") for the touch handling. Seven layouts,
// one per kind of text:
//   SetText     general markup           SetTextNpc  NPC dialogue
//   SetTextCHR  one chat line            SetTextTop  quest-tracker row
//   SetTextHint skill and hint texts     SetTextGun  scrolling announcement
//   SetTextMAX  item tooltip
// A rich text tagged kQuestTag sends its link choices to the pseudo-NPC
// kQuestTag. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/render/FontDefinition.h"
#include "ui/MarkupText.h"

class TKXBaseImages;
namespace engine {
class Label;
class Sprite;
} // namespace engine

// Point size and extra line spacing of the NPC dialogue text.
extern int g_nNpcFontSize;
extern int g_nNpcFontSpace;
// Chat lines take their plain colour from the second colour argument while set.
extern bool g_bo_chrs;

class RichTextEx : public engine::Layer {
public:
    static constexpr int kQuestTag = 100000000;
    static constexpr int kPictureTag = 1000;

    static engine::RefPtr<RichTextEx> createRichText();
    virtual bool init();

    void SetTTFConfig(const std::string& fontFile, int size, engine::TextHAlignment h, engine::TextVAlignment v);
    void SetPosition(engine::Vec2 p) { setPosition(p); }
    void Reset();
    void SetMerchant(int id) { m_nMerchant = id; }
    int GetMerchant() const { return m_nMerchant; }

    void SetText(const std::string& text);
    void SetTextCHR(const std::string& text, int unused, int colour, int colourOff, bool unusedFlag);
    void SetTextHint(const std::string& text);
    void SetTextMAX(const std::string& text);
    void SetTextTop(const std::string& text);
    void SetTextNpc(const std::string& text);
    void SetTextGun(const std::string& text);

    int GetContentWidth() const { return m_nContentWidth; }
    int GetContentHeight() const { return m_nContentHeight; }
    const std::vector<engine::RefPtr<engine::Node>>& GetLinkLabels() const { return m_LinkLabels; }
    const std::vector<engine::RefPtr<engine::Node>>& GetLinkLines() const { return m_LinkLines; }
    const std::string& GetPendingCommand() const { return m_strPromptCommand; }

    // ---- links
    bool TouchDown(engine::Touch* touch);
    void TouchMove(engine::Touch* touch);
    void TouchUp(engine::Touch* touch);
    // Runs a link command on the client; true when it was handled here.
    bool CheckClickContent(const std::string& command);
    // The prompt box's answer to an input link.
    void PromptCallBack(int button);

    // The image library of a markup library number (0..8), null for others.
    static TKXBaseImages* LibraryByNumber(int number);

    // The walk of a "@_move" link: true when the play layer started walking
    // to the cell (it checks the map and stops auto-battle first). Without
    // a handler such links go to the NPC like any other.
    static void SetMoveHandler(std::function<bool(int x, int y)> handler);

private:
    struct LabelStyle {
        float size = 16;
        engine::Vec2 anchor{0, 1};
        int outline = 0;
        float kerning = 0;
        float scale = 1;
        bool centreV = false; // text aligned centre/centre instead of centre/bottom
        bool bitmap = false;  // the client's bitmap font instead of the TrueType face
    };
    // Where a link's underline goes: on the layer 24 below the label, or as a
    // child of the label at its top edge or along its bottom edge.
    enum class UnderlinePlace { Below, ChildAtTop, ChildAtBottom };

    void BeginLayout();
    int LinkHit(engine::Touch* touch) const;
    // Where link choices and input answers go: the pseudo-NPC of the quest
    // panel, or the merchant.
    int DialogueTarget() const;
    engine::Label* AddLabel(const std::string& gbk, const LabelStyle& style, engine::Vec2 at, engine::Color3B colour);
    engine::Sprite* AddTextureRun(const std::string& gbk, int size, engine::Vec2 at, engine::Color3B colour,
                                  bool anchored);
    engine::Label* AddLinkLabel(const std::string& gbk, const std::string& command, const LabelStyle& style,
                                engine::Vec2 at, UnderlinePlace place);
    // A picture link (the stand-in picture when `picture` is null).
    engine::Sprite* AddPictureLink(engine::RefPtr<engine::Sprite> picture, const std::string& command,
                                   engine::Vec2 at, engine::Vec2 anchor);
    void DrawTooltipIcon(const MarkupRun& run, float& penY);

    engine::FontDefinition m_Font;
    int m_nMerchant = 0;
    int m_nContentWidth = 0;
    int m_nContentHeight = 0;
    std::vector<engine::RefPtr<engine::Node>> m_LinkLabels;
    std::vector<engine::RefPtr<engine::Node>> m_LinkLines;
    std::string m_strPromptCommand;
};
