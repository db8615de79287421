# What `make install` and the package put where: GNU paths under the prefix
# throughout, except the udev rule, which goes where udev reads it.
include(GNUInstallDirs)
include(Release)

set(korvane_programs korvane-edit korvane-preset)
if(KORVANE_INSTALL_SPEAKER_SIM)
  list(APPEND korvane_programs korvane-speaker-sim)
endif()
foreach(program ${korvane_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# udev reads the rules of packages from /usr/lib/udev/rules.d and the local
# administrator's from /etc/udev/rules.d; it never looks under /usr/local.
set(KORVANE_UDEV_RULES_DIR "" CACHE STRING
  "Where the speaker's udev rule goes; empty: lib/udev/rules.d under the prefix /usr, else /etc/udev/rules.d")
set(korvane_udev_dir ${KORVANE_UDEV_RULES_DIR})
if(NOT korvane_udev_dir AND CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(korvane_udev_dir lib/udev/rules.d)
elseif(NOT korvane_udev_dir)
  set(korvane_udev_dir /etc/udev/rules.d)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/70-korvane-speaker.rules DESTINATION ${korvane_udev_dir})

# Desktop integration: the menu entry, the preset file type (so that a file
# manager opens .vpr files in the editor), the icons and the software centre's
# description. A component of their own lets a test install them alone.
configure_file(${CMAKE_SOURCE_DIR}/packaging/com.korvane.edit.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/com.korvane.edit.metainfo.xml @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.korvane.edit.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES ${CMAKE_BINARY_DIR}/packaging/com.korvane.edit.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane-edit-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME korvane-edit.xml COMPONENT desktop)
foreach(size 48 128 256)
  set(icon ${CMAKE_SOURCE_DIR}/resources/app-icon-${size}.png)
  if(size EQUAL 256)
    set(icon ${CMAKE_SOURCE_DIR}/resources/app-icon.png)
  endif()
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME korvane-edit.png COMPONENT desktop)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/app-icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME korvane-edit.svg COMPONENT desktop)

# Manual pages and the changelog are compressed as Debian keeps them, without
# a time stamp, so that two builds give the same bytes.
if(UNIX)
  find_program(KORVANE_GZIP gzip REQUIRED)
  set(korvane_doc_files)
  function(korvane_gzipped source output)
    add_custom_command(OUTPUT ${output}
      COMMAND ${KORVANE_GZIP} -9nc ${source} > ${output}
      DEPENDS ${source}
      VERBATIM)
    set(korvane_doc_files ${korvane_doc_files} ${output} PARENT_SCOPE)
  endfunction()

  # Each installed program comes with its manual page and its completion.
  foreach(program ${korvane_programs})
    set(VERSION ${PROJECT_VERSION})
    configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${program}.1 ${CMAKE_BINARY_DIR}/packaging/man/${program}.1 @ONLY)
    korvane_gzipped(${CMAKE_BINARY_DIR}/packaging/man/${program}.1 ${CMAKE_BINARY_DIR}/packaging/man/${program}.1.gz)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/completion/${program}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  endforeach()

  korvane_gzipped(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_target(korvane_docs ALL DEPENDS ${korvane_doc_files})
  set(korvane_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/korvane-edit)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/copyright
    DESTINATION ${korvane_docdir})
endif()

# The copyright file names the embedded font's licence in full, from the
# text kept beside the font.
file(READ ${CMAKE_SOURCE_DIR}/resources/LiberationSans-LICENSE.txt korvane_ofl)
string(FIND "${korvane_ofl}" "SIL OPEN FONT LICENSE" korvane_ofl_start)
string(SUBSTRING "${korvane_ofl}" ${korvane_ofl_start} -1 korvane_ofl)
string(STRIP "${korvane_ofl}" korvane_ofl)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" korvane_ofl "${korvane_ofl}")
string(REGEX REPLACE "\n" "\n " KORVANE_OFL_TEXT " ${korvane_ofl}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
