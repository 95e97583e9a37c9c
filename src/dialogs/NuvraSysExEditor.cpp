#include "dialogs/NuvraSysExEditor.h"

#include "ids/NuvraIDManager.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "shared/NuvraDialogs.h"

namespace
{
constexpr int cellWidth = 32, cellGap = 4, cellStep = cellWidth + cellGap, rowStep = 48;

struct GlobalBank
{
    const char* prefix;
    int firstItem;
};

// The four banks of panel global variables; their ids leave 36 out.
constexpr GlobalBank globalBanks[] = {{"k", 20}, {"o", 37}, {"p", 53}, {"n", 69}};

struct FixedItem
{
    int id;
    const char* text;
    const char* token;
};

constexpr FixedItem variableItems[] = {{1, "MIDI Channel (7bits)", "yy"},
                                       {2, "MIDI Channel (4bits)", "0y"},
                                       {3, "LSB part of value (7bits)", "LS"},
                                       {4, "MSB part of value (7bits)", "MS"},
                                       {5, "LSB part of value (4bits)", "ls"},
                                       {6, "MSB part of value (4bits)", "ms"},
                                       {7, "Roland JV1010 upper byte", "r1"},
                                       {8, "Roland JV1010 upper middle byte", "r2"},
                                       {9, "Roland JV1010 lower middle byte", "r3"},
                                       {10, "Roland JV1010 lower byte", "r4"}};
constexpr FixedItem staticItems[] = {{11, "SysEx Start", "f0"}, {12, "SysEx EOM", "f7"}};
constexpr FixedItem programItems[] = {{8192, "Current program number", "tp"}, {8193, "Current bank number", "tb"}};
constexpr FixedItem checksumItems[] = {{13, "Roland JP8080 Checksum", "z5"},
                                       {14, "Waldorf RackAttack Checksum", "w5"},
                                       {15, "Ignore this byte on input", "ii"}};

template <size_t size>
void addItems(juce::PopupMenu& menu, const FixedItem (&items)[size])
{
    for (const auto& item : items)
        menu.addItem(item.id, item.text);
}

juce::String hexDigit(int digit)
{
    return juce::String::toHexString(digit);
}
} // namespace

/** The numbers of the 16 places of one row, drawn above its cells. */
class NuvraSysExEditor::SysExRow : public juce::Component
{
public:
    explicit SysExRow(int number) : rowNumber(number) { setInterceptsMouseClicks(false, false); }

    void paint(juce::Graphics& g) override
    {
        g.setFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 8.0f, juce::Font::plain));
        g.setColour(findColour(juce::TextEditor::textColourId));

        for (int k = 0; k < cellsPerRow; ++k)
            g.drawFittedText(juce::String(cellsPerRow * rowNumber + k + 1), cellStep * k, 0, cellWidth, 8,
                             juce::Justification::centred, 1);

        g.fillRect(0, getHeight() - 1, getWidth(), 1);
    }

private:
    const int rowNumber;
};

NuvraSysExEditor::NuvraSysExEditor(const juce::Value& formula, NuvraPanel* ownerPanel)
    : value(formula), owner(ownerPanel)
{
    lengthControl.setSliderStyle(juce::Slider::IncDecButtons);
    lengthControl.setTextBoxStyle(juce::Slider::TextBoxLeft, false, 32, 20);
    lengthControl.addListener(this);
    addAndMakeVisible(lengthControl);

    lengthCaption.setFont(juce::Font(14.0f, juce::Font::bold));
    lengthCaption.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(lengthCaption);

    tokens.addTokens(value.toString(), " :;", "'\"");
    lengthControl.setRange(0, getMaximumLength(), 1);
    // Four digits, for a formula of a thousand tokens or more, need a wider box.
    if (getMaximumLength() > 999)
        lengthControl.setTextBoxStyle(juce::Slider::TextBoxLeft, false, 44, 20);
    setMessageLength(tokens.size());
    setSize(612, 256);
}

NuvraSysExEditor::~NuvraSysExEditor()
{
    lengthControl.removeListener(this);
}

juce::String NuvraSysExEditor::getSysExFormula() const
{
    juce::String formula;
    for (const auto* cell : cells)
        formula << cell->getText() << " ";
    return formula.trim();
}

void NuvraSysExEditor::setMessageLength(int length)
{
    length = juce::jlimit(0, getMaximumLength(), length);
    lengthControl.setValue(length, juce::dontSendNotification);

    while (cells.size() < length)
    {
        auto* cell = cells.add(new juce::Label("byteLabel", tokens[cells.size()]));
        cell->setFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 15.0f, juce::Font::plain));
        cell->setJustificationType(juce::Justification::centredLeft);
        cell->setEditable(true, true, false);
        // White would vanish on a light scheme's background.
        const auto background = findColour(juce::TextEditor::backgroundColourId);
        cell->setColour(juce::Label::outlineColourId, background.getPerceivedBrightness() < 0.5f
                                                          ? juce::Colours::white
                                                          : background.contrasting(0.35f));
        cell->setColour(juce::TextEditor::textColourId, findColour(juce::TextEditor::textColourId));
        cell->setColour(juce::TextEditor::backgroundColourId, findColour(juce::TextEditor::backgroundColourId));
        cell->setColour(juce::TextEditor::highlightColourId, findColour(juce::TextEditor::focusedOutlineColourId));
        cell->addListener(this);
        cell->addMouseListener(this, false);
        addAndMakeVisible(cell);
    }

    cells.removeLast(cells.size() - length);

    rows.clear();
    for (int j = 0; j <= length / cellsPerRow; ++j)
        addAndMakeVisible(rows.add(new SysExRow(j)));

    resized();
    sendChangeMessage();
}

int NuvraSysExEditor::getMaximumLength() const
{
    // A longer stored formula keeps every token: cutting it to the usual limit would lose them at the first change.
    return juce::jmax(usualMaximumLength, tokens.size());
}

void NuvraSysExEditor::sliderValueChanged(juce::Slider* slider)
{
    if (slider == &lengthControl)
        setMessageLength(static_cast<int>(lengthControl.getValue()));
}

void NuvraSysExEditor::resized()
{
    lengthControl.setBounds(72, 4, 88, 22);
    lengthCaption.setBounds(8, 8, 55, 16);

    for (int i = 0; i < cells.size(); ++i)
        cells[i]->setBounds(16 + cellStep * (i % cellsPerRow), 48 + rowStep * (i / cellsPerRow), cellWidth, cellWidth);

    for (int j = 0; j < rows.size(); ++j)
        rows[j]->setBounds(16, 40 + rowStep * j, getWidth() - 32, 8);
}

void NuvraSysExEditor::paint(juce::Graphics& g)
{
    const auto background = findColour(juce::TextEditor::backgroundColourId);
    const auto middle = static_cast<float>(getWidth() / 2);
    g.fillAll(background);

    g.setGradientFill({background, middle, 0.0f, findColour(juce::TextEditor::outlineColourId), middle, 32.0f, false});
    g.fillRect(0, 0, getWidth(), 32);

    g.setGradientFill({juce::Colour(0xffd6d6d6), middle, 29.0f, juce::Colour(0xff767676), middle, 32.0f, false});
    g.fillRect(0, 29, getWidth(), 3);
}

void NuvraSysExEditor::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        return;

    const int cellIndex = cells.indexOf(dynamic_cast<juce::Label*>(event.eventComponent));
    if (cellIndex < 0)
        return;

    // Not a nested loop: a host's window may need its events meanwhile.
    juce::Component::SafePointer<NuvraSysExEditor> alive(this);
    auto menu = createInsertMenu();
    NuvraDefaultLooks::giveLook(menu, this);
    menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition(),
                       [alive, cellIndex](int result)
                       {
                           if (alive != nullptr && result != 0)
                               alive->insertFromMenu(cellIndex, result);
                       });
}

juce::PopupMenu NuvraSysExEditor::createInsertMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Insert variable");
    addItems(menu, variableItems);

    menu.addSectionHeader("Insert static");
    addItems(menu, staticItems);

    juce::PopupMenu vendorMenu;
    const auto vendors = getVendors();
    for (int i = 0; i < vendors.getNumChildren() && firstVendorItem + i < 4096; ++i)
        vendorMenu.addItem(firstVendorItem + i, vendors.getChild(i)["name"].toString());
    menu.addSubMenu("Vendor ID", vendorMenu);

    menu.addSectionHeader("Program variables");
    addItems(menu, programItems);

    menu.addSectionHeader("Checksums (tN) t=type N=num bytes to count");
    addItems(menu, checksumItems);

    for (int bank = 0; bank < 4; ++bank)
    {
        juce::PopupMenu globals;
        for (int g = 0; g < 16; ++g)
            globals.addItem(globalBanks[bank].firstItem + g,
                            "Global variable [" + juce::String(globalBanks[bank].prefix) + hexDigit(g) + "]");
        menu.addSubMenu("Global variable[" + juce::String(bank) + "]", globals);
    }

    return menu;
}

std::optional<juce::String> NuvraSysExEditor::getTokenForItem(int itemId)
{
    const auto find = [itemId](const auto& items) -> std::optional<juce::String>
    {
        for (const auto& item : items)
            if (item.id == itemId)
                return juce::String(item.token);
        return std::nullopt;
    };

    for (const auto& found : {find(variableItems), find(staticItems), find(programItems), find(checksumItems)})
        if (found)
            return found;

    for (const auto& bank : globalBanks)
        if (itemId >= bank.firstItem && itemId < bank.firstItem + 16)
            return juce::String(bank.prefix) + hexDigit(itemId - bank.firstItem);

    return std::nullopt;
}

void NuvraSysExEditor::insertFromMenu(int cellIndex, int itemId)
{
    if (!juce::isPositiveAndBelow(cellIndex, cells.size()))
        return;

    if (itemId >= firstVendorItem && itemId < 4096)
        return insertVendor(cellIndex, itemId - firstVendorItem);

    if (const auto token = getTokenForItem(itemId))
        cells[cellIndex]->setText(*token, juce::sendNotification);
}

void NuvraSysExEditor::insertVendor(int cellIndex, int vendorIndex)
{
    const auto vendor = getVendors().getChild(vendorIndex);
    const auto id = vendor["id"].toString();

    if (id.length() == 2)
        return cells[cellIndex]->setText(id, juce::sendNotification);

    if (id.length() != 6)
        return;

    if (cellIndex + 2 >= cells.size())
        return NuvraDialogs::get().showAlert(
            {"WARNING", "Not enough space to fit a 3 byte vendor ID, add some space.", {"OK"}});

    for (int part = 0; part < 3; ++part)
        cells[cellIndex + part]->setText(id.substring(part * 2, part * 2 + 2), juce::sendNotification);
}

juce::ValueTree NuvraSysExEditor::getVendors() const
{
    return owner != nullptr ? owner->getManager().getIDManager().getVendorsTree() : juce::ValueTree();
}
