#!/usr/bin/env bash
# GetProductos over 10,000 and 100,000 products (five times) through HTTPS:
# wall time, bytes sent and the server's peak memory; then the serialisation cost
# against reading the rows; then one product's stock in a company of 1,000
# documents against one of 100,000 (with as many movements of each product):
# the query lists the cancelled documents (2 % of them) but should read no
# other document.
# (GetAlmacenes under load: bench/carga_rest.sh.)
set -euo pipefail
source "$(dirname "$0")/servidor_bench.sh"
GENERA=${GENERA:-build/release/genera_datos}
SERIALIZA=${SERIALIZA:-build/release/bench_serializacion}
[ -x "$GENERA" ] && [ -x "$SERIALIZA" ] || cmake --build build/release --target genera_datos bench_serializacion

"$GENERA" "$HOME_BENCH/datos/bench10k.db" 10000 100 10 >/dev/null
"$GENERA" "$HOME_BENCH/datos/bench100k.db" 100000 100 10 >/dev/null
"$GENERA" "$HOME_BENCH/datos/docs1k.db" 1000 100 1000 5 >/dev/null
"$GENERA" "$HOME_BENCH/datos/docs100k.db" 100000 100 100000 5 >/dev/null
# The generated files are written back to the disk before the clock runs, so
# that their write-back does not share the disk with the timed calls.
sync
arranca_servidor

pico() { sed -nE 's/^VmHWM:\s+([0-9]+) kB/\1/p' "/proc/$PID_SERVIDOR/status"; }
echo "== GetProductos (peak memory of the server before: $(pico) kB)"
# 100,000 five times: on a shared machine one call can take half as long
# again as the next, so the median is read against the target.
tiempos=()
for base in bench10k bench100k bench100k bench100k bench100k bench100k; do
  t=$(curl -sk -o /dev/null -w "%{time_total} %{size_download}" "$URL/GetProductos/${TOKEN}2$base")
  echo "$base: ${t% *} s, ${t#* } bytes, peak memory after: $(pico) kB"
  [ "$base" = bench100k ] && tiempos+=("${t% *}")
done
printf '%s\n' "${tiempos[@]}" | sort -n |
  awk '{ t[NR] = $1 } END { printf "100,000 products, median of %d: %.3f s (target < 0.45 s)\n", NR, t[(NR + 1) / 2] }'
echo "peak memory of the server: $(pico) kB (target < 80 MB)"

echo "== One product's stock (GetExitenciaProducto), one caller: requests/s"
existencia() {  # company
  wrk -t1 -c1 -d3s "$URL/GetExitenciaProducto/${TOKEN}2$1/1/null/null/null" | sed -nE 's/^Requests\/sec:\s+([0-9.]+)/\1/p'
}
mil=$(existencia docs1k)
cien_mil=$(existencia docs100k)
awk -v a="$mil" -v b="$cien_mil" 'BEGIN {
  printf "1,000 documents %.0f, 100,000 documents %.0f: ratio %.2f (1 if no document were read; the cancelled ones, 2 %% of them, still are)\n", a, b, b / a }'

detiene_servidor

echo "== Serialisation against reading the rows (100,000 products)"
"$SERIALIZA" "$HOME_BENCH/datos" bench100k
