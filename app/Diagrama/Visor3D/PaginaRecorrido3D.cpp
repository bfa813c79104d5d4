/*
 * Builds one HTML string holding a page that loads a 3D model and lets a person walk through it at
 * eye height. The C++ side turns the caller's options into a JSON object, adds style rules that
 * depend on them and fills the marks of a template; the script reads that object as `window.CFG`.
 * In the page, `cargar` fetches the model, `preparar` measures it and picks the starting flight,
 * and `bucle` then moves the camera and draws on each frame. The walker's state lives in `st` and
 * the floor plan's in `plano`. Messages leave through `enviar`, and the host steers the page
 * through functions set on `window`.
 */
#include "Diagrama/Visor3D/PaginaRecorrido3D.h"

#include "Diagrama/Visor3D/PaginasModelo3D.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Gives the libraries' base as text that can be joined directly to a relative path. The slash
// matters because the callers put nothing between the two parts: a base ending in "libs" would
// otherwise give "libsthree/build/three.module.js" instead of "libs/three/build/three.module.js",
// and none of the page's imports would resolve.
QString baseTexto()
{
    // The slash is added just when it is missing, so "x/libs" and "x/libs/" both come out as
    // "x/libs/". An empty text becomes "/", which makes the joined paths start at the root.
    QString t = baseBibliotecas3D().toString();
    if (!t.endsWith(u'/'))
        t += u'/';
    // The result is a prefix to build on, so whatever is appended must start without a slash:
    // "three/", "rhino3dm/", and so on.
    return t;
}

// La configuración como JSON dentro de un <script>: cada "<" escrito \u003c, así que ningún texto cierra
// el elemento.
QString configuracion(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)).replace(u'<', u"\\u003c"_s);
}

// The script leans on these rules. `touch-action: none` keeps the browser from turning a drag into
// a scroll and cancelling its pointer events. `#capa` ignores the pointer while `.hs` accepts it,
// so drags between buttons reach the canvas. `recibir` sets --color, --tam and --ico on `#capa`;
// the values after the commas apply until then. `colocarPlano` scales `#mapa` and sets --inv to
// the inverse: at scale 2.5 it is 0.4, so an 18px pin still shows at 18px. `.visible` must give
// `#mapa` a box, because `informarPlano` measures its width right after setting the class.
constexpr auto estilos = uR"CSS(
html, body { margin: 0; padding: 0; width: 100%; height: 100%; overflow: hidden; background: #e9ecf0;
  touch-action: none; user-select: none; -webkit-user-select: none; -webkit-tap-highlight-color: transparent; }
canvas { display: block; outline: none; }
#capa { position: absolute; inset: 0; pointer-events: none; overflow: hidden; transition: opacity 0.35s; }
.hs { position: absolute; left: 0; top: 0; transform: translate(-50%, -50%); pointer-events: auto; cursor: pointer;
  border: 2px solid #fff; border-radius: 999px; background: var(--color, #BE2918); color: #fff;
  min-width: var(--tam, 15px); height: var(--tam, 15px); padding: 0; font: 600 12px sans-serif;
  box-shadow: 0 1px 4px rgba(0, 0, 0, 0.35); display: flex; align-items: center; gap: 4px; white-space: nowrap; }
.hs .ic { width: var(--ico, 18px); height: var(--ico, 18px); display: none; }
.hs.conIcono .ic { display: block; }
.hs .ic img { width: 100%; height: 100%; }
.hs .et { display: none; padding: 2px 8px 2px 2px; }
.hs:hover .et, .hs.sel .et { display: inline; }
.hs.sel { outline: 3px solid rgba(190, 41, 24, 0.45); }
.hs.oculto { opacity: 0.35; }
#joy { position: absolute; width: 124px; height: 124px; margin: -62px 0 0 -62px; border-radius: 50%;
  border: 2px solid rgba(255, 255, 255, 0.9); background: rgba(40, 44, 52, 0.18); display: none; opacity: 0.45;
  pointer-events: none; }
#joy.usado { opacity: 1; }
#pomo { position: absolute; left: 35px; top: 35px; width: 54px; height: 54px; border-radius: 50%;
  background: rgba(255, 255, 255, 0.92); box-shadow: 0 1px 4px rgba(0, 0, 0, 0.3); }
#mapa { position: absolute; right: 14px; bottom: 14px; padding: 7px; border-radius: 10px; background: rgba(255, 255, 255, 0.94);
  box-shadow: 0 2px 10px rgba(0, 0, 0, 0.22); display: none; opacity: 0; transition: opacity 0.4s;
  transform-origin: 100% 100%; }
#mapa.visible { display: block; opacity: 1; }
#mapa.grande { transition: opacity 0.4s, transform 0.3s; }
#lamina { position: relative; overflow: hidden; border-radius: 4px; background: #f7f8fa; }
#yo { width: 60px; height: 60px; margin: -30px 0 0 -30px; transform-origin: 30px 30px; }
#mira, #meta, .pin { transform: scale(var(--inv, 1)); }
#ampliar { transform: scale(var(--inv, 1)); transform-origin: 100% 0; }
#escala { white-space: nowrap; transform: scale(var(--inv, 1)); transform-origin: 0 100%; }
#lamina canvas { position: absolute; left: 0; top: 0; }
#meta, #mira, #yo { position: absolute; left: 0; top: 0; pointer-events: none; display: none; }
#mira { width: 10px; height: 10px; margin: -5px; border-radius: 50%; border: 2px solid #BE2918; }
#meta { width: 12px; height: 12px; margin: -6px; border-radius: 50%; background: #BE2918; }
#yo svg { overflow: visible; }
#yo .halo { fill: rgba(190, 41, 24, 0.35); }
#yo .cono { fill: rgba(190, 41, 24, 0.22); }
#yo .punto { fill: #BE2918; stroke: #fff; stroke-width: 2; }
#yo .halo { animation: latido 1.6s ease-out infinite; transform-origin: center; }
@keyframes latido { from { opacity: 0.5; transform: scale(0.6); } to { opacity: 0; transform: scale(1.6); } }
.pin { position: absolute; width: 18px; height: 18px; margin: -9px; border-radius: 50%; background: #fff; color: #BE2918;
  border: 2px solid #BE2918; font: 700 10px sans-serif; display: flex; align-items: center; justify-content: center; cursor: pointer; }
.pin.actual { background: #BE2918; color: #fff; }
.pin .nom { position: absolute; left: 22px; white-space: nowrap; font: 600 11px sans-serif; color: #303030; display: none; }
.pin.izq .nom { left: auto; right: 22px; }
.pin:hover .nom, #mapa.grande .pin .nom { display: block; }
#ampliar { position: absolute; right: 10px; top: 10px; width: 26px; height: 26px; border: none; border-radius: 6px;
  background: rgba(255, 255, 255, 0.9); cursor: pointer; opacity: 0; }
#mapa:hover #ampliar { opacity: 1; }
@media (pointer: coarse) { #ampliar { opacity: 1; } }
#escala { position: absolute; left: 10px; bottom: 8px; font: 600 10px sans-serif; color: #3e434b; border-bottom: 2px solid #3e434b; }
)CSS";

// El guion del recorrido (módulo). Todo lo que mide va en metros por U, las unidades del modelo por metro.
constexpr auto guion = uR"JS(
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { DRACOLoader } from 'three/addons/loaders/DRACOLoader.js';
import { Rhino3dmLoader } from 'three/addons/loaders/3DMLoader.js';
import { RoomEnvironment } from 'three/addons/environments/RoomEnvironment.js';
import { MeshoptDecoder } from 'meshoptimizer';
import { computeBoundsTree, acceleratedRaycast } from 'three-mesh-bvh';

THREE.BufferGeometry.prototype.computeBoundsTree = computeBoundsTree;
THREE.Mesh.prototype.raycast = acceleratedRaycast;
const CFG = window.CFG;
function enviar(m) {
  try {
    if (window.chrome && window.chrome.webview) window.chrome.webview.postMessage(m);
    else if (window.Velmora && window.Velmora.postMessage) window.Velmora.postMessage(JSON.stringify(m));
  } catch (e) {}
}
function registrar(n, t) { if (window.registrar3D) window.registrar3D(n, t); }
const grueso = window.matchMedia('(pointer: coarse)').matches;
let U = 1, E = 1.6, R = 0.25, PASO = 0.45, VEL = 1.6;
function medidas() { E = 1.6 * U; R = 0.25 * U; PASO = 0.45 * U; VEL = 1.6 * U; }

// ---- Escena ----
const renderer = new THREE.WebGLRenderer({ antialias: true, alpha: true, powerPreference: 'high-performance' });
renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, grueso ? 1.5 : 2));
renderer.setSize(window.innerWidth, window.innerHeight);
renderer.toneMapping = THREE.NeutralToneMapping;
renderer.setClearColor(0xe9ecf0, 1);
const lienzo = renderer.domElement;
lienzo.tabIndex = 0;
document.body.insertBefore(lienzo, document.body.firstChild);
const escena = new THREE.Scene();
const pmrem = new THREE.PMREMGenerator(renderer);
escena.environment = pmrem.fromScene(new RoomEnvironment(), 0.04).texture;
escena.add(new THREE.HemisphereLight(0xffffff, 0x8a8f96, 0.7));
const sol = new THREE.DirectionalLight(0xffffff, 0.9);
sol.position.set(3, 10, 5);
escena.add(sol);
const camara = new THREE.PerspectiveCamera(70, window.innerWidth / Math.max(1, window.innerHeight), 0.01, 1000);
camara.rotation.order = 'YXZ';
const rayos = new THREE.Raycaster();
rayos.firstHitOnly = true;
const rayosTodos = new THREE.Raycaster();

// ---- Estado ----
const st = {
  pos: new THREE.Vector3(), rumbo: 0, cabeceo: 0, campo: 70, fantasma: false, vy: 0, vert: 0,
  vel: new THREE.Vector3(), teclas: new Set(), joy: null, destino: null, mirarA: null, atasco: 0, intro: null,
  entrada: null, desdePose: null, saliendo: false, paradaActual: null, visita: null,
};
let modelo = null, suelo = null, niebla = null, preparado = false, cambio = true, ultimaPose = '';
let solidos = [], caja = new THREE.Box3(), diag = 1, nieblaCerca = 1, nieblaLejos = 2;
let apertura = null;  // la apertura de la proyección sobre el marco de la vista orbital; nada = normal
let compositor = null, gtao = null;
const materiales = [];
let colores = {}, resaltar = null;

// ---- Rayos ----
function primerChoque(origen, dir, lejos, lista) {
  rayos.set(origen, dir);
  rayos.near = 0;
  rayos.far = lejos;
  const h = rayos.intersectObjects(lista || solidos, false);
  return h.length ? h[0] : null;
}
function normalMundo(h) {
  if (!h.face) return new THREE.Vector3(0, 1, 0);
  return h.face.normal.clone().transformDirection(h.object.matrixWorld);
}
const ABAJO = new THREE.Vector3(0, -1, 0);

// ---- Carga ----
function progreso(e) {
  if (e && e.lengthComputable && e.total > 0) enviar({ tipo: 'progreso', v: 0.7 * e.loaded / e.total });
}
function fallo(e) {
  console.error('Recorrido: no se pudo cargar ' + CFG.url, e && e.message ? e.message : e);
  enviar({ tipo: 'fallo' });
}
const metrosRhino = { 1: 1e-6, 2: 1e-3, 3: 1e-2, 4: 1, 5: 1e3, 8: 0.0254, 9: 0.3048,
  microns: 1e-6, millimeters: 1e-3, centimeters: 1e-2, meters: 1, kilometers: 1e3, inches: 0.0254, feet: 0.3048 };
function unidadesRhino(objeto) {
  const s = objeto.userData && objeto.userData.settings;
  let u = s ? s.modelUnitSystem : undefined;
  if (u && typeof u === 'object') u = u.value !== undefined ? u.value : (u.constructor && u.constructor.name);
  let m = metrosRhino[u];
  if (m === undefined && typeof u === 'string') {
    const t = u.toLowerCase().replace(/^.*[._]/, '');
    m = metrosRhino[t] !== undefined ? metrosRhino[t] : metrosRhino[Number(t)];
  }
  return m ? 1 / m : 1;
}
function cargar() {
  if (CFG.rhino) {
    const c = new Rhino3dmLoader();
    c.setLibraryPath(CFG.rhino3dm);
    if (window.ajustarMaterialesRhino) window.ajustarMaterialesRhino(c);
    c.load(CFG.url, (o) => {
      o.rotation.x = -Math.PI / 2;
      preparar(o, unidadesRhino(o)).catch(fallo);
    }, progreso, fallo);
  } else {
    const c = new GLTFLoader();
    const d = new DRACOLoader();
    d.setDecoderPath(CFG.draco);
    c.setDRACOLoader(d);
    c.setMeshoptDecoder(MeshoptDecoder);
    c.load(CFG.url, (g) => { preparar(g.scene, 1).catch(fallo); }, progreso, fallo);
  }
}
const pausa = () => new Promise((r) => setTimeout(r, 0));

async function preparar(obj, unidades) {
  modelo = obj;
  escena.add(obj);
  obj.updateMatrixWorld(true);
  caja.setFromObject(obj);
  diag = caja.isEmpty() ? 1 : caja.getSize(new THREE.Vector3()).length();
  if (!(diag > 0)) diag = 1;
  U = unidades;
  if (diag / U > 3000) U *= 1000;
  medidas();
  const centro = caja.isEmpty() ? new THREE.Vector3() : caja.getCenter(new THREE.Vector3());
  const bajo = caja.isEmpty() ? 0 : caja.min.y;
  const radio = Math.max(3 * diag, 60 * U);
  suelo = new THREE.Mesh(new THREE.CircleGeometry(radio, 64),
    new THREE.MeshBasicMaterial({ color: 0xd9dde3, toneMapped: false, transparent: true }));
  suelo.rotation.x = -Math.PI / 2;
  suelo.position.set(centro.x, bajo - 0.003 * U, centro.z);
  escena.add(suelo);
  nieblaCerca = 0.35 * radio;
  nieblaLejos = radio;
  niebla = new THREE.Fog(0xe9ecf0, nieblaCerca, nieblaLejos);
  escena.fog = niebla;
  camara.near = 0.04 * U;
  camara.far = Math.max(6 * diag, 200 * U);
  aplicarProyeccion();
  const nombres = [];
  obj.traverse((o) => {
    if (!o.isMesh) return;
    solidos.push(o);
    [].concat(o.material || []).forEach((m) => {
      if (!m) return;
      if (m.color && !m.userData.colorPropio) { m.userData.colorPropio = m.color.clone(); materiales.push(m); }
      if (m.name && nombres.indexOf(m.name) < 0) nombres.push(m.name);
    });
  });
  aplicarColores();
  enviar({ tipo: 'materiales', lista: nombres });
  // Las jerarquías de cajas para los rayos, una por geometría, cediendo a la página cada 100 ms.
  const geometrias = [...new Set(solidos.map((m) => m.geometry))].filter((g) => g && g.attributes.position);
  const triangulos = (g) => (g.index ? g.index.count : g.attributes.position.count) / 3;
  const todos = geometrias.reduce((s, g) => s + triangulos(g), 0) || 1;
  let hechos = 0, ultimo = performance.now();
  for (const g of geometrias) {
    try { g.computeBoundsTree({ indirect: true }); } catch (e) { registrar('warn', 'Sin estructura de rayos: ' + e); }
    hechos += triangulos(g);
    if (performance.now() - ultimo > 100) {
      enviar({ tipo: 'progreso', v: 0.7 + 0.3 * hechos / todos });
      await pausa();
      ultimo = performance.now();
    }
  }
  st.entrada = CFG.entrada && Array.isArray(CFG.entrada.posicion)
    ? { p: new THREE.Vector3(...CFG.entrada.posicion.map(Number)), rumbo: Number(CFG.entrada.rumbo) || 0,
        cabeceo: Number(CFG.entrada.cabeceo) || 0 }
    : { p: sitioLibre(centro), rumbo: 0, cabeceo: 0 };
  st.desdePose = poseDeVista(CFG.desde, centro);
  if (st.desdePose) {
    st.intro = vueloVisor(1);
    st.intro.espera = 0.45;
    st.pos.copy(st.desdePose.p);
    mirarHacia(st.desdePose.objetivo);
    camara.fov = st.desdePose.fov;
    apertura = 0;
    aplicarProyeccion();
    ponerFondo(0);
    document.body.style.opacity = '1';
  } else {
    const e = st.entrada;
    const dir = direccion(e.rumbo, 0);
    const de = e.p.clone().addScaledVector(dir, -0.55 * diag).add(new THREE.Vector3(0, 0.45 * diag, 0));
    st.pos.copy(de);
    mirarHacia(e.p);
    st.intro = vuelo({ dur: 1.8, a: { p: e.p.clone(), rumbo: e.rumbo, cabeceo: e.cabeceo }, entradaDirecta: true });
  }
  preparado = true;
  prepararSombreado();
  enviar({ tipo: 'cargado' });
  hacerPlano(st.entrada.p.y - E);
}

function sitioLibre(centro) {
  const arriba = caja.max.y + U;
  for (let r = 0; r <= 6.0001; r += 0.5) {
    const n = r === 0 ? 1 : Math.round(8 * r);
    for (let i = 0; i < n; i++) {
      const a = 2 * Math.PI * i / n;
      const o = new THREE.Vector3(centro.x + r * U * Math.cos(a), arriba, centro.z + r * U * Math.sin(a));
      rayosTodos.set(o, ABAJO);
      rayosTodos.far = Infinity;
      const hits = rayosTodos.intersectObjects(solidos, false);
      let piso = null;
      for (const h of hits) if (normalMundo(h).y > 0.6 && (piso === null || h.point.y < piso)) piso = h.point.y;
      if (piso === null) continue;
      const libre = !hits.some((h) => h.point.y > piso + 0.05 * U && h.point.y < piso + E + 0.2 * U);
      if (libre) return new THREE.Vector3(o.x, piso + E, o.z);
    }
  }
  return new THREE.Vector3(centro.x, caja.min.y + E, centro.z);
}

function partes(t) {
  return String(t == null ? '' : t).trim().split(/\s+/).filter((p) => p).map((p) => {
    const m = /^(-?[0-9.]+(?:e[-+]?[0-9]+)?)([a-z%]*)$/i.exec(p);
    if (!m) return null;
    const v = parseFloat(m[1]);
    if (!isFinite(v)) return null;
    return { v, u: m[2].toLowerCase() };
  });
}
function poseDeVista(v, centro) {
  if (!v) return null;
  const o = partes(v.orbita);
  if (o.length < 3 || o.slice(0, 3).some((x) => !x)) return null;
  const ang = (x) => (x.u === 'deg' ? x.v * Math.PI / 180 : x.v);
  const t = partes(v.objetivo);
  const objetivo = t.length >= 3 && !t.slice(0, 3).some((x) => !x)
    ? new THREE.Vector3(t[0].v, t[1].v, t[2].v) : centro.clone();
  const c = partes(v.campo)[0];
  let fov = c ? (c.u === 'rad' ? c.v * 180 / Math.PI : c.v) : 45;
  fov = Math.min(100, Math.max(10, fov));
  const p = new THREE.Vector3().setFromSpherical(new THREE.Spherical(o[2].v, ang(o[1]), ang(o[0]))).add(objetivo);
  return { p, objetivo, fov };
}

// ---- Cámara y proyección ----
function direccion(r, c) { return new THREE.Vector3(-Math.sin(r) * Math.cos(c), Math.sin(c), -Math.cos(r) * Math.cos(c)); }
function mirarHacia(p) {
  const d = p.clone().sub(st.pos);
  if (d.lengthSq() < 1e-12) return;
  d.normalize();
  st.rumbo = Math.atan2(-d.x, -d.z);
  st.cabeceo = Math.asin(Math.max(-1, Math.min(1, d.y)));
}
function aplicarProyeccion() {
  camara.aspect = window.innerWidth / Math.max(1, window.innerHeight);
  camara.updateProjectionMatrix();
  const m = CFG.marco;
  if (apertura === null || !Array.isArray(m) || m.length < 4) return;
  const k = apertura, W = window.innerWidth, H = Math.max(1, window.innerHeight);
  const x = m[0] * (1 - k), y = m[1] * (1 - k), w = m[2] + (1 - m[2]) * k, h = m[3] + (1 - m[3]) * k;
  const s = 2 * camara.near * Math.tan(THREE.MathUtils.degToRad(camara.fov) / 2) / Math.max(1, h * H);
  const cx = (x + w / 2) * W, cy = (y + h / 2) * H;
  camara.projectionMatrix.makePerspective(-cx * s, (W - cx) * s, cy * s, -(H - cy) * s, camara.near, camara.far);
  camara.projectionMatrixInverse.copy(camara.projectionMatrix).invert();
}
function ponerFondo(f) {
  renderer.setClearColor(0xe9ecf0, f);
  if (suelo) { suelo.material.opacity = f; suelo.visible = f >= 0.001; }
  if (niebla) { niebla.near = nieblaCerca / Math.max(f, 0.05); niebla.far = nieblaLejos / Math.max(f, 0.05); }
  st.fondo = f;
  cambio = true;
}
st.fondo = 1;

// ---- Vuelos ----
const suave = (t) => (t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2);
const tramo = (t, a, b) => suave(Math.min(1, Math.max(0, (t - a) / (b - a))));
function vuelo(o) {
  return Object.assign({ t: 0, espera: 0, de: st.pos.clone(), rumbo0: st.rumbo, cabeceo0: st.cabeceo }, o);
}
function vueloVisor(sentido) {
  const F = st.desdePose.p, O = st.desdePose.objetivo;
  const P = sentido > 0 ? st.entrada : { p: st.pos.clone(), rumbo: st.rumbo, cabeceo: st.cabeceo };
  const alto = new THREE.Vector3(P.p.x, P.p.y + 0.4 * (F.y - P.p.y), P.p.z);
  const lejos = new THREE.Vector3(F.x + 0.6 * (P.p.x - F.x), F.y, F.z + 0.6 * (P.p.z - F.z));
  const dentro = P.p.clone().addScaledVector(direccion(P.rumbo, P.cabeceo), Math.max(F.distanceTo(O), 2 * U));
  if (sentido > 0)
    return vuelo({ sentido, dur: 2.6, de: F.clone(), c1: lejos, c2: alto, a: P, miraDe: O.clone(), miraA: dentro,
                   fov0: st.desdePose.fov });
  return vuelo({ sentido, dur: 2.2, c1: alto, c2: lejos, a: { p: F.clone(), rumbo: 0, cabeceo: 0 }, miraDe: dentro,
                 miraA: O.clone(), fov0: st.desdePose.fov, fovDentro: camara.fov });
}
function volarA(a, alLlegar, meta) {
  const d = st.pos.distanceTo(a.p) / U;
  st.intro = vuelo({ dur: Math.min(4, Math.max(1.2, 0.9 + 0.35 * d)), arco: Math.min(0.12 * d, 1.5) * U, parar: true,
                     a, alLlegar, meta });
  st.destino = null; st.mirarA = null; st.vel.set(0, 0, 0); st.vy = 0;
}
function bezier(a, b, c, d, t) {
  const u = 1 - t;
  return a.clone().multiplyScalar(u * u * u).addScaledVector(b, 3 * u * u * t).addScaledVector(c, 3 * u * t * t)
    .addScaledVector(d, t * t * t);
}
function angulo(a) { return Math.atan2(Math.sin(a), Math.cos(a)); }
function avanzarVuelo(f, dt) {
  if (f.espera > 0) { f.espera -= dt; return; }
  f.t = Math.min(1, f.t + dt / f.dur);
  const k = suave(f.t);
  if (f.sentido) {
    st.pos.copy(bezier(f.de, f.c1, f.c2, f.a.p, k));
    mirarHacia(f.miraDe.clone().lerp(f.miraA, tramo(f.t, 0.1, 0.95)));
    apertura = f.sentido > 0 ? k : 1 - k;
    const dentro = f.sentido > 0 ? st.campo : f.fovDentro;
    camara.fov = f.fov0 + (dentro - f.fov0) * apertura;
    aplicarProyeccion();
    ponerFondo(f.sentido > 0 ? tramo(f.t, 0.1, 0.6) : 1 - tramo(f.t, 0.1, 0.6));
  } else {
    st.pos.copy(f.de).lerp(f.a.p, k);
    if (f.arco) st.pos.y += Math.sin(Math.PI * k) * f.arco;
    st.rumbo = f.rumbo0 + angulo((f.a.rumbo || 0) - f.rumbo0) * k;
    st.cabeceo = f.cabeceo0 + ((f.a.cabeceo || 0) - f.cabeceo0) * k;
  }
  if (f.t >= 1) terminarVuelo(f);
}
function terminarVuelo(f) {
  st.intro = null;
  st.vy = 0;
  if (f.sentido < 0) { enviar({ tipo: 'salido' }); return; }
  if (f.sentido > 0 || f.entradaDirecta) {
    st.pos.copy(f.a.p); st.rumbo = f.a.rumbo; st.cabeceo = f.a.cabeceo;
    camara.fov = st.campo;
  }
  ponerFondo(1);
  apertura = null;
  aplicarProyeccion();
  mostrarPlano();
  if (f.alLlegar) f.alLlegar();
}
function acabarVuelo() {
  const f = st.intro;
  if (!f || f.sentido < 0) return;
  if (f.parar) { st.intro = null; st.vy = 0; return; }
  f.t = 1;
  terminarVuelo(f);
}
function cortarIntro() {
  pararVisita(true);
  if (st.intro && st.intro.parar) dejarParada();
  acabarVuelo();
}

// ---- Paradas y visita ----
function dejarParada() {
  if (st.paradaActual === null) return;
  st.paradaActual = null;
  enviar({ tipo: 'parada', id: null });
  marcarPines();
}
function poseParada(q) {
  const p = Array.isArray(q.posicion) ? q.posicion.map(Number) : [0, 0, 0];
  return { p: new THREE.Vector3(p[0] || 0, p[1] || 0, p[2] || 0), rumbo: Number(q.rumbo) || 0, cabeceo: Number(q.cabeceo) || 0 };
}
function volarAParada(q, alLlegar) {
  st.paradaActual = q.id === undefined ? null : q.id;
  enviar({ tipo: 'parada', id: st.paradaActual });
  marcarPines();
  volarA(poseParada(q), alLlegar);
}
function pararVisita(informar) {
  if (!st.visita) return;
  clearTimeout(st.visita.espera);
  st.visita = null;
  if (informar) enviar({ tipo: 'visita', v: false });
}
function siguienteParada() {
  const v = st.visita;
  if (!v) return;
  volarAParada(v.lista[v.i], () => {
    if (st.visita !== v) return;
    v.espera = setTimeout(() => {
      if (st.visita !== v) return;
      v.i = (v.i + 1) % v.lista.length;
      siguienteParada();
    }, v.seg * 1000);
  });
}
window.visita = (lista, segundos) => {
  pararVisita(false);
  if (!preparado || st.saliendo || !Array.isArray(lista) || !lista.length) return;
  const j = lista.findIndex((q) => q && st.paradaActual !== null && q.id === st.paradaActual);
  st.visita = { lista, i: j < 0 ? 0 : (j + 1) % lista.length, seg: Number(segundos) > 0 ? Number(segundos) : 6, espera: null };
  siguienteParada();
};
window.pararVisita = () => pararVisita(false);
window.irAParada = (q) => {
  if (!preparado || st.saliendo || !q || (st.intro && st.intro.sentido)) return;
  pararVisita(true);
  volarAParada(q);
};
window.volverAEntrada = () => {
  if (!st.entrada || st.saliendo) return;
  pararVisita(true);
  dejarParada();
  volarA({ p: st.entrada.p.clone(), rumbo: st.entrada.rumbo, cabeceo: st.entrada.cabeceo });
};
window.fantasma = (v) => {
  st.fantasma = !!v;
  st.vy = 0;
  if (!st.fantasma) st.destino = null;
};
window.vertical = (v) => {
  st.vert = Math.max(-1, Math.min(1, Number(v) || 0));
  cortarIntro();
  if (st.vert !== 0) st.destino = null;
};
window.pedirPose = () => {
  enviar({ tipo: 'pose', p: [st.pos.x, st.pos.y, st.pos.z], rumbo: st.rumbo, cabeceo: st.cabeceo });
};
window.salir = () => {
  if (st.saliendo) return;
  pararVisita(false);
  if (!preparado || !st.desdePose || !st.entrada) { enviar({ tipo: 'salido' }); return; }
  st.saliendo = true;
  st.teclas.clear(); st.joy = null; st.destino = null; st.mirarA = null; st.vel.set(0, 0, 0);
  if (st.intro && st.intro.sentido > 0) st.intro = null;
  st.intro = vueloVisor(-1);
  apertura = 1;
  document.getElementById('capa').style.opacity = '0';
  document.getElementById('joy').style.display = 'none';
  ocultarPlano();
  anillo.visible = false;
  cambio = true;
};

// ---- Plano de la planta ----
// El modelo cortado 1,4 m por encima del suelo, visto desde arriba (norte, -Z, arriba), en un destino fuera de
// la pantalla con un único material: lo de encima del corte se descarta, las caras traseras (el interior de lo
// que el corte abre) salen como "corte" (verde) y las delanteras llevan su altura en el rojo. Las lecturas de
// píxeles y los bucles ceden a la página cada 10 ms; una petición nueva abandona la anterior.
const COL = { suelo: [247, 248, 250], bajo: [229, 232, 236], alto: [172, 179, 189], corte: [62, 67, 75], borde: [146, 153, 163] };
// `ultimo` empieza en lo que el anfitrión supone sin mensaje alguno (sin plano): un plano que aún no se ve no
// dice nada; sin eso, según lo que tarde en hacerse, se mandaba antes un «no se ve» que no cambiaba nada.
const plano = {
  querido: !!CFG.minimapa, existe: false, grande: false, visible: false, ultimo: 'false 0.000 0.000', paradas: [],
  marco: null, corte: 0, piso: 0, clases: null, ancho: 0, alto: 0, pedido: 0, compilado: false,
  ultimoPiso: null, lejosDesde: null, w: 0, h: 0, escala: 1, rastro: [], giro: null, textoYo: '', textoMeta: '',
  raton: null, rebanadas: [], ocupado: false, hechos: 0, fotogramas: [],
};
const mapa = document.getElementById('mapa'), lamina = document.getElementById('lamina');
const lienzoPlano = document.getElementById('plano'), lienzoRastro = document.getElementById('rastro');
const yo = document.getElementById('yo'), meta = document.getElementById('meta'), mira = document.getElementById('mira');
let materialPlano = null;
function hacerMaterialPlano() {
  return new THREE.ShaderMaterial({
    side: THREE.DoubleSide,
    uniforms: { corte: { value: 0 }, bajo: { value: 0 } },
    vertexShader: 'varying float vy; void main() { vec4 w = modelMatrix * vec4(position, 1.0); vy = w.y;' +
      ' gl_Position = projectionMatrix * viewMatrix * w; }',
    fragmentShader: 'uniform float corte; uniform float bajo; varying float vy; void main() {' +
      ' if (vy > corte) discard;' +
      ' if (!gl_FrontFacing) { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); return; }' +
      ' gl_FragColor = vec4(clamp((vy - bajo) / (corte - bajo), 0.0, 1.0), 0.0, 0.0, 1.0); }',
  });
}
class Abandonado extends Error {}
// Los dos lienzos de trabajo, hechos al cargar la página: el primer uso de un contexto 2D cuesta lo que un
// fotograma largo y así no cae en medio del plano.
const lienzoMuros = document.createElement('canvas'), lienzoHecho = document.createElement('canvas');
const ctxMuros = lienzoMuros.getContext('2d'), ctxHecho = lienzoHecho.getContext('2d');
ctxMuros.putImageData(new ImageData(1, 1), 0, 0);
ctxHecho.putImageData(new ImageData(1, 1), 0, 0);
// Un trozo de trabajo de 10 ms como mucho (o, con `siempre`, tras una operación que no se parte); luego
// cede a la página y sigue si nadie pidió otro plano.
async function ceder(n, t, siempre) {
  if (!siempre && performance.now() - t.ini < 10) return;
  plano.rebanadas.push(performance.now() - t.ini);
  await pausa();
  if (n !== plano.pedido) throw new Abandonado();
  t.ini = performance.now();
}
// Dibuja la vista de arriba de un rectángulo (x0, z0, x1, z1) en a × b píxeles y da sus RGBA.
async function vistaArriba(x0, z0, x1, z1, a, b, corte, bajo, n, t) {
  const cam = new THREE.OrthographicCamera(x0, x1, -z0, -z1, 0.01 * U, caja.max.y - bajo + 3 * U);
  cam.position.set(0, caja.max.y + U, 0);
  cam.up.set(0, 0, -1);
  cam.lookAt(0, caja.max.y, 0);
  cam.updateMatrixWorld();
  // Con la cámara en x = z = 0 mirando abajo y el norte arriba, left/right son x y top/bottom son -z.
  cam.left = x0; cam.right = x1; cam.top = -z0; cam.bottom = -z1;
  cam.updateProjectionMatrix();
  if (!materialPlano) materialPlano = hacerMaterialPlano();
  materialPlano.uniforms.corte.value = corte;
  materialPlano.uniforms.bajo.value = bajo;
  if (!plano.compilado) {
    // El material, compilado antes en la variante con que se dibujará: hacia un destino fuera de la pantalla
    // (sin el tono ni el espacio de color de la pantalla), con las luces de la escena, sin su niebla y con los
    // atributos de cada clase de malla que se ve. En otra variante three.js lo compilaba otra vez dentro del
    // primer dibujo y la página esperaba al compilador (con llvmpipe, más de un fotograma).
    plano.compilado = true;
    const s = new THREE.Scene(), vistas = new Set();
    escena.traverseVisible((o) => {
      if (!(o.isMesh || o.isLine || o.isPoints || o.isSprite) || !o.geometry) return;
      const g = o.geometry;
      const clave = (o.isInstancedMesh ? 'i ' : '') + Object.keys(g.attributes).sort().join(',') + ' ' +
        Object.keys(g.morphAttributes).sort().join(',');
      if (vistas.has(clave)) return;
      vistas.add(clave);
      s.add(o.isInstancedMesh ? new THREE.InstancedMesh(g, materialPlano, 1) : new THREE.Mesh(g, materialPlano));
    });
    const previo = renderer.getRenderTarget(), muestra = new THREE.WebGLRenderTarget(1, 1, { depthBuffer: true });
    const niebla0 = escena.fog;
    let listo = null;
    try {
      escena.fog = null;
      renderer.setRenderTarget(muestra);
      if (renderer.compileAsync) listo = renderer.compileAsync(s, cam, escena);
    } catch (e) {} finally { renderer.setRenderTarget(previo); escena.fog = niebla0; }
    try { if (listo) await listo; } catch (e) {}
    muestra.dispose();
    if (n !== plano.pedido) throw new Abandonado();
    t.ini = performance.now();
  }
  const destino = new THREE.WebGLRenderTarget(a, b, { depthBuffer: true });
  const guardado = { fog: escena.fog, over: escena.overrideMaterial, suelo: suelo ? suelo.visible : false,
                     anillo: anillo.visible, color: renderer.getClearColor(new THREE.Color()), alfa: renderer.getClearAlpha(),
                     tm: renderer.toneMapping };
  const datos = new Uint8Array(a * b * 4);
  try {
    escena.fog = null; escena.overrideMaterial = materialPlano;
    if (suelo) suelo.visible = false;
    anillo.visible = false;
    renderer.toneMapping = THREE.NoToneMapping;
    renderer.setRenderTarget(destino);
    renderer.setClearColor(0x000000, 0);
    renderer.clear();
    renderer.render(escena, cam);
  } finally {
    escena.fog = guardado.fog; escena.overrideMaterial = guardado.over;
    if (suelo) suelo.visible = guardado.suelo;
    anillo.visible = guardado.anillo;
    renderer.toneMapping = guardado.tm;
    renderer.setClearColor(guardado.color, guardado.alfa);
    renderer.setRenderTarget(null);
    cambio = true;
  }
  try {
    if (renderer.readRenderTargetPixelsAsync) await renderer.readRenderTargetPixelsAsync(destino, 0, 0, a, b, datos);
    else renderer.readRenderTargetPixels(destino, 0, 0, a, b, datos);
  } finally { destino.dispose(); }
  t.ini = performance.now();
  if (n !== plano.pedido) throw new Abandonado();
  return datos;
}
async function hacerPlano(pisoAbs) {
  if (!CFG.minimapa || !preparado) return;
  const n = ++plano.pedido;
  plano.ultimoPiso = pisoAbs;
  plano.ocupado = true;
  try {
    await dibujarPlano(pisoAbs, n);
  } catch (e) {
    if (!(e instanceof Abandonado)) console.error('Recorrido: plano', e && e.message ? e.message : e);
  } finally {
    if (n === plano.pedido) { plano.ocupado = false; plano.hechos++; }
  }
}
async function dibujarPlano(pisoAbs, n) {
  const t = { ini: performance.now() };
  if (caja.isEmpty() || !(caja.max.x - caja.min.x > 0) || !(caja.max.z - caja.min.z > 0)) return;
  const corte = Math.min(pisoAbs + 1.4 * U, caja.max.y - 0.01 * U);
  if (!(corte > pisoAbs)) return;
  const bajo = pisoAbs - 0.3 * U;
  // 1.ª vista, a 320 px, de toda la caja: dónde hay algo dibujado.
  const bx = caja.max.x - caja.min.x, bz = caja.max.z - caja.min.z;
  const a1 = bx >= bz ? 320 : Math.max(1, Math.round(320 * bx / bz)), b1 = bz >= bx ? 320 : Math.max(1, Math.round(320 * bz / bx));
  const d1 = await vistaArriba(caja.min.x, caja.min.z, caja.max.x, caja.max.z, a1, b1, corte, bajo, n, t);
  let i0 = a1, i1 = -1, j0 = b1, j1 = -1;
  for (let j = 0; j < b1; j++)
    for (let i = 0; i < a1; i++)
      if (d1[(j * a1 + i) * 4 + 3] >= 128) {
        if (i < i0) i0 = i; if (i > i1) i1 = i;
        if (j < j0) j0 = j; if (j > j1) j1 = j;
      }
  if (i1 < 0) return;
  await ceder(n, t);
  // Las filas leídas van de abajo (sur, z mayor) arriba.
  const px = bx / a1, pz = bz / b1;
  let x0 = caja.min.x + (i0 - 1) * px, x1 = caja.min.x + (i1 + 2) * px;
  let z0 = caja.max.z - (j1 + 2) * pz, z1 = caja.max.z - (j0 - 1) * pz;
  const margen = 0.05 * Math.max(x1 - x0, z1 - z0);
  x0 -= margen; x1 += margen; z0 -= margen; z1 += margen;
  let cx = (x0 + x1) / 2, cz = (z0 + z1) / 2, hw = (x1 - x0) / 2, hd = (z1 - z0) / 2;
  if (hw > 2 * hd) hd = hw / 2; else if (hd > 2 * hw) hw = hd / 2;
  // 2.ª vista, a 2000 px del lado mayor (1200 en pantallas táctiles).
  const lado = grueso ? 1200 : 2000;
  const A = hw >= hd ? lado : Math.round(lado * hw / hd), B = hd >= hw ? lado : Math.round(lado * hd / hw);
  const d = await vistaArriba(cx - hw, cz - hd, cx + hw, cz + hd, A, B, corte, bajo, n, t);
  await ceder(n, t);
  // Clases (fila 0 = norte) y alturas.
  const clases = new Uint8Array(A * B), alturas = new Uint8Array(A * B), hist = new Uint32Array(256);
  for (let j = 0; j < B; j++) {
    const fila = (B - 1 - j) * A;
    for (let i = 0; i < A; i++) {
      const o = (fila + i) * 4, k = j * A + i;
      if (d[o + 3] < 128) continue;
      if (d[o + 1] > 128) { clases[k] = 2; continue; }
      clases[k] = 1;
      alturas[k] = d[o];
      hist[d[o]]++;
    }
    await ceder(n, t);
  }
  let moda = 0;
  for (let h = 1; h < 256; h++) if (hist[h] > hist[moda]) moda = h;
  const rango = corte - bajo, tol = 0.03 * U / rango * 255;
  const pisoRel = moda;
  // La rejilla: la primera separación que deja al menos 9 píxeles entre líneas.
  const pxPorMetro = A / (2 * hw / U);
  let sep = 100;
  for (const s of [0.5, 1, 2, 5, 10, 25, 50, 100]) if (s * pxPorMetro >= 9) { sep = s; break; }
  // El dibujo se reduce a la mitad mientras se colorea: cada píxel suma en el suyo de la mitad (cuatro por
  // uno), los muros también aparte para la sombra suave y el segundo pase nítido.
  const w2 = Math.max(1, A >> 1), h2 = Math.max(1, B >> 1);
  const suma = new Uint16Array(w2 * h2 * 4), sumaMuros = new Uint16Array(w2 * h2);
  const mezcla = (c, o, f) => [c[0] + (o[0] - c[0]) * f, c[1] + (o[1] - c[1]) * f, c[2] + (o[2] - c[2]) * f];
  const paso = 2 * hw / A, pasoZ = 2 * hd / B, sepU = sep * U, linea = 0.8 * paso;
  const enLinea = (v, s) => { const r = ((v % s) + s) % s; return Math.min(r, s - r) <= linea; };
  for (let j = 0; j < 2 * h2; j++) {
    const z = cz - hd + (j + 0.5) * pasoZ, lz = enLinea(z, sepU), fila2 = (j >> 1) * w2;
    for (let i = 0; i < 2 * w2; i++) {
      const k = j * A + i, c = clases[k];
      if (!c) continue;
      let col;
      if (c === 2) {
        col = COL.corte;
        sumaMuros[fila2 + (i >> 1)]++;
      } else {
        const h = alturas[k];
        if (Math.abs(h - pisoRel) <= tol) {
          col = COL.suelo;
          if (lz || enLinea(cx - hw + (i + 0.5) * paso, sepU)) col = mezcla(col, COL.borde, 0.16);
        } else if (h < pisoRel) col = mezcla(COL.suelo, COL.bajo, 0.6);
        else {
          const s = Math.min(1, Math.max(0, (h - pisoRel) / Math.max(1, 255 - pisoRel)));
          col = mezcla(COL.bajo, COL.alto, s * s * (3 - 2 * s));
        }
        const vecino = (kk) => clases[kk] === 0 || (clases[kk] === 1 && Math.abs(alturas[kk] - h) > 1.5 * tol);
        if ((i > 0 && vecino(k - 1)) || (i < A - 1 && vecino(k + 1)) || (j > 0 && vecino(k - A)) || (j < B - 1 && vecino(k + A)))
          col = mezcla(col, COL.borde, 0.75);
      }
      const o = (fila2 + (i >> 1)) * 4;
      suma[o] += col[0]; suma[o + 1] += col[1]; suma[o + 2] += col[2]; suma[o + 3] += 255;
    }
    await ceder(n, t);
  }
  const img = new ImageData(w2, h2), p = img.data, muros = new ImageData(w2, h2), pm = muros.data;
  for (let k = 0; k < w2 * h2; k++) {
    const o = k * 4, a = suma[o + 3];
    if (a) {
      // Color medio de lo dibujado, con la cobertura como opacidad.
      const f = 255 / a;
      p[o] = suma[o] * f; p[o + 1] = suma[o + 1] * f; p[o + 2] = suma[o + 2] * f; p[o + 3] = a / 4;
    }
    const m = sumaMuros[k];
    if (m) { pm[o] = COL.corte[0]; pm[o + 1] = COL.corte[1]; pm[o + 2] = COL.corte[2]; pm[o + 3] = m * 255 / 4; }
    if ((k & 65535) === 0) await ceder(n, t);
  }
  await ceder(n, t, true);
  lienzoMuros.width = w2; lienzoMuros.height = h2;
  ctxMuros.putImageData(muros, 0, 0);
  await ceder(n, t, true);
  // Todo en un lienzo aparte: el del plano cambia de una vez al final (un plano abandonado no lo toca).
  lienzoHecho.width = w2; lienzoHecho.height = h2;
  const g = ctxHecho;
  g.putImageData(img, 0, 0);
  await ceder(n, t, true);
  if ('filter' in g) {
    g.save();
    g.filter = 'blur(3px)'; g.globalAlpha = 0.22; g.globalCompositeOperation = 'source-atop';
    g.drawImage(lienzoMuros, 0, 2);
    g.restore();
  }
  g.drawImage(lienzoMuros, 0, 0);
  await ceder(n, t, true);
  lienzoPlano.width = w2; lienzoPlano.height = h2;
  lienzoPlano.getContext('2d').drawImage(lienzoHecho, 0, 0);
  Object.assign(plano, { marco: { cx, cz, hw, hd }, corte, piso: bajo + moda / 255 * rango, clases, ancho: A, alto: B });
  lienzoPlano.style.opacity = '0';
  plano.existe = true;
  requestAnimationFrame(() => { lienzoPlano.style.transition = 'opacity 0.4s'; lienzoPlano.style.opacity = '1'; });
  colocarPlano();
  ponerPines();
  dibujarRastro();
  if (!st.intro) informarPlano();
}
function revisarPlanta(dt) {
  if (!plano.existe || st.intro || st.fantasma || st.saliendo) { plano.lejosDesde = null; return; }
  const pies = st.pos.y - E;
  const lejos = Math.abs(pies - plano.piso) > 1.8 * U && (plano.ultimoPiso === null || Math.abs(pies - plano.ultimoPiso) > 1.8 * U);
  if (!lejos) { plano.lejosDesde = null; return; }
  plano.lejosDesde = (plano.lejosDesde || 0) + dt;
  if (plano.lejosDesde > 0.8) { plano.lejosDesde = null; hacerPlano(pies); }
}
// ---- Caja del plano ----
function colocarPlano() {
  if (!plano.marco) return;
  const W = window.innerWidth, H = window.innerHeight;
  const lado = Math.min(230, Math.max(130, 0.3 * Math.min(W, H)));
  const r = plano.marco.hw / plano.marco.hd;
  const w = Math.round(r >= 1 ? lado : lado * r), h = Math.round(r >= 1 ? lado / r : lado);
  const escala = plano.grande ? Math.max(1, Math.min((0.72 * W - 14) / w, (H - 110) / h, 3.4)) : 1;
  const cambia = w !== plano.w || h !== plano.h || escala !== plano.escala;
  plano.w = w; plano.h = h; plano.escala = escala;
  lamina.style.width = w + 'px'; lamina.style.height = h + 'px';
  lienzoPlano.style.width = w + 'px'; lienzoPlano.style.height = h + 'px';
  mapa.style.transform = escala !== 1 ? 'scale(' + escala + ')' : '';
  // Los marcadores, las chinchetas, la escala y el botón guardan su tamaño en el plano ampliado.
  mapa.style.setProperty('--inv', String(1 / escala));
  if (cambia) {
    const dpr = Math.min(3, (window.devicePixelRatio || 1) * escala);
    lienzoRastro.width = Math.round(w * dpr); lienzoRastro.height = Math.round(h * dpr);
    lienzoRastro.style.width = w + 'px'; lienzoRastro.style.height = h + 'px';
    dibujarRastro();
    barraEscala();
  }
  ponerPines();
  plano.textoYo = ''; plano.textoMeta = '';
  marcadoresPlano();
}
function barraEscala() {
  const m = plano.marco;
  if (!m) return;
  const metrosPorPx = (2 * m.hw / U) / (plano.w * plano.escala);
  const minimo = Math.min(60, 0.22 * plano.w);
  let paso = 500;
  for (const s of [0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500]) if (s / metrosPorPx >= minimo) { paso = s; break; }
  const e = document.getElementById('escala');
  e.style.width = (paso / metrosPorPx) + 'px';
  e.textContent = paso < 1 ? Math.round(paso * 100) + ' cm' : paso + ' m';
}
// Del modelo (x, z) a píxeles de la lámina y al revés.
function aPlano(x, z) {
  const m = plano.marco;
  return [(x - (m.cx - m.hw)) / (2 * m.hw) * plano.w, (z - (m.cz - m.hd)) / (2 * m.hd) * plano.h];
}
function deLamina(u, v) {
  const m = plano.marco;
  return [m.cx - m.hw + u / plano.w * 2 * m.hw, m.cz - m.hd + v / plano.h * 2 * m.hd];
}
function informarPlano() {
  const W = Math.max(1, window.innerWidth);
  const v = plano.existe && plano.querido && !st.saliendo && !(st.intro && st.intro.sentido) &&
    Math.min(window.innerWidth, window.innerHeight) >= 260;
  plano.visible = v;
  mapa.classList.toggle('visible', v);
  mapa.classList.toggle('grande', v && plano.grande);
  const f = v ? (mapa.offsetWidth + 14) / W : 0;
  const fg = v && plano.grande ? (mapa.getBoundingClientRect().width + 28) / W : 0;
  const t = v + ' ' + f.toFixed(3) + ' ' + fg.toFixed(3);
  if (t === plano.ultimo) return;
  plano.ultimo = t;
  enviar({ tipo: 'plano', v, f, grande: v && plano.grande, fg });
}
function mostrarPlano() { informarPlano(); }
function ocultarPlano() { informarPlano(); }
function ponerPines() {
  lamina.querySelectorAll('.pin').forEach((p) => p.remove());
  if (!plano.marco) return;
  plano.paradas.forEach((q, i) => {
    if (!q || !Array.isArray(q.posicion)) return;
    const [u, v] = aPlano(Number(q.posicion[0]) || 0, Number(q.posicion[2]) || 0);
    const el = document.createElement('div');
    el.className = 'pin' + (u > plano.w / 2 ? ' izq' : '');
    el.dataset.id = String(q.id);
    el.style.left = u + 'px'; el.style.top = v + 'px';
    el.textContent = String(i + 1);
    const nom = document.createElement('span');
    nom.className = 'nom';
    nom.textContent = q.nombre == null ? '' : String(q.nombre);
    el.appendChild(nom);
    el.addEventListener('pointerdown', (e) => e.stopPropagation());
    el.addEventListener('click', (e) => { e.stopPropagation(); window.irAParada(q); lienzo.focus(); });
    lamina.appendChild(el);
  });
  marcarPines();
}
function marcarPines() {
  lamina.querySelectorAll('.pin').forEach((p) => p.classList.toggle('actual', p.dataset.id === String(st.paradaActual)));
}
function grabarRastro() {
  if (!plano.visible || st.saliendo || (st.intro && st.intro.sentido)) return;
  const r = plano.rastro, u = r[r.length - 1];
  if (u && Math.hypot(st.pos.x - u[0], st.pos.z - u[1]) < 0.25 * U) return;
  r.push([st.pos.x, st.pos.z]);
  if (r.length > 400) r.shift();
  dibujarRastro();
}
function dibujarRastro() {
  const g = lienzoRastro.getContext('2d'), r = plano.rastro;
  g.setTransform(1, 0, 0, 1, 0, 0);
  g.clearRect(0, 0, lienzoRastro.width, lienzoRastro.height);
  if (!plano.marco || r.length < 2) return;
  const k = lienzoRastro.width / Math.max(1, plano.w);
  g.setTransform(k, 0, 0, k, 0, 0);
  g.lineWidth = 2.4; g.lineCap = 'round'; g.strokeStyle = '#BE2918';
  const n = r.length - 1;
  for (let i = 1; i <= n; i++) {
    if (Math.hypot(r[i][0] - r[i - 1][0], r[i][1] - r[i - 1][1]) > 2 * U) continue;
    g.globalAlpha = 0.04 + 0.42 * Math.pow(i / n, 1.5);
    const a = aPlano(r[i - 1][0], r[i - 1][1]), b = aPlano(r[i][0], r[i][1]);
    g.beginPath(); g.moveTo(a[0], a[1]); g.lineTo(b[0], b[1]); g.stroke();
  }
  g.globalAlpha = 1;
}
function marcadoresPlano() {
  if (!plano.marco || !plano.visible) return;
  const [u, v] = aPlano(st.pos.x, st.pos.z);
  const hfov = 2 * Math.atan(Math.tan(THREE.MathUtils.degToRad(camara.fov) / 2) * camara.aspect);
  const medio = Math.min(1.05, Math.max(0.3, hfov / 2));
  const a = -st.rumbo;
  plano.giro = plano.giro === null ? a : plano.giro + angulo(a - plano.giro);
  const tYo = u.toFixed(1) + ' ' + v.toFixed(1) + ' ' + plano.giro.toFixed(3) + ' ' + medio.toFixed(3);
  if (tYo !== plano.textoYo) {
    plano.textoYo = tYo;
    const L = 26, sx = Math.sin(medio) * L, sy = Math.cos(medio) * L;
    yo.querySelector('.cono').setAttribute('d', 'M0 0 L' + (-sx) + ' ' + (-sy) + ' A' + L + ' ' + L + ' 0 0 1 ' + sx + ' ' + (-sy) + ' Z');
    yo.style.display = 'block';
    yo.style.transform = 'translate(' + u + 'px,' + v + 'px) rotate(' + (plano.giro * 180 / Math.PI) + 'deg) scale(' +
      (1 / plano.escala) + ')';
  }
  const f = st.intro && st.intro.parar ? (st.intro.meta || st.intro.a.p) : st.destino;
  const tMeta = f ? aPlano(f.x, f.z).map((x) => x.toFixed(1)).join(' ') : '';
  if (tMeta !== plano.textoMeta) {
    plano.textoMeta = tMeta;
    meta.style.display = f ? 'block' : 'none';
    if (f) { const [x, y] = aPlano(f.x, f.z); meta.style.left = x + 'px'; meta.style.top = y + 'px'; }
  }
}
// Un sitio del plano donde se puede estar: dentro, sobre suelo u objeto, y con lo que hay debajo a no más de
// 0,5 m sobre el suelo del plano. Da el punto del choque.
function sueloEnPlano(u, v) {
  if (!plano.marco || u < 0 || v < 0 || u >= plano.w || v >= plano.h) return null;
  const i = Math.floor(u / plano.w * plano.ancho), j = Math.floor(v / plano.h * plano.alto);
  if (plano.clases[j * plano.ancho + i] !== 1) return null;
  const [x, z] = deLamina(u, v);
  const h = primerChoque(new THREE.Vector3(x, plano.corte, z), ABAJO, plano.corte - caja.min.y + U);
  if (!h || h.point.y > plano.piso + 0.5 * U) return null;
  return h.point.clone();
}
function puntoLamina(e) {
  const r = lamina.getBoundingClientRect();
  return [(e.clientX - r.left) / r.width * plano.w, (e.clientY - r.top) / r.height * plano.h];
}
function volarAlPlano(s) {
  cortarIntro();
  dejarParada();
  const a = { p: new THREE.Vector3(s.x, s.y + E, s.z), rumbo: st.rumbo, cabeceo: 0 };
  const dx = s.x - st.pos.x, dz = s.z - st.pos.z;
  if (Math.hypot(dx, dz) > 0.5 * U) a.rumbo = st.rumbo + angulo(Math.atan2(-dx, -dz) - st.rumbo);
  volarA(a, null, s);
}
lamina.addEventListener('pointerdown', (e) => {
  e.stopPropagation();
  if (st.saliendo || !plano.visible) return;
  const [u, v] = puntoLamina(e);
  const s = sueloEnPlano(u, v);
  if (s) volarAlPlano(s);
  lienzo.focus();
});
lamina.addEventListener('pointermove', (e) => { if (e.pointerType === 'mouse') plano.raton = puntoLamina(e); });
lamina.addEventListener('pointerleave', () => { plano.raton = null; mira.style.display = 'none'; });
function revisarRaton() {
  if (!plano.raton) return;
  const [u, v] = plano.raton;
  plano.raton = null;
  const s = sueloEnPlano(u, v);
  lamina.style.cursor = s ? 'pointer' : 'not-allowed';
  mira.style.display = s ? 'block' : 'none';
  if (s) { mira.style.left = u + 'px'; mira.style.top = v + 'px'; }
}
const botonAmpliar = document.getElementById('ampliar');
botonAmpliar.addEventListener('pointerdown', (e) => e.stopPropagation());
botonAmpliar.addEventListener('click', (e) => { e.stopPropagation(); alternarPlanoGrande(); lienzo.focus(); });
window.minimapa = (v) => {
  plano.querido = !!v;
  if (!plano.querido) plano.grande = false;
  colocarPlano();
  informarPlano();
};
window.paradasPlano = (lista) => { plano.paradas = Array.isArray(lista) ? lista : []; ponerPines(); };
function alternarPlanoGrande() {
  if (!plano.existe || !plano.querido) return;
  plano.grande = !plano.grande;
  colocarPlano();
  informarPlano();
}

// ---- Andar ----
function choque(d) {
  const largo = d.length();
  if (largo < 1e-9) return null;
  const dir = d.clone().setY(0).normalize();
  const lado = new THREE.Vector3(-dir.z, 0, dir.x);
  const pies = st.pos.y - E;
  let mejor = null;
  for (const h of [pies + PASO + 0.05 * U, pies + 0.95 * U, st.pos.y])
    for (const l of [-0.75 * R, 0, 0.75 * R]) {
      const o = new THREE.Vector3(st.pos.x + lado.x * l, h, st.pos.z + lado.z * l);
      const c = primerChoque(o, dir, largo + R);
      if (!c) continue;
      const n = normalMundo(c);
      if (Math.abs(n.y) > 0.7) continue;
      if (!mejor || c.distance < mejor.c) mejor = { c: c.distance, n };
    }
  return mejor;
}
function mover(d) {
  const antes = st.pos.clone();
  d = d.clone().setY(0);
  for (let i = 0; i < 3; i++) {
    const largo = d.length();
    if (largo < 1e-9) break;
    const c = choque(d);
    if (!c) { st.pos.add(d); break; }
    const f = Math.min(1, Math.max(0, (c.c - R) / largo));
    st.pos.addScaledVector(d, f);
    const resto = d.clone().multiplyScalar(1 - f);
    const n = c.n.setY(0);
    if (n.lengthSq() < 1e-12) break;
    n.normalize();
    if (n.dot(resto) > 0) n.negate();
    d = resto.addScaledVector(n, -resto.dot(n));
  }
  return st.pos.clone().setY(0).distanceTo(antes.setY(0));
}
function pisoBajo() {
  const pies = st.pos.y - E;
  const c = primerChoque(new THREE.Vector3(st.pos.x, pies + PASO, st.pos.z), ABAJO, 200 * U);
  return Math.max(c ? c.point.y : -Infinity, caja.min.y);
}
const tecla = (c) => (st.teclas.has(c) ? 1 : 0);
function andar(dt) {
  const jx = st.joy ? st.joy.x : 0, jy = st.joy ? st.joy.y : 0;
  let adelante = Math.max(tecla('KeyW'), tecla('ArrowUp')) - Math.max(tecla('KeyS'), tecla('ArrowDown')) - jy;
  let derecha = tecla('KeyD') - tecla('KeyA') + jx;
  const giro = tecla('ArrowLeft') - tecla('ArrowRight');
  st.rumbo += giro * 1.8 * dt;
  const arriba = Math.max(tecla('Space'), tecla('KeyE')) - Math.max(tecla('KeyQ'), tecla('KeyC')) + st.vert;
  const l = Math.hypot(adelante, derecha);
  if (l > 1) { adelante /= l; derecha /= l; }
  const manual = adelante !== 0 || derecha !== 0 || (st.fantasma && arriba !== 0);
  if (manual) { st.destino = null; st.mirarA = null; dejarParada(); }
  const v = VEL * (st.teclas.has('ShiftLeft') || st.teclas.has('ShiftRight') ? 2.5 : 1);
  const fwd = st.fantasma ? direccion(st.rumbo, st.cabeceo) : new THREE.Vector3(-Math.sin(st.rumbo), 0, -Math.cos(st.rumbo));
  const der = new THREE.Vector3(Math.cos(st.rumbo), 0, -Math.sin(st.rumbo));
  const quiere = fwd.multiplyScalar(adelante * v).addScaledVector(der, derecha * v);
  if (st.fantasma) quiere.y += arriba * v;
  if (st.destino && !manual) {
    const o = st.destino.clone().sub(st.pos);
    if (!st.fantasma) o.y = 0;
    const dist = o.length();
    if (dist < 0.06 * U) st.destino = null;
    else quiere.copy(o.multiplyScalar(1.5 * VEL * Math.min(1, dist / (0.8 * U)) / dist));
  }
  if (st.mirarA) {
    const d = st.mirarA.clone().sub(st.pos).normalize();
    const r = Math.atan2(-d.x, -d.z), c = Math.asin(Math.max(-1, Math.min(1, d.y)));
    const a = 1 - Math.exp(-5 * dt);
    const dr = angulo(r - st.rumbo);
    st.rumbo += dr * a;
    st.cabeceo += (c - st.cabeceo) * a;
    if (!st.destino && Math.abs(dr) < 0.01) st.mirarA = null;
  }
  st.vel.lerp(quiere, 1 - Math.exp((manual ? -10 : -6) * dt));
  if (!manual && !st.destino && st.vel.length() < 0.001 * U) st.vel.set(0, 0, 0);
  if (st.fantasma) { st.pos.addScaledVector(st.vel, dt); return; }
  const paso = new THREE.Vector3(st.vel.x * dt, 0, st.vel.z * dt);
  const esperado = paso.length();
  if (esperado > 0) {
    const hecho = mover(paso);
    if (st.destino) {
      if (hecho < 0.2 * esperado) st.atasco += dt; else st.atasco = 0;
      if (st.atasco > 0.35) { st.destino = null; st.mirarA = null; st.vel.set(0, 0, 0); st.atasco = 0; }
    }
  }
  const nivel = pisoBajo() + E;
  if (st.pos.y > nivel + 0.01 * U) {
    st.vy -= 9.8 * U * dt;
    st.pos.y = Math.max(nivel, st.pos.y + st.vy * dt);
  } else {
    st.vy = 0;
    st.pos.y += (nivel - st.pos.y) * (1 - Math.exp(-14 * dt));
  }
}

// ---- Marca del clic ----
const anillo = new THREE.Group();
{
  const base = { toneMapped: false, transparent: true, depthWrite: false, side: THREE.DoubleSide };
  anillo.add(new THREE.Mesh(new THREE.RingGeometry(0.22, 0.29, 48), new THREE.MeshBasicMaterial({ ...base, color: 0xbe2918, opacity: 0.9 })));
  anillo.add(new THREE.Mesh(new THREE.RingGeometry(0.29, 0.315, 48), new THREE.MeshBasicMaterial({ ...base, color: 0xffffff, opacity: 0.9 })));
  anillo.add(new THREE.Mesh(new THREE.CircleGeometry(0.22, 48), new THREE.MeshBasicMaterial({ ...base, color: 0xffffff, opacity: 0.35 })));
  anillo.children.forEach((m) => { m.renderOrder = 10; m.userData.opacidad = m.material.opacity; });
  anillo.visible = false;
  escena.add(anillo);
}
let pulso = null;
function ponerAnillo(h, pulsar) {
  const n = normalMundo(h);
  anillo.position.copy(h.point).addScaledVector(n, 0.01 * U);
  anillo.lookAt(h.point.clone().add(n));
  anillo.scale.setScalar(U);
  anillo.children.forEach((m) => { m.material.opacity = m.userData.opacidad; });
  anillo.visible = true;
  pulso = pulsar ? 0 : null;
  cambio = true;
}
function latirAnillo(dt) {
  if (pulso === null) return;
  pulso += dt / 0.6;
  const s = Math.min(1, pulso);
  anillo.scale.setScalar(U * (1 + 0.8 * s));
  anillo.children.forEach((m) => { m.material.opacity = m.userData.opacidad * (1 - s); });
  if (pulso >= 1) { pulso = null; anillo.visible = false; }
  cambio = true;
}

// ---- Puntero ----
const puntero = new THREE.Vector2();
function choqueBajo(x, y, conSuelo) {
  puntero.set(x / window.innerWidth * 2 - 1, -(y / window.innerHeight) * 2 + 1);
  rayos.setFromCamera(puntero, camara);
  rayos.far = Infinity;
  const lista = conSuelo && suelo && suelo.visible ? solidos.concat([suelo]) : solidos;
  const h = rayos.intersectObjects(lista, false);
  return h.length ? { h: h[0], dir: rayos.ray.direction.clone() } : null;
}
function irA(x, y) {
  const r = choqueBajo(x, y, true);
  if (!r) return;
  acabarVuelo();
  st.mirarA = null; st.atasco = 0;
  dejarParada();
  const h = r.h, n = h.object === suelo ? new THREE.Vector3(0, 1, 0) : normalMundo(h);
  if (st.fantasma) st.destino = h.point.clone().addScaledVector(r.dir, -U);
  else if (n.y > 0.6) st.destino = h.point.clone();
  else st.destino = h.point.clone().addScaledVector(r.dir, -2 * R);
  ponerAnillo(h, true);
}
function accionEditor(x, y) {
  const r = choqueBajo(x, y, false);
  if (!r) return;
  const h = r.h;
  if (CFG.colocar) {
    const n = normalMundo(h);
    if (n.dot(r.dir) > 0) n.negate();
    enviar({ tipo: 'punto', p: [h.point.x, h.point.y, h.point.z], n: [n.x, n.y, n.z] });
    ponerAnillo(h, true);
  } else if (CFG.elegirPieza) {
    let m = h.object.material;
    if (Array.isArray(m)) {
      const g = h.object.geometry.groups.find((g) => h.face && g.materialIndex === h.face.materialIndex);
      m = m[g ? g.materialIndex : 0];
    }
    if (m && m.name) enviar({ tipo: 'pieza', nombre: m.name });
  }
}
const pulsados = new Map();
let toqueIni = null, mirando = false, pellizco = null, ultimaMira = 0;
lienzo.addEventListener('pointerdown', (e) => {
  if (st.saliendo) return;
  lienzo.focus();
  try { lienzo.setPointerCapture(e.pointerId); } catch (x) {}
  cortarIntro();
  pulsados.set(e.pointerId, { x: e.clientX, y: e.clientY });
  if (e.pointerType === 'touch' && !st.joy && e.clientX < 0.4 * window.innerWidth) {
    st.joy = { id: e.pointerId, x0: e.clientX, y0: e.clientY, x: 0, y: 0 };
    const j = document.getElementById('joy');
    j.style.left = e.clientX + 'px'; j.style.top = e.clientY + 'px'; j.style.display = 'block'; j.classList.add('usado');
    return;
  }
  if (pulsados.size === 2) {
    const [a, b] = [...pulsados.values()];
    pellizco = { d: Math.hypot(a.x - b.x, a.y - b.y) || 1, campo: st.campo };
  }
  toqueIni = pulsados.size === 1 ? { id: e.pointerId, x: e.clientX, y: e.clientY, t: performance.now(), boton: e.button,
                                      tipo: e.pointerType, ux: e.clientX, uy: e.clientY } : null;
  mirando = false;
});
lienzo.addEventListener('pointermove', (e) => {
  if (st.saliendo) return;
  if (st.joy && e.pointerId === st.joy.id) {
    let dx = e.clientX - st.joy.x0, dy = e.clientY - st.joy.y0;
    const l = Math.hypot(dx, dy);
    if (l > 50) { dx *= 50 / l; dy *= 50 / l; }
    st.joy.x = dx / 50; st.joy.y = dy / 50;
    document.getElementById('pomo').style.transform = 'translate(' + dx + 'px,' + dy + 'px)';
    return;
  }
  if (pulsados.has(e.pointerId)) {
    pulsados.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (pellizco && pulsados.size === 2) {
      const [a, b] = [...pulsados.values()];
      st.campo = Math.min(90, Math.max(25, pellizco.campo * pellizco.d / (Math.hypot(a.x - b.x, a.y - b.y) || 1)));
      return;
    }
    const t = toqueIni;
    if (!t || t.id !== e.pointerId) return;
    if (!mirando && Math.hypot(e.clientX - t.x, e.clientY - t.y) >= 6) mirando = true;
    if (mirando) {
      const k = (t.tipo === 'mouse' ? 0.004 : 0.006) * camara.fov / 70;
      st.rumbo += (e.clientX - t.ux) * k;
      st.cabeceo = Math.max(-1.45, Math.min(1.45, st.cabeceo + (e.clientY - t.uy) * k));
      st.mirarA = null;
    }
    t.ux = e.clientX; t.uy = e.clientY;
    return;
  }
  if (e.pointerType === 'mouse' && !CFG.elegirPieza && pulso === null && !st.intro && preparado) {
    const ahora = performance.now();
    if (ahora - ultimaMira < 40) return;
    ultimaMira = ahora;
    const r = choqueBajo(e.clientX, e.clientY, true);
    if (r) ponerAnillo(r.h, false); else if (anillo.visible) { anillo.visible = false; cambio = true; }
  }
});
function soltar(e, cancelado) {
  pulsados.delete(e.pointerId);
  if (pulsados.size < 2) pellizco = null;
  if (st.joy && e.pointerId === st.joy.id) {
    st.joy = null;
    const j = document.getElementById('joy');
    j.classList.remove('usado');
    document.getElementById('pomo').style.transform = '';
    j.style.display = grueso ? 'block' : 'none';
    if (grueso) { j.style.left = '96px'; j.style.top = (window.innerHeight - 120) + 'px'; }
    return;
  }
  const t = toqueIni;
  if (!t || t.id !== e.pointerId) return;
  toqueIni = null;
  if (cancelado || st.saliendo || !preparado) return;
  if (!mirando && Math.hypot(e.clientX - t.x, e.clientY - t.y) <= 6 && performance.now() - t.t <= 450 &&
      pulsados.size === 0 && t.boton === 0) {
    if ((CFG.colocar || CFG.elegirPieza) && !e.altKey) accionEditor(e.clientX, e.clientY);
    else irA(e.clientX, e.clientY);
  }
}
lienzo.addEventListener('pointerup', (e) => soltar(e, false));
lienzo.addEventListener('pointercancel', (e) => soltar(e, true));
lienzo.addEventListener('pointerleave', (e) => { if (e.pointerType === 'mouse' && pulso === null && anillo.visible) { anillo.visible = false; cambio = true; } });
lienzo.addEventListener('wheel', (e) => {
  e.preventDefault();
  st.campo = Math.min(90, Math.max(25, st.campo * (1 + e.deltaY * 0.0012)));
}, { passive: false });
lienzo.addEventListener('contextmenu', (e) => e.preventDefault());

// ---- Teclado ----
const movimiento = new Set(['KeyW', 'KeyA', 'KeyS', 'KeyD', 'KeyQ', 'KeyE', 'KeyC', 'Space', 'ArrowUp', 'ArrowDown',
  'ArrowLeft', 'ArrowRight', 'ShiftLeft', 'ShiftRight']);
// El código físico de la tecla; sin él (teclados virtuales, eventos sin código), el que da su valor.
function codigo(e) {
  if (e.code) return e.code;
  const k = e.key || '';
  if (k.length === 1 && /[a-z]/i.test(k)) return 'Key' + k.toUpperCase();
  if (k === ' ') return 'Space';
  if (k === 'Shift') return 'ShiftLeft';
  return k;
}
window.addEventListener('keydown', (e) => {
  if (st.saliendo) return;
  const code = codigo(e);
  if (code === 'Escape') {
    if (plano.grande) { plano.grande = false; colocarPlano(); informarPlano(); } else enviar({ tipo: 'salir' });
    return;
  }
  if (code === 'KeyM') { if (!e.repeat) alternarPlanoGrande(); return; }
  if (code === 'KeyG') {
    if (!e.repeat) { window.fantasma(!st.fantasma); enviar({ tipo: 'fantasma', v: st.fantasma }); }
    return;
  }
  if (!movimiento.has(code)) return;
  e.preventDefault();
  cortarIntro();
  st.teclas.add(code);
});
window.addEventListener('keyup', (e) => { st.teclas.delete(codigo(e)); });
window.addEventListener('blur', () => { st.teclas.clear(); });

// ---- Puntos de valor y colores ----
const capa = document.getElementById('capa');
const botones = new Map();
let seleccion = null, ultimaVisibilidad = 0;
function escapar(t) {
  return String(t).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}
function aplicarColores() {
  for (const m of materiales) {
    const propio = m.userData.colorPropio;
    if (resaltar !== null && m.name === resaltar) { m.color.set(0xbe2918); continue; }
    const t = m.name ? colores[m.name] : undefined;
    if (typeof t === 'string' && /^#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?$/.test(t)) {
      const cantidad = t.length >= 9 ? parseInt(t.slice(7, 9), 16) / 255 : 1;
      m.color.copy(propio).lerp(new THREE.Color(t.slice(0, 7)), cantidad);
    } else m.color.copy(propio);
  }
  cambio = true;
}
window.recibir = (d) => {
  if (!d || typeof d !== 'object') return;
  if (d.color) capa.style.setProperty('--color', d.color);
  if (d.tamano) capa.style.setProperty('--tam', Number(d.tamano) + 'px');
  if (d.tamanoIcono) capa.style.setProperty('--ico', Number(d.tamanoIcono) + 'px'); else capa.style.removeProperty('--ico');
  if (Array.isArray(d.puntos)) {
    const vivos = new Set();
    for (const p of d.puntos) {
      if (!p || p.id == null) continue;
      const id = String(p.id);
      vivos.add(id);
      let b = botones.get(id);
      if (!b) {
        const el = document.createElement('button');
        el.className = 'hs';
        el.innerHTML = '<span class="ic"></span><span class="et"></span>';
        el.addEventListener('pointerdown', (e) => e.stopPropagation());
        el.addEventListener('click', (e) => { e.stopPropagation(); pulsarPunto(id); });
        capa.appendChild(el);
        b = { el, k: null };
        botones.set(id, b);
      }
      b.p = new THREE.Vector3(...(p.p || [0, 0, 0]).map(Number));
      b.n = new THREE.Vector3(...(p.n || [0, 1, 0]).map(Number));
      if (p.i) {
        if (p.k !== b.k) {
          b.k = p.k;
          const img = document.createElement('img');
          img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(p.i);
          b.el.firstChild.replaceChildren(img);
        }
        b.el.classList.add('conIcono');
      } else b.el.classList.remove('conIcono');
      b.el.lastChild.innerHTML = '<b>' + escapar(p.e == null ? '' : p.e) + '</b>' + (p.v == null ? '' : ' ' + escapar(p.v));
    }
    for (const [id, b] of botones) if (!vivos.has(id)) { b.el.remove(); botones.delete(id); }
  }
  if ('sel' in d) seleccion = d.sel == null ? null : String(d.sel);
  for (const [id, b] of botones) b.el.classList.toggle('sel', id === seleccion);
  if (d.colores && typeof d.colores === 'object') colores = d.colores;
  if ('resaltar' in d) resaltar = d.resaltar == null ? null : String(d.resaltar);
  aplicarColores();
};
function pulsarPunto(id) {
  if (st.saliendo) return;
  const b = botones.get(id);
  enviar({ tipo: 'pulsado', id });
  pararVisita(true);
  dejarParada();
  if (!b || CFG.colocar || CFG.elegirPieza) return;
  acabarVuelo();
  const d = b.p.clone().addScaledVector(b.n.clone().normalize(), 1.2 * U);
  if (!st.fantasma) d.y = st.pos.y;
  st.destino = d;
  st.mirarA = b.p.clone();
}
function colocarPuntos() {
  const W = window.innerWidth, H = window.innerHeight;
  for (const b of botones.values()) {
    const v = b.p.clone().project(camara);
    const fuera = v.z < -1 || v.z > 1;
    b.el.style.display = fuera ? 'none' : '';
    if (!fuera) b.el.style.transform = 'translate(' + ((v.x + 1) / 2 * W) + 'px,' + ((1 - v.y) / 2 * H) + 'px) translate(-50%, -50%)';
  }
}
function ocultacionPuntos() {
  for (const b of botones.values()) {
    const d = b.p.clone().sub(camara.position);
    const l = d.length();
    const h = l > 0 ? primerChoque(camara.position, d.normalize(), l) : null;
    b.el.classList.toggle('oculto', !!h && h.distance < l - 0.05 * U);
  }
}

// ---- Sombreado ----
async function prepararSombreado() {
  if (!CFG.sombreado || grueso) return;
  try {
    const [{ EffectComposer }, { RenderPass }, { GTAOPass }, { OutputPass }] = await Promise.all([
      import('three/addons/postprocessing/EffectComposer.js'), import('three/addons/postprocessing/RenderPass.js'),
      import('three/addons/postprocessing/GTAOPass.js'), import('three/addons/postprocessing/OutputPass.js')]);
    const c = new EffectComposer(renderer);
    c.addPass(new RenderPass(escena, camara));
    const g = new GTAOPass(escena, camara, window.innerWidth, window.innerHeight);
    g.updateGtaoMaterial({ radius: 0.5 * U, thickness: 1 * U, distanceExponent: 1.5, distanceFallOff: 1, scale: 1.2, samples: 16 });
    g.updatePdMaterial({ lumaPhi: 10, depthPhi: 2, normalPhi: 3, radius: 6, rings: 2, samples: 16 });
    g.blendIntensity = 0.85;
    c.addPass(g);
    c.addPass(new OutputPass());
    c.setSize(window.innerWidth, window.innerHeight);
    // Un fotograma fuera de la pantalla para que sus sombreadores se compilen antes de entrar.
    const destino = new THREE.WebGLRenderTarget(4, 4);
    renderer.setRenderTarget(destino);
    c.renderToScreen = false;
    c.render(0);
    c.renderToScreen = true;
    renderer.setRenderTarget(null);
    destino.dispose();
    compositor = c; gtao = g;
    cambio = true;
  } catch (e) {
    console.error('Recorrido: sombreado no disponible', e && e.message ? e.message : e);
  }
}

// ---- Bucle ----
let antes = performance.now();
function bucle(ahora) {
  requestAnimationFrame(bucle);
  const dt = Math.min(0.05, Math.max(0, (ahora - antes) / 1000));
  const antes0 = antes;
  antes = ahora;
  if (!preparado) return;
  if (st.intro) avanzarVuelo(st.intro, dt);
  else if (!st.saliendo) andar(dt);
  revisarPlanta(dt);
  revisarRaton();
  if (plano.ocupado) plano.fotogramas.push(ahora - antes0);
  latirAnillo(dt);
  if (!st.intro && !st.saliendo && Math.abs(camara.fov - st.campo) > 1e-4) {
    camara.fov += (st.campo - camara.fov) * (1 - Math.exp(-12 * dt));
    aplicarProyeccion();
    cambio = true;
  }
  const pose = st.pos.x.toFixed(4) + ' ' + st.pos.y.toFixed(4) + ' ' + st.pos.z.toFixed(4) + ' ' +
    st.rumbo.toFixed(4) + ' ' + st.cabeceo.toFixed(4);
  if (pose === ultimaPose && !cambio) return;
  ultimaPose = pose;
  cambio = false;
  camara.position.copy(st.pos);
  camara.rotation.set(st.cabeceo, st.rumbo, 0, 'YXZ');
  camara.updateMatrixWorld();
  const dentro = st.fondo >= 1 && !st.intro && !st.saliendo;
  if (compositor && dentro) compositor.render(dt); else renderer.render(escena, camara);
  window.fotogramas = (window.fotogramas || 0) + 1;
  colocarPuntos();
  grabarRastro();
  marcadoresPlano();
  if (ahora - ultimaVisibilidad > 250) { ultimaVisibilidad = ahora; ocultacionPuntos(); }
}
requestAnimationFrame(bucle);
window.addEventListener('resize', () => {
  renderer.setSize(window.innerWidth, window.innerHeight);
  if (compositor) compositor.setSize(window.innerWidth, window.innerHeight);
  if (st.intro && st.intro.sentido && apertura === null) apertura = 0;
  aplicarProyeccion();
  colocarPlano();
  informarPlano();
  cambio = true;
});
// Lo que las pruebas leen del caminante.
window.estadoRecorrido = () => ({ p: [st.pos.x, st.pos.y, st.pos.z], rumbo: st.rumbo, cabeceo: st.cabeceo, U,
  fantasma: st.fantasma, vuelo: !!st.intro, saliendo: st.saliendo, parada: st.paradaActual, visita: !!st.visita,
  destino: !!st.destino, quieto: st.vel.lengthSq() === 0 });
// Y del plano: si existe y se ve, su suelo, su marco, cuántos se acabaron, los intervalos entre fotogramas
// mientras se analizaba (ms) y dónde cae en la pantalla un punto (x, z) del modelo.
window.estadoPlano = () => ({ existe: plano.existe, visible: plano.visible, grande: plano.grande, piso: plano.piso,
  marco: plano.marco, hechos: plano.hechos, ocupado: plano.ocupado, fotogramas: plano.fotogramas.slice(),
  rebanadas: plano.rebanadas.slice(), pines: lamina.querySelectorAll('.pin').length, rastro: plano.rastro.length });
window.planoEnPantalla = (x, z) => {
  if (!plano.marco) return null;
  const [u, v] = aPlano(x, z), r = lamina.getBoundingClientRect();
  return [r.left + u / plano.w * r.width, r.top + v / plano.h * r.height];
};
// Tras el módulo entero: el ajuste de materiales de Rhino va detrás del guion.
Promise.resolve().then(cargar);
enviar({ tipo: 'listo' });
)JS";

} // namespace

// Returns the text of the page and loads nothing itself. Once shown, the page sends 'listo', then
// 'progreso', 'materiales' and at last 'cargado'. The download fills progress up to 0.7 and the
// ray structures the rest: half downloaded is 0.35, half the triangles indexed is 0.85.
// `irAParada` and `visita` do nothing before the model is ready, while colours given to `recibir`
// earlier are kept and applied on loading. With a usable `desde`, `window.salir` flies back for
// 2.2 s before sending 'salido'; without one it sends it at once.
QString paginaRecorrido3D(bool colocar, const std::optional<VistaCamara>& desde, bool elegirPieza,
                          const std::optional<EntradaRecorrido>& entrada, const std::optional<QRectF>& marco,
                          bool minimapa, bool sombreado, const QString& url)
{
    // Worked out once and used both for the decoder paths in the configuration and for the import
    // map, so the loaders and the decoders they fetch come from the same place.
    const QString base = baseTexto();
    // The keys must match the names the script reads from `CFG`; a misspelt one reads as undefined
    // there, which counts as off. `rhino` picks the loader: a Rhino model is turned -90° about X,
    // because its Z points up, and its file units set the scale, while the other path takes one
    // unit as one metre. Both decoder paths end in a slash because the loaders append file names
    // to them. `QString(...)` around the sums gives QJsonValue a real string even where + yields a
    // string builder. `sombreado` has no effect on touch screens, where `prepararSombreado`
    // returns at once.
    QJsonObject cfg{
        {u"url"_s, url},
        {u"rhino"_s, esModeloRhino(url)},
        {u"rhino3dm"_s, QString(base + u"rhino3dm/"_s)},
        {u"draco"_s, QString(base + u"three/examples/jsm/libs/draco/gltf/"_s)},
        {u"entrada"_s, QJsonValue(QJsonValue::Null)},
        {u"colocar"_s, colocar},
        {u"elegirPieza"_s, elegirPieza},
        {u"desde"_s, QJsonValue(QJsonValue::Null)},
        {u"marco"_s, QJsonValue(QJsonValue::Null)},
        {u"minimapa"_s, minimapa},
        {u"sombreado"_s, sombreado},
    };
    // The position is that of the eyes, not the feet, in model units: the script subtracts 1.6 m
    // from its height to find the floor for the plan. It must hold at least three values. The
    // angles are in radians; `rumbo` 0 looks along -Z, π/2 along -X, and a positive `cabeceo`
    // looks up. When null, `sitioLibre` tries rings around the model's centre from 0 to 6 m in
    // steps of 0.5 m, with 4 points at 0.5 m and 8 at 1 m, and takes the first whose lowest floor
    // has 1.8 m clear above it.
    if (entrada)
        cfg[u"entrada"_s] =
            QJsonObject{{u"posicion"_s,
                         QJsonArray{entrada->posicion()[0], entrada->posicion()[1], entrada->posicion()[2]}},
                        {u"rumbo"_s, entrada->rumbo()},
                        {u"cabeceo"_s, entrada->cabeceo()}};
    // The orbital view the walk starts from and returns to. `poseDeVista` splits `orbita` into
    // turn, angle from the vertical and distance, all three needed; an angle without "deg" counts
    // as radians, and the distance is used as it stands. "0deg 90deg 5" puts the camera 5 units
    // from the target along +Z and level with it. If `objetivo` lacks three readable numbers, the
    // model's centre is used. `campo` falls back to 45 degrees and is held between 10 and 100, so
    // "5deg" gives 10.
    if (desde)
        cfg[u"desde"_s] = QJsonObject{{u"id"_s, desde->id()},
                                      {u"nombre"_s, desde->nombre()},
                                      {u"orbita"_s, desde->orbita()},
                                      {u"objetivo"_s, desde->objetivo()},
                                      {u"campo"_s, desde->campo()}};
    // Left, top, width and height as fractions of the window, in that order: where the orbital
    // view sits on the page. `aplicarProyeccion` shifts the projection so the image is centred on
    // that rectangle and widens it to the whole window during the flight. For (0.5, 0, 0.5, 1) in
    // a window 1000 px wide, the centre starts at 750 px, passes 625 half way and ends at 500.
    // Pixel values would throw the image far off the window. Left null, the ordinary projection is
    // used throughout the flight.
    if (marco)
        cfg[u"marco"_s] = QJsonArray{marco->left(), marco->top(), marco->width(), marco->height()};

    // A working copy, since the rules that depend on the options are added behind the fixed ones.
    // Being last is what makes them count: between selectors of equal weight CSS takes the later
    // rule, so put before `estilos` they would lose wherever both set the same property.
    QString estilosPagina = QString::fromUtf16(estilos);
    // In this mode a plain click on the model does not walk: `accionEditor` sends a 'punto'
    // message with the spot and the surface normal, turned to face the viewer when it points away.
    // The crosshair tells the user so; holding Alt still walks. Choosing pieces does not get this
    // cursor, and if both flags are set placing points wins, because `accionEditor` tests
    // `colocar` first.
    if (colocar)
        estilosPagina += u"canvas { cursor: crosshair; }\n"_s;
    // Lets what lies behind the page show through until the walk takes over. The body stays at
    // opacity 0 until `preparar` has put the camera in the orbital pose, so the fade-in begins on
    // a matching image. The 0.45 s here is the same as `espera` in `preparar`, which holds the
    // flight until the fade is over; change one and the other must follow, or the camera moves
    // while the page is still half transparent. The scene's own background starts clear too, and
    // `ponerFondo` brings it in during the flight.
    if (desde)
        estilosPagina += u"html { background: transparent; } body { background: transparent; opacity: 0;"
                         u" transition: opacity 0.45s; }\n"_s;

    // The order matters. The import map must precede the module that uses its names, and
    // `window.CFG` must exist before the script reads it. `#capa`, `#joy` and `#mapa` are
    // positioned and the script inserts its canvas as the first child of the body, so they are
    // drawn above the model. Inside `#lamina` the trail lies over the plan and the markers over
    // both for the same reason. The viewBox runs from -30 to 30, which puts the walker at (0, 0),
    // the point the marker turns about; the cone's path is left empty for `marcadoresPlano` to
    // fill.
    QString html = uR"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<script>@@REGISTRO@@</script>
<meta name="viewport" content="width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no">
<style>@@ESTILOS@@</style>
<script type="importmap">{"imports": {"three": "@@BASE@@three/build/three.module.js", "three/addons/": "@@BASE@@three/examples/jsm/", "three-mesh-bvh": "@@BASE@@three-mesh-bvh/build/index.module.js", "meshoptimizer": "@@BASE@@meshoptimizer/meshopt_decoder.module.js"}}</script>
<script>window.CFG = @@CFG@@;</script>
</head><body>
<div id="capa"></div>
<div id="joy"><div id="pomo"></div></div>
<div id="mapa"><div id="lamina"><canvas id="plano"></canvas><canvas id="rastro"></canvas><div id="meta"></div><div id="mira"></div>
<div id="yo"><svg width="60" height="60" viewBox="-30 -30 60 60"><circle class="halo" r="9"></circle><path class="cono"></path><circle class="punto" r="5.5"></circle></svg></div></div>
<button id="ampliar" title="Ampliar el plano (M)">⤢</button><div id="escala"></div></div>
<script type="module">@@GUION@@
@@MATERIALES@@
</script>
</body></html>
)HTML"_s;
    // Each call searches the whole text and changes all matches, so one step fills the four uses
    // of the base in the import map. The styles, the script and the materials code go in as they
    // are, without the escaping done to the configuration, so none of them may contain the closing
    // tag of the element that holds it. The materials code shares the script's module and comes
    // after it; the script therefore puts off `cargar` to a microtask, which runs once the module
    // body has finished, in time to find `window.ajustarMaterialesRhino` if that code defines it.
    return html.replace(u"@@REGISTRO@@"_s, registroMensajes3D())
        .replace(u"@@ESTILOS@@"_s, estilosPagina)
        .replace(u"@@BASE@@"_s, base)
        .replace(u"@@CFG@@"_s, configuracion(cfg))
        .replace(u"@@GUION@@"_s, QString::fromUtf16(guion))
        .replace(u"@@MATERIALES@@"_s, jsMaterialesRhino3D());
}
