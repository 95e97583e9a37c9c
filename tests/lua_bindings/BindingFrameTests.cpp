/*
 * Checks that two Lua states offer the same framework classes, and that strings, identifiers and
 * vars convert in fixed ways between Lua and C++. The first test reads the globals of both states
 * through the Lua C API and compares the names. The second runs script expressions and compares
 * their results or errors, after planting two properties in the panel's object tree from C++.
 * BindingFrame adds only the globals reader to what ScriptTest gives both tests.
 */
#include "lua/NuvraLuaState.h"
#include "lua_bindings/ScriptTable.h"

#include <luabind/lua_include.hpp>

namespace
{
struct BindingFrame : ScriptTest
{
    /** The names that a state's globals hold, sorted. */
    static juce::StringArray globalNames(lua_State* L)
    {
        juce::StringArray names;
        // A nil key asks lua_next for the first entry of the table.
        lua_pushnil(L);

        // Each call pops the key and pushes the next key with its value. At the end it pushes
        // nothing, so the stack is left as deep as it was found.
        while (lua_next(L, LUA_GLOBALSINDEX) != 0)
        {
            // The key lies at -2, below its value. Its type is tested first because lua_tostring
            // turns a number key into a string in place, and lua_next could then no longer find
            // its position in the table.
            if (lua_type(L, -2) == LUA_TSTRING)
                names.add(lua_tostring(L, -2));
            // Drops the value and keeps the key, which the next lua_next call continues from.
            lua_pop(L, 1);
        }

        // Case-sensitive. Lua visits keys in no set order, so sorting makes the failures of the
        // test below come out in a stable order; contains() does not depend on it.
        names.sort(false);
        return names;
    }
};

// Matched letter for letter and with case against the globals of both states, so an entry has to
// be spelled exactly as it is registered. Several classes are listed under two names, such as
// BigInteger and JUCEBigInteger, and both names must exist.
constexpr const char* frameworkClasses[] = {"JUCEBigInteger",
                                            "BigInteger",
                                            "XmlDocument",
                                            "XmlElement",
                                            "LFile",
                                            "File",
                                            "JMemoryBlock",
                                            "MemoryBlock",
                                            "MidiMessage",
                                            "SmpteTimecodeType",
                                            "MidiBufferIterator",
                                            "MidiBuffer",
                                            "LStringArray",
                                            "StringArray",
                                            "StringRef",
                                            "StringPairArray",
                                            "CharPointer_UTF8",
                                            "CharType",
                                            "String",
                                            "Result",
                                            "Ltime",
                                            "Time",
                                            "URL",
                                            "Value",
                                            "Timer",
                                            "ZipFile",
                                            "ZipEntry",
                                            "MemoryInputStream",
                                            "InputStream",
                                            "Range",
                                            "JSparseSet",
                                            "SparseSet",
                                            "BorderSize",
                                            "Random",
                                            "ValueTree",
                                            "var",
                                            "Identifier",
                                            "CriticalSection",
                                            "ScopedLock",
                                            "ScopedUnlock",
                                            "ScopedTryLock",
                                            "Thread",
                                            "JThread",
                                            "JThreadWithProgressWindow",
                                            "ThreadWithProgressWindow",
                                            "Typeface",
                                            "TypefacePtr",
                                            "LFont",
                                            "Font",
                                            "AffineTransform",
                                            "FillType",
                                            "ColourGradient",
                                            "Colour",
                                            "Graphics",
                                            "ImageFileFormat",
                                            "Image",
                                            "ImageType",
                                            "Justification",
                                            "Line",
                                            "PathStrokeType",
                                            "Path",
                                            "Point",
                                            "RectangleFloat",
                                            "LRectangle",
                                            "RectanglePlacement",
                                            "Rectangle",
                                            "Drawable",
                                            "DrawableComposite",
                                            "AttributedString",
                                            "GlyphArrangement",
                                            "JRelativeCoordinate",
                                            "RelativeCoordinate",
                                            "RelativePoint",
                                            "RelativeParallelogram",
                                            "AudioFormat",
                                            "FlacAudioFormat",
                                            "OggVorbisAudioFormat",
                                            "WavAudioFormat",
                                            "AiffAudioFormat",
                                            "int64",
                                            "AudioFormatReader",
                                            "AudioFormatWriter",
                                            "JAudioFormatManager",
                                            "AudioFormatManager",
                                            "AudtioThumbnailCache",
                                            "AudioSampleBuffer"};
} // namespace

// Compares in two steps: the listed names must be in both states, then whatever else the second
// state holds must be in the main one too. The main state may hold more names than the second.
TEST_F(BindingFrame, BothStatesHoldTheSameFrameworkClasses)
{
    const auto mainNames = globalNames(lua.getMainState()->get());
    const auto secondNames = globalNames(lua.getSecondState()->get());

    // The name is streamed into each check, since a failure would otherwise not tell which entry
    // of the list is absent.
    for (const auto* name : frameworkClasses)
    {
        EXPECT_TRUE(mainNames.contains(name)) << name;
        EXPECT_TRUE(secondNames.contains(name)) << name;
    }

    // Covers all string-keyed globals, not just classes, so a function or table set only in the
    // second state fails here as well.
    for (const auto& name : secondNames)
        EXPECT_TRUE(mainNames.contains(name)) << name.toStdString();
}

TEST_F(BindingFrame, TextsIdentifiersAndVarsCrossByTheFixedConversions)
{
    // A round trip through a juce::var: the value goes in as a property and comes back out.
    // setProperty returns the tree, which allows the chained getProperty; the nil stands for no
    // undo manager.
    run("function stored(value) return ValueTree('t'):setProperty('p', value, nil):getProperty('p') end");

    // Text ends at the first zero byte, so 'cut\0here' has length 3; the raw literals leave the \0
    // for Lua to decode. stored(5) and stored('5') both print 5, and only the type() row shows
    // that the text stayed a string. Tables and functions have no var form here and come back as
    // nil.
    expectValues({{"String('abc'):startsWith(StringRef(String('ab')))", "true"},
                  {"String('abc'):startsWith('ab')", "true"},
                  {"String('abc'):compare(String('abc'))", "0"},
                  {R"(String('cut\0here'):length())", "3"},
                  {R"(String.length('cut\0here'))", "3"},
                  {"stored(5)", "5"},
                  {"stored('5')", "5"},
                  {"type(stored('5'))", "string"},
                  {"stored({})", "nil"},
                  {"stored(var({}))", "nil"},
                  {"stored(print)", "nil"},
                  {"type(ValueTree('t'):getType())", "string"},
                  {"ValueTree(Identifier(String('id'))):hasType('id')", "true"}});

    // A property that the system keeps as an int reads as a number; one of no Lua kind reads as nil.
    juce::ValueTree tree("t");
    tree.setProperty("int", 3, nullptr);
    // An array var is the counterpart of the int above: it is a valid property in C++ but reads as
    // nil in a script.
    tree.setProperty("array", juce::Array<juce::var>{1, 2}, nullptr);
    // ValueTree handles share one node, so the script finds this same tree by its type name 't',
    // with both properties already set.
    panel.getObjectTree().appendChild(tree, nullptr);
    expectValues({{"panel:getObjectTree():getChildWithName('t'):getProperty('int')", "3"},
                  {"panel:getObjectTree():getChildWithName('t'):getProperty('array')", "nil"}});

    // Each kind takes a Lua string or its own class only.
    expectErrors({{"String('abc'):startsWith(5)", noMatch},
                  {"String('abc'):startsWith(String('ab'))", noMatch},
                  {"ValueTree(String('typed'))", noMatch},
                  {"String(Identifier(String('x')))", noMatch},
                  {"ValueTree(5)", noMatch},
                  {"String('a'):startsWith(StringRef)", noMatch}});
}
