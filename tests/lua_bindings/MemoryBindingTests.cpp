/*
 * Runs short Lua snippets against the memory block, big integer and sparse set bindings and
 * compares the text of each result or error. SetUp defines Lua helpers that turn a block into
 * readable hex, so one table row can build a block, change it and show the outcome. The rows pin
 * down what happens at the edges: odd element types, negative or oversized counts and positions,
 * division by zero. Later rows can use globals that an earlier run call left in the same Lua
 * state.
 */
#include "lua_bindings/ScriptTable.h"

namespace
{
struct Memory : ScriptTest
{
    void SetUp() override
    {
        // hex goes through the MemoryBlock constructor, so it takes a Lua table as well as a block
        // that another call returned. after reads its text as hex digits, hands the block to
        // change and prints what is left, so a call that must do nothing shows its input again.
        run(R"(function hex(block) return MemoryBlock(block):toHexString(1) end
               function filled(values, block) block:toLuaTable(values) return table.concat(values, ',') end
               function after(text, change)
                   local block = MemoryBlock(text) change(block) return block:toHexString(1)
               end)");
    }
};
} // namespace

TEST_F(Memory, BlocksAndLuaTablesConvert)
{
    // Numbers lose their fraction and keep their low eight bits: 256 gives 00, -1 gives ff, 65.9
    // gives 41. toLuaTable overwrites from index 1 and leaves longer tables their tail, hence
    // 1,2,3,9,9. createFromTable appends, and an element it cannot convert raises an error after
    // the earlier ones were stored, hence false07.
    expectValues({{"MemoryBlock({1, 2, 3}):getSize()", "3"},
                  {"hex(MemoryBlock({256, -1, 65.9}))", "00 ff 41"},
                  {"MemoryBlock('F0 7e 00 F7'):toHexString(1)", "f0 7e 00 f7"},
                  {"MemoryBlock('F0 7e 00 F7'):toHexString(0)", "f07e00f7"},
                  {"MemoryBlock(5):getSize()", "0"},
                  {"MemoryBlock(4, true):toHexString(0)", "00000000"},
                  {"MemoryBlock.fromLuaTable({9}):getByte(0)", "9"},
                  {"filled({}, MemoryBlock({1, 2, 3}))", "1,2,3"},
                  {"filled({9, 9, 9, 9, 9}, MemoryBlock({1, 2, 3}))", "1,2,3,9,9"},
                  {"after('01 02 03', function(b) b:createFromTable({4, 5}) end)", "01 02 03 04 05"},
                  {"after('01', function(b) b:createFromTable(7) end)", "01"},
                  {R"((function() local b = MemoryBlock()
                          local ok = pcall(b.createFromTable, b, {7, 'x'})
                          return tostring(ok) .. b:toHexString(0) end)())",
                   "false07"},
                  {"MemoryBlock():toLuaTable(5)", "nil"}});

    // The table is checked once there are bytes to write: the same toLuaTable(5) on an empty block
    // passes above.
    expectErrors({{"MemoryBlock({1, 'x'})", "unable to make cast"},
                  {"MemoryBlock({1}):toLuaTable(5)", "needs a table"},
                  {"MemoryBlock({1}):getData()", "Trying to use unregistered class"}});
}

TEST_F(Memory, CountsAndPositionsStayInsideBothBlocks)
{
    // Reads outside a block give 0 and writes there are dropped. getRange takes a start and a
    // length and returns an empty block when they overrun, not a shortened one. insert with three
    // arguments takes count, then position: a count of 5 is cut to the one byte there is, and
    // position 99 means the end. copyFrom at -1 loses the 7 that falls before the start and puts 8
    // at 0, while copyTo fills what lies outside its source with zeros. Bits count from the low
    // end of each byte, so eight bits from bit 4 give f0 0f.
    expectValues(
        {{"MemoryBlock({1, 2, 3}):getByte(3)", "0"},
         {"MemoryBlock({1, 2, 3}):getByte(-1)", "0"},
         {"after('01 02 03', function(b) b:setByte(3, 7) b:setByte(-1, 7) end)", "01 02 03"},
         {"after('01 02 03', function(b) b:setByte(1, 0x107) end)", "01 07 03"},
         {"MemoryBlock({1, 2, 3, 4, 5}):getRange(2, 10):getSize()", "0"},
         {"hex(MemoryBlock({1, 2, 3, 4, 5}):getRange(1, 2))", "02 03"},
         {"after('01 02', function(b) b:replaceWith(MemoryBlock()) end)", "01 02"},
         {"after('01 02', function(b) b:replaceWith(MemoryBlock({7})) end)", "07"},
         {"after('01 02', function(b) b:append(b) end)", "01 02 01 02"},
         {"after('01 02', function(b) b:insert(MemoryBlock({9}), 1) end)", "01 09 02"},
         {"after('01 02', function(b) b:insert(MemoryBlock({9}), 5, 1) end)", "01 09 02"},
         {"after('01 02', function(b) b:insert(MemoryBlock({9, 8}), -3, 1) end)", "01 02"},
         {"after('01 02', function(b) b:insert(MemoryBlock({9}), 99) end)", "01 02 09"},
         {"after('00 00 00 00', function(b) b:copyFrom(MemoryBlock({9, 9}), 0, 10) end)", "09 09 00 00"},
         {"after('00 00 00 00', function(b) b:copyFrom(MemoryBlock({9, 8}), 3, 2) end)", "00 00 00 09"},
         {"after('00 00 00 00', function(b) b:copyFrom(MemoryBlock({7, 8}), -1, 2) end)", "08 00 00 00"},
         {"after('00 00', function(b) b:copyFrom(MemoryBlock({7, 8}), 10, 2) end)", "00 00"},
         {"after('00 00', function(b) b:copyFrom(MemoryBlock({7, 8}), -10, 2) end)", "00 00"},
         {"after('00 00', function(b) MemoryBlock({1, 2, 3}):copyTo(b, 0, 10) end)", "01 02"},
         {"after('09 09', function(b) MemoryBlock({1, 2, 3}):copyTo(b, -1, 2) end)", "00 01"},
         {"after('09 09', function(b) MemoryBlock({1, 2, 3}):copyTo(b, 5, 2) end)", "00 00"},
         {"after('01 02 03', function(b) b:copyTo(b, 1, 3) end)", "02 03 00"},
         {"after('01 02 03', function(b) b:removeSection(-1, 5) b:removeSection(1, -2) end)", "01 02 03"},
         {"after('01 02 03', function(b) b:removeSection(1, 100) end)", "01"},
         {"after('00 00', function(b) b:setBitRange(4, 8, 255) end)", "f0 0f"},
         {"MemoryBlock('f0 0f'):getBitRange(4, 8)", "255"},
         {"after('00', function(b) b:setBitRange(-4, 8, 255) end)", "00"},
         {"MemoryBlock({104, 105}):toString()", "hi"},
         {"after('', function(b) b:fromBase64Encoding(MemoryBlock({1, 2, 250}):toBase64Encoding()) end)", "01 02 fa"},
         {"after('01', function(b) b:setSize(3, true) end)", "01 00 00"},
         {"after('01', function(b) b:fillWith(7) end)", "07"},
         {"after('01', function(b) b:swapWith(MemoryBlock({5, 6})) end)", "05 06"}});
}

TEST_F(Memory, BigIntegersAndSparseSets)
{
    // Arithmetic results arrive as JUCEBigInteger, which has no toInteger, so value swaps the
    // number into a BigInteger made by the script and reads that. The argument is left with the
    // fresh object's zero.
    run("function value(number) local result = BigInteger() result:swapWith(number) return result:toInteger() end");
    // Division by zero gives 0 for the quotient and also clears the remainder, which held 4 before
    // the call. Bytes come out lowest first: 258 is 0x0102 and reads 02 01.
    expectValues({{"value(BigInteger(7) + BigInteger(5))", "12"},
                  {"class_info(BigInteger(7) + BigInteger(5)).name", "JUCEBigInteger"},
                  {"BigInteger(-3):compare(BigInteger(7) - BigInteger(5) * BigInteger(2))", "0"},
                  {"value(BigInteger(7) / BigInteger(0))", "0"},
                  {"value(BigInteger(7) / BigInteger(2))", "3"},
                  {"BigInteger(-3) < BigInteger(2)", "true"},
                  {"BigInteger(2) <= BigInteger(2)", "true"},
                  {"BigInteger(2) == BigInteger(2)", "true"},
                  {"BigInteger(255):toString(16, 4)", "00ff"},
                  {"hex(BigInteger(258):toMemoryBlock())", "02 01"},
                  {"class_info(BigInteger(258):toMemoryBlock()).name", "JMemoryBlock"},
                  {"BigInteger():isZero()", "true"},
                  {R"((function() local q, r = BigInteger(17), BigInteger()
                          q:divideBy(BigInteger(5), r) return q:toInteger() .. ' ' .. r:toInteger() end)())",
                   "3 2"},
                  {R"((function() local q, r = BigInteger(17), BigInteger(4)
                          q:divideBy(BigInteger(0), r) return q:toInteger() .. ' ' .. r:toInteger() end)())",
                   "0 0"},
                  {"value(BigInteger(12):findGreatestCommonDivisor(BigInteger(18)))", "6"}});

    // Range ends are exclusive, so the set holds 10, 11, 12, 20 and 21.
    run(R"(set = SparseSet()
           set:addRange(Range(10, 13))
           set:addRange(Range(20, 22)))");
    // get takes a position in the set, not a value: position 3 is the first one past the three
    // values of the first range, so it yields 20. Positions outside 0 to 4 yield 0, which looks
    // the same as a stored 0.
    expectValues({{"set:get(0)", "10"},
                  {"set:get(3)", "20"},
                  {"set:get(5)", "0"},
                  {"set:get(-1)", "0"},
                  {"set:size()", "5"},
                  {"set:getNumRanges()", "2"},
                  {"SparseSet(set):contains(21)", "true"},
                  {"set:getTotalRange():getEnd()", "22"}});

    // These names label objects that C++ hands back; scripts construct through BigInteger,
    // MemoryBlock and SparseSet instead.
    expectErrors({{"JUCEBigInteger()", "attempt to call"},
                  {"JMemoryBlock()", "attempt to call"},
                  {"JSparseSet()", "attempt to call"},
                  {"(BigInteger(1) + BigInteger(1)):toInteger()", "attempt to call method 'toInteger'"}});
}
