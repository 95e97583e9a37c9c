#pragma once

#include "shared/Juce.h"

class NuvraPanel;

/** "panel.cutoff" in an expression: the value of the modulator of that name, else 0. */
class NuvraPanelEvaluationScope final : public juce::Expression::Scope
{
public:
    explicit NuvraPanelEvaluationScope(NuvraPanel& panel) : owner(panel) {}

    juce::String getScopeUID() const override { return "panel"; }
    juce::Expression getSymbolValue(const juce::String& symbol) const override;

private:
    NuvraPanel& owner;
};

/** "global.k1a" in an expression: the global variable with that hexadecimal index, else 0. The letters k, l, m and n
    mean the same.
*/
class NuvraGlobalEvaluationScope final : public juce::Expression::Scope
{
public:
    explicit NuvraGlobalEvaluationScope(NuvraPanel& panel) : owner(panel) {}

    juce::String getScopeUID() const override { return "global"; }
    juce::Expression getSymbolValue(const juce::String& symbol) const override;

private:
    NuvraPanel& owner;
};
