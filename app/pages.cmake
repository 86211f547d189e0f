# The pages "Charts" and "Map": standalone widgets that the main window adds
# to PageControl1. Included from app/CMakeLists.txt; needs cie_engine and
# cie_strict.
find_package(Qt6 REQUIRED COMPONENTS Widgets Charts)

add_library(cie_app_pages STATIC
  ${CMAKE_CURRENT_LIST_DIR}/charts_page.h
  ${CMAKE_CURRENT_LIST_DIR}/charts_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_page.h
  ${CMAKE_CURRENT_LIST_DIR}/map_page.cpp
)
set_target_properties(cie_app_pages PROPERTIES AUTOMOC ON)
target_link_libraries(cie_app_pages PUBLIC cie_engine Qt6::Widgets Qt6::Charts)
cie_strict(cie_app_pages)
