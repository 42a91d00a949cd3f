# Installation layout, which the Debian package (debian/) installs from. The program keeps
# reading and writing Birth.txt in its current directory; the desktop entry starts it in the
# user's home directory.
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
# The manual page.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quib.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
