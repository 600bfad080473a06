// Classification of server messages, the dispatch phases and the routing:
// frame text in, the kind, the phase and the handler's effect out.
#include <gtest/gtest.h>

#include <tuple>

#include "messages/MessagesFixture.h"
#include "scene/PlayerAction.h"

namespace {

using messagestest::ActorRecord;
using messagestest::MessagesFixture;

class Dispatch : public MessagesFixture {
protected:
    // Log lines that tell of a code without a route.
    size_t UnroutedLines(int code) const {
        const std::string needle = "server message " + std::to_string(code) + " has no handler";
        size_t n = 0;
        for (const std::string& l : logLines_) n += l.find(needle) != std::string::npos;
        return n;
    }
    // Whether code 4 reached the actor queue of actor 77 (the game phase ran).
    bool ActionReached(const std::string& frame) {
        TActor* a = game()->FindActor(77);
        const size_t before = a->MsgQueue.size();
        Deliver(frame);
        return a->MsgQueue.size() > before;
    }
};

TEST_F(Dispatch, FlagTextsSetAndClearPermissionsAndAnswerThePendingAction) {
    struct Row {
        const char* frame;
        bool lockAfter;
    } rows[] = {
        {"+GOOD", false}, {"+GOOD/12/x", false}, {"+RGOOD", false}, {"+GOODS", true},
        {"+", true},      {"+/GOOD", false},     {"+good", true},   {"+STN", true},
    };
    for (const Row& r : rows) {
        ActionLock = true;
        Deliver(r.frame);
        EXPECT_EQ(ActionLock, r.lockAfter) << r.frame;
    }
    g_boLongHit = false;
    Deliver("+LNG");
    EXPECT_TRUE(g_boCanLongHit);
    EXPECT_TRUE(g_boLongHit);
    Deliver("+ULNG");
    EXPECT_FALSE(g_boCanLongHit);
    EXPECT_TRUE(g_boLongHit) << "only the permission is withdrawn";
    for (const auto& [on, off, flag] : {std::tuple{"+WID", "+UWID", &g_boCanWideHit}, {"+CRS", "+UCRS", &g_boCanCrsHit},
                                        {"+FIR", "+UFIR", &g_boNextTimeFireHit},
                                        {"+4FIR", "+U4FIR", &g_boNextTime4FireHit}, {"+CID", "+UCID", &g_boCanCIDHit},
                                        {"+DAILY", "+UDAILY", &g_boNextItemDAILYHit}, {"+TWN", "+UTWN", &g_boCanTwnHit},
                                        {"+QTWN", "+UQTWN", &g_boCanQTwnHit}}) {
        Deliver(on);
        EXPECT_TRUE(*flag) << on;
        Deliver(off);
        EXPECT_FALSE(*flag) << off;
    }
    g_boNextTimePowerHit = false;
    Deliver("+PWR");
    EXPECT_TRUE(g_boNextTimePowerHit);
}

TEST_F(Dispatch, ShortTextsAreWifiDigOrNothing) {
    LogOn(1, 10, 10);
    AddActor(77, 12, 12);
    Deliver("wifisd");
    Deliver("wifisdx");
    Deliver("=DIGX");
    Deliver("=dig");
    EXPECT_EQ(g_MySelf->DigEffectPending, 0);
    Deliver("=DIG");
    EXPECT_EQ(g_MySelf->DigEffectPending, 1);

    // 22 characters make a header message, whatever the first one is.
    for (const char first : {'w', '='}) {
        std::string frame = Message(4, 77, 1, 2, 3);
        frame[0] = first;
        const TDefaultMessage decoded = ODClient::DecodeMessage(frame);
        ASSERT_EQ(decoded.MsgCode, 4);
        TActor* a = AddActor(decoded.Object, 12, 13);
        Deliver(frame);
        ASSERT_EQ(a->MsgQueue.size(), 1u) << first;
        EXPECT_EQ(a->MsgQueue.back().X, 1);
        EXPECT_EQ(a->MsgQueue.back().Dir, 3);
    }
    EXPECT_TRUE(logLines_.empty());

    // With no own actor the dig notice does nothing.
    ClearWorld();
    Deliver("=DIG");
}

TEST_F(Dispatch, MalformedHeadersAreDroppedWithOneLogLine) {
    LogOn(1, 10, 10);
    AddActor(77, 12, 12);
    std::string broken = Message(4, 77, 1, 2, 3);
    broken[9] = '!';
    EXPECT_FALSE(ActionReached(broken));
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("malformed header (9 of 22"), std::string::npos) << logLines_[0];
    std::string high = Message(4, 77, 1, 2, 3);
    high[21] = '\x90';
    EXPECT_FALSE(ActionReached(high));
    // A frame with a zero byte ends there.
    EXPECT_FALSE(ActionReached(Message(4, 77, 1, 2, 3).substr(0, 15) + std::string(1, '\0') + "<<<<<<<"));
    EXPECT_TRUE(ActionReached(Message(4, 77, 1, 2, 3) + std::string(1, '\0') + "!!"));
}

TEST_F(Dispatch, LoginPhasePassesOnlyItsListedCodes) {
    // No own actor: the login phase drops what it does not list, silently.
    Deliver(Message(634));
    Deliver(Message(802));
    Deliver(Message(4242));
    EXPECT_EQ(UnroutedLines(634) + UnroutedLines(802) + UnroutedLines(4242), 0u);

    // While reconnecting, the login phase holds even with an own actor; 658
    // passes on to the game dispatch and ends the reconnection.
    LogOn(1, 10, 10);
    AddActor(77, 12, 12);
    g_ReconnectNetwork = true;
    EXPECT_FALSE(ActionReached(Message(4, 77)));
    Deliver(Message(1106));
    EXPECT_TRUE(g_ReconnectNetwork.load());
    Deliver(Message(658));
    EXPECT_FALSE(g_ReconnectNetwork.load());
    EXPECT_TRUE(ActionReached(Message(4, 77)));
    // In the game phase the login-road codes and 634 have no route.
    for (int code : {503, 520, 525, 529, 530, 1106, 634}) Deliver(Message(code));
    for (int code : {503, 520, 525, 529, 530, 1106, 634}) EXPECT_EQ(UnroutedLines(code), 1u) << code;
}

TEST_F(Dispatch, MapChangePhaseTakesOnlyTheNewMap) {
    LogOn(1, 10, 10);
    AddActor(77, 12, 12);
    Deliver(Message(633));
    EXPECT_TRUE(g_boMapMoving);
    // Message 633 also took the other actors away.
    EXPECT_EQ(game()->FindActor(77), nullptr);
    AddActor(77, 12, 12);
    EXPECT_FALSE(ActionReached(Message(4, 77)));
    Deliver(Message(9, 78, 12, 12, 0, 0, Record(ActorRecord{})));
    EXPECT_EQ(game()->FindActor(78), nullptr) << "actor messages wait for the new map";
    Deliver(Message(634, 0, 30, 31, 4, 0, Text("castle")));
    EXPECT_FALSE(g_boMapMoving);
    ASSERT_NE(game()->GetMap(), nullptr);
    EXPECT_EQ(game()->GetMap()->MapName(), "castle");
    AddActor(77, 32, 32);
    EXPECT_TRUE(ActionReached(Message(4, 77)));
}

TEST_F(Dispatch, EveryRoutedCodeReachesAHandlerAndOthersAreLoggedOncePerCode) {
    LogOn(1, 10, 10);
    // Codes whose handlers would change the phase or the connection are left
    // out; the login road's answers that the game phase takes and drops
    // (531 to 538, 802) are routed too.
    const int routed[] = {531, 532, 533, 534, 535, 537, 538, 802, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                          29, 30, 31, 32, 33, 34, 40, 41, 42, 44, 45, 46, 52, 53, 54, 55, 57, 58, 59, 60, 70, 71, 72,
                          73, 85, 91, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 118, 200, 201, 202, 203,
                          210, 211, 212, 528, 600, 601, 610, 611, 612, 614, 615, 616, 619, 620, 621, 622, 635, 636,
                          637, 638, 639, 640, 642, 643, 644, 645, 646, 647, 648, 649, 650, 651, 652, 653, 654, 655,
                          656, 657, 658, 659, 660, 661, 662, 663, 664, 665, 666, 667, 668, 669, 670, 671, 672, 673,
                          674, 675, 676, 677, 678, 681, 682, 683, 684, 685, 686, 687, 688, 701, 702, 703, 704, 705,
                          706, 707, 708, 709, 710, 711, 713, 714, 716, 750, 751, 752, 753, 754, 756, 757, 758, 759,
                          760, 761, 762, 763, 766, 767, 768, 769, 770, 771, 780, 782, 800, 801, 803, 804, 805, 806,
                          807, 812, 813, 1100, 1101, 1102, 1103, 1104, 2500, 3030, 5001, 5065, 9001, 9004, 9005, 9051,
                          9054, 9056, 9058, 9059, 9060, 9064, 9067, 9069, 9100, 9111, 9600, 9602, 9701, 9703, 9713,
                          9714, 9800, 9802, 9804, 9820, 9822, 9829, 9830, 9835, 9900, 9912, 9916, 9918, 9921, 9990,
                          9999, 10000, 12345, 20002, 20018, 20024, 20040, 20064, 20092, 20094, 20096, 20110, 20113,
                          20114, 20129, 20133, 20141, 20142, 20143, 20166, 22001, 22003, 24111, 24114, 24120, 24123,
                          50001, 50010, 60001, 60002, 60004, 60005, 60100, 62222, 65037};
    for (int code : routed) {
        Deliver(Message(code, 77));
        EXPECT_EQ(UnroutedLines(code), 0u) << code;
        ASSERT_NE(g_MySelf, nullptr) << code;
    }
    for (int code : {1, 5, 35, 105, 613, 679, 9002, 65535}) {
        Deliver(Message(code));
        Deliver(Message(code, 3));
        EXPECT_EQ(UnroutedLines(code), 1u) << code;
    }
}

} // namespace
