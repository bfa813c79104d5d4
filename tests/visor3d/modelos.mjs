// Modelos pequeños para las pruebas y el banco del visor 3D, hechos con los paquetes que instala
// scripts/instalar-libs-web en .devstack/node-3d (se ejecuta con NODE_PATH apuntando a su node_modules):
//   node modelos.mjs glb TRIANGULOS SALIDA.glb   una caja de dos piezas ("tapa" y "base") comprimida con Draco
//   node modelos.mjs 3dm SALIDA.3dm              una caja de Rhino (una malla con su material)
import { createRequire } from 'node:module';
import { writeFileSync } from 'node:fs';
import path from 'node:path';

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

if (tipo === 'glb') await glb(Number(resto[0]), resto[1]);
else if (tipo === '3dm') await tresDm(resto[0]);
else { console.error('uso: modelos.mjs glb TRIANGULOS SALIDA | 3dm SALIDA'); process.exit(2); }
