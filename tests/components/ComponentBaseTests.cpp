#include "components/NuvraComponent.h"
#include "components/NuvraToggleButton.h"
#include "panel_editor/NuvraComponentResizableBorder.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
struct ComponentBase : testing::Test, ModulatorRig
{
    NuvraComponent& create(const juce::String& attributes, const juce::String& name = "control")
    {
        auto& modulator = addModulator(name, CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component " + attributes + "/>"));
        return *modulator.getComponent();
    }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }
};
} // namespace

TEST_F(ComponentBase, WritesItsDefaultsInOrderWithTheirTypes)
{
    const auto tree = create("uiType='uiFuture'", "Cutoff").getObjectTree();

    const juce::StringArray order{"componentVisibility",
                                  "componentSentBack",
                                  "componentMouseCursor",
                                  "componentDisabled",
                                  "componentIsLocked",
                                  "componentSnapSize",
                                  "componentGroupName",
                                  "componentGroupped",
                                  "componentRadioGroupId",
                                  "componentRadioGroupNotifyMidi",
                                  "componentVisibleName",
                                  "componentLabelVisible",
                                  "componentLabelAlwaysOnTop",
                                  "componentLabelPosition",
                                  "componentLabelWidth",
                                  "componentLabelHeight",
                                  "componentLabelJustification",
                                  "componentLabelFont",
                                  "componentLabelColour",
                                  "componentEffect",
                                  "componentEffectRadius",
                                  "componentEffectColour",
                                  "componentEffectOffsetX",
                                  "componentEffectOffsetY",
                                  "componentExcludedFromLabelDisplay",
                                  "componentValueDecimalPlaces",
                                  "componentLuaMouseMoved",
                                  "componentLuaMouseDown",
                                  "componentLuaMouseUp",
                                  "componentLuaMouseDrag",
                                  "componentLuaMouseDoubleClick",
                                  "componentLuaMouseEnter",
                                  "componentLuaMouseExit"};

    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(tree.getPropertyName(i).toString(), order[i]) << i;

    EXPECT_TRUE(tree[Ids::componentLabelHeight].isString());
    EXPECT_EQ(tree[Ids::componentLabelHeight], juce::var("14"));
    EXPECT_TRUE(tree[Ids::componentEffect].isInt());
    EXPECT_EQ(tree[Ids::componentVisibleName], juce::var("Cutoff"));
    EXPECT_EQ(tree[Ids::componentMouseCursor], juce::var(2));
    EXPECT_EQ(tree[Ids::componentLuaMouseExit], juce::var(noneChoice));
    // The panel's look is the light one: black value text.
    EXPECT_EQ(tree[Ids::componentLabelColour], juce::var("ff000000"));
    EXPECT_EQ(tree[Ids::uiType], juce::var("uiFuture")) << "the saved type stays";
}

TEST_F(ComponentBase, TakesItsEffectAndDrawsItWithTheLatestRadius)
{
    auto& control = create("uiType='uiToggleButton' componentEffectColour='0xffff0000' componentRectangle='0 0 88 48'");
    EXPECT_EQ(control.getComponentEffect(), nullptr) << "none at first";

    control.setProperty(Ids::componentEffect, "Shadow");
    EXPECT_NE(dynamic_cast<juce::DropShadowEffect*>(control.getComponentEffect()), nullptr);
    control.setProperty(Ids::componentEffect, "No Effect");
    EXPECT_EQ(control.getComponentEffect(), nullptr);

    const auto reddish = [](const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y).getRed() > 150 && image.getPixelAt(x, y).getGreen() < 120 ? 1 : 0;
        return count;
    };

    control.setProperty(Ids::componentEffect, "Glow");
    ASSERT_NE(dynamic_cast<juce::GlowEffect*>(control.getComponentEffect()), nullptr);
    const auto narrow = Pictures::render(control, "component-glow-narrow", juce::Colours::white);
    control.setProperty(Ids::componentEffectRadius, 6);
    const auto wide = Pictures::render(control, "component-glow-wide", juce::Colours::white);
    control.setProperty(Ids::componentEffectColour, "0xff0000ff");
    const auto blue = Pictures::render(control, "component-glow-blue", juce::Colours::white);

    EXPECT_GT(reddish(narrow), 20);
    EXPECT_GT(reddish(wide), reddish(narrow) * 3 / 2) << "a wider glow";
    EXPECT_EQ(reddish(blue), 0) << "the new colour";
}

TEST_F(ComponentBase, SnapsItsSizeToTheGridAndStoresItsBounds)
{
    auto& control = create("uiType='uiSlider' componentSnapSize='8' componentRectangle='3 4 40 40'");

    control.setSize(13, 20);
    EXPECT_EQ(control.getBounds(), juce::Rectangle(3, 4, 16, 24));
    EXPECT_EQ(control.getProperty(Ids::componentRectangle), juce::var("3 4 16 24"));

    const std::pair<int, int> snapped[] = {{0, 0}, {3, 0}, {4, 8}, {12, 16}, {-4, 0}, {-5, -8}, {1000, 1000}};
    for (const auto& [coordinate, expected] : snapped)
        EXPECT_EQ(control.snapToGrid(coordinate), expected) << coordinate;

    control.setProperty(Ids::componentSnapSize, 0);
    EXPECT_EQ(control.snapToGrid(13), 13);
}

TEST_F(ComponentBase, ARotatedControlKeepsItsRectangleAndLabel)
{
    auto& control = create("uiType='uiSlider' componentRectangle='10 10 60 60'");
    const auto label = control.getNameLabel().getBounds();

    control.setTransform(juce::AffineTransform::rotation(0.5f, 40.0f, 40.0f));
    control.setBounds(20, 30, 90, 80);
    control.setTopLeftPosition(0, 0);

    EXPECT_EQ(control.getProperty(Ids::componentRectangle), juce::var("10 10 60 60"));
    EXPECT_EQ(control.getNameLabel().getBounds(), label);
}

TEST_F(ComponentBase, PlacesItsLabelAndLeavesTheRestToTheControl)
{
    const struct
    {
        const char* attributes;
        juce::Rectangle<int> label, usable;
    } cases[] = {
        {"componentLabelPosition='top'", {0, 0, 100, 14}, {0, 14, 100, 46}},
        {"componentLabelPosition='bottom'", {0, 46, 100, 14}, {0, 0, 100, 46}},
        {"componentLabelPosition='left' componentLabelWidth='30'", {0, 23, 30, 14}, {30, 0, 70, 60}},
        {"componentLabelPosition='right' componentLabelWidth='30'", {70, 23, 30, 14}, {0, 0, 70, 60}},
        {"componentLabelPosition='top' componentLabelHeight='20' componentLabelWidth='50'",
         {0, 0, 50, 20},
         {0, 20, 100, 40}},
        {"componentLabelPosition='top' componentLabelVisible='0'", {}, {0, 0, 100, 60}},
        {"componentLabelPosition='middle'", {}, {0, 0, 100, 60}}, // the label stays where it was
    };

    for (const auto& [attributes, label, usable] : cases)
    {
        SCOPED_TRACE(attributes);
        auto& control = create("uiType='uiSlider' componentRectangle='5 5 100 60' " + juce::String(attributes));
        if (!label.isEmpty())
        {
            EXPECT_EQ(control.getNameLabel().getBounds(), label);
        }
        EXPECT_EQ(control.getUsableRect(), usable);
    }
}

TEST_F(ComponentBase, AHiddenControlShowsFaintlyInEditMode)
{
    editor().setProperty(Ids::uiPanelInvisibleComponentAlpha, 0.25);
    editor().setProperty(Ids::uiPanelEditMode, true);
    auto& control = create("uiType='uiSlider'");

    control.setProperty(Ids::componentVisibility, false);
    EXPECT_TRUE(control.isVisible());
    EXPECT_NEAR(control.getAlpha(), 0.5f, 0.01f);

    editor().setProperty(Ids::uiPanelEditMode, false);
    EXPECT_FALSE(control.isVisible());
    editor().setProperty(Ids::uiPanelEditMode, true);
    EXPECT_TRUE(control.isVisible());
    EXPECT_NEAR(control.getAlpha(), 0.25f, 0.01f);
}

TEST_F(ComponentBase, DisablesItsChildrenAndFreesTheInnerOneAfterEditing)
{
    auto& control = create("uiType='uiToggleButton'");
    auto& button = dynamic_cast<NuvraToggleButton&>(control).getButton();

    control.setProperty(Ids::componentDisabled, true);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(control.getNameLabel().isEnabled());
    EXPECT_FALSE(control.getResizableFrame().isEnabled());

    editor().setProperty(Ids::uiPanelDisabledOnEdit, true);
    editor().setProperty(Ids::uiPanelEditMode, true);
    editor().setProperty(Ids::uiPanelEditMode, false);
    EXPECT_TRUE(button.isEnabled()) << "leaving edit mode enables the inner control";
    EXPECT_FALSE(control.getNameLabel().isEnabled());
    EXPECT_FALSE(control.getResizableFrame().isEnabled());

    control.setProperty(Ids::componentDisabled, false);
    editor().setProperty(Ids::uiPanelEditMode, true);
    EXPECT_FALSE(button.isEnabled()) << "editing disables it";
    EXPECT_TRUE(control.getNameLabel().isEnabled());
}

TEST_F(ComponentBase, WritesValuesWithItsDecimalPlaces)
{
    const struct
    {
        int decimals;
        double value;
        const char* text;
    } cases[] = {{0, 2.0, "2"}, {0, 0.5, "0.5"}, {-1, 64.25, "64.25"}, {2, 2.0, "2.00"}, {1, 0.26, "0.3"}};

    auto& control = create("uiType='uiSlider'");
    for (const auto& [decimals, value, text] : cases)
    {
        control.setProperty(Ids::componentValueDecimalPlaces, decimals);
        EXPECT_EQ(control.getTextForValue(value), text) << decimals << " " << value;
    }
}

TEST_F(ComponentBase, ShowsItsFrameWhileSelectedUnlessLocked)
{
    auto& canvas = *editor().getCanvas();
    auto& control = *canvas.addComponentOfType(Ids::uiToggleButton, {40, 50});
    auto& selection = editor().getSelection();
    EXPECT_EQ(control.getBounds(), juce::Rectangle(40, 50, 88, 48));

    selection.selectOnly(&control);
    deliverMessages();
    EXPECT_TRUE(control.getResizableFrame().isVisible());
    EXPECT_EQ(control.getResizableFrame().getBounds(), control.getLocalBounds());

    selection.deselectAll();
    deliverMessages();
    EXPECT_FALSE(control.getResizableFrame().isVisible());

    control.setProperty(Ids::componentIsLocked, true);
    selection.selectOnly(&control);
    deliverMessages();
    EXPECT_FALSE(control.getResizableFrame().isVisible()) << "locked";

    // The frame resizes the control as a drag of its corner would.
    control.setProperty(Ids::componentIsLocked, false);
    selection.deselectAll();
    selection.selectOnly(&control);
    deliverMessages();
    const auto frame = Pictures::render(control, "component-selected", juce::Colours::white);
    EXPECT_THAT(frame.getPixelAt(0, 0), testing::Not(IsNearColour(juce::Colours::white)));

    // A control that goes leaves the selection.
    panel.removeModulator(&control.getOwner());
    EXPECT_EQ(selection.getNumSelected(), 0);
}

TEST_F(ComponentBase, APastedControlBringsItsLinksAndExportAtOnce)
{
    create("uiType='uiSlider'", "target");
    const auto copied = juce::ValueTree::fromXml(
        "<modulator name='copy' modulatorVstExported='1' modulatorLinkedToModulator='target' vstIndex='9'>"
        "<component uiType='uiToggleButton' componentRectangle='10 10 88 48'/></modulator>");

    auto* pasted = editor().getCanvas()->addNewComponent(copied);
    ASSERT_NE(pasted, nullptr);
    auto& modulator = pasted->getOwner();
    EXPECT_EQ(modulator.getProperty(Ids::modulatorLinkedToModulator), juce::var("target"));
    EXPECT_TRUE((bool) modulator.getProperty(Ids::modulatorVstExported));
    EXPECT_EQ(pasted->getParentComponent(), editor().getCanvas()->getTopVisibleLayer());
}
