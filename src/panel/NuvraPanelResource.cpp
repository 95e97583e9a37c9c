#include "panel/NuvraPanelResource.h"

#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
constexpr const char* typeNames[] = {"Image", "Audio", "Text", "Xml", "Font", "Data"};

NuvraPanelResourceType detectType(const juce::File& file, juce::AudioFormatManager& audioFormats)
{
    if (juce::ImageFileFormat::loadFrom(file).isValid())
        return NuvraPanelResourceType::Image;
    if (std::unique_ptr<juce::AudioFormatReader>(audioFormats.createReaderFor(file)) != nullptr)
        return NuvraPanelResourceType::Audio;
    if (file.hasFileExtension("ttf;otf"))
        return NuvraPanelResourceType::Font;
    if (juce::parseXML(file) != nullptr)
        return NuvraPanelResourceType::Xml;
    return file.hasFileExtension("txt") ? NuvraPanelResourceType::Text : NuvraPanelResourceType::Data;
}

/** JUCE crashes on bytes that FreeType rejects. */
bool isFontData(const juce::MemoryBlock& data)
{
    FT_Library library;
    if (data.isEmpty() || FT_Init_FreeType(&library) != 0)
        return false;

    FT_Face face;
    const bool opened = FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data.getData()),
                                           (FT_Long) data.getSize(), 0, &face) == 0;
    FT_Done_FreeType(library);
    return opened;
}
} // namespace

NuvraPanelResource::NuvraPanelResource(NuvraPanel& panel, const juce::File& resourceFile, const juce::File& sourceFile,
                                       const juce::String& name)
    : file(resourceFile), type(detectType(resourceFile, panel.getManager().getAudioFormatManager()))
{
    const auto sourceFolder = getSourceFolder(panel);
    const auto hash = (juce::uint64) file.hashCode64() + (juce::uint64) file.getLastModificationTime().toMilliseconds();

    tree = {
        Ids::resource,
        {{Ids::resourceHash, (juce::int64) hash},
         {Ids::resourceLoadedTime, juce::Time::currentTimeMillis()},
         {Ids::resourceSize, file.getSize()},
         {Ids::resourceFile, file.getFileName()},
         {Ids::resourceSourceFile, sourceFile.isAChildOf(sourceFolder) ? sourceFile.getRelativePathFrom(sourceFolder)
                                                                       : sourceFile.getFullPathName()},
         {Ids::resourceName, name.isNotEmpty() ? name : sourceFile.getFileNameWithoutExtension()},
         {Ids::resourceType, typeNames[(int) type]}}};
}

juce::File NuvraPanelResource::getSourceFolder(const NuvraPanel& panel)
{
    const auto panelFolder = panel.getPanelDirectory();
    return panelFolder != juce::File() ? panelFolder.getChildFile("resources") : juce::File();
}

juce::String NuvraPanelResource::getName() const
{
    return tree[Ids::resourceName];
}

juce::ValueTree NuvraPanelResource::exportTree() const
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data))
        return {};

    return tree.createCopy().setProperty(Ids::resourceData, data.toBase64Encoding(), nullptr);
}

juce::Font NuvraPanelResource::asFont() const
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data) || !isFontData(data))
        return {};

    return juce::Font(juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize()));
}
