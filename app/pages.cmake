# The pages "Charts" and "Map": standalone widgets that the main window adds
# to PageControl1. Included from app/CMakeLists.txt; needs cie_engine and
# cie_strict.
find_package(Qt6 REQUIRED COMPONENTS Widgets Charts)

add_library(cie_app_pages STATIC
  ${CMAKE_CURRENT_LIST_DIR}/charts_page.h
  ${CMAKE_CURRENT_LIST_DIR}/charts_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_page.h
  ${CMAKE_CURRENT_LIST_DIR}/map_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/no_year_files_hint.h
  ${CMAKE_CURRENT_LIST_DIR}/no_year_files_hint.cpp
)
set_target_properties(cie_app_pages PROPERTIES AUTOMOC ON)
target_link_libraries(cie_app_pages PUBLIC cie_engine Qt6::Widgets Qt6::Charts)
cie_strict(cie_app_pages)

# How long the map takes to show another day: build/map_bench
if(CIE_BENCH)
  find_package(benchmark REQUIRED)
  add_executable(map_bench ${PROJECT_SOURCE_DIR}/bench/map_bench.cpp)
  target_link_libraries(map_bench PRIVATE cie_app_pages benchmark::benchmark)
  cie_strict(map_bench)
endif()
