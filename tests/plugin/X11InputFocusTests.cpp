#include "plugin/X11EventDrain.h"
#include "plugin/X11InputFocus.h"
#include "support/TestSupport.h"
#include "support/XInput.h"
#include "support/XQuietDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>

#include <map>
#include <optional>

#undef KeyPress // one of Xlib's event numbers

// A host that only reparents the plug-in's window into one of its own, with no XEmbed: nothing passes the X focus
// on to the plug-in, and the window manager takes it to the host's window on every click. The plug-in's window here
// is an in-process component with the editor's focus keeper, and the host's a plain X window; a user clicks each
// part once and types once.

namespace
{
/** Takes the keys as the canvas does, without being a text box. */
struct KeyTaker : juce::Component
{
    KeyTaker() { setWantsKeyboardFocus(true); }

    bool keyPressed(const juce::KeyPress& key) override
    {
        if (key.getTextCharacter() < ' ')
            return false;
        typed << juce::String::charToString(key.getTextCharacter());
        return true;
    }

    juce::String typed;
};

/** The plug-in's window: the parts that take keys, and what the editor has around them. */
struct PluginWindow : juce::Component
{
    PluginWindow()
    {
        first.setBounds(20, 20, 160, 28);
        second.setBounds(20, 70, 160, 28);
        keys.setBounds(220, 20, 160, 78);
        for (auto* part : std::initializer_list<juce::Component*>{&first, &second, &keys})
            addAndMakeVisible(part);
        setSize(400, 120);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::lightgrey); }

    juce::TextEditor first, second;
    KeyTaker keys;
    // As the editor has them, the focus keeper last so that it goes while the window is still there.
    X11EventDrain eventDrain;
    X11InputFocus inputFocus{*this};
};

/** A host's window: a plain top-level window that holds the plug-in's as a child. */
struct HostWindow
{
    HostWindow()
    {
        auto* display = connection.display;
        const auto screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 440, 160, 0,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XStoreName(display, window, "Reparenting host");
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display, window, &hints);
    }

    /** Maps the window and waits until the window manager has framed it. One that is still starting may miss the
        request, as the tests start with it: ask again now and then. */
    bool waitUntilFramed(XInput& input)
    {
        int askedAgo = 0;
        return waitUntil(
            [&]
            {
                if (askedAgo-- == 0)
                {
                    XMapWindow(connection.display, window);
                    XSync(connection.display, False);
                    askedAgo = 50;
                }
                input.settle(10);
                return isViewable(window);
            },
            10000);
    }

    ~HostWindow()
    {
        XDestroyWindow(connection.display, window);
        XSync(connection.display, False);
    }

    Window focused() const
    {
        Window holder = None;
        int revertTo = 0;
        XGetInputFocus(connection.display, &holder, &revertTo);
        return holder;
    }

    /** The X focus is on the window or inside it. */
    bool focusIsIn(Window target) const
    {
        auto holder = focused();
        while (holder != None && holder != PointerRoot && holder != target)
        {
            Window root = None, parent = None, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(connection.display, holder, &root, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree(children);
            holder = parent;
        }
        return holder == target;
    }

    bool isViewable(Window child) const
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(connection.display, child, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    /** Where a point of the child window is on the screen, wherever the window manager put the host's window. */
    juce::Point<int> onScreen(Window child, juce::Point<int> inChild) const
    {
        int x = 0, y = 0;
        Window under = None;
        XTranslateCoordinates(connection.display, child, DefaultRootWindow(connection.display), inChild.x, inChild.y,
                              &x, &y, &under);
        return {x, y};
    }

    const XQuietDisplay connection;
    Window window = None;
};

Window windowOf(juce::Component& component)
{
    return (Window) reinterpret_cast<juce::pointer_sized_uint>(component.getWindowHandle());
}

/** Puts the plug-in's window into the host's, as the host does, and waits until it shows: its X window, or None. */
Window embed(PluginWindow& plugin, HostWindow& host, XInput& input)
{
    plugin.setTopLeftPosition(20, 20);
    plugin.addToDesktop(0, (void*) host.window);
    plugin.setVisible(true);
    const auto own = windowOf(plugin);
    if (own == None || !waitUntil([&] { return host.isViewable(own); }))
        return None;
    input.settle(300);
    return own;
}

/** Opens a menu as the press comes, as a menu bar does, and tells whether it is still up. */
struct MenuOpener : juce::Component
{
    /** The menu's one item, which lights up under the pointer once the menu follows it. */
    struct Item : juce::PopupMenu::CustomComponent
    {
        void getIdealSize(int& width, int& height) override
        {
            width = 120;
            height = 24;
        }
        void paint(juce::Graphics& g) override
        {
            g.fillAll(isItemHighlighted() ? juce::Colours::blue : juce::Colours::white);
        }
    };

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }

    void mouseDown(const juce::MouseEvent&) override
    {
        auto item = std::make_unique<Item>();
        shownItem = item.get();
        juce::PopupMenu menu;
        menu.addCustomItem(1, std::move(item), nullptr, "Item");
        open = true;
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [this](int) { open = false; });
    }

    bool open = false;
    juce::Component::SafePointer<Item> shownItem;
};

/** The server's time of each button press, as the window manager has it when it tells the host to take the focus
    for that click (XRecord sees the events that the server sends). */
class PressTimes
{
public:
    PressTimes()
    {
        if (control.display == nullptr || data.display == nullptr)
            return;
        auto* range = XRecordAllocRange();
        range->device_events.first = ButtonPress;
        range->device_events.last = ButtonPress;
        XRecordClientSpec clients = XRecordAllClients;
        context = XRecordCreateContext(control.display, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(control.display, False);
        if (context != 0 && XRecordEnableContextAsync(data.display, context, record, (XPointer) this) == 0)
            context = 0;
    }

    ~PressTimes()
    {
        if (context == 0)
            return;
        XRecordDisableContext(control.display, context);
        XSync(control.display, False);
        XRecordFreeContext(control.display, context);
        XSync(control.display, False);
    }

    bool isRecording() const { return context != 0; }

    /** The time of the latest press that has come in, and how many came. */
    std::pair<int, Time> latest()
    {
        XRecordProcessReplies(data.display);
        return {count, time};
    }

private:
    static void record(XPointer self, XRecordInterceptData* intercepted)
    {
        auto& times = *reinterpret_cast<PressTimes*>(self);
        if (intercepted->category == XRecordFromServer && intercepted->data_len > 0)
        {
            const auto* event = reinterpret_cast<const xEvent*>(intercepted->data);
            if ((event->u.u.type & 0x7f) == ButtonPress)
            {
                ++times.count;
                times.time = event->u.keyButtonPointer.time;
            }
        }
        XRecordFreeData(intercepted);
    }

    const XQuietDisplay control, data;
    XRecordContext context = 0;
    int count = 0;
    Time time = CurrentTime;
};
} // namespace

TEST(X11InputFocus, InAHostThatOnlyReparentsTheWindowEachClickedPartGetsAllItsKeysAndTheHostGetsTheFocusBack)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    XInput input;
    HostWindow host;
    ASSERT_TRUE(host.waitUntilFramed(input)) << "the window manager did not map the host's window";
    ASSERT_TRUE(input.waitForWindow(host.window));

    auto plugin = std::make_unique<PluginWindow>();
    const auto own = embed(*plugin, host, input);
    ASSERT_NE(own, (Window) None) << "the plug-in's window did not show in the host's";

    struct Step
    {
        juce::Component& part;
        juce::String text;
    };
    // Each part after another, so that the one before is where the framework would hand the keys back to.
    const Step steps[] = {
        {plugin->first, "alpha"}, {plugin->second, "bravo"}, {plugin->keys, "charlie"}, {plugin->first, "delta"}};
    const auto shownText = [&](juce::Component& part)
    {
        if (auto* editor = dynamic_cast<juce::TextEditor*>(&part))
            return editor->getText();
        return static_cast<KeyTaker&>(part).typed;
    };
    std::map<juce::Component*, juce::String> expected{{&plugin->first, {}}, {&plugin->second, {}}, {&plugin->keys, {}}};
    const auto describe = [&]
    {
        return "first \"" + shownText(plugin->first) + "\", second \"" + shownText(plugin->second) + "\", keys \"" +
               shownText(plugin->keys) + "\"";
    };

    for (const auto& step : steps)
    {
        // Right of any text already there, so that the caret goes to its end.
        const auto area = step.part.getBoundsInParent();
        input.click(host.onScreen(own, {area.getRight() - 10, area.getCentreY()}));
        input.typeText(step.text);
        expected[&step.part] += step.text;
        ASSERT_TRUE(waitUntil([&] { return shownText(step.part) == expected[&step.part]; }, 5000))
            << "\"" << step.text << "\" did not arrive whole in the part clicked; the parts show " << describe();
        for (auto& [part, text] : expected)
            EXPECT_EQ(shownText(*part), text) << "after \"" << step.text << "\"; the parts show " << describe();
    }

    // Closing with the X focus leaves it with the host's window.
    ASSERT_TRUE(host.focusIsIn(own)) << "the plug-in's window holds the X focus before it closes";
    plugin.reset();
    EXPECT_TRUE(waitUntil([&] { return host.focused() == host.window; }, 5000))
        << "the X focus is on " << (unsigned long) host.focused() << ", not on the host's window "
        << (unsigned long) host.window;
}

// A host that tells its own window to take the focus when the window manager asks it for a click on the plug-in's
// window (WM_TAKE_FOCUS) gives it that click's time, and may do so after the plug-in has taken the focus for the
// press. The server lets a request whose time is the last change's win: when the plug-in's request falls in the
// click's millisecond, the host's late answer takes the focus, and the framework, no longer in front, takes down at
// its first look a menu that the press opened. Four clicks, as the chance of the same millisecond is not certain.
TEST(X11InputFocus, AMenuThatAPressOpenedStaysUpWhenTheHostAnswersTheWindowManagerForThatClickLate)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";
    PressTimes presses;
    if (!presses.isRecording())
        GTEST_SKIP() << "needs a display with the RECORD extension";

    XInput input;
    HostWindow host;
    ASSERT_TRUE(host.waitUntilFramed(input)) << "the window manager did not map the host's window";
    ASSERT_TRUE(input.waitForWindow(host.window));

    auto plugin = std::make_unique<PluginWindow>();
    MenuOpener opener;
    plugin->keys.setVisible(false);
    opener.setBounds(plugin->keys.getBounds().withHeight(28));
    plugin->addAndMakeVisible(opener);
    const auto own = embed(*plugin, host, input);
    ASSERT_NE(own, (Window) None) << "the plug-in's window did not show in the host's";

    // The plug-in's window, or its menu: the framework gives its first menu the X focus.
    const auto pluginHoldsFocus = [&]
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (host.focusIsIn((Window) reinterpret_cast<juce::pointer_sized_uint>(
                    juce::ComponentPeer::getPeer(i)->getNativeHandle())))
                return true;
        return false;
    };

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);

        // The host's window has the keys...
        XSetInputFocus(host.connection.display, host.window, RevertToParent, CurrentTime);
        XSync(host.connection.display, False);
        ASSERT_TRUE(host.focusIsIn(host.window) && !host.focusIsIn(own));

        // ... and the user clicks the plug-in's menu, which opens as the press comes.
        const auto before = presses.latest().first;
        input.click(host.onScreen(own, opener.getBoundsInParent().getCentre()));
        ASSERT_TRUE(waitUntil([&] { return presses.latest().first > before && opener.open; }, 5000))
            << "no menu came up";

        // The host's answer to the window manager for that click comes now.
        XSetInputFocus(host.connection.display, host.window, RevertToParent, presses.latest().second);
        XSync(host.connection.display, False);
        EXPECT_TRUE(pluginHoldsFocus()) << "the host's late answer took the X focus from the plug-in's windows";

        // The menu follows the pointer and is still up once its item has lit.
        ASSERT_NE(opener.shownItem, nullptr);
        input.moveTo(opener.shownItem->getScreenBounds().getCentre());
        EXPECT_TRUE(waitUntil(
            [&] { return !opener.open || (opener.shownItem != nullptr && opener.shownItem->isItemHighlighted()); },
            5000))
            << "the menu's item did not light up under the pointer";
        EXPECT_TRUE(opener.open) << "the menu went";

        // A click in the host's own window closes it.
        input.click(host.onScreen(own, {plugin->getWidth() / 2, plugin->getHeight() + 10}));
        EXPECT_TRUE(waitUntil([&] { return !opener.open; }, 5000)) << "the menu stayed up after a click in the host";
        juce::PopupMenu::dismissAllActiveMenus();
    }
}
