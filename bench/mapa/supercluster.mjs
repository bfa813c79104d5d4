// La referencia: supercluster 9.1.0 sobre los puntos que escribió bench_agrupador (puntos.json), con el
// mismo radio (30 px de teselas de 256), los mismos zooms (3..17) y la misma vista. Escribe
// referencia.json con las medianas en milisegundos.
// Uso: node supercluster.mjs CARPETA CARPETA_REFERENCIA
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [carpeta, referencia] = process.argv.slice(2);
const { default: Supercluster } = await import(
  pathToFileURL(path.join(referencia, 'node_modules/supercluster/index.js')).href);
const datos = JSON.parse(fs.readFileSync(path.join(carpeta, 'puntos.json'), 'utf8'));
const rasgos = datos.puntos.map(([lat, lon], i) => ({
  type: 'Feature', properties: { i }, geometry: { type: 'Point', coordinates: [lon, lat] },
}));
const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};
const opciones = { radius: 30, extent: 256, minZoom: 3, maxZoom: 17 };
// Calentamiento del JIT, y luego las medidas: una instancia que vuelve a cargar los puntos, como el mapa
// de inicio con su índice.
for (let i = 0; i < 20; i++) new Supercluster(opciones).load(rasgos);
const indice = new Supercluster(opciones);
const indexar = [];
for (let i = 0; i < 50; i++) {
  const t0 = process.hrtime.bigint();
  indice.load(rasgos);
  indexar.push(Number(process.hrtime.bigint() - t0) / 1e6);
}
const { oeste, sur, este, norte, zoom } = datos.vista;
const consultas = [];
let nodos = 0;
for (let i = 0; i < 2000; i++) {
  const t0 = process.hrtime.bigint();
  nodos = indice.getClusters([oeste, sur, este, norte], zoom).length;
  consultas.push(Number(process.hrtime.bigint() - t0) / 1e6);
}
fs.writeFileSync(path.join(carpeta, 'referencia.json'),
  JSON.stringify({ indexarMs: mediana(indexar), consultaMs: mediana(consultas), nodos }));
