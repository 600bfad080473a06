// Fuzzes the two text tables a player may replace in the writable
// directory: the monster portrait table (the picture names it gives become
// file names) and the skill descriptions (looked up by a skill's name).
#include <cstddef>
#include <cstdint>
#include <string>

#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "windows/items/CharacterInfoUI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [appearance, picture] : MainUIExpProgress::ReadMonsterIcons(text)) {
        // Only names the picture check lets through ever reach a path, and
        // none of them climbs out of the portrait folder.
        if (hud::IsSafePictureName(picture) && picture.find("..") != std::string::npos) __builtin_trap();
        (void)appearance;
    }
    // The first line names the skill asked for; the whole text is the table.
    const size_t end = text.find('\n');
    CharacterInfoUI::SkillDescription(text.substr(0, end), text);
    return 0;
}
