# The Debian package `hueloom`, built by CPack (scripts/package): everything
# the tree installs, under /usr. Its dependencies are the shared libraries
# dpkg-shlibdeps finds in the binaries, plus what the program loads at run
# time without linking it, which scripts/install-deps already lists for the
# development machines: the QML modules, Qt's image-format and platform
# plugins and the fonts. A program added to the package needs only an
# install() rule in its own CMakeLists.txt.

# The run-time packages among scripts/install-deps's `packages=( ... )`.
function(hueloom_runtime_packages out)
  file(READ ${PROJECT_SOURCE_DIR}/scripts/install-deps script)
  # The list runs from "packages=(" to the first line that is only ")".
  string(FIND "${script}" "\npackages=(" begin)
  if(begin EQUAL -1)
    message(FATAL_ERROR "scripts/install-deps has no packages=( ... ) list")
  endif()
  string(SUBSTRING "${script}" ${begin} -1 block)
  string(FIND "${block}" "\n)\n" end)
  string(SUBSTRING "${block}" 0 ${end} block)
  # Semicolons would split CMake's lists; the shell list has none that matter.
  string(REPLACE ";" " " block "${block}")
  set(runtime)
  string(REPLACE "\n" ";" lines "${block}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    separate_arguments(words UNIX_COMMAND "${line}")
    foreach(word IN LISTS words)
      if(word MATCHES "^(qml6-module-.+|fonts-.+|qt6-.+-plugins)$")
        list(APPEND runtime ${word})
      endif()
    endforeach()
  endforeach()
  list(JOIN runtime ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

hueloom_runtime_packages(HUELOOM_RUNTIME_PACKAGES)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hueloom)
set(CPACK_PACKAGE_VENDOR "The Hueloom developers")
set(CPACK_PACKAGE_CONTACT "The Hueloom developers <developers@hueloom.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://hueloom.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint mixing assistant for oil painters")
set(CPACK_PACKAGE_DESCRIPTION
  "Open a reference photo, point at a spot, and get recipes of one to four paints of your own\npalette that mix to that colour, with viewing aids and simplifying filters for the photo.\nIncludes hueloom-cli, the same engine on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${HUELOOM_RUNTIME_PACKAGES}")
# Without a driver Qt Quick cannot draw with OpenGL; desktops have one already.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
