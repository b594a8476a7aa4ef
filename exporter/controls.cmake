# The exporter's styled controls (its buttons and links), on the design system. Included once, from wherever the
# exporter's targets are defined.
include_guard(GLOBAL)
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

add_library(tavolin_exporter_controls STATIC ${CMAKE_CURRENT_LIST_DIR}/export/button_styles.cpp)
set_target_properties(tavolin_exporter_controls PROPERTIES AUTOMOC ON)
target_include_directories(tavolin_exporter_controls PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tavolin_exporter_controls PUBLIC tavolin_design_system Qt6::Widgets PRIVATE tavolin_warnings)
