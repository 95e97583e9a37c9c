#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraCommands.h"
#include "plugin/NuvraSettingsFile.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/SavedPanels.h"

namespace
{
struct PanelFiles : testing::Test, ModulatorRig
{
    static juce::File file(const juce::String& name) { return tempFolder().getChildFile(name); }

    NuvraPanel& open(const juce::File& panelFile) { return *manager.addPanel(NuvraPanel::openPanel(panelFile)); }

    static void saveAs(NuvraPanel& target, int command, const juce::File& destination)
    {
        dialogs().files.push_back(destination);
        target.savePanelAs(command);
    }

    static juce::ValueTree exportEntry(const juce::String& name, const juce::String& path, const juce::String& data)
    {
        return {Ids::resource, {{Ids::resourceName, name}, {Ids::resourceFile, path}, {Ids::resourceData, data}}};
    }
};

int valueOf(NuvraPanel& panel, const juce::String& name)
{
    return panel.getModulatorByName(name)->getModulatorValue();
}
} // namespace

TEST_F(PanelFiles, RestoreCallsTheScriptsInOrderAndSendsOnlyWhatIsAsked)
{
    auto saved = makeSavedPanel("Synth", 3);
    for (const auto& event :
         {Ids::luaPanelLoaded, Ids::luaPanelRestoreState, Ids::luaPanelResourcesLoaded, Ids::luaPanelBeforeLoad})
        addSavedMethod(saved, event, "", "order = (order or '') .. '" + event.toString().substring(8) + " '");

    saved.appendChild(juce::ValueTree(Ids::panelCustomData), nullptr);
    saved.getChildWithProperty(Ids::name, "knob-1").setProperty(Ids::modulatorExcludeFromSnapshot, true, nullptr);
    saved.setProperty(Ids::panelMidiProgram, 5, nullptr);
    for (const auto& option :
         {Ids::panelMidiOutputToHost, Ids::panelMidiSendProgramChangeOnLoad, Ids::panelMidiSnapshotAfterLoad})
        saved.setProperty(option, true, nullptr);

    auto& restored = *manager.addPanel(saved);
    EXPECT_EQ(evalLua(restored, "order"), "BeforeLoad ResourcesLoaded RestoreState Loaded ");
    EXPECT_EQ(sent(), "b0 00 00, b0 20 00, c0 05");
    EXPECT_FALSE(restored.getObjectTree().hasProperty(Ids::panelScheme));

    juce::StringArray snapshot;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            snapshot.addArray(processBlock());
            return snapshot.size() >= 2;
        }));
    EXPECT_EQ(snapshot, juce::StringArray("b0 00 00", "b0 02 02"));
    EXPECT_FALSE(restored.hasUnsavedChanges());
}

TEST_F(PanelFiles, EachFormReadsBackAndSaveKeepsIt)
{
    auto& original = *manager.addPanel(makeSavedPanel("Synth", 2));

    const std::pair<int, const char*> forms[] = {{NuvraCommands::exportXml, "a.panel"},
                                                 {NuvraCommands::exportCompressedXml, "a.panelz"},
                                                 {NuvraCommands::exportBinary, "a.bpanel"},
                                                 {NuvraCommands::exportCompressedBinary, "a.bpanelz"}};
    for (const auto& [command, name] : forms)
    {
        SCOPED_TRACE(name);
        saveAs(original, command, file("a"));

        auto& opened = open(file(name));
        EXPECT_EQ(valueOf(opened, "knob-1"), 1);

        move(*opened.getModulatorByName("knob-1"), 99);
        EXPECT_EQ(opened.savePanel(), "");
        EXPECT_EQ(valueOf(open(file(name)), "knob-1"), 99) << "saved before its update was delivered";
    }

    EXPECT_TRUE(file("a.panel").loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

TEST_F(PanelFiles, FilesThatHoldNoPanelAreRefusedWithAnError)
{
    for (const char* name : {"x.panel", "x.panelz", "x.bpanel", "x.bpanelz", "x.txt"})
    {
        LogCapture log;
        file(name).replaceWithText("<panel");
        EXPECT_FALSE(NuvraPanel::openPanel(file(name)).isValid()) << name;
        EXPECT_FALSE(log.texts(NuvraLog::Error).isEmpty()) << name;
    }
}

TEST_F(PanelFiles, APanelThatCouldNotBeSavedStaysOpenAndChanged)
{
    panel.markPanelDirty();

    dialogs().answers = {"Save", "Save", "Cancel", "Save"};
    EXPECT_FALSE(panel.askSaveChanges(true)) << "chooser cancelled";

    dialogs().files = {file("no such folder/a.panel"), file("a.panel")};
    EXPECT_FALSE(panel.askSaveChanges(true)) << "write failed";
    EXPECT_EQ(dialogs().getAlerts().at(0).title, "Can't save panel");
    EXPECT_TRUE(panel.hasUnsavedChanges());
    EXPECT_FALSE(panel.askSaveChanges(true));

    EXPECT_TRUE(panel.askSaveChanges(true));
    EXPECT_FALSE(panel.hasUnsavedChanges());
    EXPECT_FALSE(open(file("a.panel")).hasUnsavedChanges());
}

TEST_F(PanelFiles, VersionedSaveStaysBesideThePanelWhateverItsName)
{
    file("panels").createDirectory();
    saveAs(panel, NuvraCommands::exportXml, file("panels/a.panel"));

    panel.setProperty(Ids::name, "../Synth");
    panel.saveVersioned();

    EXPECT_EQ(file("panels").findChildFiles(juce::File::findFiles, false, "*Synth_1_1_*.panel").size(), 1);
    EXPECT_EQ(panel.getPropertyString("panelFilePath"), file("panels/a.panel").getFullPathName());
}

TEST_F(PanelFiles, ScriptDataSurvivesABrokenSaveMethodAndBadNames)
{
    addLuaMethod(panel, "save",
                 "function save(data) assert(not broken)"
                 " data:setProperty('patch', 7, nil) data:setProperty('not a name', 1, nil) end");
    panel.setProperty(Ids::luaPanelSaveState, "save");
    getChunk(processor);
    evalLua(panel, "rawset(_G, 'broken', true)");

    NuvraProcessor reloaded;
    setChunk(reloaded, getChunk(processor));

    ASSERT_EQ(reloaded.getManager().getNumPanels(), 1);
    EXPECT_EQ((int) reloaded.getManager().getPanel(0)->getObjectTree().getChildWithName(Ids::panelCustomData)["patch"],
              7);
}

TEST_F(PanelFiles, ExportCarriesResourcesAndALicenceButNoDevices)
{
    file("notes.txt").replaceWithText("abc");
    ASSERT_EQ(panel.getResourceManager().addResource(file("notes.txt")), "");

    dialogs().answers = {"Yes"};
    dialogs().onModal = [](auto&) { return 1; };
    saveAs(panel, NuvraCommands::exportWithResources, file("export"));

    auto exported = NuvraPanel::openPanel(file("export.bpanelz"));
    EXPECT_FALSE(exported.hasProperty(Ids::panelMidiOutputDevice));
    EXPECT_EQ(exported.getChildWithName(Ids::resourceExportList).getChild(0)[Ids::resourceData], juce::var("3.gI1X"));

    // As on another machine.
    exported.setProperty(Ids::panelUID, "elsewhere", nullptr);
    dialogs().onModal = nullptr;
    auto& declined = *manager.addPanel(exported);
    EXPECT_EQ(dialogs().getAlerts().at(0).text, "Failed to load panel: User did not agree to embedded license");
    EXPECT_EQ(declined.getResourceManager().getNumResources(), 0);
    EXPECT_EQ(declined.getPropertyString("panelFilePath"), "") << "Save must not overwrite the export";

    dialogs().onModal = [](auto&) { return 1; };
    const auto* resource = manager.addPanel(exported)->getResourceManager().getResource("notes");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->getType(), NuvraPanelResourceType::Text);
    EXPECT_EQ(resource->getFile().loadFileAsString(), "abc");
}

TEST_F(PanelFiles, ImportedResourcesCannotLeaveThePanelsFolder)
{
    const juce::ValueTree list(Ids::resourceExportList, {},
                               {exportEntry("a", "../../a.ttf", "3.gI1X"), exportEntry("b", "..\\..\\b.dat", "3.gI1X"),
                                exportEntry("c", "..", "3.gI1X"), exportEntry("d", "", "3.gI1X"),
                                exportEntry("e", "e.dat", "2000000000.g"), exportEntry("f", "f.dat", "no stop")});

    auto& resources = panel.getResourceManager();
    EXPECT_EQ(resources.importResources(list), "");
    EXPECT_EQ(dialogs().getAlerts().size(), 4u);

    const auto folder = manager.getSettingsFile().getPanelFolder(panel.getProperty(Ids::panelUID));
    ASSERT_EQ(resources.getNumResources(), 2);
    EXPECT_TRUE(resources.getResource(0)->getFile() == folder.getChildFile("a.ttf"));
    EXPECT_TRUE(resources.getResource(1)->getFile() == folder.getChildFile("b.dat"));
    EXPECT_TRUE(resources.getResource(0)->asFont() == juce::Font()) << "three bytes are no font";
}
