/*
 * Steps through a value map with an inner button that does the drawing. Clicks, values and MIDI
 * numbers take separate routes, but all of them pass showEntry(), which sets the map's index and
 * the button's text together. The radio group is asked before any of these routes changes
 * something. Properties configure the button through valueTreePropertyChanged(), and the timer
 * turns a held press into repeated clicks.
 */
#include "components/NuvraImageButton.h"

#include "components/NuvraButton.h"
#include "components/NuvraDrawingHelpers.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraFontManager.h"

NuvraImageButton::NuvraImageButton(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    attachInnerComponent(button);
    // The control is painted by way of a cached image, so a new look appears once a repaint has
    // marked that cache as stale.
    setBufferedToImage(true);
    button.addListener(this);

    setProperty(Ids::componentInternalFunction, noneChoice);
    setProperty(Ids::uiImageButtonMode, 0);
    setProperty(Ids::uiImageButtonResource, "");
    setProperty(Ids::resourceImageWidth, 32);
    setProperty(Ids::resourceImageHeight, 32);
    setProperty(Ids::resourceImagePaintMode, 36);
    setProperty(Ids::resourceImageOrientation, 1);
    setProperty(Ids::uiImageButtonTextColour, colourToText(findDefaultColour(juce::TextButton::textColourOffId)));
    setProperty(Ids::uiImageButtonContent, "False\nTrue");
    setProperty(Ids::uiImageButtonTextPosition, "bottom");
    setProperty(Ids::uiImageButtonTextWidth, 0);
    setProperty(Ids::uiImageButtonTextHeight, 32);
    setProperty(Ids::uiButtonTextFont, getFontManager().fontToString(juce::Font(12.0f)));
    setProperty(Ids::uiButtonTextJustification, "centred");
    setProperty(Ids::uiButtonRepeat, false);
    setProperty(Ids::uiButtonRepeatRate, 100);

    setSize(96, 62);
}

NuvraImageButton::~NuvraImageButton()
{
    // The callback uses the button, and members are destroyed before the timer base class would
    // stop itself, so the timer has to end here.
    stopTimer();
    componentTree.removeListener(this);
    button.removeListener(this);
    removeChildComponent(&button);
}

void NuvraImageButton::resized()
{
    button.setBounds(getLocalBounds());
    button.setBounds(getUsableRect());
    NuvraComponent::resized();
}

void NuvraImageButton::mouseDown(const juce::MouseEvent& event)
{
    // The control's own presses arrive here as well, hence the test for the button. A timer that
    // already runs is left alone, so a further press does not restart its interval.
    if (event.eventComponent == &button && !isTimerRunning())
        startTimer(NuvraButton::repeatRateOf(getProperty(Ids::uiButtonRepeatRate)));

    NuvraComponent::mouseDown(event);
}

void NuvraImageButton::timerCallback()
{
    // Each pointer is polled, since with touch input any of them may be the one holding the
    // button. Once none is pressed over it the timer stops, and sliding back onto the button does
    // not resume the repeat: that takes a new press.
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        if (source.getComponentUnderMouse() == &button && source.getCurrentModifiers().isAnyMouseButtonDown())
        {
            // This ends in buttonClicked() like a real click, so a repeat obeys the same radio
            // group and wrapping rules.
            button.triggerClick();
            return;
        }
    }

    stopTimer();
}

// Changes the display alone: neither the toggle state nor the modulator is touched, which leaves
// each caller to decide about both.
void NuvraImageButton::showEntry(int index)
{
    valueMap.setCurrentNonMappedValue(index);
    button.setButtonText(valueMap.getTextForIndex(index));
}

void NuvraImageButton::setComponentValue(double newValue, bool sendChangeMessage)
{
    // A refusal by the radio group leaves entry, toggle state and modulator unchanged.
    if (!owner.getOwnerPanel().checkRadioGroup(this, button.getToggleState()))
        return;

    // A script's NaN counts as 0: the first entry, off, and 0 sent.
    if (std::isnan(newValue))
        newValue = 0.0;

    const int index = truncateTo<int>(newValue);
    showEntry(index);

    // A notified change would count as a click and call buttonClicked(), which would step on to
    // another entry and come back into this method.
    if (button.getClickingTogglesState())
        button.setToggleState(newValue != 0.0, juce::dontSendNotification);

    if (sendChangeMessage)
        owner.getProcessor().setValue({index, changedByGUI}, true, false);

    button.repaint();
}

void NuvraImageButton::setComponentMidiValue(int midiValue, bool sendChangeMessage)
{
    if (!owner.getOwnerPanel().checkRadioGroup(this, button.getToggleState()))
        return;

    // The number is looked up among the entries' values. If the second entry carries 64, a
    // midiValue of 64 gives index 1, so the second text is shown and 1 goes to the modulator.
    const int index = valueMap.getIndexForValue(midiValue);
    showEntry(index);

    if (button.getClickingTogglesState())
        button.setToggleState(index != 0, juce::dontSendNotification);

    // The modulator's value is the entry's index: handing it the number itself would send whatever entry has that
    // index. A number that no entry has cannot be sent through the map at all.
    if (sendChangeMessage && index >= 0)
        owner.getProcessor().setValue({index, changedByGUI}, true, false);

    button.repaint();
}

void NuvraImageButton::setToggleState(bool shouldBeOn, bool sendChangeMessage)
{
    // With notification, a change of state reaches buttonClicked() and so also steps the entry and
    // sends it. Without it, just the button's on or off look changes.
    button.setToggleState(shouldBeOn, sendChangeMessage ? juce::sendNotification : juce::dontSendNotification);
}

void NuvraImageButton::buttonClicked(juce::Button*)
{
    if (hasInternalFunction())
        return owner.getOwnerPanel().performComponentInternalFunction(this);

    if (!owner.getOwnerPanel().checkRadioGroup(this, button.getToggleState()))
        return;

    // The step starts from the map's index, not from the toggle state, and wraps at the end: with
    // two entries, 0 goes to 1, and 1 gives 2, which equals the size and becomes 0.
    const int next = valueMap.getCurrentNonMappedValue() + 1;
    const int index = next == valueMap.getMap().size() ? 0 : next;
    showEntry(index);
    setComponentValue(index, true);
}

void NuvraImageButton::reloadImage()
{
    auto* resource =
        owner.getOwnerPanel().getResourceManager().getResource(getProperty(Ids::uiImageButtonResource).toString());
    image = resource != nullptr ? resource->asImage() : juce::Image();
    repaint();
    resized();
}

void NuvraImageButton::reloadResources(const juce::Array<NuvraPanelResource*>& changedResources)
{
    for (auto* resource : changedResources)
        if (resource != nullptr && resource->getName() == getProperty(Ids::uiImageButtonResource).toString())
            reloadImage();
}

void NuvraImageButton::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    if (property == Ids::componentRadioGroupId)
    {
        // The button starts switched off in its new group. The change is silent, as a notified one
        // would act as a click.
        button.setToggleState(false, juce::dontSendNotification);
        NuvraComponent::valueTreePropertyChanged(tree, property);
    }
    else if (property == Ids::uiImageButtonContent)
    {
        valueMap.copyFrom(owner.getProcessor().setValueMap(getProperty(property).toString()));
    }
    else if (property == Ids::uiImageButtonResource || property == Ids::resourceImageWidth ||
             property == Ids::resourceImageHeight || property == Ids::resourceImagePaintMode ||
             property == Ids::resourceImageOrientation)
    {
        // The strip has to be loaded before setImage() hands it to the button. The five properties
        // share this branch because picture, frame size, direction and placement together decide
        // what is drawn.
        reloadImage();
        button.setVertical((bool) getProperty(Ids::resourceImageOrientation));
        button.setImage(image, getProperty(Ids::resourceImageWidth), getProperty(Ids::resourceImageHeight));
        button.setPlacement(getProperty(Ids::resourceImagePaintMode));
        button.repaint();
    }
    else if (property == Ids::uiButtonTextFont || property == Ids::uiImageButtonTextColour ||
             property == Ids::uiImageButtonTextPosition || property == Ids::uiButtonTextJustification ||
             property == Ids::uiImageButtonTextWidth || property == Ids::uiImageButtonTextHeight)
    {
        button.repaint();
    }
    else if (property == Ids::uiImageButtonMode)
    {
        // Mode 0 lets the map's size decide at this moment: two entries make a toggle, three do
        // not. Modes 1 to 3 do not toggle, and any other number leaves the button as it was.
        const int mode = getProperty(property);
        if (mode == 0)
            button.setClickingTogglesState(valueMap.getMap().size() == 2);
        else if (mode >= 1 && mode <= 3)
            button.setClickingTogglesState(false);
    }
    else if (property == Ids::uiButtonRepeat)
    {
        const bool listen = getProperty(property);

        // Only the button's own presses start the repeat; none of them reach the control while it is off.
        button.removeMouseListener(this);
        // The false restricts the listener to events on the button itself, leaving out components
        // nested inside it.
        if (listen)
            button.addMouseListener(this, false);
        else
            stopTimer();
    }
    else
    {
        NuvraComponent::valueTreePropertyChanged(tree, property);
    }

    if (!isRestoring())
        resized();
}
