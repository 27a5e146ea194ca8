#!/usr/bin/env bash
# The desktop build on a real X server: runs the end-to-end case of the
# desktop tests under xvfb-run, keeping a screenshot of each window in the
# folder given. Skipped (77) only where xvfb-run is missing.
# Then the program itself, on a fresh installation directory: it must come up
# on the X server and stay up until it is ended.
#   prueba_xvfb.sh <quorvex_tests_escritorio> <screenshot folder> <quorvex>
set -euo pipefail
pruebas=$1 capturas=$2 programa=$3
command -v xvfb-run >/dev/null || { echo "xvfb-run no está instalado"; exit 77; }
rm -rf "$capturas"
mkdir -p "$capturas"
QUORVEX_CAPTURAS=$capturas QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$pruebas" --gtest_filter='ExtremoAExtremo.*'

instalacion=$(mktemp -d)
trap 'rm -rf "$instalacion"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" --home "$2" & pid=$!
  sleep 5
  kill -0 "$pid" || { echo "quorvex terminó al arrancar"; exit 1; }
  kill -TERM "$pid"
  estado=0; wait "$pid" || estado=$?
  [ "$estado" -eq 143 ] || { echo "quorvex terminó con $estado"; exit 1; }
  [ -f "$2/configuracion.db" ] || { echo "quorvex no creó su configuración"; exit 1; }' _ "$programa" "$instalacion"
