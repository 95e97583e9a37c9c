/*
 * Tests the helpers that other tests rely on for real mouse and keyboard input, for screen grabs
 * and for rendered pictures. A small window with known contents at known places is put on the
 * screen, and the helpers act on it and read it back. The input tests are skipped where the
 * display cannot take synthetic input. The picture test needs no window: it renders a toggle
 * button in both colour schemes and samples places whose contents are known.
 */
#include "lookandfeel/NuvraColourSchemes.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"
#include "support/XInput.h"

// The helpers that every picture and every real-input test stands on.

namespace
{
/** A window of our own on the screen, with a button, a text field and an area of a plain colour. */
struct Window : juce::Component
{
    Window()
    {
        // A toggling button keeps the effect of the click as a state that can be polled later.
        button.setClickingTogglesState(true);
        addAndMakeVisible(button);
        addAndMakeVisible(field);
        setBounds(120, 140, 300, 200);
        addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
    }

    ~Window() override { removeFromDesktop(); }

    void resized() override
    {
        button.setBounds(10, 10, 120, 30);
        field.setBounds(10, 60, 200, 28);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::white);
        g.setColour(juce::Colour(0xff12c034));
        // The tests count on this rectangle: 230, 140 lies inside it and 150, 140 lies on the
        // white to its left.
        g.fillRect(200, 120, 60, 40);
    }

    juce::TextButton button{"Press"};
    juce::TextEditor field;
};
} // namespace

TEST(XInput, ClicksTypesAndSeesOurWindowAsAUserWould)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    Window window;
    XInput input;
    ASSERT_TRUE(input.waitForWindow(window));

    input.click(window.button.getScreenBounds().getCentre());
    EXPECT_TRUE(waitUntil([&] { return window.button.getToggleState(); })) << "the click reached the button";

    input.click(window.field.getScreenBounds().getCentre());
    // Typing must wait for the focus, because keys go to whichever component has it.
    ASSERT_TRUE(waitUntil([&] { return window.field.hasKeyboardFocus(true); }));
    // The caret ends after "!". Left puts it before "!", backspace removes the 7 and Shift+A types
    // in its place, so "Tone 7!" becomes "Tone A!".
    input.typeText("Tone 7!");
    input.pressKey(juce::KeyPress(juce::KeyPress::leftKey));
    input.pressKey(juce::KeyPress(juce::KeyPress::backspaceKey));
    input.pressKey(juce::KeyPress('A', juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE(waitUntil([&] { return window.field.getText() == "Tone A!"; })) << window.field.getText();

    const auto screen = input.grabScreen();
    Pictures::save(screen, "helpers-screen");
    const auto area = window.getScreenBounds();
    EXPECT_THAT(screen.getPixelAt(area.getX() + 230, area.getY() + 140), IsNearColour(juce::Colour(0xff12c034)));
    EXPECT_THAT(screen.getPixelAt(area.getX() + 150, area.getY() + 140), IsNearColour(juce::Colours::white));

    // Cutting 190 from the left and 110 from the top moves the coloured rectangle from 200, 120 to
    // 10, 10 in the grabbed part.
    const auto part = input.grabScreen(area.withTrimmedTop(110).withTrimmedLeft(190));
    EXPECT_EQ(Pictures::find(part, juce::Colour(0xff12c034)), juce::Point<int>(10, 10));
}

TEST(XInput, DragsWithTheButtonHeld)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    struct Track : juce::MouseListener
    {
        // The listener is on the window alone, so positions are in the window's own coordinates
        // and compare directly with the end of the drag.
        void mouseDrag(const juce::MouseEvent& event) override { last = event.getPosition(); }
        juce::Point<int> last;
    } track;

    Window window;
    window.addMouseListener(&track, false);
    XInput input;
    ASSERT_TRUE(input.waitForWindow(window));

    // Both ends lie on bare window, clear of the button and the field, which would otherwise take
    // the drag for themselves.
    input.drag(window.localPointToGlobal(juce::Point(220, 110)), window.localPointToGlobal(juce::Point(280, 180)));
    EXPECT_TRUE(waitUntil([&] { return track.last == juce::Point(280, 180); })) << track.last.toString();
    window.removeMouseListener(&track);
}

TEST(Pictures, RenderAComponentInBothSchemesAndSampleIt)
{
    juce::ToggleButton toggle("Tick");
    toggle.setSize(100, 30);
    toggle.setToggleState(true, juce::dontSendNotification);

    const auto pictures = Pictures::renderInSchemes(toggle, "helpers-toggle");
    ASSERT_EQ(pictures.size(), 2u);

    for (const auto& [scheme, image] : pictures)
    {
        SCOPED_TRACE(scheme);
        EXPECT_TRUE(Pictures::fileFor("helpers-toggle-" + scheme).existsAsFile());
        EXPECT_EQ(image.getBounds(), juce::Rectangle(100, 30));

        const auto text = findColourScheme(scheme)->getUIColour(juce::LookAndFeel_V4::ColourScheme::defaultText);
        // A pixel near the top right corner, away from the tick box and the text, shows the bare
        // background.
        EXPECT_THAT(image.getPixelAt(98, 2), IsNearColour(Pictures::backgroundOf(scheme)));
        EXPECT_GT(Pictures::countNear(image, {30, 0, 70, 30}, text, 40), 10) << "the text is drawn";
        // The sampled square has 256 pixels, so more than 51 must differ from the background.
        EXPECT_GT(Pictures::shareDiffering(image, {4, 7, 16, 16}, Pictures::backgroundOf(scheme)), 0.2f)
            << "the tick box is drawn";
    }

    EXPECT_EQ(&toggle.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel()) << "the look is taken off again";
}
