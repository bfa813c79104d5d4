#!/usr/bin/env bash
# Tres corridas de bench_subcarpetas (requiere el objetivo construido) sobre un clúster de PostgreSQL propio en
# el puerto dado (VELMORA_PRUEBAS_PUERTO o 54623), y el informe: la mediana de cada caso, abrir el árbol frente
# a la CTE recursiva (meta <= 1,2) y la tecla frente a la CTE con ILIKE (meta >= 10).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"
build=${VELMORA_BUILD:-$VELMORA_RAIZ/build}
salida=${1:-$build/bench/subcarpetas}
puerto=${VELMORA_PRUEBAS_PUERTO:-54623}
estado=$(carpeta_estado "bench-subcarpetas-$puerto")
trap 'pg_parar "$estado"' EXIT
pg_arrancar "$estado" "$puerto"
export VELMORA_PG_HOST=$estado VELMORA_PG_PUERTO=$puerto
mkdir -p "$salida"
"$build/bench/bench_subcarpetas" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$salida/subcarpetas.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name | sub("/.*"; "")): .}) | add) as $m
  | def r: . * 100 | round / 100;
    "abrir \($m["AbrirArbolConBusqueda"].real_time | r) ms, CTE \($m["ConsultaCteRecursiva"].real_time | r) ms: \($m["AbrirArbolConBusqueda"].real_time / $m["ConsultaCteRecursiva"].real_time | r) veces la CTE (meta <= 1.2)",
    "tecla \($m["BusquedaPorTecla"].real_time | r) µs, CTE con ILIKE \($m["ConsultaCteIlike"].real_time | r) µs: \($m["ConsultaCteIlike"].real_time / $m["BusquedaPorTecla"].real_time | r) veces más rápida (meta >= 10)"
' "$salida/subcarpetas.json"
