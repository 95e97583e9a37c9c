/*
 * Tests the Lua helpers that panels' scripts can call: json.encode and json.decode, inspect, what,
 * how and table_dump. Most checks run inside Lua, where the fixture defines same and fails; these
 * raise an error on a mismatch, and run turns that error into a test failure with Lua's message.
 * What the helpers print is read back through the log capture.
 */
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
struct BuiltInUtilitiesTest : PanelTest
{
    BuiltInUtilitiesTest()
    {
        // Error level 2 blames the line that called the helper, not the helper itself. In fails,
        // the fourth argument of find turns patterns off, so text such as "',' or ']'" is matched
        // literally.
        run(R"lua(
            function same(actual, expected)
                if actual ~= expected then error(tostring(actual) .. " is not " .. tostring(expected), 2) end
            end
            function fails(part, ...)
                local succeeded, message = pcall(...)
                if succeeded or not message:find(part, 1, true) then
                    error(tostring(message) .. " is not an error with " .. part, 2)
                end
            end)lua");
    }

    void run(const char* code)
    {
        auto& lua = *panel.getLuaManager();
        EXPECT_TRUE(lua.runCode(juce::String::fromUTF8(code))) << lua.getLastError();
    }

    LogCapture log;
};
} // namespace

TEST_F(BuiltInUtilitiesTest, JsonEncodes)
{
    // Keys come out sorted, so "a" precedes "b" although it is written last. A table with a gap,
    // such as keys 1 and 3, becomes an object with text keys instead of an array. Control
    // characters are escaped while é stays as it is.
    run(R"lua(
        same(json.encode({ b = { 1, 2.5, false, json.null, {} }, a = "x" }), '{"a":"x","b":[1,2.5,false,null,[]]}')
        same(json.encode({ [1] = "a", [3] = "c" }), '{"1":"a","3":"c"}')
        same(json.encode('"\\\n\0\31é'), [["\"\\\n\u0000\u001fé"]])
        same(json.encode(nil), "null")

        local cycle = {}
        cycle.self = cycle
        fails("contains itself", json.encode, cycle)
        fails("no form for a function", json.encode, { print })
        fails("no form for the number", json.encode, 0 / 0)
        fails("no form for the number", json.encode, -math.huge)
        fails("cannot be a key", json.encode, { [true] = 1 }))lua");
}

TEST_F(BuiltInUtilitiesTest, JsonDecodes)
{
    // Positions count from 1: in "[1 2]" the unexpected 2 is the fourth character. In "01" the
    // number ends after the zero, so the 1 stands where the text should end. The 100000 brackets
    // must give an ordinary error instead of exhausting the stack.
    run(R"lua(
        local value = json.decode(' { "list" : [ -1.5e2, 0, null, false, [ ] ],\r\n"empty": {}, "yes": true } ')
        same(#value.list, 5)
        same(value.list[1], -150)
        same(value.list[3], json.null)
        same(value.list[4], false)
        same(next(value.empty), nil)
        same(value.yes, true)
        same(json.decode([["\u0041\u00e9\u07ff\u0800\u20AC\ud83d\ude00\/\t"]]), "Aé\223\191\224\160\128€😀/\t")

        for text, message in pairs({
            [""] = "a value at position 1",
            ["[1,]"] = "a value at position 4",
            ["[1 2]"] = "',' or ']' at position 4",
            ['{"a" 1}'] = "':' at position 6",
            ["{a:1}"] = "a key at position 2",
            ["01"] = "the end of the text",
            ["os.exit()"] = "a value",
            ['"open'] = "the end of the string",
            ['"\\x"'] = "a valid escape",
            ['"\\ud83d"'] = "a surrogate pair",
            [("["):rep(100000)] = "less nesting",
        }) do
            fails("expected " .. message, json.decode, text)
        end)lua");
}

TEST_F(BuiltInUtilitiesTest, JsonLosesNothingOnARoundTrip)
{
    // The comparison is exact, so numbers need enough digits to be read back as the same double;
    // 5e-324 is the smallest one above zero. The string holds bytes that are not valid UTF-8, and
    // these must survive too.
    run(R"lua(
        local everyByte = ""
        for byte = 0, 255 do everyByte = everyByte .. string.char(byte) end

        for _, value in ipairs({ everyByte, 0.1, 1 / 3, 2 ^ 53 - 1, -1e300, 5e-324 }) do
            same(json.decode(json.encode(value)), value)
        end)lua");
}

TEST_F(BuiltInUtilitiesTest, InspectShowsAnyValue)
{
    // The list part comes first, then the other keys, with the number 10 before the names. The
    // shared table is printed twice in full, since only a table inside itself is a cycle. With
    // depth 1, nested tables shrink to {...}.
    run(R"lua(
        local shared = { true }
        local value = { "a\n", shared, z = shared, ["b c"] = print, [10] = {}, owner = panel }
        value.self = value

        same(inspect(value), [[
{
  "a\n",
  {
    true
  },
  [10] = {},
  ["b c"] = <function>,
  owner = <NuvraPanel>,
  self = <cycle>,
  z = {
    true
  }
}]])
        same(inspect({ { 1 } }, { depth = 1, indent = "\t" }), "{\n\t{...}\n}")
        same(inspect(nil), "nil"))lua");
}

TEST_F(BuiltInUtilitiesTest, WhatAndHowPrintAndReturnTheirReports)
{
    run(R"lua(
        class 'Voice'
        function Voice:__init() end
        Voice.pitch = property(function() return 60 end)

        assert(what(Voice()):find("Attributes:\n\tpitch: number", 1, true))
        assert(what(panel):find("^Type: NuvraPanel\nMethods:.*\n\tgetPropertyInt: function\n"))
        same(what(5), "Type: number\nMethods:\nAttributes:")
        assert(how():find("\n\tNuvraModulator\n")))lua");

    EXPECT_TRUE(log.contains("Type: NuvraPanel", NuvraLog::Lua));
    EXPECT_TRUE(log.contains("Classes:", NuvraLog::Lua));
}

TEST_F(BuiltInUtilitiesTest, TableDumpWalksTheArrayPart)
{
    // Replacing the global what shows which values table_dump hands to it. The 0 only holds the
    // fourth place until the table itself is put there, which gives "= CYCLE"; the key named is
    // not visited.
    run(R"lua(
        function what(value) _DBG("what " .. value) end
        local value = { "a", nil, { "b" }, 0, named = "skipped" }
        value[4] = value
        table_dump(value))lua");

    EXPECT_EQ(log.texts(NuvraLog::Lua).joinIntoString("|"), "1|what a|2|= NIL|3|1|what b|4|= CYCLE");
}
