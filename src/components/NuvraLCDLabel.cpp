/*
 * Shows text on a rounded panel, with the work split in two: paint() draws panel and outline, and
 * the child label draws the text over them. Properties that the base class does not handle itself
 * are applied in valueTreePropertyChanged(), where font and height meet in applyFont().
 */
#include "components/NuvraLCDLabel.h"

#include "midi/NuvraModulator.h"
#include "plugin/NuvraFontManager.h"

NuvraLCDLabel::NuvraLCDLabel(NuvraModulator& modulator) : NuvraTextDisplay(modulator, label)
{
    attachInnerComponent(label);
    label.setFont(juce::Font(16.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false, false, false);
    // The label lies over the panel that paint() draws, so an opaque background here would cover
    // it.
    label.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour(juce::Label::textColourId, findDefaultColour(juce::Label::textColourId));
    label.setColour(juce::TextEditor::textColourId, findDefaultColour(juce::TextEditor::textColourId));
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label.addListener(this);

    owner.setProperty(Ids::modulatorIsStatic, true);
    owner.setProperty(Ids::modulatorVstExported, false);

    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiLabelBgColour, "0xff000000"},
        {Ids::uiLabelTextColour, "0xff56c312"},
        {Ids::uiLabelOutline, 0},
        {Ids::uiLabelOutlineColour, "0x00000000"},
        {Ids::uiLabelJustification, "centred"},
        {Ids::uiLabelFitFont, false},
        {Ids::uiLCDLabelFont, 5},
        {Ids::uiLCDLabelFontHeight, 18},
        {Ids::uiLabelText, "Label text"},
        {Ids::uiLabelDisplaysAllValues, false},
        {Ids::uiLabelDisplayFormat, "%n(%N) = %v(%h)"},
        {Ids::uiLabelInputHighlightTextColour, "0xffffffff"},
        {Ids::uiLabelInputHighlightColour, "0xff0000ff"},
    };
    writeDefaults(defaults);
    writeEditingDefaults();

    setSize(96, 32);
}

NuvraLCDLabel::~NuvraLCDLabel()
{
    componentTree.removeListener(this);
    label.removeListener(this);
    removeChildComponent(&label);
}

void NuvraLCDLabel::paint(juce::Graphics& g)
{
    const int c = (int) getProperty(Ids::uiLabelOutline);

    // Below the name, as every control lays itself out: a dark panel under it would hide a dark name.
    const auto area = getUsableRect().toFloat();
    // The fill is drawn in by the outline's thickness on each side: an area 96 wide with an
    // outline of 2 gets a fill 92 wide.
    g.setColour(getColourProperty(Ids::uiLabelBgColour));
    g.fillRoundedRectangle(area.reduced((float) c), 7.0f);
    g.setColour(getColourProperty(Ids::uiLabelOutlineColour));
    g.drawRoundedRectangle(area, 7.0f, (float) c);
}

void NuvraLCDLabel::applyFont()
{
    // The height is kept between 0.1 and 10000, so a stored 0 becomes 0.1 and the font never has a
    // zero or negative height.
    label.setFont(NuvraFontManager::getBuiltInFont((int) getProperty(Ids::uiLCDLabelFont))
                      .withHeight(juce::jlimit(0.1f, 10000.0f, (float) getProperty(Ids::uiLCDLabelFontHeight))));
}

void NuvraLCDLabel::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // The tree is compared first, so a change in another tree never reaches the shared handler. A
    // property that the handler takes ends here, without the layout below.
    if (tree != componentTree || handleSharedProperty(property))
        return;

    if (property == Ids::uiLabelBgColour)
    {
        // The colour is read from the property at each paint, so nothing has to be passed to the
        // label.
        repaint();
    }
    else if (property == Ids::uiLabelFitFont)
    {
        label.getProperties().set("fh", getProperty(property));
        applyFont();
    }
    else if (property == Ids::uiLCDLabelFont || property == Ids::uiLCDLabelFontHeight)
    {
        applyFont();
    }
    else
    {
        NuvraComponent::valueTreePropertyChanged(tree, property);
    }

    if (!isRestoring())
        resized();
}
