/*
 * Shows a value map as a scrolling JUCE list and ties the selected row to the modulator's value.
 * The object is also the list's model, so the list asks it for rows and reports clicks, keys and
 * selection changes back to it. A new selection goes through selectedRowsChanged to
 * setComponentValue, which passes the row to the processor; clicks and keys go through callWithRow
 * to the panel's Lua methods. Look, content and method bindings come from the property tree by way
 * of valueTreePropertyChanged.
 */
#include "components/NuvraListBox.h"

#include "components/NuvraDrawingHelpers.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "plugin/NuvraFontManager.h"

NuvraListBox::NuvraListBox(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    attachInnerComponent(list);

    const auto found = [this](int colourId) { return colourToText(findDefaultColour(colourId)); };
    const auto font = getFontManager().fontToString(juce::Font(14.0f));

    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiListBoxContent, ""},
        {Ids::uiListBoxRowHeight, 16},
        {Ids::uiListBoxJustification, "centred"},
        {Ids::uiListBoxTextColour, colourToText(findDefaultColour(juce::Label::textColourId).withAlpha(0.8f))},
        {Ids::uiListBoxFont, font},
        {Ids::uiListBoxHighlightFont, font},
        {Ids::uiListBoxBackgroundColour,
         colourToText(findDefaultColour(juce::TextButton::buttonColourId).withAlpha(0.0f))},
        {Ids::uiListBoxHighlightBgColour, found(juce::TextEditor::highlightColourId)},
        {Ids::uiListBoxHighlightFgColour, found(juce::TextEditor::highlightedTextColourId)},
        {Ids::uiListBoxOutline, 0},
        {Ids::uiListBoxOutlineColour, found(juce::TextEditor::outlineColourId)},
        {Ids::uiListBoxVScrollBgColour, found(juce::ScrollBar::backgroundColourId)},
        {Ids::uiListBoxVScrollThumbColour, found(juce::ScrollBar::thumbColourId)},
        {Ids::uiListBoxVScrollTrackColour, found(juce::ScrollBar::trackColourId)},
        {Ids::uiListBoxHScrollBgColour, found(juce::ScrollBar::backgroundColourId)},
        {Ids::uiListBoxHScrollThumbColour, found(juce::ScrollBar::thumbColourId)},
        {Ids::uiListBoxHScrollTrackColour, found(juce::ScrollBar::trackColourId)},
        {Ids::uiListBoxMultipleSelection, false},
        {Ids::uiListBoxItemClicked, noneChoice},
        {Ids::uiListBoxItemDoubleClicked, noneChoice},
        {Ids::uiListBoxItemDeleteKeyPressed, noneChoice},
        {Ids::uiListBoxItemReturnKeyPressed, noneChoice},
    };

    writeDefaults(defaults);

    setSize(128, 256);
}

NuvraListBox::~NuvraListBox()
{
    // The list's model is this object, so the link is cut before the members go; a property change
    // must not reach a half-destroyed control either.
    componentTree.removeListener(this);
    list.setModel(nullptr);
}

void NuvraListBox::resized()
{
    NuvraComponent::resized();
    list.setBounds(getUsableRect());
}

void NuvraListBox::setComponentValue(double newValue, bool sendChangeMessage)
{
    const int row = truncateTo<int>(newValue);

    // An index outside the map, such as 5 in a list of 5 rows, clears the selection. In
    // single-selection mode selectRow makes the list call selectedRowsChanged, which calls this
    // method again; the row is selected by then, so the inner selectRow changes nothing and the
    // recursion ends.
    if (row < 0 || row >= getNumRows())
        list.deselectAllRows();
    else
        list.selectRow(row, false, true);

    if (sendChangeMessage)
        owner.getProcessor().setValue({row, changedByGUI}, false, false);
}

double NuvraListBox::getComponentValue()
{
    return list.getNumSelectedRows() > 0 ? list.getSelectedRow(0) : -1;
}

// Gives the mapped value of the first selected row, not its index. With no selection the result is
// 0, whereas getComponentValue gives -1, so 0 here does not prove that a row is selected.
int NuvraListBox::getComponentMidiValue()
{
    return list.getNumSelectedRows() > 0 ? valueMap.getMappedValue(list.getSelectedRow(0)) : 0;
}

juce::String NuvraListBox::getComponentText()
{
    return list.getNumSelectedRows() > 0 ? valueMap.getTextForIndex(list.getSelectedRow(0)) : juce::String();
}

juce::String NuvraListBox::getTextForValue(double value)
{
    return valueMap.getTextForIndex(truncateTo<int>(value));
}

void NuvraListBox::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // The highlight is filled before the text colour is set, since both use the graphics context's
    // one current colour. An unselected row fills nothing, so the list's own background shows
    // through.
    if (rowIsSelected)
    {
        g.setFont(getFontManager().stringToFont(getProperty(Ids::uiListBoxHighlightFont)));
        g.setColour(getColourProperty(Ids::uiListBoxHighlightBgColour));
        g.fillRect(0, 0, width, height);
        g.setColour(getColourProperty(Ids::uiListBoxHighlightFgColour));
    }
    else
    {
        g.setFont(getFontManager().stringToFont(getProperty(Ids::uiListBoxFont)));
        g.setColour(getColourProperty(Ids::uiListBoxTextColour));
    }

    g.drawText(valueMap.getTextForIndex(row), 0, 0, width, height,
               justificationFromString(getProperty(Ids::uiListBoxJustification)), true);
}

void NuvraListBox::callWithRow(const NuvraLuaMethodSlot& method, int row)
{
    if (isCallable(method))
        getMethodManager()->call(method, &owner, row);
}

void NuvraListBox::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    callWithRow(itemClicked, row);
}

void NuvraListBox::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    callWithRow(itemDoubleClicked, row);
}

// JUCE calls this for Backspace as well as for Delete.
void NuvraListBox::deleteKeyPressed(int lastRowSelected)
{
    callWithRow(deleteKey, lastRowSelected);
}

void NuvraListBox::returnKeyPressed(int lastRowSelected)
{
    callWithRow(returnKey, lastRowSelected);
}

void NuvraListBox::selectedRowsChanged(int lastRowSelected)
{
    // With multiple selection on, a changed selection leaves the modulator's value alone. The test
    // for 0 or more drops the -1 that the list reports when its selection is cleared.
    if (!(bool) getProperty(Ids::uiListBoxMultipleSelection) && lastRowSelected >= 0)
        setComponentValue(lastRowSelected, true);
}

void NuvraListBox::applyScrollBarColours()
{
    const std::pair<juce::ScrollBar*, const juce::Identifier*> bars[] = {
        {&list.getViewport()->getVerticalScrollBar(), &Ids::uiListBoxVScrollBgColour},
        {&list.getViewport()->getHorizontalScrollBar(), &Ids::uiListBoxHScrollBgColour}};

    for (const auto& [bar, first] : bars)
    {
        // The address tells the bars apart: it matches for the first entry, which then takes the
        // VScroll thumb and track colours, and differs for the second, which takes the HScroll
        // ones.
        const bool vertical = first == &Ids::uiListBoxVScrollBgColour;
        bar->setColour(juce::ScrollBar::backgroundColourId, getColourProperty(*first));
        bar->setColour(juce::ScrollBar::thumbColourId, getColourProperty(vertical ? Ids::uiListBoxVScrollThumbColour
                                                                                  : Ids::uiListBoxHScrollThumbColour));
        bar->setColour(juce::ScrollBar::trackColourId, getColourProperty(vertical ? Ids::uiListBoxVScrollTrackColour
                                                                                  : Ids::uiListBoxHScrollTrackColour));
    }
}

void NuvraListBox::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    const std::pair<const juce::Identifier*, NuvraLuaMethodSlot*> methods[] = {
        {&Ids::uiListBoxItemClicked, &itemClicked},
        {&Ids::uiListBoxItemDoubleClicked, &itemDoubleClicked},
        {&Ids::uiListBoxItemDeleteKeyPressed, &deleteKey},
        {&Ids::uiListBoxItemReturnKeyPressed, &returnKey}};

    for (const auto& [methodProperty, slot] : methods)
        if (property == *methodProperty)
        {
            // An empty text leaves the binding alone.
            if (getProperty(property).toString().isEmpty())
                return;

            bindMethod(*slot, getProperty(property));
            // Ends the loop but not the method: the property matches no test in the chain below
            // and so reaches the base class too.
            break;
        }

    // The processor gets the new map text first and the list copies what it returns, so both work
    // from the same entries. A row height of 0 or less becomes 1. Fonts and justification have no
    // branch, because paintListBoxItem reads them anew while painting.
    if (property == Ids::uiListBoxContent)
        valueMap.copyFrom(owner.getProcessor().setValueMap(getProperty(property).toString()));
    else if (property == Ids::uiListBoxBackgroundColour)
        list.setColour(juce::ListBox::backgroundColourId, getColourProperty(property));
    else if (property == Ids::uiListBoxOutline)
        list.setOutlineThickness(getProperty(property));
    else if (property == Ids::uiListBoxOutlineColour)
        list.setColour(juce::ListBox::outlineColourId, getColourProperty(property));
    else if (property == Ids::uiListBoxRowHeight)
        list.setRowHeight(std::max(1, (int) getProperty(property)));
    else if (property.toString().startsWith("uiListBox") && property.toString().contains("Scroll"))
        applyScrollBarColours();
    else if (property == Ids::uiListBoxMultipleSelection)
        list.setMultipleSelectionEnabled(getProperty(property));
    else
        NuvraComponent::valueTreePropertyChanged(tree, property);

    resized();
    // The list keeps the row count it last read, so a changed map needs updateContent; the repaint
    // brings in fonts and colours that are read while painting.
    list.updateContent();
    list.repaint();
}
