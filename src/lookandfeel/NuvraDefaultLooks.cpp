#include "lookandfeel/NuvraDefaultLooks.h"

namespace
{
juce::Array<juce::LookAndFeel*>& offered()
{
    static juce::Array<juce::LookAndFeel*> looks;
    return looks;
}
} // namespace

namespace NuvraDefaultLooks
{
void offer(juce::LookAndFeel* look)
{
    if (look == nullptr)
        return;

    offered().removeFirstMatchingValue(look);
    offered().add(look);
    juce::LookAndFeel::setDefaultLookAndFeel(look);
}

void withdraw(juce::LookAndFeel* look)
{
    if (look == nullptr || !offered().contains(look))
        return;

    offered().removeFirstMatchingValue(look);
    juce::LookAndFeel::setDefaultLookAndFeel(offered().getLast());
}
} // namespace NuvraDefaultLooks
