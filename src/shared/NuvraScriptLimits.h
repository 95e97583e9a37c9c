#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

/** The most that one call from a script may make the program allocate. A panel is a program that users download
    and run inside their DAW, and Linux hands out any size at once and kills the process only when the memory is
    touched: every call that sizes memory from a script's number checks it against these first, and refuses a larger
    one with a Lua error that names the call and the bound.

    Each bound is far above what a panel needs and far below what would take the host down: a sample dump of
    minutes of stereo audio fits, a buffer the size of the machine does not.
*/
namespace NuvraScriptLimits
{
/** Audio buffers, the waveform's buffer and the thumbnails' levels: 32 channels, 2^26 samples per channel (25 minutes
    at 44.1 kHz, 23 at 48 kHz) and 2^27 samples in all, which is 512 MiB of float samples, so that stereo fits at the
    whole length (or 32 channels for 95 seconds at 44.1 kHz). */
inline constexpr int maxAudioChannels = 32;
inline constexpr int maxAudioSamplesPerChannel = 1 << 26;
inline constexpr std::int64_t maxAudioSamplesInAll = std::int64_t(1) << 27;

/** Byte blocks (MemoryBlock, a MIDI buffer's storage): 256 MiB, as much as the longest stereo audio above holds at
    16 bits a sample. */
inline constexpr std::int64_t maxBlockBytes = std::int64_t(1) << 28;

/** Texts that a call makes longer than the script's own (repeated, padded, numbers to text with a minimum length):
    16 M characters, at most 64 MiB as UTF-8. */
inline constexpr int maxTextLength = 1 << 24;

/** Images: a side of 16384 pixels and 8192 by 8192 pixels in all, 256 MiB as ARGB. */
inline constexpr int maxImageSide = 16384;
inline constexpr std::int64_t maxImagePixels = std::int64_t(8192) * 8192;

/** Bit numbers of big integers: below 2^20, so that one holds 128 KiB at most and its arithmetic stays quick. */
inline constexpr int maxBigIntegerBits = 1 << 20;

/** The sides of a polygon or the points of a star that a path adds in one call. */
inline constexpr int maxPathPoints = 1 << 16;

/** The width or height that a script gives a component, as wide as an image may be: some make a child for each row
    or cell that fits (a list box makes a row component for each visible row), and a component buffered to an image
    is painted into one of its size. On the desktop a window keeps to maxWindowSize besides. */
inline constexpr int maxComponentSide = maxImageSide;

/** The blur radius of a drop shadow: the shadow is drawn into an image as large as the shape and twice the radius. */
inline constexpr int maxShadowRadius = 1024;

/** The decimal places of a number written as text. The framework keeps the first 48 characters of it, so more
    places change nothing, but the C++ stream it writes with first makes a buffer on the stack as long as all the
    places: a few million of them overflow the stack. Places beyond this are left out before the framework sees
    them, which gives the same text. */
inline constexpr int maxDecimalPlaces = 64;

/** What a panel's Lua state may hold at once, as Lua counts its objects (collectgarbage("count")); past it, Lua's
    own "not enough memory" ends the call. A sample dump of five minutes of stereo at 44.1 kHz as a table of numbers
    takes 512 MiB once its array part has doubled into place, and a script may keep the dump as a string beside it:
    half as much would refuse that panel, twice as much lets a few runaway panels fill a DAW's machine. */
inline constexpr std::size_t luaHeapBytes = std::size_t{1} << 30;

/** A script's number as a text for an error: whole numbers in full, others as they would print in Lua. */
inline std::string numberText(double value)
{
    char text[32];
    if (std::isfinite(value) && std::fabs(value) < 9.0e15 && value == std::floor(value))
        std::snprintf(text, sizeof(text), "%.0f", value);
    else
        std::snprintf(text, sizeof(text), "%.14g", value);
    return text;
}

/** Refuses a size above its bound: "<call>: <size> <unit> is above the bound of <bound> <unit>". NaN is no size. */
inline void checkSize(const char* call, double size, double bound, const char* unit)
{
    if (size > bound)
        throw std::length_error(std::string(call) + ": " + numberText(size) + " " + unit + " is above the bound of " +
                                numberText(bound) + " " + unit);
}

/** A count from a script's number: NaN and negative numbers are 0, fractions are cut off, and anything above an int
    is INT_MAX, for a check above to refuse. */
inline int countFromNumber(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 2147483647.0 ? 2147483647 : static_cast<int>(value);
}

/** A byte count from a script's number, refused above the bound and when negative; NaN is 0. */
inline std::size_t checkedByteCount(const char* call, double bytes)
{
    if (bytes < 0.0)
        throw std::length_error(std::string(call) + ": " + numberText(bytes) + " bytes is no size");
    checkSize(call, bytes, static_cast<double>(maxBlockBytes), "bytes");
    return static_cast<std::size_t>(countFromNumber(bytes));
}

/** Refuses a big integer that would hold a bit above the bound: highestBit is the bit number a call would set. */
inline void checkBitNumber(const char* call, double highestBit)
{
    checkSize(call, highestBit + 1.0, maxBigIntegerBits, "bits");
}

/** The bounds of an image, as the end of an error text. */
inline std::string imageBoundText()
{
    return "(at most " + std::to_string(maxImageSide) + " pixels a side and " + std::to_string(maxImagePixels) +
           " in all)";
}

/** Refuses an image larger than the bounds; a call's own rules say what a size of 0 or less gives. */
inline void checkImageArea(const char* call, double width, double height)
{
    if (width > maxImageSide || height > maxImageSide || width * height > static_cast<double>(maxImagePixels))
        throw std::length_error(std::string(call) + ": an image of " + numberText(width) + " by " + numberText(height) +
                                " pixels is above the bound " + imageBoundText());
}

/** A component's width or height, refused above the bound. */
inline int checkedComponentSide(const char* call, int side)
{
    checkSize(call, side, maxComponentSide, "pixels");
    return side;
}

/** Refuses an audio buffer of more channels or samples than the bounds allow. */
inline void checkAudioSize(const char* call, double channels, double samples)
{
    checkSize(call, channels, maxAudioChannels, "channels");
    checkSize(call, samples, maxAudioSamplesPerChannel, "samples per channel");
    if (channels > 0.0 && samples > 0.0)
        checkSize(call, channels * samples, static_cast<double>(maxAudioSamplesInAll), "samples in all");
}
} // namespace NuvraScriptLimits
