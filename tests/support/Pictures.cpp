/*
 * Renders components to images, saves them as PNG files and measures their colours.
 * renderInSchemes calls render once per scheme, and render passes its result through save, so each
 * rendered picture also lands on disk. The counting functions share isNear as their test of a
 * pixel and clip the area to the image first.
 */
#include "support/Pictures.h"

#include "lookandfeel/NuvraColourSchemes.h"
#include "support/TestSupport.h"

namespace Pictures
{
juce::File fileFor(const juce::String& name)
{
    return juce::File(NUVRA_TEST_OUTPUT_DIR).getChildFile(name + ".png");
}

juce::Image save(const juce::Image& image, const juce::String& name)
{
    // The PNG writer aborts the program on an image without pixels.
    if (!image.isValid())
    {
        ADD_FAILURE() << "no picture to save as " << name;
        return image;
    }

    const auto file = fileFor(name);
    file.getParentDirectory().createDirectory();
    // A JUCE file stream writes at the end of an existing file, so an older picture would stay in
    // front of the new one.
    file.deleteFile();

    juce::FileOutputStream stream(file);
    EXPECT_TRUE(stream.openedOk()) << file.getFullPathName();
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream)) << file.getFullPathName();
    return image;
}

juce::Image render(juce::Component& component, const juce::String& name, juce::Colour background)
{
    // Comes before the picture is created, since a pending message may still change the
    // component's size or content.
    deliverMessages();

    // A component without width or height still gets one pixel, so that save receives a valid
    // image.
    juce::Image picture(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()), true);
    {
        juce::Graphics g(picture);
        g.fillAll(background);
        // As the screen shows it: with the component's alpha and effects.
        component.paintEntireComponent(g, true);
    }

    return save(picture, name);
}

juce::Colour backgroundOf(const juce::String& scheme)
{
    // The scheme must be one that findColourScheme knows, as its result is used directly.
    return findColourScheme(scheme)->getUIColour(juce::LookAndFeel_V4::ColourScheme::windowBackground);
}

std::vector<Picture> renderInSchemes(juce::Component& component, const juce::String& name,
                                     const std::function<void(const juce::String&)>& applyScheme)
{
    std::vector<Picture> pictures;

    for (const auto& scheme : schemes)
    {
        // Declared outside the branch because the component does not own its look: it has to last
        // until the picture is rendered.
        std::unique_ptr<juce::LookAndFeel> look;

        if (applyScheme)
        {
            applyScheme(scheme);
        }
        else
        {
            look = std::make_unique<juce::LookAndFeel_V4>(*findColourScheme(scheme));
            component.setLookAndFeel(look.get());
        }

        pictures.push_back({scheme, render(component, name + "-" + scheme, backgroundOf(scheme))});

        // Switched off the look before the look goes.
        if (look != nullptr)
            component.setLookAndFeel(nullptr);
    }

    return pictures;
}

// The limit is inclusive: with a tolerance of 6, a red of 244 is near 250, but 243 is not.
bool isNear(juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
}

int countNear(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    // An area wholly outside the image becomes empty and counts 0.
    area = area.getIntersection(image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += isNear(image.getPixelAt(x, y), colour, tolerance) ? 1 : 0;

    return count;
}

float shareDiffering(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    // Clipped here as well, so that the total covers the same pixels that countNear looks at. If
    // 75 of 100 pixels are near the colour, the share is 1 - 0.75 = 0.25; an empty area gives 0
    // rather than a division by zero.
    area = area.getIntersection(image.getBounds());
    const auto total = area.getWidth() * area.getHeight();
    return total > 0 ? 1.0f - (float) countNear(image, area, colour, tolerance) / (float) total : 0.0f;
}

int countChanged(const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area, int tolerance)
{
    // Pixels that only one of the pictures has are left out, so a change of size alone counts
    // nothing.
    area = area.getIntersection(before.getBounds()).getIntersection(after.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += isNear(before.getPixelAt(x, y), after.getPixelAt(x, y), tolerance) ? 0 : 1;

    return count;
}

// Compares exactly, over the size of the first picture. Where the second is smaller, its missing
// pixels read as transparent black; where it is larger, the surplus is not looked at.
int countDiffering(const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    return differing;
}

std::optional<juce::Point<int>> find(const juce::Image& image, juce::Colour colour, int tolerance)
{
    // Rows form the outer loop, so the topmost match wins, and the leftmost within that row.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isNear(image.getPixelAt(x, y), colour, tolerance))
                return juce::Point<int>(x, y);

    return std::nullopt;
}
} // namespace Pictures
