/*
 * Runs Lua expressions that ask for huge sizes and checks that each is refused with the expected
 * error text and without a jump in memory use, then runs others at or inside the bounds and checks
 * their values. The fixture prepares a waveform and a slider for the scripts. Each test first
 * limits the address space, so that a missing check fails the test instead of using up the
 * machine, then fetches the waveform into a global and goes through a table of expressions and
 * expected texts.
 */
#include "lua_bindings/ScriptTable.h"
#include "midi/NuvraModulator.h"
#include "support/MemoryBounds.h"

// A call that sizes memory from a script's number refuses a size beyond its bound with an error that names the call
// and the bound, before it allocates: the address space does not grow, and the host goes on. Just inside each bound
// the call still works, as far as that is cheap to show.

namespace
{
// What one refused call may add to the address space: the error text and the binding's own work, no buffer.
constexpr long long refusedGrowth = 64LL << 20;

// Room for the largest call inside the bounds below; a bound that no longer holds fails within it instead of
// filling the machine.
constexpr long long addressSpaceAllowance = 3LL << 30;

// Puts the components that the scripts look up by name, 'wave' and 'places', into the panel before
// a test body runs.
struct ScriptSizeBounds : ScriptTest
{
    ScriptSizeBounds()
    {
        // The size of 60 by 30 matters to the snapshot case: scaled by 1e6 it gives the 60000000
        // by 30000000 pixels in the error text.
        addModulator("wave").createComponent(
            juce::ValueTree::fromXml("<component uiType='uiWaveform' componentRectangle='10 20 60 30'/>"));
        // As a panel file may give it.
        addModulator("places").createComponent(juce::ValueTree::fromXml(
            "<component uiType='uiSlider' componentValueDecimalPlaces='100000000' componentRectangle='0 0 60 30'/>"));
    }
};
} // namespace

TEST_F(ScriptSizeBounds, SizesBeyondTheBoundsEndInALuaErrorBeforeAnythingIsAllocated)
{
    // Declared first so that it covers the script that fetches the waveform as well as the table;
    // it ends with the test body.
    const MemoryBounds::ScopedAddressSpaceBound bound(addressSpaceAllowance);
    ASSERT_EQ(bound.getProblem(), "");
    run("wave = panel:getWaveform('wave')");

    // The error often names the size that was worked out, not the argument: 8 characters times
    // 2147483647 give 17179869176, a block at 2^26 with 16 samples gives 67108880, and setting bit
    // 2^31 - 1 needs 2147483648 bits. The first and the last do not fit a 32-bit int, so a check
    // made on a wrapped result could let them through. Where a text here is cut short, only the
    // part given is compared.
    const Case cases[] = {
        {"String.repeatedString('abcdefgh', 2147483647)",
         "String.repeatedString: 17179869176 characters is above the bound of 16777216 characters"},
        {"String.repeatedString('ab', 2^40)", "String.repeatedString: 2199023255552 characters is above the bound"},
        {"String('a'):paddedLeft(32, 2147483647)",
         "paddedLeft: a padded text has at most 16777216 characters, not 2147483647"},
        {"AudioSampleBuffer(2, 2147483647)",
         "AudioSampleBuffer: 2147483647 samples per channel is above the bound of 67108864 samples per channel"},
        {"AudioSampleBuffer(2, 2^40)", "AudioSampleBuffer: 1099511627776 samples per channel is above the bound"},
        {"AudioSampleBuffer(2, 1e300)", "AudioSampleBuffer: 1e+300 samples per channel is above the bound"},
        {"AudioSampleBuffer(33, 16)", "AudioSampleBuffer: 33 channels is above the bound of 32 channels"},
        {"AudioSampleBuffer(32, 2^26)",
         "AudioSampleBuffer: 2147483648 samples in all is above the bound of 134217728 samples in all"},
        {"AudioSampleBuffer(2, 16):setSize(2, 2147483647, false, true, false)",
         "AudioSampleBuffer:setSize: 2147483647 samples per channel is above the bound of 67108864"},
        {"wave:reset(2, 44100, 1e300)",
         "NuvraWaveform:reset: 1e+300 samples per channel is above the bound of 67108864 samples per channel"},
        {"wave:reset(2^31 - 1, 44100, 16)", "NuvraWaveform:reset: 2147483647 channels is above the bound of 32"},
        {"wave:addBlock(2^26, AudioSampleBuffer(1, 16), 0, 16)",
         "NuvraWaveform:addBlock: 67108880 samples per channel is above the bound of 67108864"},
        {"converter:convertToUInt8(nil, 2^31 - 1, 0, 0, false)",
         "NuvraLuaAudioConverter:convertToUInt8: 2147483647 samples is above the bound of 67108864 samples"},
        {"MemoryBlock(1e12, true)", "MemoryBlock: 1000000000000 bytes is above the bound of 268435456 bytes"},
        {"MemoryBlock(-1, true)", "MemoryBlock: -1 bytes is no size"},
        {"MemoryBlock(4, true):setSize(2^31 - 1, true)",
         "MemoryBlock:setSize: 2147483647 bytes is above the bound of 268435456 bytes"},
        {"MemoryBlock(4, true):ensureSize(2^40, true)", "MemoryBlock:ensureSize: 1099511627776 bytes is above"},
        {"MidiBuffer():ensureSize(2^31 - 1)", "MidiBuffer:ensureSize: 2147483647 bytes is above the bound"},
        {"NuvraLuaMemoryBlock(2^31 - 1, true)", "NuvraLuaMemoryBlock: 2147483647 bytes is above the bound"},
        {"NuvraLuaMemoryBlock(4, true):getRange(0, 2^31 - 1)",
         "NuvraLuaMemoryBlock:getRange: 2147483647 bytes is above the bound of 268435456 bytes"},
        {"panel:getModulatorValuesAsData('modulatorVstExportedIndex', 0, 2^31 - 1, false)",
         "NuvraPanel:getModulatorValuesAsData: 4294967294 bytes is above the bound of 268435456 bytes"},
        {"Image(Image.ARGB, 200000, 200000, true)",
         "Image: an image of 200000 by 200000 pixels cannot be made (at most 16384 pixels a side and 67108864 in "
         "all)"},
        {"wave:createComponentSnapshot(Rectangle(0, 0, 60, 30), true, 1e6)",
         "Component:createComponentSnapshot: an image of 60000000 by 30000000 pixels is above the bound"},
        {"DropShadow(Colour(1), 2^31 - 1, Point(1, 1))",
         "DropShadow: 2147483647 pixels of radius is above the bound of 1024 pixels of radius"},
        {"wave:setSize(2^31 - 1, 10)", "NuvraComponent:setSize: 2147483647 pixels is above the bound of 16384"},
        {"wave:setBounds(0, 0, 10, 2^31 - 1)", "NuvraComponent:setBounds: 2147483647 pixels is above the bound"},
        {"AlertWindow('t', 'm', 0):setSize(10, 2^31 - 1)", "Component:setSize: 2147483647 pixels is above"},
        {"BigInteger():setBit(2^31 - 1)", "BigInteger:setBit: 2147483648 bits is above the bound of 1048576 bits"},
        {"BigInteger():setRange(0, 2^31 - 1, true)", "BigInteger:setRange: 2147483647 bits is above the bound"},
        {"BigInteger():insertBit(2^31 - 1, true)", "BigInteger:insertBit: 2147483648 bits is above the bound"},
        {"BigInteger():setBitRangeAsInt(2^20, 8, 255)", "BigInteger:setBitRangeAsInt: 1048584 bits is above"},
        {"BigInteger(1):shiftBits(2^31 - 1, 0)", "BigInteger:shiftBits: 2147483648 bits is above the bound"},
        {"BigInteger(5):toString(10, 2^31 - 1)",
         "BigInteger:toString: 2147483647 characters is above the bound of 16777216 characters"},
        {"Random.getSystemRandom():fillBitsRandomly(BigInteger(), 0, 2^31 - 1)",
         "Random:fillBitsRandomly: 2147483647 bits is above the bound of 1048576 bits"},
        {"NuvraLuaBigInteger(0):setBit(2^31 - 1, true)", "NuvraLuaBigInteger:setBit: 2147483648 bits is above"},
        {"NuvraLuaBigInteger(0):setRange(0, 2^31 - 1)", "NuvraLuaBigInteger:setRange: 2147483647 bits is above"},
        {"NuvraLuaBigInteger(0):setBitRangeAsInt(2^20, 8, 255)",
         "NuvraLuaBigInteger:setBitRangeAsInt: 1048584 bits is above the bound of 1048576 bits"},
        {"NuvraLuaBigInteger(5):toString(2, 2^31 - 1)",
         "NuvraLuaBigInteger:toString: 2147483647 characters is above the bound"},
        {"Path():addStar(Point(0, 0), 2^31 - 1, 1, 2, 0)",
         "Path:addStar: 2147483647 points is above the bound of 65536 points"},
        {"Path():addPolygon(Point(0, 0), 2^31 - 1, 1, 0)",
         "Path:addPolygon: 2147483647 sides is above the bound of 65536 sides"},
    };

    // Each row is measured on its own, right before and right after its one call, so growth is put
    // down to the expression that caused it. A failed expectation does not stop the rows after it.
    for (const auto& [expression, error] : cases)
    {
        const auto before = MemoryBounds::current();
        // An error comes back as text that starts with ERROR:, so a refusal can be checked like a
        // value.
        const auto result = evalLua(panel, expression).toStdString();
        const auto after = MemoryBounds::current();
        EXPECT_THAT(result, testing::StartsWith("ERROR:")) << expression;
        // The text decides for rows that stay small, such as 33 channels of 16 samples: those 528
        // samples would pass the growth limits even if they were allocated.
        EXPECT_THAT(result, testing::HasSubstr(error)) << expression;
        // Address space and resident memory are both compared: a buffer that is reserved but not
        // yet touched shows only in the first.
        EXPECT_LT(after.size - before.size, refusedGrowth) << expression;
        EXPECT_LT(after.resident - before.resident, refusedGrowth) << expression;
    }

    // The waveform kept what it had, and the panel goes on.
    expectValues({{"wave:getTotalLength()", "0"}, {"6 * 7", "42"}});
    EXPECT_NE(panel.getModulatorByName("wave"), nullptr);
}

// Guards against bounds that are too tight or off by one, and against odd but harmless sizes being
// refused.
TEST_F(ScriptSizeBounds, SizesWithinTheBoundsStillWork)
{
    // The largest row has to fit this limit: 134217728 float samples take 512 MiB of the 3 GiB.
    const MemoryBounds::ScopedAddressSpaceBound bound(addressSpaceAllowance);
    ASSERT_EQ(bound.getProblem(), "");
    // fiveMinutes is 13230000 samples, which the waveform row turns back into 300 seconds at 44100
    // samples a second.
    run("wave = panel:getWaveform('wave') fiveMinutes = 44100 * 60 * 5");

    // Several rows land exactly on a bound: 2 channels of 2^26 samples make 134217728, 8
    // characters times 2^21 make 16777216, and bit 2^20 - 1 is the last of 1048576 bits. Others
    // pass what is no real size: -5 samples and 0 / 0, which is NaN, count as 0, and a repeat of
    // -1 gives an empty text. removeSection gets a start and a length whose sum, 4294967294, does
    // not fit an int, and the 4 bytes must stay.
    expectValues({
        // A sample dump of five minutes of stereo audio, and a buffer as long as the bound allows.
        {"AudioSampleBuffer(2, fiveMinutes):getNumSamples()", "13230000"},
        {"(function() local b = AudioSampleBuffer(2, 16) b:setSize(2, 2^26, false, false, true)"
         " return b:getNumChannels() * b:getNumSamples() end)()",
         "134217728"},
        {"(function() wave:reset(2, 44100, fiveMinutes) return wave:getTotalLength() end)()", "300"},
        {"AudioSampleBuffer(2, -5):getNumSamples()", "0"},
        {"(function() wave:reset(1, 44100, 0 / 0) return wave:getTotalLength() end)()", "0"},
        {"#String.repeatedString('abcdefgh', 2^21)", "16777216"},
        {"String.repeatedString('ab', -1)", ""},
        {"MemoryBlock(2^20, true):getSize()", "1048576"},
        {"(function() local b = MemoryBlock(4, true) b:removeSection(2^31 - 1, 2^31 - 1) return b:getSize() end)()",
         "4"},
        {"NuvraLuaMemoryBlock(4, true):getRange(0, 2^16):getSize()", "65536"},
        {"(function() local n = BigInteger() n:setBit(2^20 - 1) return n:getHighestBit() end)()", "1048575"},
        {"(function() local n = NuvraLuaBigInteger(0) n:setBit(2^20 - 1, true) return n:getBit(2^20 - 1) end)()",
         "true"},
        {"(function() local n = NuvraLuaBigInteger(1) n:shiftBits(2^20, 0) return n:toString(2, 1) end)()", "1"},
        {"(function() local p = Path() p:addStar(Point(0, 0), 2^16, 1, 2, 0) return p:isEmpty() end)()", "false"},
        {"(function() DropShadow(Colour(1), 1024, Point(1, 1)) return 'made' end)()", "made"},
        {"(function() wave:setSize(16384, 30) return wave:getWidth() end)()", "16384"},
        {"MidiMessage.timeSignatureMetaEvent(3, 8):getRawDataSize()", "7"},
        // The framework keeps 48 characters of a number's text: a hundred million places give those, not a
        // stack overflow.
        {"String(1.5, 3):length()", "5"},
        {"String(1.5, 2^26):length()", "48"},
        {"panel:getComponent('places'):getTextForValue(1.5)", "1.5000000000000000000000000000000000000000000000"},
        {"(function() MidiMessage.timeSignatureMetaEvent(4, 2^31 - 1) return 'made' end)()", "made"},
    });
}
