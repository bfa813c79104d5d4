// Modelos pequeños para las pruebas y el banco del visor 3D, hechos con los paquetes que instala
// scripts/instalar-libs-web en .devstack/node-3d (se ejecuta con NODE_PATH apuntando a su node_modules):
//   node modelos.mjs glb TRIANGULOS SALIDA.glb   una caja de dos piezas ("tapa" y "base") comprimida con Draco
//   node modelos.mjs 3dm SALIDA.3dm              una caja de Rhino (una malla con su material)
//   node modelos.mjs edificio SALIDA.glb         el edificio de prueba del recorrido, con Draco
//   node modelos.mjs edificio3dm SALIDA.3dm      el mismo edificio en Rhino, en milímetros sin unidad
//   node modelos.mjs edificio TRIANGULOS SALIDA.glb  el edificio con un suelo ondulado de tantos triángulos
//   node modelos.mjs edificiomeshopt SALIDA.glb  el edificio comprimido con meshopt (el codificador de las
//                                                bibliotecas web de la aplicación, app/assets/web)
// El edificio (metros, y arriba): planta de 8 × 6 m con muros de 0,2 m y 3 m de alto, un tabique en
// x = -1,5 con un hueco de puerta (z 0,5 a 1,5, 2,1 m de alto), una escalera de 16 peldaños de 0,2 × 0,3 m
// entre x 2,6 y 3,8 que sube hacia -z hasta el forjado de la planta alta (cara de arriba a 3,2 m), la
// planta alta con sus muros y la cubierta a 6,4 m. El centro de la caja (x 0, z 0) queda libre en la planta
// baja.
import { createRequire } from 'node:module';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const require = createRequire(path.join(process.env.NODE_PATH || '.', 'x.js'));
const [, , tipo, ...resto] = process.argv;

// Una rejilla de n×n cuadrados (2n² triángulos) en la cara z = z0 de la caja unidad, ondulada un poco
// para que haya relieve.
function rejilla(n, z0, signo) {
  const pos = [], nor = [], idx = [];
  for (let j = 0; j <= n; j++)
    for (let i = 0; i <= n; i++) {
      const x = i / n - 0.5, y = j / n - 0.5;
      pos.push(x, y, z0 + signo * 0.05 * Math.sin(6 * x) * Math.cos(6 * y));
      nor.push(0, 0, signo);
    }
  for (let j = 0; j < n; j++)
    for (let i = 0; i < n; i++) {
      const a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      if (signo > 0) idx.push(a, b, d, a, d, c); else idx.push(a, d, b, a, c, d);
    }
  return { pos: new Float32Array(pos), nor: new Float32Array(nor), idx: new Uint32Array(idx) };
}

async function glb(triangulos, salida) {
  const { Document, NodeIO } = require('@gltf-transform/core');
  const { ALL_EXTENSIONS } = require('@gltf-transform/extensions');
  const { draco } = require('@gltf-transform/functions');
  const draco3d = require('draco3dgltf');
  const n = Math.max(1, Math.round(Math.sqrt(triangulos / 4)));
  const doc = new Document();
  const buffer = doc.createBuffer();
  const escena = doc.createScene('caja');
  const piezas = [['tapa', [0.9, 0.9, 0.9, 1], 0.5, 1], ['base', [0.55, 0.6, 0.65, 1], -0.5, -1]];
  for (const [nombre, color, z, signo] of piezas) {
    const r = rejilla(n, z, signo);
    const prim = doc.createPrimitive()
      .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(r.pos).setBuffer(buffer))
      .setAttribute('NORMAL', doc.createAccessor().setType('VEC3').setArray(r.nor).setBuffer(buffer))
      .setIndices(doc.createAccessor().setType('SCALAR').setArray(r.idx).setBuffer(buffer))
      .setMaterial(doc.createMaterial(nombre).setBaseColorFactor(color).setRoughnessFactor(0.6));
    escena.addChild(doc.createNode(nombre).setMesh(doc.createMesh(nombre).addPrimitive(prim)));
  }
  const io = new NodeIO().registerExtensions(ALL_EXTENSIONS).registerDependencies({
    'draco3d.encoder': await draco3d.createEncoderModule(),
    'draco3d.decoder': await draco3d.createDecoderModule(),
  });
  await doc.transform(draco());
  writeFileSync(salida, await io.writeBinary(doc));
}

async function tresDm(salida) {
  const rhino = await require('rhino3dm')();
  const doc = new rhino.File3dm();
  const malla = new rhino.Mesh();
  const v = [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]];
  for (const p of v) malla.vertices().add(p[0], p[1], p[2]);
  for (const c of [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]])
    malla.faces().addQuadFace(c[0], c[1], c[2], c[3]);
  malla.normals().computeNormals();
  const material = new rhino.Material();
  material.name = 'Chapa';
  material.diffuseColor = { r: 40, g: 120, b: 200, a: 255 };
  doc.materials().add(material);
  const atributos = new rhino.ObjectAttributes();
  atributos.materialSource = rhino.ObjectMaterialSource.MaterialFromObject;
  atributos.materialIndex = 0;
  doc.objects().add(malla, atributos);
  writeFileSync(salida, doc.toByteArray());
}

// Las cajas del edificio: [material, x0, x1, y0, y1, z0, z1].
function cajasEdificio() {
  const c = [];
  c.push(['suelo', -4, 4, -0.2, 0, -3, 3]);
  for (const [y0, y1] of [[0, 3], [3.2, 6.2]]) {
    c.push(['muro', -4, 4, y0, y1, 2.8, 3], ['muro', -4, 4, y0, y1, -3, -2.8]);
    c.push(['muro', -4, -3.8, y0, y1, -2.8, 2.8], ['muro', 3.8, 4, y0, y1, -2.8, 2.8]);
  }
  // El tabique con su puerta.
  c.push(['muro', -1.6, -1.4, 0, 3, -2.8, 0.5], ['muro', -1.6, -1.4, 0, 3, 1.5, 2.8]);
  c.push(['puerta', -1.6, -1.4, 2.1, 3, 0.5, 1.5]);
  // El forjado de la planta alta con el hueco de la escalera.
  c.push(['suelo', -4, 2.6, 3, 3.2, -3, 3], ['suelo', 3.8, 4, 3, 3.2, -3, 3]);
  c.push(['suelo', 2.6, 3.8, 3, 3.2, -3, -2.2], ['suelo', 2.6, 3.8, 3, 3.2, 2, 3]);
  for (let i = 0; i < 16; i++) c.push(['escalera', 2.6, 3.8, 0, 0.2 * (i + 1), 2.6 - 0.3 * (i + 1), 2.6 - 0.3 * i]);
  c.push(['cubierta', -4, 4, 6.2, 6.4, -3, 3]);
  return c;
}
const colores = { suelo: [0.8, 0.78, 0.74, 1], muro: [0.93, 0.93, 0.9, 1], puerta: [0.55, 0.38, 0.22, 1],
  escalera: [0.6, 0.62, 0.66, 1], cubierta: [0.7, 0.4, 0.3, 1] };

// Una caja con sus 24 vértices (normales por cara) y 12 triángulos hacia fuera.
function caja(x0, x1, y0, y1, z0, z1, pos, nor, idx) {
  const caras = [
    [[1, 0, 0], [[x1, y0, z1], [x1, y0, z0], [x1, y1, z0], [x1, y1, z1]]],
    [[-1, 0, 0], [[x0, y0, z0], [x0, y0, z1], [x0, y1, z1], [x0, y1, z0]]],
    [[0, 1, 0], [[x0, y1, z1], [x1, y1, z1], [x1, y1, z0], [x0, y1, z0]]],
    [[0, -1, 0], [[x0, y0, z0], [x1, y0, z0], [x1, y0, z1], [x0, y0, z1]]],
    [[0, 0, 1], [[x0, y0, z1], [x1, y0, z1], [x1, y1, z1], [x0, y1, z1]]],
    [[0, 0, -1], [[x1, y0, z0], [x0, y0, z0], [x0, y1, z0], [x1, y1, z0]]],
  ];
  for (const [n, v] of caras) {
    const b = pos.length / 3;
    for (const p of v) { pos.push(...p); nor.push(...n); }
    idx.push(b, b + 1, b + 2, b, b + 2, b + 3);
  }
}

async function edificio(triangulos, salida, compresion = 'draco') {
  const { Document, NodeIO } = require('@gltf-transform/core');
  const { ALL_EXTENSIONS } = require('@gltf-transform/extensions');
  const { draco } = require('@gltf-transform/functions');
  const draco3d = require('draco3dgltf');
  const doc = new Document();
  const buffer = doc.createBuffer();
  const escena = doc.createScene('edificio');
  const porMaterial = new Map();
  for (const [m, ...l] of cajasEdificio()) {
    if (!porMaterial.has(m)) porMaterial.set(m, { pos: [], nor: [], idx: [] });
    const g = porMaterial.get(m);
    caja(...l, g.pos, g.nor, g.idx);
  }
  // Un relieve de tantos triángulos como se pidan sobre el suelo de la planta baja (el banco): una lámina
  // ondulada 1 cm por encima, que no cambia por dónde se anda.
  if (triangulos > 0) {
    const g = { pos: [], nor: [], idx: [] };
    const n = Math.max(1, Math.round(Math.sqrt(triangulos / 2)));
    for (let j = 0; j <= n; j++)
      for (let i = 0; i <= n; i++) {
        const x = -3.8 + 7.6 * i / n, z = -2.8 + 5.6 * j / n;
        g.pos.push(x, 0.005 + 0.004 * Math.sin(9 * x) * Math.cos(9 * z), z);
        g.nor.push(0, 1, 0);
      }
    for (let j = 0; j < n; j++)
      for (let i = 0; i < n; i++) {
        const a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
        g.idx.push(a, c, d, a, d, b);
      }
    porMaterial.set('relieve', g);
    colores.relieve = [0.82, 0.8, 0.76, 1];
  }
  for (const [m, g] of porMaterial) {
    const prim = doc.createPrimitive()
      .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(new Float32Array(g.pos)).setBuffer(buffer))
      .setAttribute('NORMAL', doc.createAccessor().setType('VEC3').setArray(new Float32Array(g.nor)).setBuffer(buffer))
      .setIndices(doc.createAccessor().setType('SCALAR').setArray(new Uint32Array(g.idx)).setBuffer(buffer))
      .setMaterial(doc.createMaterial(m).setBaseColorFactor(colores[m]).setRoughnessFactor(0.8));
    escena.addChild(doc.createNode(m).setMesh(doc.createMesh(m).addPrimitive(prim)));
  }
  const io = new NodeIO().registerExtensions(ALL_EXTENSIONS).registerDependencies({
    'draco3d.encoder': await draco3d.createEncoderModule(),
    'draco3d.decoder': await draco3d.createDecoderModule(),
  });
  if (compresion === 'meshopt') {
    const { meshopt } = require('@gltf-transform/functions');
    const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
    const { MeshoptEncoder } = await import(
      pathToFileURL(path.join(raiz, 'app/assets/web/meshoptimizer/meshopt_encoder.module.js')).href);
    await MeshoptEncoder.ready;
    io.registerDependencies({ 'meshopt.encoder': MeshoptEncoder });
    await doc.transform(meshopt({ encoder: MeshoptEncoder, level: 'medium' }));
  } else await doc.transform(draco({ quantizePosition: 16 }));
  writeFileSync(salida, await io.writeBinary(doc));
}

// En Rhino (z arriba, milímetros, sin unidad en el fichero): y de three es z de Rhino y z de three es -y.
async function edificio3dm(salida) {
  const rhino = await require('rhino3dm')();
  const doc = new rhino.File3dm();
  doc.settings().modelUnitSystem = rhino.UnitSystem.None;
  const indices = new Map();
  for (const [m, x0, x1, y0, y1, z0, z1] of cajasEdificio()) {
    if (!indices.has(m)) {
      const material = new rhino.Material();
      material.name = m;
      const c = colores[m];
      material.diffuseColor = { r: Math.round(255 * c[0]), g: Math.round(255 * c[1]), b: Math.round(255 * c[2]), a: 255 };
      indices.set(m, doc.materials().count);
      doc.materials().add(material);
    }
    const malla = new rhino.Mesh();
    const k = 1000;
    const X = [x0 * k, x1 * k], Y = [-z1 * k, -z0 * k], Z = [y0 * k, y1 * k];
    const v = [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]];
    for (const p of v) malla.vertices().add(X[p[0]], Y[p[1]], Z[p[2]]);
    for (const c of [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]])
      malla.faces().addQuadFace(c[0], c[1], c[2], c[3]);
    malla.normals().computeNormals();
    const atributos = new rhino.ObjectAttributes();
    atributos.materialSource = rhino.ObjectMaterialSource.MaterialFromObject;
    atributos.materialIndex = indices.get(m);
    doc.objects().add(malla, atributos);
  }
  writeFileSync(salida, doc.toByteArray());
}

if (tipo === 'edificio') await edificio(resto.length > 1 ? Number(resto[0]) : 0, resto[resto.length - 1]);
else if (tipo === 'edificiomeshopt') await edificio(0, resto[0], 'meshopt');
else if (tipo === 'edificio3dm') await edificio3dm(resto[0]);
else if (tipo === 'glb') await glb(Number(resto[0]), resto[1]);
else if (tipo === '3dm') await tresDm(resto[0]);
else { console.error('uso: modelos.mjs glb TRIANGULOS SALIDA | 3dm SALIDA'); process.exit(2); }
