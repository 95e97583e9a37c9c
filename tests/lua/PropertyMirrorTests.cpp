/*
 * Checks that a mirror's get() gives what the followed juce::ValueTree holds, however the two were
 * joined. Following a tree alone copies it, which an open Batch may put off until it ends;
 * following with a base reads the base until the object's own tree changes, at once even in a
 * batch. In several tests write() changes the tree and expectWritten() then reads from the mirror
 * alone. The last tests add a reading thread, and settle() with an optional Sharing scope.
 */
#include "lua/NuvraPropertyMirror.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace
{
/** A tree and the mirror of it, as a scripted object holds them: the handle goes before the mirror. */
struct Mirrored
{
    Mirrored() = default;
    explicit Mirrored(const juce::NamedValueSet& initial)
    {
        for (const auto& [name, value] : initial)
            tree.setProperty(name, value, nullptr);
    }

    void follow() { mirror.follow(tree); }

    // Declared before the tree because members are destroyed in reverse: the tree handle goes
    // first, while the mirror still exists. Swapping the two lines would turn that order round for
    // these tests.
    NuvraPropertyMirror mirror;
    juce::ValueTree tree{"object"};
};

/** The same writes whether or not a batch is open: an overwrite, a removal, a new one and a child's own property. */
void write(juce::ValueTree& tree)
{
    tree.setProperty("kept", 1, nullptr);
    tree.setProperty("changed", "new", nullptr);
    tree.removeProperty("removed", nullptr);
    tree.setProperty("added", 2.5, nullptr);

    juce::ValueTree child("child");
    tree.appendChild(child, nullptr);
    // Set after the child is attached, so that the change is also reported to listeners on the
    // parent tree. The mirror must not file it as the object's own property, which expectWritten()
    // checks.
    child.setProperty("childOnly", true, nullptr);
}

void expectWritten(const NuvraPropertyMirror& mirror, const juce::String& when)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(mirror.get("kept"), juce::var(1));
    EXPECT_EQ(mirror.get("changed"), juce::var("new"));
    EXPECT_TRUE(mirror.get("removed").isVoid());
    EXPECT_EQ(mirror.get("added"), juce::var(2.5));
    EXPECT_TRUE(mirror.get("childOnly").isVoid());
    EXPECT_TRUE(mirror.get("neverSet").isVoid());
}

// Has neither "kept" nor "added", so a mirror can get these only through write(); the two it has
// are the ones that write() overwrites and removes.
const juce::NamedValueSet initial{{"changed", "old"}, {"removed", 7}};
} // namespace

TEST(PropertyMirror, HoldsWhatTheTreeHoldsWhetherItFollowedBeforeDuringOrOutsideABatch)
{
    enum class Start
    {
        beforeBatch,
        inBatch,
        inNestedBatch,
        noBatch
    };

    for (const auto start : {Start::beforeBatch, Start::inBatch, Start::inNestedBatch, Start::noBatch})
    {
        SCOPED_TRACE((int) start);
        Mirrored object(initial);

        if (start == Start::beforeBatch)
            object.follow();

        {
            // The inner batch is declared last and therefore ends first.
            std::optional<NuvraPropertyMirror::Batch> outer, inner;
            if (start != Start::noBatch)
                outer.emplace();
            if (start == Start::inNestedBatch)
                inner.emplace();

            if (start != Start::beforeBatch)
                object.follow();

            write(object.tree);
        }

        // Read after the block, since a mirror that began in a batch may not be filled before the
        // batch ends.
        expectWritten(object.mirror, "after the writes");

        // Whichever way it began, it now follows write by write.
        object.tree.setProperty("kept", 3, nullptr);
        object.tree.removeProperty("added", nullptr);
        EXPECT_EQ(object.mirror.get("kept"), juce::var(3));
        EXPECT_TRUE(object.mirror.get("added").isVoid());
    }
}

TEST(PropertyMirror, AnInnerBatchCopiesItsOwnMirrorsAsItEndsAndTheOuterOneTheRest)
{
    Mirrored outerObject(initial), innerObject(initial);
    {
        const NuvraPropertyMirror::Batch outer;
        outerObject.follow();

        {
            const NuvraPropertyMirror::Batch inner;
            innerObject.follow();
            write(innerObject.tree);
        }

        // The outer batch is still open here, so this check and the next write show that the inner
        // object no longer waits for it.
        expectWritten(innerObject.mirror, "inner object, once its batch is over");
        innerObject.tree.setProperty("kept", 4, nullptr);
        EXPECT_EQ(innerObject.mirror.get("kept"), juce::var(4));

        write(outerObject.tree);
    }

    expectWritten(outerObject.mirror, "outer object");
}

TEST(PropertyMirror, AMirrorThatGoesBeforeItsBatchEndsIsLeftOut)
{
    Mirrored survivor(initial);
    {
        const NuvraPropertyMirror::Batch batch;
        auto gone = std::make_unique<Mirrored>(initial);
        // Joins the batch ahead of the survivor, so its going must leave the later one in place,
        // and the end of the batch must not reach for a destroyed mirror.
        gone->follow();
        survivor.follow();
        write(gone->tree);
        write(survivor.tree);
        gone.reset();
    }

    expectWritten(survivor.mirror, "survivor");
}

TEST(PropertyMirror, OnABaseItReadsTheBaseUntilATreePropertyChangesAndLeavesTheBaseAlone)
{
    const Mirrored base(initial);

    for (const bool inBatch : {false, true})
    {
        SCOPED_TRACE(inBatch ? "in a batch" : "no batch");
        Mirrored object, neighbour;
        // A real copy, since assigning a ValueTree only shares its data: write() would then change
        // the base, and with it the neighbour.
        object.tree = base.tree.createCopy();
        neighbour.tree = base.tree.createCopy();
        {
            std::optional<NuvraPropertyMirror::Batch> batch;
            if (inBatch)
                batch.emplace();

            object.mirror.follow(object.tree, base.tree);
            neighbour.mirror.follow(neighbour.tree, base.tree);

            // No batch waits for such a mirror: it follows at once.
            EXPECT_EQ(object.mirror.get("changed"), juce::var("old"));
            EXPECT_EQ(object.mirror.get("removed"), juce::var(7));
            write(object.tree);
            expectWritten(object.mirror, "within the batch");
        }

        expectWritten(object.mirror, "after the writes");
        // The base still holds 7 for this name, so the mirror has to tell "removed" from
        // "unchanged" until now, and then take up the 8.
        object.tree.setProperty("removed", 8, nullptr);
        EXPECT_EQ(object.mirror.get("removed"), juce::var(8));

        EXPECT_EQ(neighbour.mirror.get("changed"), juce::var("old"));
        EXPECT_EQ(neighbour.mirror.get("removed"), juce::var(7));
        EXPECT_TRUE(neighbour.mirror.get("kept").isVoid());
        EXPECT_EQ(base.tree.getNumProperties(), 2);
        EXPECT_EQ(base.tree["changed"], juce::var("old"));
    }
}

TEST(PropertyMirror, FollowingAnotherTreeWithoutABaseCopiesThatTreeAndForgetsTheBase)
{
    const Mirrored base(initial);
    Mirrored object;
    object.tree = base.tree.createCopy();
    object.mirror.follow(object.tree, base.tree);
    object.tree.setProperty("kept", 1, nullptr);

    // As an object does that replaces its tree: the handle moves onto the new one, and the mirror follows anew.
    object.tree = juce::ValueTree("object", {{"changed", "new"}});
    // Has to drop both sources of old values: the base still holds 7 for "removed", and the
    // object's own "kept" was 1.
    object.mirror.follow(object.tree);
    EXPECT_EQ(object.mirror.get("changed"), juce::var("new"));
    EXPECT_TRUE(object.mirror.get("removed").isVoid());
    EXPECT_TRUE(object.mirror.get("kept").isVoid());
}

TEST(PropertyMirror, OnABaseItKeepsReadingTheTreeItWasGivenAfterTheHandedOverHandleMovesOn)
{
    Mirrored object(initial);
    // Reassigned below, so a mirror that held a reference to this variable instead of its own
    // handle would read "newer".
    auto handedOver = object.tree.createCopy();
    object.mirror.follow(object.tree, handedOver);

    // As a shared starting tree is replaced by a newer one while objects made from it live on.
    handedOver = juce::ValueTree("object", {{"changed", "newer"}});
    EXPECT_EQ(object.mirror.get("changed"), juce::var("old"));
    EXPECT_EQ(object.mirror.get("removed"), juce::var(7));
}

TEST(PropertyMirror, AnotherThreadReadsOnlyWholeValuesThatTheTreeHeldWhileTheMessageThreadWrites)
{
    // Long texts, so that a torn read would show as neither of them or crash; "steady" is never written.
    const juce::String first = juce::String::repeatedString("a", 300), second = juce::String::repeatedString("b", 300);
    const juce::ValueTree base("object", {{"steady", "base"}, {"moving", first}});

    // There is no copy within a batch: such a mirror may stay empty until the batch ends, and the
    // reader would count a void "steady" as wrong.
    enum class Follow
    {
        base,
        baseInBatch,
        copy
    };

    for (const auto how : {Follow::base, Follow::baseInBatch, Follow::copy})
    {
        SCOPED_TRACE((int) how);
        Mirrored object;
        object.tree = base.createCopy();

        std::optional<NuvraPropertyMirror::Batch> batch;
        if (how == Follow::baseInBatch)
            batch.emplace();
        if (how == Follow::copy)
            object.mirror.follow(object.tree);
        else
            object.mirror.follow(object.tree, base);

        std::atomic<bool> done{false};
        std::atomic<int> reads{0}, wrong{0};
        std::thread reader(
            [&]
            {
                // Goes on for at least 1000 rounds even if the writes finish before this thread
                // gets going.
                while (!done || reads < 1000)
                {
                    const auto moving = object.mirror.get("moving");
                    const auto steady = object.mirror.get("steady");
                    const auto added = object.mirror.get("added");
                    // "moving" and "added" are removed now and then, so void is a right answer for
                    // them. "steady" is not: a void there would mean that the base was out of
                    // sight for a moment.
                    if ((moving != juce::var(first) && moving != juce::var(second) && !moving.isVoid()) ||
                        steady != juce::var("base") || (!added.isVoid() && added != juce::var(second)))
                        ++wrong;
                    ++reads;
                }
            });

        // The last round decides the final value: 1999 is odd, so it writes the first text, and
        // 1999 % 7 is 4, so the property is not removed again.
        for (int i = 0; i < 2000; ++i)
        {
            object.tree.setProperty("moving", i % 2 == 0 ? second : first, nullptr);
            if (i % 7 == 0)
                object.tree.removeProperty("moving", nullptr);
            if (i % 5 == 0)
                object.tree.setProperty("added", second, nullptr);
            if (i % 5 == 1)
                object.tree.removeProperty("added", nullptr);
        }

        // Must come before join(), since the reader's loop cannot end without this flag.
        done = true;
        reader.join();
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_EQ(object.mirror.get("moving"), juce::var(first));
        EXPECT_EQ(object.mirror.get("steady"), juce::var("base"));
    }
}

TEST(PropertyMirror, SettledMirrorsOfOneBaseReadWhatTheirOwnTreesHoldAndFollowOn)
{
    juce::NamedValueSet defaults;
    for (int i = 0; i < 20; ++i)
        defaults.set("p" + juce::String(i), i);
    const Mirrored base(defaults);

    // As restored controls write them: the same texts over the base's numbers, and a few of each one's own. The
    // third leaves out one that the first wrote, and removes one of the base's; the last is like none before it.
    const auto restore = [](juce::ValueTree& tree, int number)
    {
        // Number 2 keeps the base's number 3 in "p3", where 0 and 1 wrote the text "3", and number
        // 3 writes "other" throughout, so a value borrowed wrongly from an earlier mirror differs.
        for (int i = 0; i < 14; ++i)
            if (!(number == 2 && i == 3))
                tree.setProperty("p" + juce::String(i), number == 3 ? "other" : juce::String(i), nullptr);
        tree.setProperty("name", "knob-" + juce::String(number), nullptr);
        tree.setProperty("p15", number, nullptr);
        tree.setProperty("extra" + juce::String(number), true, nullptr);
        if (number == 2)
            tree.removeProperty("p16", nullptr);
    };
    const auto expectAsTree = [](const Mirrored& object, const juce::String& when)
    {
        SCOPED_TRACE(when);
        for (const auto* name :
             {"p0", "p3", "p13", "p14", "p15", "p16", "p19", "name", "extra0", "extra1", "extra2", "extra3", "missing"})
        {
            const auto read = object.mirror.get(name);
            // The type has to match as well: a plain == between vars takes the text "3" and the
            // number 3 as equal and would miss a mix-up in "p3".
            EXPECT_TRUE(read.equalsWithSameType(object.tree[name])) << name << ": " << read.toString();
        }
    };

    for (const bool sharing : {true, false})
    {
        SCOPED_TRACE(sharing ? "sharing" : "alone");
        std::vector<std::unique_ptr<Mirrored>> objects;
        {
            std::optional<NuvraPropertyMirror::Sharing> scope;
            if (sharing)
                scope.emplace();

            for (int number = 0; number < 4; ++number)
            {
                // Held by pointer so that a mirror keeps its address while the vector grows.
                auto& object = *objects.emplace_back(std::make_unique<Mirrored>());
                object.tree = base.tree.createCopy();
                object.mirror.follow(object.tree, base.tree);
                restore(object.tree, number);
                object.mirror.settle();
                expectAsTree(object, "settled");
            }
        }

        // The Sharing scope is over by now, and the mirrors must go on without it. The objects are
        // written in turn, so a write that leaked from one into a shared part can show in the next
        // one's check, which comes before its own writes.
        for (auto& object : objects)
        {
            expectAsTree(*object, "once all have settled");
            object->tree.setProperty("p0", "later", nullptr);
            object->tree.removeProperty("p1", nullptr);
            // Puts back what number 2 removed; in the other trees the value is 16 already and
            // nothing changes.
            object->tree.setProperty("p16", 16, nullptr);
            expectAsTree(*object, "after later writes");
        }
    }
}
