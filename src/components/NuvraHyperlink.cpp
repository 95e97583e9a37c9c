/*
 * Shows one entry of a value map as a link and moves to the next entry at each click. The
 * properties hold the settings, and valueTreePropertyChanged() carries each change on to the link
 * or the map. A click runs through buttonClicked() into setComponentValue(), which keeps the map's
 * index and the link's text in step before the modulator hears of it.
 */
#include "components/NuvraHyperlink.h"

#include "components/NuvraButton.h"
#include "components/NuvraDrawingHelpers.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraFontManager.h"

NuvraHyperlink::NuvraHyperlink(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    link.addListener(this);
    attachInnerComponent(link);

    setProperty(Ids::uiButtonContent, "False\nTrue");
    setProperty(Ids::uiHyperlinkColour, colourToText(findDefaultColour(juce::HyperlinkButton::textColourId)));
    setProperty(Ids::uiHyperlinkFont, juce::Font(14.0f, juce::Font::underlined).toString());
    setProperty(Ids::uiHyperlinkFitTextToSize, true);
    setProperty(Ids::uiHyperlinkTextJustification, "centred");
    setProperty(Ids::uiHyperlinkOpensUrl, true);
    setBounds(getX(), getY(), 128, 48);
}

NuvraHyperlink::~NuvraHyperlink()
{
    // Both registrations end here, before the members they would call into are destroyed.
    componentTree.removeListener(this);
    link.removeListener(this);
    removeChildComponent(&link);
}

void NuvraHyperlink::resized()
{
    link.setBounds(getUsableRect());
    NuvraComponent::resized();
}

void NuvraHyperlink::setComponentValue(double newValue, bool sendChangeMessage)
{
    const int index = truncateTo<int>(newValue);
    valueMap.setCurrentNonMappedValue(index);
    link.setButtonText(valueMap.getTextForIndex(index));

    // Refreshes from the content property or from setComponentText() pass false, so they change
    // the display without writing to the modulator.
    if (sendChangeMessage)
        owner.getProcessor().setValue({index, changedByGUI}, true, false);
}

void NuvraHyperlink::setComponentText(const juce::String& text)
{
    setComponentValue(valueMap.getNonMappedValue(text), false);
}

void NuvraHyperlink::buttonClicked(juce::Button* clicked)
{
    // An internal function takes the place of the normal click: the entry stays as it is and no
    // value is sent.
    if (hasInternalFunction())
        return owner.getOwnerPanel().performComponentInternalFunction(this);

    owner.getOwnerPanel().checkRadioGroup(this, link.getToggleState());

    if (clicked == &link)
        setComponentValue(NuvraButton::nextIndex(valueMap), true);
}

void NuvraHyperlink::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    if (property == Ids::uiButtonContent)
    {
        // The modulator parses the text and this control copies the resulting map. Entry 0 is then
        // shown silently, because the previous index may not exist in the new list.
        valueMap.copyFrom(owner.getProcessor().setValueMap(getProperty(property).toString()));
        setComponentValue(0, false);
    }
    else if (property == Ids::uiHyperlinkColour)
    {
        link.setColour(juce::HyperlinkButton::textColourId, getColourProperty(property));
    }
    else if (property == Ids::uiHyperlinkOpensUrl)
    {
        // The address stays in its own property while opening is off, so switching it back on
        // gives the link the stored address again.
        setUrl(getOpensUrl() ? getProperty(Ids::uiHyperlinkUrl).toString() : juce::String());
    }
    else if (property == Ids::uiHyperlinkUrl)
    {
        if (getOpensUrl())
            setUrl(getProperty(property).toString());
    }
    else if (property == Ids::uiHyperlinkFont || property == Ids::uiHyperlinkFitTextToSize ||
             property == Ids::uiHyperlinkTextJustification)
    {
        // One call sets font, fitting and justification together, so a change to any of them reads
        // all three.
        link.setFont(getFontManager().stringToFont(getProperty(Ids::uiHyperlinkFont).toString()),
                     (bool) getProperty(Ids::uiHyperlinkFitTextToSize),
                     justificationFromString(getProperty(Ids::uiHyperlinkTextJustification)));
        link.repaint();
    }
    else
    {
        NuvraComponent::valueTreePropertyChanged(tree, property);
    }

    if (!isRestoring())
        resized();
}
