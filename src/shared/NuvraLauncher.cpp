/*
 * Hands a target to the desktop's xdg-open as a separate process, after checking it. An address
 * must pass isWebAddress or isMailAddress and a file must exist; both then go through launch,
 * which finds the program and starts it detached. openAddress, openFile and launch log a warning
 * and return false when they give up. The one state kept is the replacement opener for tests,
 * which findOpener prefers to PATH.
 */
#include "shared/NuvraLauncher.h"

#include "plugin/NuvraLog.h"

#include <sys/wait.h>
#include <unistd.h>

namespace
{
juce::File& testOpener()
{
    static juce::File opener;
    return opener;
}

juce::File findOpener()
{
    if (testOpener() != juce::File())
        return testOpener();

    // The first match in PATH order wins. Empty and relative entries are skipped, as they would
    // depend on the host's working directory.
    for (const auto& folder :
         juce::StringArray::fromTokens(juce::SystemStats::getEnvironmentVariable("PATH", {}), ":", {}))
        if (folder.startsWithChar('/'))
            if (const auto candidate = juce::File(folder).getChildFile("xdg-open"); candidate.existsAsFile())
                return candidate;

    return {};
}

bool isHostCharacter(juce::juce_wchar c)
{
    // The test for ASCII comes first because isLetterOrDigit also accepts letters of other
    // scripts.
    return (c < 128 && juce::CharacterFunctions::isLetterOrDigit(c)) || c == '-' || c == '.';
}

bool isPrintableAscii(const juce::String& text)
{
    for (auto c : text)
        if (c <= ' ' || c >= 127)
            return false;

    return true;
}

bool isWebAddress(const juce::String& address)
{
    const auto lower = address.toLowerCase();
    const int schemeLength = lower.startsWith("https://") ? 8 : lower.startsWith("http://") ? 7 : 0;
    if (schemeLength == 0)
        return false;

    const auto rest = address.substring(schemeLength);
    const auto authority = rest.upToFirstOccurrenceOf("/", false, false)
                               .upToFirstOccurrenceOf("?", false, false)
                               .upToFirstOccurrenceOf("#", false, false);
    const auto host = authority.upToLastOccurrenceOf(":", false, false);
    const auto hostName = authority.containsChar(':') ? host : authority;
    // The "80" only satisfies the digit check below when no port is given; the address itself
    // stays unchanged.
    const auto port = authority.containsChar(':') ? authority.fromLastOccurrenceOf(":", false, false) : "80";

    if (hostName.isEmpty() || hostName.startsWithChar('.') || hostName.startsWithChar('-'))
        return false;

    for (auto c : hostName)
        if (!isHostCharacter(c))
            return false;

    return port.isNotEmpty() && port.containsOnly("0123456789") && isPrintableAscii(rest);
}

bool isMailAddress(const juce::String& address)
{
    if (!address.startsWithIgnoreCase("mailto:"))
        return false;

    const auto recipient = address.substring(7).upToFirstOccurrenceOf("?", false, false);
    const auto local = recipient.upToFirstOccurrenceOf("@", false, false);
    // Split at the first '@', so a second one lands in the domain and is refused.
    const auto domain = recipient.fromFirstOccurrenceOf("@", false, false);

    if (local.isEmpty() || domain.isEmpty() || domain.containsChar('@') || local.startsWithChar('-'))
        return false;

    for (auto c : domain)
        if (!isHostCharacter(c))
            return false;

    return isPrintableAscii(address);
}

/** Runs the opener detached: a second fork leaves no child for us to wait for, and the host's process keeps no
    zombie. Everything the child needs is made before the fork, where memory may still be allocated. */
bool startDetached(const juce::File& program, const juce::String& argument)
{
    // These strings own the bytes that argv points to, so they must live until the fork has copied
    // them.
    const std::string path = program.getFullPathName().toStdString();
    const std::string arg = argument.toStdString();
    char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(arg.c_str()), nullptr};

    const pid_t child = fork();
    if (child < 0)
        return false;

    if (child == 0)
    {
        if (fork() == 0)
        {
            // A session of its own keeps signals meant for the host's process group or terminal
            // from reaching the opener.
            setsid();
            execv(argv[0], argv);
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the host.
            _exit(127);
        }
        _exit(0);
    }

    int status = 0;
    // Collects the first child, which exits at once, so the wait is short; a signal that
    // interrupts it only starts it again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }

    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool launch(const juce::String& target)
{
    const auto opener = findOpener();

    if (!opener.existsAsFile())
    {
        logWarning("Cannot open \"" + target + "\": the desktop has no opener (xdg-open)");
        return false;
    }

    if (!startDetached(opener, target))
    {
        logWarning("Cannot open \"" + target + "\": the opener did not start");
        return false;
    }

    return true;
}
} // namespace

bool NuvraLauncher::isOpenableAddress(const juce::String& address, Schemes schemes)
{
    return isWebAddress(address) || (schemes == Schemes::webAndMail && isMailAddress(address));
}

bool NuvraLauncher::openAddress(const juce::String& address, Schemes schemes)
{
    if (!isOpenableAddress(address, schemes))
    {
        logWarning("Refused to open \"" + address + "\": not a well-formed web or mail address");
        return false;
    }

    return launch(address);
}

bool NuvraLauncher::openFile(const juce::File& file)
{
    if (!file.exists())
    {
        logWarning("Cannot open \"" + file.getFullPathName() + "\": it does not exist");
        return false;
    }

    // A full path starts with '/', so the opener cannot take a file name such as "-x" for an
    // option.
    return launch(file.getFullPathName());
}

void NuvraLauncher::setOpenerForTesting(const juce::File& program)
{
    testOpener() = program;
}
