/*
 * Ties the method tree on the left to the code editors in the tabs of the edit area, and carries
 * out the menu and key commands on them. Open tabs and the tree's openness are stored as one
 * string in the content state, which saveEditorState writes and restoreState takes apart.
 * Questions about unsaved code are answered asynchronously, so closing and saving run as chains of
 * callbacks that must check what still exists before they go on. Font and colour settings also
 * travel through the content state: the dialog writes them, and the property listener passes them
 * to the open editors.
 */
#include "method_editor/NuvraLuaMethodEditor.h"

#include "dialogs/ModalDialog.h"
#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaMethod.h"
#include "lua/NuvraLuaMethodManager.h"
#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodCodeEditorSettings.h"
#include "method_editor/NuvraLuaMethodEditArea.h"
#include "method_editor/NuvraLuaMethodEditorTabs.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelWindowManager.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"
#include "property_editor/NuvraValueTreeEditorItem.h"
#include "property_editor/NuvraValueTreeEditorTree.h"
#include "shared/NuvraDialogs.h"
#include "shared/ReadableXml.h"
#include "shared/Utilities.h"

namespace
{
enum FileMenu
{
    // Starts at 1 because a popup menu uses 0 for "nothing chosen".
    closeWindowItem = 1,
    saveItem,
    saveAndCompileItem,
    saveAndCompileAllItem,
    closeTabItem,
    closeAllTabsItem,
    convertToFilesItem
};

enum EditMenu
{
    // These values overlap those of FileMenu: 4 is also saveAndCompileAllItem. An id therefore
    // means something only together with its menu index, which menuItemSelected tests first.
    findAndReplaceItem = 4,
    clearOutputItem = 5,
    settingsItem = 6,
    debuggerItem = 7,
    consoleItem = 8
};

juce::String uuidText(const juce::Uuid& uuid)
{
    // Group size 0 leaves out the spaces between bytes, so 16 bytes become exactly 32 hex digits.
    // restoreState accepts no other length.
    return juce::String::toHexString(uuid.getRawData(), 16, 0);
}
} // namespace

NuvraLuaMethodEditor::NuvraLuaMethodEditor(NuvraPanel& owner) : panel(owner)
{
    resizerBar = std::make_unique<juce::StretchableLayoutResizerBar>(&layout, 1, true);
    addAndMakeVisible(*resizerBar);

    methodTree = std::make_unique<NuvraValueTreeEditorTree>("LUA METHOD TREE");
    // The items' text is black, so the tree stays light in dark schemes too.
    methodTree->setColour(juce::TreeView::backgroundColourId, juce::Colours::white);
    methodTree->setColour(juce::TreeView::linesColourId, juce::Colours::grey);
    addAndMakeVisible(*methodTree);

    editArea = std::make_unique<NuvraLuaMethodEditArea>(*this);
    addAndMakeVisible(*editArea);

    // A TreeView does not own its root item, so the released pointer has to be deleted by hand, in
    // the destructor and in handleAsyncUpdate.
    methodTree->setRootItem(makeRootItem().release());
    methodTree->getRootItem()->setOpen(true);
    getMethodManager().setMethodEditor(this);
    methodTree->setMultiSelectEnabled(true);

    // The tree prefers 29 percent of the width and the edit area 69 percent, while the bar between
    // them stays 8 pixels wide.
    layout.setItemLayout(0, -0.001, -1.0, -0.29);
    layout.setItemLayout(1, 8, 8, 8);
    layout.setItemLayout(2, -0.001, -1.0, -0.69);

    addKeyListener(this);
    // From here on, changes to the font and colour properties reach valueTreePropertyChanged.
    getContentState().addListener(this);
    setSize(700, 600);
}

NuvraLuaMethodEditor::~NuvraLuaMethodEditor()
{
    // The edit area keeps a reference to this editor, and its code editors have this as key
    // listener, so it goes while the other members still exist.
    editArea.reset();
    getContentState().removeListener(this);

    // The method manager's pointer to this clears itself; the manager may be gone already when the panel closes.

    auto* root = methodTree->getRootItem();
    // The tree must let go of its root before the item is deleted, or it would keep a dangling
    // pointer.
    methodTree->setRootItem(nullptr);
    delete root;

    methodTree.reset();
    resizerBar.reset();
}

NuvraLuaMethodManager& NuvraLuaMethodEditor::getMethodManager() const
{
    return panel.getMethodManager();
}

NuvraLuaMethodEditorTabs& NuvraLuaMethodEditor::getMethodTabs() const
{
    return editArea->getMethodTabs();
}

std::unique_ptr<juce::TreeViewItem> NuvraLuaMethodEditor::makeRootItem()
{
    return std::make_unique<NuvraValueTreeEditorItem>(*this, getMethodManager().getMethodsTree(), Ids::luaMethodName);
}

// Opens the method in a new tab, or selects the tab it already has, so a method does not get a
// second editor. Returns null, and changes nothing, when no method has this uuid.
NuvraLuaMethod* NuvraLuaMethodEditor::openMethod(const juce::Uuid& uuid)
{
    auto* method = getMethodManager().getMethodByUuid(uuid);
    if (method == nullptr)
        return nullptr;

    auto& tabs = getMethodTabs();

    if (auto* open = method->getCodeEditor())
    {
        for (int i = 0; i < tabs.getNumTabs(); ++i)
            if (getCodeEditor(i) == open)
                tabs.setCurrentTabIndex(i);

        return method;
    }

    // The true in addTab below hands the editor to the tabs, which delete it when its tab is
    // removed. The key listener makes the window's shortcuts work while the code has the focus.
    auto* editor = new NuvraLuaMethodCodeEditor(*this, method);
    editor->addKeyListener(this);
    tabs.addTab(method->getName(), juce::Colours::white, editor, true);
    tabs.setCurrentTabIndex(tabs.getNumTabs() - 1);
    // Stores the new tab list at once, so that restoreState can reopen this method too.
    saveEditorState();
    return method;
}

NuvraLuaMethod* NuvraLuaMethodEditor::openMethodByName(const juce::String& name)
{
    const auto* method = getMethodManager().getMethodByName(name);
    return method != nullptr ? openMethod(method->getUuid()) : nullptr;
}

void NuvraLuaMethodEditor::openMethodAtLine(const juce::String& name, int line)
{
    if (auto* method = openMethodByName(name))
        if (auto* editor = method->getCodeEditor())
            editor->goToLine(line, true);
}

void NuvraLuaMethodEditor::openMethodAndSelect(const juce::String& name, int start, int end)
{
    const auto* found = getMethodManager().getMethodByName(name);
    auto* method = found != nullptr ? openMethod(found->getUuid()) : nullptr;

    if (auto* editor = method != nullptr ? method->getCodeEditor() : nullptr)
    {
        auto& code = editor->getCodeComponent();
        // The first move places the caret and drops any old selection, the second extends the
        // selection from there. Offsets 120 and 125 select the five characters from 120 to 124.
        code.moveCaretTo({editor->getDocument(), start}, false);
        code.moveCaretTo({editor->getDocument(), end}, true);
    }
}

NuvraLuaMethodCodeEditor* NuvraLuaMethodEditor::getCodeEditor(int tabIndex) const
{
    // Gives null for an index without a tab, such as the -1 that stands for "no current tab", and
    // for pages that are not code editors. Callers rely on this and test the result instead of the
    // index.
    return dynamic_cast<NuvraLuaMethodCodeEditor*>(getMethodTabs().getTabContentComponent(tabIndex));
}

NuvraLuaMethodCodeEditor* NuvraLuaMethodEditor::getCurrentCodeEditor() const
{
    return getCodeEditor(getMethodTabs().getCurrentTabIndex());
}

// Brings the tab's title in line with the method's name and the document's state: a trailing star
// means changed since the last save point. After a save or compile it also reports the method's
// status in the Output.
void NuvraLuaMethodEditor::updateTabName(NuvraLuaMethodCodeEditor* editor, bool saved, bool compiled)
{
    auto& tabs = getMethodTabs();
    int index = -1;
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (getCodeEditor(i) == editor)
            index = i;

    // The loop compares pointers, so a null editor could match a page that is not a code editor.
    // Hence both tests.
    if (editor == nullptr || index < 0)
        return;

    auto* method = editor->getMethod();
    const auto title = tabs.getTabNames()[index];
    const bool starred = title.endsWithChar('*');
    const bool changed = editor->getDocument().hasChangedSinceSavePoint();

    auto name = title;
    // Takes up a renamed method but keeps the star for now: "foo*" becomes "bar*". The next step
    // then drops the star if the document is unchanged, giving "bar", or adds it if it is missing.
    if (method != nullptr)
        name = method->getName() + (starred ? "*" : "");

    if (!changed && name.endsWithChar('*'))
        name = name.dropLastCharacters(1);
    else if (changed && !name.endsWithChar('*'))
        name += "*";

    // While a document stays changed and its title is already right, repeated calls end here,
    // without a status or new colours.
    if (name != title)
        tabs.setTabName(index, name);
    else if (changed && starred)
        return;

    if ((saved || compiled) && method != nullptr)
        editArea->insertOutput(method->getStatus());

    updateTabColours();
}

void NuvraLuaMethodEditor::updateTabColours()
{
    auto& tabs = getMethodTabs();
    // White marks a valid method and light red an invalid one. Tabs without a code editor or
    // method keep their colour.
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (const auto* editor = getCodeEditor(i); editor != nullptr && editor->getMethod() != nullptr)
            tabs.setTabBackgroundColour(i, editor->getMethod()->isValid() ? juce::Colour(0xffffffff)
                                                                          : juce::Colour(0xffff5f5f));
}

void NuvraLuaMethodEditor::saveEditorState()
{
    juce::StringArray uuids;
    auto& tabs = getMethodTabs();
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (const auto* editor = getCodeEditor(i); editor != nullptr && editor->getMethod() != nullptr)
            uuids.add(uuidText(editor->getMethod()->getUuid()));

    // Without a root item there is no openness to read, so the stored text is left alone instead
    // of losing its tree part.
    if (methodTree->getRootItem() == nullptr)
        return;

    juce::String text;
    if (const auto openness = methodTree->getOpennessState(true))
        text << openness->toString() << ";";

    // The result is the openness XML, a semicolon, then the uuids in tab order joined by colons.
    // The null undo manager keeps this out of the undo history.
    getContentState().setProperty(Ids::luaMethodEditor, text + uuids.joinIntoString(":"), nullptr);
}

void NuvraLuaMethodEditor::restoreState(const juce::ValueTree& savedState)
{
    copyPropertiesWithPrefix(savedState, getContentState(), {});

    // Taken as a copy before any tab opens, because each openMethod below that adds a tab writes
    // the property anew with just the tabs opened so far.
    const auto text = savedState[Ids::luaMethodEditor].toString();
    const bool hasSeparator = text.containsChar(';');
    // Split at the last semicolon, since XML entities such as "&amp;" contain semicolons while the
    // uuid list has none. Text without a semicolon is tried as both parts, and the checks below
    // reject what does not fit.
    const auto xmlPart = hasSeparator ? text.upToLastOccurrenceOf(";", false, false) : text;
    const auto uuidPart = hasSeparator ? text.fromLastOccurrenceOf(";", false, false) : text;

    if (const auto openness = parseWholeXml(xmlPart))
        methodTree->restoreOpennessState(*openness, true);

    if (uuidPart.isNotEmpty())
        for (const auto& piece : juce::StringArray::fromTokens(uuidPart, ":", {}))
            if (piece.length() == 32 && piece.containsOnly("0123456789abcdefABCDEF"))
                openMethod(juce::Uuid(piece));

    updateTabColours();
}

juce::uint8 NuvraLuaMethodEditor::getType()
{
    return NuvraPanelWindowManager::LuaMethodEditor;
}

// Answers true at once when no tab has unsaved code. Otherwise the first changed tab raises a
// single question that stands for all tabs, and the answer comes later.
void NuvraLuaMethodEditor::canCloseWindow(std::function<void(bool)> onAnswer)
{
    auto& tabs = getMethodTabs();
    for (int i = 0; i < tabs.getNumTabs(); ++i)
    {
        auto* editor = getCodeEditor(i);
        if (editor == nullptr || !editor->getDocument().hasChangedSinceSavePoint())
            continue;

        const NuvraDialogs::Message question{
            "Save changes (" + panel.getProperty(Ids::name).toString() + ")",
            "There are unsaved changes in Lua code. Do you want to save them berfore closing ?",
            {"Save", "Discard", "Cancel"},
            juce::MessageBoxIconType::QuestionIcon,
            this};

        // Answers count from 0 in button order: Save stores all tabs and then allows closing,
        // Discard allows it at once, and any other value refuses.
        NuvraDialogs::get().askAsync(question,
                                     [self = SafePointer<NuvraLuaMethodEditor>(this), onAnswer](int answer)
                                     {
                                         // If the editor is gone by the time of the answer,
                                         // onAnswer is not called at all.
                                         if (self == nullptr)
                                             return;
                                         // The window closes once every method is stored: a method kept in a
                                         // file elsewhere asks first.
                                         if (answer == 0)
                                             self->saveAndCompileAll([onAnswer] { onAnswer(true); });
                                         else
                                             onAnswer(answer == 1);
                                     });
        return;
    }

    onAnswer(true);
}

void NuvraLuaMethodEditor::askToCloseChanged(NuvraLuaMethodCodeEditor& editor, std::function<void(bool)> onAnswer)
{
    // An unchanged document is answered before this method returns, so callers must be ready for
    // onAnswer to run straight away.
    if (!editor.getDocument().hasChangedSinceSavePoint())
        return onAnswer(true);

    const NuvraDialogs::Message question{"Are you sure?",
                                         "There might be some unsaved changes, are you sure?",
                                         {"Yes", "No"},
                                         juce::MessageBoxIconType::QuestionIcon,
                                         this};
    NuvraDialogs::get().askAsync(question,
                                 [self = SafePointer<NuvraLuaMethodEditor>(this), onAnswer](int answer)
                                 {
                                     // closeTab and closeAllTabs capture a bare this in onAnswer.
                                     // That holds because the callback is not run once this editor
                                     // has been deleted.
                                     if (self != nullptr)
                                         onAnswer(answer == 0);
                                 });
}

void NuvraLuaMethodEditor::removeTab(int index)
{
    auto& tabs = getMethodTabs();
    const int current = tabs.getCurrentTabIndex();
    tabs.removeTab(index);

    // Removing a tab at or before the current one shifts the selection by one. With tab 3 current,
    // removing tab 1 moves its editor to 2, which is selected again; removing tab 3 itself selects
    // its left neighbour. Tabs after the current one do not affect it.
    if (index <= current && tabs.getNumTabs() > 0)
        tabs.setCurrentTabIndex(juce::jmax(0, current - 1));

    saveEditorState();
}

void NuvraLuaMethodEditor::closeTab(int index)
{
    auto* editor = getCodeEditor(index);
    if (editor == nullptr)
        return;

    // Tabs may come and go while the question is open: the one asked about is found again by its editor.
    askToCloseChanged(*editor,
                      [this, asked = juce::WeakReference<NuvraLuaMethodCodeEditor>(editor)](bool mayClose)
                      {
                          // The weak reference is null when the editor was deleted in the
                          // meantime, for instance because its tab was closed another way.
                          if (!mayClose || asked == nullptr)
                              return;
                          for (int i = 0; i < getMethodTabs().getNumTabs(); ++i)
                              if (getCodeEditor(i) == asked.get())
                                  return removeTab(i);
                      });
}

// Closes tab 0 and calls itself again from the callback until no code editor is in front or an
// answer is no. With tabs A, B and C where just B is changed, A goes without a question, and a no
// for B leaves B and C open.
void NuvraLuaMethodEditor::closeAllTabs()
{
    auto* editor = getCodeEditor(0);
    if (editor == nullptr)
        return;

    askToCloseChanged(*editor,
                      [this, asked = juce::WeakReference<NuvraLuaMethodCodeEditor>(editor)](bool mayClose)
                      {
                          // Stops as well when another editor has moved to the front during the
                          // question, since the answer was not about that one.
                          if (!mayClose || asked == nullptr || getCodeEditor(0) != asked.get())
                              return;
                          removeTab(0);
                          closeAllTabs();
                      });
}

void NuvraLuaMethodEditor::saveAndCompileAll(std::function<void()> onDone, int fromTab)
{
    // One after the other, so that their questions come one at a time.
    for (int i = fromTab; i < getMethodTabs().getNumTabs(); ++i)
        if (auto* editor = getCodeEditor(i))
            return editor->saveAndCompile(
                [self = SafePointer<NuvraLuaMethodEditor>(this), onDone, i]
                {
                    if (self != nullptr)
                        self->saveAndCompileAll(onDone, i + 1);
                });

    // Reached when no editor is left, also when there were no tabs at all. onDone may be empty, as
    // it is from the File menu.
    juce::NullCheckedInvocation::invoke(onDone);
}

void NuvraLuaMethodEditor::showSettings()
{
    // However the dialog ended: it has no cancel.
    showDialog("Code editor settings", std::make_unique<NuvraLuaMethodCodeEditorSettings>(*this), false, this,
               [self = SafePointer<NuvraLuaMethodEditor>(this)](int, juce::Component* content)
               {
                   auto* settings = dynamic_cast<NuvraLuaMethodCodeEditorSettings*>(content);
                   if (self == nullptr || settings == nullptr)
                       return;

                   // Setting these properties is enough to apply them: valueTreePropertyChanged
                   // reacts and updates the open editors.
                   auto& state = self->getContentState();
                   state.setProperty(Ids::luaMethodEditorFont,
                                     self->panel.getManager().getFontManager().fontToString(settings->getFont()),
                                     nullptr);
                   // Stored as hex ARGB text, opaque white as "ffffffff", which
                   // valueTreePropertyChanged reads back as hex.
                   state.setProperty(Ids::luaMethodEditorBgColour,
                                     juce::String::toHexString((int) settings->getColour().getARGB()), nullptr);
               });
}

void NuvraLuaMethodEditor::appendToOutput(const juce::String& text, juce::Colour colour)
{
    editArea->appendToOutput(text, colour);
}

juce::String NuvraLuaMethodEditor::getOutputText() const
{
    return editArea->getOutput().getText();
}

juce::StringArray NuvraLuaMethodEditor::getMenuBarNames()
{
    // The positions here are the menu indices that getMenuForIndex and menuItemSelected test: 0
    // for File, 1 for Edit.
    return {"File", "Edit"};
}

juce::PopupMenu NuvraLuaMethodEditor::getMenuForIndex(int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    if (menuIndex == 0)
    {
        menu.addItem(saveItem, "Save");
        menu.addItem(saveAndCompileItem, "Save and compile");
        menu.addItem(saveAndCompileAllItem, "Save and compile all");
        menu.addSeparator();
        menu.addItem(closeTabItem, "Close current tab");
        menu.addItem(closeAllTabsItem, "Close all tabs");
        menu.addSeparator();
        menu.addItem(convertToFilesItem, "Convert to files...");
        menu.addSeparator();
        menu.addItem(closeWindowItem, "Close");
    }
    else if (menuIndex == 1)
    {
        menu.addItem(findAndReplaceItem, "Find and replace");
        menu.addItem(debuggerItem, "Debugger");
        menu.addItem(consoleItem, "Console");
        menu.addItem(clearOutputItem, "Clear Output");
        menu.addSeparator();
        menu.addItem(settingsItem, "Settings");
    }

    return menu;
}

void NuvraLuaMethodEditor::menuItemSelected(int itemId, int menuIndex)
{
    // Null when no method tab is open, so the save items below test it first.
    auto* editor = getCurrentCodeEditor();

    if (menuIndex == 1)
    {
        switch (itemId)
        {
        case findAndReplaceItem: editArea->showFindTab(); break;
        case debuggerItem: editArea->showDebuggerTab(); break;
        case consoleItem: editArea->showConsoleTab(); break;
        case clearOutputItem: editArea->clearOutput(); break;
        case settingsItem: showSettings(); break;
        default: break;
        }
        return;
    }

    switch (itemId)
    {
    case saveItem:
        if (editor != nullptr)
            editor->save();
        break;
    case saveAndCompileItem:
        if (editor != nullptr)
            editor->saveAndCompile();
        break;
    case saveAndCompileAllItem: saveAndCompileAll(); break;
    // Without a current tab the index is -1, for which closeTab finds no editor and does nothing.
    case closeTabItem: closeTab(getMethodTabs().getCurrentTabIndex()); break;
    case closeAllTabsItem: closeAllTabs(); break;
    case convertToFilesItem: convertToFiles(); break;
    // Asks about unsaved code, and may delete this content.
    case closeWindowItem: closeWindow(); break;
    default: break;
    }
}

// Handles the window's shortcuts, whether the key comes from this component or from a code editor.
// Returning true uses up the key; false lets it travel on.
bool NuvraLuaMethodEditor::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    const auto mods = key.getModifiers();
    const bool control = mods.isCtrlDown();
    // Upper case lets one comparison serve both forms of a letter, whatever case the key code
    // arrives in.
    const int code = juce::CharacterFunctions::toUpperCase((juce::juce_wchar) key.getKeyCode());
    auto& tabs = getMethodTabs();
    auto* editor = getCurrentCodeEditor();

    if (control && code == juce::KeyPress::tabKey)
    {
        const int count = tabs.getNumTabs(), current = tabs.getCurrentTabIndex();
        // Tabs exist but none is current, so the key is passed on. Otherwise the selection steps
        // right and wraps: with three tabs 0, 1, 2, then 0 again.
        if (current < count - 1 && current < 0)
            return false;

        tabs.setCurrentTabIndex(current < count - 1 ? current + 1 : 0);
        return true;
    }

    if (control && code == 'F')
    {
        if (editor != nullptr)
            editor->getCodeComponent().showFindPanel(false);
        else
            editArea->showFindTab();
        return true;
    }

    if (control && code == 'G')
    {
        if (editor != nullptr)
            editor->getCodeComponent().showGoToPanel();
        // The key counts as used even without an editor, so Ctrl+G does not reach other
        // components.
        return true;
    }

    if (control && code == 'H')
    {
        if (editor != nullptr)
            editor->getCodeComponent().showFindPanel(true);
        else
            editArea->replaceNextInFindTab();
        return true;
    }

    if (control && code == juce::KeyPress::deleteKey)
    {
        editArea->clearOutput();
        return true;
    }

    // Compared with the raw key code, since upper-casing is meant for letters.
    if (key.getKeyCode() == juce::KeyPress::F3Key)
    {
        editArea->findNextInFindTab();
        return true;
    }

    if (mods.isAltDown() && (code == 'D' || code == 'C'))
    {
        if (code == 'D')
            editArea->showDebuggerTab();
        else
            editArea->showConsoleTab();
        return true;
    }

    // The code editor sees its keys first; only those from elsewhere in the window go on to it.
    if (editor != nullptr && originatingComponent != editor && originatingComponent != &editor->getCodeComponent())
        return editor->keyPressed(key, originatingComponent);

    return false;
}

void NuvraLuaMethodEditor::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffdadada));
}

void NuvraLuaMethodEditor::resized()
{
    // The order matches layout items 0, 1 and 2. Here false places them side by side, and true
    // stretches them to the full height.
    juce::Component* parts[] = {methodTree.get(), resizerBar.get(), editArea.get()};
    layout.layOutComponents(parts, 3, 0, 0, getWidth(), getHeight(), false, true);
}

// Rebuilds the tree's items from the method manager's tree while keeping which branches are open.
// Being an async update, several triggers in a row lead to one rebuild.
void NuvraLuaMethodEditor::handleAsyncUpdate()
{
    if (methodTree->getRootItem() == nullptr)
        return;

    // Must be read before the old root is detached, as the openness comes from its items.
    const auto openness = methodTree->getOpennessState(true);
    auto* old = methodTree->getRootItem();
    methodTree->setRootItem(nullptr);
    delete old;

    methodTree->setRootItem(makeRootItem().release());
    // Unlike in restoreState, false leaves the stored selection out and brings back just the
    // openness.
    if (openness != nullptr)
        methodTree->restoreOpennessState(*openness, false);
}

void NuvraLuaMethodEditor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // The state also holds other properties, such as the tab list that saveEditorState writes on
    // each opened or closed tab. Those must not restyle the editors.
    if (property != Ids::luaMethodEditorFont && property != Ids::luaMethodEditorBgColour)
        return;

    // Both values are read whichever of the two changed, because setFontAndColour takes them
    // together.
    const auto font = panel.getManager().getFontManager().stringToFont(tree[Ids::luaMethodEditorFont]);
    // The text is hex ARGB: "ffd3d3d3" becomes 0xffd3d3d3. It is read as 64 bits and then cut to
    // the 32 that a colour uses.
    const juce::Colour colour((juce::uint32) tree[Ids::luaMethodEditorBgColour].toString().getHexValue64());

    for (int i = 0; i < getMethodTabs().getNumTabs(); ++i)
        if (auto* editor = getCodeEditor(i))
            editor->setFontAndColour(font, colour);
}
