#pragma once

#include "ids/NuvraIdentifiers.h"
#include "plugin/NuvraLog.h"
#include "shared/NuvraDialogs.h"
#include "support/VirtualPorts.h"

#include <deque>
#include <gmock/gmock.h>

namespace juce
{
void PrintTo(const String& text, std::ostream* stream);
void PrintTo(const var& value, std::ostream* stream);
void PrintTo(const StringArray& texts, std::ostream* stream);
} // namespace juce

/** Records the dialogs that would have opened, and answers as told; with no answer left, the user cancels. */
class FakeDialogs : public NuvraDialogs
{
public:
    using NuvraDialogs::askForText;
    using NuvraDialogs::askForTextAsync;

    FakeDialogs() { replaceWith(this); }
    ~FakeDialogs() override { replaceWith(nullptr); }

    void showAlert(const Message& message, std::function<void()> onClosed) override;
    int ask(const Message& message) override;
    juce::File chooseFile(const FileRequest& request) override;
    /** Takes every file queued. */
    juce::Array<juce::File> chooseFiles(const FileRequest& request) override;
    /** Types the next of typedTexts, or nothing, then answers as ask does, and is recorded there too. */
    std::pair<int, juce::String> askForText(const TextRequest& request) override;
    int runModal(juce::DialogWindow::LaunchOptions& options) override;

    // The asynchronous forms answer as the waiting ones do, and call back before they return.
    void askAsync(const Message& message, std::function<void(int)> onAnswer) override;
    void chooseFilesAsync(const FileRequest& request,
                          std::function<void(const juce::Array<juce::File>&)> onChosen) override;
    void askForTextAsync(const TextRequest& request, std::function<void(const TextAnswer&)> onAnswer) override;
    void showDialog(juce::DialogWindow::LaunchOptions& options, std::function<void(int)> onClosed) override;

    std::vector<Message> getAlerts() const;

    /** Alerts count as showing until this is called. */
    void closeAlerts();

    std::deque<juce::String> answers;     // the texts of the buttons to press
    std::deque<juce::String> typedTexts;  // what the user leaves in a text box, which keeps its text without one
    std::deque<juce::String> chosenTexts; // the choice the user leaves in a box's list; the first without one
    std::deque<juce::File> files;
    std::function<int(juce::DialogWindow::LaunchOptions&)> onModal;

    /** When set, askAsync answers only in answerHeld, as a user who answers later: what the caller does meanwhile
        shows. */
    bool holdAnswers = false;
    /** Answers the questions held so far, the oldest first; returns how many. */
    int answerHeld();

    std::vector<Message> questions;
    std::vector<FileRequest> fileRequests;
    std::vector<TextRequest> textRequests;
    juce::StringArray modalTitles;

private:
    juce::CriticalSection lock;
    std::vector<Message> alerts;
    std::vector<std::function<void()>> closeCallbacks;
    std::deque<std::function<void()>> heldAnswers;
};

/** What every test and benchmark runs in: fake dialogs, virtual MIDI ports, and NuvraPaths pointing into a fresh
 * temporary folder. */
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();

    static Sandbox& current();

    FakeDialogs dialogs;
    VirtualPorts ports;
    const juce::File folder;
};

/** True in a thread-sanitized build: its runtime keeps its own heap, outside the C library's statistics, and its
    shadow memory faults in a page at the first touch of any address. */
#if defined(__SANITIZE_THREAD__)
inline constexpr bool underThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool underThreadSanitizer = true;
#else
inline constexpr bool underThreadSanitizer = false;
#endif
#else
inline constexpr bool underThreadSanitizer = false;
#endif

inline FakeDialogs& dialogs()
{
    return Sandbox::current().dialogs;
}

inline VirtualPorts& ports()
{
    return Sandbox::current().ports;
}

inline juce::File tempFolder()
{
    return Sandbox::current().folder;
}

/** Collects what is logged from now on. Make it after the processor, which brings a new log. */
class LogCapture : private NuvraLog::Listener
{
public:
    LogCapture();
    ~LogCapture() override;

    /** The texts logged so far at a level, or at any. */
    juce::StringArray texts(int level = -1);
    bool contains(const juce::String& part, int level = -1);

private:
    void messageLogged(const NuvraLogMessage& message) override { entries.push_back(message); }

    NuvraLog& log;
    std::vector<NuvraLogMessage> entries;
};

/** Delivers every message posted so far, and those they post in turn a few rounds deep. */
void deliverMessages();

/** Runs the message loop until the condition holds; false when it never does. */
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

/** Like waitUntil, but without running the message loop: off the message thread, or while what the loop would
    deliver must stay pending. */
bool spinUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

/** Runs the function on another thread and waits for it, with the message loop standing still. */
void runOnOtherThread(const std::function<void()>& function);

/** "b0 07 64" to a message and back. */
juce::MidiMessage midi(const juce::String& hexText);
juce::String hex(const juce::MidiMessage& message);
juce::StringArray hex(const juce::MidiBuffer& buffer);

/** How often the calling thread allocated or freed while it ran the function. */
int countAllocations(const std::function<void()>& function);
