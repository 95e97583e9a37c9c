/*
 * Loads a saved state into a processor of its own, creates that processor's editor and answers
 * with places in the editor's coordinates, to which the tests add the window's screen position.
 * Selecting and filtering can change what the pane shows, so both end by delivering messages, and
 * places are to be asked for after them. Rows are looked up afresh on each call, by property name.
 */
#include "host/Twin.h"

#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/HostStateChunk.h"
#include "plugin/NuvraManager.h"
#include "property_editor/NuvraPanelFindProperty.h"
#include "property_editor/NuvraPropertyComponent.h"
#include "support/TestSupport.h"

#include <stdexcept>

Twin::Twin(const juce::ValueTree& state)
{
    const auto chunk = writeStateChunk(*state.createXml());
    processor.setStateInformation(chunk.getData(), (int) chunk.getSize());
    editor.reset(processor.createEditor());
    deliverMessages();
}

Twin::~Twin()
{
    // The processor must let go of its editor before the editor is destroyed; JUCE asserts this in
    // the editor's destructor.
    processor.editorBeingDeleted(editor.get());
    editor.reset();
}

NuvraPanel& Twin::panel()
{
    return *processor.getManager().getActivePanel();
}

NuvraPanelProperties& Twin::pane()
{
    return *panel().getEditor()->getPropertyPane();
}

void Twin::select(std::initializer_list<int> knobs)
{
    auto& selection = panel().getEditor()->getSelection();
    selection.deselectAll();
    for (const int index : knobs)
        selection.addToSelection(panel().getModulatorByIndex(index)->getComponent());
    deliverMessages();
}

void Twin::filter(const juce::String& text)
{
    auto& box = pane().getFilterBox();
    box.getTextBox().setText(text);
    // Setting the text presses no key, so the Return handler is called directly.
    box.textEditorReturnKeyPressed(box.getTextBox());
    deliverMessages();
}

juce::Point<int> Twin::centreOf(juce::Component& component)
{
    return editor->getLocalArea(&component, component.getLocalBounds()).getCentre();
}

juce::Component& Twin::row(const juce::String& property)
{
    if (auto* found = findChild<NuvraPropertyComponent>(pane(), [&](NuvraPropertyComponent& each)
                                                        { return each.getName() == property; }))
        return *found;
    throw std::runtime_error("no row " + property.toStdString());
}

juce::Rectangle<int> Twin::areaOf(const juce::String& property)
{
    auto& shown = row(property);
    return editor->getLocalArea(&shown, shown.getLocalBounds());
}

juce::Point<int> Twin::editorOf(const juce::String& property)
{
    const auto area = areaOf(property);
    // Three quarters along the row: one from x 100 to 300 gives 250.
    return {area.getRight() - area.getWidth() / 4, area.getCentreY()};
}
