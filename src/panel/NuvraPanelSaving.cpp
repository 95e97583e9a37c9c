#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel/NuvraPanelWindowManager.h"
#include "plugin/NuvraCommands.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraNative.h"
#include "plugin/NuvraPaths.h"
#include "shared/Files.h"
#include "shared/NuvraDialogs.h"
#include "shared/Utilities.h"

namespace
{
/** A file that Save can write again without asking. */
bool isReusable(const juce::File& file)
{
    return file.existsAsFile() && file.hasWriteAccess() && NuvraPanel::hasPanelFileExtension(file);
}

/** The name comes from a panel file: it must not lead out of the folder, and "~" stands for a home folder. */
juce::File fileInFolder(const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    return folder.getChildFile(juce::File::createLegalFileName(name).trimCharactersAtStart("~") + "." + extension);
}

bool askToOverwrite(const juce::File& file)
{
    return NuvraDialogs::get().ask({"File already exists",
                                    "There's already a file called: " + file.getFullPathName() +
                                        "\n\nAre you sure you want to overwrite it?",
                                    {"Overwrite", "Cancel"}}) == 0;
}

void exportInstance(NuvraPanel& panel, bool restricted)
{
    const auto result = panel.getManager().getNative().exportWithDefaultPanel(&panel, restricted);

    if (result.failed())
        NuvraDialogs::get().showAlert(
            {"Panel export", "Failed to export panel as standalone instance.\n" + result.getErrorMessage()});
    else
        NuvraDialogs::get().showAlert(
            {"Panel export", "Wrote new panel instance", {"OK"}, juce::MessageBoxIconType::InfoIcon});
}
} // namespace

juce::File NuvraPanel::showSaveDialog(const juce::File& startFolder, bool asXml, bool compressed)
{
    const auto extension = juce::String(asXml ? "panel" : "bpanel") + (compressed ? "z" : "");
    const auto title = juce::String(asXml ? "Panel file XML" : "Panel file binary") + (compressed ? " compressed" : "");
    const auto folder = startFolder.isDirectory() ? startFolder : NuvraPaths::get().documentsFolder;

    const auto file = NuvraDialogs::get().chooseFile(
        {NuvraDialogs::FileRequest::saveFile, title,
         fileInFolder(folder, getPanelName() + "_" + getVersionString(true, true), extension), "*." + extension,
         manager.getProperty(Ids::nuvraNativeFileDialogs)});

    // The chooser has only warned about the name as it was typed.
    if (const auto target = file.withFileExtension(extension);
        file != juce::File() && (target == file || !target.exists() || askToOverwrite(target)))
        return target;

    notify("Save file dialog failed", NotifyFailure);
    return {};
}

/** Writes the form that the extension names. A failure is never silent. */
juce::String NuvraPanel::saveCopy(const juce::File& file)
{
    const bool compressed = file.hasFileExtension("panelz;bpanelz");
    // The writer shows its own box for a read-only file; one box is enough.
    const bool writerTellsTheUser = file.exists() && !file.hasWriteAccess();
    const auto error = file.hasFileExtension("panel;panelz") ? savePanelXml(file, this, compressed)
                                                             : savePanelBin(file, this, compressed);
    if (error.isNotEmpty())
    {
        notify("Panel save: [" + error + "]", NotifyFailure);
        if (!writerTellsTheUser)
            NuvraDialogs::get().showAlert({"Can't save panel", error});
    }
    return error;
}

/** Makes the file the panel's own, and the panel unchanged, when the write succeeds. */
juce::String NuvraPanel::saveTo(const juce::File& file)
{
    // The file is written clean.
    const bool wasDirty = isPanelDirty();
    setPanelDirty(false);

    if (const auto error = saveCopy(file); error.isNotEmpty())
    {
        setPanelDirty(wasDirty);
        return error;
    }

    setPanelFile(file);
    notify("Panel saved: [" + file.getFullPathName() + "]", NotifySuccess);
    undoManager->setSavedPoint();
    updatePanelWindowTitle();
    return {};
}

void NuvraPanel::setPanelFile(const juce::File& file)
{
    setProperty(Ids::panelFilePath, file.getFullPathName(), true);
    setProperty(Ids::panelLastSaveDir, file.getParentDirectory().getFullPathName(), true);
}

juce::String NuvraPanel::savePanel()
{
    auto file = fileFromPath(getProperty(Ids::panelFilePath));
    if (!isReusable(file))
    {
        // A folder named by the version, when the user keeps one; a chooser cannot start in a missing folder.
        const auto lastFolder = fileFromPath(manager.getProperty(Ids::panelLastSaveDir));
        const auto versionFolder = lastFolder.getChildFile(
            juce::File::createLegalFileName(getVersionString(true, true)).trimCharactersAtStart("~"));
        file = showSaveDialog(versionFolder.isDirectory() ? versionFolder : lastFolder, true, false);
    }

    if (file != juce::File())
        return saveTo(file);

    const juce::String error = "Selected file is invalid";
    notify("Panel save: [" + error + "]", NotifyFailure);
    return error;
}

void NuvraPanel::savePanelAs(int commandId)
{
    const auto folder = fileFromPath(getProperty(Ids::panelLastSaveDir));

    switch (commandId)
    {
    case NuvraCommands::exportXml:
        if (const auto file = showSaveDialog(folder, true, false); file != juce::File())
            saveTo(file);
        break;

    case NuvraCommands::exportCompressedXml:
        if (const auto file = showSaveDialog(folder, true, true); file != juce::File() && saveCopy(file).isEmpty())
            setPanelFile(file);
        break;

    case NuvraCommands::exportBinary:
    case NuvraCommands::exportCompressedBinary:
        if (const auto file = showSaveDialog(folder, false, commandId != NuvraCommands::exportBinary);
            file != juce::File())
            saveCopy(file);
        break;

    case NuvraCommands::exportWithResources:
        if (const auto error = exportPanel(this, folder, {}, nullptr, nullptr, false); error.isNotEmpty())
            NuvraDialogs::get().showAlert({"Panel Export", error});
        break;

    case NuvraCommands::exportInstance: exportInstance(*this, false); break;
    case NuvraCommands::exportRestrictedInstance: exportInstance(*this, true); break;
    case NuvraCommands::regenerateUid: setProperty(Ids::panelUID, generatePanelUID(), true); break;
    default: break;
    }
}

void NuvraPanel::saveVersioned()
{
    const auto current = fileFromPath(getProperty(Ids::panelFilePath));
    if (!isReusable(current))
    {
        savePanel();
        return;
    }

    setProperty(Ids::panelVersionMinor, (int) getProperty(Ids::panelVersionMinor) + 1, true);

    const auto name =
        getPanelName() + manager.getProperty(Ids::nuvraVersionSeparator).toString() + getVersionString(true, true);
    saveCopy(fileInFolder(current.getParentDirectory(), name,
                          manager.getProperty(Ids::nuvraVersionCompressed) ? "panelz" : "panel"));
}

bool NuvraPanel::askSaveChanges(bool ask)
{
    if (!windowManager->canCloseMethodEditor())
        return false;

    undoManager->dispatchPendingMessages();
    if (!ask || !hasUnsavedChanges())
        return true;

    enum Answer
    {
        save,
        discard
    };

    const int answer =
        NuvraDialogs::get().ask({"Save panel (" + getPanelName() + ")",
                                 "There are unsaved changes in this panel. Do you want to save them berfore closing ?",
                                 {"Save", "Discard", "Cancel"},
                                 juce::MessageBoxIconType::QuestionIcon});

    // A panel that could not be saved stays open.
    return answer == save ? savePanel().isEmpty() : answer == discard;
}
