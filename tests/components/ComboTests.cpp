/*
 * Drives a combo component through a real panel and checks three things after each action: the
 * entries in its menu, the text and index it shows, and the MIDI bytes that leave. A combo is
 * built from XML on a controller 7 modulator, then changed by a user-like selection, a property, a
 * script or the modulator itself. Output is gathered only after pending messages have run, so a
 * late or doubled send shows up too. The later tests render the combo and its menu to images and
 * count pixels near the colours held in its properties. The last one feeds hand-made mouse events
 * to the inner combo box.
 */
#include "components/NuvraCombo.h"
#include "components/NuvraDrawingHelpers.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
// Each test gets a new fixture, so the modulators, the counter and the panel's look start afresh
// and the order of the tests does not matter.
struct ComboTest : testing::Test, ModulatorRig
{
    // The attributes are pasted into the XML as they stand, so they must be well formed, with
    // single quotes and with line breaks written as &#10;. The cast to a reference throws if the
    // component built is not a combo, which fails the test at once.
    NuvraCombo& create(const juce::String& attributes = {})
    {
        // The counter goes up before it is used, so the first combo's modulator is "combo1". The
        // script test and the dynamic lists depend on that name.
        auto& modulator = addModulator("combo" + juce::String(++count), CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiCombo' " + attributes + "/>"));
        return dynamic_cast<NuvraCombo&>(*modulator.getComponent());
    }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }

    // Runs the pending messages before reading the output, so sends made from a queued notice are
    // included. Each read covers only what was sent since the last one, which is why a second call
    // can expect an empty string.
    juce::String delivered()
    {
        deliverMessages();
        return sent();
    }

    /** The items of the combo's menu: "-" for a separator, "[heading]", or "id:text". */
    static juce::String menuOf(juce::ComboBox& combo)
    {
        juce::StringArray items;
        // The iterator stays on the top level and would not enter submenus.
        for (juce::PopupMenu::MenuItemIterator it(*combo.getRootMenu()); it.next();)
        {
            const auto& item = it.getItem();
            // Separators and headings are tested first, since otherwise they would be listed as an
            // id and a text like ordinary choices.
            items.add(item.isSeparator       ? "-"
                      : item.isSectionHeader ? "[" + item.text + "]"
                                             : juce::String(item.itemID) + ":" + item.text);
        }
        return items.joinIntoString(" ");
    }

    // Five entries and a separator. The separator takes no index, but the entry without a text
    // does: Piano is 0, Organ 1, Strings 2, the empty one 3 and Choir 4. A menu id is the index
    // plus one, and the number after "=" is the value sent, so Strings has id 3 and sends 30, or
    // 1e in hex.
    static constexpr const char* synths =
        "uiComboContent='Piano=10&#10;Organ=20&#10;__SEPARATOR&#10;Strings=30&#10;=40&#10;Choir=50' "
        "componentLabelVisible='0'";
    int count = 0;
};
} // namespace

TEST_F(ComboTest, AnEmptyComboHasNoChoices)
{
    auto& combo = create();
    auto& inner = *combo.getOwnedComboBox();

    EXPECT_EQ(inner.getName(), "nuvraCombo");
    EXPECT_EQ(inner.getNumItems(), 0);
    EXPECT_EQ(inner.getTextWhenNothingSelected(), "(no selection)");
    EXPECT_EQ(inner.getTextWhenNoChoicesAvailable(), "(no choices)");
    // The maximum is the last index, so with no entries it is 0 - 1 = -1.
    EXPECT_EQ(combo.getComponentMaxValue(), -1.0);
    EXPECT_EQ(combo.getOwner().getMaxModulatorValue(), -1);
    EXPECT_EQ(combo.getWidth(), 120);
    EXPECT_EQ(combo.getHeight(), 40);
    EXPECT_EQ(&inner.getLookAndFeel(), dynamic_cast<juce::LookAndFeel*>(&inner.getLookAndFeel()));
    EXPECT_NE(dynamic_cast<NuvraComboLF*>(&inner.getLookAndFeel()), nullptr);
}

TEST_F(ComboTest, ItsMenuHasTheEntriesWithSectionsAndSeparatorsAndSkipsEmptyTexts)
{
    auto& combo = create(synths);
    EXPECT_EQ(menuOf(*combo.getOwnedComboBox()), "1:Piano 2:Organ - 3:Strings 5:Choir");
    // The entry without a text counts although the menu leaves it out: five entries give a maximum
    // of 4. The separator does not count.
    EXPECT_EQ(combo.getComponentMaxValue(), 4.0);
    EXPECT_EQ(combo.getOwner().getMaxModulatorValue(), 4);

    // The entry after the one without a text keeps its index, whichever way it is chosen.
    combo.getOwnedComboBox()->setSelectedItemIndex(3, juce::sendNotificationSync);
    // The combo box counts only the items in its menu, so its item 3 is Choir. Choir's id is 5,
    // and 5 - 1 gives the value 4. Using the item position as the value would pick the empty entry
    // instead.
    EXPECT_EQ(combo.getComponentValue(), 4.0);
    EXPECT_EQ(combo.getOwner().getProcessor().getValue(), 4);

    // A heading takes neither an id nor an index, so Piano below it still has id 1.
    combo.setProperty(Ids::uiComboContent, "__SECTION Keys\nPiano\nOrgan");
    EXPECT_EQ(menuOf(*combo.getOwnedComboBox()), "[Keys] 1:Piano 2:Organ");
}

TEST_F(ComboTest, AChoiceSendsTheEntrysNumberAndTheModulatorSelectsSilently)
{
    auto& combo = create(synths);

    // The fraction is cut off, not rounded: 2.7 becomes index 2, id 3. Rounding would reach index
    // 3, the entry without a text.
    combo.setComponentValue(2.7, true);
    EXPECT_EQ(combo.getOwnedComboBox()->getSelectedId(), 3);
    EXPECT_EQ(delivered(), "b0 07 1e") << "once";
    EXPECT_EQ(combo.getComponentMidiValue(), 30);
    EXPECT_EQ(combo.getComponentText(), "Strings");

    combo.setComponentValue(2, true);
    EXPECT_EQ(delivered(), "b0 07 1e") << "the same index is sent again";

    // A user choosing the entry already selected sends nothing.
    combo.getOwnedComboBox()->setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(delivered(), "");

    combo.getOwnedComboBox()->setSelectedItemIndex(0, juce::sendNotificationSync);
    EXPECT_EQ(delivered(), "b0 07 0a");

    // Here the change starts at the modulator. It sends Choir's 50, hex 32, and the combo follows;
    // the empty read afterwards shows that following does not send the value a second time.
    move(combo.getOwner(), 4);
    EXPECT_EQ(delivered(), "b0 07 32");
    EXPECT_EQ(combo.getComponentText(), "Choir");
    EXPECT_EQ(delivered(), "") << "no echo";

    // Index 9 is past the last entry, 4, so the selection is cleared: the value becomes -1 and the
    // MIDI value falls back to 0.
    combo.setComponentValue(9, false);
    EXPECT_EQ(combo.getComponentText(), "");
    EXPECT_EQ(combo.getComponentValue(), -1.0);
    EXPECT_EQ(combo.getComponentMidiValue(), 0);
}

TEST_F(ComboTest, ScriptsSelectThroughItsPropertiesAndMethods)
{
    auto& combo = create(synths);
    combo.setProperty(Ids::uiComboSelectedId, 2);
    EXPECT_EQ(combo.getOwner().getProcessor().getValue(), 1) << "handed over before the write returns";
    // Reads the output without running messages first, to prove that the send took place inside
    // the property write. The next line then runs them, to prove that nothing more was queued.
    EXPECT_EQ(sent(), "b0 07 14");
    EXPECT_EQ(delivered(), "");

    // Writing -1 to either property leaves the selection alone, unlike setComponentValue, where -1
    // deselects.
    combo.setProperty(Ids::uiComboSelectedId, -1);
    combo.setProperty(Ids::uiComboSelectedIndex, -1);
    EXPECT_EQ(combo.getComponentText(), "Organ");
    EXPECT_EQ(delivered(), "");

    // This property counts the items in the menu, not the entries: 3 is Choir, whose entry index
    // is 4.
    combo.setProperty(Ids::uiComboSelectedIndex, 3);
    EXPECT_EQ(combo.getComponentText(), "Choir");
    EXPECT_EQ(delivered(), "b0 07 32");

    // The flag of these three methods works the other way round from that of setComponentValue:
    // true keeps the change silent and false sends it.
    combo.setSelectedId(1, true);
    EXPECT_EQ(delivered(), "");
    combo.setSelectedItemIndex(1, false);
    EXPECT_EQ(delivered(), "b0 07 14");
    combo.setText("Strings", false);
    EXPECT_EQ(delivered(), "b0 07 1e");
    // Position and id differ by one here only because Strings comes before the entry without a
    // text. For Choir they are 3 and 5.
    EXPECT_EQ(combo.getSelectedItemIndex(), 2);
    EXPECT_EQ(combo.getSelectedId(), 3);
}

TEST_F(ComboTest, ATextNoEntryHasIsShownUntilTheNoticeClearsIt)
{
    auto& combo = create(synths);
    combo.setComponentValue(0, false);
    combo.setComponentText("Banjo");
    EXPECT_EQ(combo.getComponentText(), "Banjo");
    // The text has to be read before this point, while it is still shown. Once the messages have
    // run, the modulator holds -1, no selection, in place of the earlier 0.
    deliverMessages();
    EXPECT_EQ(combo.getOwner().getProcessor().getValue(), -1);
}

TEST_F(ComboTest, AScriptRefillingItSendsNothingAndKeepsTheChoiceWhereItCan)
{
    auto& combo = create(synths);
    combo.setComponentValue(1, true);
    EXPECT_EQ(delivered(), "b0 07 14");

    // The new content, what the combo shows then, the modulator's value.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"Saw=1\nSquare=2\nNoise=3", "Square", 1},
        {"Saw=1\nSquare=2", "Square", 1},
        {"Only=5", "", 1},
        {"", "", 1},
    };

    // The cases run on one combo, each starting from what the one before left. Index 1 exists in
    // the first two lists, so Square is shown. In the last two it lies outside the list, so
    // nothing is shown, yet the modulator keeps its 1.
    for (const auto& [content, shown, value] : cases)
    {
        SCOPED_TRACE(content);
        // Line breaks are turned into a backslash and an n, because a quoted Lua string may not
        // run over a line end. Lua turns them back into breaks.
        evalLua(panel, "panel:getModulatorByName('combo1'):getComponent():setPropertyString('uiComboContent', '" +
                           juce::String(content).replace("\n", "\\n") + "')");
        EXPECT_EQ(delivered(), "") << "a value the user did not choose is not sent";
        EXPECT_EQ(combo.getComponentText(), shown);
        EXPECT_EQ(combo.getOwner().getModulatorValue(), value);
    }

    // A refresh of a dynamic list when editing ends sends nothing either.
    combo.setProperty(Ids::uiComboDynamicContent, 1);
    combo.setComponentValue(0, true);
    EXPECT_EQ(delivered(), "b0 07 00");
    editor().setProperty(Ids::uiPanelEditMode, true);
    editor().setProperty(Ids::uiPanelEditMode, false);
    // Calling the handler directly makes sure that the list has been refreshed before the output
    // is read.
    combo.panelEditModeChanged(false);
    EXPECT_EQ(delivered(), "");
    EXPECT_EQ(combo.getComponentText(), "combo1");
}

TEST_F(ComboTest, DynamicContentListsThePanelsModulatorsAndKeepsTheShownText)
{
    auto& combo = create();
    addModulator("cutoff");
    combo.setProperty(Ids::uiComboDynamicContent, 1);
    // The list includes the combo's own modulator, in the order in which the modulators were
    // added.
    EXPECT_EQ(menuOf(*combo.getOwnedComboBox()), "1:combo1 2:cutoff");
    EXPECT_EQ(combo.getOwner().getMaxModulatorValue(), 1);

    combo.setComponentValue(1, false);
    combo.setProperty(Ids::uiComboContent, "a\nb\nc");
    EXPECT_EQ(menuOf(*combo.getOwnedComboBox()), "1:combo1 2:cutoff") << "content waits while dynamic";

    editor().setProperty(Ids::uiPanelEditMode, true);
    // Added while the panel is being edited, so it must appear in the list only through the
    // refresh when editing ends. The chosen text, "cutoff", has to survive that rebuild.
    addModulator("resonance");
    editor().setProperty(Ids::uiPanelEditMode, false);
    combo.panelEditModeChanged(false);
    EXPECT_EQ(menuOf(*combo.getOwnedComboBox()), "1:combo1 2:cutoff 3:resonance");
    EXPECT_EQ(combo.getComponentText(), "cutoff");

    combo.setProperty(Ids::uiComboDynamicContent, 2);
    juce::Array<juce::File> roots;
    juce::File::findFileSystemRoots(roots);
    // Only the first item is compared, because the number of file system roots depends on the
    // machine.
    EXPECT_TRUE(menuOf(*combo.getOwnedComboBox()).startsWith("1:" + roots[0].getFullPathName()));

    combo.setProperty(Ids::uiComboDynamicContent, 0);
    combo.setProperty(Ids::uiComboContent, "x\ny");
    EXPECT_EQ(menuOf(*combo.getOwnedComboBox()), "1:x 2:y");
}

TEST_F(ComboTest, TheTextAndButtonArePlacedByTheButtonWidth)
{
    auto& combo = create("componentLabelVisible='0'");
    combo.setBounds(0, 0, 120, 40);
    auto& inner = *combo.getOwnedComboBox();
    // The combo box does not expose its text label, so it is looked up among the children by type.
    // An empty rectangle stands for no label and matches none of the expected ones.
    const auto textLabel = [&]
    {
        for (auto* child : inner.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                return label->getBounds();
        return juce::Rectangle<int>();
    };

    // Without an override the button is about as wide as the combo is high: 120 + 3 - 40 leaves 83
    // for the text. With the width set to 30, the text gets 120 - 30 = 90.
    EXPECT_EQ(textLabel(), juce::Rectangle<int>(1, 1, 83, 38));
    combo.setProperty(Ids::uiComboButtonWidthOverride, true);
    combo.setProperty(Ids::uiComboButtonWidth, 30);
    EXPECT_EQ(textLabel(), juce::Rectangle<int>(1, 1, 90, 38));
    EXPECT_TRUE((bool) combo.getProperty(Ids::uiButtonLookAndFeelIsCustom));
}

TEST_F(ComboTest, TheButtonColourIsMoreSaturatedWithFocusAndPushedWhenPressed)
{
    const auto blue = juce::Colour::fromHSV(0.6f, 0.5f, 0.5f, 1.0f);
    // Focus multiplies the saturation by 1.3 and its absence by 0.9, so 0.5 becomes 0.65 or 0.45.
    // The tolerance absorbs the rounding to 8-bit colour channels.
    EXPECT_NEAR(NuvraComboLF::comboButtonBaseColour(blue, true, false, false).getSaturation(), 0.65f, 0.01f);
    EXPECT_NEAR(NuvraComboLF::comboButtonBaseColour(blue, false, true, false).getSaturation(), 0.45f, 0.01f);
    // 0.9 times 1.3 would be 1.17, so the result has to stop at 1.
    EXPECT_EQ(NuvraComboLF::comboButtonBaseColour(juce::Colour::fromHSV(0.6f, 0.9f, 1.0f, 1.0f), true, false, false)
                  .getSaturation(),
              1.0f);
    const auto pressed = NuvraComboLF::comboButtonBaseColour(juce::Colours::white, false, false, true);
    EXPECT_LT(pressed.getBrightness(), 0.85f) << "white is pushed towards black";
}

TEST_F(ComboTest, ColoursFollowThePanelsLookAndMarkThemCustomWhenEdited)
{
    // The look is set before the combo is created, since the combo takes its size and colours from
    // it then: 88 wide here against 120 in the default look.
    editor().setProperty(Ids::uiPanelLookAndFeel, "V1");
    auto& legacy = create();
    EXPECT_EQ(legacy.getWidth(), 88);
    EXPECT_EQ(legacy.getProperty(Ids::uiComboBgColour), juce::var("0xffffffff"));
    EXPECT_TRUE((bool) legacy.getProperty(Ids::uiComboMenuBackgroundRibbed));
    // Colours copied from the look do not count as custom. Only the edit below raises the flag,
    // and from then on a change of look leaves them alone until "Default" is chosen.
    EXPECT_FALSE((bool) legacy.getProperty(Ids::uiButtonLookAndFeelIsCustom));

    legacy.setProperty(Ids::uiComboBgColour, "ff102030");
    EXPECT_EQ(legacy.getOwnedComboBox()->findColour(juce::ComboBox::backgroundColourId), juce::Colour(0xff102030));
    EXPECT_TRUE((bool) legacy.getProperty(Ids::uiButtonLookAndFeelIsCustom));

    legacy.setProperty(Ids::uiButtonLookAndFeel, "V4 Dark");
    EXPECT_EQ(legacy.getProperty(Ids::uiComboBgColour), juce::var("ff102030")) << "custom colours stay";
    legacy.setProperty(Ids::uiButtonLookAndFeel, "Default");
    EXPECT_FALSE((bool) legacy.getProperty(Ids::uiButtonLookAndFeelIsCustom));
    EXPECT_NE(legacy.getProperty(Ids::uiComboBgColour), juce::var("ff102030")) << "copied from the look again";
}

TEST_F(ComboTest, IsDrawnWithItsMenuInTheV4AndALegacyLookInBothSchemes)
{
    for (const auto& panelLook : {juce::String("V4 "), juce::String("V2")})
        for (const auto& scheme : Pictures::schemes)
        {
            // V2 has no light or dark form, so for it the scheme changes only the background
            // behind the picture and the name it is saved under.
            const auto look = panelLook == "V2" ? panelLook : panelLook + scheme;
            SCOPED_TRACE(look);
            editor().setProperty(Ids::uiPanelLookAndFeel, look);
            auto& combo = *dynamic_cast<NuvraCombo*>(editor().getCanvas()->addComponentOfType(Ids::uiCombo, {10, 10}));
            combo.setProperty(Ids::uiComboContent, "Saw\nSquare\nTriangle");
            combo.setComponentValue(1, false);
            const auto background = Pictures::backgroundOf(scheme);
            const auto name = "combo-" + look.replace(" ", "-") + (panelLook == "V2" ? "-" + scheme : "");

            const auto picture = Pictures::render(combo, name, background);
            const int w = combo.getWidth(), h = combo.getHeight();
            const auto bg = colourFromText(combo.getProperty(Ids::uiComboBgColour));
            const auto textColour = colourFromText(combo.getProperty(Ids::uiComboTextColour));
            const auto arrow = colourFromText(combo.getProperty(Ids::uiComboArrowColour));
            EXPECT_THAT(picture.getPixelAt(4, h / 2), IsNearColour(bg)) << "the body";
            // Counts pixels within a tolerance because the edges of letters are blended with the
            // body. The area stops short of the button, so the arrows cannot add to the count.
            EXPECT_GT(Pictures::countNear(picture, {4, 2, w - h - 4, h - 4}, textColour, 60), 15) << "Square";
            const int buttonX = w + 3 - h;
            EXPECT_GT(Pictures::countNear(picture, {buttonX, 0, w - buttonX, h}, arrow, 30), 10) << "the arrows";

            // The menu as it opens: its background, ribs for the legacy look, a highlighted row.
            auto& lf = *dynamic_cast<NuvraComboLF*>(&combo.getOwnedComboBox()->getLookAndFeel());
            // Three rows of 24 pixels fill the height of 72.
            juce::Image menu(juce::Image::ARGB, 120, 72, true);
            {
                juce::Graphics g(menu);
                lf.drawPopupMenuBackground(g, 120, 72);
                for (int row = 0; row < 3; ++row)
                {
                    // Restores the origin and the clip after each row. Without it the offsets
                    // would add up, and the third row would start at 0 + 24 + 48 = 72, below the
                    // image.
                    juce::Graphics::ScopedSaveState state(g);
                    g.setOrigin(0, row * 24);
                    g.reduceClipRegion(0, 0, 120, 24);
                    // The middle row is drawn both highlighted and ticked. No text colour is
                    // passed, so the look has to supply its own.
                    lf.drawPopupMenuItem(g, {0, 0, 120, 24}, false, true, row == 1, row == 1, false,
                                         combo.getValueMap()->getTextForIndex(row), {}, nullptr, nullptr);
                }
            }
            Pictures::save(menu, name + "-menu");
            const auto menuBg = colourFromText(combo.getProperty(Ids::uiComboMenuBackgroundColour));
            const auto highlight = colourFromText(combo.getProperty(Ids::uiComboMenuHighlightColour));
            // The highlight may be translucent, so the expected colour is the highlight laid over
            // the menu background. The area lies wholly inside the second row, which covers 24 to
            // 47.
            EXPECT_GT(Pictures::countNear(menu, {2, 26, 116, 20}, menuBg.overlaidWith(highlight), 8), 1000)
                << "the highlighted row";
            const bool ribbed = combo.getProperty(Ids::uiComboMenuBackgroundRibbed);
            EXPECT_EQ(ribbed, panelLook == "V2");
            EXPECT_EQ(Pictures::isNear(menu.getPixelAt(110, 3), menuBg, 2), !ribbed) << "ribs only when ribbed";
            EXPECT_THAT(menu.getPixelAt(110, 4), IsNearColour(menuBg));
            const auto itemText = colourFromText(combo.getProperty(Ids::uiComboMenuFontColour));
            // Saw is in the first row, which is not highlighted, so it must have the plain menu
            // font colour.
            EXPECT_GT(Pictures::countNear(menu, {30, 2, 60, 20}, itemText, 60), 15) << "Saw";
        }
}

TEST_F(ComboTest, TheTextShownWithoutASelectionStandsOutFromTheBodyInEveryLook)
{
    for (const auto* look : {"V4 Light", "V4 Dark", "V2"})
    {
        SCOPED_TRACE(look);
        editor().setProperty(Ids::uiPanelLookAndFeel, look);
        auto& combo = *dynamic_cast<NuvraCombo*>(editor().getCanvas()->addComponentOfType(Ids::uiCombo, {10, 10}));
        combo.setProperty(Ids::uiComboContent, "Saw\nSquare");
        // The list has entries but none is selected, so the text drawn is "(no selection)" and not
        // "(no choices)".
        combo.setComponentValue(-1, false);
        // The placeholder is only painted and is not the box's text. Stopping here keeps the pixel
        // count from matching a real entry.
        ASSERT_EQ(combo.getOwnedComboBox()->getText(), "");

        const auto picture =
            Pictures::render(combo, "combo-no-selection-" + juce::String(look).replace(" ", "-"), juce::Colours::grey);
        const auto body = colourFromText(combo.getProperty(Ids::uiComboBgColour));
        const auto text = colourFromText(combo.getProperty(Ids::uiComboTextColour));
        // Left of the button, at half strength as the framework draws it.
        const auto inner = combo.getOwnedComboBox()->getBounds();
        // Taking the height off the width removes the button, and the margin of 3 keeps the
        // outline out of the count.
        const auto textArea = inner.withWidth(inner.getWidth() - inner.getHeight()).reduced(3);
        EXPECT_GT(Pictures::countNear(picture, textArea, body.interpolatedWith(text, 0.5f), 40), 15)
            << "(no selection)";
    }
}

TEST_F(ComboTest, InEditModeThePressThatSelectsItLeavesItsListShutAndAPressOnceSelectedOpensIt)
{
    auto& combo = create(synths);
    auto& inner = *combo.getOwnedComboBox();
    auto& selection = editor().getSelection();

    // One press and release on the combo's text, as the framework hands them to the combo.
    const auto pressOpens = [&]
    {
        // The event names the text label as its component but is handed to the combo box, which is
        // how JUCE passes on a press on the label.
        auto& label = *inner.getChildComponent(0);
        const auto& source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event(source, {4.0f, 4.0f}, juce::ModifierKeys::leftButtonModifier,
                                     juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &label, &label,
                                     now, {4.0f, 4.0f}, now, 1, false);
        inner.mouseDown(event);
        inner.mouseUp(event.withNewPosition(juce::Point<float>(4.0f, 4.0f)));
        deliverMessages();
        const bool opened = inner.isPopupActive();
        // Closes the list and lets the closing finish, so that each press starts with it shut and
        // one result cannot leak into the next.
        inner.hidePopup();
        deliverMessages();
        return opened;
    };

    EXPECT_TRUE(pressOpens()) << "run mode";

    panel.setEditMode(true);
    EXPECT_FALSE(pressOpens()) << "the press that selects it";
    // The selection is made explicitly, so this press differs from the one before only in that the
    // combo is already selected.
    selection.selectOnly(&combo);
    EXPECT_TRUE(pressOpens()) << "a press on it once selected";
}
