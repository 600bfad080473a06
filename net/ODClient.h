#pragma once
// The one connection to a game server (login, character selection, game).
class ODSocket;

class ODClient {
public:
    // The singleton, created on first use and never freed.
    static ODClient* GetInstance();

    // Creates the socket wrapper when there is none; no connection is opened.
    bool init();
    ODSocket* GetSocket() const { return m_pSocket; }

private:
    ODClient() = default;
    ODSocket* m_pSocket = nullptr;
};
