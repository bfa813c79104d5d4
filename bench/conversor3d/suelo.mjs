// El suelo del conversor 3D: las mismas bibliotecas llamadas lo justo para leer el .3dm, simplificar,
// comprimir con Draco y escribir el GLB, sin capas, materiales, avisos ni salida por líneas.
//   node suelo.mjs <carpeta del conversor instalado> <3dm> <salida.glb> <ratio> [--plano]
// Con --plano escribe el GLB sin comprimir ni simplificar (la entrada de gltfpack).
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [conversor, entrada, salida, ratioTexto, plano] = process.argv.slice(2);
const requerir = createRequire(join(conversor, 'package.json'));
const cargar = (nombre) => import(pathToFileURL(requerir.resolve(nombre)).href);
const [rhino3dm, core, extensions, functions, draco, meshopt] = await Promise.all([
  cargar('rhino3dm'), cargar('@gltf-transform/core'), cargar('@gltf-transform/extensions'),
  cargar('@gltf-transform/functions'), cargar('draco3dgltf'), cargar('meshoptimizer'),
]);
const rhino = await rhino3dm.default();
const ratio = Number(ratioTexto);
const modelo = rhino.File3dm.fromByteArray(readFileSync(entrada));

const doc = new core.Document();
const buffer = doc.createBuffer();
const escena = doc.createScene();
const objetos = modelo.objects();
for (let i = 0; i < objetos.count; i++) {
  const malla = objetos.get(i).geometry();
  if (!(malla instanceof rhino.Mesh)) continue;
  malla.faces().convertQuadsToTriangles();
  const { attributes, index } = malla.toThreejsJSON().data;
  const primitiva = doc.createPrimitive()
    .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(new Float32Array(attributes.position.array)).setBuffer(buffer))
    .setIndices(doc.createAccessor().setType('SCALAR').setArray(Uint32Array.from(index.array)).setBuffer(buffer));
  if (attributes.normal)
    primitiva.setAttribute('NORMAL', doc.createAccessor().setType('VEC3').setArray(new Float32Array(attributes.normal.array)).setBuffer(buffer));
  escena.addChild(doc.createNode().setMesh(doc.createMesh().addPrimitive(primitiva)));
}
const ext = (draco.default ?? draco);
let io = new core.NodeIO();
if (plano !== '--plano') {
  await doc.transform(functions.weld());
  if (ratio < 1) {
    await meshopt.MeshoptSimplifier.ready;
    await doc.transform(functions.simplify({ simplifier: meshopt.MeshoptSimplifier, ratio, error: 1 }));
  }
  doc.createExtension(extensions.KHRDracoMeshCompression).setRequired(true);
  io = io.registerExtensions(extensions.ALL_EXTENSIONS)
    .registerDependencies({ 'draco3d.encoder': await ext.createEncoderModule() });
}
writeFileSync(salida, await io.writeBinary(doc));
