/*
 * Checks which addresses and files NuvraLauncher agrees to open and what then reaches the opening
 * program. isOpenableAddress is driven from a table, while openAddress and openFile run under a
 * fixture whose recorded arguments are compared with the target. The last test sets an opener of
 * its own and so does without the fixture.
 */
#include "shared/NuvraLauncher.h"
#include "support/OpenerRecorder.h"
#include "support/TestSupport.h"

namespace
{
struct RecordingOpener : testing::Test, OpenerRecorder
{
};
} // namespace

TEST(Launcher, OnlyWellFormedAddressesAreOpenable)
{
    using NuvraLauncher::Schemes;
    // The same mailto address passes with webAndMail and fails with web, so the schemes argument
    // has a say and not just the form of the address. A port without a host is refused too.
    const std::tuple<const char*, Schemes, bool> cases[] = {
        {"https://localhost/panels?id=3#top", Schemes::web, true},
        {"HTTP://localhost:8080", Schemes::web, true},
        {"http://my-synth.local/a(b)$c", Schemes::web, true},
        {"mailto:ada@localhost", Schemes::webAndMail, true},
        {"mailto:ada@localhost", Schemes::web, false},
        {"mailto:@localhost", Schemes::webAndMail, false},
        {"mailto:-x@localhost", Schemes::webAndMail, false},
        {"file:///etc/passwd", Schemes::webAndMail, false},
        {"javascript:alert(1)", Schemes::webAndMail, false},
        {"/usr/bin/xterm", Schemes::webAndMail, false},
        {"--help", Schemes::webAndMail, false},
        {"http://", Schemes::web, false},
        {"http://:80/", Schemes::web, false},
        {"http://-e/", Schemes::web, false},
        {"http://local host/", Schemes::web, false},
        {"http://localhost/a b", Schemes::web, false},
        {"http://localhost/\n", Schemes::web, false},
        {"http://localhost:8x/", Schemes::web, false},
        {"http://l\xc3\xa4nd/", Schemes::web, false},
        {"", Schemes::webAndMail, false},
    };

    for (const auto& [address, schemes, openable] : cases)
        EXPECT_EQ(NuvraLauncher::isOpenableAddress(juce::String::fromUTF8(address), schemes), openable) << address;
}

TEST_F(RecordingOpener, TheAddressIsOneArgumentAndNoShellSeesIt)
{
    const auto marker = tempFolder().getChildFile("pwned");
    // ${IFS} stands where a shell would put a space, because an address with a real space in it is
    // refused before anything starts.
    const auto address = "http://localhost/x$(touch${IFS}" + marker.getFullPathName() + ")`touch${IFS}" +
                         marker.getFullPathName() + "`;touch%20x";

    ASSERT_TRUE(NuvraLauncher::openAddress(address));
    EXPECT_EQ(arguments(1), juce::StringArray(address));
    // The file would exist if a shell had run either of the touch commands.
    EXPECT_FALSE(marker.exists());
}

TEST_F(RecordingOpener, RefusedTargetsStartNothingAndSaySo)
{
    LogCapture log;
    EXPECT_FALSE(NuvraLauncher::openAddress("http://localhost/ ; rm -rf ~"));
    EXPECT_FALSE(NuvraLauncher::openFile(tempFolder().getChildFile("missing.panel")));

    // The space and the apostrophe in the name must arrive unsplit and unquoted, within one
    // argument.
    const auto file = tempFolder().getChildFile("panel's export.html");
    file.replaceWithText("x");
    EXPECT_TRUE(NuvraLauncher::openFile(file));

    EXPECT_EQ(arguments(1), juce::StringArray(file.getFullPathName()));
    EXPECT_TRUE(log.contains("Refused to open", NuvraLog::Warning));
}

TEST(Launcher, WithoutAnOpenerNothingStarts)
{
    NuvraLauncher::setOpenerForTesting(tempFolder().getChildFile("no-such-opener"));
    EXPECT_FALSE(NuvraLauncher::openAddress("https://localhost/"));
    // The opener set above outlasts the calls, so it is replaced before other tests run.
    NuvraLauncher::setOpenerForTesting({});
}
