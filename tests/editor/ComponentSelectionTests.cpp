/*
 * Checks that each control's frame follows the selection, whichever way the control came to the
 * canvas: loaded, added, replaced or attached a second time. The tests change the selection
 * directly and read the result through framed(), which delivers the pending messages first. open()
 * must run before the other helpers, since they use the panel it sets.
 */
#include "editor/EditorTest.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraComponentResizableBorder.h"
#include "panel_editor/NuvraPanelCanvas.h"

namespace
{
/** A panel in edit mode with knobs of these names. */
struct ComponentSelection : EditorTest
{
    void open(std::initializer_list<const char*> names)
    {
        auto saved = savedPanel({{Ids::uiPanelEditMode, true}});
        saved.setProperty(Ids::uiPanelEditMode, true, nullptr);
        // Raised by 50 before each use, so the knobs stand at 50, 100, 150 and so on; being 40
        // wide, they never overlap.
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

    // The name must belong to a control in the panel, as nothing here checks for null.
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
    // Named so that control("added") can find it below.
    added.getOwner().setProperty(Ids::name, "added");
    // This gives "b" a different component, so it must be looked up again by name and no earlier
    // reference kept.
    canvas().replaceComponent(&control("b").getOwner(), Ids::uiButton.toString());
    canvas().attachComponent(&control("a"), nullptr, true); // once more: it must still hear only once

    for (const auto* name : {"a", "b", "added"})
        selection().addToSelection(&control(name));
    EXPECT_EQ(framed(), juce::StringArray("a", "b", "added"));

    // Gone after being attached twice: no change may reach it.
    canvas().removeComponent(&control("a"), false);
    // Sends a change after "a" has gone; a listener left over from its second attachment would be
    // called here.
    selection().selectOnly(&control("c"));
    EXPECT_EQ(framed(), juce::StringArray("c"));

    selection().addToSelection(&added);
    EXPECT_EQ(framed(), juce::StringArray("c", "added"));
    selection().deselectAllComponents();
    EXPECT_EQ(framed(), juce::StringArray());
}
} // namespace
