# The window, its panels, the menu and start-up, and the tavolin-exporter executable.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets DBus)

add_library(tavolin_exporter_app STATIC
  app/app_delegate.cpp
  app/exporter_window_controller.cpp
  app/main_menu.cpp
  platform/freedesktop_desktop.cpp
  platform/qt_dialogs.cpp
)
set_target_properties(tavolin_exporter_app PROPERTIES AUTOMOC ON)
target_link_libraries(tavolin_exporter_app PUBLIC tavolin_exporter_view Qt6::Widgets Qt6::DBus PRIVATE tavolin_warnings)

add_executable(tavolin-exporter app/main.cpp)
target_compile_definitions(tavolin-exporter PRIVATE TAVOLIN_EXPORTER_VERSION="${PROJECT_VERSION}")
target_link_libraries(tavolin-exporter PRIVATE tavolin_exporter_app tavolin_warnings)

if(APPLE)
  # A sandboxed bundle for macOS 15.4 and later, reading Arc's folder and what the user picks.
  set_target_properties(tavolin-exporter PROPERTIES
    MACOSX_BUNDLE TRUE
    MACOSX_BUNDLE_GUI_IDENTIFIER app.tavolin.Exporter
    MACOSX_BUNDLE_BUNDLE_NAME "Tavolin Exporter"
    XCODE_ATTRIBUTE_MACOSX_DEPLOYMENT_TARGET 15.4
    XCODE_ATTRIBUTE_CODE_SIGN_ENTITLEMENTS ${CMAKE_CURRENT_LIST_DIR}/packaging/macos/TavolinExporter.entitlements)
  set(CMAKE_OSX_DEPLOYMENT_TARGET 15.4)
else()
  include(GNUInstallDirs)
  install(TARGETS tavolin-exporter tavolin_core RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES packaging/linux/app.tavolin.Exporter.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES res/mark.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME app.tavolin.Exporter.svg)
endif()
