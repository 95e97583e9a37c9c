/*
 * Ties a framework toggle button to a modulator whose value is 0 for off and 1 for on, the index
 * of an entry in valueMap. A click arrives in buttonClicked and goes on through setComponentValue
 * to the processor; setComponentMidiValue takes a mapped number instead and turns it into the
 * index first. The panel's radio group check can stop each of these paths. Text, colours and the
 * two numbers live in the component's properties, and valueTreePropertyChanged carries their
 * changes to the button and the map.
 */
#include "components/NuvraToggleButton.h"

#include "components/NuvraDrawingHelpers.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"

NuvraToggleButton::NuvraToggleButton(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    button.setButtonText("Button");
    button.addListener(this);
    attachInnerComponent(button);

    // The whole control, name and button, is drawn again only when it changes: a panel holds hundreds.
    setBufferedToImage(true);

    // The colours that a new button starts with follow the panel's look.
    const auto* editor = owner.getOwnerPanel().getEditor(true);
    // A panel without an editor gives an empty name, which writeColours treats like any other name
    // it doesn't list: the colours come from defaultColours.
    const auto panelLook = editor != nullptr ? editor->getProperty(Ids::uiPanelLookAndFeel).toString() : juce::String();

    setProperty(Ids::uiToggleButtonText, "Button");
    setProperty(Ids::uiButtonTrueValue, 1);
    setProperty(Ids::uiButtonFalseValue, 0);
    // The modulator's range is that of the map's indexes, 0 to 1, whatever numbers
    // uiButtonFalseValue and uiButtonTrueValue hold.
    owner.setProperty(Ids::modulatorMax, 1);
    owner.setProperty(Ids::modulatorMin, 0);
    setProperty(Ids::uiButtonLookAndFeel, "Default");
    setProperty(Ids::uiButtonLookAndFeelIsCustom, false);
    writeColours(panelLook);

    setSize(88, 48);
    setProperty(Ids::uiButtonLookAndFeelIsCustom, false);
}

NuvraToggleButton::~NuvraToggleButton()
{
    // The listeners go first, so that nothing changed during the rest of the teardown calls back
    // into this object.
    componentTree.removeListener(this);
    button.removeListener(this);
    removeChildComponent(&button);
    look.release(*this);
}

// Writes properties, not button colours: valueTreePropertyChanged passes them on to the button.
// Colours that were set before are overwritten.
void NuvraToggleButton::writeColours(const juce::String& lookName)
{
    if (lookName == "V3" || lookName == "V2" || lookName == "V1")
    {
        setProperty(Ids::uiButtonTextColourOn, "0xff000000");
        setProperty(Ids::uiButtonColourOff, "0xff0000ff");
        setProperty(Ids::uiToggleButtonFocusOutline, "0x00000000");
        setProperty(Ids::uiToggleButtontickColour, "0x00000000");
    }
    else if (lookName == "V4 Light")
    {
        setProperty(Ids::uiButtonTextColourOn, "0xff000000");
        setProperty(Ids::uiButtonColourOff, "0x80000000");
        setProperty(Ids::uiToggleButtonFocusOutline, "0x60000000");
        setProperty(Ids::uiToggleButtontickColour, "0xff000000");
    }
    else
    {
        const auto text = defaultColours->findColour(juce::ToggleButton::textColourId);
        setProperty(Ids::uiButtonTextColourOn, colourToText(text));
        // The off colour is the text colour at 70 percent opacity, so it follows the scheme.
        setProperty(Ids::uiButtonColourOff, colourToText(text.withAlpha(0.7f)));
        setProperty(Ids::uiToggleButtonFocusOutline,
                    colourToText(defaultColours->findColour(juce::ToggleButton::tickDisabledColourId).withAlpha(0.5f)));
        setProperty(Ids::uiToggleButtontickColour,
                    colourToText(defaultColours->findColour(juce::ToggleButton::tickColourId)));
    }
}

void NuvraToggleButton::writeSchemeColours()
{
    setProperty(Ids::componentLabelColour, colourToText(defaultColours->findColour(juce::Label::textColourId)));
    // Here V4 Light alone has a fixed set; the empty name sends every other look to the
    // defaultColours branch.
    writeColours(getProperty(Ids::uiButtonLookAndFeel) == juce::var("V4 Light") ? "V4 Light" : "");
}

void NuvraToggleButton::resized()
{
    button.setBounds(getLocalBounds());
    NuvraComponent::resized();
}

bool NuvraToggleButton::radioGroupAllows()
{
    return owner.getOwnerPanel().checkRadioGroup(this, button.getToggleState());
}

void NuvraToggleButton::buttonClicked(juce::Button*)
{
    // A button with an internal function runs that function and sends no value from here.
    if (hasInternalFunction())
        return owner.getOwnerPanel().performComponentInternalFunction(this);

    // The framework flips the button before it calls its listeners, so the state passed here is
    // already the new one. A refusal ends the click before a value is sent.
    if (!owner.getOwnerPanel().checkRadioGroup(this, button.getToggleState()))
        return;

    // The button has this state already, so the call serves to send the value.
    setComponentValue(button.getToggleState() ? 1 : 0, true);
}

void NuvraToggleButton::setComponentValue(double newValue, bool sendChangeMessage)
{
    if (!radioGroupAllows())
        return;

    // A script's NaN counts as 0: off, and 0 sent.
    if (std::isnan(newValue))
        newValue = 0.0;

    // Set without a notice, as a notice would run buttonClicked and send the value a second time.
    // A button whose clicks don't toggle it keeps its state.
    if (button.getClickingTogglesState())
        button.setToggleState(newValue != 0.0, juce::dontSendNotification);

    if (sendChangeMessage)
        owner.getProcessor().setValue({truncateTo<int>(newValue), changedByGUI}, true, false);
}

void NuvraToggleButton::setComponentMidiValue(int midiValue, bool sendChangeMessage)
{
    if (!radioGroupAllows())
        return;

    // The number is looked up in the map: with 0 for false and 127 for true, 127 is found at index
    // 1, so the button goes on and 1 is sent below.
    if (button.getClickingTogglesState())
        button.setToggleState(valueMap.getIndexForValue(midiValue) != 0, juce::dontSendNotification);

    // The modulator's value is the entry's index. Handing it the number itself would send the number of
    // whatever entry has that index (the false value for any number but 0 and 1) while the button shows on.
    if (sendChangeMessage)
        owner.getProcessor().setValue({button.getToggleState() ? 1 : 0, changedByGUI}, true, false);
}

int NuvraToggleButton::getComponentMidiValue()
{
    const int index = button.getToggleState() ? 1 : 0;
    // A map with too few entries gives 0. With 127 as the true value, a button that is on gives
    // 127, while getComponentValue gives 1.
    return index < valueMap.getMap().size() ? valueMap.getMap()[index].numericValue : 0;
}

void NuvraToggleButton::setToggleState(bool shouldBeOn, bool sendChangeMessage)
{
    // With a notice, a change of state counts as a click for the framework: buttonClicked runs and
    // sends the value. A state the button already has brings no notice.
    button.setToggleState(shouldBeOn, sendChangeMessage ? juce::sendNotificationSync : juce::dontSendNotification);
}

void NuvraToggleButton::updateValueMap()
{
    // The order is fixed: index 0 is off and index 1 is on, as the value getters and setters
    // assume. Both entries are written again when either number changes, then the processor gets
    // the map.
    valueMap.setPair(0, getProperty(Ids::uiButtonFalseValue), {});
    valueMap.setPair(1, getProperty(Ids::uiButtonTrueValue), {});
    owner.getProcessor().setValueMap(valueMap);
}

void NuvraToggleButton::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    const auto colour = [this, &property] { return getColourProperty(property); };
    // A branch that leaves this true keeps the change from the base class; one that sets it to
    // false lets the base class react as well.
    bool handled = true;

    if (property == Ids::componentRadioGroupId)
    {
        // A button whose group changes starts there switched off, so it can't bring a second
        // active button into the group. No value is sent for it.
        button.setToggleState(false, juce::dontSendNotification);
        handled = false;
    }
    else if (property == Ids::uiButtonLookAndFeel)
    {
        look.lookPropertyChanged(*this, property, Ids::uiButtonLookAndFeelIsCustom, [this] { writeSchemeColours(); });
        handled = false;
    }
    else if (property == Ids::uiButtonTextColourOn)
    {
        button.setColour(juce::ToggleButton::textColourId, colour());
        handled = false;
    }
    else if (property == Ids::uiButtonColourOff)
    {
        button.setColour(juce::TextButton::buttonColourId, colour());
    }
    else if (property == Ids::uiToggleButtontickColour)
    {
        button.setColour(juce::ToggleButton::tickColourId, colour());
    }
    else if (property == Ids::uiToggleButtonFocusOutline)
    {
        button.setColour(juce::ToggleButton::tickDisabledColourId, colour());
        button.setColour(juce::TextEditor::focusedOutlineColourId, colour());
    }
    else if (property == Ids::uiToggleButtonText)
    {
        button.setButtonText(getProperty(property));
    }
    else if (property == Ids::uiButtonTrueValue || property == Ids::uiButtonFalseValue)
    {
        updateValueMap();
    }
    else
    {
        handled = false;
    }

    if (!handled)
        NuvraComponent::valueTreePropertyChanged(tree, property);

    // During a restore the properties arrive one after another, and a layout for each would be
    // wasted work.
    if (!isRestoring())
        resized();
}
