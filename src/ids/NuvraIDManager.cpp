/*
 * Looks up property definitions and their choices in two embedded XML documents, each parsed on
 * first use and kept in a mutable member. Lookups by name or position go through getIdsTree, so
 * whichever comes first pays for the parsing. The choice functions then turn a definition's
 * "defaults" text into display texts or stored values.
 */
#include "ids/NuvraIDManager.h"

#include "ids/NuvraIdentifiers.h"
#include "plugin/NuvraResources.h"

namespace
{
juce::ValueTree parseResource(const NuvraResources::Resource& resource)
{
    return juce::ValueTree::fromXml(juce::String::fromUTF8(resource.data, resource.size));
}

juce::StringArray splitOutsideQuotes(const juce::String& text, juce::StringRef separator)
{
    // A separator within quotes does not split, and the quotes stay in the result: "a,b",c gives
    // "a,b" and c.
    return juce::StringArray::fromTokens(text, separator, "\"'");
}

struct NameOrder
{
    static int compareElements(const juce::ValueTree& a, const juce::ValueTree& b)
    {
        return a[Ids::name].toString().compare(b[Ids::name].toString());
    }
};
} // namespace

juce::ValueTree NuvraIDManager::getIdsTree() const
{
    if (!ids.isValid())
        ids = parseResource(NuvraResources::NuvraIDs_xml);

    return ids;
}

juce::ValueTree NuvraIDManager::getConstantsTree() const
{
    return getIdsTree().getChildWithName("constants");
}

juce::ValueTree NuvraIDManager::getVendorsTree() const
{
    if (!vendors.isValid())
    {
        vendors = parseResource(NuvraResources::NuvraMIDIVendors_xml);

        NameOrder order;
        // The comparison is case-sensitive, and equal names may end up in either order.
        vendors.sort(order, nullptr, false);
    }

    return vendors;
}

juce::ValueTree NuvraIDManager::getDefinition(const juce::Identifier& propertyName) const
{
    // The constants have no name, and would be found by an empty one.
    if (propertyName.isNull())
        return {};

    return getIdsTree().getChildWithProperty(Ids::name, propertyName.toString());
}

int NuvraIDManager::getDefinitionIndex(const juce::Identifier& propertyName) const
{
    return getIdsTree().indexOf(getDefinition(propertyName));
}

juce::String NuvraIDManager::getDefinitionName(int index) const
{
    return getIdsTree().getChild(index)[Ids::name].toString();
}

juce::StringArray NuvraIDManager::getChoiceTexts(const juce::ValueTree& definition) const
{
    return getChoices(definition, ChoicePart::text);
}

juce::StringArray NuvraIDManager::getChoiceValues(const juce::ValueTree& definition) const
{
    return getChoices(definition, ChoicePart::value);
}

juce::StringArray NuvraIDManager::getChoices(const juce::ValueTree& definition, ChoicePart part) const
{
    auto list = definition["defaults"].toString();

    // An "@" and a name refer to a shared list; an unknown name gives no choices.
    if (list.startsWithChar('@'))
        list = getConstantsTree().getChildWithProperty(Ids::name, list.substring(1))[Ids::value].toString();

    auto items = splitOutsideQuotes(list, ",");

    // Off=0,On=1 gives the texts Off and On and the values 0 and 1. An item that does not split in
    // two serves as both, which keeps the two lists equally long.
    for (auto& item : items)
        if (const auto sides = splitOutsideQuotes(item, "="); sides.size() == 2)
            item = sides[part == ChoicePart::text ? 0 : 1];

    return items;
}
