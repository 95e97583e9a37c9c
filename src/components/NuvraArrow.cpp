/*
 * Draws an arrow outline from the component's properties. The constructor writes the defaults,
 * getArrowPath builds the unrotated shape from the current size, and paint strokes it rotated. A
 * property change lays out and repaints the component, and nothing is cached between paints.
 */
#include "components/NuvraArrow.h"

#include "midi/NuvraModulator.h"

NuvraArrow::NuvraArrow(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    owner.setProperty(Ids::modulatorIsStatic, true);
    owner.setProperty(Ids::modulatorVstExported, false);

    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiArrowColour, "0xff000000"}, {Ids::uiArrowLineThickness, 2}, {Ids::uiArrowHeadWidth, 8},
        {Ids::uiArrowHeadHeight, 16},       {Ids::uiArrowOrientation, 0},   {Ids::uiArrowRotation, 0},
        {Ids::uiArrowStokeThickness, 1},
    };
    writeDefaults(defaults);

    setSize(32, 96);
}

NuvraArrow::~NuvraArrow()
{
    // Stops property changes from reaching an object that is being destroyed.
    componentTree.removeListener(this);
}

juce::Path NuvraArrow::getArrowPath() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = (float) (int) getProperty(Ids::uiArrowStokeThickness);
    juce::Line<float> line;

    // The head sits at the line's end, so 0 points up, 1 down, 2 left and 3 right. Both ends are
    // inset by the stroke: at 32 by 96 with stroke 1, orientation 0 runs from (16, 95) to (16, 1).
    switch ((int) getProperty(Ids::uiArrowOrientation))
    {
    case 0: line = {w * 0.5f, h - s, w * 0.5f, s}; break;
    case 1: line = {w * 0.5f, s, w * 0.5f, h - s}; break;
    case 2: line = {w - s, h * 0.5f, s, h * 0.5f}; break;
    case 3: line = {s, h * 0.5f, w - s, h * 0.5f}; break;
    default: return {};
    }

    juce::Path path;
    path.addArrow(line, (float) (double) getProperty(Ids::uiArrowLineThickness),
                  (float) (double) getProperty(Ids::uiArrowHeadWidth),
                  (float) (double) getProperty(Ids::uiArrowHeadHeight));
    return path;
}

void NuvraArrow::paint(juce::Graphics& g)
{
    g.setColour(getColourProperty(Ids::uiArrowColour));

    // The property is in degrees and the factor is pi / 180, so 90 becomes about 1.571 radians,
    // turned about the component's centre.
    const auto rotation =
        juce::AffineTransform::rotation((float) (double) getProperty(Ids::uiArrowRotation) * 0.017453292f,
                                        (float) getWidth() * 0.5f, (float) getHeight() * 0.5f);
    g.strokePath(getArrowPath(),
                 juce::PathStrokeType((float) (double) getProperty(Ids::uiArrowStokeThickness),
                                      juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                 rotation);
}

void NuvraArrow::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    NuvraComponent::valueTreePropertyChanged(tree, property);
    resized();
    repaint();
}
