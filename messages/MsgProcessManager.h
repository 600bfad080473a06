#pragma once
// The server-message dispatch: every queued server frame is classified,
// its header decoded and, by phase and code, handed to its handler.
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "messages/LoginReplies.h"
#include "net/TDefaultMessage.h"

// The character-selection server, from message 530 (the address is
// g_sSelChrAddr), and the game server, from message 525.
extern int g_nSelChrPort;
extern std::string g_sRunServerAddr;
extern int g_nRunServerPort;

class MsgProcessManager {
public:
    static MsgProcessManager* GetInstance();

    // One queued frame (the text between "#" and "!"), on the main thread.
    // `lastWords`: the frame came from the game server whose connection
    // dropped before the running reconnection began; it belongs to the world,
    // not to the login road being replayed. A frame whose handling runs out
    // of memory is dropped with a log line.
    void DecodeMessagePacket(std::string frame, bool lastWords = false);
    // A reconnection is running and the frame being handled is one of its
    // login road (not the last words of the connection that dropped).
    bool ReplayingLoginRoad() const;

    // ---- login-road replies (LoginReplies.cpp)
    void ClientGetLoginFail(const TDefaultMessage& msg);                         // 503
    void ClientGetNewIdSuccess();                                                // 504
    void ClientGetNewIdFail(const TDefaultMessage& msg);                         // 505
    void ClientGetChgPasswdSuccess();                                            // 506
    void ClientGetChgPasswdFail(const TDefaultMessage& msg);                     // 507
    void ClientGetCharacterList(const std::string& body);                        // 520
    void ClientGetQueryChrAgain();                                               // 521, 523, 536
    void ClientGetNewChrFail(const TDefaultMessage& msg);                        // 522
    void ClientGetDelChrFail();                                                  // 524
    void ClientGetStartPlay(const std::string& body);                            // 525
    void ClientGetStartFail();                                                   // 526
    void ClientGetChrDataFail();                                                 // 527
    void ClientGetPasswordOK(const TDefaultMessage& msg, const std::string& body); // 529
    void ClientGetPasswdSuccess(const std::string& body);                        // 530
    void ClientGetVersionFail();                                                 // 1106
    void ClientGetReceiveChrs(const std::string& body);

    // ---- the map change (634), MsgProcessManager.cpp
    void ClientGetChangeMap(const TDefaultMessage& msg, const std::string& body);

    // ---- map description, notices, icons, currencies (OtherReplies.cpp)
    void ClientGetMapDescription(const TDefaultMessage& msg, const std::string& body);
    void ClientGetSendIocn(const std::string& body);
    void ClientGetSendNotice(const std::string& body);
    void ClientGetGameGoldName(const TDefaultMessage& msg);
    void Clientime(int value);

    // Decodes a binary body into a record of `size` bytes; the bytes a short
    // body does not reach are 0 (logged once per code).
    static void DecodeRecord(const std::string& body, void* record, int size, uint16_t code);
    // The number of codec characters that `size` bytes encode to.
    static size_t EncodedLength(int size);

    // Filled by message 529, read by the login layer.
    std::vector<TServerStatus> m_ServerStatus;
    int32_t NextEventId = 10000000;

private:
    MsgProcessManager() = default;
    bool m_bLastWords = false;
    // The dispatch of one frame; `code` is set once its header is decoded.
    void Route(std::string frame, int& code);
    void LogOutOfMemory(int code, size_t length);
    void DecodeFlagMessage(const std::string& frame);
    void DecodeDigNotice(const std::string& frame);
    // True when the login phase took or dropped the message; false passes it on.
    bool DecodeLoginPhase(const TDefaultMessage& msg, const std::string& body);
    void DecodeGamePhase(const TDefaultMessage& msg, const std::string& body);
    // A code that no route takes is logged the first time it arrives.
    void LogUnrouted(uint16_t code);

    std::bitset<65536> m_LoggedCodes;
    std::bitset<65536> m_LoggedShortBodies;
};
