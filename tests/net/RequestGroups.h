#pragma once
// Runs actions against a scripted server and groups what each one sent: after
// every action a mini-map request (a bare 1033 header) marks its end, so an
// action that sends nothing shows as an empty group.
#include <functional>
#include <string>
#include <vector>

#include "net/GameRequests.h"
#include "net/ODClient.h"
#include "support/ScriptedServer.h"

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
    EXPECT_TRUE(server.waitDone(5000));
    for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    std::vector<std::vector<testsupport::CapturedFrame>> out(1);
    for (const testsupport::CapturedFrame& f : server.frames()) {
        if (f.header().MsgCode == 1033 && f.payload.size() == 22) out.emplace_back();
        else out.back().push_back(f);
    }
    out.pop_back();
    return out;
}

} // namespace nettest
