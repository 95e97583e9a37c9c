#include "midi/NuvraModulatorExpression.h"

#include "plugin/NuvraLog.h"

namespace
{
/** JUCE's parser and evaluator go one level deeper for each of these, so a panel file could overflow the stack. */
constexpr const char* operators = "(+-*/.";
constexpr int maxOperators = 2000;
} // namespace

/** A juce::Expression counts its references without atomics, so it serves one evaluation at a time. Whoever finds it
    taken parses the text again and does not wait: its holder may be waiting for Lua.
*/
struct NuvraModulatorExpression::Formula
{
    Formula(const juce::String& source, juce::String& parseError) : text(source), parsed(source, parseError) {}

    double evaluate(const juce::Expression::Scope& scope, juce::String& error)
    {
        if (taken.exchange(true))
            return juce::Expression(text, error).evaluate(scope, error);

        const double result = parsed.evaluate(scope, error);
        taken = false;
        return result;
    }

    const juce::String text;
    const juce::Expression parsed;
    std::atomic<bool> taken{false};
};

NuvraModulatorExpression::NuvraModulatorExpression(const char* directionName, const char* textOfNone)
    : direction(directionName), neutralText(textOfNone)
{
}

void NuvraModulatorExpression::setText(const juce::String& text)
{
    inUse = text.isNotEmpty() && text != neutralText && parse(text);
}

bool NuvraModulatorExpression::parse(const juce::String& text)
{
    juce::String error;

    // The framework's parser copies parts of the text by bytes, sized by their decoded characters: a byte sequence
    // that decodes to other bytes (an overlong zero, a stray continuation byte) would make it write past its copy.
    if (juce::CharPointer_UTF8::getBytesRequiredFor(text.getCharPointer()) + 1 != text.getCharPointer().sizeInBytes())
        error = "The expression is not valid UTF-8 text";
    else if (text.retainCharacters(operators).length() > maxOperators)
        error = "More than " + juce::String(maxOperators) + " operators";
    else if (auto parsed = std::make_shared<Formula>(text, error); error.isEmpty())
        std::atomic_store(&formula, std::move(parsed));

    if (error.isNotEmpty())
        logError("NuvraModulatorProcessor::set" + juce::String(direction) + "Expression parse error: " + error);

    return error.isEmpty();
}

std::optional<int> NuvraModulatorExpression::evaluate(const juce::Expression::Scope& scope) const
{
    if (!inUse)
        return std::nullopt;

    juce::String error;
    const auto current = std::atomic_load(&formula);
    const double result = current->evaluate(scope, error);

    if (error.isEmpty() && !std::isfinite(result))
        error = "Division by zero, or no finite result: \"" + current->text + "\"";

    if (error.isEmpty())
        return truncateTo<int>(result);

    logError("NuvraModulatorProcessor::evaluate" + juce::String(direction) + " " + error);
    return 0;
}
