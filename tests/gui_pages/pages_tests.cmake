# GUI tests of the pages "Charts" and "Map" (offscreen). Included by the lead's CMake after
# app/pages.cmake, where the GUI is built (CIE_GUI); needs GTest.
find_package(Qt6 REQUIRED COMPONENTS Test)
include(GoogleTest)

add_executable(pages_tests
  ${CMAKE_CURRENT_LIST_DIR}/pages_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/charts_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_page_test.cpp
)
target_link_libraries(pages_tests PRIVATE cie_app_pages Qt6::Test GTest::gtest)
cie_strict(pages_tests)
gtest_discover_tests(pages_tests PROPERTIES LABELS gui DISCOVERY_TIMEOUT 60)
