/*
 * Keeps one SysEx formula in a bound value and offers several ways to change it: typing into the
 * label, pasting, or working in a separate dialog. Each way ends in an assignment to the value,
 * and refresh() carries the value back to the label without a notification, so a reload does not
 * count as an edit. The dialog reports its changes through a change listener, which has to be
 * detached before this row goes or another dialog takes over.
 */
#include "property_editor/NuvraSysExPropertyComponent.h"

#include "dialogs/NuvraSysExEditor.h"
#include "ids/NuvraIdentifiers.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "panel/NuvraPanel.h"
#include "property_editor/NuvraIconButton.h"

NuvraSysExPropertyComponent::NuvraSysExPropertyComponent(const juce::Value& boundValue, const juce::ValueTree& tree,
                                                         const juce::Identifier& name, NuvraPanel* ownerPanel)
    : NuvraPropertyChild(boundValue), propertyTree(tree), propertyName(name), owner(ownerPanel),
      copyButton(createIconButton("Copy", "copy", "Copy to clipboard")),
      pasteButton(createIconButton("Paste", "paste", "Paste from clipboard"))
{
    preview.setFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain));
    preview.setJustificationType(juce::Justification::centredLeft);
    // A single click starts the edit, and a loss of focus keeps the typed text instead of dropping
    // it.
    preview.setEditable(true, false, false);
    preview.setColour(juce::Label::backgroundColourId, findColour(juce::ComboBox::backgroundColourId));
    preview.setColour(juce::Label::outlineColourId, findColour(juce::ComboBox::outlineColourId));
    preview.setColour(juce::TextEditor::highlightColourId, findColour(juce::TextEditor::focusedOutlineColourId));
    preview.onTextChange = [this] { value = preview.getText(); };
    addAndMakeVisible(preview);

    editButton.setButtonText("Edit");
    editButton.onClick = [this] { openEditor(); };
    addAndMakeVisible(editButton);

    copyButton->onClick = [this] { copyToClipboard(); };
    addAndMakeVisible(*copyButton);
    pasteButton->onClick = [this] { pasteFromClipboard(); };
    addAndMakeVisible(*pasteButton);

    // The first size triggers resized(), so the children have to exist by now. At a width of 200
    // the label gets 200 - 108 = 92 pixels.
    setSize(200, 25);
}

NuvraSysExPropertyComponent::~NuvraSysExPropertyComponent()
{
    // The dialog may stay open after the row is gone.
    if (openedEditor != nullptr)
        openedEditor->removeChangeListener(this);
}

void NuvraSysExPropertyComponent::refresh()
{
    preview.setText(value.toString(), juce::dontSendNotification);
}

void NuvraSysExPropertyComponent::resized()
{
    editButton.setBounds(0, 0, 48, 24);
    copyButton->setBounds(52, 0, 24, 24);
    pasteButton->setBounds(80, 0, 24, 24);
    preview.setBounds(108, 0, getWidth() - 108, getHeight());
}

// A null owner gives an empty panel name, so the title then starts with "/".
juce::String NuvraSysExPropertyComponent::getEditorTitle() const
{
    const auto panelName = owner != nullptr ? owner->getPanelName() : juce::String();
    const auto parent = propertyTree.getParent();

    if (propertyTree.hasType(Ids::midi) && parent.hasType(Ids::modulator))
        return panelName + "/" + parent[Ids::name].toString() + "/" + propertyName.toString();

    return panelName + "/SysEx editor";
}

void NuvraSysExPropertyComponent::openEditor()
{
    // An earlier dialog may still be open. It stays on screen but no longer drives this row, which
    // follows the newest editor.
    if (openedEditor != nullptr)
        openedEditor->removeChangeListener(this);

    auto* editor = new NuvraSysExEditor(value, owner);
    editor->addChangeListener(this);
    // This pointer does not own the editor and turns null when the editor is deleted. Ownership
    // goes to the launch options below and from there to the window.
    openedEditor = editor;

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = getEditorTitle();
    options.dialogBackgroundColour = findColour(juce::TextEditor::backgroundColourId);
    options.content.setOwned(editor);
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;

    // Without a display no window takes the editor, so it is deleted here. That clears
    // openedEditor, and the assignment after the launch is skipped.
    if (juce::Desktop::getInstance().isHeadless())
        options.content.reset();
    else if (auto* window = options.launchAsync())
    {
        window->setAlwaysOnTop(true);
        NuvraDefaultLooks::giveLook(*window, this);
    }

    // The editor writes the formula in its own form at once: "F0:00;F7" becomes "F0 00 F7".
    if (openedEditor != nullptr)
        value = openedEditor->getSysExFormula();
    refresh();
}

void NuvraSysExPropertyComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (auto* editor = dynamic_cast<NuvraSysExEditor*>(source))
    {
        value = editor->getSysExFormula();
        refresh();
    }
}

void NuvraSysExPropertyComponent::copyToClipboard()
{
    juce::SystemClipboard::copyTextToClipboard(value.toString());
}

// Checks the characters, not their order: "F0 00 F7" passes, "F0,F7" fails at the comma and a line
// break fails too. An empty text passes, which is why the paste tests for it separately.
bool NuvraSysExPropertyComponent::isPastableFormula(const juce::String& text)
{
    return text.containsOnly("0123456789abcdefABCDEFxyXYlsLSMmkKrzi :;");
}

void NuvraSysExPropertyComponent::pasteFromClipboard()
{
    // An empty clipboard holds nothing to paste; it would wipe the formula.
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    if (text.isEmpty() || !isPastableFormula(text))
        return;

    value = text;
    refresh();
}
