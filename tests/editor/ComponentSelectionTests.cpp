#include "editor/EditorTest.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraComponentResizableBorder.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "panel_editor/NuvraPanelCanvas.h"

#include <random>
#include <set>

namespace
{
/** A panel in edit mode with knobs of these names. */
struct ComponentSelection : EditorTest
{
    void open(std::initializer_list<const char*> names)
    {
        auto saved = savedPanel({{Ids::uiPanelEditMode, true}});
        saved.setProperty(Ids::uiPanelEditMode, true, nullptr);
        int x = 0;
        for (const auto* name : names)
            saved.appendChild({Ids::modulator,
                               {{Ids::name, name}},
                               {juce::ValueTree{Ids::component,
                                                {{Ids::uiType, "uiSlider"},
                                                 {Ids::componentRectangle, juce::String(x += 50) + " 10 40 40"}}}}},
                              nullptr);

        panel = manager().addPanel(saved);
        deliverMessages();
    }

    NuvraComponent& control(const juce::String& name) { return *panel->getModulatorByName(name)->getComponent(); }
    NuvraComponentSelection& selection() { return panel->getEditor()->getSelection(); }
    NuvraPanelCanvas& canvas() { return *panel->getCanvas(); }

    /** The controls whose frames show, after the selection's change message has gone out. */
    juce::StringArray framed()
    {
        deliverMessages();
        juce::StringArray names;
        for (auto* modulator : panel->getModulators())
            if (modulator->getComponent()->getResizableFrame().isVisible())
                names.add(modulator->getName());
        return names;
    }

    NuvraPanel* panel = nullptr;
};

TEST_F(ComponentSelection, EveryControlHearsOfEachChangeHoweverItCameAndOneThatWentNever)
{
    open({"a", "b", "c"});
    auto& added = *canvas().addComponentOfType(Ids::uiSlider, {200, 100});
    added.getOwner().setProperty(Ids::name, "added");
    canvas().replaceComponent(&control("b").getOwner(), Ids::uiButton.toString());
    canvas().attachComponent(&control("a"), nullptr, true); // once more: it must still hear only once

    for (const auto* name : {"a", "b", "added"})
        selection().addToSelection(&control(name));
    EXPECT_EQ(framed(), juce::StringArray("a", "b", "added"));

    // Gone after being attached twice: no change may reach it.
    canvas().removeComponent(&control("a"), false);
    selection().selectOnly(&control("c"));
    EXPECT_EQ(framed(), juce::StringArray("c"));

    selection().addToSelection(&added);
    EXPECT_EQ(framed(), juce::StringArray("c", "added"));
    selection().deselectAllComponents();
    EXPECT_EQ(framed(), juce::StringArray());
}
} // namespace

TEST(ControlSet, AnswersAsAnOrderedSetThroughGrowthAndRemovalsInAnyOrder)
{
    // Addresses as controls have them, never dereferenced: many share the low bits that a plain hash would use.
    alignas(64) static char storage[64 * 3000];
    const auto control = [](size_t i) { return reinterpret_cast<NuvraComponent*>(storage + 64 * i); };

    const struct
    {
        const char* name;
        size_t poolSize;
        int operations;
        int insertPercent;
    } cases[] = {
        {"a few, mostly added", 5, 200, 70},
        {"many, growing", 3000, 20000, 80},
        {"many, churning", 700, 40000, 50},
        {"many, emptying", 3000, 20000, 20},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::mt19937 random(42);
        NuvraControlSet set;
        std::set<NuvraComponent*> model;

        for (int step = 0; step < c.operations; ++step)
        {
            auto* candidate = control(random() % c.poolSize);
            if ((int) (random() % 100) < c.insertPercent)
                ASSERT_EQ(set.insert(candidate), model.insert(candidate).second) << step;
            else
                ASSERT_EQ(set.erase(candidate), model.erase(candidate) > 0) << step;
            ASSERT_EQ(set.size(), model.size()) << step;
        }

        for (size_t i = 0; i < c.poolSize; ++i)
            ASSERT_EQ(set.contains(control(i)), model.count(control(i)) > 0) << i;

        // Emptied in another order than it was filled, it takes every one back.
        for (auto* member : model)
            ASSERT_TRUE(set.erase(member));
        EXPECT_EQ(set.size(), 0u);
        EXPECT_FALSE(set.erase(control(0)));
        EXPECT_FALSE(set.contains(nullptr));
        for (size_t i = 0; i < c.poolSize; ++i)
            ASSERT_TRUE(set.insert(control(i)));
        EXPECT_EQ(set.size(), c.poolSize);
    }
}
