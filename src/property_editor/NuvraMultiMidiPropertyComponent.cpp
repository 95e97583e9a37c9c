/*
 * Edits a list of MIDI messages held as one text in the bound value, and asks for new ones in a
 * dialog. Reading goes from the value through splitEntries into the entries, which the list box
 * shows as labels; an edit, an addition or a removal changes the entries first and then joins them
 * back into the value. Pasting and templates go the other way: they set the value and read the
 * entries again. The dialog belongs to the editor and is read by a callback after it closes, so
 * that callback checks that the editor still exists.
 */
#include "property_editor/NuvraMultiMidiPropertyComponent.h"

#include "dialogs/ModalDialog.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "plugin/NuvraResources.h"
#include "property_editor/NuvraIconButton.h"

namespace
{
const juce::Identifier rowProperty{"dOb"};
}

MultiMidiAlert::MultiMidiAlert()
    : juce::AlertWindow({},
                        "Add a new message to the multi list\n[-1 for parent value setting, -2 for parent number "
                        "setting. For SysEx message the formula is the same as in the SysEx editor.]",
                        juce::MessageBoxIconType::QuestionIcon)
{
    // The chosen type goes into the entry as it stands, while the two mapping boxes count by
    // position only: their items must keep the order of getMappingNames.
    addComboBox(
        "messageType",
        {"CC", "Aftertouch", "ChannelPressure", "NoteOn", "NoteOff", "SysEx", "--", "ProgramChange", "PitchWheel"},
        "Midi message type");
    addComboBox("value", {"Direct", "LSB7bit", "MSB7bit", "LSB4bit", "MSB4bit"}, "Value mapping");
    addComboBox("number", {"Direct", "LSB7bit", "MSB7bit", "LSB4bit", "MSB4bit"}, "Number mapping");
    addTextEditor("sysexFormula", "F0 00 F7", "SysEx Formula", false);

    // The value slider is added last and so lies lowest, which placeButton relies on. The range
    // takes in the special values -1 and -2 besides 0 to 127.
    for (auto* slider : {&numberSlider, &valueSlider})
    {
        slider->setSize(300, 32);
        slider->setSliderStyle(juce::Slider::LinearBar);
        slider->setRange(-2, 127, 1);
        slider->setValue(-1, juce::dontSendNotification);
        addCustomComponent(slider);
    }

    addButton("OK", 1);
    // Shown inside a dialog, the alert is not modal itself: its button must close the dialog.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            button->onClick = [this] { closeHostingDialog(1); };

    for (const auto* name : {"messageType", "value", "number"})
        getComboBoxComponent(name)->setSelectedId(1, juce::dontSendNotification);

    placeButton();
}

// The base class lays the alert out anew and moves the button, so the button is placed after it.
void MultiMidiAlert::lookAndFeelChanged()
{
    juce::AlertWindow::lookAndFeelChanged();
    placeButton();
}

void MultiMidiAlert::placeButton()
{
    // The alert's own layout leaves too little room under its custom components: the button covered the last slider.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
        {
            // With the slider ending at 400 and a button 28 high, the button spans 416 to 444 and
            // the window grows to 460 if it was lower.
            button->setTopLeftPosition((getWidth() - button->getWidth()) / 2, valueSlider.getBottom() + 16);
            if (getHeight() < button->getBottom() + 16)
                setSize(getWidth(), button->getBottom() + 16);
        }
}

const juce::StringArray& MultiMidiAlert::getMappingNames()
{
    static const juce::StringArray names{"ByteValue", "LSB7bitValue", "MSB7bitValue", "LSB4bitValue", "MSB4bitValue"};
    return names;
}

// The number's mapping is written before the value's, unlike the order of the boxes. Untouched
// fields give CC,ByteValue,ByteValue,-1,-1,F0 00 F7. A box with nothing selected has index -1 and
// counts as the first mapping.
juce::String MultiMidiAlert::getEntryText()
{
    const auto mapping = [](juce::ComboBox* box)
    { return getMappingNames()[juce::jmax(0, box->getSelectedItemIndex())]; };

    return juce::StringArray{getComboBoxComponent("messageType")->getText(),
                             mapping(getComboBoxComponent("number")),
                             mapping(getComboBoxComponent("value")),
                             juce::String(juce::roundToInt(numberSlider.getValue())),
                             juce::String(juce::roundToInt(valueSlider.getValue())),
                             getTextEditorContents("sysexFormula")}
        .joinIntoString(",");
}

// Both keys are caught before the base class sees them, because the hosting dialog has to close,
// not the alert. The result is 1 for return and 0 for escape; addMessage takes the fields in
// either case.
bool MultiMidiAlert::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey || key == juce::KeyPress::returnKey)
    {
        closeHostingDialog(key == juce::KeyPress::returnKey ? 1 : 0);
        return true;
    }

    return juce::AlertWindow::keyPressed(key);
}

void MultiMidiAlert::closeHostingDialog(int result)
{
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState(result);
}

NuvraMultiMidiPropertyComponent::NuvraMultiMidiPropertyComponent(const juce::Value& boundValue)
    : NuvraPropertyChild(boundValue), addButton(createIconButton("Add", "file", "Add message")),
      removeButton(createIconButton("Remove", "clear", "Remove selected")),
      copyButton(createIconButton("Copy", "copy", "Copy to clipboard")),
      pasteButton(createIconButton("Paste", "paste", "Paste from clipboard")),
      insertButton(createIconButton("Insert", "insert", "Insert pre-defined"))
{
    addButton->onClick = [this] { addMessage(); };
    removeButton->onClick = [this] { removeSelected(); };
    copyButton->onClick = [this] { copyToClipboard(); };
    pasteButton->onClick = [this] { pasteFromClipboard(); };
    insertButton->onClick = [this]
    {
        // The menu answers later, when the editor may be gone. A dismissed menu answers 0, which
        // insertTemplate turns away.
        juce::Component::SafePointer<NuvraMultiMidiPropertyComponent> alive(this);
        auto menu = createTemplateMenu();
        NuvraDefaultLooks::giveLook(menu, this);
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(insertButton.get()),
                           [alive](int result)
                           {
                               if (alive != nullptr)
                                   alive->insertTemplate(result);
                           });
    };

    for (auto* button : {addButton.get(), removeButton.get(), copyButton.get(), pasteButton.get(), insertButton.get()})
    {
        // They sit on a light bar in every scheme.
        button->setColour(juce::DrawableButton::textColourId, juce::Colours::black);
        addAndMakeVisible(button);
    }

    list.setRowHeight(14);
    addAndMakeVisible(list);

    if (const auto xml = juce::parseXML(juce::String::fromUTF8(NuvraResources::NuvraMidiMultiTemplate_xml.data,
                                                               NuvraResources::NuvraMidiMultiTemplate_xml.size)))
        for (const auto* element : xml->getChildWithTagNameIterator("template"))
            templates.set(element->getStringAttribute("name"), element->getAllSubText().trim());

    setSize(256, 96);
}

NuvraMultiMidiPropertyComponent::~NuvraMultiMidiPropertyComponent()
{
    // The rows' labels listen to this editor; they go first.
    list.setModel(nullptr);
}

MultiMidiAlert& NuvraMultiMidiPropertyComponent::getAddDialog()
{
    // One dialog is made and used again, so addMessage's callback reads the same fields the user
    // filled in.
    if (addDialog == nullptr)
        addDialog = std::make_unique<MultiMidiAlert>();
    return *addDialog;
}

juce::StringArray NuvraMultiMidiPropertyComponent::splitEntries(const juce::String& text)
{
    juce::StringArray split;
    // a::b gives three entries, the middle one empty; an empty text gives none, so the list has no
    // rows.
    split.addTokens(text.trim(), ":", "\"'");
    return split;
}

void NuvraMultiMidiPropertyComponent::refresh()
{
    // The entries must be new before updateContent, which asks getNumRows and
    // refreshComponentForRow for them.
    entries = splitEntries(value.toString());
    list.updateContent();
    list.repaint();
}

void NuvraMultiMidiPropertyComponent::writeEntries()
{
    value = entries.joinIntoString(":");
    list.updateContent();
}

void NuvraMultiMidiPropertyComponent::resized()
{
    addButton->setBounds(8, 4, 24, 24);
    insertButton->setBounds(40, 4, 24, 24);
    removeButton->setBounds(72, 4, 24, 24);
    copyButton->setBounds(getWidth() - 64, 4, 24, 24);
    pasteButton->setBounds(getWidth() - 32, 4, 24, 24);
    // The list starts below the 32 pixels that paint fills as the button bar.
    list.setBounds(0, 32, getWidth(), getHeight() - 32);
}

void NuvraMultiMidiPropertyComponent::paint(juce::Graphics& g)
{
    const auto middle = static_cast<float>(getWidth() / 2);
    g.setGradientFill({juce::Colours::white, middle, 0.0f, juce::Colour(0xffe2e2e2), middle, 32.0f, false});
    g.fillRect(0, 0, getWidth(), 32);
    g.setGradientFill({juce::Colour(0xffd6d6d6), middle, 29.0f, juce::Colour(0xff767676), middle, 32.0f, false});
    g.fillRect(0, 29, getWidth(), 3);
}

void NuvraMultiMidiPropertyComponent::paintListBoxItem(int, juce::Graphics& g, int, int, bool selected)
{
    g.fillAll(selected ? juce::Colour(0xffadd8e6) : juce::Colours::white);
}

// The list hands back a row's old component for reuse, perhaps for another row, and owns whatever
// is returned; one that is not a label has to be deleted here. Number and text are set at each
// call, so after a removal the labels match the shifted entries.
juce::Component* NuvraMultiMidiPropertyComponent::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    auto* label = dynamic_cast<juce::Label*>(existing);

    if (label == nullptr)
    {
        delete existing;
        label = new juce::Label({}, entries[row]);
        label->setEditable(false, true, false);
        label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        // The rows are painted light in every scheme.
        label->setColour(juce::Label::textColourId, juce::Colours::black);
        label->addListener(this);
        // The label covers its row and takes the clicks, so they are passed on to selectRowOf
        // through this listener.
        label->addMouseListener(this, false);
    }

    label->getProperties().set(rowProperty, row);
    // Without a notification, or filling in the text could come back as an edit through
    // labelTextChanged.
    label->setText(entries[row], juce::dontSendNotification);
    return label;
}

void NuvraMultiMidiPropertyComponent::labelTextChanged(juce::Label* label)
{
    const int row = label->getProperties().getWithDefault(rowProperty, -1);
    if (row < 0)
        return;

    entries.set(row, label->getText());
    writeEntries();
}

void NuvraMultiMidiPropertyComponent::selectRowOf(const juce::MouseEvent& event)
{
    if (auto* label = dynamic_cast<juce::Label*>(event.eventComponent))
        if (label->getProperties().contains(rowProperty))
            list.selectRow(label->getProperties()[rowProperty], true, true);
}

void NuvraMultiMidiPropertyComponent::mouseDown(const juce::MouseEvent& event)
{
    selectRowOf(event);
}

void NuvraMultiMidiPropertyComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    selectRowOf(event);
}

void NuvraMultiMidiPropertyComponent::addMessage()
{
    auto& dialog = getAddDialog();
    if (dialog.getWidth() == 0 || dialog.getHeight() == 0)
        dialog.setSize(400, 500);

    // However the dialog ended: it has no cancel.
    showDialog("Add MIDI message", dialog, false, *this,
               [alive = juce::Component::SafePointer<NuvraMultiMidiPropertyComponent>(this)](int)
               {
                   if (alive == nullptr)
                       return;

                   alive->entries.add(alive->getAddDialog().getEntryText().trim());
                   alive->writeEntries();
               });
}

void NuvraMultiMidiPropertyComponent::removeSelected()
{
    const int row = list.getSelectedRow();
    if (row >= 0)
        entries.remove(row);
    writeEntries();
}

void NuvraMultiMidiPropertyComponent::copyToClipboard()
{
    juce::SystemClipboard::copyTextToClipboard(entries.joinIntoString(":"));
    list.updateContent();
}

void NuvraMultiMidiPropertyComponent::pasteFromClipboard()
{
    // As with a SysEx formula, an empty clipboard would wipe the list.
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    if (text.isEmpty())
        return;

    // The value keeps the text as pasted; only the rows are made from the trimmed form. A later
    // edit writes the joined entries over it.
    value = text;
    refresh();
}

juce::PopupMenu NuvraMultiMidiPropertyComponent::createTemplateMenu() const
{
    juce::PopupMenu menu;
    // Item ids start at 1, as 0 stands for a dismissed menu.
    for (int i = 0; i < templates.size(); ++i)
        menu.addItem(i + 1, templates.getAllKeys()[i]);
    return menu;
}

void NuvraMultiMidiPropertyComponent::insertTemplate(int itemId)
{
    // Id 0 asks for index -1, and an index outside the array gives an empty string, so the lookup
    // may come before the check.
    const auto text = templates.getAllValues()[itemId - 1];
    if (itemId <= 0 || text.isEmpty())
        return;

    value = text;
    refresh();
}
