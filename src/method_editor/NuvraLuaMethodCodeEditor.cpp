/*
 * Edits the code of one Lua method in a tab of the method editor. The constructor copies the
 * method's code into a document, and edits stay there until `store` asks for permission where
 * needed and `storeNow` writes them back. Edits and saves are reported to the owner, which updates
 * the tab. Searches list their hits in the owner's output area, while the replace functions share
 * `replacePosition`, the start of the last match or -1. The method can disappear while its tab is
 * open, so `getMethod` is checked for null before use.
 */
#include "method_editor/NuvraLuaMethodCodeEditor.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaMethod.h"
#include "lua/NuvraLuaMethodManager.h"
#include "method_editor/NuvraLuaMethodEditArea.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "method_editor/NuvraLuaMethodEditorTabs.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"
#include "shared/NuvraDialogs.h"
#include "shared/NuvraLauncher.h"

NuvraLuaMethodCodeEditor::NuvraLuaMethodCodeEditor(NuvraLuaMethodEditor& methodEditor, NuvraLuaMethod* method)
    : tokeniser(std::make_unique<NuvraLuaCodeTokeniser>()), owner(methodEditor)
{
    methodSlot.bind(method);
    codeComponent = std::make_unique<GenericCodeEditorComponent>(*this, document, tokeniser.get());
    addAndMakeVisible(*codeComponent);

    auto& manager = owner.getPanel().getManager();
    const int thickness = manager.getProperty(Ids::nuvraScrollbarThickness);
    if (thickness != codeComponent->getScrollbarThickness())
        codeComponent->setScrollbarThickness(thickness);

    // JUCE's default would put CR LF into code that elsewhere has LF alone.
    document.setNewLineCharacters("\n");

    // Loaded as no step of its own: undoing right after opening would otherwise empty the method.
    if (method != nullptr)
    {
        setName(method->getName());
        document.replaceAllContent(method->getCode());
    }
    document.clearUndoHistory();
    // Loading counts as the saved state, so `hasChangedSinceSavePoint` starts out false. The
    // listener is added only afterwards, or the loading itself would be reported to the owner as
    // an edit.
    document.setSavePoint();
    document.addListener(this);

    // Also hears the mouse over the code component's children, which is why `mouseMove` checks
    // where an event came from.
    codeComponent->addMouseListener(this, true);
    codeComponent->addKeyListener(this);

    codeComponent->setColour(juce::CodeEditorComponent::backgroundColourId, juce::Colours::white);
    codeComponent->setColour(juce::CodeEditorComponent::defaultTextColourId, juce::Colours::black);
    // Has to follow the background colour set above, which it reads to judge the contrast of the
    // gutter.
    takeLookColours();

    // Lets `listHits` find this editor from the method and search the text as edited.
    if (method != nullptr)
        method->setCodeEditor(this);

    const auto& state = owner.getContentState();
    if (state.hasProperty(Ids::luaMethodEditorFont))
    {
        // The colour is stored as hex text with alpha first: `ffffffff` is opaque white, also the
        // fallback when none is stored.
        const auto colour = state.getProperty(Ids::luaMethodEditorBgColour, "ffffffff").toString();
        setFontAndColour(manager.getFontManager().stringToFont(state[Ids::luaMethodEditorFont]),
                         juce::Colour((juce::uint32) colour.getHexValue64()));
    }
    else
    {
        setFontAndColour({juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain}, juce::Colours::white);
    }
}

// Clears the weak references first, so that a save question still open finds no editor when it is
// answered. The method then drops its pointer to this editor. The code component goes before the
// tokeniser it uses.
NuvraLuaMethodCodeEditor::~NuvraLuaMethodCodeEditor()
{
    masterReference.clear();
    if (auto* method = getMethod())
        method->setCodeEditor(nullptr);

    document.removeListener(this);
    codeComponent.reset();
    tokeniser.reset();
}

// The answer may come at once or long after this call, when the tab may be closed; the weak
// reference then ends the matter and `onStored` is not called. If the editor still exists,
// `onStored` runs even when the user refused the write, so it must not be taken as a sign of
// success. It may be null.
void NuvraLuaMethodCodeEditor::store(bool compile, std::function<void()> onStored)
{
    askToWriteSourceFile(
        [self = juce::WeakReference<NuvraLuaMethodCodeEditor>(this), compile, onStored](bool mayWrite)
        {
            if (self == nullptr)
                return;
            self->storeNow(compile, mayWrite);
            juce::NullCheckedInvocation::invoke(onStored);
        });
}

void NuvraLuaMethodCodeEditor::storeNow(bool compile, bool mayWrite)
{
    auto* method = getMethod();
    // Read before the save point is set, because setting it makes the document count as unchanged.
    const bool hadChanges = document.hasChangedSinceSavePoint();

    if (method == nullptr)
    {
        // The method was removed: nothing was stored, so the tab keeps its unsaved mark.
        owner.getEditArea().appendToOutput("\nNot saved: the method " + getName().quoted() + " no longer exists\n",
                                           juce::Colour(0xffff0000));
        owner.getEditArea().showOutputTab();
    }
    else if (mayWrite && method->saveMethodCode(compile))
    {
        document.setSavePoint();
        owner.getEditArea().showOutputTab();

        // Code kept in a source file does not make the panel dirty, nor does storing code that had
        // not changed.
        if (hadChanges && !method->isSourceFile())
            owner.getPanel().markPanelDirty();
    }

    owner.updateTabName(this, true, compile);
}

// Calls `onAnswer` with true straight away when there is nothing to ask: no method, no source
// file, or a file at any depth within the panel's lua folder. Otherwise it returns first and
// answers when the dialog closes.
void NuvraLuaMethodCodeEditor::askToWriteSourceFile(std::function<void(bool)> onAnswer)
{
    const auto* method = getMethod();
    if (method == nullptr || !method->isSourceFile())
        return onAnswer(true);

    // A panel file may name any path; writing there must be the user's choice, made with the path in view.
    const auto file = method->getSourceFile();
    if (file.isAChildOf(owner.getPanel().getPanelLuaDirectory()))
        return onAnswer(true);

    const NuvraDialogs::Message question{"Save outside the panel's lua folder?",
                                         "The method " + method->getName().quoted() +
                                             " is kept in a file outside the panel's lua folder:\n\n" +
                                             file.getFullPathName() + "\n\nDo you want to overwrite that file?",
                                         {"Overwrite", "Cancel"},
                                         juce::MessageBoxIconType::WarningIcon,
                                         this};
    // The answer is the button's index: 0 is "Overwrite", and any other value counts as a refusal.
    NuvraDialogs::get().askAsync(question, [onAnswer](int answer) { onAnswer(answer == 0); });
}

void NuvraLuaMethodCodeEditor::goToLine(int line, bool selectLine)
{
    auto& code = *codeComponent;
    code.scrollToLine(line - 3);

    const int target = juce::jmax(0, line - 1);
    const juce::CodeDocument::Position start = target >= document.getNumLines()
                                                   ? juce::CodeDocument::Position(document, document.getNumCharacters())
                                                   : juce::CodeDocument::Position(document, target, 0);
    code.moveCaretTo(start, false);

    if (selectLine && target < document.getNumLines())
    {
        // The line end is left out of the selection, which is also held to 1024 characters.
        const auto text = document.getLine(target).trimCharactersAtEnd("\r\n");
        code.moveCaretTo(start.movedBy(juce::jmin(1024, text.length())), true);
    }

    code.grabKeyboardFocus();
    code.hideGoToPanel();
}

// Unlike `goToLine`, puts the line at the top of the view, selects its full length and doesn't
// take the keyboard focus.
void NuvraLuaMethodCodeEditor::highlightLine(int line)
{
    auto& code = *codeComponent;
    const int target = juce::jmax(0, line - 1);
    code.scrollToLine(target);

    if (target >= document.getNumLines())
    {
        code.moveCaretTo({document, document.getNumCharacters()}, false);
        return;
    }

    const juce::CodeDocument::Position start(document, target, 0);
    code.moveCaretTo(start, false);
    code.moveCaretTo(start.movedBy(document.getLine(target).trimCharactersAtEnd("\r\n").length()), true);
}

void NuvraLuaMethodCodeEditor::setFontAndColour(const juce::Font& font, juce::Colour background)
{
    codeComponent->setColour(juce::CodeEditorComponent::backgroundColourId, background);
    codeComponent->setFont(legibleFont(font));
}

// This editor's match case setting applies to the whole search, also to the text of other tabs.
void NuvraLuaMethodCodeEditor::findInOpenMethods(const juce::String& text)
{
    listHits(owner, text, false, codeComponent->isMatchCase());
}

void NuvraLuaMethodCodeEditor::findInAllMethods(const juce::String& text)
{
    listHits(owner, text, true, codeComponent->isMatchCase());
}

// Ranges count from 0 and leave out their end: searching "aaa" for "aa" gives 0 to 2 and 1 to 3.
// Empty code or an empty search text gives no hits.
juce::Array<juce::Range<int>> NuvraLuaMethodCodeEditor::findHits(const juce::String& all, const juce::String& text,
                                                                 bool matchCase)
{
    juce::Array<juce::Range<int>> hits;
    int position = -1;

    // Overlapping hits count: each search starts one character after the last hit.
    while (all.isNotEmpty() && text.isNotEmpty())
    {
        position = matchCase ? all.indexOf(position + 1, text) : all.indexOfIgnoreCase(position + 1, text);
        if (position < 0)
            break;

        hits.add({position, position + text.length()});
    }

    return hits;
}

void NuvraLuaMethodCodeEditor::listHits(NuvraLuaMethodEditor& window, const juce::String& text, bool allMethods,
                                        bool matchCase)
{
    // A method open in a tab is searched as it is edited; with "All", the others in their stored code.
    juce::Array<std::pair<juce::String, juce::String>> searched;
    if (allMethods)
    {
        auto& methods = window.getMethodManager();
        for (int i = 0; i < methods.getNumMethods(); ++i)
        {
            auto* method = methods.getMethodByIndex(i);
            // Null when the method is not open in a tab.
            auto* editor = method->getCodeEditor();
            searched.add({method->getName(), editor != nullptr ? editor->getText() : method->getCode()});
        }
    }
    else
    {
        // Tabs without a code editor are skipped. Where the method has been removed, the editor's
        // own name stands in for it.
        for (int i = 0; i < window.getMethodTabs().getNumTabs(); ++i)
            if (auto* editor = window.getCodeEditor(i))
                searched.add({editor->getMethod() != nullptr ? editor->getMethod()->getName() : editor->getName(),
                              editor->getText()});
    }

    auto& area = window.getEditArea();
    area.appendToOutput("\n\nSearching for: " + text.quoted() +
                            (allMethods ? " in all methods (double click line to jump)"
                                        : " in all opened methods (double click line to jump)") +
                            "\n",
                        juce::Colour(0xff00008b));

    for (const auto& [name, code] : searched)
        for (const auto& range : findHits(code, text, matchCase))
            area.insertOutput(
                hitLine(name, code.substring(0, range.getStart()).retainCharacters("\n").length() + 1, range));

    area.showOutputTab();
}

juce::Array<juce::Range<int>> NuvraLuaMethodCodeEditor::searchDocument(juce::CodeDocument& searched,
                                                                       const juce::String& text)
{
    // A new search makes the next replace start from the top of the document.
    replacePosition = -1;
    return findHits(searched.getAllContent(), text, codeComponent->isMatchCase());
}

void NuvraLuaMethodCodeEditor::addSearchResultLine(juce::CodeDocument& searched, const juce::String& methodName,
                                                   juce::Range<int> range)
{
    // `getLineNumber` counts from 0, the list of hits from 1.
    const juce::CodeDocument::Position start(searched, range.getStart());
    owner.getEditArea().insertOutput(hitLine(methodName, start.getLineNumber() + 1, range));
}

// Gives, apart from the colours, a line such as "Method: init\tline: 3\tstart: 4\tend: 7", with
// tabs between the parts. Start and end are character offsets in the whole method, not in the
// line.
juce::AttributedString NuvraLuaMethodCodeEditor::hitLine(const juce::String& methodName, int lineNumber,
                                                         juce::Range<int> range)
{
    const juce::Font font;
    const auto black = juce::Colour(0xff000000), green = juce::Colour(0xff006400);

    juce::AttributedString line;
    line.append("Method: ", font, black);
    line.append(methodName, font, juce::Colour(0xff0000ff));
    line.append("\tline: ", font, black);
    line.append(juce::String(lineNumber), font, green);
    line.append("\tstart: ", font, black);
    line.append(juce::String(range.getStart()), font, green);
    line.append("\tend: ", font, black);
    line.append(juce::String(range.getEnd()), font, green);
    return line;
}

// Searches from one character after the last match. In "foo bar foo", starting at -1, calls for
// "foo" give 0, then 8, then -1; the call after that begins at the top again. An empty search text
// finds nothing.
void NuvraLuaMethodCodeEditor::selectNextMatch(const juce::String& search, bool matchCase)
{
    const auto all = document.getAllContent();
    const int found = search.isEmpty() ? -1
                      : matchCase      ? all.indexOf(replacePosition + 1, search)
                                       : all.indexOfIgnoreCase(replacePosition + 1, search);
    replacePosition = found;

    if (found >= 0)
    {
        // The first move drops the old selection and sets its new start; the second extends it
        // over the match.
        codeComponent->moveCaretTo({document, found}, false);
        codeComponent->moveCaretTo({document, found + search.length()}, true);
    }
}

// Afterwards `replacePosition` still holds the start of the replaced text, which `replaceAll`
// needs to work out where to go on. It is -1 when nothing was found.
void NuvraLuaMethodCodeEditor::replaceNext(const juce::String& search, const juce::String& replacement, bool matchCase)
{
    if (owner.getCurrentCodeEditor() == nullptr)
        return;

    selectNextMatch(search, matchCase);

    if (replacePosition < 0)
        return;

    replaceRange(replacePosition, replacePosition + search.length(), replacement);
}

void NuvraLuaMethodCodeEditor::replaceRange(int start, int end, const juce::String& replacement)
{
    document.newTransaction();
    // A replacement both inserts and deletes, and each reaches this class as a callback that would
    // start a new undo step. The flag holds those back, so one undo reverts the whole replacement;
    // it is reset when the function returns.
    const juce::ScopedValueSetter<bool> oneStep(replacing, true);
    document.replaceSection(start, end, replacement);
}

// Replacing "a" with "aa" in "aba" matches at 0, goes on from 2, matches at 3 and goes on from 5,
// the end, leaving "aabaa". Each replacement is an undo step of its own.
void NuvraLuaMethodCodeEditor::replaceAll(const juce::String& search, const juce::String& replacement, bool matchCase)
{
    // Each search goes on after the text just put in, so a replacement that holds the search text is not found
    // again and the loop ends.
    int from = 0;

    do
    {
        // One less than the place to go on from, since `selectNextMatch` adds one before it
        // searches.
        replacePosition = from - 1;
        replaceNext(search, replacement, matchCase);
        from = replacePosition + replacement.length();
    } while (replacePosition >= 0 && owner.getCurrentCodeEditor() != nullptr);

    // Also covers the loop ending because no code editor is current, so the next search starts at
    // the top.
    replacePosition = -1;
}

// Takes the run of non-blank characters around the position and accepts it if it starts with the
// web prefix below. A position at the very end of the text gives false. `urlOut` is left untouched
// on failure and may be null, as `mouseMove` does when it needs only the answer.
bool NuvraLuaMethodCodeEditor::getUrlAtCaret(const juce::CodeDocument::Position& position, juce::String* urlOut) const
{
    const int length = document.getNumCharacters();
    if (position.getPosition() >= length || position.getPosition() < 0)
        return false;

    // By character, not by the text's own index, which counts from the start each time.
    const auto all = document.getAllContent();
    const auto characters = all.toUTF32();
    const auto isBlank = [&characters](int index) { return juce::CharacterFunctions::isWhitespace(characters[index]); };

    // Stops on the blank before the word, or at 0, and `trim` drops that blank. In "x word y" from
    // position 4, start becomes 1 and end 6. A position on a blank gives an empty word.
    int start = position.getPosition();
    while (start > 0 && !isBlank(start))
        --start;

    int end = position.getPosition();
    while (end < length && !isBlank(end))
        ++end;

    const auto word = all.substring(start, end).trim();
    if (!word.startsWith("http://"))
        return false;

    if (urlOut != nullptr)
        *urlOut = word;
    return true;
}

void NuvraLuaMethodCodeEditor::refreshTab(bool saved, bool compiled)
{
    owner.updateTabName(this, saved, compiled);
}

void NuvraLuaMethodCodeEditor::mouseMove(const juce::MouseEvent& event)
{
    // An event from a child, such as a scrollbar, has coordinates relative to that child, which
    // would point at the wrong text.
    if (event.eventComponent != codeComponent.get())
        return;

    // The text cursor is put back only if the hand was showing, so no other cursor is replaced.
    if (getUrlAtCaret(codeComponent->getPositionAt(event.x, event.y)))
        codeComponent->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    else if (codeComponent->getMouseCursor() == juce::MouseCursor::PointingHandCursor)
        codeComponent->setMouseCursor(juce::MouseCursor::IBeamCursor);
}

void NuvraLuaMethodCodeEditor::mouseDown(const juce::MouseEvent&)
{
    // Any press, after the code has moved its caret to it. The launcher opens only a well-formed address, and
    // never through a shell.
    juce::String address;
    if (getUrlAtCaret(codeComponent->getCaretPos(), &address))
        NuvraLauncher::openAddress(address, NuvraLauncher::Schemes::web);
}

void NuvraLuaMethodCodeEditor::takeLookColours()
{
    // The code stays black on white; the gutter and the selection follow the window's look.
    const auto& look = getLookAndFeel();
    for (const auto id : {juce::CodeEditorComponent::lineNumberBackgroundId,
                          juce::CodeEditorComponent::lineNumberTextId, juce::CodeEditorComponent::highlightColourId})
        codeComponent->setColour(id, look.findColour(id));

    // Some schemes give the line numbers nearly the gutter's own colour.
    const auto gutter = codeComponent->findColour(juce::CodeEditorComponent::backgroundColourId)
                            .overlaidWith(look.findColour(juce::CodeEditorComponent::lineNumberBackgroundId));
    const auto numbers = look.findColour(juce::CodeEditorComponent::lineNumberTextId);
    // Brightness runs from 0 to 1: numbers at 0.7 on a gutter at 0.9 differ by 0.2 and are
    // replaced by a contrasting colour. The gutter is first blended over the code's background, as
    // its own colour may be translucent.
    if (std::abs(numbers.getPerceivedBrightness() - gutter.getPerceivedBrightness()) < 0.35f)
        codeComponent->setColour(juce::CodeEditorComponent::lineNumberTextId, gutter.contrasting(1.0f));
}

void NuvraLuaMethodCodeEditor::resized()
{
    codeComponent->setBounds(getLocalBounds());
}

// Heard before the code component's own key handling. The form `return call, true` makes the call
// and reports the key as used whatever the call returns; false at the end leaves the key to the
// code component.
bool NuvraLuaMethodCodeEditor::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    const bool control = mods.isCtrlDown();
    // Upper case, so that the letter shortcuts match whichever case the key code comes in.
    const int code = juce::CharacterFunctions::toUpperCase((juce::juce_wchar) key.getKeyCode());
    auto& view = *codeComponent;

    if (control && code == juce::KeyPress::tabKey)
        return owner.keyPressed(key, this), true;
    if (control && code == 'S')
        return save(), true;
    if (control && code == 'F')
        return view.showFindPanel(false), true;
    if (control && code == 'G')
        return view.showGoToPanel(), true;
    if (control && code == 'H')
        return view.showFindPanel(true), true;
    if (control && code == juce::KeyPress::deleteKey)
        return owner.keyPressed(key, this), true;
    // Must stand before the next test, which Control with Shift and F3 would also pass.
    if (control && mods.isShiftDown() && code == juce::KeyPress::F3Key)
        return view.findAgain(false), true;
    if (mods.isShiftDown() && code == juce::KeyPress::F3Key)
        return view.findAgain(true), true;
    if (code == juce::KeyPress::F7Key)
        return saveAndCompile(), true;
    if (code == juce::KeyPress::F8Key)
        return owner.saveAndCompileAll(), true;

    return false;
}

// Outside `replaceRange`, starts a new undo step at each insertion, so edits are undone one by
// one. The owner hears of the change in either case.
void NuvraLuaMethodCodeEditor::codeDocumentTextInserted(const juce::String&, int)
{
    if (!replacing)
        document.newTransaction();
    owner.updateTabName(this, false, false);
}

void NuvraLuaMethodCodeEditor::codeDocumentTextDeleted(int, int)
{
    if (!replacing)
        document.newTransaction();
    owner.updateTabName(this, false, false);
}

// Runs later on the message thread, after an update has been triggered, and takes over the
// method's current name. If the method is gone the last name stays, and `storeNow` and `listHits`
// still use it.
void NuvraLuaMethodCodeEditor::handleAsyncUpdate()
{
    if (const auto* method = getMethod())
        setName(method->getName());

    owner.updateTabName(this, false, false);
}
