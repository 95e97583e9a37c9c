#include "plugin/NuvraLog.h"

#include "plugin/NuvraPaths.h"
#include "shared/Listeners.h"
#include "shared/MidiMessageText.h"
#include "shared/NuvraDialogs.h"

namespace
{
constexpr const char* levelNames[] = {"INFO",     "WARN",    "ERROR",    "DEBUG", "LUA", "MIDI IN",
                                      "MIDI OUT", "LUA ERR", "LUA RERR", "TRANS", "INFO"};
constexpr int hostMidiPollMs = 30;
} // namespace

std::atomic<NuvraLog*> NuvraLog::instance{nullptr};

NuvraLog::NuvraLog(bool logToFile)
{
    instance = this;
    setLogToFile(logToFile);
}

NuvraLog::~NuvraLog()
{
    auto* self = this;
    instance.compare_exchange_strong(self, nullptr);

    if (getCurrentLogger() == this || getCurrentLogger() == fileLogger.get())
        setCurrentLogger(nullptr);
}

void NuvraLog::logMessage(const juce::String& text, int level)
{
    outputDebugString(text);

    NuvraLogMessage entry{text.trim(), level, juce::Time::getCurrentTime(), ScopedQuietErrors::depth == 0};
    {
        const juce::ScopedLock lock(fileLock);
        if (fileLogger != nullptr)
            fileLogger->logMessage(formatLogLine(entry).trim());
    }
    {
        const juce::ScopedLock lock(pendingLock);
        pending.push_back(std::move(entry));
    }
    triggerAsyncUpdate();
}

void NuvraLog::handleAsyncUpdate()
{
    std::vector<NuvraLogMessage> entries;
    {
        const juce::ScopedLock lock(pendingLock);
        entries.swap(pending);
    }

    for (const auto& entry : entries)
    {
        if (entry.level == Error && entry.opensAlert)
            showAlertOnce(entry);

        callNewestFirst(listeners, [&](Listener& listener) { listener.messageLogged(entry); });
    }
}

void NuvraLog::showAlertOnce(const NuvraLogMessage& entry)
{
    if (alertsShowing->insert(entry.text).second)
        NuvraDialogs::get().showAlert({"WARNING", formatLogLine(entry)},
                                      [showing = alertsShowing, text = entry.text] { showing->erase(text); });
}

void NuvraLog::setLogToFile(bool on)
{
    const auto file = NuvraPaths::get().moduleFile.withFileExtension("log");
    if (on)
        writeToLog("NuvraLog::setLogToFile: " + file.getFullPathName());

    const juce::ScopedLock lock(fileLock);
    setCurrentLogger(this);
    fileLogger.reset();

    if (on && file.create().wasOk() && file.hasWriteAccess())
    {
        fileLogger = std::make_unique<juce::FileLogger>(file, "Nuvra debug log");
        setCurrentLogger(fileLogger.get());
    }
}

void NuvraLog::setMidiLogOptions(int options)
{
    midiOptions = options;

    // The audio thread cannot post a message, so its MIDI is polled for.
    if ((options & (logInput | logOutput)) != 0)
        startTimer(hostMidiPollMs);
    else
    {
        stopTimer();
        hostMidi.clear();
    }
}

void NuvraLog::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}

void NuvraLog::removeListener(Listener* listener)
{
    listeners.removeFirstMatchingValue(listener);
}

juce::String NuvraLog::formatLogLine(const NuvraLogMessage& entry, bool withTag)
{
    return (withTag ? levelToTag(entry.level) : juce::String()) + entry.time.formatted("[%H:%M:%S:") +
           juce::String::formatted("%06d]: ", entry.time.getMilliseconds()) + entry.text;
}

juce::String NuvraLog::levelToTag(int level)
{
    if (level < Info || level > Unknown)
        return "[INFO   ]";
    return "[" + juce::String(levelNames[level]).paddedRight(' ', 8) + "]";
}

juce::Colour NuvraLog::levelToColour(int level)
{
    switch (level)
    {
    case Warning: return juce::Colours::yellow.darker();
    case Error:
    case LuaError:
    case LuaRuntimeError: return juce::Colours::red.darker();
    case Debug: return juce::Colour(0xff555555);
    case Lua: return juce::Colours::blue.darker();
    case MidiIn: return juce::Colour(0xff4682b4);
    case MidiOut: return juce::Colour(0xff8fbc8f);
    case Transaction: return juce::Colour(0xff8b008b);
    default: return juce::Colours::black;
    }
}

int NuvraLog::levelFromName(const juce::String& name)
{
    const auto trimmed = name.trim();
    for (int level = Info; level < Unknown; ++level)
        if (trimmed == levelNames[level])
            return level;
    return Unknown;
}

juce::String NuvraLog::formatMidiMessageForLog(const juce::MidiMessage& message, double time) const
{
    const auto has = [options = midiOptions.load()](MidiOption option) { return (options & option) != 0; };
    return formatMidiMessage(message, time, has(showLabel), has(showChannel), has(showNumber), has(showValue),
                             has(showTime), has(showRaw), has(rawInDecimal), has(showSize));
}

bool NuvraLog::isLoggingMidi(int kind)
{
    const auto* log = getInstance();
    const int option = kind == MidiIn ? logInput : kind == MidiOut ? logOutput : 0;
    return log != nullptr && (log->midiOptions & option) != 0;
}

void NuvraLog::logMidiMessage(const juce::String& device, const juce::MidiMessage& message, double time, int kind)
{
    if (!isLoggingMidi(kind))
        return;

    auto& log = *getInstance();
    const auto prefix = (log.midiOptions & showDevice) != 0 ? " Dev:[" + device + "]" : juce::String();
    log.logMessage(prefix + log.formatMidiMessageForLog(message, time), kind);
}

void NuvraLog::logMidiOutput(const juce::String& device, const juce::MidiMessage& message)
{
    logMidiMessage(device, message, -1.0, MidiOut);
}

void NuvraLog::logMidiBufferOutput(const juce::String& device, const juce::MidiBuffer& buffer)
{
    for (const auto event : buffer)
        logMidiOutput(device, event.getMessage());
}

void NuvraLog::queueHostMidi(const juce::MidiBuffer& buffer, int kind)
{
    if (isLoggingMidi(kind))
        for (const auto event : buffer)
            getInstance()->hostMidi.push({event.data, event.numBytes, (double) event.samplePosition, kind});
}

void NuvraLog::timerCallback()
{
    hostMidi.drain(
        [](const NuvraMidiQueue::Event& event)
        {
            logMidiMessage(event.tag == MidiIn ? "VST INPUT" : "VST OUTPUT",
                           juce::MidiMessage(event.data, event.size, event.time), event.time, event.tag);
        });
}

void logAt(int level, const juce::String& text)
{
    if (auto* log = NuvraLog::getInstance())
        log->logMessage(text, level);
}

void logInfo(const juce::String& text)
{
    logAt(NuvraLog::Info, text);
}

void logWarning(const juce::String& text)
{
    logAt(NuvraLog::Warning, text);
}

void logError(const juce::String& text)
{
    logAt(NuvraLog::Error, text);
}
