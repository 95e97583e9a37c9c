#pragma once

#include "shared/Juce.h"

#include <optional>
#include <vector>

/** The code that new methods start with, and the utility methods that every panel gets. */
class NuvraLuaMethodTemplates
{
public:
    struct Utility
    {
        juce::String name, uuid, code;
        bool alwaysUpdate = false;
    };

    /** A document that cannot be parsed gives no templates and no utilities. */
    explicit NuvraLuaMethodTemplates(const juce::String& xmlText);

    /** The templates compiled into the module, parsed once for all panels. */
    static const NuvraLuaMethodTemplates& getEmbedded();

    juce::StringArray getNames() const;

    /** The code of a method of that name for the property, when there is a template for it. */
    std::optional<juce::String> fill(const juce::String& methodName, const juce::String& propertyName) const;

    int getNumUtilities() const { return (int) utilities.size(); }
    Utility getUtility(int index) const;

private:
    struct Template
    {
        juce::String names, code;
    };

    std::vector<Template> templates;
    std::vector<Utility> utilities;
};
