#include "host/HostedPlugin.h"
#include "host/Twin.h"
#include "host/UnframedWindows.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraDocumentPanel.h"
#include "plugin/NuvraManager.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

// The keys of the canvas in the built plug-in's window, as a user edits: two panels open, one chosen by its tab, then
// a click on each kind of control and its keys, each pressed once. Whatever the control's own parts want of the
// keyboard, the selection takes the arrows and Delete on the first press.

namespace
{
struct Control
{
    const char* name;
    const juce::Identifier& type;
    juce::Rectangle<int> area;
};

const Control controls[] = {
    {"button", Ids::uiButton, {24, 40, 96, 40}},
    {"toggle", Ids::uiToggleButton, {150, 40, 110, 40}},
    {"label", Ids::uiLabel, {24, 130, 110, 40}},
    {"combo", Ids::uiCombo, {170, 130, 120, 40}},
};

juce::ValueTree panelOfControls(const juce::String& name)
{
    auto panel = makeSavedPanel(name);
    panel.setProperty(Ids::uiPanelEditMode, true, nullptr);
    panel.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelEditMode, true, nullptr)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);

    int vstIndex = 0;
    for (const auto& control : controls)
    {
        juce::ValueTree component(Ids::component, {{Ids::uiType, control.type.toString()},
                                                   {Ids::componentRectangle, control.area.toString()},
                                                   {Ids::componentVisibleName, control.name}});
        if (control.type == Ids::uiCombo)
            component.setProperty(Ids::uiComboContent, "Saw\nSquare", nullptr);
        if (control.type == Ids::uiLabel)
            component.setProperty(Ids::uiLabelText, "Cutoff", nullptr);

        panel.appendChild({Ids::modulator,
                           {{Ids::name, control.name}, {Ids::vstIndex, vstIndex++}, {Ids::modulatorValue, 0}},
                           {component}},
                          nullptr);
    }
    return panel;
}

struct HostCanvasKeys : testing::Test
{
    void SetUp() override
    {
        if (const auto reason = whyNoTypingInHostedWindow())
            GTEST_SKIP() << *reason;

        auto first = panelOfControls("Bass"), second = panelOfControls("Lead");
        firstUid = first[Ids::panelUID].toString();
        secondUid = second[Ids::panelUID].toString();
        plugin.setState({Ids::manager,
                         {{Ids::nuvraEditorBounds, "0 0 900 600"}, {Ids::nuvraColourScheme, "Light"}},
                         {first, second}});

        host.reset(plugin->createEditorIfNeeded());
        ASSERT_NE(host, nullptr);
        ASSERT_NO_FATAL_FAILURE(showHostedWindow(*host, *host, 900, input));
        twin = std::make_unique<Twin>(plugin.getState());
    }

    juce::Point<int> onScreen(juce::Point<int> inWindow) { return host->getScreenPosition() + inWindow; }

    /** The panel's tab in the document area, where the twin has it. */
    juce::Point<int> tabOf(const juce::String& panelName)
    {
        auto* tab = findChild<juce::TabBarButton>(*twin->editor, [&](juce::TabBarButton& button)
                                                  { return button.getButtonText().trim() == panelName; });
        return tab != nullptr ? twin->centreOf(*tab) : juce::Point<int>();
    }

    /** Shows the panel in the twin as the user's click shows it in the plug-in. */
    void showInTwin(const juce::String& uid)
    {
        auto& manager = twin->processor.getManager();
        for (int i = 0; i < manager.getNumPanels(); ++i)
            if (auto* panel = manager.getPanel(i); panel->getProperty(Ids::panelUID).toString() == uid)
                manager.getDocumentPanel().setActiveDocument(panel->getEditor());
        deliverMessages();
    }

    /** Where the twin shows the control of its active panel, in the window. */
    juce::Rectangle<int> shownArea(const juce::String& name)
    {
        auto* component = twin->panel().getModulatorByName(name)->getComponent();
        return twin->editor->getLocalArea(component, component->getLocalBounds());
    }

    /** The control's place as the plug-in's state has it; empty once the control is gone. */
    juce::Rectangle<int> savedArea(const juce::String& uid, const juce::String& name)
    {
        const auto modulator =
            plugin.getState().getChildWithProperty(Ids::panelUID, uid).getChildWithProperty(Ids::name, name);
        return modulator.isValid() ? juce::Rectangle<int>::fromString(
                                         modulator.getChildWithName(Ids::component)[Ids::componentRectangle].toString())
                                   : juce::Rectangle<int>();
    }

    /** The user opens the panel by its tab, then edits each of its controls with the keys. */
    void editEachControlOf(const juce::String& panelName, const juce::String& uid)
    {
        const auto tab = tabOf(panelName);
        ASSERT_NE(tab, juce::Point<int>()) << "no tab for " << panelName;
        input.click(onScreen(tab));
        showInTwin(uid);

        // The plug-in shows the panel once its canvas looks as the twin draws it.
        const auto canvasArea = shownArea(controls[0].name).getUnion(shownArea(controls[3].name));
        ASSERT_TRUE(waitUntil(
            [&]
            {
                const auto shown = input.grabScreen(canvasArea + host->getScreenPosition());
                const auto drawn =
                    twin->editor->createComponentSnapshot(canvasArea).convertedToFormat(juce::Image::RGB);
                return Pictures::countChanged(shown, drawn, shown.getBounds(), 40) < canvasArea.getWidth();
            },
            5000))
            << "the tab of " << panelName << " did not show it"
            << Pictures::save(input.grabScreen(host->getScreenBounds()), "host-canvas-keys-tab").isValid();

        for (const auto& control : controls)
        {
            SCOPED_TRACE(panelName + " " + control.name);
            const auto start = savedArea(uid, control.name);
            ASSERT_EQ(start, control.area);

            // One click selects it; the middle of a label or a combo is their text, of a toggle its text beside the
            // tick, of a button the button itself.
            input.click(onScreen(shownArea(control.name).getCentre()));

            input.pressKey(juce::KeyPress(juce::KeyPress::rightKey));
            ASSERT_TRUE(waitUntil([&] { return savedArea(uid, control.name) == start.translated(1, 0); }, 5000))
                << "Right left it at " << savedArea(uid, control.name).toString() << "; the keyboard focus is on "
                << UnframedWindows::describeFocus();

            input.pressKey(juce::KeyPress(juce::KeyPress::downKey));
            ASSERT_TRUE(waitUntil([&] { return savedArea(uid, control.name) == start.translated(1, 1); }, 5000))
                << "Down left it at " << savedArea(uid, control.name).toString();

            input.pressKey(juce::KeyPress(juce::KeyPress::deleteKey));
            ASSERT_TRUE(waitUntil([&] { return savedArea(uid, control.name).isEmpty(); }, 5000))
                << "Delete left it at " << savedArea(uid, control.name).toString() << "; the keyboard focus is on "
                << UnframedWindows::describeFocus()
                << Pictures::save(input.grabScreen(host->getScreenBounds()), "host-canvas-keys-not-deleted").isValid();
        }
    }

    HostedPlugin plugin;
    std::unique_ptr<juce::AudioProcessorEditor> host;
    std::unique_ptr<Twin> twin;
    juce::String firstUid, secondUid;
    XInput input;
};
} // namespace

TEST_F(HostCanvasKeys, EachKindOfControlMovesWithTheArrowsAndGoesWithOneDeleteInBothPanels)
{
    // First the panel that is not shown, then back to the one that was.
    const bool bassShown = twin->panel().getProperty(Ids::panelUID).toString() == firstUid;
    const std::pair<juce::String, juce::String> hidden{bassShown ? "Lead" : "Bass", bassShown ? secondUid : firstUid};
    const std::pair<juce::String, juce::String> shown{bassShown ? "Bass" : "Lead", bassShown ? firstUid : secondUid};

    ASSERT_NO_FATAL_FAILURE(editEachControlOf(hidden.first, hidden.second));

    // The keys went to the panel shown: the other one's controls are where they were.
    for (const auto& control : controls)
        EXPECT_EQ(savedArea(shown.second, control.name), control.area) << control.name;

    ASSERT_NO_FATAL_FAILURE(editEachControlOf(shown.first, shown.second));
}
