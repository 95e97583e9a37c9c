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

    /** Compiles the node's code at once. */
    NuvraLuaMethod(NuvraLuaMethodManager& owner, juce::ValueTree methodNode);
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

    /** Stores the code editor's text. False when nothing was stored: there is no editor, or the
        method's file cannot be written (which the status and the log report). */
    bool saveMethodCode(bool compileAfterSave);

    void setCodeEditor(NuvraLuaMethodCodeEditor* editor);
    NuvraLuaMethodCodeEditor* getCodeEditor() const;

    void setValid(bool shouldBeValid);
    bool isValid() const noexcept { return handle->valid; }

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

    bool storeCode(const juce::String& code);
    void fetchFunction();
    void releaseFunction();
    void release();

    NuvraLuaMethodManager& owner;
    juce::ValueTree node;
    const NuvraLuaMethodHandle::Ptr handle;
    juce::Component::SafePointer<NuvraLuaMethodCodeEditor> codeEditor;
    std::vector<StatusRun> status;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethod)
};
