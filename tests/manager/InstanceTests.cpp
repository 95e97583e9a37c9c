#include "manager/ManagerTest.h"

#include "plugin/HostStateChunk.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraNative.h"
#include "plugin/NuvraPaths.h"
#include "support/LuaSupport.h"

#include <future>

using juce::StringArray;
using testing::HasSubstr;

namespace
{
juce::ValueTree makeResourceList()
{
    return {Ids::resourceExportList,
            {},
            {{Ids::resource,
              {{Ids::resourceName, "notes"},
               {Ids::resourceFile, "notes.txt"},
               {Ids::resourceData, juce::MemoryBlock("hello", 5).toBase64Encoding()}}}}};
}

juce::File instanceFolder(const juce::String& name)
{
    return NuvraPaths::get().configFolder.getChildFile("Nuvra/Instances/" + name);
}

/** Starts the instance in the sandbox's bundle and tells whether its panel opened. */
bool panelOpens()
{
    return Instance().manager.getActivePanel() != nullptr;
}

StringArray listFiles(const juce::File& folder, bool recursive)
{
    StringArray names;
    for (const auto& file :
         folder.findChildFiles(recursive ? juce::File::findFiles : juce::File::findFilesAndDirectories, recursive))
        names.add(file.getRelativePathFrom(folder));
    names.sort(false);
    return names;
}
} // namespace

TEST(InstanceStartup, OpensExactlyTheEmbeddedPanel)
{
    const std::pair<juce::var, NuvraInstance> cases[] = {
        {{}, InstanceSingle}, {0, InstanceSingle}, {1, InstanceSingle}, {2, InstanceSingleRestriced}};

    for (const auto& [restricted, mode] : cases)
    {
        SCOPED_TRACE(restricted.toString());
        auto panel = makeSavedPanel("Synth", 3).setProperty(Ids::nuvraUseEditorWrapper, false, nullptr);
        if (!restricted.isVoid())
            panel.setProperty(Ids::restricted, restricted, nullptr);
        addSavedMethod(panel, Ids::luaPanelLoaded, "mode", "loads = (loads or '') .. mode");
        embedInstance(panel);

        Instance instance;
        auto& manager = instance.manager;
        EXPECT_EQ(manager.getInstanceMode(), mode);
        EXPECT_EQ(manager.getInstanceName(), "Synth|Ada");
        EXPECT_EQ(manager.getSettingsFolder(), instanceFolder("Synth"));
        EXPECT_EQ(manager.getManagerTree().getNumProperties(), 13);
        EXPECT_FALSE(manager.getProperty(Ids::nuvraUseEditorWrapper));
        ASSERT_EQ(instance.getPanelNames(), StringArray("Synth"));
        EXPECT_EQ(instance.knob(2).getModulatorValue(), 2);
        EXPECT_EQ(evalLua(*manager.getPanel(0), "loads"), juce::String((int) mode));
    }
}

TEST(InstanceStartup, TheEditorFitsThePanelUntilItHasBoundsOfItsOwn)
{
    embedInstance(makeSavedPanel("Synth"));
    Instance instance;
    NuvraEditor editor(instance.processor, instance.manager);

    instance.manager.setProperty(Ids::nuvraEditorBounds, "");
    instance.manager.restoreEditorBounds();
    EXPECT_EQ(editor.getLocalBounds(), juce::Rectangle<int>(500, 320));

    editor.setSize(700, 450);
    instance.manager.restoreEditorBounds();
    EXPECT_EQ(editor.getLocalBounds(), juce::Rectangle<int>(700, 450));
}

TEST(InstanceStartup, ImportsResourcesOnceUntilTheMarkerIsDeleted)
{
    embedInstance(makeSavedPanel("Synth").setProperty(Ids::panelUID, "uid", nullptr), makeResourceList());
    const auto notes = instanceFolder("Synth").getChildFile("uid/notes.txt");
    const auto marker = instanceFolder("Synth").getChildFile(".delete_me_to_reload_resources");

    EXPECT_TRUE(panelOpens());
    EXPECT_EQ(notes.loadFileAsString(), "hello");

    notes.deleteFile();
    EXPECT_TRUE(panelOpens());
    EXPECT_FALSE(notes.exists());

    ASSERT_TRUE(marker.existsAsFile());
    marker.deleteFile();
    EXPECT_TRUE(panelOpens());
    EXPECT_TRUE(notes.exists() && marker.exists());
}

TEST(InstanceStartup, ADeclinedLicenceIsAskedForAgainAtTheNextStart)
{
    auto resources = makeResourceList();
    resources.appendChild({Ids::resourceLicense, {{Ids::resourceData, "terms"}}}, nullptr);
    embedInstance(makeSavedPanel("Synth"), resources);

    EXPECT_FALSE(panelOpens());
    ASSERT_FALSE(dialogs().getAlerts().empty());
    EXPECT_EQ(dialogs().getAlerts().back().text, "AddInstancePanel failed to restore the state of the panel");
    EXPECT_FALSE(panelOpens());
}

TEST(InstanceStartup, TheMessageThreadAsksAboutALicenceWhateverThreadTheHostCallsOn)
{
    auto resources = makeResourceList();
    resources.appendChild({Ids::resourceLicense, {{Ids::resourceData, "terms"}}}, nullptr);

    // A real dialog would wait for ever on any other thread, the one with the message thread's lock included.
    dialogs().onModal = [](auto&)
    {
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
        return 1;
    };

    const auto onHostThread = [](std::function<void()> call)
    {
        const auto done = std::async(std::launch::async, call);
        EXPECT_TRUE(waitUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    };

    Instance restored;
    auto panel = makeSavedPanel("Synth");
    panel.appendChild(resources.createCopy(), nullptr);
    const auto chunk = writeStateChunk(*juce::ValueTree(Ids::manager, {}, {panel}).createXml());
    onHostThread([&] { setChunk(restored.processor, chunk); });
    EXPECT_EQ(dialogs().modalTitles.size(), 1);

    embedInstance(makeSavedPanel("Synth"), resources);
    onHostThread([] { NuvraProcessor started; });
    EXPECT_EQ(dialogs().modalTitles.size(), 2);
}

TEST(InstanceStartup, DamagedDataGivesAWorkingPlugInWithoutThePanel)
{
    embedInstance(makeSavedPanel("Synth"));
    bundleResource(1041).replaceWithText("damaged");
    EXPECT_FALSE(panelOpens());
    EXPECT_TRUE(panelOpens()) << "the marker skips the import now";

    bundleResource(1040).replaceWithText("damaged");
    Instance instance;
    EXPECT_EQ(instance.manager.getInstanceMode(), InstanceMulti);
    EXPECT_EQ(instance.manager.getManagerTree().getNumProperties(), 25);
    EXPECT_EQ(instance.manager.InitEmbeddedInstance(), "InitEmbeddedInstance instance data is invalid");
}

struct InstanceExport : ManagerTest
{
    juce::Result exportTo(const juce::File& chosen, bool restricted = false)
    {
        dialogs().files = {chosen};
        return exportNow(&panel, restricted);
    }

    juce::Result exportNow(NuvraPanel* exported, bool restricted = false)
    {
        auto result = juce::Result::fail("no answer");
        manager.getNative().exportWithDefaultPanel(exported, restricted, [&result](juce::Result r) { result = r; });
        return result;
    }

    NuvraPanel& panel = *manager.addPanel(makeSavedPanel("~My: Synth", 2));
    const juce::File folder = tempFolder().getChildFile("exports");
    const juce::File target = folder.getChildFile("Lead.vst3");
};

TEST_F(InstanceExport, WritesABundleThatStartsWithThePanel)
{
    auto& module = NuvraPaths::get().moduleFile;
    module.replaceWithText("code");
    module.withFileExtension("overrides").replaceWithText("<o/>");
    module.withFileExtension("log").replaceWithText("the author's own");

    ASSERT_TRUE(exportTo(folder.getChildFile("Lead")));
    ASSERT_TRUE(exportTo(folder.getChildFile("Lead.dll"), true)) << "replaces the first";

    EXPECT_EQ(dialogs().fileRequests[0].initialFile.getFullPathName(),
              tempFolder().getFullPathName() + "/~My Synth.vst3");
    EXPECT_EQ(listFiles(folder, true),
              StringArray("Lead.vst3/Contents/Resources/1040.bin", "Lead.vst3/Contents/Resources/1041.bin",
                          "Lead.vst3/Contents/x86_64-linux/Lead.overrides", "Lead.vst3/Contents/x86_64-linux/Lead.so"));

    juce::MemoryBlock read("stale", 5), stored;
    EXPECT_EQ(manager.getNative().getDefaultPanel(read).getErrorMessage(), "Windows Native: FindResource() failed");

    module = target.getChildFile("Contents/x86_64-linux/Lead.so");
    EXPECT_EQ(module.loadFileAsString(), "code");

    Instance exported;
    EXPECT_EQ(exported.manager.getInstanceMode(), InstanceSingleRestriced);
    EXPECT_EQ(exported.getPanelNames(), StringArray("~My: Synth"));

    bundleResource(1041, target).loadFileAsData(stored);
    EXPECT_TRUE(exported.manager.getNative().getDefaultResources(read) && read == stored);
    EXPECT_FALSE(exported.manager.getNative().readReservedResource(read));
}

TEST_F(InstanceExport, NeverTouchesTheRunningPlugInOrAnotherProgramsFolder)
{
    const auto foreign = folder.getChildFile("Reverb.vst3"), link = folder.getChildFile("link");
    foreign.getChildFile("Contents/x86_64-linux/Reverb.so").create();
    tempFolder().createSymbolicLink(link, true);
    embedInstance(makeSavedPanel("Running"));
    const auto before = listFiles(sandboxBundle(), true);

    for (const auto& running :
         {sandboxBundle(), sandboxBundle().getChildFile("Contents/Inner"), link.getChildFile("Nuvra")})
        EXPECT_THAT(exportTo(running).getErrorMessage().toStdString(), HasSubstr("running plug-in"));
    EXPECT_THAT(exportTo(foreign).getErrorMessage().toStdString(), HasSubstr("not an exported instance"));

    EXPECT_EQ(listFiles(sandboxBundle(), true), before);
    EXPECT_EQ(listFiles(foreign, true), StringArray("Contents/x86_64-linux/Reverb.so"));
}

TEST_F(InstanceExport, AFailureLeavesNoPartialCopyAndKeepsTheEarlierExport)
{
    ASSERT_TRUE(exportTo(target));
    const auto before = listFiles(folder, true);

    // A file where the copy needs its folder.
    bundleResource(1040).getParentDirectory().create();

    for (const auto& chosen : {target, folder.getChildFile("New")})
        EXPECT_EQ(exportTo(chosen).getErrorMessage(),
                  "Windows Native: exportMeWithNewResource BeginUpdateResource failed");

    EXPECT_EQ(listFiles(folder, true), before);
    EXPECT_EQ(listFiles(folder, false), StringArray("Lead.vst3"));
}

TEST_F(InstanceExport, SaysWhyNothingWasWritten)
{
    EXPECT_EQ(exportNow(nullptr).getErrorMessage(), "Windows Native: exportWithDefaultPanel got nullptr for panel");
    EXPECT_EQ(exportTo({}).getErrorMessage(), "Windows Native: exportMeWithNewResource \"Save file\" dialog failed");
    EXPECT_THAT(exportTo(juce::File("/dev/null/Lead")).getErrorMessage().toStdString(), HasSubstr("can't copy"));

    // Outside a bundle there is no telling which folder is the plug-in.
    NuvraPaths::get().moduleFile = tempFolder().getChildFile("usr/lib/Nuvra.so");
    EXPECT_THAT(exportTo(target).getErrorMessage().toStdString(), HasSubstr("GetModuleHandle()"));
}
