/*
 * Turns the symbols of an expression into numbers read from a panel.
 */
#include "midi/NuvraEvaluationScopes.h"

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"

juce::Expression NuvraPanelEvaluationScope::getSymbolValue(const juce::String& symbol) const
{
    const NuvraPanel::ScopedModulatorUse use(owner);
    const auto* modulator = owner.getModulatorByName(symbol);
    return juce::Expression(modulator != nullptr ? modulator->getModulatorValue() : 0);
}

juce::Expression NuvraGlobalEvaluationScope::getSymbolValue(const juce::String& symbol) const
{
    // For "k1a" the part after the letter is read as 0x1a, which fetches variable 26. A letter
    // alone has no index and gives 0.
    const bool namesVariable = symbol.length() >= 2 && symbol[0] >= 'k' && symbol[0] <= 'n';
    return juce::Expression(namesVariable ? owner.getGlobalVariable(symbol.substring(1).getHexValue32()) : 0);
}
