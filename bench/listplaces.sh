#!/usr/bin/env bash
# bench_listplaces of one build folder at one size, on SQLite and then on a
# private durable PostgreSQL, the stores kept for the next run and the
# figures kept beside each other's:
#   bench/listplaces.sh BUILD_DIR ROWS [extra arguments of bench_listplaces]
# Builds nothing: the build folder's benchmark runs as it is (an older
# tree's too, built with its own sources). The stores go to
# $LISTPLACES_STORES/ROWS/sqlite and .../ROWS/pg (default
# /tmp/mirl-listplaces/stores), whichever build made them; the figures to
# $LISTPLACES_RESULTS/NAME-ROWS.tsv (default /tmp/mirl-listplaces/results,
# NAME the build folder's, or $LISTPLACES_NAME), both engines' in one file,
# and what was printed beside it (.log). LISTPLACES_BEFORE=FILE hands the
# figures of the build before at the same size (--before);
# LISTPLACES_ENGINES="sqlite" or "postgres" runs one engine.
#   bench/listplaces.sh /work/build-old 100000
#   LISTPLACES_BEFORE=/tmp/mirl-listplaces/results/build-old-100000.tsv bench/listplaces.sh build 100000
#   bench/listplaces-compare.py /tmp/mirl-listplaces/results/{build-old,build}-100000.tsv
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "$1" && pwd) rows=$2
shift 2
bin=$build/bench/listplaces/bench_listplaces
[ -x "$bin" ] || { echo "no bench_listplaces in $build (MIRL_BUILD_DIR=$build MIRL_BUILD_TARGET=bench_listplaces scripts/build.sh)" >&2; exit 1; }
stores=${LISTPLACES_STORES:-/tmp/mirl-listplaces/stores}/$rows
results=${LISTPLACES_RESULTS:-/tmp/mirl-listplaces/results}
name=${LISTPLACES_NAME:-$(basename "$build")}
out=$results/$name-$rows
mkdir -p "$stores/sqlite" "$stores/pg" "$results"
before=()
[ -n "${LISTPLACES_BEFORE:-}" ] && before=(--before "$LISTPLACES_BEFORE")
# A run that only makes the stores keeps no figures.
keep=(--results "$out.tsv")
case " $* " in *" --store-only "*) keep=() ;; esac
[ ${#keep[@]} -eq 0 ] || rm -f "$out.tsv" "$out.log"
engines=${LISTPLACES_ENGINES:-sqlite postgres}
for engine in $engines; do
  started=$(date +%s)
  echo "# $engine, $rows rows, $name, load: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out.log"
  if [ "$engine" = sqlite ]; then
    "$bin" --engine sqlite --folder "$stores/sqlite" --rows "$rows" "${keep[@]}" "${before[@]}" "$@" 2>&1 | tee -a "$out.log"
  else
    pgdir=$stores/pg
    chmod 755 "$pgdir"
    read -r port user < <(MIRL_PG_DURABLE=1 "$root/scripts/pg-test-server.sh" start "$pgdir/c" | tail -n 1)
    trap '"$root/scripts/pg-test-server.sh" stop "$pgdir/c"' EXIT
    MIRL_TEST_PGHOST=127.0.0.1 MIRL_TEST_PGPORT=$port MIRL_TEST_PGUSER=$user \
      "$bin" --engine postgres --rows "$rows" "${keep[@]}" "${before[@]}" "$@" 2>&1 | tee -a "$out.log"
    "$root/scripts/pg-test-server.sh" stop "$pgdir/c"
    trap - EXIT
  fi
  echo "# $engine took $(( $(date +%s) - started )) s, load: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out.log"
done
