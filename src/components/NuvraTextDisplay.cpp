/*
 * Keeps an inner label, the uiLabelText property and a panel method in step. A write to
 * uiLabelText, as from setText or appendText, has handleSharedProperty set the label's text; the
 * label's notice of the change runs labelTextChanged, which stores the text, sends the component's
 * value and calls the bound method. An edit by the user joins the path at labelTextChanged.
 * modulatorChanged stands apart: it shows a modulator's text without storing it or calling the
 * method.
 */
#include "components/NuvraTextDisplay.h"

#include "components/NuvraDrawingHelpers.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "shared/ModulatorText.h"

NuvraTextDisplay::NuvraTextDisplay(NuvraModulator& modulator, juce::Label& innerLabel)
    : NuvraComponent(modulator), inner(innerLabel)
{
}

NuvraTextDisplay::~NuvraTextDisplay()
{
    // Done whatever uiLabelDisplaysAllValues says, so that the panel keeps no pointer to a deleted
    // display.
    owner.getOwnerPanel().removePanelListener(this);
}

void NuvraTextDisplay::writeEditingDefaults()
{
    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiLabelEditOnSingleClick, false},       {Ids::uiLabelEditOnDoubleClick, false},
        {Ids::uiLabelEditFocusDiscardsChanges, true}, {Ids::uiLabelInputAllowedChars, ""},
        {Ids::uiLabelInputMaxLength, 1024},           {Ids::uiLabelChangedCbk, noneChoice},
    };
    writeDefaults(defaults);
}

bool NuvraTextDisplay::handleSharedProperty(const juce::Identifier& property)
{
    const auto value = getProperty(property);

    if (property == Ids::uiLabelDisplaysAllValues)
    {
        if ((bool) value)
            owner.getOwnerPanel().addPanelListener(this);
        else
            owner.getOwnerPanel().removePanelListener(this);
    }
    else if (property == Ids::uiLabelText)
    {
        // The synchronous notice leads to labelTextChanged, which writes the same text back. The
        // round ends there, as a label gives no notice for a text it already has.
        inner.setText(value.toString(), juce::sendNotificationSync);
    }
    else if (property == Ids::uiLabelJustification)
    {
        inner.setJustificationType(justificationFromString(value));
    }
    else if (property == Ids::uiLabelEditOnSingleClick || property == Ids::uiLabelEditOnDoubleClick ||
             property == Ids::uiLabelEditFocusDiscardsChanges)
    {
        // setEditable replaces all three settings at once, so a change of one has to read the
        // other two again.
        inner.setEditable((bool) getProperty(Ids::uiLabelEditOnSingleClick),
                          (bool) getProperty(Ids::uiLabelEditOnDoubleClick),
                          (bool) getProperty(Ids::uiLabelEditFocusDiscardsChanges));
    }
    else if (property == Ids::uiLabelChangedCbk)
    {
        // An empty name keeps the binding as it is.
        if (value.toString().isEmpty())
            return true;

        bindMethod(changedMethod, value);
    }
    else if (property == Ids::uiLabelInputHighlightColour || property == Ids::uiLabelInputHighlightTextColour)
    {
        inner.setColour(juce::TextEditor::highlightColourId, getColourProperty(Ids::uiLabelInputHighlightColour));
        inner.setColour(juce::TextEditor::highlightedTextColourId,
                        getColourProperty(Ids::uiLabelInputHighlightTextColour));
    }
    else if (property == Ids::uiLabelTextColour)
    {
        setTextColour(getColourProperty(property));
    }
    else
    {
        return false;
    }

    if (!isRestoring())
        resized();

    return true;
}

void NuvraTextDisplay::setTextColour(juce::Colour colour)
{
    // The first id colours the label's own text, the second the text in the editor that opens
    // while the user types.
    inner.setColour(juce::Label::textColourId, colour);
    inner.setColour(juce::TextEditor::textColourId, colour);
}

void NuvraTextDisplay::labelTextChanged(juce::Label*)
{
    const auto text = inner.getText();
    setProperty(Ids::uiLabelText, text);
    setComponentValue(0.0, true);

    if (isCallable(changedMethod))
        getMethodManager()->call(changedMethod, this, text);
}

void NuvraTextDisplay::modulatorChanged(NuvraModulator* modulator)
{
    if (modulator == nullptr || modulator->getComponent() == nullptr ||
        (bool) modulator->getComponent()->getProperty(Ids::componentExcludedFromLabelDisplay))
        return;

    // With a notice, labelTextChanged would overwrite uiLabelText with each modulator's text and
    // call the change method for it.
    inner.setText(formatModulatorText(modulator, getProperty(Ids::uiLabelDisplayFormat).toString()),
                  juce::dontSendNotification);
}

void NuvraTextDisplay::resized()
{
    if (isRestoring())
        return;

    // With "fh" set on the inner label, the font follows the control's height: 40 pixels give a
    // font height of 38.
    if ((bool) inner.getProperties()["fh"])
        inner.setFont(inner.getFont().withHeight((float) getHeight() * 0.95f));

    inner.setBounds(getUsableRect());
    NuvraComponent::resized();
}

NuvraTextDisplay& NuvraTextDisplay::setText(const juce::String& text)
{
    setProperty(Ids::uiLabelText, text);
    return *this;
}

NuvraTextDisplay& NuvraTextDisplay::appendText(const juce::String& text)
{
    // Starts from the text on show, which after modulatorChanged may differ from the stored
    // uiLabelText.
    setProperty(Ids::uiLabelText, inner.getText() + text);
    return *this;
}
