#pragma once

#include "support/LuaSupport.h"
#include "support/PanelTest.h"

/** Scripts run in a panel, checked against what they give back. */
struct ScriptTest : PanelTest
{
    struct Case
    {
        const char* expression;
        const char* expected; // the value as tostring gives it, or a part of the error text
    };

    void run(const juce::String& code) { ASSERT_TRUE(lua.runCode(code)) << lua.getLastError(); }

    /** Each expression gives exactly its value. */
    void expectValues(std::initializer_list<Case> cases)
    {
        for (const auto& [expression, value] : cases)
            EXPECT_EQ(evalLua(panel, expression).toStdString(), value) << expression;
    }

    /** Each expression fails with an error that contains the text. */
    void expectErrors(std::initializer_list<Case> cases)
    {
        for (const auto& [expression, error] : cases)
        {
            const auto result = evalLua(panel, expression).toStdString();
            EXPECT_THAT(result, testing::StartsWith("ERROR:")) << expression;
            EXPECT_THAT(result, testing::HasSubstr(error)) << expression;
        }
    }

    NuvraLuaManager& lua = *panel.getLuaManager();
};

inline constexpr const char* noMatch = "No matching overload found";
inline constexpr const char* ambiguous = "Ambiguous";
