/*
 * Wraps encoded requests into frames and hands them to ODClient under one lock, so the sequence
 * digits leave in the order they were taken. The lock is not recursive, so no caller may hold it.
 */
#include "net/SendSocket.h"

#include "core/Globals.h"
#include "engine/core/Clock.h"
#include "net/ODClient.h"

uint8_t code = 1;
std::mutex g_socketMutex;
int64_t g_WiFiTime = 0;

void SendSocket(const std::string& payload) {
    std::lock_guard<std::mutex> lock(g_socketMutex);
    std::string frame;
    frame.reserve(payload.size() + 3);
    frame += '#';
    frame += static_cast<char>('0' + code);
    frame += payload;
    frame += '!';
    ODClient::GetInstance()->send(frame.c_str(), static_cast<int>(frame.size()));
    // After 9 the digit returns to 1, so 0 is not used; it advances whatever send returns.
    code = code + 1 > 9 ? 1 : code + 1;
}

void SendClientMessage(int msgCode, int object, int p1, int p2, int p3) {
    SendSocket(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(msgCode, object, p1, p2, p3, Certification)));
}

void SendWifiSocket() {
    SendSocket(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(34567, 1, 2, 3, 4, Certification)));
    g_WiFiTime = engine::nowMs();
}

void SendKeepAlive() {
    std::lock_guard<std::mutex> lock(g_socketMutex);
    ODClient::GetInstance()->send("*", 1);
}
