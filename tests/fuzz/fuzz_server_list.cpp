// Fuzzes the server-list text the login layer reads over HTTP: key lines and
// server rows, and the server buttons' names read back into name, address
// and port.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ServerList.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "frontend/LoginScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const TServerEntry& e : ReadServerListText(text)) {
        // A row's pieces hold no "|", so its button name always reads back whole.
        const std::string name = e.Name + "|" + e.Address + "|" + std::to_string(e.Port);
        if (SplitString(name, "|", true).size() != 3) std::abort();
    }
    NamelistURL.clear();
    WebUrl.clear();
    Notice.clear();
    GoodsUrl.clear();
    return 0;
}
