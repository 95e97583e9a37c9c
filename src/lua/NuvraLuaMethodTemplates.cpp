/*
 * Turns an XML document into a list of code templates and a list of utility methods, and answers
 * lookups from them. All parsing happens in the constructor; fill and getUtility only read
 * afterwards. An element's code comes from an embedded resource when it has a "resource"
 * attribute, otherwise from its own text.
 */
#include "lua/NuvraLuaMethodTemplates.h"

#include "plugin/NuvraResources.h"

namespace
{
juce::String loadResource(const juce::String& name)
{
    int size = 0;
    const auto* data = NuvraResources::getNamedResource(name.toRawUTF8(), size);
    return juce::String::fromUTF8(data, size);
}

juce::String readCode(const juce::XmlElement& element)
{
    return element.hasAttribute("resource") ? loadResource(element.getStringAttribute("resource"))
                                            : element.getAllSubText();
}

// Resource code is returned as it is. Inline code loses the whitespace around each line, so "
// return 1" becomes "return 1", and nested indentation goes too.
juce::String readTemplateCode(const juce::XmlElement& element)
{
    if (element.hasAttribute("resource"))
        return readCode(element);

    // A body is indented to suit the document, not the method.
    auto lines = juce::StringArray::fromTokens(readCode(element), "\n", "");
    lines.trim();
    return lines.joinIntoString("\n");
}

NuvraLuaMethodTemplates::Utility missingUtility(int index)
{
    return {"UNKNOWN", {}, "-- No code for utility index " + juce::String(index), false};
}

NuvraLuaMethodTemplates::Utility readUtility(const juce::XmlElement& element)
{
    return {element.getStringAttribute("name", "UNKNOWN"), element.getStringAttribute("uuid"), readCode(element),
            element.getBoolAttribute("alwaysUpdate")};
}
} // namespace

NuvraLuaMethodTemplates::NuvraLuaMethodTemplates(const juce::String& xmlText)
{
    const auto root = juce::parseXML(xmlText);

    if (root == nullptr)
        return;

    for (const auto* element : root->getChildWithTagNameIterator("luaMethod"))
        templates.push_back({element->getStringAttribute("name"), readTemplateCode(*element)});

    // An element with another tag still takes a place, so the utilities after it keep their
    // indices. The count is read before the push and is therefore the new entry's own index.
    if (const auto* list = root->getChildByName("utilityMethods"))
        for (const auto* element : list->getChildIterator())
            utilities.push_back(element->hasTagName("utility") ? readUtility(*element)
                                                               : missingUtility(getNumUtilities()));
}

const NuvraLuaMethodTemplates& NuvraLuaMethodTemplates::getEmbedded()
{
    // Built on the first call; the language makes that initialisation safe when several threads
    // arrive at once.
    static const NuvraLuaMethodTemplates embedded(loadResource("NuvraLuaMethodTemplates_xml"));
    return embedded;
}

juce::StringArray NuvraLuaMethodTemplates::getNames() const
{
    juce::StringArray names;
    // One item per template: an entry that serves several properties gives its whole
    // comma-separated list as one string.
    for (const auto& entry : templates)
        names.add(entry.names);

    return names;
}

std::optional<juce::String> NuvraLuaMethodTemplates::fill(const juce::String& methodName,
                                                          const juce::String& propertyName) const
{
    // The first template that lists the property wins. Names are compared exactly and without
    // trimming: "a,b" serves "b", while "a, b" holds " b" and does not. Every placeholder in the
    // code becomes the method's name.
    for (const auto& entry : templates)
        if (juce::StringArray::fromTokens(entry.names, ",", "\"'").contains(propertyName))
            return entry.code.replace("__method_name", methodName).trim();

    return std::nullopt;
}

NuvraLuaMethodTemplates::Utility NuvraLuaMethodTemplates::getUtility(int index) const
{
    // Negative indices are caught here as well, so -1 gives the placeholder utility and does not
    // reach the vector.
    return juce::isPositiveAndBelow(index, getNumUtilities()) ? utilities[(size_t) index] : missingUtility(index);
}
