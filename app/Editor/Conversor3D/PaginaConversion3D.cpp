#include "Editor/Conversor3D/PaginaConversion3D.h"

#include "Diagrama/Visor3D/PaginasModelo3D.h"
#include "Editor/Conversor3D/MarcoPagina3D.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace PaginaConversion3DInterno {

// Antes del módulo, para que un fallo al cargar sus bibliotecas también se cuente: la fase en curso, el
// aviso de fase, `describir` y el único informe de error de la página. Una biblioteca que no carga deja
// un evento de error en su elemento <script> (o en la ventana si el módulo no se entiende), y una promesa
// sin capturar otro: los tres van a `fallar` al momento, con la fase en que estaba.
constexpr QStringView jsFallos = uR"JS((function () {
  var fase = 'arrancando', informado = false;
  window.faseConversion = function () { return fase; };
  window.avisar = function (f) {
    fase = f;
    return fetch('progreso', { method: 'POST', headers: { 'Content-Type': 'application/json' },
                               body: JSON.stringify({ fase: f }) });
  };
  function describir(e) {
    if (e === undefined || e === null) return 'error desconocido';
    if (typeof e === 'object' && e.type === 'error' && e.error) return describir(e.error);
    if (e instanceof Error) return e.name + ': ' + e.message;
    if (typeof e === 'number') return 'excepción interna de rhino3dm (' + e + ')';
    if (typeof e === 'string') return e;
    if (typeof e === 'object' && e.message) return String(e.message);
    try { var j = JSON.stringify(e); if (j !== undefined) return j; } catch (x) {}
    return String(e);
  }
  window.describir = describir;
  window.fallar = function (e) {
    if (informado) return;
    informado = true;
    fetch('error', { method: 'POST', headers: { 'Content-Type': 'application/json' },
                     body: JSON.stringify({ fase: fase, error: describir(e) }) }).catch(function () {});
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

constexpr QStringView jsConversion = uR"JS(
import * as THREE from 'three';
import { Rhino3dmLoader } from 'three/addons/loaders/3DMLoader.js';
import { GLTFExporter } from 'three/addons/exporters/GLTFExporter.js';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { DRACOLoader } from 'three/addons/loaders/DRACOLoader.js';
import { mergeGeometries } from 'three/addons/utils/BufferGeometryUtils.js';
import { WebIO, PropertyType, ALL_EXTENSIONS, dedup, weld, simplify, prune, meshopt }
  from './web/gltf-transform/gltf-transform.js';
import { MeshoptDecoder } from './web/meshoptimizer/meshopt_decoder.module.js';
import { MeshoptEncoder } from './web/meshoptimizer/meshopt_encoder.module.js';
import { MeshoptSimplifier } from './web/meshoptimizer/meshopt_simplifier.module.js';

const C = window.CONVERSOR;
function registrar(n, t) { if (window.registrar3D) window.registrar3D(n, t); }

@@MATERIALES@@
async function exportarGlb(objeto) {
  return new Uint8Array(await new GLTFExporter().parseAsync(objeto, { binary: true }));
}

async function deRhino(bytes) {
  await window.avisar('interpretando');
  const cargador = new Rhino3dmLoader();
  cargador.setLibraryPath(C.rhino);
  window.ajustarMaterialesRhino(cargador);
  let modelo;
  try {
    modelo = await new Promise((ok, mal) => cargador.parse(bytes.buffer, ok, mal));
  } finally {
    cargador.dispose();
  }
  const fuera = [];
  modelo.traverse((o) => { if (o.isLine || o.isPoints || o.isSprite) fuera.push(o); });
  for (const o of fuera) o.removeFromParent();
  if (fuera.length) registrar('info', fuera.length + ' curvas, puntos o cotas fuera (no se ven en un diagrama)');
  let mallas = 0;
  modelo.traverse((o) => { if (o.isMesh) mallas++; });
  if (!mallas) throw new Error('SIN_MALLAS');
  // La Z de Rhino hacia arriba pasa a la Y de glTF.
  const grupo = new THREE.Group();
  grupo.rotation.x = -Math.PI / 2;
  grupo.add(modelo);
  await window.avisar('exportando');
  return exportarGlb(grupo);
}

// Cada atributo como Float32 sin normalizar (los cuantizados, normalizados o entrelazados se reescriben).
function atributosPlanos(g) {
  for (const nombre of Object.keys(g.attributes)) {
    const a = g.attributes[nombre];
    if (!a.isInterleavedBufferAttribute && a.array instanceof Float32Array && !a.normalized) continue;
    const n = a.itemSize, datos = new Float32Array(a.count * n);
    const leer = [a.getX, a.getY, a.getZ, a.getW];
    for (let i = 0; i < a.count; i++) for (let k = 0; k < n; k++) datos[i * n + k] = leer[k].call(a, i);
    g.setAttribute(nombre, new THREE.BufferAttribute(datos, n));
  }
  return g;
}

async function porPiezas(bytes, nivel) {
  const draco = new DRACOLoader();
  draco.setDecoderPath(C.three + 'examples/jsm/libs/draco/gltf/');
  const cargador = new GLTFLoader();
  cargador.setDRACOLoader(draco);
  await MeshoptDecoder.ready;
  cargador.setMeshoptDecoder(MeshoptDecoder);
  let gltf;
  try {
    gltf = await cargador.parseAsync(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength), '');
  } finally {
    draco.dispose();
  }
  if (gltf.animations && gltf.animations.length) {
    registrar('info', 'Tiene ' + gltf.animations.length + ' animaciones: no se separa en piezas (se romperían)');
    return bytes;
  }
  const json = gltf.parser.json, asociaciones = gltf.parser.associations;
  const escena = gltf.scene;
  escena.updateMatrixWorld(true);
  const nombres = new Map(), usados = new Map();
  function nombreDe(n) {
    if (nombres.has(n)) return nombres.get(n);
    let nombre = String(json.nodes[n].name || '').trim();
    if (!nombre) {
      nombre = 'Pieza ' + (nombres.size + 1);
      registrar('info', 'Nodo ' + n + ' sin nombre: pasa a «' + nombre + '»');
    }
    const k = (usados.get(nombre) || 0) + 1;
    usados.set(nombre, k);
    if (k > 1) {
      registrar('info', 'Pieza «' + nombre + '» repetida: pasa a «' + nombre + ' (' + k + ')»');
      nombre = nombre + ' (' + k + ')';
    }
    nombres.set(n, nombre);
    return nombre;
  }
  function piezaDe(malla) {
    const cadena = [];
    for (let o = malla; o && o !== escena; o = o.parent) {
      const a = asociaciones.get(o);
      if (a && a.nodes !== undefined) cadena.unshift(a.nodes);
    }
    if (!cadena.length) return 'Pieza';
    for (let d = 1; d <= cadena.length; d++) {
      const n = cadena[d - 1];
      if (d === nivel || json.nodes[n].mesh !== undefined) return nombreDe(n);
    }
    return nombreDe(cadena[cadena.length - 1]);
  }
  const mallas = [];
  escena.traverse((o) => { if (o.isMesh) mallas.push(o); });
  const grupos = new Map(), sueltas = [];
  for (const malla of mallas) {
    const pieza = piezaDe(malla);
    const g = atributosPlanos(malla.geometry.clone());
    g.applyMatrix4(malla.matrixWorld);
    const motivo = Array.isArray(malla.material) ? 'varios materiales'
      : malla.isSkinnedMesh ? 'con esqueleto'
      : Object.keys(malla.geometry.morphAttributes || {}).length ? 'con morph targets' : '';
    if (motivo) {
      const materiales = [].concat(malla.material).map((m) => { const c = m.clone(); c.name = pieza; return c; });
      const suelta = new THREE.Mesh(g, Array.isArray(malla.material) ? materiales : materiales[0]);
      suelta.name = pieza;
      sueltas.push(suelta);
      registrar('info', 'Malla «' + (malla.name || pieza) + '» de «' + pieza + '» va suelta: ' + motivo);
      continue;
    }
    const espejo = malla.matrixWorld.determinant() < 0;
    const firma = Object.keys(g.attributes).sort().join(',') + (g.index ? '|i' : '|n') + (espejo ? '|e' : '');
    const clave = pieza + '\u0000' + malla.material.uuid + '\u0000' + firma;
    if (!grupos.has(clave)) grupos.set(clave, { pieza, material: malla.material, espejo, geometrias: [] });
    grupos.get(clave).geometrias.push(g);
  }
  const raiz = new THREE.Group();
  for (const grupo of grupos.values()) {
    const material = grupo.material.clone();
    material.name = grupo.pieza;
    if (grupo.espejo) material.side = THREE.DoubleSide;
    let geometrias = grupo.geometrias;
    if (geometrias.length > 1) {
      const unida = mergeGeometries(geometrias, false);
      if (unida) geometrias = [unida];
      else registrar('warn', 'No se pudieron fusionar ' + geometrias.length + ' mallas de «' + grupo.pieza +
                             '» (material «' + (grupo.material.name || '') + '»): van sueltas');
    }
    for (const g of geometrias) {
      const m = new THREE.Mesh(g, material);
      m.name = grupo.pieza;
      raiz.add(m);
    }
  }
  for (const m of sueltas) raiz.add(m);
  return exportarGlb(raiz);
}

// Si el GLB usa Draco (lo dice su bloque JSON).
function conDraco(bytes) {
  try {
    const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const largo = v.getUint32(12, true);
    const texto = new TextDecoder().decode(bytes.subarray(20, 20 + largo));
    return (JSON.parse(texto).extensionsUsed || []).includes('KHR_draco_mesh_compression');
  } catch (e) { return false; }
}

async function decodificadorDraco() {
  const base = C.three + 'examples/jsm/libs/draco/gltf/';
  await new Promise((ok, mal) => {
    const s = document.createElement('script');
    s.src = base + 'draco_wasm_wrapper.js';
    s.onload = ok;
    s.onerror = () => mal(new Error('No se pudo cargar el decodificador Draco'));
    document.head.appendChild(s);
  });
  const wasm = await (await fetch(base + 'draco_decoder.wasm')).arrayBuffer();
  // El módulo de Emscripten es "thenable": se entrega dentro de un objeto.
  const r = await new Promise((ok) => { window.DracoDecoderModule({ wasmBinary: wasm, onModuleLoaded: (d) => ok({ d }) }); });
  return r.d;
}

function f(x, d) { return Number(x).toFixed(d); }

function registrarMateriales(doc) {
  const materiales = doc.getRoot().listMaterials();
  let t = materiales.length + ' materiales en el GLB:', sinNombre = 0;
  for (const m of materiales) {
    if (!m.getName()) sinNombre++;
    t += '\n  · ' + (m.getName() || '(sin nombre)') + ': color [' + m.getBaseColorFactor().map((c) => f(c, 3)).join(', ') +
         '], metal ' + f(m.getMetallicFactor(), 2) + ', rugosidad ' + f(m.getRoughnessFactor(), 2);
    if (m.getAlphaMode() !== 'OPAQUE') t += ', ' + m.getAlphaMode();
    const tex = m.getBaseColorTexture();
    if (tex) {
      const img = tex.getImage();
      t += ', textura ' + (tex.getMimeType() || '?') + ' ' + (img ? img.byteLength + ' B' : 'SIN IMAGEN');
    }
  }
  registrar('info', t);
  if (sinNombre) registrar('warn', sinNombre + ' materiales sin nombre: no se podrán colorear con reglas');
}

async function comprimir(bytes) {
  await window.avisar('comprimiendo');
  await Promise.all([MeshoptEncoder.ready, MeshoptSimplifier.ready, MeshoptDecoder.ready]);
  const dependencias = { 'meshopt.encoder': MeshoptEncoder, 'meshopt.decoder': MeshoptDecoder };
  if (conDraco(bytes)) dependencias['draco3d.decoder'] = await decodificadorDraco();
  const io = new WebIO().registerExtensions(ALL_EXTENSIONS).registerDependencies(dependencias);
  const doc = await io.readBinary(bytes);
  const pasos = [dedup({ propertyTypes: [PropertyType.ACCESSOR, PropertyType.MESH, PropertyType.TEXTURE] }), weld()];
  if (C.ratio < 1) pasos.push(simplify({ simplifier: MeshoptSimplifier, ratio: C.ratio, error: C.error }));
  pasos.push(prune(), meshopt({ encoder: MeshoptEncoder, level: 'medium' }));
  await doc.transform(...pasos);
  registrarMateriales(doc);
  return io.writeBinary(doc);
}

(async () => {
  try {
    await window.avisar('leyendo');
    const respuesta = await fetch('entrada');
    if (!respuesta.ok) throw new Error('No se pudo leer el archivo (' + respuesta.status + ')');
    let bytes = new Uint8Array(await respuesta.arrayBuffer());
    if (C.tipo === '3dm') bytes = await deRhino(bytes);
    else if (C.nivel > 0) {
      await window.avisar('agrupando');
      bytes = await porPiezas(bytes, C.nivel);
    }
    const glb = await comprimir(bytes);
    await window.avisar('enviando');
    const r = await fetch('resultado', { method: 'POST', headers: { 'Content-Type': 'application/octet-stream' }, body: glb });
    if (!r.ok) throw new Error('No se pudo entregar el resultado (' + r.status + ')');
  } catch (e) {
    window.fallar(e);
  }
})();
)JS";

} // namespace PaginaConversion3DInterno

QJsonObject PaginaConversion3D::configuracion(const QString& base, Conversor3D::CalidadConversion calidad,
                                              bool es3dm, int nivel)
{
    return QJsonObject{
        {u"tipo"_s, es3dm ? u"3dm"_s : u"glb"_s},         {u"ratio"_s, Conversor3D::ratioCalidad(calidad)},
        {u"error"_s, Conversor3D::errorCalidad(calidad)}, {u"rhino"_s, QString(base + u"web/rhino3dm/"_s)},
        {u"three"_s, QString(base + u"web/three/"_s)},    {u"nivel"_s, nivel},
    };
}

QString PaginaConversion3D::pagina(const QJsonObject& configuracion)
{
    using namespace PaginaConversion3DInterno;
    // La corrección de materiales de Rhino, la misma del visor, antes del programa.
    return MarcoPagina3D::pagina(
        {.titulo = u"Conversor3D"_s,
         .fallos = jsFallos,
         .three = configuracion.value(u"three"_s).toString(),
         .global = u"CONVERSOR"_s,
         .valores = configuracion,
         .modulo = jsConversion.toString().replace(u"@@MATERIALES@@"_s, jsMaterialesRhino3D())});
}
