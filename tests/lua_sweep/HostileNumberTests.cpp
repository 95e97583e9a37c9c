/*
 * Runs short Lua expressions against a panel and compares their text, error or MIDI output with
 * fixed expectations. One fixture supplies two controls whose bindings take numbers directly; its
 * tests cover plain functions, device types and rectangles. The other follows a number from a
 * script through a control to its modulator and on to the MIDI output. Both fixtures define the
 * Lua global nan before the expressions that use it, and the second also empties the output first,
 * so that a case sees only its own messages.
 */
#include "lua_bindings/ScriptTable.h"
#include "midi/NuvraModulator.h"

// Numbers the sweep gives every call, as scripts: NaN and numbers no int holds end in a sane value or a clear
// error, never in a cast whose result is undefined.

namespace
{
struct HostileNumbers : ScriptTest
{
    HostileNumbers()
    {
        // The modulator's name is also its uiType, so scripts find the control with
        // panel:getComponent('uiWaveform').
        for (const char* type : {"uiWaveform", "uiListBox"})
            addModulator(type).createComponent(juce::ValueTree::fromXml(juce::String("<component uiType='") + type +
                                                                        "' componentRectangle='10 20 60 30'/>"));
    }
};
} // namespace

TEST_F(HostileNumbers, NaNAndHugeNumbersGiveSaneValues)
{
    run("nan = 0 / 0");
    // The rows ending in 'kept' only show that the calls return, as there is no result to compare.
    // The limits are compared with 2^63 because the greatest 64-bit integer, 2^63 - 1, rounds to
    // that as a Lua number. Ordinary inputs such as 5 and 64 stand beside the extreme ones, so a
    // clamp that spoils normal results fails here too.
    expectValues({
        {"File.descriptionOfSizeInBytes(nan)", "0 bytes"},
        {"File.descriptionOfSizeInBytes(-1e300) == File.descriptionOfSizeInBytes(-2^63)", "true"},
        {"Time.highResolutionTicksToSeconds(nan)", "0"},
        {"Time.secondsToHighResolutionTicks(nan)", "0"},
        {"Time.secondsToHighResolutionTicks(1e300) == 2^63", "true"},
        {"Time.secondsToHighResolutionTicks(-1e300) == -2^63", "true"},
        {"(function() AudtioThumbnailCache(4):removeThumb(nan) return 'kept' end)()", "kept"},
        {"(function() local w = panel:getComponent('uiWaveform') w:reset(1, 44100, nan) w:reset(2, nan, -1e300)"
         " w:setReader(nil, nan) return 'kept' end)()",
         "kept"},
        {"panel:getComponent('uiListBox'):getTextForValue(nan)", ""},
        {"(function() local l = panel:getComponent('uiListBox') l:setComponentValue(nan, false)"
         " return l:getComponentText() end)()",
         ""},
        {"nextPowerOfTwo(5)", "8"},
        {"nextPowerOfTwo(2^30)", "1073741824"},
        {"nextPowerOfTwo(0)", "0"},
        {"nextPowerOfTwo(-2^31)", "0"},
        {"isPowerOfTwo(-2^31)", "false"},
        {"isPowerOfTwo(64)", "true"},
        {"NuvraLuaBigInteger(5):getBitRangeAsInt(0, -2^31)", "0"},
        {"NuvraLuaBigInteger(5):getBitRangeAsInt(-2^31, 2^31)", "0"},
        {"NuvraLuaBigInteger(5):getBitRangeAsInt(0, 3)", "5"},
        {"devices:getNumDevices(NuvraMIDIDeviceManager.outputDevice) >= 0", "true"},
        {"devices:getDeviceName(-1, NuvraMIDIDeviceManager.serialDevice)", ""},
    });
}

TEST_F(HostileNumbers, NumbersOutOfRangeGiveAClearError)
{
    // 2^30 itself is accepted in the test above; one more would need 2^31, which an int cannot
    // hold. Device types are tried just outside both ends of 0 to 7, with -1 and 8.
    expectErrors({
        {"nextPowerOfTwo(2^30 + 1)",
         "nextPowerOfTwo: 1073741825 is above the greatest power of two an int holds (1073741824)"},
        {"devices:getNumDevices(-1)", "NuvraMIDIDeviceManager:getNumDevices: -1 is no device type (0 to 7)"},
        {"devices:getNumDevices(8)", "NuvraMIDIDeviceManager:getNumDevices: 8 is no device type (0 to 7)"},
        {"devices:getDeviceName(0, 2^31)", "NuvraMIDIDeviceManager:getDeviceName: "},
        {"devices:isDeviceOpened(0, 9)", "NuvraMIDIDeviceManager:isDeviceOpened: 9 is no device type"},
        {"devices:getDeviceByName('x', 99, false)", "NuvraMIDIDeviceManager:getDeviceByName: 99 is no device type"},
        {"devices:getManagedDevices(-5)", "NuvraMIDIDeviceManager:getManagedDevices: -5 is no device type"},
    });
}

TEST_F(HostileNumbers, RectanglesHoldHugeCoordinatesWithinRange)
{
    // rect() sets all four values itself, so every case starts from 10 20 60 30 whatever bounds
    // the control has. changed() serves the methods that alter a rectangle in place: it passes a
    // new one to the code and returns its text afterwards.
    run("function rect() return panel:getComponent('uiWaveform'):getLuaBounds():withPosition(10, 20)"
        ":withWidth(60):withHeight(30) end "
        "function changed(code) local r = rect() code(r) return r:toString() end");
    // Positions and sizes are held within 2^28 = 268435456 either way, so a right edge reaches at
    // most 2^29 = 536870912 and still fits an int. The clamp applies to the arguments and again to
    // the result: expand(2^31, 1e300) moves x to 10 - 268435456 = -268435446, and the width, which
    // would pass the limit, stops at 268435456. withLeft(2^31) leaves width 0, since the new left
    // edge lies beyond the old right edge at 70.
    expectValues({
        {"rect():withX(0 / 0):toString()", "0 20 60 30"},
        {"rect():withLeft(2^31):toString()", "268435456 20 0 30"},
        {"rect():translated(1e300, -1e300):toString()", "268435456 -268435436 60 30"},
        {"rect():withX(1e300):withWidth(1e300):getRight()", "536870912"},
        {"rect():withX(-1e300):getUnion(rect():withX(1e300)):toString()", "-268435456 20 268435456 30"},
        {"rect():contains(2^31, 20)", "false"},
        {"changed(function(r) r:expand(2^31, 1e300) end)", "-268435446 -268435436 268435456 268435456"},
        {"changed(function(r) r:reduce(-2^31, 0) end)", "-268435446 20 268435456 30"},
        {"changed(function(r) r:setLeft(-2^31) end)", "-268435456 20 268435456 30"},
        {"changed(function(r) r:setBounds(0 / 0, 2^31, -1e300, 7) r:translate(-2^31, 0) end)",
         "-268435456 268435456 -268435456 7"},
    });
}

namespace
{
/** Controls that send what a script sets to the host, each on a controller of its own. */
struct HostileValues : ScriptTest
{
    HostileValues()
    {
        panel.setProperty(Ids::panelMidiOutputToHost, true);
        const struct
        {
            const char *name, *component;
            // Appears as the second byte of the expected messages, so 10 shows as 0a.
            int controller;
        } controls[] = {
            {"knob", "<component uiType='uiSlider'/>", 7},
            {"list", "<component uiType='uiCombo' uiComboContent='a&#10;b&#10;c'/>", 8},
            {"push", "<component uiType='uiButton' uiButtonContent='off&#10;on'/>", 9},
            {"toggle", "<component uiType='uiToggleButton'/>", 10},
        };
        for (const auto& control : controls)
            addModulator(control.name, 0, control.controller)
                .createComponent(juce::ValueTree::fromXml(control.component));
        // What creating the controls has queued is delivered and its MIDI taken out here;
        // otherwise it could show up in the first case's output.
        run("nan = 0 / 0");
        deliverMessages();
        processBlock();
    }
};
} // namespace

TEST_F(HostileValues, NaNCountsAsZeroAndHugeNumbersAsTheIntLimitsInTheControlTheModulatorAndTheMidi)
{
    // The cases share one panel and run in order, so each starts from the values the previous one
    // left. With false as the second argument, the control changes but the modulator and the MIDI
    // do not: after 64 and then NaN the knob reads 0, its modulator still 64, and only b0 07 40 is
    // sent. For 1e300 the knob stops at 127 while the modulator holds the int limit 2147483647.
    const struct
    {
        const char *control, *statements;
        const char* state; // the control's value, MIDI value and text, then the modulator's value
        const char* midi;
    } cases[] = {
        {"knob", "c:setComponentValue(64, true) c:setComponentValue(nan, true)", "0 0 0 0", "b0 07 40, b0 07 00"},
        {"knob", "c:setComponentValue(64, true) c:setComponentValue(nan, false)", "0 0 0 64", "b0 07 40"},
        {"knob", "c:setComponentValue(1e300, true)", "127 127 127 2147483647", "b0 07 7f"},
        {"knob", "c:setComponentValue(-1e300, true)", "0 0 0 -2147483648", "b0 07 00"},
        {"list", "c:setComponentValue(2, true) c:setComponentValue(nan, true)", "0 0 a 0", "b0 08 02, b0 08 00"},
        {"list", "c:setComponentValue(2, true) c:setComponentValue(nan, false)", "0 0 a 2", "b0 08 02"},
        // No entry has that index: the cleared selection notifies at once and sends -1 first.
        {"list", "c:setComponentValue(1e300, true)", "-1 0  2147483647", "b0 08 00, b0 08 00"},
        {"push", "c:setComponentValue(1, true) c:setComponentValue(nan, true)", "0 0 off 0", "b0 09 01, b0 09 00"},
        {"push", "c:setComponentValue(1e300, true)", "0 0  2147483647", "b0 09 00"},
        {"toggle", "c:setComponentValue(1, true) c:setComponentValue(nan, true)", "0 0  0", "b0 0a 01, b0 0a 00"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.control) + ": " + c.statements);
        const auto name = juce::String("'") + c.control + "'";
        // The four values are joined by single spaces, so an empty text leaves two in a row, as in
        // the toggle's "0 0  0".
        EXPECT_EQ(evalLua(panel, "(function() local c = panel:getComponent(" + name + ") " + c.statements +
                                     " return c:getComponentValue() .. ' ' .. c:getComponentMidiValue() .. ' ' .."
                                     " c:getComponentText() .. ' ' .. panel:getModulatorByName(" +
                                     name + "):getValue() end)()"),
                  c.state);
        // Taking the block's messages in each round keeps one case's MIDI out of the next one's
        // comparison.
        EXPECT_EQ(processBlock().joinIntoString(", "), c.midi);
        deliverMessages();
    }
}
