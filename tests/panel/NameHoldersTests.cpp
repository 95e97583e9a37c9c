/*
 * Applies the same random inserts and erases to NuvraNameHolders and to a std::set, then compares
 * return values, size, contents and counts after each step, so a difference stops the test at the
 * step that caused it.
 */
#include "panel/NuvraNameHolders.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

TEST(NameHolders, AnswerAsASetOfModulatorsWhateverTheOrderOfComingAndGoing)
{
    // Addresses as modulators have them, never dereferenced.
    alignas(64) static char storage[64 * 64];
    // Gives distinct addresses 64 bytes apart. The storage has room for 64 of them, so no poolSize
    // may be larger.
    const auto modulator = [](size_t i) { return reinterpret_cast<NuvraModulator*>(storage + 64 * i); };

    const struct
    {
        const char* name;
        size_t poolSize;
        int insertPercent;
    } cases[] = {
        {"one name, one modulator", 1, 60},
        {"a pair that comes and goes", 2, 50},
        {"many sharing, mostly coming", 64, 75},
        {"many sharing, mostly going", 64, 30},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixed seed repeats the same steps on each run, which makes a reported step number
        // useful.
        std::mt19937 random(7);
        NuvraNameHolders holders;
        std::set<NuvraModulator*> model;

        for (int step = 0; step < 3000; ++step)
        {
            auto* candidate = modulator(random() % c.poolSize);
            if ((int) (random() % 100) < c.insertPercent)
                ASSERT_EQ(holders.insert(candidate), model.insert(candidate).second) << step;
            else
                ASSERT_EQ(holders.erase(candidate), model.erase(candidate)) << step;

            ASSERT_EQ(holders.size(), model.size()) << step;
            ASSERT_EQ(holders.empty(), model.empty()) << step;
            // Comparing as sets ignores the order of the holders; a duplicate would be caught by
            // the size check above.
            ASSERT_EQ(std::set<NuvraModulator*>(holders.begin(), holders.end()), model) << step;
            for (size_t i = 0; i < c.poolSize; ++i)
                ASSERT_EQ(holders.count(modulator(i)), model.count(modulator(i))) << step;
        }

        EXPECT_EQ(holders.count(nullptr), 0u);
        EXPECT_EQ(holders.erase(nullptr), 0u);
    }
}
