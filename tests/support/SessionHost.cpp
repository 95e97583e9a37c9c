/*
 * Loads plug-in processors into one process and times them: makeState builds a saved state,
 * addInstance restores it into a new processor, and a separate thread plays blocks through all
 * instances at the pace of the sample rate. The instances, buffers and block counter are shared
 * without a lock, so instances are added and closed only while nothing plays, and the statistics
 * are read once stopPlaying has joined the thread. The other functions measure the process around
 * it: message loop gaps, processor time and memory.
 */
#include "support/SessionHost.h"

#include "ids/NuvraIdentifiers.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/SavedPanels.h"

#include <malloc.h>
#include <sys/resource.h>

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Adds the user and system time of the calling thread alone, so two readings can be subtracted
// only when both come from the same thread.
double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) { return (double) time.tv_sec + (double) time.tv_usec * 1.0e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

constexpr int cell = 40, columns = 40;
} // namespace

juce::MemoryBlock SessionHost::makeState(const juce::String& panelName, int numControls, bool matchHostMidi)
{
    auto saved = makeSavedPanel(panelName, numControls);
    // Rounds up, so 41 controls take (41 + 39) / 40 = 2 rows and no controls take none.
    const int rows = (numControls + columns - 1) / columns;
    saved.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelCanvasRectangle, juce::Rectangle<int>(columns * cell, rows * cell).toString(),
                     nullptr);
    saved.setProperty(Ids::panelMidiInputFromHost, matchHostMidi, nullptr)
        .setProperty(Ids::panelMidiInputFromHostCompare, matchHostMidi, nullptr)
        .setProperty(Ids::panelMidiOutputToHost, matchHostMidi, nullptr);

    int index = 0;
    for (auto child : saved)
        if (child.hasType(Ids::modulator))
        {
            const juce::Rectangle<int> place(index % columns * cell, index / columns * cell, cell, cell);
            child.getChildWithName(Ids::component).setProperty(Ids::componentRectangle, place.toString(), nullptr);
            ++index;
        }

    NuvraProcessor maker;
    maker.getManager().addPanel(saved);
    return getChunk(maker);
}

SessionHost::SessionHost(double rate, int size) : sampleRate(rate), blockSize(size), audio(2, size)
{
    midi.ensureSize(4096);
}

SessionHost::~SessionHost()
{
    stopPlaying();
    while (!instances.empty())
        closeInstance();
}

double SessionHost::addInstance(const juce::MemoryBlock& state, bool withEditor)
{
    jassert(!playing);
    const auto start = Clock::now();

    auto instance = std::make_unique<Instance>();
    instance->processor = std::make_unique<NuvraProcessor>();
    auto& processor = *instance->processor;
    // The state arrives after prepareToPlay, so the panel is restored into a processor that
    // already knows its rate and block size.
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    setChunk(processor, state);

    instances.push_back(std::move(instance));
    if (withEditor)
        openEditor(getNumInstances() - 1);

    return secondsSince(start);
}

void SessionHost::openEditor(int index)
{
    auto& instance = getInstance(index);
    jassert(instance.editor == nullptr);
    instance.editor.reset(instance.processor->createEditorIfNeeded());

    auto& editor = *instance.editor;
    // Cascades the windows by 24 pixels and wraps below 400: index 16 gives 384, index 17 gives
    // 408 % 400 = 8.
    const int offset = 24 * index % 400;
    editor.setTopLeftPosition(offset, offset);
    editor.addToDesktop(juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    editor.setVisible(true);
}

double SessionHost::closeInstance()
{
    jassert(!playing && !instances.empty());
    const auto start = Clock::now();

    auto instance = std::move(instances.back());
    instances.pop_back();
    if (instance->editor != nullptr)
    {
        // The processor remembers its active editor, so it has to be told before the editor is
        // destroyed, and the editor has to go before the processor it refers to.
        instance->processor->editorBeingDeleted(instance->editor.get());
        instance->editor.reset();
    }
    instance->processor->releaseResources();
    instance->processor.reset();

    return secondsSince(start);
}

void SessionHost::playBlock(int automatedParameters, int incomingControllers)
{
    ++blockNumber;
    for (auto& instance : instances)
    {
        auto& processor = *instance->processor;
        // Stays within 0 to 1 and changes with each block: in block 130 parameter 0 gets 2 / 127.
        for (int i = 0; i < automatedParameters; ++i)
            processor.setParameter(i, (float) ((blockNumber + i) % 128) / 127.0f);

        // processBlock may leave the plug-in's own output in both buffers, so they are set up
        // afresh for each instance.
        midi.clear();
        // Spreads the events over the block: with 4 controllers and 256 samples they fall at 0,
        // 64, 128 and 192.
        for (int i = 0; i < incomingControllers; ++i)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, i % 128, (blockNumber + i) % 128),
                          i * blockSize / juce::jmax(1, incomingControllers));

        audio.clear();
        processor.processBlock(audio, midi);
    }
}

void SessionHost::startPlaying(int automatedParameters, int incomingControllers)
{
    stopPlaying();
    stats = {};
    playing = true;
    audioThread = std::thread([this, automatedParameters, incomingControllers]
                              { playLoop(automatedParameters, incomingControllers); });
}

void SessionHost::stopPlaying()
{
    // The loop sees the flag only between blocks, so the join waits for the block in progress.
    // Without a thread there is nothing to join, which lets startPlaying and the destructor call
    // this at any time.
    playing = false;
    if (audioThread.joinable())
        audioThread.join();
}

void SessionHost::playLoop(int automatedParameters, int incomingControllers)
{
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(blockSize / sampleRate));
    auto due = Clock::now();

    while (playing)
    {
        std::this_thread::sleep_until(due);
        const auto start = Clock::now();
        playBlock(automatedParameters, incomingControllers);
        const double seconds = secondsSince(start);

        ++stats.blocks;
        stats.longestBlockSeconds = std::max(stats.longestBlockSeconds, seconds);
        // Counting from the due time rather than from now keeps small wake-up delays from adding
        // up.
        due += period;
        // A late block is played at once, as a host catches up; the one after keeps the beat.
        if (Clock::now() > due)
        {
            ++stats.lateBlocks;
            due = Clock::now();
        }
    }
}

MessageThreadWatch::MessageThreadWatch()
    : started(juce::Time::getMillisecondCounterHiRes()), lastTick(started), cpuAtStart(threadCpuSeconds())
{
    startTimer(10);
}

MessageThreadWatch::~MessageThreadWatch()
{
    stopTimer();
}

void MessageThreadWatch::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
}

double MessageThreadWatch::getLongestGapSeconds() const
{
    // Includes the gap still open: if 250 ms have passed since the last tick, they count even
    // though timerCallback has not run yet.
    const double sinceLast = juce::Time::getMillisecondCounterHiRes() - lastTick;
    return std::max(longestGap, sinceLast) * 0.001;
}

double MessageThreadWatch::getBusyShare() const
{
    const double wall = (juce::Time::getMillisecondCounterHiRes() - started) * 0.001;
    return wall > 0.0 ? (threadCpuSeconds() - cpuAtStart) / wall : 0.0;
}

double drainMessageQueue()
{
    const auto start = Clock::now();
    bool reached = false;
    juce::MessageManager::callAsync([&reached] { reached = true; });
    while (!reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    return secondsSince(start);
}

double proportionalSetSize()
{
    malloc_trim(0);

    juce::FileInputStream rollup(juce::File("/proc/self/smaps_rollup"));
    // A line such as "Pss: 1200 kB" gives 1200 * 1024 bytes; the colon in the prefix leaves out
    // longer names such as Pss_Anon. Without such a line the result is 0.
    for (const auto& line : juce::StringArray::fromLines(rollup.readEntireStreamAsString()))
        if (line.startsWith("Pss:"))
            return line.fromFirstOccurrenceOf(":", false, false).trim().getDoubleValue() * 1024.0;

    return 0.0;
}
