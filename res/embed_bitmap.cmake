# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DID=<number> [-DNAME=<function>] -P embed_bitmap.cmake
# Writes a C++ source whose function Bitmap<ID>() (or NAME()) hands out the file's bytes.
if(NOT DEFINED NAME)
    set(NAME Bitmap${ID})
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# 24 bytes per line keeps the generated file readable and the regex inputs small.
string(REPEAT "[0-9a-f]" 48 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
if(size EQUAL 0)
    set(bytes "0")
endif()
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.\n"
"#include \"bitmap_index.h\"\n\n"
"namespace zibbo::res_data {\n"
"namespace {\n"
"const unsigned char kBytes[] = {\n${bytes}\n};\n"
"}  // namespace\n\n"
"std::span<const unsigned char> ${NAME}() {\n"
"    return {kBytes, ${size}};\n"
"}\n"
"}  // namespace zibbo::res_data\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
