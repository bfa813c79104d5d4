#!/usr/bin/env bash
# Tres corridas de bench_plantillas_controles (requiere el objetivo construido) sobre un clúster de PostgreSQL
# propio en el puerto dado (VELMORA_PRUEBAS_PUERTO o 54600), y el informe: la mediana de cada caso y la razón
# de las peticiones por equipo frente a la función (meta >= 10 en la edición de un parámetro, todo:0). Mide en un momento tranquilo de la máquina.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"
build=${VELMORA_BUILD:-$VELMORA_RAIZ/build}
salida=${1:-$build/bench/plantillas}
puerto=${VELMORA_PRUEBAS_PUERTO:-54600}
estado=$(carpeta_estado "bench-plantillas-$puerto")
trap 'pg_parar "$estado"' EXIT
pg_arrancar "$estado" "$puerto"
export VELMORA_PG_HOST=$estado VELMORA_PG_PUERTO=$puerto
mkdir -p "$salida"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_plantillas_controles" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name): .real_time}) | add) as $m
  | ($m | keys[] | select(startswith("GuardarParametrosConLaFuncion"))) as $f
  | ($f | sub("GuardarParametrosConLaFuncion"; "BorradoYEscrituraPorEquipo")) as $p
  | def r: . * 10 | round / 10;
    "\($f | sub("GuardarParametrosConLaFuncion/"; "") | sub("/real_time"; "")): función \($m[$f] | r) ms, peticiones por equipo \($m[$p] | r) ms, razón \($m[$p] / $m[$f] | r) (meta >= 10 con todo:0)"
' "$salida/bench.json"
