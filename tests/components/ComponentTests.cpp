/*
 * Checks what a control means to its modulator and its panel: the saved tree it keeps, the value
 * range and MIDI bytes it brings, its radio group, edit mode and undo. A test builds a control
 * from XML, acts on it, and reads the result from the modulator, the bytes sent or the component.
 */
#include "components/NuvraComponent.h"
#include "panel/NuvraPanelUndoManager.h"
#include "support/ModulatorRig.h"

namespace
{
struct Control : testing::Test, ModulatorRig
{
    // The attributes must name a uiType, since without one getComponent() gives nullptr.
    NuvraComponent& create(const juce::String& attributes)
    {
        auto& modulator = addModulator("control", CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component " + attributes + "/>"));
        return *modulator.getComponent();
    }
};
} // namespace

TEST_F(Control, KeepsEveryPropertyAndChildOfItsSavedTree)
{
    const auto saved = juce::ValueTree::fromXml(
        "<component componentVisibility='0' componentRadioGroupId='0' componentVisibleName='Pages' uiType='uiFuture'"
        " componentRectangle='1 2 30 40' unknown='kept'><page name='one'><deep/></page><page name='two'/></component>");

    auto& modulator = addModulator("pages");
    modulator.createComponent(saved);
    const auto kept = modulator.getObjectTree().getChildWithName(Ids::component);
    // Looks the saved properties up by name, so defaults that the control adds are no hindrance.
    for (int i = 0; i < saved.getNumProperties(); ++i)
        EXPECT_EQ(kept[saved.getPropertyName(i)], saved[saved.getPropertyName(i)])
            << saved.getPropertyName(i).toString();
    ASSERT_EQ(kept.getNumChildren(), 2);
    EXPECT_TRUE(kept.getChild(0).isEquivalentTo(saved.getChild(0)));
    EXPECT_TRUE(kept.getChild(1).isEquivalentTo(saved.getChild(1)));
    EXPECT_EQ(modulator.getComponent()->getBounds(), juce::Rectangle(1, 2, 30, 40));

    // The modulator has a control at this point, so a tree without a type also takes the old one
    // away.
    modulator.createComponent(juce::ValueTree(Ids::component));
    EXPECT_EQ(modulator.getComponent(), nullptr) << "a tree without a type gives no control";
}

TEST_F(Control, GivesItsModulatorTheRangeAndNumbersOfItsType)
{
    // For types with a list of contents or two states, the modulator's value is an index and the
    // number sent is looked up. Three lines give the range 0 to 2 whatever uiSliderMax says, and
    // index 2 sends the 32 of "c=32", hex 20. A toggle button's 1 sends its true value 64, hex 40.
    const struct
    {
        const char* attributes;
        int minimum, maximum;
        const char* sentAtMaximum;
    } cases[] = {
        {"uiType='uiSlider'", 0, 127, "b0 07 7f"},
        {"uiType='uiImageSlider' uiSliderMin='-3' uiSliderMax='9'", -3, 9, "b0 07 09"},
        {"uiType='uiFixedSlider' uiFixedSliderContent='a=1&#10;b=2&#10;c=32' uiSliderMax='1'", 0, 2, "b0 07 20"},
        {"uiType='uiCombo' uiComboContent='a&#10;b=16'", 0, 1, "b0 07 10"},
        {"uiType='uiButton'", 0, 1, "b0 07 01"},
        {"uiType='uiToggleButton' uiButtonTrueValue='64'", 0, 1, "b0 07 40"}};

    for (const auto& [attributes, minimum, maximum, sentAtMaximum] : cases)
    {
        SCOPED_TRACE(attributes);
        auto& control = create(attributes);
        EXPECT_EQ(control.getOwner().getMinModulatorValue(), minimum);
        EXPECT_EQ(control.getOwner().getMaxModulatorValue(), maximum);

        control.setComponentValue(maximum, true);
        EXPECT_EQ(sent(), sentAtMaximum);
    }
}

TEST_F(Control, SwitchesTheRestOfItsRadioGroupOff)
{
    auto& first = create("uiType='uiToggleButton' componentRadioGroupId='1'");
    auto& second = create("uiType='uiButton' componentRadioGroupId='1'");
    auto& outsider = create("uiType='uiToggleButton' componentRadioGroupId='2'");

    // The order matters: the outsider is switched on first and must survive both later presses,
    // while the second button must switch the first one off.
    for (auto* button : {&outsider, &first, &second})
    {
        button->setToggleState(true, true);
        deliverMessages();
    }

    EXPECT_FALSE(first.getToggleState());
    EXPECT_TRUE(second.getToggleState());
    EXPECT_TRUE(outsider.getToggleState());
}

TEST_F(Control, AHiddenOneShowsOnlyInEditMode)
{
    auto& control = create("uiType='uiSlider' componentVisibility='0'");

    panel.setEditMode(true);
    EXPECT_TRUE(control.isVisible());
    EXPECT_LT(control.getAlpha(), 1.0f);

    panel.setEditMode(false);
    EXPECT_FALSE(control.isVisible());
}

TEST_F(Control, AMoveIsStoredAndCanBeUndone)
{
    auto& control = create("uiType='uiSlider' componentRectangle='1 2 30 40'");

    // Starts a step of its own, so the undo takes back the move and not the making of the control.
    panel.getUndoManager()->beginNewTransaction();
    control.setTopLeftPosition(5, 6);
    EXPECT_EQ(control.getPropertyString("componentRectangle"), "5 6 30 40");

    panel.getUndoManager()->undoStep();
    EXPECT_EQ(control.getBounds(), juce::Rectangle(1, 2, 30, 40));
}
