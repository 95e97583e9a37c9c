// The method editor's tree of methods and groups: what it shows and the operations behind its menus.

#include "method_editor/NuvraLuaMethodEditor.h"

#include "ids/NuvraIdentifiers.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "lua/NuvraLuaMethod.h"
#include "lua/NuvraLuaMethodManager.h"
#include "method_editor/NuvraLuaMethodEditArea.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraResources.h"
#include "property_editor/NuvraValueTreeEditorItem.h"
#include "property_editor/NuvraValueTreeEditorTree.h"
#include "shared/NuvraDialogs.h"

#include <algorithm>

namespace
{
// Values 2 and 4 each have two meanings, and the clicked node decides which applies: 2 removes a
// method but adds files to a group or the root, while 4 removes a group but converts the methods
// when the root was clicked. An id therefore means nothing without its node.
enum TreeMenuItem
{
    addMethodItem = 1,
    addFilesItem = 2,
    removeMethodItem = 2,
    addGroupItem = 3,
    removeGroupItem = 4,
    convertItem = 4,
    renameGroupItem = 5,
    sortByNameItem = 6,
    sortBySizeItem = 7,
    locateFileItem = 12
};

// Drawn in place of an icon when iconFrom gets no resource data.
constexpr const char* ringSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="12" cy="12" r="8" fill="none" )"
    R"(stroke="#000000" stroke-width="2"/></svg>)";

std::unique_ptr<juce::Drawable> iconFrom(const char* resourceName)
{
    int size = 0;
    if (const auto* data = NuvraResources::getNamedResource(resourceName, size))
        return juce::Drawable::createFromImageData(data, (size_t) size);
    return juce::Drawable::createFromImageData(ringSvg, strlen(ringSvg));
}

juce::Colour brightened(juce::Colour colour, float amount)
{
    return colour.brighter(amount);
}

// A source of 1 marks a method whose code is kept in a file. A node without the property reads as
// 0 and so counts as one that holds its code itself.
bool isFileMethod(const juce::ValueTree& node)
{
    return (int) node[Ids::luaMethodSource] == 1;
}
} // namespace

bool NuvraLuaMethodEditor::isSafeGroupName(const juce::String& name)
{
    // Control characters, both kinds of path separator and the colon are refused, so that a name
    // cannot span several folders or name a drive.
    for (const auto c : name)
        if (c < ' ' || c == 0x7f || c == '/' || c == '\\' || c == ':')
            return false;

    // Two dots are refused anywhere, so "a..b" fails as well as "..". A lone dot would mean the
    // folder itself, also with spaces around it, and a leading tilde can be read as the home
    // folder.
    return !name.contains("..") && name.trim() != "." && !name.startsWithChar('~');
}

juce::String NuvraLuaMethodEditor::getUniqueName(juce::ValueTree& node)
{
    if (node.hasType(Ids::luaMethod))
        return node[Ids::luaMethodName];
    if (node.hasType(Ids::luaMethodGroup))
        return node[Ids::name];
    if (node.hasType(Ids::luaManagerMethods))
        return "LUA";
    return "Unknown";
}

juce::AttributedString NuvraLuaMethodEditor::getItemText(juce::ValueTree& node)
{
    const juce::Font font;
    const auto small = font.withHeight(juce::jlimit(0.1f, 10000.0f, font.getHeight() * 0.75f));
    juce::AttributedString text;

    if (node.hasType(Ids::luaMethod))
    {
        // A node without the valid property counts as valid and is drawn black; red needs an
        // explicit false.
        const auto colour =
            (bool) node.getProperty(Ids::luaMethodValid, true) ? juce::Colour(0xff000000) : juce::Colour(0xffff0000);
        // For a file method this asks the disk each time the text is built, and a missing file
        // gives 0. For code held in the node it is the number of characters, which is then shown
        // as a byte size and so differs from the encoded size when the code has non-ASCII
        // characters.
        const juce::int64 size = isFileMethod(node) ? panel.getLuaMethodSourceFile(node).getSize()
                                                    : node[Ids::luaMethodCode].toString().length();
        text.append(node[Ids::luaMethodName].toString() + "\n", font, colour);
        text.append(juce::File::descriptionOfSizeInBytes(size), small, brightened(colour, 0.2f));
    }
    else if (node.hasType(Ids::luaMethodGroup))
    {
        text.append(node[Ids::name].toString(), font, juce::Colour(0xff000000));
        // Counts direct children, subgroups included; methods inside a subgroup are not added.
        text.append(" [" + juce::String(node.getNumChildren()) + "]", small, juce::Colour(0xff555555));
    }
    else if (node.hasType(Ids::luaManagerMethods))
    {
        text.append("LUA", font.boldened(), juce::Colour(0xff000000));
    }

    return text;
}

juce::Font NuvraLuaMethodEditor::getItemFont(juce::ValueTree& node)
{
    if (node.hasType(Ids::luaMethod))
        return juce::Font(12.0f);

    return juce::Font(14.0f, juce::Font::bold);
}

std::unique_ptr<juce::Drawable> NuvraLuaMethodEditor::getIconForItem(juce::ValueTree& node)
{
    if (node.hasType(Ids::luaMethod))
    {
        const int source = node[Ids::luaMethodSource];
        if (source == 0)
            return iconFrom("cog_svg");
        // A file method whose file is missing falls through to the ring, so that a lost file shows
        // in the tree.
        if (source == 1 && panel.getLuaMethodSourceFile(node).existsAsFile())
            return iconFrom("file_svg");
        return iconFrom(nullptr);
    }

    if (node.hasType(Ids::luaMethodGroup))
        return iconFrom("folder_svg");
    if (node.hasType(Ids::luaManagerMethods))
        return iconFrom("folder_open_svg");
    return iconFrom(nullptr);
}

// Builds the choices that performTreeMenuItem carries out, so an id added here needs its case
// there for the same type of node. Nodes of other types get an empty menu, which itemClicked does
// not show.
juce::PopupMenu NuvraLuaMethodEditor::getTreeMenu(juce::ValueTree& node)
{
    juce::PopupMenu menu;
    const bool isRoot = node.hasType(Ids::luaManagerMethods);

    if (isRoot || node.hasType(Ids::luaMethodGroup))
    {
        menu.addSectionHeader("Group operations");
        menu.addItem(addMethodItem, "Add method");
        menu.addItem(addFilesItem, "Add files");
        menu.addItem(addGroupItem, "Add group");
        menu.addSeparator();
        if (isRoot)
        {
            menu.addItem(convertItem, "Convert to files...");
        }
        else
        {
            menu.addItem(removeGroupItem, "Remove group");
            menu.addItem(renameGroupItem, "Rename group");
        }
        menu.addSeparator();
        menu.addItem(sortByNameItem, "Sort by name");
        menu.addItem(sortBySizeItem, "Sort by size");
    }
    else if (node.hasType(Ids::luaMethod))
    {
        menu.addSectionHeader("Method " + node[Ids::luaMethodName].toString());
        if (isFileMethod(node) && !panel.getLuaMethodSourceFile(node).existsAsFile())
            menu.addItem(locateFileItem, "Locate file on disk");
        menu.addSeparator();
        menu.addItem(removeMethodItem, "Remove method");
    }

    return menu;
}

void NuvraLuaMethodEditor::itemClicked(const juce::MouseEvent& event, juce::ValueTree& node)
{
    if (!event.mods.isPopupMenu())
        return;

    auto menu = getTreeMenu(node);
    if (menu.getNumItems() == 0)
        return;

    // The node's item may be rebuilt by the time the choice comes back; the node itself stays valid.
    NuvraDefaultLooks::giveLook(menu, this);
    // The call returns before the user chooses, and the editor may be closed in the meantime, so
    // the callback holds a SafePointer and checks it first.
    menu.showMenuAsync(juce::PopupMenu::Options(),
                       [self = SafePointer<NuvraLuaMethodEditor>(this), copy = node](int itemId)
                       {
                           if (self != nullptr)
                               self->performTreeMenuItem(copy, itemId);
                       });
}

void NuvraLuaMethodEditor::performTreeMenuItem(juce::ValueTree node, int itemId)
{
    // JUCE passes 0 when the menu is dismissed without a choice.
    if (itemId == 0)
        return;

    // Methods are dealt with before the switch because their remove id equals the id for adding
    // files; falling through would open the file chooser instead.
    if (node.hasType(Ids::luaMethod))
    {
        if (itemId == removeMethodItem)
            removeMethod(node);
        return;
    }

    const bool isRoot = node.hasType(Ids::luaManagerMethods);
    switch (itemId)
    {
    case addMethodItem: addNewMethod(node); break;
    case addFilesItem: addMethodFiles(node); break;
    case addGroupItem: addNewGroup(node); break;
    // Written as a number because convertItem and removeGroupItem are both 4, and a switch cannot
    // have two labels of the same value.
    case 4:
        if (isRoot)
            convertToFiles();
        else
            removeGroup(node);
        break;
    case renameGroupItem:
        // The root has no name of its own to change, and its menu does not offer this item, but
        // performTreeMenuItem is public and can be called with any id.
        if (!isRoot)
            renameGroup(node);
        break;
    case sortByNameItem: sortMethods(true); break;
    case sortBySizeItem: sortMethods(false); break;
    default: break;
    }
}

void NuvraLuaMethodEditor::itemDoubleClicked(const juce::MouseEvent&, juce::ValueTree& node)
{
    if (node.hasType(Ids::luaMethod))
        openMethod(juce::Uuid(node[Ids::uuid].toString()));
}

bool NuvraLuaMethodEditor::renameItem(juce::ValueTree& node, const juce::String& newName)
{
    // Names become file and folder names when the methods go to files: they must stay inside the lua folder.
    const bool valid = node.hasType(Ids::luaMethod)
                           ? newName.isNotEmpty() && NuvraLuaMethodManager::isValidMethodName(newName)
                           : isSafeGroupName(newName);
    if (!valid)
        warn("WARNING", node.hasType(Ids::luaMethod) ? "Invalid method name, please correct"
                                                     : "Invalid group name, please correct");
    // The result is a verdict: the new name is not written to the node here.
    return valid;
}

// The root and methods kept in files are refused; groups and methods that hold their own code can
// be renamed.
bool NuvraLuaMethodEditor::canBeRenamed(juce::ValueTree& node)
{
    return node.hasType(Ids::luaMethodGroup) || (node.hasType(Ids::luaMethod) && !NuvraLuaMethod::isFileNode(node));
}

bool NuvraLuaMethodEditor::isInterestedInDragSource(juce::ValueTree& node, const DragDetails&)
{
    // Methods take no drops, so a node can land only in a group or at the top level.
    return node.hasType(Ids::luaMethodGroup) || node.hasType(Ids::luaManagerMethods);
}

juce::var NuvraLuaMethodEditor::getDragSourceDescription(juce::Array<juce::ValueTree>&)
{
    // Joins the identifier paths of all selected items with ";", the separator that itemDropped
    // splits on. The two must stay in step, since this text is all that the drop receives about
    // what was dragged.
    juce::String description;
    for (int i = 0; i < methodTree->getNumSelectedItems(); ++i)
        if (auto* item = dynamic_cast<NuvraValueTreeEditorItem*>(methodTree->getSelectedItem(i)))
            description << item->getItemIdentifierString() << ";";
    return description;
}

void NuvraLuaMethodEditor::itemDropped(juce::ValueTree& target, const DragDetails& details, int insertIndex)
{
    // Other insert positions are ignored. Accepted nodes go to the end of the target's children in
    // the order of the paths, so a drop does not choose a place among them.
    if (insertIndex != 0 || !isInterestedInDragSource(target, details))
        return;

    juce::StringArray paths;
    paths.addTokens(details.description.toString(), ";", "\"'");

    for (const auto& path : paths)
    {
        auto* item = dynamic_cast<NuvraValueTreeEditorItem*>(methodTree->findItemFromIdentifierString(path));
        // A path that matches no item in the tree is skipped, and the remaining ones are still
        // moved.
        if (item == nullptr)
            continue;

        auto node = item->getTree();
        // A group never goes into itself or one of its own subgroups.
        if (node == target || target.isAChildOf(node))
            continue;

        auto parent = node.getParent();
        // A ValueTree node can have one parent at a time, so it must leave the old one before it
        // is appended. The null undo manager means that the move is not recorded for undo.
        if (parent.isValid())
            parent.removeChild(node, nullptr);
        target.appendChild(node, nullptr);
    }

    // The update runs later from the message loop, after this drop callback has returned, and
    // repeated triggers before then merge into one.
    triggerAsyncUpdate();
}

void NuvraLuaMethodEditor::sortMethods(bool byName)
{
    auto root = getMethodManager().getMethodsTree();

    // Uses the same measure as getItemText, so the order agrees with the sizes shown in the tree.
    const auto sizeOf = [this](const juce::ValueTree& node) -> juce::int64
    {
        if (isFileMethod(node))
            return panel.getLuaMethodSourceFile(node).getSize();
        return node[Ids::luaMethodCode].toString().length();
    };

    struct Comparator
    {
        bool byName;
        std::function<juce::int64(const juce::ValueTree&)> size;

        int compareElements(const juce::ValueTree& first, const juce::ValueTree& second) const
        {
            // Natural order compares runs of digits as numbers, so "step2" comes before "step10".
            if (byName)
                return first[Ids::luaMethodName].toString().compareNatural(second[Ids::luaMethodName].toString());

            // Larger first. Equal sizes compare equal: a sort whose order says both "before" and "after" may run
            // off the end of the list.
            const auto a = size(first), b = size(second);
            // For sizes 300 and 120 this gives -1, which puts the 300 first.
            return a > b ? -1 : (a < b ? 1 : 0);
        }
    } comparator{byName, sizeOf};

    // Only the root's direct children are reordered, not the contents of groups. The final false
    // lets elements that compare equal change places with each other.
    root.sort(comparator, nullptr, false);
    triggerAsyncUpdate();
}

void NuvraLuaMethodEditor::warn(const juce::String& title, const juce::String& text)
{
    // No callback is given, so the caller goes on at once and does not wait for the user to
    // confirm.
    NuvraDialogs::get().askAsync({title, text, {"OK"}, juce::MessageBoxIconType::WarningIcon, this}, nullptr);
}

void NuvraLuaMethodEditor::removeMethod(juce::ValueTree node)
{
    NuvraDialogs::get().askAsync(
        {"Are you sure?", "Delete the selected method?", {"Yes", "No"}, juce::MessageBoxIconType::QuestionIcon, this},
        [self = SafePointer<NuvraLuaMethodEditor>(this), node](int answer)
        {
            // The answer is the index of the button: 0 is "Yes". Any other value leaves the method
            // alone.
            if (self == nullptr || answer != 0)
                return;

            // The tab goes first, while the method still exists, so that no open editor is left on
            // a removed one.
            self->editArea->closeMethodTab(node);
            self->getMethodManager().removeMethod(juce::Uuid(node[Ids::uuid].toString()));
            self->triggerAsyncUpdate();
        });
}

void NuvraLuaMethodEditor::addNewMethod(juce::ValueTree node)
{
    NuvraDialogs::TextRequest request{
        {"Add new method", {}, {"OK", "Cancel"}, juce::MessageBoxIconType::InfoIcon, this},
        "myNewMethod",
        "Method name",
        false,
        true};
    // The choice made from this list comes back as answer.chosen and selects the code that the new
    // method starts with.
    request.choices = NuvraLuaMethodManager::getTemplateList();
    request.choiceLabel = "Initialize from template";

    NuvraDialogs::get().askForTextAsync(
        request,
        [self = SafePointer<NuvraLuaMethodEditor>(this), node](const NuvraDialogs::TextAnswer& answer)
        {
            if (self == nullptr)
                return;

            if (answer.button == 0)
            {
                // The dialog is already gone at this point: an invalid name brings a warning and
                // adds nothing, and the user has to start again from the menu.
                if (!NuvraLuaMethodManager::isValidMethodName(answer.text))
                {
                    self->warn("WARNING", "Invalid method name, please correct");
                }
                else
                {
                    const auto code = NuvraLuaMethodManager::getDefaultMethodCode(answer.text, answer.chosen);
                    self->getMethodManager().addMethod(node, answer.text, code, {}, juce::Uuid::null(), false);
                }
            }

            // Called directly and not through triggerAsyncUpdate, so the update has run before the
            // editor state is saved. Both also happen after a cancel.
            self->handleAsyncUpdate();
            self->saveEditorState();
        });
}

void NuvraLuaMethodEditor::addMethodFiles(juce::ValueTree node)
{
    const auto folder = panel.getLuaMethodGroupDirectory(node);
    // A group without a folder on disk keeps the folder from an earlier call as the starting
    // point.
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        lastBrowsedMethodDirectory = folder;

    // The last argument asks for native dialogs unless the property is set to false: a void
    // property counts as yes.
    NuvraDialogs::get().chooseFilesAsync(
        {NuvraDialogs::FileRequest::openFiles, "Select LUA files", lastBrowsedMethodDirectory, "*.lua;*.txt",
         panel.getManager().getProperty(Ids::nuvraNativeFileDialogs).isVoid() ||
             (bool) panel.getManager().getProperty(Ids::nuvraNativeFileDialogs)},
        [self = SafePointer<NuvraLuaMethodEditor>(this), node](const juce::Array<juce::File>& files)
        {
            if (self == nullptr)
                return;

            for (const auto& file : files)
            {
                const auto name = file.getFileNameWithoutExtension();
                // Looks among this node's direct children only, so the same name in another group
                // is no clash. If nothing matches, the tree returned is invalid and has no type,
                // so the test fails and the file is added.
                if (node.getChildWithProperty(Ids::luaMethodName, name).hasType(Ids::luaMethod))
                {
                    self->warn("Add Files",
                               "A method named '" + name + "' already exists in this group, file will be ignored.");
                    // Skips this one file; the others picked with it are still added.
                    continue;
                }

                self->getMethodManager().addMethodFromFile(node, file);
            }

            self->handleAsyncUpdate();
            self->saveEditorState();
        });
}

void NuvraLuaMethodEditor::addNewGroup(juce::ValueTree node)
{
    NuvraDialogs::get().askForTextAsync(
        {"Add new group", {}, {"OK", "Cancel"}, juce::MessageBoxIconType::InfoIcon, this}, "Group name", "New Group",
        [self = SafePointer<NuvraLuaMethodEditor>(this), node](const NuvraDialogs::TextAnswer& answer)
        {
            if (self == nullptr)
                return;

            if (answer.button == 0)
            {
                // The name is checked before the node's type matters. A group passes its uuid so
                // that the new group goes under it; the root passes none.
                if (!isSafeGroupName(answer.text))
                    self->warn("WARNING", "Invalid group name, please correct");
                else if (node.hasType(Ids::luaMethodGroup))
                    self->getMethodManager().addMethodGroup(answer.text, juce::Uuid(node[Ids::uuid].toString()));
                else if (node.hasType(Ids::luaManagerMethods))
                    self->getMethodManager().addMethodGroup(answer.text);
            }

            self->handleAsyncUpdate();
            self->saveEditorState();
        });
}

void NuvraLuaMethodEditor::renameGroup(juce::ValueTree node)
{
    // The captured node shares its data with the tree, so setting the name on the copy renames the
    // real group. The lambda is mutable because setProperty is not a const method.
    NuvraDialogs::get().askForTextAsync(
        {"Rename group", {}, {"OK", "Cancel"}, juce::MessageBoxIconType::QuestionIcon, this}, {}, node[Ids::name],
        [self = SafePointer<NuvraLuaMethodEditor>(this), node](const NuvraDialogs::TextAnswer& answer) mutable
        {
            if (self == nullptr)
                return;

            if (answer.button == 0)
            {
                if (isSafeGroupName(answer.text))
                    node.setProperty(Ids::name, answer.text, nullptr);
                else
                    self->warn("WARNING", "Invalid group name, please correct");
                self->handleAsyncUpdate();
            }

            self->saveEditorState();
        });
}

void NuvraLuaMethodEditor::removeGroup(juce::ValueTree node)
{
    // An empty group has nothing to lose and is removed without a question.
    if (node.getNumChildren() == 0)
        return removeGroupNow(node);

    NuvraDialogs::get().askAsync({"Are you sure?",
                                  "Remove group: " + node[Ids::name].toString() + " ?",
                                  {"Yes", "No"},
                                  juce::MessageBoxIconType::QuestionIcon,
                                  this},
                                 [self = SafePointer<NuvraLuaMethodEditor>(this), node](int answer)
                                 {
                                     if (self == nullptr)
                                         return;
                                     if (answer == 0)
                                         return self->removeGroupNow(node);

                                     self->handleAsyncUpdate();
                                     self->saveEditorState();
                                 });
}

void NuvraLuaMethodEditor::removeGroupNow(juce::ValueTree node)
{
    // The group's methods go with it: their tabs would otherwise edit methods that no longer exist.
    std::function<void(const juce::ValueTree&)> closeTabsIn = [&](const juce::ValueTree& parent)
    {
        // Goes down through nested groups, so a method at any depth gets its tab closed. The
        // lambda captures itself by reference to recurse, which works because it is not used after
        // this method returns.
        for (const auto& child : parent)
        {
            if (child.hasType(Ids::luaMethod))
                editArea->closeMethodTab(child);
            else
                closeTabsIn(child);
        }
    };
    closeTabsIn(node);

    // Has to follow the walk above, which needs the group's children to find their tabs.
    getMethodManager().removeMethodGroup(node);
    handleAsyncUpdate();
    saveEditorState();
}

void NuvraLuaMethodEditor::convertToFiles()
{
    const auto folder = panel.getPanelLuaDirectory();
    // The folder is captured with the callback, so the conversion uses the very path that the
    // question showed.
    NuvraDialogs::get().askAsync(
        {"Convert to files",
         "Do you want to convert all Lua methods to files (location=" + folder.getFullPathName() + ")?",
         {"Yes", "No"},
         juce::MessageBoxIconType::QuestionIcon},
        [self = SafePointer<NuvraLuaMethodEditor>(this), folder](int answer)
        {
            if (self == nullptr || answer != 0)
                return;

            const auto error = self->panel.convertLuaMethodsToFiles(folder.getFullPathName());
            // An empty text means success. On failure the message is shown and the method returns
            // without marking the panel dirty or asking for an update.
            if (error.isNotEmpty())
            {
                NuvraDialogs::get().askAsync({"Convert to files", "Failed to convert Lua methods to files.\n" + error},
                                             nullptr);
                return;
            }

            // The conversion changes the panel, so it is marked as having unsaved changes; the
            // tree update follows from the message loop.
            self->panel.markPanelDirty();
            self->triggerAsyncUpdate();
        });
}
