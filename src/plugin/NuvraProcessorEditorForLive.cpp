#include "plugin/NuvraProcessorEditorForLive.h"

#include "lookandfeel/NuvraDefaultLooks.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraProcessor.h"

namespace
{
constexpr int stripHeight = 16;
constexpr int wrapperOffset = 24;
constexpr int followIntervalMs = 50;
} // namespace

NuvraEditorWrapper::NuvraEditorWrapper(juce::Component& ownerStrip, NuvraProcessor& processor, NuvraManager& manager)
    : juce::DocumentWindow("Nuvra", juce::Colours::lightgrey, 0), strip(ownerStrip)
{
    setTitleBarHeight(1);
    setContentOwned(new NuvraEditor(processor, manager), true);
    NuvraDefaultLooks::giveLook(*this, &manager);
    setAlwaysOnTop(true);
    setVisible(true);
}

void NuvraEditorWrapper::resized()
{
    juce::DocumentWindow::resized();
    strip.setSize(getWidth(), stripHeight);
}

NuvraProcessorEditorForLive::NuvraProcessorEditorForLive(NuvraProcessor& owner, NuvraManager& manager)
    : juce::AudioProcessorEditor(owner), wrapper(*this, owner, manager)
{
    startTimer(followIntervalMs);
}

void NuvraProcessorEditorForLive::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff808080), 0.0f, juce::Colour(0xff555555),
                                                     static_cast<float>(getHeight())));
    g.fillAll();
}

void NuvraProcessorEditorForLive::timerCallback()
{
    if (getPeer() != nullptr)
        wrapper.setVisible(isShowing());

    if (const auto position = getScreenPosition(); position != lastScreenPosition)
    {
        wrapper.setTopLeftPosition(position.translated(0, wrapperOffset));
        lastScreenPosition = position;
    }
}
