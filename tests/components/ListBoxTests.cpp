/*
 * Checks the list box's rows, selection, MIDI output, Lua callbacks, colours and drawing. Most
 * tests build one list from XML with three fixed entries, select rows by code or by calling its
 * callbacks, then deliver pending messages and compare the bytes sent. Row numbers and sent
 * numbers differ on purpose, so a mix-up of the two shows. The drawing test uses the editor's
 * canvas, and the last test clicks in a real window through the X server.
 */
#include "components/ControlWindow.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraListBox.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/XInput.h"

namespace
{
// Holds one list named "patches" per test; the expected callback texts rely on that name.
struct ListBox : testing::Test, ModulatorRig
{
    // An entry may carry its own number after an equals sign: row 1, Organ, stands for 16 and row
    // 2, Strings, for 32. Extra attributes follow the content and must be valid XML; an attribute
    // given here must not repeat one already present.
    NuvraListBox& create(const juce::String& attributes = {})
    {
        auto& modulator = addModulator("patches", CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml(
            "<component uiType='uiListBox' uiListBoxContent='Piano&#10;Organ=16&#10;Strings=32' " + attributes + "/>"));
        return dynamic_cast<NuvraListBox&>(*modulator.getComponent());
    }

    // Messages have to be delivered before the output is read. Reading also uses it up, so a
    // second call returns only what was sent since.
    juce::String delivered()
    {
        deliverMessages();
        return sent();
    }

    /** A method that keeps what it was called with in `seen`. */
    void addRecorder(const juce::String& name)
    {
        // Each call appends "name:row " with a trailing space, so the text keeps the order of
        // calls. All recorders share the one variable, which is nil before the first call.
        addLuaMethod(panel, name,
                     "function " + name + "(mod, row) seen = (seen or '') .. mod:getName() .. ':' .. row .. ' ' end");
    }

    juce::String seen() { return evalLua(panel, "seen"); }
};
} // namespace

TEST_F(ListBox, ShowsItsEntriesAsRowsAndSendsTheChosenOne)
{
    auto& list = create();
    EXPECT_EQ(list.getNumRows(), 3);
    // The highest value is the last row, 2, and not the highest number in the content, 32.
    EXPECT_EQ(list.getComponentMaxValue(), 2.0);
    EXPECT_EQ(list.getOwner().getMaxModulatorValue(), 2);
    EXPECT_EQ(list.getComponentValue(), -1.0) << "nothing selected";
    EXPECT_EQ(list.getComponentText(), "");
    EXPECT_EQ(list.getBounds().getWidth(), 128);
    EXPECT_EQ(list.getBounds().getHeight(), 256);

    // Row 1 goes out as Organ's number: b0 is a control change on the first channel, 07 the
    // controller, and hexadecimal 10 is 16.
    list.setComponentValue(1, true);
    EXPECT_EQ(delivered(), "b0 07 10");
    EXPECT_EQ(list.getComponentValue(), 1.0);
    EXPECT_EQ(list.getComponentMidiValue(), 16);
    EXPECT_EQ(list.getComponentText(), "Organ");
    // A fraction is cut off, not rounded: 2.7 gives row 2, while rounding to 3 would fall outside
    // the list and give an empty text.
    EXPECT_EQ(list.getTextForValue(2.7), "Strings");
    EXPECT_EQ(list.getTextForValue(5), "");

    // Moved back by its modulator, it sends nothing more.
    list.getOwner().getProcessor().setValue({2, changedByLua});
    EXPECT_EQ(delivered(), "b0 07 20");
    EXPECT_EQ(list.getComponentText(), "Strings");
    EXPECT_EQ(delivered(), "");
}

TEST_F(ListBox, ARowOutsideTheListDeselectsAllAndIsStillSent)
{
    auto& list = create();
    list.setComponentValue(1, false);
    EXPECT_EQ(delivered(), "b0 07 10") << "a newly selected row reaches the modulator in any case";

    // Covers both sides of the valid rows 0 to 2.
    for (const int row : {-1, 3})
    {
        SCOPED_TRACE(row);
        // Selects a row again in each pass, so there is a selection to lose, and delivers its
        // messages before the outside row is set.
        list.setComponentValue(1, false);
        deliverMessages();
        list.setComponentValue(row, true);
        EXPECT_EQ(list.getComponentValue(), -1.0);
        // The list reports -1 for both, but the modulator holds the row as given, so 3 is not
        // clamped to 2.
        EXPECT_EQ(list.getOwner().getProcessor().getValue(), row) << "the number is sent all the same";
    }
}

TEST_F(ListBox, WithMultipleSelectionTheMouseSendsNothing)
{
    auto& list = create("uiListBoxMultipleSelection='1'");
    list.getList().selectRow(0, false, false);
    // The last argument keeps earlier selections; with true, row 0 would be dropped and only one
    // row would be selected.
    list.getList().selectRow(2, false, false);
    EXPECT_EQ(list.getList().getNumSelectedRows(), 2);
    EXPECT_EQ(delivered(), "");

    // Setting a value by code replaces both selected rows with the single row 1, and unlike the
    // selections above it is sent.
    list.setComponentValue(1, true);
    EXPECT_EQ(list.getList().getNumSelectedRows(), 1);
    EXPECT_EQ(delivered(), "b0 07 10");
}

TEST_F(ListBox, CallsItsMethodsAndKeepsThemOnAnEmptyName)
{
    for (const auto* name : {"clicked", "doubleClicked", "deleted", "returned"})
        addRecorder(name);

    auto& list = create("uiListBoxItemClicked='clicked' uiListBoxItemDoubleClicked='doubleClicked'"
                        " uiListBoxItemDeleteKeyPressed='deleted' uiListBoxItemReturnKeyPressed='returned'");
    // The callbacks are called directly, without a window, so they need an event made by hand. The
    // list serves as both its component and its origin, and one event does for all calls.
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0, &list, &list,
                                 {}, {}, {}, 1, false);

    // The rows vary from call to call, so the recorded text shows that each callback passes on its
    // own row, in order.
    list.listBoxItemClicked(1, event);
    list.listBoxItemDoubleClicked(2, event);
    list.deleteKeyPressed(0);
    list.returnKeyPressed(1);
    EXPECT_EQ(seen(), "patches:1 patches:2 patches:0 patches:1 ");

    list.setProperty(Ids::uiListBoxItemClicked, "");
    list.listBoxItemClicked(2, event);
    EXPECT_EQ(seen(), "patches:1 patches:2 patches:0 patches:1 patches:2 ") << "an empty name changes nothing";

    list.setProperty(Ids::uiListBoxItemClicked, noneChoice);
    list.listBoxItemClicked(0, event);
    EXPECT_EQ(seen(), "patches:1 patches:2 patches:0 patches:1 patches:2 ") << "unbound";
}

TEST_F(ListBox, TakesItsColoursFromThePanelsLookAndItsProperties)
{
    // The look is set before the list is created, because the list's default colours are expected
    // to come from it.
    panel.getEditor(true)->setProperty(Ids::uiPanelLookAndFeel, "V4 Dark");
    auto& list = create("uiListBoxOutline='2' uiListBoxRowHeight='20'");
    // A separate dark V4 look supplies the expected colours, so the list is not compared with
    // itself.
    const juce::LookAndFeel_V4 dark(juce::LookAndFeel_V4::getDarkColourScheme());

    EXPECT_EQ(list.getProperty(Ids::uiListBoxTextColour),
              juce::var(colourToText(dark.findColour(juce::Label::textColourId).withAlpha(0.8f))));
    EXPECT_EQ(list.getProperty(Ids::uiListBoxHighlightBgColour),
              juce::var(colourToText(dark.findColour(juce::TextEditor::highlightColourId))));
    // The background is fully transparent by default, so what lies behind the list shows through.
    EXPECT_EQ(colourFromText(list.getProperty(Ids::uiListBoxBackgroundColour)).getAlpha(), 0);
    EXPECT_EQ(list.getList().getRowHeight(), 20);
    EXPECT_EQ(list.getList().getOutlineThickness(), 2);

    // The colour is written with a 0x prefix here, and is looked up on the scroll bar itself to
    // show that the property reaches it.
    list.setProperty(Ids::uiListBoxVScrollThumbColour, "0xff00ff00");
    EXPECT_EQ(list.getList().getViewport()->getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId),
              juce::Colour(0xff00ff00));
}

TEST_F(ListBox, IsDrawnInTheLightAndDarkSchemes)
{
    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme);
        auto& editor = *panel.getEditor(true);
        editor.setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
        auto& list = *dynamic_cast<NuvraListBox*>(editor.getCanvas()->addComponentOfType(Ids::uiListBox, {10, 10}));
        list.setProperty(Ids::uiListBoxContent, "Piano\nOrgan\nA name far too long for the row\nChoir");
        list.setProperty(Ids::componentVisibleName, "Patches");
        // A height of 100 holds the 14-pixel name and four rows of 16, which end at 78, with empty
        // space left below.
        list.setSize(128, 100);
        list.setComponentValue(1, false);

        const auto background = Pictures::backgroundOf(scheme);
        const auto picture = Pictures::render(list, "listbox-" + scheme, background);
        // Text and highlight may be partly transparent, so each is laid over the background before
        // its pixels are counted.
        const auto text = colourFromText(list.getProperty(Ids::uiListBoxTextColour));
        const auto highlight = colourFromText(list.getProperty(Ids::uiListBoxHighlightBgColour));

        // Rows of 16 below the name: Piano at 14, Organ (selected) at 30, the long one at 46.
        EXPECT_GT(Pictures::countNear(picture, {0, 14, 128, 16}, background.overlaidWith(text), 50), 10);
        // The row has 128 * 16 = 2048 pixels. Asking for more than 1000 leaves room for its text,
        // and the row above must show next to none of this colour.
        EXPECT_GT(Pictures::countNear(picture, {0, 30, 128, 16}, background.overlaidWith(highlight), 4), 1000)
            << "the selected row is filled";
        EXPECT_LT(Pictures::countNear(picture, {0, 14, 128, 16}, background.overlaidWith(highlight), 2), 40);
        EXPECT_EQ(Pictures::shareDiffering(picture, {0, 80, 128, 20}, background, 4), 0.0f) << "empty below the rows";

        // The long text is cut short with an ellipsis, inside the row.
        EXPECT_GT(Pictures::countNear(picture, {100, 46, 26, 16}, background.overlaidWith(text), 50), 3);
        EXPECT_EQ(Pictures::countNear(picture, {127, 46, 1, 16}, background.overlaidWith(text), 50), 0);
    }
}

TEST_F(ListBox, AUsersClickOnARowSendsItAndCallsTheMethod)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    addRecorder("clicked");
    // The window provides its own modulator for the list, here on controller 9, hence the 09 in
    // the expected bytes.
    ControlWindow shown(panel);
    auto& list = shown.add<NuvraListBox>(Ids::uiListBox, 9);
    list.setProperty(Ids::uiListBoxContent, "Piano\nOrgan=16\nStrings=32");
    list.setProperty(Ids::uiListBoxItemClicked, "clicked");

    XInput input;
    // The click goes to a screen position, so the window has to be there first; without it the
    // rest of the test has no meaning.
    ASSERT_TRUE(input.waitForWindow(shown.window));

    // Rows of 16 below the name label of 14.
    input.click(list.localPointToGlobal(juce::Point(64, 14 + 16 + 8)));
    // The click arrives through the X server some time after it is made, so the test waits for the
    // selection instead of checking at once.
    EXPECT_TRUE(waitUntil([&] { return list.getComponentValue() == 1.0; }));
    deliverMessages();
    EXPECT_EQ(sent(), "b0 09 10");
    // Only the row is compared, since this test does not choose the modulator's name.
    EXPECT_THAT(seen().toStdString(), testing::EndsWith(":1 "));
}
