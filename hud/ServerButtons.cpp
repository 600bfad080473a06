// The buttons the game server lays out on the bottom panel (message 60001):
// a foldable group with its toggle, five fixed buttons, the function list
// shown in place of the skill keypad, the chat window's text list and the
// NPC dialogue font.
#include <cstdlib>

#include "core/Globals.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Action.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/ExtendedMessages.h"
#include "net/ODClient.h"
#include "scene/SceneGlobals.h"
#include "ui/RichTextEx.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatUI.h"
#include "scene/PlayerOptions.h"
#include <cstring>

namespace {

// Text that does not start with a number gives 0, so a damaged flag counts as not set.
int Num(const std::string& s) { return std::atoi(s.c_str()); }

// A button picture from the server's folder and name; null (with one log
// line from the picture helper) when the play layer cannot give one.
engine::RefPtr<engine::Sprite> ServerPicture(const std::string& folder, const std::string& picture) {
    if (!hud::IsSafePictureName(folder) || !hud::IsSafePictureName(picture))
        return hud::UiPicture(folder + "/" + picture); // refused: the placeholder
    // The server sends names without the extension: folder "a" and picture "b" ask for "a/b.png".
    return hud::UiPicture(folder + "/" + picture + ".png");
}


} // namespace

// Rebuilds the buttons from text split at "#": picture folder, group, fixed buttons, function
// list, chat list and NPC font. Each block checks its own number of values and is skipped when
// that is wrong, so one bad block does not stop the others. Every way out goes through finish.
void MainUIExpProgress::ResetBtn(const std::string& text) {
    // Taken before anything changes, so that an early exit, or a list without a valid header,
    // stores the old home again.
    engine::Vec2 funHome = m_pFunList ? HomePosition(m_pFunList) : engine::Vec2();
    const int W = WIDTHASYS;
    // Half of the width beyond 1280. Subtracting it turns screen positions into those of a 1280
    // wide area centred on the screen: at width 1600, b is 160, so 100 from the left edge becomes
    // -60 and 100 from the right edge becomes 1340.
    const float b = float((W - 1280) / 2);
    auto finish = [&] {
        if (m_pFunList) m_pFunList->setUserObject(engine::make<hud::PositionData>(funHome).get());
        // Applies the current mode again, because the buttons may be new.
        SetPanelMode(m_bPanelMode, false);
    };
    // An empty text keeps the present buttons; the holders are emptied only below this point.
    if (text.empty() || !m_pNodeList || !m_pNodeList2 || !m_pFunList) {
        finish();
        return;
    }
    // The holders are emptied; their buttons leave the touch list with them,
    // so the list never holds a node that is gone.
    for (engine::Node* holder : {m_pNodeList2, m_pNodeList, m_pFunList}) {
        RemoveTouchEntriesUnder(holder);
        holder->removeAllChildren();
    }
    // The arrow was a descendant of an emptied holder, so the plain pointer must be cleared before
    // the field count can end the method.
    m_pArrow = nullptr;
    m_sAutoBattlePictures.clear();

    std::vector<std::string> fields = SplitString(text, "#");
    if (fields.size() < 6) {
        finish();
        return;
    }
    std::vector<std::string> font = SplitString(fields[5], ",");
    // Both values or neither: with fewer than two the present font settings stay.
    if (font.size() >= 2) {
        g_nNpcFontSize = Num(font[0]);
        g_nNpcFontSpace = Num(font[1]);
    }
    const std::string& F = fields[0];

    // The group.
    std::vector<std::string> group = SplitLines(fields[1]);
    // The first line describes the holder and the toggle, the others one member each; a header
    // alone builds nothing.
    if (group.size() >= 2) {
        std::vector<std::string> head = SplitString(group[0], ",");
        if (head.size() == 8) {
            const bool fromLeft = Num(head[2]) == 1;
            // Heights are sent from the top of a 720 high screen, so 100 becomes 620.
            m_pNodeList->setPosition(fromLeft ? float(Num(head[0])) - b : float(W - Num(head[0])) - b,
                                     float(720 - Num(head[1])));
            m_pNodeList->setVisible(true);
            if (auto toggle = ServerPicture(F, head[3])) {
                toggle->setTag(TagGroupButton);
                // FoldGroup splits this name at "|" to get the folder, the unfolded picture and
                // the folded picture, so the order of the parts matters.
                toggle->setName(F + "|" + head[3] + "|" + head[4]);
                toggle->setVisible(true);
                toggle->setPosition(float(Num(head[5])), float(-Num(head[6])));
                // Z order 1 is also the unfolded state that FoldGroup reads, so a new group starts
                // unfolded.
                m_pNodeList->addChild(toggle.get(), 1);
                AppendTouch(toggle.get());
            }
            m_bGroupAnimated = Num(head[7]) == 1;
            for (size_t i = 1; i < group.size(); ++i) {
                std::vector<std::string> m = SplitString(group[i], ",");
                if (m.size() != 5) continue;
                auto member = ServerPicture(F, m[0]);
                if (!member) continue;
                // The tag decides whether the member folds: FoldGroup leaves TagFixedMember alone.
                member->setTag(Num(m[4]) == 1 ? TagGroupButton : TagFixedMember);
                member->setName(m[3]);
                float x = float(Num(m[1]));
                // A group anchored on the right grows to the left, so 80 becomes -80. The height
                // is used as sent, unlike the toggle's, which is negated.
                member->setPosition(fromLeft ? x : -x, float(Num(m[2])));
                m_pNodeList->addChild(member.get());
                AppendTouch(member.get());
            }
        }
    }

    // The fixed buttons.
    std::vector<std::string> fixed = SplitLines(fields[2]);
    // Anything but exactly five lines builds none of these buttons.
    if (fixed.size() == 5) {
        // Heights count from the bottom here and are not flipped. A flag other than 1 measures x
        // from the right edge: at width 1600, 100 becomes 1500.
        auto place = [W](const std::vector<std::string>& p, size_t xi, size_t anchorIndex) {
            float x = float(Num(p[xi])), y = float(Num(p[xi + 1]));
            return Num(p[anchorIndex]) == 1 ? engine::Vec2(x, y) : engine::Vec2(float(W) - x, y);
        };
        for (int line = 0; line < 5; ++line) {
            std::vector<std::string> p = SplitString(fixed[line], ",");
            const std::string id = std::to_string(10001 + line);
            // A line must carry the id that belongs to its place, 10001 to 10005; one in the wrong
            // place is skipped, not moved.
            if (p.empty() || p[0] != id) continue;
            switch (line) {
            case 0: { // panel switch: base picture and arrow
                if (p.size() != 8) break;
                auto base = ServerPicture(F, p[3]);
                if (!base) break;
                base->setPosition(place(p, 1, 7));
                m_pNodeList2->addChild(base.get());
                // Only the arrow takes touches: a touchable base under it
                // would take every tap meant for the switch.
                if (auto arrow = ServerPicture(F, p[4])) {
                    arrow->setTag(TagPanelSwitch);
                    // Relative to the base picture, since the arrow is its child.
                    arrow->setPosition(float(Num(p[5])), float(Num(p[6])));
                    base->addChild(arrow.get());
                    m_pArrow = arrow.get();
                    AppendTouch(arrow.get());
                }
                break;
            }
            case 1: { // auto-put
                if (p.size() != 6) break;
                auto button = ServerPicture(F, p[3]);
                if (!button) break;
                // Keeps the full paths of both pictures, joined by "|", in the button's name.
                button->setName(F + "/" + p[3] + ".png|" + F + "/" + p[4] + ".png");
                button->setTag(TagAutoPut);
                button->setUserData(nullptr);
                button->setVisible(false);
                // Cleared together with hiding the new button, so that no switched-on state from
                // the old one remains.
                g_AutoPut12 = false;
                m_pNodeList2->addChild(button.get());
                // The position of the last drag, kept in setting record 192.
                float sx = 0, sy = 0;
                if (auto it = xmlManager::GetInstance()->SetUpMap.find(192); it != xmlManager::GetInstance()->SetUpMap.end()) {
                    sx = it->second.progress;
                    sy = it->second.value;
                }
                // The stored position counts only when both coordinates are above 0; without a
                // record both stay 0 and the server's place is used.
                button->setPosition(sx > 0 && sy > 0 ? engine::Vec2(sx, sy) : place(p, 1, 5));
                AppendTouch(button.get());
                break;
            }
            case 2: { // auto-battle
                if (p.size() != 6) break;
                auto button = ServerPicture(F, p[3]);
                if (!button) break;
                button->setName(F + "/" + p[3] + ".png|" + F + "/" + p[4] + ".png");
                // Cleared at the start of the rebuild, so it stays empty when no auto-battle
                // button is made.
                m_sAutoBattlePictures = button->getName();
                button->setTag(TagAutoBattle);
                button->setUserData(nullptr);
                button->setPosition(place(p, 1, 5));
                m_pNodeList2->addChild(button.get());
                AppendTouch(button.get());
                auto effects = engine::Sprite::create();
                effects->setName("effects");
                effects->setVisible(false);
                button->addChild(effects.get());
                break;
            }
            case 3: { // rest
                if (p.size() != 6) break;
                auto button = ServerPicture(F, p[3]);
                if (!button) break;
                button->setName(F + "/" + p[3] + ".png|" + F + "/" + p[4] + ".png");
                button->setTag(TagRest);
                button->setUserData(nullptr);
                m_pNodeList2->addChild(button.get());
                button->setPosition(place(p, 1, 5));
                AppendTouch(button.get());
                break;
            }
            case 4: { // nearby list
                // One picture instead of two, so the line is a value shorter and the anchor flag
                // is at index 4.
                if (p.size() != 5) break;
                auto button = ServerPicture(F, p[3]);
                if (!button) break;
                button->setTag(TagNearbyButton);
                button->setUserData(nullptr);
                m_pNodeList2->addChild(button.get());
                button->setPosition(place(p, 1, 4));
                AppendTouch(button.get());
                break;
            }
            }
        }
    }

    // The function list.
    std::vector<std::string> funs = SplitLines(fields[3]);
    if (funs.size() >= 2) {
        float colWidth = 100, rowHeight = 100;
        int columns = 3;
        std::vector<std::string> head = SplitString(funs[0], ",");
        // With a malformed header the list stays where it is and its entries use the default cells
        // of 100 by 100 in three columns.
        if (head.size() == 6) {
            const bool fromLeft = Num(head[5]) == 1;
            funHome = {fromLeft ? float(Num(head[0])) - b : float(W - Num(head[0])) - b, float(720 - Num(head[1]))};
            m_pFunList->setPosition(funHome);
            colWidth = float(Num(head[2]));
            rowHeight = float(Num(head[3]));
            columns = Num(head[4]);
        }
        for (size_t line = 1; line < funs.size(); ++line) {
            std::vector<std::string> p = SplitString(funs[line], ",");
            if (p.size() != 3) continue;
            auto entry = ServerPicture(F, p[0]);
            if (!entry) continue;
            // Counted from the line, not from the entries made, so a skipped line leaves a gap.
            const int k = int(line) - 1;
            entry->setTag(TagFunction);
            entry->setName(p[1]);
            // 0 gives one row to the right and must be tested before the remainder, which would
            // divide by zero; -1 gives one column upwards. A positive count fills rows downwards:
            // with 3 columns, entry 4 is in column 1 of row 1, one cell right and one down.
            if (columns == 0) entry->setPosition(colWidth * float(k), 0);
            else if (columns == -1) entry->setPosition(0, rowHeight * float(k));
            else entry->setPosition(colWidth * float(k % columns), -(rowHeight * float(k / columns)));
            m_pFunList->addChild(entry.get());
            AppendTouch(entry.get());
        }
    }

    // The chat window's command list, handed over whole.
    if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT))) chat->SendTextEX(fields[4]);
    finish();
}

// Folds or unfolds the group. The toggle's z order is the state, 1 for unfolded and 0 for folded,
// and the picture changes with it. A node whose name does not have three parts is left alone.
void MainUIExpProgress::FoldGroup(engine::Node* toggle) {
    std::vector<std::string> p = SplitString(toggle->getName(), "|");
    if (p.size() != 3) return;
    auto* sprite = dynamic_cast<engine::Sprite*>(toggle);
    if (toggle->getLocalZOrder() != 0) {
        if (sprite) ShowButtonPicture(sprite, p[0] + "/" + p[2] + ".png");
        toggle->setLocalZOrder(0);
    } else {
        if (sprite) ShowButtonPicture(sprite, p[0] + "/" + p[1] + ".png");
        toggle->setLocalZOrder(1);
    }
    const bool unfold = toggle->getLocalZOrder() == 1;
    // A separate list that holds references, so changes to the holder's children cannot disturb
    // the loop.
    std::vector<engine::RefPtr<engine::Node>> members;
    for (auto& c : m_pNodeList->getChildren())
        if (c.get() != toggle && c->getTag() != TagFixedMember) members.push_back(c);
    for (auto& child : members) {
        if (!m_bGroupAnimated) {
            // Members do not move in this case, so no position has to be saved.
            child->setVisible(unfold);
            continue;
        }
        // The fold ended with Hide, so the member must be shown again before its way back can be
        // seen.
        child->setVisible(true);
        if (unfold) {
            auto* saved = dynamic_cast<hud::PositionData*>(child->getUserObject());
            // Only an animated fold saves a position; without one the member is shown where it is.
            if (!saved) continue;
            child->runAction(engine::MoveTo::create(0.2f, saved->position).get());
            child->setUserObject(nullptr);
        } else {
            // Saved before the move starts, as the way back depends on it. A member at (-80, 0)
            // slides to the toggle, is hidden there, and returns to (-80, 0) on unfolding.
            child->setUserObject(engine::make<hud::PositionData>(child->getPosition()).get());
            child->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, toggle->getPosition()), engine::Hide::create()}).get());
        }
    }
}

// Message 60001: the server's layout of the bottom panel's buttons.
void ClientGetHudButtons(const TDefaultMessage&, const std::string& body) {
    MainUILayer* hud = CurrentMainUILayer();
    // Without a play layer or a bottom panel the message is dropped and its body is not decoded.
    if (MainUIExpProgress* panel = hud ? hud->GetBottomPanel() : nullptr) panel->ResetBtn(ODClient::DecodeString(body));
}
