# The Debian package: `cpack -G DEB` in a build tree makes herdhop_<version>_<arch>.deb of what `cmake --install`
# lays out under /usr, stripped, with its library dependencies found by dpkg-shlibdeps. Only a shipping build
# (Release, no developer tools, no sanitizers) is packaged: cpack refuses any other tree and says how to make
# one (scripts/package-deb.sh does it all).
set(herd_not_shipping "")
if(HERD_DEVELOPMENT_BUILD)
  list(APPEND herd_not_shipping "it is a development build (HERD_DEVELOPMENT_BUILD=ON)")
endif()
if(HERD_SANITIZE OR HERD_FUZZ)
  list(APPEND herd_not_shipping "it is built with sanitizers")
endif()
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  list(APPEND herd_not_shipping "its build type is ${CMAKE_BUILD_TYPE}, not Release")
endif()
string(REPLACE ";" ", " CPACK_HERD_NOT_SHIPPING "${herd_not_shipping}")
set(CPACK_HERD_FONT_SOURCE "${HERD_FONT_FILE}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME herdhop)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Herd Hop developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "race down the track on running animals")
# CPack writes the summary as the synopsis, then these lines indented, an empty one as Debian's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Herd Hop is a racing game for one player and three computer riders. Every
rider sits on a running animal: drag to steer it, release to leap off along
an arc, and press to land on the free animal under the target marker. A
ridden animal turns wild after a while and must be left behind; touching an
obstacle ends the race. Places earn cups, which climb the player's row up a
local leaderboard.

The game plays with a mouse, touch, the keyboard or a gamepad, and keeps
everything on the computer it runs on.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # herdhop_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HERD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HERD_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font is the system's (a link into fonts-dejavu-core) rather than a second copy.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/PackageStaging.cmake")
include(CPack)
