#include "panel_editor/NuvraPanelModulatorList.h"

#include "components/NuvraComponent.h"
#include "ids/NuvraIDManager.h"
#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"

namespace
{
const std::pair<const char*, int> defaultColumns[] = {
    {"name", 100},
    {"modulatorValue", 60},
    {"vstIndex", 60},
    {"uiType", 100},
    {"componentRectangle", 80},
    {"componentGroupName", 60},
    {"componentTabName", 60},
    {"componentRadioGroupId", 60},
    {"midiMessageType", 60},
    {"midiMessageNuvraNumber", 60},
    {"midiMessageSysExFormula", 100},
    {"modulatorCustomIndex", 60},
    {"modulatorCustomIndexGroup", 60},
};

/** The trees a cell looks in, in order: the modulator's, its component's, then its main message's (not for a
    static modulator). */
juce::ValueTree findTreeWith(NuvraModulator* modulator, const juce::Identifier& property)
{
    if (modulator == nullptr)
        return {};

    if (modulator->getObjectTree().hasProperty(property))
        return modulator->getObjectTree();

    if (auto* component = modulator->getComponent();
        component != nullptr && component->getObjectTree().hasProperty(property))
        return component->getObjectTree();

    if (!(bool) modulator->getProperty(Ids::modulatorIsStatic))
        if (auto* message = modulator->getMidiMessagePtr();
            message != nullptr && message->getMidiTree().hasProperty(property))
            return message->getMidiTree();

    return {};
}

/** Leading white space, an optional sign, then digits; 0 without any. */
juce::int64 leadingInteger(const juce::String& text)
{
    auto p = text.trimStart().getCharPointer();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = *p++ == '-';

    juce::int64 value = 0;
    while (p.isDigit())
        value = value * 10 + (*p++ - '0');

    return negative ? -value : value;
}

struct ModulatorListComparator
{
    NuvraPanel& panel;
    juce::Identifier property;
    int direction;

    int compare(NuvraModulator* a, NuvraModulator* b) const
    {
        const auto first = NuvraPanelModulatorList::getCellText(a, property);
        const auto second = NuvraPanelModulatorList::getCellText(b, property);

        if ((bool) panel.getProperty(Ids::panelModulatorListSortOption))
            return first.compareNatural(second, false) * direction;

        const auto x = leadingInteger(first), y = leadingInteger(second);
        return (x < y ? -1 : (x > y ? 1 : 0)) * direction;
    }

    bool operator()(const juce::WeakReference<NuvraModulator>& a, const juce::WeakReference<NuvraModulator>& b) const
    {
        return compare(a.get(), b.get()) < 0;
    }
};
} // namespace

NuvraPanelModulatorList::NuvraPanelModulatorList(NuvraPanel& owner) : panel(owner), treeView(owner)
{
    addChildComponent(treeView);

    // Opening the window is not an edit: the panel stays unchanged.
    panel.setProperty(Ids::uiPanelModulatorListViewTree, false, false);

    addAndMakeVisible(table);
    table.setName("modulatorList");
    table.getHeader().setStretchToFitActive(true);
    table.setMultipleSelectionEnabled(true);
    table.setHeaderHeight(20);

    const auto saved = panel.getProperty(Ids::panelModulatorListColumns).toString();
    if (saved != "-- None")
        restoreColumns(saved);
    else
        setDefaultColumns();

    panel.addPanelListener(this);
    setSize(600, 400);
    refreshModulators();
    table.updateContent();
}

NuvraPanelModulatorList::~NuvraPanelModulatorList()
{
    cancelPendingUpdate();
    panel.removePanelListener(this);
    table.setModel(nullptr);
}

void NuvraPanelModulatorList::resized()
{
    table.setBounds(getLocalBounds());
    treeView.setBounds(getLocalBounds());
}

// --- Rows and cells ---

void NuvraPanelModulatorList::refreshModulators(NuvraModulator* leavingModulator)
{
    rows.clearQuick();

    for (int i = 0; i < panel.getNumModulators(); ++i)
        if (auto* modulator = panel.getModulatorByIndex(i); modulator != leavingModulator)
            rows.add(modulator);
}

void NuvraPanelModulatorList::handleAsyncUpdate()
{
    refreshModulators();
    table.updateContent();
}

juce::String NuvraPanelModulatorList::getCellText(NuvraModulator* modulator, const juce::Identifier& property)
{
    const auto tree = findTreeWith(modulator, property);
    return tree.isValid() ? tree[property].toString() : juce::String();
}

juce::Value NuvraPanelModulatorList::getCellValue(NuvraModulator* modulator, const juce::Identifier& property)
{
    auto tree = findTreeWith(modulator, property);
    return tree.isValid() ? tree.getPropertyAsValue(property, nullptr) : juce::Value();
}

int NuvraPanelModulatorList::getColumnIdForProperty(const juce::String& propertyName) const
{
    return panel.getManager().getIDManager().getDefinitionIndex(propertyName) + 1;
}

juce::Identifier NuvraPanelModulatorList::getPropertyForColumnId(int position) const
{
    const auto name = panel.getManager().getIDManager().getDefinitionName(position);
    return name.isNotEmpty() ? juce::Identifier(name) : juce::Identifier();
}

juce::Component* NuvraPanelModulatorList::refreshComponentForCell(int row, int columnId, bool isRowSelected,
                                                                  juce::Component* existing)
{
    auto* modulator = rows[row].get();

    if (modulator == nullptr)
    {
        // The table is in the middle of laying out its rows: rebuild them once it is done.
        triggerAsyncUpdate();
        delete existing;
        return nullptr;
    }

    auto* label = dynamic_cast<juce::Label*>(existing);

    if (label == nullptr)
    {
        delete existing;
        label = new juce::Label();
        label->setFont(juce::Font(12.0f));
        label->setEditable(false, true, false);
        label->setJustificationType(juce::Justification::centred);
        label->addMouseListener(this, false);
        label->setColour(juce::TextEditor::highlightColourId, findColour(juce::TextEditor::highlightColourId));
    }

    // Black text would vanish on a dark scheme's table.
    const bool darkTable = table.findColour(juce::ListBox::backgroundColourId).getBrightness() < 0.5f;
    label->setColour(juce::Label::textColourId,
                     isRowSelected || darkTable ? juce::Colours::white : juce::Colours::black);

    const auto property = getPropertyForColumnId(columnId - 1);
    label->getTextValue().referTo(juce::Value());
    label->setText(property.isValid() ? getCellText(modulator, property) : juce::String(), juce::dontSendNotification);
    label->getProperties().set("rowNumber", row);

    if (property.isValid())
        label->getTextValue().referTo(getCellValue(modulator, property));

    return label;
}

void NuvraPanelModulatorList::mouseDown(const juce::MouseEvent& event)
{
    if (auto* label = dynamic_cast<juce::Label*>(event.eventComponent))
        table.selectRowsBasedOnModifierKeys(label->getProperties().getWithDefault("rowNumber", -1), event.mods, false);
}

void NuvraPanelModulatorList::drawSelectedRowBackground(juce::Graphics& g, int width, int height)
{
    const auto base = juce::Colour(0xff4364ff);
    const auto c = base.withMultipliedSaturation(0.9f).withMultipliedAlpha(0.9f);
    const auto area = juce::Rectangle<float>(0.0f, 0.0f, (float) width, (float) height);

    g.setGradientFill(juce::ColourGradient(c.brighter(0.2f), 0.0f, 0.0f, c.darker(0.25f), 0.0f, (float) height, false));
    g.fillRect(area);

    const float alpha = c.getFloatAlpha(), brightness = c.getBrightness();
    juce::Path outline;
    outline.addRectangle(area);

    g.setColour(juce::Colours::white.withAlpha(0.4f * alpha * brightness * brightness));
    g.strokePath(outline, juce::PathStrokeType(1.0f),
                 juce::AffineTransform::translation(0.0f, 1.0f)
                     .scaled(1.0f, height > 0 ? (height - 1.6f) / (float) height : 1.0f));

    g.setColour(juce::Colours::black.withAlpha(0.4f * alpha));
    g.strokePath(outline, juce::PathStrokeType(1.0f));
}

void NuvraPanelModulatorList::paintRowBackground(juce::Graphics& g, int, int width, int height, bool isSelected)
{
    if (isSelected)
        drawSelectedRowBackground(g, width, height);
}

void NuvraPanelModulatorList::sortOrderChanged(int columnId, bool isForwards)
{
    if (columnId != 0)
    {
        if (rows.size() >= 2)
        {
            ModulatorListComparator comparator{panel, getPropertyForColumnId(columnId - 1), isForwards ? 1 : -1};
            std::sort(rows.begin(), rows.end(), comparator);
        }

        table.updateContent();
        table.repaint();
    }

    writeLayout();
}

void NuvraPanelModulatorList::selectedRowsChanged(int)
{
    const auto selected = table.getSelectedRows();

    if (selected.isEmpty())
        return;

    auto* editor = panel.getEditor();
    if (editor == nullptr)
        return;

    auto& selection = editor->getSelection();
    selection.deselectAll();

    for (int i = 0; i < selected.size(); ++i)
        if (auto* modulator = rows[selected[i]].get())
            if (auto* component = modulator->getComponent())
                selection.addToSelection(component);
}

void NuvraPanelModulatorList::modulatorAdded(NuvraModulator*)
{
    refreshModulators();
    table.updateContent();
}

void NuvraPanelModulatorList::modulatorRemoved(NuvraModulator* modulator)
{
    // The panel still lists it while it tells its listeners.
    refreshModulators(modulator);
    table.updateContent();
}

// --- Columns ---

void NuvraPanelModulatorList::addColumn(const juce::Identifier& property, int columnId, int width)
{
    table.getHeader().addColumn(property.toString(), columnId, width, 30, -1, juce::TableHeaderComponent::defaultFlags);
}

void NuvraPanelModulatorList::writeLayout()
{
    panel.setProperty(Ids::panelModulatorListColumns, table.getHeader().toString(), true);
}

void NuvraPanelModulatorList::setDefaultColumns()
{
    auto& header = table.getHeader();

    if (header.getNumColumns(false) > 0)
        header.removeAllColumns();

    for (const auto& [property, width] : defaultColumns)
        addColumn(property, getColumnIdForProperty(property), width);
}

void NuvraPanelModulatorList::restoreColumns(const juce::String& layout)
{
    const auto xml = juce::parseXML(layout);

    if (xml == nullptr || !xml->hasTagName("TABLELAYOUT"))
        return;

    const int sortedColumn = xml->getIntAttribute("sortedCol", 0);
    const bool forwards = xml->getBoolAttribute("sortForwards", false);

    for (auto* column : xml->getChildWithTagNameIterator("COLUMN"))
    {
        const int id = column->getIntAttribute("id", 0);
        addColumn(getPropertyForColumnId(id - 1), id, column->getIntAttribute("width", 0));
    }

    table.getHeader().setSortColumnId(sortedColumn, forwards);
}

void NuvraPanelModulatorList::toggleColumn(int itemId)
{
    auto& header = table.getHeader();
    const int columnId = itemId - (firstColumnItem - 1);
    bool known = false;

    for (int i = 0; i < header.getNumColumns(false); ++i)
        known = known || header.getColumnIdOfIndex(i, false) == columnId;

    if (known && header.isColumnVisible(columnId))
        header.removeColumn(columnId);
    else if (known)
        header.setColumnVisible(columnId, true);
    else
        addColumn(getPropertyForColumnId(itemId - firstColumnItem), columnId, 60);

    writeLayout();
}

// --- Actions ---

void NuvraPanelModulatorList::deleteSelected()
{
    auto* editor = panel.getEditor();
    if (editor == nullptr || editor->getCanvas() == nullptr)
        return;

    auto& selection = editor->getSelection();
    selection.deselectAll();

    // Each removal rebuilds the rows, so the modulators are picked first.
    juce::Array<juce::WeakReference<NuvraModulator>> doomed;
    const auto selected = table.getSelectedRows();

    for (int i = selected.size(); --i >= 0;)
        if (auto* modulator = rows[selected[i]].get(); modulator != nullptr && modulator->getComponent() != nullptr)
            doomed.add(modulator);

    // Rows left selected while the rows shrink would select whatever control moves under them.
    table.deselectAllRows();

    for (auto& modulator : doomed)
    {
        if (modulator == nullptr)
            continue;

        selection.forget(modulator->getComponent());
        panel.removeModulator(modulator.get());
    }

    table.deselectAllRows();
    refreshModulators();
    table.updateContent();
}

void NuvraPanelModulatorList::makeSelectedVisible()
{
    const auto selected = table.getSelectedRows();

    for (int i = 0; i < selected.size(); ++i)
        if (auto* modulator = rows[selected[i]].get())
            if (auto* component = modulator->getComponent())
            {
                component->setBounds(0, 0, component->getWidth(), component->getHeight());
                if (component->getWidth() == 0)
                    component->setSize(32, component->getHeight());
                if (component->getHeight() == 0)
                    component->setSize(component->getWidth(), 32);
            }
}

void NuvraPanelModulatorList::switchView()
{
    const bool showingTree = panel.getProperty(Ids::uiPanelModulatorListViewTree);
    panel.setProperty(Ids::uiPanelModulatorListViewTree, !showingTree, true);
    table.setVisible(showingTree);
    treeView.setVisible(!showingTree);
}

// --- Menus ---

juce::PopupMenu NuvraPanelModulatorList::getMenuForIndex(int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    if (menuIndex == 0)
    {
        menu.addItem(closeItem, "Close");
        menu.addSectionHeader("Export list");
        menu.addItem(exportHtmlItem, "Export as HTML");
        menu.addItem(exportCsvItem, "Export as CSV");
        menu.addItem(exportXmlItem, "Export as XML");
    }
    else if (menuIndex == 1)
    {
        menu.addItem(deleteSelectedItem, "Delete selected");
        menu.addItem(makeVisibleItem, "Make selected visible on canvas");
    }
    else if (menuIndex == 2)
    {
        const bool natural = panel.getProperty(Ids::panelModulatorListSortOption);
        menu.addItem(refreshItem, "Refresh view");
        menu.addItem(naturalSortItem, "Sort using lexicographical algorithm", true, natural);
        menu.addItem(numericSortItem, "Sort using simple numeric comparison", true, !natural);
        menu.addSeparator();
        menu.addItem(switchViewItem,
                     (bool) panel.getProperty(Ids::uiPanelModulatorListViewTree) ? "Switch to List" : "Switch to Tree");

        juce::PopupMenu columns;
        const auto definitions = panel.getManager().getIDManager().getIdsTree();
        auto& header = table.getHeader();
        int position = 0;

        for (const auto& definition : definitions)
        {
            if (!definition.hasType("id"))
                continue;

            const int columnId = position + 1;
            bool shown = false;
            for (int i = 0; i < header.getNumColumns(true); ++i)
                shown = shown || header.getColumnIdOfIndex(i, true) == columnId;

            columns.addItem(firstColumnItem + position, definition["name"].toString(), true, shown);
            ++position;
        }

        menu.addSubMenu("Visible columns", columns);
        menu.addItem(resetColumnsItem, "Reset columns to default");
    }

    return menu;
}

void NuvraPanelModulatorList::menuItemSelected(int itemId, int)
{
    switch (itemId)
    {
    case closeItem:
        // Deletes this object.
        panel.getWindowManager().toggleWindow(NuvraPanelWindowManager::ModulatorList, false);
        return;
    case exportHtmlItem:
    case exportCsvItem:
    case exportXmlItem: exportList(itemId); return;
    case deleteSelectedItem: deleteSelected(); return;
    case makeVisibleItem: makeSelectedVisible(); return;
    case refreshItem:
        refreshModulators();
        table.updateContent();
        return;
    case naturalSortItem:
    case numericSortItem:
        panel.setProperty(Ids::panelModulatorListSortOption, itemId == naturalSortItem, true);
        table.updateContent();
        return;
    case switchViewItem: switchView(); return;
    case resetColumnsItem: setDefaultColumns(); return;
    default:
        if (itemId >= firstColumnItem)
            toggleColumn(itemId);
        return;
    }
}
