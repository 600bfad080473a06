/*
 * Turns a tap on a bag slot into a use request. EatItem parks the record in g_EatingItem and
 * either sends the request at once or, for Kind 4, asks first and leaves the sending to
 * useBookCallBack. When the last item of a listed name is used, OpenBundle follows with a second
 * request for the matching bundle, or shows a floating line saying why it cannot.
 */
#include "scene/ItemUse.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "hud/MainUILayer.h"
#include "net/GameRequests.h"
#include "scene/ItemLists.h"
#include "ui/PromptManager.h"
#include "ui/UIBase.h"
#include "ui/UIManagerEx.h"

int64_t g_dwEatTime = 0;

namespace {

// Both names are raw GBK bytes. ItemName returns at most 14 bytes, so a longer content could never
// match.
struct Refill {
    const char* content;
    const char* bundle;
};

// GBK names: the last item of a kind opens its bundle.
const Refill kRefills[] = {
    {"\xBD\xF0\xB4\xB4\xD2\xA9(\xD0\xA1\xC1\xBF)", "\xBD\xF0\xB4\xB4\xD2\xA9(\xD0\xA1)\xB0\xFC"},
    {"\xBD\xF0\xB4\xB4\xD2\xA9(\xD6\xD0\xC1\xBF)", "\xBD\xF0\xB4\xB4\xD2\xA9(\xD6\xD0)\xB0\xFC"},
    {"\xC7\xBF\xD0\xA7\xBD\xF0\xB4\xB4\xD2\xA9", "\xB3\xAC\xBC\xB6\xBD\xF0\xB4\xB4\xD2\xA9"},
    {"\xC4\xA7\xB7\xA8\xD2\xA9(\xD0\xA1\xC1\xBF)", "\xC4\xA7\xB7\xA8\xD2\xA9(\xD0\xA1)\xB0\xFC"},
    {"\xC4\xA7\xB7\xA8\xD2\xA9(\xD6\xD0\xC1\xBF)", "\xC4\xA7\xB7\xA8\xD2\xA9(\xD6\xD0)\xB0\xFC"},
    {"\xC7\xBF\xD0\xA7\xC4\xA7\xB7\xA8\xD2\xA9", "\xB3\xAC\xBC\xB6\xC4\xA7\xB7\xA8\xD2\xA9"},
    {"\xC7\xBF\xD0\xA7\xCC\xAB\xD1\xF4\xCB\xAE", "\xC7\xBF\xD0\xA7\xCC\xAB\xD1\xF4\xB0\xFC"},
    {"\xCD\xF2\xC4\xEA\xD1\xA9\xCB\xAA", "\xD1\xA9\xCB\xAA\xB0\xFC"},
    {"\xC1\xC6\xC9\xCB\xD2\xA9", "\xB4\xF2\xC0\xA6\xC1\xC6\xC9\xCB\xD2\xA9"},
    {"\xBB\xD8\xB3\xC7\xBE\xED", "\xBB\xD8\xB3\xC7\xBE\xED\xB0\xFC"},
    {"\xB5\xD8\xC0\xCE\xCC\xD3\xCD\xD1\xBE\xED", "\xB5\xD8\xC0\xCE\xCC\xD3\xCD\xD1\xBE\xED\xB0\xFC"},
    {"\xD0\xD0\xBB\xE1\xBB\xD8\xB3\xC7\xBE\xED", "\xD0\xD0\xBB\xE1\xBB\xD8\xB3\xC7\xBE\xED\xB0\xFC"},
    {"\xCB\xE6\xBB\xFA\xB4\xAB\xCB\xCD\xBE\xED", "\xCB\xE6\xBB\xFA\xB4\xAB\xCB\xCD\xBE\xED\xB0\xFC"},
};

// "<包裹没有此药品了/F251>" and "<包裹空间不够，无法解包！/F251>"
const char kNoBundle[] = "<\xB0\xFC\xB9\xFC\xC3\xBB\xD3\xD0\xB4\xCB\xD2\xA9\xC6\xB7\xC1\xCB/F251>";
const char kNoRoom[] =
    "<\xB0\xFC\xB9\xFC\xBF\xD5\xBC\xE4\xB2\xBB\xB9\xBB\xA3\xAC\xCE\xDE\xB7\xA8\xBD\xE2\xB0\xFC\xA3\xA1/F251>";

void FloatingLine(const std::string& text) {
    if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(249, 1, text);
}

void RefreshBag() {
    if (UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK)) bag->RefreshData();
}

// Compares pointers as well as names, because the item being used still sits in its bag slot while
// this runs.
bool OtherWithName(const TClientItem* item, const std::string& name) {
    for (const TClientItem* slot : g_ItemArr)
        if (slot && slot != item && ItemName(*slot) == name) return true;
    return false;
}

// A name missing from kRefills does nothing.
void OpenBundle(const std::string& content) {
    for (const Refill& row : kRefills) {
        if (content != row.content) continue;
        std::string bundle = row.bundle;
        const int at = GetDesignationIndex(bundle);
        if (at < 0) {
            // The eaten item and the bundle still occupy their slots here, so neither counts as
            // free: 41 filled slots of 46 leave 5 and the bundle opens, 42 leave 4 and it does
            // not.
            FloatingLine(kNoBundle);
        } else if (FreeBagSlots() < kBundleFreeSlots) {
            FloatingLine(kNoRoom);
        } else {
            TClientItem* pack = g_ItemArr[at];
            // The request takes its id and name from the record, so it must go out before the
            // record is freed. The slot is emptied by hand because FreeItemRecord clears just the
            // pending slots.
            SendEat(pack->ItemId, ItemName(*pack));
            g_ItemArr[at] = nullptr;
            FreeItemRecord(pack);
        }
        return;
    }
}

} // namespace

bool EatItem(int slot) {
    const int64_t now = engine::nowMs();
    if (slot < 0 || slot >= kBagSlots || now - g_dwEatTime < kEatInterval) return false;
    // A record out of the bag awaits a drop answer: it is not used meanwhile.
    if (g_EatingItem && BagSlotOf(g_EatingItem) < 0) return false;
    if (g_ItemArr[slot]) g_EatingItem = g_ItemArr[slot];
    TClientItem* item = g_EatingItem;
    // Nothing in the slot and nothing pending still counts as success, though no request goes out.
    if (!item) return true;
    const std::string name = ItemName(*item);
    bool last = false;
    // The prompt's answer decides, so no request is sent and g_dwEatTime stays unstamped. Variant
    // 49 still gets the first wording, 50 the second.
    if (item->s.Kind == 4) {
        // "你想要开始修炼 [" / "你想要开始训练 [" ... "] 吗?"
        const std::string text = std::string(item->s.Variant <= 49 ? "\xC4\xE3\xCF\xEB\xD2\xAA\xBF\xAA\xCA\xBC\xD0\xDE\xC1\xB6 ["
                                                                     : "\xC4\xE3\xCF\xEB\xD2\xAA\xBF\xAA\xCA\xBC\xD1\xB5\xC1\xB7 [") +
                                 name + "] \xC2\xF0?";
        PromptManager::GetInstance()->SetData(PROMPT_CANCEL_CONFIRM, text, useBookCallBack);
        PromptManager::GetInstance()->Show();
        return true;
    }
    if (item->s.Kind <= 3) last = !OtherWithName(item, name);
    g_dwEatTime = now;
    SendEat(item->ItemId, name);
    ItemUseSound(item->s.Kind, item->s.Variant);
    // Goes out directly after the use itself, without passing the 300 ms check again.
    if (last) OpenBundle(name);
    return true;
}

void useBookCallBack(int answer) {
    if (answer == PROMPT_BTN_CONFIRM) {
        // The item stays pending after the request; it may also have been cleared while the prompt
        // was open, hence the test.
        if (g_EatingItem) SendEat(g_EatingItem->ItemId, ItemName(*g_EatingItem));
        return;
    }
    // Drops the pointer without freeing the record.
    g_EatingItem = nullptr;
    RefreshBag();
}
