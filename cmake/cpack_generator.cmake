# Read by CPack once per generator: the .tar.gz holds every component but the Debian one.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_QUORVEL_BINARY_DIR};quorvel;Unspecified;/")
endif()
