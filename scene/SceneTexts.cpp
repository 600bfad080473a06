/*
 * Composes the texts over the world once per frame. renderText empties the label batch and runs
 * DrawScreen, whose three passes walk the ground items and the actors and turn their state into
 * labels of m_StringList, each keyed by a kind and an id. A pass sets a label again with its new
 * position, or clears the key when the text should not show. View range is measured from g_MySelf,
 * so without it the passes return and change nothing.
 */
#include "scene/SceneTexts.h"

#include <charconv>
#include <cstdlib>

#include "actors/Actor.h"
#include "engine/core/Clock.h"
#include "messages/GroundItems.h"
#include "scene/BatchLable.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"

namespace {

constexpr int kRaceHuman = 0;
constexpr int kRaceNpc = 50;
constexpr int kStallTitleColour = 116;
constexpr int kStrongColour = 254; // HP text of a strong monster
constexpr int64_t kSayLineMs = 4999;

using Kind = SceneTextKey::Kind;

void Clear(GameScene& game, Kind kind, int32_t id) { game.m_StringList.Clear({kind, id}); }

void Show(GameScene& game, const std::string& text, int x, int y, int colour, Kind kind, int32_t id, int z) {
    game.m_StringList.Set(text, x, y, colour, SceneTextKey{kind, id}, z, 0);
}

// Both limits are inclusive: with g_ScaleW at 10, an actor 10 columns away is in view and one 11
// away is not.
bool InViewRange(const TActor& a, const TActor& own) {
    return std::abs(a.CellX - own.CellX) <= g_ScaleW && std::abs(a.CellY - own.CellY) <= g_ScaleH;
}

} // namespace

std::string ActorTextKey(const char* prefix, int32_t objectId) { return prefix + std::to_string(objectId); }

std::string GroundItemTextKey(int32_t itemId) { return ActorTextKey("it", itemId); }

// A byte with the high bit set takes the next byte with it as one character. At size 12, one Latin
// letter and one two-byte character give 6 + 12 = 18. A high byte at the very end has no partner
// and counts as half, which also keeps the loop inside the string.
int TextWidth(const std::string& text, int size) {
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((uint8_t(text[i]) & 0x80) && i + 1 < text.size()) {
            w += size;
            ++i;
        } else {
            w += size / 2;
        }
    }
    return w;
}

void TDrawScreen::NameTextOut(const std::string&) {}

void TDrawScreen::DrawScreen(GameScene& game, engine::Node*) {
    DrawShowItemname(game);
    DrawShowTActorNameHpMp(game);
    DrawShowHumSayLine(game);
}

std::string TDrawScreen::HPText(const TActor& a, bool own) {
    std::string text;
    HPText(a, own, text);
    return text;
}

// The text is emptied first, so every early return leaves "", which ShowActorTexts takes as the
// order to clear the label.
void TDrawScreen::HPText(const TActor& a, bool own, std::string& text) {
    text.clear();
    const int hp = a.Ability.HP, maxHp = a.Ability.MaxHP, level = a.Ability.CharLevel;
    if (!g_boShowHPNumber || maxHp < 2) return;
    if (a.Race == 12 || a.Race == 24 || a.Race == kRaceNpc || a.Race == 95) return;
    // An unhurt actor gets a number only when it is the own one or at least level 50.
    if (!(hp < maxHp || own || level >= 50)) return;
    char buf[64];
    char* end = buf + sizeof buf;
    // The bound keeps room for the '/' after the first number.
    char* p = std::to_chars(buf, end - 1, hp).ptr;
    *p++ = '/';
    p = std::to_chars(p, end, maxHp).ptr;
    // With the option on, a player with HP 120 of 300, Job 1 and level 45 reads "120/300/F45".
    if (g_boFilterAutoItemShow && a.Race == kRaceHuman) {
        static const char* const jobs[] = {"/Z", "/F", "/D", "/C"};
        if (a.Job < 4) {
            *p++ = jobs[a.Job][0];
            *p++ = jobs[a.Job][1];
        }
        p = std::to_chars(p, end, level).ptr;
    }
    text.assign(buf, p);
}

std::string TDrawScreen::PlayerNameBlock(const TActor& a) {
    std::string block;
    PlayerNameBlock(a, block);
    return block;
}

// Guild G, name N and extra line T give "G\nN\nT" with all options on; with the guild option off
// the block starts at N.
void TDrawScreen::PlayerNameBlock(const TActor& a, std::string& block) {
    block.clear();
    if (a.GuildName.empty() && a.Name.empty() && a.NameLines.empty()) return;
    const bool guild = g_boShowGuild && !a.GuildName.empty();
    if (guild) block = a.GuildName;
    if (g_boShowName) {
        if (guild) block.append("\n").append(a.Name);
        else if (!a.Name.empty()) block = a.Name;
    }
    if (g_boShowHono && !a.NameLines.empty()) {
        if (!block.empty()) block += '\n';
        block += a.NameLines;
    }
}

void TDrawScreen::ShowActorTexts(GameScene& game, TActor& a, bool own) {
    const int32_t id = a.ObjectId;
    // Built into one buffer kept for the process: a frame makes no text of its own.
    static std::string text;
    HPText(a, own, text);
    if (text.empty()) {
        Clear(game, Kind::Hp, id);
    } else {
        const bool strong = a.Race != kRaceHuman && a.Race != kRaceNpc && a.Ability.CharLevel >= 50;
        Show(game, text, a.ScreenX, a.ScreenY - 16, strong ? kStrongColour : a.NameColor, Kind::Hp, id, own ? 300 : 200);
    }

    // Other races end in this branch: they have a plain name without guild or extra lines, and no
    // stall title is looked at.
    if (a.Race != kRaceHuman) {
        const bool show = a.Race == kRaceNpc ? g_boShowNpcName : g_boShowMonName;
        if (!show) Clear(game, Kind::Name, id);
        else if (!a.Name.empty())
            Show(game, a.Name, a.ScreenX, a.ScreenY + 22, a.NameColor, Kind::Name, id, a.Race == kRaceNpc ? 400 : 100);
        return;
    }

    if (a.StallOpen && !a.StallTitle.empty()) {
        // The title rises further as the scale shrinks. With g_nEditShiYe at 70, a scale of 1.0
        // lifts it by 26 * (1.0 + 1) = 52 and a scale of 0.5 by 26 * (2.0 + 1) = 78. g_ScaleValue
        // is a divisor and must not be zero.
        const double lift = 26.0 * ((g_nEditShiYe / 100.0 + 0.3) / g_ScaleValue + 1.0);
        Show(game, a.StallTitle, a.ScreenX, int(a.ScreenY - lift), kStallTitleColour, Kind::Stall, id, 0);
    } else {
        Clear(game, Kind::Stall, id);
    }
    // Overwrites the buffer that held the HP text, so the HP label has to be set before this
    // point.
    PlayerNameBlock(a, text);
    if (text.empty()) Clear(game, Kind::Name, id);
    else Show(game, text, a.ScreenX, a.ScreenY + 22, a.NameColor, Kind::Name, id, own ? 300 : 200);
}

void TDrawScreen::DrawShowTActorNameHpMp(GameScene& game) {
    if (!g_MySelf) return;
    for (TActor* a : game.ActorList) {
        // The say line is left to DrawShowHumSayLine, which does not test Dead, so a dead actor's
        // last words run their time.
        if (a->Dead || !InViewRange(*a, *g_MySelf)) {
            Clear(game, Kind::Name, a->ObjectId);
            Clear(game, Kind::Hp, a->ObjectId);
            Clear(game, Kind::Stall, a->ObjectId);
            continue;
        }
        ShowActorTexts(game, *a, a == g_MySelf);
    }
}

void TDrawScreen::DrawShowHumSayLine(GameScene& game) {
    if (!g_MySelf) return;
    const int64_t now = engine::nowMs();
    for (TActor* a : game.ActorList) {
        // The text itself is dropped, not just its label, so an actor that comes back into view
        // does not repeat it.
        if (!InViewRange(*a, *g_MySelf)) {
            if (!a->SayText.empty()) {
                a->SayText.clear();
                Clear(game, Kind::Say, a->ObjectId);
            }
            continue;
        }
        if (a->SayText.empty()) continue;
        // A line said at 1000 ms still shows at 5999 and goes at 6000.
        if (now - a->SayTick > kSayLineMs) {
            a->SayText.clear();
            Clear(game, Kind::Say, a->ObjectId);
            continue;
        }
        Show(game, a->SayText, a->ScreenX, a->ScreenY - 48, a->CheckSayColor(), Kind::Say, a->ObjectId, 0);
    }
}

void TDrawScreen::DrawShowItemname(GameScene& game) {
    if (!game.m_StringList.Layer() || !g_MySelf) return;
    for (TDropItem* item : g_DropedItemList) {
        if (!item) continue;
        // GetShowItemname comes last, so it is asked only for items that pass the other tests.
        // Rows get one more than for actors: with g_ScaleH at 8, an item 9 rows away still shows.
        if (!g_boShowAllItem || !item->Drawn || item->Name.empty() || std::abs(item->X - g_MySelf->CellX) > g_ScaleW ||
            std::abs(item->Y - g_MySelf->CellY) > g_ScaleH + 1 || !GetShowItemname(*item)) {
            Clear(game, Kind::Item, item->Id);
            continue;
        }
        // The replacement colour is written back to the item, so later frames find 255 there.
        if (item->NameColor == 0) item->NameColor = 255;
        Show(game, item->Name, item->NameX, item->NameY - 18, item->NameColor, Kind::Item, item->Id, 0);
    }
}

void GameScene::renderText() {
    BatchLable* batch = BatchLable::GetInstance();
    batch->ClearAllSubLable();
    m_DrawScreen.DrawScreen(*this, batch);
}
