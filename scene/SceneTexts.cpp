#include "scene/SceneTexts.h"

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

void Clear(GameScene& game, const std::string& key) { game.setStringList("", 0, 0, 0, key, 0, 0); }

bool InViewRange(const TActor& a, const TActor& own) {
    return std::abs(a.CellX - own.CellX) <= g_ScaleW && std::abs(a.CellY - own.CellY) <= g_ScaleH;
}

} // namespace

std::string ActorTextKey(const char* prefix, int32_t objectId) { return prefix + std::to_string(objectId); }

std::string GroundItemTextKey(int32_t itemId) { return ActorTextKey("it", itemId); }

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
    const int hp = a.Ability.HP, maxHp = a.Ability.MaxHP, level = a.Ability.CharLevel;
    if (!g_boShowHPNumber || maxHp < 2) return "";
    if (a.Race == 12 || a.Race == 24 || a.Race == kRaceNpc || a.Race == 95) return "";
    if (!(hp < maxHp || own || level >= 50)) return "";
    std::string text = std::to_string(hp) + "/" + std::to_string(maxHp);
    if (g_boFilterAutoItemShow && a.Race == kRaceHuman) {
        static const char* const jobs[] = {"/Z", "/F", "/D", "/C"};
        if (a.Job < 4) text += jobs[a.Job];
        text += std::to_string(level);
    }
    return text;
}

std::string TDrawScreen::PlayerNameBlock(const TActor& a) {
    if (a.GuildName.empty() && a.Name.empty() && a.NameLines.empty()) return "";
    const bool guild = g_boShowGuild && !a.GuildName.empty();
    std::string block = guild ? a.GuildName : std::string();
    if (g_boShowName) {
        if (guild) block = a.GuildName + "\n" + a.Name;
        else if (!a.Name.empty()) block = a.Name;
    }
    if (g_boShowHono && !a.NameLines.empty()) block = block.empty() ? a.NameLines : block + "\n" + a.NameLines;
    return block;
}

void TDrawScreen::ShowActorTexts(GameScene& game, TActor& a, bool own) {
    const std::string nameKey = std::to_string(a.ObjectId), hpKey = "hp" + nameKey;
    const std::string hp = HPText(a, own);
    if (hp.empty()) {
        Clear(game, hpKey);
    } else {
        const bool strong = a.Race != kRaceHuman && a.Race != kRaceNpc && a.Ability.CharLevel >= 50;
        game.setStringList(hp, a.ScreenX, a.ScreenY - 16, strong ? kStrongColour : a.NameColor, hpKey,
                           own ? 300 : 200, 0);
    }

    if (a.Race != kRaceHuman) {
        const bool show = a.Race == kRaceNpc ? g_boShowNpcName : g_boShowMonName;
        if (!show) Clear(game, nameKey);
        else if (!a.Name.empty())
            game.setStringList(a.Name, a.ScreenX, a.ScreenY + 22, a.NameColor, nameKey, a.Race == kRaceNpc ? 400 : 100, 0);
        return;
    }

    const std::string stallKey = "sh" + nameKey;
    if (a.StallOpen && !a.StallTitle.empty()) {
        const double lift = 26.0 * ((g_nEditShiYe / 100.0 + 0.3) / g_ScaleValue + 1.0);
        game.setStringList(a.StallTitle, a.ScreenX, int(a.ScreenY - lift), kStallTitleColour, stallKey, 0, 0);
    } else {
        Clear(game, stallKey);
    }
    const std::string block = PlayerNameBlock(a);
    if (block.empty()) Clear(game, nameKey);
    else game.setStringList(block, a.ScreenX, a.ScreenY + 22, a.NameColor, nameKey, own ? 300 : 200, 0);
}

void TDrawScreen::DrawShowTActorNameHpMp(GameScene& game) {
    if (!g_MySelf) return;
    for (TActor* a : game.ActorList) {
        if (a->Dead || !InViewRange(*a, *g_MySelf)) {
            const std::string key = std::to_string(a->ObjectId);
            Clear(game, key);
            Clear(game, "hp" + key);
            Clear(game, "sh" + key);
            continue;
        }
        ShowActorTexts(game, *a, a == g_MySelf);
    }
}

void TDrawScreen::DrawShowHumSayLine(GameScene& game) {
    if (!g_MySelf) return;
    const int64_t now = engine::nowMs();
    for (TActor* a : game.ActorList) {
        if (!InViewRange(*a, *g_MySelf)) {
            if (!a->SayText.empty()) {
                a->SayText.clear();
                Clear(game, ActorTextKey("sy", a->ObjectId));
            }
            continue;
        }
        if (a->SayText.empty()) continue;
        if (now - a->SayTick > kSayLineMs) {
            a->SayText.clear();
            Clear(game, ActorTextKey("sy", a->ObjectId));
            continue;
        }
        game.setStringList(a->SayText, a->ScreenX, a->ScreenY - 48, a->CheckSayColor(), ActorTextKey("sy", a->ObjectId),
                           0, 0);
    }
}

void TDrawScreen::DrawShowItemname(GameScene& game) {
    if (!game.m_StringList.Layer() || !g_MySelf) return;
    for (TDropItem* item : g_DropedItemList) {
        if (!item) continue;
        const std::string key = GroundItemTextKey(item->Id);
        if (!g_boShowAllItem || !item->Drawn || item->Name.empty() || !GetShowItemname(item->Name) ||
            std::abs(item->X - g_MySelf->CellX) > g_ScaleW || std::abs(item->Y - g_MySelf->CellY) > g_ScaleH + 1) {
            Clear(game, key);
            continue;
        }
        if (item->NameColor == 0) item->NameColor = 255;
        game.setStringList(item->Name, item->NameX, item->NameY - 18, item->NameColor, key, 0, 0);
    }
}

void GameScene::renderText() {
    BatchLable* batch = BatchLable::GetInstance();
    batch->ClearAllSubLable();
    m_DrawScreen.DrawScreen(*this, batch);
}
