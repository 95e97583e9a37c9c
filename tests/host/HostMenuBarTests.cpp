#include "host/HostedPlugin.h"
#include "host/XWindows.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

#include <X11/Xlib.h>
#undef KeyPress

// The menus of the built plug-in's bar, each opened with one click as a user opens it: after moving the host's window
// by its title bar and typing into the host's own box, so that the host's window had the keys last, and kept them
// where a GTK host keeps them.

namespace
{
/** A host's window: a box of its own above the plug-in's window, as a DAW has its track names. */
struct HostWindow : juce::Component
{
    HostWindow() { addAndMakeVisible(box); }
    void resized() override { box.setBounds(8, 4, 300, 28); }

    juce::TextEditor box;
};

/** The tiny window of its own that a GTK host's window gives the X focus to while the host has the keys. It lies
    beside the plug-in's window, not around it, so the plug-in's window hears nothing of the focus as the pointer
    comes in (a framework host's window is around it, and tells it). */
struct HostFocusWindow
{
    explicit HostFocusWindow(juce::Component& host)
    {
        if (display == nullptr || host.getPeer() == nullptr)
            return;
        const auto parent = (Window) reinterpret_cast<juce::pointer_sized_uint>(host.getPeer()->getNativeHandle());
        XSetWindowAttributes attributes{};
        window = XCreateWindow(display, parent, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
        XMapWindow(display, window);
        XSync(display, False);
    }

    ~HostFocusWindow()
    {
        if (window != 0)
            XDestroyWindow(display, window);
    }

    /** As the host does once its box has the keys. */
    void takeFocus()
    {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    bool holdsFocus() const
    {
        Window focused = 0;
        int revertTo = 0;
        XGetInputFocus(display, &focused, &revertTo);
        return window != 0 && focused == window;
    }

    const XWindows::Connection connection;
    Display* const display = connection.display;
    Window window = 0;
};
} // namespace

// The host answers the window manager for each click on the bar by taking the X focus for its window, with the
// click's time and after the plug-in took it for the press: the menu must stay up all the same, and a click in the
// host must still close it.
TEST(HostMenuBar, EachMenuOpensOnOneClickAfterTheHostsWindowMovedAndHadTheKeys)
{
    if (const auto reason = whyNoTypingInHostedWindow())
        GTEST_SKIP() << *reason;

    HostedPlugin plugin;
    plugin.setState({Ids::manager,
                     {{Ids::nuvraEditorBounds, "0 0 900 500"}, {Ids::nuvraColourScheme, "Light"}},
                     {makeSavedPanel("Synth", 2)}});
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);

    HostWindow host;
    host.setSize(900, 540);
    editor->setTopLeftPosition(0, 40);
    host.addAndMakeVisible(*editor);
    XInput input;
    ASSERT_NO_FATAL_FAILURE(showHostedWindow(host, *editor, 900, input));
    HostFocusWindow hostFocus(host);
    ASSERT_NE(hostFocus.window, 0u);

    int round = 0;
    for (const auto* name : {"File", "Edit", "View", "Panel", "MIDI", "Programs", "Tools", "Help"})
    {
        SCOPED_TRACE(name);

        // The user drags the host's window a little by its title bar, just above its inside...
        const auto before = host.getScreenPosition();
        const auto step = juce::Point<int>(round % 2 == 0 ? 30 : -30, round % 2 == 0 ? 20 : -20);
        const auto grip = before + juce::Point<int>(host.getWidth() / 2, -8);
        input.drag(grip, grip + step);
        ASSERT_TRUE(waitUntil([&] { return host.getScreenPosition() == before + step; }, 5000))
            << "the host's window is at " << host.getScreenPosition().toString() << ", not "
            << (before + step).toString();
        ++round;

        // ... and types into its box, which takes the keys from the plug-in's window.
        input.click(host.box.getScreenBounds().getCentre());
        input.typeText(juce::String(name).substring(0, 1));
        ASSERT_TRUE(waitUntil([&] { return host.box.getText().endsWith(juce::String(name).substring(0, 1)); }, 5000))
            << "the host's box shows \"" << host.box.getText() << "\"";
        hostFocus.takeFocus();
        ASSERT_TRUE(hostFocus.holdsFocus());

        // One click on the menu's name opens it.
        const auto item = menuOnScreen(*editor, name);
        input.click(item);
        unsigned long menu = 0;
        ASSERT_TRUE(waitUntil([&] { return (menu = XWindows::findMenuBelow(item)) != 0; }, 5000))
            << "no menu came up"
            << Pictures::save(input.grabScreen(), "host-menu-bar-not-open-" + juce::String(name)).isValid();

        // It stays up and answers the pointer: an item lights up under it, where a menu that the framework took down
        // at once would show nothing. The Programs menu starts with a header, which does not light up.
        // Right below the bar, where the user clicked: not where the plug-in's window was before the move.
        const auto place = XWindows::placeOf(menu);
        const auto hostWindow =
            (unsigned long) reinterpret_cast<juce::pointer_sized_uint>(host.getPeer()->getNativeHandle());
        const auto barBottom = XWindows::placeOf(hostWindow).getY() + editor->getY() + 24;
        EXPECT_NEAR(place.getY(), barBottom, 4) << "the menu is at " << place.toString();
        const auto unlit = input.grabScreen(place);
        const int itemY = juce::String(name) == "Programs" ? 36 : 12;
        input.moveTo({place.getCentreX(), place.getY() + itemY});
        EXPECT_TRUE(waitUntil(
            [&]
            {
                return XWindows::findMenuBelow(item) == menu &&
                       Pictures::countChanged(unlit, input.grabScreen(place), unlit.getBounds(), 30) > 20;
            },
            5000))
            << "the menu went, or did not follow the pointer"
            << Pictures::save(input.grabScreen(), "host-menu-bar-not-lit-" + juce::String(name)).isValid();
        EXPECT_EQ(XWindows::findMenuBelow(item), menu) << "the menu went after its item lit up";

        // Back in the host's box, the menu closes.
        input.click(host.box.getScreenBounds().getCentre());
        ASSERT_TRUE(waitUntil([&] { return XWindows::findMenuBelow(item) == 0; }, 5000))
            << "the menu stayed open"
            << Pictures::save(input.grabScreen(), "host-menu-bar-not-closed-" + juce::String(name)).isValid();
    }

    host.removeChildComponent(editor.get());
}
