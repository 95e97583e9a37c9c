/*
 * Drives NuvraLuaMemoryBlock from Lua scripts and compares what comes back as text: hex dumps,
 * sizes and logged messages. In the first three tests run() stores blocks in Lua globals and the
 * later expressions name them, so the script has to come first. The last test builds its two
 * blocks anew for each table row, so no row sees bytes changed by another.
 */
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
struct LuaMemoryBlock : PanelTest
{
    void run(const juce::String& code) { scripts.run(code); }

    NuvraLuaManager& lua = *panel.getLuaManager();
    LuaScripts scripts{panel};
    LogCapture log;
};
} // namespace

TEST_F(LuaMemoryBlock, BytesComeFromTablesSizesAndAppends)
{
    // Elements are truncated towards zero and keep their low eight bits: 256 becomes 00, -1
    // becomes ff, and -3.9 becomes -3 and so fd. The string '12' counts as a number, and
    // append(0x141) adds the single byte 41.
    run(R"(sysex = NuvraLuaMemoryBlock({240, 67, 16, 247})
           wrapped = NuvraLuaMemoryBlock({256, -1, 3.9, -3.9, '12', 0x1ff})
           grown = NuvraLuaMemoryBlock()
           grown:append(0x141)
           grown:append(NuvraLuaObjectWrapper({1, 2})))");

    scripts.expectValues({{"sysex:getSize() .. ' ' .. sysex:getByte(3)", "4 247"},
                          {"wrapped:toHexString(1)", "00 ff 03 fd 0c ff"},
                          {"grown:toHexString(1)", "41 01 02"},
                          {"NuvraLuaMemoryBlock(3, true):toHexString(0)", "000000"},
                          {"NuvraLuaMemoryBlock(-5, true):getSize()", "0"},
                          {"NuvraLuaMemoryBlock({}):getSize()", "0"}});

    // One unusable element rejects the whole table, and a size is refused without its second
    // argument.
    for (const auto* call :
         {"NuvraLuaMemoryBlock({1, 'two'})", "NuvraLuaMemoryBlock({1, {}})", "NuvraLuaMemoryBlock(5)",
          "grown:append(NuvraLuaObjectWrapper('text'))", "grown:append(NuvraLuaObjectWrapper())"})
        scripts.expectError(call, "NuvraLuaMemoryBlock");

    // The refused appends must leave the block as it was, still 41 01 02.
    scripts.expectValues({{"grown:getSize()", "3"}});
}

TEST_F(LuaMemoryBlock, BytesOutsideTheBlockReadZeroAndAreLogged)
{
    // 300 is 0x12c, so position 1 gets 2c. Positions 3 and -2 lie outside the three bytes, and
    // those writes change nothing.
    run(R"(block = NuvraLuaMemoryBlock({1, 2, 3})
           block:setByte(1, 300)
           block:setByte(3, 9)
           block:setByte(-2, 9))");

    scripts.expectValues({{"block:toHexString(1)", "01 2c 03"},
                          {"block:getByte(3)", "0"},
                          {"block:getByte(-1)", "0"},
                          {"block:getByte(2)", "3"}});

    // Entries follow the order of the calls: two refused writes, then two refused reads. Negative
    // positions are printed as unsigned 32-bit values, so -2 shows as 4294967294. The valid
    // getByte(2) adds no entry.
    EXPECT_EQ(log.texts(NuvraLog::LuaError),
              juce::StringArray({"NuvraLuaMemoryBlock::getByte position: 3 is beyond bounds of this memory block "
                                 "with size: 3",
                                 "NuvraLuaMemoryBlock::getByte position: 4294967294 is beyond bounds of this memory "
                                 "block with size: 3",
                                 "NuvraLuaMemoryBlock::getByte position: 3 is beyond bounds of this memory block "
                                 "with size: 3",
                                 "NuvraLuaMemoryBlock::getByte position: 4294967295 is beyond bounds of this memory "
                                 "block with size: 3"}));
}

TEST_F(LuaMemoryBlock, TextFormsStopAtZeroAndHideControlCharacters)
{
    run("block = NuvraLuaMemoryBlock()  block:loadFromHexString('41 07 42 00 43 zz')");

    // The argument of toHexString is the number of bytes per group, and zero or less means no
    // gaps. A lone 0xe9 is not valid UTF-8, yet toString gives the character é in its two-byte
    // form.
    scripts.expectValues({{"block:toHexString(0)", "4107420043"},
                          {"block:toHexString(2)", "4107 4200 43"},
                          {"block:toHexString(-3)", "4107420043"},
                          {"NuvraLuaMemoryBlock({65, 0, 66}):toString()", "A"},
                          {"NuvraLuaMemoryBlock({65, 7, 66}):toSafeString()", "A B"},
                          {"NuvraLuaMemoryBlock({65, 9, 10, 66}):toSafeString()", "A\t\nB"},
                          {"NuvraLuaMemoryBlock({0xe9}):toString()", "\xc3\xa9"}});
}

TEST_F(LuaMemoryBlock, RangesCopiesAndInsertsStayInsideBothBlocks)
{
    // Each case starts from a = 01..05 and b = aa bb cc, and shows a afterwards, or the block a call returns.
    const struct
    {
        // With offset -1, copyFrom drops aa and writes bb cc from position 0, and copyTo with
        // offset -2 puts two zeros before 01. getRange differs: a negative start gives zeros
        // throughout. The rows with 2147483647 would fail if offset plus count wrapped round.
        const char* code;
        // insert takes a count and then a position, both clamped: 1000 means all three bytes of b,
        // and 99 means the end. A block copied into itself must be read as it was before, so
        // copyFrom(a, 1, 4) gives 01 01 02 03 04 and not a run of 01.
        const char* result;
    } cases[] = {
        {"a:getRange(2, 4)", "03 04 05 00"},
        {"a:getRange(-1, 3)", "00 00 00"},
        {"a:getRange(9, 2)", "00 00"},
        {"a:getRange(1, -4)", ""},
        {"a:getRange(2147483647, 2)", "00 00"},
        {"a:copyFrom(b, 1, 3) return a", "01 aa bb cc 05"},
        {"a:copyFrom(b, 3, 3) return a", "01 02 03 aa bb"},
        {"a:copyFrom(b, 0, 1000) return a", "aa bb cc 04 05"},
        {"a:copyFrom(b, -1, 3) return a", "bb cc 03 04 05"},
        {"a:copyFrom(b, -5, 2147483647) return a", "01 02 03 04 05"},
        {"a:copyFrom(b, 2147483647, 3) return a", "01 02 03 04 05"},
        {"a:copyFrom(b, 1, -1) return a", "01 02 03 04 05"},
        {"a:copyFrom(a, 1, 4) return a", "01 01 02 03 04"},
        {"a:copyTo(b, 3, 3) return b", "04 05 00"},
        {"a:copyTo(b, -2, 3) return b", "00 00 01"},
        {"a:copyTo(b, 0, 1000) return b", "01 02 03"},
        {"a:copyTo(b, -2147483647, 2147483647) return b", "00 00 00"},
        {"a:copyTo(b, 0, -1) return b", "aa bb cc"},
        {"a:copyTo(a, 2, 5) return a", "03 04 05 00 00"},
        {"a:insert(b, 2, 1) return a", "01 aa bb 02 03 04 05"},
        {"a:insert(b, 1000, 99) return a", "01 02 03 04 05 aa bb cc"},
        {"a:insert(b, 1, -3) return a", "aa 01 02 03 04 05"},
        {"a:insert(b, -1, 0) return a", "01 02 03 04 05"},
        {"a:insert(a, 5, 2) return a", "01 02 01 02 03 04 05 03 04 05"},
        {"a:removeSection(1, 2) return a", "01 04 05"},
        {"a:removeSection(3, 1000) return a", "01 02 03"},
        {"a:removeSection(9, 1) return a", "01 02 03 04 05"},
        {"a:removeSection(-1, 2) return a", "01 02 03 04 05"},
        {"a:removeSection(1, -2) return a", "01 02 03 04 05"},
    };

    for (const auto& example : cases)
    {
        // Lua allows return only as the last statement of a block, so a row either ends with its
        // own return or is an expression that gets one put in front.
        run(juce::String("function case() local a, b = NuvraLuaMemoryBlock({1, 2, 3, 4, 5}), "
                         "NuvraLuaMemoryBlock({0xaa, 0xbb, 0xcc}) ") +
            (juce::String(example.code).contains("return") ? example.code : juce::String("return ") + example.code) +
            " end");
        EXPECT_EQ(evalLua(panel, "case():toHexString(1)").toStdString(), example.result) << example.code;
    }
}
