#pragma once

#include "lua/NuvraLuaObject.h"
#include "midi/NuvraModulatorLinks.h"
#include "midi/NuvraModulatorProcessor.h"

class NuvraComponent;
class NuvraPanel;

/** One controllable value of a panel: the object behind every control. Its state is its tree, whose changes it turns
    into actions on its processor, its component, its links and the map of host parameters.
*/
class NuvraModulator final : private juce::ValueTree::Listener, public NuvraLuaObject
{
public:
    /** A modulator that carries a value, offered to the host under the index. */
    NuvraModulator(NuvraPanel& owner, int suggestedVstIndex);

    /** A static modulator, for a component without a value. */
    explicit NuvraModulator(NuvraPanel& owner);

    ~NuvraModulator() override;

    // Any thread

    NuvraPanel& getOwnerPanel() const { return owner; }
    NuvraModulatorProcessor& getProcessor() { return processor; }
    const NuvraModulatorProcessor& getProcessor() const { return processor; }

    juce::String getName() const;
    bool hasName(const juce::String& text) const;

    /** The name of the host parameter. Other threads get the text as the message thread last made it. */
    juce::String getVstNameText();

    int getModulatorValue() const { return processor.getValue(); }
    int getMaxModulatorValue() const { return processor.getMaxValue(); }
    int getMinModulatorValue() const { return processor.getMinValue(); }
    int getVstIndex() const { return vstIndex; }
    int getCustomIndex() const { return customIndex; }
    bool isStatic() const { return staticFlag; }
    bool isExportedToVst() const { return exported; }
    bool isDetached() const { return detached; }

    /** While restoring, the modulator sends no MIDI, does not move its component and calls no value-change method. */
    bool getRestoreState() const { return restoring; }
    void setRestoreState(bool isRestoring) { restoring = isRestoring; }

    // Hold a NuvraMidiMessage::ScopedLock while using the bytes of these.

    /** Null for a static modulator. */
    NuvraMidiMessage* getMidiMessage(int deviceType = inputDevice);
    NuvraMidiMessage* getMidiMessagePtr(int deviceType = inputDevice)
    {
        return processor.getMidiMessagePtr(deviceType);
    }
    NuvraMidiMessage& getMainMidiMessage() { return *getMidiMessagePtr(); }

    // Message thread

    NuvraComponent* getComponent() const { return component.get(); }
    juce::Identifier getComponentType() const;
    void setComponentType(const juce::Identifier& type);
    void createComponent(juce::ValueTree componentTree);

    /** Links, the export flag and the value wait for setProgramValues, or for the panel's program. */
    void restoreState(const juce::ValueTree& savedState);

    /** Applies what restoreState held back, once the panel has all its modulators. */
    void setProgramValues();

    /** True within setProgramValues, while a loaded or pasted modulator is handed back its saved values. */
    bool isApplyingProgramValues() const noexcept { return applyingProgramValues; }

    void setReference(const juce::String& modulatorName);

    /** Drops the component, the links, weak references and pending updates, and leaves the panel's tree. What remains
        is safe for a thread that is still using the modulator. Harmless to call twice.
    */
    void detach();

    void setProperty(const juce::Identifier& property, const juce::var& value, bool isUndoable = false) override;
    const juce::var& getProperty(const juce::Identifier& property) const override { return modulatorTree[property]; }
    void removeProperty(const juce::Identifier& property) override;
    juce::ValueTree& getObjectTree() override { return modulatorTree; }

private:
    friend class NuvraModulatorLinks;

    /** What restoreState held back: only these few properties wait, so they need no set of their own. */
    struct Deferred
    {
        juce::Identifier name;
        juce::var value;
    };
    static constexpr int maxDeferred = 5;

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void reactTo(const juce::Identifier& property, const juce::var& value);
    void configureProcessor(const juce::Identifier& property, const juce::var& value);
    void nameChanged();
    void valueChanged();
    void exportChanged();
    void mirrorHostIndex() { processor.setHostIndex(exported ? vstIndex.load() : -1); }
    void staticChanged();
    void refreshVstNameText();

    void restoreChildren(const juce::ValueTree& savedState);
    void restoreProperty(const juce::Identifier& property, const juce::var& value);
    void defer(const juce::Identifier& property, const juce::var& value);
    void attachMidiTree();

    NuvraPanel& owner;
    juce::ValueTree modulatorTree;
    std::array<Deferred, maxDeferred> deferred; // in the saved order
    int numDeferred = 0;
    NuvraModulatorProcessor processor{*this};
    NuvraModulatorLinks links{*this};
    std::unique_ptr<NuvraComponent> component;

    // What other threads need of the tree. No other lock is taken while textLock is held.
    juce::CriticalSection textLock;
    std::optional<juce::String> name;
    juce::String vstNameText;
    std::atomic<int> vstIndex{0}, customIndex{0};
    std::atomic<bool> staticFlag{false}, exported{false}, restoring{false}, detached{false};
    bool restoringState = false;        // within restoreState, message thread only
    bool applyingProgramValues = false; // message thread only
    bool vstNameIsPlain = false;        // the host's name was last made as the name alone, message thread only

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraModulator)
    JUCE_DECLARE_NON_COPYABLE(NuvraModulator)
};
