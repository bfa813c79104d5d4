#include "Diagrama/Visor3D/PaginaRecorrido3D.h"

#include "Diagrama/Visor3D/PaginasModelo3D.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QString baseTexto()
{
    QString t = baseBibliotecas3D().toString();
    if (!t.endsWith(u'/'))
        t += u'/';
    return t;
}

// La configuración como JSON dentro de un <script>: cada "<" escrito \u003c, así que ningún texto cierra
// el elemento.
QString configuracion(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)).replace(u'<', u"\\u003c"_s);
}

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
#lamina { position: relative; overflow: hidden; }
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
const plano = { querido: !!CFG.minimapa, existe: false, grande: false, visible: false, ultimo: '', paradas: [] };
function informarPlano() {
  const W = Math.max(1, window.innerWidth);
  const caja = document.getElementById('mapa');
  const v = plano.existe && plano.querido && !st.saliendo && !(st.intro && st.intro.sentido) &&
    Math.min(window.innerWidth, window.innerHeight) >= 260;
  plano.visible = v;
  caja.classList.toggle('visible', v);
  caja.classList.toggle('grande', v && plano.grande);
  const f = v ? (caja.offsetWidth + 14) / W : 0;
  const fg = v && plano.grande ? (caja.getBoundingClientRect().width + 28) / W : 0;
  const t = v + ' ' + f.toFixed(3) + ' ' + fg.toFixed(3);
  if (t === plano.ultimo) return;
  plano.ultimo = t;
  enviar({ tipo: 'plano', v, f, grande: v && plano.grande, fg });
}
function mostrarPlano() { informarPlano(); }
function ocultarPlano() { informarPlano(); }
function marcarPines() {
  document.querySelectorAll('#lamina .pin').forEach((p) => p.classList.toggle('actual', p.dataset.id === String(st.paradaActual)));
}
window.minimapa = (v) => {
  plano.querido = !!v;
  if (!plano.querido) plano.grande = false;
  informarPlano();
};
window.paradasPlano = (lista) => { plano.paradas = Array.isArray(lista) ? lista : []; };
function alternarPlanoGrande() {
  if (!plano.existe || !plano.querido) return;
  plano.grande = !plano.grande;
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
    if (plano.grande) { plano.grande = false; informarPlano(); } else enviar({ tipo: 'salir' });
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
  antes = ahora;
  if (!preparado) return;
  if (st.intro) avanzarVuelo(st.intro, dt);
  else if (!st.saliendo) andar(dt);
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
  if (ahora - ultimaVisibilidad > 250) { ultimaVisibilidad = ahora; ocultacionPuntos(); }
}
requestAnimationFrame(bucle);
window.addEventListener('resize', () => {
  renderer.setSize(window.innerWidth, window.innerHeight);
  if (compositor) compositor.setSize(window.innerWidth, window.innerHeight);
  if (st.intro && st.intro.sentido && apertura === null) apertura = 0;
  aplicarProyeccion();
  informarPlano();
  cambio = true;
});
// Lo que las pruebas leen del caminante.
window.estadoRecorrido = () => ({ p: [st.pos.x, st.pos.y, st.pos.z], rumbo: st.rumbo, cabeceo: st.cabeceo, U,
  fantasma: st.fantasma, vuelo: !!st.intro, saliendo: st.saliendo, parada: st.paradaActual, visita: !!st.visita,
  destino: !!st.destino });
// Tras el módulo entero: el ajuste de materiales de Rhino va detrás del guion.
Promise.resolve().then(cargar);
enviar({ tipo: 'listo' });
)JS";

} // namespace

QString paginaRecorrido3D(bool colocar, const std::optional<VistaCamara>& desde, bool elegirPieza,
                          const std::optional<EntradaRecorrido>& entrada, const std::optional<QRectF>& marco,
                          bool minimapa, bool sombreado, const QString& url)
{
    const QString base = baseTexto();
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
    if (entrada)
        cfg[u"entrada"_s] =
            QJsonObject{{u"posicion"_s,
                         QJsonArray{entrada->posicion()[0], entrada->posicion()[1], entrada->posicion()[2]}},
                        {u"rumbo"_s, entrada->rumbo()},
                        {u"cabeceo"_s, entrada->cabeceo()}};
    if (desde)
        cfg[u"desde"_s] = QJsonObject{{u"id"_s, desde->id()},
                                      {u"nombre"_s, desde->nombre()},
                                      {u"orbita"_s, desde->orbita()},
                                      {u"objetivo"_s, desde->objetivo()},
                                      {u"campo"_s, desde->campo()}};
    if (marco)
        cfg[u"marco"_s] = QJsonArray{marco->left(), marco->top(), marco->width(), marco->height()};

    QString estilosPagina = QString::fromUtf16(estilos);
    if (colocar)
        estilosPagina += u"canvas { cursor: crosshair; }\n"_s;
    if (desde)
        estilosPagina += u"html { background: transparent; } body { background: transparent; opacity: 0;"
                         u" transition: opacity 0.45s; }\n"_s;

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
<div id="yo"><svg width="0" height="0"><circle class="halo" r="9"></circle><path class="cono"></path><circle class="punto" r="5.5"></circle></svg></div></div>
<button id="ampliar" title="Ampliar el plano (M)">⤢</button><div id="escala"></div></div>
<script type="module">@@GUION@@
@@MATERIALES@@
</script>
</body></html>
)HTML"_s;
    return html.replace(u"@@REGISTRO@@"_s, registroMensajes3D())
        .replace(u"@@ESTILOS@@"_s, estilosPagina)
        .replace(u"@@BASE@@"_s, base)
        .replace(u"@@CFG@@"_s, configuracion(cfg))
        .replace(u"@@GUION@@"_s, QString::fromUtf16(guion))
        .replace(u"@@MATERIALES@@"_s, jsMaterialesRhino3D());
}
