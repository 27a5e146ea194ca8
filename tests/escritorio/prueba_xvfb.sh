#!/usr/bin/env bash
# The desktop build on a real X server: runs the end-to-end case of the
# desktop tests under xvfb-run, keeping a screenshot of each window in the
# folder given. Skipped (77) only where xvfb-run is missing.
#   prueba_xvfb.sh <quorvex_tests_escritorio> <screenshot folder>
set -euo pipefail
pruebas=$1 capturas=$2
command -v xvfb-run >/dev/null || { echo "xvfb-run no está instalado"; exit 77; }
rm -rf "$capturas"
mkdir -p "$capturas"
QUORVEX_CAPTURAS=$capturas QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$pruebas" --gtest_filter='ExtremoAExtremo.*'
