/*
 * Turns controls into text or files and back into controls: clipboard documents, group documents,
 * component files and dropped images. Copying and exporting read the tree of each control's
 * modulator. Pasting and importing hand such a tree to addNewComponent, then place the control
 * that comes back. The canvas and its controls are held by weak or safe pointers wherever they
 * might go before the work is done, as while a file chooser is open.
 */
#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "components/NuvraGrouppingComponent.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"
#include "shared/BinaryTree.h"
#include "shared/NuvraDialogs.h"
#include "shared/Utilities.h"

namespace
{
/** The modulator's tree without its host parameter index, which a copy must not share. */
juce::ValueTree copyWithoutParameter(const NuvraComponent& component)
{
    // The property is taken off a copy, so the modulator of the control being copied keeps its own
    // index.
    auto copy = component.getOwner().getObjectTree().createCopy();
    copy.removeProperty(Ids::vstIndex, nullptr);
    return copy;
}

/** The framework's XML text of the tree: UTF-8 header, a blank line, attribute lists wrapped at 60, CR LF. */
juce::String documentText(const juce::ValueTree& tree)
{
    return tree.toXmlString(juce::XmlElement::TextFormat());
}

void showImportProblem(juce::Component& canvas, const juce::String& text)
{
    NuvraDialogs::get().showAlert({"Image import", text, {"OK"}, juce::MessageBoxIconType::InfoIcon, {}, &canvas});
}
} // namespace

// --- The clipboard ---

juce::String NuvraPanelCanvas::getClipboardDocument() const
{
    // One child per selected control, in the selection's order, plus the box around them all.
    // Controls at (10, 20) and (100, 40), both 50 by 30, give the box 10 20 140 50.
    juce::ValueTree document(Ids::uiPanelClipboardTree);
    juce::Rectangle<int> box;

    for (auto* component : getSelection())
    {
        document.appendChild(copyWithoutParameter(*component), nullptr);
        box = box.isEmpty() ? component->getBounds() : box.getUnion(component->getBounds());
    }

    document.setProperty(Ids::selectionRect, box.toString(), nullptr);
    return documentText(document);
}

void NuvraPanelCanvas::copyToClipboard()
{
    // With nothing selected the clipboard keeps the text it had.
    if (getSelection().getNumSelected() > 0)
        juce::SystemClipboard::copyTextToClipboard(getClipboardDocument());
}

void NuvraPanelCanvas::pasteFromClipboard()
{
    // pasteDocument only adds to the selection, so it is emptied first to leave the copies alone
    // in it.
    getSelection().deselectAllComponents();
    // The negative position stands for "none" and selects the half-size offset.
    pasteDocument(juce::SystemClipboard::getTextFromClipboard(), {-1, -1}, nullptr, true);
}

void NuvraPanelCanvas::pasteFromClipboardAt(juce::Point<int> position, juce::Component* clicked)
{
    pasteDocument(juce::SystemClipboard::getTextFromClipboard(), position, clicked, false);
}

void NuvraPanelCanvas::pasteDocument(const juce::String& text, juce::Point<int> position, juce::Component* layer,
                                     bool select)
{
    const auto document = valueTreeFromXmlString(text);

    if (document.hasType(Ids::groupTree))
        return restoreGroupTree(document, position.x, position.y);

    // Text that is neither kind of document is ignored without a message.
    if (!document.hasType(Ids::uiPanelClipboardTree))
        return;

    // Both coordinates must be zero or more: (5, -1) counts as no position, and then the given
    // layer is not used either.
    const bool atPosition = position.x >= 0 && position.y >= 0;
    const auto copied = juce::Rectangle<int>::fromString(document[Ids::selectionRect].toString());

    for (const auto& child : document)
    {
        // A child that yields no control is passed over and the rest are still pasted.
        auto* component = addNewComponent(child, atPosition ? layer : nullptr, true);
        if (component == nullptr)
            continue;

        const auto bounds = component->getBounds();
        // Subtracting the copied box's corner keeps the controls' spacing. With a box at (10, 20)
        // and a paste at (300, 200), a control at (100, 40) goes to (390, 220). Without a
        // position, the same control sized 50 by 30 goes to (125, 55).
        if (atPosition)
            component->setTopLeftPosition(position + bounds.getPosition() - copied.getPosition());
        else
            component->setTopLeftPosition(bounds.getX() + bounds.getWidth() / 2,
                                          bounds.getY() + bounds.getHeight() / 2);

        if (select)
        {
            component->panelEditModeChanged(getProperty(Ids::uiPanelEditMode));
            getSelection().addToSelection(component);
        }
    }
}

void NuvraPanelCanvas::takeIntoContainer(NuvraComponent& container, NuvraComponent& held, std::optional<int> tab)
{
    // A container that cannot own controls leaves the held one where it is.
    auto* holder = dynamic_cast<NuvraGrouppingComponent*>(&container);
    if (holder == nullptr)
        return;

    const auto type = NuvraComponentFactory::getComponentType(&container);
    // The tab index matters for tabs alone: the given tab wins, then the control's saved one.
    // Other containers get 0.
    holder->setOwned(&held, type == Ids::uiTabs ? tab.value_or((int) held.getProperty(Ids::componentTabId)) : 0, true);
}

void NuvraPanelCanvas::restoreGroupTree(const juce::ValueTree& document, int x, int y)
{
    if (!document.hasType(Ids::groupTree))
        return;

    // The first child is the container's own modulator tree, and the modulators nested in it are
    // the controls it held. The container has to exist before they can be handed to it.
    const auto containerTree = document.getChild(0);
    auto* container = addNewComponent(containerTree, nullptr, true);
    if (container == nullptr)
        return;

    const auto bounds = container->getBounds();
    // The position is the container's own corner, with no selection box to subtract. One negative
    // coordinate is enough to choose the half-size offset.
    if (x < 0 || y < 0)
        container->setTopLeftPosition(bounds.getX() + bounds.getWidth() / 2, bounds.getY() + bounds.getHeight() / 2);
    else
        container->setTopLeftPosition(x, y);

    // Should the container go while its children are being added, the remaining ones are still
    // created but not taken into it.
    const juce::Component::SafePointer<NuvraComponent> safe(container);

    for (const auto& child : containerTree)
    {
        if (!child.hasType(Ids::modulator))
            continue;

        auto* held = addNewComponent(child, nullptr, true);
        if (held != nullptr && safe != nullptr)
            takeIntoContainer(*container, *held);
    }
}

// --- Component files ---

bool NuvraPanelCanvas::writeComponentFile(NuvraComponent& component, const juce::File& file)
{
    // The tree is written whole, host parameter index included; importComponentFile drops that
    // index when reading.
    const auto data = treeToBinary(component.getOwner().getObjectTree(), false);
    return file.replaceWithData(data.getData(), data.getSize());
}

void NuvraPanelCanvas::exportComponent(NuvraComponent* component)
{
    exportComponents({component});
}

void NuvraPanelCanvas::exportSelectedComponents()
{
    // Safe pointers, because a selected control may be deleted while a chooser for another is
    // open.
    juce::Array<juce::Component::SafePointer<NuvraComponent>> selected;
    for (auto* component : getSelection())
        selected.add(component);

    exportComponents(selected);
}

void NuvraPanelCanvas::exportComponents(juce::Array<juce::Component::SafePointer<NuvraComponent>> components)
{
    // One chooser after the other; a control that went meanwhile is left out.
    while (!components.isEmpty() && components.getFirst() == nullptr)
        components.remove(0);
    if (components.isEmpty())
        return;

    // The list is this call's own copy and loses its first entry before the chooser opens. For A,
    // B and C, the first chooser carries B and C onward, the next carries C, and the last an empty
    // list, which ends the chain.
    auto* component = components.getFirst().getComponent();
    components.remove(0);

    // The documents folder is stored as the starting folder when none has been remembered.
    if (getProperty(Ids::lastBrowsedComponentDir).toString().isEmpty())
        owner.setProperty(Ids::lastBrowsedComponentDir,
                          juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getFullPathName());

    const juce::File folder(getProperty(Ids::lastBrowsedComponentDir).toString());
    const auto name = component->getOwner().getName();

    NuvraDialogs::get().chooseFileAsync(
        {NuvraDialogs::FileRequest::saveFile, "Nuvra component file",
         folder.getChildFile(juce::File::createLegalFileName(name) + ".component"), "*.component",
         getPanel().getManager().getProperty(Ids::nuvraNativeFileDialogs)},
        [self = juce::WeakReference<NuvraPanelCanvas>(this),
         safe = juce::Component::SafePointer<NuvraComponent>(component), components](const juce::File& chosen)
        {
            // If the canvas is gone the chain stops, and the controls still waiting are not
            // exported.
            if (self == nullptr)
                return;

            // An empty choice, or a control deleted meanwhile, skips this one alone; the next
            // chooser still opens.
            if (chosen != juce::File() && safe != nullptr)
            {
                // A different extension is replaced: "knob.txt" is saved as "knob.component".
                const auto file = chosen.withFileExtension(".component");
                self->owner.setProperty(Ids::lastBrowsedComponentDir, file.getParentDirectory().getFullPathName());
                writeComponentFile(*safe, file);
            }

            self->exportComponents(components);
        });
}

NuvraComponent* NuvraPanelCanvas::importComponentFile(const juce::File& file, juce::Point<int> position)
{
    juce::MemoryBlock data;
    // An unreadable file, or data that yields no tree, returns null before the canvas is touched.
    if (!file.loadFileAsData(data))
        return nullptr;

    auto tree = treeFromBinary(data, false);
    if (!tree.isValid())
        return nullptr;

    // As a pasted copy, it takes a host parameter of its own: the file's may be the original's.
    tree.removeProperty(Ids::vstIndex, nullptr);
    auto* component = addNewComponent(tree, nullptr, false);
    if (component != nullptr)
        component->setTopLeftPosition(position);

    return component;
}

NuvraComponent* NuvraPanelCanvas::importImageFile(const juce::String& path, juce::Point<int> position)
{
    const juce::File file(path);
    auto& resources = getPanel().getResourceManager();

    // A non-empty result is treated as failure, and no control is made.
    if (resources.addResource(file).isNotEmpty())
    {
        showImportProblem(*this, "Can't import the file as a image resource");
        return nullptr;
    }

    // The resource is named after the file, whatever the platform's separator.
    const auto name = file.getFileNameWithoutExtension();
    auto* resource = resources.getResource(name);
    const auto image = resource != nullptr ? resource->asImage() : juce::Image();

    // The resource has been added by now and stays in the panel even when this check fails.
    if (!image.isValid())
    {
        showImportProblem(*this,
                          "Image has been imported as a resource, but i can't fetch if from the resource manager");
        return nullptr;
    }

    auto* component = addNewComponentAt(Ids::uiImage, position);
    if (component != nullptr)
    {
        component->setProperty(Ids::uiImageResource, name);
        // The control takes the image's size in pixels: a 200 by 80 image gives a 200 by 80
        // control.
        component->setSize(image.getWidth(), image.getHeight());
    }

    return component;
}

void NuvraPanelCanvas::filesDropped(const juce::StringArray& files, int x, int y)
{
    // Panel files are neither probed nor imported as images, whatever the case of their extension,
    // but their paths still reach the drop method below.
    static const juce::StringArray panelExtensions{".bpanel", ".bpanelz", ".panel", ".panelz"};
    const juce::Component::SafePointer<NuvraPanelCanvas> alive(this);

    for (const auto& path : files)
    {
        if (path.isEmpty())
            continue;

        const juce::File file(path);

        if (file.hasFileExtension(".component"))
            importComponentFile(file, {x, y});
        else if (!panelExtensions.contains(file.getFileExtension(), true) &&
                 juce::ImageFileFormat::loadFrom(file).isValid())
            importImageFile(path, {x, y});

        // Checked after each file, before the loop or the drop method uses the canvas again.
        if (alive == nullptr)
            return;
    }

    // The method receives the whole list, including files imported above.
    if (isUsable(fileDropMethod))
        getPanel().getMethodManager().call(fileDropMethod, files, x, y);
}
