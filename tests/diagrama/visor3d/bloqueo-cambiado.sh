#!/usr/bin/env bash
# El bloqueo de npm frente a la lista: (1) un bloqueo que fija para un paquete de la lista otra integridad
# para la instalación antes de bajar nada con npm; (2) una dependencia que no es de la lista (property-graph,
# de @gltf-transform/core) con su integridad cambiada en un carácter hace que npm ci se pare. En los dos casos,
# un mensaje claro y la carpeta de destino como estaba.
set -euo pipefail
guion=$1
bloqueoReal=$2
tmp=$3
rm -rf "$tmp"
mkdir -p "$tmp/destino" "$tmp/bloqueo"
echo previo >"$tmp/destino/marca"
nucleo=$(node -p "require('$bloqueoReal/package-lock.json').packages['node_modules/@gltf-transform/core'].integrity")
printf '@gltf-transform/core@4.1.1 %s\n' "$nucleo" >"$tmp/lista.txt"
# Un bloqueo con solo @gltf-transform/core y su dependencia, sacado del real; `cambiar` dice qué se toca.
bloqueo() {
  node - "$bloqueoReal/package-lock.json" "$tmp/bloqueo" "$1" <<'JS'
const fs = require('fs');
const [real, carpeta, cambiar] = process.argv.slice(2);
const l = JSON.parse(fs.readFileSync(real, 'utf8'));
const dep = { '@gltf-transform/core': '4.1.1' };
const p = { '': { name: 'prueba', dependencies: dep } };
for (const n of ['@gltf-transform/core', 'property-graph']) p['node_modules/' + n] = { ...l.packages['node_modules/' + n] };
const tocar = p['node_modules/' + cambiar];
tocar.integrity = tocar.integrity.replace(/^sha512-(.)/, (m, c) => 'sha512-' + (c === 'A' ? 'B' : 'A'));
fs.writeFileSync(carpeta + '/package.json', JSON.stringify({ name: 'prueba', private: true, dependencies: dep }));
fs.writeFileSync(carpeta + '/package-lock.json', JSON.stringify({ name: 'prueba', lockfileVersion: 3, requires: true, packages: p }));
JS
}
instalar() {
  set +e
  VELMORA_LIBS_WEB_LISTA=$tmp/lista.txt VELMORA_LIBS_WEB_DESTINO=$tmp/destino VELMORA_LIBS_WEB_NODE=$tmp/node \
    VELMORA_LIBS_WEB_BLOQUEO=$tmp/bloqueo "$guion" 2>"$tmp/error.txt"
  rc=$?
  set -e
  cat "$tmp/error.txt"
  [ "$rc" -ne 0 ] || { echo "FALLO: la instalación no se paró"; exit 1; }
  [ "$(cat "$tmp/destino/marca")" = previo ] && [ ! -e "$tmp/destino/gltf-transform" ] ||
    { echo "FALLO: tocó la carpeta de destino"; exit 1; }
  [ ! -e "$tmp/node" ] || { echo "FALLO: dejó la carpeta de Node"; exit 1; }
}
bloqueo @gltf-transform/core
instalar
grep -q "package-lock.json no fija @gltf-transform/core@4.1.1 con la integridad de la lista" "$tmp/error.txt" ||
  { echo "FALLO: sin mensaje del paquete de la lista"; exit 1; }
grep -qF "$nucleo" "$tmp/error.txt" || { echo "FALLO: no dice la integridad de la lista"; exit 1; }
bloqueo property-graph
instalar
grep -q "npm ci no pudo instalar lo que fija package-lock.json" "$tmp/error.txt" &&
  grep -q "Un paquete no trae la integridad que fija el bloqueo" "$tmp/error.txt" ||
  { echo "FALLO: sin mensaje de la dependencia cambiada"; exit 1; }
