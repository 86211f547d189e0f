# SPDX-License-Identifier: GPL-3.0-or-later
# The pages "Charts" and "Map": standalone widgets that the main window adds
# to PageControl1, with the charts and the map's scale and geometry they
# draw with. Included from app/CMakeLists.txt; needs cie_engine and
# cie_strict.
find_package(Qt6 REQUIRED COMPONENTS Widgets Charts Svg)

# The map's colour scales, cell classes and zoomed views: plain C++ without Qt, tested by
# a core test program that links this library alone.
add_library(cie_map_scale STATIC
  ${CMAKE_CURRENT_LIST_DIR}/map_scale.h
  ${CMAKE_CURRENT_LIST_DIR}/map_scale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_view.h
  ${CMAKE_CURRENT_LIST_DIR}/map_view.cpp
)
target_include_directories(cie_map_scale PUBLIC ${PROJECT_SOURCE_DIR})
cie_strict(cie_map_scale)

add_library(cie_app_pages STATIC
  ${CMAKE_CURRENT_LIST_DIR}/chart_parts.h
  ${CMAKE_CURRENT_LIST_DIR}/chart_parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/month_charts.h
  ${CMAKE_CURRENT_LIST_DIR}/month_charts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/daily_chart.h
  ${CMAKE_CURRENT_LIST_DIR}/daily_chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trend_text.h
  ${CMAKE_CURRENT_LIST_DIR}/data_source.h
  ${CMAKE_CURRENT_LIST_DIR}/dose_unit.h
  ${CMAKE_CURRENT_LIST_DIR}/dose_unit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trend_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/annual_chart.h
  ${CMAKE_CURRENT_LIST_DIR}/annual_chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/charts_page.h
  ${CMAKE_CURRENT_LIST_DIR}/charts_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_geometry.h
  ${CMAKE_CURRENT_LIST_DIR}/map_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_page.h
  ${CMAKE_CURRENT_LIST_DIR}/map_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_page_parts.h
  ${CMAKE_CURRENT_LIST_DIR}/map_page_zoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_window.h
  ${CMAKE_CURRENT_LIST_DIR}/grid_map_page.h
  ${CMAKE_CURRENT_LIST_DIR}/grid_map_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/month_names.h
  ${CMAKE_CURRENT_LIST_DIR}/picture_export.h
  ${CMAKE_CURRENT_LIST_DIR}/picture_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region_page.h
  ${CMAKE_CURRENT_LIST_DIR}/region_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/no_year_files_hint.h
  ${CMAKE_CURRENT_LIST_DIR}/no_year_files_hint.cpp
)
set_target_properties(cie_app_pages PROPERTIES AUTOMOC ON)
target_link_libraries(cie_app_pages PUBLIC cie_map_scale cie_coast cie_engine cie_io Qt6::Widgets Qt6::Charts Qt6::Svg)
cie_strict(cie_app_pages)
