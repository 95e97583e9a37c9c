#include "shared/ModulatorText.h"

#include "components/NuvraComponent.h"
#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraModulator.h"

namespace
{
juce::String messageText(const NuvraMidiMessage& message)
{
    const NuvraMidiMessage::ScopedLock lock(message);
    return message.toString();
}
} // namespace

juce::String formatModulatorText(NuvraModulator* modulator, const juce::String& format)
{
    if (modulator == nullptr)
        return {};

    // A text is made only when the format asks for it: this runs on every change of a value.
    auto text = format;
    const auto expand = [&text](const char* token, const auto& makeText)
    {
        // Most formats have one token or none: once it is expanded, looking for '%' settles the rest.
        if (text.containsChar('%') && text.contains(token))
            text = text.replace(token, juce::String(makeText()));
    };

    expand("%n", [&] { return modulator->getName(); });

    if (auto* component = modulator->getComponent())
    {
        expand("%N", [&] { return component->getProperty(Ids::componentVisibleName).toString(); });
        expand("%s", [&] { return component->getComponentText(); });
    }

    expand("%v", [&] { return modulator->getModulatorValue(); });
    expand("%h", [&] { return juce::String::toHexString(modulator->getModulatorValue()); });
    expand("%x", [&] { return messageText(modulator->getMainMidiMessage()); });
    expand("%g", [&] { return modulator->getProperty(Ids::modulatorCustomNameGroup).toString(); });
    return text;
}
