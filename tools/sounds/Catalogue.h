#pragma once
// Every sound file the client plays, with its recipe, and the numbered
// list "wav/sound.lst" that names the sounds the client plays by number.
#include <string>
#include <utility>
#include <vector>

#include "sounds/SoundKit.h"

namespace sounds {

struct Sound {
    std::string file; // lower case: the client looks sounds up lower-cased
    Samples samples;
    int kbps = 24;
};

struct Catalogue {
    std::vector<Sound> sounds;
    std::vector<std::pair<int, std::string>> list; // number, file; ascending
};

Catalogue BuildCatalogue();

} // namespace sounds
