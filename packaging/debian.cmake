# The Debian package (./package.sh): where Debian's policy for games puts each file, and CPack's DEB generator.
#
# Included when TARNOVELLE_DEBIAN_PACKAGE is on, before the install rules, so that the
# program lands in /usr/games and the documents in /usr/share/doc/tarnovelle.

set(TARNOVELLE_MAINTAINER "Tarnovelle maintainers <maintainers@tarnovelle.example>" CACHE STRING
    "Who answers for the package (name and address)")

set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "" FORCE)
set(CMAKE_INSTALL_BINDIR games CACHE PATH "Debian's place for a game's program" FORCE)

# Debian's own compiler and linker flags (hardening, reproducible paths), as a package
# built by debhelper would get them, with every hardening option (binding at start too,
# which lintian asks for).
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind} OUTPUT_VARIABLE debian_${kind}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_C_FLAGS " ${debian_CPPFLAGS} ${debian_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")

# Documents every Debian package carries, compressed as the policy asks (gzip -9n: no
# name or time inside, so the same sources give the same package).
set(doc_dir ${CMAKE_BINARY_DIR}/package-docs)
file(MAKE_DIRECTORY ${doc_dir})
add_custom_command(
  OUTPUT ${doc_dir}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${doc_dir}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(package_docs ALL DEPENDS ${doc_dir}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${doc_dir}/changelog.gz
        DESTINATION share/doc/tarnovelle)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnovelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TARNOVELLE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARNOVELLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The first line is the short description, the rest the long one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "marble-jumping puzzle (peg solitaire on a 10 x 10 board)
Tarnovelle is peg solitaire for one player. Pick a marble, jump it over a
neighbouring marble into the empty hole right behind it, across, up and down
or diagonally, and the jumped marble leaves the board. You win when a single
marble remains.
.
There are fifteen starting patterns, five marble colours, sounds, a game clock
and a picture for every win and every loss. The game shows a handheld's
240 x 320 screen, scaled sharp to the window; a click is a tap, and every tap
has its key.")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Directories made by the package are 0755 whatever the umask of the machine building it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
