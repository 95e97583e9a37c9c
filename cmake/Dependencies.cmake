find_package(JUCE CONFIG REQUIRED)
find_package(Boost REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CODECS REQUIRED IMPORTED_TARGET zlib libpng libjpeg flac vorbis vorbisenc vorbisfile ogg)
pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xtst)

# Third-party code rarely changes and takes minutes to compile.
find_program(CCACHE_PROGRAM ccache)
function(nuvra_cache_compiler target)
    if(CCACHE_PROGRAM)
        set_target_properties(${target} PROPERTIES
            C_COMPILER_LAUNCHER ${CCACHE_PROGRAM} CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    endif()
endfunction()

# --- JUCE -------------------------------------------------------------------------------------------------------------

# JUCE's targets make every program that links them compile the modules again. Take their sources away, so that they
# are compiled once.
function(nuvra_take_juce_sources result)
    set(sources)
    foreach(module IN LISTS ARGN)
        get_target_property(module_sources juce::${module} INTERFACE_SOURCES)
        list(FILTER module_sources INCLUDE REGEX "/${module}/${module}\\.cpp$")
        list(APPEND sources ${module_sources})
        set_target_properties(${module} PROPERTIES INTERFACE_SOURCES "")
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

nuvra_take_juce_sources(juce_sources
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats)
nuvra_take_juce_sources(juce_processor_sources juce_audio_processors juce_audio_utils)

add_library(nuvra_juce STATIC ${juce_sources})
# Its hashes only (an exported instance's class IDs). Its source alone, not its target, whose module flag would change
# the flags of everything that links the framework.
target_sources(nuvra_juce PRIVATE ${JUCE_MODULES_DIR}/juce_cryptography/juce_cryptography.cpp)
target_link_libraries(nuvra_juce PUBLIC juce::juce_audio_utils PkgConfig::CODECS)
target_include_directories(nuvra_juce SYSTEM PUBLIC ${JUCE_MODULES_DIR})
target_compile_definitions(nuvra_juce PUBLIC
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    $<IF:$<CONFIG:Debug>,DEBUG=1,NDEBUG=1>)
nuvra_cache_compiler(nuvra_juce)

add_library(nuvra_juce_processors STATIC ${juce_processor_sources})
target_link_libraries(nuvra_juce_processors PUBLIC nuvra_juce)
nuvra_cache_compiler(nuvra_juce_processors)

# The same modules with the hosting classes, for the program that loads the built bundle.
add_library(nuvra_juce_hosting STATIC EXCLUDE_FROM_ALL ${juce_processor_sources})
target_link_libraries(nuvra_juce_hosting PUBLIC nuvra_juce)
target_compile_definitions(nuvra_juce_hosting PUBLIC JUCE_PLUGINHOST_VST3=1)
nuvra_cache_compiler(nuvra_juce_hosting)

# --- Lua 5.1, BitOp and luabind, from the sources that scripts/setup.sh fetches -----------------------------------------

set(NUVRA_DEPS_DIR ${PROJECT_SOURCE_DIR}/.deps CACHE PATH "Where the Lua and luabind sources are")
if(NOT EXISTS ${NUVRA_DEPS_DIR}/lua5.1 OR NOT EXISTS ${NUVRA_DEPS_DIR}/luabind)
    message(FATAL_ERROR "The Lua and luabind sources are missing: run scripts/setup.sh first.")
endif()
set(generated_dir ${PROJECT_BINARY_DIR}/generated)

# luabind's objects in userdata need 16-byte alignment, and Lua's own gives 8. The sources are shared, so the build
# works on a copy whose luaconf.h asks for more: lua.h finds its luaconf.h beside itself, before any include path.
set(lua_dir ${generated_dir}/lua5.1)
file(GLOB lua_files RELATIVE ${NUVRA_DEPS_DIR}/lua5.1/src ${NUVRA_DEPS_DIR}/lua5.1/src/*.[ch])
list(REMOVE_ITEM lua_files luaconf.h)
foreach(lua_file IN LISTS lua_files)
    configure_file(${NUVRA_DEPS_DIR}/lua5.1/src/${lua_file} ${lua_dir}/${lua_file} COPYONLY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NUVRA_DEPS_DIR}/lua5.1/src/luaconf.h)
file(READ ${NUVRA_DEPS_DIR}/lua5.1/src/luaconf.h luaconf)
set(lua_alignment "#define LUAI_USER_ALIGNMENT_T\tunion { double u; void *s; long l; }")
string(FIND "${luaconf}" "${lua_alignment}" lua_alignment_at)
if(lua_alignment_at EQUAL -1)
    message(FATAL_ERROR "Lua's luaconf.h no longer sets LUAI_USER_ALIGNMENT_T as expected")
endif()
string(REPLACE "${lua_alignment}" "#define LUAI_USER_ALIGNMENT_T\tunion { double u; void *s; long l; long double d; }"
    luaconf "${luaconf}")
set(old_luaconf)
if(EXISTS ${lua_dir}/luaconf.h)
    file(READ ${lua_dir}/luaconf.h old_luaconf)
endif()
if(NOT old_luaconf STREQUAL luaconf)
    file(WRITE ${lua_dir}/luaconf.h "${luaconf}")
endif()

# Lua builds as one translation unit, as its own etc/all.c does (without the stand-alone interpreter): its internal
# functions become static, so that the compiler can inline table look-ups and calls into the interpreter's loop.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NUVRA_DEPS_DIR}/lua5.1/etc/all.c)
file(READ ${NUVRA_DEPS_DIR}/lua5.1/etc/all.c lua_all)
string(FIND "${lua_all}" "#include \"lua.c\"" lua_main_at)
if(lua_main_at EQUAL -1)
    message(FATAL_ERROR "Lua's etc/all.c no longer includes lua.c as expected")
endif()
string(REPLACE "#include \"lua.c\"" "" lua_all "${lua_all}")
# A script gives NaN or 1e300 where an integer goes, and a plain cast of those is undefined: here they saturate, and
# NaN becomes 0. The most negative int is left out, which the table code would decrement past. Only the interpreter
# casts with these macros, so they are replaced in its one translation unit.
set(lua_number_casts [=[
#define luaall_c
#define LUA_CORE
#include "luaconf.h"
#include <stdint.h>
static inline int luai_toint(double d)
{
    return d != d ? 0 : d >= 2147483647.0 ? INT_MAX : d <= -2147483647.0 ? -INT_MAX : (int)d;
}
static inline LUA_INTEGER luai_tointeger(double d)
{
    return d != d ? 0 : d >= 9223372036854775807.0 ? PTRDIFF_MAX : d <= -9223372036854775808.0 ? PTRDIFF_MIN : (LUA_INTEGER)d;
}
#undef lua_number2int
#undef lua_number2integer
#define lua_number2int(i, d) ((i) = luai_toint(d))
#define lua_number2integer(i, d) ((i) = luai_tointeger(d))
]=])
# ldebug.h's getline macro would otherwise rename the C library's getline, declared by the first file to want stdio.h.
file(CONFIGURE OUTPUT ${lua_dir}/lua_all.c CONTENT "#include <stdio.h>\n${lua_number_casts}${lua_all}")
set(lua_sources ${lua_dir}/lua_all.c)
file(CONFIGURE OUTPUT ${generated_dir}/lua5.1-deb-multiarch.h
    CONTENT "#define DEB_HOST_MULTIARCH \"${CMAKE_LIBRARY_ARCHITECTURE}\"\n")
find_library(BITOP_LIBRARY liblua5.1-bitop.a REQUIRED)

# Everything that compiles Lua's sources, the library and the profile trainer alike: with profile feedback both must
# build the same code, or the profile does not fit.
function(nuvra_lua_options target)
    target_include_directories(${target} SYSTEM PUBLIC ${lua_dir} ${generated_dir})
    target_compile_definitions(${target} PRIVATE LUA_USE_POSIX LUA_USE_DLOPEN)
    # The interpreter dispatches every instruction through one switch: keeping its cases apart (no common-subexpression
    # hoisting, no merged tails) measured 6-8% faster on paint scripts with GCC. A higher inlining limit lets the calls
    # and table look-ups of each instruction into the loop: with profile feedback, 4% fewer instructions per paint
    # script and about 10% less time per value-change callback.
    target_compile_options(${target} PRIVATE $<$<C_COMPILER_ID:GNU>:-fno-gcse -fno-crossjumping -finline-limit=1000>)
    target_link_libraries(${target} PUBLIC m ${CMAKE_DL_LIBS})
endfunction()

add_library(nuvra_lua STATIC ${lua_sources})
nuvra_lua_options(nuvra_lua)

# The interpreter's branches are mostly the dispatch of the next instruction, which GCC lays out blind. Optimised GCC
# builds first build an instrumented interpreter, run it on a corpus of panel-like scripts (cmake/lua_training) and
# compile Lua with what it recorded. Other builds (clang, sanitizers, debugging) compile it plainly.
option(NUVRA_LUA_PROFILE "Compile Lua with profile feedback in GCC Release builds" ON)
if(NUVRA_LUA_PROFILE AND CMAKE_C_COMPILER_ID STREQUAL GNU AND CMAKE_BUILD_TYPE STREQUAL Release
   AND NUVRA_SANITIZE STREQUAL "" AND NOT CMAKE_CROSSCOMPILING)
    set(lua_profile_dir ${PROJECT_BINARY_DIR}/lua_profile)
    set(lua_profile_stamp ${lua_profile_dir}/trained)
    file(MAKE_DIRECTORY ${lua_profile_dir})
    # Each source's profile gets a fixed name in one folder, the same for the instrumented and the optimised object,
    # wherever CMake puts those objects.
    function(nuvra_lua_profile_names)
        foreach(source IN LISTS lua_sources)
            get_filename_component(name ${source} NAME_WE)
            set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "-dumpdir;${lua_profile_dir}/;-dumpbase;${name}")
        endforeach()
    endfunction()
    add_subdirectory(${PROJECT_SOURCE_DIR}/cmake/lua_training ${PROJECT_BINARY_DIR}/lua_training)

    nuvra_lua_profile_names()
    set_source_files_properties(${lua_sources} PROPERTIES OBJECT_DEPENDS ${lua_profile_stamp})
    # Functions the corpus never ran are optimised as usual, not for size as if they were cold. A profile that is
    # missing or does not fit the source fails the build rather than quietly giving a plain one (Lua's sources give
    # GCC nothing else to warn about).
    target_compile_options(nuvra_lua PRIVATE -fprofile-use -fprofile-partial-training
        -Werror=missing-profile -Werror=coverage-mismatch)
    add_dependencies(nuvra_lua nuvra_lua_profile)
    # No ccache here: it would not see that a new profile changes the object.
else()
    target_compile_options(nuvra_lua PRIVATE -w)
    nuvra_cache_compiler(nuvra_lua)
endif()

file(GLOB luabind_sources ${NUVRA_DEPS_DIR}/luabind/src/*.cpp)
configure_file(${NUVRA_DEPS_DIR}/luabind/build_information.hpp.cmake_in ${generated_dir}/luabind/build_information.hpp)

add_library(nuvra_luabind STATIC ${luabind_sources})
target_include_directories(nuvra_luabind SYSTEM PUBLIC ${NUVRA_DEPS_DIR}/luabind)
target_compile_definitions(nuvra_luabind PUBLIC BOOST_BIND_GLOBAL_PLACEHOLDERS BOOST_ALLOW_DEPRECATED_HEADERS)
target_compile_options(nuvra_luabind PRIVATE -w)
target_link_libraries(nuvra_luabind PUBLIC ${BITOP_LIBRARY} nuvra_lua Boost::headers)
nuvra_cache_compiler(nuvra_luabind)
