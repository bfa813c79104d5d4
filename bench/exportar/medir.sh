#!/usr/bin/env bash
# Una corrida de bench_exportar (el objetivo construido; para el vídeo, la orden ffmpeg que instala
# bench/grabador/instalar.sh) y el informe: el PNG a escala 1 y 2 frente a QWidget::grab de un visor con
# la misma pantalla y la codificación (la de Qt y la misma en franjas), y el vídeo de 10 s frente a ffmpeg.
# Mide en un momento tranquilo de la máquina.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
salida=${1:-$build/bench/exportar}
mkdir -p "$salida"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_exportar" \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name | sub("/iterations.*"; "")): .}) | add) as $b
  | "PNG 1×: \($b["PngCapturaLienzo/1"].real_time) ms; grab + PNG de Qt \($b["PngGrabVisorQt/1"].real_time) ms (razón \($b["PngCapturaLienzo/1"].real_time / $b["PngGrabVisorQt/1"].real_time), meta <= 0.5); grab + PNG en franjas \($b["PngGrabVisorFranjas/1"].real_time) ms",
    "PNG 2×: \($b["PngCapturaLienzo/2"].real_time) ms; grab + PNG de Qt \($b["PngGrabVisorQt/2"].real_time) ms (razón \($b["PngCapturaLienzo/2"].real_time / $b["PngGrabVisorQt/2"].real_time), meta <= 0.5); grab + PNG en franjas \($b["PngGrabVisorFranjas/2"].real_time) ms",
    "PNG con el visor a 1280 × 720: 1× \($b["PngCapturaLienzoVisorPequeno/1"].real_time) ms, 2× \($b["PngCapturaLienzoVisorPequeno/2"].real_time) ms",
    "Vídeo de 10 s: \($b["VideoDiezSegundos"].real_time) ms (pintar \($b["VideoDiezSegundos"].render_ms) ms, RGBA \($b["VideoDiezSegundos"].rgba_ms) ms, espera \($b["VideoDiezSegundos"].espera_ms) ms, reloj y pantalla \($b["VideoDiezSegundos"].avanzar_ms) ms por fotograma); ffmpeg \($b["ReferenciaFfmpeg"].real_time) ms; razón \($b["VideoDiezSegundos"].real_time / $b["ReferenciaFfmpeg"].real_time) (meta <= 1.2)"
' "$salida/bench.json"
