#pragma once

#include "support/LuaSupport.h"
#include "support/PanelTest.h"

/** Runs scripts that use the "usb" module inside a panel. */
struct UsbScripts : PanelTest
{
    struct Case
    {
        const char* expression;
        /** All the values, by tostring and joined by ", "; or, starting with "!", a part of the error text. */
        const char* expected;
    };

    UsbScripts()
    {
        run(R"(usb = require "usb"
               function show(...)
                   local texts = {}
                   for i = 1, select('#', ...) do texts[i] = tostring((select(i, ...))) end
                   return table.concat(texts, ", ")
               end)");
    }

    void run(const juce::String& code) { EXPECT_TRUE(lua.runCode(code)) << lua.getLastError(); }

    juce::String show(const juce::String& expression) { return evalLua(panel, "show(" + expression + ")"); }

    void expect(std::initializer_list<Case> cases)
    {
        for (const auto& [expression, expected] : cases)
        {
            const auto result = show(expression).toStdString();
            if (expected[0] == '!')
                EXPECT_THAT(result, testing::HasSubstr(expected + 1)) << expression;
            else
                EXPECT_EQ(result, expected) << expression;
        }
    }

    NuvraLuaManager& lua = *panel.getLuaManager();
};
