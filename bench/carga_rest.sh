#!/usr/bin/env bash
# Small calls through the whole stack, in one run so that the ratios hold on
# any machine: DameToken (no database) against VersionSync and GetAlmacenes
# (three rows) with one session per connection and without sessions, at 64
# keep-alive connections (with sessions, once answered again from the body
# kept while the company file is unchanged, and once reading its rows on every
# call: sessions whose connection ran a caller's own SQL keep no answer);
# then GetAlmacenes at 1,000, all calling at once (beside DameToken at 1,000:
# the p99 the transport alone reaches on this machine, which no database call
# can beat) and 64 calling while the other 936 stay open and idle, as client
# applications mostly hold theirs. Prints requests per second, p99, failed requests
# (socket errors and answers other than 200) and the server's CPU time per
# request (user and system: steadier than the rate on a shared machine), then
# the ratios and the targets they are read against. The runs with all 1,000
# calling are measured by bench_carga_conexiones once every connection has
# made its handshake and answered a call: wrk makes its handshakes inside the
# run it measures, and a thousand of them took a seventh of the server's CPU
# in a 5 s run.
set -euo pipefail
source "$(dirname "$0")/servidor_bench.sh"
DURACION=${DURACION:-10s}
HILOS=2
# The per-address cap on calls at once would queue 1,000 connections from
# this one address behind eight workers; this run lifts it (and says so).
"$BIN" --home "$HOME_BENCH" config set MaxLlamadasPorIP 64
echo "(configuration for this run: MaxLlamadasPorIP 64)"
arranca_servidor
echo "cores $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"

EMPRESA="${TOKEN}2adDemo"
cpu_servidor() { awk '{print $14 + $15}' "/proc/$PID_SERVIDOR/stat"; }
# Each line: requests/s p99-ms failures server-CPU-µs-per-request.
mide() {  # connections url [sessions file]
  local salida antes
  antes=$(cpu_servidor)
  salida=$(SESIONES=${3:-} HILOS_WRK=$HILOS wrk -t$HILOS -c"$1" -d"$DURACION" --timeout 10s --latency \
           -s bench/sesiones.lua "$2")
  sed -nE 's/^resumen: //p' <<<"$salida" |
    awk -v t="$(($(cpu_servidor) - antes))" -v hz="$(getconf CLK_TCK)" -v s="${DURACION%s}" \
        '{ printf "%s %s %s %.0f\n", $1, $2, $3, ($1 > 0 ? t / hz * 1e6 / ($1 * s) : 0) }'
}
# The same line from bench_carga_conexiones: all connections calling at once.
mide_abiertas() {  # connections path [sessions file]
  "$CARGA" "$PUERTO" "$2" "$1" "$HILOS" "${DURACION%s}" "${3:--}" "$PID_SERVIDOR" |
    awk '/^resumen: / { r = $2 " " $3 " " $4 } /^cpu: / { c = $2 } END { print r, c }'
}
sesiones() {  # count file
  seq "$1" | xargs -P 4 -I{} bash -c "$(declare -f nueva_sesion); URL='$URL' TOKEN='$TOKEN' nueva_sesion" >"$2"
}
sesiones 64 "$HOME_BENCH/s64.txt"

printf '== 64 keep-alive connections: requests/s, p99 ms, failures, server CPU us/request\n'
read -r token_rps token_p99 token_f token_cpu < <(mide 64 "$URL/DameToken" "$HOME_BENCH/s64.txt")
read -r ver_rps ver_p99 ver_f ver_cpu < <(mide 64 "$URL/VersionSync/$EMPRESA" "$HOME_BENCH/s64.txt")
read -r alm_rps alm_p99 alm_f alm_cpu < <(mide 64 "$URL/GetAlmacenes/$EMPRESA" "$HOME_BENCH/s64.txt")
# 64 more sessions keep their connection (128 do), each after one query of its own.
sesiones 64 "$HOME_BENCH/leidas.txt"
while read -r s; do
  curl -sk -o /dev/null -H "Pragma: dssession=$s" "$URL/DameConsultaSQL/$EMPRESA/Select%201/x"
done <"$HOME_BENCH/leidas.txt"
read -r lei_rps lei_p99 lei_f lei_cpu < <(mide 64 "$URL/GetAlmacenes/$EMPRESA" "$HOME_BENCH/leidas.txt")
read -r sin_rps sin_p99 sin_f sin_cpu < <(mide 64 "$URL/GetAlmacenes/$EMPRESA")
printf '%-34s %8s %8s %4s %6s\n' "DameToken" "$token_rps" "$token_p99" "$token_f" "$token_cpu" \
  "VersionSync" "$ver_rps" "$ver_p99" "$ver_f" "$ver_cpu" \
  "GetAlmacenes, a session each" "$alm_rps" "$alm_p99" "$alm_f" "$alm_cpu" \
  "GetAlmacenes, rows read each call" "$lei_rps" "$lei_p99" "$lei_f" "$lei_cpu" \
  "GetAlmacenes, no session" "$sin_rps" "$sin_p99" "$sin_f" "$sin_cpu"

sesiones 1000 "$HOME_BENCH/s1000.txt"
# Each session opens its database connection at its first call, as each
# connection makes its TLS handshake: both are done before the measured
# seconds (a run with them had a p99 of 202 ms, its first second opening a
# thousand connections).
RUTA=${URL#https://*/}
printf '== 1000 keep-alive connections, GetAlmacenes, a session each\n'
read -r mil_rps mil_p99 mil_f mil_cpu < <(mide_abiertas 1000 "/$RUTA/GetAlmacenes/$EMPRESA" "$HOME_BENCH/s1000.txt")
read -r mtok_rps mtok_p99 mtok_f mtok_cpu < <(mide_abiertas 1000 "/$RUTA/DameToken" "$HOME_BENCH/s1000.txt")
printf '%-34s %8s %8s %4s %6s\n' "GetAlmacenes" "$mil_rps" "$mil_p99" "$mil_f" "$mil_cpu" \
  "DameToken" "$mtok_rps" "$mtok_p99" "$mtok_f" "$mtok_cpu"
printf '== 1000 keep-alive connections: 936 held idle, 64 calling GetAlmacenes\n'
python3 bench/conexiones.py "$PUERTO" 936 127.0.0.1 "$((${DURACION%s} + 30))" >"$HOME_BENCH/ociosas.txt" &
OCIOSAS=$!
until [ -s "$HOME_BENCH/ociosas.txt" ] || ! kill -0 "$OCIOSAS" 2>/dev/null; do sleep 0.2; done
cat "$HOME_BENCH/ociosas.txt"
# Sessions still alive: the run without sessions opened enough to retire the first 64.
head -64 "$HOME_BENCH/s1000.txt" >"$HOME_BENCH/s64.txt"
read -r mix_rps mix_p99 mix_f mix_cpu < <(mide 64 "$URL/GetAlmacenes/$EMPRESA" "$HOME_BENCH/s64.txt")
kill "$OCIOSAS" && wait "$OCIOSAS" 2>/dev/null || true
printf '%-34s %8s %8s %4s %6s\n' "GetAlmacenes" "$mix_rps" "$mix_p99" "$mix_f" "$mix_cpu"

printf '== ratios\n'
awk -v a="$alm_rps" -v l="$lei_rps" -v t="$token_rps" -v v="$ver_rps" -v ac="$alm_cpu" -v tc="$token_cpu" 'BEGIN {
  printf "VersionSync / DameToken           %.2f\n", v / t
  printf "GetAlmacenes / DameToken          %.2f   (target >= 0.80)\n", a / t
  printf "  rows read each call             %.2f\n", l / t
  printf "server CPU, DameToken / GetAlmacenes  %.2f\n", tc / ac }'
printf 'GetAlmacenes p99, 64 connections  %s ms (target < 10 ms)\n' "$alm_p99"
printf 'GetAlmacenes p99, 1000            %s ms (target < 50 ms), failures %s (target 0)\n' "$mil_p99" "$mil_f"
awk -v c=1000 -v r="$mil_rps" -v tp="$mtok_p99" -v tr="$mtok_rps" 'BEGIN {
  printf "  all 1000 calling: the mean alone is %.0f ms (connections / rate)\n", c / r * 1000
  printf "  DameToken at 1000, the transport alone: p99 %s ms, mean %.0f ms\n", tp, c / tr * 1000 }'
printf '  64 of 1000 calling: p99 %s ms, failures %s\n' "$mix_p99" "$mix_f"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
