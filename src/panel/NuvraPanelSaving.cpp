/*
 * Saves and exports a panel, and asks about unsaved changes before it closes. Dialogs run
 * asynchronously: startFileDialog admits one request at a time, showSaveDialog turns the user's
 * choice into a file with the right extension, and the callback writes it. saveCopy only writes
 * and reports, while saveTo also makes the file the panel's own and marks the panel unchanged.
 * Because the panel can be deleted while a dialog is open, the file dialog and closing callbacks
 * hold a weak reference and stop when it is null. An empty file stands for a cancelled or refused
 * choice.
 */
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
    // A file that was moved, write-protected or given another extension fails this test, and
    // saving then goes through the chooser.
    return file.existsAsFile() && file.hasWriteAccess() && NuvraPanel::hasPanelFileExtension(file);
}

/** The name comes from a panel file: it must not lead out of the folder, and "~" stands for a home folder. */
juce::File fileInFolder(const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    // Cleaning comes before trimming, because it can bring a tilde to the front: "/~Lead" becomes
    // "~Lead", then "Lead", and with its extension "Lead.panel".
    return folder.getChildFile(juce::File::createLegalFileName(name).trimCharactersAtStart("~") + "." + extension);
}

void askToOverwrite(const juce::File& file, std::function<void(bool)> onAnswer)
{
    // Button 0 is "Overwrite"; any other answer counts as a refusal.
    NuvraDialogs::get().askAsync(
        {"File already exists",
         "There's already a file called: " + file.getFullPathName() + "\n\nAre you sure you want to overwrite it?",
         {"Overwrite", "Cancel"}},
        [onAnswer](int button) { onAnswer(button == 0); });
}

void exportInstance(NuvraPanel& panel, bool restricted)
{
    // The callback captures nothing, so it can report the result even when the panel has gone in
    // the meantime.
    panel.getManager().getNative().exportWithDefaultPanel(
        &panel, restricted,
        [](juce::Result result)
        {
            if (result.failed())
                NuvraDialogs::get().showAlert(
                    {"Panel export", "Failed to export panel as standalone instance.\n" + result.getErrorMessage()});
            else
                NuvraDialogs::get().showAlert(
                    {"Panel export", "Wrote new panel instance", {"OK"}, juce::MessageBoxIconType::InfoIcon});
        });
}
} // namespace

void NuvraPanel::showSaveDialog(const juce::File& startFolder, bool asXml, bool compressed,
                                std::function<void(const juce::File&)> onChosen)
{
    // The four combinations give "panel", "panelz", "bpanel" and "bpanelz". saveCopy later reads
    // the format from this extension alone, so the two have to agree.
    const auto extension = juce::String(asXml ? "panel" : "bpanel") + (compressed ? "z" : "");
    const auto title = juce::String(asXml ? "Panel file XML" : "Panel file binary") + (compressed ? " compressed" : "");
    const auto folder = startFolder.isDirectory() ? startFolder : NuvraPaths::get().documentsFolder;

    const juce::WeakReference<NuvraPanel> self(this);
    // Unless the panel is gone, onChosen is called once on each path, with an empty file on
    // failure. startFileDialog relies on that to release its lock.
    const auto failed = [self, onChosen]
    {
        if (self == nullptr)
            return;
        self->notify("Save file dialog failed", NotifyFailure);
        onChosen({});
    };

    NuvraDialogs::get().chooseFileAsync(
        {NuvraDialogs::FileRequest::saveFile, title,
         fileInFolder(folder, getPanelName() + "_" + getVersionString(true, true), extension), "*." + extension,
         manager.getProperty(Ids::nuvraNativeFileDialogs)},
        [self, extension, onChosen, failed](const juce::File& file)
        {
            if (self == nullptr)
                return;
            if (file == juce::File())
                return failed();

            // The chooser has only warned about the name as it was typed.
            const auto target = file.withFileExtension(extension);
            // If the user picks "Lead.txt", the target becomes "Lead.panel", and an existing file
            // of that name needs its own question. A name that already had the right extension is
            // not asked about twice.
            if (target == file || !target.exists())
                return onChosen(target);

            askToOverwrite(target,
                           [self, target, onChosen, failed](bool overwrite)
                           {
                               // When the panel is gone, failed() is taken as well, and returns
                               // without calling anyone.
                               if (self != nullptr && overwrite)
                                   onChosen(target);
                               else
                                   failed();
                           });
        });
}

/** Writes the form that the extension names. A failure is never silent. */
juce::String NuvraPanel::saveCopy(const juce::File& file)
{
    // The lists are separated by semicolons and matched without regard to case.
    const bool compressed = file.hasFileExtension("panelz;bpanelz");
    // The writer shows its own box for a read-only file; one box is enough.
    const bool writerTellsTheUser = file.exists() && !file.hasWriteAccess();
    // An extension other than "panel" or "panelz" is written as binary. Whether the writer shows
    // its own box was settled above, before the write could change the file's state.
    const auto error = file.hasFileExtension("panel;panelz") ? savePanelXml(file, this, compressed)
                                                             : savePanelBin(file, this, compressed);
    if (error.isNotEmpty())
    {
        // The writer's own text, which names its operation, goes to the log; the user is told in plain words.
        notify("Panel save: [" + error + "]", NotifyFailure);
        if (!writerTellsTheUser)
            NuvraDialogs::get().showAlert(
                {"Can't save panel", "I can't write to the specified file\n" + file.getFullPathName()});
    }
    return error;
}

/** Makes the file the panel's own, and the panel unchanged, when the write succeeds. */
juce::String NuvraPanel::saveTo(const juce::File& file)
{
    // The file is written clean.
    const bool wasDirty = isPanelDirty();
    // The flag has to be cleared before the write, not after, and the old value is kept for the
    // case that the write fails.
    setPanelDirty(false);

    if (const auto error = saveCopy(file); error.isNotEmpty())
    {
        // The earlier state comes back, not simply "dirty": a panel that had no changes still has
        // none after a failed write.
        setPanelDirty(wasDirty);
        return error;
    }

    // From here on the write has succeeded. A failed save leaves the panel's path and the undo
    // manager's saved point untouched.
    setPanelFile(file);
    notify("Panel saved: [" + file.getFullPathName() + "]", NotifySuccess);
    undoManager->setSavedPoint();
    updatePanelWindowTitle();
    return {};
}

void NuvraPanel::setPanelFile(const juce::File& file)
{
    setProperty(Ids::panelFilePath, file.getFullPathName(), true);
    // The folder is kept beside the path so that savePanelAs can start its chooser there.
    setProperty(Ids::panelLastSaveDir, file.getParentDirectory().getFullPathName(), true);
}

void NuvraPanel::savePanel(std::function<void(const juce::String&)> onSaved)
{
    // Callers may pass no callback, as saveVersioned does, so it is checked for null before the
    // call.
    const auto finished = [onSaved](const juce::String& error) { juce::NullCheckedInvocation::invoke(onSaved, error); };

    auto file = fileFromPath(getProperty(Ids::panelFilePath));
    // On this path onSaved runs before savePanel returns; with a chooser it runs later, so callers
    // must cope with both.
    if (isReusable(file))
        return finished(saveTo(file));

    // A folder named by the version, when the user keeps one; a chooser cannot start in a missing folder.
    const auto lastFolder = fileFromPath(manager.getProperty(Ids::panelLastSaveDir));
    // With a version string of "1.4" this is the folder "1.4" inside the last one. It is only
    // looked for, not created.
    const auto versionFolder = lastFolder.getChildFile(
        juce::File::createLegalFileName(getVersionString(true, true)).trimCharactersAtStart("~"));

    // The raw this is usable in the callback because startFileDialog checks its weak reference
    // just before calling it.
    startFileDialog(versionFolder.isDirectory() ? versionFolder : lastFolder, true, false,
                    [this, finished](const juce::File& chosen)
                    {
                        if (chosen != juce::File())
                            return finished(saveTo(chosen));

                        // Cancelling counts as an error, so that askSaveChanges does not close a
                        // panel whose save was called off.
                        const juce::String error = "Selected file is invalid";
                        notify("Panel save: [" + error + "]", NotifyFailure);
                        finished(error);
                    });
}

void NuvraPanel::startFileDialog(const juce::File& startFolder, bool asXml, bool compressed,
                                 std::function<void(const juce::File&)> onChosen)
{
    // One at a time: a second save, started by a script or the host while the first waits for the user, is dropped.
    if (fileDialogOpen)
        return;

    // The flag stays set through the overwrite question too, since that belongs to the same
    // request.
    fileDialogOpen = true;
    const juce::WeakReference<NuvraPanel> self(this);
    showSaveDialog(startFolder, asXml, compressed,
                   [self, onChosen](const juce::File& chosen)
                   {
                       if (self == nullptr)
                           return;
                       // Released before the callback runs, so that the callback may itself open
                       // another file dialog.
                       self->fileDialogOpen = false;
                       onChosen(chosen);
                   });
}

void NuvraPanel::savePanelAs(int commandId)
{
    const auto folder = fileFromPath(getProperty(Ids::panelLastSaveDir));

    switch (commandId)
    {
    // Plain XML goes through saveTo: the chosen file becomes the panel's own and the panel counts
    // as saved.
    case NuvraCommands::exportXml:
        startFileDialog(folder, true, false,
                        [this](const juce::File& file)
                        {
                            if (file != juce::File())
                                saveTo(file);
                        });
        break;

    // The file becomes the panel's own once written, but the dirty flag and the undo manager's
    // saved point stay as they were.
    case NuvraCommands::exportCompressedXml:
        startFileDialog(folder, true, true,
                        [this](const juce::File& file)
                        {
                            if (file != juce::File() && saveCopy(file).isEmpty())
                                setPanelFile(file);
                        });
        break;

    // Binary files are copies: the panel keeps its own path and its unsaved state. Both commands
    // share this case, and the command decides the compression.
    case NuvraCommands::exportBinary:
    case NuvraCommands::exportCompressedBinary:
        startFileDialog(folder, false, commandId != NuvraCommands::exportBinary,
                        [this](const juce::File& file)
                        {
                            if (file != juce::File())
                                saveCopy(file);
                        });
        break;

    // The file is chosen first and the licence asked for afterwards, so a cancelled chooser ends
    // the export without a second question.
    case NuvraCommands::exportWithResources:
        startFileDialog(folder, false, true,
                        [this](const juce::File& file)
                        {
                            if (file == juce::File())
                                return;
                            askForExportLicense(
                                [this, file](const std::optional<juce::String>& license)
                                {
                                    if (const auto error = exportPanel(this, file, nullptr, nullptr, false, license);
                                        error.isNotEmpty())
                                        NuvraDialogs::get().showAlert({"Panel Export", error});
                                });
                        });
        break;

    case NuvraCommands::exportInstance: exportInstance(*this, false); break;
    case NuvraCommands::exportRestrictedInstance: exportInstance(*this, true); break;
    // The resource manager finds its folder by this UID, so setResourceDirectory leads to another
    // folder the next time it runs.
    case NuvraCommands::regenerateUid: setProperty(Ids::panelUID, generatePanelUID(), true); break;
    default: break;
    }
}

void NuvraPanel::saveVersioned()
{
    const auto current = fileFromPath(getProperty(Ids::panelFilePath));
    // Without a file to stand beside, this is an ordinary save and the version number is not
    // raised.
    if (!isReusable(current))
    {
        savePanel();
        return;
    }

    // Raised before the name is built and the file written, so that both see the new number: 4
    // becomes 5.
    setProperty(Ids::panelVersionMinor, (int) getProperty(Ids::panelVersionMinor) + 1, true);

    const auto name =
        getPanelName() + manager.getProperty(Ids::nuvraVersionSeparator).toString() + getVersionString(true, true);
    // Written as a copy beside the current file, so the panel's own path does not move to the new
    // version.
    saveCopy(fileInFolder(current.getParentDirectory(), name,
                          manager.getProperty(Ids::nuvraVersionCompressed) ? "panelz" : "panel"));
}

void NuvraPanel::askSaveChanges(bool ask, std::function<void(bool mayClose)> onAnswer)
{
    const juce::WeakReference<NuvraPanel> self(this);

    // The method editor is asked first, and its refusal ends the closing with false before the
    // panel's own changes are looked at.
    windowManager->canCloseMethodEditor(
        [self, ask, onAnswer](bool mayCloseEditor)
        {
            if (self == nullptr)
                return;
            if (!mayCloseEditor)
                return onAnswer(false);

            // Change messages may still be queued; they are delivered now so that
            // hasUnsavedChanges takes the latest edits into account.
            self->undoManager->dispatchPendingMessages();
            if (!ask || !self->hasUnsavedChanges())
                return onAnswer(true);

            // The values follow the order of the buttons below: "Save" is 0, "Discard" is 1.
            // "Cancel" matches neither and keeps the panel open.
            enum Answer
            {
                save,
                discard
            };

            NuvraDialogs::get().askAsync(
                {"Save panel (" + self->getPanelName() + ")",
                 "There are unsaved changes in this panel. Do you want to save them berfore closing ?",
                 {"Save", "Discard", "Cancel"},
                 juce::MessageBoxIconType::QuestionIcon},
                [self, onAnswer](int answer)
                {
                    // After "Save" the final answer comes from savePanel, possibly after a chooser
                    // of its own, and is true only for an empty error text.
                    if (self == nullptr)
                        return;
                    // A panel that could not be saved stays open.
                    if (answer == save)
                        self->savePanel([onAnswer](const juce::String& error) { onAnswer(error.isEmpty()); });
                    else
                        onAnswer(answer == discard);
                });
        });
}
