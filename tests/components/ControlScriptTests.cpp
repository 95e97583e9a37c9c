/*
 * Drives panel controls from Lua and compares the results as text. The fixture puts a toggle
 * button, a list box and a waveform on one panel and writes a short tone to disk; the scripts then
 * find the controls by modulator name and are evaluated through run(). What one script sets stays
 * in the controls for the next script of the same test.
 */
#include "components/NuvraListBox.h"
#include "components/NuvraToggleButton.h"
#include "components/NuvraWaveform.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"

namespace
{
struct ControlScripts : testing::Test, ModulatorRig
{
    ControlScripts()
    {
        add("power", "uiToggleButton", "uiButtonTrueValue='64'");
        // The character references decode to line feeds, so the content is three lines and the
        // list has rows 0 to 2.
        add("patches", "uiListBox", "uiListBoxContent='a&#10;b&#10;c'");
        add("scope", "uiWaveform", "");

        juce::AudioBuffer<float> tone(2, 4410);
        // 4410 samples at 44100 Hz last 0.1 s; 0.05 radians a sample is a tone of about 351 Hz, at
        // half of full scale.
        for (int i = 0; i < tone.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                tone.setSample(channel, i, 0.5f * (float) std::sin(i * 0.05));

        std::unique_ptr<juce::AudioFormatWriter> writer(
            juce::WavAudioFormat().createWriterFor(new juce::FileOutputStream(wave), 44100.0, 2, 16, {}, 0));
        // The writer owns the stream, and its destructor at the end of this constructor completes
        // the file before a test loads it.
        writer->writeFromAudioSampleBuffer(tone, 0, tone.getNumSamples());
    }

    void add(const juce::String& name, const juce::String& type, const juce::String& attributes)
    {
        auto& modulator = addModulator(name, CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='" + type + "' " + attributes + "/>"));
    }

    /** Runs the statements in a function and gives its result. */
    juce::String run(const juce::String& statements) { return evalLua(panel, "(function() " + statements + " end)()"); }

    // Initialised before the constructor's body runs, which writes to this path.
    const juce::File wave = tempFolder().getChildFile("tone.wav");
};
} // namespace

TEST_F(ControlScripts, ReachEachControlByItsOwnClass)
{
    const std::pair<juce::String, juce::String> cases[] = {
        {"local t = panel:getModulatorByName('power'):getComponent() t:setToggleState(true, false)"
         " return tostring(t:getToggleState()) .. ' ' .. t:getValueMap():getMappedValue(1)",
         "true 64"},
        {"local l = panel:getModulatorByName('patches'):getComponent() l:selectRow(2, false, true)"
         " return l:getNumRows() .. ' ' .. l:getLastRowSelected() .. ' ' .. tostring(l:isRowSelected(1))",
         "3 2 false"},
        {"local l = panel:getModulatorByName('patches'):getComponent() l:setPropertyInt('uiListBoxMultipleSelection', "
         "1) l:deselectAllRows()"
         " l:selectRangeOfRows(0, 1, false) l:flipRowSelection(2) return l:getNumSelectedRows()",
         "3"},
        {"local w = panel:getModulatorByName('scope'):getComponent()"
         " return tostring(w:loadFromFile('" +
             wave.getFullPathName() + "')) .. ' ' .. w:getCurrentFile():getFileName()",
         "true tone.wav"},
        {"local w = panel:getModulatorByName('scope'):getComponent() return tostring(w:loadFromFile('/no/such'))",
         "false"},
    };

    // The cases share the controls: the third script finds row 2 still selected by the second, so
    // it clears the list first, and rows 0 to 1 plus the flipped row 2 make 3. Matching by prefix
    // would let 64.0 pass for 64.
    for (const auto& [script, expected] : cases)
        EXPECT_TRUE(run(script).startsWith(expected)) << script << "\n gave " << run(script);

    EXPECT_EQ(run("local w = panel:getModulatorByName('scope'):getComponent() w:setEnd(-1)"
                  " return w:getPropertyDouble('uiWaveFormDrawSecondsEnd')"),
              "-1");
    // Relies on the first case having switched the button on, and shows that the script reached
    // the C++ object itself.
    EXPECT_TRUE(dynamic_cast<NuvraToggleButton&>(*panel.getModulatorByName("power")->getComponent()).getToggleState());
}

TEST_F(ControlScripts, SeeAControlsChildrenInTheirOrderAndByTheFrameworksClasses)
{
    // Each child's label text where it is a label, else its visibility: the inner button, the hidden selection
    // frame and the name label, which is on top.
    const auto seen = run("local t = panel:getModulatorByName('power'):getComponent() local seen = ''"
                          " for i = 0, t:getNumChildComponents() - 1 do local c = t:getChildComponent(i)"
                          " seen = seen .. (c.getText ~= nil and c:getText(false) or tostring(c:isVisible())) .. ' '"
                          " end return seen");
    EXPECT_EQ(seen, "true false power ");
}

TEST_F(ControlScripts, AControlThatIsGoneGivesAnErrorNotACrash)
{
    // Without "local", kept is a Lua global that outlives the function run() wraps around it, so
    // the script still has its reference after the modulator is removed.
    run("kept = panel:getModulatorByName('scope'):getComponent()");
    panel.removeModulator(panel.getModulatorByName("scope"));
    deliverMessages();

    EXPECT_TRUE(run("return kept:getNumChannels()").startsWith("ERROR")) << run("return kept:getNumChannels()");
}
