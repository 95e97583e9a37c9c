#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::Font;
using juce::Typeface;

// The framework's Font is final: "LFont" is a bare name that adds nothing.
struct LFont
{
};

/** What "TypefacePtr" holds: never a null typeface, which a font would read through at once. */
struct LTypefacePtr
{
    Typeface::Ptr typeface;
    operator Typeface::Ptr() const { return typeface; } // NOLINT: the Font constructor takes it so
};

luabind::object typefaceHandle(lua_State* state, Typeface::Ptr typeface)
{
    if (typeface == nullptr)
        return {};
    return luabind::object(state, LTypefacePtr{std::move(typeface)});
}

/** With no place in it, the framework's cache would write the next typeface it finds into an empty array. */
void setTypefaceCacheSize(int size)
{
    constexpr int largest = 1024;
    if (size < 1 || size > largest)
        throw std::out_of_range("setTypefaceCacheSize: the cache holds from 1 to " + std::to_string(largest) +
                                " typefaces, not " + std::to_string(size));
    Typeface::setTypefaceCacheSize(size);
}

/** The framework looks the fallback font up by name again for each character that a typeface lacks: a name of a
    megabyte made measuring a long text take hours. */
void setFallbackFontName(const juce::String& name)
{
    constexpr int longest = 1024;
    if (name.length() > longest)
        throw std::length_error("setFallbackFontName: a font name has at most " + std::to_string(longest) +
                                " characters, not " + std::to_string(name.length()));
    Font::setFallbackFontName(name);
}

/** No Lua class stands for the framework's arrays of glyph numbers and offsets: the call matches nothing. */
struct GlyphArray
{
};

luabind::object createTypefaceFromData(LuaNil, double size)
{
    if (size > 0)
        throw std::invalid_argument("createSystemTypefaceFor: a script cannot give font data here; nil holds none");
    return {};
}

/** The framework hands over a new edge table, which no Lua class can hold: it is deleted here, not leaked. */
luabind::object getEdgeTableForGlyph(Typeface& typeface, int glyph, const juce::AffineTransform& transform,
                                     float height)
{
    const std::unique_ptr<juce::EdgeTable> table(typeface.getEdgeTableForGlyph(glyph, transform, height));

    if (table == nullptr)
        return {};

    throw std::runtime_error("Trying to use unregistered class");
}
} // namespace

void registerTypeface(lua_State* state)
{
    using luabind::def;
    using T = Typeface;

    luabind::class_<T> typeface("Typeface");
    typeface
        .scope[def("scanFolderForFonts", &T::scanFolderForFonts), def("clearTypefaceCache", &T::clearTypefaceCache),
               def("setTypefaceCacheSize", setTypefaceCacheSize),
               def("createSystemTypefaceFor", createTypefaceFromData),
               def(
                   "createSystemTypefaceFor",
                   +[](lua_State* L, const Font& font) { return typefaceHandle(L, T::createSystemTypefaceFor(font)); })]
        .def("getName", bindable(&T::getName))
        .def("getStyle", bindable(&T::getStyle))
        .def("isSuitableForFont", bindable(&T::isSuitableForFont))
        .def("getAscent", bindable(&T::getAscent))
        .def("getDescent", bindable(&T::getDescent))
        .def("getHeightToPointsFactor", bindable(&T::getHeightToPointsFactor))
        .def("getStringWidth", bindable(&T::getStringWidth))
        .def(
            "getGlyphPositions", +[](T&, const juce::String&, GlyphArray&, GlyphArray&) {})
        .def("getOutlineForGlyph", bindable(&T::getOutlineForGlyph))
        .def("getEdgeTableForGlyph", getEdgeTableForGlyph)
        .def("isHinted", bindable(&T::isHinted))
        .def("applyVerticalHintingTransform", bindable(&T::applyVerticalHintingTransform));

    luabind::module(state)[typeface, luabind::class_<LTypefacePtr>("TypefacePtr")];
}

void registerFont(lua_State* state)
{
    using juce::String;
    using luabind::constructor;
    using luabind::def;
    using luabind::value;
    using F = Font;

    luabind::class_<F> font("Font");
    font.def(constructor<float, int>())
        .def(constructor<const String&, float, int>())
        .def(constructor<const String&, const String&, float>())
        .def(constructor<const LTypefacePtr&>())
        .enum_("styles")[value("plain", 0), value("bold", 1), value("italic", 2), value("underlined", 4)]
        .scope[def("fromString", &F::fromString), def("setFallbackFontStyle", &F::setFallbackFontStyle),
               def("getFallbackFontStyle", &F::getFallbackFontStyle), def("setFallbackFontName", setFallbackFontName),
               def("getFallbackFontName", &F::getFallbackFontName),
               def("findAllTypefaceStyles", &F::findAllTypefaceStyles),
               def("findAllTypefaceNames", &F::findAllTypefaceNames),
               def(
                   "getDefaultTypefaceForFont",
                   +[](lua_State* L, const F& f) { return typefaceHandle(L, F::getDefaultTypefaceForFont(f)); }),
               def(
                   "getDefaultStyle", +[] { return F::getDefaultStyle(); }),
               // The name that scripts know ends with a blank.
               def(
                   "getDefaultMonospacedFontName ", +[] { return F::getDefaultMonospacedFontName(); }),
               def(
                   "getDefaultSerifFontName", +[] { return F::getDefaultSerifFontName(); }),
               def(
                   "getDefaultSansSerifFontName", +[] { return F::getDefaultSansSerifFontName(); })]
        .def("setTypefaceName", bindable(&F::setTypefaceName))
        .def("getTypefaceName", bindable(&F::getTypefaceName))
        .def("getTypefaceStyle", bindable(&F::getTypefaceStyle))
        .def("setTypefaceStyle", bindable(&F::setTypefaceStyle))
        .def("withTypefaceStyle", bindable(&F::withTypefaceStyle))
        .def("getAvailableStyles", bindable(&F::getAvailableStyles))
        .def("withHeight", bindable(&F::withHeight))
        .def("withPointHeight", bindable(&F::withPointHeight))
        .def("setHeight", bindable(&F::setHeight))
        .def("setHeightWithoutChangingWidth", bindable(&F::setHeightWithoutChangingWidth))
        .def("getHeight", bindable(&F::getHeight))
        .def("getHeightInPoints", bindable(&F::getHeightInPoints))
        .def("getAscent", bindable(&F::getAscent))
        .def("getAscentInPoints", bindable(&F::getAscentInPoints))
        .def("getDescent", bindable(&F::getDescent))
        .def("getDescentInPoints", bindable(&F::getDescentInPoints))
        .def("getStyleFlags", bindable(&F::getStyleFlags))
        .def("withStyle", bindable(&F::withStyle))
        .def("setStyleFlags", bindable(&F::setStyleFlags))
        .def("setBold", bindable(&F::setBold))
        .def("boldened", bindable(&F::boldened))
        .def("isBold", bindable(&F::isBold))
        .def("setItalic", bindable(&F::setItalic))
        .def("italicised", bindable(&F::italicised))
        .def("isItalic", bindable(&F::isItalic))
        .def("setUnderline", bindable(&F::setUnderline))
        .def("isUnderlined", bindable(&F::isUnderlined))
        .def("getHorizontalScale", bindable(&F::getHorizontalScale))
        .def("setHorizontalScale", bindable(&F::setHorizontalScale))
        .def("getExtraKerningFactor", bindable(&F::getExtraKerningFactor))
        .def("withExtraKerningFactor", bindable(&F::withExtraKerningFactor))
        .def("setExtraKerningFactor", bindable(&F::setExtraKerningFactor))
        .def(
            "setSizeAndStyle", +[](F& f, float height, int flags, float scale, float kerning)
                               { f.setSizeAndStyle(height, flags, scale, kerning); })
        .def(
            "setSizeAndStyle", +[](F& f, float height, const String& style, float scale, float kerning)
                               { f.setSizeAndStyle(height, style, scale, kerning); })
        .def("getStringWidth", bindable(&F::getStringWidth))
        .def("getStringWidthFloat", bindable(&F::getStringWidthFloat))
        .def(
            "getGlyphPositions", +[](const F&, const String&, GlyphArray&, GlyphArray&) {})
        // Kept alive by the font it came from.
        .def(
            "getTypeface", +[](const F& f) { return f.getTypefacePtr().get(); },
            luabind::dependency(luabind::result, _1))
        .def("toString", bindable(&F::toString));

    luabind::module(state)[luabind::class_<LFont>("LFont"), font];
}
