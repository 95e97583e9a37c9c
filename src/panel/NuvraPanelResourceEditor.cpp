/*
 * Shows a panel's resources as a table and lets the user add, remove, move and reload them. The
 * rows come from a snapshot of weak references, so a resource deleted elsewhere leaves a blank row
 * and not a dangling pointer. Row numbers are positions in that snapshot, and updateTable rebuilds
 * and sorts it after changes. Menus, questions and file choosers answer later; their callbacks
 * hold a SafePointer and do nothing once the component is gone.
 */
#include "panel/NuvraPanelResourceEditor.h"

#include "ids/NuvraIdentifiers.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"
#include "property_editor/NuvraValueTreeEditorItem.h"
#include "shared/NuvraDialogs.h"

namespace
{
// Heads the question of moveToPanelFolder as well as the warnings of moveTo.
const juce::String moveTitle = "Move resources to panel folder";

// The name is the component's own and is not what the button shows; that is the text. The caller
// owns the button and still has to add it and register a listener.
std::unique_ptr<juce::TextButton> makeButton(const juce::String& name, const juce::String& text,
                                             const juce::String& tooltip)
{
    auto button = std::make_unique<juce::TextButton>(name);
    button->setButtonText(text);
    button->setTooltip(tooltip);
    button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xffb2b2b2));
    return button;
}

void warn(const juce::String& text)
{
    NuvraDialogs::get().showAlert({moveTitle, text});
}
} // namespace

NuvraPanelResourceEditor::NuvraPanelResourceEditor(NuvraPanelEditor& editor) : owner(editor)
{
    table = std::make_unique<juce::TableListBox>("Resource List", this);
    table->setName("resourceList");
    table->setRowHeight(22);
    table->setHeaderHeight(22);
    table->setMultipleSelectionEnabled(true);
    auto& header = table->getHeader();
    header.setStretchToFitActive(true);
    // The second argument is the column id that paintCell and sortSnapshot test for. The numbers
    // after it are the width and the smallest width, so the name column asks for 160 pixels and
    // does not go below 128.
    header.addColumn("Name", 1, 160, 128);
    header.addColumn("Size", 2, 48, 48);
    header.addColumn("Type", 3, 32, 32);
    addAndMakeVisible(*table);

    addButton = makeButton("new button", "Add", "Add new resources");
    removeButton = makeButton({}, "Remove", "Remove selected resources");
    moveButton = makeButton({}, "Move...", "Move resources to panel folder");
    reloadButton = makeButton({}, "Reload", "Reload all resources");
    for (auto* button : {addButton.get(), removeButton.get(), moveButton.get(), reloadButton.get()})
    {
        addAndMakeVisible(button);
        button->addListener(this);
    }

    // Calls resized, which places the table and the buttons, so they must all exist by now.
    setSize(216, 340);
    updateTable();
}

NuvraPanelResourceEditor::~NuvraPanelResourceEditor()
{
    // Cuts the table loose first, so that it cannot ask this object for rows while it is being
    // taken apart.
    table->setModel(nullptr);
}

// Takes the resources in the order the manager gives them; sorting is left to the caller.
void NuvraPanelResourceEditor::takeSnapshot()
{
    snapshot.clear();
    for (auto* resource : owner.getPanel().getResourceManager().getResourcesCopy())
        snapshot.add(resource);
}

// The selection is dropped because it is kept as row numbers: after a rebuild, row 3 may stand for
// another resource.
void NuvraPanelResourceEditor::updateTable()
{
    takeSnapshot();
    table->deselectAllRows();
    table->updateContent();
    owner.refreshPropertyPanes();

    if (snapshot.size() >= 2)
        sortSnapshot();
}

// Resources can come and go while the component is hidden, so the list is fetched afresh.
void NuvraPanelResourceEditor::visibilityChanged()
{
    takeSnapshot();
    table->updateContent();
}

// Null for a row outside the snapshot, such as -1, and for a resource deleted since the snapshot
// was taken. Callers must test for it.
NuvraPanelResource* NuvraPanelResourceEditor::getResourceAt(int row) const
{
    return juce::isPositiveAndBelow(row, snapshot.size()) ? snapshot.getReference(row).get() : nullptr;
}

// Gives the rounded size and the exact one: 1536 bytes become "1.5 KB (1536)".
juce::String NuvraPanelResourceEditor::describeSize(juce::int64 bytes)
{
    return juce::File::descriptionOfSizeInBytes(bytes) + " (" + juce::String(bytes) + ")";
}

// Still counts the rows of deleted resources, until the next snapshot, so that rows and positions
// agree.
int NuvraPanelResourceEditor::getNumRows()
{
    return snapshot.size();
}

void NuvraPanelResourceEditor::paintRowBackground(juce::Graphics& g, int, int width, int height, bool isSelected)
{
    if (isSelected)
        drawSelectionRectangle(g, width, height, juce::Colour(0xff4364ff), 0.9f, 0.9f, 0.2f, 0.25f);
}

void NuvraPanelResourceEditor::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool isSelected)
{
    const auto* resource = getResourceAt(row);
    if (resource == nullptr)
        return;

    g.setColour(isSelected ? juce::Colours::white : juce::Colours::black);
    g.setFont(column == 1 ? font.boldened() : font);

    juce::String text;
    if (column == 1)
        text = resource->getName();
    else if (column == 2)
        text = describeSize(resource->getSize());
    else if (column == 3)
        text = resource->getTypeDescription();

    // In a cell 100 wide and 22 high the text gets 92 by 18 pixels, on two lines at most.
    g.drawFittedText(text, 4, 2, width - 8, height - 4, juce::Justification::centredLeft, 2);
}

// Acts only on a click that asks for a context menu; selecting rows is the table's own work.
void NuvraPanelResourceEditor::cellClicked(int row, int, const juce::MouseEvent& event)
{
    if (!event.mods.isPopupMenu())
        return;

    juce::PopupMenu menu;
    menu.addSectionHeader("Resource");
    menu.addItem(1, "More info");
    NuvraDefaultLooks::giveLook(menu, this);
    // Returns at once, and the choice arrives later. The row is looked up again then, so if its
    // resource was deleted while the menu was open, no window appears.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(table.get()),
                       [safe = juce::Component::SafePointer<NuvraPanelResourceEditor>(this), row](int chosen)
                       {
                           if (safe != nullptr && chosen == 1)
                               safe->showResourceInfo(row);
                       });
}

void NuvraPanelResourceEditor::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    showResourceInfo(row);
}

void NuvraPanelResourceEditor::backgroundClicked(const juce::MouseEvent&)
{
    table->deselectAllRows();
}

// The direction becomes a factor of 1 or -1 for sortSnapshot. The number of rows stays the same,
// so a repaint is enough.
void NuvraPanelResourceEditor::sortOrderChanged(int newSortColumnId, bool isForwards)
{
    sortColumn = newSortColumnId;
    sortDirection = isForwards ? 1 : -1;
    if (snapshot.size() >= 2)
        sortSnapshot();
    table->repaint();
}

void NuvraPanelResourceEditor::sortSnapshot()
{
    const auto compare =
        [this](const juce::WeakReference<NuvraPanelResource>& a, const juce::WeakReference<NuvraPanelResource>& b)
    {
        // Entries whose resource is gone go last and compare equal.
        if (a == nullptr || b == nullptr)
            return a != nullptr;

        // Names compare naturally and without regard to case, so knob2 comes before Knob10. Sizes
        // are compared and not subtracted, because a 64-bit difference need not fit an int.
        int order = 0;
        if (sortColumn == 1)
            order = a->getName().compareNatural(b->getName(), false);
        else if (sortColumn == 2)
            order = a->getSize() < b->getSize() ? -1 : (a->getSize() > b->getSize() ? 1 : 0);
        // Sizes 10 and 20 give -1. Forwards that is -1 * 1, below 0, so 10 goes first; backwards
        // it is -1 * -1 = 1, so it does not. Equal entries give 0 both ways, as a strict ordering
        // needs.
        return order * sortDirection < 0;
    };
    // A stable sort leaves equal entries in the order they had.
    std::stable_sort(snapshot.begin(), snapshot.end(), compare);
}

// The plain pointers hold only until a resource is removed, so use them at once and do not store
// them.
juce::Array<NuvraPanelResource*> NuvraPanelResourceEditor::liveResources(const juce::Array<int>& rows) const
{
    juce::Array<NuvraPanelResource*> live;
    for (const int row : rows)
        if (auto* resource = getResourceAt(row))
            live.add(resource);
    return live;
}

void NuvraPanelResourceEditor::buttonClicked(juce::Button* button)
{
    if (button == addButton.get())
    {
        // The chooser starts in the folder used last and returns before anything is chosen.
        auto& manager = owner.getPanel().getManager();
        NuvraDialogs::get().chooseFilesAsync(
            {NuvraDialogs::FileRequest::openFiles, "Resource file",
             juce::File(manager.getProperty(Ids::nuvraLastBrowsedResourceDir).toString()), "*.*",
             manager.getProperty(Ids::nuvraNativeFileDialogs)},
            [self = SafePointer<NuvraPanelResourceEditor>(this)](const juce::Array<juce::File>& chosen)
            {
                if (self != nullptr)
                    self->addResources(chosen);
            });
    }
    else if (button == removeButton.get())
        removeSelected();
    else if (button == moveButton.get())
        moveToPanelFolder();
    else if (button == reloadButton.get())
        reloadResources();
}

void NuvraPanelResourceEditor::addResources(const juce::Array<juce::File>& files)
{
    auto& manager = owner.getPanel().getManager();
    // The first file's folder becomes the chooser's next starting point; an empty choice leaves
    // the old one.
    if (!files.isEmpty())
        manager.setProperty(Ids::nuvraLastBrowsedResourceDir, files.getFirst().getParentDirectory().getFullPathName());

    addResourcesFrom(files, 0);
}

// Works from position first up to a taken name that needs an answer. With a, b and c chosen and b
// taken, a is added and the question is put; Yes replaces b and starts again at position 2, with
// c.
void NuvraPanelResourceEditor::addResourcesFrom(const juce::Array<juce::File>& files, int first)
{
    auto& panel = owner.getPanel();
    auto& manager = panel.getManager();
    auto& resources = panel.getResourceManager();

    for (int i = first; i < files.size(); ++i)
    {
        const auto& file = files.getReference(i);
        // Clashes go by the name without its extension, so knob.wav meets a resource called knob
        // even if that one came from knob.png.
        const auto name = file.getFileNameWithoutExtension();
        if (resources.getResource(name) == nullptr)
        {
            resources.addResource(file);
            continue;
        }

        // The index is looked up when this runs, not when it is made, because the list may have
        // changed while the question was open. It captures a plain this, so the callback must test
        // its SafePointer before calling it.
        const auto overwrite = [this, file, name]
        {
            auto& panelResources = owner.getPanel().getResourceManager();
            if (const int index = panelResources.getResourceIndex(name); index >= 0)
            {
                panelResources.removeResource(index);
                panelResources.addResource(file);
            }
        };

        if (static_cast<bool>(manager.getProperty(Ids::nuvraOverwriteResources)))
        {
            overwrite();
            continue;
        }

        // The rest waits for the answer; No leaves them out.
        updateTable();
        NuvraDialogs::get().askAsync(
            {"Are you sure?",
             "Resource: " + name + " already exists. Overwrite?",
             {"Yes", "No"},
             juce::MessageBoxIconType::QuestionIcon,
             this},
            [self = SafePointer<NuvraPanelResourceEditor>(this), files, i, overwrite](int answer)
            {
                if (self == nullptr || answer != 0)
                    return;
                overwrite();
                self->addResourcesFrom(files, i + 1);
            });
        // The callback takes up the later files itself; going on here would add them before the
        // answer.
        return;
    }

    updateTable();
}

void NuvraPanelResourceEditor::removeSelected()
{
    auto& resources = owner.getPanel().getResourceManager();
    const auto selected = table->getSelectedRows();

    // The snapshot is rebuilt once, after the loop, so the selected row numbers keep their meaning
    // during the removals.
    for (int i = selected.size(); --i >= 0;)
        if (auto* resource = getResourceAt(selected[i]))
            resources.removeResource(resource);

    updateTable();
}

// The folder is settled before the question and handed to the callback, so the path shown is the
// one that moveTo gets. Answer 0 is the first button, Yes.
void NuvraPanelResourceEditor::moveToPanelFolder()
{
    const auto folder = NuvraPanelResource::getSourceFolder(owner.getPanel());

    NuvraDialogs::get().askAsync(
        {moveTitle,
         "Do you want to move all resources to the panel folder (location=" + folder.getFullPathName() + ")?",
         {"Yes", "No"},
         juce::MessageBoxIconType::QuestionIcon,
         this},
        [self = SafePointer<NuvraPanelResourceEditor>(this), folder](int answer)
        {
            if (self == nullptr)
                return;
            if (answer == 0)
                self->moveTo(folder);
            else
                self->owner.reloadResources({});
        });
}

// Copies sources from elsewhere into the folder and makes each copy the new source; the original
// file stays where it was. A file that cannot be copied is skipped with a warning, while trouble
// with the folder itself ends the whole move.
void NuvraPanelResourceEditor::moveTo(const juce::File& folder)
{
    // A panel that has no file yet has no folder to move into.
    if (folder == juce::File() || folder.existsAsFile())
    {
        warn("Failed to access resources folder '" + folder.getFullPathName() + "'.");
        return;
    }

    if (!folder.isDirectory())
        if (const auto result = folder.createDirectory(); result.failed())
        {
            warn("Failed to create resources folder '" + folder.getFullPathName() + "'.\n" + result.getErrorMessage());
            return;
        }

    juce::Array<NuvraPanelResource*> changed;
    for (int row = 0; row < snapshot.size(); ++row)
    {
        auto* resource = getResourceAt(row);
        if (resource == nullptr)
            continue;

        const auto source = resource->getSourceFile();
        // A source at any depth inside the folder is already in place.
        if (source.isAChildOf(folder))
            continue;

        // Only the file name is kept, so a/knob.png and b/knob.png want the same target. The first
        // gets it and the second is skipped, because an existing file is not overwritten.
        const auto target = folder.getChildFile(source.getFileName());
        if (target.exists())
        {
            warn("Target file '" + target.getFullPathName() + "' already exists, resource will be skiped.");
            continue;
        }

        if (!source.existsAsFile() || !source.copyFileTo(target))
        {
            warn("Could not copy resource to file '" + target.getFullPathName() + "', resource will be skiped.");
            continue;
        }

        // This must come before the reload, which copies from the path stored here. It also marks
        // the source as chosen by the user, which mayCopyFrom accepts.
        resource->setSourceFile(target);
        changed.add(resource);
        resource->reloadFromSource();
    }

    owner.reloadResources(changed);
}

void NuvraPanelResourceEditor::reloadResources()
{
    juce::Array<int> rows;
    for (int i = 0; i < table->getNumSelectedRows(); ++i)
        rows.add(table->getSelectedRow(i));
    // No selection means all rows; those whose resource is gone drop out in liveResources.
    if (rows.isEmpty())
        for (int row = 0; row < snapshot.size(); ++row)
            rows.add(row);

    const auto reloaded = liveResources(rows);
    // All files are copied before the panel editor is told, so the new hashes are in place by
    // then.
    for (auto* resource : reloaded)
        resource->reloadFromSource();

    owner.reloadResources(reloaded);
}

// Tries the file as audio and as a picture whatever its stored type is, and adds the details of
// what opens.
juce::String NuvraPanelResourceEditor::describeResource(int row)
{
    auto* resource = getResourceAt(row);
    if (resource == nullptr)
        return {};

    juce::String text;
    const auto line = [&text](const juce::String& content) { text << content << "\n"; };

    line("Load time: " + juce::Time(resource->getLoadedTime()).toString(true, true, true, true));
    line("Data file: " + resource->getFile().getFullPathName());
    line("Source file: " + resource->getSourceFile().getFullPathName());
    line("Source hash: " + juce::String(resource->getHashCode()));

    // Makes a new reader and destroys the resource's previous one, so a reader pointer fetched
    // earlier is no longer valid after this.
    if (const auto* reader = resource->asAudioFormat())
    {
        line("Type: Audio");
        line("Format name: " + reader->getFormatName());
        line("Sample rate: " + juce::String(reader->sampleRate));
        line("Bits per sample: " + juce::String(reader->bitsPerSample));
        line("Length in samples: " + juce::String(reader->lengthInSamples));
        line("Number of channels: " + juce::String(reader->numChannels));
        text << "Metadata:\n\t" << reader->metadataValues.getDescription();
    }

    if (const auto image = resource->asImage(); image.isValid())
    {
        line("Type: Image");
        line("Width: " + juce::String(image.getWidth()));
        line("Height: " + juce::String(image.getHeight()));
        line(juce::String("Has alpha: ") + (image.hasAlphaChannel() ? "1" : "0"));
    }

    return text;
}

void NuvraPanelResourceEditor::showResourceInfo(int row)
{
    if (getResourceAt(row) == nullptr)
        return;

    // The text is made once, so a later reload does not change a window that is already open.
    auto label = std::make_unique<juce::Label>(juce::String(), describeResource(row));
    label->setJustificationType(juce::Justification::centred);
    label->setFont(juce::Font(12.0f));
    label->setSize(400, 150);

    juce::DialogWindow::LaunchOptions options;
    // The dialog takes over the label and deletes it, which is why it is released here.
    options.content.setOwned(label.release());
    options.dialogTitle = "Resource information";
    options.dialogBackgroundColour = juce::Colour(0xffd3d3d3);
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
    // The window does not block and deletes itself when closed, so the pointer is not kept.
    if (auto* window = options.launchAsync())
        NuvraDefaultLooks::giveLook(*window, this);
}

void NuvraPanelResourceEditor::resized()
{
    // At a height of 340 the table gets 308 and the buttons run from 312 to 336, with 4 pixels
    // free above and below them.
    table->setBounds(0, 0, getWidth(), getHeight() - 32);
    const int top = getHeight() - 28;
    addButton->setBounds(0, top, 64, 24);
    removeButton->setBounds(72, top, 64, 24);
    moveButton->setBounds(144, top, 64, 24);
    reloadButton->setBounds(getWidth() - 64, top, 64, 24);
}
