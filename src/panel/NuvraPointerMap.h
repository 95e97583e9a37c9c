#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

/** A map from pointers to values in one flat table, open-addressed. For what a panel files by object as it opens,
    where a node for each entry would be one more allocation per object. Never holds a null key.
*/
template <typename Key, typename Value>
class NuvraPointerMap
{
public:
    /** The value of the key, made if it was not there, and whether it was made. The key must not be null. */
    std::pair<Value*, bool> insert(Key* key)
    {
        // At most half full, so that a search ends soon at a free slot.
        if ((count + 1) * 2 > slots.size())
            grow();

        const auto mask = slots.size() - 1;
        for (auto i = homeOf(key);; i = (i + 1) & mask)
        {
            if (slots[i].key == key)
                return {&slots[i].value, false};

            if (slots[i].key == nullptr)
            {
                slots[i].key = key;
                ++count;
                return {&slots[i].value, true};
            }
        }
    }

    /** Null when the key is not there. The pointer lasts until the next insertion or removal. */
    Value* find(const Key* key)
    {
        const auto i = indexOf(key);
        return i < slots.size() ? &slots[i].value : nullptr;
    }

    bool contains(const Key* key) const { return indexOf(key) < slots.size(); }

    /** False when the key was not there. */
    bool erase(const Key* key)
    {
        auto i = indexOf(key);
        if (i >= slots.size())
            return false;

        slots[i] = {};
        --count;

        // Those that follow move up into the gap where their search would otherwise stop short of them.
        const auto mask = slots.size() - 1;
        for (auto j = (i + 1) & mask; slots[j].key != nullptr; j = (j + 1) & mask)
        {
            if (((j - homeOf(slots[j].key)) & mask) >= ((j - i) & mask))
            {
                slots[i] = std::move(slots[j]);
                slots[j] = {};
                i = j;
            }
        }
        return true;
    }

    void clear()
    {
        slots.clear();
        count = 0;
    }

    size_t size() const { return count; }

private:
    struct Slot
    {
        Key* key = nullptr;
        Value value{};
    };

    /** The slot of the key, or the number of slots when it is not there. */
    size_t indexOf(const Key* key) const
    {
        if (count == 0 || key == nullptr)
            return slots.size();

        const auto mask = slots.size() - 1;
        for (auto i = homeOf(key); slots[i].key != nullptr; i = (i + 1) & mask)
            if (slots[i].key == key)
                return i;
        return slots.size();
    }

    size_t homeOf(const Key* key) const
    {
        // Objects lie on aligned addresses, whose low bits say nothing: the multiplication spreads the high ones.
        const auto bits = (std::uint64_t) reinterpret_cast<std::uintptr_t>(key) * 0x9e3779b97f4a7c15ull;
        return (size_t) (bits >> 32) & (slots.size() - 1);
    }

    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(16, slots.size() * 2));
        old.swap(slots);
        count = 0;

        for (auto& slot : old)
            if (slot.key != nullptr)
                *insert(slot.key).first = std::move(slot.value);
    }

    std::vector<Slot> slots; // a power of two of them
    size_t count = 0;
};

/** The same table without values. */
template <typename Key>
class NuvraPointerSet
{
public:
    /** False when it was there already. The key must not be null. */
    bool insert(Key* key) { return keys.insert(key).second; }

    /** False when it was not there. */
    bool erase(const Key* key) { return keys.erase(key); }

    bool contains(const Key* key) const { return keys.contains(key); }
    size_t size() const { return keys.size(); }

private:
    struct Nothing
    {
    };

    NuvraPointerMap<Key, Nothing> keys;
};
