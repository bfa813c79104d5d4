/*
 * Builds the HTML and JavaScript for showing one 3D model in a web view. An address whose path
 * ends in .3dm gets a three.js page written out here; any other address gets the model-viewer
 * page, whose template comes from the application's assets. Both are made by replacing @@NAME@@
 * markers in a text, and both carry the same console-forwarding script and the same message and
 * touch functions. The base address of the JavaScript libraries is the shared state: it is written
 * into each page as text when that page is built, so it must be set before then.
 */
#include "Diagrama/Visor3D/PaginasModelo3D.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Web/EsquemaWeb.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace PaginasModelo3DInterno {

// The one copy of the base address, handed out as a mutable reference: fijarBaseBibliotecas3D
// assigns through it, while baseTexto and baseBibliotecas3D read it.
QUrl& base()
{
    // EsquemaWeb::base() is asked once, on the first call. A later assignment replaces the value
    // and this initialiser does not run again.
    static QUrl b = EsquemaWeb::base();
    return b;
}

QString baseTexto()
{
    QString t = base().toString();
    if (!t.endsWith(u'/'))
        t += u'/';
    return t;
}

// Un valor de JavaScript dentro de un <script>: JSON con cada "<" escrito \u003c, así que ningún texto
// cierra el elemento.
QString json(const QJsonValue& v)
{
    QString t = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    t = t.mid(1, t.size() - 2);
    return t.replace(u'<', u"\\u003c"_s);
}

// Without a view the result is JSON null, which aplicarVista in the Rhino page takes as "keep the
// automatic framing". The three keys are the ones that function reads and pedirCamara sends back,
// so they must change together.
QJsonValue vistaJson(const std::optional<VistaCamara>& v)
{
    if (!v)
        return QJsonValue::Null;
    return QJsonObject{{u"orbita"_s, v->orbita()}, {u"objetivo"_s, v->objetivo()}, {u"campo"_s, v->campo()}};
}

// El reenvío de la consola; `transporte` es el cuerpo de la función que manda {nivel, texto}.
QString registro(const QString& transporte)
{
    // Each different pair of level and text is sent once, up to 200 per page, so an error repeated
    // on every frame cannot flood the application. The text is cut to 2000 characters before the
    // comparison, so messages that differ only after that point count as one. The error listener
    // is registered in the capture phase because failed loads of scripts or images do not bubble
    // up to window. The original console functions are still called, and the level 'info' only
    // arrives through window.registrar3D.
    QString js = uR"JS((function () {
  var enviados = {}, cuenta = 0;
  function mandar(nivel, texto) { @@TRANSPORTE@@ }
  function enviar(nivel, texto) {
    texto = String(texto).slice(0, 2000);
    var k = nivel + '\u0000' + texto;
    if (enviados[k] || cuenta >= 200) return;
    enviados[k] = 1; cuenta++;
    try { mandar(nivel, texto); } catch (e) {}
  }
  window.registrar3D = enviar;
  function texto(a) {
    if (a instanceof Error) return a.name + ': ' + a.message + (a.stack ? '\n' + a.stack : '');
    if (a && typeof a === 'object' && a.type === 'error' && a.error) return texto(a.error);
    if (a && typeof a === 'object') { try { var j = JSON.stringify(a); if (j !== undefined) return j; } catch (e) {} }
    return String(a);
  }
  ['error', 'warn'].forEach(function (n) {
    var propia = console[n];
    console[n] = function () {
      try { enviar(n, Array.prototype.map.call(arguments, texto).join(' ')); } catch (e) {}
      return propia.apply(console, arguments);
    };
  });
  window.addEventListener('error', function (ev) {
    var t = ev.target;
    if (t && t !== window && (t.src || t.href)) { enviar('error', 'No se pudo cargar ' + (t.src || t.href)); return; }
    var m = ev.message || 'Error';
    if (ev.filename) m += ' (' + ev.filename + ':' + ev.lineno + ')';
    if (ev.error && ev.error.stack) m += '\n' + ev.error.stack;
    enviar('error', m);
  }, true);
  window.addEventListener('unhandledrejection', function (ev) { enviar('error', 'Promesa sin capturar: ' + texto(ev.reason)); });
})();)JS"_s;
    // The transport becomes the body of mandar, so it must use the parameter names nivel and
    // texto. What it throws synchronously is swallowed in enviar, after the message has been
    // counted as sent.
    return js.replace(u"@@TRANSPORTE@@"_s, transporte);
}

// Lo común: el envío de un mensaje a la aplicación.
constexpr auto jsPost = uR"JS(function post(m) {
  try {
    if (window.chrome && window.chrome.webview) window.chrome.webview.postMessage(m);
    else if (window.Velmora && window.Velmora.postMessage) window.Velmora.postMessage(JSON.stringify(m));
  } catch (e) {}
}
function registrar(n, t) { if (window.registrar3D) window.registrar3D(n, t); }
)JS";

// Toque: pulsar y soltar el puntero principal moviéndolo como mucho 6 px y en 600 ms como mucho.
constexpr auto jsToque = uR"JS(function toque(el) {
  var ini = null;
  el.addEventListener('pointerdown', function (e) { ini = e.isPrimary ? { x: e.clientX, y: e.clientY, t: performance.now() } : null; });
  el.addEventListener('pointercancel', function () { ini = null; });
  el.addEventListener('pointerup', function (e) {
    if (!ini || !e.isPrimary) return;
    var d = Math.hypot(e.clientX - ini.x, e.clientY - ini.y), t = performance.now() - ini.t;
    ini = null;
    if (d <= 6 && t <= 600) post({ tipo: 'tocado' });
  });
}
)JS";

// La plantilla de la página de model-viewer, leída una vez de los activos.
const QString& plantillaModelViewer()
{
    // The lambda runs on the first call only and its result is kept for the whole process. That
    // includes a failed read: later calls return the same empty string without opening the file
    // again, and the page built from it is empty too.
    static const QString plantilla = [] {
        QFile f(Activos::ruta(u"paginas/visor-model-viewer.html"_s));
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "No se pudo leer la plantilla del visor 3D:" << f.fileName();
            return QString();
        }
        return QString::fromUtf8(f.readAll());
    }();
    return plantilla;
}

// Los valores de la página de model-viewer, que su plantilla lee de `window.VISOR3D`.
QJsonObject datosModelViewer(bool girarSolo, bool controles, const QString& url,
                             const OpcionesPaginaModelo3D& o)
{
    // El modelo se precarga solo por http(s).
    const QUrl direccion(url);
    const bool precargar =
        direccion.isValid() && (direccion.scheme() == u"https" || direccion.scheme() == u"http");
    // The names of these keys are the contract with the template's script; renaming one here means
    // renaming it there as well.
    return QJsonObject{
        {u"url"_s, url},
        {u"vista"_s, vistaJson(o.vistaInicial)},
        {u"girarSolo"_s, girarSolo},
        {u"controles"_s, controles},
        {u"colocar"_s, o.colocar},
        {u"elegirPieza"_s, o.elegirPieza},
        {u"toque"_s, o.toque},
        {u"precargar"_s, precargar},
        {u"base"_s, baseTexto()},
        {u"fuente"_s,
         QString(u"'"_s + QString::fromUtf16(Fuentes::familiaInter) + u"', system-ui, sans-serif"_s)},
    };
}

QString paginaModelViewer(bool girarSolo, bool controles, const QString& url, const OpcionesPaginaModelo3D& o)
{
    // A copy is needed because replace changes the string in place; the cached template must keep
    // its markers for the next page.
    QString html = plantillaModelViewer();
    // The data go in last: they carry the model's address, and a marker inside that text would be
    // replaced if another step came after it.
    return html.replace(u"@@REGISTRO@@"_s, registroMensajes3D())
        .replace(u"@@POST@@"_s, QString::fromUtf16(jsPost))
        .replace(u"@@TOQUE@@"_s, QString::fromUtf16(jsToque))
        .replace(u"@@DATOS@@"_s, json(datosModelViewer(girarSolo, controles, url, o)));
}

// The page posts 'listo' before loading starts, 'progreso' with a fraction from 0 to 1 when the
// total size is known, then 'cargado' or 'fallo'. Once loaded, the model turns -90 degrees about
// X, from Rhino's Z-up to three.js's Y-up, and only then is its box measured. The camera is framed
// by the box diagonal s: for s = 10 it stands about 10.1 from the centre, with near 0.01 and far
// 1000. An empty box uses s = 1 and the origin. The requested view comes last, so it overrides
// this framing.
QString paginaRhino(bool girarSolo, bool controles, bool toque, const QString& url,
                    const std::optional<VistaCamara>& vista)
{
    // A frame is drawn only when pintar is set, so code that changes the scene or the camera must
    // set it. View texts are split at spaces by partes, which turns degrees into radians: "90deg
    // 75deg 3m" gives 1.571, 1.309 and 3, while a part such as "auto" or "105%" gives null and
    // leaves that value as it was. The recording script stands first in the head so that it is
    // listening before the module and its imports load.
    QString html = uR"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<script>@@REGISTRO@@</script>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
html, body { margin: 0; padding: 0; width: 100%; height: 100%; overflow: hidden; background: transparent; }
canvas { display: block; width: 100%; height: 100%; }
@@CURSOR@@
</style>
<script type="importmap">{"imports": {"three": "@@BASE@@three/build/three.module.js", "three/addons/": "@@BASE@@three/examples/jsm/"}}</script>
</head><body>
<script type="module">
import * as THREE from 'three';
import { OrbitControls } from 'three/addons/controls/OrbitControls.js';
import { Rhino3dmLoader } from 'three/addons/loaders/3DMLoader.js';
import { RoomEnvironment } from 'three/addons/environments/RoomEnvironment.js';
const URL_MODELO = @@URL@@, VISTA = @@VISTA@@, GIRAR = @@GIRAR@@, CONTROLES = @@CONTROLES@@, TOQUE = @@TOQUE@@;
@@POST@@
@@TOQUEJS@@
const renderer = new THREE.WebGLRenderer({ antialias: true, alpha: true, powerPreference: 'low-power' });
renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
renderer.setSize(window.innerWidth, window.innerHeight);
renderer.setClearColor(0x000000, 0);
document.body.appendChild(renderer.domElement);
const escena = new THREE.Scene();
const pmrem = new THREE.PMREMGenerator(renderer);
escena.environment = pmrem.fromScene(new RoomEnvironment(), 0.04).texture;
escena.add(new THREE.HemisphereLight(0xffffff, 0x666666, 2.2));
const sol = new THREE.DirectionalLight(0xffffff, 1.6);
sol.position.set(5, 10, 7);
escena.add(sol);
const camara = new THREE.PerspectiveCamera(40, window.innerWidth / Math.max(1, window.innerHeight), 0.01, 1e7);
camara.position.set(1, 1, 1);
const controles = new OrbitControls(camara, renderer.domElement);
controles.enabled = CONTROLES;
controles.enablePan = false;
controles.enableDamping = true;
controles.autoRotate = GIRAR;
controles.autoRotateSpeed = 1.2;
let pintar = true;
controles.addEventListener('change', () => { pintar = true; });
function bucle() {
  requestAnimationFrame(bucle);
  if (controles.update()) pintar = true;
  if (!pintar) return;
  pintar = false;
  renderer.render(escena, camara);
}
requestAnimationFrame(bucle);
window.addEventListener('resize', () => {
  camara.aspect = window.innerWidth / Math.max(1, window.innerHeight);
  camara.updateProjectionMatrix();
  renderer.setSize(window.innerWidth, window.innerHeight);
  pintar = true;
});
if (TOQUE) toque(renderer.domElement);
function partes(t) {
  return String(t == null ? '' : t).trim().split(/\s+/).map((p) => {
    const m = /^(-?[0-9.]+(?:e[-+]?[0-9]+)?)([a-z]*)$/i.exec(p);
    if (!m) return null;
    const v = parseFloat(m[1]);
    if (!isFinite(v)) return null;
    return m[2].toLowerCase() === 'deg' ? v * Math.PI / 180 : v;
  });
}
function aplicarVista(v) {
  if (!v) return;
  const o = partes(v.objetivo);
  if (o.length >= 3 && o[0] !== null && o[1] !== null && o[2] !== null) controles.target.set(o[0], o[1], o[2]);
  const s = new THREE.Spherical().setFromVector3(camara.position.clone().sub(controles.target));
  const orb = partes(v.orbita);
  // Azimut, ángulo polar y distancia: cada parte que no da la vista se queda como estaba.
  if (orb[0] != null) s.theta = orb[0];
  if (orb[1] != null) s.phi = orb[1];
  if (orb[2] != null) s.radius = orb[2];
  camara.position.copy(new THREE.Vector3().setFromSpherical(s).add(controles.target));
  const c = partes(v.campo);
  if (c[0] != null) { camara.fov = c[0] * 180 / Math.PI; camara.updateProjectionMatrix(); }
  camara.lookAt(controles.target);
  controles.update();
  pintar = true;
}
window.recibir = (d) => {
  if (!d || typeof d !== 'object' || !d.irA) return;
  controles.autoRotate = false;
  aplicarVista(d.irA);
};
window.pedirCamara = () => {
  const s = new THREE.Spherical().setFromVector3(camara.position.clone().sub(controles.target));
  const t = controles.target;
  post({ tipo: 'camara', orbita: s.theta + 'rad ' + s.phi + 'rad ' + s.radius + 'm',
         objetivo: t.x + 'm ' + t.y + 'm ' + t.z + 'm', campo: camara.fov.toFixed(2) + 'deg' });
};
window.girarSolo = (v) => { controles.autoRotate = !!v; pintar = true; };
// La imagen de la vista para las exportaciones: se dibuja y se lee en el mismo paso.
window.instantanea = () => { renderer.render(escena, camara); return renderer.domElement.toDataURL('image/png'); };
const cargador = new Rhino3dmLoader();
cargador.setLibraryPath('@@BASE@@rhino3dm/');
@@MATERIALES@@
window.ajustarMaterialesRhino(cargador);
function diagnosticar(objeto) {
  let mallas = 0, otros = 0;
  const nombres = [];
  objeto.traverse((o) => {
    if (o.isMesh) {
      mallas++;
      [].concat(o.material || []).forEach((m) => { const n = m.name || '(sin nombre)'; if (nombres.indexOf(n) < 0) nombres.push(n); });
    } else if (o.isLine || o.isPoints || o.isSprite) otros++;
  });
  let t = 'Rhino: ' + mallas + ' mallas, ' + nombres.length + ' materiales (' + nombres.join(', ') + ')';
  if (otros) t += ', ' + otros + ' curvas/puntos (no se pintan como sólido)';
  if (!mallas) t += ': no hay mallas de render, no se verá nada';
  registrar(mallas ? 'info' : 'error', t);
}
post({ tipo: 'listo' });
cargador.load(URL_MODELO, (objeto) => {
  objeto.rotation.x = -Math.PI / 2;
  escena.add(objeto);
  diagnosticar(objeto);
  objeto.updateMatrixWorld(true);
  const caja = new THREE.Box3().setFromObject(objeto);
  let s = caja.isEmpty() ? 0 : caja.getSize(new THREE.Vector3()).length();
  if (!(s > 0)) s = 1;
  const centro = caja.isEmpty() ? new THREE.Vector3() : caja.getCenter(new THREE.Vector3());
  controles.target.copy(centro);
  camara.position.copy(centro).add(new THREE.Vector3(0.55 * s, 0.4 * s, 0.75 * s));
  camara.near = s / 1000;
  camara.far = 100 * s;
  camara.updateProjectionMatrix();
  controles.update();
  aplicarVista(VISTA);
  pintar = true;
  post({ tipo: 'cargado' });
}, (e) => {
  if (e && e.lengthComputable && e.total > 0) post({ tipo: 'progreso', v: e.loaded / e.total });
}, (error) => {
  console.error('No se pudo abrir el .3dm', URL_MODELO, error);
  post({ tipo: 'fallo' });
});
</script>
</body></html>
)HTML"_s;
    // URL and VISTA pass through json because they land in the script as literals, and json also
    // supplies the quotes of the address. The flags are written as the bare words true and false.
    // The closing @@ keeps TOQUE, a flag, apart from TOQUEJS, the function it switches on. BASE
    // occurs in three places, and one call fills them all.
    return html.replace(u"@@REGISTRO@@"_s, registroMensajes3D())
        .replace(u"@@BASE@@"_s, baseTexto())
        .replace(u"@@CURSOR@@"_s, toque ? u"canvas { cursor: pointer; }"_s : QString())
        .replace(u"@@URL@@"_s, json(url))
        .replace(u"@@VISTA@@"_s, json(vistaJson(vista)))
        .replace(u"@@GIRAR@@"_s, girarSolo ? u"true"_s : u"false"_s)
        .replace(u"@@CONTROLES@@"_s, controles ? u"true"_s : u"false"_s)
        .replace(u"@@TOQUE@@"_s, toque ? u"true"_s : u"false"_s)
        .replace(u"@@POST@@"_s, QString::fromUtf16(jsPost))
        .replace(u"@@TOQUEJS@@"_s, QString::fromUtf16(jsToque))
        .replace(u"@@MATERIALES@@"_s, jsMaterialesRhino3D());
}

} // namespace PaginasModelo3DInterno

QUrl baseBibliotecas3D()
{
    return PaginasModelo3DInterno::base();
}

// Affects only pages built afterwards; a page that already exists keeps the old address in its
// text.
void fijarBaseBibliotecas3D(const QUrl& base)
{
    PaginasModelo3DInterno::base() = base;
}

// Decides by the extension alone, in upper or lower case; the file's content is not looked at.
bool esModeloRhino(const QString& url)
{
    const QUrl u(url);
    const QString ruta = u.isValid() && !u.scheme().isEmpty() ? u.path() : url;
    return ruta.toLower().endsWith(u".3dm");
}

// Of the options, the Rhino page receives only toque and vistaInicial; colocar and elegirPieza
// have an effect only through the model-viewer data.
QString paginaModelo3D(bool girarSolo, bool controles, const QString& url,
                       const OpcionesPaginaModelo3D& opciones)
{
    if (esModeloRhino(url))
        return PaginasModelo3DInterno::paginaRhino(girarSolo, controles, opciones.toque, url,
                                                   opciones.vistaInicial);
    return PaginasModelo3DInterno::paginaModelViewer(girarSolo, controles, url, opciones);
}

// Wraps the loader's internal _createMaterial, so window.ajustarMaterialesRhino must be called
// before load, as materials are created while the file is being read. The script expects THREE and
// registrar to be in scope in the module that contains it.
QString jsMaterialesRhino3D()
{
    // Colours come as channels from 0 to 255 and suma adds the three; under 30 counts as black. A
    // black diffuse with reflectivity above 0.5 is treated as metal: with reflection colour (200,
    // 180, 90), sum 470, and glossiness 0.9, it becomes colour (0.78, 0.71, 0.35), metalness 1 and
    // roughness 0.15, since 1 - 0.9 falls below the minimum. The preview colour is used only if
    // the reflection is black too. Physically based materials are returned as the loader made
    // them, and the notice about objects without material is logged once per loader.
    return uR"JS(function suma(c) { return c ? (c.r || 0) + (c.g || 0) + (c.b || 0) : 0; }
window.ajustarMaterialesRhino = (cargador) => {
// La corrección de materiales: lo que el cargador hace, ajustado a como se ve en Rhino.
const crear = cargador._createMaterial.bind(cargador);
let avisoSinMaterial = false;
cargador._createMaterial = (m, entorno) => {
  const hecho = crear(m, entorno);
  if (m === undefined) {
    if (!avisoSinMaterial) { avisoSinMaterial = true; registrar('info', 'Objetos sin material: blanco mate, como Rhino'); }
    return new THREE.MeshStandardMaterial({ color: new THREE.Color(0.83, 0.83, 0.83), metalness: 0.1, roughness: 0.7,
                                            side: THREE.DoubleSide, name: hecho.name });
  }
  if (m.pbrSupported) return hecho;
  if (suma(m.diffuseColor) < 30 && (m.reflectivity || 0) > 0.5) {
    const nombre = m.name || '';
    let c = null, de = '';
    if (suma(m.reflectionColor) >= 30) { c = m.reflectionColor; de = 'reflejo'; }
    else if (suma(m.previewColor) >= 30) { c = m.previewColor; de = 'color de vista previa'; }
    if (!c) { registrar('warn', 'Material «' + nombre + '»: difuso negro y sin color de reflejo ni de vista previa: sale negro'); return hecho; }
    hecho.color = new THREE.Color(c.r / 255, c.g / 255, c.b / 255);
    hecho.metalness = 1;
    hecho.roughness = Math.max(0.15, 1 - (m.reflectionGlossiness || 0));
    registrar('info', 'Material «' + nombre + '»: metal clásico, color tomado del ' + de);
  }
  return hecho;
};
};
)JS"_s;
}

// Repeats the two routes of post instead of calling it, because this script runs in the head,
// before the module that defines post. One route receives an object and the other a JSON string.
// With neither present the message is dropped, though the console still shows it.
QString registroMensajes3D()
{
    return PaginasModelo3DInterno::registro(uR"JS(var m = { tipo: 'log', nivel: nivel, texto: texto };
    if (window.chrome && window.chrome.webview) window.chrome.webview.postMessage(m);
    else if (window.Velmora && window.Velmora.postMessage) window.Velmora.postMessage(JSON.stringify(m));)JS"_s);
}

// The same recorder for a page that reaches its host over HTTP: it posts {nivel, texto} to /log on
// the page's own origin.
QString jsRegistro3DServidor()
{
    // The catch on the promise is needed because the try in enviar sees only synchronous errors.
    // Without it, a failed request would reach the unhandledrejection listener of this same script
    // and be logged as a new error.
    return PaginasModelo3DInterno::registro(
        uR"JS(fetch('/log', { method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ nivel: nivel, texto: texto }) }).catch(function () {});)JS"_s);
}
