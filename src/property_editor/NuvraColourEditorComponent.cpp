#include "property_editor/NuvraColourEditorComponent.h"

#include "lookandfeel/NuvraDefaultLooks.h"

juce::TextEditor* NuvraColourLabel::createEditorComponent()
{
    // The framework's editor already takes the label's font and colours.
    auto* editor = juce::Label::createEditorComponent();
    editor->setColour(juce::TextEditor::highlightColourId, findColour(backgroundColourId).contrasting(0.5f));
    editor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(8, "ABCDEFabcdef01234567890"), true);
    return editor;
}

NuvraColourEditorComponent::NuvraColourEditorComponent(juce::ChangeListener* listener)
{
    addAndMakeVisible(label);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(label.getFont().withStyle(juce::Font::bold));
    label.setEditable(true, false, false);
    label.addListener(this);
    label.addMouseListener(this, false);

    if (listener != nullptr)
        addChangeListener(listener);
}

NuvraColourEditorComponent::~NuvraColourEditorComponent()
{
    if (shownSelector != nullptr)
        shownSelector->removeChangeListener(this);

    label.removeMouseListener(this);
    label.removeListener(this);
}

void NuvraColourEditorComponent::setColour(juce::Colour newColour, bool sendChange)
{
    colour = newColour;
    updateLabel();

    if (sendChange)
        sendChangeMessage();
}

juce::Colour NuvraColourEditorComponent::getTextColourFor(juce::Colour background)
{
    const auto channel = [](float full) { return static_cast<juce::uint8>(full * 0.8f); };
    const float full = background.getPerceivedBrightness() >= 0.5f ? 0.0f : 255.0f;
    return juce::Colour(channel(full), channel(full), channel(full));
}

void NuvraColourEditorComponent::updateLabel()
{
    label.setColour(juce::Label::backgroundColourId, colour);
    label.setColour(juce::Label::textColourId, getTextColourFor(colour));
    label.setColour(juce::Label::outlineColourId, findColour(juce::ComboBox::outlineColourId));
    label.setText(colour.toDisplayString(true), juce::dontSendNotification);
}

void NuvraColourEditorComponent::showSelector()
{
    auto selector = std::make_unique<juce::ColourSelector>(
        juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
        juce::ColourSelector::editableColour | juce::ColourSelector::showSliders |
        juce::ColourSelector::showColourspace);
    selector->setName("background");
    selector->setCurrentColour(label.findColour(juce::Label::backgroundColourId), juce::dontSendNotification);
    selector->addChangeListener(this);
    selector->setColour(juce::ColourSelector::backgroundColourId, juce::Colours::transparentBlack);
    selector->setSize(300, 400);
    shownSelector = selector.get();

    auto& box = juce::CallOutBox::launchAsynchronously(std::move(selector), getScreenBounds(), nullptr);
    NuvraDefaultLooks::giveLook(box, this);
}

void NuvraColourEditorComponent::mouseUp(const juce::MouseEvent&)
{
    if (std::exchange(selectorOnRelease, false))
        showSelector();
}

void NuvraColourEditorComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    auto* selector = dynamic_cast<juce::ColourSelector*>(source);
    if (selector == nullptr || selector->getCurrentColour() == colour)
        return;

    setColour(selector->getCurrentColour(), true);
}

void NuvraColourEditorComponent::labelTextChanged(juce::Label*)
{
    // The owner's reaction repaints the label.
    colour = juce::Colour(static_cast<juce::uint32>(label.getText().getHexValue32()));
    sendChangeMessage();
}

NuvraColourPropertyComponent::NuvraColourPropertyComponent(const juce::Value& boundValue)
    : NuvraPropertyChild(boundValue)
{
    addAndMakeVisible(field);
    field.addChangeListener(this);
}

juce::String NuvraColourPropertyComponent::toStoredForm(juce::Colour colour)
{
    return juce::String::toHexString(static_cast<int>(colour.getARGB()));
}

void NuvraColourPropertyComponent::refresh()
{
    field.setColour(juce::Colour(static_cast<juce::uint32>(value.toString().getHexValue32())), false);
}

void NuvraColourPropertyComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    value = toStoredForm(field.getColour());
}
