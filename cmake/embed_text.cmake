# Turns a text file into a C array initialiser, byte for byte, with a terminating zero:
#   cmake -DINPUT=in.jsx -DOUTPUT=out.inc -DNAME=S_script -P embed_text.cmake
# An array, not a string literal, so no compiler's limit on literal length applies.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# Sixteen bytes a line keeps the generated file readable in a diff or a debugger.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
math(EXPR length "${hex_length} / 2")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit. ${length} bytes and a terminating zero.\n"
  "const char ${NAME}[] = {\n${bytes}0x00};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
