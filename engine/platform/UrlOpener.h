#pragma once
// Opens a web address in the desktop's browser through its opener program
// ("xdg-open"), started directly with the address as its one argument: no
// shell ever sees the address.
#include <string>

namespace engine {

class UrlOpener {
public:
    // http and https addresses only; anything else is refused with a log
    // line. Returns once the opener has been started (it is not waited for).
    static bool openURL(const std::string& url);

    // The opener program: a name looked up in PATH, or a path.
    static void setCommand(const std::string& command);
    static std::string getCommand();
};

} // namespace engine
