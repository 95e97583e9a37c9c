/*
 * Checks that a component which holds back its mouse listener until the first mouse event or child
 * behaves like one that had the listener from the start. The recorders and pads write to one
 * shared Log, so the order of its lines is the order in which the calls came. The test with real
 * input runs the same gestures over four set-ups, two with the listener added at once as the model
 * and two with it held back. One check function judges all four by looking for runs of three
 * lines, one run for each event.
 */
#include "components/NuvraListenerOnFirstMouse.h"
#include "support/TestSupport.h"
#include "support/UserActions.h"

namespace
{
/** One line for each call that a mouse event makes: who heard it, what it was, and on which component. */
struct Log
{
    void add(const juce::String& who, const char* what, const juce::MouseEvent& e)
    {
        // Events on a component without a name are dropped. The test's window has none, so the
        // pointer can cross it without leaving lines, and the log holds just what happened on
        // "pad" or "child".
        if (e.eventComponent != nullptr && e.eventComponent->getName().isNotEmpty())
            lines.add(who + " " + what + " " + e.eventComponent->getName());
    }

    juce::StringArray lines;
};

struct Recorder : juce::MouseListener
{
    Recorder(Log& logToWrite, const juce::String& listenerName) : log(logToWrite), name(listenerName) {}

    void mouseMove(const juce::MouseEvent& e) override { log.add(name, "move", e); }
    void mouseEnter(const juce::MouseEvent& e) override { log.add(name, "enter", e); }
    void mouseExit(const juce::MouseEvent& e) override { log.add(name, "exit", e); }
    void mouseDown(const juce::MouseEvent& e) override { log.add(name, "down", e); }
    void mouseDrag(const juce::MouseEvent& e) override { log.add(name, "drag", e); }
    void mouseUp(const juce::MouseEvent& e) override { log.add(name, "up", e); }
    void mouseDoubleClick(const juce::MouseEvent& e) override { log.add(name, "double", e); }
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails&) override
    {
        log.add(name, "wheel", e);
    }

    // Held by reference, so the Log must outlive the recorder. The tests declare the Log first,
    // which makes it the last of the two to go.
    Log& log;
    juce::String name;
};

/** Writes its own mouse methods into the log. */
struct Pad : juce::Component
{
    // The name is what lets Log::add keep this component's events, and it ends each line, as in
    // "own down pad".
    Pad(Log& logToWrite, const juce::String& name) : log(logToWrite) { setName(name); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::teal); }
    void mouseMove(const juce::MouseEvent& e) override { log.add("own", "move", e); }
    void mouseEnter(const juce::MouseEvent& e) override { log.add("own", "enter", e); }
    void mouseExit(const juce::MouseEvent& e) override { log.add("own", "exit", e); }
    void mouseDown(const juce::MouseEvent& e) override { log.add("own", "down", e); }
    void mouseDrag(const juce::MouseEvent& e) override { log.add("own", "drag", e); }
    void mouseUp(const juce::MouseEvent& e) override { log.add("own", "up", e); }
    void mouseDoubleClick(const juce::MouseEvent& e) override { log.add("own", "double", e); }
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails&) override
    {
        log.add("own", "wheel", e);
    }

    Log& log;
};

/** Each event on the target as three lines in a row: its own method, the global listener, then the listener. */
testing::AssertionResult eachEventReachesTheListenerInItsPlace(const juce::StringArray& lines, const juce::String& on)
{
    juce::StringArray kinds;
    int own = 0, heard = 0;
    for (const auto& line : lines)
        heard += line.startsWith("listener ") ? 1 : 0;

    for (int i = 0; i < lines.size(); ++i)
    {
        // The walk looks for the first line of each run. For a press on the pad the three lines
        // are "own down pad", "global down pad" and "listener down pad", and `what` is then "down
        // pad".
        if (!lines[i].startsWith("own ") || !lines[i].endsWith(" " + on))
            continue;

        const auto what = lines[i].fromFirstOccurrenceOf("own ", false, false);
        // Reading past the end of a StringArray gives an empty string, so a run cut short at the
        // end of the log fails here and reads nothing out of range.
        if (lines[i + 1] != "global " + what || lines[i + 2] != "listener " + what)
            return testing::AssertionFailure()
                   << "after line " << i << ": " << lines.joinIntoString(" | ").toStdString();

        kinds.addIfNotAlreadyThere(what.upToFirstOccurrenceOf(" ", false, false));
        ++own;
    }

    // Catches calls of the listener that belong to no run, such as a listener added twice: eight
    // events would then give sixteen calls.
    if (heard != own)
        return testing::AssertionFailure() << heard << " calls of the listener for " << own << " events";

    // Without this an empty log would pass, with 0 calls for 0 events.
    for (const auto* kind : {"enter", "move", "down", "drag", "up", "double", "wheel", "exit"})
        if (!kinds.contains(kind))
            return testing::AssertionFailure() << "no " << kind << ": " << lines.joinIntoString(" | ").toStdString();

    return testing::AssertionSuccess();
}
} // namespace

TEST(ListenerOnFirstMouse, MakesNoListUntilTheMouseOrAChildComes)
{
    Log log;
    Recorder listener(log, "listener");
    // The listener comes first; the arguments after it are those of Pad's own constructor.
    NuvraListenerOnFirstMouse<Pad> pad(listener, log, "pad");
    pad.setBounds(0, 0, 40, 40);
    pad.setVisible(false);
    pad.setVisible(true);
    pad.repaint();
    EXPECT_FALSE(pad.hasAddedListener());

    // A child that the mouse may reach before the component itself does.
    Pad child(log, "child");
    // The child is declared after the pad and so is destroyed before it, which takes it out of its
    // parent while the parent still exists.
    pad.addAndMakeVisible(child);
    EXPECT_TRUE(pad.hasAddedListener());
}

TEST(ListenerOnFirstMouse, TheListenerHearsEveryEventOfTheComponentAndItsChildrenAsAListAddedAtOnceWould)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    struct Case
    {
        const char* name;
        bool addedAtOnce, onAChild;
    } cases[] = {
        {"a list added at once, on the component", true, false},
        {"a list added at once, on a child", true, true},
        {"on the first event", false, false},
        {"on a child, which the component never hears", false, true},
    };

    XInput input;
    for (const auto& [name, addedAtOnce, onAChild] : cases)
    {
        SCOPED_TRACE(name);
        Log log;
        Recorder global(log, "global"), listener(log, "listener");
        juce::Desktop::getInstance().addGlobalMouseListener(&global);

        struct Window : juce::Component
        {
            void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }
        } window;
        window.setBounds(200, 200, 240, 120);

        std::unique_ptr<Pad> pad;
        if (addedAtOnce)
        {
            pad = std::make_unique<Pad>(log, "pad");
            // The flag asks for the events of nested children too, which the case with a child
            // depends on.
            pad->addMouseListener(&listener, true);
        }
        else
        {
            pad = std::make_unique<NuvraListenerOnFirstMouse<Pad>>(listener, log, "pad");
        }
        pad->setBounds(40, 20, 160, 80);
        window.addAndMakeVisible(*pad);

        Pad child(log, "child");
        if (onAChild)
        {
            // The child covers the whole pad, so the pointer cannot touch the pad itself and the
            // pad's own mouse methods stay silent.
            child.setBounds(pad->getLocalBounds());
            pad->addAndMakeVisible(child);
        }

        window.addToDesktop(0);
        window.setVisible(true);
        ASSERT_TRUE(input.waitForWindow(window));
        // The outside point lies 10 pixels into the window, while the pad starts at 40, 20. The
        // pointer leaves the pad but stays over the window.
        const auto centre = settledCentre(input, *pad), outside = window.getScreenPosition() + juce::Point(10, 10);

        input.moveTo(outside);
        input.settle();
        // Cleared once the pointer rests outside, so that the log starts with the enter event of
        // the gestures below.
        log.lines.clear();
        input.moveTo(centre);
        input.moveTo(centre + juce::Point(3, 0));
        input.drag(centre, centre + juce::Point(20, 10), 4);
        input.doubleClick(centre);
        // Button 4 is the wheel turned up in X11, so this click gives the "wheel" line.
        input.click(centre, 4);
        input.moveTo(outside);
        input.settle(200);

        EXPECT_TRUE(eachEventReachesTheListenerInItsPlace(log.lines, onAChild ? "child" : "pad"));
        EXPECT_FALSE(log.lines.joinIntoString(" ").contains(onAChild ? " pad" : " child"));

        // `global` goes at the end of this pass, so the desktop must let go of it first.
        juce::Desktop::getInstance().removeGlobalMouseListener(&global);
        window.removeFromDesktop();
    }
}
