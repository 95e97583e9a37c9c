#pragma once

#include "lua/NuvraLuaMethodSlot.h"
#include "method_editor/GenericCodeEditorComponent.h"
#include "method_editor/NuvraLuaCodeTokeniser.h"

class NuvraLuaMethod;
class NuvraLuaMethodEditor;

/** The editor of one method in a method tab: its text, saving and compiling, searching and the keys of the code.
    The method triggers the update when it is renamed.
*/
class NuvraLuaMethodCodeEditor : public juce::Component,
                                 public juce::KeyListener,
                                 private juce::CodeDocument::Listener,
                                 public juce::AsyncUpdater
{
public:
    NuvraLuaMethodCodeEditor(NuvraLuaMethodEditor& owner, NuvraLuaMethod* method);
    ~NuvraLuaMethodCodeEditor() override;

    juce::CodeDocument& getDocument() { return document; }
    juce::String getText() const { return document.getAllContent(); }
    GenericCodeEditorComponent& getCodeComponent() { return *codeComponent; }
    NuvraLuaMethod* getMethod() const { return methodSlot.getMethod(); }
    NuvraLuaMethodEditor& getOwner() const { return owner; }

    /** The document counts as saved only when the method could store its text. */
    void save() { store(false); }
    void saveAndCompile() { store(true); }
    /** onStored comes once the code is stored, or was left as it is, unless this editor has gone meanwhile. */
    void saveAndCompile(std::function<void()> onStored) { store(true, std::move(onStored)); }

    /** 1-based; 0 and below is the first line, beyond the last the end of the code. */
    void goToLine(int line, bool selectLine);
    void highlightLine(int line);
    void setFontAndColour(const juce::Font& font, juce::Colour background);

    /** The font with a height that a code view can lay lines out with. */
    static juce::Font legibleFont(const juce::Font& font)
    {
        return font.withHeight(juce::jmax(1.0f, font.getHeight()));
    }

    void findInOpenMethods(const juce::String& text);
    void findInAllMethods(const juce::String& text);
    juce::Array<juce::Range<int>> searchDocument(juce::CodeDocument& document, const juce::String& text);
    void addSearchResultLine(juce::CodeDocument& document, const juce::String& methodName, juce::Range<int> range);

    /** Lists the hits in the open methods or in all methods into the window's Output, one line a hit. */
    static void listHits(NuvraLuaMethodEditor& window, const juce::String& text, bool allMethods, bool matchCase);
    /** "Method: <name>\tline: <n>\tstart: <p>\tend: <q>", in the colours of the Output. */
    static juce::AttributedString hitLine(const juce::String& methodName, int lineNumber, juce::Range<int> range);
    static juce::Array<juce::Range<int>> findHits(const juce::String& code, const juce::String& text, bool matchCase);

    /** Replaces the characters as one undo step. */
    void replaceRange(int start, int end, const juce::String& replacement);

    void selectNextMatch(const juce::String& search, bool matchCase);
    void replaceNext(const juce::String& search, const juce::String& replacement, bool matchCase);
    void replaceAll(const juce::String& search, const juce::String& replacement, bool matchCase);

    /** The web address that the word at the position is, when it is one. */
    bool getUrlAtCaret(const juce::CodeDocument::Position& position, juce::String* urlOut = nullptr) const;

    void refreshTab(bool saved, bool compiled);

    /** Where the last search or replace found its text, -1 after a miss. */
    int getReplacePosition() const { return replacePosition; }
    void setReplacePosition(int position) { replacePosition = position; }

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;
    void lookAndFeelChanged() override { takeLookColours(); }
    void parentHierarchyChanged() override { takeLookColours(); }
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged(bool, juce::Component*) override { return false; }
    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;

private:
    void store(bool compile, std::function<void()> onStored = nullptr);
    void takeLookColours();
    /** Asks before a method's file outside the panel's lua folder is written; the editor may be gone by the answer. */
    void askToWriteSourceFile(std::function<void(bool mayWrite)> onAnswer);
    void storeNow(bool compile, bool mayWrite);
    void codeDocumentTextInserted(const juce::String&, int) override;
    void codeDocumentTextDeleted(int, int) override;
    void handleAsyncUpdate() override;

    int replacePosition = -1;
    bool replacing = false;
    std::unique_ptr<NuvraLuaCodeTokeniser> tokeniser;
    NuvraLuaMethodSlot methodSlot;
    juce::CodeDocument document;
    std::unique_ptr<GenericCodeEditorComponent> codeComponent;
    NuvraLuaMethodEditor& owner;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraLuaMethodCodeEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethodCodeEditor)
};
