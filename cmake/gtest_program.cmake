# A native GoogleTest program registered with CTest as a few shards, each one
# process that runs its share of the cases and writes GoogleTest's XML report
# (every case named, failures with their messages). A process per case cost
# far more than the cases themselves, above all under the sanitizers, whose
# start and leak check at exit take half a second. The shards let CTest keep
# both cores busy; a shard that stops on a finding fails, and its missing
# report is counted as a failure by the test command.
set(TINTFRAME_GTEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)

function(tintframe_add_gtest_program target shards)
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name ${target}.shard${index}of${shards})
    add_test(NAME ${name} COMMAND ${target}
             --gtest_output=xml:${TINTFRAME_GTEST_RESULTS}/${name}.xml)
    set_tests_properties(${name} PROPERTIES
      TIMEOUT 1200
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
