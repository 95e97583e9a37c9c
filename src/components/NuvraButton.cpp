/*
 * Turns clicks on an inner button into steps through a list of labelled values and passes the
 * index reached to the modulator's processor. The value map holds the current position. A click
 * runs through buttonClicked, which consults the radio group and picks the next index, then
 * through setComponentValue, which updates text and toggle state and sends. Texts and values set
 * from outside join at setComponentValue. Look, colours, edges and the list itself are properties,
 * which valueTreePropertyChanged applies to the button as they change.
 */
#include "components/NuvraButton.h"

#include "components/NuvraDrawingHelpers.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"

NuvraButton::NuvraButton(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    button.addListener(this);
    button.setBufferedToImage(true);
    attachInnerComponent(button);

    setProperty(Ids::uiButtonLookAndFeel, "Default");
    setProperty(Ids::uiButtonLookAndFeelIsCustom, false);
    setProperty(Ids::uiButtonIsToggle, true);
    setProperty(Ids::uiButtonTrueValue, 1);
    setProperty(Ids::uiButtonFalseValue, 0);
    setProperty(Ids::uiButtonContent, "False\nTrue");
    setProperty(Ids::uiButtonRepeat, false);
    setProperty(Ids::uiButtonRepeatRate, 100);
    setProperty(Ids::uiButtonTriggerOnMouseDown, false);
    setProperty(Ids::componentInternalFunction, noneChoice);

    // The editor may be null; the button then keeps the Default look and takes its colours as for
    // a panel without a look name.
    const auto* editor = owner.getOwnerPanel().getEditor(true);
    if (editor != nullptr && (bool) editor->getProperty(Ids::uiPanelLegacyMode))
        setProperty(Ids::uiButtonLookAndFeel, "V3");

    writeColours(editor != nullptr ? editor->getProperty(Ids::uiPanelLookAndFeel).toString() : juce::String());

    setProperty(Ids::uiButtonConnectedLeft, false);
    setProperty(Ids::uiButtonConnectedRight, false);
    setProperty(Ids::uiButtonConnectedTop, false);
    setProperty(Ids::uiButtonConnectedBottom, false);
    // Set again at the end because a change of any colour property marks the look as custom, and
    // the defaults written above are not the user's colours.
    setProperty(Ids::uiButtonLookAndFeelIsCustom, false);
}

// The timer and the listeners go first, so that no callback arrives while the rest is taken apart.
NuvraButton::~NuvraButton()
{
    stopTimer();
    componentTree.removeListener(this);
    button.removeListener(this);
    removeChildComponent(&button);
    look.release(*this);
}

// Sets the default size as well as the colours, keeping the position: 88 by 32 with fixed colours
// for the V1 to V3 looks, 88 by 64 with the default look's colours for any other name, the empty
// one included.
void NuvraButton::writeColours(const juce::String& panelLook)
{
    if (panelLook == "V3" || panelLook == "V2" || panelLook == "V1")
    {
        setBounds(getX(), getY(), 88, 32);
        setProperty(Ids::uiButtonColourOn, "0xff0000ff");
        setProperty(Ids::uiButtonColourOff, "0xff4364ff");
        setProperty(Ids::uiButtonTextColourOn, "0xff000000");
        setProperty(Ids::uiButtonTextColourOff, "0xff454545");
        return;
    }

    setBounds(getX(), getY(), 88, 64);
    setProperty(Ids::uiButtonColourOn, colourToText(findDefaultColour(juce::TextButton::buttonOnColourId)));
    setProperty(Ids::uiButtonColourOff, colourToText(findDefaultColour(juce::TextButton::buttonColourId)));
    setProperty(Ids::uiButtonTextColourOn, colourToText(findDefaultColour(juce::TextButton::textColourOnId)));
    setProperty(Ids::uiButtonTextColourOff, colourToText(findDefaultColour(juce::TextButton::textColourOffId)));
}

// Writes the colours now in effect for this component back into its properties. It runs as the
// callback of a look change and, unlike writeColours, covers the label's colour too.
void NuvraButton::copyLookColours()
{
    setProperty(Ids::componentLabelColour, colourToText(findColour(juce::Label::textColourId)));
    setProperty(Ids::uiButtonColourOn, colourToText(findColour(juce::TextButton::buttonOnColourId)));
    setProperty(Ids::uiButtonColourOff, colourToText(findColour(juce::TextButton::buttonColourId)));
    setProperty(Ids::uiButtonTextColourOn, colourToText(findColour(juce::TextButton::textColourOnId)));
    setProperty(Ids::uiButtonTextColourOff, colourToText(findColour(juce::TextButton::textColourOffId)));
}

void NuvraButton::resized()
{
    button.setBounds(getUsableRect());
    NuvraComponent::resized();
}

// Steps by one and wraps after the last index: with a maximum of 2, 0, 1, 2, 0. A negative
// position, where nothing is selected, also leads to 0.
int NuvraButton::nextIndex(const NuvraValueMap& map)
{
    const int current = map.getCurrentNonMappedValue();
    return current < 0 || current >= map.getNonMappedMax() ? 0 : current + 1;
}

void NuvraButton::setComponentValue(double newValue, bool sendChangeMessage)
{
    // A script's NaN counts as 0, so that the toggle rule and the index sent agree.
    if (std::isnan(newValue))
        newValue = 0.0;

    const int index = truncateTo<int>(newValue);
    valueMap.setCurrentNonMappedValue(index);
    button.setButtonText(valueMap.getTextForIndex(index));

    if (button.getClickingTogglesState())
    {
        // A toggle is on only when the value equals the true value exactly. The position becomes 1
        // or 0 to match, so that with the default two entries the next click goes to the other
        // one.
        const bool on = newValue == (double) getProperty(Ids::uiButtonTrueValue);
        // With a notification this would come back as a click through buttonClicked.
        button.setToggleState(on, juce::dontSendNotification);
        valueMap.setCurrentNonMappedValue(on ? 1 : 0);
    }

    if (sendChangeMessage)
        owner.getProcessor().setValue({index, changedByGUI}, true, false);
}

// Selects the entry with this text without sending anything.
void NuvraButton::setComponentText(const juce::String& text)
{
    setComponentValue(valueMap.getNonMappedValue(text), false);
}

// When asked to notify, a real change of state arrives in buttonClicked like a click and so steps
// and sends the value. Otherwise only the button's state changes.
void NuvraButton::setToggleState(bool shouldBeOn, bool sendChangeMessage)
{
    button.setToggleState(shouldBeOn, sendChangeMessage ? juce::sendNotification : juce::dontSendNotification);
}

void NuvraButton::buttonClicked(juce::Button* clicked)
{
    // An internal function replaces the value handling: the click neither steps nor sends.
    if (hasInternalFunction())
        return owner.getOwnerPanel().performComponentInternalFunction(this);

    // A toggling button has already flipped when this is called, so off now means that this click
    // switched it off. Read it before checkRadioGroup, which can switch the button on again.
    const bool switchedOff = !button.getToggleState();
    owner.getOwnerPanel().checkRadioGroup(this, button.getToggleState());

    // The group put it back on: a member cannot switch itself off, so the click steps nothing and sends nothing.
    if (clicked != &button || (switchedOff && button.getToggleState()))
        return;

    const int next = nextIndex(valueMap);
    valueMap.setCurrentNonMappedValue(next);
    button.setButtonText(valueMap.getTextForIndex(next));
    setComponentValue(next, true);
}

// Clicks at the press instead of waiting for the release, if the property asks for it. This is
// also where repeating starts, so a repeat needs uiButtonTriggerOnMouseDown as well.
void NuvraButton::mouseDown(const juce::MouseEvent& event)
{
    if ((bool) getProperty(Ids::uiButtonTriggerOnMouseDown) && event.eventComponent == &button)
    {
        // A timer that is already running is left alone, so a second press does not restart the
        // interval.
        if (!isTimerRunning() && (bool) getProperty(Ids::uiButtonRepeat))
            startTimer(repeatRateOf(getProperty(Ids::uiButtonRepeatRate)));

        // Posts the click, so buttonClicked runs after this method has returned.
        button.triggerClick();
    }

    NuvraComponent::mouseDown(event);
}

// Repeats the click while a pointer is held down over the button. Releasing or leaving it ends the
// repeat at the next tick, and moving back does not resume it: that takes a new press.
void NuvraButton::timerCallback()
{
    const auto area = button.getScreenBounds();

    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        if (area.contains(source.getScreenPosition().roundToInt()) &&
            source.getCurrentModifiers().isAnyMouseButtonDown())
        {
            button.triggerClick();
            // One click per tick, even with several pointers on the button.
            return;
        }
    }

    stopTimer();
}

void NuvraButton::applyColours()
{
    button.setColour(juce::TextButton::buttonColourId, getColourProperty(Ids::uiButtonColourOff));
    button.setColour(juce::TextButton::buttonOnColourId, getColourProperty(Ids::uiButtonColourOn));
    button.setColour(juce::TextButton::textColourOffId, getColourProperty(Ids::uiButtonTextColourOff));
    button.setColour(juce::TextButton::textColourOnId, getColourProperty(Ids::uiButtonTextColourOn));
}

void NuvraButton::applyConnectedEdges()
{
    // The button takes all edges as one mask that replaces the last, so all four are read
    // whichever changed: left and top give 1 | 4 = 5.
    int edges = 0;
    edges |= (bool) getProperty(Ids::uiButtonConnectedLeft) ? juce::Button::ConnectedOnLeft : 0;
    edges |= (bool) getProperty(Ids::uiButtonConnectedRight) ? juce::Button::ConnectedOnRight : 0;
    edges |= (bool) getProperty(Ids::uiButtonConnectedTop) ? juce::Button::ConnectedOnTop : 0;
    edges |= (bool) getProperty(Ids::uiButtonConnectedBottom) ? juce::Button::ConnectedOnBottom : 0;
    button.setConnectedEdges(edges);
}

void NuvraButton::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    if (property == Ids::uiButtonContent)
    {
        // The processor parses the text and the button takes a copy of the resulting map. The old
        // position may not exist in the new list, so the value goes to 0, without sending.
        valueMap.copyFrom(owner.getProcessor().setValueMap(getProperty(property).toString()));
        setComponentValue(0, false);
    }
    else if (property == Ids::uiButtonLookAndFeel)
    {
        look.lookPropertyChanged(*this, property, Ids::uiButtonLookAndFeelIsCustom, [this] { copyLookColours(); });
    }
    else if (property == Ids::uiButtonColourOff || property == Ids::uiButtonColourOn ||
             property == Ids::uiButtonTextColourOff || property == Ids::uiButtonTextColourOn)
    {
        applyColours();
        // Any colour change, from a user or from code, marks the look as custom.
        setProperty(Ids::uiButtonLookAndFeelIsCustom, true);
    }
    else if (property == Ids::uiButtonIsToggle)
    {
        button.setClickingTogglesState((bool) getProperty(property));
    }
    else if (property == Ids::uiButtonConnectedLeft || property == Ids::uiButtonConnectedRight ||
             property == Ids::uiButtonConnectedTop || property == Ids::uiButtonConnectedBottom)
    {
        applyConnectedEdges();
    }
    else if (property == Ids::uiButtonTrueValue)
    {
        // The true and false values also serve as the modulator's maximum and minimum.
        owner.setProperty(Ids::modulatorMax, getProperty(property));
    }
    else if (property == Ids::uiButtonFalseValue)
    {
        owner.setProperty(Ids::modulatorMin, getProperty(property));
    }
    else if (property == Ids::uiButtonRepeat)
    {
        // Switching the repeat off ends a running one at once; switching it on waits for the next
        // press.
        if (!(bool) getProperty(property))
            stopTimer();
    }
    else
    {
        // Only properties not handled above reach the base class.
        NuvraComponent::valueTreePropertyChanged(tree, property);
    }

    // Skipped while restoring, when a layout for each property would be repeated work.
    if (!isRestoring())
        resized();
}
