// Abre un GLB con glTF-Transform (con el decodificador Draco) y dice en una línea JSON lo que tiene:
//   node leer_glb.cjs <carpeta del conversor instalado> <archivo.glb>
//   {"draco":bool,"triangulos":N,"mallas":N,"nodos":["Escena/Capa/Objeto", ...],"caja":{"min":[x,y,z],"max":[...]}}
'use strict';
const path = require('node:path');
const { createRequire } = require('node:module');

const [conversor, archivo] = process.argv.slice(2);
const requerir = createRequire(path.join(conversor, 'package.json'));

(async () => {
  const { NodeIO, getBounds } = requerir('@gltf-transform/core');
  const { ALL_EXTENSIONS } = requerir('@gltf-transform/extensions');
  const draco = requerir('draco3dgltf');
  const io = new NodeIO().registerExtensions(ALL_EXTENSIONS)
    .registerDependencies({ 'draco3d.decoder': await draco.createDecoderModule() });
  const json = await io.readAsJSON(archivo);
  const doc = await io.readJSON(json);
  const root = doc.getRoot();
  let triangulos = 0;
  let comprimidas = 0;
  let primitivas = 0;
  for (const malla of json.json.meshes ?? [])
    for (const p of malla.primitives) {
      primitivas++;
      if (p.extensions && p.extensions.KHR_draco_mesh_compression) comprimidas++;
    }
  for (const malla of root.listMeshes())
    for (const p of malla.listPrimitives()) triangulos += (p.getIndices() ? p.getIndices().getCount() : p.getAttribute('POSITION').getCount()) / 3;
  const nodos = [];
  const recorrer = (nodo, ruta) => {
    const r = `${ruta}/${nodo.getName()}`;
    nodos.push(r);
    for (const h of nodo.listChildren()) recorrer(h, r);
  };
  for (const escena of root.listScenes()) for (const n of escena.listChildren()) recorrer(n, '');
  const requerida = (json.json.extensionsRequired ?? []).includes('KHR_draco_mesh_compression');
  process.stdout.write(JSON.stringify({
    draco: requerida && primitivas > 0 && comprimidas === primitivas, triangulos, mallas: root.listMeshes().length, nodos,
    caja: getBounds(root.listScenes()[0]),
  }) + '\n');
})().catch((e) => {
  console.error(e.stack ?? String(e));
  process.exit(1);
});
