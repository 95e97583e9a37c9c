/*
 * Gives each test surroundings of its own: paths inside a temporary folder, dialogs that answer
 * from queues, and a log that is discarded afterwards. Creating a Sandbox makes it the current
 * one, which the helpers reach through Sandbox::current; destroying it delivers pending messages
 * before the folder goes. The asynchronous questions and choosers call the waiting ones, so both
 * draw on the same queues and leave the same records. waitUntil runs the message loop while it
 * waits, and spinUntil does not.
 */
#include "support/TestSupport.h"

#include "shared/NuvraCoalescedUpdate.h"

#include "plugin/NuvraPaths.h"

#include <thread>

// GoogleTest finds these printers by argument-dependent lookup, so they have to live in the juce
// namespace.
void juce::PrintTo(const String& text, std::ostream* stream)
{
    *stream << '"' << text << '"';
}

void juce::PrintTo(const var& value, std::ostream* stream)
{
    *stream << JSON::toString(value, true);
}

void juce::PrintTo(const StringArray& texts, std::ostream* stream)
{
    *stream << '[' << texts.joinIntoString(" | ") << ']';
}

// The callback is kept for closeAlerts instead of being called here. The lock guards both lists
// against calls from different threads.
void FakeDialogs::showAlert(const Message& message, std::function<void()> onClosed)
{
    const juce::ScopedLock scopedLock(lock);
    alerts.push_back(message);
    if (onClosed != nullptr)
        closeCallbacks.push_back(std::move(onClosed));
}

int FakeDialogs::ask(const Message& message)
{
    questions.push_back(message);
    // Without a queued answer the last button counts as pressed: index 2 of three, or -1 when the
    // message has no buttons.
    if (answers.empty())
        return message.buttons.size() - 1;

    // An answer that names no button fails the test but is still used up, and -1 is returned.
    const int button = message.buttons.indexOf(answers.front());
    EXPECT_GE(button, 0) << "no button " << answers.front() << " in " << message.title;
    answers.pop_front();
    return button;
}

juce::File FakeDialogs::chooseFile(const FileRequest& request)
{
    fileRequests.push_back(request);
    if (files.empty())
        return {};

    const auto file = files.front();
    files.pop_front();
    return file;
}

juce::Array<juce::File> FakeDialogs::chooseFiles(const FileRequest& request)
{
    fileRequests.push_back(request);
    juce::Array<juce::File> chosen;
    for (const auto& file : files)
        chosen.add(file);

    files.clear();
    return chosen;
}

std::pair<int, juce::String> FakeDialogs::askForText(const TextRequest& request)
{
    textRequests.push_back(request);
    auto text = request.initialText;
    if (!typedTexts.empty())
    {
        text = typedTexts.front();
        typedTexts.pop_front();
    }

    if (request.chosen != nullptr)
    {
        *request.chosen = request.choices[0];
        if (!chosenTexts.empty())
        {
            *request.chosen = chosenTexts.front();
            chosenTexts.pop_front();
        }
    }

    return {ask(request.message), text};
}

int FakeDialogs::runModal(juce::DialogWindow::LaunchOptions& options)
{
    modalTitles.add(options.dialogTitle);
    return onModal != nullptr ? onModal(options) : 0;
}

void FakeDialogs::askAsync(const Message& message, std::function<void(int)> onAnswer)
{
    // Copies the message and the callback, because with holdAnswers set this runs only in
    // answerHeld, after askAsync has returned. The answer is taken from the queue only then.
    const auto answer = [this, message, onAnswer]
    {
        const int button = ask(message);
        juce::NullCheckedInvocation::invoke(onAnswer, button);
    };

    if (holdAnswers)
        heldAnswers.push_back(answer);
    else
        answer();
}

int FakeDialogs::answerHeld()
{
    // Emptied before any answer runs, so a question that a callback causes to be held waits for
    // the next call.
    auto held = std::move(heldAnswers);
    heldAnswers.clear();
    for (const auto& answer : held)
        answer();
    return (int) held.size();
}

void FakeDialogs::chooseFilesAsync(const FileRequest& request,
                                   std::function<void(const juce::Array<juce::File>&)> onChosen)
{
    const auto chosen =
        request.kind == FileRequest::openFiles ? chooseFiles(request) : juce::Array<juce::File>{chooseFile(request)};
    // An empty array yields a default File at index 0, so an empty queue and a cancelled single
    // choice both reach the callback as an empty array.
    juce::NullCheckedInvocation::invoke(onChosen, chosen[0] == juce::File() ? juce::Array<juce::File>() : chosen);
}

void FakeDialogs::askForTextAsync(const TextRequest& request, std::function<void(const TextAnswer&)> onAnswer)
{
    juce::String chosen;
    auto withChoice = request;
    withChoice.chosen = request.choices.isEmpty() ? nullptr : &chosen;
    const auto [button, text] = askForText(withChoice);
    // The recorded copy still points at the local string, which ends with this call.
    textRequests.back().chosen = nullptr;
    juce::NullCheckedInvocation::invoke(onAnswer, TextAnswer{button, text, chosen});
}

void FakeDialogs::showDialog(juce::DialogWindow::LaunchOptions& options, std::function<void(int)> onClosed)
{
    const int result = runModal(options);
    juce::NullCheckedInvocation::invoke(onClosed, result);
}

std::vector<NuvraDialogs::Message> FakeDialogs::getAlerts() const
{
    const juce::ScopedLock scopedLock(lock);
    return alerts;
}

void FakeDialogs::closeAlerts()
{
    std::vector<std::function<void()>> callbacks;
    {
        const juce::ScopedLock scopedLock(lock);
        // Callbacks run without the lock and from a local list, so one that shows another alert
        // adds to the emptied member, and the new callback waits for the next call. The alerts
        // themselves stay recorded.
        callbacks.swap(closeCallbacks);
    }
    for (const auto& callback : callbacks)
        callback();
}

namespace
{
Sandbox* currentSandbox = nullptr;

/** The folders of every sandbox of this program. The plug-in's bundle, once loaded, keeps the settings folder of the
    sandbox it was first used in and may write there in later tests: what comes back is removed when the program
    ends. */
struct SandboxFolders
{
    ~SandboxFolders()
    {
        for (const auto& folder : folders)
            if (folder.exists())
                folder.deleteRecursively();
    }

    std::vector<juce::File> folders;
};

SandboxFolders& sandboxFolders()
{
    static SandboxFolders folders;
    return folders;
}
} // namespace

Sandbox::Sandbox()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("nuvra-" + juce::Uuid().toString()))
{
    currentSandbox = this;
    sandboxFolders().folders.push_back(folder);

    auto& paths = NuvraPaths::get();
    paths.moduleFile = folder.getChildFile("Nuvra.vst3/Contents/x86_64-linux/Nuvra.so");
    paths.configFolder = folder.getChildFile("config");
    paths.documentsFolder = folder.getChildFile("Documents");
    paths.moduleFile.create();
    paths.documentsFolder.createDirectory();

    // For a bundle loaded by the test, which has paths of its own.
    setenv("XDG_CONFIG_HOME", paths.configFolder.getFullPathName().toRawUTF8(), 1);
}

Sandbox::~Sandbox()
{
    // Nothing of this test may reach the next: neither its pending alerts nor its log's settings.
    deliverMessages();
    // Callbacks of pending alerts run here, while the dialogs, ports and folder still exist.
    dialogs.closeAlerts();
    delete NuvraLog::getInstance();

    folder.deleteRecursively();
    currentSandbox = nullptr;
}

Sandbox& Sandbox::current()
{
    // The pointer is null while no sandbox exists, so the helpers built on this must not be used
    // then.
    return *currentSandbox;
}

// Uses the existing log or creates one, and keeps a reference to it: the capture has to end before
// ~Sandbox deletes the log.
LogCapture::LogCapture() : log(NuvraLog::getInstance() != nullptr ? *NuvraLog::getInstance() : *new NuvraLog(false))
{
    log.handleAsyncUpdate();
    log.addListener(this);
}

LogCapture::~LogCapture()
{
    log.removeListener(this);
}

juce::StringArray LogCapture::texts(int level)
{
    log.handleAsyncUpdate();

    juce::StringArray result;
    for (const auto& entry : entries)
        if (level < 0 || entry.level == level)
            result.add(entry.text);
    return result;
}

bool LogCapture::contains(const juce::String& part, int level)
{
    return texts(level).joinIntoString("\n").contains(part);
}

void deliverMessages()
{
    // A message posted by another is delivered in the following round at the latest. The fixed
    // count keeps one that reposts itself from holding this up forever.
    for (int round = 0; round < 4; ++round)
    {
        // The controls' coalesced updates wait for the next frame otherwise.
        NuvraUpdateDispatcher::deliverAllPending();

        bool reached = false;
        juce::MessageManager::callAsync([&reached] { reached = true; });
        while (!reached)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
    }
    NuvraUpdateDispatcher::deliverAllPending();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    // The condition is tested before the clock, so one that already holds returns true without
    // running the loop, even with a timeout of 0.
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    return true;
}

bool spinUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::Thread::sleep(1);
    }
    return true;
}

void runOnOtherThread(const std::function<void()>& function)
{
    // Called from the message thread, this never returns if the function itself waits for a
    // message to be delivered.
    std::thread(function).join();
}

juce::MidiMessage midi(const juce::String& hexText)
{
    juce::MemoryBlock bytes;
    bytes.loadFromHexString(hexText);
    return {bytes.getData(), (int) bytes.getSize()};
}

juce::String hex(const juce::MidiMessage& message)
{
    return juce::String::toHexString(message.getRawData(), message.getRawDataSize());
}

juce::StringArray hex(const juce::MidiBuffer& buffer)
{
    juce::StringArray events;
    for (const auto event : buffer)
        events.add(juce::String::toHexString(event.data, event.numBytes));
    return events;
}
