/*
 * Turns short messages into labels that wait hidden in one queue and then climb in a second one
 * until they are high enough to be removed. AddText and AddColorText choose colours and place, and
 * Queue builds the label. The scheduled update moves labels from waiting to rising and lifts them.
 * Init has to run before any text is added, because without a layer no label is made.
 */
#include "ui/DollyTextManager.h"

#include "core/CharsetConvert.h"
#include "core/ServerText.h"

namespace {

struct TextLook {
    engine::Color4B text, outline;
    float x, y;
};

constexpr int kLabelZOrder = 4000;
constexpr float kFontSize = 18;

// The look of each kind; false for kinds that show nothing.
bool LookOfKind(int kind, TextLook& look) {
    const engine::Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255}, black{0, 0, 0, 255};
    switch (kind) {
    case 0: look = {red, white, 640, 180}; return true;
    case 1:
    case 10: look = {green, black, 100, 180}; return true;
    case 2: look = {white, black, 640, 180}; return true;
    case 3: look = {blue, white, 640, 180}; return true;
    default: return false;
    }
}

} // namespace

DollyTextManager* DollyTextManager::GetInstance() {
    static DollyTextManager* instance = [] {
        auto* m = new DollyTextManager();
        // The parent node's reference ends when that parent lets go of its children; this extra
        // one keeps the static pointer valid after that.
        m->retain(); // lives as long as the process
        return m;
    }();
    return instance;
}

void DollyTextManager::Init(engine::Node* hud) {
    if (getParent() || !hud) return;
    m_pLayer = hud;
    hud->addChild(this);
    scheduleUpdate();
}

void DollyTextManager::AddText(const std::string& text) {
    Queue(text, engine::Color4B{0, 255, 0, 255}, engine::Color4B{0, 0, 0, 255}, {640, 180});
}

void DollyTextManager::AddColorText(const std::string& text, int kind) {
    TextLook look;
    if (!LookOfKind(kind, look)) {
        // An unknown kind still goes through Queue, so it can empty a full backlog although it
        // adds no label.
        Queue(text, {}, {}, {}, false);
        return;
    }
    Queue(text, look.text, look.outline, {look.x, look.y});
}

void DollyTextManager::Queue(const std::string& text, engine::Color4B colour, engine::Color4B outline,
                             engine::Vec2 at, bool shown) {
    // The whole backlog goes, not just its oldest entry: with 11 labels waiting, the next text
    // removes them all and waits alone. Labels already rising are left to finish.
    if (m_Waiting.size() >= kBacklogLimit) {
        for (auto& label : m_Waiting) label->removeFromParent();
        m_Waiting.clear();
    }
    if (!shown || !m_pLayer) return;
    const std::string fitted = FitServerText(text, kNoticeBytes, "a rising notice");
    engine::RefPtr<engine::Label> label = engine::Label::createWithTTF(
        CharsetConvert::a2u(fitted.c_str()), "msyh.ttf", kFontSize, engine::Size(), engine::TextHAlignment::CENTER,
        engine::TextVAlignment::BOTTOM);
    if (!label) return;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor(colour);
    label->enableOutline(outline, 1);
    label->setPosition(at);
    label->setVisible(false);
    m_pLayer->addChild(label.get(), kLabelZOrder);
    m_Waiting.push_back(label);
}

void DollyTextManager::update(float dt) {
    // The release clock stands still while both queues are empty, so a text that arrives after a
    // pause waits out the rest of the interval.
    if (!m_pLayer || (m_Waiting.empty() && m_Rising.empty())) return;
    m_fSinceRelease += dt;
    if (m_fSinceRelease >= kReleaseInterval) {
        if (!m_Waiting.empty()) {
            engine::RefPtr<engine::Label> label = m_Waiting.front();
            m_Waiting.pop_front();
            label->setVisible(true);
            m_Rising.push_back(label);
        }
        // Set to zero even when nothing was waiting, and without carrying over the excess, so a
        // long frame releases one label at most.
        m_fSinceRelease = 0;
    }
    // Runs backwards so that erasing an entry does not shift the ones still to be visited.
    for (size_t i = m_Rising.size(); i-- > 0;) {
        engine::Label* label = m_Rising[i].get();
        // Tested before the step: a label starting at 180 needs 65 steps of 3 to reach 375 and is
        // removed on the following frame.
        if (label->getPositionY() >= kTopY) {
            label->removeFromParent();
            m_Rising.erase(m_Rising.begin() + static_cast<long>(i));
        } else {
            label->setPositionY(label->getPositionY() + kRiseStep);
        }
    }
}

void DollyTextManager::Clear() {
    for (auto& label : m_Waiting) label->removeFromParent();
    for (auto& label : m_Rising) label->removeFromParent();
    m_Waiting.clear();
    m_Rising.clear();
    m_fSinceRelease = 0;
}
