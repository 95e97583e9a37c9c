/*
 * Changes a manager's settings, panels and recent files and checks what follows in its settings
 * tree, timer, log and VST index map. The ManagerTest cases each begin with a new processor whose
 * manager has no panel yet. Panels are opened from saved trees with addPanel and closed by handing
 * their editor to removePanel. The SettingsFile cases need no processor: they check which folder
 * an instance name or a panel UID leads to.
 */
#include "manager/ManagerTest.h"

#include "plugin/NuvraDocumentPanel.h"
#include "plugin/NuvraPaths.h"
#include "plugin/NuvraSettingsFile.h"
#include "support/LuaSupport.h"

using juce::StringArray;

TEST_F(ManagerTest, StartsEmptyWithTheDefaultsAndWritesNothing)
{
    EXPECT_EQ(manager.getInstanceMode(), InstanceMulti);
    EXPECT_EQ(manager.getInstanceName(), "Nuvra|Zembrin");
    EXPECT_EQ(manager.getActivePanel(), nullptr);

    const auto& settings = manager.getManagerTree();
    EXPECT_EQ(settings.getNumProperties(), 25);
    ASSERT_EQ(settings.getNumChildren(), 2);
    EXPECT_TRUE(settings.getChild(0).hasType(Ids::midiDeviceManager));
    EXPECT_TRUE(settings.getChild(1).hasType(Ids::uiWindowManager));

    // The defaults set off no reaction.
    EXPECT_FALSE(manager.isTimerRunning(NuvraManager::autoSaveTimerId));
    EXPECT_EQ(manager.getLog().getMidiLogOptions(), 0);

    EXPECT_EQ(manager.getSettingsFolder(), NuvraPaths::get().configFolder.getChildFile("Nuvra"));
    EXPECT_FALSE(manager.getSettingsFolder().exists());
}

TEST_F(ManagerTest, AutoSaveTimerFollowsBothSettings)
{
    // Milliseconds, while the setting is in seconds, and 0 while the timer is stopped.
    const auto period = [this] { return manager.getTimerInterval(NuvraManager::autoSaveTimerId); };

    manager.setProperty(Ids::nuvraAutoSaveInterval, 60);
    EXPECT_EQ(period(), 60000);
    manager.setProperty(Ids::nuvraAutoSave, false);
    // A new interval must not restart the timer while auto-save is off. It is kept, though:
    // turning auto-save back on gives 20 * 1000 ms.
    manager.setProperty(Ids::nuvraAutoSaveInterval, 20);
    EXPECT_EQ(period(), 0);
    manager.setProperty(Ids::nuvraAutoSave, true);
    EXPECT_EQ(period(), 20000);

    // 0 and -5 would give no usable period, and 3000000 * 1000 ms is beyond the 2147483647 an int
    // can hold, so the period has to be kept within bounds.
    for (const int absurd : {0, -5, 3000000})
    {
        manager.setProperty(Ids::nuvraAutoSaveInterval, absurd);
        EXPECT_GE(period(), 1000) << absurd;
    }
}

TEST_F(ManagerTest, SettingsReachTheLogAndThePanels)
{
    auto saved = makeSavedPanel("A");
    addSavedMethod(saved, Ids::luaPanelGlobalChanged, "", "");
    auto* panel = manager.addPanel(saved);
    LogCapture log;

    manager.setProperty(Ids::nuvraLuaDebug, true);
    panel->setGlobalVariable(0, 1);
    EXPECT_TRUE(log.contains("NuvraLuaMethodManager::call luaPanelGlobalChanged"));

    manager.setProperty(Ids::nuvraLogOptions, 768);
    EXPECT_EQ(manager.getLog().getMidiLogOptions(), 768);

    manager.setProperty(Ids::nuvraLuaDisabled, true);
    EXPECT_TRUE(manager.isLuaDisabled());

    manager.setProperty(Ids::nuvraLogToFile, true);
    EXPECT_TRUE(NuvraPaths::get().moduleFile.withFileExtension("log").existsAsFile());
    manager.setProperty(Ids::nuvraLogToFile, false);

    // A panel's property of the same name is not a setting.
    panel->setProperty(Ids::nuvraAutoSave, true);
    EXPECT_FALSE(manager.isTimerRunning(NuvraManager::autoSaveTimerId));
}

TEST_F(ManagerTest, NewPanelsGetUniqueNames)
{
    for (int i = 0; i < 3; ++i)
        manager.addPanel({Ids::panel, {{Ids::panelIndex, i}}});
    EXPECT_EQ(getPanelNames(), StringArray("Nuvra Panel", "Nuvra Panel2", "Nuvra Panel3"));

    // The active panel is the one added last, so the numbers now in use are 2 and 4. The gap at 3
    // is not filled: the answer is one past the highest number.
    manager.getActivePanel()->setProperty(Ids::name, "Nuvra Panel4");
    EXPECT_EQ(manager.getUniquePanelName("Nuvra Panel"), "Nuvra Panel5");
    EXPECT_EQ(manager.getUniquePanelName("Other"), "Other");
}

TEST_F(ManagerTest, PanelsStaySortedAndClosingOneLeavesNothingOfIt)
{
    manager.addPanel(makeSavedPanel("A", 1, 0));
    // The saved index 7 keeps C behind B, which is added later. Closing B also closes the gap, and
    // C ends at index 1.
    auto* last = manager.addPanel(makeSavedPanel("C", 1, 2).setProperty(Ids::panelIndex, 7, nullptr));
    auto* middle = manager.addPanel(makeSavedPanel("B", 1, 1));
    EXPECT_EQ(getPanelNames(), StringArray("A", "B", "C"));
    EXPECT_EQ(manager.getActivePanel(), middle);

    manager.removePanel(nullptr);
    manager.removePanel(middle->getEditor());
    deliverMessages();

    EXPECT_EQ(getPanelNames(), StringArray("A", "C"));
    EXPECT_EQ((int) last->getProperty(Ids::panelIndex), 1);
    EXPECT_EQ(manager.getDocumentPanel().getNumDocuments(), 2);
    EXPECT_FALSE(manager.getManagerTree().getChildWithProperty(Ids::name, "B").isValid());
    EXPECT_EQ(manager.getModulators().size(), 2);
    EXPECT_EQ(manager.getVstIndexMap().getModulator(1), nullptr);
    // C's knob keeps the VST index 2 it was saved with, although its panel has moved up.
    EXPECT_EQ(manager.getVstIndexMap().getModulator(2), &knob(0, 1));
}

TEST_F(ManagerTest, ClosingAPanelKeepsTheOtherPanelsModulatorsInTheirOrder)
{
    std::vector<NuvraPanel*> opened;
    std::vector<juce::Array<NuvraModulator*>> knobs;
    for (int i = 0; i < 3; ++i)
    {
        // Three knobs a panel, from index 3 * i on: A has 0 to 2, B 3 to 5 and C 6 to 8. So 4
        // below is B's middle knob and 7 is C's.
        opened.push_back(manager.addPanel(makeSavedPanel(juce::String::charToString('A' + i), 3, 3 * i)));
        knobs.push_back(opened.back()->getModulators());
    }
    const auto of = [&knobs](std::initializer_list<int> panels)
    {
        juce::Array<NuvraModulator*> list;
        for (const int panel : panels)
            list.addArray(knobs[(size_t) panel]);
        return list;
    };
    ASSERT_EQ(manager.getModulators(), of({0, 1, 2}));

    manager.removePanel(opened[1]->getEditor());
    EXPECT_EQ(manager.getModulators(), of({0, 2}));
    EXPECT_EQ(manager.getVstIndexMap().getModulator(4), nullptr);
    EXPECT_EQ(manager.getVstIndexMap().getModulator(7), knobs[2][1]);

    manager.removePanel(opened[0]->getEditor());
    EXPECT_EQ(manager.getModulators(), of({2}));
}

TEST_F(ManagerTest, OpenDialogOpensThePanelAndRemembersEvenAFileThatFails)
{
    const auto good = tempFolder().getChildFile("synth.panel"), bad = tempFolder().getChildFile("synth.BPANEL");
    // The file names another path as its own; after opening, the path it was read from has to
    // replace it.
    makeSavedPanel("Synth").setProperty(Ids::panelFilePath, "/elsewhere/old.panel", nullptr).createXml()->writeTo(good);
    good.copyFileTo(bad);
    dialogs().files = {good, bad};

    for (int i = 0; i < 3; ++i) // the third is cancelled
        manager.openPanelDialog();

    ASSERT_EQ(getPanelNames(), StringArray("Synth"));
    EXPECT_EQ(manager.getPanel(0)->getProperty(Ids::panelFilePath).toString(), good.getFullPathName());
    EXPECT_EQ(manager.getProperty(Ids::panelLastSaveDir).toString(), tempFolder().getFullPathName());
    EXPECT_EQ(manager.getRecentFiles(), StringArray(bad.getFullPathName(), good.getFullPathName()));
    EXPECT_EQ(dialogs().fileRequests[1].initialFile, good);
}

TEST_F(ManagerTest, RecentFilesKeepTheTenNewestWhateverTheirNames)
{
    // Exactly ten names, so /oldest drops out. The name /a is in the list twice and stays so, and
    // the quotes and the semicolon could split a list kept as delimited text.
    const StringArray newestFirst{"/a", "/o'neil/b", "/c;d", "/12\" mix", "/a", "/5", "/6", "/7", "/8", "/9"};

    manager.addToRecentFiles("/oldest");
    for (int i = newestFirst.size(); --i >= 0;)
        manager.addToRecentFiles(newestFirst[i]);

    EXPECT_EQ(manager.getRecentFiles(), newestFirst);
}

TEST(SettingsFile, NoInstanceNameLeadsOutOfTheSettingsFolder)
{
    const auto instances = NuvraPaths::get().configFolder.getChildFile("Nuvra/Instances");
    EXPECT_EQ(NuvraSettingsFile("DX 7.1").getFolder(), instances.getChildFile("DX 7.1"));

    // The last name is 128 characters of three UTF-8 bytes each, 384 in all, where common file
    // systems allow 255 for a name. It has to be shortened for createDirectory to succeed there.
    const StringArray names{
        "",  ".",     "..",    " ..",          "../../autostart",
        "~", "~root", "/etc/", "a\\..\\..\\b", juce::String::repeatedString(juce::String::charToString(0x97f3), 128)};
    for (const auto& name : names)
    {
        NuvraSettingsFile settings(name);
        // The folder must be a direct child: this fails for a name that climbs out with .. as well
        // as for one that nests through a separator.
        EXPECT_EQ(settings.getFolder().getParentDirectory(), instances) << name;
        EXPECT_TRUE(settings.getFolder().createDirectory()) << name;
        EXPECT_EQ(settings.getProperties().getUserSettings()->getFile().getParentDirectory(), settings.getFolder());
    }
}

TEST(SettingsFile, OnlyAPlainPanelUIDNamesAFolder)
{
    const NuvraSettingsFile settings;
    EXPECT_EQ(settings.getPanelFolder("8.a+B.c9"), settings.getFolder().getChildFile("8.a+B.c9"));

    // Each of these gives an empty File. Instances is a plain word, but the folders of the named
    // instances lie under it.
    for (const auto* uid : {"", ".", "..", "../x", "a/b", "/tmp", "a\\b", "C:x", "~", "~root", "Instances"})
        EXPECT_EQ(settings.getPanelFolder(uid), juce::File()) << uid;
}
