# Where the programs, their display library and their desktop files go.
# Each program installs itself with lyricsync_install_program(); everything
# installed ends up in the one Debian package (cmake/Package.cmake).

include(GNUInstallDirs)

# The display library and the player's PulseAudio output belong to the
# programs alone: a folder of their own under the architecture's library
# folder, found through the programs' RUNPATH (the display library) or from
# the programs' folder (the PulseAudio output), relative so any prefix works.
# (Not a folder right under lib/: the package would then run ldconfig for a
# library no one else links.)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(LYRICSYNC_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/lyricsync)
else()
  set(LYRICSYNC_PRIVATE_LIBDIR lib/lyricsync/private)
endif()
set(LYRICSYNC_ICON_SIZES 16 24 32 48 64 128 256)
set(LYRICSYNC_METADATA_DIR ${CMAKE_BINARY_DIR}/metadata)

install(TARGETS vistrel lyricsync-pulse LIBRARY DESTINATION ${LYRICSYNC_PRIVATE_LIBDIR})
# The player finds its PulseAudio output there from the programs' folder.
target_compile_definitions(lyricsync_playback PRIVATE
  LYRICSYNC_MODULE_DIR_FROM_BIN="../${LYRICSYNC_PRIVATE_LIBDIR}")

# Packages a program needs at run time beyond its libraries' own (which the
# package finds by itself): plugins, fonts.
function(lyricsync_package_depends)
  set_property(GLOBAL APPEND PROPERTY LYRICSYNC_RUN_DEPENDS ${ARGN})
endfunction()

# A file compressed for installing as Debian wants it: gzip -9, no name or time.
function(lyricsync_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  get_filename_component(name ${output} NAME)
  add_custom_target(gzip-${name} ALL DEPENDS ${output})
endfunction()

# Installs program `target` with its menu entry, AppStream metadata, manual
# page (section 1) and icons, all named after its reverse-DNS APP_ID:
#   lyricsync_install_program(TARGET APP_ID id DESKTOP_FILE file
#     METAINFO file.in MAN_PAGE name.1.in ICON_DIR dir-with-icon-SIZE.png)
# METAINFO and MAN_PAGE are configured with the project's version and release date.
function(lyricsync_install_program target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "APP_ID;DESKTOP_FILE;METAINFO;MAN_PAGE;ICON_DIR" "")
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../${LYRICSYNC_PRIVATE_LIBDIR}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ARG_DESKTOP_FILE}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${ARG_APP_ID}.desktop)

  set(metainfo ${LYRICSYNC_METADATA_DIR}/${ARG_APP_ID}.metainfo.xml)
  configure_file(${ARG_METAINFO} ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  get_filename_component(page ${ARG_MAN_PAGE} NAME_WLE)
  configure_file(${ARG_MAN_PAGE} ${LYRICSYNC_METADATA_DIR}/${page} @ONLY)
  lyricsync_gzip(${LYRICSYNC_METADATA_DIR}/${page} ${LYRICSYNC_METADATA_DIR}/${page}.gz)
  install(FILES ${LYRICSYNC_METADATA_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  foreach(size ${LYRICSYNC_ICON_SIZES})
    install(FILES ${ARG_ICON_DIR}/icon-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${ARG_APP_ID}.png)
  endforeach()
endfunction()
