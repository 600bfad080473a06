// The top panel's quest tracker: the quests the server sends, one list
// entry each with its markup text, done mark, separator and highlight.
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "hud/MainUITop.h"
#include "ui/RichTextEx.h"

namespace {

constexpr const char* kTextName = "RichText";
constexpr const char* kSelectName = "Select";
constexpr const char* kDoneName = "is";

} // namespace

RichTextEx* MainUITop::GetQuestText(int questId) const {
    // The range check comes before the array access. The result is borrowed from the slot and is
    // null for an id out of range or a slot that holds no text.
    return IsQuestId(questId) ? m_QuestTextSlots[questId].get() : nullptr;
}

// Frees the records. List entries are not affected: they know their quest by tag, not by a pointer
// to its record.
void MainUITop::DeleteQuests() { m_QuestStore.clear(); }

engine::Node* MainUITop::EntryWithTag(int tag) const {
    if (!m_pList) return nullptr;
    for (engine::ui::Widget* entry : m_pList->getItems())
        if (entry->getTag() == tag) return entry;
    return nullptr;
}

// Lays out a new entry and also one whose text has changed, so it sets everything that depends on
// the text's height. It uses m_pList unchecked; callers make sure there is a list.
void MainUITop::LayOutQuestText(engine::Node* entry, RichTextEx* text, const std::string& markup) {
    text->SetTextTop(markup);
    text->setTag(RichTextEx::kQuestTag);
    text->setName(kTextName);
    // Measured after the markup is set, because the height comes from it. A text 40 high is placed
    // at y 50 in an entry 58 high.
    const float height = float(text->GetContentHeight());
    text->setPosition(8, height + 10);
    const engine::Size size{m_pList->getContentSize().width, height + 18};
    entry->setContentSize(size);
    // The highlight covers the whole entry and so has to follow its size; setClearlist adds it
    // before calling here so that it is found by name.
    if (engine::Node* select = entry->getChildByName(kSelectName)) select->setContentSize(size);
}

void MainUITop::setClearlist(TChrMsgs* record, int questId) {
    if (!record || !m_pList || !IsQuestId(questId)) return;
    auto entry = engine::ui::Layout::create();
    entry->setLayoutType(engine::ui::Layout::Type::VERTICAL);
    auto select = engine::ui::Scale9Sprite::create("res/topzu/sel.png");
    select->setName(kSelectName);
    select->setAnchorPoint({0, 0});
    select->setVisible(false);
    entry->addChild(select.get(), 2);

    auto text = RichTextEx::createRichText();
    if (!text) return;
    // The slot shares ownership with the entry, and a later entry for the same id replaces it.
    m_QuestTextSlots[questId] = text;
    LayOutQuestText(entry.get(), text.get(), record->QuestText);
    // The tag is the quest id; updates, removals and done marks find the entry through it.
    entry->setTag(questId);
    entry->addChild(text.get(), 1);

    // Read only after the text is laid out, since the mark and the separator are placed from the
    // final size. In an entry 58 high, a mark 20 high sits at y 19.
    const engine::Size size = entry->getContentSize();
    auto done = engine::Sprite::create("res/topzu/is.png");
    done->setName(kDoneName);
    done->setAnchorPoint({0, 0});
    const engine::Size mark = done->getContentSize();
    done->setPosition(size.width - mark.width - 4, (size.height - mark.height) / 2);
    done->setVisible(record->QuestDone != 0);
    entry->addChild(done.get(), 1);

    auto rule = engine::ui::Scale9Sprite::create("res/topzu/ching.png");
    rule->setAnchorPoint({0, 0});
    rule->setContentSize({size.width, 3});
    entry->addChild(rule.get(), 1);
    m_pList->pushBackItem(entry.get());
}

void MainUITop::ClickItem(engine::Node* entry, int select) {
    if (select == 1 && !entry) return;
    if (!m_pList) return;
    // One pass shows the chosen highlight and hides the others, so no two stay lit. With select 0
    // the entry is not looked at and may be null.
    for (engine::ui::Widget* e : m_pList->getItems())
        if (engine::Node* mark = e->getChildByName(kSelectName)) mark->setVisible(select == 1 && e == entry);
}

void MainUITop::RenwuData(int kind, int questId, const std::string& text) {
    switch (kind) {
    case 1: {
        if (!IsQuestId(questId)) {
            engine::log("quest id %d outside 0..%d ignored", questId, kQuestSlots - 1);
            return;
        }
        TChrMsgs* record = nullptr;
        for (auto& r : m_QuestStore)
            if (r->QuestId == questId) {
                record = r.get();
                break;
            }
        if (!record) {
            auto added = std::make_unique<TChrMsgs>();
            added->QuestId = questId;
            added->QuestText = text;
            record = added.get();
            m_QuestStore.push_back(std::move(added));
            // While the list shows something else only the store changes; kind 6 builds the entry
            // from it later. A new quest with empty text is stored without an entry.
            if (ShowsQuests() && !text.empty()) setClearlist(record, questId);
            return;
        }
        record->QuestText = text;
        if (!ShowsQuests()) return;
        // Works on entries already in the list and adds none.
        for (engine::ui::Widget* entry : m_pList->getItems()) {
            if (entry->getTag() != questId) continue;
            if (auto* rich = dynamic_cast<RichTextEx*>(entry->getChildByName(kTextName)))
                LayOutQuestText(entry, rich, text);
        }
        return;
    }
    case 2: {
        if (!ShowsQuests()) return;
        const std::vector<engine::ui::Widget*> entries = m_pList->getItems();
        // Goes from the last index down, over a copy of the items, so a removal does not shift the
        // indices still to come. With tags 4, 7, 4 and id 4, index 2 goes first, then index 0.
        for (size_t i = entries.size(); i-- > 0;)
            if (entries[i]->getTag() == questId) m_pList->removeItem(i);
        return;
    }
    case 3:
        if (!ShowsQuests()) return;
        for (engine::ui::Widget* entry : m_pList->getItems())
            if (entry->getTag() == questId)
                if (engine::Node* done = entry->getChildByName(kDoneName)) done->setVisible(true);
        // Only the visible mark changes here; the flag that survives a rebuild is QuestDone, which
        // SetQMission sets first.
        return;
    case 5:
        ListMode = kQuestMode;
        EmptyList();
        ClearQuestSlots();
        Clearlist(2);
        DeleteQuests();
        return;
    case 6:
        EmptyList();
        ClearQuestSlots();
        for (auto& r : m_QuestStore)
            if (r->QuestId >= 0) setClearlist(r.get(), r->QuestId);
        return;
    default:
        return;
    }
}

void MainUITop::SetQMission(int kind, int questId, const std::string& text) {
    if (kind != 100 && kind != 200 && kind != 300) return;
    if (!IsQuestId(questId)) {
        engine::log("quest id %d outside 0..%d ignored", questId, kQuestSlots - 1);
        return;
    }
    auto it = std::find_if(m_QuestStore.begin(), m_QuestStore.end(),
                           [questId](const std::unique_ptr<TChrMsgs>& r) { return r->QuestId == questId; });
    if (kind == 300) {
        if (it == m_QuestStore.end()) return;
        (*it)->QuestDone = 1;
        RenwuData(3, questId);
    } else if (kind == 200) {
        if (it == m_QuestStore.end()) return;
        m_QuestTextSlots[questId] = nullptr;
        RenwuData(2, questId);
        // The iterator is still valid, because kind 2 touches the list and not the store. The
        // record goes even when the list shows no quests, so a later rebuild leaves the quest out.
        m_QuestStore.erase(it);
    } else {
        if (it != m_QuestStore.end()) {
            // Its entries stay and show the new text below.
            m_QuestTextSlots[questId] = nullptr;
            m_QuestStore.erase(it);
        }
        auto added = std::make_unique<TChrMsgs>();
        added->QuestId = questId;
        added->QuestText = text;
        // The record goes to the end of the store, so an updated quest keeps its place on screen
        // until the next rebuild, which puts it last.
        m_QuestStore.push_back(std::move(added));
        RenwuData(1, questId, text);
    }
}

void MainUITop::senRwData(int questId, const std::string& text) { RenwuData(1, questId, text); }

void MainUITop::complete(float) { RenwuData(1, 0, ""); }
