/*
 * Checks the code templates that new Lua methods start from. The panel tests compile every listed
 * template in a real Lua state and compare the default code generated for chosen properties. The
 * last two tests feed small XML documents straight to the template store, which lets them set
 * names, whitespace and damage exactly.
 */
#include "lua/NuvraLuaMethodTemplates.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

using LuaMethodTemplatesTest = PanelTest;

TEST_F(LuaMethodTemplatesTest, EveryTemplateCompilesAndDefinesItsMethod)
{
    auto& methods = panel.getMethodManager();
    // The LookAndFeel template derives a class from this name, so a base class is declared first
    // when Lua has none.
    ASSERT_TRUE(panel.getLuaManager()->runCode("if not LookAndFeel then class 'LookAndFeel' end"));

    auto names = methods.getTemplateList();
    names.removeDuplicates(false);
    ASSERT_EQ(names.size(), 1 + 66);
    EXPECT_EQ(names[0], "-- None");

    for (const auto& property : names)
    {
        // The method count grows with each addMethod, so the names do not clash and one template's
        // function cannot pass for another's.
        const auto name = "m" + juce::String(methods.getNumMethods());
        methods.addMethod({}, name, {}, property);
        EXPECT_EQ(evalLua(panel, "type(" + name + ")"), property == "LookAndFeel" ? "userdata" : "function")
            << property;
    }
}

TEST_F(LuaMethodTemplatesTest, DefaultCodeFollowsTheLinkedProperty)
{
    const auto codeFor = [](const char* property)
    { return NuvraLuaMethodManager::getDefaultMethodCode("m", property); };

    EXPECT_EQ(codeFor(""), "function m()\n\t-- Your method code here\nend");
    EXPECT_EQ(codeFor("-- None"), codeFor(""));
    EXPECT_THAT(codeFor("luaPanelBeforeLoad").toStdString(),
                testing::MatchesRegex("(--[^\n]*\n)+m = function\\(\\)\nend"));
    EXPECT_THAT(codeFor("luaModulatorValueChange").toStdString(),
                testing::EndsWith("\nm = function(--[[ NuvraModulator --]] mod, --[[ number --]] value, "
                                  "--[[ number --]] source)\nend"));
    EXPECT_THAT(codeFor("LookAndFeel").toStdString(),
                testing::StartsWith("class 'm' (LookAndFeel)\n\nfunction m:__init()\n\tLookAndFeel.__init(self)"));

    LogCapture log;
    EXPECT_EQ(codeFor("noSuchProperty"), "");
    EXPECT_EQ(log.texts(NuvraLog::Error),
              juce::StringArray("NuvraLuaMethodManager::getTemplateForProperty failed to find template for this "
                                "method \"m\" propertyName \"noSuchProperty\""));
}

TEST(LuaMethodTemplates, ATemplateMayServeSeveralProperties)
{
    const NuvraLuaMethodTemplates templates(
        "<methods><luaMethod name='a,b, c'>\n  __method_name\n\n\t__method_name \n</luaMethod>"
        "<luaMethod name='lost' resource='no_such_lua'>unused</luaMethod></methods>");

    // Names are split at commas without trimming, so the third key is " c". Filling trims the
    // lines and drops the outer blank ones but keeps the inner one, and a placeholder within the
    // method name itself is not replaced again.
    for (const auto* property : {"a", "b", " c"})
        EXPECT_EQ(templates.fill("x__method_name", property), "x__method_name\n\nx__method_name") << property;

    // An unlisted name gives nullopt, while a listed one whose resource cannot be found gives an
    // empty text.
    EXPECT_EQ(templates.fill("m", "c"), std::nullopt);
    EXPECT_EQ(templates.fill("m", "lost"), "");
}

TEST(LuaMethodTemplates, ADamagedDocumentGivesNothing)
{
    const NuvraLuaMethodTemplates templates("<methods><luaMethod name='a'>");

    EXPECT_TRUE(templates.getNames().isEmpty());
    EXPECT_EQ(templates.getNumUtilities(), 0);
    EXPECT_EQ(templates.getUtility(3).name, "UNKNOWN");
    EXPECT_EQ(templates.getUtility(3).code, "-- No code for utility index 3");
}
