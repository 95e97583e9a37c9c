#include "lua/NuvraLuaState.h"

#include "lua/LuaIncludes.h"
#include "lua_bindings/UsbModule.h"
#include "shared/LuaUtilities.h"
#include "shared/NuvraScriptLimits.h"

#include <luabind/class_info.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUVRA_LUA_HEAP_IS_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NUVRA_LUA_HEAP_IS_MALLOC 1
#endif

/** A state's memory. Its small blocks (strings, tables, closures: the registered interface alone is thousands of them)
    are cut from large ones and reused by size, which costs far less than malloc and free for each. The state gives
    the exact size back with every block, so the size tells where the block came from, and what the state holds is
    counted exactly: growth past the budget is refused, which Lua raises as "not enough memory". Used only by whoever
    runs in the state, under its call lock. A sanitized build takes every block from malloc, for the sanitizer to see.
*/
class NuvraLuaState::Heap
{
public:
    Heap() = default;

    ~Heap()
    {
        jassert(used == 0);

        for (auto* chunk : chunks)
            std::free(chunk);
    }

    static void* reallocate(void* heap, void* block, size_t oldSize, size_t newSize) noexcept
    {
        return static_cast<Heap*>(heap)->count(block, oldSize, newSize);
    }

    void setBudget(size_t bytes) noexcept { budget = bytes; }
    size_t inUse() const noexcept { return used; }

    /** True once after growth was refused: the state may hold much garbage then, which Lua's collector, paced by
        what the state held before, would leave until an allocation that the budget refuses again. A script that
        catches the error and goes on in the same call collects it with collectgarbage(). */
    bool takeRefusal() noexcept { return std::exchange(refused, false); }

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };

    static constexpr size_t granule = 16, largestSmall = 256, chunkSize = 64 * 1024;

    static bool isSmall([[maybe_unused]] size_t size) noexcept
    {
#ifdef NUVRA_LUA_HEAP_IS_MALLOC
        return false;
#else
        return size <= largestSmall;
#endif
    }

    static size_t classOf(size_t size) noexcept
    {
        return (size + granule - 1) / granule;
    }

    void* count(void* block, size_t oldSize, size_t newSize) noexcept
    {
        if (block == nullptr)
            oldSize = 0;

        // Shrinking and freeing always succeed: Lua frees from its collector and from lua_close, which must not fail.
        if (newSize > oldSize && newSize - oldSize > (used < budget ? budget - used : 0))
        {
            refuse();
            return nullptr;
        }

        auto* result = resize(block, oldSize, newSize);

        if (result != nullptr || newSize == 0)
            used = used - oldSize + newSize;
        else if (newSize > oldSize)
            refuse();

        return result;
    }

    // Nothing here may run the collector, which may be what is allocating (a finaliser, a resize of its tables).
    void refuse() noexcept { refused = true; }

    void* resize(void* block, size_t oldSize, size_t newSize) noexcept
    {
        if (newSize == 0)
        {
            release(block, oldSize);
            return nullptr;
        }

        if (block == nullptr)
            return allocate(newSize);

        if (!isSmall(oldSize) && !isSmall(newSize))
        {
            auto* moved = std::realloc(block, newSize);
            return moved != nullptr || newSize > oldSize ? moved : block;
        }

        if (isSmall(oldSize) && isSmall(newSize) && classOf(oldSize) == classOf(newSize))
            return block;

        auto* moved = allocate(newSize);
        if (moved == nullptr)
            return newSize < oldSize ? keepInPlace(block, oldSize) : nullptr;

        std::memcpy(moved, block, std::min(oldSize, newSize));
        release(block, oldSize);
        return moved;
    }

    void* allocate(size_t size) noexcept
    {
        if (!isSmall(size))
            return std::malloc(size);

        auto*& freeList = freeLists[classOf(size)];
        if (freeList != nullptr)
            return std::exchange(freeList, freeList->next);

        const auto rounded = classOf(size) * granule;
        if ((size_t) (end - cursor) < rounded && !addChunk())
            return nullptr;

        return std::exchange(cursor, cursor + rounded);
    }

    void release(void* block, size_t size) noexcept
    {
        if (block == nullptr)
            return;

        if (!isSmall(size))
            return std::free(block);

        auto*& freeList = freeLists[classOf(size)];
        freeList = new (block) FreeBlock{freeList};
    }

    // A shrink that found no small block keeps the larger one, from then on in the smaller one's class. One taken
    // from malloc is freed with the chunks then (if even that list cannot grow, it is left to the process).
    void* keepInPlace(void* block, size_t oldSize) noexcept
    {
        if (!isSmall(oldSize))
        {
            try
            {
                chunks.push_back(static_cast<char*>(block));
            }
            catch (...)
            {
            }
        }

        return block;
    }

    // What is left of the last chunk stays unused.
    bool addChunk() noexcept
    {
        auto* chunk = static_cast<char*>(std::malloc(chunkSize));
        if (chunk == nullptr)
            return false;

        try
        {
            chunks.push_back(chunk);
        }
        catch (...)
        {
            std::free(chunk);
            return false;
        }

        cursor = chunk;
        end = chunk + chunkSize;
        return true;
    }

    std::array<FreeBlock*, largestSmall / granule + 1> freeLists{};
    std::vector<char*> chunks;
    char *cursor = nullptr, *end = nullptr;
    size_t used = 0, budget = NuvraScriptLimits::luaHeapBytes;
    bool refused = false;

    JUCE_DECLARE_NON_COPYABLE(Heap)
};

namespace
{
// As the auxiliary library's own states report an error that nothing caught.
int panic(lua_State* L)
{
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    return 0;
}

void openLibraries(lua_State* L, std::initializer_list<luaL_Reg> libraries)
{
    for (const auto& library : libraries)
    {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
}

void openMainLibraries(lua_State* L)
{
    luaL_openlibs(L);
    openLibraries(L, {{"bit", luaopen_bit}, {"usb", luaopen_usb}});
}

void openSecondLibraries(lua_State* L)
{
    openLibraries(L, {{"base", luaopen_base},
                      {"table", luaopen_table},
                      {"string", luaopen_string},
                      {"math", luaopen_math},
                      {"debug", luaopen_debug},
                      {"package", luaopen_package},
                      {"bit", luaopen_bit}});
}

int keepFunction(lua_State* L, lua_CFunction function)
{
    lua_pushcfunction(L, function);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

juce::String errorValueAsText(lua_State* L)
{
    // Not lua_tostring for a number: it allocates, which can run a finaliser that raises another error.
    if (lua_type(L, -1) == LUA_TNUMBER)
        return juce::String::formatted(LUA_NUMBER_FMT, lua_tonumber(L, -1));

    if (lua_type(L, -1) != LUA_TSTRING)
        return {};

    // Scripts can raise any bytes; this copes with those that are not UTF-8.
    size_t size = 0;
    const auto* bytes = lua_tolstring(L, -1, &size);
    return juce::String::createStringFromData(bytes, (int) size);
}
} // namespace

NuvraLuaState::NuvraLuaState(Kind kind)
    : heap(std::make_unique<Heap>()), state(lua_newstate(Heap::reallocate, heap.get()))
{
    if (state == nullptr)
        throw std::bad_alloc();

    lua_atpanic(state, panic);

    if (kind == Kind::main)
        openMainLibraries(state);
    else
        openSecondLibraries(state);

    luabind::open(state);
    luabind::bind_class_info(state);

    // One setting for the whole process, which the threads of other panels may be reading.
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, luabind::set_pcall_callback, add_file_and_line);

    jobRunner = keepFunction(state, runJob);
    errorHandler = keepFunction(state, add_file_and_line);

    lua_newtable(state);
    lua_newtable(state);
    lua_pushliteral(state, "v");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    reusedInstances = luaL_ref(state, LUA_REGISTRYINDEX);

    // Never nil, so that the slot stays where it is.
    lua_pushboolean(state, false);
    lastReused = luaL_ref(state, LUA_REGISTRYINDEX);
}

NuvraLuaState::~NuvraLuaState()
{
    lua_close(state);
}

void NuvraLuaState::pushErrorHandler()
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, errorHandler);
}

bool NuvraLuaState::pushReusedInstance(const void* key)
{
    if (key == lastReusedKey)
    {
        lua_rawgeti(state, LUA_REGISTRYINDEX, lastReused);
        return true;
    }

    lua_rawgeti(state, LUA_REGISTRYINDEX, reusedInstances);
    lua_rawgetp(state, -1, key);
    lua_remove(state, -2);

    if (lua_isnil(state, -1))
        return false;

    // Into a slot that exists already, which takes no allocation.
    lua_pushvalue(state, -1);
    lua_rawseti(state, LUA_REGISTRYINDEX, lastReused);
    lastReusedKey = key;
    return true;
}

void NuvraLuaState::keepReusedInstance(const void* key)
{
    lua_pushvalue(state, -1);
    lua_rawseti(state, LUA_REGISTRYINDEX, lastReused);
    lastReusedKey = key;

    lua_rawgeti(state, LUA_REGISTRYINDEX, reusedInstances);
    lua_insert(state, -2);
    lua_rawsetp(state, -2, key);
    lua_pop(state, 1);
}

void NuvraLuaState::setHeapBudget(size_t bytes) noexcept
{
    heap->setBudget(bytes);
}

size_t NuvraLuaState::heapInUse() const noexcept
{
    return heap->inUse();
}

void NuvraLuaState::collectAfterRefusal()
{
    if (collecting || !heap->takeRefusal())
        return;

    // Finalisers run meanwhile: one that is refused too leaves the next collection to the next call.
    const juce::ScopedValueSetter<bool> once(collecting, true);
    protect([](lua_State* L) { lua_gc(L, LUA_GCCOLLECT, 0); });
}

std::optional<juce::String> NuvraLuaState::call(int numArguments, int numResults)
{
    const int handlerIndex = lua_gettop(state) - numArguments - 1;

    if (lua_pcall(state, numArguments, numResults, handlerIndex) == 0)
    {
        collectAfterRefusal();
        return {};
    }

    auto error = errorValueAsText(state);
    collectAfterRefusal();
    return error;
}

int NuvraLuaState::runJob(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TLIGHTUSERDATA);
    auto& job = *static_cast<Job*>(lua_touserdata(L, 1));
    lua_settop(L, 0);

    try
    {
        job.run(job.body, L);
    }
    catch (const std::exception& exception)
    {
        job.error = exception.what();
    }

    return 0;
}

std::optional<juce::String> NuvraLuaState::run(Job job)
{
    if (!lua_checkstack(state, 2))
        return "stack overflow";

    lua_rawgeti(state, LUA_REGISTRYINDEX, jobRunner);
    lua_pushlightuserdata(state, &job);

    if (lua_pcall(state, 1, 0, 0) != 0)
    {
        job.error = errorValueAsText(state);
        lua_pop(state, 1);
    }

    collectAfterRefusal();
    return std::move(job.error);
}
