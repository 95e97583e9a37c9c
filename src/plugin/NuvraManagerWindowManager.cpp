#include "plugin/NuvraManagerWindowManager.h"

#include "dialogs/NuvraMIDICalculator.h"
#include "dialogs/NuvraMIDIMon.h"
#include "plugin/NuvraLogViewer.h"

juce::String NuvraManagerWindowManager::getWindowName(int kind) const
{
    switch (kind)
    {
    case Repository: return "Repository";
    case MidiMonWindow: return "MidiMonWindow";
    case LogViewer: return "LogViewer";
    case MIDICalculator: return "MIDICalculator";
    default: return "Unknown";
    }
}

std::unique_ptr<NuvraChildWindowContent> NuvraManagerWindowManager::createContent(int kind)
{
    switch (kind)
    {
    case MidiMonWindow: return std::make_unique<NuvraMIDIMon>(getManager());
    case LogViewer: return std::make_unique<NuvraLogViewer>(getManager());
    case MIDICalculator: return std::make_unique<NuvraMIDICalculator>(getManager());
    default: return nullptr;
    }
}
