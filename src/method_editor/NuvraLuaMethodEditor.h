#pragma once

#include "dialogs/NuvraChildWindowContent.h"
#include "property_editor/NuvraValueTreeEditorLookProvider.h"

class NuvraLuaMethod;
class NuvraLuaMethodCodeEditor;
class NuvraLuaMethodEditArea;
class NuvraLuaMethodEditorTabs;
class NuvraLuaMethodManager;
class NuvraPanel;
class NuvraValueTreeEditorTree;

/** The content of a panel's method editor window: the method tree on the left, the open methods in tabs above the
    output on the right. It remembers the open methods and the tree's openness in its content state.
*/
class NuvraLuaMethodEditor : public NuvraChildWindowContent,
                             public NuvraValueTreeEditorLookProvider,
                             public juce::KeyListener,
                             public juce::DragAndDropContainer,
                             private juce::ValueTree::Listener
{
public:
    explicit NuvraLuaMethodEditor(NuvraPanel& owner);
    ~NuvraLuaMethodEditor() override;

    // What the find bars of all tabs share while the window is open.
    bool findMatchCase = true;
    bool findPanelOpen = false;
    juce::String findScopeText = "Current";
    juce::String findTargetText = "Editor";
    juce::String findSearchText;

    NuvraPanel& getPanel() const { return panel; }
    NuvraLuaMethodManager& getMethodManager() const;
    NuvraLuaMethodEditArea& getEditArea() const { return *editArea; }
    NuvraLuaMethodEditorTabs& getMethodTabs() const;
    NuvraValueTreeEditorTree& getMethodTree() const { return *methodTree; }

    NuvraLuaMethod* openMethod(const juce::Uuid& uuid);
    NuvraLuaMethod* openMethodByName(const juce::String& name);
    void openMethodAtLine(const juce::String& name, int line);
    void openMethodAndSelect(const juce::String& name, int start, int end);

    NuvraLuaMethodCodeEditor* getCurrentCodeEditor() const;
    NuvraLuaMethodCodeEditor* getCodeEditor(int tabIndex) const;

    /** Marks a changed method's tab with "*", and shows the method's report after a save or compile. */
    void updateTabName(NuvraLuaMethodCodeEditor* editor, bool saved, bool compiled);
    void updateTabColours();
    void saveEditorState();

    /** False when the user keeps the tab. Asks first when its code has changed. */
    /** Asks first when the code has changed, and closes the tab when the user agrees. */
    void closeTab(int index);
    void closeAllTabs();
    /** onDone comes when every tab's code is stored, or left as it was, unless this has gone meanwhile. */
    void saveAndCompileAll(std::function<void()> onDone = nullptr, int fromTab = 0);

    // The method tree's operations, each on the node that was clicked.
    void addNewMethod(juce::ValueTree node);
    void addMethodFiles(juce::ValueTree node);
    void addNewGroup(juce::ValueTree node);
    void renameGroup(juce::ValueTree node);
    void removeGroup(juce::ValueTree node);
    void removeGroupNow(juce::ValueTree node);
    void removeMethod(juce::ValueTree node);
    void convertToFiles();
    /** Sorts the top level of the tree, whichever node asked. */
    void sortMethods(bool byName);
    void showSettings();

    /** A group name that stays one folder inside the panel's lua folder. */
    static bool isSafeGroupName(const juce::String& name);

    /** Where failing callbacks report. */
    void appendToOutput(const juce::String& text, juce::Colour colour);
    juce::String getOutputText() const;

    // The window's content
    juce::String getContentName() override { return "LUA Editor"; }
    void restoreState(const juce::ValueTree& savedState) override;
    juce::uint8 getType() override;
    void canCloseWindow(std::function<void(bool)> onAnswer) override;
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int menuIndex) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The method tree's look
    juce::String getUniqueName(juce::ValueTree& node) override;
    juce::AttributedString getItemText(juce::ValueTree& node) override;
    juce::Font getItemFont(juce::ValueTree& node) override;
    int getItemHeight(juce::ValueTree&) override { return 32; }
    bool canBeSelected(juce::ValueTree&) override { return true; }
    std::unique_ptr<juce::Drawable> getIconForItem(juce::ValueTree& node) override;
    void itemClicked(const juce::MouseEvent& event, juce::ValueTree& node) override;
    void itemDoubleClicked(const juce::MouseEvent& event, juce::ValueTree& node) override;
    bool renameItem(juce::ValueTree& node, const juce::String& newName) override;
    bool canBeRenamed(juce::ValueTree& node) override;
    bool isInterestedInDragSource(juce::ValueTree& node, const DragDetails&) override;
    void itemDropped(juce::ValueTree& node, const DragDetails& details, int insertIndex) override;
    void itemOpennessChanged(bool) override {}
    juce::var getDragSourceDescription(juce::Array<juce::ValueTree>&) override;

    /** What the tree's right-click menu does with a choice, as if the user had picked it. */
    void performTreeMenuItem(juce::ValueTree node, int itemId);
    juce::PopupMenu getTreeMenu(juce::ValueTree& node);

private:
    void handleAsyncUpdate() override;
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property) override;
    std::unique_ptr<juce::TreeViewItem> makeRootItem();
    void removeTab(int index);
    /** A warning box with one button: the question box that the tree's questions use. */
    void warn(const juce::String& title, const juce::String& text);
    void askToCloseChanged(NuvraLuaMethodCodeEditor& editor, std::function<void(bool)> onAnswer);

    std::unique_ptr<NuvraValueTreeEditorTree> methodTree;
    juce::StretchableLayoutManager layout;
    std::unique_ptr<juce::StretchableLayoutResizerBar> resizerBar;
    NuvraPanel& panel;
    std::unique_ptr<NuvraLuaMethodEditArea> editArea;
    juce::File lastBrowsedMethodDirectory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethodEditor)
};
