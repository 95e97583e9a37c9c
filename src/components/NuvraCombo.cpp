/*
 * Drives a drop-down list from a property tree: a changed property comes back to
 * valueTreePropertyChanged, which refills, recolours or reselects the inner combo box. Item ids
 * are the value map's indices plus one, so the framework's id 0, nothing selected, reads as value
 * -1. A choice in the list runs comboBoxChanged and then setComponentValue, which hands the index
 * to the modulator's processor; a script's value enters at setComponentValue and goes round the
 * same way if it changes the selection. Refills are silent, so that only a real choice reaches the
 * modulator.
 */
#include "components/NuvraCombo.h"

#include "components/NuvraDrawingHelpers.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraFontManager.h"

namespace
{
// Notifying is synchronous: comboBoxChanged has run, and the modulator has its value, before the
// caller's next line.
juce::NotificationType notice(bool dontNotify)
{
    return dontNotify ? juce::dontSendNotification : juce::sendNotificationSync;
}
} // namespace

// The base constructor listens to the tree already, so the property writes below run this class's
// handler. The inner combo and its look therefore have to be set up before the first of them.
NuvraCombo::NuvraCombo(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    combo.setEditableText(false);
    combo.setJustificationType(juce::Justification::centred);
    combo.setTextWhenNothingSelected("(no selection)");
    combo.setTextWhenNoChoicesAvailable("(no choices)");
    combo.addListener(this);
    combo.setLookAndFeel(&look);
    attachInnerComponent(combo);

    // In edit mode the press that selects the control leaves its list shut, or the list would take the keys that
    // follow (Delete, the arrows) from the canvas. A press on the selected control opens it, as before.
    combo.pressOnlySelects = [this]
    {
        auto& panel = owner.getOwnerPanel();
        auto* editor = panel.getEditor(false);
        // False sends the press on to the framework as usual: with no editor, outside edit mode,
        // or when this control is selected already.
        return editor != nullptr && panel.getEditMode() && !editor->getSelection().isSelected(this);
    };

    setProperty(Ids::uiComboButtonWidthOverride, false);
    setProperty(Ids::uiComboButtonWidth, 16);
    setProperty(Ids::uiComboDynamicContent, 0);
    // -1 stands for no choice; the property handler ignores it here and in uiComboSelectedIndex,
    // so these defaults select and send nothing.
    setProperty(Ids::uiComboSelectedId, -1);
    setProperty(Ids::uiComboSelectedIndex, -1);
    setProperty(Ids::uiComboContent, "");
    setProperty(Ids::uiButtonLookAndFeel, "Default");
    setProperty(Ids::uiButtonLookAndFeelIsCustom, false);

    const auto* editor = owner.getOwnerPanel().getEditor(true);
    // Without an editor the name is empty, which writeColours takes for a panel look that is not
    // one of the legacy three.
    writeColours(editor != nullptr ? editor->getProperty(Ids::uiPanelLookAndFeel).toString() : juce::String());

    const auto buttonColour = findDefaultColour(juce::TextButton::buttonColourId);
    setProperty(Ids::uiComboButtonGradient, true);
    setProperty(Ids::uiComboButtonGradientColour1, colourToText(buttonColour));
    setProperty(Ids::uiComboButtonGradientColour2, colourToText(buttonColour.darker(0.2f)));
    // Written again at the end because the colour, font and button width writes above each turned
    // it on through the property handler. Any default of that kind added later has to come before
    // this line.
    setProperty(Ids::uiButtonLookAndFeelIsCustom, false);
}

void NuvraCombo::InnerCombo::mouseDown(const juce::MouseEvent& event)
{
    // Decided once per press and kept, so that the drag and the release of the same gesture are
    // treated like the press. A popup-menu click is never held back.
    selectingPress = !event.mods.isPopupMenu() && pressOnlySelects != nullptr && pressOnlySelects();
    if (!selectingPress)
        juce::ComboBox::mouseDown(event);
}

void NuvraCombo::InnerCombo::mouseDrag(const juce::MouseEvent& event)
{
    // The framework's own drag handling can open the list, so holding back the press alone would
    // not keep it shut.
    if (!selectingPress)
        juce::ComboBox::mouseDrag(event);
}

void NuvraCombo::InnerCombo::mouseUp(const juce::MouseEvent& event)
{
    // The flag is cleared as it is read, which ends the held-back gesture with this release.
    if (!std::exchange(selectingPress, false))
        juce::ComboBox::mouseUp(event);
}

NuvraCombo::~NuvraCombo()
{
    // Listening stops first, so that no property change during the teardown reaches a
    // half-dismantled control. The combo also lets go of the look here, as the framework expects
    // no component to use a look that is being destroyed.
    componentTree.removeListener(this);
    combo.removeListener(this);
    combo.setLookAndFeel(nullptr);
    removeChildComponent(&combo);
    ownLook.release(*this);
}

void NuvraCombo::writeColours(const juce::String& panelLook)
{
    const bool legacy = panelLook == "V3" || panelLook == "V2" || panelLook == "V1";
    // The darkening applies only to colours that are looked up; the fixed legacy texts are written
    // as they stand.
    const auto look = [this, legacy](const char* fixed, int id, float darker = 0.0f)
    { return legacy ? juce::String(fixed) : colourToText(findDefaultColour(id).darker(darker)); };

    setProperty(Ids::uiComboArrowColour, look("0xff0000ff", juce::ComboBox::arrowColourId));
    setProperty(Ids::uiComboOutlineColour, look("0xff0000ff", juce::ComboBox::outlineColourId, 0.5f));
    setProperty(Ids::uiComboTextJustification, "centred");
    setProperty(Ids::uiComboFont, getFontManager().fontToString(juce::Font(14.0f)));
    setProperty(Ids::uiComboTextColour, look("0xff000000", juce::ComboBox::textColourId));
    setProperty(Ids::uiComboMenuFont, getFontManager().fontToString(juce::Font(16.0f)));
    setProperty(Ids::uiComboMenuFontColour, look("0xff000000", juce::ComboBox::textColourId));
    setProperty(Ids::uiComboButtonColour, look("0xff0000ff", juce::ComboBox::buttonColourId));
    setProperty(Ids::uiComboBgColour, look("0xffffffff", juce::ComboBox::backgroundColourId));
    setProperty(Ids::uiComboMenuBackgroundColour, look("0xfff0f0f0", juce::ComboBox::backgroundColourId));
    setProperty(Ids::uiComboMenuHighlightColour,
                legacy ? juce::Colours::lightblue.toString() : look("", juce::TextEditor::highlightColourId));
    setProperty(Ids::uiComboMenuFontHighlightedColour, look("0xff232323", juce::TextEditor::highlightedTextColourId));
    setProperty(Ids::uiComboMenuBackgroundRibbed, legacy);

    // The starting size goes with the look, 88 by 32 or 120 by 40; the position is kept.
    if (legacy)
        setBounds(getX(), getY(), 88, 32);
    else
        setBounds(getX(), getY(), 120, 40);
}

// Uses findColour, the colours in force for this control now. writeColours goes through
// findDefaultColour instead, because it runs in the constructor, when the control has no parent to
// take a look from.
void NuvraCombo::copyLookColours()
{
    const auto look = [this](int id, float darker = 0.0f) { return colourToText(findColour(id).darker(darker)); };

    setProperty(Ids::componentLabelColour, look(juce::Label::textColourId));
    setProperty(Ids::uiComboArrowColour, look(juce::ComboBox::arrowColourId));
    setProperty(Ids::uiComboOutlineColour, look(juce::ComboBox::outlineColourId, 0.5f));
    setProperty(Ids::uiComboTextColour, look(juce::ComboBox::textColourId));
    setProperty(Ids::uiComboMenuFontColour, look(juce::ComboBox::textColourId));
    setProperty(Ids::uiComboButtonColour, look(juce::ComboBox::buttonColourId));
    setProperty(Ids::uiComboBgColour, look(juce::ComboBox::backgroundColourId));
    setProperty(Ids::uiComboMenuBackgroundColour, look(juce::ComboBox::backgroundColourId));
    setProperty(Ids::uiComboMenuHighlightColour, look(juce::TextEditor::highlightColourId));
    setProperty(Ids::uiComboMenuFontHighlightedColour, look(juce::TextEditor::highlightedTextColourId));
    setProperty(Ids::uiComboButtonGradientColour1, look(juce::TextButton::buttonColourId));
    setProperty(Ids::uiComboButtonGradientColour2, look(juce::TextButton::buttonColourId, 0.2f));
    setProperty(Ids::uiComboArrowColour, look(juce::ComboBox::arrowColourId));
}

void NuvraCombo::resized()
{
    // During a restore the properties arrive one at a time; restoreState calls this once more when
    // they are all in.
    if (isRestoring())
        return;

    combo.setBounds(getUsableRect());
    NuvraComponent::resized();
}

void NuvraCombo::setComponentValue(double newValue, bool sendChangeMessage)
{
    // A script's NaN counts as 0, so that what is selected and what is sent agree.
    if (std::isnan(newValue))
        newValue = 0.0;

    // Value 3 selects id 4, and value -1 gives id 0, which clears the selection.
    const int id = truncateTo<int>(newValue + 1.0);

    // A new selection notifies at once, and comboBoxChanged hands it on: sending here too would send it twice.
    if (sendChangeMessage && combo.getSelectedId() != id)
    {
        combo.setSelectedId(id, juce::sendNotificationSync);

        // With id 2 selected and value 3 asked for, the call above has run comboBoxChanged, which
        // sent 3 from a nested call. If the list has no id 4, getSelectedId gives 0 instead, and 3
        // is still to be sent below.
        if (combo.getSelectedId() == id)
            return;
    }

    combo.setSelectedId(id, juce::dontSendNotification);

    // The nested call from comboBoxChanged ends up here: it finds its id selected already, skips
    // the block above and sends once, which stops the round trip.
    if (sendChangeMessage)
        owner.getProcessor().setValue({truncateTo<int>(newValue), changedByGUI}, true, false);
}

void NuvraCombo::comboBoxChanged(juce::ComboBox* changed)
{
    // The entry's index is the item id less one; the framework's item index skips entries without a text.
    if (changed == &combo)
        setComponentValue(combo.getSelectedId() - 1, true);
}

void NuvraCombo::setSelectedId(int id, bool dontNotify)
{
    combo.setSelectedId(id, notice(dontNotify));
}

// This index counts the list's items, not the map's entries: with one textless entry ahead of it,
// map entry 3 is item 2.
void NuvraCombo::setSelectedItemIndex(int index, bool dontNotify)
{
    combo.setSelectedItemIndex(index, notice(dontNotify));
}

// A text that matches an item selects that item. Any other text is shown with nothing selected,
// and the value is then -1.
void NuvraCombo::setText(const juce::String& text, bool dontNotify)
{
    combo.setText(text, notice(dontNotify));
}

void NuvraCombo::fillContent()
{
    // Run-time content has precedence: while it is on, a change of uiComboContent leaves the list
    // alone.
    if ((int) getProperty(Ids::uiComboDynamicContent) > 0)
        return;

    valueMap.copyFrom(owner.getProcessor().setValueMap(getProperty(Ids::uiComboContent).toString()));

    // Refilled without a notice, which would hand the modulator an index the user never chose; the entry
    // selected before stays selected when the new content has it.
    const int selected = combo.getSelectedId();
    combo.clear(juce::dontSendNotification);
    valueMap.fillCombo(combo, true);
    // With id 3 selected and only two entries in the new content, the look-up gives -1 and the
    // list stays without a selection.
    if (selected != 0 && combo.indexOfItemId(selected) >= 0)
        combo.setSelectedId(selected, juce::dontSendNotification);
}

void NuvraCombo::fillDynamicContent(int kind)
{
    // Remembered by text, not by id: a modulator that moves from index 2 to 3 is found again under
    // its new id 4.
    const auto shown = combo.getText();

    if (kind == 1)
    {
        auto& panel = owner.getOwnerPanel();
        for (int i = 0; i < panel.getNumModulators(); ++i)
            valueMap.setPair(i, i, panel.getModulatorByIndex(i)->getName());
    }
    else if (kind == 2)
    {
        juce::Array<juce::File> roots;
        juce::File::findFileSystemRoots(roots);
        for (int i = 0; i < roots.size(); ++i)
            valueMap.setPair(i, i, roots[i].getFullPathName());
    }
    else
    {
        // Kind 0 returns to the fixed content. With 3 or more in the property, fillContent stops
        // at its first test and the list stays as it is.
        fillContent();
        return;
    }

    owner.getProcessor().setValueMap(valueMap);
    combo.clear(juce::dontSendNotification); // nothing goes out for a refresh
    valueMap.fillCombo(combo, true);
    // If the remembered name is gone from the list, its text still shows, but nothing is selected.
    combo.setText(shown, juce::dontSendNotification);
}

void NuvraCombo::panelEditModeChanged(bool isInEditMode)
{
    const auto* editor = owner.getOwnerPanel().getEditor(false);
    const bool disables = editor != nullptr && (bool) editor->getProperty(Ids::uiPanelDisabledOnEdit);

    if (disables)
        combo.setEnabled(!isInEditMode);

    // Modulators may have been added or renamed while editing, so run-time lists are read afresh
    // on the way out.
    if (!isInEditMode && (int) getProperty(Ids::uiComboDynamicContent) > 0)
        fillDynamicContent((int) getProperty(Ids::uiComboDynamicContent));

    resized();
}

void NuvraCombo::customLookAndFeelChanged(juce::LookAndFeel* newLookAndFeel)
{
    // Null means back to the control's own look, not to the framework's default.
    auto* wanted = newLookAndFeel != nullptr ? newLookAndFeel : &look;

    if (&combo.getLookAndFeel() != wanted)
        combo.setLookAndFeel(wanted);
}

// The framework ignores a look that is set twice, hence the detour over null.
void NuvraCombo::relayOut()
{
    // Off the look and back on, so that the framework places the text again with the new values.
    combo.setLookAndFeel(nullptr);
    combo.setLookAndFeel(&look);
}

void NuvraCombo::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    static const std::pair<const juce::Identifier*, int> comboColours[] = {
        {&Ids::uiComboBgColour, juce::ComboBox::backgroundColourId},
        {&Ids::uiComboButtonColour, juce::ComboBox::buttonColourId},
        {&Ids::uiComboTextColour, juce::ComboBox::textColourId},
        {&Ids::uiComboOutlineColour, juce::ComboBox::outlineColourId},
        {&Ids::uiComboArrowColour, juce::ComboBox::arrowColourId},
    };
    const auto colourId = [&]
    {
        for (const auto& [name, id] : comboColours)
            if (*name == property)
                return id;
        // 0 marks a property that is none of the five list colours.
        return 0;
    }();

    if (property == Ids::uiComboContent)
    {
        fillContent();
    }
    else if (property == Ids::uiButtonLookAndFeel)
    {
        ownLook.lookPropertyChanged(*this, property, Ids::uiButtonLookAndFeelIsCustom, [this] { copyLookColours(); });
    }
    else if (colourId != 0)
    {
        combo.setColour(colourId, getColourProperty(property));
        setProperty(Ids::uiButtonLookAndFeelIsCustom, true);
    }
    else if (property == Ids::uiComboTextJustification)
    {
        combo.setJustificationType(justificationFromString(getProperty(property)));
    }
    else if (property == Ids::uiComboFont || property == Ids::uiComboMenuBackgroundColour ||
             property == Ids::uiComboMenuFont || property == Ids::uiComboMenuFontHighlightedColour ||
             property == Ids::uiComboMenuFontColour || property == Ids::uiComboMenuHighlightColour ||
             property == Ids::uiComboButtonWidthOverride || property == Ids::uiComboButtonWidth)
    {
        relayOut();
        setProperty(Ids::uiButtonLookAndFeelIsCustom, true);
    }
    else if (property == Ids::uiComboDynamicContent)
    {
        fillDynamicContent((int) getProperty(property));
    }
    else if (property == Ids::uiComboSelectedId)
    {
        // Notifies, so a script's write to this property reaches the modulator just as a user's
        // choice does.
        if ((int) getProperty(property) != -1)
            combo.setSelectedId((int) getProperty(property), juce::sendNotificationSync);
    }
    else if (property == Ids::uiComboSelectedIndex)
    {
        if ((int) getProperty(property) != -1)
            combo.setSelectedItemIndex((int) getProperty(property), juce::sendNotificationSync);
    }
    else
    {
        NuvraComponent::valueTreePropertyChanged(tree, property);
    }

    if (!isRestoring())
        resized();
}
