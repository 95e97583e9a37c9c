#include "shared/DecoderGuards.h"

namespace DecoderGuards
{
namespace
{
/** Walks the text as JUCE 7's XmlDocument does, step for step, without building anything. Its functions bear the names
    of the parser's own; where the parser carries on after an error, so does this. It stops at the first thing that the
    parser must not see.
*/
class XmlWalker
{
public:
    explicit XmlWalker(const juce::String& text) : input(text.getCharPointer()) {}

    bool isSafe()
    {
        if (input.isEmpty())
            return true;

        // The header and the document type, as parseHeader() and parseDTD() read them.
        skipNextWhiteSpace();
        if (juce::CharacterFunctions::compareUpTo(input, juce::CharPointer_ASCII("<?xml"), 5) == 0)
        {
            const auto headerEnd = juce::CharacterFunctions::find(input, juce::CharPointer_ASCII("?>"));
            if (headerEnd.isEmpty())
                return true;
            input = headerEnd + 2;
            skipNextWhiteSpace();
        }

        if (juce::CharacterFunctions::compareUpTo(input, juce::CharPointer_ASCII("<!DOCTYPE"), 9) == 0)
            return false;

        readNextElement(0);
        return !refused;
    }

private:
    using Pointer = juce::String::CharPointerType;

    /** The parser's table below 160, and its rule above. */
    static bool isIdentifierChar(juce::juce_wchar c)
    {
        static constexpr juce::uint32 legalChars[] = {0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0};
        if ((juce::uint32) c < 160)
            return (legalChars[c >> 5] & (juce::uint32)(1 << (c & 31))) != 0;
        return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    static Pointer findEndOfToken(Pointer p)
    {
        while (isIdentifierChar(*p))
            ++p;
        return p;
    }

    void refuse()
    {
        refused = true;
        outOfData = true;
    }

    juce::juce_wchar readNextChar()
    {
        const auto c = input.getAndAdvance();
        if (c == 0)
        {
            outOfData = true;
            --input;
        }
        return c;
    }

    /** Over an opening of this length and on past the closing text; out of data when the closing never comes. */
    bool skipPast(int openingLength, const char* closing)
    {
        input += openingLength;
        const auto closingAt = input.indexOf(juce::CharPointer_ASCII(closing));
        if (closingAt < 0)
        {
            outOfData = true;
            return false;
        }
        input += closingAt + (int) strlen(closing);
        return true;
    }

    void skipNextWhiteSpace()
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();
            if (input.isEmpty())
            {
                outOfData = true;
                return;
            }

            const bool isComment = *input == '<' && input[1] == '!' && input[2] == '-' && input[3] == '-';
            const bool isInstruction = *input == '<' && input[1] == '?';
            if (!isComment && !isInstruction)
                return;
            if (!skipPast(isComment ? 4 : 2, isComment ? "-->" : "?>"))
                return;
        }
    }

    /** False where the parser would have no element. */
    bool readNextElement(int depth)
    {
        skipNextWhiteSpace();
        if (outOfData || *input != '<')
            return false;

        ++input;
        auto endOfToken = findEndOfToken(input);
        if (endOfToken == input)
        {
            skipNextWhiteSpace();
            endOfToken = findEndOfToken(input);
            if (endOfToken == input)
                return false;
        }

        if (depth >= maxTreeDepth)
        {
            refuse();
            return false;
        }

        input = endOfToken;
        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = *input;

            if (c == '/' && input[1] == '>')
            {
                input += 2;
                break;
            }

            if (c == '>')
            {
                ++input;
                readChildElements(depth + 1);
                break;
            }

            if (isIdentifierChar(c))
            {
                input = findEndOfToken(input);
                skipNextWhiteSpace();

                if (readNextChar() != '=')
                    return true;

                skipNextWhiteSpace();
                if (*input == '"' || *input == '\'')
                {
                    readQuotedString();
                    continue;
                }
            }

            break;
        }

        return true;
    }

    void readChildElements(int depth)
    {
        for (;;)
        {
            const auto preWhitespaceInput = input;
            skipNextWhiteSpace();
            if (outOfData)
                return;

            if (*input == '<')
            {
                if (input[1] == '/')
                {
                    if (const auto closeTag = input.indexOf((juce::juce_wchar) '>'); closeTag >= 0)
                        input += closeTag + 1;
                    return;
                }

                if (input[1] == '!' &&
                    juce::CharacterFunctions::compareUpTo(input + 2, juce::CharPointer_ASCII("[CDATA["), 7) == 0)
                {
                    input += 9;
                    for (;; ++input)
                    {
                        if (*input == 0)
                        {
                            outOfData = true;
                            break;
                        }
                        if (*input == ']' && input[1] == ']' && input[2] == '>')
                        {
                            input += 3;
                            break;
                        }
                    }
                }
                else if (!readNextElement(depth))
                {
                    return;
                }
            }
            else
            {
                input = preWhitespaceInput;
                if (!readText())
                    return;

                // An instruction before text that isn't a tag: the parser skips it, rolls back to it as text, and
                // stops there, over and over.
                if (input == preWhitespaceInput)
                {
                    refuse();
                    return;
                }
            }
        }
    }

    /** False where the parser stops reading this element's children. */
    bool readText()
    {
        for (;;)
        {
            const auto c = *input;

            if (c == '<')
            {
                if (!(input[1] == '!' && input[2] == '-' && input[3] == '-'))
                    return true;
                if (!skipPast(4, "-->"))
                    return false;
            }
            else if (c == 0)
            {
                outOfData = true;
                return false;
            }
            else if (c == '&')
            {
                // The parser reads the elements in an entity that starts with "<", a door that we never use.
                if (const auto entity = readEntity(); entity.length() > 1 && entity[0] == '<')
                    refuse();
                if (refused)
                    return false;
            }
            else
            {
                for (;; ++input)
                {
                    auto next = *input;
                    if (next == '\r' && input[1] == '\n')
                        continue;
                    if (next == '<' || next == '&')
                        break;
                    if (next == 0)
                    {
                        outOfData = true;
                        return false;
                    }
                }
            }
        }
    }

    void readQuotedString()
    {
        const auto quote = readNextChar();

        while (!outOfData)
        {
            const auto c = readNextChar();
            if (c == quote)
                return;

            --input;
            if (c == '&')
            {
                readEntity();
                continue;
            }

            for (;; ++input)
            {
                if (*input == quote)
                {
                    ++input;
                    return;
                }
                if (*input == '&')
                    break;
                if (*input == 0)
                {
                    outOfData = true;
                    break;
                }
            }
        }
    }

    /** The name of an entity that is not one of the five or a character reference, which the parser hands back as
        it is when there are no declarations.
    */
    juce::String readEntity()
    {
        ++input;

        for (const auto* known : {"amp;", "quot;", "apos;", "lt;", "gt;"})
        {
            const auto length = (int) strlen(known);
            if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII(known), length) == 0)
            {
                input += length;
                return {};
            }
        }

        if (*input == '#')
        {
            ++input;
            if (*input == 'x' || *input == 'X')
            {
                ++input;
                for (int numChars = 0; input[0] != ';'; ++input)
                {
                    if (input[0] == 0)
                    {
                        // The parser steps over the terminator and reads on past the text.
                        refuse();
                        return {};
                    }
                    if (juce::CharacterFunctions::getHexDigitValue(input[0]) < 0 || ++numChars > 8)
                        break;
                }
                ++input;
            }
            else if (input[0] >= '0' && input[0] <= '9')
            {
                for (int numChars = 0;; ++input)
                {
                    if (input[0] == 0)
                        return {};
                    if (input[0] == ';' || ++numChars > 12)
                        break;
                }
                ++input;
            }
            return {};
        }

        const auto closingSemiColon = input.indexOf((juce::juce_wchar) ';');
        if (closingSemiColon < 0)
        {
            outOfData = true;
            return {};
        }

        const juce::String name(input, (size_t) closingSemiColon);
        input += closingSemiColon + 1;
        return name;
    }

    Pointer input;
    bool outOfData = false;
    bool refused = false;
};
} // namespace

bool isSafeXmlText(const juce::String& text)
{
    // A broken sequence makes the framework's character stepping run past the end of the text.
    return isSafeUtf8(text.toRawUTF8(), text.getNumBytesAsUTF8()) && XmlWalker(text).isSafe();
}

bool isSafeUtf8(const void* data, size_t size)
{
    const auto* next = static_cast<const juce::uint8*>(data);
    const auto* const end = next + size;

    while (next < end)
    {
        const auto lead = *next++;
        // As CharPointer_UTF8 steps: a byte from 0xc0 up announces one to three more.
        const int following = lead < 0xc0 ? 0 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
        if (following > end - next)
            return false;

        for (int i = 0; i < following; ++i)
            if ((*next++ & 0xc0) != 0x80)
                return false;
    }
    return true;
}

bool isSafeMemoryBlockText(const juce::String& text)
{
    const int dot = text.indexOfChar('.');
    if (dot < 0)
        return true;

    // The framework reads the size as getIntValue() does: spaces, a sign, then digits up to the first other character.
    auto size = text.substring(0, dot).trimStart();
    const bool negative = size.startsWithChar('-');
    if (negative || size.startsWithChar('+'))
        size = size.substring(1);
    size = size.initialSectionContainingOnly("0123456789").trimCharactersAtStart("0");

    if (size.isEmpty())
        return true;
    if (negative || size.length() > 10)
        return false;

    // Six bits for each character of data, as the framework reads it.
    const auto dataLength = (juce::int64) text.length() - dot - 1;
    return size.getLargeIntValue() * 8 <= dataLength * 6 + 7;
}

bool hasSafeBinaryAttributes(const juce::XmlElement& root)
{
    for (int i = root.getNumAttributes(); --i >= 0;)
        if (root.getAttributeName(i).startsWith("base64:") && !isSafeMemoryBlockText(root.getAttributeValue(i)))
            return false;

    for (const auto* child : root.getChildIterator())
        if (!hasSafeBinaryAttributes(*child))
            return false;
    return true;
}

std::optional<juce::MemoryBlock> inflate(juce::InputStream& packed, size_t limit)
{
    juce::GZIPDecompressorInputStream stream(packed);
    juce::MemoryBlock plain;
    {
        // One byte past the limit tells a stream that fills it from one that goes on, without holding more.
        juce::MemoryOutputStream output(plain, false);
        if ((size_t) output.writeFromInputStream(stream, (juce::int64) limit + 1) > limit)
            return std::nullopt;
    }
    return plain;
}
} // namespace DecoderGuards
