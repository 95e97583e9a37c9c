#pragma once

#include "shared/Juce.h"

enum class NuvraPanelResourceType
{
    Image,
    Audio,
    Text,
    Xml,
    Font,
    Data
};

class NuvraPanelResource
{
public:
    juce::String getName() const;
    NuvraPanelResourceType getType() const;
    juce::Font asFont() const;
};
