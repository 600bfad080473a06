#pragma once
// Items lying on the map.
#include <cstdint>
#include <string>
#include <vector>

#include "net/TDefaultMessage.h"

struct Goods_Config;

void ClientGetDropItemFail(const std::string& text, int itemId);
void ClientGetShowItem(int itemId, int x, int y, int looks, const std::string& name);
void ClientGetHideItem(int itemId, int x, int y);

// One item lying on the map.
struct TDropItem {
    int32_t X = 0, Y = 0; // cell
    int32_t Id = 0;
    int32_t Looks = 0;
    std::string Name;
    int32_t DrawX = 0, DrawY = 0;   // drawn point
    int32_t NameX = 0, NameY = 0;   // name point
    bool Drawn = false;
    int32_t NameColor = 0;          // palette colour of the name; 0 until set
    int32_t EffectStart = 0, EffectFrames = 0; // ground glow frames (0 frames: no glow)
    int32_t EffectOffsetX = 0, EffectOffsetY = 0;
    uint8_t Weight = 0;             // auto pick-up keeps the bag below its limit
    // The item filter's entry for Name as last looked up (null: none), good
    // while the filter's generation and the name are those it was found for.
    mutable const Goods_Config* FilterEntry = nullptr;
    mutable uint64_t FilterGeneration = 0;
    mutable std::string FilterName;
};
// The items on the map, owned.
extern std::vector<TDropItem*> g_DropedItemList;

// Set when the ground items changed; the renderer clears it (scene/SceneRender.h).
extern bool g_Droped;

// True when the item filter has no entry for the name, else the entry's show-name flag.
bool GetShowItemname(const std::string& name);
// The same for an item on the ground, whose entry it remembers.
bool GetShowItemname(const TDropItem& item);
// The same for the highlight flag.
bool IsHighlightShowItem(const TDropItem* item);
// With a filter entry its pick-up flag; without one only gold is picked up.
bool GetCanPickUpItem(const TDropItem* item);
bool GetbozpShowItemname(const std::string& name);
// Any bag slot, quick slots included, is empty.
bool HaveGrid();
// A living, visible, blocking actor other than the own player stands on the cell.
bool XYOnMonster(int x, int y);
