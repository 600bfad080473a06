#pragma once
// The one way a request reaches the wire: "#", the sequence digit, the
// encoded request, "!" and a zero byte, written whole under g_socketMutex.
#include <cstdint>
#include <mutex>
#include <string>

// The digit of the next frame, 1 to 9 in turn; never reset.
extern uint8_t code;
// Serialises every write to the connection (frames and the keep-alive).
extern std::mutex g_socketMutex;
// Written only by SendWifiSocket.
extern int64_t g_WiFiTime;

void SendSocket(const std::string& payload);
// A request that is only a header, carrying Certification in Extra.
void SendClientMessage(int msgCode, int object, int p1, int p2, int p3);
void SendWifiSocket();
// The bare "*" that keeps an idle connection alive; leaves the digit alone.
void SendKeepAlive();
