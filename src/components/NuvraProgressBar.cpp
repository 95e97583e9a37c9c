/*
 * Wraps a JUCE progress bar around a number that scripts set. The bar holds a reference to the
 * progress member and polls it, so setting the value needs no call to the bar. Properties supply
 * the two colours and the percentage switch.
 */
#include "components/NuvraProgressBar.h"

#include "components/NuvraDrawingHelpers.h"
#include "midi/NuvraModulator.h"

NuvraProgressBar::NuvraProgressBar(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    // The member starts at -1, outside the range from 0 to 1, which JUCE shows as a moving pattern
    // with no set amount.
    progressBar = std::make_unique<juce::ProgressBar>(progress);
    attachInnerComponent(*progressBar);

    owner.setProperty(Ids::modulatorIsStatic, true);
    owner.setProperty(Ids::modulatorVstExported, false);

    setProperty(Ids::uiProgressBarForegroundColour,
                colourToText(findDefaultColour(juce::ProgressBar::foregroundColourId)));
    setProperty(Ids::uiProgressBarBackgroundColour,
                colourToText(findDefaultColour(juce::ProgressBar::backgroundColourId)));
    setProperty(Ids::uiProgressBarDisplayPercent, true);

    setSize(128, 32);
}

NuvraProgressBar::~NuvraProgressBar()
{
    componentTree.removeListener(this);
    // The bar reads progress through its reference, so it is destroyed while that member still
    // exists.
    removeChildComponent(progressBar.get());
    progressBar.reset();
}

void NuvraProgressBar::setComponentText(const juce::String& newText)
{
    text = newText;
    progressBar->setTextToDisplay(newText);
}

void NuvraProgressBar::resized()
{
    progressBar->setBounds(getUsableRect());
    NuvraComponent::resized();
}

void NuvraProgressBar::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    if (property == Ids::uiProgressBarForegroundColour)
        progressBar->setColour(juce::ProgressBar::foregroundColourId, getColourProperty(property));
    else if (property == Ids::uiProgressBarBackgroundColour)
        progressBar->setColour(juce::ProgressBar::backgroundColourId, getColourProperty(property));
    else if (property == Ids::uiProgressBarDisplayPercent)
    {
        progressBar->setPercentageDisplay(getProperty(property));
        progressBar->repaint();
    }
    else
        NuvraComponent::valueTreePropertyChanged(tree, property);

    // While a restore is running, a changed property does not lay the control out again.
    if (!isRestoring())
        resized();
}
