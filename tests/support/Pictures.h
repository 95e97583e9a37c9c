#pragma once

#include "shared/Juce.h"

#include <functional>
#include <gmock/gmock.h>
#include <optional>

/** Pictures of what a user sees, kept as PNG files in the test output folder (tests/output in the build folder),
    so that a person can look at them, and sampled by the tests. */
namespace Pictures
{
/** The file that a picture of this name goes to. */
juce::File fileFor(const juce::String& name);

/** Writes the image as <name>.png and returns it. */
juce::Image save(const juce::Image& image, const juce::String& name);

/** Delivers pending messages, renders the component as it would appear on the screen (opaque: its parent's
    background where it draws nothing shows as `background`), saves and returns it. */
juce::Image render(juce::Component& component, const juce::String& name,
                   juce::Colour background = juce::Colours::transparentBlack);

/** The two schemes that every control is pictured in. */
inline const juce::StringArray schemes{"Light", "Dark"};

struct Picture
{
    juce::String scheme;
    juce::Image image;
};

/** Renders the component once per scheme, as <name>-Light.png and <name>-Dark.png. `applyScheme` puts the scheme in
    place (a panel's look, say); without it the component gets a look of that scheme for the length of the picture.
    The background is the scheme's window background. */
std::vector<Picture> renderInSchemes(juce::Component& component, const juce::String& name,
                                     const std::function<void(const juce::String& scheme)>& applyScheme = {});

/** The scheme's window background, as a panel of that look paints it. */
juce::Colour backgroundOf(const juce::String& scheme);

/** Each of red, green and blue within the tolerance; alpha is not compared. */
bool isNear(juce::Colour actual, juce::Colour expected, int tolerance = 6);

/** How many pixels of the area are near the colour. */
int countNear(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6);

/** The share (0 to 1) of the area's pixels that differ from the colour by more than the tolerance. */
float shareDiffering(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6);

/** How many pixels of the area differ between two pictures by more than the tolerance. */
int countChanged(const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area, int tolerance = 6);

/** How many pixels of the first picture differ from the second's in any of alpha, red, green and blue. */
int countDiffering(const juce::Image& a, const juce::Image& b);

/** Where a colour first appears, scanning rows from the top; none when it does not. */
std::optional<juce::Point<int>> find(const juce::Image& image, juce::Colour colour, int tolerance = 6);
} // namespace Pictures

MATCHER_P(IsNearColour, expected, "is near " + expected.toString().toStdString())
{
    *result_listener << arg.toString();
    return Pictures::isNear(arg, expected);
}
