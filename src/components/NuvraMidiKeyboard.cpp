/*
 * Lets the user play notes on a JUCE piano and writes them into the modulator's main MIDI message.
 * The piano reports presses and releases through keyboardState to handleNoteOn and handleNoteOff,
 * and both end in play, which edits the message under its lock and then hands a value to the
 * processor. Properties reach the piano through applyToKeyboard, one at a time when they change
 * and in a full pass after a restore.
 */
#include "components/NuvraMidiKeyboard.h"

#include "components/NuvraComponentFactory.h"
#include "midi/NuvraMidiMessageType.h"
#include "midi/NuvraModulator.h"

namespace
{
// applyToKeyboard searches this table, so a further colour needs just a row here and a default in
// the constructor.
const std::pair<const juce::Identifier*, int> colourProperties[] = {
    {&Ids::uiMidiKeyboardWhiteButtonColour, juce::MidiKeyboardComponent::whiteNoteColourId},
    {&Ids::uiMidiKeyboardBlackButtonColour, juce::MidiKeyboardComponent::blackNoteColourId},
    {&Ids::uiMidiKeyboardSeparatorLineColour, juce::MidiKeyboardComponent::keySeparatorLineColourId},
    {&Ids::uiMidiKeyboardMouseOverColour, juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId},
    {&Ids::uiMidiKeyboardMouseDownColour, juce::MidiKeyboardComponent::keyDownOverlayColourId},
    {&Ids::uiMidiKeyboardTextLabelColour, juce::MidiKeyboardComponent::textLabelColourId},
    {&Ids::uiMidiKeyboardButtonBackgroundColour, juce::MidiKeyboardComponent::upDownButtonBackgroundColourId},
    {&Ids::uiMidiKeyboardButtonArrowColour, juce::MidiKeyboardComponent::upDownButtonArrowColourId},
};
} // namespace

NuvraMidiKeyboard::NuvraMidiKeyboard(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    keyboard =
        std::make_unique<juce::MidiKeyboardComponent>(keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard->setName("midiKeyboard");
    attachInnerComponent(*keyboard);
    keyboardState.addListener(this);

    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiMidiKeyboardOrientation, "horizontalKeyboard"},
        {Ids::uiMidiKeyboardWhiteButtonColour, "0xffffffff"},
        {Ids::uiMidiKeyboardBlackButtonColour, "0xff000000"},
        {Ids::uiMidiKeyboardSeparatorLineColour, "0xff000000"},
        {Ids::uiMidiKeyboardMouseOverColour, "0xffff0000"},
        {Ids::uiMidiKeyboardMouseDownColour, "0xff0000ff"},
        {Ids::uiMidiKeyboardTextLabelColour, "0xff000000"},
        {Ids::uiMidiKeyboardButtonBackgroundColour, "0xff0f0f0f"},
        {Ids::uiMidiKeyboardButtonArrowColour, "0xff000000"},
        {Ids::uiMidiKeyboardLowestVisibleKey, 48},
        {Ids::uiMidiKeyboardBaseOctaveKeyPress, 0},
        {Ids::uiMidiKeyboardOctaveFroMiddleC, 3},
        {Ids::uiMidiKeyboardMapToNoteNumber, false},
    };
    writeDefaults(defaults);

    // The keyboard keeps the octaves of its properties: a restore that finds the defaults changes nothing, so
    // setting other ones here would leave keyboard and properties disagreeing.
    setSize(256, 64);
}

NuvraMidiKeyboard::~NuvraMidiKeyboard()
{
    componentTree.removeListener(this);
    keyboardState.removeListener(this);
    // The piano refers to keyboardState and listens to it, so it is destroyed while the state is
    // still alive.
    removeChildComponent(keyboard.get());
    keyboard.reset();
}

void NuvraMidiKeyboard::resized()
{
    NuvraComponent::resized();
    keyboard->setBounds(getUsableRect());
}

double NuvraMidiKeyboard::getComponentValue()
{
    return getComponentMidiValue();
}

int NuvraMidiKeyboard::getComponentMidiValue()
{
    // The value comes from the message, not from the piano; the lock keeps a read from falling
    // between the steps of play.
    auto& message = owner.getMainMidiMessage();
    const NuvraMidiMessage::ScopedLock lock(message);
    return message.getValue();
}

void NuvraMidiKeyboard::restoreState(const juce::ValueTree& savedState)
{
    NuvraComponent::restoreState(savedState);

    // A property whose restored value equals the present one causes no change callback, so the
    // properties are applied again here. For those that are not the piano's own, applyToKeyboard
    // returns false and does nothing.
    for (int i = 0; i < componentTree.getNumProperties(); ++i)
        applyToKeyboard(componentTree.getPropertyName(i));

    resized();
}

bool NuvraMidiKeyboard::applyToKeyboard(const juce::Identifier& property)
{
    const auto& value = getProperty(property);

    if (property == Ids::uiMidiKeyboardOrientation)
    {
        const auto orientation = static_cast<juce::MidiKeyboardComponent::Orientation>(
            NuvraComponentFactory::keyboardOrientationFromString(value.toString()));
        if (orientation != keyboard->getOrientation())
        {
            keyboard->setOrientation(orientation);
            keyboard->resized();
        }
    }
    else if (property == Ids::uiMidiKeyboardLowestVisibleKey)
        keyboard->setLowestVisibleKey((int) value);
    else if (property == Ids::uiMidiKeyboardBaseOctaveKeyPress)
        keyboard->setKeyPressBaseOctave((int) value);
    else if (property == Ids::uiMidiKeyboardOctaveFroMiddleC)
        keyboard->setOctaveForMiddleC((int) value);
    else
    {
        for (const auto& [name, colourId] : colourProperties)
            if (property == *name)
            {
                keyboard->setColour(colourId, juce::Colour::fromString(value.toString()));
                return true;
            }

        return false;
    }

    return true;
}

void NuvraMidiKeyboard::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    if (applyToKeyboard(property))
        keyboard->repaint();
    else
        NuvraComponent::valueTreePropertyChanged(tree, property);

    // During a restore the layout waits for the resized call at the end of restoreState.
    if (!isRestoring())
        resized();
}

void NuvraMidiKeyboard::handleNoteOn(juce::MidiKeyboardState*, int, int noteNumber, float velocity)
{
    // Velocity runs from 0 to 1 and is cut, not rounded: 1.0 gives 127 and 0.5 gives 63.
    play(noteNumber, NoteOn, (int) (velocity * 127.0f));
}

void NuvraMidiKeyboard::handleNoteOff(juce::MidiKeyboardState*, int, int noteNumber, float)
{
    play(noteNumber, NoteOff, 0);
}

void NuvraMidiKeyboard::play(int noteNumber, int messageType, int pressValue)
{
    // Two mappings, shown with key 60 pressed at full velocity on a message whose number is 7.
    // Mapped to the note number, the message keeps number 7 and takes 127 as its value, while the
    // processor gets 60. Otherwise the message's number becomes 60 and the processor gets 127. On
    // release the press value is 0, but the mapped case still hands over 60.
    const bool mapToNoteNumber = getProperty(Ids::uiMidiKeyboardMapToNoteNumber);
    int newValue = 0;

    {
        auto& message = owner.getMainMidiMessage();
        const NuvraMidiMessage::ScopedLock lock(message);
        // A new type resets the number, which this mapping keeps.
        const int number = message.getNumber();
        message.setMidiMessageType(messageType);

        if (mapToNoteNumber)
        {
            message.setNumber(number);
            message.setValue(pressValue);
            newValue = noteNumber;
        }
        else
        {
            message.setNumber(noteNumber);
            newValue = pressValue;
        }
    }

    // Runs after the inner block has released its lock on the message, so the processor's work is
    // not done inside that block.
    owner.getProcessor().setValue({newValue, changedByGUI}, true, false);
}
