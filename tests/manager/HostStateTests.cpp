#include "manager/ManagerTest.h"

#include "components/NuvraComponent.h"
#include "plugin/HostStateChunk.h"
#include "plugin/NuvraPaths.h"
#include "support/LuaSupport.h"

#include <thread>

using juce::StringArray;

namespace
{
/** Its scripts keep the Lua global "patch" in the host's state. */
juce::ValueTree makeScriptedPanel(const juce::String& name)
{
    auto panel = makeSavedPanel(name, 3);
    addSavedMethod(panel, Ids::luaPanelSaveState, "data", "data:setProperty('patch', patch or 'init', nil)");
    addSavedMethod(panel, Ids::luaPanelRestoreState, "data", "patch = data:getProperty('patch')");
    return panel;
}

void setPatch(NuvraPanel& panel, const juce::String& patch)
{
    panel.getLuaManager()->runCode("patch = " + patch.quoted());
}

void openTwoPanels(NuvraManager& manager)
{
    manager.addPanel(makeScriptedPanel("Synth"));
    manager.addPanel(makeSavedPanel("Drums", 2, 3));
}

/** Every element and attribute on a line of its own, so that a failure shows the difference. */
void describe(const juce::XmlElement& element, const juce::String& parentPath, std::multiset<std::string>& lines)
{
    const auto path = parentPath + "/" + element.getTagName() + element.getStringAttribute("name").quoted();
    lines.insert(path.toStdString());

    for (int i = 0; i < element.getNumAttributes(); ++i)
        lines.insert((path + " " + element.getAttributeName(i) + "=" + element.getAttributeValue(i)).toStdString());

    for (const auto* child : element.getChildIterator())
        describe(*child, path, lines);
}

std::vector<std::string> differences(const juce::XmlElement& a, const juce::XmlElement& b)
{
    std::multiset<std::string> linesOfA, linesOfB;
    describe(a, {}, linesOfA);
    describe(b, {}, linesOfB);

    std::vector<std::string> result;
    std::set_symmetric_difference(linesOfA.begin(), linesOfA.end(), linesOfB.begin(), linesOfB.end(),
                                  std::back_inserter(result));
    return result;
}

void expectSameBytesBack(Instance& instance, const juce::MemoryBlock& chunk)
{
    setChunk(instance.processor, chunk);
    EXPECT_TRUE(getChunk(instance.processor) == chunk) << "at once";
    deliverMessages();
    juce::Thread::sleep(2); // past a time stamp's resolution
    EXPECT_TRUE(getChunk(instance.processor) == chunk) << "later";
}
} // namespace

using HostState = ManagerTest;

TEST_F(HostState, TwoPanelsComeBackWithTheirValuesAndScriptData)
{
    openTwoPanels(manager);
    manager.setProperty(Ids::nuvraColourScheme, "Dark");
    setPatch(*manager.getPanel(0), "bells");
    knob(1, 1).getProcessor().setValue({99, changedByGUI}); // saved before it has reached the tree

    Instance restored;
    setChunk(restored.processor, getChunk(processor));

    ASSERT_EQ(restored.getPanelNames(), StringArray("Synth", "Drums"));
    EXPECT_EQ(restored.manager.getProperty(Ids::nuvraColourScheme).toString(), "Dark");
    EXPECT_EQ(evalLua(*restored.manager.getPanel(0), "patch"), "bells");
    EXPECT_EQ(restored.knob(2, 0).getModulatorValue(), 2);
    EXPECT_EQ(restored.knob(1, 1).getModulatorValue(), 99);
    EXPECT_EQ(restored.manager.getVstIndexMap().getModulator(4), &restored.knob(1, 1));
    EXPECT_FALSE(restored.manager.isRestoring());
}

TEST_F(HostState, ARestoredPanelsControlsShareTheTextsTheyRepeat)
{
    openTwoPanels(manager);
    Instance restored;
    setChunk(restored.processor, getChunk(processor));

    const auto textOf = [&](int number, int panelIndex, const juce::Identifier& property)
    { return restored.knob(number, panelIndex).getComponent()->getProperty(property); };
    for (const auto& property : {Ids::componentVisibility, Ids::uiSliderMax, Ids::componentMouseCursor})
    {
        SCOPED_TRACE(property.toString());
        // As saved: the text, not the value it was made from.
        EXPECT_TRUE(textOf(0, 0, property).isString());
        EXPECT_EQ(textOf(0, 0, property).toString().getCharPointer().getAddress(),
                  textOf(1, 1, property).toString().getCharPointer().getAddress());
    }
    EXPECT_EQ(textOf(0, 0, Ids::componentVisibleName), "knob-0");
    EXPECT_EQ(textOf(1, 1, Ids::componentVisibleName), "knob-1");
}

TEST_F(HostState, RestoringAgainAndAgainNeitherLosesNorAddsAnything)
{
    openTwoPanels(manager);
    knob(0).setProperty("authorsOwn", "kept");
    setChunk(processor, getChunk(processor)); // brings in the overrides
    manager.setProperty(Ids::nuvraMenuBarHeight, 30);
    const auto original = manager.saveState();

    for (int height : {31, 32, 30})
    {
        setChunk(processor, getChunk(processor));
        deliverMessages();

        // A change, so that the save describes the panels rather than repeats the chunk.
        manager.setProperty(Ids::nuvraMenuBarHeight, height);
    }

    EXPECT_THAT(differences(*original, *manager.saveState()), testing::IsEmpty());
}

TEST_F(HostState, ASetChunkComesBackByteForByte)
{
    const auto empty = getChunk(processor);
    openTwoPanels(manager);
    setPatch(*manager.getPanel(0), "bells");
    const auto withPanels = getChunk(processor);

    // Another machine: other overrides, and an instance with settings and a panel of its own.
    NuvraPaths::get().moduleFile.withFileExtension("overrides").replaceWithText("<o nuvraTabBarDepth='40'/>");
    Instance other;
    other.manager.addToRecentFiles("/a.panel");
    other.manager.addPanel(makeSavedPanel("Other", 1));

    for (const auto& chunk : {withPanels, empty, withPanels})
    {
        expectSameBytesBack(*this, chunk);
        expectSameBytesBack(other, chunk);
        EXPECT_EQ((int) other.manager.getProperty(Ids::nuvraTabBarDepth), 40);
    }
}

TEST_F(HostState, EveryKindOfChangeAfterARestoreIsSaved)
{
    openTwoPanels(manager);
    const auto chunk = getChunk(processor);

    const std::map<std::string, std::function<void()>> changes{
        {"value",
         [&] {
             knob(0).getProcessor().setValue({50, changedByGUI});
         }},
        {"automation", [&] { runOnOtherThread([&] { processor.setParameter(1, 1.0f); }); }},
        {"script data", [&] { setPatch(*manager.getPanel(0), "bass"); }},
        {"setting", [&] { manager.setProperty(Ids::nuvraMenuBarHeight, 30); }},
        {"new panel", [&] { manager.addPanel(makeSavedPanel("New")); }},
        {"closed panel", [&] { manager.removePanel(manager.getPanel(1)->getEditor()); }}};

    for (const auto& [name, change] : changes)
    {
        setChunk(processor, chunk);
        change();
        EXPECT_FALSE(getChunk(processor) == chunk) << name;
    }
}

TEST_F(HostState, UnsavedEditsKeepTheirMarkAcrossASession)
{
    openTwoPanels(manager);
    deliverMessages();
    manager.getPanel(0)->markChangeCountSaved();
    manager.getPanel(1)->setProperty(Ids::panelVendor, "edited", true);
    deliverMessages();

    setChunk(processor, getChunk(processor));
    deliverMessages();

    EXPECT_FALSE(manager.getPanel(0)->hasUnsavedChanges());
    EXPECT_TRUE(manager.getPanel(1)->hasUnsavedChanges());
}

TEST_F(HostState, ARestoreReplacesTheOpenPanelsInTheirSavedOrder)
{
    manager.addPanel(makeSavedPanel("Old", 2, 10));
    manager.restoreState({Ids::manager,
                          {},
                          {makeSavedPanel("Second", 1).setProperty(Ids::panelIndex, 1, nullptr),
                           makeSavedPanel("First").setProperty(Ids::panelIndex, 0, nullptr)}});

    EXPECT_EQ(getPanelNames(), StringArray("First", "Second"));
    EXPECT_EQ(manager.getVstIndexMap().getLastIndex(), 0);
    EXPECT_EQ((int) manager.getProperty(Ids::nuvraMenuBarHeight), 24) << "a setting that the state lacks stays";

    manager.addPanel(makeSavedPanel("Third"));
    const auto saved = juce::ValueTree::fromXml(*manager.saveState());
    EXPECT_EQ(saved.getNumChildren(), 2 + 3);
    EXPECT_FALSE(saved.getChildWithProperty(Ids::name, "Old").isValid());
}

TEST_F(HostState, APanelWithoutANameIsRestoredAndReplacedLikeAnyOther)
{
    manager.restoreState({Ids::manager, {}, {makeSavedPanel("")}});
    EXPECT_EQ(manager.getActivePanel(), manager.getPanel(0));

    manager.restoreState({Ids::manager, {}, {makeSavedPanel("Synth")}});
    manager.getPanel(0)->markPanelDirty(); // renames its tab
    EXPECT_EQ(manager.getActivePanel(), manager.getPanel(0));
}

TEST_F(HostState, AStateOfAnotherKindClosesNothing)
{
    openTwoPanels(manager);
    LogCapture log;

    const juce::ValueTree instanceState{Ids::panelState, {{Ids::nuvraLuaDisabled, true}}};
    EXPECT_FALSE(manager.restoreState({}));
    EXPECT_FALSE(manager.restoreState(instanceState));

    EXPECT_EQ(manager.getNumPanels(), 2);
    EXPECT_FALSE(manager.isLuaDisabled());
    EXPECT_TRUE(log.contains("panelState", NuvraLog::Warning));

    // The host is told of each state that restored nothing, and of no other.
    const std::pair<const char*, juce::MemoryBlock> chunks[] = {
        {"another kind's", writeStateChunk(*instanceState.createXml())},
        {"damaged", juce::MemoryBlock("\x40\x10\0\0\xff", 5)},
        {"this kind's", getChunk(processor)},
    };
    for (const auto& [what, chunk] : chunks)
    {
        const auto before = processor.countRefusedStates();
        setChunk(processor, chunk);
        EXPECT_EQ(processor.countRefusedStates() - before, juce::String(what) == "this kind's" ? 0 : 1) << what;
    }
}

TEST_F(HostState, ARestoreWaitsWhileADialogMayBeUsingAPanel)
{
    manager.addPanel(makeSavedPanel("Preset"));
    const auto chunk = getChunk(processor);
    manager.getPanel(0)->setProperty(Ids::name, "In use");

    {
        const NuvraDialogs::ScopedWait dialog;
        expectSameBytesBack(*this, chunk);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(120);
        EXPECT_EQ(getPanelNames(), StringArray("In use"));
    }

    EXPECT_TRUE(waitUntil([&] { return getPanelNames() == StringArray("Preset"); }));
}

TEST_F(HostState, TheHostMayRestoreAndSaveFromItsOwnThreadWhileItAutomates)
{
    openTwoPanels(manager);
    const auto chunk = getChunk(processor);
    std::atomic<bool> done{false};

    std::thread audio(
        [&]
        {
            for (int i = 0; !done; ++i)
            {
                processor.setParameter(i % 5, (float) (i % 7) / 7.0f);
                std::this_thread::yield();
            }
        });
    std::thread host(
        [&]
        {
            for (int i = 0; i < 5; ++i)
            {
                setChunk(processor, chunk);
                EXPECT_FALSE(getChunk(processor).isEmpty());
            }
            done = true;
        });

    EXPECT_TRUE(waitUntil([&] { return done.load(); }, 120000));
    host.join();
    audio.join();
    EXPECT_EQ(getPanelNames(), StringArray("Synth", "Drums"));
}

TEST(InstanceState, HoldsTheProgramTheMidiOptionsTheSettingsAndTheScriptData)
{
    auto embedded = makeScriptedPanel("Synth");
    embedInstance(embedded);

    Instance first;
    auto& panel = *first.manager.getActivePanel();
    first.knob(1).getProcessor().setValue({77, changedByGUI});
    first.manager.setProperty(Ids::nuvraLogOptions, 34);
    panel.setProperty(Ids::panelMidiOutputChannelDevice, 9);
    panel.setProperty("panelCustomDataBank", "B");
    panel.setProperty(Ids::panelVendor, "not part of a program");
    setPatch(panel, "bells");
    const auto chunk = getChunk(first.processor);

    const auto state = first.manager.saveState();
    EXPECT_TRUE(state->hasTagName("panelState"));
    EXPECT_FALSE(state->hasAttribute("panelVendor"));

    // A later release of the instance reads the same state.
    embedInstance(embedded.setProperty(Ids::panelVersionMinor, 5, nullptr));
    Instance second;
    expectSameBytesBack(second, chunk);

    auto& restored = *second.manager.getActivePanel();
    EXPECT_EQ(second.manager.getNumPanels(), 1);
    EXPECT_EQ(second.knob(1).getModulatorValue(), 77);
    EXPECT_EQ(second.manager.getLog().getMidiLogOptions(), 34);
    EXPECT_EQ(restored.getOwnerMidiChannel(), 9);
    EXPECT_EQ(restored.getProperty("panelCustomDataBank").toString(), "B");
    EXPECT_EQ(evalLua(restored, "patch"), "bells");

    second.knob(1).getProcessor().setValue({78, changedByGUI});
    const auto changed = second.manager.saveState();
    EXPECT_EQ(changed->getChildByAttribute("name", "knob-1")->getIntAttribute("value"), 78);
    EXPECT_EQ(changed->getIntAttribute("panelVersionMinor"), 5);
    EXPECT_GT(changed->getDoubleAttribute("time"), state->getDoubleAttribute("time"));

    expectSameBytesBack(second, chunk);
    EXPECT_EQ(second.knob(1).getModulatorValue(), 77);
}

TEST(InstanceState, AnInstanceKeepsToItsOnePanel)
{
    embedInstance(makeSavedPanel("Synth"));
    Instance instance;

    const juce::ValueTree pluginState{Ids::manager, {}, {makeSavedPanel("Intruder")}};
    EXPECT_FALSE(instance.manager.restoreState(pluginState));
    EXPECT_EQ(instance.getPanelNames(), StringArray("Synth"));

    const auto own = getChunk(instance.processor);
    setChunk(instance.processor, writeStateChunk(*pluginState.createXml()));
    EXPECT_EQ(instance.processor.countRefusedStates(), 1);
    setChunk(instance.processor, own);
    EXPECT_EQ(instance.processor.countRefusedStates(), 1);
    EXPECT_EQ(instance.getPanelNames(), StringArray("Synth"));
}

TEST(InstanceState, WithoutItsPanelAnInstanceOnlyPassesOnWhatTheHostGaveIt)
{
    embedInstance(makeSavedPanel("Synth", 1));
    const auto chunk = []
    {
        Instance working;
        return getChunk(working.processor);
    }();

    embedInstance(makeSavedPanel("Broken", 1));
    bundleResource(1041).deleteFile();
    Instance broken;
    ASSERT_EQ(broken.manager.getActivePanel(), nullptr);

    EXPECT_TRUE(getChunk(broken.processor).isEmpty());
    expectSameBytesBack(broken, chunk);
}
