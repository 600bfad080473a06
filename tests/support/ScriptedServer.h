#pragma once
// A game server stand-in on 127.0.0.1 with an ephemeral port. It plays a
// script of steps on its own thread: accept a connection, expect a request,
// send bytes (whole or split across writes), close, stay silent. Every wait
// is bounded; a step that times out or whose check fails ends the script
// with a failure message.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/RequestCapture.h"
#include "support/WaitFor.h"

namespace testsupport {

class ScriptedServer {
public:
    // A check returns "" when the frame is right, else what is wrong.
    using Check = std::function<std::string(const CapturedFrame&)>;

    // `port` 0 takes an ephemeral port.
    explicit ScriptedServer(bool codecOnly = true, unsigned short port = 0);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    unsigned short port() const { return port_; }
    bool listening() const { return listenFd_ >= 0; }

    // ---- script steps (added before run())
    ScriptedServer& accept();
    // The next request that is not a keep-alive; `what` names it in failures.
    ScriptedServer& expect(const std::string& what, Check check = {});
    ScriptedServer& expectKeepAlive();
    ScriptedServer& send(const std::string& bytes);
    // Each piece is a write of its own.
    ScriptedServer& sendSplit(const std::vector<std::string>& pieces);
    // The pieces are made on the server thread when the step comes (a long
    // script need not hold all its bytes at once).
    ScriptedServer& sendMade(std::function<std::vector<std::string>()> make);
    ScriptedServer& close();
    // Closes with a reset instead of an orderly end (the client's next
    // receive fails with an error).
    ScriptedServer& reset();
    // Reads (and captures) for `ms` milliseconds without sending.
    ScriptedServer& silent(int ms);
    // The same, and every frame that arrives meanwhile is kept in frames()
    // at once (for tests that look at what was sent as they go).
    ScriptedServer& record(int ms);
    // Reads until a request (not a keep-alive) passes `check` within `ms`;
    // the requests before it are kept but not checked.
    ScriptedServer& awaitRequest(const std::string& what, Check check, int ms);
    // Waits until the client closes the connection.
    ScriptedServer& expectPeerClose();
    // Runs a function on the server thread (to note a moment of the script).
    ScriptedServer& call(std::function<void()> fn);

    void run();
    bool waitDone(int timeoutMs);
    bool done() const { return done_.load(); }
    std::vector<std::string> failures();
    std::vector<CapturedFrame> frames();
    int stepsDone() const { return stepsDone_.load(); }
    void setStepTimeoutMs(int ms) { stepTimeoutMs_ = ms; }
    // The clock that stamps the arrival of each frame (CapturedFrame::at);
    // set before run(). The steady clock in milliseconds by default.
    void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

    // A server frame: "#" + payload + "!".
    static std::string Frame(const std::string& payload) { return "#" + payload + "!"; }
    // A header message frame with an encoded text body.
    static std::string Message(int msgCode, int object, int p1, int p2, int p3, int extra,
                               const std::string& body = "");

private:
    struct Step {
        enum Kind { Accept, Expect, ExpectKeepAlive, Await, Send, Close, Reset, Silent, Record, PeerClose, Call } kind;
        std::string what;
        Check check;
        std::vector<std::string> pieces;
        int ms = 0;
        std::function<void()> fn;
        std::function<std::vector<std::string>()> make;
    };
    void play();
    bool playStep(Step& step);
    // Reads what is there within `ms`; false when the peer closed or failed.
    bool readSome(int ms);
    // Moves the frames read so far into frames_.
    void keepRead();
    void fail(const std::string& what);

    int listenFd_ = -1;
    int clientFd_ = -1;
    unsigned short port_ = 0;
    int stepTimeoutMs_ = kRealTimeBoundMs;
    std::function<int64_t()> clock_;
    std::vector<Step> steps_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> stepsDone_{0};
    std::mutex mutex_;
    RequestCapture capture_;
    std::vector<CapturedFrame> frames_;
    std::vector<std::string> failures_;
};

} // namespace testsupport
