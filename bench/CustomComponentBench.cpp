/*
 * Measures what a paint costs when it passes through a Lua callback, by calling the control's
 * paint directly, with no window or canvas around it.
 */
#include "Floor.h"
#include "components/NuvraCustomComponent.h"
#include "midi/NuvraModulator.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

/** One paint of a custom control whose Lua method draws 100 rectangles. The floor draws the same 100 rectangles from
    C++ into the same picture. */
static void CustomComponentLuaPaint(benchmark::State& state)
{
    PanelRig rig;
    auto& modulator = rig.addModulator("pad");
    modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiCustomComponent'/>"));
    auto& pad = dynamic_cast<NuvraCustomComponent&>(*modulator.getComponent());

    // The colour is made once, when the chunk runs, not in each paint. Lua's division keeps
    // fractions, so the remainder goes first: i = 37 gives (37 - 7) / 10 * 6 = 18, as C++ gets
    // from 37 / 10 * 6.
    addLuaMethod(rig.panel, "paintPad",
                 "local colour = Colour(0xff3070c0)\n"
                 "function paintPad(pad, g)\n"
                 "  g:setColour(colour)\n"
                 "  for i = 0, 99 do g:fillRect((i % 10) * 6, (i - i % 10) / 10 * 6, 5, 5) end\n"
                 "end");
    pad.setProperty(Ids::uiCustomPaintCallback, "paintPad");

    // The last rectangle ends at 9 * 6 + 5 = 59, inside the 64 pixels.
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    juce::Graphics g(image);
    const juce::Colour colour(0xff3070c0);

    measureAgainstFloor(
        state, [&] { pad.paint(g); },
        [&]
        {
            g.setColour(colour);
            for (int i = 0; i < 100; ++i)
                g.fillRect((i % 10) * 6, (i / 10) * 6, 5, 5);
        });

    if (image.getPixelAt(1, 1) != colour)
        state.SkipWithError("the Lua paint drew nothing");
}
BENCHMARK(CustomComponentLuaPaint);
