/*
 * Runs short Lua scripts and checks how their errors are reported and how their tables become
 * bytes, floats and MIDI messages. The fixture owns one Lua state per test, and run() turns a
 * script into a luabind object that the conversions take. The last test needs no Lua and checks
 * the escaping of control characters.
 */
#include "lua/LuaIncludes.h"
#include "midi/NuvraMidiMessage.h"
#include "shared/LuaUtilities.h"
#include "shared/Utilities.h"
#include "support/TestSupport.h"

namespace
{
struct LuaUtilities : testing::Test
{
    LuaUtilities()
    {
        luaL_openlibs(state.get());
        luabind::open(state.get());
    }

    /** The script's result, or the report of its error. */
    luabind::object run(const std::string& code)
    {
        // The handler goes below the chunk, so that index -2 names it in the protected call. Its
        // return value then takes the place of the script's result.
        lua_pushcfunction(state.get(), add_file_and_line);
        // The equals sign makes Lua use the rest as the chunk's name unchanged, hence "chunk:2:"
        // in the reports.
        luaL_loadbuffer(state.get(), code.data(), code.size(), "=chunk");
        lua_pcall(state.get(), 0, 1, -2);
        luabind::object result(luabind::from_stack(state.get(), -1));
        // Removes the result and the handler. The object holds its own reference to the value, so
        // it outlives the pop.
        lua_pop(state.get(), 2);
        return result;
    }

    std::string report(const std::string& code) { return luabind::object_cast<std::string>(run(code)); }

    // Objects made by run() refer into this state and must be gone before the fixture closes it.
    std::unique_ptr<lua_State, void (*)(lua_State*)> state{luaL_newstate(), lua_close};
};
} // namespace

TEST_F(LuaUtilities, AnErrorReportSaysWhereTheErrorWasRaised)
{
    EXPECT_EQ(report("function broken()\n return nil + 1\nend\nbroken()"),
              "\nAt line [2]: chunk\nWhat: Lua\nNamewhat: global\nName: broken"
              "\nError message: chunk:2: attempt to perform arithmetic on a nil value");
    // An error in the main chunk has no function to name, so the What and Name lines are absent.
    EXPECT_EQ(report("return #5"), "\nAt line [1]: chunk\n"
                                   "\nError message: chunk:1: attempt to get length of a number value");
    EXPECT_THAT(report("error({})"), testing::EndsWith("\nError message: "));
    // Level 0 keeps Lua from putting a position before the text, and the percent sign must come
    // through unformatted.
    EXPECT_THAT(report("error('100%s', 0)"), testing::EndsWith("\nError message: 100%s"));
}

TEST_F(LuaUtilities, ConvertsTablesOfNumbersAndRefusesOtherValues)
{
    const auto bytes = [this](const char* code) { return memoryBlockToHexString(luaTableToMemoryBlock(run(code))); };

    // The fraction is cut towards zero and the lowest eight bits remain: 256 gives 00, -1 gives
    // ff, 3.9 gives 03 and 2^40 + 7 gives 07. Not-a-number gives 00.
    EXPECT_EQ(bytes("return {1, 255, 256, -1, 3.9, -0.5, 2^40 + 7, 1e300, 0/0}"), "01 ff 00 ff 03 00 07 00 00");
    EXPECT_EQ(bytes("return 5"), "");
    EXPECT_TRUE(luaTableToMemoryBlock(luabind::object()).isEmpty());
    EXPECT_EQ(luaTableToFloatArray(run("return {0.5, 1e40}")), juce::Array<float>(0.5f, INFINITY));

    EXPECT_THROW(bytes("return {1, '2'}"), luabind::cast_failed);
    EXPECT_THROW(luaTableToFloatArray(run("return {true}")), luabind::cast_failed);
    // The stack must be level even after a conversion that threw at its second element.
    EXPECT_EQ(lua_gettop(state.get()), 0);
}

TEST_F(LuaUtilities, ATableMakesAMidiMessageOrAWarning)
{
    LogCapture log;

    EXPECT_EQ(NuvraMidiMessage(run("return {0xf0, 0x43, 0xf7}")).toString(), "f0 43 f7");
    // An empty table counts as a success, yet it leaves the first of the two warnings below.
    EXPECT_TRUE(NuvraMidiMessage(run("return {}")).getInitializationResult().wasOk());
    EXPECT_EQ(NuvraMidiMessage(run("return {1, 2}")).getType(), None);
    EXPECT_EQ(log.texts(NuvraLog::Warning),
              juce::StringArray("NuvraMidiMessage::ctor LUA input data is zero size",
                                "NuvraMidiMessage::ctor LUA can't create midi message from input data: 01 02"));
}

TEST_F(LuaUtilities, EscapesControlCharactersButNotLayout)
{
    const auto text = juce::String::fromUTF8("\xc3\xa9\a\t\n\v\f\r\x1f");

    EXPECT_EQ(escapeControlCharacters(text, true), juce::String::fromUTF8("\xc3\xa9[BEL]\t\n\v[FF]\r[US]"));
    EXPECT_EQ(escapeControlCharacters(text, false), juce::String::fromUTF8("\xc3\xa9 \t\n\v \r "));
}
