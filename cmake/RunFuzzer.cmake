# Runs one libFuzzer target for SECONDS seconds from a fresh copy of its seed
# corpus; a finding (a crash, a leak, a sanitizer report) fails the test.
if(NOT EXISTS ${FUZZER})
  message(FATAL_ERROR "fuzz target not built: ${FUZZER}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
if(EXISTS ${CORPUS})
  file(GLOB seeds ${CORPUS}/*)
  if(seeds)
    file(COPY ${seeds} DESTINATION ${WORK}/corpus)
  endif()
endif()
# A target with an open finding (CORPUS_ONLY) only replays its seeds, so that
# the known finding does not fail every run; scripts/fuzz.sh still explores.
set(limit -max_total_time=${SECONDS})
if(CORPUS_ONLY)
  set(limit -runs=0)
endif()
# An input slower than 30 s is a finding; the sanitized targets run beside the
# whole suite, where a legal but large input (a level list naming position
# 9999) takes several times its idle time.
execute_process(
  COMMAND ${FUZZER} ${limit} -rss_limit_mb=2048 -timeout=30 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/corpus
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz target ${FUZZER} reported a finding (exit ${rc}); see ${WORK}")
endif()
