/*
 * Lets a script build an alert window and a strip of widgets, then draws both in each scheme and
 * checks the pictures. The script keeps the components in globals, from which the fixture fetches
 * them as C++ objects for rendering. The checks measure how much of a picture differs, not exact
 * pixels.
 */
#include "lua/LuaIncludes.h"
#include "lua_bindings/ScriptTable.h"
#include "support/Pictures.h"

namespace
{
struct ScriptWindowPictures : ScriptTest
{
    // The global must already hold a component, so run() has to come first; use the reference only
    // while the global still holds it.
    juce::Component& componentOf(const char* global)
    {
        return *luabind::object_cast<juce::Component*>(luabind::globals(lua.getLuaState())[global]);
    }
};
} // namespace

TEST_F(ScriptWindowPictures, AnAssembledAlertWindowAndTheWidgetsAScriptMadeAreDrawnInBothSchemes)
{
    run(R"(window = AlertWindow('Send patch', 'Send it to the synth?', AlertWindow.QuestionIcon)
           window:addButton('Send', 1, KeyPress(), KeyPress())
           window:addButton('Later', 2, KeyPress(), KeyPress())
           window:addTextEditor('note', 'Init', 'Note:', false)
           window:addComboBox('bank', StringArray('Bank A'), 'Bank:')

           strip = Component('strip') strip:setSize(320, 40)
           send = TextButton('Send') send:setBounds(5, 5, 90, 30)
           toggle = ToggleButton('Hold') toggle:setBounds(100, 5, 90, 30) toggle:setToggleState(true, 0)
           field = TextEditor('field') field:setBounds(195, 5, 120, 30) field:setText('Pads', false)
           strip:addAndMakeVisible(send, -1) strip:addAndMakeVisible(toggle, -1) strip:addAndMakeVisible(field, -1))");

    for (const auto& [name, global] :
         {std::pair{"script-alert-window", "window"}, std::pair{"script-widgets", "strip"}})
    {
        auto& component = componentOf(global);
        ASSERT_GT(component.getWidth(), 0) << name;

        for (const auto& picture : Pictures::renderInSchemes(component, name))
        {
            // Text and frames are drawn: the pictures are not one flat colour.
            const auto background = picture.image.getPixelAt(1, 1);
            // The corner pixel stands for the ground. At one pixel a unit, the strip of 320 by 40
            // needs more than 256 of its 12800 pixels to differ.
            EXPECT_GT(Pictures::shareDiffering(picture.image, picture.image.getBounds(), background, 20), 0.02f)
                << name << " " << picture.scheme;
        }
    }

    // The two schemes draw the window differently.
    const auto pictures = Pictures::renderInSchemes(componentOf("window"), "script-alert-window");
    EXPECT_GT(Pictures::countChanged(pictures[0].image, pictures[1].image, pictures[0].image.getBounds(), 30), 100);
}
