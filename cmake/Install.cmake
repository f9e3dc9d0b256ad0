# Installation: the program, its data, the desktop entry, the file type, icons and
# AppStream metadata; "scripts/package" turns it into a Debian package.
include(GNUInstallDirs)
set(RF_DESKTOP_SRC ${CMAKE_SOURCE_DIR}/resources/desktop)
set(RF_DESKTOP_OUT ${CMAKE_BINARY_DIR}/generated/desktop)

# The desktop entry's text is the same template the program fills in at run time.
set(EXEC ramiflow)
set(OPEN_TEXT Open)
configure_file(${RF_DESKTOP_SRC}/ramiflow.desktop.in ${RF_DESKTOP_OUT}/ramiflow.desktop @ONLY)
string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${RF_DESKTOP_SRC}/io.github.ramiflow.Ramiflow.metainfo.xml.in
  ${RF_DESKTOP_OUT}/io.github.ramiflow.Ramiflow.metainfo.xml @ONLY)

install(TARGETS ramiflow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The shared-library build puts the program's two libraries in a private folder.
if(RF_SHARED_LIBS)
  install(TARGETS ramiflow_platform ramiflow_core LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/ramiflow)
  set_target_properties(ramiflow PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}/ramiflow")
endif()
# Data the program reads beside itself in the build folder is read from share/ramiflow
# once installed.
install(DIRECTORY ${CMAKE_BINARY_DIR}/background ${CMAKE_BINARY_DIR}/library
  DESTINATION ${CMAKE_INSTALL_DATADIR}/ramiflow)
install(FILES ${RF_DESKTOP_OUT}/ramiflow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RF_DESKTOP_SRC}/ramiflow-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ramiflow.xml)
install(FILES ${RF_DESKTOP_OUT}/io.github.ramiflow.Ramiflow.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/app/ramiflow.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${RF_DESKTOP_SRC}/application-x-ramiflow.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
# Bitmap sizes of both icons, drawn from the SVGs at build time.
add_executable(rf_render_icons ${RF_DESKTOP_SRC}/render_icons.cpp)
target_link_libraries(rf_render_icons PRIVATE Qt5::Gui Qt5::Svg)
set(rf_icon_pngs)
foreach(size IN ITEMS 48 128 256)
  list(APPEND rf_icon_pngs ${CMAKE_BINARY_DIR}/generated/icons/${size}/ramiflow.png
    ${CMAKE_BINARY_DIR}/generated/icons/${size}/application-x-ramiflow.png)
endforeach()
add_custom_command(OUTPUT ${rf_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${RF_SANITIZE_ENV}
          $<TARGET_FILE:rf_render_icons> ${CMAKE_BINARY_DIR}/generated/icons
          ${CMAKE_SOURCE_DIR}/resources/app/ramiflow.svg ${RF_DESKTOP_SRC}/application-x-ramiflow.svg
  DEPENDS rf_render_icons ${CMAKE_SOURCE_DIR}/resources/app/ramiflow.svg ${RF_DESKTOP_SRC}/application-x-ramiflow.svg
  VERBATIM)
add_custom_target(rf_desktop_icons ALL DEPENDS ${rf_icon_pngs})
foreach(size IN ITEMS 48 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/generated/icons/${size}/ramiflow.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  install(FILES ${CMAKE_BINARY_DIR}/generated/icons/${size}/application-x-ramiflow.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ramiflow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ramiflow developers <dev@ramiflow.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mind-mapping editor")
set(CPACK_PACKAGE_DESCRIPTION "Ramiflow builds mind maps: topic trees, relationships, boundaries,\n summaries, notes, pictures and more, shown as maps, outlines, Gantt charts and slides.")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the linked libraries (found by shlibdeps): every file the program and its web
# pages load from the system at run time (the pages' scripts, the spelling dictionaries).
set(RF_RUNTIME_PACKAGES shared-mime-info desktop-file-utils hicolor-icon-theme
  libjs-mathjax libjs-marked node-dompurify
  hunspell-en-us hunspell-en-gb hunspell-fr-classical hunspell-de-de hunspell-es hunspell-it)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${RF_RUNTIME_PACKAGES}")
# The install test checks the list against what the pages load.
file(WRITE ${CMAKE_BINARY_DIR}/generated/package-depends.txt "${CPACK_DEBIAN_PACKAGE_DEPENDS}\n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The mime, desktop and icon caches are refreshed by the triggers of those packages.
include(CPack)
