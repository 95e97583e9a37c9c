# Build-time script of Resources.cmake: writes FOLDER/NuvraResourceData.cpp.
# The bytes go into string literals, which compile far faster than arrays of numbers and end in a zero byte.

include("${FOLDER}/ResourceList.cmake")

set(source "#include \"plugin/NuvraResources.h\"\n\nnamespace NuvraResources\n{\n")
set(entries "")

foreach(path name IN ZIP_LISTS files names)
    file(SIZE "${path}" size)
    file(READ "${path}" bytes HEX)
    string(REGEX REPLACE ".." "\\\\x\\0" bytes "${bytes}")
    string(APPEND source "const Resource ${name} { \"${bytes}\", ${size} };\n")
    string(APPEND entries "    { hashResourceName (\"${name}\"), \"${name}\", &${name} },\n")
endforeach()

string(APPEND source "\nconst std::initializer_list<TableEntry> table {\n${entries}};\n}\n")
file(WRITE "${FOLDER}/NuvraResourceData.cpp" "${source}")
