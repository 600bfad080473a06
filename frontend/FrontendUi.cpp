#include "frontend/FrontendUi.h"

#include <regex>

#include "engine/ui/LayoutLoader.h"

namespace frontend {

engine::RefPtr<engine::Node> LoadLayout(engine::Node* parent, const char* layout) {
    engine::RefPtr<engine::Node> root = engine::ui::LayoutLoader::createNode(layout);
    if (!root || root->getChildrenCount() == 0) {
        engine::log("%s: the layout did not load; the layer stays empty", layout);
        return nullptr;
    }
    parent->addChild(root.get());
    return root;
}

engine::Node* FindNode(engine::Node* panel, const std::string& name, const char* layout) {
    if (!panel) return nullptr;
    engine::Node* n = panel->getName() == name ? panel : panel->findDescendantByName(name);
    if (!n) engine::log("%s: no widget %s below %s", layout, name.c_str(), panel->getName().c_str());
    return n;
}

void OnClick(engine::ui::Widget* widget, std::function<void(engine::ui::Widget*)> handler) {
    if (!widget) return;
    widget->addClickEventListener([handler = std::move(handler)](engine::Ref* sender) {
        handler(dynamic_cast<engine::ui::Widget*>(sender));
    });
}

void SetVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

bool IsVisible(const engine::Node* node) { return node && node->isVisible(); }

void SetupField(engine::ui::TextField* field, int maxChars) {
    if (!field) return;
    field->setCursorEnabled(true);
    field->setMaxLength(maxChars);
}

std::string FieldText(const engine::ui::TextField* field) { return field ? field->getString() : std::string(); }

void SetFieldText(engine::ui::TextField* field, const std::string& utf8) {
    if (field) field->setString(utf8);
}

engine::RefPtr<engine::Label> MakeLabel(const std::string& utf8, float fontSize, const engine::Color3B& colour,
                                        float letterSpacing) {
    engine::RefPtr<engine::Label> label = engine::Label::createWithTTF(utf8, "msyh.ttf", fontSize);
    if (!label) return label;
    label->setScale(0.5f);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor({colour.r, colour.g, colour.b, 255});
    label->enableOutline({0, 0, 0, 255}, 2);
    if (letterSpacing != 0) label->setAdditionalKerning(letterSpacing);
    return label;
}

const char* const kConnectFailedText = "警告：服务器列表连接错误或已关闭！";

bool IsSafeEntry(const std::string& text) {
    for (unsigned char c : text)
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    return true;
}

void PromptPanel::Bind(engine::Node* root, const char* layout) {
    panel = Find<engine::ui::Widget>(root, "TiShiUI", layout);
    text = Find<engine::ui::Text>(panel, "Text", layout);
    okButton = Find<engine::ui::Button>(panel, "OK_btn", layout);
    cancelButton = Find<engine::ui::Button>(panel, "cancel_btn", layout);
    confirmButton = Find<engine::ui::Button>(panel, "determine_btn", layout);
}

void PromptPanel::Show(const std::string& utf8, bool ok, bool cancel, bool confirm) {
    if (text) text->setString(utf8);
    SetVisible(okButton, ok);
    SetVisible(cancelButton, cancel);
    SetVisible(confirmButton, confirm);
    // The shown buttons share the panel's width evenly.
    engine::ui::Button* shown[3];
    int n = 0;
    for (engine::ui::Button* b : {okButton, cancelButton, confirmButton})
        if (b && b->isVisible()) shown[n++] = b;
    if (panel)
        for (int i = 0; i < n; ++i)
            shown[i]->setPositionX(panel->getContentSize().width * float(i + 1) / float(n + 1));
    SetVisible(panel, true);
}

void PromptPanel::Hide() { SetVisible(panel, false); }

bool PromptPanel::IsShown() const { return IsVisible(panel); }

std::string PromptPanel::GetText() const { return text ? text->getString() : std::string(); }

} // namespace frontend

bool isAlphanumeric(const std::string& text) {
    static const std::regex pattern("^[a-zA-Z0-9]+$");
    return std::regex_match(text, pattern);
}
