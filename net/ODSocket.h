#pragma once
// The socket wrapper of the server connection.
#include <atomic>

class ODSocket {
public:
    ODSocket() = default;
    virtual ~ODSocket() = default;

    int GetDescriptor() const { return m_sock.load(); }
    bool IsConnected() const { return m_bConnected.load(); }

private:
    std::atomic<int> m_sock{-1};        // -1 while closed
    std::atomic<bool> m_bConnected{false};
};
