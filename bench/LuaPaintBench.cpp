/*
 * Compares drawing through a panel's Lua method with the same calls made from C++. The script and
 * the C++ side each build their 100 paths and their font before the timing, so the loops measure
 * drawing and call overhead, not construction.
 */
#include "Floor.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
// Only the body of paint runs in each pass; the globals above it are made when the chunk runs. The
// floor call keeps text rows whole: i = 37 lands at x = 280, y = 40 + 3 * 16 = 88.
constexpr const char* paintScript = R"(
paths = {}
for i = 0, 99 do
    local p = Path()
    p:addTriangle(i * 4, 0, i * 4 + 8, 0, i * 4 + 4, 30)
    paths[i + 1] = p
end
font = Font(12, 0)
centred = Justification(Justification.centred)
fill = Colour(0xff3060c0)
ink = Colour(0xff000000)

function paint(canvas, g)
    g:setColour(fill)
    for i = 1, 100 do g:fillPath(paths[i]) end
    g:setColour(ink)
    g:setFont(font)
    for i = 0, 99 do g:drawText('Cutoff', (i % 10) * 40, 40 + math.floor(i / 10) * 16, 40, 16, centred, false) end
end)";
} // namespace

/** A panel's Lua paint callback drawing 100 filled paths and 100 texts into an image. The floor is the same drawing
    made from C++ on the same image. */
static void LuaPaintCallback(benchmark::State& state)
{
    PanelRig rig;
    auto& methods = rig.panel.getMethodManager();
    NuvraLuaMethodSlot slot;
    slot.bind(&addLuaMethod(rig.panel, "paint", paintScript));
    rig.panel.getLuaManager()->runCode(paintScript);

    std::vector<juce::Path> paths(100);
    for (int i = 0; i < 100; ++i)
        paths[(size_t) i].addTriangle((float) i * 4, 0, (float) i * 4 + 8, 0, (float) i * 4 + 4, 30);
    const juce::Font font(12.0f, 0);

    // The last text row ends at 184 + 16 = 200, the image's height. The last triangle reaches x =
    // 404, so both sides have it clipped at 400.
    const juce::Image image(juce::Image::ARGB, 400, 200, true);
    juce::Graphics g(image);
    auto* canvas = rig.panel.getCanvas();

    measureAgainstFloor(
        state, [&] { methods.call(slot, canvas, g); },
        [&]
        {
            g.setColour(juce::Colour(0xff3060c0));
            for (const auto& path : paths)
                g.fillPath(path);
            g.setColour(juce::Colour(0xff000000));
            g.setFont(font);
            for (int i = 0; i < 100; ++i)
                g.drawText("Cutoff", (i % 10) * 40, 40 + (i / 10) * 16, 40, 16, juce::Justification::centred, false);
        });

    if (!slot.isCallable())
        state.SkipWithError(methods.getLastError().toRawUTF8());
}
BENCHMARK(LuaPaintCallback);
