// The HUD side of auto-play: the auto-battle button with its running
// effect, the fighting and walking status animations, and stopping
// auto-battle from anywhere.
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"

namespace {

// Each key names one repeating check on this node, and scheduling and unscheduling must use the
// same key. The check lambdas keep the bare pointer, so a key needs static lifetime, as these
// literals have.
constexpr const char* kCheckEffects = "CheckRemoveTexiao";
constexpr const char* kCheckFighting = "CheckRemoveZhandou";
constexpr const char* kCheckWalking = "CheckRemoveYidong";

// Accepts null, so callers can pass the result of a child lookup directly.
void StopAndHide(engine::Node* n) {
    if (!n) return;
    n->stopAllActions();
    n->setVisible(false);
}

} // namespace

// The folder picks both the pictures and the removal rule: 6 is walking, any other value follows
// the fighting rule. Callers run RemoveStatus first, because the check finds the sprite by name
// and a second one with that name would make the lookup ambiguous.
void MainUIExpProgress::StatusSprite(const char* name, int folder, const char* checkKey) {
    auto sprite = engine::Sprite::create();
    sprite->setName(name);
    sprite->setPosition(640, 180);
    addChild(sprite.get());
    std::string pattern = "res/clickeff/autoeffct/" + std::to_string(folder) + "/%d.png";
    if (auto loop = hud::LoopAnimation(pattern.c_str(), 1, 9, 0.1f)) sprite->runAction(loop.get());
    const bool walking = folder == 6;
    // Polls twice a second, so code that merely clears a global flag still gets its animation
    // removed, up to half a second later.
    schedule(
        [this, walking, checkKey](float) {
            engine::Node* status = getChildByName(walking ? "yidong" : "zhandou");
            if (walking) {
                if (g_boAutoWalk && status) return;
                if (status) status->removeFromParent();
            } else {
                if (g_AutoAttackMonster) return;
                if (status) {
                    status->stopAllActions();
                    status->removeFromParent();
                }
            }
            unschedule(checkKey);
        },
        0.5f, checkKey);
}

void MainUIExpProgress::AutoBattler(int mode, const std::string&) {
    switch (mode) {
    case 1: {
        engine::Node* button = FirstTouchWithTag(TagAutoBattle);
        if (!button) return;
        std::vector<std::string> pictures = SplitString(m_sAutoBattlePictures, "|");
        // Leaves before any state changes, so a picture text without exactly two parts makes the
        // press do nothing.
        if (pictures.size() != 2) return;
        const bool old = button->getUserData() != nullptr;
        ShowButtonPicture(button, old ? pictures[1] : pictures[0]);
        // The user data is only an on/off mark: null is off, the value 1 is on. With pictures
        // "a|b", switching on shows a and switching off shows b.
        button->setUserData(old ? nullptr : reinterpret_cast<void*>(1));
        // Must precede AutoBattler(3), whose check drops the fighting animation once this flag is
        // false. When switching off, that same check removes the animation.
        g_AutoAttackMonster = !old;
        g_boAutoWalk = false;
        g_nAutoWalkErrorCount = 0;
        engine::Node* effects = button->getChildByName("effects");
        if (old) {
            g_Gjstatus = 0;
            StopAndHide(effects);
            return;
        }
        AutoBattler(3);
        if (!effects) return;
        effects->stopAllActions();
        if (auto loop = hud::LoopAnimation("res/clickeff/autoeffct/3/%d.png", 0, 9, 0.1f)) effects->runAction(loop.get());
        const engine::Size& s = button->getContentSize();
        effects->setPosition(s.width / 2, s.height / 2);
        effects->setVisible(true);
        // Looks the button up again on each run instead of capturing it, so a button removed
        // meanwhile is not touched.
        schedule(
            [this](float) {
                if (g_AutoAttackMonster) return;
                if (engine::Node* b = FirstTouchWithTag(TagAutoBattle)) StopAndHide(b->getChildByName("effects"));
                AutoBattler(4);
                unschedule(kCheckEffects);
            },
            0.5f, kCheckEffects);
        return;
    }
    case 2:
        RemoveStatus("yidong", kCheckWalking);
        // Fighting takes precedence: the old walking animation is gone by now, and no new one
        // starts during auto-battle.
        if (g_AutoAttackMonster) return;
        StatusSprite("yidong", 6, kCheckWalking);
        return;
    case 3:
        RemoveStatus("zhandou", kCheckFighting);
        StatusSprite("zhandou", 5, kCheckFighting);
        return;
    case 4: {
        engine::Node* button = FirstTouchWithTag(TagAutoBattle);
        if (!button) return;
        std::vector<std::string> pictures = SplitString(m_sAutoBattlePictures, "|");
        if (pictures.size() != 2) return;
        ShowButtonPicture(button, button->getUserData() ? pictures[1] : pictures[0]);
        return;
    }
    default:
        return;
    }
}

void MainUIExpProgress::RemoveStatus(const char* name, const char* checkKey) {
    if (engine::Node* status = getChildByName(name)) {
        status->stopAllActions();
        status->removeFromParent();
    }
    unschedule(checkKey);
}

// Removes the animations and their checks only; the auto-play flags keep their values.
void MainUIExpProgress::ClearAutoStatus() {
    RemoveStatus("zhandou", kCheckFighting);
    RemoveStatus("yidong", kCheckWalking);
}

void MainUIExpProgress::StopAutoBattle() {
    // A repeated call ends here. The flags below are reset before the button lookup, so
    // auto-battle stops even when no button is found.
    if (!g_AutoAttackMonster) return;
    g_AutoAttackMonster = false;
    g_Gjstatus = 0;
    g_boAutoWalk = false;
    g_nAutoWalkErrorCount = 0;
    if (engine::Node* button = FirstTouchWithTag(TagAutoBattle)) {
        button->setUserData(nullptr);
        std::vector<std::string> pictures = SplitString(m_sAutoBattlePictures, "|");
        if (pictures.size() == 2 && SceneManager::GetInstance()->getGameLayer()) ShowButtonPicture(button, pictures[1]);
        StopAndHide(button->getChildByName("effects"));
    }
    // Removed at once rather than at the next check. A walking animation is left to its own check,
    // which sees g_boAutoWalk cleared.
    RemoveStatus("zhandou", kCheckFighting);
    unschedule(kCheckEffects);
}
