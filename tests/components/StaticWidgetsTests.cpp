/*
 * Puts an image, an arrow and a progress bar on a panel's canvas and checks their defaults, how
 * they take a value, and what they paint. The tests go through create(), which hands back the
 * typed widget with its label hidden, so that pixel checks meet only the widget's own drawing.
 * Properties are then set on the widget, and the result is read back from its getters or from a
 * rendered picture, by single pixels or by counting pixels near a colour in an area. The image
 * test also needs addPicture(), which writes a PNG to the temp folder and registers it with the
 * panel before the widget can name it.
 */
#include "components/NuvraArrow.h"
#include "components/NuvraImage.h"
#include "components/NuvraProgressBar.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
struct StaticWidgets : testing::Test, ModulatorRig
{
    // Widget has to match the identifier: the cast is to a reference, so a component of another
    // class throws std::bad_cast here and the test ends at once.
    template <typename Widget>
    Widget& create(const juce::Identifier& type)
    {
        auto& canvas = *panel.getEditor(true)->getCanvas();
        auto& widget = dynamic_cast<Widget&>(*canvas.addComponentOfType(type, {0, 0}));
        widget.setProperty(Ids::componentLabelVisible, false);
        return widget;
    }

    /** A 100 by 50 picture, green on the left half and blue on the right, as a panel resource. */
    void addPicture(const juce::String& name)
    {
        juce::Image picture(juce::Image::ARGB, 100, 50, true);
        juce::Graphics g(picture);
        g.fillAll(juce::Colours::blue);
        g.setColour(juce::Colours::lime);
        g.fillRect(0, 0, 50, 50);

        const auto file = tempFolder().getChildFile(name + ".png");
        // A FileOutputStream opens an existing file at its end, so a PNG left by an earlier run
        // would stay in front of the new data.
        file.deleteFile();
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(picture, stream);
        // The stream is still open when addResource() reads the file below; without the flush the
        // last bytes could still sit in its buffer.
        stream.flush();
        // A failed ASSERT leaves only this method, not the test that called it, so the caller
        // checks the image again before it renders.
        ASSERT_EQ(panel.getResourceManager().addResource(file), "");
    }
};
} // namespace

TEST_F(StaticWidgets, CarryNoValueAndAreStatic)
{
    NuvraComponent* widgets[] = {&create<NuvraImage>(Ids::uiImage), &create<NuvraArrow>(Ids::uiArrow),
                                 &create<NuvraProgressBar>(Ids::uiProgressBar)};
    // Same order as widgets, since one index reads both arrays; each pair is a width and a height.
    const juce::Rectangle<int> sizes[] = {{128, 128}, {32, 96}, {128, 32}};

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(widgets[i]->getBounds().withZeroOrigin(), sizes[i]);
        EXPECT_EQ(widgets[i]->getOwner().getProperty(Ids::modulatorIsStatic), juce::var(true));
        EXPECT_EQ(widgets[i]->getOwner().getProperty(Ids::modulatorVstExported), juce::var(false));
        EXPECT_EQ(widgets[i]->getComponentMaxValue(), 1.0);
    }

    // Only the image and the arrow: they read 1.0 even after 0.5 is set. The progress bar, at
    // index 2, is left out because it keeps the value it is given.
    for (int i = 0; i < 2; ++i)
    {
        widgets[i]->setComponentValue(0.5, true);
        EXPECT_EQ(widgets[i]->getComponentValue(), 1.0);
        EXPECT_EQ(widgets[i]->getComponentMidiValue(), 1);
    }
    EXPECT_EQ(sent(), "");
}

TEST_F(StaticWidgets, AnImageShowsItsResourceStretchedOrARedNote)
{
    auto& image = create<NuvraImage>(Ids::uiImage);
    // The widget is 128 by 128, so rows 54 to 73 are the band around its middle, where the note is
    // looked for.
    for (const auto& picture : Pictures::renderInSchemes(image, "image-invalid"))
        EXPECT_GT(Pictures::countNear(picture.image, {0, 54, 128, 20}, juce::Colours::red, 40), 40)
            << "the red note at the left";

    addPicture("grass");
    image.setProperty(Ids::uiImageResource, "grass");
    ASSERT_TRUE(image.getImage().isValid());
    const auto stretched = Pictures::render(image, "image-stretched");
    // The 100 by 50 picture fills all 128 by 128 pixels, so its colour border moves from x = 50 to
    // 50 * 128 / 100 = 64. Rows 5 and 120 matter too: with its proportions kept the picture would
    // be only 64 high and, if centred, would reach neither.
    EXPECT_THAT(stretched.getPixelAt(10, 120), IsNearColour(juce::Colours::lime));
    EXPECT_THAT(stretched.getPixelAt(60, 5), IsNearColour(juce::Colours::lime)) << "the left half fills 64 pixels";
    EXPECT_THAT(stretched.getPixelAt(70, 120), IsNearColour(juce::Colours::blue));

    image.setProperty(Ids::uiImageResource, "");
    EXPECT_FALSE(image.getImage().isValid());
}

TEST_F(StaticWidgets, AnArrowPointsWhereItsPropertiesSay)
{
    auto& arrow = create<NuvraArrow>(Ids::uiArrow);
    const auto up = arrow.getArrowPath().getBounds();
    // The arrow is 96 high, so a path from 1 to 95 leaves one pixel free at both ends.
    EXPECT_FLOAT_EQ(up.getY(), 1.0f);
    EXPECT_FLOAT_EQ(up.getBottom(), 95.0f);
    EXPECT_FLOAT_EQ(up.getWidth(), 8.0f);

    for (const auto& picture : Pictures::renderInSchemes(arrow, "arrow"))
    {
        SCOPED_TRACE(picture.scheme);
        EXPECT_GT(Pictures::countNear(picture.image, {0, 0, 32, 20}, juce::Colours::black, 80), 10) << "the head";
        EXPECT_GT(Pictures::countNear(picture.image, {0, 40, 32, 20}, juce::Colours::black, 130), 20) << "the shaft";
    }

    // In the default 32 by 96 box an arrow turned sideways would have only 32 pixels of length;
    // the square gives it the same room in both directions.
    arrow.setSize(96, 96);
    arrow.setProperty(Ids::uiArrowRotation, 90);
    const auto turned = Pictures::render(arrow, "arrow-turned", juce::Colours::white);
    EXPECT_GT(Pictures::countNear(turned, {70, 40, 26, 16}, juce::Colours::black, 80), 10) << "points right";
    // This is the top middle, where the head would be if the rotation had no effect.
    EXPECT_EQ(Pictures::countNear(turned, {40, 0, 16, 26}, juce::Colours::black, 80), 0);

    // Orientation 4 stands for no arrow at all: the path is empty, and on the white background no
    // dark pixel is left.
    arrow.setProperty(Ids::uiArrowOrientation, 4);
    EXPECT_TRUE(arrow.getArrowPath().isEmpty());
    EXPECT_EQ(Pictures::countNear(Pictures::render(arrow, "arrow-none", juce::Colours::white), {0, 0, 96, 96},
                                  juce::Colours::black, 80),
              0);
}

TEST_F(StaticWidgets, AProgressBarShowsTheValueOrAText)
{
    auto& bar = create<NuvraProgressBar>(Ids::uiProgressBar);
    EXPECT_EQ(bar.getComponentMidiValue(), -100) << "busy";

    bar.setProperty(Ids::uiProgressBarForegroundColour, "ff00ff00");
    bar.setComponentValue(0.25, true);
    EXPECT_EQ(bar.getComponentValue(), 0.25);
    EXPECT_EQ(bar.getComponentMidiValue(), 25);

    // The bar takes the value on its own timer.
    const auto filled = [&]
    {
        return Pictures::countNear(bar.createComponentSnapshot(bar.getLocalBounds()), {2, 4, 28, 24},
                                   juce::Colours::lime, 30);
    };
    // Pictures taken straight after setComponentValue() could still show the old state, so the
    // test waits for the fill before it renders in the schemes.
    ASSERT_TRUE(waitUntil([&] { return filled() > 200; })) << "the bar never took the value";
    for (const auto& picture : Pictures::renderInSchemes(bar, "progress-bar"))
    {
        SCOPED_TRACE(picture.scheme);
        EXPECT_GT(Pictures::countNear(picture.image, {2, 4, 28, 24}, juce::Colours::lime, 30), 200) << "filled";
        EXPECT_EQ(Pictures::countNear(picture.image, {70, 4, 50, 24}, juce::Colours::lime, 30), 0) << "the rest";
    }

    bar.setComponentText("Sending");
    EXPECT_EQ(bar.getComponentText(), "Sending");
    bar.setComponentValue(1.0, true);
    EXPECT_EQ(bar.getComponentMidiValue(), 100);
    EXPECT_EQ(sent(), "");
}
