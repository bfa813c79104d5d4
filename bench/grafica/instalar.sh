#!/usr/bin/env bash
# Instala la referencia de bench_grafica (Qt Charts de Debian; su CMake pide también Qt OpenGL) y vuelve a
# configurar el build para que el objetivo aparezca. Nunca la llama la orden de pruebas.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  qt6-charts-dev libqt6opengl6-dev
cmake "$build" >/dev/null
echo "Qt Charts instalado: cmake --build $build --target bench_grafica"
