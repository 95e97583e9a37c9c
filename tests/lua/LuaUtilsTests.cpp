/*
 * Calls the helper functions that scripts reach as utils or NuvraLuaUtils, a few of them from C++
 * as well, and compares what comes back. For windows, a test first loads dialogs() with answers,
 * texts or files, then runs the script, then reads the recorded requests. Loaded choices are used
 * up as windows take them, so a test with more windows than choices shows what a dismissed one
 * returns.
 */
#include "lua/NuvraLuaUtils.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
struct LuaUtils : PanelTest
{
    void run(const juce::String& code) { scripts.run(code); }

    NuvraLuaManager& lua = *panel.getLuaManager();
    LuaScripts scripts{panel};
};

// Test data that does not repeat every 256 bytes, as i * 37 alone would once cut to a byte: i /
// 251 shifts it by one every 251 bytes. Index 0 gives 0 and index 256 gives 1, so a misplaced
// block in a long buffer can be noticed.
juce::MemoryBlock counting(size_t size)
{
    juce::MemoryBlock block(size);
    for (size_t i = 0; i < size; ++i)
        block[i] = static_cast<char>(i * 37 + i / 251);

    return block;
}
} // namespace

TEST_F(LuaUtils, PackingPutsTheTopBitsOfSevenBytesInFrontOfThem)
{
    // The front byte takes the first data byte's top bit as bit 0, the second's as bit 1 and so
    // on: ff 01 80 has top bits 1, 0, 1, which makes 05, and the bytes follow with that bit
    // cleared. Eight bytes need a second front byte, hence 10. Empty input still packs to a single
    // 00.
    scripts.expectValues({{"utils.packDsiData(MemoryBlock({0xff, 0x01, 0x80})):toHexString(1)", "05 7f 01 00"},
                          {"utils.unpackDsiData(MemoryBlock('05 7f 01 00')):toHexString(1)", "ff 01 80"},
                          {"utils.packDsiData(MemoryBlock(7, true)):getSize()", "8"},
                          {"utils.packDsiData(MemoryBlock(8, true)):getSize()", "10"},
                          {"utils.packDsiData(MemoryBlock()):toHexString(0)", "00"},
                          {"utils.unpackDsiData(MemoryBlock()):getSize()", "0"},
                          {"utils.unpackDsiData(MemoryBlock('7f')):getSize()", "0"},
                          // A data byte that has its top bit already keeps it.
                          {"utils.unpackDsiData(MemoryBlock('00 81 02')):toHexString(1)", "81 02"},
                          {"NuvraLuaUtils.packDsiData(MemoryBlock({1})):toHexString(1)", "00 01"}});
}

TEST_F(LuaUtils, PackingGoesOnPastWhereItOnceStoppedAndComesBackWhole)
{
    for (const size_t size : {14463u, 14464u, 20000u, 100001u})
    {
        const auto data = counting(size);
        const auto packed = NuvraLuaUtils::packDsiData(data);

        // One front byte per started group of seven, so the division rounds up: 20,000 bytes need
        // 20,006 / 7 = 2,858 of them, 22,858 bytes in all.
        EXPECT_EQ(packed.getSize(), size + (size + 6) / 7) << size;
        EXPECT_EQ(NuvraLuaUtils::unpackDsiData(packed), data) << size;
    }

    // 20,000 packed bytes hold 17,500 data bytes.
    EXPECT_EQ(evalLua(panel, "utils.unpackDsiData(MemoryBlock(20000, true)):getSize()"), "17500");
}

TEST_F(LuaUtils, TheVersionAndPiAreThoseOfTheBuild)
{
    scripts.expectValues({{"utils.getVersionString()", NUVRA_VERSION},
                          {"utils.getVersionMajor() .. '.' .. utils.getVersionMinor() .. '.' .. "
                           "utils.getVersionRevision()",
                           NUVRA_VERSION},
                          {"NuvraLuaUtils.getPi() == math.pi", "true"}});
    // The checks above compare with the build's macro; this literal has to be changed by hand when
    // the version is raised.
    EXPECT_EQ(NuvraLuaUtils::getVersionString(), "5.6.30");
}

TEST_F(LuaUtils, DeviceListsNameEveryPortOfTheSystemOpenedOrNot)
{
    ports().addInput("Synth In");
    ports().addOutput("Synth Out");
    ports().addOutput("Other Out");

    scripts.expectValues({{"utils.getMidiInputDevices():get(0)", "Synth In"},
                          {"utils.getMidiOutputDevices():size()", "2"},
                          {"utils.getMidiOutputDevices():get(1)", "Other Out"}});
}

TEST_F(LuaUtils, AlertsAndQuestionsGoToTheUser)
{
    // Two answers for three questions: the last finds none left and returns false, just as the
    // second button does, so a script cannot tell a dismissed question from a "No".
    dialogs().answers = {"Yes", "No"};
    run(R"(utils.warnWindow('Careful', 'hot')
           utils.infoWindow('Note', 'cold')
           first = utils.questionWindow('Send?', 'to the synth', 'Yes', 'No')
           second = utils.questionWindow('Send?', 'again', 'Yes', 'No')
           third = utils.questionWindow('Send?', 'dismissed', 'Yes', 'No'))");

    const auto alerts = dialogs().getAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].title + "/" + alerts[0].text, "Careful/hot");
    EXPECT_EQ(alerts[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ(alerts[1].icon, juce::MessageBoxIconType::InfoIcon);

    ASSERT_EQ(dialogs().questions.size(), 3u);
    EXPECT_EQ(dialogs().questions[0].buttons, juce::StringArray("Yes", "No"));
    EXPECT_EQ(dialogs().questions[0].icon, juce::MessageBoxIconType::QuestionIcon);
    scripts.expectValues({{"tostring(first) .. tostring(second) .. tostring(third)", "truefalsefalse"}});
}

TEST_F(LuaUtils, ChoosersGiveTheChosenFilesOrAnEmptyOne)
{
    const auto patch = tempFolder().getChildFile("patch.syx");
    const auto bank = tempFolder().getChildFile("bank.syx");

    // One file for two open windows: the first takes it, the second finds none and returns an
    // empty File.
    dialogs().files = {patch};
    scripts.expectValues({{"utils.openFileWindow('Open', File(''), '*.syx', true):getFullPathName()",
                           patch.getFullPathName().toRawUTF8()},
                          {"utils.openFileWindow('Open', File(''), '*.syx', false):getFullPathName()", ""},
                          {"utils.getDirectoryWindow('Folder', File('/tmp')):getFullPathName()", ""}});

    dialogs().files = {bank};
    scripts.expectValues({{"utils.saveFileWindow('Save', File('/tmp'), '*.syx', true):getFileName()", "bank.syx"}});

    const auto& requests = dialogs().fileRequests;
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].kind, NuvraDialogs::FileRequest::openFile);
    EXPECT_EQ(requests[0].patterns, "*.syx");
    EXPECT_FALSE(requests[1].useNativeDialog);
    EXPECT_EQ(requests[2].kind, NuvraDialogs::FileRequest::chooseFolder);
    EXPECT_EQ(requests[2].initialFile, juce::File("/tmp"));
    EXPECT_TRUE(requests[2].useNativeDialog);
    EXPECT_EQ(requests[3].kind, NuvraDialogs::FileRequest::saveFile);
}

TEST_F(LuaUtils, SeveralFilesFillTheTableFromItsStart)
{
    dialogs().files = {tempFolder().getChildFile("a.syx"), tempFolder().getChildFile("b.syx")};
    // Two files for three entries: positions 1 and 2 are overwritten and the third stays, because
    // the table is not cleared first.
    run(R"(chosen = {'x', 'y', 'kept'}
           utils:openMultipleFilesWindow('Open', File(''), '*', true, chosen))");
    scripts.expectValues({{"chosen[1]:getFileName() .. chosen[2]:getFileName() .. chosen[3]", "a.syxb.syxkept"}});
    EXPECT_EQ(dialogs().fileRequests.back().kind, NuvraDialogs::FileRequest::openFiles);

    // Nothing to store into: the choice is dropped.
    dialogs().files = {tempFolder().getChildFile("c.syx")};
    run("utils:openMultipleFilesWindow('Open', File(''), '*', true, 5)");
    // The empty list shows that the window was still opened and took its file.
    EXPECT_TRUE(dialogs().files.empty());
}

TEST_F(LuaUtils, TheTextInputReturnsTheTextWhicheverButtonClosedIt)
{
    // Closing with Cancel still returns "secret", so a script cannot learn the button from the
    // result. The third call finds no typed text left and returns its initial text, "Old".
    dialogs().typedTexts = {"Init Patch", "secret"};
    dialogs().answers = {"OK", "Cancel"};

    scripts.expectValues(
        {{"utils.askForTextInputWindow('Name', 'Patch name', 'Old', 'Name:', false, 'OK', 'Cancel')", "Init Patch"},
         {"utils.askForTextInputWindow('Name', 'Password', '', 'Key:', true, 'OK', 'Cancel')", "secret"},
         {"utils.askForTextInputWindow('Name', 'Nothing typed', 'Old', '', false, 'OK', 'Cancel')", "Old"}});

    const auto& request = dialogs().textRequests[1];
    EXPECT_EQ(request.message.title + "/" + request.message.text, "Name/Password");
    EXPECT_EQ(request.message.buttons, juce::StringArray("OK", "Cancel"));
    EXPECT_EQ(request.label, "Key:");
    EXPECT_TRUE(request.isPassword);
}

TEST_F(LuaUtils, WaitingDialogsRefuseOtherThreadsAndAlertsDoNot)
{
    juce::StringArray errors;
    runOnOtherThread(
        [&]
        {
            // The checks below go by position: the three windows that wait for the user are 0 to
            // 2, the alert is 3.
            for (const auto* call :
                 {"utils.questionWindow('a', 'b', 'c', 'd')", "utils.openFileWindow('a', File(''), '*', true)",
                  "utils.askForTextInputWindow('a', 'b', 'c', 'd', false, 'e', 'f')",
                  "utils.warnWindow('from', 'elsewhere')"})
                errors.add(evalLua(panel, call));
        });

    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(errors[i].toStdString(), testing::HasSubstr("only be used on the message thread")) << i;

    // A call without a result reads as nil, so here it means that no error was raised.
    EXPECT_EQ(errors[3], "nil");
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_TRUE(dialogs().fileRequests.empty());
    EXPECT_EQ(dialogs().getAlerts().size(), 1u);
}
