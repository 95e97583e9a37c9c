/*
 * Carries a modulator's value along its links: first to the target modulator, then to the panel
 * property. The owner's tree is read at each push to choose what is written: the target's value,
 * or a property of its tree, its component's tree or its MIDI tree. A value handed to another
 * modulator takes a hop count along, which that modulator's own push picks up, so a ring of links
 * comes to an end.
 */
#include "midi/NuvraModulatorLinks.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"

namespace
{
/** What modulatorLinkedToComponent chooses. */
enum LinkedObject
{
    linkedModulator,
    linkedComponent,
    linkedMidiMessage
};

// A ring of links whose expressions never agree would send MIDI for ever. No real chain is this long.
constexpr int maxHops = 100;

juce::ValueTree findLinkedTree(NuvraModulator& modulator, int object)
{
    if (object == linkedModulator)
        return modulator.getObjectTree();
    if (object == linkedComponent && modulator.getComponent() != nullptr)
        return modulator.getComponent()->getObjectTree();
    if (object == linkedMidiMessage && !modulator.isStatic())
        return modulator.getMainMidiMessage().getMidiTree();

    return {};
}

bool checkPropertyName(const juce::String& name, const char* linkKind)
{
    // An empty name fails as well, so a link without a property is logged and not followed.
    if (juce::Identifier::isValidIdentifier(name))
        return true;

    logWarning(juce::String(linkKind) + " is invalid, the referenced property \"" + name + "\" is invalid");
    return false;
}
} // namespace

NuvraModulatorLinks::NuvraModulatorLinks(NuvraModulator& modulator) : owner(modulator) {}

NuvraModulatorLinks::~NuvraModulatorLinks() = default;

void NuvraModulatorLinks::setTarget(NuvraModulator* modulator)
{
    target = modulator;
}

void NuvraModulatorLinks::push(int value)
{
    // Taken and cleared at once, so that a later change that came by no link starts again at 0.
    const int hops = std::exchange(receivedHops, 0);

    if (target != nullptr && !pushToModulator(*target, value, hops))
        return;

    if (linkedToPanel)
        pushToPanel(value);
}

bool NuvraModulatorLinks::pushToModulator(NuvraModulator& modulator, int value, int hops)
{
    const auto property = owner.getProperty(Ids::modulatorLinkedToModulatorProperty).toString();
    if (property == noneChoice || !checkPropertyName(property, "Modulator link"))
        return false;

    // Without the source flag a link to the value sends nothing, yet still returns true, and the
    // panel gets its turn.
    if (property != Ids::modulatorValue.toString())
        pushProperty(modulator, property, value);
    else if (owner.getProperty(Ids::modulatorLinkedToModulatorSource))
        pushValue(modulator, value, hops);

    return true;
}

void NuvraModulatorLinks::pushValue(NuvraModulator& modulator, int value, int hops)
{
    // Counts 0 to 99 pass, so a value travels at most 100 links.
    if (hops >= maxHops)
    {
        logWarning("Modulator link of [" + owner.getName() + "] stopped, the linked values keep changing each other");
        return;
    }

    const int linkedValue = owner.getProcessor().getValueForMidiMessage(value);
    // A ring whose values agree ends here. Leaving before the count is written keeps it from
    // sticking to a target that gets no update.
    if (linkedValue == modulator.getModulatorValue())
        return;

    // Must precede setValue, so that the target's push finds it.
    modulator.links.receivedHops = hops + 1;
    modulator.getProcessor().setValue({linkedValue, changedByLink});
}

void NuvraModulatorLinks::pushProperty(NuvraModulator& modulator, const juce::Identifier& property, int value)
{
    const int object = owner.getProperty(Ids::modulatorLinkedToComponent);
    auto tree = findLinkedTree(modulator, object);
    if (!tree.isValid())
        return;

    if (owner.getProperty(Ids::modulatorLinkedToModulatorSource))
    {
        // The target's own tree gets the plain value; component and MIDI trees get it after the
        // expression or value map.
        const int number = object == linkedModulator ? value : owner.getProcessor().getValueForMidiMessage(value);
        tree.setProperty(property, number, nullptr);
    }
    else if (auto* component = owner.getComponent())
    {
        tree.setProperty(property, component->getComponentText(), nullptr);
    }
}

void NuvraModulatorLinks::pushToPanel(int value)
{
    const auto property = owner.getProperty(Ids::modulatorLinkedToPanelProperty).toString();
    if (checkPropertyName(property, "Modulator link (to panel)"))
        owner.getOwnerPanel().setProperty(property, value, true);
}
