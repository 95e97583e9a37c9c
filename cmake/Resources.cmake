# nuvra_resources: every file under src/resources, compiled in and named after its file name with
# each "." replaced by "_". See src/plugin/NuvraResources.h.

file(GLOB_RECURSE resourceFiles CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/resources/*")

set(resourceOutput "${PROJECT_BINARY_DIR}/generated/resources")
set(resourceNames "")
set(resourceDeclarations "")

foreach(path IN LISTS resourceFiles)
    get_filename_component(name "${path}" NAME)
    string(MAKE_C_IDENTIFIER "${name}" name)

    if(name IN_LIST resourceNames)
        message(FATAL_ERROR "Two files under src/resources have the resource name ${name}")
    endif()

    list(APPEND resourceNames "${name}")
    string(APPEND resourceDeclarations "extern const Resource ${name};\n")
endforeach()

# Both files are rewritten only when a resource comes or goes, so editing one recompiles the data alone.
file(CONFIGURE OUTPUT "${resourceOutput}/NuvraResourceNames.inc" CONTENT "${resourceDeclarations}")
file(CONFIGURE OUTPUT "${resourceOutput}/ResourceList.cmake"
     CONTENT "set(files [[${resourceFiles}]])\nset(names ${resourceNames})\n" @ONLY)

add_custom_command(
    OUTPUT "${resourceOutput}/NuvraResourceData.cpp"
    COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${resourceOutput}" -P "${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake"
    DEPENDS ${resourceFiles} "${resourceOutput}/ResourceList.cmake" "${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake"
    COMMENT "Embedding resources"
    VERBATIM)

add_library(nuvra_resources STATIC "${resourceOutput}/NuvraResourceData.cpp")
target_include_directories(nuvra_resources PUBLIC "${PROJECT_SOURCE_DIR}/src" "${resourceOutput}")
target_compile_features(nuvra_resources PUBLIC cxx_std_17)
set_target_properties(nuvra_resources PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden)

# The licences of the embedded fonts must travel with them.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/licenses" DESTINATION "${PROJECT_NAME}.vst3/Contents/Resources")
