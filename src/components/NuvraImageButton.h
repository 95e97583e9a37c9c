/*
 * Declares a control whose state is split between two members: the value map knows the current
 * entry, and the inner button knows the text shown and whether it is on. The getters read one or
 * the other, so every change has to keep both in step.
 */
#pragma once

#include "components/NuvraComponent.h"
#include "components/NuvraCustomButtonInternal.h"
#include "midi/NuvraValueMap.h"

/** A button drawn from a film strip resource with its text beside it. Each click steps to the next entry of its
    value map, and it can repeat its click while held. */
class NuvraImageButton : public NuvraComponent,
                         public juce::SettableTooltipClient,
                         private juce::Button::Listener,
                         private juce::Timer
{
public:
    explicit NuvraImageButton(NuvraModulator& owner);
    ~NuvraImageButton() override;

    void mouseDown(const juce::MouseEvent& event) override;
    /* Empty because the child button does the drawing. */
    void paint(juce::Graphics&) override {}
    void resized() override;

    /* Takes the index of an entry, whereas setComponentMidiValue() takes the number an entry
       stands for and looks up its index. */
    void setComponentValue(double newValue, bool sendChangeMessage) override;
    void setComponentMidiValue(int midiValue, bool sendChangeMessage) override;
    double getComponentValue() override { return valueMap.getCurrentNonMappedValue(); }
    double getComponentMaxValue() override { return valueMap.getNonMappedMax(); }
    int getComponentMidiValue() override { return valueMap.getMappedValue(valueMap.getCurrentNonMappedValue()); }
    juce::String getComponentText() override { return button.getButtonText(); }
    bool getToggleState() override { return button.getToggleState(); }
    void setToggleState(bool shouldBeOn, bool sendChangeMessage) override;
    bool isToggleButton() override { return button.getClickingTogglesState(); }
    /* The click is delivered later through the message queue, so the value has not changed yet
       when this returns. */
    void click() override { button.triggerClick(); }
    void reloadResources(const juce::Array<NuvraPanelResource*>& changedResources) override;

    /** The map itself, not a copy. */
    NuvraValueMap* getValueMap() noexcept { return &valueMap; }
    NuvraCustomButtonInternal& getButton() noexcept { return button; }
    const juce::Image& getImage() const noexcept { return image; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    void reloadImage();
    void showEntry(int index);

    NuvraValueMap valueMap;
    /* Built while this control is still under construction: valueMap above already exists by then,
       image below does not. */
    NuvraCustomButtonInternal button{*this};
    juce::Image image;
};
