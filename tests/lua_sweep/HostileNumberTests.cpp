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
        for (const char* type : {"uiWaveform", "uiListBox"})
            addModulator(type).createComponent(juce::ValueTree::fromXml(juce::String("<component uiType='") + type +
                                                                        "' componentRectangle='10 20 60 30'/>"));
    }
};
} // namespace

TEST_F(HostileNumbers, NaNAndHugeNumbersGiveSaneValues)
{
    run("nan = 0 / 0");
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
    run("function rect() return panel:getComponent('uiWaveform'):getLuaBounds():withPosition(10, 20)"
        ":withWidth(60):withHeight(30) end "
        "function changed(code) local r = rect() code(r) return r:toString() end");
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
