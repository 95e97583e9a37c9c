#pragma once

#include "shared/Juce.h"

class NuvraManager;
class NuvraProcessor;

/** A desktop window without decoration that holds the real editor and keeps the strip as wide as itself. */
class NuvraEditorWrapper : public juce::DocumentWindow
{
public:
    NuvraEditorWrapper(juce::Component& strip, NuvraProcessor& processor, NuvraManager& manager);

    void resized() override;

private:
    juce::Component& strip;
};

/** For hosts whose plug-in window can't hold the editor: they get a thin strip, and the editor follows it around in a
    window of its own.
*/
class NuvraProcessorEditorForLive : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    NuvraProcessorEditorForLive(NuvraProcessor& processor, NuvraManager& manager);

    NuvraEditorWrapper& getWrapper() { return wrapper; }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

private:
    NuvraEditorWrapper wrapper;
    juce::Point<int> lastScreenPosition;
};
