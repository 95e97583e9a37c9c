/*
 * Checks the windows that the manager and a panel open: one per kind, hidden until shown, with
 * place and content state kept in a ValueTree entry. The WindowManagerTest cases use the manager's
 * own windows or a NotepadWindows with simple content, and the PanelWindowManagerTest cases do the
 * like for a panel's tools. A place goes from the window into its entry, from there into the host
 * state or a panel file, and back to a window when one is next asked for. The ModalDialogTest
 * cases cover modal dialogs, which return their result to the caller.
 */
#include "windows/WindowTestSupport.h"

#include "panel/NuvraPanelWindowManager.h"
#include "support/PanelTest.h"
#include "support/SavedPanels.h"

namespace
{
using WindowManagerTest = WindowTest;
using ModalDialogTest = WindowTest;

// The saved method editor further down spells out these same four numbers in its XML, so the two
// have to change together.
const juce::Rectangle<int> somewhere(210, 130, 640, 360);

/** The desktop has put its frame around the window. */
bool hasFrame(juce::Component& window)
{
    // The frame size is unknown until the window manager has reported it, and a top border of 0
    // means that there is no title bar yet.
    const auto frame = window.getPeer()->getFrameSizeIfPresent();
    return frame && frame->getTop() > 0;
}

/** A tool that keeps state, may refuse to close and takes one key. */
struct Notepad : NuvraChildWindowContent
{
    juce::uint8 getType() override { return 7; }
    // Answers before it returns, so a test can look at the window straight after asking it to
    // close.
    void canCloseWindow(std::function<void(bool)> onAnswer) override { onAnswer(mayClose); }
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override { return key == juce::KeyPress('n'); }
    using NuvraChildWindowContent::keyPressed;

    // Copies the text into the live state instead of keeping the saved tree, so later edits do not
    // write into what was restored from.
    void restoreState(const juce::ValueTree& saved) override { setText(saved["text"]); }
    void setText(const juce::String& text) { getContentState().setProperty("text", text, nullptr); }
    juce::String getText() { return getContentState()["text"]; }

    bool mayClose = true;
};

struct NotepadWindows : NuvraWindowManager
{
    using NuvraWindowManager::NuvraWindowManager;

    // Saved entries are matched by this name, so the entry written by hand in
    // ADamagedEntryStillOpensAUsableWindow has to use it too.
    juce::String getWindowName(int) const override { return "Notepad"; }
    juce::String getOwnerName() const override { return "Test"; }
    std::unique_ptr<NuvraChildWindowContent> createContent(int) override { return std::make_unique<Notepad>(); }

    // getWindow makes the window if there is none, so a test can call this without showing
    // anything first. The number has to agree with Notepad::getType().
    NuvraChildWindow& window() { return *getWindow(7); }
    Notepad& notepad() { return dynamic_cast<Notepad&>(*window().getContent()); }
};
} // namespace

TEST_F(WindowManagerTest, EachKindHasOneTitledWindowThatStartsHidden)
{
    const std::pair<Kind, const char*> kinds[] = {{Kind::MidiMonWindow, "Nuvra/MIDI Monitor"},
                                                  {Kind::LogViewer, "Nuvra/Log viewer"},
                                                  {Kind::MIDICalculator, "Nuvra/MIDI Calculator"}};

    for (const auto& [kind, title] : kinds)
    {
        SCOPED_TRACE(title);
        EXPECT_FALSE(windows.isWindowOpen(kind));

        auto* window = windows.getWindow(kind);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), title);
        EXPECT_FALSE(window->isVisible());
        // The content starts 24 pixels down and fills the rest of an 800 by 500 area: 24 + 476 =
        // 500.
        EXPECT_EQ(window->getContent()->getBounds(), juce::Rectangle<int>(0, 24, 800, 476));

        // show() asks for the window again, so equal addresses prove that showing reuses the
        // hidden one.
        EXPECT_EQ(&show(kind), window);
        EXPECT_TRUE(window->isVisible());
    }

    juce::StringArray names;

    for (const auto& entry : windows.getManagerTree())
        names.add(entry[Ids::uiChildWindowName]);

    // The entries follow the order in which the windows were first asked for, and carry the names
    // of the kinds, not the titles.
    EXPECT_EQ(names, juce::StringArray("MidiMonWindow", "LogViewer", "MIDICalculator"));
}

TEST_F(WindowManagerTest, KindsWithoutContentAreRefused)
{
    // 258 would be the log viewer if the kind were cut to a byte.
    for (const int kind : {0, 4, -1, 258})
    {
        EXPECT_EQ(windows.getWindow(kind), nullptr) << kind;
        windows.showWindow(kind);
        EXPECT_FALSE(windows.isWindowOpen(kind)) << kind;
    }

    // Each of the four kinds is both fetched and shown, yet only one alert per kind is allowed.
    EXPECT_EQ(dialogs().getAlerts().size(), 4u);
    EXPECT_EQ(windows.getManagerTree().getNumChildren(), 0);
}

TEST_F(WindowManagerTest, AClosedWindowReopensWhereItWas)
{
    windows.getWindow(Kind::LogViewer)->setBounds(somewhere);

    // More than once, on the screen: a window must not creep by the size of its frame.
    for (int round = 0; round < 3; ++round)
    {
        auto& window = show(Kind::LogViewer);
        // The bounds mean little until the frame is there, since adding it can still move the
        // window.
        ASSERT_TRUE(waitForDesktop(window, [&] { return hasFrame(window); }));

        // Only the first round moves the window, to 250, 170. The later rounds have to find that
        // place by themselves, so any drift adds up and shows.
        if (round == 0)
            window.setBounds(somewhere.translated(40, 40));

        ASSERT_TRUE(waitForDesktop(window, [&] { return window.getBounds() == somewhere.translated(40, 40); }))
            << round << ": " << window.getBounds().toString();

        window.closeButtonPressed();
        EXPECT_FALSE(windows.isWindowOpen(Kind::LogViewer));

        // Nor may a window that was opened but never shown forget the place.
        if (round == 1)
            windows.getWindow(Kind::LogViewer)->closeButtonPressed();
    }

    // The window was asked for many times over, but all of that has to share a single entry.
    EXPECT_EQ(windows.getManagerTree().getNumChildren(), 1);
}

TEST_F(WindowManagerTest, PlacesTravelInTheHostStateAndOpenNoWindow)
{
    windows.getWindow(Kind::MIDICalculator)->setBounds(somewhere);

    juce::MemoryBlock state;
    processor.getStateInformation(state);

    NuvraProcessor restored;
    auto& restoredWindows = restored.getManager().getWindowManager();

    // Hosts restore into the same instance again and again.
    for (int round = 0; round < 3; ++round)
    {
        restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        // Each round saves over the state that the next one loads, so an entry added twice or a
        // place that shifts would build up.
        restored.getStateInformation(state);
    }

    EXPECT_EQ(restoredWindows.getManagerTree().getNumChildren(), 1);
    EXPECT_FALSE(restoredWindows.isWindowOpen(Kind::MIDICalculator));
    EXPECT_EQ(restoredWindows.getWindow(Kind::MIDICalculator)->getBounds(), somewhere);
}

TEST_F(WindowManagerTest, ContentStateFollowsTheLiveContent)
{
    NotepadWindows first(manager);
    first.notepad().setText("one");
    first.window().closeButtonPressed();
    // notepad() fetches the window again after the close, so the text has to survive in the saved
    // state.
    EXPECT_EQ(first.notepad().getText(), "one");
    first.notepad().setText("two");

    NotepadWindows second(manager);
    second.restoreState(first.getManagerTree());
    // Written after the second manager has restored, so "three" must not show up there: restoring
    // has to take a copy, not share the first manager's tree.
    first.notepad().setText("three");

    // The place given here is to be used for the window, while the content still comes from the
    // restored entry.
    second.restoreWindow(7, somewhere.toString());
    EXPECT_EQ(second.notepad().getText(), "two");
    EXPECT_EQ(second.window().getBounds(), somewhere);
    // Restoring must fill the one content state in the entry, not add another beside it.
    EXPECT_EQ(second.getManagerTree().getChild(0).getNumChildren(), 1);
}

TEST_F(WindowManagerTest, ADamagedEntryStillOpensAUsableWindow)
{
    for (const juce::String place :
         {"", "nonsense", "10 10 0 0", "90000 90000 300 200", "0 0 65536 65536", "fs 0 0 300 65536"})
    {
        NotepadWindows tools(manager);
        tools.restoreState(
            {Ids::uiWindowManager,
             {},
             {{Ids::uiChildWindow, {{Ids::uiChildWindowName, "Notepad"}, {Ids::uiChildWindowState, place}}}}});

        const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds(true);
        // More than 100 pixels of the width must be on a screen, so that the user can still reach
        // a window saved at 90000, 90000.
        EXPECT_GT(screen.getIntersection(tools.window().getBounds()).getWidth(), 100) << place;
        EXPECT_LE(tools.window().getHeight(), screen.getHeight()) << place;
        // JUCE writes "fs" before the place of a full-screen window, followed by the bounds it
        // returns to. Those do not show on the screen, so the place itself is checked for the
        // oversized value as well.
        EXPECT_FALSE(tools.window().getPlace().contains("65536")) << place;
    }
}

TEST_F(WindowManagerTest, TheContentDecidesOnClosingAndGetsUnusedKeys)
{
    NotepadWindows tools(manager);
    // The keys go in through the peer, as real ones do, and its answer tells whether anything used
    // them. Notepad takes only 'n'.
    EXPECT_TRUE(tools.window().getPeer()->handleKeyPress(juce::KeyPress('n')));
    EXPECT_FALSE(tools.window().getPeer()->handleKeyPress(juce::KeyPress('m')));

    tools.notepad().mayClose = false;
    tools.window().closeButtonPressed();
    // A refusal has to hold for the close button and for the menu item, so both are tried before
    // the window is checked.
    chooseMenuItem(tools.window(), "File", "Close");
    ASSERT_TRUE(tools.isWindowOpen(7));

    tools.notepad().mayClose = true;
    chooseMenuItem(tools.window(), "File", "Close");
    EXPECT_FALSE(tools.isWindowOpen(7));
}

TEST_F(ModalDialogTest, AnEmptySizeIsFilledInAndTheResultComesBack)
{
    // The result depends on the resizable flag, so 5 and 6 prove both that the flag reaches the
    // dialog and that its answer comes back.
    dialogs().onModal = [](juce::DialogWindow::LaunchOptions& options) { return options.resizable ? 5 : 6; };

    juce::Component content;
    content.setSize(0, 80);
    EXPECT_EQ(NuvraWindowManager::showModalDialog("One", &content, true, nullptr), 5);
    // Only the side that is 0 is filled in: 0 by 80 becomes 400 by 80, and below 90 by 0 becomes
    // 90 by 500.
    EXPECT_EQ(content.getLocalBounds(), juce::Rectangle<int>(400, 80));

    content.setSize(90, 0);
    EXPECT_EQ(NuvraWindowManager::showModalDialog("Two", &content, false, nullptr), 6);
    EXPECT_EQ(content.getLocalBounds(), juce::Rectangle<int>(90, 500));
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("One", "Two"));
}

TEST_F(ModalDialogTest, EscapeEndsTheRealDialogAndLeavesTheContentToTheCaller)
{
    juce::Component content;

    // showModalDialog does not return until the dialog ends, so the checks are queued beforehand
    // and run inside its message loop.
    juce::MessageManager::callAsync(
        [&content]
        {
            auto* window = content.getTopLevelComponent();
            EXPECT_TRUE(window->isCurrentlyModal());
            EXPECT_TRUE(window->isAlwaysOnTop());
            EXPECT_TRUE(window->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
            EXPECT_FALSE(window->isVisible());
            // Hiding the window ends its modal state. Should the escape key fail to do so, the
            // test still finishes and reports the failure instead of hanging.
            window->setVisible(false);
        });

    // Takes the test's own dialogs out so that a real window opens. They have to go back in
    // afterwards, as the fixture put them there.
    NuvraDialogs::replaceWith(nullptr);
    EXPECT_EQ(NuvraWindowManager::showModalDialog("Real", &content, false, nullptr), 0);
    NuvraDialogs::replaceWith(&dialogs());
    // The content lives on this function's stack, so the dialog must let go of it and must not
    // delete it.
    EXPECT_EQ(content.getParentComponent(), nullptr);
}

using PanelWindowManagerTest = PanelTest;

TEST_F(PanelWindowManagerTest, AToolWithoutContentIsRefusedByName)
{
    panel.getWindowManager().toggleWindow(NuvraPanelWindowManager::MIDILibrary, true);

    EXPECT_FALSE(panel.getWindowManager().isWindowOpen(NuvraPanelWindowManager::MIDILibrary));
    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_TRUE(dialogs().getAlerts()[0].text.contains("MIDILibrary"));
}

TEST_F(PanelWindowManagerTest, SavedEntriesStayInThePanelTree)
{
    const auto saved = juce::ValueTree::fromXml(R"(
        <panel><uiWindowManager>
          <uiChildWindow uiChildWindowName="LuaConsole" uiChildWindowState="10 20 300 200">
            <uiChildWindowContentState history="x = 1"/>
          </uiChildWindow>
        </uiWindowManager></panel>)");

    const auto kept = manager.addPanel(saved)->getObjectTree().getChildWithName(Ids::uiWindowManager);
    // Compares names, place and content state in one go, so adding a panel must neither drop nor
    // rewrite an entry whose window was not opened.
    EXPECT_TRUE(kept.isEquivalentTo(saved.getChild(0))) << kept.toXmlString();
}

TEST_F(PanelWindowManagerTest, TogglingShowsAndClosesButRespectsUnsavedWork)
{
    struct Tools : NuvraPanelWindowManager
    {
        using NuvraPanelWindowManager::NuvraPanelWindowManager;
        std::unique_ptr<NuvraChildWindowContent> createContent(int) override { return std::make_unique<Notepad>(); }
    } tools(manager, panel);

    panel.setProperty(Ids::name, "Synth");
    // Closing a window that was never opened must do no harm, nor stop the next call from opening
    // it.
    tools.toggleWindow(7, false);
    tools.toggleWindow(7, true);
    ASSERT_TRUE(tools.getWindow(7)->isVisible());
    EXPECT_EQ(tools.getWindow(7)->getName(), "Synth/Unknown");

    // This reference is used again after the refused close, which is fine only because the window
    // and its content stay.
    auto& notepad = dynamic_cast<Notepad&>(*tools.getWindow(7)->getContent());
    notepad.mayClose = false;
    tools.toggleWindow(7, false);
    ASSERT_TRUE(tools.isWindowOpen(7));

    notepad.mayClose = true;
    tools.toggleWindow(7, false);
    EXPECT_FALSE(tools.isWindowOpen(7));
}

namespace
{
/** A method editor that keeps one line of state, in place of the real one. */
struct FakeMethodEditor : NuvraChildWindowContent
{
    juce::uint8 getType() override { return NuvraPanelWindowManager::LuaMethodEditor; }
    juce::String getContentName() override { return "Lua editor"; }
    void restoreState(const juce::ValueTree& saved) override
    {
        // Puts the value where the test can read it back, which shows that the saved state reached
        // the content.
        getContentState().setProperty("openMethod", saved["openMethod"], nullptr);
    }
};

struct PanelTools : NuvraPanelWindowManager
{
    using NuvraPanelWindowManager::NuvraPanelWindowManager;
    std::unique_ptr<NuvraChildWindowContent> createContent(int kind) override
    {
        return kind == LuaMethodEditor ? std::make_unique<FakeMethodEditor>() : nullptr;
    }
};
} // namespace

TEST_F(PanelWindowManagerTest, EveryKindHasItsNameAndThoseWithoutContentAnswerAsBefore)
{
    const std::pair<int, const char*> kinds[] = {{0, "LuaConsole"},  {1, "LuaMethodEditor"}, {2, "ModulatorList"},
                                                 {3, "LayerEditor"}, {4, "MIDILibrary"},     {5, "MIDISettings"},
                                                 {9, "LuaConsole"}};
    auto& windows = panel.getWindowManager();
    for (const auto& [kind, name] : kinds)
    {
        EXPECT_EQ(windows.getWindowName(kind), name);
        // Kinds 0 to 3 and 5 have a window. Kind 4 has a name but no content, and 9 is out of
        // range and merely gets the first name.
        EXPECT_EQ(windows.getWindow(kind) != nullptr, kind <= 5 && kind != 4) << name;
    }

    // As the editor's tool commands ask for one without a window.
    windows.toggleWindow(4, true);
    // The loop above fetched kinds 4 and 9 without an alert, so this single one comes from the
    // toggle.
    EXPECT_EQ(dialogs().getAlerts().size(), 1u);
    // Starts as false, so the check passes only if the callback has run before the call returns.
    bool mayClose = false;
    windows.canCloseMethodEditor([&mayClose](bool answer) { mayClose = answer; });
    EXPECT_TRUE(mayClose);
}

TEST_F(PanelWindowManagerTest, ASavedMethodEditorOpensWhereItWasOnlyWhenAskedFor)
{
    auto saved = juce::ValueTree::fromXml(R"(
        <panel><uiWindowManager>
          <uiChildWindow uiChildWindowName="LuaMethodEditor" uiChildWindowState="210 130 640 360">
            <uiChildWindowContentState openMethod="loaded"/>
          </uiChildWindow>
        </uiWindowManager></panel>)");
    const auto file = tempFolder().getChildFile("a.bpanel");
    {
        juce::FileOutputStream stream(file);
        saved.writeToStream(stream);
    }

    auto& opened = *manager.addPanel(NuvraPanel::openPanel(file));
    PanelTools tools(manager, opened);
    tools.restoreState(opened.getObjectTree().getChildWithName(Ids::uiWindowManager));
    EXPECT_FALSE(tools.isWindowOpen(NuvraPanelWindowManager::LuaMethodEditor));

    // Asking for the content creates the window without showing it, so its place and state can be
    // checked while it is still hidden.
    auto& content = *tools.getMethodEditorContent();
    auto& window = *tools.getWindow(NuvraPanelWindowManager::LuaMethodEditor);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.getBounds(), somewhere);
    EXPECT_EQ(content.getContentState()["openMethod"].toString(), "loaded");

    tools.showMethodEditor();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PanelWindowManagerTest, ToolWindowPlacesTravelInTheHostStateOnce)
{
    // A ValueTree is a handle to shared data, so appending to this one changes the panel itself.
    // The panel must already have this child, or there would be nothing to append to.
    auto entries = panel.getObjectTree().getChildWithName(Ids::uiWindowManager);
    entries.appendChild(
        {Ids::uiChildWindow, {{Ids::uiChildWindowName, "LuaMethodEditor"}, {Ids::uiChildWindowState, "10 20 300 200"}}},
        nullptr);

    auto state = getChunk(processor);
    NuvraProcessor restored;
    for (int round = 0; round < 3; ++round)
    {
        setChunk(restored, state);
        state = getChunk(restored);
    }

    // Three loads into one instance must replace the panel, not add to it. Stopping here also
    // keeps getPanel(0) from being used without a panel.
    ASSERT_EQ(restored.getManager().getNumPanels(), 1);
    const auto kept = restored.getManager().getPanel(0)->getObjectTree().getChildWithName(Ids::uiWindowManager);
    ASSERT_EQ(kept.getNumChildren(), 1);
    EXPECT_EQ(kept.getChild(0)[Ids::uiChildWindowState].toString(), "10 20 300 200");
}
