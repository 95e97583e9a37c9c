# Sanitized builds, each in its own build folder (scripts/sanitize.sh). Everything is instrumented, JUCE and Lua too:
# a report from inside a framework call is only useful with the framework's frames in it.
#   address: AddressSanitizer with leak checks and UndefinedBehaviorSanitizer; with clang also the coverage that
#            libFuzzer needs, so that one build serves the suite and the fuzz targets.
#   thread:  ThreadSanitizer.
set(NUVRA_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, address or thread")
set_property(CACHE NUVRA_SANITIZE PROPERTY STRINGS "" address thread)

set(NUVRA_FUZZ OFF)

# The bundle leaves the runtime to the program that loads it, which has it built in. Its thread-local data must be
# aligned so that the runtime does not misread where it lies (see the source).
function(nuvra_sanitize_bundle target)
    if(NOT NUVRA_SANITIZE STREQUAL "")
        target_link_options(${target} PRIVATE -Wl,-z,undefs)
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/SanitizedBundleTls.cpp)
    endif()
endfunction()

if(NUVRA_SANITIZE STREQUAL "")
    return()
endif()

if(NUVRA_SANITIZE STREQUAL address)
    set(sanitizer_flags -fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
        list(APPEND sanitizer_flags -fsanitize=fuzzer-no-link)
        # The fuzz program has a main of its own, which sets the plug-in up before libFuzzer starts.
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.fuzzer_no_main-x86_64.a
            OUTPUT_VARIABLE NUVRA_FUZZER_LIBRARY OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(EXISTS ${NUVRA_FUZZER_LIBRARY})
            set(NUVRA_FUZZ ON)
        else()
            message(WARNING "No libFuzzer runtime (libclang-rt-14-dev): the fuzz program is not built")
        endif()
    endif()
elseif(NUVRA_SANITIZE STREQUAL thread)
    set(sanitizer_flags -fsanitize=thread)
else()
    message(FATAL_ERROR "NUVRA_SANITIZE must be empty, address or thread, not ${NUVRA_SANITIZE}")
endif()

# Light optimisation keeps the builds quick and the stacks readable; line tables give reports their lines.
if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    set(line_tables -gline-tables-only)
else()
    set(line_tables -g1)
endif()
add_compile_options(${sanitizer_flags} -fno-omit-frame-pointer -O1 ${line_tables})
add_link_options(${sanitizer_flags})
