/* Runs the training scripts against an interpreter built to record where it spends its time. The scripts see objects
   made the way our bindings make them (full userdata whose metatable's __index is a C function that finds methods),
   and their callbacks are called from C one event at a time, as the plug-in calls them. Everything here is
   deterministic: the same scripts give the same profile, so the optimised build is reproducible. That includes Lua's
   hashing of pointers (the parser keys a table by itself, for instance): memory comes from a static arena of a program
   linked at a fixed address, not from malloc, whose addresses change from run to run. */

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Sizes of one training run: 400 rounds of events for each script, and 64 controls for the scripts
   to look up by name or index. */
enum
{
    eventsPerScript = 400,
    controlCount = 64
};

/* What the global canvas userdata holds. Drawing calls overwrite the position and size and add to
   ink, so that the arguments are read and used although nothing is rendered. */
typedef struct
{
    double x, y, width, height;
    unsigned colour;
    double ink;
} Canvas;

/* A control's state, kept on the C side. Scripts hold userdata with only a pointer to it, so
   however many userdata a lookup makes, they all share this one value. */
typedef struct
{
    char name[32];
    double value, maximum;
    int sent;
} Control;

typedef struct
{
    unsigned argb;
} Colour;

/* Each name is both the registry key of the type's metatable and the type named in argument
   errors. */
static const char* const canvasType = "Graphics";
static const char* const controlType = "Modulator";
static const char* const panelType = "Panel";
static const char* const colourType = "Colour";

/* Shared by the scripts of one run and filled again by runScript before each of them. Being
   static, the entries outlive any userdata that points at them. */
static Control controls[controlCount];

/* Blocks of a multiple of 16 bytes; freed ones wait on a list per size and are handed out again first. */
enum
{
    arenaBytes = 256 << 20,
    grain = 16,
    /* Class n holds blocks of n * 16 bytes. Classes up to 4095 (65520 bytes) are recycled; class
       4096 stands for everything bigger and has no list in use. */
    sizeClasses = 4096
};

/* While a block is free its first bytes are the link to the next free one; while it is in use the
   whole of it belongs to Lua. The second member gives the arena the strictest standard alignment. */
typedef union Block
{
    union Block* next;
    max_align_t alignment;
} Block;

static Block arena[arenaBytes / sizeof(Block)];
/* Only grows, also from one script to the next. What lua_close gives back serves the next script
   through freeBlocks. */
static size_t arenaUsed;
static Block* freeBlocks[sizeClasses + 1];

/* Rounds up to whole grains: 1 to 16 bytes give class 1, 17 give class 2, 65521 or more give 4096. */
static size_t sizeClassOf(size_t bytes)
{
    const size_t grains = (bytes + grain - 1) / grain;
    return grains < sizeClasses ? grains : sizeClasses;
}

/* Takes the block freed last in the same class, or else cuts a new one off the arena. Addresses
   thus follow from the order of calls alone. A full arena ends the program, so callers never see
   NULL. */
static void* allocateBlock(size_t bytes)
{
    const size_t sizeClass = sizeClassOf(bytes);
    if (sizeClass < sizeClasses && freeBlocks[sizeClass] != NULL)
    {
        Block* block = freeBlocks[sizeClass];
        freeBlocks[sizeClass] = block->next;
        return block;
    }
    /* Big blocks are rare (large tables and strings): they are not handed out again. */
    const size_t rounded = (bytes + grain - 1) / grain * grain;
    /* Compared with what is left rather than added to arenaUsed, so that a huge request cannot
       wrap the sum round. */
    if (rounded > sizeof arena - arenaUsed)
    {
        fputs("trainer: the training scripts need a bigger arena\n", stderr);
        exit(1);
    }
    void* block = (char*) arena + arenaUsed;
    arenaUsed += rounded;
    return block;
}

/* Blocks carry no header, so bytes must be the size that the block was last given; a wrong size
   would file it under a class whose blocks are bigger or smaller. The link overwrites the block's
   first bytes. */
static void freeBlock(void* pointer, size_t bytes)
{
    const size_t sizeClass = sizeClassOf(bytes);
    if (sizeClass == sizeClasses)
        return;
    Block* block = pointer;
    block->next = freeBlocks[sizeClass];
    freeBlocks[sizeClass] = block;
}

/* The allocator function handed to lua_newstate: it allocates, resizes and frees, with a new size
   of 0 meaning free. */
static void* allocate(void* userData, void* pointer, size_t oldSize, size_t newSize)
{
    (void) userData;
    if (newSize == 0)
    {
        if (pointer != NULL)
            freeBlock(pointer, oldSize);
        return NULL;
    }
    /* A block stays where it is while its class does: 20 to 30 bytes are both class 2. The biggest
       class is left out because its blocks differ in size, so 70000 to 90000 bytes has to move. */
    if (pointer != NULL && sizeClassOf(oldSize) == sizeClassOf(newSize) && sizeClassOf(newSize) < sizeClasses)
        return pointer;
    void* block = allocateBlock(newSize);
    if (pointer != NULL)
    {
        /* Copy first, free second: freeing writes the list link into the old block. The smaller
           size bounds the copy when a block shrinks. */
        memcpy(block, pointer, oldSize < newSize ? oldSize : newSize);
        freeBlock(pointer, oldSize);
    }
    return block;
}

/* Returns the userdata at index if its metatable is the one registered for type. Otherwise
   luaL_typerror raises a Lua error and does not return, so callers use the result unchecked. The
   stack is left as it was. */
static void* checkObject(lua_State* L, int index, const char* type)
{
    void* object = lua_touserdata(L, index);
    if (object == NULL || !lua_getmetatable(L, index))
        luaL_typerror(L, index, type);
    lua_getfield(L, LUA_REGISTRYINDEX, type);
    if (!lua_rawequal(L, -1, -2))
        luaL_typerror(L, index, type);
    lua_pop(L, 2);
    return object;
}

/* __index: methods live in the metatable's "methods" upvalue; anything else is nil. */
static int findMethod(lua_State* L)
{
    /* The arguments are the object and the key. The raw lookup replaces the copied key with the
       method, or with nil for an unknown name. */
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}

/* Registers a metatable whose __index is findMethod with the type's method table as its upvalue.
   It must run before newObject makes an object of that type. */
static void defineType(lua_State* L, const char* type, const luaL_Reg* methods)
{
    luaL_newmetatable(L, type);
    lua_newtable(L);
    for (; methods->name != NULL; ++methods)
    {
        lua_pushcfunction(L, methods->func);
        lua_setfield(L, -2, methods->name);
    }
    /* Takes the method table off the stack, which leaves the metatable on top for the next call. */
    lua_pushcclosure(L, findMethod, 1);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

/* Leaves the new userdata on the stack for the caller to return or store. Its memory is not
   cleared, so the caller has to fill it. */
static void* newObject(lua_State* L, size_t size, const char* type)
{
    void* object = lua_newuserdata(L, size);
    luaL_getmetatable(L, type);
    lua_setmetatable(L, -2);
    return object;
}

static void pushControl(lua_State* L, Control* control)
{
    *(Control**) newObject(L, sizeof(Control*), controlType) = control;
}

static int colourNew(lua_State* L)
{
    Colour* colour = newObject(L, sizeof(Colour), colourType);
    /* Without an argument the colour is opaque black. */
    colour->argb = (unsigned) luaL_optnumber(L, 1, 0xff000000);
    return 1;
}

/* Makes a new object and leaves the old one unchanged. The default amount adds 6 (0.4 * 16 = 6.4,
   truncated), so 0xff000000 becomes 0xff000006. */
static int colourBrighter(lua_State* L)
{
    const Colour* colour = checkObject(L, 1, colourType);
    const double amount = luaL_optnumber(L, 2, 0.4);
    Colour* brighter = newObject(L, sizeof(Colour), colourType);
    brighter->argb = colour->argb + (unsigned) (amount * 16);
    return 1;
}

static int colourGetARGB(lua_State* L)
{
    lua_pushnumber(L, ((const Colour*) checkObject(L, 1, colourType))->argb);
    return 1;
}

static int canvasSetColour(lua_State* L)
{
    Canvas* canvas = checkObject(L, 1, canvasType);
    canvas->colour = ((const Colour*) checkObject(L, 2, colourType))->argb;
    return 0;
}

static int canvasFillRect(lua_State* L)
{
    Canvas* canvas = checkObject(L, 1, canvasType);
    canvas->x = luaL_checknumber(L, 2);
    canvas->y = luaL_checknumber(L, 3);
    canvas->width = luaL_checknumber(L, 4);
    canvas->height = luaL_checknumber(L, 5);
    canvas->ink += canvas->width * canvas->height;
    return 0;
}

static int canvasDrawText(lua_State* L)
{
    Canvas* canvas = checkObject(L, 1, canvasType);
    size_t length;
    luaL_checklstring(L, 2, &length);
    canvas->x = luaL_checknumber(L, 3);
    canvas->y = luaL_checknumber(L, 4);
    /* Length is in bytes. Argument 7, counted with the canvas as 1, doubles the ink when true; one
       that is left out counts as false. */
    canvas->ink += (double) length * (lua_toboolean(L, 7) ? 2 : 1);
    return 0;
}

static int canvasGetWidth(lua_State* L)
{
    checkObject(L, 1, canvasType);
    lua_pushinteger(L, 64);
    return 1;
}

static int controlGetValue(lua_State* L)
{
    lua_pushnumber(L, (*(Control**) checkObject(L, 1, controlType))->value);
    return 1;
}

static int controlSetValue(lua_State* L)
{
    Control* control = *(Control**) checkObject(L, 1, controlType);
    const double value = luaL_checknumber(L, 2);
    /* Clamped to 0 and the control's maximum: 20000 on control0 is stored as 16383. A true third
       argument stores the value without counting it as sent. */
    control->value = value < 0 ? 0 : value > control->maximum ? control->maximum : value;
    control->sent += lua_toboolean(L, 3) ? 0 : 1;
    return 0;
}

static int controlGetMaximum(lua_State* L)
{
    lua_pushnumber(L, (*(Control**) checkObject(L, 1, controlType))->maximum);
    return 1;
}

static int controlGetName(lua_State* L)
{
    lua_pushstring(L, (*(Control**) checkObject(L, 1, controlType))->name);
    return 1;
}

/* Searches in order, so control63 costs 64 comparisons, and an unknown name costs as many and
   gives nil. */
static int panelGetModulatorByName(lua_State* L)
{
    checkObject(L, 1, panelType);
    const char* name = luaL_checkstring(L, 2);
    for (int i = 0; i < controlCount; ++i)
        if (strcmp(controls[i].name, name) == 0)
        {
            pushControl(L, &controls[i]);
            return 1;
        }
    lua_pushnil(L);
    return 1;
}

static int panelGetModulatorByIndex(lua_State* L)
{
    checkObject(L, 1, panelType);
    const int index = luaL_checkint(L, 2);
    /* Indices start at 0, unlike Lua's own; anything outside 0 to 63 raises a Lua error. */
    luaL_argcheck(L, index >= 0 && index < controlCount, 2, "no such modulator");
    pushControl(L, &controls[index]);
    return 1;
}

static int panelGetNumModulators(lua_State* L)
{
    checkObject(L, 1, panelType);
    lua_pushinteger(L, controlCount);
    return 1;
}

/* Takes a message as a string of bytes or as a table of numbers. */
static int panelSendMidi(lua_State* L)
{
    checkObject(L, 1, panelType);
    size_t length = 0;
    if (lua_type(L, 2) == LUA_TTABLE)
    {
        length = lua_objlen(L, 2);
        for (size_t i = 1; i <= length; ++i)
        {
            lua_rawgeti(L, 2, (int) i);
            luaL_argcheck(L, lua_isnumber(L, -1), 2, "bytes must be numbers");
            /* Popped at each step, so that a long table does not fill the Lua stack. */
            lua_pop(L, 1);
        }
    }
    else
        luaL_checklstring(L, 2, &length);
    lua_pushinteger(L, (lua_Integer) length);
    return 1;
}

/* In these tables the entry with a NULL name ends defineType's loop. */
static const luaL_Reg canvasMethods[] = {{"setColour", canvasSetColour},
                                         {"fillRect", canvasFillRect},
                                         {"drawText", canvasDrawText},
                                         {"getWidth", canvasGetWidth},
                                         {NULL, NULL}};
static const luaL_Reg controlMethods[] = {{"getValue", controlGetValue},
                                          {"setValue", controlSetValue},
                                          {"getMaximum", controlGetMaximum},
                                          {"getName", controlGetName},
                                          {NULL, NULL}};
static const luaL_Reg panelMethods[] = {{"getModulatorByName", panelGetModulatorByName},
                                        {"getModulatorByIndex", panelGetModulatorByIndex},
                                        {"getNumModulators", panelGetNumModulators},
                                        {"sendMidi", panelSendMidi},
                                        {NULL, NULL}};
static const luaL_Reg colourMethods[] = {{"brighter", colourBrighter}, {"getARGB", colourGetARGB}, {NULL, NULL}};

/* Expects the error message on top of the stack. It is printed before lua_close, which frees the
   string. */
static int report(lua_State* L, const char* script)
{
    fprintf(stderr, "%s: %s\n", script, lua_tostring(L, -1));
    lua_close(L);
    return 1;
}

/* Calls the callback of that name, if the script has one, with the arguments the plug-in would give it. */
static int callEvent(lua_State* L, const char* name, int event)
{
    lua_getglobal(L, name);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        /* A missing callback counts as success, the same 0 that lua_pcall returns. */
        return 0;
    }
    int arguments = 0;
    if (strcmp(name, "paint") == 0)
    {
        lua_getglobal(L, "canvas");
        arguments = 1;
    }
    else if (strcmp(name, "changed") == 0)
    {
        /* Event 200, for example, gives control8 (200 % 64), value 72 (200 % 128) and 2 (200 % 3). */
        pushControl(L, &controls[event % controlCount]);
        lua_pushinteger(L, event % 128);
        lua_pushinteger(L, event % 3);
        arguments = 3;
    }
    else
    {
        const char message[] = {(char) 0xf0, 0x43, 0x10, (char) (event % 128), 0x7f, (char) 0xf7};
        lua_getglobal(L, "panel");
        /* Pushed with its length because the message can contain a zero byte, as it does for event
           0. */
        lua_pushlstring(L, message, sizeof message);
        arguments = 2;
    }
    /* On failure the error message stays on the stack, where report reads it. */
    return lua_pcall(L, arguments, 0, 0);
}

/* Gives each script a fresh Lua state and reset controls, loads it, then fires the events. The
   first error closes the state and returns 1. */
static int runScript(const char* script)
{
    lua_State* L = lua_newstate(allocate, NULL);
    luaL_openlibs(L);
    defineType(L, canvasType, canvasMethods);
    defineType(L, controlType, controlMethods);
    defineType(L, panelType, panelMethods);
    defineType(L, colourType, colourMethods);
    lua_register(L, "Colour", colourNew);

    Canvas* canvas = newObject(L, sizeof(Canvas), canvasType);
    memset(canvas, 0, sizeof *canvas);
    lua_setglobal(L, "canvas");
    /* The panel has no data: its one byte is never read, and only its metatable matters to
       checkObject. */
    newObject(L, 1, panelType);
    lua_setglobal(L, "panel");
    for (int i = 0; i < controlCount; ++i)
    {
        snprintf(controls[i].name, sizeof controls[i].name, "control%d", i);
        controls[i].value = 0;
        /* Odd controls have the 7-bit maximum, even ones the 14-bit one. */
        controls[i].maximum = i % 2 ? 127 : 16383;
        controls[i].sent = 0;
    }

    /* Running the chunk defines the global callbacks that callEvent looks up. A failed load skips
       the call, and either failure leaves its message on top. */
    if (luaL_loadfile(L, script) != 0 || lua_pcall(L, 0, 0, 0) != 0)
        return report(L, script);
    static const char* const events[] = {"paint", "changed", "received"};
    /* Events alternate within a round, paint then changed then received, up to 1200 calls for a
       script that has all three. */
    for (int event = 0; event < eventsPerScript; ++event)
        for (size_t i = 0; i < sizeof events / sizeof events[0]; ++i)
            if (callEvent(L, events[i], event) != 0)
                return report(L, script);
    lua_close(L);
    return 0;
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (runScript(argv[i]) != 0)
            return 1;
    return 0;
}
