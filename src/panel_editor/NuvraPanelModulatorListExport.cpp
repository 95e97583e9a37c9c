/*
 * Turns the modulator table into HTML, CSV or XML text, writes it to the temporary folder and
 * opens the result. exportList picks a builder by menu id, the builder takes its columns from
 * getExportColumns and fills them row by row through getCellText, and writeAndOpen stores the
 * text. Columns follow the header's present order, so dragging a column to another place moves it
 * in the HTML and CSV as well.
 */
#include "panel_editor/NuvraPanelModulatorList.h"

#include "shared/NuvraLauncher.h"

namespace
{
// The ampersand has to go first: after "<" had become "&lt;", a later pass would turn it into
// "&amp;lt;". Quotes stay as they are, so the result suits text between tags, not attribute
// values.
juce::String escapeHtml(const juce::String& text)
{
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
}

/** The panel's uid comes from its file: only letters, digits, '-' and '_' reach the file name, so it can neither
    leave the temporary folder nor mean anything to a program that opens it. */
juce::String legalisedUid(const juce::String& uid)
{
    juce::String legal;
    for (auto p = uid.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        // The whole || chain is the condition. isLetterOrDigit also accepts letters beyond ASCII,
        // which the test against 128 rules out. Each refused character becomes one underscore, so
        // "a/b-1" gives "a_b-1", and "a.b" and "a/b" end up sharing a name.
        legal += (juce::CharacterFunctions::isLetterOrDigit(c) && c < 128) || c == '-' || c == '_'
                     ? c
                     : (juce::juce_wchar) '_';
    }
    return legal.isNotEmpty() ? legal : juce::String("panel");
}

void writeAndOpen(const juce::File& file, const juce::String& text)
{
    // Lone line feeds become CR LF; the text goes to a file beside the target that then replaces it.
    file.replaceWithText(text, false, false, "\r\n");

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        NuvraLauncher::openFile(file);
}
} // namespace

// An empty uid with the extension "html" gives "panel.modlist.html". The name depends on nothing
// else, so a later export of the same kind replaces the earlier one.
juce::File NuvraPanelModulatorList::getExportFile(const juce::String& extension) const
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory)
        .getChildFile(legalisedUid(panel.getProperty(Ids::panelUID).toString()) + ".modlist." + extension);
}

juce::Array<juce::Identifier> NuvraPanelModulatorList::getExportColumns() const
{
    juce::Array<juce::Identifier> columns;
    // getHeader is not const, hence the cast; the header is only read here.
    auto& header = const_cast<juce::TableListBox&>(table).getHeader();

    for (int i = 0; i < header.getNumColumns(false); ++i)
    {
        const auto title = header.getColumnName(header.getColumnIdOfIndex(i, false));
        // An Identifier can't be made from an empty string. An untitled column gets a null one
        // instead and keeps its place, so callers have to test isValid before using it as a
        // property name.
        columns.add(title.isNotEmpty() ? juce::Identifier(title) : juce::Identifier());
    }

    return columns;
}

juce::String NuvraPanelModulatorList::getHtmlText() const
{
    const auto columns = getExportColumns();
    juce::String text =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";

    text << "\n<HTML>\n\t<HEAD>\n\t\t<TITLE>\n\t\t\tModulator list for "
         << escapeHtml(panel.getProperty(Ids::name).toString()) << "\n\t\t</TITLE>\n\t</HEAD>\n\n<BODY>\n"
         << "<table>\n\t<tr>";

    // The heading cells and the body are gathered side by side, because the headings are written
    // during row 0, and joined at the end. With no rows the heading row stays empty.
    juce::String body;
    for (int row = 0; row < rows.size(); ++row)
    {
        body << "\n\t<tr>";
        for (const auto& column : columns)
        {
            if (row == 0)
                text << "\n\t\t<th>" << column.toString() << "</th>";

            body << "\n\t\t<td>" << escapeHtml(column.isValid() ? getCellText(rows[row].get(), column) : juce::String())
                 << "</td>";
        }
        body << "\n\t</tr>";
    }

    return text + "\n\t</tr>" + body + "\n</table>\n\n</BODY>";
}

juce::String NuvraPanelModulatorList::getCsvText() const
{
    const auto columns = getExportColumns();
    juce::String header, lines;

    for (int row = 0; row < rows.size(); ++row)
    {
        if (row == 1)
            header = header.dropLastCharacters(1);

        for (const auto& column : columns)
        {
            // Read afresh at every use, as the delimiter may be any text.
            const auto delimiter = panel.getProperty(Ids::panelModulatorListCsvDelimiter).toString();

            if (row == 0)
                header << column.toString().quoted('"') << delimiter;

            // An untitled column still writes a pair of quotes, which keeps the later values under
            // their own headings.
            lines << (column.isValid() ? getCellText(rows[row].get(), column) : juce::String()).quoted('"')
                  << delimiter;
        }
        lines << "\n";
    }

    return header + "\n" + lines;
}

juce::String NuvraPanelModulatorList::getXmlText() const
{
    const auto columns = getExportColumns();
    // Both tag names come from panel properties and have to be valid XML names, which XmlElement
    // asserts in debug builds.
    juce::XmlElement root(panel.getProperty(Ids::panelModulatorListXmlRoot).toString());

    for (int row = 0; row < rows.size(); ++row)
    {
        auto* element = root.createNewChildElement(panel.getProperty(Ids::panelModulatorListXmlModulator).toString());
        for (const auto& column : columns)
            if (column.isValid())
                element->setAttribute(column, getCellText(rows[row].get(), column));
    }

    return root.toString() /* with the declaration, wrapped at 60 */;
}

void NuvraPanelModulatorList::exportList(int itemId)
{
    switch (itemId)
    {
    case exportHtmlItem: writeAndOpen(getExportFile("html"), getHtmlText()); break;
    case exportCsvItem: writeAndOpen(getExportFile("txt"), getCsvText()); break;
    case exportXmlItem: writeAndOpen(getExportFile("xml"), getXmlText()); break;
    default: break;
    }
}
