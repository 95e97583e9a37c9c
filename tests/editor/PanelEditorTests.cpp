#include "editor/EditorTest.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelCanvas.h"

namespace
{
using PanelEditor = EditorTest;

juce::ValueTree savedModulator(const juce::String& name, Properties componentProperties)
{
    return {Ids::modulator, {{Ids::name, name}}, {{Ids::component, componentProperties}}};
}

void expectKept(const juce::ValueTree& saved, const juce::ValueTree& restored)
{
    for (int i = 0; i < saved.getNumProperties(); ++i)
    {
        const auto name = saved.getPropertyName(i);
        EXPECT_EQ(restored[name].toString(), saved[name].toString()) << name.toString();
    }
}

TEST_F(PanelEditor, KeepsEverythingThatWasSaved)
{
    // The reactions to the look and to the canvas size would overwrite the colours and the aspect ratio.
    auto saved = savedPanel({{Ids::uiPanelBackgroundColour, "ff102030"},
                             {Ids::uiViewPortFixedAspectRatio, 3.0},
                             {Ids::uiViewPortWidth, 123},
                             {"fromALaterVersion", "kept"},
                             {Ids::uiPanelLookAndFeel, "V4 Dark"},
                             {Ids::uiPanelCanvasRectangle, "0 0 900 450"},
                             {Ids::uiPanelTooltipColour, "ff405060"},
                             {Ids::uiPanelZoom, 2.0}});
    auto savedEditor = saved.getChildWithName(Ids::uiPanelEditor);

    for (const auto* uid : {"b2", "a1"})
        savedEditor.appendChild({Ids::uiPanelCanvasLayer, {{Ids::uiPanelCanvasLayerUid, uid}}}, nullptr);

    saved.appendChild(savedModulator("cutoff", {{Ids::uiType, "uiSlider"},
                                                {Ids::componentRectangle, "8 16 64 48"},
                                                {Ids::componentLayerUid, "a1"}}),
                      nullptr);

    manager().addPanel(saved);
    reopenWindow();
    const auto state = juce::ValueTree::fromXml(*manager().saveState()).getChildWithName(Ids::panel);

    const auto editor = state.getChildWithName(Ids::uiPanelEditor);
    expectKept(savedEditor, editor);
    ASSERT_EQ(editor.getNumChildren(), 2);
    expectKept(savedEditor.getChild(0), editor.getChild(0));
    expectKept(savedEditor.getChild(1), editor.getChild(1));
    expectKept(saved.getChildWithName(Ids::modulator).getChild(0),
               state.getChildWithName(Ids::modulator).getChildWithName(Ids::component));
}

TEST_F(PanelEditor, PlacesTheSavedComponentsAndReportsAModulatorWithoutOne)
{
    LogCapture log;
    auto saved = savedPanel();
    saved.appendChild(savedModulator("front", {{Ids::uiType, "uiSlider"}, {Ids::componentRectangle, "8 16 64 48"}}),
                      nullptr);
    saved.appendChild({Ids::modulator, {{Ids::name, "bare"}}}, nullptr);
    saved.appendChild(
        savedModulator("back",
                       {{Ids::uiType, "uiLabel"}, {Ids::componentSentBack, true}, {Ids::componentVisibility, false}}),
        nullptr);

    auto& panel = *manager().addPanel(saved);
    ASSERT_EQ(panel.getNumModulators(), 2);
    auto* front = panel.getModulatorByName("front")->getComponent();
    auto* back = panel.getModulatorByName("back")->getComponent();

    EXPECT_EQ(panel.getCanvas()->getChildren(), (juce::Array<juce::Component*>{back, front}));
    EXPECT_EQ(front->getBounds(), juce::Rectangle<int>(8, 16, 64, 48));
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(log.contains("NuvraPanelCanvas::restoreState failed to add component: bare"));
}

TEST_F(PanelEditor, ALookBringsItsColoursExceptToAPanelFromBeforeTheLooks)
{
    auto& current = *addPanel("Current").getEditor();
    current.setProperty(Ids::uiPanelLookAndFeel, "V4 KorGrey");
    EXPECT_EQ(current.getPropertyString("uiPanelBackgroundColour"), "ffdddddd");
    EXPECT_EQ(current.getPropertyString("uiPanelBackgroundColour2"), "ffb8b8b8");

    auto saved = savedPanel({{Ids::uiPanelBackgroundColour, "ff102030"}});
    saved.getChildWithName(Ids::uiPanelEditor).removeProperty(Ids::uiPanelLegacyMode, nullptr);
    auto& legacy = *manager().addPanel(saved)->getEditor();
    EXPECT_EQ(legacy.getPropertyString("uiPanelLookAndFeel"), "V3");

    legacy.setProperty(Ids::uiPanelLookAndFeel, "V4 KorGrey");
    EXPECT_EQ(legacy.getPropertyString("uiPanelBackgroundColour"), "ff102030");
}

TEST_F(PanelEditor, ZoomingAndScrollingLeaveTheStoredCanvasAlone)
{
    auto& editor = *addPanel("Synth").getEditor();
    editor.setProperty(Ids::uiPanelZoom, 2.0);
    editor.setProperty(Ids::uiPanelZoom, 12.0);

    auto& scroller = *editor.getCanvas()->findParentComponentOfClass<juce::Viewport>();
    scroller.setViewPosition(100, 50);

    EXPECT_EQ(editor.getLocalArea(editor.getCanvas(), editor.getCanvas()->getLocalBounds()),
              juce::Rectangle<int>(-100, -50, 1000, 640));
    EXPECT_EQ(editor.getPropertyString("uiPanelCanvasRectangle"), "0 0 500 320");
}
} // namespace
