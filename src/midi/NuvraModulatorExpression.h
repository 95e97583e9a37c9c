#pragma once

#include "shared/Juce.h"

/** A modulator's forward or reverse expression. Any thread may evaluate it, and no lock is held meanwhile. */
class NuvraModulatorExpression
{
public:
    /** The direction goes into the log texts. The neutral text stands for no expression, as the empty one does. */
    NuvraModulatorExpression(const char* direction, const char* neutralText);

    /** A text that does not parse is logged and switches the expression off. */
    void setText(const juce::String& text);

    /** Nothing while no expression is set. An error, or a result that is not a number, is logged and gives 0. */
    std::optional<int> evaluate(const juce::Expression::Scope& scope) const;

    /** Lets a caller skip gathering what only an evaluation reads. */
    bool isInUse() const { return inUse; }

private:
    struct Formula;

    bool parse(const juce::String& text);

    const char* const direction;
    const char* const neutralText;
    std::atomic<bool> inUse{false};
    std::shared_ptr<Formula> formula; // through std::atomic_load and std::atomic_store only

    JUCE_DECLARE_NON_COPYABLE(NuvraModulatorExpression)
};

/** Truncates toward zero; what the type cannot hold becomes its nearest limit, and NaN, which scripts can give,
    becomes 0. */
template <typename Integer>
Integer truncateTo(double number)
{
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(number))
        return 0;
    if (number >= (double) Limits::max())
        return Limits::max();

    return number <= (double) Limits::min() ? Limits::min() : (Integer) number;
}
