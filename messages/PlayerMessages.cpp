/*
 * Applies the messages about the player's own character and the texts heard or announced. Logon
 * switches to the game scene, which then receives the start data and each new map as queued
 * messages; ability, experience and currency replies write straight into g_MySelf. That actor may
 * not exist yet: ability data is then cached, while the other replies for it are dropped. Texts
 * are decoded once, may switch client state by their wording, and end in a chat channel, a panel
 * or the announcement queue.
 */
#include "messages/PlayerMessages.h"

#include <cstring>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "frontend/ChrSelScene.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/MapState.h"
#include "messages/MsgProcessManager.h"
#include "messages/ReplyWindows.h"
#include "net/ODClient.h"
#include "net/SendSocket.h"
#include "scene/GameScene.h"
#include "scene/PlayerOptions.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"
#include "windows/items/TransactionUI.h"
#include "windows/social/ChatUI.h"
#include "windows/social/GuildUI.h"

// Set at each logon from byte 12 of the logon record.
bool g_boAllowGroup = false;
bool g_boDealEnd = false;
// Goes up by one for each system text saying that an item cannot be picked up yet, so a change in
// the value signals a new refusal.
int32_t g_pickupIndex = 0;
bool g_boFangOver = true;
bool g_boMoOver = true;

namespace {

// Bytes 0 to 11 hold three 32-bit numbers and byte 12 the group switch; the remaining bytes are
// not read.
constexpr int kLogonRecordSize = 20;
constexpr int kRequestLogonDone = 81;
constexpr int kExpPromptKind = 250;

GameScene* Game() { return SceneManager::GetInstance()->getGameLayer(); }

// Reads four bytes, lowest first, whatever the alignment or the byte order of the machine: 01 01
// 00 00 gives 257, FF FF FF FF gives -1. The bytes are widened to unsigned first so that the shift
// by 24 cannot overflow a signed int.
int32_t Int32At(const unsigned char* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The fixed texts (GBK) that make the client act.
struct FixedTexts {
    // Converted once to the encoding of the received texts, so comparisons work on the decoded
    // bytes directly.
    std::string allowGuild = CharsetConvert::u2a("[允许加入行会]");
    std::string denyGuild = CharsetConvert::u2a("[禁止加入行会]");
    std::string ownDealDone = CharsetConvert::u2a("【提示】您已经确认交易了。");
    std::string otherDealDone = CharsetConvert::u2a("【提示】对方已经确认交易了。");
    std::string loggedInElsewhere = CharsetConvert::u2a("当前登录帐号正在其它位置登录");
    std::string cannotPickUp = CharsetConvert::u2a("在一定时间以内无法捡起此物品");
    std::string revived = CharsetConvert::u2a("已获重生");
    std::string defenceUp = CharsetConvert::u2a("防御力增加");
    std::string defenceEnded = CharsetConvert::u2a("防御力回复正常");
    std::string magicDefenceUp = CharsetConvert::u2a("魔御力增加");
    std::string magicDefenceEnded = CharsetConvert::u2a("魔法防御力回复正常");
    std::string team = CharsetConvert::u2a("组队");
    std::string notOnline = CharsetConvert::u2a("没有在线");
    std::string expGained = CharsetConvert::u2a("<经验值增加:/F250>");
};

// Built on the first call, not at program start, so the conversions do not depend on the order in
// which globals are initialized.
const FixedTexts& Texts() {
    static const FixedTexts texts;
    return texts;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using replywindows::BottomPanel;

void RefreshWindow(UINAME id) {
    if (UIBase* w = UIManagerEx::GetInstance()->GetUI(id)) w->RefreshData();
}

// One line on a chat channel; the colours are palette indexes. The chat
// window (window 21) keeps the lines of every channel; without it in the
// HUD the line is not kept anywhere.
void AddChatLine(int channel, const std::string& text, int colour, int background) {
    if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT)))
        chat->AddText(channel, text, colour, background);
}

// The fixed texts of system messages that switch client state.
void ApplySystemTriggers(const std::string& text) {
    const FixedTexts& t = Texts();
    // Guild and trade texts must match in full; the checks further down accept the phrase anywhere
    // in the text.
    if (text == t.allowGuild || text == t.denyGuild) {
        if (auto* guild = dynamic_cast<GuildUI*>(UIManagerEx::GetInstance()->GetUI(UI_GUILD)))
            guild->SetAllowStatus(text == t.allowGuild);
    }
    if (text == t.ownDealDone || text == t.otherDealDone) {
        const bool own = text == t.ownDealDone;
        // Only the player's own confirmation ends the deal on this side; the other party's merely
        // changes what the trade window shows.
        if (own) g_boDealEnd = true;
        // The side that confirmed is shown locked.
        if (auto* trade = dynamic_cast<TransactionUI*>(UIManagerEx::GetInstance()->GetUI(UI_TRANSACTION)))
            trade->SetMoneyText(own ? 2 : 3);
    }
    if (Contains(text, t.loggedInElsewhere)) ODClient::GetInstance()->disConnect();
    if (Contains(text, t.cannotPickUp)) ++g_pickupIndex;
    if (Contains(text, t.revived)) {
        SoundManager::GetInstance()->MyStopSound("gameover2.mp3");
        RefreshWindow(UI_CHARACTERINFO);
        RefreshWindow(UI_BACKPACK);
    }
    if (Contains(text, t.defenceUp)) g_boFangOver = false;
    if (Contains(text, t.defenceEnded)) g_boFangOver = true;
    if (Contains(text, t.magicDefenceUp)) g_boMoOver = false;
    if (Contains(text, t.magicDefenceEnded)) g_boMoOver = true;
}

} // namespace

// The wording outranks the code, and the team phrase is tested first: a text with code 104 that
// contains it goes to CHAT_TEAM, not CHAT_GUILD. Codes without a case, such as 99 to 101, fall to
// the system channel.
int SysTextChannel(int code, const std::string& text) {
    const FixedTexts& t = Texts();
    if (Contains(text, t.team)) return CHAT_TEAM;
    if (Contains(text, t.notOnline)) return CHAT_WHISPER;
    switch (code) {
    case 102: return CHAT_SHOUT;
    case 103: return CHAT_WHISPER;
    case 104: return CHAT_GUILD;
    default: return CHAT_SYSTEM;
    }
}

void ClientGetLogon(const TDefaultMessage& msg, const std::string& body) {
    unsigned char rec[kLogonRecordSize] = {};
    MsgProcessManager::DecodeRecord(body, rec, sizeof rec, msg.MsgCode);
    if (g_boAppLogout) g_boAppLogout = false;
    // The scene change must come before the lookup of the game layer, since message 50 is simply
    // not sent when there is no layer. The server is told that logon is done only after that.
    SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
    if (GameScene* game = Game())
        game->SendMsg(50, msg.Object, msg.P1, msg.P2, msg.P3, Int32At(rec), Int32At(rec + 4), Int32At(rec + 8), "", 0);
    SendClientMessage(kRequestLogonDone, 0, 0, 0, 0);
    g_boServerChanging = false;
    // Only the value 1 allows groups. A record too short to reach this byte reads 0 and so turns
    // them off.
    g_boAllowGroup = rec[12] == 1;
}

void ClientGetNewMap(const TDefaultMessage& msg, const std::string& body) {
    // Forgetting the title lets the next map description through, because ClientGetMapDescription
    // ignores one whose title equals the stored title.
    g_sMapTitle.clear();
    if (GameScene* game = Game())
        game->SendMsg(51, 0, msg.P1, msg.P2, msg.P3, 0, 0, 0, ODClient::DecodeString(body.c_str()), 0);
}

// Gold comes from Object, the job from the low byte of P1 and the ingots from P2 and P3 together;
// the body holds the rest. With a player actor all of it is applied at once, otherwise it is kept
// in g_cachedAbility.
void ClientGetAbility(const TDefaultMessage& msg, const std::string& body) {
    TAbilityRecord record;
    MsgProcessManager::DecodeRecord(body, &record, sizeof record, msg.MsgCode);
    const int32_t ingots = HeaderWords32(msg.P2, msg.P3);
    if (TActor* me = g_MySelf) {
        me->GoldCoins = msg.Object;
        me->Job = static_cast<uint8_t>(msg.P1 & 0xFF);
        me->Ingots = ingots;
        me->Ability = record;
        if (GameScene* game = Game()) game->RefreshMainUI();
        return;
    }
    engine::logLine("=== SM_ABILITY cached (g_MySelf is null) ===");
    g_cachedAbility.Gold = msg.Object;
    g_cachedAbility.JobWord = msg.P1;
    g_cachedAbility.Ingots = ingots;
    g_cachedAbility.Header[0] = msg.Object;
    g_cachedAbility.Header[1] = msg.P1;
    g_cachedAbility.Header[2] = msg.P2;
    g_cachedAbility.Header[3] = msg.P3;
    // A raw copy: the cache's Ability buffer must stay at least as large as TAbilityRecord, and
    // the record must stay trivially copyable.
    std::memcpy(g_cachedAbility.Ability, &record, sizeof record);
    // Marks the cache as filled, once every field is in place.
    g_cachedAbility.Pending = 1;
}

// Object is the new total, P1 and P2 together the amount gained. The total is stored even when no
// prompt appears.
void ClientGetWinExp(const TDefaultMessage& msg, const std::string&) {
    if (!g_MySelf) return;
    g_MySelf->Ability.Experience = msg.Object;
    const int32_t gain = HeaderWords32(msg.P1, msg.P2);
    // A gain below 2 is never announced. With the filter on, the gain must exceed the threshold:
    // at 100, a gain of 100 stays silent and 101 is shown.
    if (gain >= 2 && (!g_boExpFiltrate || gain > g_nEditExpFiltrate))
        if (MainUILayer* hud = CurrentMainUILayer())
            hud->SetPromptUp(kExpPromptKind, 0, Texts().expGained + std::to_string(gain));
    if (GameScene* game = Game()) game->RefreshMainUI();
}

void ClientGetLevelUp(const TDefaultMessage& msg, const std::string&) {
    if (g_MySelf) g_MySelf->Ability.CharLevel = HeaderWords32(msg.P1, msg.P2);
}

void ClientGetCurrencies(const TDefaultMessage& msg, const std::string&) {
    if (!g_MySelf) return;
    g_MySelf->Ingots = msg.Object;
    g_MySelf->GameCoins = msg.P1;
    g_MySelf->Diamonds = msg.P2;
    g_MySelf->Talismans = msg.P3;
    RefreshWindow(UI_MAINUITOP);
}

void ClientGetDayChanging(const TDefaultMessage& msg, const std::string&) {
    // Only values up to 3 reach the panel; a larger one leaves the display as it was.
    if (msg.P1 > 3) return;
    if (MainUIExpProgress* panel = BottomPanel()) panel->Refreshsf(1000, msg.P1);
}

void ClientGetHear(const TDefaultMessage& msg, const std::string& body) {
    const std::string text = ODClient::DecodeString(body.c_str());
    GameScene* game = Game();
    // Without a game layer or a matching actor nobody speaks in the scene, but the line still
    // reaches the chat.
    if (TActor* speaker = game ? game->FindActor(msg.Object) : nullptr) {
        speaker->Say(text);
        speaker->SayColorSet = static_cast<uint8_t>(msg.P2 & 0xFF);
        if (speaker->SayColorSet != 0) speaker->SayColor = 0;
    }
    // P1 packs two palette indexes, text colour in the low byte and background above it: 0x38FF
    // gives colour 255 on background 56.
    const int colour = msg.P1 & 0xFF, background = msg.P1 >> 8;
    AddChatLine(CHAT_SYSTEM, text, colour, background);
    AddChatLine(CHAT_NEARBY, text, colour, background);
    // The lines are already stored by now, so a hidden chat window needs no redraw.
    if (UIBase* chat = UIManagerEx::GetInstance()->GetUI(UI_CHAT); chat && chat->isVisible()) chat->RefreshData();
}

// Two combinations of code and P3 leave early, for the death panel and for the scrolling
// announcements; everything else becomes a chat line, and a shout is also spoken by its actor.
// Object 0 means that no actor is looked up.
void ClientGetSysText(const TDefaultMessage& msg, const std::string& body) {
    const std::string text = ODClient::DecodeString(body.c_str());
    GameScene* game = Game();
    TActor* actor = game && msg.Object ? game->FindActor(msg.Object) : nullptr;
    const int code = msg.MsgCode;

    if (code == 100 && msg.P3 == 1000) {
        // The death panel reads a text that begins with "#"; the bottom panel shows it.
        if (!text.empty() && text[0] == '#')
            if (MainUIExpProgress* panel = BottomPanel()) panel->Resurrection(0, text);
        return;
    }
    if (code == 99 && msg.P3 == 1) {
        static bool flooded = false; // logged once for each flood
        // At the limit the oldest entry makes room before the new one is added, so this handler
        // never grows the queue past the limit. The flag falls back as soon as an announcement
        // finds room, so a later flood is logged again.
        if (g_GunPingList.size() >= kAnnouncementBacklogLimit) {
            if (!flooded) engine::log("announcements come faster than they scroll: the oldest waiting are dropped");
            flooded = true;
            g_GunPingList.erase(g_GunPingList.begin());
        } else {
            flooded = false;
        }
        g_GunPingList.push_back(text);
        return;
    }
    // Shouts, whispers and guild lines are typed by players: their content
    // never switches client state.
    if (code >= 99 && code <= 101) ApplySystemTriggers(text);

    const int channel = SysTextChannel(code, text);
    const int colour = msg.P1 & 0xFF, background = msg.P1 >> 8;
    // The actor's speech takes the background index as its colour, set before Say is called.
    if (channel == CHAT_SHOUT && actor) {
        actor->SayColor = background;
        actor->Say(text);
    }
    AddChatLine(channel, text, colour, background);
}
