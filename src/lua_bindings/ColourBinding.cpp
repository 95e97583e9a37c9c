#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerFillTypes(lua_State* state)
{
    using juce::Colour;
    using juce::ColourGradient;
    using juce::FillType;
    using luabind::constructor;

    luabind::class_<FillType> fill("FillType");
    fill.def(constructor<const FillType&>())
        .def(constructor<Colour>())
        .def(constructor<const ColourGradient&>())
        .def(constructor<const juce::Image&, const juce::AffineTransform&>())
        .def("isColour", bindable(&FillType::isColour))
        .def("isGradient", bindable(&FillType::isGradient))
        .def("isTiledImage", bindable(&FillType::isTiledImage))
        .def("setColour", bindable(&FillType::setColour))
        .def("setGradient", bindable(&FillType::setGradient))
        .def("setTiledImage", bindable(&FillType::setTiledImage))
        .def("setOpacity", bindable(&FillType::setOpacity))
        .def("getOpacity", bindable(&FillType::getOpacity))
        .def("isInvisible", bindable(&FillType::isInvisible));

    luabind::class_<ColourGradient> gradient("ColourGradient");
    gradient.def(constructor<Colour, float, float, Colour, float, float, bool>())
        .def(constructor<>())
        .def("clearColours", &ColourGradient::clearColours)
        .def("addColour", &ColourGradient::addColour)
        .def("removeColour", &ColourGradient::removeColour)
        .def("multiplyOpacity", bindable(&ColourGradient::multiplyOpacity))
        .def("getNumColours", bindable(&ColourGradient::getNumColours))
        .def("getColourPosition", bindable(&ColourGradient::getColourPosition))
        .def("getColour", bindable(&ColourGradient::getColour))
        .def("setColour", bindable(&ColourGradient::setColour))
        .def(
            "getColourAtPosition", +[](const ColourGradient& g, double position)
                                   { return g.getNumColours() > 0 ? g.getColourAtPosition(position) : Colour(); })
        .def("isOpaque", bindable(&ColourGradient::isOpaque))
        .def("isInvisible", bindable(&ColourGradient::isInvisible));

    luabind::module(state)[fill, gradient];
}

void registerColour(lua_State* state)
{
    using juce::Colour;
    using juce::uint8;
    using luabind::constructor;
    using luabind::def;

    luabind::class_<Colour> colour("Colour");
    colour.def(constructor<juce::uint32>())
        .def(constructor<const Colour&>())
        .def(constructor<uint8, uint8, uint8, uint8>())
        .scope[def(
                   "fromString", +[](const juce::String& text) { return Colour::fromString(text); }),
               def("greyLevel", bindable(&Colour::greyLevel)),
               def(
                   "contrasting", +[](Colour a, Colour b) { return Colour::contrasting(a, b); }),
               def("fromHSV", bindable(&Colour::fromHSV)), def("fromFloatRGBA", bindable(&Colour::fromFloatRGBA)),
               def("fromRGBA", bindable(&Colour::fromRGBA)), def("fromRGB", bindable(&Colour::fromRGB))]
        .def("getRed", bindable(&Colour::getRed))
        .def("getGreen", bindable(&Colour::getGreen))
        .def("getBlue", bindable(&Colour::getBlue))
        .def("getAlpha", bindable(&Colour::getAlpha))
        .def("getFloatRed", bindable(&Colour::getFloatRed))
        .def("getFloatGreen", bindable(&Colour::getFloatGreen))
        .def("getFloatBlue", bindable(&Colour::getFloatBlue))
        .def("getFloatAlpha", bindable(&Colour::getFloatAlpha))
        .def("getARGB", bindable(&Colour::getARGB))
        .def("isOpaque", bindable(&Colour::isOpaque))
        .def("isTransparent", bindable(&Colour::isTransparent))
        .def("withAlpha", bindable(static_cast<Colour (Colour::*)(float) const noexcept>(&Colour::withAlpha)))
        .def("withMultipliedAlpha", bindable(&Colour::withMultipliedAlpha))
        .def("overlaidWith", bindable(&Colour::overlaidWith))
        .def("interpolatedWith", bindable(&Colour::interpolatedWith))
        .def("getHue", bindable(&Colour::getHue))
        .def("getSaturation", bindable(&Colour::getSaturation))
        .def("withHue", bindable(&Colour::withHue))
        .def("withSaturation", bindable(&Colour::withSaturation))
        .def("withBrightness", bindable(&Colour::withBrightness))
        .def("withRotatedHue", bindable(&Colour::withRotatedHue))
        .def("withMultipliedSaturation", bindable(&Colour::withMultipliedSaturation))
        .def("withMultipliedBrightness", bindable(&Colour::withMultipliedBrightness))
        .def("brighter", bindable(&Colour::brighter))
        .def("darker", bindable(&Colour::darker))
        .def("toString", &Colour::toString)
        .def("toDisplayString", &Colour::toDisplayString);

    luabind::module(state)[colour];
}
