#!/usr/bin/env bash
# Tres corridas de bench_publicacion (requiere el objetivo construido) sobre un clúster de PostgreSQL propio
# en el puerto dado (VELMORA_PRUEBAS_PUERTO o 54610), y el informe: la mediana de cada caso y la razón de
# publicar un instalador firmado de 150 MB frente a curl subiéndolo una vez (meta <= 1,1). Mide en un
# momento tranquilo de la máquina.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"
build=${VELMORA_BUILD:-$VELMORA_RAIZ/build}
salida=${1:-$build/bench/publicacion}
puerto=${VELMORA_PRUEBAS_PUERTO:-54610}
estado=$(carpeta_estado "bench-publicacion-$puerto")
trap 'pg_parar "$estado"' EXIT
pg_arrancar "$estado" "$puerto"
export VELMORA_PG_HOST=$estado VELMORA_PG_PUERTO=$puerto
mkdir -p "$salida"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_publicacion" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name): .real_time}) | add) as $m
  | def r: . * 100 | round / 100;
  ($m | to_entries | map(select(.key | startswith("PublicarFirmado"))) | .[0].value) as $p
  | ($m | to_entries | map(select(.key | startswith("CurlUnaSubida"))) | .[0].value) as $c
  | "publicar \($p | r) ms, curl \($c | r) ms, razón \($p / $c | r) (meta <= 1.1)"
' "$salida/bench.json"
