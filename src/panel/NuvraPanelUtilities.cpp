/*
 * Mirrors the editor's selection as XML text in a read-only code view. A change of selection, or
 * the page becoming visible, leads to update(), which picks a tree, turns it into text and
 * replaces the whole document. The page listens to the selection from construction to destruction,
 * so the panel editor must outlive it.
 */
#include "panel/NuvraPanelUtilities.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"

namespace
{
/** A single modulator's text beyond this is not shown: the previous one stays. */
constexpr int longestModulatorText = 8192;
} // namespace

NuvraPanelUtilities::NuvraPanelUtilities(NuvraPanelEditor& panelEditor) : owner(panelEditor)
{
    preview = std::make_unique<juce::CodeEditorComponent>(document, &tokeniser);
    addAndMakeVisible(*preview);
    preview->setName("xmlPreview");
    preview->setScrollbarThickness(owner.getPanel().getManager().getProperty(Ids::nuvraScrollbarThickness));
    preview->setColour(juce::CodeEditorComponent::backgroundColourId, juce::Colour(0xffffffff));
    preview->setColour(juce::CodeEditorComponent::highlightColourId, juce::Colour(0xffd3d3d3));
    preview->setColour(juce::CodeEditorComponent::lineNumberBackgroundId, juce::Colour(0xffd3d3d3));

    // Typed text would suggest that it is applied.
    preview->setReadOnly(true);

    owner.getSelection().addChangeListener(this);
    // Comes after the preview is made, because setSize() calls resized() at once and that uses the
    // preview.
    setSize(216, 340);
}

NuvraPanelUtilities::~NuvraPanelUtilities()
{
    owner.getSelection().removeChangeListener(this);
    preview.reset();
}

void NuvraPanelUtilities::update()
{
    auto& selection = owner.getSelection();
    const int selected = selection.getNumSelected();
    const bool editorVisible = owner.isVisible();

    juce::ValueTree source;
    // Several selected components show the panel's tree even while the editor is hidden. With none
    // or one selected, a hidden editor leaves the source invalid, and the text shown before stays.
    if ((editorVisible && selected == 0) || selected > 1)
        source = owner.getPanel().getObjectTree();
    else if (editorVisible && selected == 1)
        source = selection.getSelectedItem(0)->getOwner().getObjectTree();

    if (!source.isValid())
        return;

    // With the UTF-8 declaration, lines wrapped at 60.
    const auto text = source.createXml()->toString();
    // The limit holds for a single modulator only: 8192 characters are still shown, 8193 are not,
    // while a panel's tree is shown at any length.
    if (selected == 1 && text.length() > longestModulatorText)
        return;

    document.replaceAllContent(text);
}

void NuvraPanelUtilities::visibilityChanged()
{
    if (isVisible())
        update();
}

void NuvraPanelUtilities::resized()
{
    preview->setBounds(getLocalBounds());
}

void NuvraPanelUtilities::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // Clearing the selection keeps the last text; the panel's tree then appears at the next
    // update() from elsewhere, such as when the page is shown again.
    if (isVisible() && owner.getSelection().getNumSelected() > 0)
        update();
}
