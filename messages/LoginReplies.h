#pragma once
// Replies on the road from the login server to the game server. The
// handlers are MsgProcessManager operations (MsgProcessManager.h).
#include <string>

// One entry of the server-status list of the login reply.
struct TServerStatus {
    std::string Name;
    std::string Text; // read by nothing in the client
    TServerStatus() = default;
    TServerStatus(std::string name, std::string text) : Name(std::move(name)), Text(std::move(text)) {}
    TServerStatus(const TServerStatus&) = default;
    TServerStatus& operator=(const TServerStatus&) = default;
};
