#!/usr/bin/env bash
# Una lista con la integridad de un paquete cambiada en un carácter: la instalación sale con error, dice
# qué paquete y qué integridad, y no deja nada en la carpeta de destino (la que había sigue igual).
set -euo pipefail
guion=$1
tmp=$2
rm -rf "$tmp"
mkdir -p "$tmp/destino"
echo previo >"$tmp/destino/marca"
buena=sha512-IebiK79sqIy+E4EgOr+CAw+Ke8hAspXKzBd0JdgEmPHiAwmvEj2S4h1rfvo+o/BnfEYd/jAOg5IeeIjzlzSnDg==
mala=${buena/Iebi/Iebj}
printf 'meshoptimizer@0.22.0 %s meshopt_decoder.js\n' "$mala" >"$tmp/lista.txt"
set +e
VELMORA_LIBS_WEB_LISTA=$tmp/lista.txt VELMORA_LIBS_WEB_DESTINO=$tmp/destino VELMORA_LIBS_WEB_NODE=$tmp/node \
  "$guion" 2>"$tmp/error.txt"
rc=$?
set -e
cat "$tmp/error.txt"
[ "$rc" -ne 0 ] || { echo "FALLO: la instalación no se paró"; exit 1; }
grep -q "la integridad de meshoptimizer@0.22.0 no es la fijada" "$tmp/error.txt" || { echo "FALLO: sin mensaje"; exit 1; }
grep -qF "$mala" "$tmp/error.txt" || { echo "FALLO: no dice la integridad fijada"; exit 1; }
grep -qF "$buena" "$tmp/error.txt" || { echo "FALLO: no dice la integridad recibida"; exit 1; }
[ "$(cat "$tmp/destino/marca")" = previo ] && [ ! -e "$tmp/destino/meshoptimizer" ] ||
  { echo "FALLO: tocó la carpeta de destino"; exit 1; }
[ ! -e "$tmp/node" ] || { echo "FALLO: dejó la carpeta de Node"; exit 1; }
# La misma lista con la integridad buena sí instala.
printf 'meshoptimizer@0.22.0 %s meshopt_decoder.js\n' "$buena" >"$tmp/lista.txt"
VELMORA_LIBS_WEB_LISTA=$tmp/lista.txt VELMORA_LIBS_WEB_DESTINO=$tmp/destino VELMORA_LIBS_WEB_NODE=$tmp/node "$guion"
[ -f "$tmp/destino/meshoptimizer/meshopt_decoder.js" ] && [ -f "$tmp/destino/meshoptimizer/LICENSE.md" ] ||
  { echo "FALLO: no instaló con la integridad buena"; exit 1; }
