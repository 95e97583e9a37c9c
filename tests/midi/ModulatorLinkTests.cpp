/*
 * Moves one modulator and checks what its link carries into another modulator, into the component
 * or message of that modulator, or into the panel. Two CC modulators, numbers 1 and 2, stand at
 * either end, and a log capture collects the warnings. A test writes the link's properties, moves
 * the source and delivers the queued messages before it looks at the sent bytes or the written
 * property.
 */
#include "components/NuvraComponent.h"
#include "support/ModulatorRig.h"

namespace
{
struct ModulatorLink : testing::Test, ModulatorRig
{
    static void link(NuvraModulator& from, const juce::String& to, const juce::String& property = "modulatorValue")
    {
        from.setProperty(Ids::modulatorLinkedToModulator, to);
        from.setProperty(Ids::modulatorLinkedToModulatorProperty, property);
    }

    static void moveAndDeliver(NuvraModulator& modulator, int value)
    {
        move(modulator, value);
        deliverMessages();
    }

    NuvraModulator& source = addModulator("source", CC, 1);
    NuvraModulator& target = addModulator("target", CC, 2);
    LogCapture log;
};
} // namespace

TEST_F(ModulatorLink, TheTargetFollowsTheMidiValueUntilTheLinkEnds)
{
    source.setProperty(Ids::modulatorValueExpression, "modulatorValue * 2");
    link(source, "target");

    moveAndDeliver(source, 8);
    // The link carries the source's value after its expression: 8 * 2 is 16, 0x10, which the
    // target takes as its own value and sends on CC 2.
    EXPECT_EQ(sent(), "b0 01 10, b0 02 10");
    EXPECT_EQ(target.getProcessor().getValueAndSource().source, changedByLink);

    source.setProperty(Ids::modulatorLinkedToModulator, "-- None");
    moveAndDeliver(source, 9);
    EXPECT_EQ(sent(), "b0 01 12");

    link(source, "target");
    // The link still names the target when it goes; the source must go on alone, here with 10 * 2
    // = 20, 0x14.
    panel.removeModulator(&target);
    moveAndDeliver(source, 10);
    EXPECT_EQ(sent(), "b0 01 14");
}

TEST_F(ModulatorLink, PushesANumberOrATextIntoAPropertyOfTheChosenObject)
{
    source.setComponentType(Ids::uiCombo);
    source.getComponent()->setProperty(Ids::uiComboContent, "Sine=10\nSaw=20");
    source.getComponent()->setComponentValue(1, true);
    target.setComponentType(Ids::uiSlider);
    link(source, "target", "pushed");

    // The index here is the value of modulatorLinkedToComponent. A ValueTree shares its data with
    // its copies, so these see the later pushes.
    const juce::ValueTree trees[] = {target.getObjectTree(), target.getComponent()->getObjectTree(),
                                     target.getMainMidiMessage().getMidiTree()};
    const struct
    {
        int object;
        // At position 1 of the combo, a numeric link gives the modulator the position, 1, but the
        // component and the message the row's number, 20.
        bool numeric;
        juce::var expected;
    } cases[] = {{0, true, 1}, {1, true, 20}, {2, true, 20}, {0, false, "Saw"}, {1, false, "Saw"}, {2, false, "Saw"}};

    for (const auto& [object, numeric, expected] : cases)
    {
        source.setProperty(Ids::modulatorLinkedToComponent, object);
        source.setProperty(Ids::modulatorLinkedToModulatorSource, numeric);
        // Forced, because the value stays 1 from case to case.
        source.getProcessor().setValue({1, changedByGUI}, true);
        deliverMessages();
        EXPECT_EQ(trees[object]["pushed"], expected) << object << " " << numeric;
    }
}

TEST_F(ModulatorLink, ATextLinkPushesTheTextOfTheNewValue)
{
    source.setComponentType(Ids::uiCombo);
    source.getComponent()->setProperty(Ids::uiComboContent, "Sine=10\nSaw=20");
    source.setProperty(Ids::modulatorLinkedToModulatorSource, false);
    link(source, "target", "pushed");

    receive(source, {"b0 01 14"});
    deliverMessages();
    EXPECT_EQ(target.getProperty("pushed"), juce::var("Saw"));
}

TEST_F(ModulatorLink, PushesIntoAPanelPropertyUntilTheLinkEnds)
{
    source.setProperty(Ids::modulatorLinkedToPanelProperty, "panelMidiOutputChannelDevice");
    moveAndDeliver(source, 3);
    source.setProperty(Ids::modulatorLinkedToPanelProperty, "-- None");
    moveAndDeliver(source, 4);

    // The 3 still leaves on channel 1 and then makes the panel's channel 3, so the 4 goes out as
    // b2. With the link ended, that 4 leaves the channel alone.
    EXPECT_EQ(sent(), "b0 01 03, b2 01 04");
    EXPECT_EQ(panel.getOwnerMidiChannel(), 3);
    EXPECT_EQ(log.texts(NuvraLog::Warning), juce::StringArray());
}

TEST_F(ModulatorLink, BadLinksAreReportedAndPushNothing)
{
    link(source, "source");
    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_EQ(dialogs().getAlerts()[0].text, "Can't link to myself");
    EXPECT_EQ(source.getProperty(Ids::modulatorLinkedToModulator), juce::var("-- None"));

    link(source, "nobody");
    link(source, "target", "not valid");
    moveAndDeliver(source, 1);
    target.setProperty(Ids::modulatorLinkedToPanelProperty, "");
    moveAndDeliver(target, 1);

    EXPECT_EQ(log.texts(NuvraLog::Warning),
              juce::StringArray("NuvraModulator::setReference [source] can't find modulator with name \"nobody\" link "
                                "won't work",
                                "Modulator link is invalid, the referenced property \"not valid\" is invalid",
                                "Modulator link (to panel) is invalid, the referenced property \"\" is invalid"));
}

TEST_F(ModulatorLink, ARingSettlesOrIsStopped)
{
    link(source, "target");
    link(target, "source");
    const auto settled = [&]
    { return !source.getProcessor().isUpdatePending() && !target.getProcessor().isUpdatePending(); };

    // This ring adds 1 at each turn and has no value to rest on, so it must be cut off with a
    // warning.
    target.setProperty(Ids::modulatorValueExpression, "modulatorValue + 1");
    move(source, 0);
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_TRUE(log.contains("keep changing each other", NuvraLog::Warning));

    // Here 120 comes back to the source as 100, and 100 then comes back as 100, so the ring ends
    // by itself.
    target.setProperty(Ids::modulatorValueExpression, "min(modulatorValue, 100)");
    move(source, 120);
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(source.getModulatorValue(), 100);
    EXPECT_EQ(target.getModulatorValue(), 100);
}
