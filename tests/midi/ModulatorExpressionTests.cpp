/*
 * Sets expression texts on a modulator and checks the integers they evaluate to, together with
 * what is logged. A text is parsed when the property is set and evaluated with the knob's current
 * value; a failed evaluation gives 0 and logs an error, while a text that cannot be parsed leaves
 * the value unchanged. Further tests cover extreme arguments, very deep texts and the alerts
 * raised by repeated failures.
 */
#include "support/ModulatorRig.h"

namespace
{
struct ModulatorExpression : testing::Test, ModulatorRig
{
    using Cases = std::initializer_list<std::pair<const char*, int>>;

    int evaluate(const juce::String& text)
    {
        knob.setProperty(Ids::modulatorValueExpression, text);
        return knob.getProcessor().evaluateForward(knob.getModulatorValue());
    }

    void expectResults(Cases cases)
    {
        for (const auto& [text, expected] : cases)
            EXPECT_EQ(evaluate(text), expected) << text;

        // A failed evaluation also gives 0, so the empty error log is what tells an expected 0
        // from a failure.
        EXPECT_EQ(log.texts(NuvraLog::Error), juce::StringArray());
    }

    // Members are built after both bases and in this order: the rig is ready when the knob is
    // added, and the log starts after that setup.
    NuvraModulator& knob = addModulator("knob", CC, 7);
    LogCapture log;
};
} // namespace

TEST_F(ModulatorExpression, ReadsItsModulatorThePanelAndTheGlobals)
{
    knob.setProperty(Ids::modulatorMin, 3);
    knob.setProperty(Ids::vstIndex, 11);
    move(knob, 20);

    auto& other = addModulator("other");
    // The two indices differ so that a mix-up shows: looking up 8 as a VST index must give -1.
    other.setProperty(Ids::vstIndex, 5);
    other.setProperty(Ids::modulatorCustomIndex, 8);
    move(other, 33);
    // Index 26 is 1a hex, so k1a and n1a both read 99 and add up to 198.
    panel.setGlobalVariable(26, 99);

    // Results are cut toward zero: -20 / 3 gives -6. The order of the last two rows matters, since
    // global.k3 reads what setGlobal stored just before.
    expectResults({{"modulatorValue * 2", 40},
                   {"modulatorMax - modulatorMin", 124},
                   {"vstIndex", 11},
                   {"midiNumber * 100 + midiValue", 720},
                   {"0 - modulatorValue / 3", -6},
                   {"unknown + 1", 2},
                   {"panel.other", 33},
                   {"panel.nobody", 0},
                   {"global.k1a + global.n1a", 198},
                   {"global.k0", -1},
                   {"global.kff + global.k + global.x1a + global.kffffffff", 0},
                   {"elsewhere.other", 0},
                   {"getModulatorByVstIndex(5)", 33},
                   {"getModulatorByVstIndex(8)", -1},
                   {"getModulatorByCustomIndex(8)", 33},
                   {"setGlobal(3, 42.9)", 42},
                   {"global.k3", 42}});
}

TEST_F(ModulatorExpression, Functions)
{
    // Where two calls are combined, one multiplied by 10, a single number checks both. mod cuts
    // its arguments to integers first, so mod(7.9, 3.9) is 7 mod 3 = 1. setBitRangeAsInt keeps the
    // low bits that fit: 21 in four bits is 5, turning fff into f5f.
    expectResults({{"ceil(1.2) * 10 + floor(1.8)", 21},
                   {"abs(-3)", 3},
                   {"mod(-7, 3)", -1},
                   {"mod(7.9, 3.9)", 1},
                   {"fmod(7.5, 2) * 10", 15},
                   {"pow(2, 10)", 1024},
                   {"gte(1, 1, 10, 20) + gt(1, 1, 1, 2)", 12},
                   {"lte(1, 1, 10, 20) + lt(1, 1, 1, 2)", 12},
                   {"gt(2, 1, 10, 20) + lt(1, 2, 1, 2)", 11},
                   {"eq(1, 1, 10, 20) + eq(1, 2, 1, 2)", 12},
                   {"max(1, 2) * 10 + min(1, 2)", 21},
                   {"setBit(0, 3, 0.5)", 8},
                   {"setBit(9, 3, 0)", 1},
                   {"setBit(-8, 0, 1)", 9},
                   {"isBitSet(8, 3) * 10 + isBitSet(8, 2)", 10},
                   {"isBitSet(pow(2, 40), 40)", 1},
                   {"clearBit(15, 0)", 14},
                   {"setBitRangeAsInt(4095, 4, 4, 21)", 0xf5f},
                   {"setBitRangeAsInt(0, 0, 8, -1)", 255},
                   {"getBitRangeAsInt(4080, 4, 4)", 15},
                   {"sin(1)", 1},
                   {"max(5)", 1}});

    // A wrong number of arguments gives 1 and a warning, not an error, so the error check in
    // expectResults() still passes.
    EXPECT_EQ(log.texts(NuvraLog::Warning), juce::StringArray("NUVRA::expr: max incorrent number of parameters 1"));
}

TEST_F(ModulatorExpression, ExtremeArgumentsAreHarmless)
{
    // Bit 67 would become bit 3 if the shift wrapped at 64, and 8 has that bit set, so 0 proves
    // the range check. In eq a failing branch that is not chosen does no harm: 7 + 7 = 14.
    expectResults({{"mod(-2147483648, -1)", 0},
                   {"pow(10, 30)", std::numeric_limits<int>::max()},
                   {"setBit(5, 2000000000, 1)", 5},
                   {"setBit(5, 32, 1)", 5},
                   {"setBit(5, -1, 1)", 5},
                   {"isBitSet(8, 67) + isBitSet(8, -3)", 0},
                   {"setBitRangeAsInt(5, -2147483648, 2000000000, 7)", 5},
                   {"getBitRangeAsInt(255, -4, 8) + getBitRangeAsInt(255, 0, -1)", 0},
                   {"getBitRangeAsInt(pow(2, 32) + 6, 0, 64)", 6},
                   {"eq(0, 0, 7, mod(10, 0)) + eq(0, 0, 7, 10 / 0)", 14}});
}

TEST_F(ModulatorExpression, AFailedEvaluationIsLoggedAndGivesZero)
{
    int errors = 0;
    for (const auto* text : {"1 / 0", "0 / 0", "mod(7, 0)", "mod(7, 0.5) + 3", "fmod(7, 0)", "max(5, mod(7, 0))",
                             "setGlobal(0, 1 / 0)", "panel.nothing(1)"})
    {
        EXPECT_EQ(evaluate(text), 0) << text;

        const auto logged = log.texts(NuvraLog::Error);
        // The log keeps growing, so the count must rise by exactly one for each text.
        ASSERT_EQ(logged.size(), ++errors) << text;
        EXPECT_TRUE(logged[errors - 1].startsWith("NuvraModulatorProcessor::evaluateForward "));
    }

    // The division fails before setGlobal stores anything, so the variable still reads -1, as an
    // unset one does.
    EXPECT_EQ(panel.getGlobalVariable(0), -1);
}

TEST_F(ModulatorExpression, AnEmptyOrUnparsableTextSwitchesTheOldExpressionOff)
{
    move(knob, 20);

    for (const auto* text : {"", "modulatorValue", "modulatorValue *", "(1"})
    {
        // Puts a working expression in place first; if the next text left it active, the result
        // would be 1 instead of 20.
        EXPECT_EQ(evaluate("1"), 1);
        EXPECT_EQ(evaluate(text), 20) << text;
    }

    // Only the two incomplete texts are errors; the empty one and the plain modulatorValue log
    // nothing.
    EXPECT_EQ(log.texts(NuvraLog::Error).size(), 2);
    EXPECT_TRUE(log.contains("NuvraModulatorProcessor::setForwardExpression parse error: ", NuvraLog::Error));
}

TEST_F(ModulatorExpression, ATextDeepEnoughToOverflowTheStackIsRefused)
{
    const auto repeated = [](const char* start, int count) { return juce::String::repeatedString(start, count) + "1"; };
    move(knob, 20);

    for (const auto* start : {"(", "-", "1+", "abs(", "a."})
        EXPECT_EQ(evaluate(repeated(start, 200'000)), 20) << start;

    EXPECT_EQ(log.texts(NuvraLog::Error).size(), 5);
    // The limit must leave room for long but reasonable texts: a thousand additions still work.
    EXPECT_EQ(evaluate(repeated("1+", 1000)), 1001);
}

TEST_F(ModulatorExpression, AStreamOfFailuresOpensOneAlertAtATime)
{
    knob.setProperty(Ids::modulatorValueExpressionReverse, "mod(midiValue, 0)");
    const auto receiveStream = [&]
    {
        // Two digits keep the hex text well formed; read as hex, 10 to 59 are all valid data
        // bytes.
        for (int value = 10; value < 60; ++value)
            receive(knob, {"b0 07 " + juce::String(value)});
    };

    runOnOtherThread(receiveStream);
    deliverMessages();
    runOnOtherThread(receiveStream);
    deliverMessages();
    EXPECT_EQ(log.texts(NuvraLog::Error).size(), 100);
    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_TRUE(dialogs().getAlerts()[0].text.contains("NuvraModulatorProcessor::evaluateReverse "));

    // An error of another kind gets its own alert even while the first is still open.
    logError("something else");
    deliverMessages();
    EXPECT_EQ(dialogs().getAlerts().size(), 2u);

    dialogs().closeAlerts();
    // Counted after closing, so the check holds whether or not closed alerts stay in the list.
    const auto before = dialogs().getAlerts().size();
    receiveStream();
    deliverMessages();
    EXPECT_EQ(dialogs().getAlerts().size(), before + 1);
}
