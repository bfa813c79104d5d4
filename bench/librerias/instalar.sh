#!/usr/bin/env bash
# Instala la referencia de la lectura de librerías: openpyxl de Debian (python3-openpyxl). Nunca la llama la
# orden de pruebas.
set -euo pipefail
if /usr/bin/python3 -c 'import openpyxl' 2>/dev/null; then
  echo "openpyxl ya está: $(/usr/bin/python3 -c 'import openpyxl; print(openpyxl.__version__)')"
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends python3-openpyxl
