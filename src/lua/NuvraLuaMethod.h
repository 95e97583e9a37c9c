#pragma once

#include "lua/NuvraLuaMethodHandle.h"

#include <vector>

class NuvraLuaMethodCodeEditor;
class NuvraLuaMethodManager;

/** The live side of one luaMethod node: its code, its compiled function and its status text.
    Message thread only; other threads reach it through a NuvraLuaMethodSlot. */
class NuvraLuaMethod final : private juce::ValueTree::Listener
{
public:
    /** Values of luaMethodSource. */
    enum Source
    {
        codeInTree = 0,
        codeInFile = 1
    };

    static bool isFileNode(const juce::ValueTree& methodNode);

    /** Compiles the node's code at once, or, waiting for the state, when the main state opens: its code and name
        are taken now, as a compile now would take them. */
    NuvraLuaMethod(NuvraLuaMethodManager& owner, juce::ValueTree methodNode, bool waitForState = false);
    ~NuvraLuaMethod() override;

    juce::String getName() const;
    juce::Uuid getUuid() const;
    const juce::ValueTree& getMethodTree() const noexcept { return node; }
    NuvraLuaMethodHandle& getHandle() const noexcept { return *handle; }

    bool isSourceFile() const { return isFileNode(node); }
    juce::File getSourceFile() const;
    juce::String getCode() const;

    /** Runs the code and takes the global named after the method as the function to call. */
    bool compile(const juce::String& code);

    /** Message thread. Opens the main state when the method waits for it, and so compiles it as it was made. */
    void compileIfWaiting() const;

    /** For the method store, once the main state is open. */
    void compileAfterWaiting(const juce::String& code, const juce::String& name);

    /** Stores the code editor's text. False when nothing was stored: there is no editor, or the
        method's file cannot be written (which the status and the log report). */
    bool saveMethodCode(bool compileAfterSave);

    void setCodeEditor(NuvraLuaMethodCodeEditor* editor);
    NuvraLuaMethodCodeEditor* getCodeEditor() const;

    void setValid(bool shouldBeValid);
    bool isValid() const;

    /** Brings luaMethodValid up to date after a failed call cleared the flag. */
    void publishValidFlag();

    /** The report of the last compile or save. */
    juce::AttributedString getStatus() const;

    /** Takes the method out of Lua before its node is removed; its global becomes the number 0. */
    void detach();

private:
    struct StatusRun
    {
        juce::String text;
        juce::Colour colour;
        bool bold = false;
    };

    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property) override;

    bool compileAs(const juce::String& code, const juce::String& name, bool whateverTheSetting);
    bool storeCode(const juce::String& code);
    void fetchFunction();
    void releaseFunction();
    void release();

    NuvraLuaMethodManager& owner;
    juce::ValueTree node;
    const NuvraLuaMethodHandle::Ptr handle;
    juce::Component::SafePointer<NuvraLuaMethodCodeEditor> codeEditor;
    std::vector<StatusRun> status;
    bool waiting = false; // its first compile waits for the main state

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethod)
};
