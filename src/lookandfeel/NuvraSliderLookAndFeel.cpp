/*
 * Builds and draws slider parts from the properties of the widget that a slider belongs to.
 * ownerOf comes first in the methods that need those properties; when it finds no widget, they
 * hand the call to the framework's look. The buttons and the value box are created on request and
 * pass to the slider, with their colours copied in at that moment. The V2 look also draws the
 * linear track and thumb, and both take their size from getSliderThumbRadius, so they stay in
 * proportion.
 */
#include "lookandfeel/NuvraSliderLookAndFeel.h"

#include "components/NuvraComponent.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraSliderInternal.h"
#include "lookandfeel/NuvraColourKeys.h"
#include "lookandfeel/NuvraLabelLook.h"
#include "plugin/NuvraFontManager.h"

// Only the owner is kept, as a plain pointer, so the widget must outlive its look. The tree is not
// stored: properties are read through the owner.
template <typename Base>
NuvraSliderLook<Base>::NuvraSliderLook(NuvraComponent& lookOwner, juce::ValueTree&) : owner(&lookOwner)
{
}

// A look made for one widget answers with that widget whatever the slider. A shared look has no
// owner, so it accepts only a NuvraSliderInternal that still sits directly in its own widget;
// callers must handle null.
template <typename Base>
NuvraComponent* NuvraSliderLook<Base>::ownerOf(juce::Slider& slider) const
{
    if (owner != nullptr)
        return owner;

    // A script can move a widget's slider anywhere, or give this look to a slider of its own.
    auto* inner = dynamic_cast<NuvraSliderInternal*>(&slider);
    return inner != nullptr && slider.getParentComponent() == &inner->getOwner() ? &inner->getOwner() : nullptr;
}

template <typename Base>
int NuvraSliderLook<Base>::getSliderThumbRadius(juce::Slider& slider)
{
    // The 2 is a margin that the drawing methods take off again. A 100 by 20 slider gives min(50,
    // 10, 7) + 2 = 9 and draws with 7; one 10 wide and 100 high gives 5 + 2 = 7 and draws with 5.
    return juce::jmin(slider.getWidth() / 2, juce::jmin(slider.getHeight() / 2, 7)) + 2;
}

template <typename Base>
juce::Button* NuvraSliderLook<Base>::createSliderButton(juce::Slider& slider, bool isIncrement)
{
    auto* widget = ownerOf(slider);
    if (widget == nullptr)
        return Base::createSliderButton(slider, isIncrement);

    auto* button = new juce::TextButton(isIncrement ? "+" : "-", {});

    // Drawn alike under every slider look. The button holds the look weakly: should the default go, it takes its
    // parents' look instead.
    button->setLookAndFeel(&juce::LookAndFeel::getDefaultLookAndFeel());
    button->setColour(juce::TextButton::buttonColourId,
                      colourFromText(widget->getProperty(Ids::uiSliderIncDecButtonColour)));
    button->setColour(juce::TextButton::textColourOffId,
                      colourFromText(widget->getProperty(Ids::uiSliderIncDecTextColour)));
    return button;
}

// Shared by both looks through createSliderTextBox. The caller owns the returned label. Font,
// justification and colours are read once here, so a later change shows only in a newly made box.
juce::Label* createSliderValueBox(NuvraComponent& owner, juce::Slider& slider)
{
    // Made with the text the slider gives it next: setting a new text posts a message through the label's value.
    auto* label = new juce::Label({}, slider.getTextFromValue(slider.getValueObject().getValue()));
    label->setFont(owner.fontFromText(owner.getProperty(Ids::uiSliderValueFont).toString()));
    label->setJustificationType(justificationFromString(owner.getProperty(Ids::uiSliderValueTextJustification)));

    // Only the plain bar counts as a bar here: its value sits over the slider.
    const bool isBar = slider.getSliderStyle() == juce::Slider::LinearBar;
    const auto text = NuvraColourKeys::findColour(slider, juce::Slider::textBoxTextColourId);
    const auto background = NuvraColourKeys::findColour(slider, juce::Slider::textBoxBackgroundColourId);
    const auto outline = NuvraColourKeys::findColour(slider, juce::Slider::textBoxOutlineColourId);

    NuvraColourKeys::setColour(*label, juce::Label::textColourId, text);
    NuvraColourKeys::setColour(*label, juce::Label::backgroundColourId,
                               isBar ? juce::Colours::transparentBlack : background);
    NuvraColourKeys::setColour(*label, juce::Label::outlineColourId, outline);
    NuvraColourKeys::setColour(*label, juce::TextEditor::textColourId, text);
    // The TextEditor colours serve the editor that opens when the value is edited. withAlpha
    // replaces the alpha instead of scaling it: outside a bar even a transparent background turns
    // opaque here, and over a bar it becomes 70 per cent.
    NuvraColourKeys::setColour(*label, juce::TextEditor::backgroundColourId, background.withAlpha(isBar ? 0.7f : 1.0f));
    NuvraColourKeys::setColour(*label, juce::TextEditor::outlineColourId, outline);
    return label;
}

template <typename Base>
juce::Label* NuvraSliderLook<Base>::createSliderTextBox(juce::Slider& slider)
{
    auto* widget = ownerOf(slider);
    return widget != nullptr ? createSliderValueBox(*widget, slider) : Base::createSliderTextBox(slider);
}

template <typename Base>
void NuvraSliderLook<Base>::drawLabel(juce::Graphics& g, juce::Label& label)
{
    drawLabelWithKeptLayout(*this, g, label);
}

// The template's bodies are in this source file, so these two instantiations are what other files
// link against. A look over another base needs its own line here.
template class NuvraSliderLook<juce::LookAndFeel_V2>;
template class NuvraSliderLook<juce::LookAndFeel_V4>;

namespace
{
// Styles not listed count as vertical in the track drawing below.
bool isHorizontal(juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar ||
           style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}
} // namespace

void NuvraSliderLookAndFeel_V2::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                                           float sliderPos, float minSliderPos, float maxSliderPos,
                                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto* widget = ownerOf(slider);
    if (widget == nullptr)
        return LookAndFeel_V2::drawLinearSliderBackground(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                          style, slider);

    // Removes the margin added by getSliderThumbRadius, leaving the track's thickness.
    const auto r = (float) (getSliderThumbRadius(slider) - 2);
    const auto track = slider.findColour(juce::Slider::trackColourId);
    const auto c1 = track.overlaidWith(juce::Colours::black.withAlpha(slider.isEnabled() ? 0.25f : 0.13f));
    const auto c2 = track.overlaidWith(juce::Colour(0x14000000));
    const auto corner = (float) (double) widget->getProperty(Ids::uiSliderTrackCornerSize);

    juce::Path shape;

    if (isHorizontal(style))
    {
        // Centres the band across the slider: y 0, height 30 and r 7 put it from 11.5 to 18.5. It
        // also runs r / 2 past each end, here 3.5 pixels.
        const float iy = (float) y + (float) height * 0.5f - r * 0.5f;
        g.setGradientFill(juce::ColourGradient(c1, 0.0f, iy, c2, 0.0f, iy + r, false));
        shape.addRoundedRectangle((float) x - r * 0.5f, iy, (float) width + r, r, corner);
    }
    else
    {
        const float ix = (float) x + (float) width * 0.5f - r * 0.5f;
        g.setGradientFill(juce::ColourGradient(c1, ix, 0.0f, c2, ix + r, 0.0f, false));
        shape.addRoundedRectangle(ix, (float) y - r * 0.5f, r, (float) height + r, corner);
    }

    g.fillPath(shape);
    g.setColour(juce::Colour(0x4c000000));
    g.strokePath(shape, juce::PathStrokeType(0.5f));
}

void NuvraSliderLookAndFeel_V2::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height,
                                                      float sliderPos, float minSliderPos, float maxSliderPos,
                                                      juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto* widget = ownerOf(slider);

    if (widget == nullptr || (style != juce::Slider::LinearHorizontal && style != juce::Slider::LinearVertical))
        // Two and three value pointers: the framework draws them with our thumb radius and the same colours.
        return LookAndFeel_V2::drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);

    // The same radius as the track's thickness, used as half the thumb's size, so a default thumb
    // is twice as thick as the track.
    const auto r = (float) (getSliderThumbRadius(slider) - 2);
    const bool enabled = slider.isEnabled();

    auto knob = slider.findColour(juce::Slider::thumbColourId)
                    .withMultipliedSaturation(slider.hasKeyboardFocus(false) && enabled ? 1.3f : 0.9f);
    // The pressed state is tested first because isMouseOverOrDragging is also true during a press;
    // in the other order the stronger contrast would not be reached.
    if (slider.isMouseButtonDown() && enabled)
        knob = knob.contrasting(0.2f);
    else if (slider.isMouseOverOrDragging() && enabled)
        knob = knob.contrasting(0.1f);

    // sliderPos is already a pixel position along the slider's direction of travel; the other
    // coordinate is the middle of the area.
    const auto kx = style == juce::Slider::LinearHorizontal ? sliderPos : (float) x + (float) width * 0.5f;
    const auto ky = style == juce::Slider::LinearHorizontal ? (float) y + (float) height * 0.5f : sliderPos;

    const int thumbWidth = widget->getProperty(Ids::uiSliderThumbWidth);
    const int thumbHeight = widget->getProperty(Ids::uiSliderThumbHeight);
    // The properties are half sizes, and 0 or an unset property falls back to the radius. A thumb
    // width of 12 draws 24 pixels wide, from kx - 12 to kx + 12; with 0 and r 7 it is 14 wide.
    const auto a = thumbWidth != 0 ? (float) thumbWidth : r;
    const auto b = thumbHeight != 0 ? (float) thumbHeight : r;

    drawGlassLozenge(
        g, kx - a, ky - b, a * 2.0f, b * 2.0f, knob, enabled ? 0.8f : 0.3f,
        (float) (double) widget->getProperty(Ids::uiSliderThumbCornerSize),
        widget->getProperty(Ids::uiSliderThumbFlatOnLeft), widget->getProperty(Ids::uiSliderThumbFlatOnRight),
        widget->getProperty(Ids::uiSliderThumbFlatOnTop), widget->getProperty(Ids::uiSliderThumbFlatOnBottom));
}
