#include "components/NuvraFixedSlider.h"

#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"

NuvraFixedSlider::NuvraFixedSlider(NuvraModulator& modulator, bool drawsFilmStrip)
    : NuvraSlider(modulator, false, drawsFilmStrip)
{
}

NuvraFixedSlider::NuvraFixedSlider(NuvraModulator& modulator) : NuvraFixedSlider(modulator, false)
{
    setProperty(Ids::uiSliderMin, 0);
    setProperty(Ids::uiSliderMax, 1);
    setProperty(Ids::uiSliderInterval, 1);
    writeBehaviourDefaults();
    setProperty(Ids::uiSliderMouseWheelInterval, 1);
    setProperty(Ids::uiSliderPopupBubble, false);
    setProperty(Ids::uiFixedSliderContent, "");
    setProperty(Ids::uiSliderLookAndFeel, "Default");
    setProperty(Ids::uiSliderLookAndFeelIsCustom, false);
    setProperty(Ids::uiSliderPopupBubble, false);
    setProperty(Ids::uiSliderStyle, "RotaryVerticalDrag");
    applyPanelLook(true);
    writeTextBoxDefaults(true);
}

int NuvraFixedSlider::index() const
{
    return truncateTo<int>(innerSlider->getValue());
}

juce::String NuvraFixedSlider::getTextForValue(double value)
{
    return valueMap.getTextForIndex(truncateTo<int>(value));
}

void NuvraFixedSlider::updateContent()
{
    const auto content = getProperty(Ids::uiFixedSliderContent).toString();
    if (content.isEmpty())
        return;

    valueMap.copyFrom(owner.getProcessor().setValueMap(content));

    const int last = valueMap.getMap().size() - 1;
    innerSlider->setRange(0, last > 0 ? last : 0.66, 1);
}

void NuvraFixedSlider::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == componentTree && property == Ids::uiFixedSliderContent)
    {
        updateContent();

        if (!isRestoring())
            resized();
        return;
    }

    NuvraSlider::valueTreePropertyChanged(tree, property);
}
