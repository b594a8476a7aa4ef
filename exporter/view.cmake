# The exporter view: the window's whole content, drawn from the model's state with the design system's controls.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Svg)
include(${CMAKE_CURRENT_LIST_DIR}/controls.cmake)

add_library(tavolin_exporter_view STATIC
  export/exporter_view.cpp
  export/heading_text.h
  export/saved_status.cpp
  export/tavolin_mark.cpp
  export/view_accessibility.cpp
)
set_target_properties(tavolin_exporter_view PROPERTIES AUTOMOC ON)
qt_add_resources(tavolin_exporter_view "exporter_view_resources" PREFIX "/" BASE res FILES res/mark.svg)
target_link_libraries(tavolin_exporter_view PUBLIC tavolin_exporter_logic tavolin_exporter_controls Qt6::Widgets
                                            Qt6::Svg PRIVATE tavolin_warnings)
