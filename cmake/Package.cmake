# `make package` (cpack -G DEB): korvane-edit_<version>_<arch>.deb from what
# `make install` installs with the prefix /usr. The programs are stripped; the
# ones with their symbols stay in the tree's bin/. (CPack 3.25's -dbgsym
# package lists its files in md5sums by their build paths, which dpkg and
# lintian refuse, so none is made.)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane-edit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR KORVANE)
set(CPACK_PACKAGE_CONTACT "KORVANE Edit developers <edit@korvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for KORVANE powered loudspeakers")
set(CPACK_PACKAGE_DESCRIPTION "\
KORVANE Edit connects to one KORVANE powered loudspeaker over USB, mirrors
every setting of its signal processing and changes them live: input and
network channel, delay, limiter, mounting position, voicing, the parametric
equaliser, the crossover and the feedback suppressor. It shows the speaker's
levels and response curves, stores and recalls the speaker's 20 preset slots,
and loads and saves complete presets as files. Without a speaker it works
offline on a chosen model, so that preset files can be prepared.

The package also holds korvane-preset, which reads, checks and prints preset
files and their response curves from the command line, and a udev rule that
gives the user at the seat access to the speaker.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens the X libraries itself when the window opens, out of the linker's
# sight: they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrender1, libxrandr2")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
