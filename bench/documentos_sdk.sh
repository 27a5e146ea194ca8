#!/usr/bin/env bash
# Invoices (a header and ten movements) per second through the SDK route (the
# server's SDK bridge driving our SDK library, sdk/libreria) against the SQL
# route ("ErrorSDK" = "T"), on one demo installation in one run, for one caller
# and for sixteen at once; prints SDK / SQL for each.
set -euo pipefail
source "$(dirname "$0")/servidor_bench.sh"
DURACION=${DURACION:-10s}
export CONCEPTO=4  # invoices: an SDK document kind

# Documents per second of one route ($1: SDK or SQL) for $2 callers; wrk's
# report goes to stderr. Each run writes its own series, so no folio repeats.
documentos_por_segundo() {
  local error_sdk=F
  [ "$1" = SQL ] && error_sdk=T
  "$BIN" --home "$HOME_BENCH" config set ErrorSDK "$error_sdk"
  arranca_servidor
  echo "== $1, $2 caller(s)" >&2
  local informe
  informe=$(TOKEN_EMPRESA="${TOKEN}2adDemo" SERIE="$1$2" \
    wrk -t"$2" -c"$2" -d"$DURACION" -s bench/documentos.lua "https://127.0.0.1:$PUERTO/")
  echo "$informe" >&2
  sed -nE 's/^documentos completos .*: ([0-9.]+) documentos\/s.*/\1/p' <<<"$informe"
  detiene_servidor
}

for llamadores in 1 16; do
  sdk=$(documentos_por_segundo SDK "$llamadores")
  sql=$(documentos_por_segundo SQL "$llamadores")
  awk -v n="$llamadores" -v a="$sdk" -v b="$sql" \
    'BEGIN { printf "%d caller(s): SDK %.1f documents/s, SQL %.1f documents/s, SDK/SQL %.2f\n", n, a, b, a / b }'
done
