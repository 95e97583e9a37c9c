/*
 * Writes panels to files and reads them back in four forms: XML and binary, each plain or
 * compressed. It also covers exports with resources, failed or cancelled saves, and files that are
 * broken or reach outside the panel's folder. The fixture queues answers and file choices in
 * dialogs() before the call that will ask for them, so a test never waits for a user. Reading goes
 * through NuvraPanel::openPanel, which returns a tree that is invalid when the file is refused,
 * and the manager turns such a tree into a panel. The save calls return an empty string on success
 * and the reason otherwise.
 */
#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraCommands.h"
#include "plugin/NuvraSettingsFile.h"
#include "shared/BinaryTree.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/SavedPanels.h"

#include <unistd.h>

namespace
{
/** Read-only to this process even as root, whose permission checks pass on any file: for as long as it lives the
    process acts as an unprivileged user. */
class ReadOnlyForTheTest
{
public:
    // The file is made read-only before the user id changes, because the unprivileged user may not
    // change the mode of a file that root owns.
    explicit ReadOnlyForTheTest(const juce::File& target) : file(target)
    {
        file.setReadOnly(true);
        if (geteuid() == 0)
            actingAsNobody = setresuid(65534, 65534, 0) == 0; // the saved id takes root back afterwards
    }

    // Undoes the constructor in reverse: root has to be back before the file can be made writable
    // again. The check is an EXPECT, so a failure is reported without leaving the destructor
    // early.
    ~ReadOnlyForTheTest()
    {
        if (actingAsNobody)
        {
            EXPECT_EQ(setresuid(0, 0, 0), 0);
        }
        file.setReadOnly(false);
    }

    /** Seen but not writable: acting as another user, the file can also be out of sight, when a folder above it
        lets only its owner in (a private temp folder). */
    bool isReadOnly() const { return file.existsAsFile() && !file.hasWriteAccess(); }

private:
    const juce::File file;
    bool actingAsNobody = false;
    JUCE_DECLARE_NON_COPYABLE(ReadOnlyForTheTest)
};

struct PanelFiles : testing::Test, ModulatorRig
{
    static juce::File file(const juce::String& name) { return tempFolder().getChildFile(name); }

    NuvraPanel& open(const juce::File& panelFile) { return *manager.addPanel(NuvraPanel::openPanel(panelFile)); }

    // Queues the destination as the answer of the file chooser, then runs the save that asks for
    // it. A name without an extension gets the one that belongs to the command, so "a" becomes
    // a.panel for exportXml.
    static void saveAs(NuvraPanel& target, int command, const juce::File& destination)
    {
        dialogs().files.push_back(destination);
        target.savePanelAs(command);
    }

    // Builds one resource as an export file holds it. The data is JUCE's text form of a memory
    // block: the number of bytes, a dot and the encoded bytes.
    static juce::ValueTree exportEntry(const juce::String& name, const juce::String& path, const juce::String& data)
    {
        return {Ids::resource, {{Ids::resourceName, name}, {Ids::resourceFile, path}, {Ids::resourceData, data}}};
    }
};

/** The command that writes each form, and a file of that form. */
const std::pair<int, const char*> forms[] = {{NuvraCommands::exportXml, "a.panel"},
                                             {NuvraCommands::exportCompressedXml, "a.panelz"},
                                             {NuvraCommands::exportBinary, "a.bpanel"},
                                             {NuvraCommands::exportCompressedBinary, "a.bpanelz"}};

// The name must exist in the panel, because the look-up returns null for an unknown one.
int valueOf(NuvraPanel& panel, const juce::String& name)
{
    return panel.getModulatorByName(name)->getModulatorValue();
}
} // namespace

TEST_F(PanelFiles, RestoreCallsTheScriptsInOrderAndSendsOnlyWhatIsAsked)
{
    auto saved = makeSavedPanel("Synth", 3);
    // The methods are added in another order than they should run in, so the recorded order can
    // only come from the calls. Each one appends its event name without the eight letters of
    // luaPanel, and starts from an empty text because the global does not exist before the first
    // call.
    for (const auto& event :
         {Ids::luaPanelLoaded, Ids::luaPanelRestoreState, Ids::luaPanelResourcesLoaded, Ids::luaPanelBeforeLoad})
        addSavedMethod(saved, event, "", "order = (order or '') .. '" + event.toString().substring(8) + " '");

    saved.appendChild(juce::ValueTree(Ids::panelCustomData), nullptr);
    // Excluding this knob is what leaves a gap in the snapshot below, which has the messages of
    // knobs 0 and 2 only.
    saved.getChildWithProperty(Ids::name, "knob-1").setProperty(Ids::modulatorExcludeFromSnapshot, true, nullptr);
    saved.setProperty(Ids::panelMidiProgram, 5, nullptr);
    for (const auto& option :
         {Ids::panelMidiOutputToHost, Ids::panelMidiSendProgramChangeOnLoad, Ids::panelMidiSnapshotAfterLoad})
        saved.setProperty(option, true, nullptr);

    auto& restored = *manager.addPanel(saved);
    EXPECT_EQ(evalLua(restored, "order"), "BeforeLoad ResourcesLoaded RestoreState Loaded ");
    // The stored program 5 goes out as two bank messages followed by the program change.
    EXPECT_EQ(sent(), "b0 00 00, b0 20 00, c0 05");
    // The saved tree has no scheme, and restoring must not add the default that a new panel gets.
    EXPECT_FALSE(restored.getObjectTree().hasProperty(Ids::panelScheme));

    juce::StringArray snapshot;
    // The snapshot does not come with the restore itself. Blocks are processed until two messages
    // have been collected, however they are spread over the blocks.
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

    for (const auto& [command, name] : forms)
    {
        SCOPED_TRACE(name);
        // The same bare name is used for each form; the command alone decides the extension and so
        // the file that is opened next.
        saveAs(original, command, file("a"));

        auto& opened = open(file(name));
        EXPECT_EQ(valueOf(opened, "knob-1"), 1);

        // The value is moved and saved at once, with no messages delivered in between. The save
        // has to fetch the pending value itself, or the file would still hold 1.
        move(*opened.getModulatorByName("knob-1"), 99);
        EXPECT_EQ(savePanelNow(opened), "");
        // Opening the file by the same name again shows that a plain save kept the form which the
        // extension stands for.
        EXPECT_EQ(valueOf(open(file(name)), "knob-1"), 99) << "saved before its update was delivered";
    }

    EXPECT_TRUE(file("a.panel").loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

TEST_F(PanelFiles, FilesThatHoldNoPanelAreRefusedWithOneBoxThatSaysWhy)
{
    const juce::StringArray xmlLines{"NuvraPanel::openXmlPanel can't parse file contents as XML",
                                     "NuvraPanel::openXmlPanel can't open panel"};
    const struct
    {
        const char* name;
        juce::StringArray readersLines; // the XML reader's own; the others read quietly
        const char* reason;
    } cases[] = {
        {"x.panel", xmlLines, ": it holds no panel that can be read"},
        {"x.panelz", xmlLines, ": it holds no panel that can be read"},
        {"x.bpanel", {}, ": it holds no panel that can be read"},
        {"x.bpanelz", {}, ": it holds no panel that can be read"},
        {"x.txt", {}, ": it is not a panel file"},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The text breaks off inside a tag, so it can be read neither as XML nor as a binary tree,
        // whatever the extension says.
        file(test.name).replaceWithText("<panel");
        {
            // First only the reader runs, to pin the lines it logs by itself. The manager's
            // message comes on top of them in the second half.
            LogCapture log;
            EXPECT_FALSE(NuvraPanel::openPanel(file(test.name)).isValid());
            deliverMessages();
            EXPECT_EQ(log.texts(NuvraLog::Error), test.readersLines);
        }

        dialogs().closeAlerts();
        // Counted just before the second attempt, so that exactly one new box can be required.
        const auto alertsBefore = dialogs().getAlerts().size();
        const int panelsBefore = manager.getNumPanels();
        LogCapture log;
        manager.openPanel(file(test.name));
        deliverMessages();

        EXPECT_EQ(manager.getNumPanels(), panelsBefore);
        const auto alerts = dialogs().getAlerts();
        ASSERT_EQ(alerts.size(), alertsBefore + 1);
        EXPECT_EQ(alerts.back().title, "WARNING");
        EXPECT_TRUE(
            alerts.back().text.endsWith("Can't open the panel file " + file(test.name).getFullPathName() + test.reason))
            << alerts.back().text;
        // The manager logs one line more than the reader: three in all for x.panel and one for
        // x.bpanel.
        EXPECT_EQ(log.texts(NuvraLog::Error).size(), test.readersLines.size() + 1) << "the reader's lines are logged";
    }
}

TEST_F(PanelFiles, ABinaryFileThatIsCutOffOrOverstatesItsSizesIsRefused)
{
    const auto opens = [](const void* data, size_t size)
    { return file("x.bpanel").replaceWithData(data, size) && NuvraPanel::openBinPanel(file("x.bpanel")).isValid(); };

    juce::MemoryOutputStream whole;
    // The tree mixes an array with an empty element, a real number, a block of bytes, a flag and a
    // 64-bit number, so the cuts below fall inside many kinds of value.
    juce::ValueTree(Ids::panel, {{"list", juce::Array<juce::var>{1, "two", juce::var()}}, {"real", 0.5}},
                    {{Ids::modulator, {{"bytes", juce::MemoryBlock(3, true)}, {"on", true}, {"big", (juce::int64) 1}}}})
        .writeToStream(whole);

    EXPECT_TRUE(opens(whole.getData(), whole.getDataSize()));
    // Tries each length from one byte up to one short of the whole. A part that opened as a
    // smaller panel would lose the rest at the next save.
    for (size_t size = 1; size < whole.getDataSize(); ++size)
        EXPECT_FALSE(opens(whole.getData(), size)) << "Save would put this part in place of the file: " << size;

    // Each entry follows the type name that is put in front below. The entries claim more
    // properties, children, bytes or array elements than the data holds, or nest 200000 levels
    // deep. A reader that reserved memory or recursed on such claims could run out of memory or
    // stack before it noticed the end of the data.
    const std::pair<const char*, juce::String> hostile[] = {
        {"properties", "04ffffff7f"},
        {"children", "00 04ffffff50"},
        {"bytes", "0101 6100 04ffffff7f 08 00"},
        {"array", "0101 6100 0106 07 04ffffff7f 00"},
        {"array hidden in a number", "0102 6100 010e 01 00000000 6200 0106 07 04ffffff7f 00 00 00"},
        {"depth", juce::String::repeatedString("00 0101 6100", 200000) + "00 00"}};

    for (const auto& [name, afterType] : hostile)
    {
        juce::MemoryBlock data;
        data.loadFromHexString("70616e656c00" + afterType);
        EXPECT_FALSE(opens(data.getData(), data.getSize())) << name;
    }
}

TEST_F(PanelFiles, MethodsKeptInFilesRunWhenThePanelIsOpened)
{
    // This save comes before the method exists and gives the panel its file. The second save below
    // writes the tree with the method kept in a file; without it, the opened panel would know
    // nothing of the method.
    saveAs(panel, NuvraCommands::exportXml, file("a.panel"));
    addLuaMethod(panel, "loaded", "function loaded() ran = true end");
    panel.setProperty(Ids::luaPanelLoaded, "loaded");
    ASSERT_EQ(panel.convertLuaMethodsToFiles(panel.getPanelLuaDirectory().getFullPathName()), "");
    ASSERT_EQ(savePanelNow(panel), "");

    EXPECT_EQ(evalLua(open(file("a.panel")), "ran"), "true");
}

TEST_F(PanelFiles, ScriptDataInAFileSurvivesOpeningAndSaving)
{
    auto saved = makeSavedPanel("Synth");
    saved.appendChild({Ids::panelCustomData, {{"patch", 7}}}, nullptr);
    // Writes the tree straight to the file, so the custom data is there without any script having
    // saved it. The value then has to pass through opening and an ordinary save.
    file("a.panel").replaceWithText(saved.toXmlString());

    ASSERT_EQ(savePanelNow(open(file("a.panel"))), "");
    EXPECT_EQ((int) NuvraPanel::openPanel(file("a.panel")).getChildWithName(Ids::panelCustomData)["patch"], 7);
}

TEST_F(PanelFiles, APanelThatCouldNotBeSavedStaysOpenAndChanged)
{
    panel.markPanelDirty();

    // Each question takes one answer from the front, so these four serve the four calls below in
    // order.
    dialogs().answers = {"Save", "Save", "Cancel", "Save"};
    // No file is queued yet, so the chooser comes back empty after the answer Save. That counts as
    // not saved, and the caller must not close the panel.
    EXPECT_EQ(askSaveChangesNow(panel), false) << "chooser cancelled";

    // The first file lies in a folder that does not exist and makes the write fail. The third
    // question is answered with Cancel and asks for no file, so a.panel is left for the fourth.
    dialogs().files = {file("no such folder/a.panel"), file("a.panel")};
    EXPECT_EQ(askSaveChangesNow(panel), false) << "write failed";
    EXPECT_EQ(dialogs().getAlerts().at(0).title, "Can't save panel");
    EXPECT_TRUE(panel.hasUnsavedChanges());
    EXPECT_EQ(askSaveChangesNow(panel), false);

    EXPECT_EQ(askSaveChangesNow(panel), true);
    EXPECT_FALSE(panel.hasUnsavedChanges());
    EXPECT_FALSE(open(file("a.panel")).hasUnsavedChanges());
}

TEST_F(PanelFiles, AFailedSaveShowsOneBoxWithTheReason)
{
    // The box says it in plain words; the writer's own text, which names its operation, is only logged.
    LogCapture log;
    const auto missing = file("no such folder/a.bpanel");
    saveAs(panel, NuvraCommands::exportBinary, missing);
    auto alerts = dialogs().getAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Can't save panel");
    EXPECT_EQ(alerts[0].text, "I can't write to the specified file\n" + missing.getFullPathName());
    EXPECT_TRUE(log.contains("savePanelBin replaceWithData() failed on destination file " + missing.getFullPathName()));

    saveAs(panel, NuvraCommands::exportXml, file("kept.panel"));
    const auto kept = file("kept.panel").loadFileAsString();
    ASSERT_TRUE(kept.isNotEmpty());
    {
        // Lives only for the save that has to fail. Its destructor gives back the user id and the
        // write access, also when the skip below leaves the test.
        const ReadOnlyForTheTest readOnly(file("kept.panel"));
        if (!readOnly.isReadOnly())
            GTEST_SKIP() << "this machine cannot make a file read-only to the process";
        saveAs(panel, NuvraCommands::exportXml, file("kept.panel"));
    }
    // The refused write must leave the old contents whole, neither emptied nor half replaced.
    EXPECT_EQ(file("kept.panel").loadFileAsString(), kept);
    alerts = dialogs().getAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].title, "Can't save panel");
    EXPECT_EQ(alerts[1].text, "I can't write to the specified file");
}

TEST_F(PanelFiles, AnAnswerThatComesAfterThePanelWentDoesNothing)
{
    auto& doomed = *manager.addPanel(makeSavedPanel("Doomed"));
    doomed.markPanelDirty();

    // The host replaces the panels while the user still looks at the question.
    dialogs().holdAnswers = true;
    dialogs().answers = {"Save"};
    dialogs().files = {file("doomed.panel")};
    // An empty optional tells a callback that never ran from one that answered false.
    std::optional<bool> mayClose;
    doomed.askSaveChanges(true, [&](bool answer) { mayClose = answer; });
    // The panel is destroyed while its question is still open. The reference doomed is dead from
    // here on, so the checks use only the dialogs, the optional and the disk.
    manager.removePanel(doomed.getEditor(false));

    // The held answer is delivered now. One answer is handed over, but it must find the panel
    // gone: no callback, no file chooser and no file.
    EXPECT_EQ(dialogs().answerHeld(), 1);
    EXPECT_FALSE(mayClose.has_value());
    EXPECT_TRUE(dialogs().fileRequests.empty()) << "nothing is left to save";
    EXPECT_FALSE(file("doomed.panel").exists());
}

TEST_F(PanelFiles, ANameTypedWithoutItsExtensionOverwritesOnlyWhenConfirmed)
{
    file("a.panel").replaceWithText("another panel");

    // The typed name has no extension, so the chooser cannot know that a.panel will be hit. The
    // question comes after the extension is added, and with no answer queued the file stays as it
    // was.
    saveAs(panel, NuvraCommands::exportXml, file("a"));
    EXPECT_EQ(file("a.panel").loadFileAsString(), "another panel");

    dialogs().answers = {"Overwrite"};
    saveAs(panel, NuvraCommands::exportXml, file("a"));
    EXPECT_TRUE(NuvraPanel::openPanel(file("a.panel")).isValid());
}

TEST_F(PanelFiles, VersionedSaveStaysBesideThePanelWhateverItsName)
{
    file("panels").createDirectory();
    saveAs(panel, NuvraCommands::exportXml, file("panels/a.panel"));

    // Put unchanged into a path, the first name would climb to the parent folder and the second
    // could be taken for a home folder.
    for (const char* name : {"../Synth", "~Synth"})
    {
        panel.setProperty(Ids::name, name);
        panel.saveVersioned();
    }

    // Each versioned save raises the minor version, from 1_0 to 1_1 and then 1_2. The leading
    // asterisk leaves open what the odd characters of the name have become.
    for (const char* pattern : {"*Synth_1_1_*.panel", "*Synth_1_2_*.panel"})
        EXPECT_EQ(file("panels").findChildFiles(juce::File::findFiles, false, pattern).size(), 1) << pattern;
    // A versioned save is a copy on the side: the panel still belongs to the file it was saved to
    // before.
    EXPECT_EQ(panel.getPropertyString("panelFilePath"), file("panels/a.panel").getFullPathName());
}

TEST_F(PanelFiles, ScriptDataSurvivesABrokenSaveMethodAndBadNames)
{
    addLuaMethod(panel, "save",
                 "function save(data) assert(not broken)"
                 " data:setProperty('patch', 7, nil) data:setProperty('not a name', 1, nil) end");
    panel.setProperty(Ids::luaPanelSaveState, "save");
    // The result is dropped; the call lets the save method run once while it still works, so that
    // patch is stored. The property with blanks in its name must not stop this.
    getChunk(processor);
    // rawset writes the global directly, past any metatable of _G. From now on the assert in the
    // save method fails, and the next chunk has to carry the data of the first call.
    evalLua(panel, "rawset(_G, 'broken', true)");

    NuvraProcessor reloaded;
    setChunk(reloaded, getChunk(processor));

    ASSERT_EQ(reloaded.getManager().getNumPanels(), 1);
    EXPECT_EQ((int) reloaded.getManager().getPanel(0)->getObjectTree().getChildWithName(Ids::panelCustomData)["patch"],
              7);
}

TEST_F(PanelFiles, NamelessDataFromAScriptDoesNotSpoilABinaryFile)
{
    auto& original = *manager.addPanel(makeSavedPanel("Synth", 2));
    // The child without a type goes to index 0, ahead of the modulators. If it were written as it
    // is and the reader stopped there, the modulators behind it would be lost.
    ASSERT_TRUE(original.getLuaManager()->runCode(
        "panel:setProperty('', 'a', false) panel:getObjectTree():addChild(ValueTree(''), 0, nil)"))
        << original.getLuaManager()->getLastError();

    saveAs(original, NuvraCommands::exportBinary, file("a.bpanel"));
    EXPECT_EQ(open(file("a.bpanel")).getNumModulators(), 2);
}

TEST_F(PanelFiles, ExportCarriesResourcesAndALicenceButNoDevices)
{
    file("notes.txt").replaceWithText("abc");
    ASSERT_EQ(panel.getResourceManager().addResource(file("notes.txt")), "");

    dialogs().answers = {"Yes"};
    // Stands for the user accepting each modal box: the result 1 agrees to the licence, both while
    // exporting here and while loading further down.
    dialogs().onModal = [](auto&) { return 1; };
    saveAs(panel, NuvraCommands::exportWithResources, file("export"));

    auto exported = NuvraPanel::openPanel(file("export.bpanelz"));
    EXPECT_FALSE(exported.hasProperty(Ids::panelMidiOutputDevice));
    // The list holds the three bytes of the file themselves, not a path, so the export can be
    // opened where notes.txt does not exist.
    EXPECT_EQ(exported.getChildWithName(Ids::resourceExportList).getChild(0)[Ids::resourceData], juce::var("3.gI1X"));

    // As on another machine.
    exported.setProperty(Ids::panelUID, "elsewhere", nullptr);
    // Without this handler the licence box is not accepted, which makes the next panel the refused
    // case.
    dialogs().onModal = nullptr;
    auto& declined = *manager.addPanel(exported);
    EXPECT_EQ(dialogs().getAlerts().at(0).text, "Failed to load panel: User did not agree to embedded license");
    EXPECT_EQ(declined.getResourceManager().getNumResources(), 0);
    // The export holds its resources before the licence: a refused licence must leave none of them on the disk.
    EXPECT_EQ(declined.getResourceManager().getResourceDirectory().getNumberOfChildFiles(juce::File::findFiles), 0);
    EXPECT_EQ(declined.getPropertyString("panelFilePath"), "") << "Save must not overwrite the export";

    // The same tree is added once more and now accepted, so the resource has to arrive with its
    // type and its contents.
    dialogs().onModal = [](auto&) { return 1; };
    const auto* resource = manager.addPanel(exported)->getResourceManager().getResource("notes");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->getType(), NuvraPanelResourceType::Text);
    EXPECT_EQ(resource->getFile().loadFileAsString(), "abc");
}

TEST_F(PanelFiles, ImportedResourcesCannotLeaveThePanelsFolder)
{
    // The first two entries try to climb out with either kind of slash and keep just their file
    // name. The other four are refused: two have no usable name, one claims two billion bytes, and
    // one has no dot after its size. Hence four boxes and two resources.
    const juce::ValueTree list(Ids::resourceExportList, {},
                               {exportEntry("a", "../../a.ttf", "3.gI1X"), exportEntry("b", "..\\..\\b.dat", "3.gI1X"),
                                exportEntry("c", "..", "3.gI1X"), exportEntry("d", "", "3.gI1X"),
                                exportEntry("e", "e.dat", "2000000000.g"), exportEntry("f", "f.dat", "no stop")});

    auto& resources = panel.getResourceManager();
    // Refused entries are reported in boxes one by one; the import as a whole still returns no
    // error.
    EXPECT_EQ(resources.importResources(list), "");
    EXPECT_EQ(dialogs().getAlerts().size(), 4u);

    const auto folder = manager.getSettingsFile().getPanelFolder(panel.getProperty(Ids::panelUID));
    ASSERT_EQ(resources.getNumResources(), 2);
    EXPECT_TRUE(resources.getResource(0)->getFile() == folder.getChildFile("a.ttf"));
    EXPECT_TRUE(resources.getResource(1)->getFile() == folder.getChildFile("b.dat"));
    EXPECT_TRUE(resources.getResource(0)->asFont() == juce::Font()) << "three bytes are no font";
}

TEST_F(PanelFiles, OnlyARegularFileIsTakenAsAResourcesSource)
{
    // A pipe would hang the load, and /dev/zero would fill the disk.
    auto saved = makeSavedPanel("Synth");
    // /dev/null is no regular file either, but reading it ends at once, so a wrongly accepted
    // source makes the test fail instead of hang.
    saved.getOrCreateChildWithName(Ids::panelResources, nullptr)
        .appendChild({Ids::resource, {{Ids::resourceName, "a"}, {Ids::resourceSourceFile, "/dev/null"}}}, nullptr);

    EXPECT_EQ(manager.addPanel(saved)->getResourceManager().getNumResources(), 0);
}

TEST_F(PanelFiles, APanelWrittenInEachFormReadsBackAsTheSameTree)
{
    auto saved = makeSavedPanel("Synth", 3);
    saved.appendChild({Ids::panelCustomData, {{"patch", 7}}}, nullptr);
    saved.appendChild(juce::ValueTree::fromXml("<uiWindowManager><uiChildWindow uiChildWindowName=\"LuaConsole\" "
                                               "uiChildWindowState=\"10 20 300 200\"/></uiWindowManager>"),
                      nullptr);
    auto& original = *manager.addPanel(saved);
    // Gives the panel its file before a resource is added and the Lua method is moved into the
    // panel's Lua folder.
    saveAs(original, NuvraCommands::exportXml, file("Synth.panel"));

    file("art.txt").replaceWithText("pixels");
    ASSERT_EQ(original.getResourceManager().addResource(file("art.txt")), "");
    addLuaMethod(original, "loaded", "function loaded() ran = true end");
    ASSERT_EQ(original.convertLuaMethodsToFiles(original.getPanelLuaDirectory().getFullPathName()), "");

    // Leaves out the file path, the one property that has to differ between the forms. The copy is
    // needed because the parameter still shares its data with the caller's tree.
    const auto textOf = [](juce::ValueTree tree)
    {
        tree = tree.createCopy();
        tree.removeProperty(Ids::panelFilePath, nullptr);
        return tree.toXmlString();
    };

    for (const auto& [command, name] : forms)
    {
        SCOPED_TRACE(name);
        saveAs(original, command, file(name));
        const auto read = NuvraPanel::openPanel(file(name));
        ASSERT_TRUE(read.isValid());
        // Opening sets the path to the file that was read, so a later save goes back there and not
        // to the place the panel came from.
        EXPECT_EQ(read[Ids::panelFilePath].toString(), file(name).getFullPathName());
        EXPECT_EQ(textOf(read), textOf(original.getObjectTree()));
        // Unlike an export, a saved panel keeps its references: the entry of the resource and the
        // source path of the Lua method are still in the tree.
        EXPECT_EQ(read.getChildWithName(Ids::panelResources).getNumChildren(), 1);
        EXPECT_TRUE(read.getChildWithName(Ids::luaManager).toXmlString().contains("luaMethodSourcePath"));
    }
}

TEST_F(PanelFiles, EveryPropertyOfEveryControlTypeSurvivesEachForm)
{
    auto& canvas = *panel.getEditor(true)->getCanvas();
    std::map<juce::String, juce::String> controls; // type, modulator
    // Walks the menu ids and skips those without a type. An id of 100 or more would not be
    // reached, so the limit has to grow with the menu.
    for (int item = 0; item < 100; ++item)
        if (const auto* type = NuvraComponentFactory::menuIdToType(item))
        {
            // Apart, so that none lands in a group or on a tab.
            const int place = (int) controls.size();
            // Six controls to a row, 300 apart: place 7, for instance, goes to x 300 and y 300.
            auto* control = canvas.addComponentOfType(*type, {(place % 6) * 300, (place / 6) * 300});
            ASSERT_NE(control, nullptr) << type->toString();
            controls[type->toString()] = control->getOwner().getName();
        }
    // Makes sure the walk found all the types; with fewer, the comparison below would pass while
    // testing less. A new control type changes this number.
    ASSERT_EQ(controls.size(), 22u);

    // A tabs control shown on its second tab; the one from the menu has no tab.
    auto& paged = *canvas.addComponentOfType(Ids::uiTabs, {0, 2000});
    paged.setProperty(Ids::uiTabsAddTab, true);
    paged.setProperty(Ids::uiTabsAddTab, true);
    paged.setComponentValue(1, false);
    ASSERT_EQ(paged.getProperty(Ids::uiTabsCurrentTab).toString(), "1");
    controls["uiTabs on its second tab"] = paged.getOwner().getName();

    /** Each property of the control as its text, which is what every form can hold. */
    const auto textsOf = [](NuvraPanel& from, const juce::String& name)
    {
        std::map<juce::String, juce::String> texts;
        const auto tree = from.getModulatorByName(name)->getComponent()->getObjectTree();
        for (int i = 0; i < tree.getNumProperties(); ++i)
            texts[tree.getPropertyName(i).toString()] = tree[tree.getPropertyName(i)].toString();
        return texts;
    };

    for (const auto& [command, fileName] : forms)
    {
        SCOPED_TRACE(fileName);
        saveAs(panel, command, file(fileName));
        auto& opened = open(file(fileName));

        for (const auto& [type, name] : controls)
        {
            const auto before = textsOf(panel, name), after = textsOf(opened, name);
            juce::StringArray changed;
            // Compares in both directions: this loop finds properties that are lost or changed,
            // the next one those that only appear after reopening. The differences are collected,
            // so one failure lists them all for the control.
            for (const auto& [property, text] : before)
                if (const auto found = after.find(property); found == after.end() || found->second != text)
                    changed.add(property + ": " + text + " came back as " +
                                (found == after.end() ? juce::String("nothing") : found->second));
            for (const auto& [property, text] : after)
                if (before.count(property) == 0)
                    changed.add(property + ": " + text + " was not saved");
            EXPECT_EQ(changed, juce::StringArray()) << type;
        }
        // Rebuilding the controls while opening must not count as an edit.
        EXPECT_FALSE(opened.hasUnsavedChanges());
        EXPECT_EQ(opened.getModulatorByName(controls["uiTabs on its second tab"])->getComponent()->getComponentValue(),
                  1.0)
            << "the tab shown";

        // So a reopened combo still takes the colours of a look chosen for it.
        auto& combo = *opened.getModulatorByName(controls["uiCombo"])->getComponent();
        combo.setProperty(Ids::uiButtonLookAndFeel, "V4 Midnight");
        EXPECT_EQ(combo.getProperty(Ids::uiComboBgColour).toString(), "ff191926");
    }
}

TEST_F(PanelFiles, TheStreamWriterGivesExactlyTheFilesBytes)
{
    auto& original = *manager.addPanel(makeSavedPanel("Synth", 2));
    ASSERT_EQ(NuvraPanel::savePanelXml(file("a.panel"), &original, false), "");
    ASSERT_EQ(NuvraPanel::savePanelXml(file("a.panelz"), &original, true), "");

    juce::MemoryOutputStream plain, compressed;
    // Writes the same panel to memory that was just written to disk, plain and compressed, so the
    // two ways of writing can be compared byte for byte.
    NuvraPanel::writePanelXmlToStream(plain, &original, false);
    NuvraPanel::writePanelXmlToStream(compressed, &original, true);
    // With no panel nothing may be written: a single extra byte in plain would break the
    // comparison with the file below.
    NuvraPanel::writePanelXmlToStream(plain, nullptr, false);

    juce::MemoryBlock onDisk, plainOnDisk; // loadFileAsData appends
    ASSERT_TRUE(file("a.panel").loadFileAsData(plainOnDisk));
    EXPECT_EQ(plain.getMemoryBlock(), plainOnDisk);
    ASSERT_TRUE(file("a.panelz").loadFileAsData(onDisk));
    EXPECT_EQ(compressed.getMemoryBlock(), onDisk);

    // The compressed form is the plain one and a zero byte.
    juce::MemoryInputStream packed(onDisk, false);
    juce::MemoryOutputStream unpacked;
    juce::GZIPDecompressorInputStream unzip(packed);
    // The -1 copies until the compressed stream ends.
    unpacked.writeFromInputStream(unzip, -1);
    auto expected = plain.getMemoryBlock();
    expected.append("", 1);
    EXPECT_EQ(unpacked.getMemoryBlock(), expected);
    EXPECT_TRUE(plain.toString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    // Upper and lower case count alike, and the dot matters: a file simply called panel has no
    // extension.
    const std::pair<const char*, bool> names[] = {{"a.panel", true},   {"a.PANELZ", true}, {"a.bpanel", true},
                                                  {"a.bpanelz", true}, {"a.xml", false},   {"panel", false}};
    for (const auto& [name, isPanel] : names)
        EXPECT_EQ(NuvraPanel::hasPanelFileExtension(file(name)), isPanel) << name;
}

TEST_F(PanelFiles, ExportsCarryNoLuaFileFromOutsideThePanelsFolder)
{
    saveAs(panel, NuvraCommands::exportXml, file("Synth.panel"));
    file("secret.lua").replaceWithText("password = 1");
    addLuaMethod(panel, "inside", "function inside() end");
    ASSERT_EQ(panel.convertLuaMethodsToFiles(panel.getPanelLuaDirectory().getFullPathName()), "");

    const auto luaTree = panel.getObjectTree().getChildWithName(Ids::luaManager);
    // Searches the tree in depth, since a method may sit below a group and not directly under the
    // manager. It is a std::function because a lambda cannot call itself by its own name, and it
    // returns an invalid tree when nothing matches.
    std::function<juce::ValueTree(const juce::ValueTree&)> find = [&](const juce::ValueTree& parent)
    {
        for (const auto& child : parent)
            if (child[Ids::luaMethodName] == juce::var("inside"))
                return child;
            else if (const auto found = find(child); found.isValid())
                return found;
        return juce::ValueTree();
    };
    auto inside = find(luaTree);
    ASSERT_TRUE(inside.isValid());
    // Copies the entry of a method that really is kept in a file, so the new one differs only in
    // its name and in a path that leads out of the Lua folder.
    auto outside = inside.createCopy();
    outside.setProperty(Ids::luaMethodName, "outside", nullptr);
    outside.setProperty(Ids::luaMethodSourcePath, file("secret.lua").getFullPathName(), nullptr);
    inside.getParent().appendChild(outside, nullptr);

    LogCapture log;
    // The export puts the code of Lua files into the tree. The method in the panel's folder must
    // arrive with its text, while the other file's text is kept out and the log says so.
    const auto exported = panel.getExportTree().getChildWithName(Ids::luaManager).toXmlString();
    EXPECT_TRUE(exported.contains("function inside() end"));
    EXPECT_FALSE(exported.contains("password"));
    EXPECT_TRUE(log.contains("outside the panel's lua folder"));
}

namespace
{
// Returns the resource list of an export; if the file cannot be read, the result is just an
// invalid tree without children.
juce::ValueTree readExport(const juce::File& exported)
{
    return NuvraPanel::openBinPanel(exported).getChildWithName(Ids::resourceExportList);
}

// Turns the stored text back into PNG bytes and loads them as an image. If that fails the image is
// null, and a check of its bounds fails.
juce::Image exportedPicture(const juce::ValueTree& list)
{
    juce::MemoryBlock png;
    png.fromBase64Encoding(list.getChildWithName(Ids::resourcePanelSnapshot)[Ids::resourceData].toString());
    return juce::ImageFileFormat::loadFrom(png.getData(), png.getSize());
}
} // namespace

TEST_F(PanelFiles, AnExportAsksForALicenceOnlyWithResourcesAndLeavesOutWhatIsGone)
{
    // Without resources, only the picture of the panel is in the list, and no question about a
    // licence comes up.
    saveAs(panel, NuvraCommands::exportWithResources, file("bare.bpanelz"));
    EXPECT_TRUE(dialogs().questions.empty());
    const auto bare = readExport(file("bare.bpanelz"));
    ASSERT_EQ(bare.getNumChildren(), 1);
    EXPECT_TRUE(bare.getChild(0).hasType(Ids::resourcePanelSnapshot));
    juce::MemoryBlock png;
    png.fromBase64Encoding(bare.getChild(0)[Ids::resourceData].toString());
    // The size entry counts the decoded PNG bytes, not the longer text they are stored as.
    EXPECT_EQ((int) bare.getChild(0)[Ids::resourceSize], (int) png.getSize());

    for (const char* name : {"a.dat", "b.dat", "c.dat"})
    {
        file(name).replaceWithText(name);
        ASSERT_EQ(panel.getResourceManager().addResource(file(name)), "");
    }
    // The panel still lists this resource, but its file is gone from the disk. The export has to
    // pass over it without a box and keep the other two.
    panel.getResourceManager().getResource("b")->getFile().deleteFile();

    // The licence box left with Escape attaches nothing, and the export goes on.
    dialogs().answers = {"Yes"};
    dialogs().onModal = [](auto&) { return 0; };
    saveAs(panel, NuvraCommands::exportWithResources, file("x.bpanelz"));
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("License content"));
    EXPECT_TRUE(dialogs().getAlerts().empty());
    const auto list = readExport(file("x.bpanelz"));
    // Three entries remain: a, c and the picture of the panel. A licence would have made a fourth.
    ASSERT_EQ(list.getNumChildren(), 3);
    EXPECT_EQ(list.getChild(0)[Ids::resourceName].toString(), "a");
    EXPECT_EQ(list.getChild(1)[Ids::resourceName].toString(), "c");
    EXPECT_FALSE(list.getChildWithName(Ids::resourceLicense).isValid());

    // Wrong arguments come back as an error text and are not shown in a box, so the caller decides
    // what to do with them.
    EXPECT_EQ(NuvraPanel::exportPanel(nullptr, file("y.bpanelz"), nullptr, nullptr, false),
              "Undefined panel passeed to exporter");
    EXPECT_EQ(NuvraPanel::exportPanel(&panel, {}, nullptr, nullptr, false),
              "Destination file does not exist or is invalid");
}

TEST_F(PanelFiles, TheExportedTreeIsCleanedAndARestrictedOneCannotBeEdited)
{
    saveAs(panel, NuvraCommands::exportXml, file("Synth.panel"));
    addLuaMethod(panel, "loaded", "function loaded() end");
    ASSERT_EQ(panel.convertLuaMethodsToFiles(panel.getPanelLuaDirectory().getFullPathName()), "");
    panel.setProperty(Ids::panelMidiOutputDevice, "Out");
    panel.saveCustomData();
    auto editorTree = panel.getObjectTree().getChildWithName(Ids::uiPanelEditor);
    editorTree.setProperty(Ids::uiPanelMenuBarHideOnExport, true, nullptr)
        .setProperty(Ids::uiPanelMenuBarVisible, true, nullptr)
        .setProperty(Ids::uiPanelEditMode, true, nullptr);
    // Taken after all the preparations, so any difference found later comes from the export
    // itself.
    const auto before = panel.getObjectTree().toXmlString();

    // With no memory blocks given, the export goes to the file, as a single tree whose last child
    // is the resource list.
    ASSERT_EQ(NuvraPanel::exportPanel(&panel, file("x.bpanelz"), nullptr, nullptr, false), "");
    const auto exported = NuvraPanel::openBinPanel(file("x.bpanelz"));
    EXPECT_EQ(exported.getType(), Ids::panel);
    EXPECT_TRUE(exported.getChild(exported.getNumChildren() - 1).hasType(Ids::resourceExportList));
    EXPECT_FALSE(exported.hasProperty(Ids::panelMidiOutputDevice));
    EXPECT_FALSE(exported.getChildWithName(Ids::panelCustomData).isValid());
    // The menu bar was visible, but the option to hide it on export was on, so only the exported
    // tree has it switched off.
    EXPECT_EQ(exported.getChildWithName(Ids::uiPanelEditor)[Ids::uiPanelMenuBarVisible], juce::var(false));
    EXPECT_TRUE(exported.getChildWithName(Ids::luaManager).toXmlString().contains("function loaded() end"));
    EXPECT_FALSE(exported.getChildWithName(Ids::luaManager).toXmlString().contains("luaMethodSourcePath"));
    EXPECT_EQ(panel.getObjectTree().toXmlString(), before) << "an export changes nothing in the panel";

    for (const bool restricted : {false, true})
    {
        juce::MemoryBlock panelData, resourcesData;
        // With two blocks given, the panel and its resources are returned separately, so the
        // panel's tree has no resource list of its own.
        ASSERT_EQ(NuvraPanel::exportPanel(&panel, file("instance.so"), &panelData, &resourcesData, restricted), "");
        const auto block = treeFromBinary(panelData, true);
        // A restricted export carries the mark 2 and has edit mode switched off. Otherwise the
        // mark is missing altogether and edit mode stays on, as set above.
        EXPECT_EQ(block[Ids::restricted], restricted ? juce::var(2) : juce::var());
        EXPECT_EQ(block.getChildWithName(Ids::uiPanelEditor)[Ids::uiPanelEditMode], juce::var(!restricted));
        EXPECT_FALSE(block.getChildWithName(Ids::resourceExportList).isValid());
        EXPECT_TRUE(treeFromBinary(resourcesData, true).hasType(Ids::resourceExportList));
    }
}

TEST_F(PanelFiles, TheExportPictureFitsTheCanvasWithoutEnlargingIt)
{
    auto& canvas = *panel.getCanvas();
    panel.getEditor()->setProperty(Ids::uiPanelBackgroundColour, "ff336699");

    // Each pair is the size of the canvas and the area it should cover in a picture of 400 by 400.
    // The first canvas is halved to 400 by 200 and centred, which leaves (400 - 200) / 2 = 100
    // above it. The second is smaller than the picture, so it keeps its size and gets margins of
    // 100 and 150.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> cases[] = {
        {{0, 0, 800, 400}, {0, 100, 400, 200}},
        {{0, 0, 200, 100}, {100, 150, 200, 100}},
    };
    for (const auto& [size, drawn] : cases)
    {
        SCOPED_TRACE(size.toString());
        canvas.setBounds(size);
        ASSERT_EQ(NuvraPanel::exportPanel(&panel, file("x.bpanelz"), nullptr, nullptr, false), "");
        const auto picture = exportedPicture(readExport(file("x.bpanelz")));
        ASSERT_EQ(picture.getBounds(), juce::Rectangle<int>(0, 0, 400, 400));
        // Samples the middle and a point just inside the corner for the background colour, then
        // points just above and below the area, which must be transparent. The few pixels of
        // distance allow for a soft edge after scaling.
        EXPECT_EQ(picture.getPixelAt(drawn.getCentreX(), drawn.getCentreY()), juce::Colour(0xff336699));
        EXPECT_EQ(picture.getPixelAt(drawn.getX() + 2, drawn.getY() + 2), juce::Colour(0xff336699));
        EXPECT_EQ(picture.getPixelAt(drawn.getX() + 2, drawn.getY() - 3).getAlpha(), 0);
        EXPECT_EQ(picture.getPixelAt(drawn.getX() + 2, drawn.getBottom() + 2).getAlpha(), 0);
    }
}

TEST_F(PanelFiles, ANeverSavedPanelIsOfferedItsVersionFolderAndAlwaysPlainXml)
{
    manager.setProperty(Ids::panelLastSaveDir, tempFolder().getFullPathName());
    const auto version = panel.getVersionString(true, true);
    // The folder named after the version has to exist already; the chooser is then expected to
    // start inside it and not in the last folder itself.
    file(version).createDirectory();

    // The user picks a compressed binary name, yet a first plain save writes XML and changes the
    // extension, so the file to look for is chosen.panel.
    dialogs().files = {file("chosen.bpanelz")};
    EXPECT_EQ(savePanelNow(panel), "");
    ASSERT_EQ(dialogs().fileRequests.size(), 1u);
    EXPECT_EQ(dialogs().fileRequests[0].initialFile.getParentDirectory(), file(version));
    EXPECT_EQ(dialogs().fileRequests[0].initialFile.getFileName(), panel.getPanelName() + "_" + version + ".panel");
    EXPECT_TRUE(NuvraPanel::openXmlPanel(file("chosen.panel")).isValid()) << "written as plain XML";
    EXPECT_EQ(panel.getPropertyString("panelFilePath"), file("chosen.panel").getFullPathName());
}
