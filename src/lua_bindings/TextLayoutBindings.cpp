/*
 * Registers the framework's attributed text and glyph arrangement with Lua. Indexes from a script
 * are checked here before the framework walks its arrays: checkStart guards the functions that
 * work on a range of glyphs, and getAttribute checks its own index. Both throw std::out_of_range,
 * which luabind turns into a Lua error. Enumerations cross as plain numbers, and where the
 * framework has several forms of a method, small lambdas pick one each.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::AttributedString;
using juce::Font;
using juce::GlyphArrangement;
using juce::Justification;
using juce::String;

/** The framework walks a range of glyphs from its start, which it only asserts: one outside reads and writes past. */
void checkStart(const GlyphArrangement& glyphs, int startIndex)
{
    // The count itself is allowed as a start, for an empty range at the end: with 3 glyphs, 0 to 3
    // pass, while -1 and 4 throw.
    if (!juce::isPositiveAndNotGreaterThan(startIndex, glyphs.getNumGlyphs()))
        throw std::out_of_range("GlyphArrangement has no glyph " + std::to_string(startIndex) + " (it holds " +
                                std::to_string(glyphs.getNumGlyphs()) + ")");
}

juce::Rectangle<float> getBoundingBox(const GlyphArrangement& glyphs, int startIndex, int num, bool whitespace)
{
    // Has to come before the framework call, which begins reading at startIndex.
    checkStart(glyphs, startIndex);
    return glyphs.getBoundingBox(startIndex, num, whitespace);
}

void moveRangeOfGlyphs(GlyphArrangement& glyphs, int startIndex, int num, float dx, float dy)
{
    checkStart(glyphs, startIndex);
    glyphs.moveRangeOfGlyphs(startIndex, num, dx, dy);
}

void stretchRangeOfGlyphs(GlyphArrangement& glyphs, int startIndex, int num, float scale)
{
    checkStart(glyphs, startIndex);
    glyphs.stretchRangeOfGlyphs(startIndex, num, scale);
}

void justifyGlyphs(GlyphArrangement& glyphs, int startIndex, int num, float x, float y, float w, float h,
                   Justification justification)
{
    checkStart(glyphs, startIndex);
    // Cuts num to the glyphs that are left: with 10 glyphs and a start of 8, a num of 5 becomes 2.
    // The subtraction cannot go below zero, because checkStart has already refused a start past
    // the end.
    glyphs.justifyGlyphs(startIndex, juce::jmin(num, glyphs.getNumGlyphs() - startIndex), x, y, w, h, justification);
}

/** A positioned glyph has no Lua class; the result would fail to reach the script, so it is not looked up. */
void getGlyph(const GlyphArrangement&, int)
{
    throw std::runtime_error("Trying to use unregistered class");
}

// Local to this source file and never registered, so no Lua value converts to it and the addGlyph
// overload below cannot be matched.
struct PositionedGlyph
{
};

const AttributedString::Attribute& getAttribute(const AttributedString& text, int index)
{
    // Stricter than checkStart, since an attribute has to exist at the index: with 3 attributes, 0
    // to 2 pass and 3 throws.
    if (!juce::isPositiveAndBelow(index, text.getNumAttributes()))
        throw std::out_of_range("AttributedString has no attribute " + std::to_string(index));
    return text.getAttribute(index);
}
} // namespace

void registerAttributedString(lua_State* state)
{
    using luabind::constructor;
    using luabind::value;
    using A = AttributedString;
    using Attribute = A::Attribute;

    luabind::class_<A> text("AttributedString");
    // The constants put two enumerations into one table: none, byWord and byChar for the word
    // wrap, natural, leftToRight and rightToLeft for the reading direction. Their numbers have to
    // match the framework's order, because the setters cast them straight to its types. The
    // setters first limit the number to 0 to 2, so 7 counts as 2 and -1 as 0. The append,
    // setColour and setFont lambdas share their names and are told apart by their argument types;
    // without a range, a colour or font applies to the whole text.
    text.def(constructor<>())
        .def(constructor<const String&>())
        .def(constructor<const A&>())
        .enum_("constants")[value("none", 0), value("byWord", 1), value("byChar", 2), value("natural", 0),
                            value("leftToRight", 1), value("rightToLeft", 2)]
        .scope[luabind::class_<Attribute>("Attribute")
                   .def(constructor<const Attribute&>())
                   .def(constructor<juce::Range<int>, const Font&, juce::Colour>())
                   .def_readwrite("range", &Attribute::range)
                   .def_readwrite("font", &Attribute::font)
                   .def_readwrite("colour", &Attribute::colour)]
        .def("getText", bindable(&A::getText))
        .def("setText", &A::setText)
        .def(
            "append", +[](A& a, const String& s) { a.append(s); })
        .def(
            "append", +[](A& a, const String& s, const Font& f) { a.append(s, f); })
        .def(
            "append", +[](A& a, const String& s, juce::Colour c) { a.append(s, c); })
        .def(
            "append", +[](A& a, const String& s, const Font& f, juce::Colour c) { a.append(s, f, c); })
        .def(
            "append", +[](A& a, const A& other) { a.append(other); })
        .def("clear", &A::clear)
        .def("getJustification", bindable(&A::getJustification))
        .def("setJustification", bindable(&A::setJustification))
        .def(
            "getWordWrap", +[](const A& a) { return static_cast<int>(a.getWordWrap()); })
        .def(
            "setWordWrap", +[](A& a, int wrap) { a.setWordWrap(static_cast<A::WordWrap>(juce::jlimit(0, 2, wrap))); })
        .def(
            "getReadingDirection", +[](const A& a) { return static_cast<int>(a.getReadingDirection()); })
        .def(
            "setReadingDirection",
            +[](A& a, int direction)
            { a.setReadingDirection(static_cast<A::ReadingDirection>(juce::jlimit(0, 2, direction))); })
        .def("getLineSpacing", bindable(&A::getLineSpacing))
        .def("setLineSpacing", bindable(&A::setLineSpacing))
        .def("getNumAttributes", bindable(&A::getNumAttributes))
        .def("getAttribute", getAttribute)
        .def(
            "setColour", +[](A& a, juce::Range<int> range, juce::Colour c) { a.setColour(range, c); })
        .def(
            "setColour", +[](A& a, juce::Colour c) { a.setColour(c); })
        .def(
            "setFont", +[](A& a, juce::Range<int> range, const Font& f) { a.setFont(range, f); })
        .def(
            "setFont", +[](A& a, const Font& f) { a.setFont(f); });

    luabind::module(state)[text];
}

void registerGlyphArrangement(lua_State* state)
{
    using luabind::constructor;
    using G = GlyphArrangement;

    luabind::class_<G> glyphs("GlyphArrangement");
    // addGlyphArrangement passes the framework a temporary copy, so that adding an arrangement to
    // itself does not read from the list that is growing. getBoundingBox, moveRangeOfGlyphs,
    // stretchRangeOfGlyphs and justifyGlyphs are bound to the checking functions above and not to
    // the framework's methods of the same names. The two draw lambdas differ only in the
    // transform.
    glyphs.def(constructor<>())
        .def(constructor<const G&>())
        .def("getNumGlyphs", bindable(&G::getNumGlyphs))
        .def("getGlyph", getGlyph)
        .def("clear", &G::clear)
        .def("addLineOfText", &G::addLineOfText)
        .def("addCurtailedLineOfText", &G::addCurtailedLineOfText)
        .def("addJustifiedText", &G::addJustifiedText)
        .def("addFittedText", &G::addFittedText)
        .def(
            "addGlyphArrangement",
            +[](G& g, const G& other) { g.addGlyphArrangement(&g == &other ? G(other) : other); })
        .def(
            "addGlyph", +[](G&, const PositionedGlyph&) {})
        .def(
            "draw", +[](const G& g, const juce::Graphics& graphics) { g.draw(graphics); })
        .def(
            "draw",
            +[](const G& g, const juce::Graphics& graphics, const juce::AffineTransform& t) { g.draw(graphics, t); })
        .def("createPath", &G::createPath)
        .def("findGlyphIndexAt", &G::findGlyphIndexAt)
        .def("getBoundingBox", getBoundingBox)
        .def("moveRangeOfGlyphs", moveRangeOfGlyphs)
        .def("removeRangeOfGlyphs", &G::removeRangeOfGlyphs)
        .def("stretchRangeOfGlyphs", stretchRangeOfGlyphs)
        .def("justifyGlyphs", justifyGlyphs);

    luabind::module(state)[glyphs];
}
