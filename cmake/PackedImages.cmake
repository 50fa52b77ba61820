# lyricsync_add_packed_images(TARGET NAME PREFIX [UNCOMPRESSED] IMAGES alias file.png ...):
# packs each PNG into raw pixels (pack-pixels, platform/PackedImage.h) and adds
# them to TARGET's resources as PREFIX/alias, read by LoadPackedImage(). The
# resources compress them, unless UNCOMPRESSED: a large drawing shown at start
# is then read straight from the program (the skin's 1.8 MB took 2 ms to
# decompress).
function(lyricsync_add_packed_images target name prefix)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "UNCOMPRESSED" "" "IMAGES")
  set(packed)
  while(ARG_IMAGES)
    list(POP_FRONT ARG_IMAGES alias source)
    get_filename_component(source "${source}" ABSOLUTE)
    string(MAKE_C_IDENTIFIER "${name}_${alias}" stem)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/packed/${stem}.pixels")
    add_custom_command(OUTPUT "${out}"
      COMMAND pack-pixels "${source}" "${out}"
      DEPENDS pack-pixels "${source}"
      COMMENT "Packing ${alias}" VERBATIM)
    set_source_files_properties("${out}" PROPERTIES QT_RESOURCE_ALIAS "${alias}" GENERATED TRUE)
    list(APPEND packed "${out}")
  endwhile()
  set(options)
  if(ARG_UNCOMPRESSED)
    set(options OPTIONS --no-compress)
  endif()
  qt_add_resources(${target} ${name} PREFIX "${prefix}" FILES ${packed} ${options})
endfunction()
