/*
 * Checks the guards that stand between untrusted input and the framework's decoders, first each
 * guard alone and then through the panel manager and the processor's state chunk. The tests of
 * single guards run tables of input and expected verdict, and print the row on failure. The later
 * tests write damaged panels to the temporary folder, open them, and expect a log entry while the
 * panel that was already open stays the only one. Valid input sits beside the damaged kind, so a
 * guard that refused everything would fail too.
 */
#include "plugin/HostStateChunk.h"
#include "shared/DecoderGuards.h"
#include "shared/ReadableXml.h"
#include "support/PanelTest.h"
#include "support/SavedPanels.h"

using namespace DecoderGuards;

namespace
{
juce::String repeated(const char* text, int times)
{
    return juce::String::repeatedString(text, times);
}

// Opens `depth` elements inside each other and closes them all: nested(2) is "<a><a></a></a>". The
// text is well formed, so depth alone decides whether the guard takes it.
juce::String nested(int depth)
{
    return repeated("<a>", depth) + repeated("</a>", depth);
}

// 5000 opening tags with no closing one. Rows that expect a refusal need this number to stay above
// maxTreeDepth. Inside a comment, a quoted value or CDATA the same text opens no element and must
// pass.
juce::String deep()
{
    return repeated("<a>", 5000);
}
} // namespace

TEST(DecoderGuards, XmlPassesOnlyWhatTheParserReadsWithBoundedRecursion)
{
    // Text from our own writer has to pass, or the program could not open what it saved.
    const auto written = makeSavedPanel("Synth", 3).createXml()->toString();

    // Each row holds a label, the text and whether the guard lets it through. Passing does not
    // mean well formed: broken off documents and mismatched closing tags pass as well. The two
    // nesting rows at maxTreeDepth and one above it pin the limit exactly.
    const std::tuple<const char*, juce::String, bool> cases[] = {
        {"a panel as we write it", written, true},
        {"nothing", "", true},
        {"no markup", "just text", true},
        {"nesting at the limit", nested(maxTreeDepth), true},
        {"nesting one level too deep", nested(maxTreeDepth + 1), false},
        {"nesting that is never closed", deep(), false},
        {"nesting under a header and a comment", "<?xml version=\"1.0\"?><!-- hi -->" + deep(), false},
        {"many siblings", "<r>" + repeated("<a/><b></b>", 20000) + "</r>", true},
        {"a closing tag of any name closes", "<r>" + repeated("<a></b>", 20000) + "</r>", true},
        {"tags inside a comment", "<r><!--" + deep() + "--></r>", true},
        {"tags inside a quoted value", "<r x=\"" + deep() + "\"/>", true},
        {"tags inside CDATA", "<r><![CDATA[" + deep() + "]]></r>", true},
        {"a comment inside a tag hides its end", "<r <!-- > --> x=\"<!--\">" + deep() + "-->", false},
        {"an entity that runs past a quote", "<r x=\"&q\"><!--\";\">" + deep() + "-->", false},
        {"a document type", "<!DOCTYPE r [<!ENTITY e \"<a>&e;</a>\">]><r>&e;</r>", false},
        {"an entity that holds elements", "<r>&<a><a>;</r>", false},
        {"entities we write", "<r t=\"&lt;&gt;&amp;&quot;&apos;&#10;&#x41;\">&lt;a&gt;&#x263a;</r>", true},
        {"a character reference broken off in a value", "<r x=\"&#x", false},
        {"a character reference broken off in text", "<r>&#x", false},
        {"a decimal reference broken off", "<r>&#12", true},
        {"a document broken off", "<r><a x=\"1\"", true},
        {"an instruction before text inside an element", "<r><?pi?>text</r>", false},
        {"an instruction before a tag inside an element", "<r><?pi?><a/></r>", true},
        {"an instruction before the root", "<?pi?><r>text</r>", true},
        {"broken UTF-8, which the framework steps past", juce::String::fromUTF8("<r>\xff</r>", 8), false},
    };

    for (const auto& [name, text, safe] : cases)
    {
        // Refused texts never reach the parser here; the accepted ones are parsed as well, so a
        // verdict that is too lenient can show up as a crash.
        EXPECT_EQ(isSafeXmlText(text), safe) << name;
        if (safe)
            juce::parseXML(text); // never crashes or overruns under the sanitizers
    }
}

// The text form is a byte count, a dot and then characters of six bits each. The guard compares
// the count with what the characters can hold.
TEST(DecoderGuards, MemoryBlockTextMayNotClaimMoreThanItsData)
{
    // The small sizes cover the different remainders of packing eight-bit bytes into six-bit
    // characters: 1 byte takes 2 characters, 3 bytes take 4, and 4 bytes take 6.
    for (const size_t size : {0, 1, 2, 3, 4, 100, 1000})
    {
        const juce::MemoryBlock bytes(size, true);
        EXPECT_TRUE(isSafeMemoryBlockText(bytes.toBase64Encoding())) << size;
    }

    // Five characters carry 30 bits. "4.ABCDE" claims 32 and still passes, while "5.ABCDE" claims
    // 40 and is refused. Negative counts are refused, and so are counts too big for an int. Text
    // without a leading number claims nothing and passes.
    const std::pair<const char*, bool> cases[] = {
        {"no dot", true},   {"abc.xyz", true},        {"0.", true},
        {"-0.A", true},     {"  4.ABCDEF", true},     {"4.ABCDE", true},
        {"5.ABCDE", false}, {"-1.", false},           {" -12.ABCDEFGH", false},
        {"+9.AB", false},   {"2147483647.AB", false}, {"99999999999999999999.AB", false},
    };
    for (const auto& [text, safe] : cases)
        EXPECT_EQ(isSafeMemoryBlockText(text), safe) << text;
}

TEST(DecoderGuards, BinaryAttributesAreCheckedThroughTheWholeTree)
{
    // The binary property sits two levels below the root, so a check of the root's attributes
    // alone would miss it.
    juce::ValueTree tree("panel", {}, {{"resources", {}, {{"resource", {{"data", juce::MemoryBlock(40, true)}}}}}});
    const auto xml = tree.createXml();
    EXPECT_TRUE(hasSafeBinaryAttributes(*xml));
    EXPECT_TRUE(parseWholeXml(xml->toString()) != nullptr);

    // Overwrites the encoded block with a negative count. Nothing else in the tree changes, so the
    // two refusals below come from this attribute.
    xml->getChildElement(0)->getChildElement(0)->setAttribute("base64:data", "-1.");
    EXPECT_FALSE(hasSafeBinaryAttributes(*xml));
    EXPECT_TRUE(parseWholeXml(xml->toString()) == nullptr);

    // A plain attribute may hold such text: the framework decodes only "base64:" names.
    xml->getChildElement(0)->getChildElement(0)->setAttribute("base64:data", "4.AAAAAA");
    xml->setAttribute("note", "-1.");
    EXPECT_TRUE(hasSafeBinaryAttributes(*xml));
}

TEST(DecoderGuards, Utf8IsSafeWhenEveryLeadByteHasItsContinuations)
{
    // The question is whether a decoder would run past its bytes, not whether the text is valid: a
    // lone continuation passes, and so does 0xf8 followed by three continuations. The row with an
    // embedded zero gives its length, 8, because the string would otherwise end right after 0xc3.
    const std::pair<std::string, bool> cases[] = {
        {"plain", true},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", true},
        {"a lone \x80 continuation", true},
        {"\xf8\x80\x80\x80", true},
        {"broken off \xc3", false},
        {"broken off \xf0\x9f\x98", false},
        {"\xe2\x82 then text", false},
        {std::string("\xc3\0 after", 8), false},
        {"\xff", false},
    };
    for (const auto& [bytes, safe] : cases)
        EXPECT_EQ(isSafeUtf8(bytes.data(), bytes.size()), safe) << bytes;
}

namespace
{
/** `size` bytes of the text, over and over, in a zlib stream. */
juce::MemoryBlock packedRepeats(const char* text, size_t size, const char* before = "", const char* after = "")
{
    juce::MemoryOutputStream packed;
    {
        // The compressor writes its last bytes when it is destroyed, so this scope must close
        // before `packed` is read.
        juce::GZIPCompressorOutputStream stream(packed, 1);
        stream.writeText(before, false, false, nullptr);
        // One chunk holds 65536 copies of the text, which keeps memory small however large `size`
        // is.
        const auto chunk = juce::String::repeatedString(text, 1 << 16).toStdString();
        for (size_t left = size; left > 0;)
        {
            // The last part is cut to what is left, even in the middle of a copy. With "ab" and
            // 1048577 bytes, eight chunks of 131072 go out, then a single "a".
            const auto part = std::min(left, chunk.size());
            stream.write(chunk.data(), part);
            left -= part;
        }
        stream.writeText(after, false, false, nullptr);
    }
    return packed.getMemoryBlock();
}
} // namespace

TEST(DecoderGuards, ZlibStreamsInflateOnlyUpToTheirLimit)
{
    // The rows step over the limit byte by byte: exactly 1048576 bytes fit and one more does not.
    // Only the row of 64 times the limit is long enough to show that reading stops early.
    constexpr size_t limit = 1 << 20;
    // Whether it fits, and whether the stream is longer than the reader's first helping of it.
    const std::tuple<size_t, bool, bool> cases[] = {{0, true, false},          {1, true, false},
                                                    {limit - 1, true, false},  {limit, true, false},
                                                    {limit + 1, false, false}, {64 * limit, false, true}};
    for (const auto& [size, fits, isLong] : cases)
    {
        const auto packed = packedRepeats("ab", size);
        // The stream reads `packed` in place without a copy, so the block has to outlive it.
        juce::MemoryInputStream input(packed, false);
        const auto plain = inflate(input, limit);
        ASSERT_EQ(plain.has_value(), fits) << size;
        if (fits)
        {
            ASSERT_EQ(plain->getSize(), size);
            // The repeated text is twice `size` long and is cut back, which also gives the right
            // ending for the odd sizes.
            EXPECT_EQ(juce::String::createStringFromData(plain->getData(), (int) size),
                      juce::String::repeatedString("ab", (int) size).substring(0, (int) size));
        }
        else if (isLong)
        {
            // Refused while most of the stream is still unread.
            EXPECT_LT(input.getPosition() * 4, input.getTotalLength()) << size;
        }
    }

    // A stream that breaks off gives what it held, as the framework's reader did.
    const auto packed = packedRepeats("x", 100000);
    // Half of the compressed bytes, so the stream stops before its end marker.
    const juce::MemoryBlock broken(packed.getData(), packed.getSize() / 2);
    juce::MemoryInputStream input(broken, false);
    const auto plain = inflate(input, limit);
    ASSERT_TRUE(plain.has_value());
    EXPECT_LT(plain->getSize(), 100000u);
}

namespace
{
// Adds a writer of panel files to the panel fixture, whose `manager` starts each test with `panel`
// as its one open panel.
struct HostileFiles : PanelTest
{
    juce::File write(const juce::String& name, const juce::String& xml)
    {
        const auto file = tempFolder().getChildFile(name);
        if (file.hasFileExtension("panelz"))
        {
            juce::MemoryOutputStream packed;
            // The temporary compressor is destroyed at the end of this statement, which flushes it
            // before `packed` goes to the file.
            juce::GZIPCompressorOutputStream(packed).writeString(xml);
            file.replaceWithData(packed.getData(), packed.getDataSize());
        }
        else
        {
            file.replaceWithText(xml);
        }
        return file;
    }
};
} // namespace

TEST_F(HostileFiles, AreRefusedWithAnErrorAndTheOpenPanelStays)
{
    const auto panelXml = makeSavedPanel("Hostile").createXml();
    // Four characters hold 3 bytes, yet the count claims two billion.
    panelXml->setAttribute("base64:picture", "2000000000.AAAA");

    const std::pair<juce::String, juce::String> files[] = {
        {"deep.panel", "<panel name=\"Deep\">" + deep()},
        {"deep.panelz", "<panel name=\"Deep\">" + deep()},
        {"entities.panel", "<!DOCTYPE panel [<!ENTITY e \"&e;&e;\">]><panel name=\"&e;\"/>"},
        {"huge.panel", panelXml->toString()},
    };

    for (const auto& [name, xml] : files)
    {
        // A new capture for each file, so the error logged for one file can't satisfy the check
        // for the next.
        LogCapture log;
        manager.openPanel(write(name, xml));
        EXPECT_EQ(manager.getNumPanels(), 1) << name;
        EXPECT_EQ(manager.getPanel(0), &panel) << name;
        EXPECT_TRUE(log.texts(NuvraLog::Error).contains("NuvraPanel::openXmlPanel can't open panel")) << name;
    }
}

TEST_F(HostileFiles, ACompressedPanelThatInflatesPastTheLimitIsRefusedUnread)
{
    // A whole panel, were it inflated: two megabytes that stand for more than the limit.
    const auto file = tempFolder().getChildFile("bomb.panelz");
    // The spaces alone reach the limit, and the tags around them push the inflated panel past it.
    const auto packed = packedRepeats(" ", maxInflatedSize, "<panel name=\"Bomb\">", "</panel>");
    // The file itself is tiny, so only its inflated size can be the reason for the refusal.
    ASSERT_LT(packed.getSize(), maxInflatedSize / 128);
    ASSERT_TRUE(file.replaceWithData(packed.getData(), packed.getSize()));

    LogCapture log;
    manager.openPanel(file);
    EXPECT_EQ(manager.getNumPanels(), 1);
    EXPECT_EQ(manager.getPanel(0), &panel);
    EXPECT_TRUE(log.contains("inflates to more than any panel holds"));
    EXPECT_TRUE(log.texts(NuvraLog::Error).contains("NuvraPanel::openXmlPanel can't open panel"));

    // Within the limit, the same form opens.
    const auto small = packedRepeats(" ", 1000, "<panel name=\"Small\">", "</panel>");
    ASSERT_TRUE(file.replaceWithData(small.getData(), small.getSize()));
    manager.openPanel(file);
    EXPECT_EQ(manager.getNumPanels(), 2);
}

TEST_F(HostileFiles, ABinaryTreeWithTextThatIsNotUtf8IsRefused)
{
    juce::MemoryOutputStream whole;
    // The value and the property name are different texts, so each search below finds its own
    // place in the bytes.
    juce::ValueTree(Ids::panel, {{"name", "Synthabc"}}, {{Ids::modulator, {{"abcname", 1}}}}).writeToStream(whole);
    const auto file = tempFolder().getChildFile("text.bpanel");
    ASSERT_TRUE(file.replaceWithData(whole.getData(), whole.getDataSize()));
    // The untouched bytes open, which ties the refusals below to the one byte that changes.
    EXPECT_TRUE(NuvraPanel::openPanel(file).isValid());

    // The last letter of a value, then of a property's name, becomes a lead byte without its continuation.
    for (const char* text : {"Synthabc", "abcname"})
    {
        juce::MemoryBlock data(whole.getData(), whole.getDataSize());
        auto* bytes = static_cast<char*>(data.getData());
        auto* found = std::search(bytes, bytes + data.getSize(), text, text + strlen(text));
        ASSERT_NE(found, bytes + data.getSize()) << text;
        // 0xe2 announces two continuation bytes, but the next byte is the zero that ends the
        // string. A reader that trusted the lead byte would step over that end.
        found[strlen(text) - 1] = '\xe2';

        LogCapture log;
        ASSERT_TRUE(file.replaceWithData(data.getData(), data.getSize()));
        EXPECT_FALSE(NuvraPanel::openPanel(file).isValid()) << text;
        manager.openPanel(file);
        EXPECT_EQ(manager.getNumPanels(), 1) << text;
        EXPECT_TRUE(log.contains("Can't open the panel file", NuvraLog::Error)) << text;
    }
}

TEST_F(HostileFiles, AHostileStateChunkKeepsTheCurrentState)
{
    // Starts from the processor's real state, so the deep branch added below is the only thing
    // wrong with it.
    const auto state = processor.getManager().saveState();
    auto* hostile = state->createNewChildElement("deep");
    // Each new element becomes the parent of the next, giving one chain 5000 levels deep rather
    // than 5000 siblings.
    for (int i = 0; i < 5000; ++i)
        hostile = hostile->createNewChildElement("a");

    LogCapture log;
    setChunk(processor, writeStateChunk(*state));
    EXPECT_EQ(manager.getNumPanels(), 1);
    EXPECT_TRUE(log.contains("the host's saved state is damaged, keeping the current one"));
}
