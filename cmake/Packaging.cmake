# Installation layout and the Debian package. The program keeps reading and writing Birth.txt in
# its current directory; the desktop entry starts it in the user's home directory.
include(GNUInstallDirs)

install(TARGETS quib RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quib.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The launcher icon at every size desktops ask for, each drawn for its size
# (tools/icons/make-icons.py writes them from the program's own 32 x 32 icon).
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/quib-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quib.png)
endforeach()
# What software centres list.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/io.github.yalt.quib.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The licence, where Debian keeps every package's.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quib)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quib)
set(CPACK_PACKAGE_VENDOR "Yalt")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer of the physical, emotional and intellectual rhythm cycles")
set(CPACK_PACKAGE_CONTACT "Yalt <quib@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 platform plugin and the Japanese fonts the windows ask for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
# The Wayland platform plugin, so that a Wayland session runs the program natively.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
