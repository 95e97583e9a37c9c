#include "lua_bindings/GraphicsFastCalls.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaCheckedConstructor.h"
#include "lua_bindings/LuaLongOverloads.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace
{
using juce::Graphics;
using juce::Justification;
using juce::RectanglePlacement;
using Area = juce::Rectangle<float>;
using Bounds = juce::Rectangle<int>;
using juce::AffineTransform;
using juce::Image;

/** A context on no pixels would draw through a null renderer. */
void construct(const luabind::argument& self, const Image& image)
{
    if (!image.isValid())
        throw std::invalid_argument("Graphics: the image is null, there is nothing to draw into");

    constructInstance<Graphics>(self, image);
}

/** The renderer ends a layer by restoring the state saved when it began and drawing into that: with nothing saved it
    draws through a null state. The binding keeps what each context has saved or begun, and ends a layer only when it
    is the last thing begun and not restored. */
class SavedStates
{
public:
    static void push(const Graphics& g, char kind)
    {
        const std::scoped_lock lock(mutex);
        stacks[&g].push_back(kind);
    }

    /** Gives what was on top, or 0 for nothing; pops it when it is one of the kinds given. */
    static char pop(const Graphics& g, const char* kinds)
    {
        const std::scoped_lock lock(mutex);
        auto found = stacks.find(&g);
        if (found == stacks.end())
            return 0;
        const char top = found->second.back();
        if (std::strchr(kinds, top) != nullptr)
        {
            found->second.pop_back();
            if (found->second.empty())
                stacks.erase(found);
        }
        return top;
    }

private:
    static inline std::mutex mutex;
    static inline std::map<const Graphics*, std::vector<char>> stacks;
};

void saveState(Graphics& g)
{
    g.saveState();
    SavedStates::push(g, 's');
}

void restoreState(Graphics& g)
{
    // The framework restores nothing when nothing is saved; a layer restored this way is gone.
    SavedStates::pop(g, "sl");
    g.restoreState();
}

void beginTransparencyLayer(Graphics& g, float opacity)
{
    g.beginTransparencyLayer(opacity);
    SavedStates::push(g, 'l');
}

void endTransparencyLayer(Graphics& g)
{
    switch (SavedStates::pop(g, "l"))
    {
    case 'l': g.endTransparencyLayer(); return;
    case 's': throw std::logic_error("endTransparencyLayer: restore the states saved in the layer first");
    default: throw std::logic_error("endTransparencyLayer: no layer was begun on this graphics context");
    }
}

/** The renderer reads the first colour of every gradient: one without colours paints nothing instead. */
bool hasNoColours(const juce::ColourGradient& gradient)
{
    return gradient.getNumColours() == 0;
}

void setGradientFill(Graphics& g, const juce::ColourGradient& gradient)
{
    if (hasNoColours(gradient))
        g.setColour(juce::Colours::transparentBlack);
    else
        g.setGradientFill(gradient);
}

void setFillType(Graphics& g, const juce::FillType& fill)
{
    if (fill.isGradient() && hasNoColours(*fill.gradient))
        g.setColour(juce::Colours::transparentBlack);
    else
        g.setFillType(fill);
}

void noDashes(const Graphics&, const juce::Line<float>&, LuaNil, int count, float, int)
{
    if (count > 0)
        throw std::invalid_argument("drawDashedLine: a script cannot give dash lengths here; nil holds none");
}

void drawImageSection(lua_State* L)
{
    const auto integer = [L](int index) { return static_cast<int>(numberArgument(L, index)); };
    instanceArgument<Graphics>(L, 1).drawImage(instanceArgument<Image>(L, 2), integer(3), integer(4), integer(5),
                                               integer(6), integer(7), integer(8), integer(9), integer(10),
                                               booleanArgument(L, 11));
}

/** No Lua class stands for these: the calls match nothing. */
struct RectangleList
{
};
struct IntegerPoint
{
};
} // namespace

void registerGraphics(lua_State* state)
{
    using luabind::value;
    using G = Graphics;

    luabind::class_<G> graphics("Graphics");
    graphics.def("__init", construct)
        .enum_("resampling")[value("lowResamplingQuality", 0), value("mediumResamplingQuality", 1),
                             value("highResamplingQuality", 2)]
        .def("setColour", &G::setColour)
        .def("setOpacity", &G::setOpacity)
        .def("setGradientFill", setGradientFill)
        .def("setTiledImageFill", &G::setTiledImageFill)
        .def("setFillType", setFillType)
        .def(
            "setFont", +[](G& g, const juce::Font& font) { g.setFont(font); })
        .def(
            "setFont", +[](G& g, float height) { g.setFont(height); })
        .def("getCurrentFont", &G::getCurrentFont)
        .def("drawSingleLineText", &G::drawSingleLineText)
        .def("drawMultiLineText", &G::drawMultiLineText)
        .def(
            "drawText", +[](const G& g, const juce::String& text, int x, int y, int w, int h, Justification j,
                            bool ellipses) { g.drawText(text, x, y, w, h, j, ellipses); })
        .def(
            "drawText", +[](const G& g, const juce::String& text, Bounds area, Justification j, bool ellipses)
                        { g.drawText(text, area, j, ellipses); })
        .def(
            "drawText", +[](const G& g, const juce::String& text, Area area, Justification j, bool ellipses)
                        { g.drawText(text, area, j, ellipses); })
        .def(
            "drawFittedText", +[](const G& g, const juce::String& text, int x, int y, int w, int h, Justification j,
                                  int lines, float scale) { g.drawFittedText(text, x, y, w, h, j, lines, scale); })
        .def(
            "drawFittedText", +[](const G& g, const juce::String& text, Bounds area, Justification j, int lines,
                                  float scale) { g.drawFittedText(text, area, j, lines, scale); })
        .def(
            "fillAll", +[](const G& g) { g.fillAll(); })
        .def(
            "fillAll", +[](const G& g, juce::Colour colour) { g.fillAll(colour); })
        .def(
            "fillRect", +[](const G& g, int x, int y, int w, int h) { g.fillRect(x, y, w, h); })
        .def(
            "fillRect", +[](const G& g, Bounds area) { g.fillRect(area); })
        .def(
            "fillRoundedRectangle", +[](const G& g, float x, float y, float w, float h, float corner)
                                    { g.fillRoundedRectangle(x, y, w, h, corner); })
        .def(
            "fillRoundedRectangle", +[](const G& g, Area area, float corner) { g.fillRoundedRectangle(area, corner); })
        .def("fillCheckerBoard", &G::fillCheckerBoard)
        .def(
            "drawRect",
            +[](const G& g, int x, int y, int w, int h, int thickness) { g.drawRect(x, y, w, h, thickness); })
        .def(
            "drawRect", +[](const G& g, Bounds area, int thickness) { g.drawRect(area, thickness); })
        .def(
            "drawRoundedRectangle", +[](const G& g, float x, float y, float w, float h, float corner, float thickness)
                                    { g.drawRoundedRectangle(x, y, w, h, corner, thickness); })
        .def(
            "drawRoundedRectangle", +[](const G& g, Area area, float corner, float thickness)
                                    { g.drawRoundedRectangle(area, corner, thickness); })
        .def(
            "fillEllipse", +[](const G& g, float x, float y, float w, float h) { g.fillEllipse(x, y, w, h); })
        .def(
            "fillEllipse", +[](const G& g, Area area) { g.fillEllipse(area); })
        .def(
            "drawEllipse", +[](const G& g, float x, float y, float w, float h, float thickness)
                           { g.drawEllipse(x, y, w, h, thickness); })
        .def(
            "drawEllipse", +[](const G& g, Area area, float thickness) { g.drawEllipse(area, thickness); })
        .def(
            "drawLine", +[](const G& g, float x1, float y1, float x2, float y2) { g.drawLine(x1, y1, x2, y2); })
        .def(
            "drawLine", +[](const G& g, float x1, float y1, float x2, float y2, float thickness)
                        { g.drawLine(x1, y1, x2, y2, thickness); })
        .def("drawDashedLine", noDashes)
        .def("drawVerticalLine", &G::drawVerticalLine)
        .def("drawHorizontalLine", &G::drawHorizontalLine)
        .def(
            "fillPath", +[](const G& g, const juce::Path& path, const AffineTransform& t) { g.fillPath(path, t); })
        .def(
            "fillPath", +[](const G& g, const juce::Path& path) { g.fillPath(path); })
        .def("strokePath", &G::strokePath)
        .def("drawArrow", &G::drawArrow)
        .def(
            "setImageResamplingQuality",
            +[](G& g, int quality)
            { g.setImageResamplingQuality(static_cast<G::ResamplingQuality>(juce::jlimit(0, 2, quality))); })
        .def("drawImageAt", &G::drawImageAt)
        .def(
            "drawImage", +[](const G& g, const Image& image, Area area, RectanglePlacement placement, bool fill)
                         { g.drawImage(image, area, placement, fill); })
        .def("drawImageTransformed", &G::drawImageTransformed)
        .def("drawImageWithin", &G::drawImageWithin)
        .def("getClipBounds", &G::getClipBounds)
        .def("clipRegionIntersects", &G::clipRegionIntersects)
        .def(
            "reduceClipRegion", +[](G& g, int x, int y, int w, int h) { return g.reduceClipRegion(x, y, w, h); })
        .def(
            "reduceClipRegion", +[](G& g, Bounds area) { return g.reduceClipRegion(area); })
        .def(
            "reduceClipRegion", +[](G&, const RectangleList&) { return false; })
        .def(
            "reduceClipRegion",
            +[](G& g, const juce::Path& path, const AffineTransform& t) { return g.reduceClipRegion(path, t); })
        .def(
            "reduceClipRegion",
            +[](G& g, const Image& image, const AffineTransform& t) { return g.reduceClipRegion(image, t); })
        .def("excludeClipRegion", &G::excludeClipRegion)
        .def("isClipEmpty", &G::isClipEmpty)
        .def("saveState", saveState)
        .def("restoreState", restoreState)
        .def("beginTransparencyLayer", beginTransparencyLayer)
        .def("endTransparencyLayer", endTransparencyLayer)
        .def(
            "setOrigin", +[](G& g, int x, int y) { g.setOrigin(x, y); })
        .def(
            "setOrigin", +[](G&, const IntegerPoint&) {})
        .def("addTransform", &G::addTransform)
        .def("resetToDefaultState", &G::resetToDefaultState)
        .def("isVectorDevice", &G::isVectorDevice);

    luabind::module(state)[graphics];
    addLongOverload(state, "Graphics", "drawImage", 10, drawImageSection);
    addGraphicsFastCalls(state);
}
