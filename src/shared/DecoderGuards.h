#pragma once

#include "shared/Juce.h"

#include <optional>

/** Checks that outside data must pass before the framework's readers see it. Those readers recurse once for each level
    of nesting and believe every size that they find, so a hostile file could exhaust the stack or the memory.
*/
namespace DecoderGuards
{
/** The marker that begins a value in JUCE's binary form of a tree (after the value's size), by its type. */
enum BinaryValueMarker
{
    intMarker = 1,
    trueMarker = 2,
    falseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7
};

/** Deeper than any panel goes, and shallow enough for any thread's stack. */
constexpr int maxTreeDepth = 1000;

/** More than any panel holds once inflated, resources and all; a few kilobytes of zlib stream could claim gigabytes. */
constexpr size_t maxInflatedSize = (size_t) 256 << 20;

/** The zlib stream inflated, or nothing when it holds more than `limit` bytes: it is refused before it is read whole.
    A stream that breaks off gives what it held until then, as the framework's reader does.
*/
std::optional<juce::MemoryBlock> inflate(juce::InputStream& packed, size_t limit = maxInflatedSize);

/** False for text that JUCE's XML parser must not be given: elements nested deeper than maxTreeDepth, a document type
    declaration (its entities expand without bound, and we never write one), an entity that would be parsed as
    elements, or a character reference that breaks off at the end and would make the parser read past the text.
    It steps through the text exactly as the parser does, so what it passes parses with bounded recursion.
*/
bool isSafeXmlText(const juce::String& text);

/** False when a "base64:" attribute anywhere in the tree declares a size that is negative, or larger than its data can
    fill: the framework allocates the declared size before it decodes.
*/
bool hasSafeBinaryAttributes(const juce::XmlElement& root);

/** False when stepping through the bytes as the framework's UTF-8 strings do could run past their end: a lead byte
    must be followed by as many continuation bytes as it announces. The framework copies the text of binary trees
    into its strings unchecked, and what steps over a string's terminator reads on through memory.
*/
bool isSafeUtf8(const void* data, size_t size);

/** The framework's memory-block text ("<size>.<data>"): true when decoding it allocates no more than its data fills. */
bool isSafeMemoryBlockText(const juce::String& text);
} // namespace DecoderGuards
