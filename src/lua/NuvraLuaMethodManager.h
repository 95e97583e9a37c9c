#pragma once

#include "lua/NuvraLuaCallLock.h"
#include "lua/NuvraLuaMethodSlot.h"
#include "lua/NuvraPendingWrites.h"
#include "shared/AfterMouseRelease.h"

#include <utility>
#include <vector>

struct DragAndDropSourceDetails;
class NuvraComponent;
class NuvraLuaManager;
class NuvraLuaState;
class NuvraManager;
class NuvraLuaMethodEditor;
class NuvraMidiMessage;
class NuvraModulator;
class NuvraPanel;
class NuvraPanelCanvas;

/** A panel's store of Lua methods and the caller of every Lua callback.
    The store is used on the message thread; the calls may come from any thread. */
class NuvraLuaMethodManager final : private juce::ValueTree::Listener, private juce::AsyncUpdater, private juce::Timer
{
public:
    explicit NuvraLuaMethodManager(NuvraLuaManager& owner);
    ~NuvraLuaMethodManager() override;

    NuvraLuaManager& getOwner() const noexcept { return owner; }
    juce::ValueTree getMethodsTree() const { return methodsTree; }
    bool isLuaDisabled() const;

    // Look-ups

    NuvraLuaMethod* getMethodByName(const juce::String& name) const;
    NuvraLuaMethod* getMethodByUuid(const juce::Uuid& uuid) const;
    NuvraLuaMethod* getMethodByIndex(int index) const;
    int getNumMethods() const;
    juce::StringArray getMethodNames() const;

    /** Searches the top level only. */
    juce::ValueTree getGroupByName(const juce::String& name) const;
    juce::ValueTree getGroupByUuid(const juce::Uuid& uuid) const;

    // Changes. An invalid group or a null parent uuid means the top level; a null uuid, a fresh one.

    void addMethod(juce::ValueTree group, const juce::String& name, const juce::String& code,
                   const juce::String& linkedProperty = {}, const juce::Uuid& uuid = juce::Uuid::null(),
                   bool replaceExisting = false);
    void addMethodFromFile(juce::ValueTree group, const juce::File& file, const juce::Uuid& uuid = juce::Uuid::null());
    void addMethodGroup(const juce::String& name, const juce::Uuid& parentUuid = juce::Uuid::null(),
                        const juce::Uuid& uuid = juce::Uuid::null());
    void removeMethod(const juce::Uuid& uuid);
    void removeMethodGroup(juce::ValueTree group);

    /** Adds the groups and methods of a saved luaManagerMethods tree to those already here. */
    void restoreMethods(const juce::ValueTree& savedTree);

    /** Makes sure the "Built-In" group holds the current utility methods. */
    void restoreUtilities();

    /** Whether a saved luaManagerMethods tree holds a method that restoring the utilities would not replace. */
    static bool holdsOwnMethods(const juce::ValueTree& savedTree);

    /** While one lives, and the main state is not open, the methods made wait for it to compile. */
    class ScopedWaitingCompiles
    {
    public:
        ScopedWaitingCompiles(NuvraLuaMethodManager& methodManager, bool shouldWait)
            : store(methodManager), before(std::exchange(store.compilesWait, shouldWait))
        {
        }
        ~ScopedWaitingCompiles() { store.compilesWait = before; }

    private:
        NuvraLuaMethodManager& store;
        const bool before;

        JUCE_DECLARE_NON_COPYABLE(ScopedWaitingCompiles)
    };

    /** For a method made waiting: its first code, to run when the main state opens. */
    void waitToCompile(NuvraLuaMethodHandle& handle, const juce::String& code);

    /** The main state has just opened: under the call lock, the code that waited runs in the order it came, that of
        methods deleted since included, as it would have run when they were made. */
    void compileWaitingMethods();

    /** Deletes the method objects and leaves the tree alone; for use before the Lua state closes. */
    void releaseMethods();

    // Templates and utilities

    static bool isValidMethodName(const juce::String& name);
    static juce::String getDefaultMethodCode(const juce::String& name, const juce::String& linkedProperty);
    static juce::String getTemplateForProperty(const juce::String& methodName, const juce::String& propertyName);
    static juce::StringArray getTemplateList();

    static int getNumUtilities();
    static juce::String getUtilityName(int index);
    static juce::String getUtilityUuid(int index);
    static bool getUtilityAlwaysUpdate(int index);
    static juce::String getUtilityCode(int index);

    // Calls
    //
    // A call does nothing when the slot is not callable or Lua is disabled. A Lua error disables the
    // method and is reported to the user; it never reaches the caller. The caller must hold no lock.
    // Objects passed by non-const reference are lent to the script for the length of the call.
    // To add a callback, declare an overload here and define it in NuvraLuaMethodCalls.cpp.

    void call(const NuvraLuaMethodSlot&);
    void call(const NuvraLuaMethodSlot&, int value);
    void call(const NuvraLuaMethodSlot&, int first, int second);
    void call(const NuvraLuaMethodSlot&, int program, int bankLsb, int bankMsb);
    void call(const NuvraLuaMethodSlot&, int saveType, const juce::File& file);
    void call(const NuvraLuaMethodSlot&, const juce::String& message, int type);
    void call(const NuvraLuaMethodSlot&, const juce::StringArray& files);
    void call(const NuvraLuaMethodSlot&, const juce::StringArray& files, int x, int y);
    void call(const NuvraLuaMethodSlot&, juce::MidiBuffer& buffer);
    void call(const NuvraLuaMethodSlot&, NuvraMidiMessage& message);
    void call(const NuvraLuaMethodSlot&, NuvraPanel* panel);
    void call(const NuvraLuaMethodSlot&, NuvraPanelCanvas* canvas, juce::Graphics& g);
    void call(const NuvraLuaMethodSlot&, NuvraModulator* modulator, int value);
    void call(const NuvraLuaMethodSlot&, NuvraModulator* modulator, int value, int source);
    void call(const NuvraLuaMethodSlot&, NuvraModulator* modulator, const juce::File& file);

    // A control passes itself, and arrives as its own Lua class when it has one.

    void call(const NuvraLuaMethodSlot&, NuvraComponent* component);
    void call(const NuvraLuaMethodSlot&, NuvraComponent* component, juce::Graphics& g);
    void call(const NuvraLuaMethodSlot&, NuvraComponent* component, const juce::String& text);
    void call(const NuvraLuaMethodSlot&, NuvraComponent* component, double newValue, bool sendChangeMessage);
    void call(const NuvraLuaMethodSlot&, NuvraComponent* component, const juce::MouseEvent& event);
    void call(const NuvraLuaMethodSlot&, NuvraComponent* component, const juce::MouseEvent& event, float incX,
              float incY);
    void call(const NuvraLuaMethodSlot&, NuvraComponent* component, const juce::KeyPress& key, juce::Component* origin);
    void call(const NuvraLuaMethodSlot&, NuvraComponent* component, bool isKeyDown, juce::Component* origin);
    void call(const NuvraLuaMethodSlot&, NuvraComponent* component, const DragAndDropSourceDetails& drag);

    /** These give the method's result, or an empty text, 0 and the empty record when the call is not made or fails. */
    juce::String callForText(const NuvraLuaMethodSlot&, NuvraComponent* component);
    double callForNumber(const NuvraLuaMethodSlot&, NuvraComponent* component);
    DragAndDropSourceDetails callForDrag(const NuvraLuaMethodSlot&, NuvraComponent* component,
                                         const juce::MouseEvent& event);

    /** 1 or 0 for the method's answer and 0 when it fails; -2 while Lua is disabled, -1 when the slot is not callable.
     */
    int callForInterest(const NuvraLuaMethodSlot&, NuvraComponent* component, const DragAndDropSourceDetails& drag);

    /** The script's ValueTree shares its data with `state`, so the script can fill it. */
    void call(const NuvraLuaMethodSlot&, const juce::ValueTree& state);

    /** The audio hook. It never waits: the block is skipped while another thread is in Lua. */
    void call(const NuvraLuaMethodSlot&, juce::MidiBuffer& buffer,
              const juce::AudioPlayHead::CurrentPositionInfo& position);

    /** The audio thread may not post messages, so what its calls leave for the message thread is polled for. */
    void startPollingAudioHook();

    /** The value hooks: the method's result, or `value` when the call is not made or fails. */
    int callForValue(const NuvraLuaMethodSlot&, NuvraModulator* modulator, int value);
    int callForValue(const NuvraLuaMethodSlot&, NuvraModulator* modulator, NuvraMidiMessage& message, int value);

    /** Held around every entry into the panel's main Lua state. Recursive; the outermost lock. */
    const NuvraLuaCallLock& getCallLock() const noexcept { return callLock; }

    /** Hold the call lock. */
    NuvraPendingWrites& getPendingWrites() noexcept { return pendingWrites; }

    /** Message thread. Brings the trees up to date with the properties that hooks changed on other threads. */
    void applyPendingWrites();

    /** Logs the name of every called method while on. */
    void setDebug(bool shouldDebug) noexcept { debug = shouldDebug; }

    /** The text of the last Lua error in a call. */
    juce::String getLastError() const;

    /** An editor shows what the methods compiled to, and the debugger: the main state opens with it. */
    void setMethodEditor(NuvraLuaMethodEditor* editor);

private:
    struct WaitingCompile
    {
        NuvraLuaMethodHandle::Ptr handle;
        juce::String code, name;
    };

    struct CallFailure
    {
        NuvraLuaMethodHandle::Ptr handle;
        juce::String methodName, error;
    };

    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void handleAsyncUpdate() override;
    void timerCallback() override { handleAsyncUpdate(); }

    template <typename Predicate>
    NuvraLuaMethod* findMethod(const Predicate& matches) const;
    NuvraLuaMethod* getMethodOfNode(const juce::ValueTree& node) const;
    void append(juce::ValueTree parent, const juce::ValueTree& node);
    void removeNode(juce::ValueTree node);
    void restoreChildren(const juce::ValueTree& saved, const juce::ValueTree& target);
    void restoreMethod(const juce::ValueTree& saved, const juce::ValueTree& target);

    /** Every call goes through here. `result` changes only when the call succeeds; nullptr asks for none. */
    template <typename ResultPointer, typename... Arguments>
    void invoke(const NuvraLuaMethodSlot& slot, ResultPointer result, const Arguments&... arguments);

    /** The state to call in, or null when the call is not to be made. */
    NuvraLuaState* admitCall(const NuvraLuaMethodHandle& handle);
    void logCallOf(const NuvraLuaMethodHandle& handle);
    void logAudioCalls();
    void handleCallError(NuvraLuaMethodHandle& handle, const juce::String& error);
    void reportFailure(const CallFailure& failure);

    NuvraLuaManager& owner;
    const NuvraManager& manager; // asked at every call, so reached directly
    NuvraLuaCallLock callLock;
    std::atomic<bool> debug{false};
    juce::String lastError;
    juce::ValueTree methodsTree;
    juce::OwnedArray<NuvraLuaMethod> methods;
    bool compilesWait = false;
    std::vector<WaitingCompile> waitingCompiles;

    // Kept to the end, although the method may go: then a call needs no reference of its own while its script
    // deletes the method, or the slot's holder.
    juce::ReferenceCountedArray<NuvraLuaMethodHandle> everMadeHandles;
    juce::Component::SafePointer<NuvraLuaMethodEditor> methodEditor;

    bool inAudioHook = false; // under the call lock

    // What other threads leave for the message thread.
    NuvraPendingWrites pendingWrites;
    juce::Array<CallFailure, juce::CriticalSection> pendingFailures;
    std::atomic<bool> failuresPending{false}; // so that a call asks without the array's lock
    juce::Array<juce::String, juce::CriticalSection> audioCallNames;

    AfterMouseRelease alertsAfterRelease;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethodManager)
};
