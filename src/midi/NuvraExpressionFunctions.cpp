/*
 * Runs the functions that an expression can call by name. evaluateExpressionFunction finds the
 * name in a constant table, checks the number of arguments and, for integer functions, that they
 * are finite, then calls the entry. The entries rely on these checks: they index the bare array
 * and convert its numbers without testing them again. setGlobal writes to the panel and the
 * modulator lookups read from it; the others work on their arguments alone.
 */
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"

/*  A failure inside an expression travels as NaN and is reported when it reaches the result. All arguments are
    evaluated before a function is called, so this lets "eq(x, 0, 0, mod(10, x))" guard against a zero.
*/
namespace
{
using Arguments = const double*;
using Bits = juce::uint64;

constexpr double failure = std::numeric_limits<double>::quiet_NaN();

int toInt(double number)
{
    return truncateTo<int>(number);
}

/** The bit functions work on the magnitude. */
Bits toBits(double number)
{
    // The sign is dropped, so -5 has the same bits as 5.
    return (Bits) truncateTo<juce::int64>(std::abs(number));
}

double lowWord(Bits bits)
{
    // Keeps the lower 32 bits as an unsigned number, which a double holds exactly and which is
    // never negative.
    return (juce::uint32) bits;
}

/** Shifts left, or right for a negative distance, by any amount. */
Bits shift(Bits bits, juce::int64 distance)
{
    // C++ leaves a shift of a 64-bit value by 64 or more undefined, so such distances are answered
    // here.
    if (std::abs(distance) >= 64)
        return 0;

    return distance >= 0 ? bits << distance : bits >> -distance;
}

Bits maskOfWidth(int numBits)
{
    // A width of 3 gives 8 - 1 = 7. Widths below 0 count as 0 and give an empty mask; those above
    // 32 count as 32.
    return shift(1, juce::jlimit(0, 32, numBits)) - 1;
}

double withBitRange(double number, int start, int numBits, Bits replacement)
{
    // With number 255, start 4, width 2 and replacement 1 the mask is 48: 255 without it is 207,
    // plus 16 makes 223. Replacement bits beyond the width are cut off by the mask.
    const auto mask = shift(maskOfWidth(numBits), start);
    return lowWord((toBits(number) & ~mask) | (shift(replacement, start) & mask));
}

double bitRange(double number, int start, int numBits)
{
    // With number 200, start 3 and width 4 this is 25 & 15 = 9. A negative start is caught first,
    // as negating it would shift left.
    return start < 0 ? 0.0 : lowWord(shift(toBits(number), -start) & maskOfWidth(numBits));
}

double integerRemainder(juce::int64 dividend, juce::int64 divisor)
{
    // The 64-bit operands matter: the lowest int divided by -1 overflows in int but not here. The
    // result takes the sign of the dividend, so -7 and 3 give -1.
    return divisor == 0 ? failure : (double) (dividend % divisor);
}

double unlessFailed(Arguments a, double result)
{
    // std::max and std::min return their first argument when a comparison with NaN is false, so
    // max(3, NaN) would be 3 and the failure lost.
    return std::isnan(a[0]) || std::isnan(a[1]) ? failure : result;
}

double setGlobal(NuvraPanel& panel, Arguments a)
{
    panel.setGlobalVariable(toInt(a[0]), toInt(a[1]));
    return toInt(a[1]);
}

// The getter is a template argument, so each instance has the plain signature the table needs. The
// first modulator with a matching index wins; -1 means there is none.
template <int (NuvraModulator::*getIndex)() const>
double valueByIndex(NuvraPanel& panel, Arguments a)
{
    const NuvraPanel::ScopedModulatorUse use(panel);
    for (const auto* modulator : panel.getModulators())
        if ((modulator->*getIndex)() == toInt(a[0]))
            return modulator->getModulatorValue();

    return -1.0;
}

// Decides what a NaN or infinite argument does: a function of integers is not called and fails as
// a whole, while one of reals receives the value as it is.
enum ArgumentKind
{
    reals,
    integers
};

struct Function
{
    const char* name;
    int numArguments;
    ArgumentKind kind;
    double (*evaluate)(NuvraPanel&, Arguments);
};

// The lambdas capture nothing, so they convert to plain function pointers. Comparisons with NaN
// are false, so a failed operand makes gte, gt, lte, lt and eq choose their fourth argument.
constexpr Function functions[] = {
    {"ceil", 1, reals, [](NuvraPanel&, Arguments a) { return std::ceil(a[0]); }},
    {"abs", 1, reals, [](NuvraPanel&, Arguments a) { return std::abs(a[0]); }},
    {"floor", 1, reals, [](NuvraPanel&, Arguments a) { return std::floor(a[0]); }},
    {"mod", 2, integers, [](NuvraPanel&, Arguments a) { return integerRemainder(toInt(a[0]), toInt(a[1])); }},
    {"fmod", 2, reals, [](NuvraPanel&, Arguments a) { return std::fmod(a[0], a[1]); }},
    {"pow", 2, reals, [](NuvraPanel&, Arguments a) { return std::pow(a[0], a[1]); }},
    {"gte", 4, reals, [](NuvraPanel&, Arguments a) { return a[0] >= a[1] ? a[2] : a[3]; }},
    {"gt", 4, reals, [](NuvraPanel&, Arguments a) { return a[0] > a[1] ? a[2] : a[3]; }},
    {"lte", 4, reals, [](NuvraPanel&, Arguments a) { return a[0] <= a[1] ? a[2] : a[3]; }},
    {"lt", 4, reals, [](NuvraPanel&, Arguments a) { return a[0] < a[1] ? a[2] : a[3]; }},
    {"eq", 4, reals, [](NuvraPanel&, Arguments a) { return a[0] == a[1] ? a[2] : a[3]; }},
    {"max", 2, reals, [](NuvraPanel&, Arguments a) { return unlessFailed(a, std::max(a[0], a[1])); }},
    {"min", 2, reals, [](NuvraPanel&, Arguments a) { return unlessFailed(a, std::min(a[0], a[1])); }},
    {"setBit", 3, integers, [](NuvraPanel&, Arguments a) { return withBitRange(a[0], toInt(a[1]), 1, a[2] != 0.0); }},
    {"isBitSet", 2, integers, [](NuvraPanel&, Arguments a) { return bitRange(a[0], toInt(a[1]), 1); }},
    {"clearBit", 2, integers, [](NuvraPanel&, Arguments a) { return withBitRange(a[0], toInt(a[1]), 1, 0); }},
    {"setBitRangeAsInt", 4, integers,
     [](NuvraPanel&, Arguments a)
     { return withBitRange(a[0], toInt(a[1]), toInt(a[2]), (Bits) truncateTo<juce::int64>(a[3])); }},
    {"getBitRangeAsInt", 3, integers,
     [](NuvraPanel&, Arguments a) { return bitRange(a[0], toInt(a[1]), toInt(a[2])); }},
    {"setGlobal", 2, integers, setGlobal},
    {"getModulatorByVstIndex", 1, integers, valueByIndex<&NuvraModulator::getVstIndex>},
    {"getModulatorByCustomIndex", 1, integers, valueByIndex<&NuvraModulator::getCustomIndex>}};
} // namespace

double NuvraPanel::evaluateExpressionFunction(const juce::String& name, const double* arguments, int numArguments)
{
    const auto function = std::find_if(std::begin(functions), std::end(functions),
                                       [&](const Function& candidate) { return name == candidate.name; });
    // An unknown name gives 1 without a word in the log, unlike a wrong number of arguments.
    if (function == std::end(functions))
        return 1.0;

    if (numArguments != function->numArguments)
    {
        logWarning("NUVRA::expr: " + name + " incorrent number of parameters " + juce::String(numArguments));
        return 1.0;
    }

    const auto isFinite = [](double number) { return std::isfinite(number); };
    // Comes after the count check, so the range covers exactly the arguments the function will
    // read.
    if (function->kind == integers && !std::all_of(arguments, arguments + numArguments, isFinite))
        return failure;

    return function->evaluate(*this, arguments);
}
