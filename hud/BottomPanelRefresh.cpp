// What the bottom panel redraws by itself: the per-tick steps (keypad,
// notices, minimap, quick slots, target panel, nearby list) and the bars,
// level, day picture and attack-mode display when the values change.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "messages/MapState.h"
#include "scene/PlayerTouch.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{166, 166, 166};

// value / maximum in percent; a maximum of 0 (or below) shows 0 %.
float Percent(double value, double maximum) { return maximum > 0 ? float(value / maximum * 100.0) : 0.0f; }

// Like the two helpers below, this accepts null or a node of another type and then does nothing,
// so callers can pass the result of a child lookup unchecked.
void SetPercent(engine::Node* bar, float percent) {
    if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar)) b->setPercent(percent);
}

void SetText(engine::Node* node, const std::string& utf8) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(utf8);
}

void ShowFrame(engine::Node* node, engine::SpriteFrame* frame) {
    if (auto* s = dynamic_cast<engine::Sprite*>(node); s && frame) s->setSpriteFrame(frame);
}

} // namespace

// The check for the own character must come first, because RefreshNearbyList reads its position
// without testing it again. Notices, minimap, quick slots and the nearby list each keep their own
// timer, so calling them on every tick is cheap; the target panel is redrawn every time.
void MainUIExpProgress::Update(float) {
    if (!g_MySelf) return;
    SkillUp();
    Updata();
    RefreshMap(0);
    RefreshKey();
    RefreshTargetPanel();
    RefreshNearbyList();
}

void MainUIExpProgress::RefreshTargetPanel() {
    TActor* focus = g_FocusCret;
    if (!focus) {
        if (m_pLock) m_pLock->setVisible(false);
        if (m_pLockBg) m_pLockBg->setVisible(false);
        return;
    }
    if (m_pLock) m_pLock->setVisible(true);
    if (m_pLockBg) m_pLockBg->setVisible(true);
    // Offsets 24 and 32 of the ability record are the current and maximum health, the same ones
    // RefreshData reads for the own character.
    const int hp = focus->Ability.Int32At(24), maxHp = focus->Ability.Int32At(32);
    SetPercent(m_pLockBar, Percent(hp, maxHp));
    if (focus->Race == 0 || focus->Race == 150) {
        if (focus->Job <= 2) {
            // Each job has two portraits in a row, one per sex: job 1 gives 2.png, or 3.png when
            // Sex is set. A job above 2 keeps the portrait shown before.
            std::string file = "res/vemoUI/lock/iocn/" + std::to_string(focus->Job * 2 + (focus->Sex ? 1 : 0)) + ".png";
            ShowFrame(m_pLockIcon, hud::FileFrame(file));
        }
    } else {
        auto it = m_MonsterIcons.find(std::to_string(focus->Appearance));
        engine::SpriteFrame* frame = nullptr;
        // The table's value becomes part of a file path, so it has to pass the name check first. A
        // missing entry, a refused name and a missing file all end at the general picture below.
        if (it != m_MonsterIcons.end() && !it->second.empty() && hud::IsSafePictureName(it->second))
            frame = hud::FileFrame("res/monsicon/" + it->second + ".png");
        if (!frame) frame = hud::Frame("vemoUI/lock/2.png");
        ShowFrame(m_pLockIcon, frame);
    }
    const std::string name = BareCharacterName(focus->Name);
    // If nothing is left of the name, the text shown before stays.
    if (!name.empty()) SetText(m_pLockName, CharsetConvert::a2u(name.c_str(), -1));
    SetText(m_pLockHp, std::to_string(hp) + "/" + std::to_string(maxHp));
    SetText(m_pLockLevel, "Lv:" + std::to_string(focus->Ability.Int32At(0)));
}

// Brings the nearby list in line with the actors at most every 501 ms, and only while its panel is
// visible.
void MainUIExpProgress::RefreshNearbyList() {
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pNearbyList);
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (!list || !game || !m_pNearby || !m_pNearby->isVisible() || !m_pBossImage) return;
    const int64_t now = hud::NowMs();
    if (now - m_nLastNearby < 501) return;
    m_nLastNearby = now;
    // This node is the pattern from which each new entry is cloned.
    auto* model = dynamic_cast<engine::ui::Widget*>(m_pBossImage);
    if (!model) return;
    const int kind = m_pNearby->getTag();
    // Entries of vanished, dead or far actors go first (ToBossClick's
    // pruning); then each actor is looked up by its entry's tag once, so the
    // step is linear in the actors and the entries.
    ToBossClick(0);
    // Built after the pruning, so it holds no pointers to entries already removed. The key is the
    // entry's tag, which is the object id of its actor.
    std::unordered_map<int, engine::ui::Widget*> entries;
    for (engine::ui::Widget* entry : list->getItems()) entries.emplace(entry->getTag(), entry);
    std::vector<engine::ui::Widget*> gone;
    // Additions and removals are collected and applied after the loop; until the list takes them
    // over, these references keep the new clones alive.
    std::vector<engine::RefPtr<engine::ui::Widget>> added;
    for (TActor* actor : game->ActorList) {
        if (!actor) continue;
        // One axis is enough to count as far: 8 cells away is still listed, 9 is not.
        const bool far = std::abs(g_MySelf->CellX - actor->CellX) > 8 || std::abs(g_MySelf->CellY - actor->CellY) > 8;
        if (auto it = entries.find(actor->ObjectId); it != entries.end()) {
            if (actor->Dead || far) gone.push_back(it->second);
            // An actor that already has an entry never gets a second one.
            continue;
        }
        if (actor == g_MySelf) continue;
        // Kind 1 lists race 0 only, kind 2 everything but races 0 and 50; with any other panel tag
        // no entry is added.
        if (kind == 1 && actor->Race != 0) continue;
        if (kind == 2 && (actor->Race == 0 || actor->Race == 50)) continue;
        if (kind != 1 && kind != 2) continue;
        const int hp = actor->Ability.Int32At(24), maxHp = actor->Ability.Int32At(32);
        // The test for maximum health also skips actors whose health values are not filled in.
        if (actor->Dead || maxHp < 1 || actor->Name.empty() || far) continue;
        engine::RefPtr<engine::ui::Widget> item = model->clone();
        item->setVisible(true);
        SetText(item->getChildByName("Text"), CharsetConvert::a2u(actor->Name.c_str(), -1));
        SetText(item->getChildByName("hp"), std::to_string(hp) + "/" + std::to_string(maxHp));
        SetPercent(item->getChildByName("LoadingBar"), Percent(hp, maxHp));
        if (engine::Node* mark = item->getChildByName("set")) mark->setVisible(false);
        std::string icon;
        if (kind == 2) icon = "res/vemoUI/lock/LeftTask_003.png";
        else if (actor->Job <= 2) icon = "res/vemoUI/lock/LeftTask_00" + std::to_string(actor->Job) + ".png";
        if (!icon.empty())
            if (engine::SpriteFrame* frame = hud::FileFrame(icon)) {
                auto sprite = engine::Sprite::createWithSpriteFrame(frame);
                sprite->setPosition(22, 22);
                item->addChild(sprite.get());
            }
        item->setTag(actor->ObjectId);
        // Registered at once, so that a second actor with the same id later in this loop finds the
        // entry instead of making another.
        entries.emplace(actor->ObjectId, item.get());
        added.push_back(item);
    }
    for (engine::ui::Widget* entry : gone) {
        long index = list->getIndex(entry);
        if (index >= 0) list->removeItem(size_t(index));
    }
    for (auto& item : added) list->pushBackItem(item.get());
    // The view jumps only when something was added; otherwise the player's scroll position is left
    // alone.
    if (!added.empty()) list->jumpToBottom();
}

// Passes on waiting notices one by one. The next is taken no sooner than a second after the last
// check, and only when the message node has no children left from the one before.
void MainUIExpProgress::Updata() {
    const int64_t now = hud::NowMs();
    if (now - m_nLastNotice < 1000) return;
    m_nLastNotice = now;
    if (g_GunPingList.empty() || !m_pPublicMessage || m_pPublicMessage->getChildrenCount() > 0) return;
    m_pPublicMessage->setVisible(true);
    // A copy is needed, since the erase on the next line destroys the stored string.
    std::string text = g_GunPingList.front();
    g_GunPingList.erase(g_GunPingList.begin());
    AddSenStr(text);
}

// Redraws minimap, actor markers, map name, coordinates and area picture, at most every 250 ms or
// so.
void MainUIExpProgress::RefreshMap(int) {
    if (!m_pMiniMap || !g_MySelf) return;
    const int64_t now = hud::NowMs();
    if (now - m_nLastMap <= 250) return;
    m_nLastMap = now;
    size_t shown = 0; // markers of the last refresh are reused in order
    // Cells are stretched by 1.5 horizontally and kept as they are vertically. The division is on
    // integers, so cell 101 gives 4848 / 32 = 151. Actor positions below use the same formula,
    // which keeps the markers on the map's scale.
    const int mx = g_MySelf->CellX * 48 / 32, my = g_MySelf->CellY;
    if (g_nMiniMapIndex == -1) {
        // The tag of the minimap node remembers which image it shows, with -1 for none, so the
        // hiding and the texture change happen only when the index changes.
        if (m_pMiniMap->getTag() != -1) {
            m_pMiniMap->setVisible(false);
            m_pMiniMap->setTag(-1);
        }
    } else if (g_nMiniMapIndex >= 0) {
        if (m_pMiniMap->getTag() != g_nMiniMapIndex && g_WMMapImages) {
            TDXTextureSurface* frame = g_WMMapImages->GetCachedImage(g_nMiniMapIndex, nullptr, nullptr);
            if (frame && frame->isLoaded() && frame->Image) {
                std::string key = "minimap:" + std::to_string(g_nMiniMapIndex);
                if (engine::Texture2D* tex = engine::TextureCache::getInstance().addImage(frame->Image.get(), key)) {
                    if (auto* sprite = dynamic_cast<engine::Sprite*>(m_pMiniMap)) {
                        sprite->setTexture(tex);
                        sprite->setTextureRect(engine::Rect({0, 0}, tex->getContentSize()));
                    }
                    // The tag is set only once a texture exists, so an image that is still loading
                    // is asked for again at the next refresh.
                    m_pMiniMap->setTag(g_nMiniMapIndex);
                    m_pMiniMap->setVisible(true);
                }
            }
        }
        // The map moves against the player, who stays in place on screen: at cell 100,200 the map
        // stands at 89 - 150 = -61 and 200 + 46 = 246.
        m_pMiniMap->setPosition(float(89 - mx), float(my + 46));
    }
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // With fewer than two actors there is nobody else to mark; shown stays 0 and the markers of
    // the last refresh are all removed below.
    if (game && m_pMap && game->ActorList.size() >= 2) {
        engine::SpriteFrame* frames[7] = {};
        // Tells a picture that was looked up and is missing from one not asked for yet, so each
        // kind is looked up once per refresh.
        bool looked[7] = {};
        for (TActor* actor : game->ActorList) {
            if (!actor || actor->Dead || actor == g_MySelf) continue;
            if (std::abs(actor->CellX - g_MySelf->CellX) > 15 || std::abs(actor->CellY - g_MySelf->CellY) > 15) continue;
            const int ax = actor->CellX * 48 / 32, ay = actor->CellY;
            // Number of the marker picture: 0 for other races, 5 for race 50, and for race 0 a
            // number chosen by the colour of the name, 1 being the default.
            int n = 0;
            if (actor->Race == 50) n = 5;
            else if (actor->Race == 0) n = actor->NameColor == 69 ? 6 : actor->NameColor == 221 ? 3 : actor->NameColor == 180 ? 5 : 1;
            if (!looked[n]) {
                looked[n] = true;
                frames[n] = hud::Frame("vemoUI/map/iocn/" + std::to_string(n) + ".png");
            }
            engine::SpriteFrame* frame = frames[n];
            if (!frame) continue;
            engine::Sprite* marker;
            if (shown < m_Markers.size()) {
                marker = m_Markers[shown].get();
                marker->setSpriteFrame(frame);
            } else {
                auto made = engine::Sprite::createWithSpriteFrame(frame);
                made->setAnchorPoint({0.5f, 0.5f});
                m_pMap->addChild(made.get(), 10);
                m_Markers.emplace_back(made.get());
                marker = made.get();
            }
            // Markers are placed relative to the player's spot at 93,75. With the player at cell
            // 100,200, an actor at 104,202 lands at 93 + 156 - 150 = 99 and 75 - 2 = 73; y is
            // subtracted the other way round because cell rows grow downwards and node positions
            // upwards.
            marker->setPosition(float(93 + ax - mx), float(75 + my - ay));
            ++shown;
        }
    }
    if (shown < m_Markers.size()) {
        // The markers left over leave the map in one pass over its children.
        std::vector<const engine::Node*> gone;
        for (size_t i = shown; i < m_Markers.size(); ++i) gone.push_back(m_Markers[i].get());
        // The binary search in the next line needs sorted pointers.
        std::sort(gone.begin(), gone.end());
        auto isGone = [&gone](const engine::Node* n) { return std::binary_search(gone.begin(), gone.end(), n); };
        for (size_t i = shown; i < m_Markers.size(); ++i)
            if (engine::Node* parent = m_Markers[i]->getParent()) {
                parent->removeChildrenIf(isGone);
                // One pass over the first parent found clears all its leftover markers, so the
                // search stops here.
                break;
            }
        for (size_t i = shown; i < m_Markers.size(); ++i) m_Markers[i]->removeFromParent(); // any left elsewhere
        // Shrinking comes last: the references in m_Markers keep the nodes alive while the raw
        // pointers in gone are still compared.
        m_Markers.resize(shown);
    }
    SetText(m_pMapName, CharsetConvert::a2u(g_sMapTitle.c_str(), -1));
    SetText(m_pMapXY, std::to_string(g_MySelf->CellX) + ":" + std::to_string(g_MySelf->CellY));
    if (g_nAreaStateValue >= 0 && g_nAreaStateValue <= 3)
        ShowFrame(m_pMapArea, hud::Frame("vemoUI/map/" + std::to_string(g_nAreaStateValue + 1) + ".png"));
}

void MainUIExpProgress::RefreshData() {
    if (!g_MySelf) return;
    const TAbilityRecord& a = g_MySelf->Ability;
    // Experience is stored as signed 32-bit but meant as unsigned. A total of 3000000000 reads as
    // a negative number and only the cast restores it; without it the bar would be wrong above
    // 2147483647.
    uint32_t exp = uint32_t(a.Int32At(40)), maxExp = uint32_t(a.Int32At(44));
    const float p = Percent(exp, maxExp);
    SetPercent(m_pExpBar, p);
    SetPercent(m_pHpBar, Percent(a.Int32At(24), a.Int32At(32)));
    SetPercent(m_pMpBar, Percent(a.Int32At(28), a.Int32At(36)));
    if (m_pBg) {
        SetText(m_pBg->getChildByName("Alabel_1"), std::to_string(a.Int32At(0)));
        if (p > 0.01f) SetText(m_pBg->getChildByName("Alabel_0"), CharsetConvert::doubleToString(p) + "/");
    }
}

// With 1000 the value picks one of four day pictures, and values outside 0 to 3 are ignored. Any
// other first argument redraws the attack mode from g_sAttackMode.
void MainUIExpProgress::Refreshsf(int which, int value) {
    if (which == 1000) {
        if (value >= 0 && value <= 3) ShowFrame(m_pDaySprite, hud::Frame("vemoUI/000" + std::to_string(value) + ".png"));
        return;
    }
    // Each row links a word in the mode text to its icon and to the menu entry to highlight. The
    // menu's order differs from the icons': "编组" shows 2.png but highlights entry 4, so both
    // numbers are needed.
    static const struct {
        const char* word;
        int icon;
        int choice;
    } modes[] = {{"全体", 0, 6}, {"和平", 1, 5}, {"编组", 2, 4}, {"行会", 3, 3}, {"红名", 4, 1}, {"夫妻", 5, 2}, {"师徒", 6, 0}};
    // Without a matching word entry 6 is highlighted and the icon stays unchanged.
    int selected = 6;
    if (g_sAttackMode.size() >= 4)
        for (auto& m : modes)
            if (g_sAttackMode.find(CharsetConvert::u2a(m.word)) != std::string::npos) {
                ShowFrame(m_pModeIcon, hud::Frame("vemoUI/moshi/" + std::to_string(m.icon) + ".png"));
                selected = m.choice;
                break;
            }
    for (int i = 0; i < 7; ++i)
        if (m_pModes[i]) m_pModes[i]->setColor(i == selected ? kWhite : kGrey);
}
