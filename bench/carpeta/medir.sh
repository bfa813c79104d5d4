#!/usr/bin/env bash
# Tres corridas de bench_descarga_archivo (requiere el objetivo construido y curl) sobre un clúster de
# PostgreSQL propio en el puerto dado (VELMORA_PRUEBAS_PUERTO o 54620), y el informe: la mediana de cada caso,
# la razón frente a curl (meta <= 1,1) y el pico de memoria propia durante la descarga. Mide en un momento
# tranquilo de la máquina.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"
build=${VELMORA_BUILD:-$VELMORA_RAIZ/build}
salida=${1:-$build/bench/carpeta}
puerto=${VELMORA_PRUEBAS_PUERTO:-54620}
command -v curl >/dev/null || { echo "falta curl (apt-get install curl)" >&2; exit 1; }
estado=$(carpeta_estado "bench-carpeta-$puerto")
trap 'pg_parar "$estado"' EXIT
pg_arrancar "$estado" "$puerto"
export VELMORA_PG_HOST=$estado VELMORA_PG_PUERTO=$puerto
mkdir -p "$salida"
"$build/bench/bench_descarga_archivo" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name | sub("/.*"; "")): .}) | add) as $m
  | def r: . * 100 | round / 100;
    "navegador \($m["DescargaYApertura"].real_time | r) ms (pico \($m["DescargaYApertura"].pico_MiB | r) MiB), curl \($m["Curl"].real_time | r) ms, razón \($m["DescargaYApertura"].real_time / $m["Curl"].real_time | r) (meta <= 1,1)"
' "$salida/bench.json"
