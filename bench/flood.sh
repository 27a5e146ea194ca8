#!/usr/bin/env bash
# A hostile client's floods against a demo server on loopback, with the
# server's resident size and open descriptors before, during and after each:
#   1. sessions: DameToken without "Pragma" (one new session per call);
#   2. connections: COUNT TLS connections held open from 127.0.0.2;
#   3. slow queries: SLOW calls of a long DameConsultaSQL from 127.0.0.1,
#      with the latency of DameToken and of another client's VersionSync
#      (from 127.0.0.3) meanwhile.
# All figures must stay flat: bounded during, back down after.
set -euo pipefail
source "$(dirname "$0")/servidor_bench.sh"
DURACION=${DURACION:-15s}
CONEXIONES=${CONEXIONES:-5000}
LENTAS=${LENTAS:-34}
arranca_servidor

estado() {
  local rss fds
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$PID_SERVIDOR/status")
  fds=$(ls "/proc/$PID_SERVIDOR/fd" | wc -l)
  printf '%-28s RSS %7d KB   descriptores %6d\n' "$1" "$rss" "$fds"
}
latencia() {  # url [interface]
  curl -sk ${2:+--interface "$2"} -o /dev/null -w '%{time_total}' "$1"
}
# After a flood the server gives memory back at its next check (every 10 s).
despues() { sleep 12; estado "$1"; }

estado "inicio"

echo "== 1. sesiones: DameToken sin Pragma, $DURACION"
wrk -t2 -c64 -d"$DURACION" "$URL/DameToken" >"$HOME_BENCH/wrk.txt" &
sleep 5
estado "durante sesiones"
wait $!
grep -E "Requests/sec|requests in" "$HOME_BENCH/wrk.txt"
despues "después de sesiones"

echo "== 2. conexiones: $CONEXIONES conexiones TLS desde 127.0.0.2"
python3 bench/conexiones.py "$PUERTO" "$CONEXIONES" 127.0.0.2 8 &
PID_CONEXIONES=$!
for _ in $(seq 60); do
  [ "$(ls "/proc/$PID_SERVIDOR/fd" | wc -l)" -gt 1000 ] && break
  sleep 1
done
sleep 3
estado "durante conexiones"
echo "DameToken de otro cliente durante las conexiones: $(latencia "$URL/DameToken") s"
wait $PID_CONEXIONES
despues "después de conexiones"

echo "== 3. consultas lentas: $LENTAS a la vez desde 127.0.0.1"
LENTA="$URL/DameConsultaSQL/${TOKEN}2adDemo/WITH%20c(x)%20AS%20(SELECT%201%20UNION%20ALL%20SELECT%20x%2B1%20FROM%20c%20LIMIT%202000000)%20SELECT%20count(*)%20FROM%20c/null"
inicio=$(date +%s.%N)
lentas=()
for _ in $(seq "$LENTAS"); do
  curl -sk -o /dev/null "$LENTA" &
  lentas+=($!)
done
sleep 2
estado "durante consultas lentas"
for i in 1 2 3; do
  echo "DameToken durante las consultas lentas: $(latencia "$URL/DameToken") s"
  echo "VersionSync de otro cliente (127.0.0.3): $(latencia "$URL/VersionSync/${TOKEN}2adDemo" 127.0.0.3) s"
  sleep 1
done
wait "${lentas[@]}"
echo "las $LENTAS consultas lentas terminaron en $(echo "$(date +%s.%N) - $inicio" | bc) s"
despues "después de consultas lentas"
