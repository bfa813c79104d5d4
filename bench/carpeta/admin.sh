#!/usr/bin/env bash
# Tres corridas de bench_admin_archivos (requiere el objetivo construido) sobre un clúster de PostgreSQL propio
# en el puerto dado (VELMORA_PRUEBAS_PUERTO o 54622), y el informe: la mediana de cada caso y sus razones
# (filtro: veces más rápido que ILIKE, meta >= 20; carga: veces el SELECT, meta <= 1,5; escaneo: veces los
# listados, meta <= 1,1).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"
build=${VELMORA_BUILD:-$VELMORA_RAIZ/build}
salida=${1:-$build/bench/carpeta}
puerto=${VELMORA_PRUEBAS_PUERTO:-54622}
estado=$(carpeta_estado "bench-admin-$puerto")
trap 'pg_parar "$estado"' EXIT
pg_arrancar "$estado" "$puerto"
export VELMORA_PG_HOST=$estado VELMORA_PG_PUERTO=$puerto
mkdir -p "$salida"
"$build/bench/bench_admin_archivos" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$salida/admin.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name | sub("/.*"; "")): .}) | add) as $m
  | def r: . * 100 | round / 100;
    "filtro \($m["FiltroPorTecla"].real_time | r) µs, ILIKE \($m["ConsultaIlike"].real_time | r) µs, \($m["ConsultaIlike"].real_time / $m["FiltroPorTecla"].real_time | r) veces (meta >= 20)",
    "carga \($m["CargaPorElCliente"].real_time | r) ms, SELECT \($m["SelectLibpq"].real_time | r) ms, razón \($m["CargaPorElCliente"].real_time / $m["SelectLibpq"].real_time | r) (meta <= 1,5)",
    "escaneo \($m["Escaneo"].real_time | r) ms, listados \($m["SoloListados"].real_time | r) ms, razón \($m["Escaneo"].real_time / $m["SoloListados"].real_time | r) (meta <= 1,1)"
' "$salida/admin.json"
