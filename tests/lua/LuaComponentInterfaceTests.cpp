/*
 * Runs Lua chunks against a panel with eleven controls and checks what a script can reach on them:
 * classes, values, geometry, selections and inner widgets. A test stores controls in Lua globals
 * with run, then compares expressions, as text, through expectValues, or looks for part of a
 * message through expectError. The globals and the state of the controls carry over from step to
 * step within a test, so the order of the steps matters. Tests that remove a modulator deliver the
 * pending messages before they check that a script's reference to its control is refused.
 */
#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorProcessor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"

namespace
{
// Bases are built in the order listed, so the panel from ModulatorRig exists by the time
// LuaScripts is handed it. Listing LuaScripts first would pass on a panel that is not yet
// constructed.
struct LuaComponentInterface : testing::Test, ModulatorRig, LuaScripts
{
    LuaComponentInterface() : LuaScripts(panel)
    {
        // The third entry holds extra XML attributes. Its \n is a real newline that separates
        // entries, so 'a\nb\nc' gives the list three rows and 'a\nb' gives the fixed slider two
        // positions.
        for (const auto& [name, type, extra] :
             {std::tuple{"power", "uiToggleButton", ""}, std::tuple{"list", "uiListBox", "uiListBoxContent='a\nb\nc'"},
              std::tuple{"wave", "uiWaveform", ""}, std::tuple{"knob", "uiSlider", ""},
              std::tuple{"name", "uiLabel", "uiLabelText='Pad'"}, std::tuple{"lcd", "uiLCDLabel", ""},
              std::tuple{"wave form", "uiCombo", "uiComboContent='saw\nsquare\nsine'"},
              std::tuple{"hold", "uiButton", ""}, std::tuple{"steps", "uiFixedSlider", "uiFixedSliderContent='a\nb'"},
              std::tuple{"files", "uiFileListBox", ""}, std::tuple{"image", "uiImageButton", ""}})
        {
            auto& modulator = addModulator(name, CC, 7);
            // The concatenation starts from a juce::String because two char pointers cannot be
            // added. The rectangle is x, y, width and height, which the geometry test reads back.
            modulator.createComponent(juce::ValueTree::fromXml(juce::String("<component uiType='") + type + "' " +
                                                               extra + " componentRectangle='10 20 60 30'/>"));
        }
    }

    NuvraLuaManager& lua = *panel.getLuaManager();
};
} // namespace

TEST_F(LuaComponentInterface, EachControlArrivesAsItsOwnClass)
{
    run("power = panel:getToggleButton('power') list = panel:getListBox('list') wave = panel:getWaveform('wave')");

    // A getter asked for a control of another kind gives nil, not an error, while a fixed slider
    // also answers to getSlider, as the same object. Value map indices start at 0, so index 1 of
    // 'a\nb' is b.
    expectValues({{"power:getToggleState()", "false"},
                  {"power:getOwner():getName()", "power"},
                  {"power:getValueMap():getNonMappedMax()", "1"},
                  {"panel:getToggleButtonComponent('power') == power", "true"},
                  {"panel:getToggleButton('list')", "nil"},
                  {"panel:getSlider('knob'):getOwner():getName()", "knob"},
                  {"panel:getFixedSlider('knob')", "nil"},
                  {"panel:getFileListBox('files'):getNumSelectedFiles()", "0"},
                  {"panel:getFixedSlider('steps'):getValueMap():getTextForIndex(1)", "b"},
                  {"panel:getSlider('steps') == panel:getFixedSlider('steps')", "true"},
                  {"panel:getLabel('nobody')", "nil"},
                  {"list:getNumRows()", "3"},
                  {"wave:getNumChannels()", "0"},
                  {"wave:isFullyLoaded()", "true"},
                  {"panel:getComponent('knob'):getOwner():getName()", "knob"}});

    // Only buttons that can be either answer isToggleButton; only fixed sliders have a value map.
    expectError("panel:getSlider('knob'):getValueMap()", "getValueMap");
    expectError("power:isToggleButton()", "isToggleButton");

    run("list:setMultipleSelectionEnabled(true) list:deselectAllRows()");
    // The two numbers are joined without a separator: 0 selected rows and a last selected row of
    // -1 read as 0-1.
    expectValues(
        {{"list:getNumSelectedRows() .. list:getLastRowSelected()", "0-1"}, {"list:isRowSelected(0)", "false"}});
}

TEST_F(LuaComponentInterface, TheBaseMovesAndSizesAndReachesTheModulatorOnlyWhenAsked)
{
    auto& power = *panel.getModulatorByName("power");
    panel.setProperty(Ids::panelMidiOutputToHost, true);
    // Runs one block before any value changes, so that output already waiting does not turn up in
    // the block compared further down.
    processBlock();
    run("power = panel:getComponent('power')");

    expectValues(
        {{"power:getX() .. ' ' .. power:getY() .. ' ' .. power:getWidth() .. ' ' .. power:getHeight()", "10 20 60 30"},
         {"power:getValue() == power:getComponentValue()", "true"},
         {"power:getMaximum() - power:getMinimum()", "1"},
         {"power:isVisible()", "true"}});

    // setSize keeps the position and replaces only the size: 1 2 stays from setBounds, while 30 by
    // 40 becomes 33 by 44.
    run("power:setBounds(1, 2, 30, 40) power:setSize(33, 44)");
    expectValues(
        {{"power:getX() .. ' ' .. power:getY() .. ' ' .. power:getWidth() .. ' ' .. power:getHeight()", "1 2 33 44"}});

    const int before = power.getModulatorValue();
    run("power:setValue(1, false)");
    deliverMessages();
    EXPECT_EQ(power.getModulatorValue(), before) << "moves only the control";
    expectValues({{"power:getToggleState()", "true"}});
    // The control still stands at 1 from the step before. Putting it back to 0 without telling the
    // modulator makes the second call a real change from 0 to 1.
    run("power:setValue(0, false) power:setComponentValue(1, true)");
    deliverMessages();
    EXPECT_EQ(power.getModulatorValue(), 1);
    // A control change on channel 1 (b0) for controller 7, the number the fixture gave the
    // modulator, with value 1.
    EXPECT_EQ(processBlock(), juce::StringArray("b0 07 01"));
    // Two values of 1 joined as text, not eleven.
    expectValues({{"power:getMidiValue() .. power:getComponentMidiValue()", "11"}});

    // Capturing starts here so that the count covers just the two calls below: a number and a
    // MidiBuffer, one warning for each.
    LogCapture log;
    run("power:setCustomLookAndFeel(5) power:setCustomLookAndFeel(MidiBuffer())");
    EXPECT_EQ(log.texts(NuvraLog::Warning).size(), 2);
    EXPECT_TRUE(log.contains("Unable to cast passed LookAndFeel object to anything usable", NuvraLog::Warning));
}

TEST_F(LuaComponentInterface, AControlKeptByAScriptGoesStaleWithItsModulator)
{
    run("list = panel:getListBox('list') power = panel:getComponent('power')");
    panel.removeModulator(panel.getModulatorByName("list"));
    deliverMessages();

    // Both a method of the list class and one of the component base are tried, since the whole
    // object has to be refused, not just its own part.
    expectError("list:getNumRows()", "No matching overload found");
    expectError("list:getWidth()", "No matching overload found");
    expectValues({{"power:getWidth()", "60"}});
}

TEST_F(LuaComponentInterface, LabelsCombosAndButtonsAnswerWithTheirOwnMethods)
{
    run("name = panel:getLabel('name') lcd = panel:getLCDLabel('lcd') combo = panel:getCombo('wave form')"
        " hold = panel:getButton('hold')");

    // Rows build on earlier ones: selecting index 2 shows sine, and the next row then reads id 3
    // and index 2 as 32. The setter returns nothing, so "or" goes on to the getText call. The
    // label's setters return the label, which is what lets them be chained. For isToggleButton it
    // matters only that a boolean comes back, not which.
    expectValues({{"name:getText()", "Pad"},
                  {"name:setText('Lead'):appendText(' 2'):append('!'):getText()", "Lead 2!"},
                  {"lcd:setText('01'):getText()", "01"},
                  {"panel:getLabel('lcd')", "nil"},
                  {"panel:getLCDLabelComponent('lcd') == lcd", "true"},
                  {"combo:getValueMap():getNonMappedMax()", "2"},
                  {"combo:setSelectedItemIndex(2, true) or combo:getText()", "sine"},
                  {"combo:getSelectedId() .. combo:getSelectedItemIndex()", "32"},
                  {"hold:isToggleButton() == false or hold:isToggleButton() == true", "true"},
                  {"hold:getValueMap():getTextForIndex(1)", "True"},
                  {"panel:getButtonComponent('hold') == hold", "true"},
                  {"panel:getImageButton('image'):isToggleButton() ~= nil", "true"},
                  {"panel:getImageButton('hold')", "nil"}});
}

TEST_F(LuaComponentInterface, ControlsHandOutTheirTransformAndSelectedRows)
{
    // A list of one selected row takes its value from it; this one may hold several.
    panel.getModulatorByName("list")->getComponent()->setProperty(Ids::uiListBoxMultipleSelection, true);
    // The last argument of selectRow says whether to deselect the others first. The first call
    // clears and takes row 0, the second adds row 2, which leaves 0 and 2 selected.
    run("knob = panel:getSlider('knob') list = panel:getListBox('list')"
        " list:selectRow(0, false, true) list:selectRow(2, false, false)"
        " knob:setTransform(AffineTransform.translation(5, 7))");

    // get counts through the selected rows, not through the list: with 0 and 2 selected, get(1) is
    // 2.
    expectValues({{"knob:getTransform():getTranslationX() .. ' ' .. knob:getTransform():getTranslationY()", "5 7"},
                  {"panel:getLabel('name'):getTransform():isIdentity()", "true"},
                  {"list:getSelectedRows():size()", "2"},
                  {"list:getSelectedRows():contains(2) and not list:getSelectedRows():contains(1)", "true"},
                  {"list:getSelectedRows():get(1)", "2"},
                  {"SparseSet(list:getSelectedRows()):size()", "2"}});

    // The rows are a copy: a script's set outlives the list.
    run("rows = list:getSelectedRows()");
    panel.removeModulator(panel.getModulatorByName("list"));
    deliverMessages();
    expectValues({{"rows:size()", "2"}});
    expectError("list:getSelectedRows()", "No matching overload found");
    expectError("knob:setTransform(5)", "No matching overload found");
}

TEST_F(LuaComponentInterface, InnerSliderAndComboBoxAreTheControlsOwnAndGoStaleWithThem)
{
    // evalLua answers with text, hence the comparison with a string. GTEST_SKIP leaves the test
    // body at once, so nothing below runs without these two classes.
    if (evalLua(panel, "Slider ~= nil and ComboBox ~= nil") != "true")
        GTEST_SKIP() << "the framework's widgets are not registered for scripts yet";

    run("knob = panel:getSlider('knob') knob:setValue(1, false) inner = knob:getOwnedSlider()"
        " combo = panel:getCombo('wave form') box = combo:getOwnedComboBox()"
        " fixed = panel:getFixedSlider('steps'):getOwnedSlider()");

    // The inner widgets must be the live ones, not copies: the knob was set to 1 through its
    // control and the inner slider shows it, and selecting index 1 through the combo changes the
    // text of its box to square.
    expectValues({{"inner:getValue()", "1"},
                  {"fixed:getValue() == panel:getFixedSlider('steps'):getValue()", "true"},
                  {"box:getNumItems()", "3"},
                  {"combo:setSelectedItemIndex(1, false) or box:getText()", "square"}});

    panel.removeModulator(panel.getModulatorByName("knob"));
    panel.removeModulator(panel.getModulatorByName("wave form"));
    deliverMessages();
    expectError("inner:getValue()", "No matching overload found");
    expectError("box:getNumItems()", "No matching overload found");
    // The fixed slider's modulator was not removed, so its inner slider has to go on working while
    // the other two are refused.
    expectValues({{"fixed:getValue() ~= nil", "true"}});
}

TEST_F(LuaComponentInterface, ALayerTakesALookMadeByTheScript)
{
    LogCapture log;
    // The global keeps the look referenced while the layer uses it. Setting nil in between checks
    // that a look can be taken off and put back, with no warning for any of the three calls.
    run("look = LookAndFeel() layer = panel:getCanvas():getLayerFromArray(0)"
        " layer:setCustomLookAndFeel(look) layer:setCustomLookAndFeel(nil) layer:setCustomLookAndFeel(look)");
    EXPECT_TRUE(log.texts(NuvraLog::Warning).isEmpty()) << log.texts(NuvraLog::Warning).joinIntoString("\n");
}
