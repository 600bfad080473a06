#pragma once
// The play layer's lookup of actors by object id, kept beside its list: the
// first actor of the list with an id, found without walking the list.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TActor;

class ActorIndex {
public:
    // The actor was put at the front of the list.
    void InsertedAtFront(TActor* actor);
    // The actor left the list (already erased from `list`).
    void Erased(TActor* actor, const std::vector<TActor*>& list);
    // The actor moved within the list.
    void Moved(TActor* actor, const std::vector<TActor*>& list);
    TActor* Find(int32_t id) const;
    void Clear() { m_Entries.clear(); }
    size_t Size() const { return m_Entries.size(); }

private:
    struct Entry {
        TActor* first = nullptr;
        int count = 0; // actors of the list with this id
    };
    void rescan(int32_t id, Entry& entry, const std::vector<TActor*>& list);
    std::unordered_map<int32_t, Entry> m_Entries;
};
