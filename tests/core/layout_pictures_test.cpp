// Every picture a layout under res/layout names is one of the application's
// own files under res/ (the picture generator in tools/ makes them). A name
// resolves inside the resource folder ("ui/x.png") or beside it ("res/x.png").
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path ResourceDir() {
    const char* dir = std::getenv("HALCYRA_RES_DIR");
    std::error_code ec;
    const fs::path res = fs::weakly_canonical(dir ? fs::path(dir) : fs::path("res"), ec);
    return res.has_filename() ? res : res.parent_path();
}

void CollectMissing(const tinyxml2::XMLElement* e, const fs::path& res, const std::string& file,
                    std::vector<std::string>& missing) {
    static const char* const kPictureAttributes[] = {"picture", "pressed", "disabled", "bar", "ball", "background", "cross"};
    for (; e; e = e->NextSiblingElement()) {
        for (const char* name : kPictureAttributes) {
            const char* v = e->Attribute(name);
            if (v && *v && !fs::exists(res / v) && !fs::exists(res.parent_path() / v)) missing.push_back(file + ": " + name + "=\"" + v + "\"");
        }
        CollectMissing(e->FirstChildElement(), res, file, missing);
    }
}

} // namespace

TEST(LayoutPictures, EveryPictureALayoutNamesExists) {
    const fs::path res = ResourceDir();
    ASSERT_TRUE(fs::is_directory(res / "layout")) << res;
    std::vector<std::string> missing;
    for (const auto& entry : fs::directory_iterator(res / "layout")) {
        if (entry.path().extension() != ".xml") continue;
        // The widget tests' sample names pictures that are missing on purpose.
        if (entry.path().filename() == "WidgetSample.xml") continue;
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(entry.path().c_str()), tinyxml2::XML_SUCCESS) << entry.path();
        CollectMissing(doc.RootElement(), res, entry.path().filename().string(), missing);
    }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "pictures missing under " << res << ":" << list;
}
