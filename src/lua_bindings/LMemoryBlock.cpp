/*
 * Implements the byte block that scripts create, edit and convert to and from tables and hex text.
 * Script numbers arrive signed or as doubles, so they are checked or clamped before they become
 * the unsigned sizes the framework expects. Sizes and growth through append and insert are tested
 * against a limit before memory is allocated. Operations on two blocks allow both to be the same
 * one, by working from a copy or by skipping the call. registerMemoryBlock binds these versions
 * under the framework's method names.
 */
#include "lua_bindings/LMemoryBlock.h"

#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaCheckedConstructor.h"
#include "shared/LuaUtilities.h"
#include "shared/NuvraScriptLimits.h"
#include "shared/Utilities.h"

namespace
{
// With 4 bytes available, a count of 10 gives 4 and a count of -1 gives 0. The test for negative
// counts must come first, as the cast would turn them into huge sizes.
size_t clampedCount(int count, size_t available)
{
    return count <= 0 ? 0 : std::min(static_cast<size_t>(count), available);
}

/** The size of a block that grows by `more` bytes, refused beyond the bound before anything is allocated. */
void checkGrowth(const char* call, const juce::MemoryBlock& block, size_t more)
{
    // The sum is formed in double because a size_t sum could wrap round to a small number and pass
    // the check.
    NuvraScriptLimits::checkSize(call, static_cast<double>(block.getSize()) + static_cast<double>(more),
                                 static_cast<double>(NuvraScriptLimits::maxBlockBytes), "bytes");
}

// Bound as "__init", the name under which the binding library keeps constructors, so it is one
// more overload beside them. The size is checked before the instance is built.
void construct(const luabind::argument& self, double size, bool initialiseToZero)
{
    const auto bytes = NuvraScriptLimits::checkedByteCount("MemoryBlock", size);
    constructInstance<LMemoryBlock>(self, bytes, initialiseToZero);
}

void setSize(juce::MemoryBlock& block, double size, bool initialiseToZero)
{
    block.setSize(NuvraScriptLimits::checkedByteCount("MemoryBlock:setSize", size), initialiseToZero);
}

void ensureSize(juce::MemoryBlock& block, double size, bool initialiseToZero)
{
    block.ensureSize(NuvraScriptLimits::checkedByteCount("MemoryBlock:ensureSize", size), initialiseToZero);
}

/** No Lua class stands for it, so handing it to a script is the binding library's "unregistered class" error. */
struct RawBytes
{
};

// Needs no reinterpret_cast, since the framework returns a void pointer here. The bytes stay where
// they are and belong to the block.
RawBytes* getData(juce::MemoryBlock& block)
{
    return static_cast<RawBytes*>(block.getData());
}
} // namespace

LMemoryBlock::LMemoryBlock(const juce::String& hexText) : MemoryBlock(memoryBlockFromHexString(hexText)) {}

LMemoryBlock::LMemoryBlock(const luabind::object& table) : MemoryBlock(luaTableToMemoryBlock(table)) {}

int LMemoryBlock::getByte(int index) const
{
    // The cast to unsigned matters where char is signed: the byte 0xFF reads as 255 and not as -1.
    return contains(index) ? static_cast<juce::uint8>((*this)[index]) : 0;
}

void LMemoryBlock::setByte(int index, int value)
{
    // Only the low 8 bits are stored, so 300 becomes 300 - 256 = 44.
    if (contains(index))
        (*this)[index] = static_cast<char>(value);
}

LMemoryBlock LMemoryBlock::getRange(int start, int count) const
{
    // Nothing is shortened to fit: for a block of 4 bytes, start 2 and count 3 reach 5 and give an
    // empty block. Negative values are ruled out before the casts.
    if (start < 0 || count < 0 || static_cast<size_t>(start) + static_cast<size_t>(count) > getSize())
        return {};

    return LMemoryBlock(MemoryBlock(begin() + start, static_cast<size_t>(count)));
}

// groupSize puts a space after that many bytes, and 0 puts none: the bytes 1 and 171 in groups of
// 1 give "01 ab".
juce::String LMemoryBlock::toHexString(int groupSize) const
{
    return juce::String::toHexString(getData(), static_cast<int>(getSize()), groupSize);
}

void LMemoryBlock::toLuaTable(const luabind::object& table) const
{
    // An empty block accepts any argument, because the loop below then never indexes it.
    if (getSize() > 0 && luabind::type(table) != LUA_TTABLE)
        throw std::invalid_argument("toLuaTable needs a table");

    for (int i = 0; contains(i); ++i)
        table[i + 1] = getByte(i);
}

// Unlike toLuaTable, it ignores a wrong argument instead of throwing.
void LMemoryBlock::insertIntoTable(const luabind::object& table) const
{
    if (luabind::type(table) == LUA_TTABLE)
        toLuaTable(table);
}

void LMemoryBlock::createFromTable(const luabind::object& table)
{
    if (luabind::type(table) != LUA_TTABLE)
        return;

    // Byte by byte, so that what came before a value that is no number stays.
    for (luabind::iterator value(table), end; value != end; ++value)
    {
        // Throws for a value that does not convert to a number. The entries come in Lua's own
        // traversal order, which need not follow the keys.
        const auto number = luabind::object_cast<double>(*value);
        const auto byte = luaNumberToByte(number);
        append(&byte, 1);
    }
}

void LMemoryBlock::appendBlock(const MemoryBlock& other)
{
    // Comes before the copy, so a refused append allocates nothing and leaves the block unchanged.
    checkGrowth("MemoryBlock:append", *this, other.getSize());
    // Growing this block would free the bytes being appended when they are its own.
    const MemoryBlock copy(other);
    append(copy.getData(), copy.getSize());
}

void LMemoryBlock::replaceWithBlock(const MemoryBlock& other)
{
    // Replacing a block with itself must be skipped: replaceAll may give up the old storage before
    // it reads the source.
    if (other.getSize() > 0 && &other != this)
        replaceAll(other.getData(), other.getSize());
}

void LMemoryBlock::insertBlock(const MemoryBlock& other, int position)
{
    // The bound keeps the size from turning negative as an int, which insertPart would take as
    // nothing to insert.
    insertPart(other, static_cast<int>(std::min<size_t>(other.getSize(), INT_MAX)), position);
}

void LMemoryBlock::insertPart(const MemoryBlock& other, int count, int position)
{
    const auto bytes = clampedCount(count, other.getSize());

    if (bytes == 0)
        return;

    checkGrowth("MemoryBlock:insert", *this, bytes);
    // The other block may be this one.
    const MemoryBlock copy(other.getData(), bytes);
    // A negative position inserts at the front; the framework takes one past the end as the end.
    insert(copy.getData(), bytes, static_cast<size_t>(std::max(position, 0)));
}

void LMemoryBlock::removeBytes(int start, int count)
{
    // The framework's form sets the size to the start when the range reaches past the end: a start past the end
    // would grow the block to it.
    if (start >= 0 && count > 0 && static_cast<size_t>(start) < getSize())
        removeSection(static_cast<size_t>(start), std::min(static_cast<size_t>(count), getSize() - start));
}

// Written out rather than the framework's copyFrom and copyTo, which go outside the blocks for offsets beyond their
// ends or below 0.

void LMemoryBlock::copyFromBlock(const MemoryBlock& source, int destinationOffset, int count)
{
    const MemoryBlock bytes(source.getData(), clampedCount(count, source.getSize())); // source may be this block
    // Counts the source bytes that would land before the start of this block. With offset -2 and 4
    // bytes, copying begins at byte 2, which lands at 0, and byte 3 lands at 1. The 64-bit type
    // lets even the lowest int be negated.
    const auto skipped = destinationOffset < 0 ? -static_cast<juce::int64>(destinationOffset) : 0;

    for (juce::int64 i = skipped; i < static_cast<juce::int64>(bytes.getSize()); ++i)
    {
        const auto target = destinationOffset + i;

        // Targets only rise, so the first one past the end finishes the copy; the block never
        // grows.
        if (target >= static_cast<juce::int64>(getSize()))
            break;

        (*this)[static_cast<int>(target)] = bytes[static_cast<int>(i)];
    }
}

void LMemoryBlock::copyToBlock(MemoryBlock& destination, int sourceOffset, int count) const
{
    const MemoryBlock bytes(*this); // destination may be this block

    for (size_t i = 0; i < clampedCount(count, destination.getSize()); ++i)
    {
        const auto source = sourceOffset + static_cast<juce::int64>(i);
        const bool inside = source >= 0 && source < static_cast<juce::int64>(bytes.getSize());
        // Positions outside the source are written as 0, not left alone: from the bytes 7 and 8,
        // offset -1 and count 3 write 0, 7, 8.
        destination[static_cast<int>(i)] = inside ? bytes[static_cast<int>(source)] : 0;
    }
}

void LMemoryBlock::setBits(int bitStart, int numBits, int value)
{
    // Negative arguments must stop here, since as size_t they would become enormous positions or
    // lengths.
    if (bitStart >= 0 && numBits > 0)
        setBitRange(static_cast<size_t>(bitStart), static_cast<size_t>(numBits), value);
}

int LMemoryBlock::getBits(int bitStart, int numBits) const
{
    return bitStart >= 0 && numBits > 0 ? getBitRange(static_cast<size_t>(bitStart), static_cast<size_t>(numBits)) : 0;
}

void registerMemoryBlock(lua_State* state)
{
    using juce::MemoryBlock;
    using luabind::constructor;

    luabind::class_<LMemoryBlock, MemoryBlock> block("MemoryBlock");
    // The two forms of insert differ in their number of arguments: block and position, or block,
    // count and position.
    block.def(constructor<>())
        .def("__init", construct)
        .def(constructor<const MemoryBlock&>())
        .def(constructor<const luabind::object&>())
        .def(constructor<const juce::String&>())
        .scope[luabind::def("fromLuaTable", &LMemoryBlock::fromLuaTable)]
        .def("insertIntoTable", bindable(&LMemoryBlock::insertIntoTable))
        .def("createFromTable", bindable(&LMemoryBlock::createFromTable))
        .def("toLuaTable", bindable(&LMemoryBlock::toLuaTable))
        .def("getByte", bindable(&LMemoryBlock::getByte))
        .def("setByte", bindable(&LMemoryBlock::setByte))
        .def("getRange", bindable(&LMemoryBlock::getRange))
        .def("toHexString", bindable(&LMemoryBlock::toHexString))
        .def("getData", getData)
        .def("getSize", bindable(&LMemoryBlock::getSizeAsNumber))
        .def("setSize", setSize)
        .def("ensureSize", ensureSize)
        .def("fillWith", bindable(&MemoryBlock::fillWith))
        .def("append", bindable(&LMemoryBlock::appendBlock))
        .def("replaceWith", bindable(&LMemoryBlock::replaceWithBlock))
        .def("insert", bindable(&LMemoryBlock::insertBlock))
        .def("insert", bindable(&LMemoryBlock::insertPart))
        .def("removeSection", bindable(&LMemoryBlock::removeBytes))
        .def("copyFrom", bindable(&LMemoryBlock::copyFromBlock))
        .def("copyTo", bindable(&LMemoryBlock::copyToBlock))
        .def("swapWith", bindable(&MemoryBlock::swapWith))
        .def("toString", bindable(&MemoryBlock::toString))
        .def("loadFromHexString", bindable(&MemoryBlock::loadFromHexString))
        .def("setBitRange", bindable(&LMemoryBlock::setBits))
        .def("getBitRange", bindable(&LMemoryBlock::getBits))
        .def("toBase64Encoding", &MemoryBlock::toBase64Encoding)
        .def("fromBase64Encoding", &MemoryBlock::fromBase64Encoding);

    // The base class is listed first because the binding library needs it registered before a
    // class that derives from it. Through it, functions that take a plain MemoryBlock accept the
    // script's blocks.
    luabind::module(state)[luabind::class_<MemoryBlock>("JMemoryBlock"), block];
}
