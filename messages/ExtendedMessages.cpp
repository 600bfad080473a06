/*
 * Turns extended server messages into client effects: the handlers queue actions on actors, store
 * state, refresh windows, show notices or just write to the log. They share data through globals
 * such as g_sAttackMode and g_baobaoList. A message for an actor that FindActor doesn't know is
 * dropped without an error. Some bodies pass through ODClient::DecodeString first, while the
 * market notices, the web address and the consignment list are used as they arrive.
 */
#include "messages/ExtendedMessages.h"

#include <cstdlib>

#include "actors/Actor.h"
#include "actors/ShowEffects.h"
#include "core/SoundManager.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebAddress.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/BodyRecords.h"
#include "messages/MapState.h"
#include "messages/OtherReplies.h"
#include "messages/ReplyWindows.h"
#include "net/ODClient.h"
#include "net/SendSocket.h"
#include "scene/AutoPlay.h"
#include "ui/DollyTextManager.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "windows/settings/SetUpOptions.h"
#include "windows/social/ChatUI.h"

using replywindows::FindActor;

namespace {

using replywindows::BottomPanel;

// A market notice rises unchanged in the HUD's left queue.
void MarketLine(const std::string& body) {
    replywindows::FloatingLine(body, false);
}

// Sends bare messages, all parameters 0, in the order listed.
void SendHeaders(std::initializer_list<int> codes) {
    for (int code : codes) SendClientMessage(code, 0, 0, 0, 0);
}

// Compares raw bytes, so the text to find must be written as GBK bytes; a UTF-8 literal would not
// match the server's text.
bool Contains(const std::string& text, const char* gbk) {
    return text.find(gbk) != std::string::npos;
}

} // namespace

void ClientGetActorShow(const TDefaultMessage& msg, const std::string&) {
    TActor* actor = FindActor(msg.Object);
    if (!actor) return;
    if (msg.P1 == 22222) {
        // With P1 at 22222, P2 and P3 together form the id of a second actor, and the effect plays
        // at that actor's cell. The actor in msg.Object must still be known, or the check above
        // ends the handler first.
        if (TActor* other = FindActor(replywindows::MakeLong(msg.P2, msg.P3)))
            ShowMyShow(other, 22222, other->CellX, other->CellY);
        return;
    }
    ShowMyShow(actor, msg.P1, msg.P2, msg.P3);
}

void ClientGetAttackMode(const TDefaultMessage&, const std::string& body) {
    // The text is stored even when there is no bottom panel to refresh.
    g_sAttackMode = ODClient::DecodeString(body);
    if (MainUIExpProgress* panel = BottomPanel()) panel->Refreshsf(1, 2);
}

void ClientGetOpenUrl(const TDefaultMessage&, const std::string& body) {
    if (body.empty()) return;
    // Only a web address reaches the browser, and only once the player agrees.
    if (!engine::isWebAddress(body)) {
        engine::log("web address refused: %s", engine::loggableAddress(body).c_str());
        return;
    }
    // The prompt's callback runs after this handler has returned, when body may be gone, so the
    // lambda keeps its own copy of the address.
    const std::string url = body;
    PromptManager::GetInstance()->SetData(PROMPT_CANCEL_CONFIRM,
                                          "\xCA\xC7\xB7\xF1\xB4\xF2\xBF\xAA\xCD\xF8\xD6\xB7:\n" + url, // 是否打开网址:
                                          [url](int button) {
                                              if (button == PROMPT_BTN_CONFIRM) engine::UrlOpener::openURL(url);
                                          });
    PromptManager::GetInstance()->Show();
}

void ClientGetActorHit(const TDefaultMessage& msg, const std::string&) {
    // The actor gets action 14, not the message's own code.
    if (TActor* actor = FindActor(msg.Object)) actor->SendMsg(14, msg.P1, msg.P2, msg.P3, 0, 0, 0, "", 0);
}

void ClientGetActorSpecial(const TDefaultMessage& msg, const std::string&) {
    if (TActor* actor = FindActor(msg.Object)) actor->SendMsg(20096, msg.P1, msg.P2, msg.P3, 0, 0, 0, "", 0);
}

void ClientGetChime(const TDefaultMessage&, const std::string&) {
    SoundManager::GetInstance()->PlaySound(106);
}

void ClientGetExplorable(const TDefaultMessage& msg, const std::string&) {
    // The backslash separates name lines, so the label stands on a line above the old name.
    if (TActor* actor = FindActor(msg.Object)) actor->Name = "(\xBF\xC9\xCC\xBD\xCB\xF7)\\" + actor->Name; // (可探索)
}

void ClientGetLoginKeyMissing(const TDefaultMessage&, const std::string&) {
    engine::log("SM_SENDLOGINKEY:find not Key!");
}

void ClientGetGatePassFail(const TDefaultMessage&, const std::string&) {
    engine::log("SM_GATEPASS_FAIL:find not Key!");
}

void ClientGetLoginKeyCheck(const TDefaultMessage& msg, const std::string&) {
    // An Object of 0 passes silently; 1 or more is logged.
    if (msg.Object >= 1) engine::log("SM_SENDLOGINKEY:find not Key!");
}

void ClientGetPetList(const TDefaultMessage& msg, const std::string& body) {
    // Code 1111 empties the list without reading the body, but only while g_boAutoCallBB is set;
    // otherwise it is handled like any other list.
    if (msg.Object == 1111 && g_boAutoCallBB) {
        g_baobaoList.clear();
        return;
    }
    ClientGetBBList(ODClient::DecodeString(body));
}

void ClientGetKeyCheck(const TDefaultMessage&, const std::string& body) {
    if (body.empty()) return;
    const std::vector<std::string> pieces = SplitString(body, "/");
    if (pieces.size() < 2) {
        engine::log("error:strList.size < 2!");
        return;
    }
    // The first piece must be 0 or 1: "1/abc" passes silently, "2/abc" is logged. The outcome goes
    // nowhere but the log.
    const int key = std::atoi(pieces[0].c_str());
    if (key != 0 && key != 1) engine::log("error:find not Key!");
}

void ClientGetMarketNotice(const TDefaultMessage& msg, const std::string& body) {
    // Only a P3 of 0 sends the two messages; the notice itself is shown for any value.
    if (msg.P3 == 0) SendHeaders({81, 24109});
    MarketLine(body);
}

void ClientGetMarketBuy(const TDefaultMessage&, const std::string& body) {
    // Success is recognised by its wording alone, so the literal must match the server's text byte
    // for byte. Other texts are still shown but send nothing.
    if (Contains(body, "\xB3\xC9\xB9\xA6\xB9\xBA\xC2\xF2")) SendHeaders({24106, 24118}); // 成功购买
    MarketLine(body);
}

void ClientGetMarketWithdraw(const TDefaultMessage&, const std::string& body) {
    if (Contains(body, "\xCF\xC2\xBC\xDC\xB3\xC9\xB9\xA6")) SendHeaders({24118, 24109}); // 下架成功
    MarketLine(body);
}

void ClientGetMarketCollect(const TDefaultMessage&, const std::string& body) {
    if (body.empty()) return;
    if (Contains(body, "\xB3\xC9\xB9\xA6\xC1\xEC\xC8\xA1")) SendHeaders({81, 24118}); // 成功领取
    // Unlike the other market replies, this text goes straight to DollyTextManager, and an empty
    // one is ignored above.
    DollyTextManager::GetInstance()->AddText(body);
}

void ClientGetChatLines(const TDefaultMessage&, const std::string& body) {
    // The cast gives null for a missing window or one of another class, and the lines are then
    // dropped.
    if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT)))
        chat->SendTextEX(ODClient::DecodeString(body));
}

void ClientGetConsignmentList(const TDefaultMessage&, const std::string& body) {
    if (body.empty()) return;
    if (auto* shelf = replywindows::As<ConsignmentWindowCalls>(UI_JISHOULL)) shelf->RefreshData(3, body);
}

void ClientGetSuitItems(const TDefaultMessage& msg, const std::string& body) {
    if (!body.empty()) ClientGetSuitItemList(body, msg.P2);
}
