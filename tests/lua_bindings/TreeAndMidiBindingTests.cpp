/*
 * Checks the Lua bindings for XML elements, value trees, dynamic values and MIDI data, above all
 * who owns an object and how long it lives. SetUp defines the Lua helper element and the globals
 * root and child; scripts then change these, and later checks in the same test see the changed
 * state. For lifetimes, a test drops the script's references, collects garbage and then uses what
 * is left. Calls that match no overload, or several, are expected to raise errors.
 */
#include "lua_bindings/ScriptTable.h"

namespace
{
struct Trees : ScriptTest
{
    void SetUp() override
    {
        // String(tag) makes the argument's type explicit: a bare Lua string fits more than one
        // XmlElement constructor, and the call would be refused as ambiguous.
        run(R"(function element(tag) return XmlElement(String(tag)) end
               root = element('root')
               child = root:createNewChildElement('child')
               child:setAttribute('n', String('v')))");
    }
};
} // namespace

TEST_F(Trees, XmlIsBuiltReadAndWritten)
{
    // The default text stands in for a missing child, not for an empty one: child exists without
    // text and gives an empty string, while other gives default.
    expectValues({{"root:getNumChildElements()", "1"},
                  {"root:getChildByName('child'):getStringAttribute('n')", "v"},
                  {"root:getChildByName('child'):getStringAttribute('m', 'none')", "none"},
                  {"root:getChildElementAllSubText('child', 'default')", ""},
                  {"root:getChildElementAllSubText('other', 'default')", "default"},
                  {"root:getChildByAttribute('n', 'v'):getTagName()", "child"},
                  {"root:getFirstChildElement():getNextElement()", "nil"},
                  {"root:getChildElement(5)", "nil"},
                  {"root:findParentElementOf(child):getTagName()", "root"},
                  {"root:containsChildElement(child)", "true"},
                  {"XmlElement.createTextElement('t'):isTextElement()", "true"},
                  {"XmlElement(root):isEquivalentTo(root, false)", "true"},
                  {"XmlElement(nil):getTagName()", ""},
                  {"root:createDocument('', true, false, 'UTF-8', 60)", "<root><child n=\"v\"/></root>"},
                  {"XmlDocument(String('<a/>')):getLastParseError()", ""}});

    run("child:setAttribute('s', 'text') child:setAttribute('i', String('7'))");
    expectValues({{"child:getIntAttribute('i', 0)", "7"}, {"child:getNumAttributes()", "3"}});

    expectErrors({{"XmlElement('x')", ambiguous},
                  {"child:setAttribute('n', 5)", ambiguous},
                  {"root:writeToStream(nil, '', false, false, '', 60)", noMatch},
                  {"XmlDocument(String('<a/>')):parse()", "attempt to call method 'parse'"}});
}

TEST_F(Trees, AnElementThatItsParentDeletedIsAnErrorNotFreedMemory)
{
    // Four routes by which a parent deletes child. Each of them also has to end grandchild, which
    // goes with its parent.
    const std::initializer_list<const char*> deletions = {
        "root:deleteAllChildElements()",
        "root:deleteAllChildElementsWithTagName('child')",
        "root:removeChildElement(child, true)",
        "root:replaceChildElement(child, element('new'))",
    };

    for (const auto* deletion : deletions)
    {
        // The tree is built anew in each round, because the deletion before it left root without
        // the old child.
        run(R"(root = element('root')
               child = root:createNewChildElement('child')
               grandchild = child:createNewChildElement('grandchild'))");
        run(deletion);
        // A Lua variable can outlast its element. It then no longer converts to an element, so the
        // call finds no matching overload and touches no freed memory.
        expectErrors({{"child:getTagName()", noMatch}, {"grandchild:getTagName()", noMatch}});
    }

    // A child that Lua still uses keeps its tree alive.
    run("kept = element('r'):createNewChildElement('c') collectgarbage() collectgarbage()");
    // Nothing in the script refers to the parent r any more, so kept alone has to hold the tree.
    expectValues({{"kept:getTagName()", "c"}});
}

TEST_F(Trees, OnlyAnElementOfLuasOwnCanBeGivenToAParent)
{
    run(R"(free = element('free')
           root:addChildElement(free)
           other = element('other'))");

    expectValues({{"root:getNumChildElements()", "2"}, {"free:getTagName()", "free"}});
    // An element has one parent at a time, since two would both delete it. Putting root below its
    // own child, or below itself, would close a ring that no walk down the tree could finish.
    expectErrors({{"other:addChildElement(free)", "belongs to another element"},
                  {"other:addChildElement(child)", "belongs to another element"},
                  {"child:addChildElement(root)", "cannot hold itself"},
                  {"root:addChildElement(root)", "cannot hold itself"}});

    // Taken out without being deleted, it is Lua's again.
    run(R"(root:removeChildElement(free, false)
           other:insertChildElement(free, 0)
           root:addChildElement(other)
           root:removeChildElement(other, true))");
    // free moved into other, other moved into root, and deleting other took free along. That
    // leaves root with the child from SetUp.
    expectValues({{"root:getNumChildElements()", "1"}});
    expectErrors({{"free:getTagName()", noMatch}});

    // stranger is not a child of root, so the request to delete it has no effect and Lua keeps it.
    run("stranger = element('s') root:removeChildElement(stranger, true)");
    expectValues({{"stranger:getTagName()", "s"}});
}

TEST_F(Trees, ValueTreesValuesAndIdentifiers)
{
    run(R"(tree = ValueTree('panel')
           tree:setProperty('number', 5, nil)
           tree:setProperty('text', 'x', nil)
           tree:setProperty('table', {}, nil)
           sub = tree:getOrCreateChildWithName('sub', nil))");

    // Properties keep the order in which they were set, so index 1 is text. A plain table is not
    // kept as a value and reads back as nil. Asking for an absent child gives an invalid tree, not
    // nil or an error. After referTo both Values share one source, so the 3 set through v is read
    // through w.
    expectValues({{"tree:getType()", "panel"},
                  {"type(tree:getType())", "string"},
                  {"tree:getProperty('number')", "5"},
                  {"tree:getProperty('table')", "nil"},
                  {"tree:getProperty('missing')", "nil"},
                  {"tree:getProperty('missing', 7)", "7"},
                  {"tree:getPropertyName(1)", "text"},
                  {"ValueTree():isValid()", "false"},
                  {"ValueTree():getNumChildren()", "0"},
                  {"tree:getChild(3):isValid()", "false"},
                  {"tree:getChildWithProperty('x', 1):isValid()", "false"},
                  {"sub:getParent():getType()", "panel"},
                  {"tree:indexOf(sub)", "0"},
                  {"tree:createCopy():isEquivalentTo(tree)", "true"},
                  {"Identifier(String('name')):toString()", "name"},
                  {"Identifier.isValidIdentifier('a b')", "false"},
                  {"ValueTree(Identifier(String('typed'))):getType()", "typed"},
                  {"Value(5):getValue()", "5"},
                  {"Value('x'):toString()", "x"},
                  {"Value():getValue()", "nil"},
                  {R"((function() local v = Value(1) local w = Value() w:referTo(v) v:setValue(3)
                       return w:getValue() end)())",
                   "3"},
                  {"class_info(var({})).name", "var"}});

    // A child outlives its parent, which then is no more.
    run("orphan = ValueTree('p'):getOrCreateChildWithName('c', nil) collectgarbage() collectgarbage()");
    expectValues({{"orphan:isValid()", "true"}, {"orphan:getParent():isValid()", "false"}});

    // Removal is tried both by object and by index. Index -1 appends sub at the end, which here is
    // position 0, where the last call finds it.
    run("tree:removeChild(sub, nil) tree:addChild(sub, -1, nil) tree:moveChild(0, 0, nil) tree:removeChild(0, nil)");
    expectValues({{"tree:getNumChildren()", "0"}});

    expectErrors({{"var(5)", ambiguous},
                  {"var('x')", ambiguous},
                  {"var(true)", ambiguous},
                  {"var()", noMatch},
                  {"Identifier('x')", ambiguous},
                  {"Value(Value(5))", ambiguous}, // the var constructor takes it as well as the copy
                  {"Value():getValueSource()", "Trying to use unregistered class"},
                  {"tree:toXmlString(nil)", noMatch},
                  {"tree:writeToStream(nil)", noMatch},
                  {"tree:setProperty('p', 1, 5)", noMatch}});
}

TEST_F(Trees, MidiMessagesAndBuffers)
{
    // The status byte 144 is 0x90, a note-on for channel 1, and 192 is 0xC0, a program change with
    // one data byte, hence length 2. A tempo is given in microseconds per quarter note, so 500000
    // is 0.5 seconds. Adding a buffer to itself shifts a copy of its event at 10 by 5, which gives
    // two events, the last at 15.
    expectValues(
        {{"MidiMessage(144, 60, 100, 0):isNoteOn(false)", "true"},
         {"MidiMessage(144, 60, 100, 0):getNoteNumber()", "60"},
         {"MidiMessage(144, 60, 100, 0):getVelocity()", "100"},
         {"MidiMessage(144, 60, 100, 0):getRawDataSize()", "3"},
         {"MidiMessage(MidiMessage(192, 5, 0), 2.5):getTimeStamp()", "2.5"},
         {"MidiMessage.controllerEvent(16, 7, 127):isControllerOfType(7)", "true"},
         {"MidiMessage.controllerEvent(16, 7, 127):getChannel()", "16"},
         {"MidiMessage.pitchWheel(1, 8192):getPitchWheelValue()", "8192"},
         {"MidiMessage.midiClock():isMidiClock()", "true"},
         {"MidiMessage.tempoMetaEvent(500000):getTempoSecondsPerQuarterNote()", "0.5"},
         {"MidiMessage.getControllerName(7)", "Volume (coarse)"},
         {"MidiMessage.getMidiNoteName(60, true, true, 3)", "C3"},
         {"MidiMessage.getMidiNoteInHertz(69, 440)", "440"},
         {"MidiMessage.getMessageLengthFromFirstByte(192)", "2"},
         {"MidiMessage.mmc_pause", "9"},
         {"MidiMessage.fps30", "3"},
         {"MidiBuffer(MidiMessage(144, 60, 100, 0)):getNumEvents()", "1"},
         {"MidiBuffer(MidiMessage(144, 60, 100, 0)):getLastEventTime()", "0"},
         {R"((function() local b = MidiBuffer(MidiMessage(144, 60, 100, 0)) b:clear() return b:isEmpty() end)())",
          "true"},
         {R"((function() local b = MidiBuffer() b:addEvent(MidiMessage(248, 0), 10) b:addEvents(b, 0, 100, 5)
                          return b:getNumEvents() .. ' ' .. b:getLastEventTime() end)())",
          "2 15"}});

    // The iterator keeps its buffer.
    run("iterator = MidiBufferIterator(MidiBuffer(MidiMessage(144, 60, 1, 0))) collectgarbage() collectgarbage()");
    // Moving the iterator reads the buffer, which no script variable holds, so this needs the
    // iterator itself to keep it.
    run("iterator:setNextSamplePosition(0)");

    // nil cannot stand for raw bytes: the length given beside it must not cause a read through it.
    expectErrors({{"MidiMessage(144, 60, 100, 0):getRawData()", "Trying to use unregistered class"},
                  {"MidiMessage(240, 0):getSysExData()", "Trying to use unregistered class"},
                  {"MidiMessage(144, 60, 100, 0):getTimeSignatureInfo(4, 4)", noMatch},
                  {"iterator:getNextEvent(MidiMessage(), 0)", noMatch},
                  {"MidiMessage.readVariableLengthVal(nil, 0)", noMatch},
                  {"MidiMessage(nil, 3, 0)", "cannot give raw data"},
                  {"MidiMessage.createSysExMessage(nil, 4)", "cannot give raw data"},
                  {"MidiMessage.noteOn(1, 60, 100)", ambiguous},
                  {"SmpteTimecodeType()", "attempt to call"}});
}
