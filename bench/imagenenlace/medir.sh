#!/usr/bin/env bash
# Una corrida de bench_imagen_enlace (requiere el objetivo construido y la orden `convert` de ImageMagick,
# del paquete imagemagick de Debian, que instala scripts/instalar-dependencias) y la razón frente a ella.
# Mide en un momento tranquilo de la máquina.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
salida=${1:-$build/bench/imagenenlace}
export VELMORA_CONVERT=${VELMORA_CONVERT:-/usr/bin/convert}
[ -x "$VELMORA_CONVERT" ] || { echo "falta $VELMORA_CONVERT (paquete imagemagick)" >&2; exit 1; }
mkdir -p "$salida"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_imagen_enlace" \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map({(.name | split("/")[0]): .}) | add) as $b
  | "Cabecera: \($b.ProcesadoCabecera.real_time) ms; convert: \($b.ReferenciaConvert.real_time) ms; razón \($b.ProcesadoCabecera.real_time / $b.ReferenciaConvert.real_time) (meta <= 0.8)"
' "$salida/bench.json"
