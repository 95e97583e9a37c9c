/*
 * Turns the text dumps of the debugger into two tables, the variables and the call stack. Each
 * view takes one whole block, replaces its rows with what it parses from it and refreshes its
 * table, which then calls back to paint the cells. Variables are read as JSON first and as an
 * indented line dump second; a trace line is taken apart by the position of its words. A double
 * click on a stack frame goes through the method editor to the script and line.
 */
#include "method_editor/NuvraLuaMethodDebuggerViews.h"

#include "method_editor/NuvraLuaMethodEditor.h"
#include "property_editor/NuvraValueTreeEditorItem.h"

namespace
{
constexpr int columnFlags = juce::TableHeaderComponent::defaultFlags;

void paintSelectableRow(juce::Graphics& g, int width, int height, bool selected)
{
    if (selected)
        drawSelectionRectangle(g, width, height, juce::Colour(0xff4364ff), 0.9f, 0.9f, 0.2f, 0.25f);
    else
        g.fillAll(juce::Colour(0xffffffff));
}

void drawCellText(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.drawText(text, 0, 0, width, height, juce::Justification::centredLeft, true);
}

/** The number at the start of a text, 0 when it starts with none. */
int leadingNumber(const juce::String& text)
{
    return text.initialSectionContainingOnly("0123456789").getIntValue();
}

// Setting the size calls the view's resized, which gives the table its bounds, so it comes after
// the table has been added.
void setUpTable(juce::Component& view, juce::TableListBox& table, const juce::String& name)
{
    view.setName(name);
    table.setColour(juce::ListBox::backgroundColourId, juce::Colour(0xffffffff));
    // The two views share a small pane: compact rows leave room for a few frames each.
    table.setRowHeight(18);
    table.setHeaderHeight(18);
    view.addAndMakeVisible(table);
    view.setSize(600, 400);
}
} // namespace

NuvraLuaMethodDebuggerVars::NuvraLuaMethodDebuggerVars(NuvraLuaMethodEditor& methodEditor)
    : owner(methodEditor), table({}, this)
{
    auto& header = table.getHeader();
    header.addColumn("Name", 1, 120, 120, -1, columnFlags);
    header.addColumn("Type", 2, 120, 120, -1, columnFlags);
    header.addColumn("Value", 3, 140, 140, -1, columnFlags);
    setUpTable(*this, table, "Variables");
}

NuvraLuaMethodDebuggerVars::~NuvraLuaMethodDebuggerVars() = default;

namespace
{
/** A row from a variable's description: an object whose one member names its kind. */
DebuggerVariableRow describe(const juce::String& name, const juce::var& description)
{
    DebuggerVariableRow row;
    row.name = name;

    auto* described = description.getDynamicObject();
    if (described == nullptr)
    {
        // A description that is no object is shown as the value itself, with the type left empty.
        row.value = description;
        return row;
    }

    const auto& inner = described->getProperties();
    // Only the first member is read: {"number": 5} gives the type "number" and the value 5. An
    // empty object leaves both blank.
    const auto kind = inner.size() > 0 ? inner.getName(0).toString() : juce::String();
    const auto value = inner.size() > 0 ? inner.getValueAt(0) : juce::var();

    if (kind == "userdata")
    {
        const auto className = value.toString();
        // A class name with a capital first letter is put in brackets: "Widget" is shown as
        // "(Widget)", "file" stays as it is.
        row.type = juce::CharacterFunctions::isUpperCase(className[0]) ? "(" + className + ")" : className;
    }
    else if (kind == "table")
    {
        row.type = "table";
        // Keeps just the digits the text starts with, so "3 items" is shown as "[3]".
        row.value = "[" + value.toString().initialSectionContainingOnly("0123456789") + "]";
    }
    else
    {
        row.type = kind;
        row.value = value;
    }

    return row;
}

/** The panel's debugger script writes one variable a line, two blanks a level: `name {"kind": value}`, a table
    shown in full as `name {count` up to a line `}`. Groups (locals, upvalues) are such tables at the top. */
std::optional<juce::Array<DebuggerVariableRow>> parseLineDump(const juce::String& block)
{
    const auto lines = juce::StringArray::fromLines(block);
    // A line such as `locals {2`: not indented, not closed on the same line, and with a blank
    // before its brace.
    const auto isGroupHeader = [](const juce::String& line)
    { return !line.startsWithChar(' ') && !line.trim().endsWithChar('}') && line.contains(" {"); };

    bool grouped = false;
    for (const auto& line : lines)
        grouped = grouped || isGroupHeader(line);

    juce::Array<DebuggerVariableRow> rows;
    // A single group header moves the wanted rows one level in. In `locals {1`, `  x {"number":
    // 5}`, `}` the row is x, two blanks deep; without a header the rows start at the margin.
    const int rowIndent = grouped ? 2 : 0;

    for (const auto& line : lines)
    {
        if (line.trim().isEmpty() || line.trim() == "}")
            continue;

        const auto entry = line.trimStart();
        const int split = entry.indexOf(" {");
        // One line that does not fit rejects the whole dump, and setVariables then keeps its old
        // rows. The form is checked before the depth, so this also holds for lines inside a table.
        if (split < 0)
            return std::nullopt;

        const auto name = entry.substring(0, split);
        const auto rest = entry.substring(split + 1);
        // containsOnly is true for an empty text, so the length check is what keeps a bare "{"
        // from passing as a table.
        const bool opensTable = rest.substring(1).trim().containsOnly("0123456789") && rest.length() > 1;
        if (!opensTable && !(rest.startsWith("{\"") && rest.endsWithChar('}')))
            return std::nullopt;

        const int indent = line.length() - entry.length();
        if (indent != rowIndent)
            continue; // a group's header, or the inside of a table shown in full

        if (opensTable)
        {
            // `t {3` becomes the row t, "table", "[3]". Its members lie deeper than rowIndent and
            // are passed over, as is the closing brace.
            rows.add({name, "table", "[" + rest.substring(1).trim() + "]"});
            continue;
        }

        // nil is no JSON: such a variable has nothing to show.
        const auto description = juce::JSON::parse(rest);
        if (description.isObject())
            rows.add(describe(name, description));
    }

    return rows;
}
} // namespace

void NuvraLuaMethodDebuggerVars::setVariables(const juce::String& block)
{
    // The block holds members without outer braces, so they are added to make it a JSON object. An
    // empty block thus parses as an empty object and clears the table, while a block that fits
    // neither form leaves the old rows in place.
    const auto parsed = juce::JSON::parse("{" + block + "}");

    if (parsed.isObject())
    {
        rows.clear();
        auto* top = parsed.getDynamicObject();
        const auto& topProperties = top->getProperties();
        // The variables sit inside the first member: `"locals": {"x": {"number": 5}}` gives one
        // row for x. A member named "table" gets no row.
        if (topProperties.size() > 0)
            if (auto* members = topProperties.getValueAt(0).getDynamicObject())
                for (const auto& member : members->getProperties())
                    if (member.name != juce::Identifier("table"))
                        rows.add(describe(member.name.toString(), member.value));
    }
    else if (auto lineRows = parseLineDump(block))
    {
        rows = std::move(*lineRows);
    }
    else
    {
        return;
    }

    table.updateContent();
    table.repaint();
}

void NuvraLuaMethodDebuggerVars::paintRowBackground(juce::Graphics& g, int, int width, int height, bool selected)
{
    paintSelectableRow(g, width, height, selected);
}

void NuvraLuaMethodDebuggerVars::paintCell(juce::Graphics& g, int rowNumber, int column, int width, int height, bool)
{
    // The table may ask for a row past the end of the list, so the index is checked before use.
    if (!juce::isPositiveAndBelow(rowNumber, rows.size()))
        return;

    const auto& row = rows.getReference(rowNumber);
    drawCellText(g, column == 1 ? row.name : column == 2 ? row.type : row.value.toString(), width, height);
}

void NuvraLuaMethodDebuggerVars::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffffffff));
}

void NuvraLuaMethodDebuggerVars::resized()
{
    table.setBounds(getLocalBounds());
}

NuvraLuaMethodDebuggerStackTrace::NuvraLuaMethodDebuggerStackTrace(NuvraLuaMethodEditor& methodEditor)
    : owner(methodEditor), table({}, this)
{
    // Without the sortable flag a click on a header cannot reorder anything, and the frames stay
    // in the order of the dump.
    constexpr int flags = columnFlags & ~juce::TableHeaderComponent::sortable;
    auto& header = table.getHeader();
    header.addColumn("No", 1, 30, 30, -1, flags);
    header.addColumn("Script", 2, 120, 120, -1, flags);
    header.addColumn("Method", 3, 150, 150, -1, flags);
    header.addColumn("Line", 4, 40, 40, -1, flags);
    setUpTable(*this, table, "Stack trace");
}

NuvraLuaMethodDebuggerStackTrace::~NuvraLuaMethodDebuggerStackTrace() = default;

void NuvraLuaMethodDebuggerStackTrace::setStackTrace(const juce::String& block)
{
    // The lines are kept as they came, blank ones included, while rows leaves the blank ones out;
    // an index into one is therefore not always valid for the other.
    traceLines = juce::StringArray::fromLines(block);
    rows.clear();

    for (const auto& line : traceLines)
        if (line.trim().isNotEmpty())
            rows.add(parseTraceLine(line));

    table.updateContent();
    table.repaint();
}

DebuggerTraceRow NuvraLuaMethodDebuggerStackTrace::parseTraceLine(const juce::String& line)
{
    juce::StringArray tokens;
    // The quote characters keep a quoted name with blanks in one token. They stay part of the
    // token and are taken off the script name below.
    tokens.addTokens(line, " \t", "\"'");

    DebuggerTraceRow row;
    const auto first = tokens[0];
    if (first.containsChar('['))
        row.level = leadingNumber(first.fromFirstOccurrenceOf("[", false, false));

    row.method = tokens[1].trim();

    const auto source = tokens[4];
    auto script = source.upToFirstOccurrenceOf("]", false, false);
    if (script.length() >= 2 && (script.isQuotedString()))
        script = script.unquoted();
    row.script = script;

    if (source.containsChar(':'))
        row.line = leadingNumber(source.fromFirstOccurrenceOf(":", false, false));

    row.current = first.containsChar('*');
    return row;
}

void NuvraLuaMethodDebuggerStackTrace::paintRowBackground(juce::Graphics& g, int, int width, int height, bool selected)
{
    paintSelectableRow(g, width, height, selected);
}

void NuvraLuaMethodDebuggerStackTrace::paintCell(juce::Graphics& g, int rowNumber, int column, int width, int height,
                                                 bool)
{
    if (!juce::isPositiveAndBelow(rowNumber, rows.size()))
        return;

    const auto& row = rows.getReference(rowNumber);
    g.setColour(juce::Colour(0xff000000));
    // The frame marked with a star is set in bold.
    g.setFont(juce::Font(12.0f, row.current ? juce::Font::bold : juce::Font::plain));

    // The order has to follow the column ids 1 to 4 given in the constructor, since the id less
    // one is the index.
    const juce::String texts[] = {juce::String(row.level), row.script, row.method, juce::String(row.line)};
    if (column >= 1 && column <= 4)
        drawCellText(g, texts[column - 1], width, height);
}

void NuvraLuaMethodDebuggerStackTrace::cellDoubleClicked(int rowNumber, int, const juce::MouseEvent&)
{
    if (juce::isPositiveAndBelow(rowNumber, rows.size()))
        owner.openMethodAtLine(rows[rowNumber].script, rows[rowNumber].line);
}

void NuvraLuaMethodDebuggerStackTrace::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffffffff));
}

void NuvraLuaMethodDebuggerStackTrace::resized()
{
    table.setBounds(getLocalBounds());
}
