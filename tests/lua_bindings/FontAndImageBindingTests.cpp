/*
 * Exercises fonts, typefaces, images, drawables and text layout from Lua, mostly as single
 * expressions whose printed result is compared. Several results are joined into one string so that
 * a row can check them together. The error tables cover arguments that are refused with a Lua
 * error before the framework acts on them, and results that have no Lua class. The drawable test
 * is the one that builds its objects in C++ and lends them to the script.
 */
#include "lua_bindings/ScriptTable.h"

#include <luabind/luabind.hpp>

namespace
{
struct Fonts : ScriptTest
{
};

struct Images : ScriptTest
{
};
} // namespace

TEST_F(Fonts, StyleFlagsNamesAndTypefaces)
{
    // Kept in a local because the table below holds only a pointer to its characters, which has to
    // stay valid until the rows have been checked.
    const auto monospaced = juce::Font::getDefaultMonospacedFontName().toStdString();

    // Style flags are bits: bold is 1, italic 2 and underlined 4, so bold with underlined reads 5.
    // withHeight returns a changed copy, and the original font keeps its own height. One function
    // name ends in a space and needs brackets; the name without the space is refused further down.
    expectValues({{"Font.underlined", "4"},
                  {"Font(12, Font.bold + Font.underlined):isBold()", "true"},
                  {"Font(12, Font.bold + Font.underlined):isUnderlined()", "true"},
                  {"Font(12, Font.bold + Font.underlined):getStyleFlags()", "5"},
                  {"Font(12, Font.bold + Font.italic):isItalic()", "true"},
                  {"Font(12, Font.bold + Font.italic):isUnderlined()", "false"},
                  {"Font['getDefaultMonospacedFontName ']()", monospaced.c_str()},
                  {"Font(Font.getDefaultTypefaceForFont(Font(12, 0))):getTypeface():getName() ~= ''", "true"},
                  {"class_info(Typeface.createSystemTypefaceFor(Font(12, 0))).name", "TypefacePtr"},
                  {"(function() local f = Font('DejaVu Sans', 17, Font.italic) "
                   "return Font.fromString(f:toString()):toString() == f:toString() end)()",
                   "true"},
                  {"Font(20, 0):withHeight(10):getHeight() .. ' ' .. Font(20, 0):getHeight()", "10 20"},
                  {"Font(12, 0):getStringWidth('') ", "0"},
                  {"Font(12, 0):getStringWidthFloat('Wide') > Font(12, 0):getStringWidthFloat('i')", "true"},
                  {"Typeface.createSystemTypefaceFor(nil, 0)", "nil"},
                  {"(function() local p = Path() "
                   "return tostring(Font(30, 0):getTypeface():getOutlineForGlyph(36, p)) .. ' ' .. "
                   "tostring(p:isEmpty()) end)()",
                   "true false"},
                  {"Font(30, 0):getTypeface():getEdgeTableForGlyph(32, AffineTransform(), 30)", "nil"}});

    // The edge table that the framework makes is deleted here; no Lua class holds it.
    expectErrors({{"Font(30, 0):getTypeface():getEdgeTableForGlyph(36, AffineTransform(), 30)", "unregistered class"},
                  {"Typeface.createSystemTypefaceFor(nil, 100)", "nil holds none"},
                  {"Font(12, 0):getGlyphPositions('a', nil, nil)", noMatch},
                  {"Typeface()", "attempt to call"},
                  {"Font.getDefaultMonospacedFontName()", "no static"}});
}

// A refused size need not be negative or zero: 16384 by 16384 ARGB pixels at 4 bytes each would
// take 1 GiB and is turned down as well. The rows that succeed stay within a few pixels, so their
// results can be worked out by hand.
TEST_F(Images, PixelsFormatsSharingAndRefusedSizes)
{
    // Shortens the rows below; the result is the pixel's colour as one number, with alpha in the
    // top byte.
    run(R"(function argb(image, x, y) return image:getPixelAt(x, y):getARGB() end)");

    // An image made with true as its last argument starts cleared, so its pixels read 0. Image(a)
    // shares the pixels of a, shown by a reference count of at least 2; after duplicateIfShared,
    // painting b white leaves a at 0. A pixel outside the image reads as transparent, and a file
    // that is no picture loads as a null image.
    expectValues({{"Image.UnknownFormat .. Image.RGB .. Image.ARGB .. Image.SingleChannel", "0123"},
                  {"(function() local i = Image(Image.ARGB, 10, 10, true) return tostring(i:isValid()) .. "
                   "i:getWidth() .. 'x' .. i:getHeight() .. tostring(i:hasAlphaChannel()) .. argb(i, 0, 0) end)()",
                   "true10x10true0"},
                  {"(function() local i = Image(Image.ARGB, 2, 2, true) i:setPixelAt(0, 0, Colour(0xff123456)) "
                   "return argb(i, 0, 0) == 0xff123456 end)()",
                   "true"},
                  {"(function() local a = Image(Image.ARGB, 2, 2, true) local b = Image(a) "
                   "local shared = b:getReferenceCount() >= 2 b:duplicateIfShared() b:setPixelAt(0, 0, "
                   "Colour(0xffffffff)) return tostring(shared) .. argb(a, 0, 0) end)()",
                   "true0"},
                  {"Image(Image.RGB, 4, 4, true):rescaled(2, 8, Graphics.lowResamplingQuality):getHeight()", "8"},
                  {"Image():rescaled(-1, -1, 0):isNull()", "true"},
                  {"Image(Image.ARGB, 2, 2, true):getPixelAt(50, -3):getARGB()", "0"},
                  {"ImageFileFormat.loadFrom(File('/proc/version')):isNull()", "true"}});

    // Refused before anything is allocated.
    expectErrors({{"Image(Image.ARGB, -1, 10, true)", "cannot be made"},
                  {"Image(Image.ARGB, 100000, 100000, true)", "cannot be made"},
                  {"Image(Image.ARGB, 16384, 16384, true)", "cannot be made"},
                  {"Image(Image.RGB, 0, 5, false)", "cannot be made"},
                  {"Image(7, 5, 5, false)", "no pixel format"},
                  {"Image(Image.RGB, 4, 4, true):rescaled(-2, 2, 0)", "cannot be made"}});
}

TEST_F(Images, ACompositeIsADrawableAndDrawsItsChildren)
{
    // Both objects stay owned by this function. Neither the composite nor the script may delete
    // the child or the composite.
    auto composite = std::make_unique<juce::DrawableComposite>();
    auto child = std::make_unique<juce::DrawablePath>();
    juce::Path square;
    square.addRectangle(0, 0, 4, 4);
    child->setPath(square);
    child->setFill(juce::Colours::red);
    composite->addAndMakeVisible(child.get());

    // A raw pointer gives Lua the use of the object but not its ownership. The global is only good
    // while the composite lives, so nothing may use it after this test body.
    luabind::globals(lua.getLuaState())["composite"] = composite.get();
    // The 4 by 4 square starts at the origin and is drawn at (2, 2), so it covers pixels 2 to 5
    // both ways: (3, 3) turns red and (7, 7) stays clear. The last argument is full opacity.
    run("image = Image(Image.ARGB, 8, 8, true) composite:drawAt(Graphics(image), 2, 2, 1)");
    expectValues({{"image:getPixelAt(3, 3):getARGB() == 0xffff0000", "true"},
                  {"image:getPixelAt(7, 7):getARGB()", "0"},
                  {"class_info(composite).name", "DrawableComposite"},
                  {"composite:getDrawableBounds():getWidth()", "4"},
                  {"DrawableComposite():getParent()", "nil"}});
    // Drawable is only a base that scripts cannot construct. getBoundingBox can be called, but its
    // result is of a type without a Lua class.
    expectErrors({{"Drawable()", "attempt to call"}, {"composite:getBoundingBox()", "unregistered class"}});

    // Takes the child out while both objects are alive, so the composite holds no pointer to it
    // when the two are destroyed.
    composite->removeAllChildren();
}

// Ranges are given as a start and a count. A count of -1 means up to the end, and one that is too
// large is accepted, while a start outside the glyphs raises an error.
TEST_F(Fonts, GlyphArrangementsAndAttributedStrings)
{
    // 'Synth' gives 5 glyphs, one per letter. The appended 'def' carries its own font and colour,
    // which makes it the second attribute, index 1.
    run(R"(glyphs = GlyphArrangement()
           glyphs:addLineOfText(Font(20, 0), 'Synth', 0, 20)
           text = AttributedString('abc')
           text:append('def', Font(12, Font.bold), Colour(0xff00ff00)))");

    // GlyphArrangement(glyphs) is a true copy: taking 2 of its 5 glyphs leaves 3 there and 5 in
    // the original. Adding an arrangement to itself doubles it to 10 instead of looping without
    // end. Attribute is reached only through AttributedString and is no global of its own. Its
    // font can be replaced in place, as the row that ends in 30 shows.
    expectValues({{"glyphs:getNumGlyphs()", "5"},
                  {"glyphs:getBoundingBox(0, -1, true):getWidth() > 20", "true"},
                  {"glyphs:findGlyphIndexAt(-50, -50)", "-1"},
                  {"(function() local g = GlyphArrangement(glyphs) g:removeRangeOfGlyphs(0, 2) "
                   "return g:getNumGlyphs() .. ' ' .. glyphs:getNumGlyphs() end)()",
                   "3 5"},
                  {"(function() local g = GlyphArrangement(glyphs) g:moveRangeOfGlyphs(0, -1, 100, 0) "
                   "return g:getBoundingBox(0, -1, true):getX() >= 100 end)()",
                   "true"},
                  {"(function() local g = GlyphArrangement(glyphs) g:addGlyphArrangement(g) return g:getNumGlyphs() "
                   "end)()",
                   "10"},
                  {"(function() local p = Path() glyphs:createPath(p) return p:isEmpty() end)()", "false"},
                  {"(function() local g = GlyphArrangement(glyphs) g:justifyGlyphs(2, 99, 0, 0, 100, 40, "
                   "Justification(36)) return g:getNumGlyphs() end)()",
                   "5"},
                  {"text:getText()", "abcdef"},
                  {"text:getNumAttributes()", "2"},
                  {"text:getAttribute(1).font:isBold()", "true"},
                  {"text:getAttribute(1).colour:getGreen()", "255"},
                  {"AttributedString.byWord .. AttributedString.rightToLeft", "12"},
                  {"Attribute", "nil"},
                  {"(function() local a = AttributedString.Attribute(Range(1, 3), Font(9, Font.italic), "
                   "Colour(0xff0000ff)) return a.range:getStart() .. a.range:getEnd() .. tostring(a.font:isItalic()) "
                   ".. a.colour:getBlue() end)()",
                   "13true255"},
                  {"(function() local a = AttributedString.Attribute(Range(0, 1), Font(9, 0), Colour(0)) "
                   "a.font = Font(30, Font.bold) return a.font:getHeight() .. tostring(a.font:isBold()) end)()",
                   "30true"}});

    // The framework only asserts these; they would read and write outside the glyphs or attributes.
    expectErrors({{"glyphs:moveRangeOfGlyphs(-3, 2, 1, 1)", "has no glyph -3"},
                  {"glyphs:getBoundingBox(9, 1, true)", "has no glyph 9"},
                  {"glyphs:stretchRangeOfGlyphs(-1, 1, 2)", "has no glyph"},
                  {"glyphs:justifyGlyphs(-1, 1, 0, 0, 1, 1, Justification(1))", "has no glyph"},
                  {"text:getAttribute(2)", "has no attribute 2"},
                  {"glyphs:getGlyph(0)", "unregistered class"},
                  {"glyphs:addGlyph(nil)", noMatch}});
}
