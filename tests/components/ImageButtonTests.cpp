/*
 * Tests the image button: how a click steps through its list of entries, which MIDI value goes
 * out, which frame of the strip is shown, and where image and text are placed. A button has an
 * index into its entries, and each entry has a text and a number; the index is the component's
 * value, while the number is what is sent. Most tests click or set values in code and then deliver
 * pending messages before reading the MIDI output. The last one uses real mouse input on a shown
 * window and is skipped where that is not possible.
 */
#include "components/ControlWindow.h"
#include "components/NuvraImageButton.h"
#include "components/StripResource.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/XInput.h"

namespace
{
// Named for the mouse state in which mode 3 shows each one. The strips below hold them in the
// order hover, rest, held, so they are frames 0, 1 and 2.
const juce::Colour hover = juce::Colours::red, rest = juce::Colours::lime, held = juce::Colours::blue;

struct ImageButton : testing::Test, ModulatorRig
{
    // The attributes are pasted into XML text, so line breaks between entries have to be written
    // as character references; a plain line break in an attribute would be read as a space.
    // Controller 7 is why the expected bytes start with b0 07.
    NuvraImageButton& create(const juce::String& attributes = {})
    {
        auto& modulator = addModulator("pad" + juce::String(++count), CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiImageButton' " + attributes + "/>"));
        return dynamic_cast<NuvraImageButton&>(*modulator.getComponent());
    }

    /** Clicks as a user does, and gives what was shown and what went out. */
    juce::String clickAndShow(NuvraImageButton& button)
    {
        // triggerClick only posts the click, so nothing has changed until the messages are
        // delivered.
        button.getButton().triggerClick();
        deliverMessages();
        return button.getComponentText() + " " + juce::String(button.getComponentValue()) + " " + sent();
    }

    int count = 0;
};
} // namespace

TEST_F(ImageButton, StepsThroughItsEntriesAndSendsEachIndex)
{
    auto& button = create();
    EXPECT_EQ(button.getBounds().getWidth(), 96);
    EXPECT_EQ(button.getBounds().getHeight(), 62);
    EXPECT_FALSE(button.isToggleButton()) << "the mode was read while the map was still empty";
    // The highest value is the last index, so the two default entries give 1.
    EXPECT_EQ(button.getComponentMaxValue(), 1.0);

    EXPECT_EQ(clickAndShow(button), "True 1 b0 07 01");
    EXPECT_EQ(clickAndShow(button), "False 0 b0 07 00");

    // The value counts entries, the MIDI byte carries the entry's number: b is index 1 with 20,
    // which is 14 in hexadecimal.
    auto& mapped = create("uiImageButtonContent='a=10&#10;b=20&#10;c=30'");
    EXPECT_EQ(clickAndShow(mapped), "b 1 b0 07 14");
    EXPECT_EQ(clickAndShow(mapped), "c 2 b0 07 1e");
    EXPECT_EQ(clickAndShow(mapped), "a 0 b0 07 0a") << "wraps after the last entry";

    // A number without an entry puts the index at -1 and clears the text.
    mapped.setComponentMidiValue(99, true);
    deliverMessages();
    EXPECT_EQ(mapped.getComponentValue(), -1.0);
    EXPECT_EQ(mapped.getComponentText(), "");
    EXPECT_EQ(sent(), "") << "no entry has that number";
    mapped.setComponentMidiValue(30, true);
    deliverMessages();
    EXPECT_EQ(mapped.getComponentText(), "c");
    EXPECT_EQ(mapped.getComponentMidiValue(), 30);
    EXPECT_EQ(sent(), "b0 07 1e") << "the entry of that number goes out, not the entry at that index";
}

TEST_F(ImageButton, ItsModeDecidesWhetherClicksToggle)
{
    auto& button = create();
    // The mode goes to 1 and back so that mode 0 is applied again, now that the map has its two
    // entries.
    button.setProperty(Ids::uiImageButtonMode, 1);
    button.setProperty(Ids::uiImageButtonMode, 0);
    EXPECT_TRUE(button.isToggleButton()) << "two entries in mode 0";

    button.setComponentMidiValue(5, false); // no entry: index -1, which is not 0
    EXPECT_TRUE(button.getToggleState());

    button.setProperty(Ids::uiImageButtonMode, 1);
    EXPECT_FALSE(button.isToggleButton());
    button.setProperty(Ids::uiImageButtonMode, 0);
    button.setProperty(Ids::uiImageButtonMode, 7);
    EXPECT_TRUE(button.isToggleButton()) << "an unknown mode changes nothing";
}

TEST_F(ImageButton, ChoosesTheFrameByModeValueAndMouse)
{
    auto& button = create();
    addStripResource(panel, "pads", {hover, rest, held}, 32, 32);
    button.setProperty(Ids::uiImageButtonResource, "pads");
    ASSERT_EQ(button.getButton().getNumFrames(), 3);

    const auto frame = [](int index) { return juce::Rectangle<int>(0, 32 * index, 32, 32); };
    const struct
    {
        // Mode 0 shows the frame of the value whatever the mouse does. Mode 2 shows frame 0 under
        // the mouse and otherwise value + 1, so value 2 asks for frame 3 of a strip ending at 2
        // and draws nothing. Mode 3 ignores the value and uses 1, 0 and 2 for rest, hover and
        // held.
        int mode, value;
        int normal, over, down; // frame numbers; -1 draws nothing
    } cases[] = {
        {0, 0, 0, 0, 0}, {0, 1, 1, 1, 1}, {0, 2, 2, 2, 2}, {0, 3, -1, -1, -1}, {9, 1, 1, 1, 1},
        {1, 2, 0, 0, 1}, {2, 0, 1, 0, 1}, {2, 1, 2, 0, 2}, {2, 2, -1, 0, -1},  {3, 0, 1, 0, 2},
    };

    for (const auto& c : cases)
    {
        button.setProperty(Ids::uiImageButtonMode, c.mode);
        button.setComponentValue(c.value, false);
        SCOPED_TRACE("mode " + juce::String(c.mode) + " value " + juce::String(c.value));

        // Pressed is tried only together with hover, as a real press happens with the mouse over
        // the button.
        for (const auto& [over, down, expected] :
             {std::tuple{false, false, c.normal}, {true, false, c.over}, {true, true, c.down}})
        {
            const auto chosen = button.getButton().getCurrentFrame(over, down);
            if (expected < 0)
                EXPECT_TRUE(chosen.isEmpty());
            else
                EXPECT_EQ(chosen, frame(expected));
        }
    }

    // The strip is 32 wide and 96 high, so across it there is room for just one frame of 32.
    button.setProperty(Ids::resourceImageOrientation, 0);
    EXPECT_EQ(button.getButton().getNumFrames(), 1) << "the same strip cut from left to right";
    button.setProperty(Ids::resourceImageHeight, 0);
    EXPECT_EQ(button.getButton().getNumFrames(), 0) << "a frame height of 0 gives no frames";
}

TEST_F(ImageButton, PlacesTheImageAndTheTextByTheTextPosition)
{
    auto& button = create("uiImageButtonTextWidth='40' uiImageButtonTextHeight='0' componentLabelVisible='0'");
    button.setSize(100, 30);
    auto& inner = button.getButton();

    // The text takes its width or height from the named side and the image gets the rest: 40 on
    // the left leaves an image 60 wide starting at x = 40. A 0 in the other direction means the
    // full length of the button.
    const struct
    {
        const char* position;
        int textWidth, textHeight;
        juce::Rectangle<int> image, text;
    } cases[] = {
        {"left", 40, 0, {40, 0, 60, 30}, {0, 0, 40, 30}},
        {"right", 40, 0, {0, 0, 60, 30}, {60, 0, 40, 30}},
        {"bottom", 0, 10, {0, 0, 100, 20}, {0, 20, 100, 10}},
        {"top", 0, 10, {0, 10, 100, 20}, {0, 0, 100, 10}},
        {"none", 0, 0, {0, 0, 100, 30}, {}},
    };

    for (const auto& c : cases)
    {
        button.setProperty(Ids::uiImageButtonTextPosition, c.position);
        button.setProperty(Ids::uiImageButtonTextWidth, c.textWidth);
        button.setProperty(Ids::uiImageButtonTextHeight, c.textHeight);
        // Checked first because the expected areas assume that the inner button fills the
        // component, which needs the label to be hidden.
        ASSERT_EQ(inner.getBounds(), juce::Rectangle<int>(0, 0, 100, 30));
        EXPECT_EQ(inner.getImageArea(), c.image) << c.position;
        EXPECT_EQ(inner.getTextArea(), c.text) << c.position;
    }
}

TEST_F(ImageButton, PicturedInEachState)
{
    auto& button = create("uiImageButtonMode='3' uiImageButtonTextColour='ff000000' resourceImagePaintMode='64'");
    addStripResource(panel, "pads", {hover, rest, held}, 32, 32);
    button.setProperty(Ids::uiImageButtonResource, "pads");
    button.setProperty(Ids::componentLabelVisible, false);
    button.setSize(96, 62);
    // Index 1 supplies the text looked for in the pictures. It does not affect the frame, as mode
    // 3 goes by the mouse state alone.
    button.setComponentValue(1, false);
    auto& inner = button.getButton();

    const struct
    {
        const char* name;
        juce::Button::ButtonState state;
        juce::Colour colour;
    } states[] = {
        {"rest", juce::Button::buttonNormal, rest},
        {"hover", juce::Button::buttonOver, hover},
        {"held", juce::Button::buttonDown, held},
    };

    for (const auto& s : states)
    {
        // The state is forced in code, so no real mouse is needed for the hover and held pictures.
        inner.setState(s.state);
        for (const auto& picture : Pictures::renderInSchemes(button, juce::String("image-button-") + s.name))
        {
            SCOPED_TRACE(juce::String(s.name) + " " + picture.scheme);
            // The text takes the lower 32 of the 62 rows, leaving 96 x 30 for the image.
            EXPECT_EQ(Pictures::countNear(picture.image, {0, 0, 96, 30}, s.colour), 96 * 30)
                << "the frame fills the image area";
            EXPECT_THAT(picture.image.getPixelAt(48, 40), testing::Not(IsNearColour(s.colour)));
            EXPECT_GT(Pictures::countNear(picture.image, {0, 30, 96, 32}, juce::Colours::black, 60), 10)
                << "the text \"True\" is drawn below";
        }
    }
    inner.setState(juce::Button::buttonNormal);
}

TEST_F(ImageButton, HeldByAUserItRepeatsItsClickUntilReleased)
{
    // The test moves the real pointer through the X server, which a machine without such a display
    // cannot do.
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    ControlWindow shown(panel);
    auto& button = shown.add<NuvraImageButton>(Ids::uiImageButton, 9);
    // With 21 entries a held button has plenty of steps before it wraps to 0, so the value can be
    // compared with >= while it repeats.
    button.setProperty(Ids::uiImageButtonContent,
                       "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20");
    button.setProperty(Ids::uiButtonRepeatRate, 50);

    XInput input;
    // The window has to be on screen before the button's screen position is read and clicked.
    ASSERT_TRUE(input.waitForWindow(shown.window));
    const auto centre = button.getScreenBounds().getCentre();

    input.click(centre);
    EXPECT_TRUE(waitUntil([&] { return button.getComponentValue() == 1.0; }));
    input.settle(300);
    EXPECT_EQ(button.getComponentValue(), 1.0) << "without repeat a click is one step";

    button.setProperty(Ids::uiButtonRepeat, true);
    input.moveTo(centre);
    input.press();
    // The earlier click left the value at 1, so reaching 4 takes three steps, more than a single
    // press would make.
    EXPECT_TRUE(waitUntil([&] { return button.getComponentValue() >= 4.0; })) << "held, it repeats";
    input.release();
    // The first wait lets the release arrive before the value is noted; the second shows whether
    // the value still moves.
    input.settle(200);
    const auto released = button.getComponentValue();
    input.settle(300);
    EXPECT_EQ(button.getComponentValue(), released) << "released, it stops";
    deliverMessages();
    // How many repeats happen depends on timing, so only the first message is compared.
    EXPECT_TRUE(sent().startsWith("b0 09 01"));
}
