#include "lua/NuvraLuaState.h"
#include "lua_bindings/LuaConverters.h"
#include "lua_bindings/ScriptPoints.h"
#include "lua_bindings/ScriptTable.h"

namespace
{
struct InputEvents : ScriptTest
{
};

struct GlobalFunctions : ScriptTest
{
};
} // namespace

TEST_F(InputEvents, ModifierKeysTestTheFrameworksBitsWhileTheConstantsKeepTheirFixedValues)
{
    expectValues({{"ModifierKeys(2):isCtrlDown()", "true"},
                  {"ModifierKeys(2):isCommandDown()", "true"},
                  {"ModifierKeys(2):testFlags(ModifierKeys.commandModifier)", "false"},
                  {"ModifierKeys(32):isPopupMenu()", "true"},
                  {"ModifierKeys(32):isRightButtonDown()", "true"},
                  {"ModifierKeys(32):testFlags(ModifierKeys.popupMenuClickModifier)", "true"},
                  {"ModifierKeys(0):isAnyModifierKeyDown()", "false"},
                  {"ModifierKeys(0):getNumMouseButtonsDown()", "0"},
                  {"ModifierKeys(16 + 64):getNumMouseButtonsDown()", "2"},
                  {"ModifierKeys(ModifierKeys(5)):getRawFlags()", "5"},
                  {"ModifierKeys['allMouseButtonModifiers ']", "112"},
                  {"ModifierKeys.allKeyboardModifiers", "15"},
                  {"ModifierKeys.shiftModifier + ModifierKeys.altModifier", "5"},
                  {"type(ModifierKeys.getCurrentModifiers():getRawFlags())", "number"}});

    expectErrors({{"ModifierKeys.allMouseButtonModifiers", "allMouseButtonModifiers"}, {"ModifierKeys()", noMatch}});
}

TEST_F(InputEvents, KeyPressesAndCursors)
{
    expectValues({{"KeyPress(KeyPress.deleteKey):getKeyCode()", "65582"},
                  {"KeyPress(KeyPress.deleteKey):isValid()", "true"},
                  {"KeyPress():isValid()", "false"},
                  {"KeyPress(KeyPress(65)):getKeyCode()", "65"},
                  {"KeyPress(65, ModifierKeys(1), 65):getModifiers():isShiftDown()", "true"},
                  {"KeyPress(65, ModifierKeys(0), 97):getTextCharacter()", "97"},
                  {"KeyPress(65, ModifierKeys(0), 0):isKeyCode(65)", "true"},
                  {"KeyPress.createFromDescription('ctrl + B'):getModifiers():isCtrlDown()", "true"},
                  {"KeyPress.createFromDescription('escape'):getKeyCode() == KeyPress.escapeKey", "true"},
                  {"KeyPress(KeyPress.returnKey):getTextDescription()", "return"},
                  {"KeyPress.isKeyCurrentlyDown(KeyPress.upKey)", "false"},
                  {"KeyPress.leftKey + KeyPress.rightKey", "131148"},
                  {"type(MouseCursor(MouseCursor.WaitCursor))", "userdata"},
                  {"type(MouseCursor(4))", "userdata"},
                  {"type(MouseCursor(MouseCursor()))", "userdata"},
                  {"MouseCursor.showWaitCursor()", "nil"},
                  {"MouseCursor.hideWaitCursor()", "nil"}});

    expectErrors({{"KeyPress('a')", noMatch}, {"KeyPress.pageUpKey + 1", "pageUpKey"}});
}

TEST_F(InputEvents, AMouseEventKeptByAScriptOutlivesItsComponentsSafely)
{
    ensurePointClass(lua.getLuaState());

    auto source = std::make_unique<juce::Component>();
    source->setBounds(10, 20, 100, 50);

    const auto time = juce::Time(2026, 0, 1, 12, 0);
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {7.0f, 9.0f},
                                 juce::ModifierKeys(juce::ModifierKeys::shiftModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 source.get(), source.get(), time, {2.0f, 3.0f}, time, 2, false);
    luabind::globals(lua.getLuaState())["event"] = event;

    expectValues({{"event.x .. ',' .. event.y", "7,9"},
                  {"event.mods:isShiftDown()", "true"},
                  {"event.eventTime:getYear()", "2026"},
                  {"event.eventComponent:getWidth()", "100"},
                  {"event.originalComponent:getHeight()", "50"},
                  {"event:getMouseDownX() .. ',' .. event:getMouseDownY()", "2,3"},
                  {"event:getDistanceFromDragStartX()", "5"},
                  {"event:getPosition():getX()", "7"},
                  {"event:getOffsetFromDragStart():getY()", "6"},
                  {"event:getScreenX()", "17"},
                  {"event:getMouseDownScreenPosition():getY()", "23"}});

    expectErrors({{"(function() event.x = 3 end)()", "x"}});

    // Handed back to the framework while its component lives, the event works as the framework's own.
    run("handler = Component() handler:mouseDown(event) kept = event.eventComponent");

    source.reset();
    expectErrors({{"kept:getWidth()", noMatch}, {"handler:mouseDown(event)", noMatch}, {"event:getScreenX()", "gone"}});
    expectValues({{"event.eventComponent", "nil"}, {"event.x", "7"}, {"event:getNumberOfClicks()", "2"}});
}

TEST_F(GlobalFunctions, ArithmeticRoundingAndLimits)
{
    expectValues({{"jlimit(0, 10, 15)", "10"},
                  {"jlimit(0, 10, -3)", "0"},
                  {"jlimit(0, 10, 4)", "4"},
                  {"jlimit(10, 0, 5)", "10"},
                  {"roundToInt(2.5)", "2"},
                  {"roundToInt(3.5)", "4"},
                  {"roundToInt(-2.5)", "-2"},
                  {"roundDoubleToInt(-3.5)", "-4"},
                  {"roundFloatToInt(1.5)", "2"},
                  {"roundToIntAccurate(2.5)", "3"},
                  {"int64ToInt(4294967297)", "1"},
                  {"int64ToInt(2147483648)", "-2147483648"},
                  {"int64ToDouble(-2.7)", "-2"},
                  {"isPowerOfTwo(0)", "true"},
                  {"isPowerOfTwo(12)", "false"},
                  {"nextPowerOfTwo(1)", "1"},
                  {"nextPowerOfTwo(5)", "8"},
                  {"nextPowerOfTwo(64)", "64"},
                  {"nextPowerOfTwo(0)", "0"},
                  {"isPositiveAndBelow(3, 3)", "false"},
                  {"isPositiveAndNotGreaterThan(3, 3)", "true"},
                  {"isPositiveAndBelow(-1, 3)", "false"},
                  {"jmin(3, 1)", "1"},
                  {"jmin(3, 1, 2)", "1"},
                  {"jmin(4, 3, 2, 1)", "1"},
                  {"jmax(1, 2, 3, 4)", "4"},
                  {"jmax(-1, -2)", "-1"},
                  {"fmod(7, 3)", "1"},
                  {"fmodf(7.5, 2)", "1.5"},
                  {"powf(2, 10)", "1024"},
                  {"pow(2, 0.5) == sqrt(2)", "true"},
                  {"floorf(-1.5) .. ceilf(-1.5) .. fabsf(-2)", "-2-12"},
                  {"atan2(1, 1) * 4 == juce.double_Pi()", "true"},
                  {"ldexp(0.75, 4)", "12"},
                  {"modf(2.75, nil)", "0.75"},
                  {"frexp(12, nil)", "0.75"},
                  {"log10(1000)", "3"},
                  {"exp(0) + cos(0) + cosh(0)", "3"}});

    expectErrors({{"modf(2.75)", noMatch},
                  {"modf(2.75, 1)", noMatch},
                  {"frexp(12, {})", noMatch},
                  {"jmin(1)", noMatch},
                  {"jmax(1, 2, 3, 4, 5)", noMatch},
                  {"sqrt('x')", noMatch}});
}

TEST_F(GlobalFunctions, ThePiConstantsLiveOnTheClassJuce)
{
    expectValues({{"string.format('%.17g', juce.float_Pi())", "3.1415927410125732"},
                  {"string.format('%.16g', juce.double_Pi())", "3.141592653589793"},
                  {"type(float_Pi)", "nil"},
                  {"type(double_Pi)", "nil"},
                  {"type(juce())", "userdata"}});
}

TEST_F(GlobalFunctions, TextsCrossAsTheConversionsSay)
{
    expectValues({{"toJuceString('abc')", "abc"},
                  {"#toJuceString('caf\\195\\169')", "5"},
                  {"#J('\\195\\169')", "2"},
                  {"#J('\\233')", "2"},
                  {"toLuaString('plain')", "plain"},
                  {"#L(String('\\195\\169'))", "2"},
                  {"toJuceString('a\\0b')", "a"}});

    expectErrors({{"toLuaString(5)", noMatch}, {"console(5)", noMatch}});
}

TEST_F(GlobalFunctions, DebugOutputGoesToTheLogEscapedOnlyByConsole)
{
    LogCapture log;
    run(R"(console('bell\7here')
           _DBG('raw\7text')
           _debug('one') print_d('two') print_debug('three'))");

    EXPECT_TRUE(log.contains("bell[BEL]here", NuvraLog::Lua));
    EXPECT_TRUE(log.contains("raw\7text", NuvraLog::Lua));
    EXPECT_FALSE(log.contains("raw[BEL]text", NuvraLog::Lua));

    for (const auto* text : {"one", "two", "three"})
        EXPECT_TRUE(log.contains(text, NuvraLog::Lua)) << text;
}

TEST_F(GlobalFunctions, TheKeyListingNamesEveryNamedCodeOnce)
{
    run("listing = getNativeKeyMapping()");
    const auto listing = evalLua(panel, "listing");
    const auto lines = juce::StringArray::fromLines(listing.trimEnd());

    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "8: backspace");
    EXPECT_TRUE(listing.endsWithChar('\n'));
    EXPECT_TRUE(lines.contains("27: escape"));
    EXPECT_TRUE(lines.contains("65: A"));

    for (const auto& line : lines)
    {
        const int code = line.getIntValue();
        EXPECT_TRUE(code >= 1 && code < 1024) << line;
        EXPECT_FALSE(line.fromFirstOccurrenceOf(": ", false, false).startsWithChar('#')) << line;
    }
}

TEST_F(GlobalFunctions, TheSecondStateHasTheSameFunctionsAndClasses)
{
    auto* second = lua.getSecondState()->get();
    const auto globals = luabind::globals(second);

    for (const auto* name : {"jlimit", "roundToInt", "console", "getNativeKeyMapping", "juce", "ModifierKeys",
                             "KeyPress", "MouseCursor", "MouseEvent", "Component", "PopupMenu", "AlertWindow", "Slider",
                             "TextEditor", "ComboBox", "BubbleMessageComponent", "ComponentPeer"})
        EXPECT_NE(luabind::type(globals[name]), LUA_TNIL) << name;

    // The group box is registered after the program's own classes, on the main state alone.
    EXPECT_EQ(luabind::type(globals["GroupComponent"]), LUA_TNIL);
    EXPECT_NE(luabind::type(luabind::globals(lua.getLuaState())["GroupComponent"]), LUA_TNIL);
}
