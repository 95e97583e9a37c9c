#include "editor/EditorTest.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "support/LuaSupport.h"
#include "support/Pictures.h"

namespace
{
using CanvasLayers = EditorTest;

juce::ValueTree savedLayer(const juce::String& name, int index, bool visible = true)
{
    return {Ids::uiPanelCanvasLayer,
            {{Ids::uiPanelCanvasLayerName, name},
             {Ids::uiPanelCanvasLayerUid, name + "-uid"},
             {Ids::uiPanelCanvasLayerColour, "0x000000"},
             {Ids::uiPanelCanvasLayerVisibility, visible},
             {Ids::uiPanelCanvasLayerIndex, index}}};
}

juce::ValueTree savedControl(const juce::String& name, const juce::String& layerUid)
{
    juce::ValueTree component{Ids::component, {{Ids::uiType, "uiSlider"}, {Ids::componentRectangle, "8 8 40 40"}}};
    if (layerUid.isNotEmpty())
        component.setProperty(Ids::componentLayerUid, layerUid, nullptr);

    return juce::ValueTree{Ids::modulator, {{Ids::name, name}}, {component}};
}

/** A panel whose layers are saved in the order given, each with the index given. */
NuvraPanel& openWithLayers(NuvraManager& manager, std::initializer_list<juce::ValueTree> layers,
                           std::initializer_list<juce::ValueTree> controls = {})
{
    auto saved = savedPanel();
    auto editor = saved.getChildWithName(Ids::uiPanelEditor);
    for (const auto& layer : layers)
        editor.appendChild(layer, nullptr);
    for (const auto& control : controls)
        saved.appendChild(control, nullptr);

    return *manager.addPanel(saved);
}

juce::StringArray namesInStackOrder(NuvraPanelCanvas& canvas)
{
    juce::StringArray names;
    for (auto* child : canvas.getChildren())
        if (auto* layer = dynamic_cast<NuvraPanelCanvasLayer*>(child))
            names.add(layer->getLayerName());
    return names;
}

juce::Component* parentOf(NuvraPanel& panel, const juce::String& modulator)
{
    return panel.getModulatorByName(modulator)->getComponent()->getParentComponent();
}

TEST_F(CanvasLayers, ANewPanelHasOneTransparentLayerInItsEditorTree)
{
    auto& canvas = *addPanel("Synth").getCanvas();
    ASSERT_EQ(canvas.getNumLayers(), 1);
    auto& layer = *canvas.getLayerFromArray(0);

    EXPECT_EQ(layer.getLayerName(), "New layer");
    EXPECT_EQ(layer.getIndex(), 0);
    EXPECT_TRUE(layer.isShown() && layer.isVisible());
    EXPECT_EQ(layer.getUid().length(), 32);
    EXPECT_TRUE(layer.getUid().containsOnly("0123456789abcdef"));
    EXPECT_EQ(layer.getObjectTree().getParent(), canvas.getEditorTree());
    EXPECT_EQ(layer.getBounds(), canvas.getLocalBounds());
    EXPECT_NE(canvas.addLayer()->getUid(), layer.getUid());
}

TEST_F(CanvasLayers, ARestoreStacksTheLayersByIndexAndPutsEachControlOnItsLayer)
{
    auto& panel = openWithLayers(
        manager(), {savedLayer("front", 2), savedLayer("back", 0), savedLayer("middle", 1)},
        {savedControl("onBack", "back-uid"), savedControl("noLayer", ""), savedControl("lostLayer", "gone-uid")});
    auto& canvas = *panel.getCanvas();

    EXPECT_EQ(namesInStackOrder(canvas), juce::StringArray("back", "middle", "front"));
    EXPECT_EQ(canvas.getLayerName(0), "back");
    EXPECT_EQ(parentOf(panel, "onBack"), canvas.getLayerByName("back"));
    EXPECT_EQ(parentOf(panel, "noLayer"), canvas.getLayerByName("front")) << "the top visible layer";
    EXPECT_EQ(panel.getModulatorByName("noLayer")->getComponent()->getProperty(Ids::componentLayerUid),
              juce::var("front-uid"));
    EXPECT_EQ(parentOf(panel, "lostLayer"), nullptr) << "a uid that names no layer is not resolved";
    EXPECT_EQ(canvas.getEditorTree().getNumChildren(), 3) << "the constructor's layer is gone";
    EXPECT_FALSE(panel.hasUnsavedChanges());
}

TEST_F(CanvasLayers, LookUpsOutsideTheListGiveNothing)
{
    auto& canvas = *openWithLayers(manager(), {savedLayer("one", 0), savedLayer("two", 1)}).getCanvas();

    EXPECT_EQ(canvas.getLayerFromArray(-1), nullptr);
    EXPECT_EQ(canvas.getLayerFromArray(2), nullptr);
    EXPECT_EQ(canvas.getLayerName(5), "");
    EXPECT_EQ(canvas.getLayerByName("One"), nullptr) << "names compare exactly";
    EXPECT_EQ(canvas.getLayer("two-uid"), canvas.getLayerFromArray(1));
    EXPECT_EQ(canvas.getLayer("three-uid"), nullptr);
    EXPECT_EQ(canvas.addLayer()->getIndex(), 2) << "an added layer gets its place";
}

TEST_F(CanvasLayers, MovingSwapsWithTheNeighbourAndRewritesBothIndexes)
{
    struct Case
    {
        const char* moved;
        bool up;
        juce::StringArray order;
        std::vector<int> indexes;
    };
    const Case cases[] = {
        {"a", true, {"a", "b", "c"}, {0, 1, 2}},  // the first cannot go further back
        {"c", false, {"a", "b", "c"}, {0, 1, 2}}, // nor the last further forward
        {"b", true, {"b", "a", "c"}, {0, 1, 2}},
        {"b", false, {"a", "c", "b"}, {0, 1, 2}},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE(juce::String(test.moved) + (test.up ? " up" : " down"));
        auto& canvas =
            *openWithLayers(manager(), {savedLayer("a", 0), savedLayer("b", 1), savedLayer("c", 2)}).getCanvas();
        canvas.moveLayer(canvas.getLayerByName(test.moved), test.up);

        EXPECT_EQ(namesInStackOrder(canvas), test.order);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(canvas.getLayerFromArray(i)->getIndex(), test.indexes[(size_t) i]);

        canvas.moveLayer(nullptr, true);
        EXPECT_EQ(namesInStackOrder(canvas), test.order);
        restart();
    }
}

TEST_F(CanvasLayers, AHiddenLayerHidesItsControlsAndIsPassedOverForNewOnes)
{
    auto& panel =
        openWithLayers(manager(), {savedLayer("back", 0), savedLayer("front", 1)}, {savedControl("knob", "front-uid")});
    auto& canvas = *panel.getCanvas();
    auto& front = *canvas.getLayerByName("front");

    front.getObjectTree().setProperty(Ids::uiPanelCanvasLayerVisibility, false, nullptr);
    EXPECT_FALSE(front.isVisible());
    EXPECT_EQ(canvas.getTopVisibleLayer(), canvas.getLayerByName("back"));
    EXPECT_EQ(canvas.addComponentOfType(Ids::uiSlider, {0, 0})->getParentComponent(), canvas.getLayerByName("back"));

    canvas.moveLayer(&front, true);
    EXPECT_FALSE(front.isVisible()) << "a re-stack keeps it hidden";

    canvas.getLayerByName("back")->setProperty(Ids::uiPanelCanvasLayerVisibility, false);
    EXPECT_EQ(canvas.getTopVisibleLayer(), canvas.getLayerFromArray(0)) << "none shown: the first";
}

TEST_F(CanvasLayers, RemovingALayerMovesItsControlsToTheTopVisibleLayerLeft)
{
    auto& panel = openWithLayers(manager(), {savedLayer("back", 0), savedLayer("middle", 1), savedLayer("front", 2)},
                                 {savedControl("knob", "front-uid")});
    auto& canvas = *panel.getCanvas();
    auto& knob = *panel.getModulatorByName("knob")->getComponent();
    auto editorTree = canvas.getEditorTree();

    canvas.getLayerByName("middle")->setProperty(Ids::uiPanelCanvasLayerVisibility, false);
    canvas.removeLayer(canvas.getLayerByName("front"));

    EXPECT_EQ(namesInStackOrder(canvas), juce::StringArray("back", "middle"));
    EXPECT_FALSE(editorTree.getChildWithProperty(Ids::uiPanelCanvasLayerUid, "front-uid").isValid());
    EXPECT_EQ(knob.getParentComponent(), canvas.getLayerByName("back"));
    EXPECT_EQ(knob.getProperty(Ids::componentLayerUid), juce::var("back-uid")) << "so a save keeps it there";
    EXPECT_TRUE(knob.isVisible() && knob.getParentComponent()->isVisible());

    canvas.removeLayer(canvas.getLayerByName("middle"));
    LogCapture log;
    canvas.removeLayer(canvas.getLayerByName("back"));
    EXPECT_EQ(canvas.getNumLayers(), 1) << "the last layer, which holds the knob, stays";
    EXPECT_TRUE(log.contains("not removed"));
    EXPECT_EQ(knob.getParentComponent(), canvas.getLayerByName("back"));
}

TEST_F(CanvasLayers, InRunModeAClickOnAnEmptySpotFallsThroughTheLayers)
{
    auto& panel = openWithLayers(manager(), {savedLayer("back", 0), savedLayer("front", 1)});
    auto& editor = *panel.getEditor();
    auto& canvas = *panel.getCanvas();
    const auto takesClicks = [&]
    {
        bool self = false, children = false;
        canvas.getLayerByName("front")->getInterceptsMouseClicks(self, children);
        return std::pair(self, children);
    };

    editor.setProperty(Ids::uiPanelEditMode, true);
    EXPECT_EQ(takesClicks(), std::pair(true, true));
    editor.setProperty(Ids::uiPanelEditMode, false);
    EXPECT_EQ(takesClicks(), std::pair(false, true));
}

TEST_F(CanvasLayers, ALayerIsTintedByItsColour)
{
    auto& canvas = *addPanel("Synth").getCanvas();
    auto& layer = *canvas.getLayerFromArray(0);
    const auto picture = [&] { return layer.createComponentSnapshot(layer.getLocalBounds()).getPixelAt(5, 5); };

    EXPECT_EQ(picture().getAlpha(), 0) << "the default is transparent";
    layer.setProperty(Ids::uiPanelCanvasLayerColour, "0x80ff0000");
    EXPECT_THAT(picture(), IsNearColour(juce::Colours::red));
    EXPECT_NEAR(picture().getAlpha(), 0x80, 2);
}
} // namespace

namespace
{
/** Where every part of the control lies, its own children and theirs, in the order the framework keeps them. */
std::vector<juce::Rectangle<int>> layoutOf(juce::Component& component)
{
    std::vector<juce::Rectangle<int>> bounds{component.getBounds()};
    for (auto* child : component.getChildren())
        for (const auto& part : layoutOf(*child))
            bounds.push_back(part);
    return bounds;
}
} // namespace

TEST_F(CanvasLayers, ARestoredControlsLayerUidFollowsItsRestoredPropertiesReachesScriptsAndLeavesItLaidOut)
{
    struct Case
    {
        juce::Identifier type;
        juce::StringArray writtenAfter; // by the program's values, which come once every control is placed
    };
    const Case cases[] = {{Ids::uiSlider, {}},    {Ids::uiButton, {}},       {Ids::uiLabel, {}},
                          {Ids::uiCombo, {}},     {Ids::uiToggleButton, {}}, {Ids::uiCustomComponent, {}},
                          {Ids::uiXYSurface, {}}, {Ids::uiGroup, {}},        {Ids::uiTabs, {}}};

    auto saved = savedPanel();
    saved.getChildWithName(Ids::uiPanelEditor).appendChild(savedLayer("only", 0), nullptr);
    for (const auto& test : cases)
        saved.appendChild({Ids::modulator,
                           {{Ids::name, test.type.toString()}},
                           {juce::ValueTree{Ids::component,
                                            {{Ids::uiType, test.type.toString()},
                                             {Ids::componentRectangle, "16 24 64 48"},
                                             {Ids::componentLabelPosition, "bottom"}}}}},
                          nullptr);
    auto& panel = *manager().addPanel(saved);

    for (const auto& test : cases)
    {
        const auto type = test.type.toString();
        SCOPED_TRACE(type);
        auto& control = *panel.getModulatorByName(type)->getComponent();
        const auto& tree = control.getObjectTree();

        ASSERT_EQ(control.getParentComponent(), panel.getCanvas()->getLayerByName("only"));
        juce::StringArray after;
        bool passedUid = false;
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            if (passedUid)
                after.add(tree.getPropertyName(i).toString());
            passedUid = passedUid || tree.getPropertyName(i) == Ids::componentLayerUid;
        }
        ASSERT_TRUE(passedUid);
        EXPECT_EQ(after, test.writtenAfter) << "the order a save writes";
        EXPECT_EQ(evalLua(panel, "panel:getModulatorByName('" + type +
                                     "'):getComponent():getPropertyString('componentLayerUid')"),
                  "only-uid");

        // Laying it out again moves nothing: it was laid out for its place already.
        const auto before = layoutOf(control);
        control.resized();
        EXPECT_EQ(layoutOf(control), before);
        EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(16, 24, 64, 48));
    }
}
