#include "engine/platform/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

extern char** environ;

namespace engine {

namespace {

std::mutex g_mutex;
std::string g_command = "xdg-open";

// The executable for a command name: as given when it holds a "/", else the
// first match in PATH. "" when there is none.
std::string resolve(const std::string& command) {
    if (command.empty()) return "";
    if (command.find('/') != std::string::npos) return ::access(command.c_str(), X_OK) == 0 ? command : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty entry is the current directory.
        std::string candidate = end > start ? dirs.substr(start, end - start) : std::string(1, '.');
        candidate.push_back('/');
        candidate.append(command);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

} // namespace

void UrlOpener::setCommand(const std::string& command) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_command = command;
}

std::string UrlOpener::getCommand() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_command;
}

bool UrlOpener::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        log("open url: refused \"%s\": only http and https addresses are opened", loggableAddress(url).c_str());
        return false;
    }
    std::string command = getCommand();
    std::string exe = resolve(command);
    if (exe.empty()) {
        log("open url: no opener program \"%s\"", command.c_str());
        return false;
    }
    // Everything the children use is made before fork: after it only
    // async-signal-safe calls run.
    std::string arg0 = command, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        log("open url: cannot start \"%s\"", command.c_str());
        return false;
    }
    if (child == 0) {
        // The middle process exits at once, so the opener is never our child
        // and needs no reaping; the parent waits only for this exit.
        pid_t opener = ::fork();
        if (opener == 0) {
            ::setsid();
            ::execve(exe.c_str(), argv, environ);
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log("open url: cannot start \"%s\"", command.c_str());
        return false;
    }
    return true;
}

} // namespace engine
