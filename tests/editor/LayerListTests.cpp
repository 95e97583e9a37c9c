/*
 * Drives the layer list through its menus, row widgets and real X input, and compares it with the
 * canvas behind it. The canvas holds the layers; the list shows one row for each, with row 0 at
 * the back and the last row in front. Menu commands and row edits change the canvas, but changes
 * made directly on the canvas reach an open list only with a refresh. Tests that use deferred
 * clicks or alerts deliver messages before checking.
 */
#include "editor/ListsTest.h"

#include "components/NuvraComponent.h"
#include "panel_editor/NuvraPanelLayerList.h"
#include "support/Pictures.h"
#include "support/UserActions.h"
#include "support/XInput.h"

namespace
{
struct LayerList : ListsTest
{
    NuvraPanelLayerList& open(NuvraPanel& panel)
    {
        return openWindow<NuvraPanelLayerList>(panel, NuvraPanelWindowManager::LayerEditor);
    }

    NuvraChildWindow& window(NuvraPanel& panel)
    {
        return *panel.getWindowManager().getWindow(NuvraPanelWindowManager::LayerEditor);
    }

    static NuvraPanelLayerListItem& item(NuvraPanelLayerList& list, int row)
    {
        // The list box gives null for a row that has no component, such as one past the end.
        // Throwing then ends the test with the row number in the message.
        auto* found = dynamic_cast<NuvraPanelLayerListItem*>(list.getListBox().getComponentForRowNumber(row));
        if (found == nullptr)
            throw std::runtime_error("no item on row " + std::to_string(row));
        return *found;
    }

    /** What each row shows: name, index and the switch. */
    static juce::StringArray rows(NuvraPanelLayerList& list)
    {
        // The texts come from the row widgets and not from the layers, so a list that is out of
        // date shows up as such. Each row needs a component, so the list must be tall enough to
        // show them all.
        juce::StringArray shown;
        for (int row = 0; row < list.getNumRows(); ++row)
        {
            auto& each = item(list, row);
            shown.add(childOf<juce::Label>(each, "Layer Name").getText() + " " +
                      childOf<juce::Label>(each, "layerIndex").getText() + " " +
                      (childOf<juce::ToggleButton>(each).getToggleState() ? "on" : "off"));
        }
        return shown;
    }
};
} // namespace

TEST_F(LayerList, ANewPanelShowsItsOneLayerAndTheMenusAddAndRemove)
{
    auto& panel = openPanel();
    auto& list = open(panel);
    EXPECT_EQ(window(panel).getName(), "Synth/Panel layers");
    EXPECT_EQ(list.getListBox().getRowHeight(), 40);
    EXPECT_EQ(rows(list), juce::StringArray("New layer 0 on"));

    chooseMenuItem(window(panel), "Edit", "Add layer");
    chooseMenuItem(window(panel), "Edit", "Add layer");
    EXPECT_EQ(rows(list), juce::StringArray({"New layer 0 on", "New layer 1 on", "New layer 2 on"}));
    EXPECT_EQ(panel.getCanvas()->getNumLayers(), 3);

    // Nothing is removed without a selection.
    chooseMenuItem(window(panel), "Edit", "Remove layer");
    EXPECT_EQ(panel.getCanvas()->getNumLayers(), 3);

    // Row 2 is the third and last layer, so removing it leaves rows 0 and 1.
    list.getListBox().selectRow(2);
    chooseMenuItem(window(panel), "Edit", "Remove layer");
    EXPECT_EQ(panel.getCanvas()->getNumLayers(), 2);
    EXPECT_EQ(list.getListBox().getComponentForRowNumber(2), nullptr) << "no item below the last layer";
}

TEST_F(LayerList, RemovingTheOnlyLayerThatHoldsControlsSaysWhyItStays)
{
    auto& panel = openPanel({juce::ValueTree(
        Ids::modulator, {{Ids::name, "Knob"}},
        {juce::ValueTree(Ids::component, {{Ids::uiType, "uiSlider"}, {Ids::componentRectangle, "8 8 40 40"}})})});
    auto& list = open(panel);
    list.getListBox().selectRow(0);
    chooseMenuItem(window(panel), "Edit", "Remove layer");
    // The alert is read from the recorded dialogs, so whatever the removal has posted is delivered
    // first.
    deliverMessages();

    EXPECT_EQ(panel.getCanvas()->getNumLayers(), 1);
    const auto alerts = dialogs().getAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Remove layer");
    EXPECT_TRUE(alerts[0].text.contains("only layer")) << alerts[0].text;

    // With a second layer it goes, and its control with it to the other.
    chooseMenuItem(window(panel), "Edit", "Add layer");
    list.getListBox().selectRow(0);
    chooseMenuItem(window(panel), "Edit", "Remove layer");
    EXPECT_EQ(panel.getCanvas()->getNumLayers(), 1);
    // The knob has moved to the surviving layer, which is now at index 0. The count of alerts
    // below stays at 1, as this removal needed none.
    EXPECT_EQ(panel.getModulatorByName("Knob")->getComponent()->getParentComponent(),
              panel.getCanvas()->getLayerFromArray(0));
    EXPECT_EQ(dialogs().getAlerts().size(), 1u);
}

TEST_F(LayerList, MovesReStackTheCanvasAndFollowTheSelection)
{
    auto& panel = openPanel();
    auto& canvas = *panel.getCanvas();
    // The two layers get different names of one word each, so that a row tells which layer it
    // stands for.
    canvas.addLayer()->setProperty(Ids::uiPanelCanvasLayerName, "front");
    canvas.getLayerFromArray(0)->setProperty(Ids::uiPanelCanvasLayerName, "back");
    canvas.layersChanged();
    auto& list = open(panel);

    struct Case
    {
        // The row selected before the menu item is chosen; selectedAfter is where that layer's row
        // ends up.
        int selected;
        const char* item;
        juce::StringArray shown;
        int selectedAfter;
    };
    // The cases share one canvas, and each starts from the order that the last one left. The first
    // two change nothing, the third swaps the layers and the fourth swaps them back, so their
    // order matters. The number in a row is its position: "back 0" reads "back 1" after moving.
    const Case cases[] = {
        {0, "Move up", {"back 0 on", "front 1 on"}, 0},   // the first row goes no further back
        {1, "Move down", {"back 0 on", "front 1 on"}, 1}, // nor the last further forward
        {0, "Move down", {"front 0 on", "back 1 on"}, 1},
        {1, "Move up", {"back 0 on", "front 1 on"}, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(juce::String(test.item) + " on row " + juce::String(test.selected));
        list.getListBox().selectRow(test.selected);
        chooseMenuItem(window(panel), "Edit", test.item);
        EXPECT_EQ(rows(list), test.shown);
        EXPECT_EQ(list.getListBox().getSelectedRow(), test.selectedAfter);
        // "back 1 on" is cut at its first space to "back", which finds the layer by name. It must
        // be the same child as the canvas's own layer 1, so list and canvas agree on the order.
        EXPECT_EQ(
            canvas.getChildren().indexOf(canvas.getLayerByName(test.shown[1].upToFirstOccurrenceOf(" ", false, false))),
            canvas.getChildren().indexOf(canvas.getLayerFromArray(1)));
        // Later children are drawn over earlier ones, so a higher child index means further in
        // front.
        EXPECT_GT(canvas.getChildren().indexOf(canvas.getLayerFromArray(1)),
                  canvas.getChildren().indexOf(canvas.getLayerFromArray(0)))
            << "the last row is in front";
    }

    // A script's move shows only after a refresh.
    canvas.moveLayer(canvas.getLayerFromArray(1), true);
    EXPECT_EQ(rows(list), juce::StringArray({"back 0 on", "front 1 on"}));
    chooseMenuItem(window(panel), "View", "Refresh view");
    EXPECT_EQ(rows(list), juce::StringArray({"front 0 on", "back 1 on"}));
}

TEST_F(LayerList, ARowRenamesHidesAndTintsItsLayerButAStaleRowDoesNothing)
{
    auto& panel = openPanel({savedSlider("knob")});
    auto& canvas = *panel.getCanvas();
    auto& list = open(panel);
    auto& row = item(list, 0);
    auto* layer = canvas.getLayerFromArray(0);
    auto* knob = panel.getModulatorByName("knob")->getComponent();

    // With a synchronous notification the listeners have run when setText returns, so the new name
    // can be checked at once. triggerClick below only posts the click, which is why messages are
    // delivered after it.
    childOf<juce::Label>(row, "Layer Name").setText("Knobs", juce::sendNotificationSync);
    EXPECT_EQ(canvas.getLayerByName("Knobs"), layer);

    childOf<juce::ToggleButton>(row).triggerClick();
    deliverMessages();
    EXPECT_FALSE(layer->isShown());
    EXPECT_FALSE(layer->isVisible());
    // isShowing also takes the parents into account, so the knob counts as hidden although only
    // its layer was switched off.
    EXPECT_FALSE(knob->isShowing()) << "its controls are hidden with it";

    childOf<NuvraColourEditorComponent>(row).setColour(juce::Colour(0x8000ff00), true);
    deliverMessages();
    // The colour is stored as ARGB hex digits without a prefix, and its alpha of 80 is kept.
    EXPECT_EQ(layer->getProperty(Ids::uiPanelCanvasLayerColour), juce::var("8000ff00"));

    // The layer goes without the list knowing: the row's edits fall on nothing.
    auto* second = canvas.addLayer();
    canvas.removeLayer(layer);
    // The row component is still there and still takes edits, but it no longer leads to a layer.
    EXPECT_EQ(row.getLayer(), nullptr);
    childOf<juce::Label>(row, "Layer Name").setText("stale", juce::sendNotificationSync);
    childOf<juce::ToggleButton>(row).triggerClick();
    childOf<NuvraColourEditorComponent>(row).setColour(juce::Colours::red, true);
    deliverMessages();
    // The remaining layer keeps its default name and stays shown, so none of the three edits
    // landed on the wrong one.
    EXPECT_EQ(second->getLayerName(), "New layer");
    EXPECT_TRUE(second->isShown());
    EXPECT_EQ(canvas.getLayerByName("stale"), nullptr);
}

TEST_F(LayerList, ARealClickUnticksALayerAndTypingRenamesIt)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "no display";

    auto& panel = openPanel({savedSlider("knob")});
    auto& list = open(panel);
    auto& shown = window(panel);
    XInput input;
    ASSERT_TRUE(input.waitForWindow(shown));
    settledCentre(input, shown);

    auto& row = item(list, 0);
    auto* layer = panel.getCanvas()->getLayerFromArray(0);
    input.click(settledCentre(input, childOf<juce::ToggleButton>(row)));
    // Real clicks arrive through the X server some time later, so the results are waited for while
    // its events are handled.
    ASSERT_TRUE(waitWhileSettling(input, [&] { return !layer->isShown(); }));
    EXPECT_EQ(list.getListBox().getSelectedRow(), 0) << "a click in the row selects it";

    input.doubleClick(settledCentre(input, childOf<juce::Label>(row, "Layer Name")));
    auto& name = childOf<juce::Label>(row, "Layer Name");
    ASSERT_TRUE(waitWhileSettling(input, [&] { return name.isBeingEdited(); }));
    // Ctrl+A selects the old name, so the typed text replaces it instead of being added to it.
    // Return then commits the edit.
    input.pressKey(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0));
    input.typeText("Pads");
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitWhileSettling(input, [&] { return layer->getLayerName() == "Pads"; })) << layer->getLayerName();

    Pictures::save(input.grabScreen(shown.getScreenBounds()), "layer-list-window");
}

TEST_F(LayerList, PicturesInBothSchemes)
{
    auto& panel = openPanel();
    // An opaque red on the second layer gives row 1 a colour that can be recognised in either
    // scheme.
    panel.getCanvas()->addLayer()->setProperty(Ids::uiPanelCanvasLayerColour, "ffff0000");
    auto& list = open(panel);
    chooseMenuItem(window(panel), "View", "Refresh view");
    list.getListBox().selectRow(0);

    for (const auto& picture : Pictures::renderInSchemes(list, "layer-list"))
    {
        // The field's bounds are relative to its row, so they are converted to the list's
        // coordinates, which are those of the picture.
        const auto colourField =
            list.getLocalArea(&item(list, 1), childOf<NuvraColourEditorComponent>(item(list, 1)).getBounds());
        EXPECT_THAT(picture.image.getPixelAt(colourField.getX() + 3, colourField.getCentreY()),
                    IsNearColour(juce::Colours::red))
            << picture.scheme;
        // Rows are 40 high, so y = 20 is the middle of row 0, the selected one. Its highlight is
        // recognised by having clearly more blue than red.
        const auto selected = picture.image.getPixelAt(list.getWidth() - 20, 20);
        EXPECT_GT(selected.getBlue(), selected.getRed() + 60) << picture.scheme << " selected row";
        // Row 1 covers y = 40 to 79, so its separator is the last line of pixels, 2 * 40 - 1.
        EXPECT_THAT(picture.image.getPixelAt(list.getWidth() / 2, 79), IsNearColour(juce::Colours::black))
            << picture.scheme << " row separator";
    }
}
