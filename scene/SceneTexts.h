#pragma once
// The texts over the world, composed every frame after the map and the
// actors are drawn: ground-item names, actor names with guild and title
// lines, HP numbers, stall titles and say lines. Each text is a label of the
// string list under a key made from the actor's or the item's id:
//   ground item  "it" + item id     actor name block  the ObjectId
//   HP number    "hp" + ObjectId    stall title       "sh" + ObjectId
//   say line     "sy" + ObjectId
// A text that stops showing has its key cleared. Main thread only.
#include <cstdint>
#include <string>

namespace engine {
class Node;
}
class GameScene;
class TActor;

class TDrawScreen {
public:
    // Ground-item names, then actor names and HP numbers, then say lines.
    void DrawScreen(GameScene& game, engine::Node* node);
    void DrawShowItemname(GameScene& game);
    void DrawShowTActorNameHpMp(GameScene& game);
    void DrawShowHumSayLine(GameScene& game);

    // One actor's name block, HP number and stall title (the actor is alive and in view).
    static void ShowActorTexts(GameScene& game, TActor& actor, bool own);
    // The HP text of an actor, "" when none is shown.
    static std::string HPText(const TActor& actor, bool own);
    static void HPText(const TActor& actor, bool own, std::string& text);
    // The name block of a player: guild line, name and extra name lines as the options ask.
    static std::string PlayerNameBlock(const TActor& actor);
    static void PlayerNameBlock(const TActor& actor, std::string& block);
    // Splits at "\\" into lines and draws nothing (kept for callers that never came).
    void NameTextOut(const std::string& text);
};

// Width of a GBK text at a size: the size per two-byte character, half of it per other byte.
int TextWidth(const std::string& text, int size);

// The keys of an actor's texts.
std::string ActorTextKey(const char* prefix, int32_t objectId);
// The key of a ground item's name: apart from the actors' keys, so that an
// item and an actor of the same number never share a label.
std::string GroundItemTextKey(int32_t itemId);
