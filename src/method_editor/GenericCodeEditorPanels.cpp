#include "method_editor/GenericCodeEditorComponent.h"

#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodEditor.h"

namespace
{
void paintPanel(juce::Component& panel, juce::Graphics& g)
{
    const auto area = panel.getLocalBounds().reduced(1).toFloat();
    g.setColour(juce::Colour(0x99000000));
    g.fillRoundedRectangle(area, 8.0f);
    g.setColour(juce::Colour(0xccffffff));
    g.drawRoundedRectangle(area, 8.0f, 1.0f);
}

void setUpBox(juce::TextEditor& box, juce::TextEditor::Listener& listener)
{
    box.setColour(juce::CaretComponent::caretColourId, juce::Colours::black);
    box.addListener(&listener);
}

void setUpLabel(juce::Label& label, juce::Component& box)
{
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.attachToComponent(&box, true);
}
} // namespace

GenericCodeEditorComponent::FindPanel::FindPanel()
{
    setUpBox(findBox, *this);
    setUpLabel(findLabel, findBox);
    addAndMakeVisible(findBox);

    matchCase.setColour(juce::ToggleButton::textColourId, juce::Colours::white);
    previousButton.setConnectedEdges(juce::Button::ConnectedOnRight);
    nextButton.setConnectedEdges(juce::Button::ConnectedOnLeft);

    for (juce::Button* button : {(juce::Button*) &matchCase, (juce::Button*) &previousButton,
                                 (juce::Button*) &nextButton, (juce::Button*) &goButton})
    {
        button->addListener(this);
        addAndMakeVisible(button);
    }

    scope.addItemList({"Current", "All Open", "All"}, 1);
    target.addItemList({"Editor", "Output", "Methods"}, 1);
    for (auto* combo : {&scope, &target})
    {
        combo->setEditableText(false);
        combo->setJustificationType(juce::Justification::centredLeft);
        combo->setSelectedItemIndex(0, juce::dontSendNotification);
        combo->addListener(this);
        addAndMakeVisible(combo);
    }
    // The code is the only target for now.
    target.setEnabled(false);

    setWantsKeyboardFocus(false);
    setFocusContainerType(FocusContainerType::focusContainer);
}

GenericCodeEditorComponent::FindPanel::~FindPanel()
{
    replaceBox.reset();
    replaceLabel.reset();
    replaceNextButton.reset();
    replaceAllButton.reset();
}

void GenericCodeEditorComponent::FindPanel::addReplaceControls()
{
    replaceBox = std::make_unique<juce::TextEditor>();
    setUpBox(*replaceBox, *this);

    replaceLabel = std::make_unique<juce::Label>(juce::String(), "Replace:");
    replaceLabel->setFont(13.0f);
    setUpLabel(*replaceLabel, *replaceBox);

    replaceNextButton = std::make_unique<juce::TextButton>(">", "Replace Next");
    replaceNextButton->setConnectedEdges(juce::Button::ConnectedOnRight);
    replaceAllButton = std::make_unique<juce::TextButton>("A", "Replace all in current");
    replaceAllButton->setConnectedEdges(juce::Button::ConnectedOnLeft);

    addAndMakeVisible(*replaceBox);
    for (auto* button : {replaceNextButton.get(), replaceAllButton.get()})
    {
        button->addListener(this);
        addAndMakeVisible(button);
    }

    resized();
}

GenericCodeEditorComponent* GenericCodeEditorComponent::FindPanel::findEditor()
{
    return findParentComponentOfClass<GenericCodeEditorComponent>();
}

void GenericCodeEditorComponent::FindPanel::findInScope()
{
    auto* editor = findEditor();
    if (editor == nullptr)
        return;

    switch (scope.getSelectedItemIndex())
    {
    case 0: editor->findNext(true, true); break;
    case 1: editor->findInOpenMethods(findBox.getText()); break;
    case 2: editor->findInAllMethods(findBox.getText()); break;
    default: break;
    }
}

void GenericCodeEditorComponent::FindPanel::textEditorTextChanged(juce::TextEditor&)
{
    if (auto* editor = findEditor())
    {
        editor->findNext(true, false);
        editor->getMethodEditor().findSearchText = findBox.getText();
    }
}

void GenericCodeEditorComponent::FindPanel::textEditorReturnKeyPressed(juce::TextEditor& box)
{
    auto* editor = findEditor();
    if (editor == nullptr)
        return;

    if (&box == &findBox)
        findInScope();
    else
        editor->replaceNext(findBox.getText(), box.getText(), matchCase.getToggleState());
}

void GenericCodeEditorComponent::FindPanel::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (auto* editor = findEditor())
    {
        // Deletes this panel; JUCE posts the escape key, so nothing of the panel runs after this.
        editor->hideFindPanel();
        editor->grabKeyboardFocus();
    }
}

void GenericCodeEditorComponent::FindPanel::buttonClicked(juce::Button* button)
{
    auto* editor = findEditor();
    if (editor == nullptr)
        return;

    const auto search = findBox.getText();
    const auto replacement = replaceBox != nullptr ? replaceBox->getText() : juce::String();

    if (button == &goButton)
        findInScope();
    else if (button == &previousButton)
        editor->findNext(false, false);
    else if (button == &nextButton)
        editor->findNext(true, true);
    else if (button == &matchCase)
        editor->getMethodEditor().findMatchCase = matchCase.getToggleState();
    else if (button == replaceNextButton.get())
        editor->replaceNext(search, replacement, matchCase.getToggleState());
    else if (button == replaceAllButton.get())
        editor->replaceAll(search, replacement, matchCase.getToggleState());
}

void GenericCodeEditorComponent::FindPanel::comboBoxChanged(juce::ComboBox* combo)
{
    if (auto* editor = findEditor(); editor != nullptr && combo == &scope)
        editor->getMethodEditor().findScopeText = scope.getText();
}

void GenericCodeEditorComponent::FindPanel::paint(juce::Graphics& g)
{
    paintPanel(*this, g);
}

void GenericCodeEditorComponent::FindPanel::resized()
{
    const int width = getWidth();
    findBox.setBounds(45, 5, width - 90, 24);
    goButton.setBounds(findBox.getRight() + 5, 6, 30, 24);

    int y = 35;
    if (replaceBox != nullptr)
    {
        replaceBox->setBounds(45, 35, width - 90, 24);
        replaceNextButton->setBounds(replaceBox->getRight(), 35, 20, 24);
        replaceAllButton->setBounds(replaceNextButton->getRight(), 35, 20, 24);
        y = 65;
    }

    matchCase.setBounds(0, y, 75, 22);
    target.setBounds(75, y, 70, 24);
    scope.setBounds(target.getRight() + 5, y, 70, 24);
    previousButton.setBounds(scope.getRight(), y, 15, 24);
    nextButton.setBounds(previousButton.getRight(), y, 15, 24);
}

GenericCodeEditorComponent::GoToPanel::GoToPanel()
{
    setUpBox(lineBox, *this);
    lineBox.setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(5, "1234567890"), true);
    setUpLabel(lineLabel, lineBox);
    addAndMakeVisible(lineBox);

    goButton.addListener(this);
    addAndMakeVisible(goButton);

    setWantsKeyboardFocus(false);
    setFocusContainerType(FocusContainerType::focusContainer);
}

void GenericCodeEditorComponent::GoToPanel::go()
{
    // Closes this panel.
    if (auto* editor = findParentComponentOfClass<GenericCodeEditorComponent>())
        editor->getOwner().goToLine(lineBox.getText().getIntValue(), false);
}

void GenericCodeEditorComponent::GoToPanel::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (auto* editor = findParentComponentOfClass<GenericCodeEditorComponent>())
    {
        editor->hideGoToPanel();
        editor->grabKeyboardFocus();
    }
}

void GenericCodeEditorComponent::GoToPanel::paint(juce::Graphics& g)
{
    paintPanel(*this, g);
}

void GenericCodeEditorComponent::GoToPanel::resized()
{
    lineBox.setBounds(45, 5, getWidth() - 90, 24);
    goButton.setBounds(lineBox.getRight() + 5, 6, 30, 24);
}
