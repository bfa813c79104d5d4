#!/usr/bin/env bash
# La lectura de una librería de 60.000 filas: bench_libreria_modbus (el lector propio y la importación) y
# openpyxl en modo de solo lectura sobre el mismo libro, en los mismos dos núcleos; tres rondas alternas y sus
# medianas, y la razón. La referencia corre con el Python de Debian (/usr/bin/python3), el de python3-openpyxl.
# Requiere bench_libreria_modbus construido y la referencia (instalar.sh).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
salida=${1:-$build/bench/librerias}
rondas=${VELMORA_BENCH_RONDAS:-3}
/usr/bin/python3 -c 'import openpyxl' 2>/dev/null || { echo "falta openpyxl: ejecuta bench/librerias/instalar.sh" >&2; exit 1; }
mkdir -p "$salida"
export VELMORA_BENCH_LIBRERIA=$salida
nucleos=$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:2])))')
propio=() importar=() referencia=()
for ((i = 1; i <= rondas; i++)); do
  taskset -c "$nucleos" "$build/bench/bench_libreria_modbus" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$salida/bench-$i.json"
  propio+=("$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print([b["real_time"] for b in d["benchmarks"] if b["name"]=="LeerLibro60000/real_time_median"][0])' "$salida/bench-$i.json")")
  importar+=("$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print([b["real_time"] for b in d["benchmarks"] if b["name"]=="ImportarLibreria60000/real_time_median"][0])' "$salida/bench-$i.json")")
  referencia+=("$(taskset -c "$nucleos" /usr/bin/python3 "$raiz/bench/librerias/openpyxl_leer.py" "$salida/libreria-60000.xlsx")")
done
python3 - "${propio[*]}" "${importar[*]}" "${referencia[*]}" <<'PY'
import statistics, sys
p, i, r = (statistics.median(map(float, a.split())) for a in sys.argv[1:4])
print(f"lector propio (todas las celdas): {p:.1f} ms; importación completa: {i:.1f} ms")
print(f"openpyxl, solo lectura (todas las celdas): {r:.1f} ms")
print(f"razón lectura: {r / p:.1f}x; razón con la importación completa: {r / i:.1f}x")
PY
