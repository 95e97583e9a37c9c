/*
 * Runs short Lua expressions against the bound string, array, result, range and random classes and
 * compares their values or errors as text. Some rows use globals that a script stored first; where
 * such a global is changed later, the order of the steps matters. The error rows fix which
 * arguments a call does not take.
 */
#include "lua_bindings/ScriptTable.h"

namespace
{
struct Strings : ScriptTest
{
};
} // namespace

TEST_F(Strings, StringObjectsAndLuaStringsMeetTheFrameworkMethods)
{
    // Adding '' turns a String object into a plain Lua string, whose text can then be compared.
    // Lengths count characters, not bytes: '\195\169' is two bytes but 1 character, and the lone
    // byte 233, which is not valid UTF-8, still counts as one. Character arguments are given as
    // codes, so 39 quotes with ' and 48 pads with 0.
    expectValues({{"String('abc'):length()", "3"},
                  {R"(String('\195\169'):length())", "1"},
                  {R"(String.length('caf\195\169'))", "4"},
                  {R"(String.length('caf\233'))", "4"},
                  {"String('abcdef', 3) + ''", "abc"},
                  {"String(5) + ''", "5"},
                  {"String(1.5, 2) + ''", "1.50"},
                  {"String.trim('  x ')", "x"},
                  {"type(String('a') + 'b')", "string"},
                  {"String('a') + String('b')", "ab"},
                  {"String('abcb'):indexOf('b')", "1"},
                  {"String('abcb'):indexOf(2, 'b')", "3"},
                  {"String('a b'):indexOfAnyOf(' ', 0, false)", "1"},
                  {"String('a.b.c'):upToLastOccurrenceOf('.', false, false)", "a.b"},
                  {"String('Hello'):replace('l', 'L', false)", "HeLLo"},
                  {"String('abc'):quoted(39)", "'abc'"},
                  {"String('7'):paddedLeft(48, 3)", "007"},
                  {"String('x*'):matchesWildcard('X?', true)", "true"},
                  {"String('abc'):equalsIgnoreCase(String('ABC'))", "true"},
                  {"String(''):equalsIgnoreCase(nil)", "true"},
                  {"String('abc'):compare(nil) > 0", "true"},
                  {"String.repeatedString('ab', 3)", "ababab"},
                  {"String('hello'):contains(StringRef(String('ell')))", "true"},
                  {"String('ff'):getHexValue32()", "255"},
                  {"String('v12'):getTrailingIntValue()", "12"}});

    // append takes at most 2 characters of 'xyz', so 'ab' becomes 'abxy'.
    run("grown = String('ab') grown:append('xyz', 2)");
    expectValues({{"grown:length()", "4"}, {"grown + ''", "abxy"}});

    // A plain Lua string fits more than one overload of equalsIgnoreCase and is refused as
    // ambiguous, while the String object in the rows above picks one.
    expectErrors({{"'b' + String('a')", noMatch},
                  {"String()", noMatch},
                  {"String(String('a'))", noMatch},
                  {"String('abc'):equalsIgnoreCase('ABC')", ambiguous},
                  {"String('abc'):compare('b')", ambiguous},
                  {"String.append('abc', 'x', 1)", "append"},
                  {"String('a'):startsWith(5)", noMatch}});
}

TEST_F(Strings, ReferencesAndPointersHoldTheirOwnText)
{
    // Both texts are made for the call only. Two full collections then free what Lua no longer
    // refers to, so a pointer or reference that did not hold its own text would be left without
    // it.
    run(R"(pointer = String.toUTF8('made on the spot')
           ref = StringRef(String('kept'))
           collectgarbage() collectgarbage())");

    expectValues({{"pointer:getAddress()", "made on the spot"},
                  {"ref:length()", "4"},
                  {"String(ref) + ''", "kept"},
                  {"StringRef():isEmpty()", "true"},
                  {"StringRef(nil):length()", "0"},
                  {"String(String('caf\\195\\169'):toUTF8()):length()", "4"}});

    expectErrors(
        {{"StringRef('x')", ambiguous}, {"CharPointer_UTF8()", "attempt to call"}, {"CharType()", "attempt to call"}});
}

TEST_F(Strings, StringArraysPairsAndResults)
{
    run(R"(texts = StringArray()
           texts:add('b') texts:add('a') texts:add('b'))");

    // Indexes outside 0 to 2 give an empty text instead of an error, and an end of -1 joins up to
    // the last text.
    expectValues({{"texts:size()", "3"},
                  {"texts:get(-1)", ""},
                  {"texts:get(3)", ""},
                  {"texts:get(2147483647)", ""},
                  {"texts:indexOf('a', false, 0)", "1"},
                  {"texts:joinIntoString(',', 0, -1)", "b,a,b"},
                  {"StringArray(nil):size()", "0"},
                  {"StringArray(nil, 5):size()", "0"},
                  {"StringArray('one'):get(0)", "one"},
                  {"StringArray(texts):size()", "3"},
                  {"StringArray():addTokens('a b \"c d\"', true)", "3"},
                  {"StringArray():addTokens('a,b', ',', '')", "2"},
                  {"StringArray():addLines('1\\n2\\n3')", "3"},
                  {"Result.ok():wasOk()", "true"},
                  {"Result.fail('bad'):getErrorMessage()", "bad"}});

    // Comes after the checks above because it changes texts: b, a, b becomes b (1), a, b (2),
    // which sorting turns into a, b (1), b (2).
    run(R"(texts:appendNumbersToDuplicates(false, true, String(' ('):toUTF8(), String(')'):toUTF8())
           texts:sort(true))");
    expectValues({{"texts:joinIntoString('|', 0, -1)", "a|b (1)|b (2)"}});

    expectErrors({{"texts:joinIntoString(',')", noMatch},
                  {"Result.ok():fail('x')", noMatch},
                  {"Result()", "attempt to call"},
                  {"StringPairArray()", "attempt to call"},
                  {"texts:get('1')", noMatch}});
}

TEST_F(Strings, RangesAndRandomNumbers)
{
    // An end before the start is moved to the start, so Range(5, 2) is empty at 5. Random values
    // are checked through what holds for any draw: equal seeds give equal numbers, and a draw
    // below 10 compares as less than 10.
    expectValues({{"Range(5, 2):getEnd()", "5"},
                  {"Range(5, 2):getLength()", "0"},
                  {"Range():isEmpty()", "true"},
                  {"Range(1, 4):contains(2)", "true"},
                  {"Range(1, 4):contains(Range(1, 2))", "true"},
                  {"Range(1, 4):getUnionWith(Range(6, 8)):getEnd()", "8"},
                  {"Range(0, 10):clipValue(12)", "10"},
                  {"Random(42):nextInt(1000) == Random(42):nextInt(1000)", "true"},
                  {"Random.getSystemRandom():nextInt(10) < 10", "true"},
                  {"type(Random(1):nextInt64())", "number"},
                  {"Random(1):fillBitsRandomly(nil, 8)", "nil"},
                  {"BigInteger(10):compare(Random(1):nextLargeNumber(BigInteger(10))) > 0", "true"}});

    // 64 bits from position 0 fill positions 0 to 63, hence the limit below.
    run("bits = BigInteger() Random(3):fillBitsRandomly(bits, 0, 64)");
    expectValues({{"bits:getHighestBit() < 64", "true"}});
}
