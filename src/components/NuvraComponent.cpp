/*
 * Keeps a control's state in a property tree and turns changes to it into label, visibility,
 * effects, position and script hooks. A write through setProperty comes back to
 * valueTreePropertyChanged, which applies that property and then lays the control out again. Moves
 * and resizes go the other way, through storeBounds into the tree; storedBounds and
 * storedRectangle remember the last pair, so that the two directions do not chase each other.
 * Construction writes the defaults before anyone listens and applies them in one pass;
 * restoreState then brings in the saved values and joins the tree to the modulator's. Mouse
 * events, those of the label and the inner components included, end in callMouseMethod, which runs
 * the panel's Lua method for them.
 */
#include "components/NuvraComponent.h"

#include "components/NuvraComponentFactory.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraGrouppingComponent.h"
#include "lookandfeel/NuvraColourKeys.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel_editor/NuvraComponentResizableBorder.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"
#include "shared/CompactTrees.h"
#include "shared/NuvraScriptLimits.h"
#include "shared/Utilities.h"

#include <charconv>
#include <cstring>

namespace
{
constexpr int frameThickness = 6;

// The order has to be that of the MouseMethod values: the property handler fills the slots by this
// index and callMouseMethod reads them by the enum. The index is not checked, so it must be from 0
// to 6.
const juce::Identifier& mouseMethodProperty(int method)
{
    static const juce::Identifier* const properties[] = {
        &Ids::componentLuaMouseMoved, &Ids::componentLuaMouseDown,        &Ids::componentLuaMouseUp,
        &Ids::componentLuaMouseDrag,  &Ids::componentLuaMouseDoubleClick, &Ids::componentLuaMouseEnter,
        &Ids::componentLuaMouseExit};
    return *properties[method];
}

int mouseMethodOf(const juce::Identifier& property)
{
    // The 7 is the length of the array above and has to grow with it; -1 tells the handler that
    // the property names no mouse method.
    for (int method = 0; method < 7; ++method)
        if (property == mouseMethodProperty(method))
            return method;

    return -1;
}

// updateLabel answers all of these, though position and width take effect only in placeLabel, in
// the layout that the handler runs afterwards.
bool isLabelLayoutProperty(const juce::Identifier& property)
{
    return property == Ids::componentLabelPosition || property == Ids::componentLabelHeight ||
           property == Ids::componentLabelWidth || property == Ids::componentLabelVisible ||
           property == Ids::componentLabelAlwaysOnTop || property == Ids::componentSentBack ||
           property == Ids::componentLabelJustification;
}

// Any one of these makes applyComponentEffect read the whole set again.
bool isEffectProperty(const juce::Identifier& property)
{
    return property == Ids::componentEffect || property == Ids::componentEffectColour ||
           property == Ids::componentEffectOffsetX || property == Ids::componentEffectOffsetY ||
           property == Ids::componentEffectRadius;
}

/** Every control's defaults in their order; the visible name and the label colour are the control's own. */
juce::ValueTree makeDefaultTree(const juce::String& fontText)
{
    // The visible name and the label colour are entered empty to hold their places;
    // setDefaultProperties overwrites them for each control.
    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::componentVisibility, true},
        {Ids::componentSentBack, false},
        {Ids::componentMouseCursor, 2},
        {Ids::componentDisabled, false},
        {Ids::componentIsLocked, false},
        {Ids::componentSnapSize, 0},
        {Ids::componentGroupName, ""},
        {Ids::componentGroupped, false},
        {Ids::componentRadioGroupId, 0},
        {Ids::componentRadioGroupNotifyMidi, true},
        {Ids::componentVisibleName, ""},
        {Ids::componentLabelVisible, true},
        {Ids::componentLabelAlwaysOnTop, true},
        {Ids::componentLabelPosition, "top"},
        {Ids::componentLabelWidth, 0},
        {Ids::componentLabelHeight, "14"},
        {Ids::componentLabelJustification, "centred"},
        {Ids::componentLabelFont, fontText},
        {Ids::componentLabelColour, ""},
        {Ids::componentEffect, 0},
        {Ids::componentEffectRadius, 1},
        {Ids::componentEffectColour, "0xff000000"},
        {Ids::componentEffectOffsetX, 0},
        {Ids::componentEffectOffsetY, 0},
        {Ids::componentExcludedFromLabelDisplay, false},
        {Ids::componentValueDecimalPlaces, 0},
        {Ids::componentLuaMouseMoved, noneChoice},
        {Ids::componentLuaMouseDown, noneChoice},
        {Ids::componentLuaMouseUp, noneChoice},
        {Ids::componentLuaMouseDrag, noneChoice},
        {Ids::componentLuaMouseDoubleClick, noneChoice},
        {Ids::componentLuaMouseEnter, noneChoice},
        {Ids::componentLuaMouseExit, noneChoice},
    };

    juce::ValueTree tree(Ids::component);
    for (const auto& property : defaults)
        tree.setProperty(property.name, property.value, nullptr);

    return tree;
}

/** True when Rectangle::toString writes the bounds as this very text. */
bool isTextOfBounds(const juce::String& text, juce::Rectangle<int> bounds)
{
    // Exactly enough for the longest case: four ints of up to 11 characters make 44, three spaces
    // 47, and the closing zero 48.
    char buffer[48];
    char* end = buffer;
    for (const int value : {bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()})
    {
        if (end != buffer)
            *end++ = ' ';
        // The limit leaves one byte free for the closing zero.
        end = std::to_chars(end, buffer + sizeof(buffer) - 1, value).ptr;
    }
    *end = 0;
    // Bounds at 10, 20 of size 88 by 32 match only "10 20 88 32"; the same numbers with commas
    // between them do not.
    return std::strcmp(text.toRawUTF8(), buffer) == 0;
}
} // namespace

// An invalid tree makes setDefaultProperties start from the shared defaults.
NuvraComponent::NuvraComponent(NuvraModulator& modulator) : NuvraComponent(modulator, juce::ValueTree()) {}

NuvraComponent::NuvraComponent(NuvraModulator& modulator, const juce::ValueTree& startingTree)
    : owner(modulator),
      // Made with its text, the visible name that the defaults give it: setting it later posts a message through the
      // label's value for nobody.
      nameLabel({}, modulator.getProperty(Ids::name).toString())
{
    // Runs ahead of addListener, so the defaults cause no handler calls; applyDefaultProperties
    // applies them at the end instead.
    setDefaultProperties(startingTree);

    // The tree joins its modulator's once restored (restoreState): until then the saved properties reach only the
    // control's own listeners, not every listener of the modulator and the panel.
    componentTree.addListener(this);

    // Has to exist before anything resizes the control, because resized uses the frame without
    // testing for it.
    resizableFrame.emplace(*this);
    resizableFrame->setBorderThickness(juce::BorderSize<int>(frameThickness));
    resizableFrame->setAlwaysOnTop(true);
    // No component listener: only the control's own layout moves the frame, and that needs no layout again. The
    // frame adds this control as its mouse listener itself, when the mouse first comes.
    addChildComponent(*resizableFrame);

    nameLabel.setJustificationType(juce::Justification::centred);
    // Presses on the label count as presses on the control.
    nameLabel.addMouseListener(this, true);
    addChildComponent(nameLabel);

    // Last, because the cursor and the enabled state are handed to the children, and the frame and
    // the label have to be among them by now.
    applyDefaultProperties();
}

NuvraComponent::~NuvraComponent()
{
    // The selection must not keep a pointer to a control that is going away.
    if (auto* editor = owner.getOwnerPanel().getEditor(false))
        editor->getSelection().forget(this);

    // The framework holds the effect by a plain pointer, so it is taken off before the two filters
    // are deleted.
    setComponentEffect(nullptr);
    dropShadowEffect.reset();
    glowEffect.reset();

    resizableFrame.reset();

    componentTree.removeListener(this);
    masterReference.clear();

    // The array is there only if a method was named at some time; see the property handler.
    if (mouseMethods != nullptr)
        for (auto& method : *mouseMethods)
            method.bind(nullptr);
}

// Made once, at the first call and with that control's font manager; later controls share the
// string.
const juce::String& NuvraComponent::defaultFontText()
{
    static const juce::String text = getFontManager().fontToString(juce::Font(12.0f));
    return text;
}

juce::Font NuvraComponent::fontFromText(const juce::String& text)
{
    static const juce::Font defaultFont = getFontManager().stringToFont(defaultFontText());
    // Only a text other than the default is parsed on each call.
    return text == defaultFontText() ? defaultFont : getFontManager().stringToFont(text);
}

void NuvraComponent::setDefaultProperties(const juce::ValueTree& startingTree)
{
    // The same for every control but its name and label colour: one copy of them in place of dozens of writes, each
    // a look-up in a growing list.
    static const juce::ValueTree defaults = makeDefaultTree(defaultFontText());

    // A copy is needed because a ValueTree is a handle to shared data: writing the name below into
    // the static tree itself would change the defaults of later controls.
    componentTree = compactCopy(startingTree.isValid() ? startingTree : defaults);

    // Scripts' mirror reads a starting tree, which nobody changes, and keeps only what is written from here on.
    if (startingTree.isValid())
        shareWithScriptsOf(owner.getOwnerPanel(), startingTree);

    // The name and the label colour are set over a starting tree's values too, as they belong to
    // this control and not to the tree it was copied from.
    componentTree.setProperty(Ids::componentVisibleName, owner.getProperty(Ids::name).toString(), nullptr);
    // Nearly every control of a panel starts with the same colour: its text is shared, not written anew for each.
    static juce::Colour lastLabelColour;
    static juce::String lastLabelColourText;
    const auto labelColour = findDefaultColour(juce::Slider::textBoxTextColourId);
    // The empty text catches the first call, when a transparent label colour would equal the
    // default-constructed one.
    if (labelColour != lastLabelColour || lastLabelColourText.isEmpty())
    {
        lastLabelColour = labelColour;
        lastLabelColourText = colourToText(labelColour);
    }
    componentTree.setProperty(Ids::componentLabelColour, lastLabelColourText, nullptr);

    // Else before anyone else follows the tree: the mirror copies it whole.
    if (!startingTree.isValid())
        shareWithScriptsOf(owner.getOwnerPanel());
}

// Does by hand what the property handler would have done, since the defaults were written before
// it listened. A new property whose default has a visible effect needs a line here as well as a
// branch in the handler.
void NuvraComponent::applyDefaultProperties()
{
    applyVisibility();
    applyMouseCursor();
    applyDisabled();
    snapSize = getProperty(Ids::componentSnapSize);
    setGroupped(getProperty(Ids::componentGroupped));
    // Group 0 means that the control is in no radio group.
    owner.getOwnerPanel().registerComponent(this, getRadioGroupId() != 0);
    updateLabel();
    nameLabel.setFont(fontFromText(getProperty(Ids::componentLabelFont).toString()));
    NuvraColourKeys::setColour(nameLabel, juce::Label::textColourId, getColourProperty(Ids::componentLabelColour));

    // Nothing more: a new control has no effect, and its mouse methods are all "-- None", as its slots are.
}

void NuvraComponent::attachInnerComponent(juce::Component& inner)
{
    addAndMakeVisible(inner);

    // Attaching the same component twice must not list it twice.
    if (&inner == firstInnerComponent || moreInnerComponents.contains(&inner))
        return;

    inner.addMouseListener(this, true);
    inner.addComponentListener(this);
    // The first one has a plain pointer of its own, so a control with a single inner component
    // puts nothing in the array.
    if (firstInnerComponent == nullptr)
        firstInnerComponent = &inner;
    else
        moreInnerComponents.add(&inner);
}

// --- Values ---

int NuvraComponent::getComponentMidiValue()
{
    // A script's value may be NaN or beyond what an int holds.
    return truncateTo<int>(getComponentValue());
}

int NuvraComponent::getRadioGroupId()
{
    return getProperty(Ids::componentRadioGroupId);
}

juce::String NuvraComponent::getTextForValue(double value)
{
    // The places come from the panel file or a script: see maxDecimalPlaces.
    const int decimals = getProperty(Ids::componentValueDecimalPlaces);
    // With 2 places, 3.14159 reads "3.14".
    if (decimals >= 1)
        return juce::String(value, std::min(decimals, NuvraScriptLimits::maxDecimalPlaces));

    // A whole number below a million reads as its digits, as the framework's stream writes it; the stream costs
    // thousands of instructions for each value box text.
    if (value == std::floor(value) && std::abs(value) < 1.0e6 && !(value == 0.0 && std::signbit(value)))
        return juce::String((int) value);

    // Takes fractions, values of a million or more, infinities, NaN, which equals nothing, and
    // negative zero, whose sign a cast to int would lose.
    return juce::String(value);
}

double NuvraComponent::getMinimum() const
{
    return owner.getProcessor().getMinValue();
}

double NuvraComponent::getMaximum() const
{
    return owner.getProcessor().getMaxValue();
}

// --- State ---

void NuvraComponent::restoreState(const juce::ValueTree& savedState)
{
    // While this is set, the handler neither repaints nor lays out after a property, the frame is
    // not placed, and bounds are stored without an undo step.
    restoring = true;

    // Goes from the last property to the first: where two of them touch the same state, the one
    // saved earlier is applied later and wins.
    for (int i = savedState.getNumProperties(); --i >= 0;)
    {
        const auto name = savedState.getPropertyName(i);
        const auto& saved = savedState[name];

        // The text forms give every value back as text: "0" over the false a control wrote is the same value. It
        // is stored as saved, but the control does not react to a change that is none (a combo would mark its
        // colours custom).
        const auto* current = componentTree.getPropertyPointer(name);
        // True only if at least one side is text, the two are not already identical, and both read
        // the same. Two values that are both not text, such as 5 and 5.0, take the ordinary way.
        const bool sameMeaning = current != nullptr && (current->isString() || saved.isString()) &&
                                 !current->equalsWithSameType(saved) && current->toString() == saved.toString();

        // Only this control stops listening for the one write; other listeners of the tree still
        // hear it.
        if (sameMeaning)
            componentTree.removeListener(this);

        setProperty(name, saved);

        if (sameMeaning)
            componentTree.addListener(this);
    }

    // A tree node can have only one parent, so copies are added and the saved state keeps its own
    // children.
    for (const auto& child : savedState)
        componentTree.appendChild(child.createCopy(), nullptr);

    // A second restore finds the tree joined already and does not add it again.
    if (!componentTree.getParent().isValid() && owner.getObjectTree().isValid())
        owner.getObjectTree().appendChild(componentTree, nullptr);

    restoring = false;
    // After the flag is cleared, or the frame would be left at its old size. It also makes up for
    // the layouts that the handler skipped.
    resized();
    settleScriptMirror();
}

// A write that is not undoable passes no undo manager and leaves no trace in the history. Writing
// the value that is already there notifies nobody.
void NuvraComponent::setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable)
{
    if (componentTree.isValid())
        componentTree.setProperty(name, value, isUndoable ? getUndoManager() : nullptr);
}

void NuvraComponent::removeProperty(const juce::Identifier& name)
{
    componentTree.removeProperty(name, getUndoManager());
}

NuvraPanelUndoManager* NuvraComponent::getUndoManager() const
{
    return owner.getOwnerPanel().getUndoManager();
}

NuvraFontManager& NuvraComponent::getFontManager()
{
    return owner.getOwnerPanel().getManager().getFontManager();
}

// Null when the panel has no Lua manager; bindMethod and isCallable test for it.
NuvraLuaMethodManager* NuvraComponent::getMethodManager() const
{
    auto* lua = owner.getOwnerPanel().getLuaManager();
    return lua != nullptr ? &lua->getMethodManager() : nullptr;
}

// Clearing the visible name brings the modulator's name back as the caption.
juce::String NuvraComponent::getVisibleName() const
{
    const auto name = getProperty(Ids::componentVisibleName).toString();
    return name.isNotEmpty() ? name : owner.getProperty(Ids::name).toString();
}

// The property is not among the defaults, so its absence is tested before its text.
bool NuvraComponent::hasInternalFunction() const
{
    return componentTree.isValid() && componentTree.hasProperty(Ids::componentInternalFunction) &&
           getProperty(Ids::componentInternalFunction).toString() != noneChoice;
}

juce::Colour NuvraComponent::getColourProperty(const juce::Identifier& name) const
{
    return colourFromText(getProperty(name));
}

// A control under construction has no parent, and the ordinary search would end at the framework's
// default look. Going through the editor gives it the colours it will have on the panel.
juce::Colour NuvraComponent::findDefaultColour(int colourId)
{
    if (getParentComponent() != nullptr || NuvraColourKeys::isColourSpecified(*this, colourId))
        return NuvraColourKeys::findColour(*this, colourId);

    // Not on the canvas yet: the canvas will hand it the panel's look.
    if (auto* editor = owner.getOwnerPanel().getEditor(false))
        return editor->getLookAndFeel().findColour(colourId);

    return getLookAndFeel().findColour(colourId);
}

// --- The property handler ---

void NuvraComponent::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tree's listener also hears changes in its child trees, such as those that restoreState
    // appends.
    if (tree != componentTree)
        return;

    if (property == Ids::componentVisibleName)
    {
        nameLabel.setText(getVisibleName(), juce::dontSendNotification);
    }
    else if (isLabelLayoutProperty(property))
    {
        updateLabel();
    }
    else if (property == Ids::componentMouseCursor)
    {
        applyMouseCursor();
    }
    else if (property == Ids::componentLabelColour)
    {
        NuvraColourKeys::setColour(nameLabel, juce::Label::textColourId, getColourProperty(property));
    }
    else if (property == Ids::componentLabelFont)
    {
        nameLabel.setFont(fontFromText(getProperty(property).toString()));
    }
    else if (property == Ids::componentRectangle)
    {
        const auto& text = getProperty(property);
        // When storeBounds has just written the text, storedBounds holds its numbers, and the
        // other branch uses them without parsing.
        if (!storedRectangle.isString() || !text.equalsWithSameType(storedRectangle))
        {
            const auto textOfBounds = text.toString();
            const auto bounds = rectangleFromText(textOfBounds);

            // The text is what storeBounds would write for these bounds: once they are set, it need not write it.
            if (text.isString() && isTextOfBounds(textOfBounds, bounds))
            {
                // Both are set ahead of setBounds, which runs the layout and with it storeBounds
                // at once: that call then finds nothing new to write.
                storedBounds = bounds;
                storedRectangle = text;
            }
            setBounds(bounds);
        }
        else
        {
            setBounds(storedBounds);
        }
    }
    else if (property == Ids::componentRadioGroupId)
    {
        owner.getOwnerPanel().registerComponent(this, getRadioGroupId() != 0);
    }
    else if (property == Ids::componentGroupped)
    {
        setGroupped(getProperty(property));
    }
    else if (isEffectProperty(property))
    {
        applyComponentEffect();
    }
    else if (property == Ids::componentVisibility)
    {
        applyVisibility();
    }
    else if (property == Ids::componentSnapSize)
    {
        snapSize = getProperty(property);
    }
    else if (property == Ids::componentDisabled)
    {
        applyDisabled();
    }
    else if (const int method = mouseMethodOf(property); method >= 0)
    {
        const auto name = getProperty(property).toString();
        const bool named = name.isNotEmpty() && name != noneChoice;
        // Made when the first method is named, so a control without mouse methods carries only a
        // null pointer.
        if (mouseMethods == nullptr && named)
            mouseMethods = std::make_unique<std::array<NuvraLuaMethodSlot, numMouseMethods>>();
        // Also runs for an empty or none name, which unbinds a slot that was in use.
        if (mouseMethods != nullptr)
            bindMethod((*mouseMethods)[(size_t) method], name);

        if (!named)
            return;
    }

    if (!restoring)
    {
        // The call to resized is virtual, so a derived control places its inner component again
        // too, for instance after the label has changed height.
        repaint();
        resized();
    }
}

void NuvraComponent::updateLabel()
{
    // Only the height is settled here; for a visible label, placeLabel sets the position and the
    // width in the next layout.
    nameLabel.setBounds(nameLabel.getX(), nameLabel.getY(), getWidth(), getProperty(Ids::componentLabelHeight));
    nameLabel.setVisible(getProperty(Ids::componentLabelVisible));
    nameLabel.setAlwaysOnTop(getProperty(Ids::componentLabelAlwaysOnTop));
    nameLabel.setText(getVisibleName(), juce::dontSendNotification);

    const auto justification = justificationFromString(getProperty(Ids::componentLabelJustification));
    if (justification != nameLabel.getJustificationType())
    {
        nameLabel.setJustificationType(justification);
        nameLabel.repaint();
    }

    // Bringing the label to the front does not take the keyboard focus.
    if (getProperty(Ids::componentLabelAlwaysOnTop))
        nameLabel.toFront(false);
    else
        nameLabel.toBack();
}

void NuvraComponent::applyMouseCursor()
{
    const auto cursor = (juce::MouseCursor::StandardCursorType)(int) getProperty(Ids::componentMouseCursor);
    setMouseCursor(cursor);

    // Reaches the children that are there now; one attached later keeps its own cursor until this
    // runs again.
    for (auto* child : getChildren())
        child->setMouseCursor(cursor);
}

void NuvraComponent::applyComponentEffect()
{
    // The default is the number 0, whose text matches none of the three names, so nothing is
    // switched on or off for it.
    const auto effect = getProperty(Ids::componentEffect).toString();
    const auto colour = getColourProperty(Ids::componentEffectColour);
    const int radius = getProperty(Ids::componentEffectRadius);

    const auto use = [this](juce::ImageEffectFilter* filter)
    {
        if (getComponentEffect() != filter)
            setComponentEffect(filter);

        // The framework repaints only when the effect object changes; a new radius or colour needs it too.
        repaint();
    };

    if (effect == "No Effect")
    {
        if (getComponentEffect() != nullptr)
            use(nullptr);
    }
    else if (effect == "Shadow")
    {
        // The shadow object is kept and changed in place, so the framework sees the same pointer
        // as before; the repaint in the helper is what shows the new settings.
        if (dropShadowEffect == nullptr)
            dropShadowEffect = std::make_unique<juce::DropShadowEffect>();

        dropShadowEffect->setShadowProperties(
            {colour, radius, {getProperty(Ids::componentEffectOffsetX), getProperty(Ids::componentEffectOffsetY)}});
        use(dropShadowEffect.get());
    }
    else if (effect == "Glow")
    {
        auto glow = std::make_unique<juce::GlowEffect>();
        glow->setGlowProperties((float) (double) getProperty(Ids::componentEffectRadius), colour);

        // The new one is in place before the old one goes.
        use(glow.get());
        glowEffect = std::move(glow);
    }
}

bool NuvraComponent::isFrameOrLabel(const juce::Component* child) const
{
    // The frame may be absent, early in the constructor and late in the destructor.
    return child == &nameLabel || (resizableFrame.has_value() && child == &*resizableFrame);
}

void NuvraComponent::applyDisabled()
{
    const bool disabled = getProperty(Ids::componentDisabled);

    // Only the children are switched off, the frame and the label among them; the control itself
    // stays enabled.
    for (auto* child : getChildren())
        child->setEnabled(!disabled);
}

void NuvraComponent::applyVisibility()
{
    const bool visible = getProperty(Ids::componentVisibility);
    auto* editor = owner.getOwnerPanel().getEditor(true);

    if (editor != nullptr && editor->getProperty(Ids::uiPanelEditMode))
    {
        // In edit mode a hidden control stays on the canvas at half strength, so that it can still
        // be selected and changed.
        setAlpha(visible ? 1.0f : 0.5f);
        setVisible(true);
    }
    else
    {
        setAlpha(1.0f);
        setVisible(visible);
    }
}

void NuvraComponent::panelEditModeChanged(bool isInEditMode)
{
    auto* editor = owner.getOwnerPanel().getEditor(true);
    const bool disableOnEdit = editor != nullptr && (bool) editor->getProperty(Ids::uiPanelDisabledOnEdit);
    const bool visible = getProperty(Ids::componentVisibility);

    if (isInEditMode)
    {
        if (!visible)
        {
            // The panel can set this strength; without an editor or the property it is 0.5, as in
            // applyVisibility.
            setAlpha((float) (double) (editor != nullptr ? editor->getObjectTree().getProperty(
                                                               Ids::uiPanelInvisibleComponentAlpha, 0.5)
                                                         : juce::var(0.5)));
            setVisible(true);
        }
    }
    else
    {
        // The alpha needs no reset: it was lowered only for a control that is hidden now, and
        // applyVisibility puts it back to 1 before showing it.
        setVisible(visible);
    }

    // The frame and the label are left out, so that the control can still be taken hold of and
    // resized while its contents are disabled.
    if (disableOnEdit)
        for (auto* child : getChildren())
            if (!isFrameOrLabel(child))
                child->setEnabled(!isInEditMode);
}

void NuvraComponent::setGroupped(bool shouldBeGroupped)
{
    // Read only for a container that takes the control: most controls are in none, and the tab is looked for through
    // the whole tree.
    const auto tab = [this] { return (int) getProperty(Ids::componentTabId); };

    // Joining goes by the names in the tree, leaving by where the control sits, so a name changed
    // in the meantime does not keep it from leaving.
    if (shouldBeGroupped)
    {
        // The group name is tried before the tab name; a name that leads to no container is passed
        // over, and if neither does, nothing happens.
        for (const auto& nameProperty : {Ids::componentGroupName, Ids::componentTabName})
        {
            auto* modulator = owner.getOwnerPanel().getModulatorByName(getProperty(nameProperty).toString());
            auto* container =
                modulator != nullptr ? dynamic_cast<NuvraGrouppingComponent*>(modulator->getComponent()) : nullptr;
            if (container != nullptr)
                return container->setOwned(this, tab(), true);
        }

        return;
    }

    // The nearest group first; tabs only when no group holds the control.
    for (const auto& type : {Ids::uiGroup, Ids::uiTabs})
        for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (auto* holder = dynamic_cast<NuvraComponent*>(parent);
                holder != nullptr && NuvraComponentFactory::getComponentType(holder) == type)
                if (auto* container = dynamic_cast<NuvraGrouppingComponent*>(holder))
                    return container->setOwned(this, tab(), false);
}

// --- Layout ---

void NuvraComponent::resized()
{
    // While a transform is on, neither this nor moved touches the stored bounds.
    if (isTransformed())
        return;

    // Keeps componentMovedOrResized from starting a second layout inside this one. The setter
    // restores the former value, so the nested layout made by the snap leaves the flag set.
    const juce::ScopedValueSetter<bool> inLayout(layingOut, true);
    const int w = getWidth(), h = getHeight();

    if (getProperty(Ids::componentLabelVisible))
        placeLabel();

    storeBounds();

    // Only the size is snapped, not the position. Changing it calls resized again, which stores
    // the snapped size; there the size is on the grid already, setBounds changes nothing, and the
    // nesting ends.
    if (snapSize > 0)
        setBounds(getX(), getY(), snapToGrid(w), snapToGrid(h));

    // The size snapped to the grid, laid out already by the resize that the snap made.
    if (!restoring)
        resizableFrame->setBounds(0, 0, getWidth(), getHeight());
}

void NuvraComponent::placeLabel()
{
    const int w = getWidth(), h = getHeight();
    const int height = getProperty(Ids::componentLabelHeight);
    const int width = getProperty(Ids::componentLabelWidth);
    // 0 means as high, or as wide, as the control. For a control of 120 by 40 the default height
    // of 14 and width of 0 give a label of 120 by 14 at the top; at the bottom it starts at y 26.
    const int H = height != 0 ? height : h;
    const int W = width != 0 ? width : w;
    const int L = height;
    const auto position = getProperty(Ids::componentLabelPosition).toString();

    // Any other position text leaves the label where it is.
    if (position == "top")
        nameLabel.setBounds(0, 0, W, H);
    else if (position == "bottom")
        nameLabel.setBounds(0, h - H, W, H);
    else if (position == "left")
        nameLabel.setBounds(0, h / 2 - L / 2, W, H);
    else if (position == "right")
        nameLabel.setBounds(w - W, h / 2 - L / 2, W, H);
}

void NuvraComponent::moved()
{
    if (!isTransformed())
        storeBounds();
}

void NuvraComponent::storeBounds()
{
    auto* undoManager = getUndoManager();

    // Nothing undoable may be written while an undo runs, and a panel being loaded is not being edited.
    if (undoManager != nullptr && undoManager->isPerformingUndoRedo())
        return;

    // Writing the text that the tree holds already would change nothing.
    const auto bounds = getBounds();
    // The tree's text is compared as well, because a script may have written another rectangle
    // since the last store.
    if (bounds == storedBounds && storedRectangle.isString() &&
        getProperty(Ids::componentRectangle).equalsWithSameType(storedRectangle))
        return;

    // Remembered before the write, since setProperty runs the handler at once. There the same text
    // leads to storedBounds, which the control already has, and the layout that follows has
    // nothing to store.
    storedBounds = bounds;
    storedRectangle = bounds.toString();

    // A user's move can be undone; one made by a restore, of this control or of the whole panel,
    // cannot.
    const bool undoable = !restoring && !owner.getOwnerPanel().getRestoreState();
    setProperty(Ids::componentRectangle, storedRectangle, undoable);
}

// Measures the label as it was last placed, not its properties. A control of 120 by 40 with a
// label 14 high on top leaves 120 by 26 starting at y 14; a label larger than the control leaves
// 0, never a negative size.
juce::Rectangle<int> NuvraComponent::getUsableRect() const
{
    const int w = getWidth(), h = getHeight();
    const int labelWidth = nameLabel.getWidth(), labelHeight = nameLabel.getHeight();
    const auto position = getProperty(Ids::componentLabelPosition).toString();

    if (!(bool) getProperty(Ids::componentLabelVisible))
        return {w, h};
    if (position == "top")
        return {0, labelHeight, w, std::max(h - labelHeight, 0)};
    if (position == "bottom")
        return {0, 0, w, std::max(h - labelHeight, 0)};
    if (position == "left")
        return {labelWidth, 0, std::max(w - labelWidth, 0), h};
    if (position == "right")
        return {0, 0, w - std::min(w, labelWidth), h};

    return {w, h};
}

int NuvraComponent::snapToGrid(int coordinate) const
{
    const int s = snapSize;
    if (s <= 0)
        return coordinate;

    // Rounds to the nearest multiple, halves upwards: with a grid of 8, 90 gives 88 and 93 gives
    // 96. The 1024 steps added and taken off keep the dividend positive, because integer division
    // cuts towards zero: -5 gives -8, where without them it would give 0.
    return s * ((coordinate + s * 1024 + s / 2) / s - 1024);
}

void NuvraComponent::componentMovedOrResized(juce::Component&, bool, bool)
{
    // Runs for a component given to attachInnerComponent when it moves by itself or a derived
    // layout moves it. The qualified call runs the base layout only; a virtual one would start the
    // derived layout again from inside itself.
    if (!layingOut)
        NuvraComponent::resized();
}

// --- Looks ---

void NuvraComponent::setCustomLookAndFeel(juce::LookAndFeel* lookAndFeel)
{
    if (&getLookAndFeel() != lookAndFeel || lookAndFeel == nullptr)
        setLookAndFeel(lookAndFeel);

    // Called even when the look is unchanged, so that a derived control can pass it on to its
    // inner component, as NuvraCombo does.
    customLookAndFeelChanged(lookAndFeel);
}

// --- Selection ---

void NuvraComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    auto* editor = owner.getOwnerPanel().getEditor(false);
    // Only the editor's own selection counts; a broadcast from elsewhere is ignored.
    if (editor == nullptr || source != &editor->getSelection())
        return;

    if (editor->getSelection().isSelected(this))
    {
        // A locked control can be selected but is not given the frame to resize it by.
        if (getProperty(Ids::componentIsLocked))
            return;

        resizableFrame->setVisible(true);
    }
    else
    {
        resizableFrame->setVisible(false);
    }

    // Fits the frame to the control's present size; the inner components do not depend on the
    // selection, so the base layout is enough.
    NuvraComponent::resized();
}

// --- Mouse methods of the panel ---

void NuvraComponent::bindMethod(NuvraLuaMethodSlot& slot, const juce::var& methodName)
{
    const auto name = methodName.toString();
    auto* methods = getMethodManager();

    // An empty name, the none choice or a panel without Lua binds null, which frees the slot of
    // its former method.
    slot.bind(methods != nullptr && name.isNotEmpty() && name != noneChoice ? methods->getMethodByName(name) : nullptr);
}

bool NuvraComponent::isCallable(const NuvraLuaMethodSlot& slot) const
{
    return slot.isCallable() && getMethodManager() != nullptr;
}

void NuvraComponent::callMouseMethod(MouseMethod method, const juce::MouseEvent& event)
{
    // Comes first because it runs for every mouse move: without any named method it costs one
    // pointer test. isCallable has also made sure of the method manager that the next line uses.
    if (mouseMethods != nullptr && isCallable((*mouseMethods)[method]))
        getMethodManager()->call((*mouseMethods)[method], this, event);
}

// This and the handlers below also get the events of the label and the inner components. Such an
// event is passed on as it came, with positions relative to the component it happened on.
void NuvraComponent::mouseMove(const juce::MouseEvent& event)
{
    callMouseMethod(moveMethod, event);
}

// Going from the control's own area onto its label or an inner component is an exit and an enter
// again, so one pass over the control can run both methods several times.
void NuvraComponent::mouseEnter(const juce::MouseEvent& event)
{
    callMouseMethod(enterMethod, event);
}

void NuvraComponent::mouseExit(const juce::MouseEvent& event)
{
    callMouseMethod(exitMethod, event);
}

// A derived control that overrides this runs the panel's method only if it calls this one.
void NuvraComponent::mouseDown(const juce::MouseEvent& event)
{
    callMouseMethod(downMethod, event);
}

void NuvraComponent::mouseDrag(const juce::MouseEvent& event)
{
    callMouseMethod(dragMethod, event);
}

void NuvraComponent::mouseUp(const juce::MouseEvent& event)
{
    callMouseMethod(upMethod, event);
}

// The framework sends the presses and releases of both clicks as well, so the down and up methods
// run in addition to this one.
void NuvraComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    callMouseMethod(doubleClickMethod, event);
}
