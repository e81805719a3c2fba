# The Debian package (scripts/package.sh): CPack's DEB generator over
# install rules of its own, in the component "package".
#
# Every build makes the package's metadata files in <build>/packaging/ (the
# tests validate them there); only a build with -DPINVELO_PACKAGE=ON adds the
# package's install rules and its packaging, so that the normal build and
# scripts/install.sh install exactly what they did before.
#
# The package's layout:
#   /usr/lib/pinvelo/pinvelo, pinvelo.HLP    the program and its help file
#   /usr/bin/pinvelo                          the launcher: lays out
#                                             ~/.local/share/pinvelo/ and runs the program
#   /usr/share/applications/<id>.desktop, /usr/share/icons/hicolor/...,
#   /usr/share/metainfo/<id>.metainfo.xml, /usr/share/man/man1/pinvelo.1.gz,
#   /usr/share/doc/pinvelo/copyright, changelog.Debian.gz
option(PINVELO_PACKAGE "Build the Debian package's program and packaging (scripts/package.sh)" OFF)

# The project's address: a placeholder under the domain kept for examples,
# which names nobody, until the project has an address of its own. The
# package's Homepage, the metainfo's homepage and its screenshot's address
# come from here, and so does the component id (its domain reversed).
set(PINVELO_HOMEPAGE "https://pinvelo.example.org")
set(PINVELO_APP_ID "org.example.pinvelo")
# The release the package carries, for the metainfo and the Debian changelog.
set(PINVELO_RELEASE_DATE "2026-12-14")
set(PINVELO_RELEASE_DATE_RFC2822 "Mon, 14 Dec 2026 12:00:00 +0000")
set(PINVELO_MAINTAINER "Pinvelo developers <pinvelo@example.org>")
set(PINVELO_DEB_REVISION 1)
# Where the package puts the program; the program built for the package knows
# it, so that it keeps each user's notes in the user's own folder.
set(PINVELO_PACKAGE_PREFIX "/usr")
set(PINVELO_SYSTEM_DIR "${PINVELO_PACKAGE_PREFIX}/lib/pinvelo")

set(PINVELO_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/pinvelo.metainfo.xml.in
               ${PINVELO_PACKAGING_DIR}/${PINVELO_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/pinvelo.desktop
               ${PINVELO_PACKAGING_DIR}/${PINVELO_APP_ID}.desktop COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/pinvelo.1.in ${PINVELO_PACKAGING_DIR}/pinvelo.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/pinvelo-launcher.sh.in ${PINVELO_PACKAGING_DIR}/pinvelo @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${PINVELO_PACKAGING_DIR}/changelog.Debian @ONLY)

if(NOT PINVELO_PACKAGE)
  return()
endif()

target_compile_definitions(pinvelo_platform PRIVATE PINVELO_SYSTEM_DIR="${PINVELO_SYSTEM_DIR}")

# Debian wants these compressed at the highest level and without the time
# and name gzip would otherwise record, so that a rebuild gives the same bytes.
foreach(doc pinvelo.1 changelog.Debian)
  add_custom_command(OUTPUT ${PINVELO_PACKAGING_DIR}/${doc}.gz
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${PINVELO_PACKAGING_DIR}/${doc} ${PINVELO_PACKAGING_DIR}/${doc}.gz
    DEPENDS ${PINVELO_PACKAGING_DIR}/${doc} VERBATIM)
  list(APPEND PINVELO_PACKAGE_DOCS ${PINVELO_PACKAGING_DIR}/${doc}.gz)
endforeach()
add_custom_target(pinvelo_package_docs ALL DEPENDS ${PINVELO_PACKAGE_DOCS})

install(TARGETS pinvelo RUNTIME DESTINATION lib/pinvelo COMPONENT package)
# A plain strip keeps the compiler's notes (.comment, .note), which Debian's
# own packaging tools remove as well.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/pinvelo/pinvelo\" COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT package)
install(FILES ${CMAKE_SOURCE_DIR}/resources/pinvelo.HLP DESTINATION lib/pinvelo COMPONENT package)
install(PROGRAMS ${PINVELO_PACKAGING_DIR}/pinvelo DESTINATION bin COMPONENT package)
install(FILES ${PINVELO_PACKAGING_DIR}/${PINVELO_APP_ID}.desktop DESTINATION share/applications COMPONENT package)
install(FILES ${PINVELO_PACKAGING_DIR}/${PINVELO_APP_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT package)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/icons/hicolor/ DESTINATION share/icons/hicolor COMPONENT package
        FILES_MATCHING PATTERN "pinvelo.png" PATTERN "pinvelo.svg")
install(FILES ${PINVELO_PACKAGING_DIR}/pinvelo.1.gz DESTINATION share/man/man1 COMPONENT package)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${PINVELO_PACKAGING_DIR}/changelog.Debian.gz
        DESTINATION share/doc/pinvelo COMPONENT package)

# Only the package's component: the rules of CMakeLists.txt, which lay the
# program out for scripts/install.sh, stay out of the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};package;/")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinvelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PINVELO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${PINVELO_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/deb)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PINVELO_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PINVELO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PINVELO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The standard dialogs (buttons, pickers) speak French through Qt's own
# translations; without them they fall back to English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sticky notes for the desktop, kept without saving")
set(CPACK_PACKAGE_DESCRIPTION [=[Pinvelo puts notes on the desktop: each note is a small window of its
own, with a text area, a toolbar, a status line and menus in French.
Notes keep themselves: closing a note stores it, and a note emptied and
closed is gone. They can be printed, kept above other windows and driven
entirely from the keyboard.

Each user's notes are plain text files in ~/.local/share/pinvelo/;
removing the package leaves them there.]=])
include(CPack)
