// Reads the game-phase switch of the dispatch from the source and checks
// that every code it routes reaches a handler whose definition does
// something, or is one of the codes the client accepts without acting on
// them; and that each of those accepted codes is routed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path SourceRoot() {
    const char* res = std::getenv("HALCYRA_RES_DIR");
    return res ? fs::path(res).parent_path() : fs::path();
}

size_t SkipSpaceAndComments(const std::string& t, size_t at) {
    for (;;) {
        while (at < t.size() && std::isspace(static_cast<unsigned char>(t[at]))) ++at;
        if (t.compare(at, 2, "//") != 0) return at;
        at = t.find('\n', at);
        if (at == std::string::npos) return t.size();
    }
}

// The switch's routes: code -> the handler called ("" for a bare break).
std::map<int, std::string> GamePhaseRoutes(const std::string& source) {
    std::map<int, std::string> routes;
    size_t at = source.find("void MsgProcessManager::DecodeGamePhase");
    if (at == std::string::npos) return routes;
    const size_t end = source.find("default:", at);
    std::vector<int> codes;
    while ((at = SkipSpaceAndComments(source, at)) < end) {
        if (source.compare(at, 5, "case ") == 0) {
            at += 5;
            codes.push_back(std::atoi(source.c_str() + at));
            at = source.find(':', at) + 1;
            continue;
        }
        if (codes.empty()) {
            at = source.find_first_of("\n", at);
            continue;
        }
        const size_t semi = source.find(';', at);
        std::string statement = source.substr(at, semi - at);
        std::string handler = statement == "break" ? "" : statement.substr(0, statement.find('('));
        for (int code : codes) routes[code] = handler;
        codes.clear();
        at = semi + 1;
    }
    return routes;
}

// True when a definition of `name` (free or a MsgProcessManager operation)
// has a body with something in it.
bool HasBody(const std::string& name, const std::vector<std::string>& sources) {
    for (const std::string& s : sources) {
        for (const std::string& head : {"void " + name + "(", "void MsgProcessManager::" + name + "("}) {
            size_t at = 0;
            while ((at = s.find(head, at)) != std::string::npos) {
                const bool lineStart = at == 0 || s[at - 1] == '\n';
                at += head.size();
                if (!lineStart) continue;
                int depth = 1;
                size_t p = at;
                while (p < s.size() && depth > 0) depth += s[p] == '(' ? 1 : s[p] == ')' ? -1 : 0, ++p;
                p = SkipSpaceAndComments(s, p);
                if (p >= s.size() || s[p] != '{') continue; // a declaration
                const size_t open = p;
                depth = 1;
                ++p;
                while (p < s.size() && depth > 0) depth += s[p] == '{' ? 1 : s[p] == '}' ? -1 : 0, ++p;
                if (SkipSpaceAndComments(s, open + 1) < p - 1) return true;
            }
        }
    }
    return false;
}

TEST(DispatchCoverage, EveryRoutedCodeReachesAHandlerWithABodyOrIsAnAcceptedCode) {
    const fs::path root = SourceRoot();
    ASSERT_TRUE(fs::exists(root / "messages/MsgProcessManager.cpp")) << root;
    const auto routes = GamePhaseRoutes(ReadFile(root / "messages/MsgProcessManager.cpp"));
    ASSERT_GT(routes.size(), 250u); // the switch was read

    std::vector<std::string> sources;
    for (const char* dir : {"messages", "scene", "actors", "hud", "net", "windows", "core"})
        for (const auto& entry : fs::recursive_directory_iterator(root / dir))
            if (entry.path().extension() == ".cpp") sources.push_back(ReadFile(entry.path()));

    // Accepted without acting on them, and the codes the login phase passes on.
    const std::set<int> accepted = {766,  1101, 1102, 9602,  9835,  9912,  12345, 20113, 20114, 60002,
                                    60004, 531, 532,  533,   534,   535,   537,   538,   802};
    for (const auto& [code, handler] : routes) {
        SCOPED_TRACE(code);
        if (handler.empty()) {
            EXPECT_TRUE(accepted.count(code)) << "a bare break for a code that should be handled";
            continue;
        }
        EXPECT_FALSE(accepted.count(code)) << handler;
        EXPECT_TRUE(HasBody(handler, sources)) << handler << " does nothing";
    }
    for (int code : accepted) EXPECT_TRUE(routes.count(code)) << code;
}

} // namespace
