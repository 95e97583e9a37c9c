#pragma once

#include "shared/Juce.h"

class NuvraPanel;

enum class NuvraPanelResourceType
{
    Image,
    Audio,
    Text,
    Xml,
    Font,
    Data
};

/** One file that a panel uses, as a copy in the panel's resource folder. */
class NuvraPanelResource
{
public:
    /** An empty name takes the source file's. */
    NuvraPanelResource(NuvraPanel& panel, const juce::File& resourceFile, const juce::File& sourceFile,
                       const juce::String& name);

    juce::String getName() const;
    NuvraPanelResourceType getType() const { return type; }
    const juce::File& getFile() const { return file; }

    /** What the panel file says of this resource. */
    juce::ValueTree& getTree() { return tree; }

    /** The same with the file's bytes; invalid when the file is gone. */
    juce::ValueTree exportTree() const;

    /** The default font when the file holds none. */
    juce::Font asFont() const;

    /** Source paths inside this folder are stored relative to it; juce::File() while the panel has no file. */
    static juce::File getSourceFolder(const NuvraPanel& panel);

private:
    const juce::File file;
    const NuvraPanelResourceType type;
    juce::ValueTree tree;
};
