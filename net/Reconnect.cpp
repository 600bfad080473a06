// Reconnection after the connection drops while the player is in the world:
// a notice on the HUD, then a thread that connects again to the server the
// login screen chose and walks the login road again; the dispatch carries
// the rest of the road and declares the repair finished.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "frontend/LoginScene.h"
#include "hud/MainUILayer.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"
#include "net/ODSocket.h"
#include "scene/SceneGlobals.h"

namespace {

// Main thread: the reconnection has given up; take the notice down and say so.
void ReconnectGiveUpCallback() {
    if (MainUILayer* hud = CurrentMainUILayer()) {
        hud->SetPromptUp(MainUILayer::kPromptReconnected, 1, "");
        hud->SetPromptUp(249, 1, CharsetConvert::u2a("<无法重新连接服务器，请重新登录。/F249>"));
    }
}

} // namespace

void ODClient::chckConnect() {
    if (g_ReconnectNetwork.load()) return;
    if (SceneManager::GetInstance()->getSceneType() != SCENE_GAME) return;
    // No connect has succeeded since the drop: the socket's generation is
    // still that of the connection that dropped. Noted before the flag goes
    // up, so that a frame taken once it is up finds it.
    m_droppedConnection = m_pSocket ? m_pSocket->getGeneration() : 0;
    bool expected = false;
    if (!g_ReconnectNetwork.compare_exchange_strong(expected, true)) return;
    m_receiving = false;
    engine::Director::getInstance().getScheduler().performFunctionInMainThread([] {
        engine::Director::getInstance().getScheduler().scheduleOnce(ChckConnectCallback, ODClient::GetInstance(),
                                                                    0.0f, "reconnect_key");
    });
}

void ChckConnectCallback(float /*dt*/) {
    // The drop ends a map change it interrupted: the new map message would
    // have come on the dead connection, and the login road that follows
    // waits for messages a map change would drop.
    g_boMapMoving = false;
    if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(MainUILayer::kPromptReconnecting, 1, "");
    ODClient* client = ODClient::GetInstance();
    ++client->m_runningThreads;
    std::thread([client] {
        client->listenBackFuncXE();
        --client->m_runningThreads;
    }).detach();
}

void ODClient::listenBackFuncXE() {
    if (!g_ReconnectNetwork.load()) return;
    const uint64_t generation = ++m_reconnectGeneration;
    int tries = 0;
    for (;;) {
        const ReconnectTiming timing = getReconnectTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(timing.wakeMs));
        // Looked at after the sleep: a reconnection that ended meanwhile must
        // not close the connection it has just restored.
        if (!g_ReconnectNetwork.load() || m_reconnectGeneration.load() != generation) break;
        const int64_t now = engine::nowMs();
        if (now - m_lastReconnectTime.load() <= timing.attemptGapMs) continue;
        m_lastReconnectTime = now;
        if (SceneManager::GetInstance()->getSceneType() != SCENE_GAME) continue;

        std::string address;
        int port = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
            clean();
            disConnect();
            // The login layer's texts do not change while the play layer is current.
            LoginScene* login = SceneManager::GetInstance()->getLoginLayer();
            if (!login) continue;
            address = login->m_strServerAddr;
            port = std::atoi(login->m_strServerPort.c_str());
        }
        // The connect runs without the lock: a logout or a server switch on
        // the main thread meanwhile does not wait for it, and calls it off.
        uint64_t made = 0;
        if (!m_pSocket->Connect(address.c_str(), static_cast<unsigned short>(port), &made)) continue;
        {
            std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
            const bool wanted = g_ReconnectNetwork.load() && m_reconnectGeneration.load() == generation &&
                                SceneManager::GetInstance()->getSceneType() == SCENE_GAME;
            if (!wanted) {
                // The connection came after the reconnection was given up.
                m_pSocket->disconnectIf(made);
                if (m_pSocket->getGeneration() == made) m_connected = false;
                continue;
            }
            // Another connect may have replaced this one meanwhile.
            if (m_pSocket->getGeneration() != made || !m_pSocket->getIsConnect()) continue;
            m_serverAddr = address;
            m_serverPort = static_cast<unsigned short>(port);
            m_connected = true;
            if (!m_receiving.load()) listenLocked();
        }
        SendLogin(g_sAccount, g_sPassword);
        if (++tries >= timing.maxTries) {
            g_ReconnectNetwork = false;
            engine::Director::getInstance().getScheduler().performFunctionInMainThread(ReconnectGiveUpCallback);
            break;
        }
    }
}
