#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraNative.h"
#include "shared/LuaUtilities.h"

#include <cmath>

namespace
{
void logText(const juce::String& text)
{
    logAt(NuvraLog::Lua, text);
}

void logEscapedText(const juce::String& text)
{
    logText(escapeControlCharacters(text, true));
}

/** The bytes of the text, all of them, as a standard string. */
std::string toLuaString(const juce::String& text)
{
    return text.toStdString();
}

juce::String toJuceString(const juce::String& text)
{
    return text;
}

juce::String nativeKeyMapping()
{
    juce::String listing;

    for (int code = 1; code < 1024; ++code)
    {
        const auto description = juce::KeyPress(code, juce::ModifierKeys(), 0).getTextDescription();

        if (description.isNotEmpty() && !description.startsWithChar('#'))
            listing << code << ": " << description << "\n";
    }

    return listing;
}

/** The platform-services object scripts get when they name the manager; nothing owns it, as with the global. */
NuvraNative* nativeObjectFor(NuvraManager& manager)
{
    return NuvraNative::create(manager).release();
}

/** Script values cannot be turned into an out-parameter: nil stands for it, and nothing is stored through it. */
double fractionalPart(double value, LuaNil)
{
    double integral = 0.0;
    return std::modf(value, &integral);
}

double mantissa(double value, LuaNil)
{
    int exponent = 0;
    return std::frexp(value, &exponent);
}

/** The framework's form overflows past the greatest power of two an int holds; 0 for no positive number, as there. */
int nextPowerOfTwo(int n)
{
    constexpr int greatest = 1 << 30;
    if (n > greatest)
        throw std::out_of_range("nextPowerOfTwo: " + std::to_string(n) +
                                " is above the greatest power of two an int "
                                "holds (" +
                                std::to_string(greatest) + ")");

    return n <= 0 ? 0 : juce::nextPowerOfTwo(n);
}

struct LGlobalFunctions
{
    static double floatPi() { return juce::MathConstants<float>::pi; }
    static double doublePi() { return juce::MathConstants<double>::pi; }
};

void registerNative(lua_State* state)
{
    using SendToWindow = juce::Result (NuvraNative::*)(const juce::KeyPress&, const juce::String&);
    using Send = juce::Result (NuvraNative::*)(const juce::KeyPress&);

    luabind::class_<NuvraNative> native("NuvraNative");
    native.scope[luabind::def("getNativeObject", nativeObjectFor)]
        .def("sendKeyPressEvent", static_cast<SendToWindow>(&NuvraNative::sendKeyPressEvent))
        .def("sendKeyPressEvent", static_cast<Send>(&NuvraNative::sendKeyPressEvent));

    luabind::class_<LGlobalFunctions> juceClass("juce");
    juceClass.def(luabind::constructor<>())
        .scope[luabind::def("float_Pi", &LGlobalFunctions::floatPi),
               luabind::def("double_Pi", &LGlobalFunctions::doublePi)];

    luabind::module(state)[native, juceClass];
}

void registerMathematics(lua_State* state)
{
    using luabind::def;

    // Lambdas pin one overload of each standard function and drop its noexcept.
    luabind::module(
        state)[def(
                   "int64ToDouble", +[](juce::int64 value) { return (double) value; }),
               def(
                   "int64ToInt", +[](juce::int64 value) { return (int) (juce::uint32)(juce::uint64) value; }),
               def(
                   "fmodf", +[](float a, float b) { return std::fmod(a, b); }),
               def(
                   "powf", +[](float a, float b) { return std::pow(a, b); }),
               def(
                   "fmod", +[](double a, double b) { return std::fmod(a, b); }),
               def(
                   "pow", +[](double a, double b) { return std::pow(a, b); }),
               def(
                   "atan2", +[](double a, double b) { return std::atan2(a, b); }),
               def(
                   "floorf", +[](float a) { return std::floor(a); }),
               def(
                   "fabsf", +[](float a) { return std::fabs(a); }),
               def(
                   "ceilf", +[](float a) { return std::ceil(a); }),
               def(
                   "sinf", +[](float a) { return std::sin(a); }),
               def(
                   "cosf", +[](float a) { return std::cos(a); }),
               def(
                   "floor", +[](double a) { return std::floor(a); }),
               def(
                   "fabs", +[](double a) { return std::fabs(a); }),
               def(
                   "ceil", +[](double a) { return std::ceil(a); }),
               def(
                   "sqrt", +[](double a) { return std::sqrt(a); }),
               def(
                   "log10", +[](double a) { return std::log10(a); }),
               def(
                   "log", +[](double a) { return std::log(a); }),
               def(
                   "exp", +[](double a) { return std::exp(a); }),
               def(
                   "tanh", +[](double a) { return std::tanh(a); }),
               def(
                   "sinh", +[](double a) { return std::sinh(a); }),
               def(
                   "cosh", +[](double a) { return std::cosh(a); }),
               def(
                   "atan", +[](double a) { return std::atan(a); }),
               def(
                   "asin", +[](double a) { return std::asin(a); }),
               def(
                   "acos", +[](double a) { return std::acos(a); }),
               def(
                   "tan", +[](double a) { return std::tan(a); }),
               def(
                   "sin", +[](double a) { return std::sin(a); }),
               def(
                   "cos", +[](double a) { return std::cos(a); }),
               def("modf", fractionalPart),
               def(
                   "ldexp", +[](double a, int exponent) { return std::ldexp(a, exponent); }),
               def("frexp", mantissa), def("nextPowerOfTwo", nextPowerOfTwo),
               def(
                   "isPowerOfTwo", +[](int n) { return n >= 0 && (n & (n - 1)) == 0; }),
               def(
                   "roundFloatToInt", +[](float value) { return juce::roundToInt(value); }),
               def(
                   "roundDoubleToInt", +[](double value) { return juce::roundToInt(value); }),
               def(
                   "roundToInt", +[](double value) { return juce::roundToInt(value); }),
               def(
                   "roundToIntAccurate", +[](double value) { return juce::roundToIntAccurate(value); }),
               def(
                   "isPositiveAndNotGreaterThan",
                   +[](double value, double upper) { return value >= 0 && value <= upper; }),
               def(
                   "isPositiveAndBelow", +[](double value, double upper) { return value >= 0 && value < upper; }),
               // The framework's jlimit asserts on lower > upper; a script's numbers must not stop a debug build.
               def(
                   "jlimit", +[](double lower, double upper, double value)
                             { return lower > value ? lower : (upper < value ? upper : value); }),
               def(
                   "jmin", +[](double a, double b) { return juce::jmin(a, b); }),
               def(
                   "jmin", +[](double a, double b, double c) { return juce::jmin(a, b, c); }),
               def(
                   "jmin", +[](double a, double b, double c, double d) { return juce::jmin(a, b, c, d); }),
               def(
                   "jmax", +[](double a, double b) { return juce::jmax(a, b); }),
               def(
                   "jmax", +[](double a, double b, double c) { return juce::jmax(a, b, c); }),
               def(
                   "jmax", +[](double a, double b, double c, double d) { return juce::jmax(a, b, c, d); })];
}
} // namespace

void registerGlobalFunctions(lua_State* state)
{
    registerMathematics(state);

    luabind::module(state)[luabind::def(
        "sleep", +[](int milliseconds) { juce::Thread::sleep(milliseconds); })];

    for (const auto* name : {"_debug", "_DBG", "print_d", "print_debug"})
        luabind::module(state)[luabind::def(name, logText)];

    luabind::module(state)[luabind::def("console", logEscapedText)];

    for (const auto* name : {"toLuaString", "L"})
        luabind::module(state)[luabind::def(name, toLuaString)];

    for (const auto* name : {"toJuceString", "J"})
        luabind::module(state)[luabind::def(name, toJuceString)];

    luabind::module(state)[luabind::def("getNativeKeyMapping", nativeKeyMapping)];
    registerNative(state);
}
