/*
 * Builds the tabbed pages around the code editors and turns Output text back into places in the
 * code. Log messages come in through messageLogged and are added at the end of the Output as plain
 * text. A double click reads back the clicked line, and jumpToOutputLine finds the method, line or
 * offsets in its wording alone, so whatever writes such lines must keep the markers it looks for.
 * The lower pages are held as raw pointers but belong to the tab component, which deletes them.
 * The code editors are reached through the owner, which also handles opening methods.
 */
#include "method_editor/NuvraLuaMethodEditArea.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaMethod.h"
#include "method_editor/NuvraLuaConsole.h"
#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodDebuggerPrompt.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "method_editor/NuvraLuaMethodEditorTabs.h"
#include "method_editor/NuvraLuaMethodFind.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"

namespace
{
/** The number at the start of the text after the first marker (any case), 0 when there is none. */
int numberAfter(const juce::String& text, const juce::String& marker)
{
    // The markers passed in include their trailing space, because the digits must follow at once:
    // "start: " in "start: 120 end: 125" gives 120, while "start:" would leave a leading space and
    // give 0.
    const int at = text.indexOfIgnoreCase(marker);
    if (at < 0)
        return 0;
    return text.substring(at + marker.length()).initialSectionContainingOnly("0123456789").getIntValue();
}
} // namespace

NuvraLuaMethodEditArea::NuvraLuaMethodEditArea(NuvraLuaMethodEditor& methodEditor) : owner(methodEditor)
{
    addAndMakeVisible(lowerTabs);

    methodTabs = std::make_unique<NuvraLuaMethodEditorTabs>(owner);
    addAndMakeVisible(*methodTabs);

    // The log can be absent, here and in the destructor, so both ends check for it.
    if (auto* log = NuvraLog::getInstance())
        log->addListener(this);

    // The four pages are created with plain new because addTab below gets true as its last
    // argument, which makes lowerTabs their owner. Nothing else may delete them.
    output = new NuvraTextEditor("Output");
    output->setMultiLine(true, true);
    output->setReadOnly(true);
    output->setCaretVisible(false);
    output->setFont(outputFont());
    output->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xffffffff));
    output->setColour(juce::TextEditor::textColourId, juce::Colour(0xff000000));
    output->setColour(juce::TextEditor::highlightColourId, findColour(juce::TextEditor::highlightColourId));
    output->setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    output->setColour(juce::TextEditor::shadowColourId, juce::Colour(0x00000000));
    // Makes double clicks in the Output arrive in this class's mouseDoubleClick; false leaves out
    // events from the editor's child components.
    output->addMouseListener(this, false);

    findTab = new NuvraLuaMethodFind(owner);
    resizerBar = std::make_unique<juce::StretchableLayoutResizerBar>(&layout, 1, false);
    addAndMakeVisible(*resizerBar);
    debuggerPrompt = new NuvraLuaMethodDebuggerPrompt(owner);
    console = new NuvraLuaConsole(owner.getPanel());

    const juce::Colour tabColour(0xffd3d3d3);
    // The order of these calls must match the LowerTab enum, since the show methods select pages
    // by its values.
    lowerTabs.addTab("Output", tabColour, output, true);
    lowerTabs.addTab("Find and replace", tabColour, findTab, true);
    lowerTabs.addTab("Debugger output", tabColour, debuggerPrompt, true);
    lowerTabs.addTab("Console", tabColour, console, true);
    lowerTabs.setCurrentTabIndex(outputIndex);

    const auto depth = owner.getPanel().getManager().getProperty(Ids::nuvraTabBarDepth);
    lowerTabs.setTabBarDepth(depth.isVoid() ? 24 : (int) depth);

    // Negative sizes are fractions of the whole height: the method tabs prefer 79 percent, the bar
    // 1 percent and the lower tabs 19 percent. Both panes can be dragged down to almost nothing.
    layout.setItemLayout(0, -0.001, -1.0, -0.79);
    layout.setItemLayout(1, -0.001, -0.01, -0.01);
    layout.setItemLayout(2, -0.001, -1.0, -0.19);

    setSize(600, 400);
}

NuvraLuaMethodEditArea::~NuvraLuaMethodEditArea()
{
    // Unregister first, so that no log message reaches the Output once clearTabs has deleted it.
    if (auto* log = NuvraLog::getInstance())
        log->removeListener(this);

    resizerBar.reset();
    // Deletes the four pages, after which output, findTab, debuggerPrompt and console dangle and
    // must not be used.
    lowerTabs.clearTabs();
    methodTabs.reset();
    layout.clearAllItems();
}

juce::Font NuvraLuaMethodEditArea::outputFont(bool bold) const
{
    const auto name = owner.getPanel().getManager().getFontManager().getDefaultMonospacedFontName();
    return {name, 16.0f, bold ? juce::Font::bold : juce::Font::plain};
}

NuvraLuaMethodDebuggerPrompt* NuvraLuaMethodEditArea::getDebuggerPrompt(bool showTab)
{
    if (showTab)
        showDebuggerTab();
    return debuggerPrompt;
}

void NuvraLuaMethodEditArea::appendToOutput(const juce::String& text, juce::Colour colour)
{
    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // The caller does not wait: the text shows up when the message loop gets to it, and is
        // dropped if the area has been deleted by then. The weak reference is what makes that test
        // possible.
        juce::MessageManager::callAsync(
            [area = juce::WeakReference<NuvraLuaMethodEditArea>(this), text, colour]
            {
                if (area != nullptr)
                    area->appendToOutput(text, colour);
            });
        return;
    }

    output->moveCaretToEnd();
    output->insertStyledText(text, outputFont(), colour);
}

void NuvraLuaMethodEditArea::insertOutput(const juce::AttributedString& text)
{
    // Remembered and put back after the insert, so that fonts and colours of the inserted text do
    // not become the style of what follows.
    const auto font = output->getFont();
    const auto colour = output->findColour(juce::TextEditor::textColourId);

    output->moveCaretToEnd();
    output->insertAttributedText(text);

    output->setFont(font);
    output->setColour(juce::TextEditor::textColourId, colour);
}

void NuvraLuaMethodEditArea::clearOutput()
{
    output->setText({}, true);
}

void NuvraLuaMethodEditArea::messageLogged(const NuvraLogMessage& message)
{
    // Other log levels are ignored. A runtime error also refreshes the tab colours, which follow
    // each method's isValid().
    if (message.level == NuvraLog::Lua)
    {
        appendToOutput("LUA>> " + message.text + "\n", juce::Colour(0xff000000));
    }
    else if (message.level == NuvraLog::LuaRuntimeError)
    {
        output->moveCaretToEnd();
        output->insertStyledText("RUNTIME ERROR>> " + message.text + "\n", outputFont(true), juce::Colour(0xffff0000));
        owner.updateTabColours();
    }
}

void NuvraLuaMethodEditArea::mouseDoubleClick(const juce::MouseEvent& event)
{
    // Double clicks on the area itself land here too, and have no line to look up.
    if (event.eventComponent != output)
        return;

    const auto position = event.getEventRelativeTo(output).getPosition();
    jumpToOutputLine(output->getLineAt(output->getTextIndexAt(position.x, position.y)));
}

void NuvraLuaMethodEditArea::jumpToOutputLine(const juce::String& text)
{
    const auto line = text.trim();

    if (line.startsWithIgnoreCase("ERROR"))
    {
        const int at = line.indexOfIgnoreCase("]:");
        const int number = at < 0 ? 0 : numberAfter(line.substring(at), "]:");
        if (number >= 1)
            if (auto* editor = owner.getCurrentCodeEditor())
                editor->highlightLine(number);
        return;
    }

    if (line.startsWithIgnoreCase("Method: "))
    {
        // For "Method: foo line: 3 start: 120 end: 125" the name is cut off before "line: " and
        // trimmed to "foo", and the offsets 120 and 125 are read from the whole line.
        auto name = line.fromFirstOccurrenceOf("Method: ", false, false);
        const int lineAt = name.indexOfIgnoreCase("line: ");
        if (lineAt >= 0)
            name = name.substring(0, lineAt);

        owner.openMethodAndSelect(name.trim(), numberAfter(line, "start: "), numberAfter(line, "end: "));
    }
}

// Closes the method's tab without asking about unsaved code. Methods are matched by uuid, so a
// rename does not matter.
void NuvraLuaMethodEditArea::closeMethodTab(const juce::ValueTree& methodTree)
{
    const juce::Uuid uuid(methodTree[Ids::uuid].toString());
    auto& tabs = *methodTabs;

    for (int i = 0; i < tabs.getNumTabs(); ++i)
    {
        auto* editor = owner.getCodeEditor(i);
        if (editor == nullptr || editor->getMethod() == nullptr || editor->getMethod()->getUuid() != uuid)
            continue;

        // Removing a tab shifts the later ones down, so the loop must end here. The left neighbour
        // is selected: after tab 3 goes it is tab 2, after tab 0 it is the new tab 0.
        tabs.removeTab(i);
        if (tabs.getNumTabs() > 0)
            tabs.setCurrentTabIndex(juce::jmax(0, i - 1));
        return;
    }
}

void NuvraLuaMethodEditArea::showFindTab()
{
    lowerTabs.setCurrentTabIndex(findIndex);
    findTab->getFindInput().grabKeyboardFocus();
}

bool NuvraLuaMethodEditArea::selectNextMethodTab()
{
    auto& tabs = *methodTabs;
    const int current = tabs.getCurrentTabIndex();
    if (current < 0)
        return false;

    // Wraps round: with three tabs, 1 leads to 2 and 2 leads to 0.
    tabs.setCurrentTabIndex(current >= tabs.getNumTabs() - 1 ? 0 : current + 1);
    return true;
}

void NuvraLuaMethodEditArea::findNextInFindTab()
{
    findTab->findNext();
}

void NuvraLuaMethodEditArea::replaceNextInFindTab()
{
    findTab->replaceNext();
}

void NuvraLuaMethodEditArea::resized()
{
    // The order matches the layout items 0, 1 and 2 set in the constructor. The first true stacks
    // them vertically, the second stretches each to the full width.
    juce::Component* parts[] = {methodTabs.get(), resizerBar.get(), &lowerTabs};
    layout.layOutComponents(parts, 3, 0, 0, getWidth(), getHeight(), true, true);
}
