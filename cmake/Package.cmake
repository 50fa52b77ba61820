# The Debian package (make deb): every installed program, the display
# library, their desktop files, icons, metadata and manual pages, with a
# machine-readable copyright file and a changelog. Its Depends come from the
# binaries' shared libraries (dpkg-shlibdeps) and from lyricsync_package_depends();
# it recommends what the programs use when it is there.

set(LYRICSYNC_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
install(FILES ${CMAKE_SOURCE_DIR}/res/package/copyright DESTINATION ${LYRICSYNC_DOC_DIR})
configure_file(${CMAKE_SOURCE_DIR}/res/package/changelog.in ${LYRICSYNC_METADATA_DIR}/changelog @ONLY)
lyricsync_gzip(${LYRICSYNC_METADATA_DIR}/changelog ${LYRICSYNC_METADATA_DIR}/changelog.gz)
install(FILES ${LYRICSYNC_METADATA_DIR}/changelog.gz DESTINATION ${LYRICSYNC_DOC_DIR})

get_property(run_depends GLOBAL PROPERTY LYRICSYNC_RUN_DEPENDS)
list(REMOVE_DUPLICATES run_depends)
list(JOIN run_depends ", " run_depends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sonvale")
set(CPACK_PACKAGE_CONTACT "Sonvale <lyricsync@sonvale.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "time song lyrics, then play and fix the LRC files")
set(CPACK_PACKAGE_DESCRIPTION "SonvaleLRC (lyricsync) opens a song (MP3 or WMA) and a plain text with one
lyric line per line. While the song plays, a press of a button marks where
each next line begins; the program writes an LRC file beside the song: a
working copy after every mark and the final file on request.

Its sister program lrcplayer plays a song with its LRC in sync, highlights
the line being heard over a waveform of the song, and fixes the times a
tapping pass left: nudges, shifting a line and all later ones, slow
playback, replay, and snapping lines to where their sung phrases begin.

Their interface is in Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://sonvale.net/lyricsync/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${run_depends}")
# Qt's own dialogs in Chinese, and a window on a Wayland desktop without X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
include(CPack)
