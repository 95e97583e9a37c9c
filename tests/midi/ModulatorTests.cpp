/*
 * Checks how a modulator is named, restored, listed as a host parameter, linked on load, removed
 * and turned into text. Tests either change modulators of the rig's own panel or open another
 * panel from XML in the same manager, so both kinds share one host parameter map. What takes
 * effect at once is checked straight away, while sent bytes and pushed values are checked after
 * the queued messages are delivered. Where the host or a script may ask from another thread, the
 * question is put on one and the answer compared with what the message thread holds.
 */
#include "components/NuvraComponent.h"
#include "plugin/NuvraVstIndexMap.h"
#include "shared/ModulatorText.h"
#include "support/ModulatorRig.h"
#include "support/SavedPanels.h"

namespace
{
struct Modulator : testing::Test, ModulatorRig
{
    /** Opens a panel of these modulators, which sends to the host too. */
    NuvraPanel& load(const juce::String& modulatorsXml)
    {
        return *manager.addPanel(
            juce::ValueTree::fromXml("<panel panelMidiOutputToHost='1'><uiPanelEditor/>" + modulatorsXml + "</panel>"));
    }

    // The attributes go into the XML as they are, so their values need quotes and no raw < or &.
    // Message type 0 is a controller message, b0 in the bytes that the tests expect.
    static juce::String slider(const juce::String& attributes)
    {
        return "<modulator " + attributes + "><midi midiMessageType='0'/><component uiType='uiSlider'/></modulator>";
    }
};
} // namespace

TEST_F(Modulator, IsFoundByItsNewNameOnly)
{
    auto& knob = addModulator("old");
    knob.setProperty(Ids::name, "new");

    EXPECT_EQ(panel.getModulatorByName("new"), &knob);
    EXPECT_EQ(panel.getModulatorByName("old"), nullptr);
}

TEST_F(Modulator, ASharedNameAnswersWithTheFirstInPanelOrderThroughRenamesAndRemoval)
{
    auto& first = addModulator("first");
    auto& second = addModulator("second");

    second.setProperty(Ids::name, "first");
    EXPECT_EQ(panel.getModulatorByName("first"), &first);
    EXPECT_EQ(panel.getModulatorByName("second"), nullptr);

    first.setProperty(Ids::name, "other");
    EXPECT_EQ(panel.getModulatorByName("first"), &second);
    EXPECT_EQ(panel.getModulatorByName("other"), &first);

    // Renamed last, it still wins over `second`: the place in the panel decides, not the time of
    // the rename.
    first.setProperty(Ids::name, "first");
    EXPECT_EQ(panel.getModulatorByName("first"), &first);
    EXPECT_EQ(panel.getModulatorByName("other"), nullptr);

    // Removal must pass the name on to the next holder, or the lookup would lose `second` or keep
    // a pointer to the removed one.
    panel.removeModulator(&first);
    EXPECT_EQ(panel.getModulatorByName("first"), &second);
    panel.removeModulator(&second);
    EXPECT_EQ(panel.getModulatorByName("first"), nullptr);
}

TEST_F(Modulator, StartsWithItsDefaultsInOrderAndAsAHostParameterAtItsIndex)
{
    auto& fresh = *panel.createNewModulator(Ids::uiSlider);
    const auto& tree = fresh.getObjectTree();

    // The names are compared in tree order, so a default that is added, dropped or moved must be
    // changed here too.
    juce::StringArray names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add(tree.getPropertyName(i).toString());
    EXPECT_EQ(names.joinIntoString(" "),
              "modulatorVstExported modulatorMax vstIndex modulatorIsStatic modulatorGlobalVariable "
              "modulatorMuteOnStart modulatorMute modulatorExcludeFromSnapshot modulatorValueExpression "
              "modulatorValueExpressionReverse modulatorControllerExpression luaModulatorGetValueForMIDI "
              "luaModulatorGetValueFromMIDI modulatorLinkedToPanelProperty modulatorLinkedToModulatorProperty "
              "modulatorLinkedToModulator modulatorLinkedToModulatorSource modulatorLinkedToComponent "
              "modulatorBaseValue modulatorCustomIndex modulatorCustomName modulatorCustomIndexGroup "
              "modulatorCustomNameGroup modulatorVstNameFormat luaModulatorValueChange name");
    // A var keeps its type: 65536 held as an int would equal the double but fail here.
    EXPECT_TRUE(tree[Ids::vstIndex].isInt());
    EXPECT_TRUE(tree[Ids::modulatorMax].isDouble());

    EXPECT_TRUE(fresh.isExportedToVst());
    EXPECT_EQ(manager.getVstIndexMap().getModulator(fresh.getVstIndex()), &fresh);
    EXPECT_EQ(fresh.getProcessor().getValueCell().hostIndex, fresh.getVstIndex());
    EXPECT_EQ(fresh.getMaxModulatorValue(), 65536);

    // Each copy is its own: a change to one leaves the next one's defaults alone.
    fresh.setProperty(Ids::modulatorVstNameFormat, "%g");
    EXPECT_EQ(panel.createNewModulator(Ids::uiSlider)->getProperty(Ids::modulatorVstNameFormat), juce::var("%n"));
}

TEST_F(Modulator, ActsOnItsDefaultsAsOneThatWasGivenThemOneByOne)
{
    // What a modulator's members show of its properties, after a move that reaches its processor's links.
    const auto stateOf = [&](NuvraModulator& modulator)
    {
        move(modulator, 5);
        deliverMessages();
        auto& processor = modulator.getProcessor();
        return juce::StringArray{juce::String(processor.getMaxValue()),
                                 juce::String(processor.getMinValue()),
                                 juce::String((int) modulator.isExportedToVst()),
                                 juce::String((int) modulator.isStatic()),
                                 juce::String(modulator.getCustomIndex()),
                                 juce::String((int) (processor.getValueCell().hostIndex == modulator.getVstIndex())),
                                 juce::String((int) manager.getVstIndexMap().contains(&modulator)),
                                 juce::String((int) processor.getValueCell().takesDetours.load()),
                                 juce::String(processor.evaluateForward(9)),
                                 juce::String(processor.evaluateReverse(9)),
                                 juce::String(panel.getGlobalVariable(0))}
            .joinIntoString(" ");
    };

    auto& fresh = *panel.createNewModulator(Ids::uiSlider);
    const auto freshState = stateOf(fresh);

    auto& twin = *panel.createNewModulator(Ids::uiSlider);
    // A copy with its own data: the loop below takes properties out of the twin's tree and puts
    // them back, which would shift the positions it counts through.
    const auto defaults = twin.getObjectTree().createCopy();
    for (int i = 0; i < defaults.getNumProperties(); ++i)
    {
        const auto name = defaults.getPropertyName(i);
        // These two belong to one modulator alone: the twin must keep a name and an index of its
        // own.
        if (name == Ids::name || name == Ids::vstIndex)
            continue;

        // Taken out first, so that the set is a real change; a ValueTree tells its listeners
        // nothing when a property gets the value it already has.
        twin.removeProperty(name);
        twin.setProperty(name, defaults[name]);
    }

    EXPECT_EQ(stateOf(twin), freshState);
    // In the order of stateOf: range 65536 and 0, exported, not static, custom index 0, host index
    // the same in cell and modulator, in the map, no detours, 9 unchanged by either expression,
    // and global variable 0 untouched at -1.
    EXPECT_EQ(freshState, "65536 0 1 0 0 1 1 0 9 9 -1");
}

TEST_F(Modulator, OtherThreadsReadEachPropertyAndTheHostNameAsTheMessageThreadLastMadeThem)
{
    // One keeps its defaults; the other mixes properties that came from XML, were set afterwards
    // or were taken out.
    auto& fresh = *panel.createNewModulator(Ids::uiSlider);
    auto& restored = *panel.createNewModulator(Ids::uiSlider);
    restored.restoreState(juce::ValueTree::fromXml(slider("name='cut' modulatorCustomName='c' modulatorMute='1'")));
    restored.setProperty(Ids::modulatorMax, 127);
    restored.removeProperty(Ids::modulatorCustomNameGroup);

    for (auto* modulator : {&fresh, &restored})
    {
        const auto& tree = modulator->getObjectTree();
        // uiType is a property of the component's tree, not of this one, and the name group was
        // removed from `restored`: for these the other thread must get a void var too.
        const auto names = {Ids::name,
                            Ids::vstIndex,
                            Ids::modulatorMax,
                            Ids::modulatorMute,
                            Ids::modulatorCustomName,
                            Ids::modulatorCustomNameGroup,
                            Ids::modulatorVstNameFormat,
                            Ids::modulatorValueExpression,
                            Ids::uiType};

        std::vector<juce::var> seen;
        juce::String hostName;
        runOnOtherThread(
            [&]
            {
                for (const auto& name : names)
                    seen.push_back(modulator->getPropertyForScript(name));
                hostName = modulator->getVstNameText();
            });
        EXPECT_EQ(hostName, modulator->getName());

        // Type counts as well as value: an answer of 1 for true would fail equalsWithSameType.
        auto read = seen.begin();
        for (const auto& name : names)
            EXPECT_TRUE((read++)->equalsWithSameType(tree[name])) << modulator->getName() << " " << name.toString();
    }
}

TEST_F(Modulator, FollowsItsIndexAndExportFlagInTheHostParameterMap)
{
    auto& parameters = manager.getVstIndexMap();
    auto& knob = addModulator("knob");

    knob.setProperty(Ids::vstIndex, 7);
    EXPECT_EQ(parameters.getModulator(7), &knob);
    // Leaving the map doesn't cost the modulator its index, so it comes back at 7.
    knob.setProperty(Ids::modulatorVstExported, false);
    EXPECT_FALSE(parameters.contains(&knob));
    knob.setProperty(Ids::modulatorVstExported, true);
    EXPECT_EQ(parameters.getModulator(7), &knob);

    // Destroyed as soon as it is made: its destructor must clear entry 8, or the map would point
    // to a dead modulator.
    std::make_unique<NuvraModulator>(panel, 8).reset();
    EXPECT_EQ(parameters.getModulator(8), nullptr);
}

TEST_F(Modulator, LoadsItsValueRangeAndMessageWithoutSending)
{
    // The saved maximum of 10 gives way to the slider's range of -5 to 50, and `own`, which is not
    // among the default properties, must be kept.
    auto& loaded = load("<modulator name='a' modulatorValue='9' modulatorMax='10' modulatorVstExported='0' own='x'"
                        " modulatorValueExpression='modulatorValue + 1'>"
                        "  <midi midiMessageType='0' midiMessageNuvraNumber='7'/>"
                        "  <component uiType='uiSlider' uiSliderMin='-5' uiSliderMax='50'/>"
                        "</modulator>" +
                        slider("name='muted' modulatorMute='1' modulatorValue='4'"));
    deliverMessages();
    auto& a = *loaded.getModulatorByName("a");

    EXPECT_EQ(sent(), "");
    EXPECT_EQ(a.getModulatorValue(), 9);
    EXPECT_EQ(a.getComponent()->getComponentValue(), 9.0);
    // The expression makes 9 into 10, 0x0a. The bytes are ready although nothing was sent.
    EXPECT_EQ(a.getMainMidiMessage().toString(), "b0 07 0a");
    EXPECT_EQ(std::pair(a.getMinModulatorValue(), a.getMaxModulatorValue()), std::pair(-5, 50));
    EXPECT_EQ(a.getPropertyString("own"), "x");
    EXPECT_FALSE(manager.getVstIndexMap().contains(&a));
    EXPECT_EQ(loaded.getModulatorByName("muted")->getPropertyInt("modulatorValue"), 4);
}

TEST_F(Modulator, LoadedLinksResolveInBothDirectionsAndPushEachValueThatTheProgramGives)
{
    // The saved values come back in panel order, and each one pushes its links: second gives last its 2, which
    // last's own 3 then replaces and pushes on to first.
    const juce::String linkTo = " modulatorLinkedToModulatorProperty='modulatorValue' modulatorLinkedToModulator=";
    // `second` names a modulator that comes after it and `last` one that comes before it, so the
    // links can't all be resolved while the list is still being built.
    auto& loaded = load(slider("name='first' modulatorValue='1'") +
                        slider("name='second' modulatorValue='2'" + linkTo + "'last'") +
                        slider("name='last' modulatorValue='3'" + linkTo + "'first'"));
    deliverMessages();

    EXPECT_EQ(loaded.getModulatorByName("first")->getModulatorValue(), 3);
    EXPECT_EQ(loaded.getModulatorByName("second")->getModulatorValue(), 2);
    EXPECT_EQ(loaded.getModulatorByName("last")->getModulatorValue(), 3);

    // 50 has to cross two links to reach `first`, so the test waits for it.
    move(*loaded.getModulatorByName("second"), 50);
    EXPECT_TRUE(waitUntil([&] { return loaded.getModulatorByName("first")->getModulatorValue() == 50; }));
}

TEST_F(Modulator, ALinkedModulatorTakesTheSourcesValueWhenAPanelOrAProgramIsLoaded)
{
    const juce::String link = " modulatorLinkedToModulatorProperty='modulatorValue' modulatorLinkedToModulator=";
    // The follower comes first and gets its own 5 before the leader pushes 9 * 2 = 18, 0x12, over
    // it.
    auto& loaded = load(
        "<modulator name='follower' modulatorValue='5'><midi midiMessageType='0' "
        "midiMessageNuvraNumber='2'/><component uiType='uiSlider'/></modulator>" +
        slider("name='leader' modulatorValue='9' modulatorValueExpression='modulatorValue * 2'" + link + "'follower'"));
    deliverMessages();
    auto& follower = *loaded.getModulatorByName("follower");
    auto& leader = *loaded.getModulatorByName("leader");

    EXPECT_EQ(follower.getModulatorValue(), 18) << "the leader's value for MIDI, not its own saved 5";
    EXPECT_EQ(follower.getProcessor().getValueAndSource().source, changedByLink);
    EXPECT_EQ(follower.getComponent()->getComponentValue(), 18.0);
    // Looked for among the bytes, since the follower may send its 5 and the leader its own message
    // as well.
    EXPECT_TRUE(sent().contains("b0 02 12")) << "and it sends it";

    // A saved program has one child per modulator, which carries its name and value. The
    // follower's 1 must lose to the leader's 20 * 2 = 40, 0x28.
    const auto program = [](int followerValue, int leaderValue)
    {
        return juce::ValueTree(Ids::panelState, {},
                               {{Ids::value, {{Ids::name, "follower"}, {Ids::value, followerValue}}},
                                {Ids::value, {{Ids::name, "leader"}, {Ids::value, leaderValue}}}});
    };
    loaded.setProgram(program(1, 20));
    deliverMessages();
    EXPECT_EQ(leader.getModulatorValue(), 20);
    EXPECT_EQ(follower.getModulatorValue(), 40);
    EXPECT_EQ(follower.getPropertyInt("modulatorValue"), 40);
    EXPECT_TRUE(sent().contains("b0 02 28"));
}

TEST(ModulatorInAnInstance, SendsItsSavedValueUnlessMutedAndTakesTheHostStateSilently)
{
    auto saved = makeSavedPanel("Synth", 3).setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    // A ValueTree child is a handle to shared data, so these changes land in `saved` itself.
    saved.getChildWithProperty(Ids::name, "knob-1").setProperty(Ids::modulatorMute, true, nullptr);
    saved.getChildWithProperty(Ids::name, "knob-2")
        .setProperty(Ids::modulatorLinkedToModulator, "knob-0", nullptr)
        .setProperty(Ids::modulatorLinkedToModulatorProperty, "modulatorValue", nullptr);
    embedInstance(saved);

    // Made after the instance is embedded, because it opens the saved panel with no further call.
    NuvraProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    // Delivers the queued updates first, then runs one block and returns the bytes that it left in
    // the buffer.
    const auto sent = [&]
    {
        deliverMessages();
        juce::AudioBuffer<float> audio(2, 256);
        juce::MidiBuffer buffer;
        processor.processBlock(audio, buffer);
        return hex(buffer).joinIntoString(", ");
    };
    const auto knob = [&](int index) { return processor.getManager().getPanel(0)->getModulatorByIndex(index); };

    // knob-2's saved value, pushed through its link, is knob-0's once both are given.
    EXPECT_EQ(sent(), "b0 00 00, b0 02 02, b0 00 02");
    EXPECT_EQ(knob(0)->getModulatorValue(), 2);
    EXPECT_EQ(knob(1)->getModulatorValue(), 1);

    // Taken before the move, so that setChunk has to bring both knobs back from 9 to 2.
    const auto state = getChunk(processor);
    ModulatorRig::move(*knob(2), 9);
    EXPECT_EQ(sent(), "b0 02 09, b0 00 09");

    setChunk(processor, state);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(knob(0)->getModulatorValue(), 2);
    EXPECT_EQ(knob(2)->getModulatorValue(), 2);
}

TEST_F(Modulator, ModulatorsSavedUnderOneNameKeepTheirOwnValues)
{
    // A name lookup gives the first twin for both, so the values can't be handed out by name.
    auto& loaded = load(slider("name='twin' modulatorValue='1'") + slider("name='twin' modulatorValue='2'"));

    EXPECT_EQ(loaded.getModulatorByIndex(0)->getModulatorValue(), 1);
    EXPECT_EQ(loaded.getModulatorByIndex(1)->getModulatorValue(), 2);
}

TEST_F(Modulator, HasAMessageTreeExactlyWhenItCarriesAValue)
{
    // The label is saved with a message tree that it must lose, the knob without one that it must
    // gain.
    auto& loaded = load("<modulator name='label'><midi midiMessageType='0'/><component uiType='uiLabel'/></modulator>"
                        "<modulator name='knob'><component uiType='uiSlider'/></modulator>");

    auto& label = *loaded.getModulatorByName("label");
    EXPECT_EQ(label.getMidiMessage(), nullptr);
    EXPECT_FALSE(label.getObjectTree().getChildWithName(Ids::midi).isValid());
    EXPECT_FALSE(manager.getVstIndexMap().contains(&label));

    auto& knob = *loaded.getModulatorByName("knob");
    knob.getMidiMessage()->setProperty(Ids::midiMessageNuvraNumber, 74);
    EXPECT_EQ(knob.getObjectTree().getChildWithName(Ids::midi)[Ids::midiMessageNuvraNumber], juce::var(74));
}

TEST_F(Modulator, ACopyRestoredIntoARunningPanelGetsItsOwnName)
{
    auto& copy = *panel.createNewModulator(Ids::uiSlider);
    // By the time the copy takes over the saved tree, "knob" is in the panel, so the saved name is
    // taken and a number is added.
    copy.restoreState(addModulator("knob").getObjectTree().createCopy());

    EXPECT_EQ(copy.getName(), "knob-1");
}

TEST_F(Modulator, RestoredAgainItHoldsBackOnlyTheLatestOfEachPropertyInTheOrderFirstHeldBack)
{
    auto& knob = addModulator("knob");
    addModulator("a");
    addModulator("b");
    const juce::String linked = "modulatorLinkedToModulator";

    // Each restore holds the same properties back again, saved in another order each time.
    const struct
    {
        const char* xml;
        bool exported;
        const char* target;
    } restores[] = {
        {"<modulator modulatorVstExported='0' modulatorLinkedToModulatorProperty='modulatorValue'"
         " modulatorLinkedToModulator='a' modulatorLinkedToPanelProperty='panelName'/>",
         false, "a"},
        {"<modulator modulatorLinkedToModulator='b' modulatorLinkedToPanelProperty='panelAuthorName'"
         " modulatorLinkedToModulatorProperty='modulatorMax' modulatorVstExported='1'/>",
         true, "b"},
        {"<modulator modulatorLinkedToPanelProperty='panelName' modulatorVstExported='0'"
         " modulatorLinkedToModulator='a' modulatorLinkedToModulatorProperty='modulatorValue'/>",
         false, "a"},
    };

    struct Written : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property) override
        {
            names.add(property.toString());
        }
        juce::StringArray names;
    } written;
    // JUCE keeps listeners with the ValueTree object they were added to, not with the shared data,
    // so this handle has to live until the listener is removed.
    auto tree = knob.getObjectTree();
    tree.addListener(&written);

    // The order of the first XML: export flag, linked property, linked modulator, panel property.
    juce::StringArray firstOrder;
    const auto first = juce::ValueTree::fromXml(restores[0].xml);
    for (int i = 0; i < first.getNumProperties(); ++i)
        firstOrder.add(first.getPropertyName(i).toString());

    for (const auto& restore : restores)
    {
        SCOPED_TRACE(restore.xml);
        knob.restoreState(juce::ValueTree::fromXml(restore.xml));
        // restoreState may write to the tree itself; just what setProgramValues writes counts
        // here.
        written.names.clear();
        knob.setProgramValues();

        EXPECT_EQ(knob.isExportedToVst(), restore.exported);
        EXPECT_EQ(manager.getVstIndexMap().contains(&knob), restore.exported);
        EXPECT_EQ(knob.getPropertyString(linked), restore.target);

        // Every one of them changes, each once, in the order in which the first restore held them back.
        EXPECT_EQ(written.names, firstOrder);
    }
    tree.removeListener(&written);
}

TEST_F(Modulator, ANewComponentTypeReplacesTheComponentInPlace)
{
    auto& knob = addModulator("knob");
    EXPECT_EQ(knob.getComponentType(), Ids::uiNone);

    knob.setComponentType(Ids::uiSlider);
    const juce::WeakReference<NuvraComponent> first = knob.getComponent();
    first->setBounds(10, 20, 30, 40);
    // Choosing the same type again must not rebuild the component.
    knob.setComponentType(Ids::uiSlider);
    EXPECT_NE(first.get(), nullptr);

    knob.setComponentType(Ids::uiButton);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(knob.getComponentType(), Ids::uiButton);
    // The position is carried over, and the tree still has two children: the old component's tree
    // is replaced, not kept beside the new one.
    EXPECT_EQ(knob.getComponent()->getPosition(), juce::Point(10, 20));
    EXPECT_EQ(knob.getObjectTree().getNumChildren(), 2);
}

TEST_F(Modulator, MayBeRemovedByAListenerOrWhileAnotherThreadUsesIt)
{
    struct Remover : NuvraPanel::Listener
    {
        void modulatorChanged(NuvraModulator* modulator) override
        {
            // Removes the modulator in the middle of the update that announces it, so the rest of
            // that update must cope with a modulator that is no longer in the panel.
            modulator->getOwnerPanel().removeModulator(modulator);
        }
    } remover;

    auto& first = addModulator("first");
    first.setProperty(Ids::modulatorGlobalVariable, 0);
    panel.addPanelListener(&remover);
    move(first, 1);
    deliverMessages();
    panel.removePanelListener(&remover);
    EXPECT_EQ(panel.getNumModulators(), 0);

    auto& second = addModulator("second");
    second.setProperty(Ids::modulatorGlobalVariable, 1);
    // While this stands, `second` can still be used after its removal, as the other thread does
    // below.
    const NuvraPanel::ScopedModulatorUse use(panel);
    panel.removeModulator(&second);
    runOnOtherThread([&] { receive(second, {"b0 01 05"}); });
    deliverMessages();
    // The 5 goes nowhere: a removed modulator doesn't write to its global variable, which still
    // reads -1.
    EXPECT_EQ(panel.getGlobalVariable(1), -1);
}

TEST_F(Modulator, TextFormats)
{
    auto& knob = addModulator("knob", CC, 7);
    knob.setProperty(Ids::modulatorCustomNameGroup, "filter");

    EXPECT_EQ(formatModulatorText(nullptr, "text"), "");
    EXPECT_EQ(formatModulatorText(&manager.getInvalidModulator(), "%n"), "<unnamed>");
    // No value has been set yet: -1, shown in hex as 32 bits.
    EXPECT_EQ(formatModulatorText(&knob, "%v/%h"), "-1/ffffffff");

    move(knob, 255);
    EXPECT_EQ(formatModulatorText(&knob, "%v/%h"), "255/ff");
    // The value is 255, but a data byte holds at most 0x7f. With component type uiNone there is
    // nothing for %N and %s to show, so they stay as written, as does the unknown %V.
    EXPECT_EQ(formatModulatorText(&knob, "%g.%n %n [%x] %N %s %V"), "filter.knob knob [b0 07 7f] %N %s %V");

    knob.setComponentType(Ids::uiLabel);
    // Tokens inside the visible name are expanded too, so %N becomes "Cutoff 255" below.
    knob.getComponent()->setProperty(Ids::componentVisibleName, "Cutoff %v");
    knob.getComponent()->setProperty(Ids::uiLabelText, "open");
    move(knob, 255); // a label hands its modulator a value at every change of its text
    EXPECT_EQ(formatModulatorText(&knob, "%N: %s"), "Cutoff 255: open");
}

TEST_F(Modulator, NamesItsHostParameterOnAnyThread)
{
    auto& knob = addModulator("knob");
    knob.setComponentType(Ids::uiSlider);
    runOnOtherThread([&] { EXPECT_EQ(knob.getVstNameText(), "knob"); });

    knob.setProperty(Ids::modulatorVstNameFormat, "%N=%v");
    knob.getComponent()->setProperty(Ids::componentVisibleName, "Cutoff");
    move(knob, 3);
    // The host's text holds the value here, so it has to be made anew on the message thread before
    // another thread reads it.
    deliverMessages();
    runOnOtherThread([&] { EXPECT_EQ(knob.getVstNameText(), "Cutoff=3"); });
}

TEST_F(Modulator, UnderThePlainFormatItsHostParameterIsItsNameWithTheTokensInItExpanded)
{
    const struct
    {
        const char* name;
        // A token in the name counts as if it stood in the format: "gain %v" at 7 is "gain 7",
        // while a lone % stays.
        const char* expected;
    } cases[] = {{"knob", "knob"}, {"gain %v", "gain 7"}, {"50%", "50%"}, {"%g", "filter"}};

    for (const auto& entry : cases)
    {
        auto& knob = addModulator("unnamed");
        knob.setProperty(Ids::modulatorCustomNameGroup, "filter");
        knob.setProperty(Ids::name, entry.name);
        move(knob, 7);
        deliverMessages();

        runOnOtherThread([&] { EXPECT_EQ(knob.getVstNameText(), juce::String(entry.expected)) << entry.name; });
        EXPECT_EQ(knob.getVstNameText(), juce::String(entry.expected)) << entry.name;
    }
}

TEST_F(Modulator, ARestoredModulatorNamesItsHostParameterFromItsWholeSavedState)
{
    // The later cases need more than the name: "cut" its name group, "res" the visible name from
    // its component's tree. A text made before those are restored would be wrong.
    const struct
    {
        const char* name;
        juce::String saved;
        const char* expected;
    } cases[] = {
        {"plain", slider("name='plain'"), "plain"},
        {"cut", slider("name='cut' modulatorVstNameFormat='%g.%n' modulatorCustomNameGroup='filter'"), "filter.cut"},
        {"res",
         "<modulator name='res' modulatorVstNameFormat='%N/%n'><midi midiMessageType='0'/>"
         "<component uiType='uiSlider' componentVisibleName='Resonance'/></modulator>",
         "Resonance/res"},
    };

    juce::String xml;
    for (const auto& entry : cases)
        xml += entry.saved;
    auto& loaded = load(xml);

    // Another thread gets the text as the message thread last made it: the restore must have made it, in a panel
    // that opens as in one that takes a copy.
    for (const auto& entry : cases)
    {
        // The copies go into the rig's panel, where these names are free, so none gets a number
        // added.
        auto& copy = *panel.createNewModulator(Ids::uiSlider);
        copy.restoreState(juce::ValueTree::fromXml(entry.saved));

        for (auto* modulator : {loaded.getModulatorByName(entry.name), &copy})
            runOnOtherThread([&]
                             { EXPECT_EQ(modulator->getVstNameText(), juce::String(entry.expected)) << entry.name; });
    }
}
