#pragma once
// Replies on the road from the login server to the game server: login
// refused or accepted, registration and password change, the character
// server's address, the character list and the answers to creating,
// deleting and choosing a character, and the game server's address. The
// handlers are MsgProcessManager operations (MsgProcessManager.h); they
// show their outcome in the prompt of the login or the character layer.
#include <cstdint>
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

// Number of characters of the account (whole groups of the last list).
extern int g_nHaveRole;

