#include "editor/EditorTest.h"

#include "lookandfeel/NuvraColourSchemes.h"
#include "panel_editor/NuvraPanelCanvas.h"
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

/** The top of a V4 menu bar. */
juce::Colour menuBarColour(const NuvraColourScheme& scheme)
{
    using UIColour = NuvraColourScheme::UIColour;
    return scheme.getUIColour(UIColour::windowBackground)
        .overlaidWith(scheme.getUIColour(UIColour::widgetBackground).withAlpha(0.4f));
}

/** An alert as the system's dialogs make it, from the default look, and the colour of its background. */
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
        host.addInstance(state, false);
        host.getInstance(host.getNumInstances() - 1)
            .processor->getManager()
            .setProperty(Ids::nuvraColourScheme, scheme);
        host.openEditor(host.getNumInstances() - 1);
        deliverMessages();
    }
    while (host.getNumInstances() > 1)
        host.closeInstance();
    deliverMessages();

    EXPECT_EQ(probe.changes, 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), nullptr), 0) << "value boxes made anew for another look";
    canvas.removeChildComponent(&probe);
}

TEST(SessionLooks, EachWindowKeepsItsSchemeAndTheDialogsTakeTheNewestWindows)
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
} // namespace
