#pragma once

#include "components/NuvraComponent.h"
#include "dialogs/NuvraLinkButton.h"
#include "midi/NuvraValueMap.h"

/** A text link that opens its address and, like the button, steps through its value map at every click. The
    address is opened by our launcher only, and only when it is a well-formed web or mail address. */
class NuvraHyperlink : public NuvraComponent, private juce::Button::Listener
{
public:
    explicit NuvraHyperlink(NuvraModulator& owner);
    ~NuvraHyperlink() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override { return valueMap.getCurrentNonMappedValue(); }
    double getComponentMaxValue() override { return valueMap.getNonMappedMax(); }
    int getComponentMidiValue() override { return valueMap.getMappedValue(valueMap.getCurrentNonMappedValue()); }
    juce::String getComponentText() override { return link.getButtonText(); }
    void setComponentText(const juce::String& text) override;

    void setUrl(const juce::String& text) { link.setTarget(text); }
    bool getOpensUrl() const { return (bool) getProperty(Ids::uiHyperlinkOpensUrl); }

    NuvraValueMap* getValueMap() noexcept { return &valueMap; }
    NuvraLinkButton& getLink() noexcept { return link; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void buttonClicked(juce::Button*) override;

    NuvraValueMap valueMap;
    NuvraLinkButton link;
};
