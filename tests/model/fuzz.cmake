# libFuzzer target for the plan reader; only in clang builds configured with -DORVANE_FUZZ=ON.
if(ORVANE_FUZZ)
  add_executable(orvane_fuzz_plan_reader ${CMAKE_CURRENT_LIST_DIR}/fuzz/PlanReaderFuzzer.cpp)
  target_link_libraries(orvane_fuzz_plan_reader PRIVATE orvane_model)
  target_compile_options(orvane_fuzz_plan_reader PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(orvane_fuzz_plan_reader PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(orvane_fuzz_plan_reader PROPERTIES AUTOMOC OFF)
  orvane_warnings(orvane_fuzz_plan_reader)
endif()
