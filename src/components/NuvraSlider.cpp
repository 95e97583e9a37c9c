#include "components/NuvraSlider.h"

#include "components/NuvraComponentFactory.h"
#include "components/NuvraDrawingHelpers.h"
#include "lookandfeel/NuvraColourKeys.h"
#include "lookandfeel/NuvraLabelLook.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraFontManager.h"

namespace
{
bool isLegacyName(const juce::String& name)
{
    return name == "V3" || name == "V2" || name == "V1";
}

/** The look lives while any knob holds it; it reads each slider's widget, so one serves them all. */
template <typename Look>
std::shared_ptr<Look> shareSliderLook()
{
    static std::weak_ptr<Look> shared;

    auto look = shared.lock();
    if (look == nullptr)
    {
        look = std::make_shared<Look>();
        shared = look;
    }

    return look;
}

/** The texts that every knob writes among its first properties, each made once: a literal makes a string anew at
    every write. */
struct DefaultTexts
{
    const juce::var clear{"0x00ffffff"}, centred{"centred"}, defaultLook{"Default"}, legacyLook{"V3"},
        verticalDrag{"RotaryVerticalDrag"}, legacyBlue{"0xff0000ff"}, legacyRed{"0xffff0000"},
        legacyTrack{"0xff0f0f0f"};
};

const DefaultTexts& texts()
{
    static const DefaultTexts shared;
    return shared;
}

/** The colour properties that the inner slider takes as they are. */
const std::pair<const juce::Identifier&, int> sliderColours[] = {
    {Ids::uiSliderRotaryOutlineColour, juce::Slider::rotarySliderOutlineColourId},
    {Ids::uiSliderRotaryFillColour, juce::Slider::rotarySliderFillColourId},
    {Ids::uiSliderThumbColour, juce::Slider::thumbColourId},
    {Ids::uiSliderTrackColour, juce::Slider::trackColourId},
    {Ids::uiSliderValueTextColour, juce::Slider::textBoxTextColourId},
    {Ids::uiSliderValueHighlightColour, juce::Slider::textBoxHighlightColourId},
    {Ids::uiSliderValueBgColour, juce::Slider::textBoxBackgroundColourId},
    {Ids::uiSliderValueOutlineColour, juce::Slider::textBoxOutlineColourId},
};
/** The colours of the panel's look that a new knob's tree takes, in the order of lookColours. */
const int lookColourIds[] = {juce::Slider::rotarySliderOutlineColourId,
                             juce::Slider::rotarySliderFillColourId,
                             juce::Slider::thumbColourId,
                             juce::Slider::backgroundColourId,
                             juce::Label::textColourId,
                             juce::Slider::textBoxTextColourId,
                             juce::Slider::textBoxHighlightColourId};
constexpr size_t numLookColours = std::size(lookColourIds);
} // namespace

struct NuvraKnobSettings
{
    double minimum = 0.0, maximum = 0.0, interval = 0.0;
    bool notifyOnRelease = false, doubleClickEnabled = false;
    double doubleClickValue = 0.0;
    bool velocityMode = false;
    double velocitySensitivity = 0.0;
    int velocityThreshold = 0;
    double velocityOffset = 0.0;
    bool velocityKeyTrigger = false;
    double springValue = 0.0;
    bool popupBubble = false;
    int style = 0;
    bool legacyLookName = false;
    int textBoxPosition = 0, textBoxWidth = 0, textBoxHeight = 0;
    std::array<juce::Colour, std::size(sliderColours)> colours;
    /** The same colours as a slider with no properties of its own holds them once given them one by one. */
    juce::NamedValueSet colourProperties;
};

namespace
{

/** The whole tree of a knob as the first knob wrote it one property at a time: the later knobs copy it in one step
    and put in what differs, their name and what their panel's look gives. */
struct KnobDefaults
{
    juce::ValueTree tree; // the control base's properties come first

    /** The copy as the last knob that changed it finished it, with what it was made from: the panel's mode, the kind
        of the panel's look and the colours of the knob's look. A knob given the same takes it whole, its name put
        back. */
    struct Finished
    {
        juce::ValueTree tree;
        bool legacyMode = false, legacyPanelLook = false;
        std::array<juce::Colour, numLookColours> lookColours;
        NuvraKnobSettings settings; // read from the tree
    } finished;
};

KnobDefaults& knobDefaults()
{
    static KnobDefaults shared;
    return shared;
}

bool isInLegacyMode(NuvraModulator& modulator)
{
    auto* editor = modulator.getOwnerPanel().getEditor(true);
    return editor != nullptr && (bool) editor->getProperty(Ids::uiPanelLegacyMode);
}

/** The tree that a new knob in a panel of this mode starts from: the one finished in a panel of the same mode, which
    differs from the shared copy only in what copyKnobDefaults writes and holds the look's name that it leaves; else
    the shared copy, invalid until the first knob has written it. */
const juce::ValueTree& knobTreeFor(bool legacyMode)
{
    const auto& shared = knobDefaults();
    return shared.finished.tree.isValid() && shared.finished.legacyMode == legacyMode ? shared.finished.tree
                                                                                      : shared.tree;
}

} // namespace

NuvraSlider::NuvraSlider(NuvraModulator& modulator)
    : NuvraSlider(modulator, isInLegacyMode(modulator) ? PanelMode::legacy : PanelMode::plain)
{
}

NuvraSlider::NuvraSlider(NuvraModulator& modulator, PanelMode mode)
    : NuvraSlider(modulator, true, false, knobTreeFor(mode == PanelMode::legacy))
{
    const auto* knownSettings = copyKnobDefaults(mode == PanelMode::legacy);
    if (knownSettings == nullptr)
    {
        {
            const juce::ScopedValueSetter<bool> quiet(writingDefaults, true);
            writeRangeAndStyleDefaults();
            applyPanelLook(false);
            writeTextBoxDefaults(false);
        }

        auto& shared = knobDefaults();
        if (!shared.tree.isValid())
            shared.tree = componentTree.createCopy();
    }
    // Taken where they are: a copy of the settings copies their set of colours.
    if (knownSettings != nullptr)
        applyWrittenDefaults(*knownSettings);
    else
        applyWrittenDefaults(readKnobSettings());
}

NuvraSlider::NuvraSlider(NuvraModulator& modulator, bool hasOwnRange, bool drawsFilmStrip,
                         const juce::ValueTree& startingTree)
    : NuvraComponent(modulator, startingTree), ownRange(hasOwnRange)
{
    if (drawsFilmStrip)
        imageLook = std::make_unique<NuvraImageSliderLF>(*this);

    // Made in its final style and without a value box: the box is made once, from the restored state.
    innerSlider = std::make_unique<NuvraSliderInternal>(*this, ownRange ? juce::Slider::RotaryVerticalDrag
                                                                        : juce::Slider::LinearHorizontal);

    setTooltipColours(findDefaultColour(juce::Label::textColourId),
                      findDefaultColour(juce::TooltipWindow::backgroundColourId),
                      findDefaultColour(juce::TooltipWindow::outlineColourId));

    attachInnerComponent(*innerSlider);

    // The knob's own constructor gives the range and the text box from its first defaults.
    if (imageLook != nullptr && ownRange)
    {
        innerSlider->setRange(0, 10, 0);
        innerSlider->setTextBoxStyle(juce::Slider::TextBoxBelow, false, 80, 20);
    }
    else if (!ownRange)
    {
        innerSlider->setName("nuvraSlider");
    }

    // The knob is the inner slider's only listener: the callback takes no block of the heap, as a listener list does.
    innerSlider->onValueChange = [this] { sliderValueChanged(innerSlider.get()); };

    if (imageLook != nullptr)
        innerSlider->setLookAndFeel(imageLook.get());
}

NuvraSlider::~NuvraSlider()
{
    innerSlider->stopRemakingParts();
    componentTree.removeListener(this);
    innerSlider->onValueChange = nullptr;
    // Gone before the looks it may use, so it needs no taking off them.
    innerSlider.reset();
    v4Look.reset();
    v2Look.reset();
    imageLook.reset();

    look.release(*this);
    if (legacyLook != nullptr && &getLookAndFeel() == legacyLook.get())
        setLookAndFeel(nullptr);
}

void NuvraSlider::setTooltipColours(juce::Colour text, juce::Colour background, juce::Colour outline)
{
    const int ids[] = {juce::TooltipWindow::textColourId, juce::TooltipWindow::backgroundColourId,
                       juce::TooltipWindow::outlineColourId};
    const juce::Colour colours[] = {text, background, outline};

    // A new knob has no colours of its own yet: the three go in as one set, which it hears of once.
    auto& properties = getProperties();
    if (!properties.isEmpty())
    {
        for (size_t i = 0; i < std::size(ids); ++i)
            NuvraColourKeys::setColour(*this, ids[i], colours[i]);
        return;
    }

    for (size_t i = 0; i < std::size(ids); ++i)
        properties.set(*NuvraColourKeys::propertyName(ids[i]), (int) colours[i].getARGB());
    colourChanged();
}

const NuvraKnobSettings* NuvraSlider::copyKnobDefaults(bool legacyMode)
{
    auto& shared = knobDefaults();
    const auto& startingTree = knobTreeFor(legacyMode);
    if (!startingTree.isValid())
        return nullptr;

    auto* editor = owner.getOwnerPanel().getEditor(true);
    const bool legacyPanelLook =
        editor != nullptr && isLegacyName(editor->getProperty(Ids::uiPanelLookAndFeel).toString());

    auto& finished = shared.finished;
    const bool fromFinished = &startingTree == &finished.tree;

    // The first knob may have been made in a legacy panel, whose look's name comes after this one. Its reaction is
    // run just below.
    if (!fromFinished)
        componentTree.setPropertyExcludingListener(this, Ids::uiSliderLookAndFeel, texts().defaultLook, nullptr);

    const juce::ScopedValueSetter<bool> quiet(writingDefaults, true);

    // What writing the look's name did; the colours below depend on the look it gives.
    look.lookPropertyChanged(*this, Ids::uiSliderLookAndFeel, Ids::uiSliderLookAndFeelIsCustom,
                             [this] { writeSchemeColours(); });

    if (legacyMode)
        applyLegacyModeLook();

    setPanelLookSize(legacyPanelLook);

    // With its look in place, the colours that the knob's tree takes from it; the finished copy holds them already
    // when they are the same.
    std::array<juce::Colour, numLookColours> colours;
    for (size_t i = 0; i < numLookColours; ++i)
        colours[i] = lookColour(lookColourIds[i]);

    if (!fromFinished || finished.legacyPanelLook != legacyPanelLook || finished.lookColours != colours)
    {
        // The panel's look writes only properties that the copy has already, so their order stays.
        writePanelLookColours(false, legacyPanelLook);

        setProperty(Ids::uiSliderIncDecButtonColour, colourToText(lookColour(juce::Slider::backgroundColourId)));
        setProperty(Ids::uiSliderIncDecTextColour, colourToText(lookColour(juce::Label::textColourId)));
        setProperty(Ids::uiSliderValueTextColour, colourToText(lookColour(juce::Slider::textBoxTextColourId)));
        setProperty(Ids::uiSliderValueHighlightColour,
                    colourToText(lookColour(juce::Slider::textBoxHighlightColourId)));

        finished.tree = componentTree.createCopy();
        finished.legacyMode = legacyMode;
        finished.legacyPanelLook = legacyPanelLook;
        finished.lookColours = colours;
        finished.settings = readKnobSettings();
    }

    return &finished.settings;
}

void NuvraSlider::writeBehaviourDefaults()
{
    setProperty(Ids::uiSliderSetNotificationOnlyOnRelease, false);
    setProperty(Ids::uiSliderDoubleClickEnabled, true);
    setProperty(Ids::uiSliderDoubleClickValue, 0);
    setProperty(Ids::uiSliderVelocitySensitivity, 1.0);
    setProperty(Ids::uiSliderVelocityThreshold, 1);
    setProperty(Ids::uiSliderVelocityOffset, 0.0);
    setProperty(Ids::uiSliderVelocityMode, false);
    setProperty(Ids::uiSliderVelocityModeKeyTrigger, true);
    setProperty(Ids::uiSliderSpringMode, false);
    setProperty(Ids::uiSliderSpringValue, 0);
}

void NuvraSlider::writeRangeAndStyleDefaults()
{
    setProperty(Ids::uiSliderMin, 0);
    setProperty(Ids::uiSliderMax, 127);
    setProperty(Ids::uiSliderInterval, 1);
    writeBehaviourDefaults();
    setProperty(Ids::uiSliderMouseWheelInterval, 1);
    setProperty(Ids::uiSliderLookAndFeel, texts().defaultLook);
    setProperty(Ids::uiSliderLookAndFeelIsCustom, false);
    setProperty(Ids::uiSliderPopupBubble, false);
    setProperty(Ids::uiSliderStyle, texts().verticalDrag);
}

void NuvraSlider::writeStripDefaults()
{
    setProperty(Ids::uiImageSliderResource, "-- None");
    setProperty(Ids::resourceImageWidth, 32);
    setProperty(Ids::resourceImageHeight, 32);
    setProperty(Ids::resourceImagePaintMode, 36);
    setProperty(Ids::resourceImageOrientation, 1);
}

void NuvraSlider::writeValueBoxDefaults()
{
    setProperty(Ids::uiSliderValueTextJustification, texts().centred);
    setProperty(Ids::uiSliderValueFont, defaultFontText());
    setProperty(Ids::uiSliderValueTextColour, colourToText(lookColour(juce::Slider::textBoxTextColourId)));
    setProperty(Ids::uiSliderValueHighlightColour, colourToText(lookColour(juce::Slider::textBoxHighlightColourId)));
    setProperty(Ids::uiSliderValueBgColour, texts().clear);
    setProperty(Ids::uiSliderValueOutlineColour, texts().clear);
    setProperty(Ids::uiSliderLookAndFeelIsCustom, false);
}

void NuvraSlider::applyPanelLook(bool isFixed)
{
    auto* editor = owner.getOwnerPanel().getEditor(true);
    if (editor != nullptr && (bool) editor->getProperty(Ids::uiPanelLegacyMode))
        applyLegacyModeLook();

    const bool legacyPanelLook =
        editor != nullptr && isLegacyName(editor->getProperty(Ids::uiPanelLookAndFeel).toString());
    setPanelLookSize(legacyPanelLook);
    writePanelLookColours(isFixed, legacyPanelLook);
}

void NuvraSlider::applyLegacyModeLook()
{
    // The look property gives the control a look of that name; one of its own is needed only when the property held
    // the name already.
    setProperty(Ids::uiSliderLookAndFeel, texts().legacyLook);

    if (look.get() == nullptr)
    {
        legacyLook = std::make_unique<NuvraLabelLook<juce::LookAndFeel_V3>>();
        setLookAndFeel(legacyLook.get());
    }
}

void NuvraSlider::writePanelLookColours(bool isFixed, bool legacyPanelLook)
{
    // The fixed slider writes the track before the thumb and keeps its custom flag.
    const juce::Identifier colourOrder[4] = {Ids::uiSliderRotaryOutlineColour, Ids::uiSliderRotaryFillColour,
                                             isFixed ? Ids::uiSliderTrackColour : Ids::uiSliderThumbColour,
                                             isFixed ? Ids::uiSliderThumbColour : Ids::uiSliderTrackColour};

    if (legacyPanelLook)
    {
        for (const auto& property : colourOrder)
            setProperty(property, property == Ids::uiSliderThumbColour   ? texts().legacyRed
                                  : property == Ids::uiSliderTrackColour ? texts().legacyTrack
                                                                         : texts().legacyBlue);
    }
    else
    {
        // The track starts with the rotary fill colour.
        for (const auto& property : colourOrder)
            setProperty(property, colourToText(lookColour(property == Ids::uiSliderRotaryOutlineColour
                                                              ? juce::Slider::rotarySliderOutlineColourId
                                                          : property == Ids::uiSliderThumbColour
                                                              ? juce::Slider::thumbColourId
                                                              : juce::Slider::rotarySliderFillColourId)));
    }

    if (!isFixed)
        setProperty(Ids::uiSliderLookAndFeelIsCustom, false);
}

void NuvraSlider::setPanelLookSize(bool legacyPanelLook)
{
    const auto position = getPosition();
    setSize(legacyPanelLook ? 64 : 72, legacyPanelLook ? 64 : 96);
    setTopLeftPosition(position);
}

void NuvraSlider::writeTextBoxDefaults(bool highlightBeforeBackground)
{
    setProperty(Ids::uiSliderIncDecButtonColour, colourToText(lookColour(juce::Slider::backgroundColourId)));
    setProperty(Ids::uiSliderIncDecTextColour, colourToText(lookColour(juce::Label::textColourId)));
    setProperty(Ids::uiSliderTrackCornerSize, 5);
    setProperty(Ids::uiSliderThumbCornerSize, 3);
    setProperty(Ids::uiSliderThumbWidth, 0);
    setProperty(Ids::uiSliderThumbHeight, 0);
    setProperty(Ids::uiSliderThumbFlatOnLeft, false);
    setProperty(Ids::uiSliderThumbFlatOnRight, false);
    setProperty(Ids::uiSliderThumbFlatOnTop, false);
    setProperty(Ids::uiSliderThumbFlatOnBottom, false);
    setProperty(Ids::uiSliderValuePosition, 4);
    setProperty(Ids::uiSliderValueWidth, 64);
    setProperty(Ids::uiSliderValueHeight, 10);
    setProperty(Ids::uiSliderValueTextJustification, texts().centred);
    setProperty(Ids::uiSliderValueFont, defaultFontText());
    setProperty(Ids::uiSliderValueTextColour, colourToText(lookColour(juce::Slider::textBoxTextColourId)));

    if (highlightBeforeBackground)
        setProperty(Ids::uiSliderValueBgColour, texts().clear);

    setProperty(Ids::uiSliderValueHighlightColour, colourToText(lookColour(juce::Slider::textBoxHighlightColourId)));
    setProperty(Ids::uiSliderValueBgColour, texts().clear);
    setProperty(Ids::uiSliderValueOutlineColour, texts().clear);
    setProperty(Ids::uiSliderLookAndFeelIsCustom, false);
}

juce::Colour NuvraSlider::lookColour(int colourId)
{
    if (look.get() != nullptr || legacyLook != nullptr)
        return getLookAndFeel().findColour(colourId);

    return findDefaultColour(colourId);
}

bool NuvraSlider::hasLegacyLookName() const
{
    return isLegacyName(getProperty(Ids::uiSliderLookAndFeel).toString());
}

bool NuvraSlider::isInEditMode() const
{
    auto* editor = owner.getOwnerPanel().getEditor(true);
    return editor != nullptr && (bool) editor->getProperty(Ids::uiPanelEditMode);
}

// --- The value road ---

void NuvraSlider::setComponentValue(double newValue, bool sendChangeMessage)
{
    // The framework would keep a script's NaN as the value; it counts as 0, as in what goes to the modulator.
    if (std::isnan(newValue))
        newValue = 0.0;

    innerSlider->setValue(newValue, juce::dontSendNotification);

    // The argument, not the slider's rounded value: a script's 3.7 sends 3 while the slider shows 4.
    if (sendChangeMessage)
        owner.getProcessor().setValue({truncateTo<int>(newValue), changedByGUI}, false, false);
}

int NuvraSlider::getComponentMidiValue()
{
    return truncateTo<int>(innerSlider->getValue());
}

void NuvraSlider::sliderValueChanged(juce::Slider* slider)
{
    // Fixed and image sliders send in edit mode too.
    if (slider == innerSlider.get() && (!ownRange || imageLook != nullptr || !isInEditMode()))
    {
        // An image knob rests on the whole number it sends, whatever its interval lets it reach.
        const double value = innerSlider->getValue();
        setComponentValue(isImageKnob() ? (double) truncateTo<int>(value) : value, true);
    }
}

void NuvraSlider::mouseUp(const juce::MouseEvent& event)
{
    NuvraComponent::mouseUp(event);

    if ((bool) getProperty(Ids::uiSliderSpringMode))
        innerSlider->setValue(getProperty(Ids::uiSliderSpringValue), juce::sendNotificationSync);
}

void NuvraSlider::restoreState(const juce::ValueTree& savedState)
{
    NuvraComponent::restoreState(savedState);
    innerSlider->remakeOutOfDateParts();
}

void NuvraSlider::resized()
{
    if (isRestoring())
        return;

    {
        // The base lays the knob out right after; its reaction to the inner slider's move would do it twice.
        const juce::ScopedValueSetter<bool> inLayout(layingOut, true);
        innerSlider->setBounds(getUsableRect());
    }
    NuvraComponent::resized();
}

// --- Looks ---

void NuvraSlider::customLookAndFeelChanged(juce::LookAndFeel* newLookAndFeel)
{
    // The image sliders keep drawing their strip.
    if (!ownRange || imageLook != nullptr)
        return;

    if (newLookAndFeel != nullptr)
    {
        if (&innerSlider->getLookAndFeel() != newLookAndFeel)
            innerSlider->setLookAndFeel(newLookAndFeel);
        return;
    }

    innerSlider->setLookAndFeel(nullptr);
    juce::LookAndFeel* own = hasLegacyLookName() ? &getV2Look() : &getV4Look();
    if (&innerSlider->getLookAndFeel() != own)
        innerSlider->setLookAndFeel(own);
}

juce::LookAndFeel& NuvraSlider::getV2Look()
{
    if (v2Look == nullptr)
        v2Look = shareSliderLook<NuvraSliderLookAndFeel_V2>();

    return *v2Look;
}

juce::LookAndFeel& NuvraSlider::getV4Look()
{
    if (v4Look == nullptr)
        v4Look = shareSliderLook<NuvraSliderLookAndFeel_V4>();

    return *v4Look;
}

void NuvraSlider::refreshLook()
{
    applyLegacyLookRefresh(hasLegacyLookName());
}

void NuvraSlider::applyLegacyLookRefresh(bool legacyLookName)
{
    // The slider makes its buttons and value box anew through the look only when its look changes.
    if (!legacyLookName)
        return;

    innerSlider->setLookAndFeel(nullptr);
    innerSlider->setLookAndFeel(&getV2Look());
}

void NuvraSlider::writeSchemeColours()
{
    if (imageLook != nullptr)
    {
        setProperty(Ids::componentLabelColour, colourToText(lookColour(juce::Label::textColourId)));
        setProperty(Ids::uiSliderValueTextColour, colourToText(lookColour(juce::Slider::textBoxTextColourId)));
        setProperty(Ids::uiSliderValueHighlightColour,
                    colourToText(lookColour(juce::Slider::textBoxHighlightColourId)));
        setProperty(Ids::uiSliderValueBgColour, texts().clear);
        setProperty(Ids::uiSliderValueOutlineColour, texts().clear);
        return;
    }

    setProperty(Ids::componentLabelColour, colourToText(lookColour(juce::Label::textColourId)));
    setProperty(Ids::uiSliderRotaryOutlineColour, colourToText(lookColour(juce::Slider::rotarySliderOutlineColourId)));
    setProperty(Ids::uiSliderRotaryFillColour, colourToText(lookColour(juce::Slider::rotarySliderFillColourId)));
    setProperty(Ids::uiSliderThumbColour, colourToText(lookColour(juce::Slider::thumbColourId)));
    setProperty(Ids::uiSliderTrackColour, colourToText(lookColour(juce::Slider::rotarySliderFillColourId)));
    setProperty(Ids::uiSliderIncDecTextColour, colourToText(lookColour(juce::Slider::textBoxTextColourId)));
    setProperty(Ids::uiSliderIncDecButtonColour, colourToText(lookColour(juce::Slider::backgroundColourId)));
    setProperty(Ids::uiSliderValueTextColour, colourToText(lookColour(juce::Slider::textBoxTextColourId)));
    setProperty(Ids::uiSliderValueHighlightColour, colourToText(lookColour(juce::Slider::textBoxHighlightColourId)));
    setProperty(Ids::uiSliderValueBgColour, texts().clear);
    setProperty(Ids::uiSliderValueOutlineColour, texts().clear);
}

// --- Film strips ---

void NuvraSlider::reloadResources(const juce::Array<NuvraPanelResource*>& changedResources)
{
    if (imageLook == nullptr)
        return;

    for (auto* resource : changedResources)
        if (resource != nullptr && resource->getName() == getProperty(Ids::uiImageSliderResource).toString())
            reloadStripImage();
}

void NuvraSlider::reloadStripImage()
{
    auto* resource =
        owner.getOwnerPanel().getResourceManager().getResource(getProperty(Ids::uiImageSliderResource).toString());
    imageLook->setImage(resource != nullptr ? resource->asImage() : juce::Image(), getProperty(Ids::resourceImageWidth),
                        getProperty(Ids::resourceImageHeight));
    repaint();
    resized();
}

void NuvraSlider::rebuildValueBox()
{
    imageLook->vertical = (bool) getProperty(Ids::resourceImageOrientation);
    reloadStripImage();
    imageLook->setPlacement(getProperty(Ids::resourceImagePaintMode));

    // The slider makes its value box through its look only when the look changes.
    innerSlider->setLookAndFeel(nullptr);
    innerSlider->setLookAndFeel(imageLook.get());
}

bool NuvraSlider::stripPropertyChanged(const juce::Identifier& property)
{
    if (property == Ids::uiImageSliderResource)
        reloadStripImage();
    else if (property == Ids::resourceImageWidth || property == Ids::resourceImageHeight)
        imageLook->setImage(imageLook->image, getProperty(Ids::resourceImageWidth),
                            getProperty(Ids::resourceImageHeight));
    else if (property == Ids::resourceImagePaintMode)
        imageLook->setPlacement(getProperty(property));
    else if (property == Ids::resourceImageOrientation)
        imageLook->vertical = (bool) getProperty(property); // takes effect at the next cut
    else if (property == Ids::uiSliderValueFont || property == Ids::uiSliderValueTextJustification)
        rebuildValueBox();
    else
        // Written for the legacy looks, which an image slider does not use.
        return property == Ids::uiSliderIncDecButtonColour || property == Ids::uiSliderIncDecTextColour;

    return true;
}

// --- Properties ---

void NuvraSlider::updateRange()
{
    const double maximum = getProperty(Ids::uiSliderMax);
    const double minimum = getProperty(Ids::uiSliderMin);
    applyRange(minimum, maximum, getProperty(Ids::uiSliderInterval));
}

void NuvraSlider::applyRange(double minimum, double maximum, double interval)
{
    // An image knob takes interval 0 as the framework does, a continuous range; the others step over it whole.
    const double step = interval == 0.0 ? std::abs(maximum - minimum) + 1.0 : interval;
    if (!isImageKnob())
        interval = step;

    innerSlider->setRange(minimum, minimum >= maximum ? step * 0.66 + minimum : maximum, interval);

    owner.setProperty(Ids::modulatorMax, innerSlider->getMaximum());
    owner.setProperty(Ids::modulatorMin, innerSlider->getMinimum());
}

void NuvraSlider::updatePopup()
{
    applyPopup(getProperty(Ids::uiSliderPopupBubble));
}

void NuvraSlider::applyPopup(bool enabled)
{
    innerSlider->setPopupDisplayEnabled(enabled, enabled, owner.getOwnerPanel().getEditor(true), 2000);
}

void NuvraSlider::updateStyle()
{
    innerSlider->setSliderStyle(
        (juce::Slider::SliderStyle) NuvraComponentFactory::sliderStyleFromString(getProperty(Ids::uiSliderStyle)));
}

void NuvraSlider::updateDoubleClick()
{
    applyDoubleClick(getProperty(Ids::uiSliderDoubleClickEnabled), getProperty(Ids::uiSliderDoubleClickValue));
}

void NuvraSlider::applyDoubleClick(bool enabled, double value)
{
    innerSlider->setDoubleClickReturnValue(enabled, value, juce::ModifierKeys::altModifier);
}

NuvraKnobSettings NuvraSlider::readKnobSettings() const
{
    NuvraKnobSettings settings;
    settings.maximum = getProperty(Ids::uiSliderMax);
    settings.minimum = getProperty(Ids::uiSliderMin);
    settings.interval = getProperty(Ids::uiSliderInterval);
    settings.notifyOnRelease = getProperty(Ids::uiSliderSetNotificationOnlyOnRelease);
    settings.doubleClickEnabled = getProperty(Ids::uiSliderDoubleClickEnabled);
    settings.doubleClickValue = getProperty(Ids::uiSliderDoubleClickValue);
    settings.velocityMode = getProperty(Ids::uiSliderVelocityMode);
    settings.velocitySensitivity = getProperty(Ids::uiSliderVelocitySensitivity);
    settings.velocityThreshold = getProperty(Ids::uiSliderVelocityThreshold);
    settings.velocityOffset = getProperty(Ids::uiSliderVelocityOffset);
    settings.velocityKeyTrigger = getProperty(Ids::uiSliderVelocityModeKeyTrigger);
    settings.springValue = getProperty(Ids::uiSliderSpringValue);
    settings.popupBubble = getProperty(Ids::uiSliderPopupBubble);
    settings.style = NuvraComponentFactory::sliderStyleFromString(getProperty(Ids::uiSliderStyle));
    settings.legacyLookName = hasLegacyLookName();
    settings.textBoxPosition = componentTree.getProperty(Ids::uiSliderValuePosition, 0);
    settings.textBoxWidth = componentTree.getProperty(Ids::uiSliderValueWidth, 64);
    settings.textBoxHeight = componentTree.getProperty(Ids::uiSliderValueHeight, 12);

    for (size_t i = 0; i < std::size(sliderColours); ++i)
    {
        settings.colours[i] = getColourProperty(sliderColours[i].first);
        settings.colourProperties.set(*NuvraColourKeys::propertyName(sliderColours[i].second),
                                      (int) settings.colours[i].getARGB());
    }

    return settings;
}

void NuvraSlider::applyWrittenDefaults(const NuvraKnobSettings& settings)
{
    applyRange(settings.minimum, settings.maximum, settings.interval);
    innerSlider->setChangeNotificationOnlyOnRelease(settings.notifyOnRelease);
    applyDoubleClick(settings.doubleClickEnabled, settings.doubleClickValue);
    applyVelocity(settings.velocityMode, settings.velocitySensitivity, settings.velocityThreshold,
                  settings.velocityOffset, settings.velocityKeyTrigger);
    // Made with the value that the panel's program is about to give it, its value box shows it from the start.
    const auto valueAhead = owner.getOwnerPanel().getProgramValueAhead(owner);
    innerSlider->setValue(valueAhead ? (double) *valueAhead : settings.springValue, juce::dontSendNotification);
    applyPopup(settings.popupBubble);
    innerSlider->setSliderStyle((juce::Slider::SliderStyle) settings.style);

    // A new inner slider has no properties yet: it takes the colours in one copy, and hears of them once.
    if (auto& properties = innerSlider->getProperties(); properties.isEmpty())
    {
        // One by one: a copy of the set would leave room for as many again.
        for (const auto& colour : settings.colourProperties)
            properties.set(colour.name, colour.value);
        innerSlider->colourChanged();
    }
    else
    {
        for (size_t i = 0; i < std::size(sliderColours); ++i)
            NuvraColourKeys::setColour(*innerSlider, sliderColours[i].second, settings.colours[i]);
    }

    applyLegacyLookRefresh(settings.legacyLookName);
    applyTextBox(settings.textBoxPosition, settings.textBoxWidth, settings.textBoxHeight);
}

void NuvraSlider::updateVelocity()
{
    applyVelocity(getProperty(Ids::uiSliderVelocityMode), getProperty(Ids::uiSliderVelocitySensitivity),
                  getProperty(Ids::uiSliderVelocityThreshold), getProperty(Ids::uiSliderVelocityOffset),
                  getProperty(Ids::uiSliderVelocityModeKeyTrigger));
}

void NuvraSlider::applyVelocity(bool mode, double sensitivity, int threshold, double offset, bool keyTrigger)
{
    innerSlider->setVelocityBasedMode(mode);
    innerSlider->setVelocityModeParameters(sensitivity, threshold, offset, keyTrigger,
                                           juce::ModifierKeys::ctrlAltCommandModifiers);
}

void NuvraSlider::updateTextBox()
{
    applyTextBox(componentTree.getProperty(Ids::uiSliderValuePosition, 0),
                 componentTree.getProperty(Ids::uiSliderValueWidth, 64),
                 componentTree.getProperty(Ids::uiSliderValueHeight, 12));
}

void NuvraSlider::applyTextBox(int position, int width, int height)
{
    innerSlider->setTextBoxStyle((juce::Slider::TextEntryBoxPosition) juce::jlimit(0, 4, position), false, width,
                                 height);
}

void NuvraSlider::setSliderColour(int colourId, const juce::Identifier& property)
{
    NuvraColourKeys::setColour(*innerSlider, colourId, getColourProperty(property));
    setProperty(Ids::uiSliderLookAndFeelIsCustom, true);
}

bool NuvraSlider::sliderPropertyChanged(const juce::Identifier& property)
{
    if (imageLook != nullptr && stripPropertyChanged(property))
        return true;

    for (const auto& [name, colourId] : sliderColours)
        if (property == name)
            return setSliderColour(colourId, property), true;

    if (property == Ids::uiSliderMin || property == Ids::uiSliderMax || property == Ids::uiSliderInterval)
    {
        if (ownRange)
            updateRange();
    }
    else if (property == Ids::uiSliderSetNotificationOnlyOnRelease)
    {
        innerSlider->setChangeNotificationOnlyOnRelease(getProperty(property));
    }
    else if (property == Ids::uiSliderDoubleClickEnabled || property == Ids::uiSliderDoubleClickValue)
    {
        updateDoubleClick();
    }
    else if (property == Ids::uiSliderVelocitySensitivity || property == Ids::uiSliderVelocityThreshold ||
             property == Ids::uiSliderVelocityOffset || property == Ids::uiSliderVelocityMode ||
             property == Ids::uiSliderVelocityModeKeyTrigger)
    {
        updateVelocity();
    }
    else if (property == Ids::uiSliderSpringMode)
    {
        if ((bool) getProperty(property))
            innerSlider->setValue(getProperty(Ids::uiSliderSpringValue), juce::dontSendNotification);
    }
    else if (property == Ids::uiSliderSpringValue)
    {
        innerSlider->setValue(getProperty(property), juce::dontSendNotification);
    }
    else if (property == Ids::uiSliderLookAndFeel)
    {
        look.lookPropertyChanged(*this, property, Ids::uiSliderLookAndFeelIsCustom, [this] { writeSchemeColours(); });
    }
    else if (property == Ids::uiSliderPopupBubble)
    {
        updatePopup();
    }
    else if (property == Ids::uiSliderStyle)
    {
        updateStyle();
    }
    else if (property == Ids::uiSliderIncDecButtonColour || property == Ids::uiSliderIncDecTextColour ||
             property == Ids::uiSliderValueTextJustification || property == Ids::uiSliderValueFont)
    {
        refreshLook();
        setProperty(Ids::uiSliderLookAndFeelIsCustom, true);
    }
    else if (property == Ids::uiSliderValuePosition || property == Ids::uiSliderValueWidth ||
             property == Ids::uiSliderValueHeight)
    {
        updateTextBox();
    }
    else
    {
        // Read when used: the wheel step, the custom flag and the V2 look's track and thumb sizes.
        return property == Ids::uiSliderMouseWheelInterval || property == Ids::uiSliderLookAndFeelIsCustom ||
               property == Ids::uiSliderTrackCornerSize || property == Ids::uiSliderThumbCornerSize ||
               property == Ids::uiSliderThumbWidth || property == Ids::uiSliderThumbHeight ||
               property == Ids::uiSliderThumbFlatOnLeft || property == Ids::uiSliderThumbFlatOnRight ||
               property == Ids::uiSliderThumbFlatOnTop || property == Ids::uiSliderThumbFlatOnBottom;
    }

    return true;
}

void NuvraSlider::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree || (writingDefaults && property != Ids::uiSliderLookAndFeel))
        return;

    // The base lays the knob out after the properties that it handles.
    if (!sliderPropertyChanged(property))
        NuvraComponent::valueTreePropertyChanged(tree, property);
    else if (!isRestoring())
        resized();
}
