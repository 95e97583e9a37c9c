#include "plugin/X11Keyboard.h"
#include "support/TestSupport.h"

#include <X11/Xlib.h>

namespace
{
constexpr int keyDownEvent = KeyPress;
#undef KeyPress

/** Another program's window, which records the keys it gets. */
class ForeignWindow
{
public:
    explicit ForeignWindow(const char* title)
    {
        const auto window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
        XStoreName(display, window, title);
        XSelectInput(display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
        XMapWindow(display, window);
        EXPECT_TRUE(waitUntil([this] { return readEvents(), hadFocus; }));
    }

    ~ForeignWindow() { XCloseDisplay(display); }

    juce::String takeKeys(int count)
    {
        waitUntil([&] { return readEvents(), keys.size() >= count; });
        return std::exchange(keys, {}).joinIntoString(" ");
    }

private:
    void readEvents()
    {
        for (XEvent event; XPending(display) > 0;)
        {
            XNextEvent(display, &event);
            hadFocus |= event.type == FocusIn;
            if (event.type == keyDownEvent || event.type == KeyRelease)
                keys.add((event.type == KeyRelease ? "-" : "+") +
                         juce::String(XKeysymToString(XLookupKeysym(&event.xkey, 0))));
        }
    }

    Display* const display = XOpenDisplay(nullptr);
    juce::StringArray keys;
    bool hadFocus = false;
};
} // namespace

TEST(KeyPresses, GoToTheWindowWhoseTitleMatches)
{
    if (juce::Desktop::getInstance().isHeadless())
        GTEST_SKIP() << "needs a display";

    ForeignWindow sequencer("My Sequencer 2"), mixer("Mixer");
    const int controlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;

    const std::pair<juce::KeyPress, const char*> cases[] = {
        {{'S', controlShift, 0}, "+Control_L +Shift_L +s -s -Control_L -Shift_L"},
        {{juce::KeyPress::F5Key, juce::ModifierKeys::altModifier, 0}, "+Alt_L +F5 -F5 -Alt_L"},
        {juce::KeyPress(juce::KeyPress::returnKey), "+Return -Return"},
        {juce::KeyPress(juce::KeyPress::spaceKey), "+space -space"}};

    for (const auto& [key, expected] : cases)
    {
        // A window manager on a busy machine may miss the time allowed for activating; then nothing was typed.
        ASSERT_TRUE(waitUntil([&key = key] { return sendKeyToX11Window(key, "Sequencer").wasOk(); }));
        EXPECT_EQ(sequencer.takeKeys(juce::StringArray::fromTokens(expected, false).size()), expected);
    }

    EXPECT_TRUE(sendKeyToX11Window(juce::KeyPress('a'), {})) << "no title means the window in front";
    EXPECT_EQ(sequencer.takeKeys(2), "+a -a");

    EXPECT_EQ(sendKeyToX11Window(juce::KeyPress('a'), "mixer").getErrorMessage(), "Can't find target window: mixer");
    EXPECT_FALSE(sendKeyToX11Window(juce::KeyPress(0x97f3), "Mixer"));
    EXPECT_EQ(mixer.takeKeys(0), "");
}
