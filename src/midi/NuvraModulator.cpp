#include "midi/NuvraModulator.h"

#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "lua/NuvraLuaManager.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraVstIndexMap.h"
#include "shared/CompactTrees.h"
#include "shared/ModulatorText.h"
#include "shared/NuvraDialogs.h"
#include "shared/Threading.h"

namespace
{
bool isOneOf(const juce::Identifier& property,
             std::initializer_list<std::reference_wrapper<const juce::Identifier>> ids)
{
    return std::any_of(ids.begin(), ids.end(), [&](const juce::Identifier& id) { return id == property; });
}

/** One of the defaults below. */
struct Default
{
    juce::NamedValueSet::NamedValue property;

    /** What the tree's listener does on this value changes what a fresh modulator's members start with. For the
        others it sets what they hold already, or nothing.
    */
    bool reacts = false;
};

/** What a modulator that carries a value starts with, in this order. Made once: every modulator shares the texts. The
    index is each one's own and takes the empty one's place.
*/
const std::vector<Default>& modulatorDefaults()
{
    static const std::vector<Default> defaults{
        {{Ids::modulatorVstExported, true}, true},
        {{Ids::modulatorMax, 65536.0}, true},
        {{Ids::vstIndex, {}}, true},
        {{Ids::modulatorIsStatic, false}},
        {{Ids::modulatorGlobalVariable, -1}},
        {{Ids::modulatorMuteOnStart, false}},
        {{Ids::modulatorMute, false}},
        {{Ids::modulatorExcludeFromSnapshot, false}},
        {{Ids::modulatorValueExpression, "modulatorValue"}},
        {{Ids::modulatorValueExpressionReverse, "midiValue"}},
        {{Ids::modulatorControllerExpression, "value"}},
        {{Ids::luaModulatorGetValueForMIDI, noneChoice}},
        {{Ids::luaModulatorGetValueFromMIDI, noneChoice}},
        {{Ids::modulatorLinkedToPanelProperty, noneChoice}},
        {{Ids::modulatorLinkedToModulatorProperty, noneChoice}},
        {{Ids::modulatorLinkedToModulator, noneChoice}},
        {{Ids::modulatorLinkedToModulatorSource, true}},
        {{Ids::modulatorLinkedToComponent, "Modulator"}},
        {{Ids::modulatorBaseValue, 0}},
        {{Ids::modulatorCustomIndex, 0}},
        {{Ids::modulatorCustomName, ""}},
        {{Ids::modulatorCustomIndexGroup, 0}},
        {{Ids::modulatorCustomNameGroup, ""}},
        {{Ids::modulatorVstNameFormat, "%n"}},
        {{Ids::luaModulatorValueChange, noneChoice}},
    };
    return defaults;
}

/** The defaults as a tree, which each modulator copies whole. */
const juce::ValueTree& defaultState()
{
    static const juce::ValueTree tree = []
    {
        juce::ValueTree made(Ids::modulator);
        for (const auto& entry : modulatorDefaults())
            made.setProperty(entry.property.name, entry.property.value, nullptr);
        return made;
    }();
    return tree;
}
} // namespace

NuvraModulator::NuvraModulator(NuvraPanel& panel, int suggestedVstIndex)
    : owner(panel), modulatorTree(compactCopy(defaultState()))
{
    const auto noHookRuns = NuvraLuaManager::holdScripts(owner);

    // The scripts' mirror reads the shared defaults, and copies only what is written from now on.
    shareWithScriptsOf(owner, defaultState());
    modulatorTree.setProperty(Ids::vstIndex, suggestedVstIndex, nullptr);

    // Each that changes a member applied as the tree's listener would have applied it, had they been set one by one,
    // but the host's name for it left to the name that the panel gives it next. The export flag came before the index
    // then and found none to add to the host's parameters: the index adds itself.
    for (const auto& [property, reacts] : modulatorDefaults())
    {
        if (!reacts)
            continue;

        if (property.name == Ids::modulatorVstExported)
            exported = (bool) property.value;
        else
            reactTo(property.name, property.name == Ids::vstIndex ? juce::var(suggestedVstIndex) : property.value);
    }

    // The message's tree, which the mirror leaves out, joins last.
    attachMidiTree();
    modulatorTree.addListener(this);
}

NuvraModulator::NuvraModulator(NuvraPanel& panel) : owner(panel), modulatorTree(Ids::modulator), staticFlag(true)
{
    shareWithScriptsOf(owner);
    setProperty(Ids::modulatorCustomIndex, 0);
    setProperty(Ids::modulatorCustomIndexGroup, 0);
    setProperty(Ids::modulatorIsStatic, true);
    modulatorTree.addListener(this);
}

NuvraModulator::~NuvraModulator()
{
    detach();
}

void NuvraModulator::detach()
{
    if (detached.exchange(true))
        return;

    exported = false;
    mirrorHostIndex();
    owner.getManager().getVstIndexMap().remove(this);

    modulatorTree.removeListener(this);

    // Searched from the end: a closing panel deletes its modulators last first, so each is found at once.
    auto& panelTree = owner.getObjectTree();
    for (int i = panelTree.getNumChildren(); --i >= 0;)
        if (panelTree.getChild(i) == modulatorTree)
        {
            panelTree.removeChild(i, nullptr);
            break;
        }

    masterReference.clear();
    links.setTarget(nullptr);
    links.setLinkedToPanel(false);

    const auto noHookRuns = NuvraLuaManager::holdScripts(owner);
    component.reset();
    processor.cancelPendingUpdate();
}

juce::String NuvraModulator::getName() const
{
    const juce::ScopedLock lock(textLock);
    return name.value_or("<unnamed>");
}

bool NuvraModulator::hasName(const juce::String& text) const
{
    const juce::ScopedLock lock(textLock);
    return name == text;
}

juce::String NuvraModulator::getVstNameText()
{
    if (isOnMessageThread())
        refreshVstNameText();

    const juce::ScopedLock lock(textLock);
    return vstNameText;
}

void NuvraModulator::refreshVstNameText()
{
    // The usual format is the name alone, which needs no formatting unless the name holds a token itself.
    const auto& format = getProperty(Ids::modulatorVstNameFormat);
    auto text = name.value_or("<unnamed>"); // no lock: only the message thread writes the name
    vstNameIsPlain = format.toString() == "%n" && !text.containsChar('%');
    if (!vstNameIsPlain)
        text = formatModulatorText(this, format);

    const juce::ScopedLock lock(textLock);
    vstNameText.swapWith(text);
}

NuvraMidiMessage* NuvraModulator::getMidiMessage(int deviceType)
{
    return isStatic() ? nullptr : getMidiMessagePtr(deviceType);
}

void NuvraModulator::setProperty(const juce::Identifier& property, const juce::var& value, bool isUndoable)
{
    modulatorTree.setProperty(property, value, isUndoable ? owner.getUndoManager() : nullptr);
}

void NuvraModulator::removeProperty(const juce::Identifier& property)
{
    modulatorTree.removeProperty(property, owner.getUndoManager());
}

void NuvraModulator::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    const NuvraPanel::ScopedModulatorUse use(owner); // a listener may remove this modulator

    if (tree == modulatorTree)
        reactTo(property, juce::var(getProperty(property))); // a copy: a reaction may write the tree

    // A plain name has no token for the value in it.
    const bool namePart = property == Ids::modulatorValue
                              ? !vstNameIsPlain
                              : isOneOf(property, {Ids::name, Ids::modulatorVstNameFormat,
                                                   Ids::modulatorCustomNameGroup, Ids::componentVisibleName});
    if (!restoringState && namePart)
        refreshVstNameText();
}

void NuvraModulator::reactTo(const juce::Identifier& property, const juce::var& value)
{
    if (property == Ids::modulatorValue)
        valueChanged();
    else if (property == Ids::name)
        nameChanged();
    else if (property == Ids::modulatorLinkedToModulator)
        setReference(value);
    else if (property == Ids::modulatorLinkedToPanelProperty)
        links.setLinkedToPanel(value.toString() != noneChoice);
    else if (property == Ids::modulatorVstExported)
        exportChanged();
    else if (property == Ids::vstIndex)
    {
        owner.getManager().getVstIndexMap().add(this, vstIndex = (int) value);
        mirrorHostIndex();
    }
    else if (property == Ids::modulatorCustomIndex)
        customIndex = (int) value;
    else if (property == Ids::modulatorIsStatic)
        staticChanged();
    else
        configureProcessor(property, value);
}

void NuvraModulator::configureProcessor(const juce::Identifier& property, const juce::var& value)
{
    const auto namesHook = [&](const juce::Identifier& hook)
    { return property == hook && value.toString().isNotEmpty() && owner.getLuaManager() != nullptr; };

    // No method can have the name of no choice, so none is searched for it: every new modulator names it thrice.
    const auto method = [&]
    {
        const auto name = value.toString();
        return name == noneChoice ? nullptr : owner.getMethodManager().getMethodByName(name);
    };

    if (property == Ids::modulatorMax)
        processor.setMaxValue(value);
    else if (property == Ids::modulatorMin)
        processor.setMinValue(value);
    else if (property == Ids::modulatorMute)
        processor.setMute(value);
    else if (property == Ids::modulatorGlobalVariable)
        processor.setLinkedToGlobal(!value.isVoid() && (int) value >= 0, value);
    else if (property == Ids::modulatorValueExpression)
        processor.setForwardExpression(value);
    else if (property == Ids::modulatorValueExpressionReverse)
        processor.setReverseExpression(value);
    else if (namesHook(Ids::luaModulatorValueChange))
        processor.bindValueChangeHook(method());
    else if (namesHook(Ids::luaModulatorGetValueForMIDI))
        processor.bindValueForMidiHook(method());
    else if (namesHook(Ids::luaModulatorGetValueFromMIDI))
        processor.bindValueFromMidiHook(method());
}

void NuvraModulator::valueChanged()
{
    const auto* stored = modulatorTree.getPropertyPointer(Ids::modulatorValue);
    if (stored == nullptr)
        return;

    // The component goes first, because a link may push its text. A copy: either may write the tree.
    const juce::var value = *stored;
    if (!restoring && component != nullptr)
        component->setComponentValue(value, false);

    links.push(value);

    if (!restoring && !detached)
        owner.modulatorValueChanged(*this);
}

void NuvraModulator::nameChanged()
{
    const auto* stored = modulatorTree.getPropertyPointer(Ids::name);
    const auto text = stored != nullptr ? stored->toString() : juce::String();
    {
        const juce::ScopedLock lock(textLock);
        name = stored != nullptr ? std::optional(text) : std::nullopt;
    }

    if (component != nullptr)
    {
        component->modulatorNameChanged(text);
        component->showVisibleName();
    }

    owner.modulatorRenamed(*this);
}

void NuvraModulator::exportChanged()
{
    exported = (bool) getProperty(Ids::modulatorVstExported);
    mirrorHostIndex();
    auto& parameters = owner.getManager().getVstIndexMap();

    if (!exported && !restoring)
        parameters.remove(this);
    else if (exported && !isStatic() && modulatorTree.hasProperty(Ids::vstIndex) && !parameters.contains(this))
        parameters.add(this, vstIndex);
}

void NuvraModulator::staticChanged()
{
    staticFlag = (bool) getProperty(Ids::modulatorIsStatic);
    owner.modulatorMessageChanged();
}

void NuvraModulator::setReference(const juce::String& modulatorName)
{
    if (modulatorName == noneChoice)
    {
        links.setTarget(nullptr);
    }
    else if (hasName(modulatorName))
    {
        NuvraDialogs::Message message{"Modulator link", "Can't link to myself"};
        message.servedBy = owner.getEditor(false);
        NuvraDialogs::get().showAlert(message);
        setProperty(Ids::modulatorLinkedToModulator, noneChoice);
    }
    else
    {
        auto* target = owner.getModulatorByName(modulatorName);
        links.setTarget(target);

        if (target == nullptr)
            logWarning("NuvraModulator::setReference [" + getName() + "] can't find modulator with name \"" +
                       modulatorName + "\" link won't work");
    }
}

juce::Identifier NuvraModulator::getComponentType() const
{
    const auto type = modulatorTree.getChildWithName(Ids::component)[Ids::uiType].toString();
    return type.isEmpty() ? Ids::uiNone : juce::Identifier(type);
}

void NuvraModulator::setComponentType(const juce::Identifier& type)
{
    if (type != getComponentType())
        createComponent(juce::ValueTree(Ids::component, {{Ids::uiType, type.toString()}}));
}

void NuvraModulator::createComponent(juce::ValueTree componentTree)
{
    const auto noHookRuns = NuvraLuaManager::holdScripts(owner);

    juce::Rectangle<int> oldBounds;
    if (component != nullptr)
    {
        oldBounds = component->getBounds();
        modulatorTree.removeChild(component->getObjectTree(), nullptr);
        component.reset();
    }

    component = [&]
    {
        const NuvraPropertyMirror::Batch copiedOnceMade;
        return NuvraComponentFactory::createComponent(componentTree, *this);
    }();

    if (component != nullptr && !oldBounds.isEmpty())
        component->setTopLeftPosition(oldBounds.getPosition());

    if (!restoringState)
        refreshVstNameText();
}

void NuvraModulator::restoreState(const juce::ValueTree& savedState)
{
    setRestoreState(true);

    // The host's name for it is made once, from what the whole state gives, not after each part of it.
    restoringState = true;
    {
        // Its control can be made showing the value that the panel's program is to give it.
        const NuvraPanel::ScopedProgramValueAhead valueAhead(owner, *this, savedState);
        restoreChildren(savedState);
    }

    for (int i = 0; i < savedState.getNumProperties(); ++i)
        restoreProperty(savedState.getPropertyName(i), savedState[savedState.getPropertyName(i)]);

    // The control was made before the name came back: one saved without a visible name of its own takes the
    // restored name, not the one this modulator had before.
    if (component != nullptr)
    {
        const auto savedControl = savedState.getChildWithName(Ids::component);
        if (savedControl.isValid() && !savedControl.hasProperty(Ids::componentVisibleName))
            component->setProperty(Ids::componentVisibleName, getProperty(Ids::name).toString());
    }

    restoringState = false;
    refreshVstNameText();

    owner.addProgramValue(getName(), savedState.getProperty(Ids::modulatorValue, 0.0));
    setRestoreState(false);
    processor.handleUpdateNowIfNeeded();
    settleScriptMirror();
}

void NuvraModulator::restoreChildren(const juce::ValueTree& savedState)
{
    modulatorTree.removeAllChildren(nullptr);

    for (const auto& child : savedState)
    {
        if (child.hasType(Ids::component))
        {
            createComponent(child);
        }
        else if (child.hasType(Ids::midi) && !isStatic())
        {
            getMainMidiMessage().restoreState(child);
            attachMidiTree();
        }
    }

    // Also when none was saved: a message defined later must be saved with the panel.
    attachMidiTree();
}

void NuvraModulator::restoreProperty(const juce::Identifier& property, const juce::var& value)
{
    if (property == Ids::name)
    {
        setProperty(property, hasName(value) ? value.toString() : owner.getUniqueModulatorName(value));
    }
    else if (property == Ids::modulatorValue)
    {
        if (owner.getManager().isSingleInstance())
            defer(property, value);
    }
    else if (isOneOf(property, {Ids::modulatorLinkedToModulator, Ids::modulatorLinkedToModulatorProperty,
                                Ids::modulatorLinkedToPanelProperty, Ids::modulatorVstExported}))
    {
        defer(property, value);
    }
    else if (!isOneOf(property, {Ids::modulatorMax, Ids::modulatorMin})) // the component sets the range
    {
        setProperty(property, value);
    }
}

void NuvraModulator::defer(const juce::Identifier& property, const juce::var& value)
{
    for (int i = 0; i < numDeferred; ++i)
        if (deferred[(size_t) i].name == property)
        {
            deferred[(size_t) i].value = value;
            return;
        }

    jassert(numDeferred < maxDeferred);
    if (numDeferred < maxDeferred)
        deferred[(size_t) numDeferred++] = {property, value};
}

void NuvraModulator::attachMidiTree()
{
    if (!isStatic() && !getMainMidiMessage().getMidiTree().isAChildOf(modulatorTree))
        modulatorTree.appendChild(getMainMidiMessage().getMidiTree(), nullptr);
}

void NuvraModulator::setProgramValues()
{
    const juce::ScopedValueSetter<bool> applying(applyingProgramValues, true);

    // Copies: what a write runs may add to the set.
    for (int i = 0; i < numDeferred; ++i)
    {
        const auto [name, value] = deferred[(size_t) i];
        setProperty(name, value);
    }

    if (component != nullptr)
        component->ownerRestored();

    if (!owner.getManager().isSingleInstance())
        return;

    processor.setValue({getProperty(Ids::modulatorValue), changedByProgram}, true);

    // A load delivers the values it gives back before it ends; a copy pasted into a running panel, now.
    if (!owner.getBootstrapState() && !owner.getRestoreState())
        processor.updateNow();
}
