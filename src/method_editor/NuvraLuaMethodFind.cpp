/*
 * Steps through the current editor's text from a stored position and builds replacing on top of
 * that: a replacement first lets the search select a hit, then swaps that range for the new text.
 * The position holds the index of the last hit, or -1 to begin at the top. Searching and replacing
 * share it, and it is not tied to a tab, so it carries over when another tab becomes current.
 * Searches over several methods go to the code editor's hit listing and reset the position.
 */
#include "method_editor/NuvraLuaMethodFind.h"

#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "method_editor/NuvraLuaMethodEditorTabs.h"

namespace
{
void setUpInput(juce::TextEditor& input)
{
    input.setMultiLine(true, true);
    // In a multi-line field return would insert a line break. With this off, the key reaches
    // textEditorReturnKeyPressed, which starts the search or the replacement.
    input.setReturnKeyStartsNewLine(false);
    input.setReadOnly(false);
    input.setScrollbarsShown(true);
    input.setCaretVisible(true);
    input.setPopupMenuEnabled(true);
    input.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xffffffff));
    input.setColour(juce::TextEditor::textColourId, juce::Colour(0xff000000));
    input.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    input.setColour(juce::TextEditor::shadowColourId, juce::Colour(0x00000000));
    input.setFont(juce::Font(16.0f));
}

std::unique_ptr<juce::TextButton> makeButton(const juce::String& text, juce::uint32 colour)
{
    auto button = std::make_unique<juce::TextButton>(text);
    button->setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    button->setColour(juce::TextButton::buttonColourId, juce::Colour(colour));
    button->setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    return button;
}

std::unique_ptr<juce::Label> makeLabel(const juce::String& text)
{
    auto label = std::make_unique<juce::Label>(juce::String(), text);
    label->setFont(juce::Font(16.0f, juce::Font::bold | juce::Font::italic));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setEditable(false, false, false);
    return label;
}
} // namespace

NuvraLuaMethodFind::NuvraLuaMethodFind(NuvraLuaMethodEditor& methodEditor) : owner(methodEditor)
{
    setName("Search and Replace");

    findInput = std::make_unique<juce::TextEditor>("Find");
    replaceInput = std::make_unique<juce::TextEditor>("Replace");
    for (auto* input : {findInput.get(), replaceInput.get()})
    {
        setUpInput(*input);
        input->addListener(this);
        addAndMakeVisible(*input);
    }

    findButton = makeButton("Find", 0xffbababa);
    replaceNextButton = makeButton("Next", 0xffcbf2aa);
    replaceAllButton = makeButton("All", 0xffa9cfff);
    findLabel = makeLabel("Find");
    matchCase = std::make_unique<juce::ToggleButton>("Match Case");
    replaceLabel = makeLabel("Replace");

    scope = std::make_unique<juce::ComboBox>("Scope");
    scope->setEditableText(false);
    scope->setJustificationType(juce::Justification::centredLeft);
    // Nothing is selected at first, so the selected id is 0. The text shown matches what
    // findInScope does with 0: a search in the current method.
    scope->setTextWhenNothingSelected("Current");
    scope->setTextWhenNoChoicesAvailable({});
    scope->addItem("Current", 1);
    scope->addItem("All Open", 2);
    scope->addItem("All", 3);
    scope->addListener(this);

    for (auto* button : std::initializer_list<juce::Button*>{findButton.get(), replaceNextButton.get(),
                                                             replaceAllButton.get(), matchCase.get()})
        button->addListener(this);

    for (auto* child :
         std::initializer_list<juce::Component*>{findButton.get(), replaceNextButton.get(), replaceAllButton.get(),
                                                 findLabel.get(), matchCase.get(), replaceLabel.get(), scope.get()})
        addAndMakeVisible(child);

    // This calls resized(), which uses every child, so it has to come after all of them are
    // created.
    setSize(424, 64);
}

NuvraLuaMethodFind::~NuvraLuaMethodFind()
{
    findInput.reset();
    replaceInput.reset();
    findButton.reset();
    replaceNextButton.reset();
    replaceAllButton.reset();
    findLabel.reset();
    matchCase.reset();
    replaceLabel.reset();
    scope.reset();
}

NuvraLuaMethodCodeEditor* NuvraLuaMethodFind::getCurrentEditor() const
{
    return owner.getCurrentCodeEditor();
}

void NuvraLuaMethodFind::findNext()
{
    auto* editor = getCurrentEditor();
    if (editor == nullptr)
        return;

    const auto text = findInput->getText();
    const auto code = editor->getText();
    // Starting one past the last hit lets overlapping hits be found: "aa" in "aaa" is found at 0,
    // then at 1. A position of -1 starts at 0, and an empty search text counts as a miss.
    const int found = text.isEmpty()                ? -1
                      : matchCase->getToggleState() ? code.indexOf(searchPosition + 1, text)
                                                    : code.indexOfIgnoreCase(searchPosition + 1, text);

    // A miss starts the next search at the top again.
    searchPosition = found;
    if (found < 0)
        return;

    auto& component = editor->getCodeComponent();
    auto& document = editor->getDocument();
    // The first call sets the anchor at the start of the hit; the second extends the selection to
    // its end, so the hit is left selected.
    component.moveCaretTo({document, found}, false);
    component.moveCaretTo({document, found + text.length()}, true);
}

bool NuvraLuaMethodFind::replaceOnce(int searchFrom)
{
    auto* editor = getCurrentEditor();
    if (editor == nullptr)
        return false;

    const auto text = findInput->getText();
    const auto replacement = replaceInput->getText();

    // findNext takes its start from this member and leaves the hit or -1 in it, which is why the
    // result is read from the member afterwards.
    searchPosition = searchFrom;
    findNext();
    if (searchPosition < 0)
        return false;

    editor->replaceRange(searchPosition, searchPosition + text.length(), replacement);
    return true;
}

void NuvraLuaMethodFind::replaceNext()
{
    replaceOnce(searchPosition);
}

void NuvraLuaMethodFind::replaceAll()
{
    // Each search goes on after the text just inserted, so a replacement that holds the searched text is not found
    // again, and the loop ends at the end of the code.
    int from = -1;
    // Replacing "a" by "aa" in "bab" hits 1, sets from to 1 + 2 - 1 = 2, and the next search
    // starts at 3, behind the new text. With an empty replacement the search resumes at the hit
    // itself.
    while (replaceOnce(from))
        from = searchPosition + replaceInput->getText().length() - 1;
}

void NuvraLuaMethodFind::findInOpenMethods()
{
    NuvraLuaMethodCodeEditor::listHits(owner, findInput->getText(), false, matchCase->getToggleState());
    // The next findNext then starts at the top of the current method.
    searchPosition = -1;
}

void NuvraLuaMethodFind::findInAllMethods()
{
    NuvraLuaMethodCodeEditor::listHits(owner, findInput->getText(), true, matchCase->getToggleState());
    searchPosition = -1;
}

void NuvraLuaMethodFind::findInScope()
{
    // The ids are those given to the items in the constructor; 1 and 0, for no selection, both
    // reach the default.
    switch (scope->getSelectedId())
    {
    case 2: findInOpenMethods(); break;
    case 3: findInAllMethods(); break;
    default: findNext(); break;
    }
}

void NuvraLuaMethodFind::textEditorReturnKeyPressed(juce::TextEditor& input)
{
    if (&input == findInput.get())
        findInScope();
    else if (&input == replaceInput.get())
        replaceNext();
}

// Clicks on the match case toggle arrive here too and match no branch: the searches read its state
// when they run.
void NuvraLuaMethodFind::buttonClicked(juce::Button* button)
{
    if (button == findButton.get())
        findInScope();
    else if (button == replaceNextButton.get())
        replaceNext();
    else if (button == replaceAllButton.get())
        replaceAll();
}

void NuvraLuaMethodFind::visibilityChanged()
{
    // A component can be visible inside a hidden parent; keyboard focus can be taken only once it
    // is really on screen.
    if (isVisible() && isShowing())
    {
        findInput->grabKeyboardFocus();
        findInput->selectAll();
    }
}

void NuvraLuaMethodFind::resized()
{
    const float w = (float) getWidth();
    const auto at = [w](double proportion) { return juce::roundToInt(w * proportion); };

    // At the initial width of 424 the proportions give 140, 42 and 191 pixels: the find field
    // spans 4 to 144, its button 144 to 186, the replace field 191 to 331, "Next" 331 to 373 and
    // "All" 373 to 415.
    findInput->setBounds(4, 4, at(0.3302), 32);
    findButton->setBounds(at(0.3302) + 4, 4, at(0.0991), 32);
    replaceInput->setBounds(at(0.4505), 4, at(0.3302), 32);
    replaceNextButton->setBounds(at(0.3302) + at(0.4505), 4, at(0.0991), 32);
    replaceAllButton->setBounds(at(0.0991) + at(0.4505) + at(0.3302), 4, at(0.0991), 32);
    findLabel->setBounds(4, 40, 64, 24);
    matchCase->setBounds(72, 40, 96, 24);
    scope->setBounds(176, 40, 128, 24);
    replaceLabel->setBounds(at(0.4505) + 121, 40, 64, 24);
}
