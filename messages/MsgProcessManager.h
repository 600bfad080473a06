#pragma once
// The server-message dispatch: every queued server frame is classified,
// its header decoded and, by phase and code, handed to its handler.
#include <cstdint>
#include <string>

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
    void DecodeMessagePacket(std::string frame);

    // Login-road replies.
    void ClientGetPasswdSuccess(const std::string& body);
    void ClientGetReceiveChrs(const std::string& body);
    void ClientGetStartPlay(const std::string& body);

    int32_t NextEventId = 10000000;

private:
    MsgProcessManager() = default;
    // True when the login phase took the message; false passes it on.
    bool DecodeLoginPhase(const TDefaultMessage& msg, const std::string& body, bool& dropped);
    void DecodeGamePhase(const TDefaultMessage& msg, const std::string& body);
};
