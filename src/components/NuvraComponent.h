#pragma once

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaMethodSlot.h"
#include "lua/NuvraLuaObject.h"
#include "panel_editor/NuvraComponentResizableBorder.h"

#include <array>
#include <optional>

class NuvraFontManager;
class NuvraModulator;
class NuvraPanelResource;
class NuvraPanelUndoManager;

/** The base of every panel control. Its whole state is a tree that is a child of its modulator's, so saving the
    modulator saves the control, and every change of a property, from the property pane, a script or a restore,
    reaches the control through valueTreePropertyChanged. The base gives every control its name label, bounds, grid,
    effect, group membership, radio group, the mouse methods of the panel and the frame shown while it is selected.
    Message thread only; it holds no lock of its own.
*/
class NuvraComponent : public juce::Component,
                       public juce::ChangeListener,
                       public juce::ComponentListener,
                       public juce::ValueTree::Listener,
                       public NuvraLuaObject
{
public:
    explicit NuvraComponent(NuvraModulator& owner);
    ~NuvraComponent() override;

    NuvraModulator& getOwner() const { return owner; }

    // --- The value road: a user's change goes to the modulator with sendChangeMessage; the modulator moves the
    // control back without it, which sends nothing. ---

    virtual void setComponentValue(double newValue, bool sendChangeMessage) = 0;
    virtual double getComponentValue() = 0;
    /** The largest value the control can take. */
    virtual double getComponentMaxValue() = 0;
    virtual void setComponentMidiValue(int value, bool sendChangeMessage)
    {
        setComponentValue(value, sendChangeMessage);
    }
    virtual int getComponentMidiValue();
    virtual juce::String getComponentText() { return {}; }
    virtual void setComponentText(const juce::String& /*text*/) {}
    virtual int getRadioGroupId();
    virtual bool getToggleState() { return false; }
    virtual void setToggleState(bool /*shouldBeOn*/, bool /*sendChangeMessage*/) {}
    virtual bool isToggleButton() { return false; }
    virtual juce::String getTextForValue(double value);

    /** Takes over every property and child of the saved tree, known or not. */
    virtual void restoreState(const juce::ValueTree& savedState);

    virtual void modulatorNameChanged(const juce::String& /*newName*/) {}
    /** Buttons simulate a click. */
    virtual void click() {}
    /** Groups and tabs give the controls they hold. */
    virtual juce::Array<NuvraComponent*> getOwnedChildren() { return {}; }
    /** The panel editor appends this to the control's menu and hands back the chosen item. */
    virtual juce::PopupMenu getContextMenu() { return {}; }
    virtual void handleContextMenu(int /*itemId*/) {}
    virtual NuvraFontManager& getFontManager();
    /** The text of the 12 point font that names and value boxes start with. The same for every control, and finding
        it out takes a look through the font lists. */
    const juce::String& defaultFontText();
    /** The font of a font property's text; the starting font's is read once. */
    juce::Font fontFromText(const juce::String& text);
    virtual void ownerRestored() {}
    virtual void panelEditModeChanged(bool isInEditMode);
    virtual void reloadResources(const juce::Array<NuvraPanelResource*>& /*changedResources*/) {}
    /** Told after setCustomLookAndFeel; null when the control follows its parent again. */
    virtual void customLookAndFeelChanged(juce::LookAndFeel* /*newLookAndFeel*/) {}

    // --- What scripts reach by name ---

    void setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable = false) override;
    const juce::var& getProperty(const juce::Identifier& name) const override { return componentTree[name]; }
    void removeProperty(const juce::Identifier& name) override;
    juce::ValueTree& getObjectTree() override { return componentTree; }

    /** componentVisibleName, or the modulator's name while that is empty. */
    juce::String getVisibleName() const;

    /** The area left for the inner control beside the name label. */
    juce::Rectangle<int> getUsableRect() const;

    /** True when a click runs one of the panel's functions instead of changing the value. */
    bool hasInternalFunction() const;

    int snapToGrid(int coordinate) const;

    /** Sets the look on the control unless it has it already, then tells the control in any case. The caller keeps
        the look alive while the control uses it. */
    void setCustomLookAndFeel(juce::LookAndFeel* lookAndFeel);

    /** The owner processor's range, read under its lock. */
    double getMinimum() const;
    double getMaximum() const;

    bool isRestoring() const noexcept { return restoring; }
    NuvraPanelUndoManager* getUndoManager() const;

    /** The colour that the control's look gives: the look it inherits once it is on the canvas. A control that has no
        parent yet finds it in its panel's look, so that its defaults follow the panel's scheme. */
    juce::Colour findDefaultColour(int colourId);

    // --- Framework operations ---

    void resized() override;
    void moved() override;
    void visibilityChanged() override {}

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    /** For the owner, when its name changes: a control without a visible name of its own shows the new name. */
    void showVisibleName() { nameLabel.setText(getVisibleName(), juce::dontSendNotification); }
    NuvraComponentResizableBorder& getResizableFrame() noexcept { return *resizableFrame; }

protected:
    /** Starts from a copy of startingTree in place of the base's defaults alone: its first properties must be those
        defaults in their order, the rest the control's own. An invalid tree gives the defaults. */
    NuvraComponent(NuvraModulator& owner, const juce::ValueTree& startingTree);

    /** A control handles its own properties and passes every other one on to here. */
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Every control's constructor adds its inner framework control through here, so that its mouse events reach
        the control's methods and its moves lay the control out again. */
    void attachInnerComponent(juce::Component& inner);

    /** Writes each property in order, without undo; each runs its reaction at once. */
    template <size_t count>
    void writeDefaults(const juce::NamedValueSet::NamedValue (&defaults)[count])
    {
        for (const auto& property : defaults)
            setProperty(property.name, property.value);
    }

    /** Binds the slot to the panel method of that name; "-- None", an empty text or an unknown name clears it. */
    void bindMethod(NuvraLuaMethodSlot& slot, const juce::var& methodName);
    bool isCallable(const NuvraLuaMethodSlot& slot) const;

    /** The panel's method manager; null when the panel has no Lua. */
    class NuvraLuaMethodManager* getMethodManager() const;

    /** The colour text of a colour property: hexadecimal digits, anything else skipped. */
    juce::Colour getColourProperty(const juce::Identifier& name) const;

    NuvraModulator& owner;
    juce::ValueTree componentTree;
    /** True while the control lays itself out: the moves of its inner components and frame then need no layout of
        their own. */
    bool layingOut = false;

private:
    enum MouseMethod
    {
        moveMethod,
        downMethod,
        upMethod,
        dragMethod,
        doubleClickMethod,
        enterMethod,
        exitMethod,
        numMouseMethods
    };

    void setDefaultProperties(const juce::ValueTree& startingTree);
    void applyDefaultProperties();
    void updateLabel();
    void placeLabel();
    void applyMouseCursor();
    void applyComponentEffect();
    void applyDisabled();
    void applyVisibility();
    void setGroupped(bool shouldBeGroupped);
    void storeBounds();
    void callMouseMethod(MouseMethod method, const juce::MouseEvent& event);
    bool isFrameOrLabel(const juce::Component* child) const;

    bool restoring = true;
    int snapSize = 0;
    // The bounds that storeBounds wrote last, and their text: while the tree holds that text, they need neither
    // writing nor reading again.
    juce::Rectangle<int> storedBounds;
    juce::var storedRectangle;
    // In place, as the label is: one block less for each control. Made and destroyed where a pointer made it.
    std::optional<NuvraComponentResizableBorder> resizableFrame;
    // A plain label: scripts that reach it among the children see the framework's label, whose type they know.
    juce::Label nameLabel;
    std::unique_ptr<juce::GlowEffect> glowEffect;
    std::unique_ptr<juce::DropShadowEffect> dropShadowEffect;
    // Made when a mouse method is first named: most controls have none.
    std::unique_ptr<std::array<NuvraLuaMethodSlot, numMouseMethods>> mouseMethods;
    // Nearly every control has one inner component: it needs no list.
    juce::Component* firstInnerComponent = nullptr;
    juce::Array<juce::Component*> moreInnerComponents;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraComponent)
    JUCE_DECLARE_NON_COPYABLE(NuvraComponent)
};
