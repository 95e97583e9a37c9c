/*
 * Builds a Lua console from an output view above an input view, with a draggable bar between them.
 * Return in the input hands the text to `runCode`, which echoes it, records it in the history and
 * passes it to the panel's Lua manager. Printed text and errors arrive separately through
 * `messageLogged`, so the console listens to the log for as long as it lives. Snips are read from
 * a panel property at construction and written back after menu commands.
 */
#include "method_editor/NuvraLuaConsole.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaManager.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelWindowManager.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"

namespace
{
// Snip items carry their index in the id: snip 2 is 1026 in the run menu and 4098 in the remove
// menu. The fixed ids start at 1 because a JUCE popup menu returns 0 when nothing is chosen.
enum MenuItem
{
    closeItem = 1,
    addSnipItem = 2,
    toggleRemovalItem = 3,
    runSnipBase = 1024,
    removeSnipBase = 4096
};
} // namespace

NuvraLuaConsole::NuvraLuaConsole(NuvraPanel& owner) : panel(owner)
{
    outputView = std::make_unique<juce::CodeEditorComponent>(outputDocument, nullptr);
    outputView->setName("luaConsoleOutput");
    inputView = std::make_unique<juce::CodeEditorComponent>(inputDocument, nullptr);
    inputView->setName("luaConsoleInput");
    inputView->addKeyListener(this);
    // The bar moves item 1 of `layout`, so it has to stay the second of the three parts that
    // `resized` lays out.
    resizerBar = std::make_unique<juce::StretchableLayoutResizerBar>(&layout, 1, false);

    auto& manager = panel.getManager();
    const int thickness = manager.getProperty(Ids::nuvraScrollbarThickness);
    const juce::Font font(manager.getFontManager().getDefaultMonospacedFontName(), 15.0f, juce::Font::plain);
    for (auto* view : {outputView.get(), inputView.get()})
    {
        // A thickness of zero or less leaves JUCE's own scrollbar width in place.
        if (thickness > 0 && thickness != view->getScrollbarThickness())
            view->setScrollbarThickness(thickness);
        view->setFont(font);
        view->setColour(juce::CodeEditorComponent::backgroundColourId, juce::Colour(0xffffffff));
        view->setColour(juce::CodeEditorComponent::defaultTextColourId, juce::Colour(0xff000000));
        addAndMakeVisible(*view);
    }
    lookAndFeelChanged();
    addAndMakeVisible(*resizerBar);

    inputDocument.setNewLineCharacters("\n");
    outputDocument.setNewLineCharacters("\n");

    // Negative sizes are fractions of the whole height: at 400 pixels the output prefers 276, the
    // bar 4 and the input 120.
    layout.setItemLayout(0, -0.001, -1.0, -0.69);
    layout.setItemLayout(1, -0.001, -0.01, -0.01);
    layout.setItemLayout(2, -0.001, -1.0, -0.3);

    if (auto* log = NuvraLog::getInstance())
        log->addListener(this);

    const auto stored = panel.getProperty(Ids::uiLuaConsoleSnips).toString();
    // `$` separates the snips, except within quotes: `a = 1$print("$")` gives the two snips `a =
    // 1` and `print("$")`.
    if (stored.isNotEmpty())
        snips.addTokens(stored, "$", "\"'");

    // Comes after the views and the layout are set up, because the size change calls `resized`,
    // which uses them.
    setSize(600, 400);
}

// Leaves the log first, so that no message can reach `appendOutput` once the output view is gone.
NuvraLuaConsole::~NuvraLuaConsole()
{
    if (auto* log = NuvraLog::getInstance())
        log->removeListener(this);

    inputView.reset();
    outputView.reset();
    resizerBar.reset();
}

juce::uint8 NuvraLuaConsole::getType()
{
    return NuvraPanelWindowManager::LuaConsole;
}

void NuvraLuaConsole::lookAndFeelChanged()
{
    // The views are white with black text in any scheme; their highlight and gutter follow the look.
    for (auto* view : {outputView.get(), inputView.get()})
    {
        if (view == nullptr)
            continue;
        view->setColour(juce::CodeEditorComponent::highlightColourId,
                        findColour(juce::CodeEditorComponent::highlightColourId));
        view->setColour(juce::CodeEditorComponent::lineNumberBackgroundId,
                        findColour(juce::CodeEditorComponent::lineNumberBackgroundId));
        // The line numbers take the look's default text colour, not its line number colour.
        view->setColour(juce::CodeEditorComponent::lineNumberTextId,
                        findColour(juce::CodeEditorComponent::defaultTextColourId));
    }
}

// Moving the caret to the end also scrolls the view, so the newest output stays in sight.
void NuvraLuaConsole::appendOutput(const juce::String& text)
{
    // At the end whatever the caret or selection of the view.
    outputDocument.insertText(outputDocument.getNumCharacters(), text);
    outputView->moveCaretToEnd(false);
}

// Empty code still prints a prompt and goes to Lua, but leaves the history and the stashed input
// alone. Code already in the history is not added again and keeps its place there.
void NuvraLuaConsole::runCode(const juce::String& code)
{
    appendOutput("\n");
    appendOutput(">>> " + code + "\n");

    if (code.isNotEmpty())
    {
        history.addIfNotAlreadyThere(code);
        inputIsOwn = true;
        // Points at the newest entry, so the first step back shows it. With three entries the
        // position becomes 2.
        historyPosition = history.size() - 1;
        stashedInput.clear();
    }

    // What the code prints, and its errors, come back through the log.
    if (auto* lua = panel.getLuaManager())
        lua->runCode(code);
}

// Lets through just the two Lua levels; other log messages don't appear in the console.
void NuvraLuaConsole::messageLogged(const NuvraLogMessage& message)
{
    if (message.level == NuvraLog::Lua || message.level == NuvraLog::LuaError)
        appendOutput(message.text + "\n");
}

void NuvraLuaConsole::loadInput(const juce::String& text)
{
    inputDocument.replaceAllContent(text);
    inputView->moveCaretToEnd(false);
}

// Shows the entry at `historyPosition`, then moves the position one older, stopping at 0. With
// entries a, b, c and position 2, three steps show c, b and a, and further steps stay on a.
void NuvraLuaConsole::historyBack()
{
    if (history.isEmpty())
        return;

    // Stashes the input on the first step back only. A later step would otherwise overwrite the
    // user's unfinished text with a history entry.
    if (inputIsOwn)
    {
        stashedInput = inputDocument.getAllContent();
        inputIsOwn = false;
    }

    loadInput(history[historyPosition]);
    historyPosition = juce::jmax(historyPosition - 1, 0);
}

// From the oldest of a, b, c at position 0, two steps show b and c. The position is then 2, the
// last index, and a third step brings back the stashed input.
void NuvraLuaConsole::historyForward()
{
    if (history.isEmpty())
        return;

    if (historyPosition + 1 != history.size())
    {
        historyPosition += 1;
        loadInput(history[historyPosition]);
    }
    else if (stashedInput.isNotEmpty())
    {
        loadInput(stashedInput);
        // The input is the user's own again, so the next step back stashes it afresh with any
        // edits made since.
        inputIsOwn = true;
    }
}

bool NuvraLuaConsole::removesInputAfterRun() const
{
    return (bool) panel.getProperty(Ids::uiLuaConsoleInputRemoveAfterRun);
}

// JUCE asks key listeners before the component itself, so returning true keeps Return from also
// breaking the line in the input. Control with Return inserts that line break instead, and false
// leaves other keys to the editor.
bool NuvraLuaConsole::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    if (originatingComponent != inputView.get())
        return false;

    const bool control = key.getModifiers().isCtrlDown();

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        if (control)
        {
            inputView->insertTextAtCaret("\n");
            return true;
        }

        runCode(inputDocument.getAllContent());
        if (removesInputAfterRun())
        {
            // Makes the clearing an undo step of its own, so one undo in the input brings back the
            // code just run.
            inputDocument.newTransaction();
            inputDocument.deleteSection(0, inputDocument.getNumCharacters());
        }
        return true;
    }

    if (control && key.getKeyCode() == juce::KeyPress::upKey)
    {
        historyBack();
        return true;
    }

    if (control && key.getKeyCode() == juce::KeyPress::downKey)
    {
        historyForward();
        return true;
    }

    return false;
}

// Builds the menus anew on each call, so the ids match the snips' current indices, which shift
// when one is removed.
juce::PopupMenu NuvraLuaConsole::getMenuForIndex(int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    if (menuIndex == 0)
    {
        juce::PopupMenu run, remove;
        for (int i = 0; i < snips.size(); ++i)
        {
            run.addItem(runSnipBase + i, snips[i]);
            remove.addItem(removeSnipBase + i, snips[i]);
        }

        menu.addItem(addSnipItem, "Add input to snips");
        menu.addSubMenu("Run snip", run);
        menu.addSubMenu("Remove snip", remove);
        menu.addSeparator();
        menu.addItem(closeItem, "Close");
    }
    else if (menuIndex == 1)
    {
        menu.addItem(toggleRemovalItem, "Toggle input removal after run", true, removesInputAfterRun());
    }

    return menu;
}

void NuvraLuaConsole::menuItemSelected(int itemId, int)
{
    if (itemId == closeItem)
    {
        // Deletes this console with its window.
        panel.getWindowManager().toggleWindow(NuvraPanelWindowManager::LuaConsole, false);
        // This object may no longer exist here, so the property write at the end must not be
        // reached.
        return;
    }

    // The remove range is tested before the run range, since its ids are also above `runSnipBase`:
    // 4098 removes snip 2 and 1026 runs it.
    if (itemId == addSnipItem)
        snips.add(inputDocument.getAllContent());
    else if (itemId == toggleRemovalItem)
        panel.setProperty(Ids::uiLuaConsoleInputRemoveAfterRun, !removesInputAfterRun(), true);
    else if (itemId >= removeSnipBase)
        snips.remove(itemId - removeSnipBase);
    else if (itemId >= runSnipBase && itemId - runSnipBase < snips.size())
        runCode(snips[itemId - runSnipBase]);

    // Uses the same `$` separator that the constructor splits on; the two must change together.
    panel.setProperty(Ids::uiLuaConsoleSnips, snips.joinIntoString("$"), true);
}

// The console takes no typing itself and passes the focus on to the input.
void NuvraLuaConsole::focusGained(FocusChangeType)
{
    inputView->grabKeyboardFocus();
}

void NuvraLuaConsole::visibilityChanged()
{
    // Brought forward in the method editor, the console is ready for typing, as the other lower tabs are.
    if (isShowing())
        inputView->grabKeyboardFocus();
}

// The order of the parts must match the item numbers 0, 1 and 2 given to `layout` in the
// constructor.
void NuvraLuaConsole::resized()
{
    juce::Component* parts[] = {outputView.get(), resizerBar.get(), inputView.get()};
    layout.layOutComponents(parts, 3, 0, 0, getWidth(), getHeight(), true, true);
}
