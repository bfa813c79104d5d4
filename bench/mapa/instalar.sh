#!/usr/bin/env bash
# Instala la referencia (supercluster 9.1.0, del registro de npm) en una carpeta propia, fuera de las
# fuentes: $VELMORA_BUILD/bench/supercluster (o build/ de la raíz). Nunca la llama la orden de pruebas.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
destino=${SUPERCLUSTER_DIR:-${VELMORA_BUILD:-$raiz/build}/bench/supercluster}
mkdir -p "$destino"
cd "$destino"
[ -f package.json ] || printf '{"name":"referencia-agrupacion","private":true,"type":"module"}\n' > package.json
npm install --no-audit --no-fund --save-exact supercluster@9.1.0
echo "supercluster en $destino/node_modules/supercluster"
