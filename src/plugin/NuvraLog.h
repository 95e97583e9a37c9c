#pragma once

#include "shared/NuvraMidiQueue.h"

struct NuvraLogMessage
{
    juce::String text;
    int level = 0;
    juce::Time time;
    bool opensAlert = true;
};

/** Takes entries from any thread and delivers them to its listeners on the message thread. The audio thread may only
    use queueHostMidi. The first processor makes the log, and all instances share it.
*/
class NuvraLog : public juce::AsyncUpdater, public juce::Logger, public juce::DeletedAtShutdown, private juce::Timer
{
public:
    enum Level
    {
        Info,
        Warning,
        Error,
        Debug,
        Lua,
        MidiIn,
        MidiOut,
        LuaError,
        LuaRuntimeError,
        Transaction,
        Unknown
    };

    /** The bits of nuvraLogOptions. */
    enum MidiOption
    {
        showLabel = 2,
        showChannel = 4,
        showNumber = 8,
        showValue = 16,
        showRaw = 32,
        showTime = 64,
        rawInDecimal = 128,
        logInput = 256,
        logOutput = 512,
        showDevice = 1024,
        showSize = 4096
    };

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void messageLogged(const NuvraLogMessage& message) = 0;
    };

    /** While one lives, the errors logged on its thread open no alert: the code that holds it reports the failure to
        the user once, itself. The entries still go to the file and the listeners. */
    class ScopedQuietErrors
    {
    public:
        ScopedQuietErrors() { ++depth; }
        ~ScopedQuietErrors() { --depth; }

    private:
        friend class NuvraLog;
        static inline thread_local int depth = 0;
        JUCE_DECLARE_NON_COPYABLE(ScopedQuietErrors)
    };

    explicit NuvraLog(bool logToFile);
    ~NuvraLog() override;

    /** The process-wide log, or null. */
    static NuvraLog* getInstance() { return instance; }

    void logMessage(const juce::String& text, int level);
    void logMessage(const juce::String& text) override { logMessage(text, Info); }

    void setLogToFile(bool on);
    void setMidiLogOptions(int options);
    int getMidiLogOptions() const { return midiOptions; }

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    static juce::String formatLogLine(const NuvraLogMessage& entry, bool withTag = true);
    static juce::String levelToTag(int level);
    static juce::Colour levelToColour(int level);
    static int levelFromName(const juce::String& name);

    juce::String formatMidiMessageForLog(const juce::MidiMessage& message, double time) const;

    /** Whether the process-wide log wants lines of this kind (MidiIn or MidiOut). Safe on the audio thread. */
    static bool isLoggingMidi(int kind);

    static void logMidiMessage(const juce::String& device, const juce::MidiMessage& message, double time, int kind);
    static void logMidiOutput(const juce::String& device, const juce::MidiMessage& message);
    static void logMidiBufferOutput(const juce::String& device, const juce::MidiBuffer& buffer);

    /** For the audio thread: only copies the bytes; the "VST INPUT" and "VST OUTPUT" lines are written later. */
    static void queueHostMidi(const juce::MidiBuffer& buffer, int kind);

    void handleAsyncUpdate() override;

private:
    void timerCallback() override;

    /** An error that repeats, with every MIDI message say, opens no second alert while its first is showing. */
    void showAlertOnce(const NuvraLogMessage& entry);

    static std::atomic<NuvraLog*> instance;

    juce::CriticalSection fileLock;
    std::unique_ptr<juce::FileLogger> fileLogger;

    juce::CriticalSection pendingLock;
    std::vector<NuvraLogMessage> pending;

    // Shared with the alerts, which may outlive the log.
    const std::shared_ptr<std::set<juce::String>> alertsShowing = std::make_shared<std::set<juce::String>>();

    juce::Array<Listener*> listeners;
    std::atomic<int> midiOptions{0};
    NuvraMidiQueue hostMidi;
};

/** Writes to the process-wide log, when there is one. An error also opens an alert. */
void logAt(int level, const juce::String& text);
void logInfo(const juce::String& text);
void logWarning(const juce::String& text);
void logError(const juce::String& text);
