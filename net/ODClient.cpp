#include "net/ODClient.h"

#include "net/ODSocket.h"

ODClient* ODClient::GetInstance() {
    static ODClient* instance = new ODClient();
    return instance;
}

bool ODClient::init() {
    if (!m_pSocket) m_pSocket = new ODSocket();
    return true;
}
