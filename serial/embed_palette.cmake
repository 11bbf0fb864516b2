# Writes the palette bitmaps into a C++ source as byte arrays.
# Run as: cmake -DPALETTE_DIR=<dir> -DNUMBERS=<n,n,...> -DOUTPUT=<file.cpp> -P embed_palette.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/FileBytes.cmake)
string(REPLACE "," ";" NUMBERS "${NUMBERS}")
set(arrays "")
set(cases "")
foreach(number IN LISTS NUMBERS)
  rovantis_file_bytes("${PALETTE_DIR}/palette_${number}.bmp" bytes)
  string(APPEND arrays "const std::uint8_t kBitmap${number}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND cases "    case ${number}:\n      return kBitmap${number};\n")
endforeach()
file(WRITE "${OUTPUT}" "// Generated from the palette bitmaps by embed_palette.cmake.\n\n"
  "#include \"serial/palette_bitmaps.h\"\n\nnamespace rs232c {\nnamespace {\n\n${arrays}}  // namespace\n\n"
  "std::span<const std::uint8_t> PaletteBitmap(control_abi::UInt16 number) {\n  switch (number) {\n${cases}"
  "    default:\n      return {};\n  }\n}\n\n}  // namespace rs232c\n")
