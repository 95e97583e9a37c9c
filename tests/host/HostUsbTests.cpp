/*
 * Runs Lua scripts that use the usb module inside the loaded plug-in and reads their findings back
 * through its saved state. Each script writes one text into the panel property usbReport, and the
 * test polls the state until that text is there. The first script runs when the panel loads, the
 * second when a real click changes a toggle.
 */
#include "host/HostedPlugin.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

// The built module as a host loads it, on a machine without USB devices.

TEST(HostUsb, APanelScriptFindsNoDeviceAndNothingBreaks)
{
    auto saved = makeSavedPanel("usb");
    // Every result that may be nil or a boolean goes through tostring, because table.concat takes
    // only strings and numbers. The last entry calls the context after its exit: pcall catches the
    // error, select picks its message, and the script lives on to write the report.
    addSavedMethod(saved, Ids::luaPanelLoaded, "", R"(
        local usb = require 'usb'
        local ctx = usb.init(true)
        local t = usb.alloc_transfer()
        local report = {#ctx:get_device_list(), tostring(ctx:open_device_with_vid_pid(0x1209, 1)),
                        tostring(ctx:handle_events_timeout(0)), tostring(usb.init()), #usb.get_device_list(),
                        tostring(t:cancel())}
        ctx:exit()
        report[#report + 1] = select(2, pcall(ctx.get_device_list, ctx))
        panel:setPropertyString('usbReport', table.concat(report, ' | ')))");

    HostedPlugin plugin;
    plugin.setState({Ids::manager, {}, {saved}});

    // Empty until the script has written its property, so a script that stops early shows as an
    // empty report.
    const auto report = [&] { return plugin.getState().getChildWithName(Ids::panel)["usbReport"].toString(); };
    EXPECT_TRUE(waitUntil([&] { return report().isNotEmpty(); }));
    EXPECT_EQ(report(), "0 | nil | true | true | 0 | nil | bad argument #1 to '?' (context has already been "
                        "deinitialized)");
}

TEST(HostUsb, AClickOnAControlRunsItsUsbScript)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    const juce::Rectangle<int> buttonArea(24, 40, 96, 48);
    auto saved = makeSavedPanel("usb");
    saved.getChildWithName(Ids::uiPanelEditor).setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr);
    addSavedMethod(saved, Ids::luaModulatorValueChange, "mod, value", R"(
        local usb = require 'usb'
        usb.init()
        panel:setPropertyString('usbReport', value .. ' ' .. #usb.get_device_list())
        usb.exit())");
    // The modulator names the saved method in its own property, which ties the script to this
    // control. Its value starts at 0, so one click reports 1.
    saved.appendChild(
        {Ids::modulator,
         {{Ids::name, "scan"}, {Ids::modulatorValue, 0}, {Ids::luaModulatorValueChange, "luaModulatorValueChange"}},
         {{Ids::component,
           {{Ids::uiType, "uiToggleButton"},
            {Ids::componentRectangle, buttonArea.toString()},
            {Ids::uiToggleButtonText, "Scan"}}}}},
        nullptr);

    HostedPlugin plugin;
    plugin.setState(
        {Ids::manager, {{Ids::nuvraEditorBounds, "0 0 520 400"}, {Ids::nuvraColourScheme, "Light"}}, {saved}});

    // Declared after the plug-in, so the editor is destroyed first.
    OpenWindow opened(plugin);
    XInput input;
    ASSERT_TRUE(waitUntil([&] { return opened.window->getWidth() == 520; }));
    ASSERT_TRUE(input.waitForWindow(*opened.window));
    input.settle(300);

    const auto screenArea = opened.window->getScreenBounds();
    const auto canvas = findCanvas(input.grabScreen(screenArea), Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value());
    // The button's area counts from the canvas, so the window's position and the canvas's offset
    // are added. The point is (72, 70) on the canvas, inside the button's y range of 40 to 88.
    input.click(screenArea.getPosition() + *canvas + buttonArea.getCentre().translated(0, 6));

    const auto report = [&] { return plugin.getState().getChildWithName(Ids::panel)["usbReport"].toString(); };
    EXPECT_TRUE(waitUntil([&] { return report().isNotEmpty(); }));
    EXPECT_EQ(report(), "1 0") << "the toggle's new value, then the count of devices (none here)";
}
