#include "editor/EditorTest.h"

#include "dialogs/NuvraMIDISettingsDialog.h"
#include "lookandfeel/NuvraColourSchemes.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "support/LuaSupport.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/SessionHost.h"

namespace
{
/** Counts the changes of look that reach it, from anywhere above it in its window. */
struct LookProbe : juce::Component
{
    void lookAndFeelChanged() override { ++changes; }
    int changes = 0;
};

void collectLabels(juce::Component& parent, std::vector<juce::Component::SafePointer<juce::Label>>& labels)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*>(child))
            labels.emplace_back(label);
        collectLabels(*child, labels);
    }
}

/** What a host saved of an instance without panels, in this scheme. */
juce::MemoryBlock emptyState(const juce::String& scheme)
{
    NuvraProcessor maker;
    maker.getManager().setProperty(Ids::nuvraColourScheme, scheme);
    return getChunk(maker);
}

/** An instance restored from the state, in the scheme, with its window open: the newest one. */
void addInstanceInScheme(SessionHost& host, const juce::MemoryBlock& state, const juce::String& scheme)
{
    host.addInstance(state, false);
    host.getInstance(host.getNumInstances() - 1).processor->getManager().setProperty(Ids::nuvraColourScheme, scheme);
    host.openEditor(host.getNumInstances() - 1);
}

/** The top of a V4 menu bar. */
juce::Colour menuBarColour(const NuvraColourScheme& scheme)
{
    using UIColour = NuvraColourScheme::UIColour;
    return scheme.getUIColour(UIColour::windowBackground)
        .overlaidWith(scheme.getUIColour(UIColour::widgetBackground).withAlpha(0.4f));
}

/** An alert as the framework makes one for what has no look of its own, and the colour of its background. */
juce::Colour alertBackground(const juce::String& name)
{
    const std::unique_ptr<juce::AlertWindow> alert(juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow(
        "Nuvra", "Something to say", "OK", {}, {}, juce::MessageBoxIconType::InfoIcon, 1, nullptr));
    return Pictures::render(*alert, name).getPixelAt(alert->getWidth() - 12, 12);
}

TEST(SessionLooks, OpeningAndClosingOtherInstancesLeavesTheLookOfTheFirstOnesWindowAlone)
{
    // Saved by an older version: the panel is of the V3 look, the window of the V4 one, in two schemes.
    const auto state = SessionHost::makeState("Synth", 40);
    SessionHost host;
    host.addInstance(state);
    deliverMessages();

    auto& first = *host.getInstance(0).editor;
    auto& canvas = *host.getInstance(0).processor->getManager().getPanel(0)->getCanvas();
    LookProbe probe;
    canvas.addAndMakeVisible(probe);
    std::vector<juce::Component::SafePointer<juce::Label>> labels;
    collectLabels(first, labels);
    ASSERT_GE(labels.size(), 80u) << "each slider's name and value box";

    for (const juce::String scheme : {"Light", "Dark", "Midnight"})
    {
        addInstanceInScheme(host, state, scheme);
        deliverMessages();
    }
    while (host.getNumInstances() > 1)
        host.closeInstance();
    deliverMessages();

    EXPECT_EQ(probe.changes, 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), nullptr), 0) << "value boxes made anew for another look";
    canvas.removeChildComponent(&probe);
}

TEST(SessionLooks, EachWindowKeepsItsSchemeAndTheProcessDefaultTakesTheNewestWindows)
{
    SessionHost host;
    host.addInstance(emptyState("Light"));
    host.addInstance(emptyState("Dark"));

    const auto light = *findColourScheme("Light"), dark = *findColourScheme("Dark");
    EXPECT_TRUE(
        Pictures::isNear(Pictures::render(*host.getInstance(0).editor, "session-window-light").getPixelAt(700, 1),
                         menuBarColour(light)));
    EXPECT_TRUE(Pictures::isNear(
        Pictures::render(*host.getInstance(1).editor, "session-window-dark").getPixelAt(700, 1), menuBarColour(dark)));

    const auto alertColourOf = [](const NuvraColourScheme& scheme)
    { return juce::LookAndFeel_V4(scheme).findColour(juce::AlertWindow::backgroundColourId); };
    EXPECT_TRUE(Pictures::isNear(alertBackground("session-alert-dark"), alertColourOf(dark)));

    host.closeInstance();
    EXPECT_TRUE(Pictures::isNear(alertBackground("session-alert-light"), alertColourOf(light)));
    EXPECT_TRUE(
        Pictures::isNear(Pictures::render(*host.getInstance(0).editor, "session-window-light-alone").getPixelAt(700, 1),
                         menuBarColour(light)));
}

juce::Colour alertColourIn(const juce::String& scheme)
{
    return juce::LookAndFeel_V4(*findColourScheme(scheme)).findColour(juce::AlertWindow::backgroundColourId);
}

juce::Colour windowColourIn(const juce::String& scheme)
{
    return juce::LookAndFeel_V4(*findColourScheme(scheme)).findColour(juce::ResizableWindow::backgroundColourId);
}

/** Runs the message loop until the window on top of the modal ones is of that type (and title, when one is given);
    null after a generous while. */
template <typename Window>
Window* waitForModalWindow(const juce::String& title = {})
{
    for (int i = 0; i < 500; ++i)
    {
        if (auto* window = dynamic_cast<Window*>(juce::Component::getCurrentlyModalComponent());
            window != nullptr && (title.isEmpty() || window->getName() == title))
            return window;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return nullptr;
}

/** The pop-up menu's window that is on the desktop, if any. */
juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window != nullptr && window->getName() == "menu")
            return window;
    return nullptr;
}

/** Two instances with a panel each on the desktop: the first in the Light scheme, the second, the newest, in Dark.
    Their boxes and dialogs are the ones that users get. */
struct TwoInstances
{
    TwoInstances()
    {
        NuvraDialogs::replaceWith(nullptr);
        const auto state = SessionHost::makeState("Synth", 4);
        for (const auto& scheme : schemes)
            addInstanceInScheme(host, state, scheme);
        deliverMessages();
    }

    ~TwoInstances() { NuvraDialogs::replaceWith(&dialogs()); }

    NuvraPanel& panel(int index) { return *host.getInstance(index).processor->getManager().getPanel(0); }

    /** A box that the panel's script shows without waiting, once it is on the screen. */
    juce::AlertWindow* scriptBox(int index)
    {
        LuaScripts(panel(index))
            .run("AlertWindow.showMessageBoxAsync(AlertWindow.InfoIcon, 'Synth', 'Patch sent', 'OK')");
        return waitForModalWindow<juce::AlertWindow>();
    }

    const juce::StringArray schemes{"Light", "Dark"};
    SessionHost host;
};

TEST(SessionLooks, AnInstancesBoxesMenusAndDialogsDrawInItsSchemeWhileAnotherIsNewest)
{
    TwoInstances session;

    // A script's menu of the first instance, looked at while the script waits for the choice: in the first message
    // that the menu's loop delivers, before the menu can close for want of an active window.
    juce::Colour menuBackground;
    juce::MessageManager::callAsync(
        [&menuBackground]
        {
            // Drawn as it is now: delivering messages first could close it.
            if (auto* menu = findMenuWindow())
                menuBackground =
                    Pictures::save(menu->createComponentSnapshot(menu->getLocalBounds()), "session-script-menu-light")
                        .getPixelAt(4, menu->getHeight() / 2);
            juce::PopupMenu::dismissAllActiveMenus();
        });
    LuaScripts(session.panel(0))
        .run("local menu = PopupMenu() menu:addItem(1, 'Patch one', true, false) "
             "chosen = menu:show(0)");
    EXPECT_TRUE(Pictures::isNear(
        menuBackground,
        juce::LookAndFeel_V4(*findColourScheme("Light")).findColour(juce::PopupMenu::backgroundColourId)));

    // The first instance's own box and dialog, and the newest one's box.
    auto* firstBox = session.scriptBox(0);
    ASSERT_NE(firstBox, nullptr);
    const juce::Component::SafePointer<juce::AlertWindow> firstBoxAlive(firstBox);
    showMIDISettingsDialog(session.panel(0));
    auto* dialog = waitForModalWindow<juce::DialogWindow>();
    ASSERT_NE(dialog, nullptr);
    const juce::Component::SafePointer<juce::DialogWindow> dialogAlive(dialog);
    auto* settings = dynamic_cast<NuvraMIDISettingsDialog*>(dialog->getContentComponent());
    ASSERT_NE(settings, nullptr);
    auto* tabs = findChild<juce::TabbedComponent>(*settings);
    ASSERT_NE(tabs, nullptr);
    auto* secondBox = session.scriptBox(1);
    ASSERT_NE(secondBox, nullptr);

    const auto boxColour = [](juce::AlertWindow& box, const juce::String& name)
    { return Pictures::render(box, name).getPixelAt(box.getWidth() - 12, 12); };
    // The tab that is not in front, in the colour its window's look gives.
    const auto tabColour = [&tabs](const juce::String& name)
    {
        auto& tab = *tabs->getTabbedButtonBar().getTabButton(1);
        return Pictures::render(tab, name).getPixelAt(tab.getWidth() / 2, tab.getHeight() / 2);
    };

    EXPECT_TRUE(Pictures::isNear(boxColour(*firstBox, "session-script-box-light"), alertColourIn("Light")));
    EXPECT_TRUE(Pictures::isNear(boxColour(*secondBox, "session-script-box-dark"), alertColourIn("Dark")));
    EXPECT_EQ(tabs->getTabBackgroundColour(1), windowColourIn("Light"));
    const auto tabBefore = tabColour("session-midi-settings-tab-light");
    Pictures::render(*dialog, "session-midi-settings-light");

    // The newest instance goes; what the first one shows stays as it was.
    secondBox->exitModalState(0);
    session.host.closeInstance();
    deliverMessages();
    ASSERT_NE(firstBoxAlive, nullptr);
    ASSERT_NE(dialogAlive, nullptr);
    EXPECT_TRUE(Pictures::isNear(boxColour(*firstBox, "session-script-box-light-alone"), alertColourIn("Light")));
    EXPECT_EQ(tabColour("session-midi-settings-tab-light-alone"), tabBefore);

    dialog->exitModalState(0);
    firstBox->exitModalState(0);
    deliverMessages();
}

TEST(SessionLooks, WhatTheAnswerToABoxOpensServesTheSameInstance)
{
    TwoInstances session;
    NuvraDialogs::get().askAsync({"Close panel",
                                  "Are you sure?",
                                  {"Yes", "No"},
                                  juce::MessageBoxIconType::QuestionIcon,
                                  {},
                                  session.host.getInstance(0).editor.get()},
                                 [](int) {
                                     NuvraDialogs::get().showAlert({"Closed", "The panel is closed"});
                                 });

    auto* question = waitForModalWindow<juce::AlertWindow>("Close panel");
    ASSERT_NE(question, nullptr);
    question->exitModalState(1);
    auto* answer = waitForModalWindow<juce::AlertWindow>("Closed");
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(
        Pictures::isNear(Pictures::render(*answer, "session-answer-box-light").getPixelAt(answer->getWidth() - 12, 12),
                         alertColourIn("Light")));
    answer->exitModalState(0);
    deliverMessages();
}
} // namespace
