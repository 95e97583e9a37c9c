/*
 * Turns an open panel into its exported form: a cleaned copy of the document plus a list of
 * resources, an optional licence and a picture. exportPanel prepares the panel, gathers the list,
 * copies the tree, and then writes both into one file or fills two separate memory blocks. The
 * licence is asked for separately, by askForExportLicense, whose answer has the form that
 * exportPanel accepts.
 */
#include "dialogs/NuvraLicenseDialog.h"
#include "lua/NuvraLuaMethodFiles.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "plugin/NuvraInstance.h"
#include "shared/BinaryTree.h"
#include "shared/Files.h"
#include "shared/Utilities.h"

namespace
{
juce::ValueTree pictureOf(juce::Component* canvas)
{
    // Starts fully transparent, and stays so without a canvas. Larger canvases shrink and smaller
    // ones keep their size: 800 by 600 becomes 400 by 300 with 50 empty rows above and below,
    // while 200 by 100 is just centred.
    juce::Image picture(juce::Image::ARGB, 400, 400, true);
    if (canvas != nullptr)
        juce::Graphics(picture).drawImage(
            canvas->createComponentSnapshot(canvas->getLocalBounds()), picture.getBounds().toFloat(),
            juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(picture, png);
    // The size counts the PNG bytes before encoding. The text is JUCE's own Base64 form, to be
    // read back with MemoryBlock::fromBase64Encoding.
    return {
        Ids::resourcePanelSnapshot,
        {{Ids::resourceSize, (int) png.getDataSize()}, {Ids::resourceData, png.getMemoryBlock().toBase64Encoding()}}};
}

juce::ValueTree gatherResources(NuvraPanel& panel, const std::optional<juce::String>& license)
{
    juce::ValueTree list(Ids::resourceExportList);

    const auto& resources = panel.getResourceManager();
    // Resources that give no valid tree are skipped.
    for (int i = 0; i < resources.getNumResources(); ++i)
        if (const auto entry = resources.getResource(i)->exportTree(); entry.isValid())
            list.appendChild(entry, nullptr);

    // Only a missing licence is left out; an empty text is still added as an entry.
    if (resources.getNumResources() > 0 && license.has_value())
        list.appendChild({Ids::resourceLicense, {{Ids::resourceData, *license}}}, nullptr);

    // Added even when there are no resources, so the list is never empty. Asking for the canvas
    // may create the editor.
    list.appendChild(pictureOf(panel.getCanvas()), nullptr);
    return list;
}

/** A host knows an exported instance by the class IDs that these codes give it, so every export of the panel carries
    the same ones; a panel without them is given them once. */
void giveInstanceCodes(NuvraPanel& panel)
{
    // Called for its side effect of creating a missing code; the result isn't needed.
    panel.getPanelInstanceUID();
    if (panel.getProperty(Ids::panelInstanceManufacturerID).toString().length() < 4)
        panel.setProperty(Ids::panelInstanceManufacturerID, generateRandomCode(), true);
}
} // namespace

juce::ValueTree NuvraPanel::getExportTree() const
{
    // A deep copy, so the edits below reach neither the open panel nor its undo history.
    auto exported = panelTree.createCopy();

    // What belongs to this machine and this session stays behind.
    for (const auto& device : {Ids::panelMidiOutputDevice, Ids::panelMidiInputDevice, Ids::panelMidiControllerDevice})
        exported.removeProperty(device, nullptr);
    exported.removeChild(exported.getChildWithName(Ids::panelCustomData), nullptr);

    // The menu bar shows unless the panel asks to hide it on export; a property that was never set
    // reads as false and leaves it visible.
    if (auto editorTree = exported.getChildWithName(Ids::uiPanelEditor); editorTree.isValid())
        editorTree.setProperty(Ids::uiPanelMenuBarVisible, !editorTree[Ids::uiPanelMenuBarHideOnExport], nullptr);

    // Works on the copy's methods, so those of the open panel stay as they are.
    NuvraLuaMethodFiles(getPanelLuaDirectory())
        .restoreLuaMethodsFromFiles(exported.getChildWithName(Ids::luaManager).getChildWithName(Ids::luaManagerMethods),
                                    true);
    return exported;
}

void NuvraPanel::askForExportLicense(std::function<void(const std::optional<juce::String>&)> onAnswer)
{
    // A panel without resources is never asked.
    if (resourceManager->getNumResources() == 0)
        return onAnswer(std::nullopt);

    // The lambda holds the panel weakly: if the panel is deleted before the user answers, onAnswer
    // is not called.
    const juce::WeakReference<NuvraPanel> self(this);
    NuvraLicenseDialog::askForLicense(
        [self, onAnswer](const std::optional<juce::String>& license)
        {
            if (self != nullptr)
                onAnswer(license);
        });
}

juce::String NuvraPanel::exportPanel(NuvraPanel* panel, const juce::File& destination, juce::MemoryBlock* panelData,
                                     juce::MemoryBlock* resourcesData, bool restricted,
                                     const std::optional<juce::String>& license)
{
    constexpr auto writeError = "Can't export panel, I can't write to the specified file";

    if (panel == nullptr)
        return "Undefined panel passeed to exporter";

    const auto& file = destination;
    // Checked for the memory blocks too, as prepareSave below gets the file in both cases.
    if (file == juce::File())
        return "Destination file does not exist or is invalid";

    panel->prepareSave(PanelFileExport, file);
    // Must come before the tree is copied, or the codes would be missing from the exported data.
    if (panelData != nullptr)
        giveInstanceCodes(*panel);
    // Gathered before the copy: taking the picture may add the editor's subtree, which the copy
    // should contain.
    const auto resources = gatherResources(*panel, license);

    auto exported = panel->getExportTree();
    if (restricted)
    {
        // Set on the copy only, so the author's panel remains unrestricted and in its edit mode.
        exported.setProperty(Ids::restricted, (int) InstanceSingleRestriced, nullptr);
        exported.getChildWithName(Ids::uiPanelEditor).setProperty(Ids::uiPanelEditMode, false, nullptr);
    }

    if (panelData == nullptr)
    {
        exported.appendChild(resources, nullptr);
        return file.hasWriteAccess() && replaceFileWithData(file, treeToBinary(exported, true)) ? "" : writeError;
    }

    // Without the second block neither is filled, though the panel has been prepared and given its
    // codes by then.
    if (resourcesData == nullptr)
        return writeError;

    *panelData = treeToBinary(exported, true);
    *resourcesData = treeToBinary(resources, true);
    // An empty text means success, as in the file branch.
    return {};
}
