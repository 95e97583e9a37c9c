/*
 * Opens, orders, looks up and closes the panels that the manager owns, and keeps the list of
 * recently opened files. A panel passes through createPanel, which puts it in the list, then its
 * state is restored, then attachPanel makes it part of the manager's tree and gives it a document.
 * Closing goes through closePanel, which clears what refers to the panel before destroying it.
 * sortPanels is left to the callers, so that several panels can be loaded or closed before one
 * renumbering.
 */
#include "plugin/NuvraManager.h"

#include "dialogs/NuvraLicenseDialog.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraDocumentPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraVstIndexMap.h"
#include "shared/Files.h"
#include "shared/NuvraDialogs.h"

namespace
{
constexpr int maxRecentFiles = 10;

/** Keeps a separator or a quote inside the path from running it into its neighbours. */
juce::String toListEntry(const juce::String& path)
{
    // A plain path is stored bare; "/a;b.panel" needs quotes, or reading the list back would split
    // it in two.
    if (!path.containsAnyOf(";'\""))
        return path;

    // The quote has to be a character that the path lacks: "/it's.panel" gets double quotes, and a
    // path with a double quote in it gets single ones.
    for (const juce::juce_wchar quote : {'"', '\''})
        if (!path.containsChar(quote))
            return path.quoted(quote);

    // With both kinds of quote inside, neither can enclose the path. The empty result makes
    // addToRecentFiles drop the entry.
    return {};
}
} // namespace

NuvraPanel* NuvraManager::addPanel(const juce::ValueTree& panelTree, std::optional<bool> licenseAnswer)
{
    // The reference outlives the sort below, which moves the owning pointers and not the panels
    // themselves.
    auto& panel = loadPanel(panelTree, licenseAnswer);
    sortPanels();
    return &panel;
}

// Leaves the order alone, so the caller must run sortPanels once its last panel is loaded. The
// panel is attached whatever restoreState reports.
NuvraPanel& NuvraManager::loadPanel(const juce::ValueTree& panelTree, std::optional<bool> licenseAnswer)
{
    auto& panel = createPanel(getUniquePanelName("Nuvra Panel"));
    // Has to precede restoreState, which would otherwise put the licence question again.
    if (licenseAnswer.has_value())
        panel.getResourceManager().setLicenseAnswer(*licenseAnswer);
    panel.restoreState(panelTree); // reports its own failure
    attachPanel(panel);
    return panel;
}

NuvraPanel& NuvraManager::createPanel(const juce::String& name)
{
    return *panels.emplace_back(std::make_unique<NuvraPanel>(*this, name));
}

void NuvraManager::attachPanel(NuvraPanel& panel)
{
    // Appending shares the panel's tree instead of copying it, so later changes in the panel show
    // up when managerTree is saved.
    managerTree.appendChild(panel.getObjectTree(), nullptr);
    documentPanel->addPanelEditor(panel.getEditor(true));
}

void NuvraManager::removePanel(NuvraPanelEditor* panelEditor)
{
    if (panelEditor == nullptr)
        return;

    closePanel(panelEditor->getPanel());
    sortPanels();
}

// Finds the panel by address and does nothing if it is not in the list. The panel is destroyed on
// return, when the local owner goes out of scope, so the reference passed in is dangling
// afterwards.
void NuvraManager::closePanel(NuvraPanel& panel)
{
    const auto found =
        std::find_if(panels.begin(), panels.end(), [&panel](const auto& open) { return open.get() == &panel; });
    if (found == panels.end())
        return;

    // Taken out first: the list must be whole for whatever the panel's destruction calls.
    const auto closing = std::move(*found);
    panels.erase(found);

    // Needs the panel's modulators alive, since each one is asked for its owner.
    removeModulatorsOf(panel);

    // Counts down because closing a document shifts those after it.
    for (int i = documentPanel->getNumDocuments(); --i >= 0;)
        if (documentPanel->getDocument(i) == panel.getEditor(false))
            documentPanel->closeDocument(documentPanel->getDocument(i), false);
}

void NuvraManager::removeModulatorsOf(const NuvraPanel& panel)
{
    // One by one, each removal would search and shift the whole lists again: the rest close up in one pass.
    vstIndexMap->removeModulatorsOf(panel);
    const auto kept =
        std::remove_if(modulators.begin(), modulators.end(),
                       [&panel](const NuvraModulator* modulator) { return &modulator->getOwnerPanel() == &panel; });
    // With five modulators, two of them the panel's, the three kept ones move to the front in
    // their old order and removeRange(3, 2) cuts off the rest.
    modulators.removeRange((int) (kept - modulators.begin()), (int) (modulators.end() - kept));
}

void NuvraManager::closeAllPanels()
{
    // Ends because closePanel takes the last panel out of the list on each pass.
    while (!panels.empty())
        closePanel(*panels.back());
}

int NuvraManager::getNumPanels() const noexcept
{
    return (int) panels.size();
}

NuvraPanel* NuvraManager::getPanel(int index) const noexcept
{
    return juce::isPositiveAndBelow(index, getNumPanels()) ? panels[(size_t) index].get() : nullptr;
}

NuvraPanel* NuvraManager::getActivePanel() const
{
    auto* panelEditor = documentPanel->getActivePanelEditor();
    return panelEditor != nullptr ? &panelEditor->getPanel() : nullptr;
}

juce::String NuvraManager::getUniquePanelName(const juce::String& baseName) const
{
    auto name = baseName;
    // Captures the name by reference, so each pass of the loop tests the newest candidate.
    const auto hasName = [&name](const auto& panel) { return panel->getPanelName() == name; };

    // Numbering starts above the panel count: with "Nuvra Panel" and "Nuvra Panel3" open, the
    // count is 2, so 3 is tried first, is taken, and "Nuvra Panel4" results.
    for (int number = getNumPanels(); std::any_of(panels.begin(), panels.end(), hasName);)
        name = baseName + juce::String(++number);

    return name;
}

void NuvraManager::sortPanels()
{
    // Stable, so equal indices keep their list order: a panel with index 0 added behind panels 0
    // and 1 lands between them, and the loop below numbers the three 0, 1, 2.
    std::stable_sort(panels.begin(), panels.end(),
                     [](const auto& a, const auto& b)
                     { return (int) a->getProperty(Ids::panelIndex) < (int) b->getProperty(Ids::panelIndex); });

    // Not undoable: every panel would count as changed as soon as it, or another one, was opened.
    for (int i = 0; i < getNumPanels(); ++i)
        getPanel(i)->setProperty(Ids::panelIndex, i, false);
}

void NuvraManager::openPanel(const juce::File& file)
{
    setProperty(Ids::panelLastSaveDir, file.getParentDirectory().getFullPathName());

    juce::ValueTree panelTree;
    {
        // The reader's lines go to the log; the user gets one box, below, not one per line.
        const NuvraLog::ScopedQuietErrors quiet;
        panelTree = NuvraPanel::openPanel(file);
    }

    // The lambda holds its own reference to the tree, which may have to last until the user
    // answers. Its bare this is covered by the check in askForLicenseThen.
    if (panelTree.isValid())
        askForLicenseThen(panelTree, [this, panelTree](std::optional<bool> agreed) { addPanel(panelTree, agreed); });
    else
        logError("Can't open the panel file " + file.getFullPathName() +
                 (NuvraPanel::hasPanelFileExtension(file) ? ": it holds no panel that can be read"
                                                          : ": it is not a panel file"));
}

void NuvraManager::askForLicenseThen(const juce::ValueTree& panelTree, std::function<void(std::optional<bool>)> open)
{
    const auto license = NuvraPanel::getResourcesToImport(panelTree, *this).getChildWithName(Ids::resourceLicense);
    // Calls back before returning, which InitEmbeddedInstance relies on to return the error of a
    // start without a licence.
    if (!license.isValid())
        return open(std::nullopt);

    // The import would otherwise ask in a nested loop, which stops a host's message thread.
    NuvraLicenseDialog::askToAgreeAsync(license[Ids::resourceData],
                                        [self = juce::WeakReference<NuvraManager>(this), open](bool agreed)
                                        {
                                            // A refusal is passed on as false rather than dropped,
                                            // so the caller's step runs either way.
                                            if (self != nullptr)
                                                open(agreed);
                                        });
}

void NuvraManager::openPanelDialog()
{
    const auto lastPath = getProperty(Ids::nuvraLastBrowsedFileDirectory).toString();

    NuvraDialogs::get().chooseFileAsync({NuvraDialogs::FileRequest::openFile, "Open panel", fileFromPath(lastPath),
                                         "*.panel;*.panelz;*.bpanel;*.bpanelz;*.*",
                                         getProperty(Ids::nuvraNativeFileDialogs)},
                                        [self = juce::WeakReference<NuvraManager>(this)](const juce::File& file)
                                        {
                                            if (file == juce::File() || self == nullptr)
                                                return;

                                            self->openPanel(file);
                                            self->addToRecentFiles(file.getFullPathName());
                                        });
}

void NuvraManager::addToRecentFiles(const juce::String& fullPath)
{
    auto entries = getRecentFiles();
    entries.insert(0, fullPath);
    for (auto& entry : entries)
        entry = toListEntry(entry);
    // Done before the join, so that dropped entries take none of the ten places.
    entries.removeEmptyStrings();

    setProperty(Ids::nuvraRecenetOpenedPanelFiles, entries.joinIntoString(";", 0, maxRecentFiles));
    setProperty(Ids::nuvraLastBrowsedFileDirectory, fullPath);
}

juce::StringArray NuvraManager::getRecentFiles() const
{
    // Separators within quotes do not split, but the quotes stay on the tokens, hence the
    // unquoting below.
    auto paths = juce::StringArray::fromTokens(getProperty(Ids::nuvraRecenetOpenedPanelFiles).toString(), ";", "\"'");
    for (auto& path : paths)
        path = path.unquoted();

    return paths;
}

void NuvraManager::canCloseWindow(std::function<void(bool)> onAnswer, int fromPanel)
{
    // Also the end of the chain: of three panels, a refusal by the second answers false and the
    // third is not asked, while three agreements reach index 3 and answer true. Without panels the
    // answer is true at once.
    if (fromPanel >= getNumPanels())
        return onAnswer(true);

    // The answer comes only while the asking method editor, and so its panel and this, exist.
    getPanel(fromPanel)->getWindowManager().canCloseMethodEditor(
        [this, onAnswer, fromPanel](bool mayClose)
        {
            if (mayClose)
                canCloseWindow(onAnswer, fromPanel + 1);
            else
                onAnswer(false);
        });
}
