/*
 * Builds the web page that splits a GLB into models, with the script held as text in this unit.
 * Inside the script everything hangs on two arrays made at the start, the meshes and their pieces;
 * later steps refer to them only by index. The boxes of the pieces go to the server, which answers
 * with islands; thumbnails and triangle counts of the islands go back, and the reply to the next
 * request gives the groups to export, one result for each. The steps must keep this order, because
 * each answer indexes what the previous step produced. With fewer than two islands the script
 * stops after the boxes.
 */
#include "Editor/Conversor3D/PaginaSeparar3D.h"

#include "Editor/Conversor3D/MarcoPagina3D.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace PaginaSeparar3DInterno {

// Antes del módulo, para que un fallo al cargar sus bibliotecas también se cuente: el único informe de
// error de la página.
constexpr QStringView jsFallos = uR"JS((function () {
  var informado = false;
  function describir(e) {
    if (e === undefined || e === null) return 'error desconocido';
    if (e instanceof Error) return e.name + ': ' + e.message;
    if (typeof e === 'string') return e;
    try { var j = JSON.stringify(e); if (j !== undefined) return j; } catch (x) {}
    return String(e);
  }
  window.fallar = function (e) {
    if (informado) return;
    informado = true;
    fetch('error', { method: 'POST', headers: { 'Content-Type': 'text/plain; charset=utf-8' },
                     body: describir(e) }).catch(function () {});
  };
  window.addEventListener('error', function (ev) {
    var t = ev.target;
    if (t && t !== window && t.tagName) {
      window.fallar(new Error('No se pudo cargar una biblioteca de la página' + (t.src ? ' (' + t.src + ')' : '')));
      return;
    }
    window.fallar(ev.error || ev.message);
  }, true);
  window.addEventListener('unhandledrejection', function (ev) { window.fallar(ev.reason); });
})();)JS";

// Vertices are welded by position, so triangles split by normals or texture coordinates still
// join. Each axis is rounded to a cell from 0 to 131071, scaled by the longest side of the box,
// and the three cells are packed with factors 2^17 and 2^34. The key stays under 2^51, exact in a
// double, so different cells cannot share one. With a longest side of 2, q is 65535.5 and a vertex
// 1 unit from the minimum falls in cell 65536. A side of zero becomes 1 to avoid dividing by it.
// Union-find then gathers the triangles that share a welded vertex.
constexpr QStringView jsSeparar = uR"JS(
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { DRACOLoader } from 'three/addons/loaders/DRACOLoader.js';
import { GLTFExporter } from 'three/addons/exporters/GLTFExporter.js';
import { WebIO, ALL_EXTENSIONS, dedup, weld, prune, meshopt } from './web/gltf-transform/gltf-transform.js';
import { MeshoptDecoder } from './web/meshoptimizer/meshopt_decoder.module.js';
import { MeshoptEncoder } from './web/meshoptimizer/meshopt_encoder.module.js';

const S = window.SEPARADOR;

function enviar(ruta, cuerpo) {
  return fetch(ruta, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(cuerpo) });
}

function triangulosDe(g) {
  return Math.floor((g.index ? g.index.count : g.attributes.position.count) / 3);
}

// Las piezas de una malla: sus triángulos unidos por vértices en la misma posición.
function piezasDeMalla(g) {
  const pos = g.attributes.position, n = pos.count;
  g.computeBoundingBox();
  const b = g.boundingBox;
  const lado = Math.max(b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z) || 1;
  const q = 131071 / lado;
  const numeros = new Map(), soldado = new Int32Array(n);
  for (let i = 0; i < n; i++) {
    const clave = Math.round((pos.getX(i) - b.min.x) * q) + Math.round((pos.getY(i) - b.min.y) * q) * 131072 +
                  Math.round((pos.getZ(i) - b.min.z) * q) * 17179869184;
    let v = numeros.get(clave);
    if (v === undefined) { v = numeros.size; numeros.set(clave, v); }
    soldado[i] = v;
  }
  const padre = new Int32Array(numeros.size);
  for (let i = 0; i < padre.length; i++) padre[i] = i;
  const raiz = (i) => { while (padre[i] !== i) { padre[i] = padre[padre[i]]; i = padre[i]; } return i; };
  const indice = g.index, t = triangulosDe(g);
  const vertice = (k) => soldado[indice ? indice.getX(k) : k];
  for (let k = 0; k < t; k++) {
    const a = raiz(vertice(3 * k));
    for (const j of [1, 2]) { const r = raiz(vertice(3 * k + j)); if (r !== a) padre[r] = a; }
  }
  const porRaiz = new Map(), piezas = [];
  for (let k = 0; k < t; k++) {
    const r = raiz(vertice(3 * k));
    let p = porRaiz.get(r);
    if (!p) { p = []; porRaiz.set(r, p); piezas.push(p); }
    p.push(k);
  }
  return piezas;
}

// Las mallas de un conjunto de piezas, cada una en su sitio de la escena sin los padres de la original.
function mallasDe(piezas, mallas) {
  const porMalla = new Map();
  for (const p of piezas) {
    if (!porMalla.has(p.malla)) porMalla.set(p.malla, []);
    porMalla.get(p.malla).push(...p.triangulos);
  }
  const r = [];
  for (const [m, tris] of porMalla) {
    const fuente = mallas[m], g = fuente.geometry;
    const planos = Object.values(g.attributes).every((a) => !a.isInterleavedBufferAttribute && a.array instanceof Float32Array && !a.normalized);
    let nueva;
    if (tris.length === triangulosDe(g) && planos) nueva = g;
    else {
      const renum = new Map(), indices = new Uint32Array(tris.length * 3);
      let k = 0;
      for (const t of tris) for (let j = 0; j < 3; j++) {
        const v = g.index ? g.index.getX(3 * t + j) : 3 * t + j;
        let w = renum.get(v);
        if (w === undefined) { w = renum.size; renum.set(v, w); }
        indices[k++] = w;
      }
      nueva = new THREE.BufferGeometry();
      const leer = ['getX', 'getY', 'getZ', 'getW'];
      for (const [nombre, a] of Object.entries(g.attributes)) {
        const datos = new Float32Array(renum.size * a.itemSize);
        for (const [v, w] of renum) for (let c = 0; c < a.itemSize; c++) datos[w * a.itemSize + c] = a[leer[c]](v);
        nueva.setAttribute(nombre, new THREE.BufferAttribute(datos, a.itemSize));
      }
      nueva.setIndex(new THREE.BufferAttribute(indices, 1));
    }
    const malla = new THREE.Mesh(nueva, fuente.material);
    malla.name = fuente.name;
    fuente.matrixWorld.decompose(malla.position, malla.quaternion, malla.scale);
    r.push(malla);
  }
  return r;
}

async function separar() {
  const respuesta = await fetch('entrada');
  if (!respuesta.ok) throw new Error('No se pudo leer el archivo (' + respuesta.status + ')');
  const bytes = await respuesta.arrayBuffer();
  const draco = new DRACOLoader();
  draco.setDecoderPath(S.three + 'examples/jsm/libs/draco/gltf/');
  const cargador = new GLTFLoader();
  cargador.setDRACOLoader(draco);
  await MeshoptDecoder.ready;
  cargador.setMeshoptDecoder(MeshoptDecoder);
  let gltf;
  try { gltf = await cargador.parseAsync(bytes, ''); } finally { draco.dispose(); }
  const escena = gltf.scene;
  escena.updateMatrixWorld(true);
  const mallas = [];
  escena.traverse((o) => { if (o.isMesh) mallas.push(o); });
  const piezas = [];
  mallas.forEach((m, i) => {
    const g = m.geometry;
    if (!g.attributes.position || triangulosDe(g) === 0) return;
    for (const triangulos of piezasDeMalla(g)) piezas.push({ malla: i, triangulos });
  });
  const v = new THREE.Vector3();
  const cajas = piezas.map((p) => {
    const g = mallas[p.malla].geometry, pos = g.attributes.position, caja = new THREE.Box3();
    for (const t of p.triangulos) for (let j = 0; j < 3; j++) {
      const k = g.index ? g.index.getX(3 * t + j) : 3 * t + j;
      caja.expandByPoint(v.fromBufferAttribute(pos, k).applyMatrix4(mallas[p.malla].matrixWorld));
    }
    return caja.isEmpty() ? null : [caja.min.x, caja.min.y, caja.min.z, caja.max.x, caja.max.y, caja.max.z];
  });
  const islas = (await (await enviar('cajas', { cajas })).json()).islas;
  if (islas.length < 2) return;

  const lienzo = document.createElement('canvas');
  lienzo.width = lienzo.height = 240;
  const render = new THREE.WebGLRenderer({ canvas: lienzo, antialias: true, alpha: true, preserveDrawingBuffer: true });
  render.setPixelRatio(1);
  render.setSize(240, 240, false);
  render.outputColorSpace = THREE.SRGBColorSpace;
  render.setClearColor(0x000000, 0);
  const miniaturas = [], triangulos = [];
  const d = new THREE.Vector3(1, 0.75, 1.25).normalize();
  for (const isla of islas) {
    const escenaIsla = new THREE.Scene();
    escenaIsla.add(new THREE.HemisphereLight(0xffffff, 0x8a94a3, 2.2));
    const luz = new THREE.DirectionalLight(0xffffff, 2.2);
    luz.position.set(1, 2, 1.5);
    escenaIsla.add(luz);
    const conjunto = isla.map((i) => piezas[i]);
    for (const m of mallasDe(conjunto, mallas)) escenaIsla.add(m);
    const caja = new THREE.Box3().setFromObject(escenaIsla);
    const c = caja.getCenter(new THREE.Vector3());
    const r = Math.max(caja.getSize(new THREE.Vector3()).length() / 2, 0.000001);
    const camara = new THREE.PerspectiveCamera(35, 1, r / 100, r * 100);
    camara.position.copy(c).addScaledVector(d, r / Math.sin(THREE.MathUtils.degToRad(17.5)) * 1.05);
    camara.lookAt(c);
    render.render(escenaIsla, camara);
    miniaturas.push(lienzo.toDataURL('image/png'));
    triangulos.push(conjunto.reduce((s, p) => s + p.triangulos.length, 0));
  }
  render.dispose();
  await enviar('modelos', { miniaturas, triangulos });

  const grupos = (await (await fetch('eleccion')).json()).grupos;
  await MeshoptEncoder.ready;
  const io = new WebIO().registerExtensions(ALL_EXTENSIONS).registerDependencies({ 'meshopt.encoder': MeshoptEncoder });
  let avance = { hecho: 0, de: grupos.length };
  // Un aviso cada pocos segundos aunque un grupo tarde: el servidor da por colgada la página que calla.
  const latido = setInterval(() => { enviar('progreso', avance).catch(() => {}); }, 3000);
  try {
    for (let k = 0; k < grupos.length; k++) {
      avance = { hecho: k, de: grupos.length };
      await enviar('progreso', avance);
      const conjunto = [];
      for (const i of grupos[k]) for (const p of islas[i]) conjunto.push(piezas[p]);
      const grupo = new THREE.Group();
      for (const m of mallasDe(conjunto, mallas)) grupo.add(m);
      const centro = new THREE.Box3().setFromObject(grupo).getCenter(new THREE.Vector3());
      for (const hijo of grupo.children) hijo.position.sub(centro);
      const glb = new Uint8Array(await new GLTFExporter().parseAsync(grupo, { binary: true }));
      const doc = await io.readBinary(glb);
      await doc.transform(dedup(), weld(), prune(), meshopt({ encoder: MeshoptEncoder, level: 'medium' }));
      const salida = await io.writeBinary(doc);
      const r = await fetch('resultado?k=' + k, { method: 'POST', headers: { 'Content-Type': 'application/octet-stream' }, body: salida });
      if (!r.ok) throw new Error('No se pudo entregar el modelo ' + (k + 1) + ' (' + r.status + ')');
    }
  } finally {
    clearInterval(latido);
  }
}

separar().catch((e) => window.fallar(e));
)JS";

} // namespace PaginaSeparar3DInterno

// The server behind `base` has to keep the index chain of the script. `cajas` holds one entry for
// each piece, with null for an empty box, so that positions still match `piezas`. The `islas` it
// answers are lists of piece indices, and the `grupos` of the choice are lists of island indices.
// With islas [[0,1],[2],[3]] and grupos [[0,2]], the script exports pieces 0, 1 and 3 together and
// posts them as `resultado?k=0`. Each group is moved so that the centre of its box lies at the
// origin, so the exported models do not keep their place in the scene.
QString PaginaSeparar3D::pagina(const QString& base)
{
    using namespace PaginaSeparar3DInterno;
    // `base` must end in a slash, since the path is simply appended: a base ending in "/k/" gives
    // "/k/web/three/". The result must end in a slash too, because the script appends
    // "examples/jsm/libs/draco/gltf/" to it to find the Draco decoder. The same string goes to the
    // page frame and to the script, so both take three.js from one place. The other libraries are
    // imported as "./web/...", relative to the page, and the bare "three" and "three/addons/"
    // names need an import map in the browser.
    const QString three = base + u"web/three/"_s;
    // The script reads `window.SEPARADOR.three`, so the global name and the key here must change
    // together with it. `jsFallos` defines `window.fallar`, which the last line of `jsSeparar`
    // calls, so the module cannot report its errors without it. Its error listener works in the
    // capture phase because the error event of a script that fails to load does not bubble up to
    // the window. It posts only the first failure, so the errors that follow from it do not hide
    // the cause.
    return MarcoPagina3D::pagina({.titulo = u"Separar3D"_s,
                                  .fallos = jsFallos,
                                  .three = three,
                                  .global = u"SEPARADOR"_s,
                                  .valores = QJsonObject{{u"three"_s, three}},
                                  .modulo = jsSeparar.toString()});
}
