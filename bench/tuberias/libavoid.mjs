// Referencia: traza con libavoid-js las escenas que escribe bench_tuberias (escena-N.json) y mide
// processTransaction. Ortogonal, separación de las cajas 24, penalización por tramo 70, sin empujes.
// Uso: node libavoid.mjs CARPETA_ESCENAS CARPETA_LIBAVOID [repeticiones]
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [carpeta, dirLibavoid, repeticionesTexto] = process.argv.slice(2);
const repeticiones = Number(repeticionesTexto ?? 5);
const modulo = path.join(dirLibavoid, 'node_modules', 'libavoid-js', 'dist', 'index-node.mjs');
const { AvoidLib } = await import(pathToFileURL(modulo).href);
await AvoidLib.load();
const A = AvoidLib.getInstance();

function direccion(fx, fy) {
  if (fx <= 0.001) return A.ConnDirLeft;
  if (fx >= 0.999) return A.ConnDirRight;
  if (fy <= 0.001) return A.ConnDirUp;
  if (fy >= 0.999) return A.ConnDirDown;
  return A.ConnDirAll;
}

function trazar(escena) {
  const router = new A.Router(A.OrthogonalRouting);
  router.setRoutingParameter(A.shapeBufferDistance, 24);
  router.setRoutingParameter(A.segmentPenalty, 70);
  router.setRoutingOption(A.nudgeOrthogonalSegmentsConnectedToShapes, false);
  router.setRoutingOption(A.nudgeOrthogonalTouchingColinearSegments, false);
  router.setRoutingOption(A.nudgeSharedPathsWithCommonEndPoint, false);
  const formas = new Map();
  for (const c of escena.cajas) {
    const r = new A.Rectangle(new A.Point(c.x, c.y), new A.Point(c.x + c.ancho, c.y + c.alto));
    formas.set(c.id, new A.ShapeRef(router, r));
  }
  const conectores = [];
  let clase = 1;
  for (const t of escena.tuberias) {
    const desde = formas.get(t.desde), hasta = formas.get(t.hasta);
    const cd = clase++, ch = clase++;
    new A.ShapeConnectionPin(desde, cd, t.fxDesde, t.fyDesde, true, 0, direccion(t.fxDesde, t.fyDesde));
    new A.ShapeConnectionPin(hasta, ch, t.fxHasta, t.fyHasta, true, 0, direccion(t.fxHasta, t.fyHasta));
    const con = new A.ConnRef(router, new A.ConnEnd(desde, cd), new A.ConnEnd(hasta, ch));
    con.setRoutingType(A.ConnType_Orthogonal);
    conectores.push([t.id, con]);
  }
  const t0 = process.hrtime.bigint();
  router.processTransaction();
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  const rutas = {};
  for (const [id, con] of conectores) {
    const linea = con.displayRoute();
    const puntos = [];
    for (let i = 0; i < linea.size(); i++) {
      const p = linea.get_ps(i);
      puntos.push([p.x, p.y]);
    }
    rutas[id] = puntos;
  }
  A.destroy(router);
  return { ms, rutas };
}

const salida = {};
for (const nombre of fs.readdirSync(carpeta).filter((n) => /^escena-\d+\.json$/.test(n)).sort()) {
  const n = nombre.match(/\d+/)[0];
  const escena = JSON.parse(fs.readFileSync(path.join(carpeta, nombre), 'utf8'));
  const tiempos = [];
  let rutas;
  for (let i = 0; i < repeticiones; i++) {
    const r = trazar(escena);
    tiempos.push(r.ms);
    rutas = r.rutas;
  }
  fs.writeFileSync(path.join(carpeta, `libavoid-${n}.json`), JSON.stringify(rutas));
  salida[n] = tiempos;
}
fs.writeFileSync(path.join(carpeta, 'libavoid-tiempos.json'), JSON.stringify(salida));
