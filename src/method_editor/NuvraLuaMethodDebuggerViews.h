#pragma once

#include "shared/Juce.h"

class NuvraLuaMethodEditor;

struct DebuggerVariableRow
{
    juce::String name, type;
    juce::var value;
};

struct DebuggerTraceRow
{
    int line = 0;
    int level = 0;
    juce::String method, script;
    bool current = false;
};

/** The variables of the stack level the debugger shows, from the script's "vars" dump. */
class NuvraLuaMethodDebuggerVars : public juce::Component, public juce::TableListBoxModel
{
public:
    explicit NuvraLuaMethodDebuggerVars(NuvraLuaMethodEditor& owner);
    ~NuvraLuaMethodDebuggerVars() override;

    /** A dump that does not parse leaves the rows as they were. */
    void setVariables(const juce::String& block);

    const juce::Array<DebuggerVariableRow>& getRows() const { return rows; }
    juce::TableListBox& getTable() { return table; }

    int getNumRows() override { return rows.size(); }
    void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    [[maybe_unused]] NuvraLuaMethodEditor& owner;
    juce::Array<DebuggerVariableRow> rows;
    juce::TableListBox table;
};

/** The call stack of the paused method; a double click opens a frame's method at its line. */
class NuvraLuaMethodDebuggerStackTrace : public juce::Component, public juce::TableListBoxModel
{
public:
    explicit NuvraLuaMethodDebuggerStackTrace(NuvraLuaMethodEditor& owner);
    ~NuvraLuaMethodDebuggerStackTrace() override;

    void setStackTrace(const juce::String& block);
    static DebuggerTraceRow parseTraceLine(const juce::String& line);

    const juce::Array<DebuggerTraceRow>& getRows() const { return rows; }
    juce::TableListBox& getTable() { return table; }

    int getNumRows() override { return rows.size(); }
    void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    void cellDoubleClicked(int row, int column, const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    NuvraLuaMethodEditor& owner;
    juce::StringArray traceLines;
    juce::Array<DebuggerTraceRow> rows;
    juce::TableListBox table;
};
