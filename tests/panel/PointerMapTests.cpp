/*
 * Checks a hash map and a hash set keyed by pointers against std::map and std::set. Each mix runs
 * a fixed pseudo-random series of insertions and removals on both the container and its model,
 * comparing result and size at every step. Then the whole pool of keys is looked up, and the
 * container is emptied and, for the map, filled again.
 */
#include "panel/NuvraPointerMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace
{
// Declared but not defined, so the containers compile with it only while they treat the pointers
// as plain values.
struct Object;

// Addresses as objects have them, never dereferenced: many share the low bits that a plain hash would use.
alignas(64) char storage[64 * 3000];

// storage has room for 3000 keys, so i must stay below that; the largest pools use all of it.
// Object 2 lies 128 bytes in, and the low six bits of each address are zero.
Object* object(size_t i)
{
    return reinterpret_cast<Object*>(storage + 64 * i);
}

// The last operation on a key decides whether it is present, so the share of keys held settles
// near insertPercent: about 350 of 700 at 50 percent, about 600 of 3000 at 20.
const struct
{
    const char* name;
    size_t poolSize;
    int operations;
    int insertPercent;
} mixes[] = {
    {"a few, mostly added", 5, 200, 70},
    {"many, growing", 3000, 20000, 80},
    {"many, churning", 700, 40000, 50},
    {"many, emptying", 3000, 20000, 20},
};
} // namespace

TEST(PointerMap, AnswersAsAnOrderedMapThroughGrowthAndRemovalsInAnyOrder)
{
    for (const auto& mix : mixes)
    {
        SCOPED_TRACE(mix.name);
        // The fixed seed makes a failing step number mean the same operation on each run.
        std::mt19937 random(42);
        NuvraPointerMap<Object, int> map;
        std::map<Object*, int> model;

        for (int step = 0; step < mix.operations; ++step)
        {
            auto* key = object(random() % mix.poolSize);
            if ((int) (random() % 100) < mix.insertPercent)
            {
                const auto [value, made] = map.insert(key);
                // emplace leaves an existing entry alone, so insert must likewise return the old
                // value and false for a key that is already there.
                const auto [entry, modelMade] = model.emplace(key, 0);
                ASSERT_EQ(made, modelMade) << step;
                ASSERT_EQ(*value, entry->second) << step;
                *value = entry->second = step; // values move with their keys when the table grows or closes up
            }
            else
            {
                ASSERT_EQ(map.erase(key), model.erase(key) > 0) << step;
            }
            ASSERT_EQ(map.size(), model.size()) << step;
        }

        for (size_t i = 0; i < mix.poolSize; ++i)
        {
            const auto entry = model.find(object(i));
            auto* value = map.find(object(i));
            ASSERT_EQ(value != nullptr, entry != model.end()) << i;
            ASSERT_EQ(map.contains(object(i)), entry != model.end()) << i;
            if (value != nullptr)
            {
                ASSERT_EQ(*value, entry->second) << i;
            }
        }

        // Emptied in another order than it was filled, it takes every one back, with a fresh value.
        for (const auto& entry : model)
            ASSERT_TRUE(map.erase(entry.first));
        EXPECT_EQ(map.size(), 0u);
        EXPECT_FALSE(map.erase(object(0)));
        EXPECT_EQ(map.find(nullptr), nullptr);
        // The map held step numbers before, so reading 0 shows that no old value comes back with
        // its key.
        for (size_t i = 0; i < mix.poolSize; ++i)
            ASSERT_EQ(*map.insert(object(i)).first, 0);
        EXPECT_EQ(map.size(), mix.poolSize);

        map.clear();
        EXPECT_EQ(map.size(), 0u);
        EXPECT_FALSE(map.contains(object(0)));
    }
}

TEST(PointerSet, AnswersAsAnOrderedSetThroughGrowthAndRemovalsInAnyOrder)
{
    for (const auto& mix : mixes)
    {
        SCOPED_TRACE(mix.name);
        // With the same seed and the same two draws for each step, the set goes through the very
        // operations that the map went through.
        std::mt19937 random(42);
        NuvraPointerSet<Object> set;
        std::set<Object*> model;

        for (int step = 0; step < mix.operations; ++step)
        {
            auto* key = object(random() % mix.poolSize);
            if ((int) (random() % 100) < mix.insertPercent)
                ASSERT_EQ(set.insert(key), model.insert(key).second) << step;
            else
                ASSERT_EQ(set.erase(key), model.erase(key) > 0) << step;
            ASSERT_EQ(set.size(), model.size()) << step;
        }

        for (size_t i = 0; i < mix.poolSize; ++i)
            ASSERT_EQ(set.contains(object(i)), model.count(object(i)) > 0) << i;

        for (auto* member : model)
            ASSERT_TRUE(set.erase(member));
        EXPECT_EQ(set.size(), 0u);
        EXPECT_FALSE(set.contains(nullptr));
    }
}
