#include "host/HostedPlugin.h"
#include "support/SavedPanels.h"

// The built module as a host loads it, on a machine without USB devices.

TEST(HostUsb, APanelScriptFindsNoDeviceAndNothingBreaks)
{
    auto saved = makeSavedPanel("usb");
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

    const auto report = [&] { return plugin.getState().getChildWithName(Ids::panel)["usbReport"].toString(); };
    EXPECT_TRUE(waitUntil([&] { return report().isNotEmpty(); }));
    EXPECT_EQ(report(), "0 | nil | true | true | 0 | nil | bad argument #1 to '?' (context has already been "
                        "deinitialized)");
}
