/*
 * Makes the processor for JUCE's plugin wrapper and announces it before returning it.
 */
#include "plugin/NuvraPluginFactory.h"
#include "plugin/NuvraProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new NuvraProcessor();
    nuvraProcessorCreated(*processor);
    return processor;
}
