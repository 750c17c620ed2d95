#!/bin/sh
# Stands in for a test binary: a whole run writes results (one test passed, one failed, one
# skipped) and fails; a single test names itself as run alone.
for argument in "$@"; do
  case "$argument" in
    --gtest_output=json:*)
      cat > "${argument#--gtest_output=json:}" <<'JSON'
{"tests": 3, "testsuites": [
  {"name": "Suite", "testsuite": [
    {"name": "Passes", "status": "RUN", "result": "COMPLETED", "time": "0.1s"},
    {"name": "Fails", "status": "RUN", "result": "COMPLETED", "time": "0.2s",
     "failures": [{"failure": "Check.cpp:7\nExpected: 1\n  Actual: 2", "type": ""}]},
    {"name": "Skips", "status": "RUN", "result": "SKIPPED", "time": "0s"},
    {"name": "Disabled", "status": "NOTRUN", "result": "SUPPRESSED", "time": "0s"}]}]}
JSON
      exit 1 ;;
    --gtest_filter=*)
      echo "ran alone: ${argument#--gtest_filter=}"
      exit 0 ;;
  esac
done
exit 2
