# Seeded stores of a day, a month or a year, for tests and benchmarks (which
# may be built without the tests).
include_guard(GLOBAL)
add_library(zelmor_store_fixture STATIC "${CMAKE_CURRENT_LIST_DIR}/StoreFixture.h"
                                        "${CMAKE_CURRENT_LIST_DIR}/StoreFixture.cpp")
target_include_directories(zelmor_store_fixture PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(zelmor_store_fixture PUBLIC components_database)
zelmor_target_defaults(zelmor_store_fixture)
