/*
 * Tests what Lua scripts see of the program's C++ objects through luabind: values, properties,
 * MIDI messages, memory blocks, modulators, devices and value maps. Tests usually run a script
 * that leaves results in Lua globals, then check these with expectValues or look at the C++ side.
 * MIDI sent to the host is collected with processBlock, and callbacks that arrive as messages need
 * deliverMessages first. Several tests also fix what happens to wrong types, bad indices and
 * deleted objects.
 */
#include "lua/LuaIncludes.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelUndoManager.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"
#include "support/VirtualPorts.h"

namespace
{
// The part of luabind's error text that shows a call's arguments fitted no overload. A deleted
// object gives the same error, because it no longer converts to its C++ type.
constexpr const char* refused = "No matching overload found";

struct LuaBindings : PanelTest, LuaScripts
{
    LuaBindings() : LuaScripts(panel) {}

    NuvraLuaManager& lua = *panel.getLuaManager();
};
} // namespace

TEST_F(LuaBindings, TextAndValuesComeBackAsTheyWentIn)
{
    // Sends a value from Lua into a juce::ValueTree property and back, so both conversions are
    // tested at once.
    run("function stored(value) return ValueTree('t'):setProperty('p', value, nil):getProperty('p') end");

    // A byte that is not valid UTF-8, such as \233, is read as Latin-1 and comes back as the
    // two-byte é. Text ends at its first zero byte, and a table has no property form, so it comes
    // back as nil.
    expectValues({{"stored(1.5)", "1.5"},
                  {"type(stored('12'))", "string"},
                  {"stored(true)", "true"},
                  {"stored(false)", "false"},
                  {"stored({})", "nil"},
                  {R"(stored('caf\195\169'))", "caf\xc3\xa9"},
                  {R"(stored('caf\233'))", "caf\xc3\xa9"},
                  {R"(stored('cut\0here'))", "cut"},
                  {"ValueTree('t'):getProperty('', 'none')", "none"},
                  {"ValueTree('panel'):getType()", "panel"}});

    expectError("panel:getModulatorByName(5)", refused);
}

TEST_F(LuaBindings, PropertiesOfSystemObjectsAreReachedByName)
{
    auto& knob = addModulator("knob");
    // Starting with an empty history lets the later check prove that the script's property
    // changes, made without asking for undo, record nothing.
    panel.getUndoManager()->clearUndoHistory();

    run(R"(knob = panel:getModulatorByName('knob')
           knob:setPropertyInt('modulatorMax', 10)
           knob:getObjectTree():setProperty('modulatorMin', 2, nil)
           panel:setPropertyString('text', '12')
           panel:setPropertyColour('colour', Colour(0xffff0000)))");

    EXPECT_EQ(knob.getMaxModulatorValue(), 10);
    EXPECT_EQ(knob.getMinModulatorValue(), 2);
    EXPECT_FALSE(panel.getUndoManager()->canUndo());
    expectValues({{"panel:getPropertyInt('text')", "12"},
                  {"panel:getProperty('colour')", "ffff0000"},
                  {"panel:getProperty('missing')", "nil"}});

    // The third argument asks for undo, and only after this call may the history hold something.
    run("knob:setProperty('modulatorMute', true, true)");
    EXPECT_TRUE(knob.getProperty(Ids::modulatorMute));
    EXPECT_TRUE(panel.getUndoManager()->canUndo());
}

TEST_F(LuaBindings, AWrapperOutlivesTheCoroutineThatMadeIt)
{
    // The wrapper is made on a coroutine's own Lua thread, which nothing refers to afterwards.
    // Collecting garbage removes that thread, so a wrapper that still used it to reach its table
    // would fail in the checks below.
    run(R"(wrapper = coroutine.wrap(function() return NuvraLuaObjectWrapper({0xb0, 7, 1}) end)()
           collectgarbage())");

    expectValues({{"wrapper:getObject()[2]", "7"},
                  {"NuvraMidiMessage(wrapper):toString()", "b0 07 01"},
                  {"NuvraLuaObjectWrapper():getObject()", "nil"},
                  {"NuvraMidiMessage(NuvraLuaObjectWrapper()):getSize()", "0"}});
}

TEST_F(LuaBindings, ScriptsMakeAndReadMidiMessages)
{
    // Channels count from 1 in scripts but from 0 in the status byte, so channel 3 turns b0 into
    // b2. Number 10 and value 1 become 0a and 01.
    run("patched = NuvraMidiMessage('b0 07 64') patched:setChannel(3) patched:setNumber(10) patched:setValue(1)");

    expectValues({{"patched:toString()", "b2 0a 01"},
                  {"patched:getChannel() .. patched:getNumber() .. patched:getValue()", "3101"},
                  {"NuvraMidiMessage({0xf0, 0x43, 0xf7}):getType() == NuvraMidiMessage.SysEx", "true"},
                  {"NuvraMidiMessage(MidiMessage(0x90, 60, 100, 0)):getLuaData():toHexString(1)", "90 3c 64"},
                  {"NuvraMidiMessage(MemoryBlock('c0 05')):getValue()", "5"},
                  {"NuvraMidiMessage('xyz'):getInitializationResult():getErrorMessage()",
                   "Initial string is not a valid HEX data string"}});

    expectError("NuvraMidiMessage({1, 'two'})", "unable to make cast");
}

TEST_F(LuaBindings, AMemoryBlockKeepsScriptsInsideItsBytes)
{
    // Only the low eight bits of a byte are kept: 300 - 256 = 44. Writes at 3 and -1 lie outside
    // the three bytes and change nothing. The table's fourth entry stays 9 because toLuaTable
    // fills only as many places as there are bytes.
    run(R"(block = MemoryBlock({1, 2, 255})
           block:setByte(0, 300) block:setByte(3, 7) block:setByte(-1, 7)
           bytes = {9, 9, 9, 9} block:toLuaTable(bytes))");

    // Bytes outside the block read as 0. A range that runs past the end is empty, not shortened:
    // two bytes from index 2 do not fit into three. With the largest int for both arguments, start
    // plus length would overflow, and the result must still be empty.
    expectValues({{"table.concat(bytes, ' ')", "44 2 255 9"},
                  {"block:getByte(3) + block:getByte(-1)", "0"},
                  {"MemoryBlock(block):getRange(1, 2):toHexString(0)", "02ff"},
                  {"block:getRange(2, 2):getSize()", "0"},
                  {"block:getRange(2147483647, 2147483647):getSize()", "0"}});

    expectError("block:toLuaTable(5)", "needs a table");
}

TEST_F(LuaBindings, ModulatorSettersSendOrStaySilentAsAsked)
{
    auto& knob = addModulator("knob", CC, 7);
    knob.getProcessor().setValueMap("a=10\nb=20\nc=30");
    panel.setProperty(Ids::panelMidiOutputToHost, true);
    run("knob = panel:getModulator('knob')");

    // The steps build on each other, so their order matters. The map gives positions 0, 1 and 2
    // the values 10, 20 and 30; the messages carry the mapped value, so position 1 sends 14 in
    // hex. Repeating setValue(1, false) sends nothing because the value is unchanged, while true
    // as the second argument sends it anyway. A true third argument to setValue's mapped and
    // non-mapped forms changes the value silently.
    const struct
    {
        const char* call;
        int value;
        const char* midi;
    } steps[] = {{"setValue(1, false)", 1, "b0 07 14"},
                 {"setValue(1, false)", 1, ""},
                 {"setValue(1, true, false)", 1, "b0 07 14"},
                 {"setValueNonMapped(0, false, true)", 0, ""},
                 {"setValueMapped(30, false)", 2, "b0 07 1e"},
                 {"setValueMapped(10, false, true)", 0, ""},
                 {"setModulatorValue(0, false, true, false)", 0, "b0 07 0a"},
                 {"setModulatorValue(1, true, false, true)", 1, ""}};

    for (const auto& step : steps)
    {
        run(juce::String("knob:") + step.call);
        EXPECT_EQ(knob.getModulatorValue(), step.value) << step.call;
        EXPECT_EQ(processBlock().joinIntoString(","), step.midi) << step.call;
    }

    EXPECT_EQ(knob.getProcessor().getValueAndSource().source, changedByLua);
    // The results are joined as text: the mapped value 20, minimum 10 and maximum 30 read
    // "201030".
    expectValues({{"knob:getValueMapped() .. knob:getMinMapped() .. knob:getMaxMapped()", "201030"},
                  {"knob:getMinNonMapped() .. knob:getMaxNonMapped()", "02"},
                  {"knob:getMidiMessage():getNumber()", "7"},
                  {"knob:getMidiMessage(NuvraMIDIDeviceManager.controllerDevice):getSize()", "0"}});

    knob.setProperty(Ids::modulatorIsStatic, true);
    expectValues({{"knob:getMidiMessage()", "nil"}});
}

TEST_F(LuaBindings, WhatAScriptKeptOfADeletedModulatorRaisesAnError)
{
    auto& knob = addModulator("knob");
    knob.setComponentType(Ids::uiSlider);
    addLuaMethod(panel, "keep", "function keep(modulator) passed = modulator end");
    knob.setProperty(Ids::luaModulatorValueChange, "keep");
    // Changing the value calls the script's keep function, which stores the modulator in passed.
    // The messages must be delivered before the script below compares it with found.
    knob.getProcessor().setValue({5, changedByGUI});
    deliverMessages();

    run("found = panel:getModulatorByName('knob') message = found:getMidiMessage() control = found:getComponent()");
    expectValues({{"passed == found and control:getOwner() == found", "true"}});

    // From here on the C++ reference knob is invalid too; only the Lua variables may be used, and
    // these must raise errors instead of reaching freed memory.
    panel.removeModulator(&knob);
    deliverMessages();

    for (const auto* use : {"passed:getValue()", "found:getProperty('name')", "message:getValue()",
                            "panel:sendMidiMessageNow(message)", "control:getOwner()"})
        expectError(use, refused);

    // The next modulator may well get the same address.
    auto& next = addModulator("next");
    // The same callback now stores the new modulator in passed, while found still refers to the
    // deleted one. They must not compare equal.
    next.setProperty(Ids::luaModulatorValueChange, "keep");
    next.getProcessor().setValue({6, changedByGUI});
    deliverMessages();
    expectValues({{"passed:getName()", "next"}, {"passed == found", "false"}});
}

TEST_F(LuaBindings, ThePanelFindsModulatorsKeepsGlobalsAndSendsMidi)
{
    addModulator("knob");
    panel.setProperty(Ids::panelMidiOutputToHost, true);
    LogCapture log;

    // Adding the buffer to itself must end after the events it had at the start: one fa becomes
    // two. Control characters appear by name in the log, so \7 is written as [BEL].
    run(R"(panel:setGlobalVariable(2, 33)
           panel:sendMidiMessageNow(NuvraMidiMessage({0xf0, 1, 0xf7}))
           panel:sendMidi(MidiMessage(0xc0, 5, 0), 0)
           local buffer = MidiBuffer(MidiMessage(0xfa, 0))
           buffer:addEvents(buffer, 0, -1, 1)
           panel:sendMidi(buffer, 0)
           console('bell\7'))");

    EXPECT_EQ(processBlock(), juce::StringArray("f0 01 f7", "c0 05", "fa", "fa"));
    EXPECT_EQ(log.texts(NuvraLog::Lua), juce::StringArray("bell[BEL]"));
    // An index outside the global variables reads as 0, so the sum stays 33. An unknown name gives
    // nil, but an unknown index gives an object and an error in the log.
    expectValues({{"panel:getGlobalVariable(2) + panel:getGlobalVariable(1000)", "33"},
                  {"panel:getModulatorByIndex(0):getName()", "knob"},
                  {"panel:getModulatorByName('nobody')", "nil"},
                  {"panel:getModulatorByIndex(1) ~= nil", "true"}});
    EXPECT_TRUE(log.contains("failed to fetch modulator index=1", NuvraLog::LuaError));
}

TEST_F(LuaBindings, ScriptsListOpenAndSendToDevices)
{
    ports().addOutput("Synth");

    // The new port is known to the manager only after refreshDevices. The final true opens the
    // device while looking it up, which the check of isDeviceOpened confirms.
    run(R"(output = NuvraMIDIDeviceManager.outputDevice
           devices:refreshDevices()
           devices:getDeviceByName('Synth', output, true):sendMidiMessage(MidiMessage(0xb0, 7, 100, 0), 0))");

    EXPECT_EQ(ports().takeSent("Synth", 1), juce::StringArray("b0 07 64"));
    expectValues({{"devices:getManagedDevices(output):get(0)", "Synth"},
                  {"devices:isDeviceOpened(0, output)", "true"},
                  {"devices:getDeviceByIndex(1, output)", "nil"},
                  {"devices:getNumDevices(NuvraMIDIDeviceManager.serialDevice)", "0"}});
}

TEST_F(LuaBindings, AValueMapAnswersByTextOrPositionAndGivesItsListsAsTables)
{
    NuvraValueMap map;
    // Lua gets a plain pointer and does not own the map, so the global is valid only while this
    // test runs.
    luabind::globals(lua.getLuaState())["map"] = &map;
    // The pair taken from the map must outlive clear: it keeps its 10 and its text can still be
    // changed to z. In the second map, texts and positions disagree on purpose: text '1' means 20,
    // while position 1 is the second line, with 10. The list of numbers comes out ascending.
    run(R"(map:parseString('b=20\na=10') pair = map:getMap()[2] map:clear() pair.textRepresentation = 'z'
           map:parseString('1=20\n0=10'))");

    expectValues({{"pair.textRepresentation .. pair.numericValue", "z10"},
                  {"map:getMappedValue('1')", "20"},
                  {"map:getMappedValue(1)", "10"},
                  {"table.concat(map:getNumericValues(), ' ')", "10 20"}});
}

TEST_F(LuaBindings, CallbackArgumentsArriveAsUsableObjects)
{
    auto& methods = panel.getMethodManager();
    NuvraLuaMethodSlot slot;

    slot.bind(&addLuaMethod(panel, "audio", R"(function audio(buffer, position)
        buffer:addEvent(MidiMessage(0xf8, 0), position.timeInSamples) tempo = position.isPlaying and position.bpm end)"));
    juce::MidiBuffer buffer;
    juce::AudioPlayHead::CurrentPositionInfo position;
    position.timeInSamples = 12;
    position.isPlaying = true;
    position.bpm = 99.5;
    // The buffer reaches the script by reference, so the event it adds at 12 appears in the C++
    // buffer.
    methods.call(slot, buffer, position);
    EXPECT_EQ(buffer.getFirstEventTime(), 12);

    slot.bind(&addLuaMethod(panel, "saved", "function saved(kind, file) name = file:getSiblingFile('b.txt') end"));
    methods.call(slot, PanelFileXML, juce::File("/panels/a.panel"));

    slot.bind(&addLuaMethod(panel, "state", R"(function state(tree)
        tree:getOrCreateChildWithName('patch', nil):setProperty('number', 4, nil) end)"));
    // A const ValueTree still shares its data with its copies, so the child the script adds can be
    // read through this variable.
    const juce::ValueTree state(Ids::panelCustomData);
    methods.call(slot, state);

    EXPECT_EQ((int) state.getChildWithName("patch")["number"], 4);
    expectValues({{"tempo", "99.5"}, {"name:getFullPathName()", "/panels/b.txt"}});
}
