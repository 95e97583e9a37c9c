#pragma once

#include "ids/NuvraIdentifiers.h"

class NuvraPanel;
class NuvraPanelResourceManager;

enum class NuvraPanelResourceType
{
    Image,
    Audio,
    Text,
    Xml,
    Font,
    Data
};

/** One file that a panel uses, as a copy in the panel's resource folder. It reads the copy only when asked to.
    Message thread only.
*/
class NuvraPanelResource : private juce::ValueTree::Listener
{
public:
    /** An empty name takes the source file's. The source counts as chosen by the user. */
    NuvraPanelResource(NuvraPanelResourceManager& owner, const juce::File& resourceFile, const juce::File& sourceFile,
                       const juce::String& name);
    ~NuvraPanelResource() override;

    /** Refreshes the hash, the load time and the size; a Data resource reads its bytes the first time. */
    void load();

    /** Copies the source over the resource file and loads it again. Always true. */
    bool reloadFromSource();

    /** juce::File() when the stored path is relative and climbs out of the panel's source folder. */
    juce::File getSourceFile() const;
    void setSourceFile(const juce::File& source);

    /** A source path read from a panel file. Such a source is copied only from the panel's own folders. */
    void setSourceFromPanelFile(const juce::String& storedPath);

    /** What the panel file says of this resource. */
    juce::ValueTree& getTree() { return tree; }

    /** The same with the file's bytes; invalid when the file is gone. */
    juce::ValueTree exportTree();

    juce::int64 getLoadedTime() const { return tree[Ids::resourceLoadedTime]; }
    void updateHash();
    void setTreeProperty(const juce::Identifier& name, const juce::var& value)
    {
        tree.setProperty(name, value, nullptr);
    }

    // The typed views.
    juce::Image asImage() const;
    juce::String asText() const;
    juce::Font asFont() const; // the default font when the file holds none
    std::unique_ptr<juce::XmlElement> asXml() const;

    /** The resource keeps the reader until the next call, or until the resource information replaces it. */
    juce::AudioFormatReader* asAudioFormat();
    juce::AudioFormatReader* getAudioReader() const { return audioReader.get(); } // the last one made
    const juce::MemoryBlock& asData();

    juce::String getName() const { return name; }
    juce::int64 getSize() const { return file.getSize(); }
    juce::int64 getHashCode() const { return tree[Ids::resourceHash]; }
    NuvraPanelResourceType getType() const { return type; }
    juce::String getTypeDescription() const { return getTypeDescription(type); }
    const juce::File& getFile() const { return file; }
    NuvraPanelResourceManager& getOwner() const { return owner; }

    static juce::String getTypeDescription(NuvraPanelResourceType type);
    static NuvraPanelResourceType detectType(const juce::File& file, juce::AudioFormatManager& audioFormats);

    /** Source paths inside this folder are stored relative to it; juce::File() while the panel has no file. */
    static juce::File getSourceFolder(const NuvraPanel& panel);

    /** A stored source path as a file: relative ones inside the source folder, never above it. */
    static juce::File resolveSourcePath(const NuvraPanel& panel, const juce::String& storedPath);

private:
    bool mayCopyFrom(const juce::File& source) const;

    juce::ValueTree tree{Ids::resource};
    juce::MemoryBlock data;
    juce::String name;
    const juce::File file;
    bool loaded = false;
    bool sourceChosenByUser = true;
    std::unique_ptr<juce::AudioFormatReader> audioReader;
    const NuvraPanelResourceType type;
    NuvraPanelResourceManager& owner;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraPanelResource)
    JUCE_DECLARE_NON_COPYABLE(NuvraPanelResource)
};
