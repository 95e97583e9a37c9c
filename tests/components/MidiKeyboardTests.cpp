/*
 * Drives an on-screen piano keyboard through its properties, its saved state and its keys. The
 * fixture puts a keyboard on a panel's canvas, and the tests then look at the JUCE keyboard inside
 * it, at the modulator that owns it and at the MIDI bytes that come out. Keys are pressed through
 * the keyboard state, not with a mouse, so no display input is needed. The last test renders the
 * widget and counts pixels where the white and black keys should be.
 */
#include "components/NuvraComponentFactory.h"
#include "components/NuvraMidiKeyboard.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
struct MidiKeyboard : testing::Test, ModulatorRig
{
    /** A keyboard on the canvas whose modulator sends controller 20. */
    NuvraMidiKeyboard& create()
    {
        auto& canvas = *panel.getEditor(true)->getCanvas();
        auto& keyboard = dynamic_cast<NuvraMidiKeyboard&>(*canvas.addComponentOfType(Ids::uiMidiKeyboard, {0, 0}));
        // The message starts as a controller, yet the key test expects the status bytes 90 and 80.
        // A pass therefore shows that a key press puts a note message in place of what was set
        // here.
        keyboard.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageType, 0);
        keyboard.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, 20);
        return keyboard;
    }
};
} // namespace

TEST_F(MidiKeyboard, StartsAsASmallHorizontalKeyboardThatFollowsItsProperties)
{
    auto& keyboard = create();
    auto& keys = keyboard.getKeyboard();
    EXPECT_EQ(keyboard.getBounds().getWidth(), 256);
    EXPECT_EQ(keyboard.getBounds().getHeight(), 64);
    EXPECT_EQ(keys.getName(), "midiKeyboard");
    EXPECT_EQ(keys.getOrientation(), juce::MidiKeyboardComponent::horizontalKeyboard);
    EXPECT_EQ(keys.getLowestVisibleKey(), 48);
    EXPECT_EQ(keys.findColour(juce::MidiKeyboardComponent::whiteNoteColourId), juce::Colours::white);
    EXPECT_EQ(keys.findColour(juce::MidiKeyboardComponent::blackNoteColourId), juce::Colours::black);
    EXPECT_EQ(keys.getOctaveForMiddleC(), 3) << "the keyboard agrees with its property";
    EXPECT_EQ(keyboard.getComponentMaxValue(), 127.0);

    // The order matters. "vertical" is no full orientation name and must give the horizontal
    // keyboard; coming after a vertical one, it shows a real change and not a leftover.
    const std::pair<const char*, juce::MidiKeyboardComponent::Orientation> orientations[] = {
        {"verticalKeyboardFacingLeft", juce::MidiKeyboardComponent::verticalKeyboardFacingLeft},
        {"verticalKeyboardFacingRight", juce::MidiKeyboardComponent::verticalKeyboardFacingRight},
        {"vertical", juce::MidiKeyboardComponent::horizontalKeyboard},
        {"horizontalKeyboard", juce::MidiKeyboardComponent::horizontalKeyboard},
    };
    for (const auto& [name, orientation] : orientations)
    {
        keyboard.setProperty(Ids::uiMidiKeyboardOrientation, name);
        EXPECT_EQ(keys.getOrientation(), orientation) << name;
    }

    keyboard.setProperty(Ids::uiMidiKeyboardLowestVisibleKey, 36);
    keyboard.setProperty(Ids::uiMidiKeyboardOctaveFroMiddleC, 5);
    keyboard.setProperty(Ids::uiMidiKeyboardBlackButtonColour, "0xff203040");
    EXPECT_EQ(keys.getLowestVisibleKey(), 36);
    EXPECT_EQ(keys.getOctaveForMiddleC(), 5);
    EXPECT_EQ(keys.findColour(juce::MidiKeyboardComponent::blackNoteColourId), juce::Colour(0xff203040));
}

TEST_F(MidiKeyboard, ARestoredKeyboardTakesEverySavedPropertyEvenTheDefaults)
{
    auto& modulator = addModulator("keys");
    // The saved octave 3 is also what a new keyboard has, while key 24 and the white key colour
    // differ from a new keyboard's 48 and plain white.
    juce::ValueTree saved(Ids::component, {{Ids::uiType, "uiMidiKeyboard"},
                                           {Ids::uiMidiKeyboardOctaveFroMiddleC, 3},
                                           {Ids::uiMidiKeyboardLowestVisibleKey, 24},
                                           {Ids::uiMidiKeyboardWhiteButtonColour, "0xffeeddcc"}});

    auto component = NuvraComponentFactory::createComponent(saved, modulator);
    auto& keyboard = dynamic_cast<NuvraMidiKeyboard&>(*component);
    EXPECT_EQ(keyboard.getKeyboard().getOctaveForMiddleC(), 3);
    EXPECT_EQ(keyboard.getKeyboard().getLowestVisibleKey(), 24);
    EXPECT_EQ(keyboard.getKeyboard().findColour(juce::MidiKeyboardComponent::whiteNoteColourId),
              juce::Colour(0xffeeddcc));
}

TEST_F(MidiKeyboard, KeysSendNotesThroughTheModulator)
{
    auto& keyboard = create();
    auto& state = keyboard.getKeyboardState();
    processBlock();

    struct Case
    {
        bool mapToNoteNumber;
        float velocity;
        const char* pressed;
        int pressedValue;
        const char* released;
        int releasedValue;
    };
    // Velocity is scaled to 127 and cut to a whole number: 0.5 gives 63.5, sent as 3f, which is
    // 63. With mapping on, note 60 is the value both on press and on release, so the release does
    // not fall to 0.
    const Case cases[] = {
        {false, 1.0f, "90 3c 7f", 127, "80 3c 00", 0},
        {false, 0.5f, "90 3c 3f", 63, "80 3c 00", 0},
        // The message keeps the number it has (the last note); the note becomes the value.
        {true, 1.0f, "90 3c 3c", 60, "80 3c 3c", 60},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pressed);
        keyboard.setProperty(Ids::uiMidiKeyboardMapToNoteNumber, c.mapToNoteNumber);

        state.noteOn(1, 60, c.velocity);
        EXPECT_EQ(sent(), c.pressed);
        EXPECT_EQ(keyboard.getOwner().getModulatorValue(), c.pressedValue);
        EXPECT_EQ(keyboard.getOwner().getProcessor().getValueAndSource().source, changedByGUI);

        state.noteOff(1, 60, 0.0f);
        EXPECT_EQ(sent(), c.released);
        EXPECT_EQ(keyboard.getOwner().getModulatorValue(), c.releasedValue);
    }

    // Mapping is still on from the last case. Key 62 therefore travels as the value 3e under the
    // old number 3c, the note 60 of the unmapped cases. Once mapping is off the number becomes 3e
    // and the value is the velocity again, 7f.
    state.noteOn(1, 62, 1.0f);
    state.noteOff(1, 62, 0.0f);
    keyboard.setProperty(Ids::uiMidiKeyboardMapToNoteNumber, false);
    state.noteOn(1, 62, 1.0f);
    state.noteOn(1, 62, 1.0f);
    EXPECT_EQ(sent(), "90 3c 3e, 80 3c 3e, 90 3e 7f, 90 3e 7f") << "the same key twice is sent twice";

    // The 127 expected below is left from the last full-velocity press. The 64 given here must
    // change neither the modulator nor the MIDI value, and must send nothing.
    keyboard.setComponentValue(64, true);
    EXPECT_EQ(keyboard.getOwner().getModulatorValue(), 127) << "values do not move the keyboard";
    EXPECT_EQ(keyboard.getComponentMidiValue(), 127);
    EXPECT_EQ(sent(), "");
}

TEST_F(MidiKeyboard, LooksLikeAPianoInBothSchemes)
{
    auto& keyboard = create();
    for (const auto& picture : Pictures::renderInSchemes(keyboard, "midi-keyboard"))
    {
        SCOPED_TRACE(picture.scheme);
        // Under the name: white keys along the bottom, black keys above them.
        EXPECT_GT(Pictures::countNear(picture.image, {0, 50, 256, 6}, juce::Colours::white), 1000);
        // The strip holds 256 x 15 = 3840 pixels, so a little under a third must be near black.
        // The strip of white keys above holds 1536, of which about two thirds must be white.
        EXPECT_GT(Pictures::countNear(picture.image, {0, 20, 256, 15}, juce::Colours::black, 90), 1200);
    }
}
