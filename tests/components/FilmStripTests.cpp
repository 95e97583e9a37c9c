/*
 * Checks how a film strip image is cut into frames, which frame a slider's value picks, and what
 * reaches the canvas when that frame is drawn. Each test drives the painter directly with plain
 * JUCE objects, so no panel or modulator is needed. setImage does the cutting, and the frame
 * lookups and draw calls then work from the rectangles it left in the painter. The first two tests
 * compare rectangles only; the last one counts painted pixels.
 */
#include "components/NuvraFilmStripPainter.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace
{
// The image starts out fully transparent: cutting depends on the sizes alone, so no content is
// needed.
juce::Image strip(int width, int height)
{
    return juce::Image(juce::Image::ARGB, width, height, true);
}
} // namespace

TEST(FilmStrip, CutsWholeFramesInStripOrder)
{
    const struct
    {
        int imageWidth, imageHeight, frameWidth, frameHeight;
        bool vertical;
        int count;
        juce::Rectangle<int> last;
    } cases[] = {
        {32, 320, 32, 32, true, 10, {0, 288, 32, 32}},
        {32, 320, 32, 32, false, 1, {0, 0, 32, 32}},
        {32, 100, 32, 30, true, 3, {0, 60, 32, 30}}, // the last 10 rows are never drawn
        {96, 20, 32, 20, false, 3, {64, 0, 32, 20}},
        // A frame size below 1 gives no frames rather than a division by zero.
        {32, 320, 32, 0, true, 0, {}},
        {32, 320, 0, 32, false, 0, {}},
        {32, 320, -5, 32, true, 0, {}},
    };

    for (const auto& c : cases)
    {
        NuvraFilmStripPainter painter;
        // The direction goes in before setImage, because the frames are cut during that call.
        painter.vertical = c.vertical;
        painter.setImage(strip(c.imageWidth, c.imageHeight), c.frameWidth, c.frameHeight);

        SCOPED_TRACE(juce::String(c.imageWidth) + "x" + juce::String(c.imageHeight) + " frames " +
                     juce::String(c.frameWidth) + "x" + juce::String(c.frameHeight));
        // A wrong count ends the test here, before getLast() is compared. The last index is the
        // count minus one, so a strip without frames has -1.
        ASSERT_EQ(painter.frames.size(), c.count);
        EXPECT_EQ(painter.lastFrameIndex, c.count - 1);
        if (c.count > 0)
        {
            EXPECT_EQ(painter.frames.getLast(), c.last);
        }
    }

    // Setting a null image after a good one must drop the old frames, and the stored frame width
    // goes to 0 although 32 was passed.
    NuvraFilmStripPainter painter;
    painter.setImage(strip(32, 320), 32, 32);
    painter.setImage({}, 32, 32);
    EXPECT_TRUE(painter.frames.isEmpty());
    EXPECT_EQ(painter.lastFrameIndex, -1);
    EXPECT_EQ(painter.frameWidth, 0);
    EXPECT_TRUE(painter.getFrameForState(false).isEmpty());
}

TEST(FilmStrip, PicksTheFrameOfTheSliderValue)
{
    // The frame is the value's share of the range times the last index: 3 in 0..10 with 6 frames
    // gives 0.3 * 5 = 1.5, which rounds to 2, and 0 in -64..63 with 128 frames gives 64.
    const struct
    {
        double minimum, maximum;
        int frames;
        double value;
        int expected; // -1: nothing is drawn
    } cases[] = {
        {0, 10, 11, 5, 5},       {0, 10, 6, 5, 2}, // 2.5 goes to the even frame
        {0, 10, 6, 3, 2},        {10, 20, 11, 10, 0},   {10, 20, 11, 20, 10},
        {0, 127, 128, 100, 100}, {-64, 63, 128, 0, 64}, {0, 10, 1, 7, 0}, // one frame always shows
        {0, 0, 5, 0, 0},                                                  // an empty range shows the first frame
        {0, 10, 0, 5, -1},                                                // an empty strip draws nothing
    };

    for (const auto& c : cases)
    {
        NuvraFilmStripPainter painter;
        // For a case of 0 frames the image still has a height of 8; the frame height of 0 is what
        // leaves the strip empty.
        painter.setImage(strip(8, 8 * juce::jmax(1, c.frames)), 8, c.frames > 0 ? 8 : 0);

        juce::Slider slider;
        // The range comes before the value, since a slider limits its value to the current range.
        // An interval of 0 means no snapping.
        slider.setRange(c.minimum, c.maximum, 0.0);
        slider.setValue(c.value, juce::dontSendNotification);

        SCOPED_TRACE(juce::String(c.minimum) + ".." + juce::String(c.maximum) + " of " + juce::String(c.frames) +
                     " at " + juce::String(c.value));
        const auto frame = painter.getFrameForSlider(slider);
        if (c.expected < 0)
            EXPECT_TRUE(frame.isEmpty());
        else
            EXPECT_EQ(frame, juce::Rectangle<int>(0, 8 * c.expected, 8, 8));
    }
}

TEST(FilmStrip, DrawsOnlyTheChosenFrame)
{
    juce::Image image(juce::Image::ARGB, 4, 12, true);
    for (const auto& [index, colour] :
         {std::pair{0, juce::Colours::red}, {1, juce::Colours::lime}, {2, juce::Colours::blue}})
        image.clear({0, index * 4, 4, 4}, colour);

    NuvraFilmStripPainter painter;
    painter.setImage(image, 4, 4);

    juce::Slider slider;
    // Three frames over 0..2 make the value equal to the frame index.
    slider.setRange(0, 2, 0);
    juce::ToggleButton button;
    button.setSize(20, 20);

    // Each call paints on a new transparent target, so no pixels are left from an earlier draw.
    const auto draw = [&](const std::function<void(juce::Graphics&)>& paint)
    {
        juce::Image target(juce::Image::ARGB, 20, 20, true);
        juce::Graphics g(target);
        paint(g);
        return target;
    };

    for (const auto& [value, colour] :
         {std::pair{0.0, juce::Colours::red}, {1.0, juce::Colours::lime}, {2.0, juce::Colours::blue}})
    {
        slider.setValue(value, juce::dontSendNotification);
        const auto picture = draw([&](juce::Graphics& g) { painter.drawFrameForSlider(g, 0, 0, 20, 20, slider); });
        // All 20 * 20 = 400 pixels must match, so the 4 x 4 frame is scaled to the whole area and
        // no neighbouring frame shows at its edges.
        EXPECT_EQ(Pictures::countNear(picture, {0, 0, 20, 20}, colour), 400) << "value " << value;
    }

    slider.setValue(1.0, juce::dontSendNotification);
    // The height of 12 still gives three frames of 4, so value 1 stays on the lime one.
    painter.setImage(image, 8, 4); // frames wider than the image are cut to it when drawn
    EXPECT_EQ(Pictures::countNear(draw([&](juce::Graphics& g) { painter.drawFrameForSlider(g, 0, 0, 20, 20, slider); }),
                                  {0, 0, 20, 20}, juce::Colours::lime),
              400);

    // A button that is on shows frame 1, not the last frame of the strip.
    painter.setImage(image, 4, 4);
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(Pictures::countNear(draw([&](juce::Graphics& g) { painter.drawFrameForButton(g, button); }),
                                  {0, 0, 20, 20}, juce::Colours::lime),
              400);
}
