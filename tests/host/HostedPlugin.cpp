/*
 * Loads a built bundle as a host does and gives tests its state, its MIDI output and its window.
 * State passes through two layers: the host's XML around the component's data, and the trailer the
 * wrapper adds to that data; getChunk peels off both, and getState reads the plug-in's own state
 * from what is left. The window helpers wait for a size and a place on the screen before they
 * report success, because clicks and grabs use screen positions.
 */
#include "host/HostedPlugin.h"

#include "panel/NuvraPanel.h"
#include "plugin/HostStateChunk.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraNative.h"
#include "plugin/NuvraPaths.h"
#include "support/Pictures.h"
#include "support/ProcessEvents.h"
#include "support/XInput.h"

// Takes the first plug-in of the bundle. For a bundle in which none is found, at(0) throws.
HostedPlugin::HostedPlugin(const juce::File& bundle) : HostedPlugin(scan(bundle).at(0)) {}

HostedPlugin::HostedPlugin(const juce::PluginDescription& description)
{
    juce::String error;
    instance = juce::VST3PluginFormat().createInstanceFromDescription(description, 48000.0, blockSize, error);
    if (instance == nullptr)
        throw std::runtime_error(error.toStdString());

    // Buses are enabled before prepareToPlay, as the layout is not to change once the processor is
    // prepared.
    instance->enableAllBuses();
    instance->prepareToPlay(48000.0, blockSize);
}

juce::File HostedPlugin::builtBundle()
{
    return juce::File(NUVRA_BUNDLE);
}

std::vector<juce::PluginDescription> HostedPlugin::scan(const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> found;
    juce::VST3PluginFormat().findAllTypesForFile(found, bundle.getFullPathName());

    // Copied by value, because the scanned descriptions are deleted with the array that owns them.
    std::vector<juce::PluginDescription> descriptions;
    for (const auto* description : found)
        descriptions.push_back(*description);
    return descriptions;
}

juce::MemoryBlock HostedPlugin::getChunk()
{
    juce::MemoryBlock hostState, chunk;
    instance->getStateInformation(hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int) hostState.getSize());
    chunk.fromBase64Encoding(xml->getChildElementAllSubText("IComponent", {}));

    // The wrapper appends 8 zero bytes, its bypass state, that state's size and its own name.
    const auto trailer = sizeof(juce::int64) + std::strlen("JUCEPrivateData");
    const auto privateSize = juce::ByteOrder::littleEndianInt64(chunk.end() - trailer);
    chunk.setSize(chunk.getSize() - trailer - privateSize - sizeof(juce::int64));
    return chunk;
}

void HostedPlugin::setChunk(const juce::MemoryBlock& chunk)
{
    juce::XmlElement xml("VST3PluginState");
    // The chunk goes in without the trailer that getChunk removed.
    xml.createNewChildElement("IComponent")->addTextElement(chunk.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(xml, hostState);
    instance->setStateInformation(hostState.getData(), (int) hostState.getSize());
}

juce::ValueTree HostedPlugin::getState()
{
    const auto chunk = getChunk();
    const auto xml = readStateChunk(chunk.getData(), (int) chunk.getSize());
    // A chunk that cannot be read gives an invalid tree, in which lookups find nothing.
    return xml != nullptr ? juce::ValueTree::fromXml(*xml) : juce::ValueTree();
}

void HostedPlugin::setState(const juce::ValueTree& state)
{
    // The state must be a valid tree: an invalid one has no XML to dereference.
    setChunk(writeStateChunk(*state.createXml()));
}

juce::StringArray HostedPlugin::process(const juce::StringArray& events)
{
    return processEvents(*instance, events);
}

juce::StringArray HostedPlugin::processUntilQuiet(int quietMilliseconds)
{
    juce::StringArray all;
    // Starting the spell now means that a silent plug-in is still watched for the full time. Each
    // block with output starts it again, so this does not return while output keeps coming at
    // shorter intervals.
    auto lastNews = juce::Time::getMillisecondCounter();

    // Quiet is judged after a block: on a loaded machine one turn of the message loop may outlast the whole spell,
    // and what it did comes out in the next block.
    for (;;)
    {
        const auto block = process();
        if (!block.isEmpty())
            lastNews = juce::Time::getMillisecondCounter();
        all.addArray(block);
        if (juce::Time::getMillisecondCounter() - lastNews >= (juce::uint32) quietMilliseconds)
            return all;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
}

// The editor belongs to this object from here on, so it must be destroyed before the plug-in.
OpenWindow::OpenWindow(HostedPlugin& plugin) : window(plugin->createEditorIfNeeded())
{
    window->setTopLeftPosition(60, 60);
    window->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    window->setVisible(true);
}

std::optional<std::string> whyNoTypingInHostedWindow()
{
    if (!XInput::isAvailable())
        return "needs a display with XTEST";
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return "not in the thread-sanitized build";
#endif
#endif
    return std::nullopt;
}

void showHostedWindow(juce::Component& shown, juce::Component& editor, int width, XInput& input)
{
    shown.setTopLeftPosition(40, 40);
    shown.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    shown.setVisible(true);
    // A failed assertion returns from this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(waitUntil([&] { return editor.getWidth() == width; }));
    ASSERT_TRUE(input.waitForWindow(shown));
    input.settle(300);
}

juce::Image waitAndGrab(juce::Component& window, XInput& input, juce::Point<int> size, const juce::String& pictureName)
{
    if (!waitUntil([&] { return window.getWidth() == size.x && window.getHeight() == size.y; }) ||
        !input.waitForWindow(window))
        return {};

    input.settle(300);
    return Pictures::save(input.grabScreen(window.getScreenBounds()), pictureName);
}

std::optional<juce::Point<int>> findCanvas(const juce::Image& picture, juce::Colour background)
{
    // Goes line by line from below the 24 pixels of the menu bar, so the match is the topmost one
    // and the leftmost in its line. The right half is left out, so the same colour there is never
    // taken for the canvas.
    for (int y = 24; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth() / 2; ++x)
            if (picture.getPixelAt(x, y) == background)
                return juce::Point(x, y);

    return std::nullopt;
}

juce::Point<int> menuOnScreen(juce::Component& window, const juce::String& name)
{
    const int barHeight = 24;
    const juce::Font barFont(barHeight * 0.7f);
    int x = 0;
    // The names must stand in the bar's order, since the widths of all items before the wanted one
    // are added up. For "Edit" that is the width of "File" plus 24, then half of its own text plus
    // 12.
    for (const auto* before : {"File", "Edit", "View", "Panel", "MIDI", "Programs", "Tools", "Help"})
    {
        if (name == before)
            break;
        x += barFont.getStringWidth(before) + barHeight;
    }
    return window.getScreenPosition() + juce::Point<int>(x + barFont.getStringWidth(name) / 2 + 12, 12);
}

juce::Point<int> panelMenuOnScreen(juce::Component& window)
{
    return menuOnScreen(window, "Panel");
}

juce::File exportInstanceOfBuiltBundle(NuvraPanel& panel, bool restricted)
{
    const auto modules = HostedPlugin::builtBundle().findChildFiles(juce::File::findFiles, true, "*.so");
    // Points the export at the built bundle's module and puts the old path back on return.
    const juce::ScopedValueSetter<juce::File> module(NuvraPaths::get().moduleFile, modules[0]);

    const auto bundle = tempFolder().getChildFile("Lead Editor.vst3");
    dialogs().files = {bundle};
    // Fails from the start, so an export that never calls back is reported as "no answer". The
    // callback writes to this local, so it has to come before the function returns.
    auto result = juce::Result::fail("no answer");
    panel.getManager().getNative().exportWithDefaultPanel(&panel, restricted,
                                                          [&result](juce::Result r) { result = r; });
    EXPECT_EQ(result.getErrorMessage(), "");
    return bundle;
}
