#!/usr/bin/env bash
# The document write path under load: documents (a header and ten movements)
# per second into the demo company, for one caller and for sixteen at once,
# against the disk's limit measured in the same run, just before and just
# after the one caller's: synced single-row commits per second on the same
# disk, of which a document takes eleven; and
# the most one caller could reach on this machine if a write call cost nothing
# beyond an HTTPS round trip (DameToken, one connection) and one such commit.
set -euo pipefail
source "$(dirname "$0")/servidor_bench.sh"
COMMITS=${COMMITS:-build/release/bench_commits}
[ -x "$COMMITS" ] || cmake --build build/release --target bench_commits
DURACION=${DURACION:-10s}
arranca_servidor
echo "cores $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
export TOKEN_EMPRESA="${TOKEN}2adDemo"
METODO="https://127.0.0.1:$PUERTO/"

# This disk's rate moves by half within minutes, so it is measured on both
# sides of the one caller's run and the mean is read against it.
disco() {  # sets commits and cpu_commit
  read -r commits cpu_commit < <("$COMMITS" "$HOME_BENCH")
  echo "== the disk: $commits synced commits/s, at most $((commits / 11)) documents/s; $cpu_commit µs of CPU a commit"
}
disco
commits_antes=$commits cpu_commit_antes=$cpu_commit
# The server's user and system time, in clock ticks.
cpu_servidor() { awk '{print $14 + $15}' "/proc/$PID_SERVIDOR/stat"; }
vuelta=$(wrk -t1 -c1 -d3s -H "Pragma: dssession=$(nueva_sesion)" "$URL/DameToken" |
  sed -nE 's/^Requests\/sec:\s+([0-9.]+)/\1/p')
echo "== one caller's HTTPS round trip (DameToken): $vuelta calls/s"
echo "== 1 caller"
cpu_antes=$(cpu_servidor)
uno=$(wrk -t1 -c1 -d"$DURACION" -s bench/documentos.lua "$METODO" | tee /dev/stderr)
cpu_despues=$(cpu_servidor)
disco
commits=$(((commits_antes + commits) / 2))
cpu_commit=$(awk -v a="$cpu_commit_antes" -v b="$cpu_commit" 'BEGIN { print (a + b) / 2 }')
echo "== 16 callers"
dieciseis=$(wrk -t16 -c16 -d"$DURACION" -s bench/documentos.lua "$METODO" | tee /dev/stderr)

por_segundo() { sed -nE 's/.*: ([0-9.]+) documentos\/s.*/\1/p' <<<"$1"; }
llamadas() { sed -nE 's/.*\(([0-9]+) llamadas\/s\).*/\1/p' <<<"$1"; }
awk -v u="$(por_segundo "$uno")" -v d="$(por_segundo "$dieciseis")" -v c="$commits" \
    -v ticks="$((cpu_despues - cpu_antes))" -v hz="$(getconf CLK_TCK)" -v l="$(llamadas "$uno")" \
    -v s="${DURACION%s}" -v cc="$cpu_commit" -v v="$vuelta" 'BEGIN {
  printf "== ratios\n1 caller / disk limit (%.0f documents/s)   %.2f   (target >= 0.50)\n", c / 11, u / (c / 11)
  printf "  the most a round trip and a commit allow %.2f\n", 1 / (c / v + 1)
  printf "16 callers / 1 caller                     %.2f   (target >= 1.00)\n", d / u
  cpu = ticks / hz * 1000 / (l * s)
  printf "server CPU per write call, 1 caller       %.3f ms (%.3f ms with its commit)   (target <= 0.3 ms over the commit)\n",
         cpu - cc / 1000, cpu }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
