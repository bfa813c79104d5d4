// Informe de las corridas de medir.sh: tiempos (medianas de las corridas), violaciones de obstáculos y
// coste por tubería (largo + 70 por codo) nuestro frente a libavoid.
// Uso: node comparar.mjs CORRIDA1 [CORRIDA2 ...]
import fs from 'node:fs';
import path from 'node:path';

const corridas = process.argv.slice(2);
const leer = (c, n) => JSON.parse(fs.readFileSync(path.join(c, n), 'utf8'));
const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

function coste(ruta) {
  let largo = 0, codos = 0, anterior = null;
  for (let i = 1; i < ruta.length; i++) {
    const dx = ruta[i][0] - ruta[i - 1][0], dy = ruta[i][1] - ruta[i - 1][1];
    const l = Math.hypot(dx, dy);
    if (l < 1e-9) continue;
    largo += l;
    const u = [dx / l, dy / l];
    if (anterior && Math.hypot(u[0] - anterior[0], u[1] - anterior[1]) > 1e-6) codos++;
    anterior = u;
  }
  return largo + 70 * codos;
}

// ¿Entra el tramo a-b en el interior de la caja (encogida 0.5)? Recorte de Liang-Barsky.
function atraviesa(a, b, c) {
  const x0 = c.x + 0.5, x1 = c.x + c.ancho - 0.5, y0 = c.y + 0.5, y1 = c.y + c.alto - 0.5;
  let t0 = 0, t1 = 1;
  const dx = b[0] - a[0], dy = b[1] - a[1];
  for (const [p, q] of [[-dx, a[0] - x0], [dx, x1 - a[0]], [-dy, a[1] - y0], [dy, y1 - a[1]]]) {
    if (p === 0) {
      if (q <= 0) return false;
    } else {
      const r = q / p;
      if (p < 0) t0 = Math.max(t0, r);
      else t1 = Math.min(t1, r);
      if (t0 >= t1) return false;
    }
  }
  return t1 - t0 > 1e-9;
}

// Una ruta válida existe, es ortogonal y no entra en ninguna caja.
function valida(escena, r) {
  if (!r || r.length < 2) return false;
  for (let i = 1; i < r.length; i++) {
    if (r[i][0] !== r[i - 1][0] && r[i][1] !== r[i - 1][1]) return false;
    for (const c of escena.cajas) if (atraviesa(r[i - 1], r[i], c)) return false;
  }
  return true;
}

function violaciones(escena, rutas) {
  let tuberias = 0, sinRuta = 0;
  for (const t of escena.tuberias) {
    const r = rutas[t.id];
    if (!r || r.length < 2) { sinRuta++; continue; }
    let mala = false;
    for (let i = 1; i < r.length && !mala; i++)
      for (const c of escena.cajas) if (atraviesa(r[i - 1], r[i], c)) { mala = true; break; }
    if (mala) tuberias++;
  }
  return { tuberias, sinRuta };
}

const porcentaje = (v, limite) => `${(100 * v.filter((r) => r <= limite).length / v.length).toFixed(1)} %`;

const primera = corridas[0];
const tamanos = fs.readdirSync(primera).filter((n) => /^escena-\d+\.json$/.test(n)).map((n) => n.match(/\d+/)[0])
  .sort((a, b) => a - b);
const informe = [];
for (const n of tamanos) {
  const escena = leer(primera, `escena-${n}.json`);
  const nuestrasTiempos = [], arrastreMediana = [], arrastreP99 = [], suyosTiempos = [];
  for (const c of corridas) {
    const bench = leer(c, 'bench.json').benchmarks;
    const entera = bench.find((b) => b.name === `PantallaCompleta/cajas:${n}`);
    const paso = bench.find((b) => b.name.startsWith(`PasoArrastre/cajas:${n}/`));
    nuestrasTiempos.push(entera.real_time);
    arrastreMediana.push(paso.mediana_ms);
    arrastreP99.push(paso.p99_ms);
    suyosTiempos.push(mediana(leer(c, 'libavoid-tiempos.json')[n]));
  }
  const nuestras = leer(primera, `nuestras-${n}.json`);
  const suyas = leer(primera, `libavoid-${n}.json`);
  // Frente a todas las rutas de la referencia y frente a las válidas: cuando libavoid no encuentra
  // camino devuelve la recta entre los centros de las dos cajas, que atraviesa obstáculos y cuesta
  // menos que cualquier ruta que los rodee.
  const razones = [], razonesValidas = [];
  for (const t of escena.tuberias) {
    const cs = coste(suyas[t.id] ?? []);
    if (cs <= 0) continue;
    const r = coste(nuestras[t.id] ?? []) / cs;
    razones.push(r);
    if (valida(escena, suyas[t.id])) razonesValidas.push(r);
  }
  razones.sort((a, b) => a - b);
  razonesValidas.sort((a, b) => a - b);
  const nuestro = mediana(nuestrasTiempos), suyo = mediana(suyosTiempos);
  informe.push({
    cajas: Number(n),
    tuberias: escena.tuberias.length,
    'nuestro ms': +nuestro.toFixed(2),
    'libavoid ms': +suyo.toFixed(2),
    'razón tiempo': +(nuestro / suyo).toFixed(3),
    'arrastre mediana ms': +mediana(arrastreMediana).toFixed(3),
    'arrastre p99 ms': +mediana(arrastreP99).toFixed(3),
    'violaciones nuestras': violaciones(escena, nuestras).tuberias,
    'violaciones libavoid': violaciones(escena, suyas).tuberias,
    'sin ruta libavoid': violaciones(escena, suyas).sinRuta,
    'coste <=1.10x': porcentaje(razones, 1.10),
    'coste <=1.5x': porcentaje(razones, 1.5),
    'coste máx': +razones[razones.length - 1].toFixed(3),
    'coste mediana': +mediana(razones).toFixed(3),
    'libavoid válidas': razonesValidas.length,
    'válidas <=1.10x': porcentaje(razonesValidas, 1.10),
    'válidas <=1.5x': porcentaje(razonesValidas, 1.5),
    'válidas máx': +razonesValidas[razonesValidas.length - 1].toFixed(3),
  });
}
console.table(informe);
fs.writeFileSync(path.join(path.dirname(primera), 'informe.json'), JSON.stringify(informe, null, 1));
