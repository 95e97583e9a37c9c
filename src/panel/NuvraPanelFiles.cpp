/*
 * Opens and saves panels as property trees, in XML or binary form, each plain or compressed.
 * Opening picks the reader from the file extension and gives back an invalid tree when nothing
 * could be read. Saving first has the panel prepare itself, then builds the whole file in memory
 * and replaces the file on disk in one call. Both save methods answer with an empty string on
 * success and with an error text otherwise.
 */
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "shared/BinaryTree.h"
#include "shared/CompactTrees.h"
#include "shared/DecoderGuards.h"
#include "shared/Files.h"
#include "shared/NuvraDialogs.h"
#include "shared/ReadableXml.h"

namespace
{
// Null stands for a stream that did not open as well as for data that did not inflate, so the
// caller needs just one check.
std::unique_ptr<juce::XmlElement> parseCompressedXml(const juce::File& file)
{
    juce::FileInputStream input(file);
    if (!input.openedOk())
        logError("NuvraPanel::openXmlPanel can't create input stream for file: " + file.getFullPathName());
    else if (const auto plain = DecoderGuards::inflate(input))
        return parseWholeXml(juce::String::createStringFromData(plain->getData(), (int) plain->getSize()));
    else
        logWarning("A compressed panel that inflates to more than any panel holds is not read: " +
                   file.getFullPathName());
    return nullptr;
}

juce::String writeFile(const juce::String& operation, const juce::File& file, const juce::MemoryBlock& data)
{
    // Only an existing file is tested for write access; a new one goes straight to the
    // replacement, which reports its own failure.
    if (file.exists() && !file.hasWriteAccess())
    {
        NuvraDialogs::get().showAlert({"Can't save panel", "I can't write to the specified file"});
        return operation + " now write access to file: " + file.getFullPathName();
    }

    if (!replaceFileWithData(file, data))
        return operation + " replaceWithData() failed on destination file " + file.getFullPathName();
    return {};
}
} // namespace

juce::ValueTree NuvraPanel::openPanel(const juce::File& file)
{
    // Quiet but for the XML reader's own lines: the caller says once that nothing could be opened.
    auto tree = file.hasFileExtension("panel;panelz")     ? openXmlPanel(file)
                : file.hasFileExtension("bpanel;bpanelz") ? openBinPanel(file)
                                                          : juce::ValueTree();
    shareRepeatedTexts(tree);
    // The path is stored without an undo manager, so opening a panel leaves no undo step.
    // getPanelDirectory() later reads this property.
    if (tree.isValid())
        tree.setProperty(Ids::panelFilePath, file.getFullPathName(), nullptr);
    return tree;
}

juce::ValueTree NuvraPanel::openXmlPanel(const juce::File& file)
{
    if (!file.hasFileExtension("panel;panelz"))
        logError("NuvraPanel::openXmlPanel unknown file type");
    else if (const auto xml =
                 file.hasFileExtension("panelz") ? parseCompressedXml(file) : parseWholeXml(file.loadFileAsString()))
        return juce::ValueTree::fromXml(*xml);
    else
        logError("NuvraPanel::openXmlPanel can't parse file contents as XML");

    logError("NuvraPanel::openXmlPanel can't open panel");
    return {};
}

juce::ValueTree NuvraPanel::openBinPanel(const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.hasFileExtension("bpanel;bpanelz") || !file.loadFileAsData(data))
        return {};

    // The extension alone decides whether the data is taken as compressed, so a renamed file is
    // read the wrong way.
    return treeFromBinary(data, file.hasFileExtension("bpanelz"));
}

void NuvraPanel::writePanelXmlToStream(juce::OutputStream& output, NuvraPanel* panel, bool compressed)
{
    if (panel == nullptr)
        return;

    const auto xml = panel->panelTree.createXml();
    // Must run before toString(). It works on the XML copy, so the panel's own tree keeps those
    // names.
    removeUnreadableNames(*xml);
    const auto text = xml->toString();

    // writeString ends the text with the zero byte that the compressed form carries.
    if (compressed)
        juce::GZIPCompressorOutputStream(output, 9).writeString(text);
    else
        output << text;
}

bool NuvraPanel::hasPanelFileExtension(const juce::File& file)
{
    return file.hasFileExtension("bpanel;bpanelz;panel;panelz");
}

juce::String NuvraPanel::savePanelXml(const juce::File& file, NuvraPanel* panel, bool compressed)
{
    if (panel == nullptr)
        return "Invalid panel pointer";

    // Comes before the tree is turned into data, so that whatever it changes there also reaches
    // the file.
    panel->prepareSave(compressed ? PanelFileXMLCompressed : PanelFileXML, file);
    // The 256 bytes are a starting size; the stream grows as needed.
    juce::MemoryOutputStream data(256);
    writePanelXmlToStream(data, panel, compressed);
    return writeFile("savePanelXml", file, data.getMemoryBlock());
}

juce::String NuvraPanel::savePanelBin(const juce::File& file, NuvraPanel* panel, bool compressed)
{
    if (panel == nullptr)
        return "Invalid panel pointer";

    panel->prepareSave(compressed ? PanelFileBinaryCompressed : PanelFileBinary, file);
    return writeFile("savePanelBin", file, treeToBinary(panel->panelTree, compressed));
}
