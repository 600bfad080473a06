/*
 * Keeps the two lists of known magics in step with the server. Each record comes from DecodeMagic,
 * is handed to FileMagic, and from then on belongs to the list that took it. Adding a castable
 * skill or receiving the whole list refreshes the skill buttons of the bottom panel, while level
 * changes are written into the records in place.
 */
#include "messages/MagicReplies.h"

#include <algorithm>

#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/MsgProcessManager.h"
#include "messages/ReplyRecords.h"
#include "messages/TClientMagic.h"
#include "net/ODClient.h"
#include "scene/Targeting.h"

namespace {

// The codec form of one record: 84 bytes in 6-bit characters.
constexpr size_t kRecordChars = (sizeof(TClientMagic) * 4 + 2) / 3;

// A new record from its codec text; what a short text does not reach is 0.
TClientMagic* DecodeMagic(const std::string& text, uint16_t code) {
    auto* magic = new TClientMagic();
    MsgProcessManager::DecodeRecord(text.substr(0, kRecordChars), magic, sizeof *magic, code);
    ClampField(magic->MagicNameLen, magic->MagicName, sizeof magic->MagicName);
    return magic;
}

bool IsComboMagic(int id) { return id >= 100 && id <= 111; }

// Files one record; true when it went to the castable list.
bool FileMagic(TClientMagic* magic) {
    // Takes over the record in every case: it is stored in its list, or deleted when the list is
    // full, so the caller must not use the pointer afterwards.
    std::vector<TClientMagic*>& list = IsComboMagic(magic->MagicId) ? g_SerieMagicList : g_MagicList;
    if (list.size() >= kMagicListLimit) {
        engine::log("magic %d refused: the list holds %zu already", int(magic->MagicId), list.size());
        delete magic;
        return false;
    }
    if (IsComboMagic(magic->MagicId)) {
        g_SerieMagicList.push_back(magic);
        return false;
    }
    if (magic->MagicId == 43) g_KillUseTime1 = magic->SpellCost;
    if (magic->MagicId == 74) g_KillUseTime2 = magic->SpellCost;
    g_MagicList.push_back(magic);
    return true;
}

void RefreshSkillButtons() {
    MainUILayer* hud = CurrentMainUILayer();
    if (MainUIExpProgress* panel = hud ? hud->GetBottomPanel() : nullptr) panel->SetMagciList();
}

void FreeAll(std::vector<TClientMagic*>& list) {
    for (TClientMagic* m : list) delete m;
    list.clear();
}

void SetLevelAndTrain(TClientMagic& magic, int level, int train) {
    // Only the low byte of the level is kept: 259 would be stored as 3.
    magic.Level = uint8_t(level & 0xFF);
    magic.Train = train;
}

} // namespace

void ClientGetAddMagic(const std::string& body) {
    if (FileMagic(DecodeMagic(body, 210))) RefreshSkillButtons();
}

void ClientGetMyMagics(const std::string& body) {
    // An empty body leaves both lists as they are; it does not clear them.
    if (body.empty()) return;
    FreeAll(g_MagicList);
    FreeAll(g_SerieMagicList);
    for (const std::string& piece : SplitString(body, "/"))
        FileMagic(DecodeMagic(piece, 211));
    RefreshSkillButtons();
}

void ClientGetDelMagic(int magicId) {
    auto it = std::find_if(g_MagicList.begin(), g_MagicList.end(),
                           [magicId](const TClientMagic* m) { return m->MagicId == magicId; });
    if (it == g_MagicList.end()) return;
    // The list holds bare pointers, so erase alone would leak the record.
    delete *it;
    g_MagicList.erase(it);
}

void ClientGetMagicLvExp(int magicId, int level, int train) {
    // The castable list is searched from its end, the combo list from its front, and each search
    // stops at its first match.
    for (auto it = g_MagicList.rbegin(); it != g_MagicList.rend(); ++it)
        if ((*it)->MagicId == magicId) {
            SetLevelAndTrain(**it, level, train);
            break;
        }
    for (TClientMagic* m : g_SerieMagicList)
        if (m->MagicId == magicId) {
            SetLevelAndTrain(*m, level, train);
            break;
        }
}

TClientMagic* GetMagicByKey(uint8_t key) {
    for (TClientMagic* m : g_MagicList)
        if (m->Key == key) return m;
    return nullptr;
}
