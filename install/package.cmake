# The Debian package, farbstapel_<version>_amd64.deb, made by cpack from the
# install rules above with the prefix /usr. dpkg-shlibdeps names the run-time
# libraries; the binary is stripped on the way in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME farbstapel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Farbstapel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-stacking puzzle with a level editor")
set(CPACK_PACKAGE_DESCRIPTION
  "A board holds up to eight columns, each a stack of up to ten slots. Move the\n"
  "top piece of one column onto another until every colour stands where it\n"
  "belongs. Moves and time are counted. Each colour also carries its own mark,\n"
  "so the pieces can be told apart without seeing hue.\n"
  "\n"
  "A built-in level editor makes new levels, and two console commands move\n"
  "levels into and out of the player's level file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${FARBSTAPEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FARBSTAPEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
