/*
 * Keeps the frontmost actor and a count for each object id, so a lookup is one hash search and the
 * list is walked only when the first of several actors sharing an id may have changed. Erased and
 * Moved need the list as it stands after the change.
 */
#include "scene/ActorIndex.h"

#include "actors/Actor.h"

void ActorIndex::InsertedAtFront(TActor* actor) {
    Entry& e = m_Entries[actor->ObjectId];
    e.first = actor;
    ++e.count;
}

void ActorIndex::Erased(TActor* actor, const std::vector<TActor*>& list) {
    auto it = m_Entries.find(actor->ObjectId);
    if (it == m_Entries.end()) return;
    if (--it->second.count <= 0) {
        m_Entries.erase(it);
        return;
    }
    // Losing a later duplicate leaves the first one unchanged, so no walk is needed.
    if (it->second.first == actor) rescan(actor->ObjectId, it->second, list);
}

void ActorIndex::Moved(TActor* actor, const std::vector<TActor*>& list) {
    // With one actor of the id, the first is the same wherever it stands.
    auto it = m_Entries.find(actor->ObjectId);
    if (it != m_Entries.end() && it->second.count > 1) rescan(actor->ObjectId, it->second, list);
}

TActor* ActorIndex::Find(int32_t id) const {
    auto it = m_Entries.find(id);
    return it == m_Entries.end() ? nullptr : it->second.first;
}

void ActorIndex::rescan(int32_t id, Entry& entry, const std::vector<TActor*>& list) {
    for (TActor* a : list) {
        if (a->ObjectId == id) {
            entry.first = a;
            return;
        }
    }
    entry.first = nullptr;
}
