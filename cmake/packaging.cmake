# Release archives: on Linux a .deb from the dynamic build and a .tar.gz from the static one, a
# .zip for Windows; tools/release.sh gathers them with one SHA256SUMS. The same commit gives the
# same bytes, whatever the build folder and the time of the build.

# Every time stamp in the archives: SOURCE_DATE_EPOCH if set, else the last commit's time, else
# (a tree without git history) the date kept with the version.
set(QUORVEL_SOURCE_DATE "$ENV{SOURCE_DATE_EPOCH}")
if(QUORVEL_SOURCE_DATE STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE QUORVEL_SOURCE_DATE
      RESULT_VARIABLE git_status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_dir
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # A new commit changes the date, so it configures the build anew.
    if(git_status EQUAL 0 AND EXISTS "${git_dir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
    else()
      set(QUORVEL_SOURCE_DATE "")
    endif()
  endif()
endif()
if(NOT QUORVEL_SOURCE_DATE MATCHES "^[0-9]+$")
  set(QUORVEL_SOURCE_DATE ${QUORVEL_VERSION_DATE})
endif()

# Installed files and folders get fixed permissions, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

if(WIN32)
  # Plain text with the line ends that Windows editors expect. The zip's README is a short text
  # for Windows users of its own, not the Markdown README with its Linux steps.
  foreach(text packaging/README-windows.txt:README packaging/copyright:copyright)
    string(REPLACE ":" ";" text "${text}")
    list(GET text 0 source)
    list(GET text 1 name)
    file(READ ${PROJECT_SOURCE_DIR}/${source} content)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${PROJECT_BINARY_DIR}/${name}.txt "${content}")
    install(FILES ${PROJECT_BINARY_DIR}/${name}.txt DESTINATION . PERMISSIONS ${data_permissions})
  endforeach()
  # The example league as Notepad saves it, with CR LF line ends.
  file(GLOB league_files RELATIVE ${PROJECT_SOURCE_DIR}/examples/league
    ${PROJECT_SOURCE_DIR}/examples/league/*)
  foreach(name IN LISTS league_files)
    set(source ${PROJECT_SOURCE_DIR}/examples/league/${name})
    file(READ ${source} content)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${PROJECT_BINARY_DIR}/examples/league/${name} "${content}")
  endforeach()
  install(DIRECTORY ${PROJECT_BINARY_DIR}/examples/league DESTINATION examples
    FILE_PERMISSIONS ${data_permissions})
  # The whole manual as plain text: ASCII, without the overstrikes and escapes of a terminal, with
  # CR LF line ends, and with the register W set, which gives the examples of a Windows console.
  find_program(QUORVEL_GROFF groff NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  add_custom_command(OUTPUT MANUAL.txt
    COMMAND sh -c "\"$1\" -rW1 -man -t -Tascii -P-cbou \"$2\" | sed 's/$/\\r/' >MANUAL.txt"
            sh ${QUORVEL_GROFF} ${PROJECT_SOURCE_DIR}/doc/quorvel.1
    DEPENDS doc/quorvel.1
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    VERBATIM)
  add_custom_target(manual_text ALL DEPENDS MANUAL.txt)
  install(FILES ${PROJECT_BINARY_DIR}/MANUAL.txt DESTINATION . PERMISSIONS ${data_permissions})
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(QUORVEL_MAINTAINER "quorvel developers <quorvel@users.noreply.invalid>"
    CACHE STRING "Maintainer named in the Debian package")
  configure_file(packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
  # gzip -n leaves out the name and time of the file, so the bytes depend on its text alone.
  add_custom_command(OUTPUT quorvel.1.gz changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/quorvel.1 quorvel.1
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/packaging/changelog changelog
    COMMAND gzip -9nf quorvel.1 changelog
    DEPENDS doc/quorvel.1 ${PROJECT_BINARY_DIR}/packaging/changelog
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    VERBATIM)
  add_custom_target(compressed_docs ALL DEPENDS quorvel.1.gz changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/quorvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    PERMISSIONS ${data_permissions})
  install(FILES README.md packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} PERMISSIONS ${data_permissions})
  install(DIRECTORY examples/league DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
    FILE_PERMISSIONS ${data_permissions})
  # Only the Debian package carries what lintian reads: a plain install leaves it out.
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME quorvel PERMISSIONS ${data_permissions} COMPONENT debian EXCLUDE_FROM_ALL)
  # A Debian package is linked against the system's C library, as Debian's own programs are; the
  # static program goes into the archive for every other Linux.
  if(QUORVEL_STATIC)
    set(CPACK_GENERATOR TGZ)
  else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_INSTALL_CMAKE_PROJECTS
      "${PROJECT_BINARY_DIR};quorvel;Unspecified;/;${PROJECT_BINARY_DIR};quorvel;debian;/")
  endif()

  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVEL_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "quorvel reads a league's team list, teams.dir, asks which of 25 statistics
to add up (goals, assists, minutes played, ability points and more), sums it
over the players of every listed roster file, finding each value by its
column's name in the roster's header, and writes one line per team to
quorvel.txt. It is for league administrators who keep one plain-text roster
file per team.")
endif()

if(NOT WIN32)
  set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_PACKAGE_VENDOR "quorvel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "adds up one statistic over every team of a football league")
set(CPACK_PACKAGE_FILE_NAME "quorvel-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
if(NOT CPACK_SYSTEM_NAME)
  set(CPACK_PACKAGE_FILE_NAME "quorvel-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
endif()
# CPack takes times, owners, modes and order from the build machine. The staged files get the
# source date before any archive is written, and each archive is rewritten in a fixed form after.
find_program(QUORVEL_PACKAGING_PYTHON NAMES python3 NO_CMAKE_FIND_ROOT_PATH)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/normalize_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/finish_archives.cmake)
set(CPACK_QUORVEL_SOURCE_DATE ${QUORVEL_SOURCE_DATE})
set(CPACK_QUORVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_QUORVEL_PYTHON ${QUORVEL_PACKAGING_PYTHON})
include(CPack)
