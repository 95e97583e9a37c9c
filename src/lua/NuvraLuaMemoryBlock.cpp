/*
 * Gives scripts a resizable byte block whose positions and counts come straight from Lua and may
 * be negative or too large. Single-byte access checks its index and logs a miss, while the range
 * operations trim their arguments through clampRange before touching memory. Sizes of new blocks,
 * table appends and inserts are checked against the script limits before the block grows. Copies
 * between blocks also work when both are the same block.
 */
#include "lua/NuvraLuaMemoryBlock.h"

#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaObjectWrapper.h"
#include "lua_bindings/LuaBinding.h"
#include "plugin/NuvraLog.h"
#include "shared/LuaUtilities.h"
#include "shared/NuvraScriptLimits.h"
#include "shared/Utilities.h"

namespace
{
/** The bytes of a table's values in traversal order. Texts that Lua reads as numbers count as numbers. */
juce::MemoryBlock bytesOfTable(const luabind::object& table)
{
    // The type is checked here because a luabind object can hold a Lua value of any type, not just
    // a table.
    if (!table.is_valid() || luabind::type(table) != LUA_TTABLE)
        throw std::invalid_argument("NuvraLuaMemoryBlock needs a table of numbers");

    auto* L = table.interpreter();
    juce::MemoryOutputStream bytes;

    // The traversal keeps the table and the current key on the stack. lua_next replaces the key
    // with the next key and its value, and pushes nothing at the end, so one pop then removes the
    // table. Only array-like tables should be relied on for order, as Lua promises none for
    // lua_next.
    table.push(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        const bool isNumber = lua_isnumber(L, -1) != 0;
        const auto number = isNumber ? lua_tonumber(L, -1) : 0.0;
        // The value goes but the key stays, since lua_next needs it to find the following entry.
        lua_pop(L, 1);

        if (!isNumber)
        {
            // Key and table both come off before the throw, so the Lua stack is left as it was
            // found.
            lua_pop(L, 2);
            throw std::invalid_argument("NuvraLuaMemoryBlock takes numbers only");
        }

        bytes.writeByte(static_cast<char>(luaNumberToByte(number)));
    }
    lua_pop(L, 1);

    return bytes.getMemoryBlock();
}

/** The part of [start, start + count) that lies in [0, size), as a start and a count; the count may be 0. */
std::pair<size_t, size_t> clampRange(juce::int64 start, juce::int64 count, size_t size)
{
    // The sum is made in 64 bits, so two large int arguments cannot overflow it. For a size of 10,
    // start -2 and count 5 give end 3 and the result {0, 3}; start 8 and count 5 give {8, 2};
    // start 12 gives {10, 0}.
    const auto end =
        juce::jlimit<juce::int64>(0, static_cast<juce::int64>(size), start + std::max<juce::int64>(0, count));
    const auto first = juce::jlimit<juce::int64>(0, end, start);
    return {static_cast<size_t>(first), static_cast<size_t>(end - first)};
}
} // namespace

namespace
{
/** A negative size is an empty block, as it always was. */
size_t sizeOfNewBlock(const char* call, double size)
{
    // The size stays a double until it is checked, so a huge Lua number is not narrowed first. NaN
    // also becomes 0, because std::max returns its first argument when the comparison is false.
    return NuvraScriptLimits::checkedByteCount(call, std::max(0.0, size));
}
} // namespace

NuvraLuaMemoryBlock::NuvraLuaMemoryBlock(double initialSize, bool initialiseToZero)
    : block(sizeOfNewBlock("NuvraLuaMemoryBlock", initialSize), initialiseToZero)
{
}

NuvraLuaMemoryBlock::NuvraLuaMemoryBlock(const luabind::object& table) : block(bytesOfTable(table)) {}

int NuvraLuaMemoryBlock::getByte(int position) const
{
    if (position < 0 || static_cast<size_t>(position) >= block.getSize())
    {
        logOutOfBounds(position);
        return 0;
    }

    // Without the unsigned cast, a byte of 0xff would come back as -1 where char is signed.
    return static_cast<juce::uint8>(block[static_cast<size_t>(position)]);
}

void NuvraLuaMemoryBlock::setByte(int position, int value)
{
    if (position < 0 || static_cast<size_t>(position) >= block.getSize())
        return logOutOfBounds(position);

    // Only the low eight bits are kept: 256 stores 0 and -1 stores 255.
    block[static_cast<size_t>(position)] = static_cast<char>(value & 0xff);
}

void NuvraLuaMemoryBlock::logOutOfBounds(int position) const
{
    // Both operations log the getter's text, as scripts' log filters may expect.
    logAt(NuvraLog::LuaError,
          "NuvraLuaMemoryBlock::getByte position: " + juce::String(static_cast<juce::uint32>(position)) +
              " is beyond bounds of this memory block with size: " +
              juce::String(static_cast<juce::uint32>(block.getSize())));
}

void NuvraLuaMemoryBlock::append(int byte)
{
    const auto value = static_cast<char>(byte & 0xff);
    block.append(&value, 1);
}

void NuvraLuaMemoryBlock::appendTable(const NuvraLuaObjectWrapper& table)
{
    // The table is converted and the total size checked before the block changes, so a value that
    // is no number leaves it untouched.
    const auto bytes = bytesOfTable(table.getObject());
    NuvraScriptLimits::checkSize("NuvraLuaMemoryBlock:append", static_cast<double>(block.getSize() + bytes.getSize()),
                                 static_cast<double>(NuvraScriptLimits::maxBlockBytes), "bytes");
    block.append(bytes.getData(), bytes.getSize());
}

NuvraLuaMemoryBlock NuvraLuaMemoryBlock::getRange(int startByte, int numBytes) const
{
    NuvraLuaMemoryBlock range;
    // Zero-filled at full length first, so whatever the block cannot supply stays 0. From a block
    // of 4 bytes, start 2 and count 5 give two bytes and three zeros; a negative start gives zeros
    // only.
    range.block.setSize(sizeOfNewBlock("NuvraLuaMemoryBlock:getRange", numBytes), true);

    if (startByte >= 0)
    {
        const auto [first, count] = clampRange(startByte, numBytes, block.getSize());
        range.block.copyFrom(block.begin() + first, 0, count);
    }

    return range;
}

juce::String NuvraLuaMemoryBlock::toHexString(int groupSize) const
{
    return juce::String::toHexString(block.getData(), getSize(), std::max(0, groupSize));
}

juce::String NuvraLuaMemoryBlock::toString() const
{
    juce::String text;
    for (const auto byte : block)
    {
        if (byte == 0)
            break;

        // Each byte becomes the character with that code, without UTF-8 decoding, so a two-byte
        // UTF-8 sequence shows as two characters.
        text += static_cast<juce::juce_wchar>(static_cast<juce::uint8>(byte));
    }

    return text;
}

juce::String NuvraLuaMemoryBlock::toSafeString() const
{
    return escapeControlCharacters(toString(), false);
}

void NuvraLuaMemoryBlock::loadFromHexString(const juce::String& hexText)
{
    // Not the framework's reader, which takes letters beyond F for digits.
    block = memoryBlockFromHexString(hexText);
}

void NuvraLuaMemoryBlock::copyFrom(const NuvraLuaMemoryBlock& source, int destOffset, int numBytes)
{
    // A negative offset skips the source's first bytes, as the framework's copyFrom does.
    const auto count = std::min<juce::int64>(numBytes, static_cast<juce::int64>(source.block.getSize()));
    const auto [first, length] = clampRange(destOffset, count, block.getSize());
    // The number of source bytes that fall before this block's start. With destOffset -2 and count
    // 5, first is 0 and length 3, so skipped is 2 and source bytes 2 to 4 land at 0 to 2. The
    // unsigned subtraction wraps to the right value.
    const auto skipped = first - static_cast<size_t>(std::min<juce::int64>(first, destOffset));

    // memmove, because the source may be this block and the ranges may overlap.
    if (length > 0)
        std::memmove(block.begin() + first, source.block.begin() + skipped, length);
}

void NuvraLuaMemoryBlock::copyTo(NuvraLuaMemoryBlock& destination, int sourceOffset, int numBytes) const
{
    const auto count = juce::jlimit<juce::int64>(0, static_cast<juce::int64>(destination.block.getSize()), numBytes);
    // Collecting the bytes here before writing lets the destination be this block, and the zero
    // fill supplies the positions outside it.
    juce::HeapBlock<char> bytes(static_cast<size_t>(count), true);

    // With sourceOffset -2 and count 5 on a block of 10, bytes 0 to 2 go to buffer positions 2 to
    // 4, and the first two stay 0.
    const auto [first, length] = clampRange(sourceOffset, count, block.getSize());
    if (length > 0)
        std::memcpy(bytes + (static_cast<juce::int64>(first) - sourceOffset), block.begin() + first, length);

    std::memcpy(destination.block.begin(), bytes, static_cast<size_t>(count));
}

void NuvraLuaMemoryBlock::insert(const NuvraLuaMemoryBlock& source, int numBytes, int insertPosition)
{
    const auto count = juce::jlimit<juce::int64>(0, static_cast<juce::int64>(source.block.getSize()), numBytes);
    NuvraScriptLimits::checkSize("NuvraLuaMemoryBlock:insert", static_cast<double>(block.getSize() + count),
                                 static_cast<double>(NuvraScriptLimits::maxBlockBytes), "bytes");

    // A copy, since the source may be this block, whose data moves as it grows.
    const juce::MemoryBlock inserted(source.block.getData(), static_cast<size_t>(count));
    const auto position = juce::jlimit<juce::int64>(0, static_cast<juce::int64>(block.getSize()), insertPosition);
    block.insert(inserted.getData(), inserted.getSize(), static_cast<size_t>(position));
}

void NuvraLuaMemoryBlock::removeSection(int startByte, int numBytes)
{
    // The framework's form would grow the block for a start past its end.
    if (startByte < 0 || numBytes <= 0 || static_cast<size_t>(startByte) >= block.getSize())
        return;

    // The start is inside the block by now, so only the end can be trimmed: start 8 and count 5 on
    // 10 bytes remove two.
    const auto [first, count] = clampRange(startByte, numBytes, block.getSize());
    block.removeSection(first, count);
}

void registerLuaMemoryBlock(lua_State* state)
{
    using Block = NuvraLuaMemoryBlock;
    using luabind::constructor;

    luabind::class_<Block> block("NuvraLuaMemoryBlock");
    // Both append forms share one Lua name, and luabind picks by argument type. A constructor call
    // with one argument takes the table form, so a size needs the flag as well.
    block.def(constructor<>())
        .def(constructor<const luabind::object&>())
        .def(constructor<double, bool>())
        .def("getByte", &Block::getByte)
        .def("setByte", &Block::setByte)
        .def("append", &Block::append)
        .def("append", &Block::appendTable)
        .def("getRange", &Block::getRange)
        .def("toHexString", &Block::toHexString)
        .def("toString", &Block::toString)
        .def("getSize", &Block::getSize)
        .def("loadFromHexString", &Block::loadFromHexString)
        .def("toSafeString", &Block::toSafeString)
        .def("copyFrom", &Block::copyFrom)
        .def("copyTo", &Block::copyTo)
        .def("insert", &Block::insert)
        .def("removeSection", &Block::removeSection);

    luabind::module(state)[block];
}
