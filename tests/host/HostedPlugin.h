#pragma once

#include "support/TestSupport.h"

/** A built bundle, loaded and prepared the way a host does it. */
class HostedPlugin
{
public:
    static constexpr int blockSize = 256;

    /** Throws when the bundle does not load. */
    explicit HostedPlugin(const juce::File& bundle = builtBundle());
    /** The plug-in that a host finds with what it kept of one. */
    explicit HostedPlugin(const juce::PluginDescription& description);

    static juce::File builtBundle();
    static std::vector<juce::PluginDescription> scan(const juce::File& bundle);

    juce::AudioPluginInstance* operator->() const { return instance.get(); }

    /** The plug-in's own chunk, without what the host and the wrapper put around it. */
    juce::MemoryBlock getChunk();
    void setChunk(const juce::MemoryBlock& chunk);

    juce::ValueTree getState();
    void setState(const juce::ValueTree& state);

    /** Runs one block with these events and returns the plug-in's MIDI output, as hexadecimal texts. */
    juce::StringArray process(const juce::StringArray& events = {});

    /** Runs blocks, and the host's message loop between them, until nothing more comes out for that long; returns
        all that came out. */
    juce::StringArray processUntilQuiet(int quietMilliseconds = 400);

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

class NuvraPanel;

/** Exports the panel as an instance of the built bundle, to "Lead Editor.vst3" in the test's folder, answering the
    export's file chooser; the export must succeed. */
juce::File exportInstanceOfBuiltBundle(NuvraPanel& panel, bool restricted);

/** The plug-in's editor shown as a top-level window on the desktop, as a host shows it. */
struct OpenWindow
{
    explicit OpenWindow(HostedPlugin& plugin);

    std::unique_ptr<juce::AudioProcessorEditor> window;
};

class XInput;

/** Why a user cannot type into the hosted window here, or nothing: it needs a display with XTEST, and typed roads
    through the hosted window outrun their waits at the race detector's pace (the plain and the address-sanitized
    builds drive them). For a test to skip with. */
std::optional<std::string> whyNoTypingInHostedWindow();

/** Shows the window that holds the editor (the editor itself, or a host's frame around it) on the desktop, with a
    title bar, at (40, 40); waits until the editor has the width that its state gave it and the window holds the
    focus, then lets it settle. A fatal failure when the window did not come up. */
void showHostedWindow(juce::Component& shown, juce::Component& editor, int width, XInput& input);

/** Waits until the shown editor has the size that its state gave it and the window manager has placed it, then
    grabs it from the screen as <pictureName>.png. An invalid image when the window did not come up. */
juce::Image waitAndGrab(juce::Component& window, XInput& input, juce::Point<int> size, const juce::String& pictureName);

/** The middle of the editor's "Panel" menu in its bar, on the screen: the bar's items are as wide as their names in
    the bar's font, plus the bar's height. */
juce::Point<int> panelMenuOnScreen(juce::Component& window);

/** The same for any of the bar's menus, in an editor with a panel that is not restricted. */
juce::Point<int> menuOnScreen(juce::Component& window, const juce::String& name);

/** Where the canvas starts in a picture of the window: the first pixel of its background below the menu bar. */
std::optional<juce::Point<int>> findCanvas(const juce::Image& picture, juce::Colour background);
