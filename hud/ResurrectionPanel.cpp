// The death panel of the bottom panel: who killed the player, the cost of a
// paid resurrection and a countdown that asks for the free resurrection when
// it runs out. A button asks once and hides the panel; no button ends the
// countdown, so a request the server passed over is asked again, as the free
// one, when the countdown runs out behind the hidden panel.
#include <cstdlib>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "hud/MainUIExpProgress.h"
#include "net/GameRequests.h"
#include "scene/SceneGlobals.h"

namespace {

constexpr const char* kCountdownKey = "CountdownUpdate";

struct DeathTexts {
    std::string killedBefore = CharsetConvert::u2a("你被[");
    std::string killedAfter = CharsetConvert::u2a("]杀死了！");
    std::string costBefore = CharsetConvert::u2a("消耗:");
    std::string costAfter = CharsetConvert::u2a("元宝");
    std::string seconds = CharsetConvert::u2a("秒");
    std::string paid = CharsetConvert::u2a("@收费复活");
    std::string free = CharsetConvert::u2a("@免费复活");
};

const DeathTexts& Texts() {
    static const DeathTexts texts;
    return texts;
}

// Shows a GBK line on a text widget.
void ShowLine(engine::Node* node, const std::string& gbk) {
    if (auto* text = dynamic_cast<engine::ui::Text*>(node))
        text->setString(CharsetConvert::a2u(gbk.c_str(), int(gbk.size())));
}

// Length in bytes of the first character of a GBK text.
size_t FirstCharLength(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<unsigned char>(text[0]) >= 0x81 && text.size() >= 2 ? 2 : 1;
}

} // namespace

void MainUIExpProgress::Resurrection(int kind, const std::string& notice) {
    if (kind != 0 || !m_pResurrection) return;
    const std::vector<std::string> pieces = SplitString(notice.substr(FirstCharLength(notice)), ",", true);
    if (pieces.size() < 3) {
        engine::log("death notice without killer, cost and seconds ignored (%zu bytes)", notice.size());
        return;
    }
    const DeathTexts& t = Texts();
    ShowLine(m_pResurrection->getChildByName("Assassin"), t.killedBefore + pieces[0] + t.killedAfter);
    if (engine::Node* cost = m_pResurrection->getChildByName("Useitem")) {
        ShowLine(cost, t.costBefore + pieces[1] + t.costAfter);
        cost->setTag(std::atoi(pieces[1].c_str()));
    }
    if (engine::Node* timing = m_pResurrection->getChildByName("Timing")) {
        timing->setTag(std::atoi(pieces[2].c_str()));
        ShowLine(timing, pieces[2] + t.seconds);
        schedule([this](float dt) { CountdownUpdate(dt); }, 1.0f, kCountdownKey);
    }
    m_pResurrection->setPosition(640, 360);
    m_pResurrection->setVisible(true);
}

void MainUIExpProgress::CountdownUpdate(float) {
    engine::Node* timing = m_pResurrection ? m_pResurrection->getChildByName("Timing") : nullptr;
    if (!timing) {
        unschedule(kCountdownKey);
        return;
    }
    const int left = timing->getTag();
    if (left < 1) {
        SendSay(Texts().free);
        ShowLine(timing, "");
        unschedule(kCountdownKey);
        m_pResurrection->setVisible(false);
        return;
    }
    timing->setTag(left - 1);
    ShowLine(timing, std::to_string(left - 1) + Texts().seconds);
}

void MainUIExpProgress::ResurrectionRelease(int tag) {
    if (!m_pResurrection) return;
    if (tag == TagPaidRevive) {
        engine::Node* cost = m_pResurrection->getChildByName("Useitem");
        if (cost && g_MySelf) SendSay(g_MySelf->Ingots > cost->getTag() ? Texts().paid : Texts().free);
    } else if (tag == TagFreeRevive) {
        SendSay(Texts().free);
    }
    m_pResurrection->setVisible(false);
}
