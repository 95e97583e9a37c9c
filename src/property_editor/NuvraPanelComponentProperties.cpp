/*
 * Shows the properties of whatever is selected in the panel editor as rows in titled sections: the
 * panel itself when nothing is selected, one modulator, or a merged tree standing for several
 * controls. A change of the selection leads through showSelection to setTree, which has the rows
 * made from choice lists gathered beforehand. With several controls, values run both ways: an edit
 * of the merged tree is written to the selected controls, and a change in the control that a
 * merged value came from is taken back into the merged tree. A flag keeps the second path from
 * setting off the first.
 */
#include "property_editor/NuvraPanelComponentProperties.h"

#include "components/NuvraComponent.h"
#include "ids/NuvraIDManager.h"
#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "property_editor/NuvraPropertyComponent.h"
#include "shared/MidiUtilities.h"

#include <utility>

namespace
{
const juce::String noChoice = "-- None";

bool isImageProperty(const juce::Identifier& property)
{
    static const juce::Identifier images[] = {Ids::uiImageResource,          Ids::uiImageSliderResource,
                                              Ids::uiImageButtonResource,    Ids::uiGroupBackgroundImage,
                                              Ids::uiTabsTabBackgroundImage, Ids::uiXYSurfaceBgImageResource};
    return std::find(std::begin(images), std::end(images), property) != std::end(images);
}

juce::StringArray propertyNames(const juce::ValueTree& tree)
{
    juce::StringArray names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add(tree.getPropertyName(i).toString());
    return names;
}

/** The child of each selected component's tree that sits where the edited one sits in the merged component. */
juce::ValueTree matchingChild(const juce::ValueTree& edited, juce::ValueTree target)
{
    // With the second tab edited the index is 1. A target with a single tab has no child there,
    // and a child of another type does not count; both give an invalid tree, which the caller
    // skips.
    const auto parent = edited.getParent();
    const auto child = target.getChild(parent.indexOf(edited));
    return child.hasType(edited.getType()) ? child : juce::ValueTree();
}
} // namespace

NuvraPanelComponentProperties::NuvraPanelComponentProperties(NuvraPanelEditor& editor) : owner(editor)
{
    addAndMakeVisible(panel);
    auto& manager = owner.getPanel().getManager();
    const int thickness = manager.getProperty(Ids::nuvraScrollbarThickness);
    panel.getViewport().setScrollBarThickness(thickness > 0 ? thickness : getLookAndFeel().getDefaultScrollbarWidth());

    manager.addListener(this);
    mergedTree.addListener(this);
    refreshDynamicData();
    owner.getSelection().addChangeListener(this);
    setSize(216, 400);
}

// The senders are let go before the rows are deleted, so that they cannot call back into a
// half-destroyed object.
NuvraPanelComponentProperties::~NuvraPanelComponentProperties()
{
    owner.getSelection().removeChangeListener(this);
    owner.getPanel().getManager().removeListener(this);
    mergedTree.removeListener(this);
    stopFollowingMembers();
    panel.clear();
}

// Gathers choice lists that makeRow gets pointers to, so it has to run before rows are made from
// them. The linked properties are left out: they depend on one modulator and come from
// updateLinkChoices.
void NuvraPanelComponentProperties::refreshDynamicData()
{
    auto& panelObject = owner.getPanel();

    messageTypes.clear();
    messageTypeNumbers.clear();
    // The two lists have to stay equally long and in the same order, as one gives the texts and
    // the other the values of the message type row.
    for (int type = 0; type <= 14; ++type)
    {
        messageTypes.add(midiMessageTypeToString(type));
        messageTypeNumbers.add(juce::String(type));
    }

    const auto& devices = panelObject.getManager().getMIDIDeviceManager();
    inputDevices = devices.getManagedDevices(inputDevice);
    inputDevices.add(noChoice);
    outputDevices = devices.getManagedDevices(outputDevice);
    outputDevices.add(noChoice);

    modulators = {noChoice};
    for (int i = 0; i < panelObject.getNumModulators(); ++i)
        if (auto* modulator = panelObject.getModulatorByIndex(i))
            modulators.add(modulator->getName());

    panelProperties = {noChoice};
    panelProperties.addArray(propertyNames(panelObject.getObjectTree()));

    resources = {noChoice};
    auto& resourceManager = panelObject.getResourceManager();
    for (int i = 0; i < resourceManager.getNumResources(); ++i)
        resources.add(resourceManager.getResource(i)->getName());
}

// Fills the choices for the property at the other end of a link, from the modulator that this one
// names. The kind of target selects the tree: 0 the linked modulator's own, 1 its component's, 2
// its MIDI message's. For another kind, or a linked modulator without such a part, just "-- None"
// is offered.
void NuvraPanelComponentProperties::updateLinkChoices(const juce::ValueTree& modulatorTree)
{
    auto* linked = owner.getPanel().getModulatorByName(modulatorTree[Ids::modulatorLinkedToModulator].toString());
    if (linked == nullptr)
        return;

    linkProperties = {noChoice};
    switch (static_cast<int>(modulatorTree[Ids::modulatorLinkedToComponent]))
    {
    case 0: linkProperties.addArray(propertyNames(linked->getObjectTree())); break;
    case 1:
        if (auto* component = linked->getComponent())
            linkProperties.addArray(propertyNames(component->getObjectTree()));
        break;
    case 2:
        if (!linked->isStatic())
            if (auto* message = linked->getMidiMessage())
            {
                const NuvraMidiMessage::ScopedLock hold(*message);
                linkProperties.addArray(propertyNames(message->getMidiTree()));
            }
        break;
    default: break;
    }
}

// Without separate values the choices serve as both, so the value behind a choice is the very text
// shown. The new row belongs to the caller until a section takes it.
juce::PropertyComponent* NuvraPanelComponentProperties::makeRow(const juce::Identifier& property,
                                                                const juce::ValueTree& tree,
                                                                const juce::StringArray* choices,
                                                                const juce::StringArray* values)
{
    auto& panelObject = owner.getPanel();
    return panelObject.getManager().getIDManager().createComponentForProperty(property, tree, &panelObject, choices,
                                                                              values != nullptr ? values : choices);
}

// Trees compare by identity, not by content: the same tree again is passed over unless forced, as
// after a change of the filter. The invalid tree held before the first selection makes no rows.
void NuvraPanelComponentProperties::setTree(const juce::ValueTree& tree, bool force)
{
    if (tree == currentTree && !force)
        return;

    // Which sections are open is noted for the tree being left, so this has to come before its
    // rows are replaced. The merged tree is of modulator type and shares the modulator's state.
    if (currentTree.hasType(Ids::panel))
        panelOpenness = panel.getOpennessState();
    else if (currentTree.hasType(Ids::modulator))
        modulatorOpenness = panel.getOpennessState();

    currentTree = tree;

    if (tree.hasType(Ids::panel))
        showPanel(tree);
    else if (tree.hasType(Ids::modulator))
        showModulator(tree);
}

void NuvraPanelComponentProperties::showPanel(const juce::ValueTree& tree)
{
    Rows general, midi, osc, editor;

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto property = tree.getPropertyName(i);
        const auto name = property.toString();

        if (property == Ids::uiPanelImageResource)
            general.add(makeRow(property, tree, &resources));
        else if (property == Ids::panelMidiInputDevice || property == Ids::panelMidiControllerDevice)
            midi.add(makeRow(property, tree, &inputDevices));
        else if (property == Ids::panelMidiOutputDevice)
            midi.add(makeRow(property, tree, &outputDevices));
        else if (name.startsWith("panelMidi"))
            midi.add(makeRow(property, tree, nullptr));
        else if (name.startsWith("panelOSC"))
            osc.add(makeRow(property, tree, nullptr));
        else
            general.add(makeRow(property, tree, nullptr));
    }

    if (const auto editorTree = tree.getChildWithName(Ids::uiPanelEditor); editorTree.isValid())
        for (int i = 0; i < editorTree.getNumProperties(); ++i)
        {
            const auto property = editorTree.getPropertyName(i);
            editor.add(makeRow(property, editorTree, property == Ids::uiPanelImageResource ? &resources : nullptr));
        }

    panel.clear();
    addSection("Panel", general);
    addSection("MIDI", midi);
    addSection("OSC", osc);
    addSection("Editor", editor);
}

void NuvraPanelComponentProperties::showModulator(const juce::ValueTree& tree)
{
    panel.clear();
    // The link choices have to be filled before the loop makes the row that offers them.
    updateLinkChoices(tree);

    Rows modulatorRows, midi, generic, component;

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto property = tree.getPropertyName(i);
        const juce::StringArray* choices = &empty;
        if (property == Ids::modulatorLinkedToModulator)
            choices = &modulators;
        else if (property == Ids::modulatorLinkedToModulatorProperty)
            choices = &linkProperties;
        else if (property == Ids::modulatorLinkedToPanelProperty)
            choices = &panelProperties;
        modulatorRows.add(makeRow(property, tree, choices));
    }

    for (const auto& child : tree)
    {
        if (child.hasType(Ids::midi))
        {
            for (int i = 0; i < child.getNumProperties(); ++i)
            {
                const auto property = child.getPropertyName(i);
                midi.add(property == Ids::midiMessageType ? makeRow(property, child, &messageTypes, &messageTypeNumbers)
                                                          : makeRow(property, child, nullptr));
            }
        }
        else if (child.hasType(Ids::component))
        {
            for (const auto& part : child)
                for (int i = 0; i < part.getNumProperties(); ++i)
                {
                    const auto property = part.getPropertyName(i);
                    const juce::StringArray* choices = nullptr;
                    if (property == Ids::uiTabsTabBackgroundImage)
                        choices = &resources;
                    else if (property == Ids::uiEnvelopePointLinkX || property == Ids::uiEnvelopePointLinkY)
                        choices = &modulators;
                    generic.add(makeRow(property, part, choices));
                }

            for (int i = 0; i < child.getNumProperties(); ++i)
            {
                const auto property = child.getPropertyName(i);
                // Image properties are tested before the ui prefix, which puts them in the generic
                // section with the resources to choose from.
                if (isImageProperty(property))
                    generic.add(makeRow(property, child, &resources));
                else if (property.toString().startsWith("ui"))
                    component.add(makeRow(property, child, nullptr));
                else
                    generic.add(makeRow(property, child, nullptr));
            }
        }
    }

    addSection("Modulator", modulatorRows);
    addSection("MIDI", midi);
    addSection("Component generic", generic);
    addSection("Component", component);
}

void NuvraPanelComponentProperties::addSection(const juce::String& title, const Rows& rows)
{
    // A section whose rows are all filtered out still shows its title.
    if (!rows.isEmpty())
        panel.addSection(title, filterComponents(rows), true);
}

// Takes over the rows and returns those to show, which the property panel then owns. A row that
// does not match is deleted here, since no section will own it. Case is ignored, and either the
// row's name or its label may match.
juce::Array<juce::PropertyComponent*> NuvraPanelComponentProperties::filterComponents(const Rows& rows) const
{
    if (filter.isEmpty())
        return rows;

    Rows kept;
    for (auto* row : rows)
    {
        const auto* labelled = dynamic_cast<NuvraPropertyComponent*>(row);
        if (row->getName().matchesWildcard(filter, true) ||
            (labelled != nullptr && labelled->getLabelText().matchesWildcard(filter, true)))
            kept.add(row);
        else
            delete row;
    }
    return kept;
}

// The text max becomes *max*, *max becomes *max* too, and an empty text stays empty and shows
// everything. The caller gets the pattern in use.
juce::String NuvraPanelComponentProperties::setPropertyFilter(const juce::String& text)
{
    filter = text;
    if (text.isNotEmpty())
    {
        if (!filter.startsWithChar('*'))
            filter = "*" + filter;
        if (!filter.endsWithChar('*'))
            filter << "*";
    }

    rebuild();
    return filter;
}

// The lists come first, as the rows made by setTree take their choices from them. The tree is the
// same as before, hence the force.
void NuvraPanelComponentProperties::refreshAll()
{
    refreshDynamicData();
    panel.refreshAll();
    setTree(currentTree, true);
}

void NuvraPanelComponentProperties::rebuild()
{
    // Clearing first spares refreshAll from updating rows that setTree is about to replace.
    panel.clear();
    refreshAll();
}

void NuvraPanelComponentProperties::visibilityChanged()
{
    // Hidden (its tab left, its editor closing) it shows nothing: gathering every list of the panel again, a name
    // for each of its modulators, would be thrown away. It gathers them when it shows again.
    if (isVisible())
        rebuild();
    else
        panel.clear();
}

void NuvraPanelComponentProperties::managerStateChanged(int code)
{
    if (code == 3)
        refreshAll();
}

void NuvraPanelComponentProperties::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId).brighter(0.2f));
}

void NuvraPanelComponentProperties::resized()
{
    panel.setBounds(getLocalBounds());
}

// Looks for a hidden ancestor below the editor; the editor itself is not asked. However many
// changes arrive meanwhile, one flag is enough, because showSelection reads the selection as it is
// then.
void NuvraPanelComponentProperties::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // In run mode the pane is hidden: each open panel of a session would make its sheet of a hundred rows for
    // nobody, one after the other, while the host's window waits.
    for (auto* parent = getParentComponent(); parent != nullptr && parent != &owner;
         parent = parent->getParentComponent())
        if (!parent->isVisible())
        {
            selectionWaiting = true;
            return;
        }

    showSelection();
}

void NuvraPanelComponentProperties::paneShown()
{
    if (std::exchange(selectionWaiting, false))
        showSelection();
}

void NuvraPanelComponentProperties::showSelection()
{
    auto& selection = owner.getSelection();
    const int count = selection.getNumSelected();

    if (count > 1)
    {
        // The same count may well be other controls: the rows are made again when the members change. With the same
        // members (a drag sends a change at each step) only the values are taken again, in place.
        lastMultipleCount = count;
        if (currentTree == mergedTree && isMergedSelection())
            return;

        mergeSelection();
        setTree(mergedTree, true);
    }
    else if (count == 0)
    {
        setTree(owner.getPanel().getObjectTree(), false);
        if (panelOpenness != nullptr)
            panel.restoreOpennessState(*panelOpenness);
    }
    else
    {
        auto& modulatorTree = selection.getSelectedItem(0)->getOwner().getObjectTree();
        updateLinkChoices(modulatorTree);
        refreshDynamicData();
        setTree(modulatorTree, false);
        if (modulatorOpenness != nullptr)
            panel.restoreOpennessState(*modulatorOpenness);
    }
}

// Members are compared by position, so the same controls in another order count as a new merge,
// whose values may come from another first control. A deleted control reads as null and never
// matches.
bool NuvraPanelComponentProperties::isMergedSelection() const
{
    auto& selection = owner.getSelection();
    if (selection.getNumSelected() != (int) mergedMembers.size())
        return false;

    for (int i = 0; i < selection.getNumSelected(); ++i)
        if (mergedMembers[(size_t) i] == nullptr || mergedMembers[(size_t) i] != selection.getSelectedItem(i))
            return false;

    return true;
}

// Called at the end of a merge, when the members are known to exist: the pointers are not tested
// here.
void NuvraPanelComponentProperties::findValueSources()
{
    // Each merged value is the first member's that has the property, as when merged.
    valueSources.clear();

    const auto merged = mergedTree.getChildWithName(Ids::component);
    for (int i = 0; i < merged.getNumProperties(); ++i)
    {
        const auto property = merged.getPropertyName(i);
        if (property == Ids::uiType)
            continue;

        for (size_t member = 0; member < mergedMembers.size(); ++member)
            if (mergedMembers[member]->getObjectTree().hasProperty(property))
            {
                // Identifiers come from a shared string pool, so equal names have the same
                // character address and the address can serve as key.
                valueSources[property.getCharPointer().getAddress()] = member;
                break;
            }
    }
}

// With three controls dragged, each reports its own changes, but a merged value follows just the
// control noted by findValueSources; the reports of the other two end at the second check.
void NuvraPanelComponentProperties::takeMemberValue(const juce::ValueTree& changed, const juce::Identifier& property)
{
    // Only the member that the merged value comes from counts; nothing reaches the members from here.
    const auto source = valueSources.find(property.getCharPointer().getAddress());
    if (source == valueSources.end())
        return;

    auto* member = mergedMembers[source->second].getComponent();
    if (member == nullptr || member->getObjectTree() != changed)
        return;

    // Setting the merged property calls valueTreePropertyChanged at once. The flag makes it
    // return; otherwise this one value would be written to all selected controls, and a drag would
    // pile them up.
    const juce::ScopedValueSetter<bool> taking(takingMemberValues, true);
    mergedTree.getChildWithName(Ids::component).setProperty(property, changed[property], nullptr);
}

// Has to run while mergedMembers still names the old members, so mergeSelection calls it before
// clearing them.
void NuvraPanelComponentProperties::stopFollowingMembers()
{
    // A control that is gone took its tree, and this listener, with it.
    for (auto& member : mergedMembers)
        if (member != nullptr)
            member->getObjectTree().removeListener(this);
    valueSources.clear();
}

// A modulator property comes from the first selected modulator that has it, while a child tree is
// copied whole from the first that has one of its type. With component values 10 and 20 the sheet
// shows 10, and a component property that only the second control has gets no row.
void NuvraPanelComponentProperties::mergeSelection()
{
    mergedTree.removeListener(this);
    mergedTree = juce::ValueTree(Ids::modulator);
    stopFollowingMembers();
    mergedMembers.clear();

    // The controls' own values follow them as they change (a drag moves them all at each step), without new rows.
    // Each control's own tree object takes the listener: one that no other object of the tree listens through
    // would have every change of the control copy the list of them.
    auto& selection = owner.getSelection();
    for (int i = 0; i < selection.getNumSelected(); ++i)
    {
        mergedMembers.emplace_back(selection.getSelectedItem(i));
        selection.getSelectedItem(i)->getObjectTree().addListener(this);
    }

    for (int i = 0; i < selection.getNumSelected(); ++i)
    {
        const auto& modulatorTree = selection.getSelectedItem(i)->getOwner().getObjectTree();
        addMissingProperties(modulatorTree, mergedTree);

        for (int index = 0; index < modulatorTree.getNumChildren(); ++index)
        {
            const auto child = modulatorTree.getChild(index);
            // A copy, since a tree has one parent at a time and edits must reach the controls
            // through valueTreePropertyChanged.
            if (!mergedTree.getChildWithName(child.getType()).isValid())
                mergedTree.addChild(child.createCopy(), index, nullptr);
        }
    }

    if (auto component = mergedTree.getChildWithName(Ids::component); component.isValid())
        component.setProperty(Ids::uiType, "uiMultipleSelection", nullptr);

    findValueSources();

    // The listener comes back last: with it in place, the uiType set above would be written to
    // each selected component.
    mergedTree.addListener(this);
}

void NuvraPanelComponentProperties::addMissingProperties(const juce::ValueTree& source, juce::ValueTree& destination)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto property = source.getPropertyName(i);
        // vstIndex is left out, so the merged sheet has no row that could give several modulators
        // the same index.
        if (property != Ids::vstIndex && !destination.hasProperty(property))
            destination.setProperty(property, source[property], nullptr);
    }
}

// Hears from two sides: the merged tree, whose edits go out to the selection, and the members' own
// trees, whose changes go to takeMemberValue. A write to a member may come straight back here as
// such a change; it ends in takeMemberValue under the flag, so the two do not chase each other.
void NuvraPanelComponentProperties::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (takingMemberValues)
        return;

    if (tree.hasType(Ids::component) && tree != mergedTree.getChildWithName(Ids::component))
    {
        // Old members are followed until the next merge, even when one control or the panel is on
        // show; their changes then count for nothing.
        if (currentTree == mergedTree)
            takeMemberValue(tree, property);
        return;
    }

    // A change in a part of a member, such as one of its tabs, ends here too.
    if (tree != mergedTree && !tree.isAChildOf(mergedTree))
        return;

    const auto value = tree[property];
    auto& selection = owner.getSelection();

    for (int i = 0; i < selection.getNumSelected(); ++i)
    {
        auto* component = selection.getSelectedItem(i);
        auto& modulator = component->getOwner();

        if (tree.hasType(Ids::modulator))
            modulator.setProperty(property, value, false);
        else if (tree.hasType(Ids::component))
            component->setProperty(property, value, false);
        else if (tree.hasType(Ids::midi))
        {
            if (modulator.isStatic())
                continue;
            if (auto* message = modulator.getMidiMessage())
                message->getMidiTree().setProperty(property, value, nullptr);
        }
        else if (tree.getParent().hasType(Ids::component))
        {
            // A part of the component, such as one tab: the same part of each selected component.
            if (auto part = matchingChild(tree, component->getObjectTree()); part.isValid())
                part.setProperty(property, value, nullptr);
        }
    }
}
