# SPDX-License-Identifier: MIT
# What an installation puts where, every folder from GNUInstallDirs or the games folder
# (NAKRULEN_INSTALL_GAMESDIR): the game and the replay tool, the game's data, the manual
# pages, and for the desktop the menu entry, the icons and the AppStream metadata, all
# three named by NAKRULEN_APP_ID. Included by CMakeLists.txt.
install(TARGETS nakrulen nakrulen-replay RUNTIME DESTINATION ${NAKRULEN_INSTALL_GAMESDIR})
install(FILES ${NAKRULEN_DATA_FILES} DESTINATION ${NAKRULEN_INSTALL_DATADIR}/res)
foreach(size ${NAKRULEN_ICON_SIZES})
  install(FILES res/icon-${size}.png RENAME ${NAKRULEN_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES dist/nakrulen.6 dist/nakrulen-replay.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/${NAKRULEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(CODE "set(NAKRULEN_DESKTOP_SOURCE \"${CMAKE_SOURCE_DIR}/dist/${NAKRULEN_APP_ID}.desktop\")
              set(NAKRULEN_DESKTOP_STAGING \"${CMAKE_BINARY_DIR}\")
              set(NAKRULEN_DESKTOP_GAMESDIR \"${NAKRULEN_INSTALL_GAMESDIR}\")
              set(NAKRULEN_DESKTOP_DESTINATION \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT dist/desktop-entry.cmake)
