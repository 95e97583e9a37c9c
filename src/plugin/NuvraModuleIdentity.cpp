#include "plugin/NuvraModuleIdentity.h"

#include "ids/NuvraIdentifiers.h"
#include "plugin/NuvraLinux.h"
#include "shared/DecoderGuards.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
/** Reads the root of a tree in JUCE's binary form (ValueTree::writeToStream) from a stream that comes from outside:
    every count and size is checked, values that are not wanted are stepped over unread, and no more than a fixed
    number of bytes is taken from the stream in all.
*/
class RootPropertyReader
{
public:
    explicit RootPropertyReader(juce::InputStream& source) : input(source) {}

    /** The wanted properties of the root, when it has this type and reads without fault. */
    std::optional<juce::NamedValueSet> read(const juce::Identifier& type, const juce::Array<juce::Identifier>& wanted)
    {
        juce::String name;
        size_t count;
        if (!readName(name) || name != type.toString() || !readCount(count) || count > maxProperties)
            return std::nullopt;

        juce::NamedValueSet found;
        for (; count > 0 && found.size() < wanted.size(); --count)
        {
            size_t size;
            if (!readName(name) || !readCount(size))
                return std::nullopt;

            if (!wanted.contains(name) || found.contains(name))
            {
                if (!skip(size))
                    return std::nullopt;
                continue;
            }

            juce::var value;
            if (!readValue(size, value))
                return std::nullopt;
            found.set(name, value);
        }
        return found;
    }

private:
    // Beyond what any panel keeps in its root; the identity texts are cut far shorter by the host.
    static constexpr size_t maxTotalBytes = (size_t) 16 << 20;
    static constexpr size_t maxNameBytes = 1024;
    static constexpr size_t maxTextBytes = 4096;
    static constexpr size_t maxProperties = 100000;

    bool readBytes(void* destination, size_t size)
    {
        if (size > maxTotalBytes - taken)
            return false;
        taken += size;
        return input.read(destination, (int) size) == (int) size;
    }

    bool readByte(juce::uint8& byte) { return readBytes(&byte, 1); }

    bool skip(size_t size)
    {
        char buffer[4096];
        for (; size > 0;)
        {
            const auto part = juce::jmin(size, sizeof(buffer));
            if (!readBytes(buffer, part))
                return false;
            size -= part;
        }
        return true;
    }

    /** UTF-8 up to a zero byte; an empty name is refused, as the framework's reader would make it no identifier. */
    bool readName(juce::String& name)
    {
        juce::MemoryBlock bytes;
        for (juce::uint8 byte; bytes.getSize() <= maxNameBytes;)
        {
            if (!readByte(byte))
                return false;
            if (byte == 0)
            {
                if (bytes.isEmpty() || !DecoderGuards::isSafeUtf8(bytes.getData(), bytes.getSize()))
                    return false;
                name = juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), (int) bytes.getSize());
                return true;
            }
            bytes.append(&byte, 1);
        }
        return false;
    }

    /** The framework's compressed integer: a byte that counts the bytes that follow, lowest first. Never negative. */
    bool readCount(size_t& count)
    {
        juce::uint8 length, bytes[4];
        if (!readByte(length) || length > 4 || !readBytes(bytes, length))
            return false;

        count = 0;
        for (int i = length; --i >= 0;)
            count = count << 8 | bytes[i];
        return true;
    }

    /** A number of the stored size, little-endian as written; the framework's reader trusts the marker alone. */
    template <typename Number>
    bool readNumber(size_t size, juce::var& value)
    {
        Number number;
        juce::uint8 bytes[sizeof(Number)];
        if (size != 1 + sizeof(Number) || !readBytes(bytes, sizeof(bytes)))
            return false;

        std::memcpy(&number, bytes, sizeof(number));
        value = number;
        return true;
    }

    bool readValue(size_t size, juce::var& value)
    {
        juce::uint8 marker;
        if (size == 0)
            return true;
        if (!readByte(marker))
            return false;

        using namespace DecoderGuards;
        switch (marker)
        {
        case trueMarker:
        case falseMarker: value = marker == trueMarker; return size == 1;
        case intMarker: return readNumber<int>(size, value);
        case int64Marker: return readNumber<juce::int64>(size, value);
        case doubleMarker: return readNumber<double>(size, value);
        case stringMarker: return readText(size - 1, value);
        default: return skip(size - 1);
        }
    }

    /** A long text keeps its beginning, cut before a character that would be split. */
    bool readText(size_t size, juce::var& value)
    {
        juce::MemoryBlock bytes(juce::jmin(size, maxTextBytes));
        if (!readBytes(bytes.getData(), bytes.getSize()) || !skip(size - bytes.getSize()))
            return false;

        auto length = bytes.getSize();
        const auto* text = static_cast<const juce::uint8*>(bytes.getData());
        while (length > 0 && text[length - 1] == 0)
            --length;
        for (int trimmed = 0; trimmed < 3 && !DecoderGuards::isSafeUtf8(text, length) && length > 0; ++trimmed)
            --length;
        if (!DecoderGuards::isSafeUtf8(text, length))
            return false;

        value = juce::String::fromUTF8(reinterpret_cast<const char*>(text), (int) length);
        return true;
    }

    juce::InputStream& input;
    size_t taken = 0;
};

/** Hosts show these in their lists: no line breaks or other control characters. */
juce::String printable(const juce::String& text)
{
    juce::String shown;
    for (auto c : text)
        shown << (c < 0x20 || c == 0x7f ? juce::juce_wchar(' ') : c);
    return shown.trim();
}
} // namespace

NuvraModuleIdentity::ClassId NuvraModuleIdentity::deriveClassId(const juce::String& manufacturerId,
                                                                const juce::String& instanceCode, Role role)
{
    // A name-based (MD5) UUID in a namespace of our own: the text of each part ends with a zero byte, so no two
    // pairs of codes give the same input.
    juce::MemoryOutputStream input;
    for (const auto& part : {juce::String("Nuvra exported instance"), manufacturerId, instanceCode,
                             juce::String(role == Role::component ? "component" : "controller")})
        input.write(part.toRawUTF8(), part.getNumBytesAsUTF8() + 1);

    const auto digest = juce::MD5(input.getData(), input.getDataSize()).getRawChecksumData();
    ClassId id;
    std::memcpy(id.data(), digest.getData(), id.size());
    id[6] = (juce::uint8)((id[6] & 0x0f) | 0x30);
    id[8] = (juce::uint8)((id[8] & 0x3f) | 0x80);
    return id;
}

NuvraModuleIdentity NuvraModuleIdentity::fromPanelData(juce::InputStream& compressedPanel)
{
    juce::GZIPDecompressorInputStream plain(&compressedPanel, false, juce::GZIPDecompressorInputStream::zlibFormat);
    const auto root = RootPropertyReader(plain).read(
        Ids::panel, {Ids::name, Ids::panelAuthorName, Ids::panelVersionMajor, Ids::panelVersionMinor,
                     Ids::panelInstanceUID, Ids::panelInstanceManufacturerID});
    if (!root.has_value())
        return {};

    const auto text = [&root](const juce::Identifier& property) { return (*root)[property].toString(); };

    NuvraModuleIdentity identity;
    identity.isExportedInstance = true;
    identity.name = printable(text(Ids::name));
    identity.vendor = printable(text(Ids::panelAuthorName));
    // As the identity queries give it: major and minor joined by a full stop.
    identity.version = printable(text(Ids::panelVersionMajor) + "." + text(Ids::panelVersionMinor));

    const auto manufacturer = text(Ids::panelInstanceManufacturerID), code = text(Ids::panelInstanceUID);
    identity.componentId = deriveClassId(manufacturer, code, Role::component);
    identity.controllerId = deriveClassId(manufacturer, code, Role::controller);
    return identity;
}

const NuvraModuleIdentity& NuvraModuleIdentity::ofThisModule()
{
    static const auto identity = []
    {
        juce::FileInputStream panel(NuvraLinux::findEmbeddedPanel());
        return panel.openedOk() ? fromPanelData(panel) : NuvraModuleIdentity();
    }();
    return identity;
}
