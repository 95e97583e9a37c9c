/*
 * Registers the framework's image, image file format, image type and drawable classes with a Lua
 * state through luabind. Sizes and pixel formats given to the Image constructors, and to an image
 * type's create, are checked before the framework allocates for them, and a bad value ends the
 * call with a C++ exception. Where a method needs a check or a fixed overload first, a small
 * function taking the object as its first argument is bound in its place. Both register functions
 * describe their classes first and enter them in the state with one module call at the end.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaCheckedConstructor.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
using juce::Image;
using juce::ImageType;

// Beyond the bounds a script's image is a mistake, and the framework would try to allocate it (or a negative size)
// before anything else could refuse it.
void checkImageSize(const char* call, int width, int height)
{
    using namespace NuvraScriptLimits;
    // The cast widens the multiplication to 64 bits: 50000 by 50000 is 2,500,000,000, which a
    // 32-bit int cannot hold. A side or an area exactly at its limit still passes.
    if (width <= 0 || height <= 0 || width > maxImageSide || height > maxImageSide ||
        (juce::int64) width * height > maxImagePixels)
        throw std::out_of_range(std::string(call) + ": an image of " + std::to_string(width) + " by " +
                                std::to_string(height) + " pixels cannot be made " + imageBoundText());
}

Image::PixelFormat pixelFormat(int format)
{
    // The test relies on RGB being the lowest and SingleChannel the highest real format: 1 to 3
    // pass, while 0 and 4 throw. Scripts can name 0 as UnknownFormat, but cannot make an image
    // with it.
    if (format < Image::RGB || format > Image::SingleChannel)
        throw std::out_of_range("Image: " + std::to_string(format) + " is no pixel format");
    return static_cast<Image::PixelFormat>(format);
}

void construct(const luabind::argument& self, int format, int width, int height, bool clear)
{
    // The format is checked before the size, so a call with both wrong reports the format.
    const auto checkedFormat = pixelFormat(format);
    checkImageSize("Image", width, height);
    constructInstance<Image>(self, checkedFormat, width, height, clear);
}

void constructOfType(const luabind::argument& self, int format, int width, int height, bool clear,
                     const ImageType& type)
{
    const auto checkedFormat = pixelFormat(format);
    checkImageSize("Image", width, height);
    // The image type decides what kind of pixel storage the framework makes; the checks are those
    // of the shorter form.
    constructInstance<Image>(self, checkedFormat, width, height, clear, type);
}

Image rescaled(const Image& image, int width, int height, int quality)
{
    // A null image comes back before the size is looked at, so even a size of 0 by 0 raises no
    // error for it.
    if (image.isNull())
        return image;

    checkImageSize("rescaled", width, height);
    // Quality is clamped, not refused: -1 becomes 0 (low) and 7 becomes 2 (high), so the cast
    // yields a real enumerator.
    return image.rescaled(width, height, static_cast<juce::Graphics::ResamplingQuality>(juce::jlimit(0, 2, quality)));
}

/** The framework reads a null image's pixel data without looking. */
void multiplyAllAlphas(Image& image, float amount)
{
    if (!image.isNull())
        image.multiplyAllAlphas(amount);
}

/** The pixel data it would make has no Lua class: refused before anything is allocated. */
void createPixelData(const ImageType&, int format, int width, int height, bool)
{
    // Called only for its exception; the converted format is dropped. Bad arguments thus give the
    // range errors, and good ones the unregistered class error below.
    pixelFormat(format);
    checkImageSize("create", width, height);
    throw std::runtime_error("Trying to use unregistered class");
}
} // namespace

void registerImages(lua_State* state)
{
    using luabind::constructor;
    using luabind::value;

    luabind::class_<juce::ImageFileFormat> format("ImageFileFormat");
    format
        .scope[luabind::def(
            "loadFrom", +[](const juce::File& file) { return juce::ImageFileFormat::loadFrom(file); })]
        .def("getFormatName", &juce::ImageFileFormat::getFormatName)
        .def("canUnderstand", &juce::ImageFileFormat::canUnderstand);

    luabind::class_<Image> image("Image");
    // The two `__init` functions stand beside the plain constructors as overloads, told apart by
    // their arguments: none, an image to copy, four values, or four values and an image type. The
    // numbers under "formats" must stay those that pixelFormat accepts and casts.
    image.def(constructor<>())
        .def(constructor<const Image&>())
        .def("__init", construct)
        .def("__init", constructOfType)
        .enum_("formats")[value("UnknownFormat", 0), value("RGB", 1), value("ARGB", 2), value("SingleChannel", 3)]
        .def("isValid", bindable(&Image::isValid))
        .def("isNull", bindable(&Image::isNull))
        .def("getWidth", bindable(&Image::getWidth))
        .def("getHeight", bindable(&Image::getHeight))
        .def("isRGB", bindable(&Image::isRGB))
        .def("isARGB", bindable(&Image::isARGB))
        .def("isSingleChannel", bindable(&Image::isSingleChannel))
        .def("hasAlphaChannel", bindable(&Image::hasAlphaChannel))
        .def("rescaled", rescaled)
        .def("duplicateIfShared", &Image::duplicateIfShared)
        .def("getPixelAt", &Image::getPixelAt)
        .def("setPixelAt", &Image::setPixelAt)
        .def("multiplyAlphaAt", &Image::multiplyAlphaAt)
        .def("multiplyAllAlphas", multiplyAllAlphas)
        .def("desaturate", &Image::desaturate)
        .def("moveImageSection", &Image::moveImageSection)
        .def("getReferenceCount", bindable(&Image::getReferenceCount));

    // No constructor is bound, so a script cannot make an ImageType by calling the class.
    luabind::class_<ImageType> type("ImageType");
    type.def("create", createPixelData).def("getTypeID", &ImageType::getTypeID).def("convert", &ImageType::convert);

    luabind::module(state)[format, image, type];
}

void registerDrawables(lua_State* state)
{
    using juce::Drawable;
    using juce::DrawableComposite;
    using Area = juce::Rectangle<float>;

    luabind::class_<Drawable> drawable("Drawable");
    drawable.def("draw", &Drawable::draw)
        .def("drawAt", &Drawable::drawAt)
        .def("drawWithin", &Drawable::drawWithin)
        .def("setOriginWithOriginalSize", &Drawable::setOriginWithOriginalSize)
        .def("setTransformToFit", &Drawable::setTransformToFit)
        .def("getParent", &Drawable::getParent)
        .def("getDrawableBounds", &Drawable::getDrawableBounds);

    luabind::class_<DrawableComposite, Drawable> composite("DrawableComposite");
    // The lambda picks the rectangle form of setBoundingBox, which the framework also overloads
    // for a parallelogram. Its unary plus turns it into a function pointer, from which luabind
    // reads the signature.
    composite.def(luabind::constructor<>())
        .def(luabind::constructor<const DrawableComposite&>())
        .def(
            "setBoundingBox", +[](DrawableComposite& d, Area area) { d.setBoundingBox(area); })
        .def("getBoundingBox", bindable(&DrawableComposite::getBoundingBox))
        .def("resetBoundingBoxToContentArea", &DrawableComposite::resetBoundingBoxToContentArea)
        .def("getContentArea", bindable(&DrawableComposite::getContentArea))
        .def("setContentArea", &DrawableComposite::setContentArea)
        .def("resetContentAreaAndBoundingBoxToFitChildren",
             &DrawableComposite::resetContentAreaAndBoundingBoxToFitChildren)
        .def("getDrawableBounds", &DrawableComposite::getDrawableBounds);

    // Drawable comes first because luabind needs a base class registered before a class that
    // derives from it.
    luabind::module(state)[drawable, composite];
}
