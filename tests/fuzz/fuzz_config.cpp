// Fuzzes the configuration readers: every XML file kind, the two text tables
// and the notice and name lists fetched at start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ServerList.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "images/HttpReq.h"
#include "tests/support/TempDir.h"

namespace {

// Each input is written to one f.xml that the XML readers open in turn, then passed as a string to
// the text parsers. The directory is set up once, on the first input, and ends in a slash because
// file names are appended to it directly.
std::string setUpDir() {
    std::string dir = testsupport::makeProcessTempDir("halcyra-fuzz-config-");
    if (dir.empty()) dir = "/tmp/";
    engine::FileUtils::getInstance().setWritablePath(dir);
    engine::FileUtils::getInstance().setSearchPaths({dir});
    engine::setLogSink([](const std::string&) {});
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = setUpDir();
    std::string text(reinterpret_cast<const char*>(data), size);
    xmlManager* xm = xmlManager::GetInstance();

    engine::FileUtils::writeStringToFile(text, dir + "f.xml");
    xm->ReadButtonConfig("f.xml");
    xm->ReadSetUpConfig("f.xml");
    xm->ReadGoodsConfig("f.xml");
    xm->Read_haoyou("f.xml");
    // The manager is a singleton that outlives the input, so accounts left from an earlier one
    // would mix with those read here.
    xm->AccountMap.clear();
    xm->ReadAccountPassword("f.xml");
    xm->GetLastAccountPassword();
    xm->DisplayMap.clear();
    xm->ReadDisplayConfig("f.xml");

    ApplyServerListText(text);
    ParseInscriptions(text);
    ParseNoticeList(text);
    ParseNameList(text);
    // Results are dropped: a run fails only by crashing or hanging.
    SplitByToken(text, "|");
    SplitString(text, "|,", true);
    LeadingInt(text);
    return 0;
}
