#include "Diagrama/Visor3D/PaginasModelo3D.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Web/EsquemaWeb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace PaginasModelo3DInterno {

QUrl& base()
{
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

// Para un atributo HTML entre comillas dobles.
QString atributo(const QString& t)
{
    QString r = t;
    r.replace(u'&', u"&amp;"_s).replace(u'"', u"&quot;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
    return r;
}

// Un valor de JavaScript dentro de un <script>: JSON con cada "<" escrito \u003c, así que ningún texto
// cierra el elemento.
QString json(const QJsonValue& v)
{
    QString t = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    t = t.mid(1, t.size() - 2);
    return t.replace(u'<', u"\\u003c"_s);
}

QJsonValue vistaJson(const std::optional<VistaCamara>& v)
{
    if (!v)
        return QJsonValue::Null;
    return QJsonObject{{u"orbita"_s, v->orbita()}, {u"objetivo"_s, v->objetivo()}, {u"campo"_s, v->campo()}};
}

// El reenvío de la consola; `transporte` es el cuerpo de la función que manda {nivel, texto}.
QString registro(const QString& transporte)
{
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

QString paginaModelViewer(bool girarSolo, bool controles, const QString& url, const OpcionesPaginaModelo3D& o)
{
    QString atributos = u"src=\""_s + atributo(url) + u"\""_s;
    if (o.vistaInicial)
        atributos += u" camera-orbit=\""_s + atributo(o.vistaInicial->orbita()) + u"\" camera-target=\""_s +
                     atributo(o.vistaInicial->objetivo()) + u"\" field-of-view=\""_s +
                     atributo(o.vistaInicial->campo()) + u"\""_s;
    if (girarSolo)
        atributos += u" auto-rotate auto-rotate-delay=\"0\" rotation-per-second=\"20deg\""_s;
    if (controles)
        atributos += u" camera-controls disable-pan"_s;
    atributos +=
        u" interaction-prompt=\"none\" shadow-intensity=\"1\" exposure=\"1\" environment-image=\"neutral\""
        u" loading=\"eager\" autoplay"_s;

    QString html = uR"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<script>@@REGISTRO@@</script>
<meta name="viewport" content="width=device-width, initial-scale=1">
<script>
self.ModelViewerElement = self.ModelViewerElement || {};
self.ModelViewerElement.meshoptDecoderLocation = '@@BASE@@meshoptimizer/meshopt_decoder.js';
self.ModelViewerElement.dracoDecoderLocation = '@@BASE@@three/examples/jsm/libs/draco/gltf/';
</script>
<script>
(function () {
  customElements.whenDefined('model-viewer').then(function () {
    var C = customElements.get('model-viewer'), mv = document.getElementById('mv'), ultimoMovimiento = 0;
    C.minimumRenderScale = 1;
    mv.addEventListener('camera-change', function () { ultimoMovimiento = performance.now(); });
    mv.addEventListener('pointerdown', function () { C.minimumRenderScale = 0.6; });
    function soltar() {
      if (C.minimumRenderScale === 1) return;
      C.minimumRenderScale = 1;
      setTimeout(function () {
        if (performance.now() - ultimoMovimiento < 200) return;
        var o = mv.getCameraOrbit();
        mv.cameraOrbit = o.theta + 'rad ' + o.phi + 'rad ' + (o.radius * 1.0001) + 'm';
      }, 250);
    }
    window.addEventListener('pointerup', soltar);
    window.addEventListener('pointercancel', soltar);
  });
})();
</script>
@@PRECARGA@@<script type="module" src="@@BASE@@model-viewer/dist/model-viewer.min.js"></script>
<style>
html, body { margin: 0; padding: 0; width: 100%; height: 100%; overflow: hidden; background: transparent; }
model-viewer { width: 100%; height: 100%; display: block; background: transparent;
  --poster-color: transparent; --progress-bar-height: 0; --min-hotspot-opacity: 1; }
:root { --pc: #BE2918; --pt: 15px; --ti: calc(var(--pt) * 2.6); }
.hs { position: relative; display: block; width: calc(var(--pt) * 0.95);
  height: calc(var(--pt) * 0.95); padding: 0; border: 2.5px solid #fff; border-radius: 50%;
  background: var(--pc); box-sizing: border-box; cursor: pointer; transform: translate(0, 0); }
.hs::before { content: ''; position: absolute; inset: -2.5px; border-radius: inherit; background: var(--pc);
  animation: pulso 1.8s ease-out infinite; pointer-events: none; }
@keyframes pulso { from { transform: scale(0.55); opacity: 0.75; } to { transform: scale(1.5); opacity: 0; } }
.hs:not([data-visible]) { opacity: 0.3; }
.hs.sel { transform: scale(1.25); box-shadow: 0 0 0 2px #fff, 0 0 0 4px var(--pc); }
.hs.icono { width: var(--ti); height: var(--ti); border-radius: 22%; background: #fff; border: none;
  box-shadow: 0 1px 4px rgba(0,0,0,0.3); }
.hs.icono::before { background: transparent; box-shadow: 0 0 0 2px var(--pc); }
.hs .ic { display: none; width: 100%; height: 100%; }
.hs.icono .ic { display: block; }
.hs .ic img { width: 100%; height: 100%; display: block; }
.hs .ic img.entra { animation: entra 450ms cubic-bezier(0.34, 1.4, 0.64, 1); }
@keyframes entra { from { opacity: 0; transform: scale(0.8); } to { opacity: 1; transform: scale(1); } }
.hs .et { position: absolute; left: calc(100% + 6px); top: 50%; transform: translateY(-50%); white-space: nowrap;
  background: #fff; border-radius: 6px; border-left: 3px solid var(--pc); padding: 2px 8px;
  font: var(--pt) @@FUENTE@@; box-shadow: 0 1px 4px rgba(0,0,0,0.25); pointer-events: none; }
.hs .et:empty { display: none; }
.hs .et b { font-weight: 600; color: #5f5f5f; }
.hs .et .v { font-weight: 700; color: #1a1a1a; margin-left: 0.35em; }
@@CURSOR@@
</style>
</head><body>
<model-viewer id="mv" @@ATRIBUTOS@@></model-viewer>
<script>
(function () {
  var URL_MODELO = @@URL@@;
  @@POST@@
  var mv = document.getElementById('mv');
  var puntos = {}, iniciales = new Map(), colores = {}, resaltado = null, avisados = {}, cargado = false, ultimo = -1;
  var nombresModelo = [];
  function esc(t) { return String(t).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;'); }
  function tres(v) { return v[0] + 'm ' + v[1] + 'm ' + v[2] + 'm'; }
  function angulo(t) {
    var m = /^(-?[0-9.]+(?:e[-+]?[0-9]+)?)(rad|deg)?$/i.exec(t);
    if (!m) return null;
    var v = parseFloat(m[1]);
    if (!isFinite(v)) return null;
    return m[2] && m[2].toLowerCase() === 'deg' ? v * Math.PI / 180 : v;
  }
  // Las vistas se guardan como si el modelo no girase: al aplicarlas se suma el giro, al leerlas se resta.
  function corregir(orbita, signo) {
    var giro = mv.turntableRotation || 0;
    if (!giro) return orbita;
    var partes = String(orbita).trim().split(/\s+/), a = angulo(partes[0]);
    if (a === null) return orbita;
    partes[0] = (a + signo * giro) + 'rad';
    return partes.join(' ');
  }
  function avisar(clave, nivel, texto) { if (avisados[clave]) return; avisados[clave] = 1; registrar(nivel, texto); }
  function colorValido(c) { return typeof c === 'string' && /^#([0-9a-f]{6}|[0-9a-f]{8})$/i.test(c); }
  function comprobar() {
    if (!cargado) return;
    var nombres = Object.keys(colores);
    if (resaltado != null) nombres.push(resaltado);
    nombres.forEach(function (n) {
      if (nombresModelo.indexOf(n) < 0)
        avisar('p\u0000' + n, 'warn', 'Una regla pinta la pieza «' + n + '», que el modelo no tiene (materiales: ' + nombresModelo.join(', ') + ')');
    });
    Object.keys(colores).forEach(function (n) {
      var c = colores[n];
      if (!colorValido(c)) avisar('c\u0000' + c, 'warn', 'Color no válido «' + c + '» para la pieza «' + n + '»');
    });
  }
  function lineal(v) { v /= 255; return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); }
  function aplicarColores() {
    if (!cargado) return;
    comprobar();
    iniciales.forEach(function (ini, m) {
      var c = resaltado != null && m.name === resaltado ? '#BE2918' : colores[m.name];
      // Un color que no es "#" y seis u ocho cifras hexadecimales no se aplica (ya se avisó).
      if (c != null && !colorValido(c)) c = null;
      try {
        if (c != null) {
          var h = c.slice(1), a = h.length === 8 ? parseInt(h.slice(6, 8), 16) / 255 : 1;
          var f = [0, 1, 2].map(function (i) { return ini.f[i] * (1 - a) + lineal(parseInt(h.slice(2 * i, 2 * i + 2), 16)) * a; });
          f.push(ini.f[3]);
          m.pbrMetallicRoughness.setBaseColorFactor(f);
        } else {
          m.pbrMetallicRoughness.setBaseColorFactor(ini.f);
        }
        m.setAlphaMode(ini.modo);
      } catch (e) {
        registrar('error', 'No se pudo pintar el material «' + m.name + '»' + (c != null ? ' de ' + c : '') + ': ' + e);
      }
    });
  }
  function leerMateriales() {
    iniciales = new Map();
    var mats = (mv.model && mv.model.materials) || [], sinUso = [], sinNombre = 0, cuenta = {}, fallos = [];
    mats.forEach(function (m) {
      if (m.isLoaded === false) { sinUso.push(m.name || '(sin nombre)'); return; }
      if (!m.name) sinNombre++;
      try {
        var modo = 'OPAQUE';
        try { modo = m.getAlphaMode() || 'OPAQUE'; } catch (e) {}
        iniciales.set(m, { f: m.pbrMetallicRoughness.baseColorFactor.slice(), modo: modo });
        if (m.name) cuenta[m.name] = (cuenta[m.name] || 0) + 1;
      } catch (e) { fallos.push([m.name, e]); }
    });
    nombresModelo = Object.keys(cuenta);
    registrar('info', 'Cargado: ' + iniciales.size + ' materiales (' + nombresModelo.join(', ') + ')');
    if (sinUso.length) registrar('info', sinUso.length + ' materiales que ninguna malla usa: ' + sinUso.join(', '));
    if (sinNombre) registrar('warn', sinNombre + ' materiales sin nombre: no se pueden colorear con reglas');
    nombresModelo.forEach(function (n) {
      if (cuenta[n] > 1) registrar('info', 'El nombre «' + n + '» lo llevan ' + cuenta[n] + ' materiales: las reglas los pintan juntos');
    });
    fallos.forEach(function (f) { registrar('error', 'No se pudo leer el material ' + f[0] + ': ' + f[1]); });
    post({ tipo: 'materiales', lista: nombresModelo });
    aplicarColores();
  }
  function ponerIcono(h, p) {
    var clave = p.i != null ? String(p.k || '') : '';
    h.boton.classList.toggle('icono', p.i != null);
    if (clave === h.clave) return;
    var habia = h.clave !== '';
    h.clave = clave;
    h.ic.textContent = '';
    if (p.i == null) return;
    // El SVG como imagen, nunca como marcado: un texto de la definición no llega a ejecutarse.
    var img = document.createElement('img');
    img.alt = '';
    img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(String(p.i));
    if (habia) img.className = 'entra';
    h.ic.appendChild(img);
  }
  function aplicarPuntos(d) {
    var lista = d.puntos, vivos = {};
    lista.forEach(function (p) {
      if (!p || typeof p.id !== 'string' || !Array.isArray(p.p) || !Array.isArray(p.n)) return;
      vivos[p.id] = 1;
      var pos = tres(p.p), nor = tres(p.n), h = puntos[p.id];
      if (!h) {
        var b = document.createElement('button');
        b.className = 'hs';
        b.slot = 'hotspot-' + p.id;
        b.dataset.position = pos;
        b.dataset.normal = nor;
        b.dataset.visibilityAttribute = 'visible';
        var ic = document.createElement('span'); ic.className = 'ic';
        var et = document.createElement('span'); et.className = 'et';
        b.appendChild(ic); b.appendChild(et);
        var id = p.id;
        b.addEventListener('pointerdown', function (e) { e.stopPropagation(); b.__pulsado = true; });
        b.addEventListener('click', function (e) { e.stopPropagation(); post({ tipo: 'pulsado', id: id }); });
        mv.appendChild(b);
        h = puntos[p.id] = { boton: b, ic: ic, et: et, pos: pos, nor: nor, clave: '' };
      } else if (h.pos !== pos) {
        h.pos = pos; h.nor = nor;
        mv.updateHotspot({ name: 'hotspot-' + p.id, position: pos, normal: nor });
      }
      ponerIcono(h, p);
      var t = '';
      if (p.e) t += '<b>' + esc(p.e) + '</b>';
      if (p.v != null) t += '<span class="v">' + esc(p.v) + '</span>';
      h.et.innerHTML = t;
      h.boton.classList.toggle('sel', d.sel != null && p.id === d.sel);
    });
    Object.keys(puntos).forEach(function (id) {
      if (!vivos[id]) { puntos[id].boton.remove(); delete puntos[id]; }
    });
  }
  window.recibir = function (d) {
    if (!d || typeof d !== 'object') return;
    var raiz = document.documentElement;
    if (typeof d.color === 'string') raiz.style.setProperty('--pc', d.color);
    if (typeof d.tamano === 'number') raiz.style.setProperty('--pt', d.tamano + 'px');
    if (Array.isArray(d.puntos)) {
      var ti = typeof d.tamanoIcono === 'number' ? d.tamanoIcono + 'px' : 'calc(var(--pt) * 2.6)';
      raiz.style.setProperty('--ti', ti);
      aplicarPuntos(d);
    }
    if ('colores' in d || 'resaltar' in d) {
      if (d.colores && typeof d.colores === 'object') colores = d.colores;
      if ('resaltar' in d) resaltado = d.resaltar == null ? null : String(d.resaltar);
      aplicarColores();
    }
    if (d.irA && typeof d.irA === 'object') {
      mv.autoRotate = false;
      if (d.irA.orbita) mv.cameraOrbit = corregir(d.irA.orbita, 1);
      if (d.irA.objetivo) mv.cameraTarget = d.irA.objetivo;
      if (d.irA.campo) mv.fieldOfView = d.irA.campo;
    }
  };
  window.pedirCamara = function () {
    var o = mv.getCameraOrbit(), t = mv.getCameraTarget();
    var orbita = corregir(o.theta + 'rad ' + o.phi + 'rad ' + o.radius + 'm', -1);
    post({ tipo: 'camara', orbita: orbita, objetivo: t.x + 'm ' + t.y + 'm ' + t.z + 'm',
           campo: mv.getFieldOfView().toFixed(2) + 'deg' });
  };
  window.girarSolo = function (v) { mv.autoRotate = !!v; };
  // La imagen de la vista para las exportaciones (model-viewer dibuja un fotograma para ella).
  window.instantanea = function () { return cargado ? mv.toDataURL('image/png') : null; };
  // La miniatura de la biblioteca: la vista tal cual sobre el fondo claro de las miniaturas (el lienzo es
  // transparente), en JPEG, como mensaje "miniatura"; sin "datos" si aún no hay modelo o no se pudo leer.
  window.miniatura = function () {
    var url = null;
    try { url = cargado ? mv.toDataURL('image/png') : null; } catch (e) { url = null; }
    if (!url) { post({ tipo: 'miniatura' }); return; }
    var img = new Image();
    img.onload = function () {
      try {
        var c = document.createElement('canvas');
        c.width = img.naturalWidth; c.height = img.naturalHeight;
        var g = c.getContext('2d'), x = c.width * 0.5, y = c.height * 0.38;
        var f = g.createRadialGradient(x, y, 0, x, y, Math.hypot(c.width, c.height) * 0.62);
        f.addColorStop(0, '#ffffff'); f.addColorStop(1, '#eceef2');
        g.fillStyle = f; g.fillRect(0, 0, c.width, c.height);
        g.drawImage(img, 0, 0);
        post({ tipo: 'miniatura', datos: c.toDataURL('image/jpeg', 0.86) });
      } catch (e) { post({ tipo: 'miniatura' }); }
    };
    img.onerror = function () { post({ tipo: 'miniatura' }); };
    img.src = url;
  };
  customElements.whenDefined('model-viewer').then(function () { post({ tipo: 'listo' }); });
  mv.addEventListener('progress', function (e) {
    if (cargado) return;
    var v = e.detail && e.detail.totalProgress;
    if (typeof v !== 'number') return;
    if (v - ultimo >= 0.02 || (v >= 1 && ultimo < 1)) { ultimo = v; post({ tipo: 'progreso', v: v }); }
  });
  mv.addEventListener('load', function () {
    cargado = true;
    post({ tipo: 'cargado' });
    leerMateriales();
  });
  mv.addEventListener('error', function (e) {
    var d = e.detail || {}, t = 'model-viewer: ' + (d.type || 'error') + ' cargando ' + URL_MODELO, c = d.sourceError;
    if (c) t += ': ' + (c.message || c) + (c.stack ? '\n' + c.stack : '');
    registrar('error', t);
    if (!cargado) post({ tipo: 'fallo' });
  });
  @@CLICS@@
})();
</script>
</body></html>
)HTML"_s;
    QString clics;
    if (o.colocar || o.elegirPieza)
        clics += uR"JS(var ini = null;
  mv.addEventListener('pointerdown', function (e) { ini = { x: e.clientX, y: e.clientY, hs: !!(e.target && e.target.closest && e.target.closest('.hs')) }; });
  mv.addEventListener('pointerup', function (e) {
    var p = ini; ini = null;
    if (!p || p.hs || Math.hypot(e.clientX - p.x, e.clientY - p.y) > 5) return;
)JS"_s;
    if (o.colocar)
        clics += uR"JS(    var r = mv.positionAndNormalFromPoint(e.clientX, e.clientY);
    if (r) post({ tipo: 'punto', p: [r.position.x, r.position.y, r.position.z], n: [r.normal.x, r.normal.y, r.normal.z] });
)JS"_s;
    if (o.elegirPieza)
        clics += uR"JS(    var m = mv.materialFromPoint(e.clientX, e.clientY);
    if (m && m.name) post({ tipo: 'pieza', nombre: m.name });
)JS"_s;
    if (o.colocar || o.elegirPieza)
        clics += u"  });\n"_s;
    if (o.toque)
        clics += QString::fromUtf16(jsToque) + u"toque(mv);\n"_s;
    QString cursor;
    if (o.colocar || o.elegirPieza)
        cursor += u"model-viewer { cursor: crosshair; }\n"_s;
    if (o.toque)
        cursor += u"model-viewer { cursor: pointer; } .hs { pointer-events: none; }\n"_s;
    // El modelo se pide ya, mientras se lee model-viewer (que luego lo toma de esta petición): en una red de
    // verdad la descarga deja de esperar a la biblioteca.
    const QUrl direccion(url);
    const QString precarga =
        direccion.isValid() && (direccion.scheme() == u"https" || direccion.scheme() == u"http")
            ? u"<link rel=\"preload\" href=\""_s + atributo(url) +
                  u"\" as=\"fetch\" crossorigin=\"anonymous\">\n"_s
            : QString();
    return html.replace(u"@@PRECARGA@@"_s, precarga)
        .replace(u"@@REGISTRO@@"_s, registroMensajes3D())
        .replace(u"@@BASE@@"_s, baseTexto())
        .replace(u"@@FUENTE@@"_s,
                 u"'"_s + QString::fromUtf16(Fuentes::familiaInter) + u"', system-ui, sans-serif"_s)
        .replace(u"@@CURSOR@@"_s, cursor)
        .replace(u"@@ATRIBUTOS@@"_s, atributos)
        .replace(u"@@URL@@"_s, json(url))
        .replace(u"@@POST@@"_s, QString::fromUtf16(jsPost))
        .replace(u"@@CLICS@@"_s, clics);
}

QString paginaRhino(bool girarSolo, bool controles, bool toque, const QString& url,
                    const std::optional<VistaCamara>& vista)
{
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

void fijarBaseBibliotecas3D(const QUrl& base)
{
    PaginasModelo3DInterno::base() = base;
}

bool esModeloRhino(const QString& url)
{
    const QUrl u(url);
    const QString ruta = u.isValid() && !u.scheme().isEmpty() ? u.path() : url;
    return ruta.toLower().endsWith(u".3dm");
}

QString paginaModelo3D(bool girarSolo, bool controles, const QString& url,
                       const OpcionesPaginaModelo3D& opciones)
{
    if (esModeloRhino(url))
        return PaginasModelo3DInterno::paginaRhino(girarSolo, controles, opciones.toque, url,
                                                   opciones.vistaInicial);
    return PaginasModelo3DInterno::paginaModelViewer(girarSolo, controles, url, opciones);
}

QString jsMaterialesRhino3D()
{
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

QString registroMensajes3D()
{
    return PaginasModelo3DInterno::registro(uR"JS(var m = { tipo: 'log', nivel: nivel, texto: texto };
    if (window.chrome && window.chrome.webview) window.chrome.webview.postMessage(m);
    else if (window.Velmora && window.Velmora.postMessage) window.Velmora.postMessage(JSON.stringify(m));)JS"_s);
}

QString jsRegistro3DServidor()
{
    return PaginasModelo3DInterno::registro(
        uR"JS(fetch('/log', { method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ nivel: nivel, texto: texto }) }).catch(function () {});)JS"_s);
}
