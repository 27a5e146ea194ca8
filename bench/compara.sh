#!/usr/bin/env bash
# Two builds side by side on a shared machine, whose speed moves by more than
# builds differ from minute to minute: both servers run at once, each on its
# own demo installation, and the load (wrk; at 1,000 connections
# bench_carga_conexiones) alternates between them in short bursts (who
# goes first alternates too), so that a slow minute falls on both. Prints each
# burst, then the median of each measure for A and B and B / A.
#   bench/compara.sh BIN_A BIN_B   (RONDAS bursts of each, default 5, of SEGUNDOS, default 4;
#   SOLO, a regular expression, keeps the measures it matches: SOLO=documentos)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "uso: bench/compara.sh SERVIDOR_A SERVIDOR_B" >&2; exit 2; }
RONDAS=${RONDAS:-5}
SEGUNDOS=${SEGUNDOS:-4}
declare -A BINARIO=([A]=$1 [B]=$2) PID HOGAR PUERTO URL TOKEN
CARGA=build/release/bench_carga_conexiones
if [ ! -x "$CARGA" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target bench_carga_conexiones >/dev/null
fi
RESULTADOS=$(mktemp)
trap 'kill "${PID[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "${HOGAR[@]}" "$RESULTADOS"' EXIT

puerto=18091
for x in A B; do
  HOGAR[$x]=$(mktemp -d ${TMPDIR_BENCH:+-p "$TMPDIR_BENCH"})
  bin=${BINARIO[$x]}
  "$bin" --home "${HOGAR[$x]}" demo >/dev/null
  "$bin" --home "${HOGAR[$x]}" config set Puerto "$puerto"
  # As in bench/carga_rest.sh: 1,000 connections from one address.
  "$bin" --home "${HOGAR[$x]}" config set MaxLlamadasPorIP 64
  "$bin" --home "${HOGAR[$x]}" >/dev/null &
  PID[$x]=$!
  PUERTO[$x]=$puerto
  URL[$x]="https://127.0.0.1:$puerto/datasnap/rest/TServerMethodsSync"
  for _ in $(seq 100); do curl -sk "${URL[$x]}/DameToken" >/dev/null 2>&1 && break; sleep 0.1; done
  kill -0 "${PID[$x]}" 2>/dev/null || { echo "server $x did not start (port $puerto taken?)" >&2; exit 1; }
  TOKEN[$x]=$(curl -sk "${URL[$x]}/DameToken" | sed -E 's/.*"result":\["([0-9]+)"\].*/\1/')
  for _ in $(seq 1000); do
    curl -sk -D - -o /dev/null "${URL[$x]}/VersionSync/${TOKEN[$x]}2adDemo" |
      sed -nE 's/^[Pp]ragma: dssession=([^,]+),.*/\1/p' | tr -d '\r'
  done >"${HOGAR[$x]}/s1000.txt"
  head -64 "${HOGAR[$x]}/s1000.txt" >"${HOGAR[$x]}/s64.txt"
  puerto=$((puerto + 1))
done

cpu() { awk '{print $14 + $15}' "/proc/${PID[$1]}/stat"; }
hz=$(getconf CLK_TCK)
# One burst of small calls: "measure build req/s p99 server-CPU-µs-per-request".
llamadas() {  # build measure connections method sessions
  local antes salida
  antes=$(cpu "$1")
  salida=$(SESIONES=$5 HILOS_WRK=2 wrk -t2 -c"$3" -d"${SEGUNDOS}s" --timeout 10s --latency \
           -s bench/sesiones.lua "${URL[$1]}/$4" | sed -nE 's/^resumen: //p')
  awk -v m="$2" -v x="$1" -v t="$(($(cpu "$1") - antes))" -v hz="$hz" -v s="$SEGUNDOS" \
      '$3 == 0 { printf "%s %s %s %s %.0f\n", m, x, $1, $2, t / hz * 1e6 / ($1 * s) }
       $3 != 0 { printf "%s %s failed %s requests\n", m, x, $3 > "/dev/stderr" }' <<<"$salida"
}
# The same at 1,000 connections, measured once all are open and have answered
# (bench/carga_rest.sh says why).
abiertas() {  # build measure connections method sessions
  "$CARGA" "${PUERTO[$1]}" "/datasnap/rest/TServerMethodsSync/$4" "$3" 2 "$SEGUNDOS" "$5" "${PID[$1]}" |
    awk -v m="$2" -v x="$1" '/^resumen: / { r = $2; p = $3; f = $4 } /^cpu: / { c = $2 }
      END { if (r == "") printf "%s %s: no measure\n", m, x > "/dev/stderr"
            else if (f == 0) print m, x, r, p, c
            else printf "%s %s failed %s requests\n", m, x, f > "/dev/stderr" }'
}
# One burst of documents (a header and ten movements): "measure build documents/s".
# Each burst writes to a series of its own: folios repeat between bursts.
documentos() {  # build measure callers series
  TOKEN_EMPRESA="${TOKEN[$1]}2adDemo" SERIE="$4" wrk -t"$3" -c"$3" -d"${SEGUNDOS}s" \
    -s bench/documentos.lua "${URL[$1]%/datasnap*}/" |
    awk -v m="$2" -v x="$1" '/^documentos completos/ {
      if ($NF == 0) { sub(/.*: /, ""); print m, x, $1 } else print m, x, "failed", $NF, "calls" > "/dev/stderr" }'
}

MEDIDAS=()
for medida in DameToken GetAlmacenes-64 GetAlmacenes-1000 documentos-1 documentos-16; do
  [[ $medida =~ ${SOLO:-.} ]] && MEDIDAS+=("$medida")
done
for r in $(seq "$RONDAS"); do
  # Who goes first alternates too.
  orden="A B"
  [ $((r % 2)) -eq 0 ] && orden="B A"
  for medida in "${MEDIDAS[@]}"; do
    for x in $orden; do
      case $medida in
        DameToken) llamadas $x DameToken 64 DameToken "${HOGAR[$x]}/s64.txt" ;;
        GetAlmacenes-64) llamadas $x "$medida" 64 "GetAlmacenes/${TOKEN[$x]}2adDemo" "${HOGAR[$x]}/s64.txt" ;;
        GetAlmacenes-1000) abiertas $x "$medida" 1000 "GetAlmacenes/${TOKEN[$x]}2adDemo" "${HOGAR[$x]}/s1000.txt" ;;
        documentos-1) documentos $x "$medida" 1 "U$r" ;;
        documentos-16) documentos $x "$medida" 16 "D$r" ;;
      esac
    done
  done
done | tee "$RESULTADOS"

echo "== medians of $RONDAS bursts: A, B, B / A"
mediana() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
for medida in "${MEDIDAS[@]}"; do
  columnas=(3 4 5); nombres=("req/s" "p99 ms" "CPU µs/req")
  [[ $medida == documentos-* ]] && columnas=(3) && nombres=("documents/s")
  for i in "${!columnas[@]}"; do
    a=$(awk -v m="$medida" -v c="${columnas[$i]}" '$1 == m && $2 == "A" { print $c }' "$RESULTADOS" | mediana)
    b=$(awk -v m="$medida" -v c="${columnas[$i]}" '$1 == m && $2 == "B" { print $c }' "$RESULTADOS" | mediana)
    awk -v m="$medida" -v n="${nombres[$i]}" -v a="$a" -v b="$b" \
        'BEGIN { printf "%-18s %-12s %10.1f %10.1f %6.2f\n", m, n, a, b, (a > 0 ? b / a : 0) }'
  done
done
