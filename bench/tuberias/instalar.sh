#!/usr/bin/env bash
# Instala la referencia (libavoid-js 0.4.5, del registro de npm) en una carpeta propia, fuera de las
# fuentes: $VELMORA_BUILD/bench/libavoid-js (o build/ de la raíz). Nunca la llama la orden de pruebas.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
destino=${LIBAVOID_DIR:-${VELMORA_BUILD:-$raiz/build}/bench/libavoid-js}
mkdir -p "$destino"
cd "$destino"
[ -f package.json ] || printf '{"name":"referencia-tuberias","private":true}\n' > package.json
npm install --no-audit --no-fund --save-exact libavoid-js@0.4.5
echo "libavoid-js en $destino/node_modules/libavoid-js"
