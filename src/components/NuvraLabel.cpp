/*
 * Shows text in a child label that can open an editor with limits on length and characters.
 * Settings arrive as properties: the base class takes the shared ones, and
 * valueTreePropertyChanged() passes the others to the label or repaints the control. The outline
 * involves both parts, since paint() draws it while the label's border keeps the text clear of it.
 * Values travel outwards only, from setComponentValue() to the modulator.
 */
#include "components/NuvraLabel.h"

#include "components/NuvraDrawingHelpers.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "plugin/NuvraFontManager.h"

NuvraLabelInternal::NuvraLabelInternal(NuvraLabel& labelOwner, const juce::String& name, const juce::String& text)
    : juce::Label(name, text), owner(labelOwner)
{
}

// The label calls this when editing starts and takes ownership of the result. The limits are read
// at that moment, so a changed property applies from the next edit on.
juce::TextEditor* NuvraLabelInternal::createEditorComponent()
{
    auto* editor = new juce::TextEditor(getName());
    editor->setFont(getFont());
    // The final true makes the editor own the filter and delete it. For JUCE a maximum length of 0
    // means no limit.
    editor->setInputFilter(
        new juce::TextEditor::LengthAndCharacterRestriction((int) owner.getProperty(Ids::uiLabelInputMaxLength),
                                                            owner.getProperty(Ids::uiLabelInputAllowedChars)),
        true);

    // A new editor knows nothing of the label's colours. Without this copy, those set on the label
    // for its editor, such as the transparent background, would have no effect.
    for (const int id :
         std::initializer_list<int>{juce::TextEditor::backgroundColourId, juce::TextEditor::textColourId,
                                    juce::TextEditor::highlightColourId, juce::TextEditor::highlightedTextColourId,
                                    juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                                    juce::TextEditor::shadowColourId, (int) juce::CaretComponent::caretColourId})
        editor->setColour(id, findColour(id));

    return editor;
}

// The base class is constructed before the label member, so it receives a reference that it must
// not use until the label exists.
NuvraLabel::NuvraLabel(NuvraModulator& modulator)
    : NuvraTextDisplay(modulator, label), label(*this, "nuvraLabel", "label text")
{
    attachInnerComponent(label);
    label.setFont(juce::Font(15.0f));
    label.setJustificationType(juce::Justification::centredLeft);
    label.setEditable(false, false, false);
    label.setColour(juce::TextEditor::textColourId, findDefaultColour(juce::Label::textColourId));
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);

    owner.setProperty(Ids::modulatorIsStatic, true);
    owner.setProperty(Ids::modulatorVstExported, false);

    // Colours are stored as text, so those of the current look are converted before they become
    // defaults.
    const auto look = [this](int id) { return colourToText(findDefaultColour(id)); };
    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiLabelBgColour, look(juce::Label::backgroundColourId)},
        {Ids::uiLabelTextColour, look(juce::Label::textColourId)},
        {Ids::uiLabelOutline, 0},
        {Ids::uiLabelOutlineColour, look(juce::Label::outlineColourId)},
        {Ids::uiLabelJustification, "centred"},
        {Ids::uiLabelFitFont, false},
        {Ids::uiLabelFont, getFontManager().fontToString(juce::Font(14.0f))},
        {Ids::uiLabelText, "Label text"},
        {Ids::uiLabelDisplaysAllValues, false},
        {Ids::uiLabelDisplayFormat, "%n(%N) = %v(%h)"},
        {Ids::uiLabelInputHighlightTextColour, look(juce::Label::textWhenEditingColourId)},
        {Ids::uiLabelInputHighlightColour, look(juce::Label::backgroundWhenEditingColourId)},
    };
    writeDefaults(defaults);
    writeEditingDefaults();

    label.addListener(this);
    setSize(88, 24);
}

NuvraLabel::~NuvraLabel()
{
    componentTree.removeListener(this);
    label.removeListener(this);
    removeChildComponent(&label);
}

void NuvraLabel::setComponentValue(double newValue, bool sendChangeMessage)
{
    // Passes the number on and leaves the displayed text alone; without the flag the call does
    // nothing.
    if (sendChangeMessage)
        owner.getProcessor().setValue({truncateTo<int>(newValue), changedByGUI}, true, false);
}

void NuvraLabel::customLookAndFeelChanged(juce::LookAndFeel* newLookAndFeel)
{
    // getLookAndFeel() also reports an inherited look, so one that already applies is not set
    // again. A null pointer never matches, so it gets through and returns the label to the
    // inherited look.
    if (&label.getLookAndFeel() != newLookAndFeel)
        label.setLookAndFeel(newLookAndFeel);
}

void NuvraLabel::paint(juce::Graphics& g)
{
    const int c = (int) getProperty(Ids::uiLabelOutline);

    // The background is filled just where the outline leaves room. At 88 x 24, a thickness of 2
    // leaves 84 x 20, while 12 uses up the whole height and the fill is skipped.
    if (2 * c < getWidth() && 2 * c < getHeight())
    {
        g.setColour(getColourProperty(Ids::uiLabelBgColour));
        g.fillRect(c, c, getWidth() - 2 * c, getHeight() - 2 * c);
    }

    g.setColour(getColourProperty(Ids::uiLabelOutlineColour));
    g.drawRect(0, 0, getWidth(), getHeight(), c);
}

void NuvraLabel::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree || handleSharedProperty(property))
        return;

    if (property == Ids::uiLabelBgColour)
    {
        label.setColour(juce::Label::backgroundColourId, getColourProperty(property));
    }
    else if (property == Ids::uiLabelOutline)
    {
        const int thickness = (int) getProperty(property);
        const auto border = label.getBorderSize();

        // The label's border follows the outline's thickness on all four sides, and is set again
        // only if one of them differs.
        if (border.getLeft() != thickness || border.getRight() != thickness || border.getTop() != thickness ||
            border.getBottom() != thickness)
        {
            label.setBorderSize(juce::BorderSize<int>(thickness));
            label.repaint();
        }

        // Needed even when the border already fits, because paint() draws the outline from the
        // property.
        repaint();
    }
    else if (property == Ids::uiLabelOutlineColour)
    {
        label.setColour(juce::Label::outlineColourId, getColourProperty(property));
        repaint();
    }
    else if (property == Ids::uiLabelFitFont || property == Ids::uiLabelFont)
    {
        // Fitting and font share this branch, so a change to either one applies both from their
        // stored properties.
        label.getProperties().set("fh", getProperty(Ids::uiLabelFitFont));
        label.setFont(getFontManager().stringToFont(getProperty(Ids::uiLabelFont).toString()));
    }
    else
    {
        NuvraComponent::valueTreePropertyChanged(tree, property);
    }

    // Layout is skipped while properties are being restored, which saves a pass for each of them.
    if (!isRestoring())
        resized();
}
