/*
 * Unpacks server replies into globals that windows and scene code read later: bodies become
 * records, lists or plain settings, and several handlers then refresh the window concerned. The
 * handlers do not call each other; they meet only in that global state. Several lists hold raw
 * pointers, so their old records are freed before new ones go in. An empty body is not treated
 * alike everywhere: some handlers keep the old data, others clear it.
 */
#include "messages/OtherReplies.h"

#include <algorithm>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "frontend/ChrSelScene.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "hud/MainUITop.h"
#include "images/ImageLibs.h"
#include "messages/BodyRecords.h"
#include "messages/MapState.h"
#include "messages/MsgProcessManager.h"
#include "messages/ReplyRecords.h"
#include "messages/ReplyWindows.h"
#include "net/ODClient.h"
#include "scene/AutoPlay.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerTouch.h"
#include "scene/SceneGlobals.h"
#include "scene/Targeting.h"
#include "tooltips/TooltipText.h"
#include "ui/UIManagerEx.h"

namespace {

// The HUD's own top panel: window 20 is a hidden copy that shows nothing.
MainUITop* TopPanel() { return CurrentTopPanel(); }

} // namespace

void ClientSetQMission(int kind, int index, const std::string& text) {
    if (MainUITop* top = TopPanel()) top->SetQMission(kind, index, text);
}

void ClientGetQMissionSay(int id, const std::string& text) {
    if (text.empty()) return;
    if (MainUITop* top = TopPanel()) top->senRwData(id, text);
}

// The message counts maps from 1 and the global index from 0, so 1 becomes 0 and 12 becomes 11. A
// number below 1 leaves the current index as it is.
void ClientGetReadMiniMap(int number) {
    if (number < 1) return;
    g_nMiniMapIndex = number - 1;
    replywindows::Refresh(UI_BIGMAP);
    if (!g_WMMapImages) LoadKXImagesLibMax("mmap");
}

// An empty body keeps the previous view. Any other body frees the old record, so no pointer into
// it may be held across this call.
void ClientGetSendUserState(const std::string& body, int) {
    if (body.empty()) return;
    delete g_OtherUserState;
    // Value-initialized, so fields the decoding does not write read as 0.
    g_OtherUserState = new TOtherUserState{};
    ODClient::DecodeBuffer(body, g_OtherUserState, sizeof(TOtherUserState));
    // The length fields come from the server, so each is checked against the size of its own
    // buffer before a window reads the text.
    ClampField(g_OtherUserState->OtherNameLen, g_OtherUserState->OtherName, sizeof g_OtherUserState->OtherName);
    ClampField(g_OtherUserState->OtherText2Len, g_OtherUserState->OtherText2, sizeof g_OtherUserState->OtherText2);
    // A new view never closes the window it is meant for: a hidden window
    // opens with it, a shown one reads it again.
    replywindows::ShowOrRefresh(UI_OTHERCHARACTER);
}

void ClientGetUserOrder(const std::string& body) {
    std::vector<TRankRow*>* list = RankingList(g_nLevelOrderType);
    if (!list) {
        engine::log("ranking rows of an unknown ranking type %d dropped", g_nLevelOrderType);
        return;
    }
    // The old rows go before the body is looked at, so an empty body, or a sort type other than 0,
    // leaves this ranking empty.
    FreeRecords(*list);
    if (body.empty() || g_nLevelOrderSortType != 0) return;
    for (TRankRow* row : DecodeRecords<TRankRow>(body)) {
        ClampField(row->RankNameLen, row->RankName, sizeof row->RankName);
        list->push_back(row);
    }
}

// Unlike the rankings, an empty body here keeps the titles already held.
void ClientGetMyFHitemmane(const std::string& body) {
    if (body.empty()) return;
    FreeRecords(g_FengHaoList);
    for (TFHStdItem* title : DecodeRecords<TFHStdItem>(body)) {
        ClampField(title->TitleNameLen, title->TitleName, sizeof title->TitleName);
        g_FengHaoList.push_back(title);
    }
}

void ClientGetServerConfig(const TDefaultMessage& msg, const std::string& body) {
    // Only the low byte counts, capped at 8: 0x0105 gives 5, 0x00FF gives 8. It is set even when
    // the body is empty.
    g_DeathColorEffect = static_cast<uint8_t>(std::min(msg.P1 & 0xFF, 8));
    if (body.empty()) return;
    TServerConfig config{};
    // The body is encoded twice: the text decoded here is itself the encoded record. Fields a
    // short record does not reach are 0, which turns their switches off.
    MsgProcessManager::DecodeRecord(ODClient::DecodeString(body), &config, sizeof config, 20002);
    g_boCanRunHuman = config.CanRunHuman != 0;
    g_boCanRunMon = config.CanRunMon != 0;
    g_boCanRunNpc = config.CanRunNpc != 0;
    g_boCanRunAllInWarZone = config.CanRunAllInWarZone != 0;
    g_dwSpellTime = config.SpellTime;
    g_nHitTime = config.HitTime;
    g_nRunTime = config.RunTime;
    g_nItemSpeed = config.ItemSpeed;
    g_boParalyCanRun = config.ParalyCanRun != 0;
    g_boParalyCanWalk = config.ParalyCanWalk != 0;
    g_boParalyCanHit = config.ParalyCanHit != 0;
    g_boParalyCanSpell = config.ParalyCanSpell != 0;
    g_Kill26UseTime = config.Kill26UseTime;
    g_OstrelMode = config.OstrelMode;
    g_magic135Time = config.Magic135Time;
    g_magic138Time = config.Magic138Time;
    g_magic140Time = config.Magic140Time;
    g_bReNewItem = config.ReNewItem != 0;
    g_bReNewname = config.ReNewname != 0;
    g_bDarkLevelop = config.DarkLevelop != 0;
    g_n137HitTime = config.Hit137Time;
}

// Clearing first makes an empty text mean that there are no pets.
void ClientGetBBList(const std::string& text) {
    g_baobaoList.clear();
    if (text.empty()) return;
    for (const std::string& pet : SplitString(text, "/")) g_baobaoList.push_back(pet);
}

void ClientGetSuitItemList(const std::string& body, int) {
    if (body.empty()) return;
    // A set is a piece count, a text, the piece names and 35 bonuses, 38 pieces in all; pieces 3
    // to 37 fill Bonus[0] to Bonus[34]. Lines of another length are skipped.
    constexpr size_t kPieces = 38;
    for (const std::string& line : SplitString(body, "/")) {
        const std::vector<std::string> pieces = SplitString(line, " ");
        if (pieces.size() != kPieces) continue;
        TSuitItemDef set;
        set.PieceCount = LeadingInt(pieces[0]);
        set.SetText = pieces[1];
        set.PieceNames = pieces[2];
        for (size_t i = 3; i < kPieces; ++i) set.Bonus[i - 3] = LeadingInt(pieces[i]);
        g_SuitItemList.push_back(set);
    }
    // Replies add to the list instead of replacing it, so it is trimmed here. New sets are at the
    // back, so the surplus is cut from the front: 3 over the limit drops the first 3.
    if (g_SuitItemList.size() > kSuitItemLimit) {
        const size_t over = g_SuitItemList.size() - kSuitItemLimit;
        engine::log("item sets past %zu: the %zu oldest dropped", kSuitItemLimit, over);
        g_SuitItemList.erase(g_SuitItemList.begin(), g_SuitItemList.begin() + std::ptrdiff_t(over));
    }
}

void MsgProcessManager::ClientGetMapDescription(const TDefaultMessage& msg, const std::string& body) {
    // With 88 or 99 in P3 the message carries only the area state, 0 or 1; title and music stay
    // untouched.
    if (msg.P3 == 88 || msg.P3 == 99) {
        g_nAreaStateValue = msg.P3 == 88 ? 0 : 1;
        return;
    }
    if (body.empty()) return;
    const std::string text = ODClient::DecodeString(body);
    const size_t cr = text.find('\r');
    // Without a carriage return `cr` is npos, so the whole text is the title and the music name is
    // empty.
    const std::string title = text.substr(0, cr);
    const std::string rest = cr == std::string::npos ? std::string() : text.substr(cr + 1);
    // The same title again changes nothing, music included. ClientGetNewMap clears the stored
    // title, so the first description after a map change gets past this test even if the title is
    // the same.
    if (title == g_sMapTitle) return;
    g_sMapTitle = title;
    g_nMapMusic = msg.Object;
    // "Town\r12|x" gives the title "Town" and the music "12"; without a "|" all the rest is taken.
    g_sMapMusic = rest.substr(0, rest.find('|'));
}

void MsgProcessManager::ClientGetSendIocn(const std::string& body) {
    const std::vector<std::string> lines = SplitLines(ODClient::DecodeString(body));
    FreeRecords(g_IocnArrList);
    for (const std::string& line : lines) {
        if (line[0] == ';') continue;
        const std::vector<std::string> pieces = SplitString(line, ",");
        // Six values are needed; further pieces are ignored.
        if (pieces.size() <= 5) continue;
        auto* entry = new TIocnEntry;
        for (size_t i = 0; i < 6; ++i) entry->Values[i] = static_cast<int16_t>(LeadingInt(pieces[i]));
        g_IocnArrList.push_back(entry);
    }
}

void MsgProcessManager::ClientGetSendNotice(const std::string& body) {
    // The game server's notice: lines cut at the escape character.
    std::string text;
    for (const std::string& line : SplitString(ODClient::DecodeString(body.c_str()), "\x1b")) text += line + "\n";
    if (ChrSelScene* chrSel = SceneManager::GetInstance()->getChrSelLayer())
        chrSel->ShowNotice(CharsetConvert::a2u(text.c_str()));
}

// Fills the same four fields as ClientGetCurrencies, but also refreshes the bottom panel. Without
// a player actor the amounts are dropped, not cached.
void MsgProcessManager::ClientGetGameGoldName(const TDefaultMessage& msg) {
    if (!g_MySelf) return;
    g_MySelf->Ingots = msg.Object;
    g_MySelf->GameCoins = msg.P1;
    g_MySelf->Diamonds = msg.P2;
    g_MySelf->Talismans = msg.P3;
    replywindows::Refresh(UI_MAINUITOP);
    if (MainUILayer* hud = CurrentMainUILayer())
        if (MainUIExpProgress* bars = hud->GetBottomPanel()) bars->RefreshData();
}

void MsgProcessManager::Clientime(int) {}
