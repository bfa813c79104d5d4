#!/usr/bin/env bash
# Una corrida de bench_grabador (requiere el objetivo construido y la referencia instalada con
# instalar.sh) y el informe: conversión y bloqueo por fotograma, y la razón de la grabación entera
# frente a ffmpeg. Mide en un momento tranquilo de la máquina.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
salida=${1:-$build/bench/grabador}
command -v ffmpeg >/dev/null || [ -n "${VELMORA_FFMPEG:-}" ] || { echo "falta ffmpeg: ejecuta bench/grabador/instalar.sh" >&2; exit 1; }
mkdir -p "$salida"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_grabador" \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map({(.name | split("/")[0]): .}) | add) as $b
  | "RGBA a I420: mediana \($b.RgbaAI420.mediana_ms) ms, p99 \($b.RgbaAI420.p99_ms) ms (meta <= 2)",
    "RGBA a I420 con libswscale por las mismas franjas: mediana \($b.RgbaAI420Libswscale.mediana_ms) ms, p99 \($b.RgbaAI420Libswscale.p99_ms) ms",
    "Interfaz parada por fotograma: mediana \($b.BloqueoInterfazPorFotograma.mediana_ms) ms, p99 \($b.BloqueoInterfazPorFotograma.p99_ms) ms (meta <= 4 en ambas); solo la llamada: mediana \($b.BloqueoInterfazPorFotograma.entrega_mediana_ms) ms, p99 \($b.BloqueoInterfazPorFotograma.entrega_p99_ms) ms",
    "Grabación entera: \($b.GrabacionEntera.real_time) ms; ffmpeg: \($b.ReferenciaFfmpeg.real_time) ms; razón \($b.GrabacionEntera.real_time / $b.ReferenciaFfmpeg.real_time) (meta <= 1.15)"
' "$salida/bench.json"
