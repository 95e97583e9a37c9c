#include "plugin/NuvraProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NuvraProcessor();
}
