#include "manager/ManagerTest.h"

#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraPaths.h"
#include "shared/BinaryTree.h"
#include "shared/Files.h"
#include "support/LuaSupport.h"

namespace
{
juce::ValueTree makeLicensedList()
{
    return {Ids::resourceExportList,
            {},
            {{Ids::resource,
              {{Ids::resourceName, "notes"},
               {Ids::resourceFile, "notes.txt"},
               {Ids::resourceData, juce::MemoryBlock("hello", 5).toBase64Encoding()}}},
             {Ids::resourceLicense, {{Ids::resourceData, "Use it kindly."}}}}};
}

juce::File writeLicensedExport(const juce::String& uid = "licensed")
{
    auto saved = makeSavedPanel("Synth", 2).setProperty(Ids::panelUID, uid, nullptr);
    saved.appendChild(makeLicensedList(), nullptr);

    const auto file = tempFolder().getChildFile(uid + ".bpanelz");
    EXPECT_TRUE(replaceFileWithData(file, treeToBinary(saved, true)));
    return file;
}

juce::DialogWindow* findAgreementWindow()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::DialogWindow*>(juce::Desktop::getInstance().getComponent(i));
            window != nullptr && window->getName() == "License agreement" && window->isVisible())
            return window;
    return nullptr;
}

template <typename Type>
Type* findChild(juce::Component& parent, const std::function<bool(Type&)>& matches)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*>(child); typed != nullptr && matches(*typed))
            return typed;
        if (auto* found = findChild(*child, matches))
            return found;
    }
    return nullptr;
}

/** Presses a button of the agreement window as the user would, and waits until the window has gone. */
void answer(const juce::String& buttonText)
{
    auto* window = findAgreementWindow();
    ASSERT_NE(window, nullptr);
    auto* button = findChild<juce::TextButton>(*window, [&buttonText](juce::TextButton& candidate)
                                               { return candidate.getButtonText() == buttonText; });
    ASSERT_NE(button, nullptr);
    button->triggerClick();
    EXPECT_TRUE(waitUntil([] { return findAgreementWindow() == nullptr; }));
}

/** The real dialogs only for what the call shows: the alerts after the answer still go to the fake ones. */
void withRealDialogs(const std::function<void()>& call)
{
    NuvraDialogs::replaceWith(nullptr);
    call();
    NuvraDialogs::replaceWith(&dialogs());
}

juce::File instanceFolder()
{
    return NuvraPaths::get().configFolder.getChildFile("Nuvra/Instances/Synth");
}
} // namespace

TEST(LicenseAgreement, OpeningAnExportReturnsWhileTheAgreementWaitsAndTheAnswerOpensThePanel)
{
    struct Case
    {
        const char* button;
        bool unpacked;
        std::vector<juce::String> alerts;
    };
    const Case cases[] = {{"Yes", true, {}},
                          {"No", false, {"Failed to load panel: User did not agree to embedded license"}}};

    for (const auto& [button, unpacked, alerts] : cases)
    {
        SCOPED_TRACE(button);
        const auto file = writeLicensedExport(button);
        Instance instance;
        auto& manager = instance.manager;
        const auto alertsBefore = dialogs().getAlerts().size();

        withRealDialogs([&] { manager.openPanel(file); });

        // Returned with the question open, and no loop of its own waiting below this test.
        auto* window = findAgreementWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(NuvraDialogs::ScopedWait::isActive());
        EXPECT_EQ(manager.getNumPanels(), 0);
        auto* text = findChild<juce::TextEditor>(*window, [](juce::TextEditor&) { return true; });
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), "Use it kindly.");
        EXPECT_TRUE(text->isReadOnly() && text->isMultiLine());
        EXPECT_GE(text->getWidth(), 500);
        EXPECT_GE(text->getHeight(), 400);

        answer(button);
        ASSERT_EQ(manager.getNumPanels(), 1) << "the panel opens in both cases, as it always did";
        auto& panel = *manager.getPanel(0);
        const auto* notes = panel.getResourceManager().getResource("notes");
        EXPECT_EQ(notes != nullptr, unpacked);
        if (notes != nullptr)
        {
            EXPECT_EQ(notes->getFile().loadFileAsString(), "hello");
        }
        EXPECT_EQ(panel.getPropertyString("panelFilePath"), unpacked ? file.getFullPathName() : "");
        EXPECT_EQ(panel.getNumModulators(), unpacked ? 2 : 0);

        std::vector<juce::String> shown;
        for (size_t i = alertsBefore; i < dialogs().getAlerts().size(); ++i)
            shown.push_back(dialogs().getAlerts()[i].text);
        EXPECT_EQ(shown, alerts);
    }
    EXPECT_TRUE(dialogs().modalTitles.isEmpty()) << "the import did not ask again";
}

TEST(LicenseAgreementAfterTheManager, AnAnswerAfterThePlugInHasGoneDoesNothing)
{
    const auto file = writeLicensedExport();
    auto instance = std::make_unique<Instance>();
    withRealDialogs([&] { instance->manager.openPanel(file); });
    ASSERT_NE(findAgreementWindow(), nullptr);

    instance.reset();
    answer("Yes");
    deliverMessages();
    EXPECT_TRUE(dialogs().getAlerts().empty());
}

TEST(LicenseAgreementOfAnInstance, TheInstanceStartsAndItsPanelOpensOnceTheUserHasAnswered)
{
    struct Case
    {
        const char* button;
        bool opens;
        juce::String lastAlert;
    };
    const Case cases[] = {{"Yes", true, {}},
                          {"No", false, "AddInstancePanel failed to restore the state of the panel"}};

    for (const auto& [button, opens, lastAlert] : cases)
    {
        SCOPED_TRACE(button);
        auto saved = makeSavedPanel("Synth", 2).setProperty(Ids::panelUID, "uid", nullptr);
        addSavedMethod(saved, Ids::luaPanelLoaded, "mode", "loaded = true");
        embedInstance(saved, makeLicensedList());
        const auto marker = instanceFolder().getChildFile(".delete_me_to_reload_resources");
        marker.deleteFile();
        instanceFolder().getChildFile("uid").deleteRecursively();
        dialogs().closeAlerts();

        std::unique_ptr<Instance> instance;
        withRealDialogs([&] { instance = std::make_unique<Instance>(); });
        ASSERT_NE(findAgreementWindow(), nullptr);
        EXPECT_EQ(instance->manager.getActivePanel(), nullptr);

        // The host restores its state while the user reads: it reaches the panel once that is open.
        instance->manager.restoreState({Ids::panelState, {}, {{Ids::value, {{Ids::name, "knob-1"}, {Ids::value, 9}}}}});

        answer(button);
        auto* panel = instance->manager.getActivePanel();
        ASSERT_EQ(panel != nullptr, opens);
        EXPECT_EQ(instanceFolder().getChildFile("uid/notes.txt").loadFileAsString(), opens ? "hello" : "");
        EXPECT_EQ(marker.existsAsFile(), opens) << "a declined licence is asked again at the next start";
        if (panel != nullptr)
        {
            EXPECT_EQ(evalLua(*panel, "tostring(loaded)"), "true");
            EXPECT_EQ(instance->knob(1).getModulatorValue(), 9);
        }
        if (lastAlert.isNotEmpty())
        {
            ASSERT_FALSE(dialogs().getAlerts().empty());
            EXPECT_EQ(dialogs().getAlerts().back().text, lastAlert);
        }
        EXPECT_TRUE(dialogs().modalTitles.isEmpty());
    }
}

TEST(LicenseAgreementOfAnInstance, APlugInRemovedBeforeTheAnswerAsksAgainAtTheNextStart)
{
    embedInstance(makeSavedPanel("Synth").setProperty(Ids::panelUID, "uid", nullptr), makeLicensedList());
    const auto marker = instanceFolder().getChildFile(".delete_me_to_reload_resources");

    std::unique_ptr<Instance> instance;
    withRealDialogs([&] { instance = std::make_unique<Instance>(); });
    ASSERT_NE(findAgreementWindow(), nullptr);
    instance.reset();
    EXPECT_FALSE(marker.exists());

    answer("Yes");
    deliverMessages();
    EXPECT_FALSE(instanceFolder().getChildFile("uid/notes.txt").exists());

    // Next time the fake user agrees at once.
    dialogs().onModal = [](auto&) { return 1; };
    Instance next;
    ASSERT_NE(next.manager.getActivePanel(), nullptr);
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("License agreement"));
    EXPECT_EQ(instanceFolder().getChildFile("uid/notes.txt").loadFileAsString(), "hello");
}

TEST(LicenseAgreementOfAnInstance, TheHostCountsThePanelsParametersWhileTheLicenceWaits)
{
    // More exported controls than the 64 parameters that a plug-in without a panel offers.
    embedInstance(makeSavedPanel("Synth", 100).setProperty(Ids::panelUID, "uid", nullptr), makeLicensedList());
    instanceFolder().getChildFile(".delete_me_to_reload_resources").deleteFile();

    std::unique_ptr<Instance> instance;
    withRealDialogs([&] { instance = std::make_unique<Instance>(); });
    ASSERT_NE(findAgreementWindow(), nullptr);
    EXPECT_EQ(instance->processor.getNumParameters(), 100) << "what the host reads as the plug-in is made";

    answer("Yes");
    ASSERT_NE(instance->manager.getActivePanel(), nullptr);
    EXPECT_EQ(instance->processor.getNumParameters(), 100);
    EXPECT_EQ(instance->processor.getParameterName(99), "knob-99");
    instance.reset();

    // Started again, the licence is not asked, and the panel opens at once: the same count.
    Instance later;
    ASSERT_NE(later.manager.getActivePanel(), nullptr);
    EXPECT_EQ(later.processor.getNumParameters(), 100);
    EXPECT_TRUE(dialogs().modalTitles.isEmpty());
}
