/*
 * Checks that opening a saved panel puts the saved values into its controls quietly, with no MIDI
 * sent and no value-change callback run. The helpers build a saved tree in memory, and the fixture
 * hands it to the manager and delivers the messages waiting after that. The tests then compare
 * three things that can differ: the modulator's value, the component's value and the text on
 * screen. The last test also follows the order of the script callbacks, through a Lua global named
 * events, from the opening to a later program and a user's move.
 */
#include "components/NuvraComponent.h"
#include "components/NuvraSlider.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/SavedPanels.h"

namespace
{
using Properties = std::vector<std::pair<juce::Identifier, juce::var>>;

// Builds one modulator tree with a midi child and a component child. The number 7 given here comes
// back as the middle byte of "b0 07 1f" in the last test.
juce::ValueTree savedControl(const juce::String& name, const juce::var& value, const juce::Identifier& type,
                             Properties properties = {})
{
    juce::ValueTree component(Ids::component, {{Ids::uiType, type.toString()}, {Ids::componentRectangle, "8 8 64 64"}});
    // Set after the defaults, so a caller's property replaces a default of the same name.
    for (const auto& [property, propertyValue] : properties)
        component.setProperty(property, propertyValue, nullptr);

    return {Ids::modulator,
            {{Ids::name, name}, {Ids::modulatorValue, value}},
            {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7}}}, component}};
}

juce::ValueTree savedPanelOf(std::initializer_list<juce::ValueTree> controls)
{
    auto saved = makeSavedPanel("Synth");
    saved.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    // The order of the list becomes the order of the children, which the test with the twins
    // relies on. Each tree must be newly made, since a ValueTree can have only one parent.
    for (const auto& control : controls)
        saved.appendChild(control, nullptr);
    return saved;
}

/** The text a person reads on the control: a slider's value box, else the control's own text. */
juce::String shownText(NuvraComponent& component)
{
    if (auto* slider = dynamic_cast<NuvraSlider*>(&component))
    {
        // juce::Slider gives no direct access to its value box, so it is looked for among the
        // slider's children as a Label.
        for (auto* child : slider->getOwnedSlider().getChildren())
            if (auto* box = dynamic_cast<juce::Label*>(child))
                return box->getText();
        // A text no control would show, so a missing box fails the comparison with a readable
        // reason.
        return "<no value box>";
    }
    return component.getComponentText();
}

Properties knobRange()
{
    return {{Ids::uiSliderMin, 0}, {Ids::uiSliderMax, 127}};
}

/** Records, in order, every script callback that an opening may run, with what the controls show at the time. */
void addRecordingMethods(juce::ValueTree& saved)
{
    // Records the component's value and the modulator's value as a pair, so a difference between
    // them can be seen. It looks up a modulator named 'a', which the panel must therefore have.
    // The "events or ''" is needed because the global is nil until the first callback writes it.
    addSavedMethod(saved, Ids::luaPanelLoaded, "",
                   "events = (events or '') .. 'loaded:' .. panel:getModulatorByName('a'):getComponent():getValue()"
                   " .. '/' .. panel:getModulatorByName('a'):getValue() .. ' '");
    addSavedMethod(saved, Ids::luaPanelProgramChanged, "", "events = (events or '') .. 'program '");
    addSavedMethod(saved, Ids::luaPanelModulatorValueChanged, "mod, value",
                   "events = (events or '') .. 'panel:' .. mod:getName() .. '=' .. value .. ' '");
    addSavedMethod(saved, Ids::luaModulatorValueChange, "mod, value",
                   "events = (events or '') .. 'own:' .. mod:getName() .. '=' .. value .. ' '");
    // Ties each modulator to the method added above by storing the method's name on it. Only
    // controls already in the tree are reached, so call this after they are appended. The loop
    // variable is a copy, but a ValueTree copy refers to the same data.
    for (auto child : saved)
        if (child.hasType(Ids::modulator))
            child.setProperty(Ids::luaModulatorValueChange, Ids::luaModulatorValueChange.toString(), nullptr);
}

struct PanelOpening : testing::Test, ModulatorRig
{
    // The reference does not own the panel, so it must not be used once the panel has been removed
    // from the manager.
    NuvraPanel& open(const juce::ValueTree& saved)
    {
        auto& opened = *manager.addPanel(saved);
        deliverMessages();
        return opened;
    }
};
} // namespace

TEST_F(PanelOpening, EveryKindOfControlShowsItsSavedValue)
{
    const struct
    {
        const char* label;
        juce::Identifier type;
        Properties properties;
        // A var rather than an int, so that a case can save a fraction or a text.
        juce::var saved;
        // What the modulator holds: a whole number, not limited to the control's range or steps.
        // 63.7 becomes 63, while 200 stays 200 on a knob that ends at 127.
        int value;
        // What the component holds after its own limits: 200 becomes 127, and 37 with an interval
        // of 10 becomes 40. Left empty for the button, where only the text is compared.
        std::optional<double> shownValue;
        const char* shownText; // none where the control shows no text of its value
    } cases[] = {
        {"knob", Ids::uiSlider, knobRange(), 64, 64, 64.0, "64"},
        {"knob at its start", Ids::uiSlider, knobRange(), 0, 0, 0.0, "0"},
        {"knob of its own range",
         Ids::uiSlider,
         {{Ids::uiSliderMin, -50}, {Ids::uiSliderMax, 1000}},
         700,
         700,
         700.0,
         "700"},
        {"knob below zero", Ids::uiSlider, {{Ids::uiSliderMin, -64}, {Ids::uiSliderMax, 63}}, -10, -10, -10.0, "-10"},
        {"knob past its range", Ids::uiSlider, knobRange(), 200, 200, 127.0, "127"},
        {"knob saved as a fraction", Ids::uiSlider, knobRange(), 63.7, 63, 63.0, "63"},
        {"knob saved as a text", Ids::uiSlider, knobRange(), "12", 12, 12.0, "12"},
        {"knob that steps",
         Ids::uiSlider,
         {{Ids::uiSliderMin, 0}, {Ids::uiSliderMax, 100}, {Ids::uiSliderInterval, 10}},
         37,
         37,
         40.0,
         "40"},
        {"image knob", Ids::uiImageSlider, knobRange(), 5, 5, 5.0, "5"},
        {"fixed slider", Ids::uiFixedSlider, {{Ids::uiFixedSliderContent, "a=10\nb=20\nc=30"}}, 2, 2, 2.0, "c"},
        {"toggle", Ids::uiToggleButton, {}, 1, 1, 1.0, nullptr},
        {"combo", Ids::uiCombo, {{Ids::uiComboContent, "a\nb\nc"}}, 1, 1, 1.0, "b"},
        {"button", Ids::uiButton, {{Ids::uiButtonContent, "x\ny\nz"}}, 2, 2, std::nullopt, "z"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto& opened = open(savedPanelOf({savedControl("a", c.saved, c.type, c.properties)}));
        auto& modulator = *opened.getModulatorByName("a");
        ASSERT_NE(modulator.getComponent(), nullptr);

        EXPECT_EQ(modulator.getModulatorValue(), c.value);
        // The tree must hold the converted number too, so 63.7 has become 63 there.
        EXPECT_EQ(modulator.getObjectTree()[Ids::modulatorValue], juce::var(c.value));
        if (c.shownValue)
        {
            EXPECT_EQ(modulator.getComponent()->getComponentValue(), *c.shownValue);
        }
        if (c.shownText != nullptr)
        {
            EXPECT_EQ(shownText(*modulator.getComponent()), c.shownText);
        }
        EXPECT_EQ(sent(), "") << "an opening sends nothing of its own";
        manager.removePanel(opened.getEditor(false));
    }
}

TEST_F(PanelOpening, AKnobIsOpenedWithItsValueBoxShowingItsTextAlready)
{
    struct Notices : juce::Value::Listener
    {
        void valueChanged(juce::Value&) override { ++count; }
        int count = 0;
    };

    // The fixture's open() is not used here because it delivers messages, which would use up a
    // waiting change before a listener could hear it.
    const auto opened = manager.addPanel(
        savedPanelOf({savedControl("knob", 64, Ids::uiSlider, knobRange()),
                      savedControl("at its start", 0, Ids::uiSlider, knobRange()),
                      savedControl("past its range", 200, Ids::uiSlider, knobRange()),
                      savedControl("steps", 37, Ids::uiSlider,
                                   {{Ids::uiSliderMin, 0}, {Ids::uiSliderMax, 100}, {Ids::uiSliderInterval, 10}})}));

    // A box given its text after it was made still has that change waiting to be told to whoever follows the text.
    std::vector<std::pair<juce::Label*, std::unique_ptr<Notices>>> boxes;
    // Listeners are held by raw pointer, so each Notices lives on the heap, where its address
    // stays the same while the vector grows.
    for (auto* modulator : opened->getModulators())
        for (auto* child : dynamic_cast<NuvraSlider&>(*modulator->getComponent()).getOwnedSlider().getChildren())
            if (auto* box = dynamic_cast<juce::Label*>(child))
                box->getTextValue().addListener(boxes.emplace_back(box, std::make_unique<Notices>()).second.get());

    // One box for each of the four controls; a missing one would otherwise drop out of the
    // comparison.
    ASSERT_EQ(boxes.size(), 4u);
    deliverMessages();

    juce::StringArray shown;
    for (auto& [box, notices] : boxes)
    {
        shown.add(box->getText() + (notices->count == 0 ? "" : " (set later)"));
        // The label outlives the Notices, so it must let go of the pointer first.
        box->getTextValue().removeListener(notices.get());
    }
    EXPECT_EQ(shown.joinIntoString(" "), "64 0 127 40");
}

TEST_F(PanelOpening, ControlsThatShareANameTakeTheirOwnValuesInPanelOrder)
{
    auto& opened = open(savedPanelOf({savedControl("twin", 10, Ids::uiSlider, knobRange()),
                                      savedControl("lone", 30, Ids::uiSlider, knobRange()),
                                      savedControl("twin", 20, Ids::uiSlider, knobRange())}));

    juce::StringArray shown;
    // Goes through the modulators themselves, since a lookup by name could not tell the twins
    // apart.
    for (auto* modulator : opened.getModulators())
        shown.add(modulator->getName() + "=" + juce::String(modulator->getModulatorValue()) + "/" +
                  shownText(*modulator->getComponent()));
    EXPECT_EQ(shown.joinIntoString(" "), "twin=10/10 lone=30/30 twin=20/20");
}

TEST_F(PanelOpening, AControlAddedToAnOpenPanelFromASavedTreeKeepsItsOwnStart)
{
    auto& opened = open(savedPanelOf({savedControl("a", 64, Ids::uiSlider, knobRange())}));

    // Only an opening ends with a program; a pasted control does not take its saved value.
    auto* pasted = opened.getCanvas()->addNewComponent(savedControl("pasted", 90, Ids::uiSlider, knobRange()));
    ASSERT_NE(pasted, nullptr);
    // The saved 90 is not taken: the modulator stays at -1 and the knob shows the start of its
    // range, 0.
    EXPECT_EQ(opened.getModulatorByName("pasted")->getModulatorValue(), -1);
    EXPECT_EQ(shownText(*pasted), "0");
    EXPECT_EQ(shownText(*opened.getModulatorByName("a")->getComponent()), "64");
}

TEST_F(PanelOpening, ScriptsSeeTheSameValuesAndCallsAsEver)
{
    const struct
    {
        const char* label;
        bool withCustomData;
        const char* events;
    } cases[] = {
        // The program of an opening is quiet but for its own method; the loaded method sees it applied.
        {"plain", false, "program loaded:64/64 "},
        // The restore-state method runs before the program, and sees the controls as they were made.
        {"with custom data", true, "restore:0/-1 program loaded:64/64 "},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The second control is there so that a value callback run for any control, not just 'a',
        // would show up in the events.
        auto saved = savedPanelOf(
            {savedControl("a", 64, Ids::uiSlider, knobRange()), savedControl("b", 5, Ids::uiSlider, knobRange())});
        addRecordingMethods(saved);
        if (c.withCustomData)
        {
            addSavedMethod(saved, Ids::luaPanelRestoreState, "data",
                           "events = (events or '') .. 'restore:' .."
                           " panel:getModulatorByName('a'):getComponent():getValue() .. '/' .."
                           " panel:getModulatorByName('a'):getValue() .. ' '");
            // This child is what sets the second case apart, together with the method that records
            // the restore.
            saved.appendChild({Ids::panelCustomData, {{"patch", 7}}}, nullptr);
        }

        auto& opened = open(saved);
        EXPECT_EQ(evalLua(opened, "events"), c.events);
        EXPECT_EQ(sent(), "");
        auto& knob = *opened.getModulatorByName("a");
        EXPECT_EQ(shownText(*knob.getComponent()), "64");

        // A program set later, as the host sets one, moves the control as before and calls only its own method.
        LuaScripts(opened).run("events = ''");
        // Moves 'a' from 64 to 30. The expected events hold no "panel:" or "own:" entry, so the
        // value callbacks stay quiet here too.
        opened.setProgram(
            juce::ValueTree(Ids::panelState, {}, {juce::ValueTree(Ids::value, {{Ids::name, "a"}, {Ids::value, 30}})}));
        EXPECT_EQ(evalLua(opened, "events"), "program ");
        EXPECT_EQ(shownText(*knob.getComponent()), "30");
        EXPECT_EQ(sent(), "");

        // A user's move sends and calls as ever.
        LuaScripts(opened).run("events = ''");
        knob.getComponent()->setComponentValue(31, true);
        // Has to come before the events and the sent bytes are read, so that nothing of the move
        // is still pending.
        opened.deliverPendingValues();
        EXPECT_EQ(evalLua(opened, "events"), "panel:a=31 own:a=31 ");
        EXPECT_EQ(shownText(*knob.getComponent()), "31");
        // The last byte is the new value, 31, as hex 1f. It is the only message so far, as the
        // opening and the program sent none.
        EXPECT_EQ(sent(), "b0 07 1f");

        manager.removePanel(opened.getEditor(false));
    }
}
