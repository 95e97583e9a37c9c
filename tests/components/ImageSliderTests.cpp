/*
 * Tests the two sliders that are drawn from a film strip: one with a numeric range and one that
 * steps through a list of entries. Both keep a JUCE slider inside and a look object that cuts the
 * strip and picks the frame for the slider's value. The tests set properties or move the inner
 * slider, then compare the frame index, the modulator's value and the MIDI bytes. Strips are panel
 * resources made of plain coloured frames, so a rendered picture shows which frame was drawn. The
 * last test reaches both sliders from Lua.
 */
#include "components/ControlWindow.h"
#include "components/NuvraFixedImageSlider.h"
#include "components/NuvraImageSlider.h"
#include "components/StripResource.h"
#include "panel/NuvraPanelResource.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/XInput.h"

namespace
{
struct ImageSlider : testing::Test, ModulatorRig
{
    // Widget has to match the component type, or the cast to a reference throws and the test
    // fails. The names run knob1, knob2 and so on in order of creation, which the script test
    // relies on.
    template <typename Widget = NuvraImageSlider>
    Widget& create(const juce::String& attributes = {}, const char* type = "uiImageSlider")
    {
        auto& modulator = addModulator("knob" + juce::String(++count), CC, 7);
        modulator.createComponent(
            juce::ValueTree::fromXml(juce::String("<component uiType='") + type + "' " + attributes + "/>"));
        return dynamic_cast<Widget&>(*modulator.getComponent());
    }

    NuvraFixedImageSlider& createFixed(const juce::String& attributes = {})
    {
        return create<NuvraFixedImageSlider>(attributes, "uiFixedImageSlider");
    }

    /** The frame drawn for the slider's value, as its index in the strip; -1 when none is drawn. */
    static int shownFrame(NuvraSlider& slider)
    {
        // Each frame is a different rectangle of the strip, so its place in the list identifies
        // it. The empty rectangle given when there is no frame is not in the list, hence -1.
        const auto& look = *slider.getImageLook();
        return look.frames.indexOf(look.getFrameForSlider(slider.getOwnedSlider()));
    }

    /** Frames of distinct colours: frame i is (i * 2, 255 - i, 40). */
    static juce::Array<juce::Colour> frameColours(int count)
    {
        juce::Array<juce::Colour> colours;
        // The red part i * 2 fits into eight bits up to i = 127, the last frame of the longest
        // strip used here.
        for (int i = 0; i < count; ++i)
            colours.add(juce::Colour((juce::uint8)(i * 2), (juce::uint8)(255 - i), (juce::uint8) 40));
        return colours;
    }

    /** A 64 x 90 knob without a label whose picture is strip, 128 frames of frameColours(128), 32 x 32 each. */
    NuvraImageSlider& createPictured(const juce::String& attributes = {})
    {
        auto& knob = create(attributes + " resourceImagePaintMode='64' componentLabelVisible='0'");
        // The resource is added before the knob names it, so the name can be resolved as soon as
        // it is set.
        addStripResource(panel, "strip", frameColours(128), 32, 32);
        knob.setProperty(Ids::uiImageSliderResource, "strip");
        // The value box takes 12 of the 90 rows, so the frame is drawn in the upper 64 x 78.
        knob.setSize(64, 90);
        return knob;
    }

    // Wraps the statements in a function that is called at once, so a script may use locals and a
    // return and still be evaluated as one expression.
    juce::String run(const juce::String& statements) { return evalLua(panel, "(function() " + statements + " end)()"); }

    int count = 0;
};
} // namespace

TEST_F(ImageSlider, ANewOneIsAVerticallyDraggedKnobWithoutAPictureUntilItNamesAStrip)
{
    auto& knob = create();
    auto& inner = knob.getOwnedSlider();
    EXPECT_EQ(knob.getWidth(), 64);
    EXPECT_EQ(knob.getHeight(), 90);
    EXPECT_EQ(inner.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(inner.getMinimum(), 0.0);
    EXPECT_EQ(inner.getMaximum(), 127.0);
    EXPECT_EQ(inner.getInterval(), 1.0);
    EXPECT_EQ(inner.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ(inner.getTextBoxWidth(), 64);
    EXPECT_EQ(inner.getTextBoxHeight(), 12);
    // The inner slider uses the image look from the start, even while there is no strip to draw.
    EXPECT_EQ(&inner.getLookAndFeel(), knob.getImageLook());
    EXPECT_EQ(knob.getImageLook()->getNumFrames(), 0);
    EXPECT_EQ(knob.getProperty(Ids::uiImageSliderResource), juce::var("-- None"));
    EXPECT_FALSE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom));

    addStripResource(panel, "strip", frameColours(128), 32, 32);
    knob.setProperty(Ids::uiImageSliderResource, "strip");
    EXPECT_EQ(knob.getImageLook()->getNumFrames(), 128);
    knob.setComponentValue(127, false);
    EXPECT_EQ(shownFrame(knob), 127);

    knob.setProperty(Ids::uiSliderMin, -64);
    knob.setProperty(Ids::uiSliderMax, 63);
    // The frame counts from the minimum: in -64..63 the value 0 lies 64 steps up and shows frame
    // 64. 200 is limited to 63 and so shows the last frame.
    for (const auto& [value, frame] : {std::pair{-64, 0}, {63, 127}, {0, 64}, {200, 127}})
    {
        knob.setComponentValue(value, false);
        EXPECT_EQ(shownFrame(knob), frame) << value;
    }
}

TEST_F(ImageSlider, TakesTheSlidersRangeGuardsAndTellsTheModulator)
{
    auto& knob = create();
    addStripResource(panel, "strip", frameColours(10), 32, 32);
    knob.setProperty(Ids::uiImageSliderResource, "strip");

    const struct
    {
        // Each case asks for a maximum at or below the minimum. The test does not fix which
        // numbers the slider settles on, only that the range is not empty and that the modulator
        // holds the same one.
        double minimum, maximum, interval;
    } cases[] = {{10, 10, 1}, {20, 5, 1}, {0, 0, 0}, {3, 3, 0.5}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.minimum) + " .. " + juce::String(c.maximum) + " by " + juce::String(c.interval));
        // The properties take effect one by one on the same knob, so the new minimum first meets
        // the maximum of the case before. Such steps in between must be survived too.
        knob.setProperty(Ids::uiSliderMin, c.minimum);
        knob.setProperty(Ids::uiSliderMax, c.maximum);
        knob.setProperty(Ids::uiSliderInterval, c.interval);
        auto& inner = knob.getOwnedSlider();
        EXPECT_GT(inner.getMaximum(), inner.getMinimum()) << "never an empty range to divide by";
        EXPECT_EQ((double) knob.getOwner().getProperty(Ids::modulatorMax), inner.getMaximum());
        EXPECT_EQ((double) knob.getOwner().getProperty(Ids::modulatorMin), inner.getMinimum());
        knob.setComponentValue(c.minimum, false);
        EXPECT_EQ(shownFrame(knob), 0);
    }
}

TEST_F(ImageSlider, AnIntervalOfZeroReachesEveryWholeNumberOfTheRange)
{
    auto& knob = create("uiSliderInterval='0'");
    addStripResource(panel, "strip", frameColours(128), 32, 32);
    knob.setProperty(Ids::uiImageSliderResource, "strip");
    auto& inner = knob.getOwnedSlider();
    EXPECT_EQ(inner.getMinimum(), 0.0);
    EXPECT_EQ(inner.getMaximum(), 127.0);
    EXPECT_EQ((double) knob.getOwner().getProperty(Ids::modulatorMax), 127.0);

    // The strip has one frame for each whole number of 0..127, so value and frame index must be
    // equal.
    for (const int value : {0, 1, 40, 64, 126, 127})
    {
        knob.setComponentValue(value, false);
        EXPECT_EQ(knob.getComponentValue(), value);
        EXPECT_EQ(shownFrame(knob), value);
    }

    // What a drag between two numbers reaches is sent and shown as the number below it.
    inner.setValue(40.6, juce::sendNotificationSync);
    // 40.6 is cut to 40, where rounding would give 41. The byte 28 is 40 in hexadecimal, and the
    // inner slider is moved back so that it agrees with what was sent.
    deliverMessages();
    EXPECT_EQ(sent(), "b0 07 28");
    EXPECT_EQ(inner.getValue(), 40.0);
    EXPECT_EQ(knob.getComponentText(), "40");
}

TEST_F(ImageSlider, PicturedAtSeveralValuesWithAnIntervalOfZero)
{
    auto& knob = createPictured("uiSliderInterval='0'");
    const auto colours = frameColours(128);

    // 1 and 126 lie one step inside the ends, where a slider that could only reach its two limits
    // would show the wrong frame.
    for (const int value : {1, 40, 90, 126})
    {
        knob.setComponentValue(value, false);
        for (const auto& picture : Pictures::renderInSchemes(knob, "image-slider-interval-0-" + juce::String(value)))
        {
            SCOPED_TRACE(juce::String(value) + " " + picture.scheme);
            // Neighbouring frames differ by 2 in red: only this frame is near enough.
            EXPECT_GT(Pictures::countNear(picture.image, {0, 0, 64, 78}, colours[value], 1), 64 * 70)
                << "the frame of that very value";
        }
    }
}

TEST_F(ImageSlider, CutsItsStripAnewOnlyWhenTheImageSizeFontOrJustificationChange)
{
    // The strip's 128 rows give eight frames of 16.
    auto& knob = create("resourceImageWidth='16' resourceImageHeight='16'");
    addStripResource(panel, "strip", frameColours(8), 16, 16); // 16 x 128
    knob.setProperty(Ids::uiImageSliderResource, "strip");
    auto& look = *knob.getImageLook();
    ASSERT_EQ(look.getNumFrames(), 8);

    knob.setProperty(Ids::resourceImageOrientation, 0);
    EXPECT_EQ(look.getNumFrames(), 8) << "the direction waits for the next cut";
    // Justification is one of the properties that cause a new cut, so the direction changed before
    // takes effect now: 16 columns hold one frame of 16.
    knob.setProperty(Ids::uiSliderValueTextJustification, "left");
    EXPECT_EQ(look.getNumFrames(), 1) << "cut from the left: one frame fits across";
    EXPECT_FALSE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom)) << "a text change is not a colour change";

    // Back to top to bottom, and this time the height causes the cut: 128 / 32 = 4 frames.
    knob.setProperty(Ids::resourceImageOrientation, 1);
    knob.setProperty(Ids::resourceImageHeight, 32);
    EXPECT_EQ(look.getNumFrames(), 4);
    knob.setProperty(Ids::resourceImageHeight, 0);
    EXPECT_EQ(look.getNumFrames(), 0) << "a frame height below 1 gives no frames";
    // The slider still accepts values without any frames; there is just nothing to show for them.
    knob.setComponentValue(3, false);
    EXPECT_EQ(shownFrame(knob), -1);

    knob.setProperty(Ids::resourceImagePaintMode, 64);
    EXPECT_EQ(look.placement, 64);
}

TEST_F(ImageSlider, ReloadsOnlyWhenItsOwnResourceChanges)
{
    auto& knob = create("resourceImageWidth='16' resourceImageHeight='16'");
    addStripResource(panel, "strip", frameColours(4), 16, 16);
    addStripResource(panel, "other", frameColours(2), 16, 16);
    knob.setProperty(Ids::uiImageSliderResource, "strip");
    ASSERT_EQ(knob.getImageLook()->getNumFrames(), 4);

    knob.setProperty(Ids::resourceImageHeight, 8); // cuts the held image: 8 frames
    auto& resources = panel.getResourceManager();
    // The frame height is 8 by now. Loading the other strip by mistake would give 2 * 16 / 8 = 4
    // frames, so a count of 8 shows that the image was left alone.
    knob.reloadResources({resources.getResource("other")});
    EXPECT_EQ(knob.getImageLook()->getNumFrames(), 8) << "another resource leaves the image alone";
    // The knob's own strip is loaded again and cut with the current height, 4 * 16 / 8 = 8, not
    // with the height it had when it was first named.
    knob.reloadResources({resources.getResource("strip")});
    EXPECT_EQ(knob.getImageLook()->getNumFrames(), 8);

    knob.setProperty(Ids::uiImageSliderResource, "missing");
    EXPECT_EQ(knob.getImageLook()->getNumFrames(), 0) << "no such resource: no picture, no error";
    EXPECT_EQ(knob.getOwnedSlider().getTextBoxPosition(), juce::Slider::TextBoxBelow) << "the value box stays";
}

TEST_F(ImageSlider, SendsTheWholeNumberEvenInEditModeAndSpringsBackOnRelease)
{
    auto& knob = create("uiSliderInterval='0.5'");
    // Edit mode is switched on to show that it does not stop an image slider from sending.
    panel.getEditor(true)->setProperty(Ids::uiPanelEditMode, true);

    // The interval of 0.5 lets the inner slider stand on 7.5, while the modulator receives whole
    // numbers. The fraction is dropped, and the slider follows to 7.
    knob.getOwnedSlider().setValue(7.5, juce::sendNotificationSync);
    deliverMessages();
    EXPECT_EQ(knob.getOwner().getModulatorValue(), 7);
    EXPECT_EQ(sent(), "b0 07 07") << "no edit-mode test for image sliders";
    EXPECT_EQ(knob.getComponentValue(), 7.0);
    EXPECT_EQ(knob.getComponentText(), "7");
    EXPECT_EQ(knob.getOwnedSlider().getValue(), 7.0) << "it rests on the number it sent";

    knob.setComponentValue(20, false);
    // The messages are delivered before the check, so an echo that was merely waiting in the queue
    // would be caught.
    deliverMessages();
    EXPECT_EQ(sent(), "") << "the modulator's own move is not echoed";

    knob.setProperty(Ids::uiSliderSpringMode, true);
    knob.setProperty(Ids::uiSliderSpringValue, 64);
    // Moved without notification, so the only thing that can send a value afterwards is the
    // release.
    knob.getOwnedSlider().setValue(30, juce::dontSendNotification);
    const auto now = juce::Time::getCurrentTime();
    // A hand-made event stands in for the release. The spring value 64 goes out as 40 in
    // hexadecimal.
    knob.mouseUp({juce::Desktop::getInstance().getMainMouseSource(),
                  {},
                  {},
                  1.0f,
                  0.0f,
                  0.0f,
                  0.0f,
                  0.0f,
                  &knob,
                  &knob,
                  now,
                  {},
                  now,
                  1,
                  false});
    deliverMessages();
    EXPECT_EQ(knob.getComponentValue(), 64.0);
    EXPECT_EQ(sent(), "b0 07 40");
}

TEST_F(ImageSlider, TheValueBoxTakesTheFontJustificationAndTheSlidersColours)
{
    auto& knob = create("uiSliderValueBgColour='ff102030' uiSliderValueTextColour='ffeeddcc'");
    knob.setProperty(Ids::uiSliderValueFont, "17.0");
    knob.setProperty(Ids::uiSliderValueTextJustification, "right");
    // The colours given at creation raise this flag. The justification does not, as the test of
    // the strip's cuts shows.
    EXPECT_TRUE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom)) << "colours set by the user";

    auto& look = *knob.getImageLook();
    auto& inner = knob.getOwnedSlider();
    const struct
    {
        // The style decides the box's background: on the plain bar the label is transparent, so
        // the bar stays visible behind the number, and the editor is only partly opaque.
        juce::Slider::SliderStyle style;
        juce::Colour labelBackground;
        juce::uint8 editorAlpha;
    } cases[] = {
        {juce::Slider::RotaryVerticalDrag, juce::Colour(0xff102030), 255},
        {juce::Slider::LinearBar, juce::Colours::transparentBlack, 178},
        {juce::Slider::LinearBarVertical, juce::Colour(0xff102030), 255}, // only the plain bar counts as one
    };

    for (const auto& c : cases)
    {
        inner.setSliderStyle(c.style);
        // JUCE leaves the new label to the caller, so it is held here and deleted after each case.
        std::unique_ptr<juce::Label> box(look.createSliderTextBox(inner));
        SCOPED_TRACE((int) c.style);
        EXPECT_EQ(box->getFont().getHeight(), 17.0f);
        EXPECT_EQ(box->getJustificationType(), juce::Justification::right);
        EXPECT_EQ(box->findColour(juce::Label::textColourId), juce::Colour(0xffeeddcc));
        EXPECT_EQ(box->findColour(juce::Label::backgroundColourId), c.labelBackground);
        EXPECT_EQ(box->findColour(juce::TextEditor::backgroundColourId).getAlpha(), c.editorAlpha);
    }
}

TEST_F(ImageSlider, PicturedAtThreeValuesFromAStripResource)
{
    auto& knob = createPictured();
    const auto colours = frameColours(128);

    for (const int value : {0, 64, 127})
    {
        knob.setComponentValue(value, false);
        for (const auto& picture : Pictures::renderInSchemes(knob, "image-slider-" + juce::String(value)))
        {
            SCOPED_TRACE(juce::String(value) + " " + picture.scheme);
            // The area has 64 * 78 = 4992 pixels and the check asks for more than 4480, which
            // leaves room for blended pixels at the edges of the scaled frame. The tolerance of 4
            // is wider than the step between neighbouring frames; the test with an interval of 0
            // uses 1 to tell them apart.
            EXPECT_GT(Pictures::countNear(picture.image, {0, 0, 64, 78}, colours[value], 4), 64 * 70)
                << "the frame of the value fills the knob area";
            // The box starts at row 90 - 12 = 78. Nearly all of it must differ from the frame's
            // colour, so the picture does not run on underneath.
            EXPECT_GT(Pictures::shareDiffering(picture.image, {0, 78, 64, 12}, colours[value], 20), 0.9f)
                << "the value box lies below the frame";
        }
    }
}

TEST_F(ImageSlider, AFixedOneStepsThroughItsEntriesAcrossTheWholeStrip)
{
    auto& fixed = createFixed("uiFixedSliderContent='a=10&#10;b=20&#10;c=30&#10;d=40&#10;e=50'"
                              " resourceImageWidth='16' resourceImageHeight='16'");
    addStripResource(panel, "nine", frameColours(9), 16, 16);
    fixed.setProperty(Ids::uiImageSliderResource, "nine");
    EXPECT_EQ(fixed.getWidth(), 64);
    EXPECT_EQ(fixed.getHeight(), 90);
    EXPECT_EQ(fixed.getComponentMaxValue(), 4.0);

    const char* texts[] = {"a", "b", "c", "d", "e"};
    // Five entries are spread over nine frames, so each step moves 8 / 4 = 2 frames: entry 3 shows
    // frame 6, and the last entry reaches the last frame.
    for (int index = 0; index < 5; ++index)
    {
        fixed.setComponentValue(index, false);
        EXPECT_EQ(shownFrame(fixed), index * 2);
        EXPECT_EQ(fixed.getOwnedSlider().getTextFromValue(index), texts[index]);
    }
    deliverMessages();
    EXPECT_EQ(sent(), "") << "moved by its modulator, it sends nothing";

    // The modulator holds the index 2, while the byte 1e is 30, the number of entry c.
    fixed.getOwnedSlider().setValue(2, juce::sendNotificationSync);
    deliverMessages();
    EXPECT_EQ(fixed.getOwner().getModulatorValue(), 2);
    EXPECT_EQ(sent(), "b0 07 1e") << "the entry's number goes out";

    // Without entries the highest index is 0 - 1 = -1 and there is no text, but the image look
    // must be in place all the same.
    auto& empty = createFixed();
    EXPECT_EQ(empty.getComponentMaxValue(), -1.0);
    EXPECT_EQ(empty.getComponentText(), "");
    EXPECT_EQ(&empty.getOwnedSlider().getLookAndFeel(), empty.getImageLook());
}

TEST_F(ImageSlider, PicturedAsAFixedSliderOnEachEntry)
{
    auto& fixed = createFixed("uiFixedSliderContent='low&#10;mid&#10;high' resourceImagePaintMode='64'"
                              " componentLabelVisible='0'");
    // As many colours as entries, so entry and frame index are the same here.
    const juce::Array<juce::Colour> colours = {juce::Colours::red, juce::Colours::lime, juce::Colours::blue};
    addStripResource(panel, "three", colours, 32, 32);
    fixed.setProperty(Ids::uiImageSliderResource, "three");

    for (int index = 0; index < 3; ++index)
    {
        fixed.setComponentValue(index, false);
        for (const auto& picture : Pictures::renderInSchemes(fixed, "fixed-image-slider-" + juce::String(index)))
        {
            SCOPED_TRACE(juce::String(index) + " " + picture.scheme);
            // The point lies near the middle of the 64 x 78 frame area, away from its edges and
            // from the value box.
            EXPECT_THAT(picture.image.getPixelAt(32, 40), IsNearColour(colours[index]));
        }
    }
}

TEST_F(ImageSlider, ScriptsReachBothAsSliders)
{
    create("uiSliderMax='50'");
    createFixed("uiFixedSliderContent='x&#10;y'");

    // Each script call finds only its own kind of slider and gives nil for the other, while
    // getSlider also finds an image slider.
    const std::pair<const char*, const char*> cases[] = {
        {"return panel:getImageSlider('knob1'):getMaximum()", "50"},
        {"local s = panel:getImageSlider('knob1') s:setValue(20, false) return s:getValue() .. ' ' .. "
         "s:getComponentText()",
         "20 20"},
        {"return panel:getSlider('knob1'):getTextForValue(3)", "3"},
        {"return panel:getFixedImageSlider('knob2'):getValueMap():getTextForIndex(1)", "y"},
        {"return tostring(panel:getImageSlider('knob2'))", "nil"},
        {"return tostring(panel:getFixedImageSlider('knob1'))", "nil"},
    };

    for (const auto& [script, expected] : cases)
        EXPECT_EQ(run(script), expected) << script;

    // kept is a global in Lua, so the script's reference outlives this call and the removal of the
    // component behind it.
    run("kept = panel:getImageSlider('knob1')");
    panel.removeModulator(panel.getModulatorByName("knob1"));
    deliverMessages();
    // Using the kept reference must end in a script error, since the slider it stood for is gone
    // with its modulator.
    EXPECT_TRUE(run("return kept:getValue()").startsWith("ERROR")) << run("return kept:getValue()");
}
