// Informe de medir.sh: nuestro índice y nuestra consulta frente a supercluster, y las metas (indexar en
// 0.2 veces lo suyo como mucho; una consulta de vista en 0.3 ms como mucho).
// Uso: node comparar.mjs CARPETA RONDAS (bench-N.json y referencia-N.json de cada ronda; medianas)
import fs from 'node:fs';
import path from 'node:path';

const [carpeta, rondasTexto] = process.argv.slice(2);
const rondas = Number(rondasTexto);
const leer = (nombre) => JSON.parse(fs.readFileSync(path.join(carpeta, nombre), 'utf8'));
const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};
const medianaDe = (nuestro, nombre) => {
  const b = nuestro.benchmarks.find((x) => x.run_name === nombre && x.aggregate_name === 'median');
  const escala = { ns: 1e-6, us: 1e-3, ms: 1 }[b.time_unit];
  return b.real_time * escala;
};
const nuestros = [];
const suyos = [];
for (let i = 1; i <= rondas; i++) {
  nuestros.push(leer(`bench-${i}.json`));
  suyos.push(leer(`referencia-${i}.json`));
}
const indexarRondas = nuestros.map((n) => medianaDe(n, 'BM_Indexar5000'));
const suyoRondas = suyos.map((s) => s.indexarMs);
const indexar = mediana(indexarRondas);
const consulta = mediana(nuestros.map((n) => medianaDe(n, 'BM_ConsultaVista')));
const suyoIndexar = mediana(suyoRondas);
const suyoConsulta = mediana(suyos.map((s) => s.consultaMs));
const razon = indexar / suyoIndexar;
const lista = (v) => v.map((x) => x.toFixed(2)).join(' / ');
console.log(`rondas, indexar: nuestro ${lista(indexarRondas)} ms; supercluster ${lista(suyoRondas)} ms`);
console.log(`indexar 5.000: nuestro ${indexar.toFixed(3)} ms, supercluster ${suyoIndexar.toFixed(3)} ms, ` +
  `razón ${razon.toFixed(3)} (meta <= 0.2: ${razon <= 0.2 ? 'cumple' : 'no cumple'})`);
console.log(`consulta de vista: nuestra ${consulta.toFixed(4)} ms, supercluster ${suyoConsulta.toFixed(4)} ms ` +
  `(${suyos[0].nodos} nodos; meta <= 0.3 ms: ${consulta <= 0.3 ? 'cumple' : 'no cumple'})`);
