// Modelos y lecturas de las pruebas y el banco de la conversión en página web, con los paquetes que instala
// scripts/instalar-libs-web en .devstack/node-3d (NODE_PATH apunta a su node_modules) y el decodificador de
// meshoptimizer que viaja con la aplicación (VELMORA_WEB: la carpeta de las bibliotecas):
//   node modelos_web.mjs piezas TRIANGULOS SALIDA.glb  Sala ─ Tornillo · Tornillo · (sin nombre) · Espejo
//                                                      (copia reflejada); cada malla, una rejilla ondulada
//   node modelos_web.mjs animado SALIDA.glb            dos nodos con malla y una animación
//   node modelos_web.mjs rhino TRIANGULOS SALIDA.3dm   una malla de Rhino de unos TRIANGULOS triángulos
//   node modelos_web.mjs curvas SALIDA.3dm             un .3dm con solo una curva
//   node modelos_web.mjs separados N SALIDA.glb        N cubos separados a lo largo de X (caras con vértices
//                                                      propios); los dos primeros, en una misma malla
//   node modelos_web.mjs leer ARCHIVO.glb              lo que glTF-Transform ve: {"triangulos", "mallas",
//                                                      "nodos" (los que llevan malla), "materiales":
//                                                      [{"nombre", "dobleCara"}], "extensiones", "centro"}
//   node modelos_web.mjs preparar ENTRADA SALIDA RATIO ERROR  los pasos de compresión de la página, en Node
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const require = createRequire(path.join(process.env.NODE_PATH || '.', 'x.js'));
const web = process.env.VELMORA_WEB;
const [, , tipo, ...resto] = process.argv;

async function meshopt() {
  const m = (f) => import(path.join(web, 'meshoptimizer', f));
  const [{ MeshoptDecoder }, { MeshoptEncoder }, { MeshoptSimplifier }] =
    await Promise.all([m('meshopt_decoder.module.js'), m('meshopt_encoder.module.js'), m('meshopt_simplifier.module.js')]);
  await Promise.all([MeshoptDecoder.ready, MeshoptEncoder.ready, MeshoptSimplifier.ready]);
  return { MeshoptDecoder, MeshoptEncoder, MeshoptSimplifier };
}

function rejilla(n, dx) {
  const pos = [], idx = [];
  for (let j = 0; j <= n; j++)
    for (let i = 0; i <= n; i++) {
      const x = i / n, y = j / n;
      pos.push(x + dx, y, 0.1 * Math.sin(7 * x) * Math.cos(5 * y));
    }
  for (let j = 0; j < n; j++)
    for (let i = 0; i < n; i++) {
      const a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      idx.push(a, b, d, a, d, c);
    }
  return { pos: new Float32Array(pos), idx: new Uint32Array(idx) };
}

async function piezas(triangulos, salida) {
  const { Document, NodeIO } = require('@gltf-transform/core');
  const doc = new Document();
  const buffer = doc.createBuffer();
  const n = Math.max(1, Math.round(Math.sqrt(triangulos / 8)));
  const malla = (nombre, dx) => {
    const r = rejilla(n, dx);
    return doc.createMesh(nombre).addPrimitive(doc.createPrimitive()
      .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(r.pos).setBuffer(buffer))
      .setIndices(doc.createAccessor().setType('SCALAR').setArray(r.idx).setBuffer(buffer))
      .setMaterial(doc.createMaterial('Acero ' + nombre).setBaseColorFactor([0.6, 0.6, 0.65, 1])));
  };
  const sala = doc.createNode('Sala');
  sala.addChild(doc.createNode('Tornillo').setMesh(malla('a', 0)));
  sala.addChild(doc.createNode('Tornillo').setMesh(malla('b', 1.5)));
  sala.addChild(doc.createNode('').setMesh(malla('c', 3)));
  sala.addChild(doc.createNode('Espejo').setScale([-1, 1, 1]).setMesh(malla('d', 4.5)));
  doc.createScene().addChild(sala);
  writeFileSync(salida, await new NodeIO().writeBinary(doc));
}

async function animado(salida) {
  const { Document, NodeIO } = require('@gltf-transform/core');
  const doc = new Document();
  const buffer = doc.createBuffer();
  const r = rejilla(4, 0);
  const m = doc.createMesh('m').addPrimitive(doc.createPrimitive()
    .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(r.pos).setBuffer(buffer))
    .setIndices(doc.createAccessor().setType('SCALAR').setArray(r.idx).setBuffer(buffer)));
  const raiz = doc.createNode('Raíz');
  const a = doc.createNode('Aspa').setMesh(m), b = doc.createNode('Cuerpo').setMesh(m);
  raiz.addChild(a).addChild(b);
  doc.createScene().addChild(raiz);
  const entrada = doc.createAccessor().setType('SCALAR').setArray(new Float32Array([0, 1])).setBuffer(buffer);
  const salidaR = doc.createAccessor().setType('VEC4').setArray(new Float32Array([0, 0, 0, 1, 0, 0.7071, 0, 0.7071])).setBuffer(buffer);
  const muestra = doc.createAnimationSampler().setInput(entrada).setOutput(salidaR).setInterpolation('LINEAR');
  doc.createAnimation('giro').addSampler(muestra)
    .addChannel(doc.createAnimationChannel().setTargetNode(a).setTargetPath('rotation').setSampler(muestra));
  writeFileSync(salida, await new NodeIO().writeBinary(doc));
}

async function rhino(triangulos, salida) {
  const r = await require('rhino3dm')();
  const doc = new r.File3dm();
  const n = Math.max(1, Math.round(Math.sqrt(triangulos / 2)));
  const malla = new r.Mesh();
  for (let j = 0; j <= n; j++)
    for (let i = 0; i <= n; i++) malla.vertices().add(i / n, j / n, 0.1 * Math.sin(7 * i / n) * Math.cos(5 * j / n));
  for (let j = 0; j < n; j++)
    for (let i = 0; i < n; i++) {
      const a = j * (n + 1) + i;
      malla.faces().addTriFace(a, a + 1, a + n + 2);
      malla.faces().addTriFace(a, a + n + 2, a + n + 1);
    }
  malla.normals().computeNormals();
  const material = new r.Material();
  material.name = 'Chapa';
  material.diffuseColor = { r: 40, g: 120, b: 200, a: 255 };
  doc.materials().add(material);
  const atributos = new r.ObjectAttributes();
  atributos.materialSource = r.ObjectMaterialSource.MaterialFromObject;
  atributos.materialIndex = 0;
  atributos.name = 'Placa';
  doc.objects().add(malla, atributos);
  writeFileSync(salida, doc.toByteArray());
}

async function curvas(salida) {
  const r = await require('rhino3dm')();
  const doc = new r.File3dm();
  doc.objects().addLine([0, 0, 0], [1, 1, 0]);
  writeFileSync(salida, doc.toByteArray());
}

// Un cubo de lado `l` con su esquina en (x, 0, 0): cada cara con sus cuatro vértices, como los duplica el
// conversor de Rhino en las aristas vivas.
function cubo(x, l, pos, idx) {
  const caras = [[0, 1], [0, -1], [1, 1], [1, -1], [2, 1], [2, -1]];
  for (const [eje, lado] of caras) {
    const base = pos.length / 3;
    const u = (eje + 1) % 3, v = (eje + 2) % 3;
    for (const [a, b] of [[0, 0], [1, 0], [1, 1], [0, 1]]) {
      const p = [0, 0, 0];
      p[eje] = lado > 0 ? l : 0;
      p[u] = a * l;
      p[v] = b * l;
      pos.push(p[0] + x, p[1], p[2]);
    }
    idx.push(base, base + 1, base + 2, base, base + 2, base + 3);
  }
}

async function separados(n, salida) {
  const { Document, NodeIO } = require('@gltf-transform/core');
  const doc = new Document();
  const buffer = doc.createBuffer();
  const material = doc.createMaterial('Chapa').setBaseColorFactor([0.2, 0.5, 0.8, 1]);
  const malla = (cubos) => {
    const pos = [], idx = [];
    for (const x of cubos) cubo(x, 1, pos, idx);
    return doc.createMesh().addPrimitive(doc.createPrimitive()
      .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(new Float32Array(pos)).setBuffer(buffer))
      .setIndices(doc.createAccessor().setType('SCALAR').setArray(new Uint32Array(idx)).setBuffer(buffer))
      .setMaterial(material));
  };
  const escena = doc.createScene();
  escena.addChild(doc.createNode('Dos').setMesh(malla(n >= 2 ? [0, 3] : [0])));
  for (let i = 2; i < n; i++) escena.addChild(doc.createNode('Cubo ' + i).setMesh(malla([3 * i])));
  writeFileSync(salida, await new NodeIO().writeBinary(doc));
}

async function io() {
  const { NodeIO } = require('@gltf-transform/core');
  const { ALL_EXTENSIONS } = require('@gltf-transform/extensions');
  const m = await meshopt();
  return { m, io: new NodeIO().registerExtensions(ALL_EXTENSIONS).registerDependencies({
    'meshopt.decoder': m.MeshoptDecoder, 'meshopt.encoder': m.MeshoptEncoder }) };
}

async function leer(archivo) {
  const { io: lector } = await io();
  const doc = await lector.read(archivo);
  const root = doc.getRoot();
  let triangulos = 0;
  for (const malla of root.listMeshes())
    for (const p of malla.listPrimitives())
      triangulos += (p.getIndices() ? p.getIndices().getCount() : p.getAttribute('POSITION').getCount()) / 3;
  console.log(JSON.stringify({
    triangulos,
    mallas: root.listMeshes().map((x) => x.getName()).sort(),
    nodos: root.listNodes().filter((x) => x.getMesh()).map((x) => x.getName()).sort(),
    materiales: root.listMaterials().map((x) => ({ nombre: x.getName(), dobleCara: x.getDoubleSided() }))
      .sort((a, b) => a.nombre.localeCompare(b.nombre)),
    extensiones: root.listExtensionsUsed().map((e) => e.extensionName).sort(),
    centro: (() => {
      const { getBounds } = require('@gltf-transform/core');
      const b = getBounds(root.listScenes()[0]);
      return [0, 1, 2].map((i) => (b.min[i] + b.max[i]) / 2);
    })(),
  }));
}

// Los mismos pasos que la página tras leer el GLB: el suelo del banco.
async function preparar(entrada, salida, ratio, error) {
  const { dedup, weld, simplify, prune, meshopt: comprimir } = require('@gltf-transform/functions');
  const { PropertyType } = require('@gltf-transform/core');
  const { m, io: lector } = await io();
  const doc = await lector.read(entrada);
  const pasos = [dedup({ propertyTypes: [PropertyType.ACCESSOR, PropertyType.MESH, PropertyType.TEXTURE] }), weld()];
  if (ratio < 1) pasos.push(simplify({ simplifier: m.MeshoptSimplifier, ratio, error }));
  pasos.push(prune(), comprimir({ encoder: m.MeshoptEncoder, level: 'medium' }));
  await doc.transform(...pasos);
  writeFileSync(salida, await lector.writeBinary(doc));
}

if (tipo === 'piezas') await piezas(Number(resto[0]), resto[1]);
else if (tipo === 'animado') await animado(resto[0]);
else if (tipo === 'rhino') await rhino(Number(resto[0]), resto[1]);
else if (tipo === 'curvas') await curvas(resto[0]);
else if (tipo === 'separados') await separados(Number(resto[0]), resto[1]);
else if (tipo === 'leer') await leer(resto[0]);
else if (tipo === 'preparar') await preparar(resto[0], resto[1], Number(resto[2]), Number(resto[3]));
else { console.error('uso: ver la cabecera de modelos_web.mjs'); process.exit(2); }
