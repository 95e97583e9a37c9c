/*
 * Exports a panel as a plug-in bundle of its own, loads it next to the original plug-in and checks
 * that it starts with that panel, passes MIDI, unpacks its resource and restores its state. The
 * helper's panel name, UID, MIDI option and resource text are what the test later expects, so they
 * must change together.
 */
#include "host/HostedPlugin.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraNative.h"
#include "plugin/NuvraPaths.h"
#include "plugin/NuvraProcessor.h"
#include "support/SavedPanels.h"

namespace
{
/** Exports a panel with three sliders and one resource from the built bundle. */
juce::File exportInstance()
{
    NuvraProcessor author;
    auto saved = makeSavedPanel("Lead", 3);
    // The UID is fixed because it becomes part of the resource folder's path, and the thru option
    // is what lets the note come back out.
    saved.setProperty(Ids::panelUID, "lead", nullptr).setProperty(Ids::panelMidiThruH2H, true, nullptr);
    auto* panel = author.getManager().addPanel(saved);

    const auto notes = tempFolder().getChildFile("notes.txt");
    notes.replaceWithText("hello");
    panel->getResourceManager().addResource(notes, {});

    const auto bundle = exportInstanceOfBuiltBundle(*panel, true);
    return bundle;
}
} // namespace

TEST(ExportedInstance, LoadsBesideThePlugInAndStartsWithItsPanel)
{
    // Both are loaded at the same time, so the two must not be taken for one another.
    HostedPlugin original, exported(exportInstance());

    EXPECT_TRUE(original.getState().hasType(Ids::manager));
    EXPECT_FALSE(original.getState().getChildWithName(Ids::panel).isValid());

    const auto state = exported.getState();
    ASSERT_TRUE(state.hasType(Ids::panelState));
    EXPECT_EQ((int) state.getChildWithProperty(Ids::name, "knob-2")[Ids::value], 2);
    EXPECT_EQ(exported->getParameters()[2]->getName(64), "knob-2");
    EXPECT_EQ(exported.process({"90 3c 64"}), juce::StringArray("90 3c 64"));
    EXPECT_EQ(NuvraPaths::get().configFolder.getChildFile("Nuvra/Instances/Lead/lead/notes.txt").loadFileAsString(),
              "hello");

    // The found child shares its data with the state tree, so this edits the state that is sent
    // back below.
    state.getChildWithProperty(Ids::name, "knob-2").setProperty(Ids::value, 127, nullptr);
    exported.setState(state);
    EXPECT_EQ(exported.getState().toXmlString(), state.toXmlString());
    // The slider's 127 reaches the host as the normalised value 1.0.
    EXPECT_FLOAT_EQ(exported->getParameters()[2]->getValue(), 1.0f);
}
