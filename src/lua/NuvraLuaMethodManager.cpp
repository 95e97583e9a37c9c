/*
 * Keeps a list of method objects in step with a value tree of groups and methods. Changes are made
 * to the tree, and the manager's own listener callbacks then create or delete the objects, so a
 * node and its object come and go together until releaseMethods ends the listening. Restoring a
 * saved tree goes through the same additions, node by node, which fixes the order in which methods
 * are made. First code that cannot compile yet waits in a queue until compileWaitingMethods runs
 * it under the call lock.
 */
#include "lua/NuvraLuaMethodManager.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethod.h"
#include "lua/NuvraLuaMethodFiles.h"
#include "lua/NuvraLuaMethodTemplates.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "shared/LuaUtilities.h"

namespace
{
// restoreUtilities and holdsOwnMethods both find the group by this name, so they have to use the
// same one.
constexpr auto utilityGroupName = "Built-In";

juce::Uuid uuidOf(const juce::ValueTree& node)
{
    // A node without a uuid gives the null one, which uuidTextOrFresh replaces when the new node
    // is made.
    return node[Ids::uuid].toString();
}

juce::String uuidTextOrFresh(const juce::Uuid& uuid)
{
    // A default-constructed juce::Uuid is a new random one, not the null one.
    return (uuid.isNull() ? juce::Uuid() : uuid).toString();
}

juce::ValueTree createGroupTree(const juce::String& name, const juce::Uuid& uuid)
{
    return {Ids::luaMethodGroup, {{Ids::name, name}, {Ids::uuid, uuidTextOrFresh(uuid)}}};
}

juce::ValueTree createMethodTree(const juce::String& name, const juce::String& code, const juce::String& linkedProperty,
                                 const juce::Uuid& uuid)
{
    // Empty code counts as no code: the method starts with the default text for its linked
    // property.
    const auto firstCode = code.isNotEmpty() ? code : NuvraLuaMethodManager::getDefaultMethodCode(name, linkedProperty);

    return {Ids::luaMethod,
            {{Ids::luaMethodName, name},
             {Ids::luaMethodCode, firstCode},
             {Ids::luaMethodLinkedProperty, linkedProperty},
             {Ids::luaMethodSource, NuvraLuaMethod::codeInTree},
             {Ids::uuid, uuidTextOrFresh(uuid)}}};
}

juce::ValueTree createMethodTreeFromFile(const juce::String& storedPath, const juce::Uuid& uuid)
{
    // Both separators count, because a saved path may hold backslashes. "G/x.y.lua" gives the file
    // name "x.y.lua" and the method name "x.y"; with no separator the index is -1 and the whole
    // text is taken.
    const auto fileName = storedPath.substring(storedPath.lastIndexOfAnyOf("/\\") + 1);

    return {Ids::luaMethod,
            {{Ids::luaMethodName, fileName.upToLastOccurrenceOf(".", false, false)},
             {Ids::luaMethodSourcePath, storedPath},
             {Ids::luaMethodSource, NuvraLuaMethod::codeInFile},
             {Ids::uuid, uuidTextOrFresh(uuid)}}};
}

// Depth first, with each group tested before its contents. An invalid tree means that no group has
// the uuid.
juce::ValueTree findNestedGroup(const juce::ValueTree& parent, const juce::String& uuidText)
{
    for (const auto& child : parent)
    {
        if (!child.hasType(Ids::luaMethodGroup))
            continue;

        if (child[Ids::uuid].toString() == uuidText)
            return child;

        if (const auto found = findNestedGroup(child, uuidText); found.isValid())
            return found;
    }

    return {};
}

/** The node itself when it is a method, else the methods at any depth below it. */
juce::Array<juce::ValueTree> collectMethodNodes(const juce::ValueTree& node)
{
    if (node.hasType(Ids::luaMethod))
        return juce::Array<juce::ValueTree>(&node, 1);

    juce::Array<juce::ValueTree> nodes;
    for (const auto& child : node)
        nodes.addArray(collectMethodNodes(child));

    return nodes;
}
} // namespace

NuvraLuaMethodManager::NuvraLuaMethodManager(NuvraLuaManager& luaManager)
    : owner(luaManager), manager(luaManager.getOwner().getManager()), methodsTree(Ids::luaManagerMethods)
{
    // Has to happen before the first node is added, since method objects are made only in
    // valueTreeChildAdded.
    methodsTree.addListener(this);
}

NuvraLuaMethodManager::~NuvraLuaMethodManager()
{
    // Both the timer and the async update lead to handleAsyncUpdate, which must not run once the
    // members are being destroyed.
    stopTimer();
    cancelPendingUpdate();
}

void NuvraLuaMethodManager::releaseMethods()
{
    // From here on, changes to the tree neither make nor delete method objects.
    methodsTree.removeListener(this);
    waitingCompiles.clear();

    // One at a time and newest first, so that the list holds no deleted method while a destructor
    // runs.
    while (!methods.isEmpty())
        methods.removeLast();
}

bool NuvraLuaMethodManager::isLuaDisabled() const
{
    return manager.isLuaDisabled();
}

template <typename Predicate>
NuvraLuaMethod* NuvraLuaMethodManager::findMethod(const Predicate& matches) const
{
    const auto found = std::find_if(methods.begin(), methods.end(), matches);
    return found != methods.end() ? *found : nullptr;
}

NuvraLuaMethod* NuvraLuaMethodManager::getMethodByName(const juce::String& name) const
{
    // Names need not be unique; the method made first wins.
    return findMethod([&](const NuvraLuaMethod* method) { return method->getName() == name; });
}

NuvraLuaMethod* NuvraLuaMethodManager::getMethodByUuid(const juce::Uuid& uuid) const
{
    return findMethod([&](const NuvraLuaMethod* method) { return method->getUuid() == uuid; });
}

NuvraLuaMethod* NuvraLuaMethodManager::getMethodOfNode(const juce::ValueTree& node) const
{
    // Value trees compare equal when they share the same data, so a copy of a node finds nothing.
    return findMethod([&](const NuvraLuaMethod* method) { return method->getMethodTree() == node; });
}

NuvraLuaMethod* NuvraLuaMethodManager::getMethodByIndex(int index) const
{
    // An index out of range gives nullptr.
    return methods[index];
}

int NuvraLuaMethodManager::getNumMethods() const
{
    return methods.size();
}

juce::StringArray NuvraLuaMethodManager::getMethodNames() const
{
    juce::StringArray names;
    for (const auto* method : methods)
        names.add(method->getName());

    return names;
}

juce::ValueTree NuvraLuaMethodManager::getGroupByName(const juce::String& name) const
{
    for (const auto& child : methodsTree)
        if (child.hasType(Ids::luaMethodGroup) && child[Ids::name].toString() == name)
            return child;

    return {};
}

juce::ValueTree NuvraLuaMethodManager::getGroupByUuid(const juce::Uuid& uuid) const
{
    // This looks at direct children only; groups further down need the recursive search.
    const auto topLevel = methodsTree.getChildWithProperty(Ids::uuid, uuid.toString());
    return topLevel.isValid() ? topLevel : findNestedGroup(methodsTree, uuid.toString());
}

void NuvraLuaMethodManager::addMethod(juce::ValueTree group, const juce::String& name, const juce::String& code,
                                      const juce::String& linkedProperty, const juce::Uuid& uuid, bool replaceExisting)
{
    auto target = group.isValid() ? group : methodsTree;

    // Only a direct child of the target is replaced. The removal deletes the old method object
    // through the listener before the new one is made, and without a match nothing is removed.
    if (replaceExisting)
        target.removeChild(target.getChildWithProperty(Ids::uuid, uuid.toString()), nullptr);

    append(target, createMethodTree(name, code, linkedProperty, uuid));
}

void NuvraLuaMethodManager::addMethodFromFile(juce::ValueTree group, const juce::File& file, const juce::Uuid& uuid)
{
    // The file is not read here; the node gets only its path and a name taken from it.
    const auto path = NuvraLuaMethodFiles(owner.getOwner().getPanelLuaDirectory()).getStoredPath(file);
    append(group.isValid() ? group : methodsTree, createMethodTreeFromFile(path, uuid));
}

void NuvraLuaMethodManager::addMethodGroup(const juce::String& name, const juce::Uuid& parentUuid,
                                           const juce::Uuid& uuid)
{
    append(parentUuid.isNull() ? methodsTree : getGroupByUuid(parentUuid), createGroupTree(name, uuid));
}

void NuvraLuaMethodManager::append(juce::ValueTree parent, const juce::ValueTree& node)
{
    // The listener runs inside appendChild, so the method object exists when this returns. An
    // invalid parent, such as an unknown parent uuid, adds nothing.
    if (parent.isValid())
        parent.appendChild(node, nullptr);

    owner.getOwner().markPanelDirty();
}

void NuvraLuaMethodManager::removeMethod(const juce::Uuid& uuid)
{
    if (const auto* method = getMethodByUuid(uuid))
        removeNode(method->getMethodTree());
}

void NuvraLuaMethodManager::removeMethodGroup(juce::ValueTree group)
{
    removeNode(group);
}

void NuvraLuaMethodManager::removeNode(juce::ValueTree node)
{
    // Each method is detached while its object still exists. Removing the node below then deletes
    // the objects through valueTreeChildRemoved.
    for (const auto& methodNode : collectMethodNodes(node))
        if (auto* method = getMethodOfNode(methodNode))
            method->detach();

    node.getParent().removeChild(node, nullptr);
}

void NuvraLuaMethodManager::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child)
{
    // Only the added node itself is looked at. A group that arrives already filled gets no objects
    // for its methods, so groups are added empty and filled afterwards.
    if (child.hasType(Ids::luaMethod))
    {
        // Waiting needs both: a ScopedWaitingCompiles that asks for it and a main state that is
        // not open yet.
        const bool waitForState = compilesWait && owner.findMainState() == nullptr;
        everMadeHandles.add(&methods.add(std::make_unique<NuvraLuaMethod>(*this, child, waitForState))->getHandle());
    }
}

// A removed group keeps its children, so the methods at any depth below it are found and deleted
// too.
void NuvraLuaMethodManager::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree& child, int)
{
    // By node, not by uuid: two methods can carry the same one.
    for (const auto& methodNode : collectMethodNodes(child))
        methods.removeObject(getMethodOfNode(methodNode));
}

void NuvraLuaMethodManager::restoreMethods(const juce::ValueTree& savedTree)
{
    // A copy, because the saved tree may be the live one.
    restoreChildren(savedTree.createCopy(), methodsTree);
}

void NuvraLuaMethodManager::restoreChildren(const juce::ValueTree& saved, const juce::ValueTree& target)
{
    // Groups come first in the tree, but methods compile in the saved order.
    juce::Array<juce::ValueTree> groups;

    // The first pass only makes empty groups. A saved order of M1, group G with M2, then M3 gives
    // the tree G, M1, M3, while the second pass makes the methods as M1, M2, M3.
    for (const auto& child : saved)
    {
        if (child.hasType(Ids::luaMethodGroup))
        {
            groups.add(createGroupTree(child[Ids::name], uuidOf(child)));
            append(target, groups.getLast());
        }
    }

    int nextGroup = 0;

    for (const auto& child : saved)
    {
        // Both passes meet the groups in the same order, so the counter pairs each saved group
        // with its new one.
        if (child.hasType(Ids::luaMethodGroup))
            restoreChildren(child, groups[nextGroup++]);
        else if (child.hasType(Ids::luaMethod))
            restoreMethod(child, target);
    }
}

void NuvraLuaMethodManager::restoreMethod(const juce::ValueTree& saved, const juce::ValueTree& target)
{
    const juce::String path = saved[Ids::luaMethodSourcePath];

    // Code in the tree is added directly. An absolute path goes through getStoredPath again and
    // turns relative when it lies inside the present lua folder.
    if (!NuvraLuaMethod::isFileNode(saved))
        addMethod(target, saved[Ids::luaMethodName], saved[Ids::luaMethodCode], saved[Ids::luaMethodLinkedProperty],
                  uuidOf(saved));
    else if (path.startsWithChar('/'))
        addMethodFromFile(target, path, uuidOf(saved));
    else // kept as saved, so that it still holds where the panel's lua folder is in place
        append(target, createMethodTreeFromFile(path, uuidOf(saved)));
}

void NuvraLuaMethodManager::restoreUtilities()
{
    for (int i = 0; i < getNumUtilities(); ++i)
    {
        // Tested inside the loop, so the group is made only when there is a utility to put in it.
        if (!getGroupByName(utilityGroupName).isValid())
            addMethodGroup(utilityGroupName);

        // The last argument decides whether an earlier method with this uuid in the group is
        // removed first. A replaced method moves to the end of the group.
        addMethod(getGroupByName(utilityGroupName), getUtilityName(i), getUtilityCode(i).trim(), {}, getUtilityUuid(i),
                  getUtilityAlwaysUpdate(i));
    }
}

// Predicts the outcome of restoreUtilities without changing anything, so the two must change
// together. Utilities that are not always updated count as own methods, because restoring does not
// replace them.
bool NuvraLuaMethodManager::holdsOwnMethods(const juce::ValueTree& savedTree)
{
    // Restoring replaces, in the first top-level group of that name, the first method of each utility's uuid.
    juce::StringArray utilityUuids;
    for (int i = 0; i < getNumUtilities(); ++i)
        if (getUtilityAlwaysUpdate(i))
            utilityUuids.add(getUtilityUuid(i));

    bool utilityGroupSeen = false;

    for (const auto& child : savedTree)
    {
        // Every other top-level node, a second group of the same name included, is out of reach of
        // the replacement, so a method in it settles the answer. Groups without methods do not
        // count.
        if (utilityGroupSeen || !child.hasType(Ids::luaMethodGroup) || child[Ids::name].toString() != utilityGroupName)
        {
            if (!collectMethodNodes(child).isEmpty())
                return true;

            continue;
        }

        utilityGroupSeen = true;

        for (const auto& member : child)
        {
            // If two members carry the same utility uuid, the first finds its index and blanks the
            // entry; the second then gets -1 and makes the answer true. A utility inside a nested
            // group counts as an own method as well, since only direct children are replaced.
            const auto index = utilityUuids.indexOf(member[Ids::uuid].toString());
            if (!member.hasType(Ids::luaMethod) || index < 0)
            {
                if (!collectMethodNodes(member).isEmpty())
                    return true;

                continue;
            }

            utilityUuids.set(index, {}); // a second one stays
        }
    }

    return false;
}

void NuvraLuaMethodManager::waitToCompile(NuvraLuaMethodHandle& handle, const juce::String& code)
{
    // The entry holds a counted reference to the handle and its own copies of code and name, so it
    // outlives the method.
    waitingCompiles.push_back({&handle, code, handle.name});
}

void NuvraLuaMethodManager::compileWaitingMethods()
{
    const ScopedLuaLock lock(callLock);

    // The queue is emptied before the first code runs, so an entry added meanwhile goes to the new
    // queue and does not disturb this loop.
    for (const auto& waiting : std::exchange(waitingCompiles, {}))
    {
        // A null method was deleted while its code waited. The code still runs, but no method
        // object takes up the result.
        if (auto* method = waiting.handle->method)
            method->compileAfterWaiting(waiting.code, waiting.name);
        else
            owner.runCodeInMainState(waiting.code, waiting.name);
    }
}

bool NuvraLuaMethodManager::isValidMethodName(const juce::String& name)
{
    // "on_move2" passes; "2move", "a-b" and names with accented letters do not.
    return !juce::CharacterFunctions::isDigit(name[0]) &&
           name.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

juce::String NuvraLuaMethodManager::getDefaultMethodCode(const juce::String& name, const juce::String& linkedProperty)
{
    if (isMethodNameEmpty(linkedProperty))
        return "function " + name + "()\n\t-- Your method code here\nend";

    return getTemplateForProperty(name, linkedProperty);
}

juce::String NuvraLuaMethodManager::getTemplateForProperty(const juce::String& methodName,
                                                           const juce::String& propertyName)
{
    // Without a template for the property the method gets empty code, and the log names both.
    if (const auto code = NuvraLuaMethodTemplates::getEmbedded().fill(methodName, propertyName))
        return *code;

    logError("NuvraLuaMethodManager::getTemplateForProperty failed to find template for this method \"" + methodName +
             "\" propertyName \"" + propertyName + "\"");
    return {};
}

juce::StringArray NuvraLuaMethodManager::getTemplateList()
{
    auto names = NuvraLuaMethodTemplates::getEmbedded().getNames();
    // The extra first entry shifts the templates by one: template 0 is entry 1 of the list.
    names.insert(0, noneChoice);
    return names;
}

int NuvraLuaMethodManager::getNumUtilities()
{
    return NuvraLuaMethodTemplates::getEmbedded().getNumUtilities();
}

// The utility getters share one index, which the loops here run from 0 to getNumUtilities() - 1.
juce::String NuvraLuaMethodManager::getUtilityName(int index)
{
    return NuvraLuaMethodTemplates::getEmbedded().getUtility(index).name;
}

juce::String NuvraLuaMethodManager::getUtilityUuid(int index)
{
    return NuvraLuaMethodTemplates::getEmbedded().getUtility(index).uuid;
}

bool NuvraLuaMethodManager::getUtilityAlwaysUpdate(int index)
{
    // restoreUtilities replaces by this flag and holdsOwnMethods predicts by it.
    return NuvraLuaMethodTemplates::getEmbedded().getUtility(index).alwaysUpdate;
}

juce::String NuvraLuaMethodManager::getUtilityCode(int index)
{
    return NuvraLuaMethodTemplates::getEmbedded().getUtility(index).code;
}
