/*
 * Drives the Lua bindings for times, timers, files, the launcher, zip archives and URLs by running
 * small scripts and comparing what they yield with expected text. SetUp makes a scripts folder and
 * publishes it to Lua as the global folder, so C++ and script work on the same directory. A script
 * leaves its results in Lua globals, and later calls of expectValues, expectErrors or evalLua read
 * them, so the order of these calls matters.
 */
#include "lua_bindings/ScriptTable.h"
#include "shared/NuvraLauncher.h"

namespace
{
struct TimeAndFiles : ScriptTest
{
    void SetUp() override
    {
        folder = tempFolder().getChildFile("scripts");
        ASSERT_TRUE(folder.createDirectory());
        run("folder = File('" + folder.getFullPathName() + "')");
    }

    juce::File folder;
};

/** An archive with an ordinary entry and one that climbs out of the folder it is unpacked into. */
juce::File makeArchive(const juce::File& folder)
{
    // Both entries are made from this one file. Its six letters are the uncompressedSize of 6 that
    // the zip test expects.
    const auto text = folder.getChildFile("a.txt");
    text.replaceWithText("inside");

    juce::ZipFile::Builder builder;
    builder.addFile(text, 0, "a.txt");
    builder.addFile(text, 0, "../escaped.txt");

    const auto archive = folder.getChildFile("test.zip");
    // The stream is closed when the function returns, which writes out what it still buffers, so
    // the archive is complete before a caller opens it by path.
    juce::FileOutputStream out(archive);
    builder.writeToStream(out, nullptr);
    return archive;
}
} // namespace

TEST_F(TimeAndFiles, TimesAreBuiltReadAndMeasured)
{
    // Months count from 0, so 2024, 0, 1 is the first of January. The eighth argument picks local
    // time; with false the value is UTC and the same in any time zone: 1704067200 seconds to
    // midnight plus 43200 to noon, times 1000, is 1704110400000. A fractional count is cut, so 1.9
    // gives 1.
    expectValues(
        {{"Time(2024, 0, 1, 12, 0, 0, 0, true):getYear()", "2024"},
         {"Time(2024, 0, 1, 12, 0, 0, 0, true):getMonth()", "0"},
         {"Time(2024, 0, 1, 12, 0, 0, 0, true):getHours()", "12"},
         {"Time(2024, 0, 1, 12, 0, 0, 0, false):toMilliseconds()", "1704110400000"},
         {"Time(1.9):toMilliseconds()", "1"},
         {"Time():toMilliseconds()", "0"},
         {"Time(Time(5)):toMilliseconds()", "5"},
         {"(function() local now = Time.currentTimeMillis() return Time(now):toMilliseconds() == now end)()", "true"},
         {"Time.getCurrentTime():getYear() >= 2024", "true"},
         {"Time.getCurrentTime():toMilliseconds() > 0", "true"},
         {"Time.highResolutionTicksToSeconds(Time.getHighResolutionTicksPerSecond())", "1"},
         {"Time.secondsToHighResolutionTicks(1) == Time.getHighResolutionTicksPerSecond()", "true"},
         {"Time.getMillisecondCounterHiRes() > 0", "true"},
         {"Time(0):formatted('%Y') + 0 >= 1969", "true"},
         {"Time(2024, 0, 1, 12, 0, 0, 0, true):getMonthName(true)", "Jan"},
         {R"((function() local start = Time.getMillisecondCounter()
                          Time.waitForMillisecondCounter(start + 30)
                          return Time.getMillisecondCounter() - start >= 30 end)())",
          "true"}});

    expectErrors({{"Ltime()", "attempt to call"}, {"Time(2024, 0, 1)", noMatch}, {"Time('0')", noMatch}});
}

TEST_F(TimeAndFiles, ATimerCallsItsFunctionAndStopsAtAnError)
{
    // The count goes up before the error is raised, so ticks reads 3 although the third call
    // failed.
    run(R"(ticks = 0
           timer = Timer()
           timer:setCallback(function() ticks = ticks + 1 if ticks == 3 then error('third tick') end end)
           timer:startTimer(5))");

    EXPECT_EQ(evalLua(panel, "timer:isTimerRunning()"), "true");
    EXPECT_EQ(evalLua(panel, "timer:getTimerInterval()"), "5");

    // The capture has to exist before the waiting starts, or the message of the third tick could
    // be logged before it listens.
    LogCapture log;
    ASSERT_TRUE(waitUntil([&] { return evalLua(panel, "ticks") == "3"; }));
    ASSERT_TRUE(waitUntil([&] { return !dialogs().getAlerts().empty(); }));

    EXPECT_EQ(evalLua(panel, "timer:isTimerRunning()"), "false");
    EXPECT_TRUE(log.contains("third tick", NuvraLog::LuaError));
    EXPECT_THAT(dialogs().getAlerts().back().text.toStdString(), testing::HasSubstr("Callback disabled"));

    // It stays set, and a restart calls it again.
    run("timer:startTimer(5)");
    // The fourth call raises nothing, because the function fails at a count of exactly 3.
    ASSERT_TRUE(waitUntil([&] { return evalLua(panel, "ticks") == "4"; }));
    run("timer:stopTimer() timer = nil collectgarbage()");
}

TEST_F(TimeAndFiles, FilesAreReadWrittenAndListed)
{
    run(R"(data = folder:getChildFile('data.bin')
           data:replaceWithData(MemoryBlock({1, 2, 3}))
           data:appendData(MemoryBlock({4}))
           loaded = MemoryBlock()
           data:loadFileAsData(loaded))");

    // The entries build on one another: t.txt is written with x, extended with y and then read as
    // xy, so their order must stay. Adding the File constants shows that they reach Lua as plain
    // numbers.
    expectValues({{"loaded:toHexString(1)", "01 02 03 04"},
                  {"data:getSize()", "4"},
                  {"data:existsAsFile()", "true"},
                  {"File(''):isValid()", "false"},
                  {"folder:isValid()", "true"},
                  {"folder:getChildFile('missing'):getSize()", "0"},
                  {"data:getFileName()", "data.bin"},
                  {"data:withFileExtension('txt'):getFileName()", "data.txt"},
                  {"data:isAChildOf(folder)", "true"},
                  {"data:getRelativePathFrom(folder)", "data.bin"},
                  {"data:hasFileExtension('bin;txt')", "true"},
                  {"data:isHidden()", "false"},
                  {"File.descriptionOfSizeInBytes(2048.7)", "2.0 KB"},
                  {"File.getSpecialLocation(File.tempDirectory):getFullPathName()",
                   juce::File::getSpecialLocation(juce::File::tempDirectory).getFullPathName().toRawUTF8()},
                  {"File.isAbsolutePath('/x')", "true"},
                  {"File.createLegalFileName('a:b')", "ab"},
                  {"File.userHomeDirectory + File.tempDirectory + File.findFilesAndDirectories", "12"},
                  {"File.ignoreHiddenFiles", "4"},
                  {"folder:getChildFile('t.txt'):replaceWithText('x', false, false, nil)", "true"},
                  {"folder:getChildFile('t.txt'):appendText('y', false, false, '\\n')", "true"},
                  {"folder:getChildFile('t.txt'):loadFileAsString()", "xy"},
                  {"folder:getChildFile('sub'):createDirectory():wasOk()", "true"},
                  {"folder:getNumberOfChildFiles(File.findFiles, '*.bin')", "1"}});

    // Nothing but nil can stand for raw data: nothing is read through it.
    expectValues({{"data:replaceWithData(nil, 4)", "false"}, {"data:getSize()", "4"}});
    // Writing an empty block succeeds by deleting the file, so this check has to follow those that
    // still need data.bin.
    expectValues({{"data:replaceWithData(MemoryBlock())", "true"}, {"data:exists()", "false"}});

    expectErrors({{"File.findFileSystemRoots({})", noMatch}, {"File(5)", noMatch}, {"LFile()", "attempt to call"}});
}

TEST_F(TimeAndFiles, ChildFilesFillTheFirstKeysOfATableAndLinksDoNotLoop)
{
    folder.getChildFile("one.txt").create();
    folder.getChildFile("two.txt").create();
    const auto sub = folder.getChildFile("sub");
    sub.createDirectory();
    // The link sits in sub and points back to folder, so a search that followed it would come
    // round to sub again.
    ASSERT_TRUE(folder.createSymbolicLink(sub.getChildFile("loop"), true));

    // The two matches replace a and b, the length stays 5, and c, d and e remain. The check of
    // keys 3 to 5 depends on the files' text sorting before the letter c.
    run(R"(found = {'a', 'b', 'c', 'd', 'e'}
           folder:findChildFiles(found, File.findFiles, false, '*.txt')
           table.sort(found, function(x, y) return tostring(x) < tostring(y) end))");

    expectValues({{"#found", "5"},
                  {R"((function() local names = {}
                         for i = 1, 2 do names[#names + 1] = found[i]:getFileName() end
                         table.sort(names) return table.concat(names, ',') end)())",
                   "one.txt,two.txt"},
                  {"found[3] .. found[4] .. found[5]", "cde"}});

    run("everything = {} folder:findChildFiles(everything, File.findFilesAndDirectories, true, '*')");
    EXPECT_EQ(evalLua(panel, "#everything"), "4"); // two files, sub, and the link itself

    // The target is checked when there is something to store: no file matches *.none, so the
    // number 5 goes unnoticed, while the two *.txt files make the same argument an error.
    expectValues({{"folder:findChildFiles(5, File.findFiles, false, '*.none')", "nil"}});
    expectErrors({{"folder:findChildFiles(5, File.findFiles, false, '*.txt')", "needs a table"}});
}

TEST_F(TimeAndFiles, FilesAndAddressesOpenThroughTheLauncher)
{
    const auto record = folder.getChildFile("opened.txt");
    const auto opener = folder.getChildFile("opener.sh");
    // The line ending is given because replaceWithText would otherwise write a carriage return,
    // which would become part of the interpreter's name in the first line.
    opener.replaceWithText("#!/bin/sh\necho \"$@\" >> '" + record.getFullPathName() + "'\n", false, false, "\n");
    opener.setExecutePermission(true);
    // The opener is set on the launcher, not on this fixture, so it stays in force until it is
    // cleared below.
    NuvraLauncher::setOpenerForTesting(opener);

    // The file name contains a shell command. If the path were pasted into a shell line, the
    // semicolon would end the first command and touch would create pwned.txt.
    run(R"(odd = folder:getChildFile('a;touch pwned.txt')
           odd:create()
           started = odd:startAsProcess('')
           odd:revealToUser()
           launched = URL('https://localhost/x'):launchInDefaultBrowser())");
    EXPECT_EQ(evalLua(panel, "started"), "true");
    EXPECT_EQ(evalLua(panel, "launched"), "true");

    // The openers run detached, in any order.
    ASSERT_TRUE(waitUntil([&] { return juce::StringArray::fromLines(record.loadFileAsString().trim()).size() == 3; },
                          5000))
        << record.loadFileAsString();
    NuvraLauncher::setOpenerForTesting({});

    const auto lines = juce::StringArray::fromLines(record.loadFileAsString().trim());
    EXPECT_TRUE(lines.contains(folder.getChildFile("a;touch pwned.txt").getFullPathName()))
        << lines.joinIntoString("|");
    EXPECT_TRUE(lines.contains(folder.getFullPathName())) << lines.joinIntoString("|");
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("pwned.txt").exists());
}

TEST_F(TimeAndFiles, ZipEntriesAndStreamsCannotOutliveTheirArchive)
{
    const auto archive = makeArchive(folder);
    run("archive = File('" + archive.getFullPathName() + "')");
    // No variable holds these ZipFile objects, so after the collections the entry and the stream
    // must work without the script's help. The inner archive reads plain text from that stream and
    // so finds no entries.
    run(R"(entry = ZipFile(archive):getEntry(0)
           stream = ZipFile(archive):createStreamForEntry(0)
           collectgarbage() collectgarbage()
           inner = ZipFile(stream, true))");

    // Valid indices are 0 and 1, and both 2 and -1 yield nil. For uncompressEntry a bad index
    // yields a failed result instead of a Lua error. The entry passed to createStreamForEntry came
    // from a different ZipFile object.
    expectValues({{"entry.filename", "a.txt"},
                  {"entry.uncompressedSize", "6"},
                  {"inner:getNumEntries()", "0"},
                  {"ZipFile(archive):getNumEntries()", "2"},
                  {"ZipFile(archive):getIndexOfFileName('A.TXT', true)", "0"},
                  {"ZipFile(archive):getEntry(2)", "nil"},
                  {"ZipFile(archive):getEntry(-1)", "nil"},
                  {"ZipFile(archive):createStreamForEntry(9)", "nil"},
                  {"class_info(ZipFile(archive):createStreamForEntry(entry)).name", "InputStream"},
                  {"ZipFile(nil):getNumEntries()", "0"},
                  {"ZipFile(archive):uncompressEntry(9, folder, true):failed()", "true"},
                  {"ZipFile(archive):uncompressEntry(-1, folder, true):failed()", "true"}});

    const auto target = folder.getChildFile("out");
    run("target = File('" + target.getFullPathName() + "')");
    // Entry 0 unpacks by itself, while unpacking the whole archive fails over the entry whose path
    // climbs out.
    expectValues({{"ZipFile(archive):uncompressEntry(0, target, true):wasOk()", "true"},
                  {"ZipFile(archive):uncompressTo(target, true):failed()", "true"}});
    EXPECT_TRUE(target.getChildFile("a.txt").existsAsFile());
    // From target, which is folder/out, the path ../escaped.txt would lead to this place.
    EXPECT_FALSE(folder.getChildFile("escaped.txt").exists());

    expectErrors({{"InputStream()", "attempt to call"},
                  {"MemoryInputStream()", "attempt to call"},
                  {"BorderSize()", "attempt to call"},
                  {"ZipEntry()", "attempt to call"}});
}

TEST_F(TimeAndFiles, AddressesAreTakenApartAndLocalOnesRead)
{
    const auto text = folder.getChildFile("page.txt");
    text.replaceWithText("page text");
    run("local_url = URL('" + juce::URL(text).toString(false) + "')");

    // A new sub-path replaces the old one, so a becomes c and not a/c. The last entry joins the
    // success flag and the size: page text has 9 bytes, which gives true9.
    expectValues({{"URL('http://localhost/a/b?x=1'):getSubPath(false)", "a/b"},
                  {"URL('http://localhost/a/b?x=1'):getScheme()", "http"},
                  {"URL('http://localhost/a'):withParameter('k', 'v w'):toString(true)", "http://localhost/a?k=v%20w"},
                  {"URL('http://localhost/a'):withNewSubPath('c'):toString(false)", "http://localhost/c"},
                  {"URL('http://localhost/a'):withPOSTData('body'):getPostData()", "body"},
                  {"URL.isProbablyAnEmailAddress('a@b.org')", "true"},
                  {"URL.removeEscapeChars('a%20b')", "a b"},
                  {"local_url:readEntireTextStream(false)", "page text"},
                  {R"((function() local block = MemoryBlock() local ok = local_url:readEntireBinaryStream(block, false)
                       return tostring(ok) .. block:getSize() end)())",
                   "true9"}});
}
