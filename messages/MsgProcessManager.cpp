/*
 * Takes each frame from the server, works out what kind it is and calls the handler for it.
 * DecodeMessagePacket is the way in and catches a lack of memory; Route sorts out flag texts and
 * short notices, decodes the 22-character header and offers the message to the login dispatcher,
 * the map-change test and the game dispatcher, in that order. g_MySelf, g_ReconnectNetwork and
 * g_boMapMoving decide which of them sees it. DecodeRecord gives handlers a shared way to read a
 * fixed-size record and report a short body.
 */
#include "messages/MsgProcessManager.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "messages/ActorMessages.h"
#include "messages/ExtendedMessages.h"
#include "messages/GroundEventMessages.h"
#include "messages/GroundItems.h"
#include "messages/GroupMessages.h"
#include "messages/ItemMessages.h"
#include "messages/ItemReplies.h"
#include "messages/MagicReplies.h"
#include "messages/MapState.h"
#include "messages/MerchantReplies.h"
#include "messages/OtherReplies.h"
#include "messages/PlayerMessages.h"
#include "messages/ShopMessages.h"
#include "messages/StallReplies.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"

int g_nSelChrPort = 0;
std::string g_sRunServerAddr;
int g_nRunServerPort = 0;

namespace {

// 22 characters of 6 bits carry 132 bits, which is 16 whole bytes of header.
constexpr size_t kHeaderChars = 22;

bool isCodecChar(char c) {
    // The codec uses the 64 consecutive characters from 60 to 123, one for each 6-bit value.
    return c >= '<' && c <= '{';
}

int32_t makeLong(uint16_t low, uint16_t high) {
    // The shift is done unsigned because a high half of 0x8000 or more would not fit a signed int.
    // Low 34464 and high 1 give 65536 + 34464 = 100000.
    return static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

// The flag texts: each token sets or clears one permission, or answers the
// pending action.
struct FlagToken {
    const char* token;
    void (*apply)();
};

// Tokens are compared whole, so FIR, UFIR and 4FIR cannot be mistaken for each other and the order
// of the rows does not matter. FAIL and RFAIL run their failure function while ActionLock is still
// untouched and release it afterwards.
const FlagToken kFlagTokens[] = {
    {"PWR", [] { g_boNextTimePowerHit = true; }},
    {"LNG", [] { g_boCanLongHit = true; g_boLongHit = true; }},
    {"ULNG", [] { g_boCanLongHit = false; }},
    {"WID", [] { g_boCanWideHit = true; }},
    {"UWID", [] { g_boCanWideHit = false; }},
    {"CRS", [] { g_boCanCrsHit = true; }},
    {"UCRS", [] { g_boCanCrsHit = false; }},
    {"FIR", [] { g_boNextTimeFireHit = true; }},
    {"UFIR", [] { g_boNextTimeFireHit = false; }},
    {"4FIR", [] { g_boNextTime4FireHit = true; }},
    {"U4FIR", [] { g_boNextTime4FireHit = false; }},
    {"CID", [] { g_boCanCIDHit = true; }},
    {"UCID", [] { g_boCanCIDHit = false; }},
    {"DAILY", [] { g_boNextItemDAILYHit = true; }},
    {"UDAILY", [] { g_boNextItemDAILYHit = false; }},
    {"TWN", [] { g_boCanTwnHit = true; }},
    {"UTWN", [] { g_boCanTwnHit = false; }},
    {"QTWN", [] { g_boCanQTwnHit = true; }},
    {"UQTWN", [] { g_boCanQTwnHit = false; }},
    {"GOOD", [] { ActionLock = false; }},
    {"FAIL", [] { ActionFailed(); ActionLock = false; }},
    {"RGOOD", [] { ActionLock = false; }},
    {"RFAIL", [] { RunActionFailed(); ActionLock = false; }},
    // Accepted; the client has nothing to do for these.
    {"STN", [] {}}, {"USTN", [] {}}, {"CK2", [] {}}, {"UCK2", [] {}},
    {"MAG137", [] {}}, {"UMAG137", [] {}}, {"MAG139", [] {}}, {"UMAG139", [] {}},
};

} // namespace

MsgProcessManager* MsgProcessManager::GetInstance() {
    // Created on first use and not deleted here, so it stays usable while other static objects are
    // being destroyed at exit.
    static MsgProcessManager* instance = new MsgProcessManager();
    return instance;
}

// A frame marked as last words does not count as part of the login replay even while the
// reconnection flag is set, so with an own character present it goes past the login dispatcher.
bool MsgProcessManager::ReplayingLoginRoad() const { return g_ReconnectNetwork.load() && !m_bLastWords; }

void MsgProcessManager::DecodeMessagePacket(std::string frame, bool lastWords) {
    // Handlers may dispatch further frames themselves; each frame has its own say.
    struct Scope {
        bool& flag;
        bool saved;
        // Puts the earlier value back on each way out, exceptions included. If a handler for a
        // frame with lastWords true dispatches one with false, the flag is true again once the
        // inner call returns.
        ~Scope() { flag = saved; }
    } scope{m_bLastWords, m_bLastWords};
    m_bLastWords = lastWords;
    // A handler that cannot get the memory it asks for gives the message up;
    // the frame loop and the messages behind it go on.
    const size_t length = frame.size();
    // Stays -1 until Route has decoded the header, so the log can tell whether the code is known.
    int code = -1;
    try {
        // frame is moved from here, which is why its length was taken beforehand.
        Route(std::move(frame), code);
    } catch (const std::bad_alloc&) {
        LogOutOfMemory(code, length);
    } catch (const std::length_error&) {
        // length_error is what the standard containers throw for a size above their maximum; it is
        // treated like missing memory. Other exceptions pass through to the caller.
        LogOutOfMemory(code, length);
    }
}

void MsgProcessManager::LogOutOfMemory(int code, size_t length) {
    if (code >= 0)
        engine::log("server message %d dropped: out of memory (%zu characters)", code, length);
    else
        engine::log("server message dropped: out of memory (%zu characters)", length);
}

// The tests run from the plainest frame to the full message, and each one ends the routing when it
// matches. code is written as soon as the header is decoded, before a dispatcher runs, so that
// DecodeMessagePacket can name the message if memory runs out.
void MsgProcessManager::Route(std::string frame, int& code) {
    // A std::string may hold zero bytes inside; cutting at the first one makes the length tests
    // below count only the text before it.
    const size_t zero = frame.find('\0');
    if (zero != std::string::npos) frame.resize(zero);

    if (frame == "wifisd") return;
    // Comes before the length test because a flag frame may be shorter than a header; '+' is no
    // codec character, so no valid header starts with it.
    if (!frame.empty() && frame[0] == '+') {
        DecodeFlagMessage(frame);
        return;
    }
    if (frame.size() < kHeaderChars) {
        // '=' is a codec character and can also begin a real header, so only frames too short for
        // a header are tested for the notice.
        if (!frame.empty() && frame[0] == '=') DecodeDigNotice(frame);
        return;
    }

    // A header that does not consist of codec characters would decode only
    // in part and be routed by a truncated code.
    for (size_t i = 0; i < kHeaderChars; ++i) {
        if (!isCodecChar(frame[i])) {
            engine::log("server message dropped: malformed header (%zu of 22 codec characters)", i);
            return;
        }
    }
    const TDefaultMessage msg = ODClient::DecodeMessage(frame);
    code = msg.MsgCode;
    const std::string body = frame.substr(kHeaderChars);

    // Until the own character exists, and during a replay, the login dispatcher goes first; a true
    // result means the message is finished. This stands before the map-change test, so a
    // reconnection can proceed even while g_boMapMoving is set.
    if ((ReplayingLoginRoad() || !g_MySelf) && DecodeLoginPhase(msg, body)) return;
    // While a map change is pending only 634 is let through, and its handler clears the flag;
    // everything else arriving here is dropped without a log line. With the flag clear, 634 has no
    // case in DecodeGamePhase and counts as unrouted.
    if (g_boMapMoving) {
        if (msg.MsgCode == 634) ClientGetChangeMap(msg, body);
        return;
    }
    DecodeGamePhase(msg, body);
}

void MsgProcessManager::DecodeFlagMessage(const std::string& frame) {
    // Only the piece before the first slash selects the token: "+GOOD/1" acts like "+GOOD". An
    // unknown token is ignored without a log line.
    const std::vector<std::string> pieces = SplitString(frame.substr(1), "/");
    if (pieces.empty()) return;
    for (const FlagToken& flag : kFlagTokens) {
        if (pieces[0] == flag.token) {
            flag.apply();
            return;
        }
    }
}

void MsgProcessManager::DecodeDigNotice(const std::string& frame) {
    if (frame.compare(1, std::string::npos, "DIG") != 0) return;
    ClientGetDigNotice();
}

bool MsgProcessManager::DecodeLoginPhase(const TDefaultMessage& msg, const std::string& body) {
    switch (msg.MsgCode) {
    case 503: ClientGetLoginFail(msg); return true;
    case 504: ClientGetNewIdSuccess(); return true;
    case 505: ClientGetNewIdFail(msg); return true;
    case 506: ClientGetChgPasswdSuccess(); return true;
    case 507: ClientGetChgPasswdFail(msg); return true;
    case 520: ClientGetCharacterList(body); return true;
    case 521: case 523: case 536: ClientGetQueryChrAgain(); return true;
    case 522: ClientGetNewChrFail(msg); return true;
    case 524: ClientGetDelChrFail(); return true;
    case 525: ClientGetStartPlay(body); return true;
    case 526: ClientGetStartFail(); return true;
    case 527: ClientGetChrDataFail(); return true;
    case 529: ClientGetPasswordOK(msg, body); return true;
    case 530: ClientGetPasswdSuccess(body); return true;
    case 1106: ClientGetVersionFail(); return true;
    // Passed on to the map-change test and the game dispatch.
    case 50: case 51: case 52: case 528: case 531: case 532: case 533: case 534: case 535:
    case 537: case 538: case 658: case 802: case 60005:
        // 50 reaches ClientGetLogon this way while g_MySelf is still null; a game code that must
        // work before the own character exists has to be listed here.
        return false;
    default:
        // Other codes are swallowed silently, so an actor message arriving before the own
        // character exists never reaches the game dispatcher.
        return true;
    }
}

// Runs only while g_boMapMoving is set; clearing that flag lets normal messages through again.
// Open NPC windows, objects, dropped items and targets of the old map are cleared, and the scene
// is told the new map's name together with P1, P2 and P3.
void MsgProcessManager::ClientGetChangeMap(const TDefaultMessage& msg, const std::string& body) {
    const std::string mapName = ODClient::DecodeString(body);
    g_boMapMoving = false;
    // -1 means no dialogue; ClientGetMerchantSay stores the player's cell here.
    if (g_nMDlgX != -1) {
        // An NPC dialogue closes with its talk, buy, sell, exchange and repair windows.
        for (UINAME window : {UINAME(7), UINAME(8), UINAME(9), UINAME(22), UINAME(10)})
            UIManagerEx::GetInstance()->Close(window);
        g_nMDlgX = -1;
    }
    g_sMapTitle.clear();
    if (g_MySelf) g_MySelf->CleanCharMapSetting(msg.P1, msg.P2);
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) {
        game->CleanObjects();
        game->ClearDropItem(true);
        game->DcallDropItem(true);
        // Sent after the clean-up, so that the clearing hits only what belongs to the old map.
        game->SendMsg(634, 0, msg.P1, msg.P2, msg.P3, 0, 0, 0, mapName, 0);
    }
    // These may point to actors of the map just left, so none may survive the change.
    g_FocusCret = nullptr;
    g_nTargetX = -1;
    g_TargetCret = nullptr;
    g_MagicTarget = nullptr;
}

size_t MsgProcessManager::EncodedLength(int size) {
    if (size <= 0) return 0;
    const size_t n = static_cast<size_t>(size);
    // Three bytes become four characters, a rest of one byte two and a rest of two bytes three: 16
    // bytes give 5 * 4 + 2 = 22, and 84 give 112.
    return n / 3 * 4 + (n % 3 ? n % 3 + 1 : 0);
}

// record must have room for size bytes. A short or damaged body is logged but still decoded, so
// the caller goes on with a record in either case and is not told of the shortfall.
void MsgProcessManager::DecodeRecord(const std::string& body, void* record, int size, uint16_t code) {
    const size_t need = EncodedLength(size);
    size_t valid = 0;
    while (valid < need && valid < body.size() && isCodecChar(body[valid])) ++valid;
    if (valid < need) {
        MsgProcessManager* self = GetInstance();
        // One line per code, however often it recurs.
        if (!self->m_LoggedShortBodies.test(code)) {
            self->m_LoggedShortBodies.set(code);
            engine::log("server message %u: its body holds %zu of the %zu characters of its record; the rest reads 0",
                        static_cast<unsigned>(code), valid, need);
        }
    }
    ODClient::DecodeBuffer(body, record, size);
}

void MsgProcessManager::LogUnrouted(uint16_t code) {
    // A server repeating an unknown message would otherwise fill the log; each code is reported
    // once.
    if (m_LoggedCodes.test(code)) return;
    m_LoggedCodes.set(code);
    engine::log("server message %u has no handler; dropped", static_cast<unsigned>(code));
}

// Codes with an empty break are known and ignored, whereas a code without a case is logged by
// LogUnrouted. Handlers that take single values get them unpacked from the header here, so this is
// where the use of Object, P1 and the other fields is fixed for them. A new code needs a case
// here, and a place in DecodeLoginPhase's pass list as well if it has to be handled before the own
// character exists.
void MsgProcessManager::DecodeGamePhase(const TDefaultMessage& m, const std::string& b) {
    switch (m.MsgCode) {
    // ---- actors
    case 4: case 8: case 12: case 14: case 15: case 16: case 18: case 19: case 24: case 25: case 26:
    case 57: case 58: case 59: case 70: case 71: case 72: case 73: case 85: case 91: case 93:
    case 20064:
        ClientGetActorAction(m, b); break;
    case 6: case 7: case 11: case 13: case 33: case 60: case 20110: ClientGetActorRecord(m, b); break;
    case 27: ClientGetActorRecordHP(m, b); break;
    case 28: ClientGetActionRefused(m, b); break;
    case 21: ClientGetActorPlace(m, b); break;
    case 29: case 30: case 803: ClientGetActorDisappear(m, b); break;
    case 41: ClientGetFeatureChanged(m, b); break;
    case 17: ClientGetSpell(m, b); break;
    case 20: ClientGetActorRise(m, b); break;
    case 22: case 94: case 95: case 96: case 97: case 98: ClientGetActorTarget(m, b); break;
    case 23: case 20018: ClientGetActorMissile(m, b); break;
    case 9: case 10: ClientGetActorName(m, b); break;
    case 42: ClientGetUserName(m, b); break;
    case 31: ClientGetStruck(m, b); break;
    case 32: case 34: ClientGetDeath(m, b); break;
    case 53: ClientGetHealthChange(m, b); break;

    // ---- the own character, chat and texts
    case 50: ClientGetLogon(m, b); break;
    case 51: ClientGetNewMap(m, b); break;
    case 52: ClientGetAbility(m, b); break;
    case 44: ClientGetWinExp(m, b); break;
    case 45: ClientGetLevelUp(m, b); break;
    case 46: ClientGetDayChanging(m, b); break;
    case 54: ClientGetMapDescription(m, b); break;
    case 55: ClientGetCurrencies(m, b); break;
    case 40: ClientGetHear(m, b); break;
    case 99: case 100: case 101: case 102: case 103: case 104: ClientGetSysText(m, b); break;

    // ---- extended messages
    case 12345: case 20113: case 20114: case 60002: case 60004: break; // accepted
    case 20002: ClientGetServerConfig(m, b); break;
    case 20024: ClientGetActorShow(m, b); break;
    case 20040: ClientGetAttackMode(m, b); break;
    case 20092: ClientGetOpenUrl(m, b); break;
    case 20094: ClientGetActorHit(m, b); break;
    case 20096: ClientGetActorSpecial(m, b); break;
    case 20129: case 20133: ClientGetChime(m, b); break;
    case 20141: ClientGetExplorable(m, b); break;
    case 20142: ClientGetLoginKeyMissing(m, b); break;
    case 20143: ClientGetGatePassFail(m, b); break;
    case 20166: ClientGetLoginKeyCheck(m, b); break;
    case 22001: ClientGetPetList(m, b); break;
    case 22003: ClientGetKeyCheck(m, b); break;
    case 24111: ClientGetMarketNotice(m, b); break;
    case 24114: ClientGetMarketBuy(m, b); break;
    case 24120: ClientGetMarketWithdraw(m, b); break;
    case 24123: ClientGetMarketCollect(m, b); break;
    case 50001: ClientGetAddItem50001(b); break;
    case 50010: ClientGetAddItem50010(b); break;
    case 60001: ClientGetHudButtons(m, b); break;
    case 60005: ClientGetChatLines(m, b); break;
    case 60100: ClientGetConsignmentList(m, b); break;
    case 62222: ClientGetSuitItems(m, b); break;
    case 65037: ClientGetSendNotice(b); break;

    // ---- shop, stall, consignment and events
    case 9602: case 9835: case 9912: break; // accepted
    case 2500: ClientGetLevelOrder(m, b); break;
    case 3030: ClientGetPasswordInput(m, b); break;
    case 5001: ClientGetActorLook(m, b); break;
    case 5065: ClientGetCloseMerchantWindows(m, b); break;
    case 9001: ClientGetMyShop(b); break;
    case 9004: ClientGetShopPrompt(m, b); break;
    case 9005: ClientGetMyShopSpecially(b); break;
    case 9051: ClientGetStallTitle(m, b); break;
    case 9054: ClientGetStallClosed(m, b); break;
    case 9056: ClientGetStallItems(m, b); break;
    case 9058: ClientGetStallBuyRemoved(m, b); break;
    case 9059: ClientGetStallBuyRemoved2(m, b); break;
    case 9060: ClientGetStallOpened(m, b); break;
    case 9064: ClientGetStallGoodsAnswer(m, b); break;
    case 9067: ClientGetConsignmentResult(m, b); break;
    case 9069: ClientGetConsignmentShelf(m, b); break;
    case 9100: ClientGetAddItem2(b, m.P3); break;
    case 9111: ClientGetRefreshBag(m, b); break;
    case 9600: case 9916: case 9918: case 9921: ClientGetActorNotice(m, b); break;
    // Same handler as 804; the removals 805 and 9703 have separate ones.
    case 9701: ClientGetGroundEvent(m, b); break;
    case 9703: ClientGetDelGroundEventAt(m, b); break;
    case 9713: ClientGetSendUserChangeItem(m.Object); break;
    case 9714: ClientObjChangeItemOK(b); break;
    case 9800: ClientGetWeaponEffect(m, b); break;
    case 9802: case 9804: ClientGetActorShape(m, b); break;
    case 9820: case 9900: ClientGetActorText(m, b); break;
    case 9822: ClientGetTitleList(m, b); break;
    case 9829: ClientGetSkillKeysChanged(m, b); break;
    case 9830: ClientGetActorExtraRecord(m, b); break;
    case 9990: ClientGetDisplayRace(m, b); break;
    case 9999: ClientGetFocusLevelJob(m, b); break;
    case 10000: ClientHamshop(b, 10000); break;

    // ---- items, magic, merchants, doors, money
    case 118: ClientGetAbilityEx(m, b); break;
    case 200: ClientGetAddItemMsg(m, b); break;
    case 201: ClientGetBagItemsMsg(m, b); break;
    case 202: ClientGetDelItemMsg(m, b); break;
    case 203: ClientGetUpdateItem(b, m.P3); break;
    case 210: ClientGetAddMagicMsg(m, b); break;
    case 211: ClientGetMyMagicsMsg(m, b); break;
    case 212: ClientGetDelMagic(m.Object); break;
    case 528: ClientGetServerFull(m, b); break;
    case 600: ClientGetDropItemOK(m, b); break;
    case 601: ClientGetDropItemFailMsg(m, b); break;
    case 610: ClientGetShowItemMsg(m, b); break;
    case 611: ClientGetHideItem(m.Object, m.P1, m.P2); break;
    case 612: ClientGetOpenDoor(m, b); break;
    case 614: ClientGetCloseDoor(m, b); break;
    case 615: ClientGetTakeOnOK(m, b); break;
    case 616: ClientGetTakeOnFail(m, b); break;
    case 619: ClientGetTakeOffOK(m, b); break;
    case 620: ClientGetTakeOffFail(m, b); break;
    case 621: ClientGetSenduseItems(b); break;
    case 622: ClientGetWeightChanged(m, b); break;
    case 633: ClientGetMapMoving(m, b); break;
    case 635: ClientGetEatOK(m, b); break;
    case 636: ClientGetEatFail(m, b); break;
    case 637: ClientGetActorButcher(m, b); break;
    case 638: ClientGetMagicFire(m, b); break;
    case 639: UseMagicFireFail(m.Object); break;
    // The training points are split over two header fields, the low half in P2 and the high half
    // in P3.
    case 640: ClientGetMagicLvExp(m.Object, m.P1, makeLong(m.P2, m.P3)); break;
    case 642: ClientGetDuraChangeMsg(m, b); break;
    case 643: ClientGetMerchantSayMsg(m, b); break;
    case 644: ClientGetMerchantDlgClose(m, b); break;
    case 645: ClientGetSendGoodsList(m.Object, m.P1, b); break;
    case 646: ClientGetSendUserSell(m.Object); break;
    case 647: ClientGetSellPrice(m, b); break;
    case 648: ClientGetSellOK(m, b); break;
    case 649: ClientGetSellFail(m, b); break;
    case 650: ClientGetBuyOK(m, b); break;
    case 651: ClientGetBuyFail(m, b); break;
    case 652: ClientGetSendDetailGoodsList(m.Object, m.P1, m.P2, b); break;
    case 653: ClientGetGoldChanged(m, b); break;
    case 654: ClientGetActorLight(m, b); break;
    case 655: ClientGetWeaponDura(m, b); break;
    case 656: ClientGetActorNameColor(m, b); break;
    case 657: ClientGetActorStateWord(m, b); break;
    // On the pass list of the login phase too, so it can be reached while the reconnection is
    // still replaying.
    case 658: ClientGetReconnectEnd(m, b); break;

    // ---- group, trade, storage, quests and guild
    case 766: break; // accepted
    case 659: ClientGetGroupMode(m, b); break;
    case 660: ClientGetCreateGroupOK(m, b); break;
    case 661: ClientGetCreateGroupFail(m, b); break;
    case 662: case 663: case 665: ClientGetGroupModeTick(m, b); break;
    case 664: ClientGetAddGroupMemberFail(m, b); break;
    case 666: ClientGetGroupCancel(m, b); break;
    case 667: ClientGetGroupMembersMsg(m, b); break;
    case 668: ClientGetSendUserRepair(m.Object); break;
    case 669: ClientGetRepairOK(m, b); break;
    case 670: ClientGetRepairFail(m, b); break;
    case 671: ClientGetRepairCost(m, b); break;
    case 672: ClientGetTeamMemberBars(m, b); break;
    case 673: ClientGetDealOpen(m, b); break;
    case 674: ClientGetDealFaceToFace(m, b); break;
    case 675: ClientGetDealAddItemOK(m, b); break;
    case 676: case 677: ClientGetDealItemBack(m, b); break;
    case 678: ClientGetDealDelItemOK(m, b); break;
    case 681: ClientGetDealCancel(m, b); break;
    case 682: ClientGetDealRemoteAddItem(b); break;
    case 683: ClientGetDealRemoteDelItem(b); break;
    case 684: case 685: ClientGetDealGold(m, b); break;
    case 686: ClientGetDealRemoteGold(m, b); break;
    case 687: ClientGetDealSuccess(m, b); break;
    case 688: ClientGetQuest(m, b); break;
    case 701: case 702: case 703: ClientGetStorageAnswer(m, b); break;
    case 704: ClientGetSaveItemListMsg(m, b); break;
    case 705: case 706: case 707: ClientGetTakeBackAnswer(m, b); break;
    case 708: ClientGetAreaState(m, b); break;
    case 709: ClientGetDelItemsMsg(m, b); break;
    case 710: ClientGetReadMiniMap(m.P1); break;
    case 711: ClientGetNoMiniMap(m, b); break;
    case 713: ClientGetMoneyKind(m, b); break;
    case 714: ClientGetActorLuck(m, b); break;
    case 716: ClientGetDrawEffect(m, b); break;
    case 750: ClientGetMyGuild(m, b); break;
    case 751: ClientGetSendUserState(b, m.Extra); break;
    case 752: ClientGetMyStatistics(m, b); break;
    case 753: ClientGetGuildDialogue(m, b); break;
    case 754: ClientGetGuildListMsg(m, b); break;
    case 756: ClientGetGuildRanks(m, b); break;
    case 757: ClientGetGuildAddMemberOK(m, b); break;
    case 758: ClientGetGuildAddMemberFail(m, b); break;
    case 759: ClientGetGuildDelMemberOK(m, b); break;
    case 760: ClientGetGuildDelMemberFail(m, b); break;
    case 761: ClientGetGuildRankFail(m, b); break;
    case 762: ClientGetBuildGuildOK(m, b); break;
    case 763: ClientGetBuildGuildFail(m, b); break;
    case 767: ClientGetServerNotice(m, b); break;
    case 768: case 769: ClientGetAllianceFail(m, b); break;
    case 770: case 771: ClientGetAllianceBreak(m, b); break;

    // ---- ground events, rushes and the rest
    case 1101: case 1102: break; // accepted
    case 780: case 782: ClientGetOwnFeature(m, b); break;
    case 800: case 806: case 812: ClientGetRush(m, b); break;
    case 801: case 807: case 813: ClientGetRushRecord(m, b); break;
    case 804: ClientGetGroundEvent(m, b); break;
    case 805: ClientGetDelGroundEvent(m, b); break;
    case 1100: ClientGetOtherHealth(m, b); break;
    case 1103: ClientGetActorHealth(m, b); break;
    case 1104: ClientGetChangeFace(m, b); break;

    // Passed on by the login phase; nothing to do in the game.
    case 531: case 532: case 533: case 534: case 535: case 537: case 538: case 802: break;
    default:
        // Login answers such as 520 also end here once the character is in the game and no
        // reconnection runs.
        LogUnrouted(m.MsgCode);
        break;
    }
}
