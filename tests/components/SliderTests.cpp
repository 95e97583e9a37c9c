/*
 * Exercises the knob and slider widgets from creation to the bytes that a real drag sends. Most
 * tests make a widget through the fixture, either from an XML component on a new modulator or by
 * adding it to the editor's canvas, then compare three things that must agree: the property tree,
 * the inner JUCE slider and the modulator. Slider changes may reach the modulator later, so tests
 * deliver pending messages before they read values or bytes. The later parts render pictures and
 * use real mouse input in a window, and skip the latter without a suitable display.
 */
#include "components/NuvraComponentFactory.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraFixedSlider.h"
#include "components/NuvraSlider.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/VirtualPorts.h"
#include "support/XInput.h"

#include <thread>

namespace
{
struct Slider : testing::Test, ModulatorRig
{
    // Adds a new modulator on controller 7 and builds its component from XML. The attributes are
    // pasted into the element as they stand, so they need single quotes, and a line break inside a
    // value is written as &#10;. Asking for a widget type that the component is not throws
    // std::bad_cast, which fails the test.
    template <typename Widget = NuvraSlider>
    Widget& create(const juce::String& attributes = {}, const char* type = "uiSlider")
    {
        auto& modulator = addModulator("cutoff", CC, 7);
        modulator.createComponent(
            juce::ValueTree::fromXml(juce::String("<component uiType='") + type + "' " + attributes + "/>"));
        return dynamic_cast<Widget&>(*modulator.getComponent());
    }

    NuvraFixedSlider& createFixed(const juce::String& attributes = {})
    {
        return create<NuvraFixedSlider>(attributes, "uiFixedSlider");
    }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }

    // Goes through the canvas, as a user adding a component does, where create() builds the
    // component straight on a modulator. The type must give a NuvraSlider or a class derived from
    // it, since the result of the cast is used without a check.
    NuvraSlider& onCanvas(const juce::Identifier& type = Ids::uiSlider)
    {
        return *dynamic_cast<NuvraSlider*>(editor().getCanvas()->addComponentOfType(type, {10, 10}));
    }

    // Pending messages are delivered first, so that a change still waiting on the message queue
    // has reached the modulator before the bytes are read.
    juce::String delivered()
    {
        deliverMessages();
        return sent();
    }

    /** A mouse event on the component, for the handlers that only look at where it happened. */
    static juce::MouseEvent eventOn(juce::Component& component, int clicks = 1)
    {
        // The press and the event share one time and one place, and the last argument says that
        // the mouse was not dragged, so this stands for a click without movement. Only the number
        // of clicks varies.
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> centre = component.getLocalBounds().getCentre().toFloat();
        return {juce::Desktop::getInstance().getMainMouseSource(),
                centre,
                {},
                1.0f,
                0.0f,
                0.0f,
                0.0f,
                0.0f,
                &component,
                &component,
                now,
                centre,
                now,
                clicks,
                false};
    }

    // Colour properties are stored as text, with or without a leading 0x, so they are turned into
    // colours before they are compared with what a look or a slider holds.
    static juce::Colour colourOf(NuvraComponent& widget, const juce::Identifier& property)
    {
        return colourFromText(widget.getProperty(property));
    }
};

/** Counts the changes of a component's children: each new value box is one. */
struct ChildChanges : juce::ComponentListener
{
    void componentChildrenChanged(juce::Component&) override { ++count; }
    int count = 0;
};
} // namespace

TEST_F(Slider, ANewKnobTakesItsSizeRangeTextBoxAndColoursFromThePanelLook)
{
    // Set before the knob is made, because a new knob takes its size and first colours from the
    // panel's look at that time.
    editor().setProperty(Ids::uiPanelLookAndFeel, "V4");
    auto& knob = create();
    auto& inner = knob.getOwnedSlider();

    EXPECT_EQ(knob.getWidth(), 72);
    EXPECT_EQ(knob.getHeight(), 96);
    EXPECT_EQ(inner.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(inner.getMinimum(), 0.0);
    EXPECT_EQ(inner.getMaximum(), 127.0);
    EXPECT_EQ(inner.getInterval(), 1.0);
    EXPECT_EQ(knob.getComponentValue(), 0.0);
    EXPECT_EQ(inner.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ(inner.getTextBoxWidth(), 64);
    EXPECT_EQ(inner.getTextBoxHeight(), 10) << "the property replaces the first 12";
    EXPECT_EQ(knob.getOwner().getMaxModulatorValue(), 127);
    EXPECT_FALSE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom));

    const auto& look = editor().getLookAndFeel();
    EXPECT_EQ(colourOf(knob, Ids::uiSliderRotaryFillColour), look.findColour(juce::Slider::rotarySliderFillColourId));
    EXPECT_EQ(colourOf(knob, Ids::uiSliderTrackColour), look.findColour(juce::Slider::rotarySliderFillColourId))
        << "the track starts with the rotary fill";
    EXPECT_EQ(colourOf(knob, Ids::uiSliderThumbColour), look.findColour(juce::Slider::thumbColourId));
    EXPECT_EQ(knob.getProperty(Ids::uiSliderValueBgColour), juce::var("0x00ffffff"));
    EXPECT_EQ(inner.findColour(juce::Slider::thumbColourId), look.findColour(juce::Slider::thumbColourId));
    EXPECT_FALSE(knob.getProperty(Ids::uiSliderValueFont).toString().isEmpty());
}

// Makes seven knobs in panels that differ from one to the next and checks that none keeps a name,
// a colour or a size from the one before. It also checks that a reader on another thread sees the
// same values as the tree.
TEST_F(Slider, KnobsMadeInTurnInPanelsOfEachSchemeHaveOneOrderOfPropertiesAndTheirOwnNameAndColours)
{
    // Later knobs start from a copy of what an earlier one wrote: what differs between them must be put back.
    struct Case
    {
        const char* look;
        bool legacyMode;
        const char* name;
    };
    // Two switches vary apart from each other. Legacy mode decides the name of the slider's own
    // look, and the panel look decides the size and the thumb colour. "fourth" is 64 wide with the
    // look "Default", while "sixth" is 72 wide with the look "V3".
    const Case cases[] = {{"V3", true, "first"},        {"V4 Light", false, "second"}, {"V4 Dark", false, "third"},
                          {"V2", false, "fourth"},      {"V4 Light", false, "fifth"},  {"V4", true, "sixth"},
                          {"V4 Dark", false, "seventh"}};

    // Scripts on another thread read the mirror, which must hold the whole tree as it is now.
    const auto expectMirrorHoldsTree = [](NuvraSlider& knob)
    {
        const auto& tree = knob.getObjectTree();
        std::vector<juce::var> seen;
        // The thread only collects values; the comparisons wait until it has been joined. The main
        // thread is blocked in join() meanwhile, so nothing changes the tree while both look at
        // it.
        std::thread reader(
            [&]
            {
                for (int i = 0; i < tree.getNumProperties(); ++i)
                    seen.push_back(knob.getPropertyForScript(tree.getPropertyName(i)));
            });
        reader.join();
        ASSERT_EQ((int) seen.size(), tree.getNumProperties());
        // Compares the type as well as the value: a mirror that held the text "1" for the number 1
        // would fail, though the two print alike.
        for (int i = 0; i < tree.getNumProperties(); ++i)
            EXPECT_TRUE(seen[(size_t) i].equalsWithSameType(tree[tree.getPropertyName(i)]))
                << tree.getPropertyName(i).toString();
    };

    juce::StringArray firstOrder;
    std::vector<NuvraSlider*> knobs;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.look) + " " + c.name);
        editor().setProperty(Ids::uiPanelLookAndFeel, c.look);
        editor().setProperty(Ids::uiPanelLegacyMode, c.legacyMode);
        auto& modulator = addModulator(c.name, CC, 9);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiSlider'/>"));
        auto& knob = dynamic_cast<NuvraSlider&>(*modulator.getComponent());
        const auto& tree = knob.getObjectTree();
        knobs.push_back(&knob);

        juce::StringArray order;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            order.add(tree.getPropertyName(i).toString());

        // The first knob sets the order that the others must repeat. It is made under a legacy
        // panel, so the order has to hold across both kinds of look.
        if (firstOrder.isEmpty())
            firstOrder = order;
        EXPECT_EQ(order, firstOrder);
        EXPECT_EQ(knob.getProperty(Ids::componentVisibleName).toString(), c.name);
        EXPECT_EQ(knob.getVisibleName(), c.name);

        EXPECT_EQ(knob.getProperty(Ids::uiSliderLookAndFeel).toString(), c.legacyMode ? "V3" : "Default");
        EXPECT_EQ(dynamic_cast<NuvraSliderLookAndFeel_V2*>(&knob.getOwnedSlider().getLookAndFeel()) != nullptr,
                  c.legacyMode)
            << "the inner slider draws with the legacy look that its look name asks for";
        // All the names start with "V", so the V4 ones must be ruled out: "V2" and "V3" count as
        // legacy here, "V4" and "V4 Dark" do not.
        const bool legacyLook = juce::String(c.look).startsWith("V") && !juce::String(c.look).startsWith("V4");
        EXPECT_EQ(knob.getWidth(), legacyLook ? 64 : 72);
        // Compares two truths: under a legacy look the thumb must be this red, and under the
        // others it must not be, which would show a colour carried over from an earlier knob.
        EXPECT_EQ(knob.getProperty(Ids::uiSliderThumbColour).toString() == "0xffff0000", legacyLook);

        const auto& look = editor().getLookAndFeel();
        // The colour table holds just for knobs that follow a V4 look outside legacy mode, which
        // are the second, third, fifth and seventh. The skipped knobs still get their mirror
        // checked in the loop further down.
        if (c.legacyMode || legacyLook)
            continue;

        // Which colour of the look each property starts from. Two sources serve twice: the track
        // takes the rotary fill, and the component's label takes the text colour of the value box.
        const std::pair<const juce::Identifier&, int> colours[] = {
            {Ids::uiSliderRotaryOutlineColour, juce::Slider::rotarySliderOutlineColourId},
            {Ids::uiSliderRotaryFillColour, juce::Slider::rotarySliderFillColourId},
            {Ids::uiSliderTrackColour, juce::Slider::rotarySliderFillColourId},
            {Ids::uiSliderThumbColour, juce::Slider::thumbColourId},
            {Ids::uiSliderIncDecButtonColour, juce::Slider::backgroundColourId},
            {Ids::uiSliderIncDecTextColour, juce::Label::textColourId},
            {Ids::uiSliderValueTextColour, juce::Slider::textBoxTextColourId},
            {Ids::uiSliderValueHighlightColour, juce::Slider::textBoxHighlightColourId},
            {Ids::componentLabelColour, juce::Slider::textBoxTextColourId},
        };
        for (const auto& [property, colourId] : colours)
            EXPECT_EQ(knob.getProperty(property).toString(), colourToText(look.findColour(colourId)))
                << property.toString();
        EXPECT_EQ(knob.getOwnedSlider().findColour(juce::Slider::thumbColourId),
                  look.findColour(juce::Slider::thumbColourId));

        expectMirrorHoldsTree(knob);
    }

    // The knobs made since in other schemes started from other trees: each mirror still holds its own knob's.
    for (auto* knob : knobs)
    {
        // Runs after all seven knobs exist, so a mirror shared between knobs and overwritten by a
        // later one would show up on the earlier one.
        SCOPED_TRACE(knob->getVisibleName());
        expectMirrorHoldsTree(*knob);
    }

    // The two schemes give different colours, so a copy that kept the first knob's would have shown.
    editor().setProperty(Ids::uiPanelLegacyMode, false);
    editor().setProperty(Ids::uiPanelLookAndFeel, "V4 Light");
    // Guards the test itself. If the light and dark looks had the same text colour, the colour
    // checks above could pass with a stale copy.
    const auto light = editor().getLookAndFeel().findColour(juce::Slider::textBoxTextColourId);
    editor().setProperty(Ids::uiPanelLookAndFeel, "V4 Dark");
    EXPECT_NE(light, editor().getLookAndFeel().findColour(juce::Slider::textBoxTextColourId));
}

// Makes three knobs in a row under each of six looks and holds each against the look, against its
// own inner slider and against the first knob of its group. Only the visible name may differ
// within a group.
TEST_F(Slider, KnobsMadeOneAfterAnotherUnderEachLookAreTheFirstOnesCopyWithTheirOwnNameAndTheLooksColours)
{
    // A knob made under the same look as the one before may take that knob's finished tree: a stale look colour,
    // a lost name or an inner slider not given the tree's colours must show on the second and third knob.
    const char* const looks[] = {"V4 Light", "V4 Dark", "V4 Light", "V2", "V4 Midnight", "V4 Midnight"};
    // Pairs each property with the colour of the inner slider that it feeds. The track goes to the
    // slider's track colour here, although its first value comes from the look's rotary fill.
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

    int number = 0;
    for (const auto* lookName : looks)
    {
        editor().setProperty(Ids::uiPanelLookAndFeel, lookName);
        const auto& look = editor().getLookAndFeel();
        const bool legacyLook = juce::String(lookName) == "V2";
        // Starts empty for each look, so knobs are compared within their group of three and not
        // across looks, whose colours differ.
        juce::ValueTree first;

        for (int i = 0; i < 3; ++i)
        {
            // The count runs on across the looks, from knob1 to knob18, so a name left over from
            // any earlier knob would be seen.
            const auto name = "knob" + juce::String(++number);
            SCOPED_TRACE(juce::String(lookName) + " " + name);
            auto& modulator = addModulator(name, CC, 9);
            modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiSlider'/>"));
            auto& knob = dynamic_cast<NuvraSlider&>(*modulator.getComponent());
            const auto& tree = knob.getObjectTree();

            EXPECT_EQ(knob.getProperty(Ids::componentVisibleName).toString(), name);
            EXPECT_EQ(knob.getWidth(), legacyLook ? 64 : 72);
            // The knob's own tooltip colours, from the look it was made under.
            for (const auto& [tooltipId, lookId] :
                 {std::pair<int, int>{juce::TooltipWindow::textColourId, juce::Label::textColourId},
                  std::pair<int, int>{juce::TooltipWindow::backgroundColourId, juce::TooltipWindow::backgroundColourId},
                  std::pair<int, int>{juce::TooltipWindow::outlineColourId, juce::TooltipWindow::outlineColourId}})
            {
                // The colour must be set on the knob itself. findColour alone would also succeed
                // with a value that comes from the look, and would then hide a missing one.
                EXPECT_TRUE(knob.isColourSpecified(tooltipId)) << tooltipId;
                EXPECT_EQ(knob.findColour(tooltipId), look.findColour(lookId)) << tooltipId;
            }
            EXPECT_EQ(knob.getHeight(), legacyLook ? 64 : 96);
            EXPECT_EQ(knob.getProperty(Ids::uiSliderValueTextColour).toString(),
                      colourToText(look.findColour(juce::Slider::textBoxTextColourId)));
            EXPECT_EQ(knob.getProperty(Ids::componentLabelColour).toString(),
                      colourToText(look.findColour(juce::Slider::textBoxTextColourId)));
            // Under V2 the thumb has a fixed red and not the look's colour, so this check does not
            // apply there.
            if (!legacyLook)
            {
                EXPECT_EQ(knob.getProperty(Ids::uiSliderThumbColour).toString(),
                          colourToText(look.findColour(juce::Slider::thumbColourId)));
            }

            // Closes the circle from look to tree to slider: the tree's text, turned back into a
            // colour, must be what the inner slider really has.
            for (const auto& [property, colourId] : sliderColours)
                EXPECT_EQ(knob.getOwnedSlider().findColour(colourId), colourFromText(tree[property]))
                    << property.toString();

            // The rest of what the inner slider takes from the tree.
            const auto& inner = knob.getOwnedSlider();
            EXPECT_EQ(inner.getMinimum(), (double) tree[Ids::uiSliderMin]);
            EXPECT_EQ(inner.getMaximum(), (double) tree[Ids::uiSliderMax]);
            EXPECT_EQ(inner.getInterval(), (double) tree[Ids::uiSliderInterval]);
            EXPECT_EQ(inner.getSliderStyle(),
                      NuvraComponentFactory::sliderStyleFromString(tree[Ids::uiSliderStyle].toString()));
            EXPECT_EQ(inner.getTextBoxPosition(), (int) tree[Ids::uiSliderValuePosition]);
            EXPECT_EQ(inner.getTextBoxWidth(), (int) tree[Ids::uiSliderValueWidth]);
            EXPECT_EQ(inner.getTextBoxHeight(), (int) tree[Ids::uiSliderValueHeight]);
            EXPECT_EQ(inner.getVelocityBasedMode(), (bool) tree[Ids::uiSliderVelocityMode]);
            EXPECT_EQ(inner.getVelocitySensitivity(), (double) tree[Ids::uiSliderVelocitySensitivity]);
            EXPECT_EQ(inner.getVelocityThreshold(), (int) tree[Ids::uiSliderVelocityThreshold]);
            EXPECT_EQ(inner.getVelocityOffset(), (double) tree[Ids::uiSliderVelocityOffset]);
            EXPECT_EQ(inner.isDoubleClickReturnEnabled(), (bool) tree[Ids::uiSliderDoubleClickEnabled]);
            EXPECT_EQ(inner.getDoubleClickReturnValue(), (double) tree[Ids::uiSliderDoubleClickValue]);
            // A new knob rests at its spring value, whether or not spring mode is on.
            EXPECT_EQ(inner.getValue(), (double) tree[Ids::uiSliderSpringValue]);

            if (!first.isValid())
            {
                // A ValueTree is a handle to shared data, so a real copy is needed to keep the
                // first knob's state as it was at this point.
                first = tree.createCopy();
                continue;
            }

            ASSERT_EQ(tree.getNumProperties(), first.getNumProperties());
            // Walks both trees by position, which checks the order along with the values. The name
            // is the one property whose value is left out, though its place is still checked.
            for (int p = 0; p < tree.getNumProperties(); ++p)
            {
                const auto property = tree.getPropertyName(p);
                EXPECT_EQ(property, first.getPropertyName(p));
                if (property != Ids::componentVisibleName)
                {
                    EXPECT_TRUE(tree[property].equalsWithSameType(first[property])) << property.toString();
                }
            }
        }
    }
}

// Under the older panel looks a new knob is 64 x 64 with fixed colours, and these do not count as
// custom. The three names must give the same result.
TEST_F(Slider, ALegacyPanelLookGivesTheSmallBlueKnob)
{
    for (const juce::String look : {"V2", "V3", "V1"})
    {
        SCOPED_TRACE(look);
        editor().setProperty(Ids::uiPanelLookAndFeel, look);
        auto& knob = create();

        EXPECT_EQ(knob.getBounds().getWidth(), 64);
        EXPECT_EQ(knob.getBounds().getHeight(), 64);
        EXPECT_EQ(knob.getProperty(Ids::uiSliderRotaryOutlineColour), juce::var("0xff0000ff"));
        EXPECT_EQ(knob.getProperty(Ids::uiSliderRotaryFillColour), juce::var("0xff0000ff"));
        EXPECT_EQ(knob.getProperty(Ids::uiSliderThumbColour), juce::var("0xffff0000"));
        EXPECT_EQ(knob.getProperty(Ids::uiSliderTrackColour), juce::var("0xff0f0f0f"));
        EXPECT_FALSE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom));
    }
}

TEST_F(Slider, TheRangeGuardsKeepAUsableRangeAndTellTheModulator)
{
    struct Case
    {
        double min, max, interval;
        double expectedMax, expectedInterval;
    };
    // Where the maximum is not above the minimum, it becomes the minimum plus 0.66 of the
    // interval, with 1 standing in for a missing interval: 10 + 0.66 = 10.66, and 10 + 2 x 0.66 =
    // 11.32. A good range without an interval gets one that is 1 more than its length, so 0 to 127
    // gets 128.
    const Case cases[] = {
        {10, 10, 0, 10.66, 1}, // an empty range with no interval
        {10, 5, 2, 11.32, 2},  // the wrong way round
        {0, 127, 0, 127, 128}, // no interval: only the two ends
        {-64, 63, 1, 63, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.min) + " " + juce::String(c.max) + " " + juce::String(c.interval));
        auto& knob = create("uiSliderMin='" + juce::String(c.min) + "' uiSliderMax='" + juce::String(c.max) +
                            "' uiSliderInterval='" + juce::String(c.interval) + "'");
        auto& inner = knob.getOwnedSlider();

        EXPECT_DOUBLE_EQ(inner.getMinimum(), c.min);
        EXPECT_DOUBLE_EQ(inner.getMaximum(), c.expectedMax);
        EXPECT_DOUBLE_EQ(inner.getInterval(), c.expectedInterval);
        // The modulator must be told the corrected maximum. In the first case the knob was given
        // 10, but both the slider and the modulator hold 10.66.
        EXPECT_DOUBLE_EQ((double) knob.getOwner().getProperty(Ids::modulatorMax), c.expectedMax);
        EXPECT_DOUBLE_EQ((double) knob.getOwner().getProperty(Ids::modulatorMin), c.min);
    }

    auto& ends = create("uiSliderInterval='0'");
    // With an interval of 128 the slider snaps to the nearest multiple: 70 is past the halfway
    // point of 64, so it goes to 128 and is then held to the maximum, 127.
    ends.getOwnedSlider().setValue(70, juce::sendNotificationSync);
    EXPECT_EQ(ends.getComponentValue(), 127.0) << "with interval 128 it rests only at the ends";
}

TEST_F(Slider, TheModulatorGetsTheWholeNumberTowardZero)
{
    // A step of one half lets the slider rest at 2.5, so that the loss of the fraction can be seen
    // on the way to the modulator.
    auto& knob = create("uiSliderInterval='0.5'");
    auto& inner = knob.getOwnedSlider();

    inner.setValue(2.5, juce::sendNotificationSync);
    EXPECT_EQ(knob.getOwner().getModulatorValue(), 2);
    EXPECT_EQ(knob.getOwner().getProcessor().getValueAndSource().source, changedByGUI);
    EXPECT_EQ(knob.getComponentMidiValue(), 2);
    EXPECT_EQ(delivered(), "b0 07 02");

    auto& whole = create();
    // The two roundings differ on purpose in this check. The slider snaps 3.7 to the nearest step,
    // 4, while the modulator gets the argument cut down to 3.
    whole.setComponentValue(3.7, true);
    EXPECT_EQ(whole.getComponentValue(), 4.0) << "the slider rounds to its interval";
    EXPECT_EQ(whole.getOwner().getModulatorValue(), 3) << "the argument is truncated, not the rounded value";

    EXPECT_EQ(whole.getComponentText(), "4");
    whole.setComponentValue(64, false);
    EXPECT_EQ(whole.getComponentText(), "64");
    // With steps of 0.5 the value 0.25 lies halfway and goes up to 0.5. After the interval becomes
    // 0.25 the same value is a step of its own and stays, and the text shows both decimals.
    inner.setValue(0.25, juce::dontSendNotification);
    EXPECT_EQ(knob.getComponentText(), "0.5") << "rounded to the half step";
    knob.setProperty(Ids::uiSliderInterval, 0.25);
    inner.setValue(0.25, juce::dontSendNotification);
    EXPECT_EQ(knob.getComponentText(), "0.25");
}

// A value that comes from MIDI input or from the host must move the knob without being sent out
// again, which would otherwise set up a loop with the device.
TEST_F(Slider, TheModulatorMovesTheKnobWithoutAnEcho)
{
    auto& knob = create();
    processBlock();

    // The data byte 50 is hexadecimal, so the knob goes to 80.
    receive(knob.getOwner(), {"b0 07 50"});
    deliverMessages();
    EXPECT_EQ(knob.getComponentValue(), 80.0);
    EXPECT_EQ(sent(), "") << "nothing goes back out";

    // The host speaks in the range 0 to 1, and 1 stands for the top of the knob's range, 127.
    knob.getOwner().getProcessor().setValueFromHost(1.0f);
    deliverMessages();
    EXPECT_EQ(knob.getComponentValue(), 127.0);
}

// While the panel is being edited, moving a plain knob changes just the slider. A fixed slider
// differs and still reports its index to the modulator.
TEST_F(Slider, InEditModeAChangeStaysInTheSliderButAFixedSliderStillSends)
{
    auto& knob = create();
    auto& fixed = createFixed("uiFixedSliderContent='a=10&#10;b=20&#10;c=30'");
    editor().setProperty(Ids::uiPanelEditMode, true);

    // Read after edit mode is on, so the comparison shows the effect of the slider's move and not
    // that of the switch.
    const int before = knob.getOwner().getModulatorValue();
    knob.getOwnedSlider().setValue(90, juce::sendNotificationSync);
    EXPECT_EQ(knob.getComponentValue(), 90.0);
    EXPECT_EQ(knob.getOwner().getModulatorValue(), before);

    fixed.getOwnedSlider().setValue(2, juce::sendNotificationSync);
    EXPECT_EQ(fixed.getOwner().getModulatorValue(), 2);
}

// The wheel's direction counts, not its size: one notice of 0.01 up and one of -3 down each move
// the knob by one wheel interval. The move is seen in the slider at once and in the modulator
// after the pending messages have run.
TEST_F(Slider, TheWheelStepsByItsOwnIntervalAndNotifiesLater)
{
    auto& knob = create();
    auto& inner = knob.getOwnedSlider();
    // Puts the slider and the modulator on the same value and empties the queue, so the 64 seen
    // after the first wheel move is known to be the old value.
    knob.setComponentValue(64, true);
    deliverMessages();

    juce::MouseWheelDetails up{};
    up.deltaY = 0.01f;
    juce::MouseWheelDetails down = up;
    down.deltaY = -3.0f;

    inner.mouseWheelMove(eventOn(inner), up);
    EXPECT_EQ(inner.getValue(), 65.0);
    EXPECT_EQ(knob.getOwner().getModulatorValue(), 64) << "reported asynchronously";
    deliverMessages();
    EXPECT_EQ(knob.getOwner().getModulatorValue(), 65);

    inner.mouseWheelMove(eventOn(inner), down);
    deliverMessages();
    EXPECT_EQ(knob.getOwner().getModulatorValue(), 64) << "one step whatever the wheel's speed";

    // 64 + 0.3 = 64.3 is not on a step of the slider, whose interval is 1, so it snaps back to 64
    // and the wheel seems to do nothing.
    knob.setProperty(Ids::uiSliderMouseWheelInterval, 0.3);
    inner.mouseWheelMove(eventOn(inner), up);
    deliverMessages();
    EXPECT_EQ(inner.getValue(), 64.0) << "rounds back to the interval";

    // An interval of 5 would carry an enabled slider to 69, so the unchanged 64 really shows that
    // the wheel was ignored.
    knob.setProperty(Ids::uiSliderMouseWheelInterval, 5);
    inner.setEnabled(false);
    inner.mouseWheelMove(eventOn(inner), up);
    deliverMessages();
    EXPECT_EQ(inner.getValue(), 64.0) << "a disabled slider ignores the wheel";
}

TEST_F(Slider, SpringAndDoubleClickReturnTheirValuesAndReportThem)
{
    // The script adds to `order` on each release, and `spring` is a global that this test does not
    // set, so tostring gives "nil". One release leaves "up:nil"; a second call would leave the
    // text twice.
    addLuaMethod(panel, "released", "function released(c, e) order = (order or '') .. 'up:' .. tostring(spring) end");
    auto& knob = create("componentLuaMouseUp='released'");
    auto& inner = knob.getOwnedSlider();

    knob.setComponentValue(20, true);
    // Spring mode is still off, but setting the spring value moves the knob to it all the same.
    knob.setProperty(Ids::uiSliderSpringValue, 64);
    EXPECT_EQ(inner.getValue(), 64.0);
    // Moves the knob away without telling the modulator, so the jump that comes with spring mode
    // can be seen. The modulator still has 20 from the first call.
    knob.setComponentValue(20, false);
    knob.setProperty(Ids::uiSliderSpringMode, true);
    EXPECT_EQ(inner.getValue(), 64.0) << "moved at once";
    EXPECT_EQ(knob.getOwner().getModulatorValue(), 20) << "without reporting it";

    // The knob stands at 100 without a report, so the 64 in the modulator can come only from the
    // spring on release.
    inner.setValue(100, juce::dontSendNotification);
    knob.mouseUp(eventOn(knob));
    EXPECT_EQ(evalLua(panel, "order"), "up:nil") << "the mouse method runs first";
    EXPECT_EQ(knob.getOwner().getModulatorValue(), 64);

    // The slider starts at 0, so the double click makes a real change to 64, and that change is
    // reported to the modulator.
    auto& twice = create("uiSliderDoubleClickValue='64'");
    twice.getOwnedSlider().mouseDoubleClick(eventOn(twice.getOwnedSlider(), 2));
    EXPECT_EQ(twice.getOwner().getModulatorValue(), 64);
    EXPECT_EQ(twice.getOwnedSlider().getDoubleClickReturnValue(), 64.0);

    twice.setProperty(Ids::uiSliderDoubleClickEnabled, false);
    EXPECT_FALSE(twice.getOwnedSlider().isDoubleClickReturnEnabled());
}

TEST_F(Slider, PropertiesReachTheInnerSlider)
{
    auto& knob = create();
    auto& inner = knob.getOwnedSlider();

    // An unknown style name falls back to RotaryVerticalDrag. It stands last, after "Rotary", so
    // the fallback has to change the style to pass.
    const std::pair<const char*, juce::Slider::SliderStyle> styles[] = {
        {"LinearHorizontal", juce::Slider::LinearHorizontal}, {"LinearBar", juce::Slider::LinearBar},
        {"IncDecButtons", juce::Slider::IncDecButtons},       {"Rotary", juce::Slider::Rotary},
        {"nonsense", juce::Slider::RotaryVerticalDrag},
    };
    for (const auto& [name, style] : styles)
    {
        knob.setProperty(Ids::uiSliderStyle, name);
        EXPECT_EQ(inner.getSliderStyle(), style) << name;
    }

    knob.setProperty(Ids::uiSliderValuePosition, 1);
    knob.setProperty(Ids::uiSliderValueWidth, 40);
    EXPECT_EQ(inner.getTextBoxPosition(), juce::Slider::TextBoxLeft);
    EXPECT_EQ(inner.getTextBoxWidth(), 40);

    knob.setProperty(Ids::uiSliderVelocityMode, true);
    EXPECT_TRUE(inner.getVelocityBasedMode());
    knob.setProperty(Ids::uiSliderVelocitySensitivity, 2.5);
    EXPECT_EQ(inner.getVelocitySensitivity(), 2.5);

    // The style, value box and velocity changes above leave the colours marked as not custom.
    // Setting one colour turns the mark on, and from then on a new look name leaves the colours
    // alone.
    EXPECT_FALSE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom));
    knob.setProperty(Ids::uiSliderThumbColour, "ff123456");
    EXPECT_EQ(inner.findColour(juce::Slider::thumbColourId), juce::Colour(0xff123456));
    EXPECT_TRUE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom));

    // This text has the 0x prefix and the thumb colour above has none; both forms must be read.
    knob.setProperty(Ids::uiSliderValueBgColour, "0xff00ff00");
    EXPECT_EQ(inner.findColour(juce::Slider::textBoxBackgroundColourId), juce::Colour(0xff00ff00));
}

// Naming a look for one slider copies that look's colours into its properties, as long as the user
// has not set a colour. Once a colour has been changed by hand, choosing another look must not
// overwrite it.
TEST_F(Slider, AOwnLookIsChosenByNameAndItsColoursCopiedUnlessCustom)
{
    // The panel is light, so the dark colours expected below cannot have come from the panel's
    // look.
    editor().setProperty(Ids::uiPanelLookAndFeel, "V4 Light");
    auto& knob = onCanvas();

    knob.setProperty(Ids::uiSliderLookAndFeel, "V4 Dark");
    const auto dark = juce::LookAndFeel_V4(juce::LookAndFeel_V4::getDarkColourScheme());
    EXPECT_EQ(colourOf(knob, Ids::uiSliderRotaryFillColour), dark.findColour(juce::Slider::rotarySliderFillColourId));
    EXPECT_EQ(colourOf(knob, Ids::uiSliderValueTextColour), dark.findColour(juce::Slider::textBoxTextColourId));
    // When a slider's own look is chosen, the component's label takes the Label text colour. When
    // the colours come from the panel's look, it takes that of the value box.
    EXPECT_EQ(colourOf(knob, Ids::componentLabelColour), dark.findColour(juce::Label::textColourId));
    // The outline of the value box is not taken from the look: it stays fully transparent.
    EXPECT_EQ(knob.getProperty(Ids::uiSliderValueOutlineColour), juce::var("0x00ffffff"));
    EXPECT_FALSE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom));

    knob.setProperty(Ids::uiSliderThumbColour, "ff123456");
    knob.setProperty(Ids::uiSliderLookAndFeel, "V4 Grey");
    EXPECT_EQ(knob.getProperty(Ids::uiSliderThumbColour), juce::var("ff123456")) << "custom colours stay";
}

// Sliders that name the same look use one object between them. Each holds a share in it, so the
// look is deleted when the last slider lets go, by changing its look name or by being deleted.
TEST_F(Slider, ControlsOfOneLookNameShareOneLookThatLivesWhileAnyOfThemHoldsIt)
{
    auto& first = onCanvas();
    auto& second = onCanvas();
    auto& other = onCanvas();
    first.setProperty(Ids::uiSliderLookAndFeel, "V4 Dark");
    second.setProperty(Ids::uiSliderLookAndFeel, "V4 Dark");
    other.setProperty(Ids::uiSliderLookAndFeel, "V4 Grey");

    // A weak reference does not keep the look alive and turns null when the look is deleted, which
    // is how the test sees the end of its life.
    const juce::WeakReference<juce::LookAndFeel> dark = &second.getLookAndFeel();
    EXPECT_EQ(&first.getLookAndFeel(), dark.get());
    EXPECT_NE(&other.getLookAndFeel(), dark.get());

    first.setProperty(Ids::uiSliderLookAndFeel, "Default");
    ASSERT_NE(dark.get(), nullptr) << "the other control still draws with it";
    EXPECT_EQ(&second.getLookAndFeel(), dark.get());
    EXPECT_EQ(second.getLookAndFeel().findColour(juce::Slider::rotarySliderFillColourId),
              juce::LookAndFeel_V4(juce::LookAndFeel_V4::getDarkColourScheme())
                  .findColour(juce::Slider::rotarySliderFillColourId));

    // Joining again while the second slider still holds the look must find the same object and not
    // make another.
    first.setProperty(Ids::uiSliderLookAndFeel, "V4 Dark");
    EXPECT_EQ(&first.getLookAndFeel(), dark.get());

    first.setProperty(Ids::uiSliderLookAndFeel, "Default");
    second.setProperty(Ids::uiSliderLookAndFeel, "Default");
    EXPECT_EQ(dark.get(), nullptr) << "it goes with the last control";
}

TEST_F(Slider, ControlsThatShareALookMayBeDeletedInAnyOrderAndTheLookGoesWithTheLast)
{
    NuvraSlider* knobs[] = {&onCanvas(), &onCanvas(), &onCanvas()};
    for (auto* knob : knobs)
        knob->setProperty(Ids::uiSliderLookAndFeel, "V4 Dark");
    const juce::WeakReference<juce::LookAndFeel> dark = &knobs[0]->getLookAndFeel();

    // The middle one first, then the first made, then the last.
    for (const int gone : {1, 0, 2})
    {
        panel.removeModulator(&knobs[gone]->getOwner());
        // The knob is deleted along with its modulator, so the pointer is cleared to keep the loop
        // below from touching it.
        knobs[gone] = nullptr;

        for (auto* knob : knobs)
            if (knob != nullptr)
            {
                ASSERT_NE(dark.get(), nullptr);
                EXPECT_EQ(&knob->getLookAndFeel(), dark.get());
                EXPECT_EQ(knob->getOwnedSlider().getLookAndFeel().findColour(juce::Slider::rotarySliderFillColourId),
                          juce::LookAndFeel_V4(juce::LookAndFeel_V4::getDarkColourScheme())
                              .findColour(juce::Slider::rotarySliderFillColourId));
                // Draws the knob for real, which makes calls into the shared look and not just a
                // comparison of its address.
                EXPECT_FALSE(knob->createComponentSnapshot(knob->getLocalBounds()).isNull());
            }
    }
    EXPECT_EQ(dark.get(), nullptr) << "it goes with the last control";
}

// In a legacy panel the slider's own look makes the value box and the buttons, and reads the font,
// justification and colours from the knob's properties as it does so. Most property changes are
// therefore followed by a fresh search for the new part.
TEST_F(Slider, TheLegacyLookBuildsTheValueBoxAndButtonsFromTheProperties)
{
    editor().setProperty(Ids::uiPanelLegacyMode, true);
    auto& knob = create();
    auto& inner = knob.getOwnedSlider();

    EXPECT_EQ(knob.getProperty(Ids::uiSliderLookAndFeel), juce::var("V3"));
    ASSERT_NE(dynamic_cast<NuvraSliderLookAndFeel_V2*>(&inner.getLookAndFeel()), nullptr)
        << "the inner slider draws with the property look";

    // Searches the children on each call, since a property change may replace the box and a kept
    // pointer would then refer to a deleted label.
    const auto textBox = [&]() -> juce::Label*
    {
        for (auto* child : inner.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                return label;
        return nullptr;
    };

    // Cleared first, so that the mark found two checks later is known to come from the font
    // change.
    knob.setProperty(Ids::uiSliderLookAndFeelIsCustom, false);
    knob.setProperty(Ids::uiSliderValueFont, "20.0");
    ASSERT_NE(textBox(), nullptr);
    EXPECT_EQ(textBox()->getFont().getHeight(), 20.0f) << "the box is made anew";
    EXPECT_TRUE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom));
    knob.setProperty(Ids::uiSliderValueTextJustification, "centredLeft");
    EXPECT_EQ(textBox()->getJustificationType(), juce::Justification::centredLeft);

    knob.setProperty(Ids::uiSliderValueBgColour, "ff204080");
    // In the bar style the value is written over the bar, so the box must have no background. The
    // property keeps its colour, which returns with the next style.
    knob.setProperty(Ids::uiSliderStyle, "LinearBar");
    EXPECT_TRUE(textBox()->findColour(juce::Label::backgroundColourId).isTransparent()) << "a bar shows through";
    knob.setProperty(Ids::uiSliderStyle, "LinearHorizontal");
    EXPECT_EQ(textBox()->findColour(juce::Label::backgroundColourId), juce::Colour(0xff204080));

    // The buttons take the application's default look whatever look the slider has, and their colours from the
    // properties as they are when the buttons are made.
    knob.setProperty(Ids::uiSliderIncDecButtonColour, "ff00ff00");
    knob.setProperty(Ids::uiSliderIncDecTextColour, "ffff0000");
    knob.setProperty(Ids::uiSliderStyle, "IncDecButtons");
    juce::StringArray texts;
    for (auto* child : inner.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
        {
            texts.add(button->getButtonText());
            EXPECT_EQ(&button->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
            EXPECT_NE(&button->getLookAndFeel(), &inner.getLookAndFeel());
            EXPECT_EQ(button->findColour(juce::TextButton::buttonColourId), juce::Colour(0xff00ff00));
            EXPECT_EQ(button->findColour(juce::TextButton::textColourOffId), juce::Colour(0xffff0000));
        }
    // Sorted so that the check does not depend on which button was added first; "+" comes before
    // "-" in character order.
    texts.sort(false);
    EXPECT_EQ(texts, juce::StringArray("+", "-"));
}

// Restoring a knob sets many properties in a row, and the box and buttons are costly to make. The
// test checks that they are made with the right values, that a second restore rebuilds them no
// more than once, and that rebuilding on a single change works again afterwards.
TEST_F(Slider, ARestoredKnobMakesItsValueBoxOnceFromWhatItWasGiven)
{
    editor().setProperty(Ids::uiPanelLegacyMode, true);

    struct Case
    {
        const char* attributes;
        float fontHeight;
        juce::Justification justification;
        juce::Colour text, background;
        int buttons;
    };
    // A colour left as {} is transparent, and the check below takes that to mean that the case
    // says nothing about it. The second case gives its font, justification and style in another
    // order, so no one property may be needed first.
    const Case cases[] = {
        {"uiSliderValueFont='20.0' uiSliderValueTextColour='ff112233' uiSliderValueBgColour='ff445566'", 20.0f,
         juce::Justification::centred, juce::Colour(0xff112233), juce::Colour(0xff445566), 0},
        {"uiSliderValueTextJustification='centredLeft' uiSliderValueFont='9.0' uiSliderStyle='IncDecButtons' "
         "uiSliderIncDecButtonColour='ff00ff00' uiSliderValueOutlineColour='ff000000'",
         9.0f,
         juce::Justification::centredLeft,
         {},
         {},
         2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto& knob = create(c.attributes);
        auto& inner = knob.getOwnedSlider();

        const auto parts = [&]
        {
            juce::Array<juce::Component*> found;
            for (auto* child : inner.getChildren())
                if (dynamic_cast<juce::Label*>(child) != nullptr || dynamic_cast<juce::Button*>(child) != nullptr)
                    found.add(child);
            return found;
        };
        // A failed ASSERT inside a lambda leaves just the lambda, so the test goes on with the
        // next step after a box is missing.
        const auto check = [&]
        {
            juce::Label* box = nullptr;
            int buttons = 0;
            for (auto* part : parts())
            {
                if (auto* label = dynamic_cast<juce::Label*>(part))
                    box = label;
                else
                    ++buttons;
            }

            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->getFont().getHeight(), c.fontHeight);
            EXPECT_EQ(box->getJustificationType(), c.justification);
            if (!c.text.isTransparent())
            {
                EXPECT_EQ(box->findColour(juce::Label::textColourId), c.text);
            }
            if (!c.background.isTransparent())
            {
                EXPECT_EQ(box->findColour(juce::Label::backgroundColourId), c.background);
            }
            EXPECT_EQ(buttons, c.buttons);
        };
        check();

        // Restoring the same state again sets every property once more: the parts are made anew once, at the end.
        struct ChildChanges : juce::ComponentListener
        {
            void componentChildrenChanged(juce::Component&) override { ++count; }
            int count = 0;
        } changes;
        inner.addComponentListener(&changes);
        // Restores from a copy, so that the source is not the very tree that the restore is
        // writing to.
        knob.restoreState(knob.getObjectTree().createCopy());
        inner.removeComponentListener(&changes);

        // A plain knob may have 2 changes, its box taken away and added. One with two buttons has
        // three parts and may have 6.
        EXPECT_LE(changes.count, 2 * (1 + c.buttons)) << "each part taken away and added once";
        check();

        // Once restored, a change shows at once.
        knob.setProperty(Ids::uiSliderValueFont, "14.0");
        juce::Label* box = nullptr;
        for (auto* part : parts())
            if (auto* label = dynamic_cast<juce::Label*>(part))
                box = label;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getFont().getHeight(), 14.0f);
    }
}

// Each step makes one change and counts how often the slider's children change. A new colour or
// look must give one new box, not several, and setting a colour that is already there must give
// none.
TEST_F(Slider, ALookOrColourChangeMakesTheValueBoxAnewOnceAndOnlyWhenSomethingChanged)
{
    for (const bool legacy : {false, true})
    {
        SCOPED_TRACE(legacy ? "legacy panel" : "V4 panel");
        editor().setProperty(Ids::uiPanelLegacyMode, legacy);
        auto& knob = create();
        auto& inner = knob.getOwnedSlider();

        const auto valueBox = [&]() -> juce::Label*
        {
            for (auto* child : inner.getChildren())
                if (auto* label = dynamic_cast<juce::Label*>(child))
                    return label;
            return nullptr;
        };

        struct Case
        {
            const char* change;
            std::function<void()> make;
            int remakes;
        };
        // The cases build on each other and must stay in this order: "the same colour again" means
        // something only because the case before it set red.
        const Case cases[] = {
            {"a look change sent down from the parent", [&] { knob.sendLookAndFeelChange(); }, 1},
            {"a new colour", [&] { inner.setColour(juce::Slider::textBoxTextColourId, juce::Colours::red); }, 1},
            {"the same colour again", [&] { inner.setColour(juce::Slider::textBoxTextColourId, juce::Colours::red); },
             0},
            {"a colour property", [&] { knob.setProperty(Ids::uiSliderValueTextColour, "ff00ff00"); }, 1},
            {"the slider's own look again", [&] { inner.sendLookAndFeelChange(); }, 1},
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.change);
            // Just shows that there is a box before the change. It is not compared with the later
            // one, since the box is expected to be replaced.
            auto* before = valueBox();
            ASSERT_NE(before, nullptr);

            ChildChanges changes;
            inner.addComponentListener(&changes);
            c.make();
            inner.removeComponentListener(&changes);

            EXPECT_EQ(changes.count, c.remakes) << "one change of children for each new box";
            ASSERT_NE(valueBox(), nullptr);
            EXPECT_EQ(valueBox()->findColour(juce::Label::textColourId),
                      inner.findColour(juce::Slider::textBoxTextColourId));
        }

        // The colour property was set after the direct red and must win. The last case, which only
        // sends the look again, must not bring the red back.
        EXPECT_EQ(valueBox()->findColour(juce::Label::textColourId), juce::Colour(0xff00ff00));
    }
}

// A JUCE component keeps the colours set on it among its properties, next to whatever else is
// stored there. The slider compares the present properties with those its box was made from, by
// name and value and without regard to order, and skips the rebuild when they match.
TEST_F(Slider, AColourNoticeMakesTheValueBoxAnewOnlyWhenTheSlidersOwnPropertiesDifferFromThoseItWasMadeFrom)
{
    // A few properties of its own beside the colours, and more than a slider usually has.
    for (const int numExtra : {2, 16})
    {
        SCOPED_TRACE(numExtra);
        auto& knob = create();
        auto& inner = knob.getOwnedSlider();
        auto& properties = inner.getProperties();
        for (int i = 0; i < numExtra; ++i)
            properties.set("extra" + juce::String(i), i);
        // Makes the box anew with the extra properties in place. This is the starting point for
        // the cases below, and the reason why the first one, "nothing", must count 0.
        inner.sendLookAndFeelChange();

        struct Case
        {
            const char* change;
            std::function<void()> make;
            int remakes;
        };
        // Each case starts from what the one before left. Swapping extra1 for another name keeps
        // the number of properties the same, so a check of the count alone would miss it.
        const Case cases[] = {
            {"nothing", [] {}, 0},
            {"a value", [&] { properties.set("extra0", 99); }, 1},
            {"nothing again", [] {}, 0},
            {"one name for another",
             [&]
             {
                 properties.remove("extra1");
                 properties.set("other", 1);
             },
             1},
            {"the same properties in the other order",
             [&]
             {
                 // Copied before the clear, then put back from last to first: the same names and
                 // values in the opposite order, which must not count as a change.
                 const auto before = properties;
                 properties.clear();
                 for (int i = before.size(); --i >= 0;)
                     properties.set(before.getName(i), before.getValueAt(i));
             },
             0},
            {"one taken away", [&] { properties.remove("other"); }, 1},
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.change);
            ChildChanges changes;
            inner.addComponentListener(&changes);
            // Changed behind the slider's back, then told as a colour change tells it.
            c.make();
            // Changing the property set tells nobody, so the slider first compares the sets during
            // this call.
            inner.colourChanged();
            inner.removeComponentListener(&changes);

            EXPECT_EQ(changes.count, c.remakes) << "one change of children for each new box";
        }
    }
}

// Fixes the whole property tree of a restored knob as text, with one line for each property. It
// covers the defaults, what the panel's look fills in and what the saved state overrides, as well
// as their order.
TEST_F(Slider, AKnobMadeFromASavedStateHasEveryPropertyInItsPlaceWithItsValue)
{
    // Each property as the knob's tree holds it, in order: the defaults, the panel look's colours and what was saved.
    struct Case
    {
        bool legacyPanel;
        const char* saved;
        const char* expected;
    };
    // The two cases show where values come from. The first saves nothing about looks, so the
    // legacy colours appear, such as the red thumb. The second saves a maximum of 99, a thumb
    // colour and a font, which replace the starting values in their usual places, while its other
    // colours come from the V4 look. The rectangle and the type stand at the end in both.
    const Case cases[] = {
        {true, "uiSliderMin='0' uiSliderMax='127' componentRectangle='8 8 64 64'", R"(
componentVisibility=1
componentSentBack=0
componentMouseCursor=2
componentDisabled=0
componentIsLocked=0
componentSnapSize=0
componentGroupName=
componentGroupped=0
componentRadioGroupId=0
componentRadioGroupNotifyMidi=1
componentVisibleName=cutoff
componentLabelVisible=1
componentLabelAlwaysOnTop=1
componentLabelPosition=top
componentLabelWidth=0
componentLabelHeight=14
componentLabelJustification=centred
componentLabelFont=<Sans-Serif>;12;0;0;0;0;1;3
componentLabelColour=ff000000
componentEffect=0
componentEffectRadius=1
componentEffectColour=0xff000000
componentEffectOffsetX=0
componentEffectOffsetY=0
componentExcludedFromLabelDisplay=0
componentValueDecimalPlaces=0
componentLuaMouseMoved=-- None
componentLuaMouseDown=-- None
componentLuaMouseUp=-- None
componentLuaMouseDrag=-- None
componentLuaMouseDoubleClick=-- None
componentLuaMouseEnter=-- None
componentLuaMouseExit=-- None
uiSliderMin=0
uiSliderMax=127
uiSliderInterval=1
uiSliderSetNotificationOnlyOnRelease=0
uiSliderDoubleClickEnabled=1
uiSliderDoubleClickValue=0
uiSliderVelocitySensitivity=1.0
uiSliderVelocityThreshold=1
uiSliderVelocityOffset=0.0
uiSliderVelocityMode=0
uiSliderVelocityModeKeyTrigger=1
uiSliderSpringMode=0
uiSliderSpringValue=0
uiSliderMouseWheelInterval=1
uiSliderLookAndFeel=V3
uiSliderLookAndFeelIsCustom=0
uiSliderPopupBubble=0
uiSliderStyle=RotaryVerticalDrag
uiSliderRotaryOutlineColour=0xff0000ff
uiSliderRotaryFillColour=0xff0000ff
uiSliderThumbColour=0xffff0000
uiSliderTrackColour=0xff0f0f0f
uiSliderIncDecButtonColour=0
uiSliderIncDecTextColour=ff000000
uiSliderTrackCornerSize=5
uiSliderThumbCornerSize=3
uiSliderThumbWidth=0
uiSliderThumbHeight=0
uiSliderThumbFlatOnLeft=0
uiSliderThumbFlatOnRight=0
uiSliderThumbFlatOnTop=0
uiSliderThumbFlatOnBottom=0
uiSliderValuePosition=4
uiSliderValueWidth=64
uiSliderValueHeight=10
uiSliderValueTextJustification=centred
uiSliderValueFont=<Sans-Serif>;12;0;0;0;0;1;3
uiSliderValueTextColour=ff000000
uiSliderValueHighlightColour=401111ee
uiSliderValueBgColour=0x00ffffff
uiSliderValueOutlineColour=0x00ffffff
componentRectangle=8 8 64 64
uiType=uiSlider
)"},
        {false,
         "uiSliderMax='99' uiSliderThumbColour='ff123456' uiSliderValueFont='20.0' uiSliderStyle='LinearBar' "
         "uiSliderLookAndFeelIsCustom='1' componentRectangle='8 8 80 40'",
         R"(
componentVisibility=1
componentSentBack=0
componentMouseCursor=2
componentDisabled=0
componentIsLocked=0
componentSnapSize=0
componentGroupName=
componentGroupped=0
componentRadioGroupId=0
componentRadioGroupNotifyMidi=1
componentVisibleName=cutoff
componentLabelVisible=1
componentLabelAlwaysOnTop=1
componentLabelPosition=top
componentLabelWidth=0
componentLabelHeight=14
componentLabelJustification=centred
componentLabelFont=<Sans-Serif>;12;0;0;0;0;1;3
componentLabelColour=ff000000
componentEffect=0
componentEffectRadius=1
componentEffectColour=0xff000000
componentEffectOffsetX=0
componentEffectOffsetY=0
componentExcludedFromLabelDisplay=0
componentValueDecimalPlaces=0
componentLuaMouseMoved=-- None
componentLuaMouseDown=-- None
componentLuaMouseUp=-- None
componentLuaMouseDrag=-- None
componentLuaMouseDoubleClick=-- None
componentLuaMouseEnter=-- None
componentLuaMouseExit=-- None
uiSliderMin=0
uiSliderMax=99
uiSliderInterval=1
uiSliderSetNotificationOnlyOnRelease=0
uiSliderDoubleClickEnabled=1
uiSliderDoubleClickValue=0
uiSliderVelocitySensitivity=1.0
uiSliderVelocityThreshold=1
uiSliderVelocityOffset=0.0
uiSliderVelocityMode=0
uiSliderVelocityModeKeyTrigger=1
uiSliderSpringMode=0
uiSliderSpringValue=0
uiSliderMouseWheelInterval=1
uiSliderLookAndFeel=Default
uiSliderLookAndFeelIsCustom=1
uiSliderPopupBubble=0
uiSliderStyle=LinearBar
uiSliderRotaryOutlineColour=ffffffff
uiSliderRotaryFillColour=ff42a2c8
uiSliderThumbColour=ff123456
uiSliderTrackColour=ff42a2c8
uiSliderIncDecButtonColour=ffffffff
uiSliderIncDecTextColour=ff000000
uiSliderTrackCornerSize=5
uiSliderThumbCornerSize=3
uiSliderThumbWidth=0
uiSliderThumbHeight=0
uiSliderThumbFlatOnLeft=0
uiSliderThumbFlatOnRight=0
uiSliderThumbFlatOnTop=0
uiSliderThumbFlatOnBottom=0
uiSliderValuePosition=4
uiSliderValueWidth=64
uiSliderValueHeight=10
uiSliderValueTextJustification=centred
uiSliderValueFont=20.0
uiSliderValueTextColour=ff000000
uiSliderValueHighlightColour=66a9a9a9
uiSliderValueBgColour=0x00ffffff
uiSliderValueOutlineColour=0x00ffffff
componentRectangle=8 8 80 40
uiType=uiSlider
)"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        // Both settings are made before the knob, since the tree is filled from the panel as the
        // knob is created.
        editor().setProperty(Ids::uiPanelLegacyMode, c.legacyPanel);
        editor().setProperty(Ids::uiPanelLookAndFeel, c.legacyPanel ? "V3" : "V4 Light");
        auto& knob = create(c.saved);
        const auto& tree = knob.getObjectTree();

        juce::StringArray properties;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            properties.add(tree.getPropertyName(i).toString() + "=" + tree[tree.getPropertyName(i)].toString());

        // One comparison covers names, values, order and number: a missing, added or moved
        // property changes the joined text. The expected block starts and ends with a line break,
        // which trim() takes off.
        EXPECT_EQ(properties.joinIntoString("\n"), juce::String(c.expected).trim());

        auto& inner = knob.getOwnedSlider();
        for (const auto& [property, colourId] :
             {std::pair(Ids::uiSliderRotaryFillColour, juce::Slider::rotarySliderFillColourId),
              std::pair(Ids::uiSliderThumbColour, juce::Slider::thumbColourId),
              std::pair(Ids::uiSliderValueTextColour, juce::Slider::textBoxTextColourId),
              std::pair(Ids::uiSliderValueBgColour, juce::Slider::textBoxBackgroundColourId)})
            EXPECT_EQ(inner.findColour(colourId), colourOf(knob, property)) << property.toString();

        EXPECT_EQ(inner.getMaximum(), (double) knob.getProperty(Ids::uiSliderMax));
        // A saved maximum must also reach the modulator, so the second knob's modulator ends at 99
        // and not at 127.
        EXPECT_EQ(knob.getOwner().getMaxModulatorValue(), (int) knob.getProperty(Ids::uiSliderMax));
        EXPECT_EQ(inner.getValue(), 0.0);
        EXPECT_EQ(inner.getSliderStyle(),
                  NuvraComponentFactory::sliderStyleFromString(knob.getProperty(Ids::uiSliderStyle)));
        EXPECT_EQ(inner.getTextBoxHeight(), 10);
    }
}

// Runs the same checks over the plain, fixed and image sliders, each restored with different
// attributes. A single value box must exist, show the right text and colours from the start, and
// survive a later change of value.
TEST_F(Slider, EveryKindOfKnobRestoredShowsOneValueBoxWithItsValueTextStyleAndColours)
{
    struct Case
    {
        const char* type;
        const char* saved;
        double minimum, maximum, laterValue;
        const char* firstText;
        const char* laterText;
    };
    // The first text shows the starting value. With a minimum of 10 the knob cannot rest at 0, so
    // it shows "10". Fixed sliders run from 0 to the number of entries less 1 and show the entry's
    // text, so three entries give a maximum of 2 and index 1 reads "Square". Entries may be
    // written without a number.
    const Case cases[] = {
        {"uiSlider", "uiSliderMin='10' uiSliderMax='90' uiSliderValueTextColour='ff112233'", 10, 90, 42, "10", "42"},
        {"uiSlider", "uiSliderStyle='LinearBar' uiSliderValuePosition='1' uiSliderValueWidth='30'", 0, 127, 5, "0",
         "5"},
        {"uiFixedSlider", "uiFixedSliderContent='Saw=10&#10;Square=20&#10;Noise=30' uiSliderValueBgColour='ff445566'",
         0, 2, 1, "Saw", "Square"},
        {"uiImageSlider", "uiSliderMax='50' uiSliderValueHeight='16'", 0, 50, 7, "0", "7"},
        {"uiFixedImageSlider", "uiFixedSliderContent='low&#10;mid&#10;high' uiSliderStyle='LinearHorizontal'", 0, 2, 2,
         "low", "high"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.type) + " " + c.saved);
        auto& knob = create(c.saved, c.type);
        auto& inner = knob.getOwnedSlider();

        const auto valueBoxes = [&]
        {
            juce::Array<juce::Label*> boxes;
            for (auto* child : inner.getChildren())
                if (auto* label = dynamic_cast<juce::Label*>(child))
                    boxes.add(label);
            return boxes;
        };

        EXPECT_EQ(inner.getSliderStyle(),
                  NuvraComponentFactory::sliderStyleFromString(knob.getProperty(Ids::uiSliderStyle)));
        EXPECT_EQ((int) inner.getTextBoxPosition(), (int) knob.getProperty(Ids::uiSliderValuePosition));
        EXPECT_EQ(inner.getTextBoxWidth(), (int) knob.getProperty(Ids::uiSliderValueWidth));
        EXPECT_EQ(inner.getTextBoxHeight(), (int) knob.getProperty(Ids::uiSliderValueHeight));
        EXPECT_EQ(inner.getMinimum(), c.minimum);
        EXPECT_EQ(inner.getMaximum(), c.maximum);

        ASSERT_EQ(valueBoxes().size(), 1);
        auto* box = valueBoxes().getFirst();
        EXPECT_EQ(box->getText(), c.firstText);
        EXPECT_EQ(box->findColour(juce::Label::textColourId), colourOf(knob, Ids::uiSliderValueTextColour));
        // A bar is the exception to the background rule: its value is drawn on the bar, so the box
        // is transparent whatever the property says.
        EXPECT_EQ(box->findColour(juce::Label::backgroundColourId), inner.getSliderStyle() == juce::Slider::LinearBar
                                                                        ? juce::Colours::transparentBlack
                                                                        : colourOf(knob, Ids::uiSliderValueBgColour))
            << "a bar's value sits over it";
        EXPECT_EQ(box->findColour(juce::Label::outlineColourId), colourOf(knob, Ids::uiSliderValueOutlineColour));

        knob.setComponentValue(c.laterValue, false);
        ASSERT_EQ(valueBoxes().size(), 1);
        // Comparing the pointers shows that the box was kept and just given new text.
        EXPECT_EQ(valueBoxes().getFirst(), box) << "a value changes only the text";
        EXPECT_EQ(box->getText(), c.laterText);
    }
}

// Two knobs with different fonts and button colours use one look object. The look must therefore
// read these from the slider it is building parts for and cannot keep the settings of one knob.
TEST_F(Slider, KnobsShareOneSliderLookThatMakesEachKnobsPartsFromItsOwnProperties)
{
    struct Knob
    {
        const char* name;
        const char* buttonColour;
        float fontHeight;
    };
    const Knob knobs[] = {{"first", "ff00ff00", 20.0f}, {"second", "ff0000ff", 9.0f}};

    for (const bool legacy : {true, false})
    {
        SCOPED_TRACE(legacy ? "legacy panel" : "V4 panel");
        editor().setProperty(Ids::uiPanelLegacyMode, legacy);

        juce::Array<NuvraSlider*> made;
        for (const auto& k : knobs)
        {
            // The legacy round adds a suffix, so the four modulators have four different names.
            auto& modulator = addModulator(k.name + juce::String(legacy ? "-legacy" : ""), CC, 7);
            modulator.createComponent(juce::ValueTree::fromXml(
                juce::String(
                    "<component uiType='uiSlider' uiSliderStyle='IncDecButtons' uiSliderIncDecButtonColour='") +
                k.buttonColour + "' uiSliderValueFont='" + juce::String(k.fontHeight, 1) + "'/>"));
            auto* knob = dynamic_cast<NuvraSlider*>(modulator.getComponent());
            ASSERT_NE(knob, nullptr);
            knob->setCustomLookAndFeel(nullptr); // as the canvas does without a script's look
            made.add(knob);
        }

        // The address must be the same for both knobs in each round. Its type must follow the
        // panel: the V2 slider look in legacy mode and another one otherwise.
        auto& look = made[0]->getOwnedSlider().getLookAndFeel();
        EXPECT_EQ(&made[1]->getOwnedSlider().getLookAndFeel(), &look);
        EXPECT_EQ(dynamic_cast<NuvraSliderLookAndFeel_V2*>(&look) != nullptr, legacy);

        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(knobs[i].name);
            int buttons = 0;
            for (auto* child : made[i]->getOwnedSlider().getChildren())
            {
                if (auto* box = dynamic_cast<juce::Label*>(child))
                {
                    // The heights 20 and 9 come out of the one look, so a look that remembered the
                    // first knob's font would fail on the second.
                    EXPECT_EQ(box->getFont().getHeight(), knobs[i].fontHeight);
                }
                else if (auto* button = dynamic_cast<juce::TextButton*>(child))
                {
                    ++buttons;
                    EXPECT_EQ(button->findColour(juce::TextButton::buttonColourId),
                              juce::Colour::fromString(knobs[i].buttonColour));
                }
            }
            EXPECT_EQ(buttons, 2);
        }
    }
}

// Under the default look a new font marks the colours as custom but must not swap the look object.
TEST_F(Slider, UnderTheDefaultLookAFontChangeOnlyMarksTheColoursCustom)
{
    auto& knob = create();
    auto* before = &knob.getOwnedSlider().getLookAndFeel();
    knob.setProperty(Ids::uiSliderValueFont, "20.0");
    EXPECT_EQ(&knob.getOwnedSlider().getLookAndFeel(), before);
    EXPECT_TRUE((bool) knob.getProperty(Ids::uiSliderLookAndFeelIsCustom));
}

TEST_F(Slider, ALuaLookReplacesThePropertyLooksAndGivesThemBack)
{
    auto& knob = create();
    auto& inner = knob.getOwnedSlider();
    // A local that goes before the knob does, since the knob belongs to the panel. The knob is
    // handed nullptr further down, while this look still exists, and so lets go of it in time.
    juce::LookAndFeel_V4 scripted;

    knob.setCustomLookAndFeel(&scripted);
    EXPECT_EQ(&inner.getLookAndFeel(), &scripted);

    knob.setCustomLookAndFeel(nullptr);
    EXPECT_NE(dynamic_cast<NuvraSliderLookAndFeel_V4*>(&inner.getLookAndFeel()), nullptr);

    // The look to go back to is chosen from the property at the time of the call. After the name
    // becomes "V2", passing nullptr again must give the V2 slider look and not the V4 one from
    // before.
    knob.setProperty(Ids::uiSliderLookAndFeel, "V2");
    knob.setCustomLookAndFeel(nullptr);
    EXPECT_NE(dynamic_cast<NuvraSliderLookAndFeel_V2*>(&inner.getLookAndFeel()), nullptr);
}

TEST_F(Slider, TheSliderLooksMeasureTheThumb)
{
    auto& knob = create();
    NuvraSliderLookAndFeel_V2 v2(knob, knob.getObjectTree());
    NuvraSliderLookAndFeel_V4 v4(knob, knob.getObjectTree());
    juce::Slider slider;

    // The radii fit half of the shorter side, at most 7, plus 2. For 72 x 96 that is 7 + 2 = 9,
    // for a width of 10 it is 5 + 2 = 7, and for 3 x 3 it is 1 + 2 = 3 in whole numbers.
    const std::tuple<int, int, int> sizes[] = {{72, 96, 9}, {10, 200, 7}, {200, 20, 9}, {3, 3, 3}};
    for (const auto& [w, h, radius] : sizes)
    {
        slider.setSize(w, h);
        EXPECT_EQ(v2.getSliderThumbRadius(slider), radius) << w << "x" << h;
        EXPECT_EQ(v4.getSliderThumbRadius(slider), radius) << w << "x" << h;
    }

    EXPECT_EQ(v2.getSliderPopupPlacement(slider), 0);
    EXPECT_EQ(v4.getSliderPopupFont(slider).getHeight(), juce::Font().getHeight());
}

// --- The fixed slider ---

TEST_F(Slider, AFixedSliderStepsThroughItsEntriesAndSendsTheirNumbers)
{
    // The slider and the modulator hold the index of an entry, while the MIDI message carries the
    // number after "=". Index 1 is "Square", whose number 20 goes out as the byte 14 in
    // hexadecimal.
    auto& fixed = createFixed("uiFixedSliderContent='Saw=10&#10;Square=20&#10;Noise=30'");
    auto& inner = fixed.getOwnedSlider();

    EXPECT_EQ(inner.getName(), "nuvraSlider");
    EXPECT_EQ(inner.getMinimum(), 0.0);
    EXPECT_EQ(inner.getMaximum(), 2.0);
    EXPECT_EQ(fixed.getComponentMaxValue(), 2.0);
    EXPECT_EQ((int) fixed.getOwner().getProperty(Ids::modulatorMax), 2);

    inner.setValue(1, juce::sendNotificationSync);
    EXPECT_EQ(fixed.getOwner().getModulatorValue(), 1) << "the modulator's value is the index";
    EXPECT_EQ(delivered(), "b0 07 14") << "the entry's number goes out";
    EXPECT_EQ(fixed.getComponentMidiValue(), 20);
    EXPECT_EQ(fixed.getComponentText(), "Square");
    EXPECT_EQ(inner.getTextFromValue(2), "Noise") << "the value box shows the entry's text";
    // An index without an entry gives an empty text, which matters because the slider may ask for
    // any number.
    EXPECT_EQ(inner.getTextFromValue(7), "") << "outside the list";

    // Clearing the text is no way to remove the entries: the range and the current text stay as
    // they were.
    fixed.setProperty(Ids::uiFixedSliderContent, "");
    EXPECT_EQ(inner.getMaximum(), 2.0) << "an empty text keeps the entries";
    EXPECT_EQ(fixed.getComponentText(), "Square");

    // A single entry would give the empty range 0 to 0, so the maximum becomes 0.66. That is below
    // one step, and the slider can show just the entry at index 0.
    fixed.setProperty(Ids::uiFixedSliderContent, "Only");
    EXPECT_DOUBLE_EQ(inner.getMaximum(), 0.66);
    EXPECT_EQ(fixed.getComponentText(), "Only");

    // Changing the map obtained here must reach neither the processor nor the content property.
    fixed.getValueMap().setPair(0, 99, "Changed");
    EXPECT_EQ(fixed.getOwner().getProcessor().getValueMapped(), 0) << "the copy is the widget's";
    EXPECT_EQ(fixed.getProperty(Ids::uiFixedSliderContent), juce::var("Only"));
}

TEST_F(Slider, ANewFixedSliderHasNoEntriesAndTheFrameworkRange)
{
    auto& fixed = createFixed();
    // With no entries the highest index is 0 - 1 = -1. No range is set on the inner slider in that
    // state, so it keeps JUCE's own default maximum of 10.
    EXPECT_EQ(fixed.getComponentMaxValue(), -1.0);
    EXPECT_EQ(fixed.getOwnedSlider().getMaximum(), 10.0);
    EXPECT_EQ(fixed.getProperty(Ids::uiSliderMax), juce::var(1));
    EXPECT_EQ(fixed.getComponentText(), "");
    EXPECT_FALSE((bool) fixed.getProperty(Ids::uiSliderLookAndFeelIsCustom));

    // A fixed slider takes its range from its entries, so the maximum property has no effect on
    // the inner slider.
    fixed.setProperty(Ids::uiSliderMax, 50);
    EXPECT_EQ(fixed.getOwnedSlider().getMaximum(), 10.0) << "the range is not its own";
}

// --- Pictures and a user's mouse ---

TEST_F(Slider, EachStyleIsDrawnInTheLightAndDarkSchemes)
{
    struct Case
    {
        juce::String name;
        juce::String style;
        bool legacy;
    };
    const Case cases[] = {
        {"rotary-v4", "RotaryVerticalDrag", false},
        {"rotary-v2", "RotaryVerticalDrag", true},
        {"bar", "LinearBar", false},
        {"horizontal", "LinearHorizontal", false},
        {"horizontal-v2", "LinearHorizontal", true},
        {"vertical", "LinearVertical", false},
        {"incdec", "IncDecButtons", false},
    };

    // Each style is drawn in each scheme on a knob of its own, and pixels are counted in places
    // where that style must leave a mark. The limits are loose, so small differences in drawing do
    // not matter.
    for (const auto& scheme : Pictures::schemes)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name + " " + scheme);
            editor().setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
            editor().setProperty(Ids::uiPanelLegacyMode, c.legacy);
            auto& knob = onCanvas();
            knob.setProperty(Ids::uiSliderStyle, c.style);
            // The bar and the horizontal slider get a wide shape; the vertical one also starts
            // with "Linear" but needs height, so it is ruled out by name.
            const bool linear = c.style.startsWith("Linear") && c.style != "LinearVertical";
            knob.setSize(linear ? 200 : 96, linear ? 48 : 110);
            // 96 of 127 is about 0.76 of the way. The places sampled further down are chosen to
            // lie clearly on one side or the other of that.
            knob.setComponentValue(96, false);
            const auto background = Pictures::backgroundOf(scheme);
            const auto picture = Pictures::render(knob, "slider-" + c.name + "-" + scheme, background);

            auto& inner = knob.getOwnedSlider();
            // The lowest 12 pixels hold the value's text, which is 10 high. They are left out
            // here, so the text cannot pass for a drawn knob.
            const auto body = inner.getBounds().withTrimmedBottom(12);
            const auto text = colourOf(knob, Ids::uiSliderValueTextColour);
            const auto textBox = inner.getBounds().removeFromBottom(12);

            if (c.style == "IncDecButtons")
            {
                // "-" on the left, "+" on the right, in the buttons' own text colour.
                const auto ink = colourOf(knob, Ids::uiSliderIncDecTextColour);
                // The right half must show more ink than the left, since a "+" has two strokes and
                // a "-" has one.
                EXPECT_GT(Pictures::countNear(picture, body.withTrimmedLeft(body.getWidth() / 2), ink, 60), 6);
                EXPECT_GT(Pictures::countNear(picture, body.withWidth(body.getWidth() / 2), ink, 60), 0);
                continue;
            }

            EXPECT_GT(Pictures::shareDiffering(picture, body, background, 20), 0.04f) << "something is drawn";
            if (c.style != "LinearBar")
            {
                EXPECT_GT(Pictures::countNear(picture, textBox, text, 70), 4) << "the value below";
            }

            if (c.style == "RotaryVerticalDrag")
            {
                // The filled arc shows the value: three quarters of the way round. The V2 form draws it at 0.7.
                const auto fill = colourOf(knob, Ids::uiSliderRotaryFillColour);
                // The legacy form draws its fill partly transparent, so the colour to look for is
                // a mixture of the background with 0.7 of the fill.
                const auto seen = c.legacy ? background.interpolatedWith(fill, 0.7f) : fill;
                const auto arc = body.withTrimmedTop(8);
                // At three quarters of its way the arc has passed through the whole left half, so
                // the fill is looked for there.
                EXPECT_GT(Pictures::countNear(picture, arc.withWidth(arc.getWidth() / 2), seen, 50), 20);
            }
            else if (c.style == "LinearBar")
            {
                const auto track = colourOf(knob, Ids::uiSliderTrackColour);
                const auto bar = inner.getBounds().reduced(4);
                const auto left = Pictures::countNear(picture, bar.withWidth(bar.getWidth() / 3), track, 30);
                // The last sixth begins at 0.83 of the width, beyond the value at about 0.76, so
                // hardly any of the track's colour should be found there.
                const auto right = Pictures::countNear(picture, bar.withTrimmedLeft(bar.getWidth() * 5 / 6), track, 30);
                EXPECT_GT(left, right + 50) << "the bar is filled to the value";
            }
            else if (c.style == "LinearHorizontal")
            {
                // The thumb moves with the value; the track beyond both places stays.
                knob.setComponentValue(30, false);
                const auto low = Pictures::render(knob, "slider-" + c.name + "-low-" + scheme, background);
                // The track runs through the middle of the area above the value box, so the box's
                // height is taken off before halving.
                const int centreY = inner.getY() + (inner.getHeight() - inner.getTextBoxHeight()) / 2;
                const auto around = [&](double value) {
                    // A square of 8 x 8 pixels around the place where the thumb sits for a value,
                    // in the picture's coordinates.
                    return juce::Rectangle<int>(inner.getX() + (int) inner.getPositionOfValue(value) - 4, centreY - 4,
                                                8, 8);
                };
                EXPECT_GT(Pictures::countChanged(picture, low, around(96), 30), 20) << "the thumb left";
                EXPECT_GT(Pictures::countChanged(picture, low, around(30), 30), 20) << "the thumb came";
                // 122 lies to the right of both values, 96 and 30, so nothing there may change
                // when the thumb moves between them.
                EXPECT_EQ(Pictures::countChanged(picture, low, around(122), 30), 0) << "the track beyond";
            }
        }
}

namespace
{
/** The panel's editor in a window of its own, in play mode, sending to the host and to the output "Out". */
struct SliderWindow : Slider
{
    SliderWindow()
    {
        // The order matters: the virtual output must exist before the devices are listed, and be
        // listed before the panel is told to use it by name.
        ports().addOutput("Out");
        manager.getMIDIDeviceManager().refreshDevices();
        panel.setProperty(Ids::panelMidiOutputDevice, "Out");
        editor().setProperty(Ids::uiPanelLookAndFeel, "V4 Light");
    }

    // The window goes before the base class and its panel, to which the editor belongs, so the
    // editor is taken out of the window first.
    ~SliderWindow() override { window.removeChildComponent(&editor()); }

    // Call it after the knobs have been made. It gives back whether the window came up, so tests
    // wrap it in an ASSERT: input sent without the window would land on whatever else is on the
    // screen. The editor fills the window, and a short wait lets things come to rest before the
    // pointer moves.
    bool show()
    {
        window.setBounds(100, 100, 400, 300);
        editor().setBounds(window.getLocalBounds());
        window.addAndMakeVisible(editor());
        window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        window.setVisible(true);
        const bool shown = input.waitForWindow(window);
        input.settle(200);
        return shown;
    }

    // Makes a knob on the canvas whose message is a controller with the given number, which shows
    // up as the second byte: controller 9 gives "b0 09 xx".
    NuvraSlider& knobOnCC(int controller)
    {
        auto& knob = onCanvas();
        knob.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageType, 0);
        knob.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, controller);
        return knob;
    }

    juce::StringArray toDevice()
    {
        // Sends fe after everything else as an end mark. Once the mark has come out, the bytes
        // sent before it have come out too, so no fixed wait is needed. No knob here sends fe
        // itself.
        manager.getMIDIDeviceManager().getDeviceByName("Out", outputDevice, true)->sendMidiMessage(midi("fe"), 0);
        juce::StringArray all;
        // Stops at the mark, or as soon as the test has recorded a failure, so a lost mark that is
        // reported as one does not keep the loop running.
        while (!all.contains("fe") && !HasFailure())
            all.addArray(ports().takeSent("Out", 1));
        all.removeString("fe");
        return all;
    }

    juce::Component window;
    XInput input;
};
} // namespace

TEST_F(SliderWindow, AUsersDragTurnsTheKnobAndItsBytesLeaveToHostAndDevice)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto& knob = knobOnCC(9);
    ASSERT_TRUE(show());

    const auto centre = knob.getOwnedSlider().getScreenBounds().getCentre();
    // Up is negative in screen coordinates, so this drag turns the knob up.
    input.drag(centre, centre.translated(0, -40));
    EXPECT_TRUE(waitUntil([&] { return knob.getComponentValue() > 10.0; }));
    deliverMessages();

    const int value = knob.getOwner().getModulatorValue();
    EXPECT_EQ(value, (int) knob.getComponentValue());
    // The expected bytes follow from where the drag really ended, since the exact value depends on
    // the slider's size. A value of 64 would give "b0 09 40", and small values are padded to two
    // digits.
    const auto last = "b0 09 " + juce::String::toHexString(value).paddedLeft('0', 2);
    const auto host = processBlock();
    ASSERT_FALSE(host.isEmpty());
    EXPECT_EQ(host[host.size() - 1], last) << "the host's output ends at the knob's value";
    const auto device = toDevice();
    ASSERT_FALSE(device.isEmpty());
    EXPECT_EQ(device[device.size() - 1], last) << "and so does the panel's device";
    EXPECT_GT(host.size(), 1) << "every step of the drag is sent";

    input.doubleClick(centre);
    EXPECT_TRUE(waitUntil([&] { return knob.getComponentValue() == 0.0; })) << "back to the double-click value";
}

// With this option the knob turns during a drag but reports just its final value, after the button
// is let go. The press, moves and release are sent one by one, so that the state can be looked at
// while the button is held.
TEST_F(SliderWindow, WithNotificationOnReleaseADragIsReportedOnce)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto& knob = knobOnCC(10);
    knob.setProperty(Ids::uiSliderSetNotificationOnlyOnRelease, true);
    ASSERT_TRUE(show());
    knob.setComponentValue(0, true);
    // Empties the host's output of what setting the value to 0 put there, so that the count after
    // the drag covers the drag alone.
    processBlock();

    const auto centre = knob.getOwnedSlider().getScreenBounds().getCentre();
    input.moveTo(centre);
    input.press();
    // Eight moves of 6 pixels, 48 in all, give the slider several changes that could each have
    // been reported.
    for (int step = 1; step <= 8; ++step)
        input.moveTo(centre.translated(0, -6 * step));
    input.settle(100);
    EXPECT_GT(knob.getComponentValue(), 10.0) << "the knob turns while dragged";
    deliverMessages();
    EXPECT_EQ(knob.getOwner().getModulatorValue(), 0) << "nothing before the release";

    input.release();
    input.settle(100);
    deliverMessages();
    EXPECT_EQ(knob.getOwner().getModulatorValue(), (int) knob.getComponentValue());
    EXPECT_EQ(processBlock().size(), 1) << "one message for the whole drag";

    // A drag that ends where it began reports nothing.
    input.moveTo(centre);
    // Goes 30 pixels up and back to the start, so the value on release equals the value at the
    // press and there is nothing to report.
    input.press();
    input.moveTo(centre.translated(0, -30));
    input.moveTo(centre);
    input.release();
    input.settle(100);
    deliverMessages();
    EXPECT_EQ(processBlock(), juce::StringArray());
}

// A script that fails on each change of value would raise an error for every step of a drag. The
// method is switched off at the first error, while the alert waits until the button is released.
TEST_F(SliderWindow, AScriptErrorInADragDisablesTheMethodAtOnceAndIsShownOnlyAfterTheRelease)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto& knob = knobOnCC(12);
    const auto& method = addLuaMethod(panel, "turned", "function turned(mod, value) error('too far') end");
    knob.getOwner().setProperty(Ids::luaModulatorValueChange, "turned");
    ASSERT_TRUE(show());

    const auto centre = knob.getOwnedSlider().getScreenBounds().getCentre();
    input.moveTo(centre);
    input.press();
    for (int step = 1; step <= 8; ++step)
        input.moveTo(centre.translated(0, -6 * step));
    // Polls the valid flag in the method's tree with the button still down, which separates the
    // switching off from the alert that comes later.
    ASSERT_TRUE(waitUntil([&] { return !method.getMethodTree()[Ids::luaMethodValid]; }, 5000))
        << "the method is disabled while the knob is still held";
    input.settle(200);
    EXPECT_TRUE(dialogs().getAlerts().empty()) << "no box under the pointer in the middle of the drag";

    input.release();
    ASSERT_TRUE(waitUntil([&] { return !dialogs().getAlerts().empty(); }, 5000)) << "the error is shown on release";
    const auto alerts = dialogs().getAlerts();
    // One alert for the whole drag, although the knob passed through several values.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Callback error: turned");
    EXPECT_THAT(alerts[0].text.toStdString(), testing::HasSubstr("too far"));
}

TEST_F(SliderWindow, ADragOnASysExKnobSendsItsChecksummedBytes)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto& knob = onCanvas();
    knob.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageType, SysEx);
    // In this formula xx is the place of the knob's value and z4 that of a checksum over the four
    // bytes before it: 40, 00, 7F and the value.
    knob.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageSysExFormula, "F0 41 10 42 12 40 00 7F xx z4 F7");
    ASSERT_TRUE(show());

    const auto centre = knob.getOwnedSlider().getScreenBounds().getCentre();
    input.drag(centre, centre.translated(0, -40));
    EXPECT_TRUE(waitUntil([&] { return knob.getComponentValue() > 10.0; }));
    deliverMessages();

    const int value = knob.getOwner().getModulatorValue();
    const auto hex = [](int byte) { return juce::String::toHexString(byte).paddedLeft('0', 2); };
    // The checksum is the negated sum cut to seven bits; the 00 byte adds nothing and is left out.
    // For a value of 64 the sum is 64 + 127 + 64 = 255, and -255 & 7f gives 01, so the message
    // ends in "7f 40 01 f7".
    const auto expected = "f0 41 10 42 12 40 00 7f " + hex(value) + " " + hex(-(0x40 + 0x7f + value) & 0x7f) + " f7";
    const auto host = processBlock();
    ASSERT_FALSE(host.isEmpty());
    EXPECT_EQ(host[host.size() - 1], expected);
    const auto device = toDevice();
    ASSERT_FALSE(device.isEmpty());
    EXPECT_EQ(device[device.size() - 1], expected);
}

namespace
{
/** Drags the knob up by `distance` pixels in moves of `step` pixels, each delivered on its own, and gives how far
    its value went. */
double dragUp(XInput& input, NuvraSlider& knob, int distance, int step)
{
    // Starts each drag from 0 without a report, so that the value at the end is the distance
    // turned and drags can be compared.
    knob.setComponentValue(0, false);
    // Starts a little above the centre, since the value box takes up the bottom of the slider.
    const auto centre = knob.getOwnedSlider().getScreenBounds().getCentre().translated(0, -6);
    input.moveTo(centre);
    input.press();
    input.settle(30);

    // Covers the full distance only if it is a multiple of the step: 80 by 2 is forty moves and 80
    // by 40 is two.
    for (int moved = step; moved <= distance; moved += step)
    {
        input.moveTo(centre.translated(0, -moved));
        // The pause lets each move arrive by itself. Moves that were merged into one would look
        // like a fast drag and spoil the comparison.
        input.settle(5);
    }

    input.release();
    input.settle(60);
    return knob.getComponentValue();
}
} // namespace

TEST_F(SliderWindow, InVelocityModeAFastDragTurnsTheKnobFurtherThanASlowOne)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto& knob = knobOnCC(11);
    // Larger than a new knob, which leaves more room for the pointer's start inside the slider.
    knob.setBounds(40, 40, 120, 140);
    ASSERT_TRUE(show());

    // Eighty pixels up, in forty short moves or in two long ones.
    const double plainSlow = dragUp(input, knob, 80, 2);
    const double plainFast = dragUp(input, knob, 80, 40);
    EXPECT_GT(plainSlow, 10.0);
    EXPECT_NEAR(plainSlow, plainFast, 3.0) << "without velocity mode only the distance counts";

    knob.setProperty(Ids::uiSliderVelocityMode, true);
    const double slow = dragUp(input, knob, 80, 2);
    const double fast = dragUp(input, knob, 80, 40);
    EXPECT_LT(slow, 2.0) << "moves just over the threshold's speed hardly turn it";
    EXPECT_GT(fast, slow + 5.0) << "fast moves turn it further";

    // The sensitivity starts at 1.0, so 2.0 should double the turn of the same fast drag. That
    // holds only while the doubled value stays below the top of the range.
    knob.setProperty(Ids::uiSliderVelocitySensitivity, 2.0);
    const double sensitive = dragUp(input, knob, 80, 40);
    EXPECT_NEAR(sensitive, 2.0 * fast, 3.0) << "twice the sensitivity, twice the turn";

    deliverMessages();
    EXPECT_EQ(knob.getOwner().getModulatorValue(), (int) sensitive) << "the last drag reached the modulator";
}

TEST_F(SliderWindow, WhileDraggedAKnobShowsItsValueInABubble)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // Each scheme gets a knob of its own, and show() is called again for it with the same window.
    for (const juce::String scheme : {"Light", "Dark"})
    {
        editor().setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
        auto& knob = knobOnCC(12);
        // Placed away from the edges of the editor, which leaves space for the bubble beside the
        // knob.
        knob.setBounds(120, 120, 72, 96);
        knob.setProperty(Ids::uiSliderPopupBubble, true);
        ASSERT_TRUE(show());

        const auto centre = knob.getOwnedSlider().getScreenBounds().getCentre();
        input.moveTo(centre);
        input.press();
        for (int step = 1; step <= 6; ++step)
        {
            input.moveTo(centre.translated(0, -5 * step));
            input.settle(20);
        }
        input.settle(200);

        juce::BubbleComponent* bubble = nullptr;
        // The bubble is looked for among the editor's children, not the knob's. An invisible one
        // does not count.
        for (auto* child : editor().getChildren())
            if (auto* found = dynamic_cast<juce::BubbleComponent*>(child); found != nullptr && found->isVisible())
                bubble = found;

        ASSERT_NE(bubble, nullptr) << "no bubble while dragging, " << scheme;
        const auto area = bubble->getScreenBounds();
        // The picture and the text colour are both taken while the button is down, because the
        // bubble is gone after the release. The checks below use just these saved values.
        const auto picture = Pictures::save(input.grabScreen(area), "slider-popup-bubble-" + scheme);
        const auto text = bubble->findColour(juce::TooltipWindow::textColourId, true);
        input.release(); // the slider deletes its bubble
        input.settle(100);

        SCOPED_TRACE(scheme);
        EXPECT_FALSE(area.contains(centre)) << "the bubble stands beside the knob, not over it";
        EXPECT_GT(Pictures::countNear(picture, picture.getBounds(), text, 60), 3)
            << "the value is written in the bubble's text colour";
        EXPECT_GT(knob.getComponentValue(), 5.0);
        // Removes the knob before the next scheme, so that the second one is drawn and dragged on
        // a panel without the first.
        knob.getOwner().getOwnerPanel().removeModulator(&knob.getOwner());
    }
}
