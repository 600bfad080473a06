#pragma once
// Runs actions against a scripted server and groups what each one sent: after
// every action a mini-map request (a bare 1033 header) marks its end, so an
// action that sends nothing shows as an empty group.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/GameRequests.h"
#include "net/ODClient.h"
#include "support/ScriptedServer.h"
#include "support/WaitFor.h"

namespace nettest {

// `frames` is how many frames the actions send in all (markers not counted).
inline std::vector<std::vector<testsupport::CapturedFrame>> captureGroups(
    const std::vector<std::function<void()>>& actions, size_t frames, bool codecOnly = true) {
    testsupport::ScriptedServer server(codecOnly);
    server.accept();
    for (size_t i = 0; i < frames + actions.size(); ++i) server.expect("frame " + std::to_string(i));
    server.run();
    EXPECT_TRUE(ODClient::GetInstance()->connect("127.0.0.1", server.port()));
    for (const auto& act : actions) {
        act();
        SendWantMiniMap();
    }
    EXPECT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    std::vector<std::vector<testsupport::CapturedFrame>> out(1);
    for (const testsupport::CapturedFrame& f : server.frames()) {
        // The play layer's keep-alive goes out on its own clock, not for an action.
        if (f.keepAlive) continue;
        if (f.header().MsgCode == 1033 && f.payload.size() == 22) out.emplace_back();
        else out.back().push_back(f);
    }
    out.pop_back();
    return out;
}

// One frame a request should send: header fields and the decoded text after
// the header ("" for a header alone).
struct SentFrame {
    int code, object, p1, p2, p3;
    std::string body;
};

// An action and the frames it should send; no frames: it must send nothing.
struct RequestCase {
    const char* name;
    std::function<void()> send;
    std::vector<SentFrame> frames;
};

// Runs every case against a scripted server and checks each frame, with
// `extra` (Certification) in every header.
inline void expectRequests(const std::vector<RequestCase>& cases, int extra) {
    size_t total = 0;
    std::vector<std::function<void()>> actions;
    for (const RequestCase& c : cases) {
        total += c.frames.size();
        actions.push_back(c.send);
    }
    const auto got = captureGroups(actions, total);
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const RequestCase& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(got[i].size(), c.frames.size());
        for (size_t k = 0; k < c.frames.size(); ++k) {
            const SentFrame& e = c.frames[k];
            const TDefaultMessage h = got[i][k].header();
            EXPECT_EQ(h.MsgCode, e.code);
            EXPECT_EQ(h.Object, e.object);
            EXPECT_EQ(h.P1, e.p1);
            EXPECT_EQ(h.P2, e.p2);
            EXPECT_EQ(h.P3, e.p3);
            EXPECT_EQ(h.Extra, extra);
            EXPECT_EQ(got[i][k].text(22), e.body);
            if (e.body.empty()) {
                EXPECT_EQ(got[i][k].payload.size(), 22u) << "a header alone";
            }
        }
    }
}

} // namespace nettest
