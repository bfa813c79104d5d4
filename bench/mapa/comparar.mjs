// Informe de medir.sh: nuestro índice y nuestra consulta frente a supercluster, y las metas (indexar en
// 0.2 veces lo suyo como mucho; una consulta de vista en 0.3 ms como mucho).
// Uso: node comparar.mjs CARPETA
import fs from 'node:fs';
import path from 'node:path';

const carpeta = process.argv[2];
const nuestro = JSON.parse(fs.readFileSync(path.join(carpeta, 'bench.json'), 'utf8'));
const suyo = JSON.parse(fs.readFileSync(path.join(carpeta, 'referencia.json'), 'utf8'));
const medianaDe = (nombre) => {
  const b = nuestro.benchmarks.find((x) => x.run_name === nombre && x.aggregate_name === 'median');
  const escala = { ns: 1e-6, us: 1e-3, ms: 1 }[b.time_unit];
  return b.real_time * escala;
};
const indexar = medianaDe('BM_Indexar5000');
const consulta = medianaDe('BM_ConsultaVista');
const razon = indexar / suyo.indexarMs;
console.log(`indexar 5.000: nuestro ${indexar.toFixed(3)} ms, supercluster ${suyo.indexarMs.toFixed(3)} ms, ` +
  `razón ${razon.toFixed(3)} (meta <= 0.2: ${razon <= 0.2 ? 'cumple' : 'no cumple'})`);
console.log(`consulta de vista: nuestra ${consulta.toFixed(4)} ms, supercluster ${suyo.consultaMs.toFixed(4)} ms ` +
  `(${suyo.nodos} nodos; meta <= 0.3 ms: ${consulta <= 0.3 ? 'cumple' : 'no cumple'})`);
