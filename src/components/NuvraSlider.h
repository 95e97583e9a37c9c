#pragma once

#include "components/NuvraComponent.h"
#include "components/NuvraSliderInternal.h"
#include "lookandfeel/NuvraControlLook.h"
#include "lookandfeel/NuvraImageSliderLF.h"
#include "lookandfeel/NuvraSliderLookAndFeel.h"

/** What a knob's inner slider takes from its first defaults; defined with the knob. */
struct NuvraKnobSettings;

/** A knob or slider over a continuous range. The inner framework slider does all the mouse, key, wheel and text
    box handling; about forty uiSlider properties are mapped onto it. A user's change goes to the modulator as the
    whole number toward zero; the modulator moves the slider back without a notice, so nothing echoes.
    The fixed slider is built on it and shares everything but the range and the texts; the image sliders draw the
    frame of a film strip resource for the value instead of a knob.
*/
class NuvraSlider : public NuvraComponent, public juce::SettableTooltipClient, public juce::Slider::Listener
{
public:
    explicit NuvraSlider(NuvraModulator& owner);
    ~NuvraSlider() override;

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override { return innerSlider->getValue(); }
    double getComponentMaxValue() override { return innerSlider->getMaximum(); }
    int getComponentMidiValue() override;
    juce::String getComponentText() override { return juce::String(getComponentValue()); }
    void customLookAndFeelChanged(juce::LookAndFeel* newLookAndFeel) override;
    void restoreState(const juce::ValueTree& savedState) override;
    void reloadResources(const juce::Array<NuvraPanelResource*>& changedResources) override;

    void sliderValueChanged(juce::Slider* slider) override;
    void mouseUp(const juce::MouseEvent& event) override;
    /** The inner slider has stepped already; the panel behind must not scroll. */
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override;
    void paint(juce::Graphics&) override {}

    juce::Slider& getOwnedSlider() noexcept { return *innerSlider; }
    /** The strip painter of an image slider; null for the others. */
    NuvraImageSliderLF* getImageLook() noexcept { return imageLook.get(); }
    /** The image slider: a film strip over a range of its own. */
    bool isImageKnob() const noexcept { return imageLook != nullptr && ownRange; }

protected:
    /** The fixed slider takes its range from its value list, not from uiSliderMin to uiSliderMax. */
    /** An image slider's inner slider draws through its strip look (drawsFilmStrip). */
    NuvraSlider(NuvraModulator& owner, bool hasOwnRange, bool drawsFilmStrip = false,
                const juce::ValueTree& startingTree = {});

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    /** The reaction to one of the shared slider properties; false for any other property. */
    bool sliderPropertyChanged(const juce::Identifier& property);

    /** Construction steps after the first properties: the legacy look and the colours that depend on the panel's
        look. */
    void applyPanelLook(bool isFixed);
    void writeTextBoxDefaults(bool highlightBeforeBackground);
    void writeBehaviourDefaults();
    /** The first defaults of the knobs with a range of their own: 0 to 127 by 1, the behaviour, the look's name and
        the style. */
    void writeRangeAndStyleDefaults();
    /** The image sliders' strip properties, and their value box's text and colours after its position and size. */
    void writeStripDefaults();
    void writeValueBoxDefaults();

    /** A colour as the widget's look gives it: its own look once it has one, else the panel's. */
    juce::Colour lookColour(int colourId);
    bool hasLegacyLookName() const;
    void refreshLook();
    bool isInEditMode() const;

    /** The inner slider's own looks, taken when it first needs one: a panel uses one of the two at most. All knobs
        share each. */
    juce::LookAndFeel& getV2Look();
    juce::LookAndFeel& getV4Look();

    std::shared_ptr<NuvraSliderLookAndFeel_V2> v2Look;
    std::shared_ptr<NuvraSliderLookAndFeel_V4> v4Look;
    std::unique_ptr<NuvraImageSliderLF> imageLook; // made before the inner slider, deleted after it
    std::unique_ptr<NuvraSliderInternal> innerSlider;

private:
    enum class PanelMode
    {
        plain,
        legacy
    };
    /** The knob of a panel in the mode that its editor has now, read once for the whole construction. */
    NuvraSlider(NuvraModulator& owner, PanelMode mode);

    /** Gives the inner slider what the knob's first defaults ask, each once: while they were written, only the look
        property reacted, as the colours that follow depend on the look. */
    void applyWrittenDefaults(const NuvraKnobSettings& settings);
    /** What the inner slider takes from the tree as it is now. */
    NuvraKnobSettings readKnobSettings() const;
    /** The knob's first defaults, finished on the copy of the shared tree that the base started from (knobTreeFor),
        in a panel of the given mode; null when there is no such tree yet. Gives what the inner slider takes, as read
        from the finished tree. */
    const NuvraKnobSettings* copyKnobDefaults(bool legacyMode);
    /** The colours of the knob's tooltip, as setColour gives them. */
    void setTooltipColours(juce::Colour text, juce::Colour background, juce::Colour outline);
    /** The size that the kind of the panel's look gives a new knob, kept where it is. */
    void setPanelLookSize(bool legacyPanelLook);
    /** The steps of applyPanelLook: the legacy mode's look, then the colours of the panel's look. */
    void applyLegacyModeLook();
    void writePanelLookColours(bool isFixed, bool legacyPanelLook);
    void updatePopup();
    void updateStyle();
    void updateDoubleClick();
    void updateRange();
    void updateVelocity();
    void updateTextBox();
    // The same from values already read.
    void applyPopup(bool enabled);
    void applyDoubleClick(bool enabled, double value);
    void applyRange(double minimum, double maximum, double interval);
    void applyVelocity(bool mode, double sensitivity, int threshold, double offset, bool keyTrigger);
    void applyTextBox(int position, int width, int height);
    void applyLegacyLookRefresh(bool legacyLookName);
    void setSliderColour(int colourId, const juce::Identifier& property);
    void writeSchemeColours();
    bool stripPropertyChanged(const juce::Identifier& property);
    void reloadStripImage();
    void rebuildValueBox();

    const bool ownRange;
    bool writingDefaults = false;
    NuvraControlLook look;
    std::unique_ptr<juce::LookAndFeel> legacyLook;
};
