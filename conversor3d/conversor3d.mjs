// Conversor de modelos de Rhino (.3dm) a GLB comprimido con Draco.
//
//   conversor3d <3dm> --listar-capas
//       Una línea {"capas":[{"indice","nombre","objetos","visible"}...]}; las subcapas, como rutas "::".
//   conversor3d <3dm> <salida.glb> --ratio R [--sin-capas i,j]
//       Líneas JSON de "fase", "progreso", "aviso", "materiales" y "fin" (o "error"); escribe el GLB.
//
// Cada línea de la salida estándar es un objeto JSON; un fallo sale con una línea "error" (con
// "detalle" y "traza") y un código distinto de 0. Los códigos: "no_abre", "sin_mallas", "memoria",
// "compresion", "sin_espacio", "argumentos", "lectura" y "escritura".
//
// Rhino trabaja con Z hacia arriba y glTF con Y: los vértices giran -90° sobre X. Las unidades del modelo
// pasan a metros. Las mallas salen de las mallas de render que guarda el .3dm (las de las extrusiones y las
// de cada cara de los breps): esta versión de rhino3dm no malla por su cuenta.

import { readFileSync, writeFileSync, renameSync, unlinkSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

const MAX_AVISOS = 20;

class ErrorConversor extends Error {
  constructor(codigo, detalle, causa) {
    super(detalle);
    this.codigo = codigo;
    if (causa) this.stack = causa.stack ?? String(causa);
  }
}

function linea(objeto) {
  process.stdout.write(JSON.stringify(objeto) + '\n');
}

let avisos = 0;
let avisosCallados = 0;
function aviso(codigo, texto, objeto) {
  avisos++;
  if (avisos > MAX_AVISOS) {
    avisosCallados++;
    return;
  }
  const l = { aviso: codigo, texto };
  if (objeto !== undefined && objeto !== null && objeto !== '') l.objeto = objeto;
  linea(l);
}

function leerArgumentos(argv) {
  const [entrada, ...resto] = argv;
  if (!entrada) throw new ErrorConversor('argumentos', 'Falta el archivo .3dm');
  if (resto.length === 1 && resto[0] === '--listar-capas') return { modo: 'capas', entrada };
  const salida = resto.shift();
  if (!salida || salida.startsWith('--')) throw new ErrorConversor('argumentos', 'Falta el archivo de salida');
  let ratio = 1;
  const sinCapas = new Set();
  while (resto.length) {
    const opcion = resto.shift();
    const valor = resto.shift();
    if (opcion === '--ratio' && valor !== undefined) {
      ratio = Number(valor);
      if (!Number.isFinite(ratio) || ratio <= 0 || ratio > 1)
        throw new ErrorConversor('argumentos', `Ratio fuera de (0, 1]: ${valor}`);
    } else if (opcion === '--sin-capas' && valor !== undefined) {
      for (const parte of valor.split(',')) {
        if (parte === '') continue;
        const n = Number(parte);
        if (!Number.isInteger(n)) throw new ErrorConversor('argumentos', `Capa no válida: ${parte}`);
        sinCapas.add(n);
      }
    } else {
      throw new ErrorConversor('argumentos', `Opción desconocida: ${opcion}`);
    }
  }
  return { modo: 'convertir', entrada, salida, ratio, sinCapas };
}

function esSinEspacio(e) {
  const t = `${e?.code ?? ''} ${e?.message ?? e}`.toLowerCase();
  return t.includes('enospc') || t.includes('no space left') || t.includes('edquot');
}

function esMemoria(e) {
  const t = `${e?.message ?? e}`.toLowerCase();
  return e instanceof RangeError && (t.includes('allocation') || t.includes('array buffer') || t.includes('memory'))
    || t.includes('out of memory') || t.includes('cannot enlarge memory') || t.includes('memory access out of bounds');
}

async function abrirModelo(rhino, ruta) {
  let bytes;
  try {
    bytes = readFileSync(ruta);
  } catch (e) {
    throw new ErrorConversor('lectura', `No se pudo leer ${ruta}: ${e.message}`, e);
  }
  let doc = null;
  try {
    doc = rhino.File3dm.fromByteArray(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength));
  } catch (e) {
    if (esMemoria(e)) throw new ErrorConversor('memoria', String(e.message ?? e), e);
    throw new ErrorConversor('no_abre', `OpenNURBS no lee el archivo: ${e.message ?? e}`, e);
  }
  if (!doc) throw new ErrorConversor('no_abre', `OpenNURBS no reconoce ${bytes.length} bytes como .3dm`);
  return doc;
}

function capasDe(doc) {
  const tabla = doc.layers();
  const capas = [];
  for (let i = 0; i < tabla.count; i++) {
    const capa = tabla.get(i);
    capas.push({
      indice: capa.index ?? i,
      nombre: capa.fullPath || capa.name || `Capa ${i}`,
      id: capa.id,
      padre: capa.parentLayerId,
      visible: capa.visible !== false,
      color: capa.color,
      material: capa.renderMaterialIndex,
    });
  }
  return capas;
}

function listarCapas(rhino, doc) {
  const capas = capasDe(doc);
  const objetos = new Map();
  const tabla = doc.objects();
  for (let i = 0; i < tabla.count; i++) {
    const capa = tabla.get(i).attributes().layerIndex;
    objetos.set(capa, (objetos.get(capa) ?? 0) + 1);
  }
  linea({
    capas: capas.map((c) => ({ indice: c.indice, nombre: c.nombre, objetos: objetos.get(c.indice) ?? 0, visible: c.visible })),
  });
}

// Metros por unidad del modelo (las que usa la industria; las demás se toman en metros).
function escalaUnidades(rhino, doc) {
  const U = rhino.UnitSystem;
  const u = doc.settings().modelUnitSystem;
  const tabla = [
    [U.Millimeters, 0.001], [U.Centimeters, 0.01], [U.Decimeters, 0.1], [U.Meters, 1], [U.Kilometers, 1000],
    [U.Inches, 0.0254], [U.Feet, 0.3048], [U.Yards, 0.9144], [U.Microns, 1e-6],
  ];
  for (const [valor, escala] of tabla) {
    if (valor !== undefined && (u === valor || (u?.value !== undefined && u.value === valor?.value))) return escala;
  }
  return 1;
}

// Triángulos de una malla de rhino3dm: posiciones (ya en Y arriba y en metros), normales si las trae e índices.
function trianguladaDe(malla, escala) {
  const caras = malla.faces();
  caras.convertQuadsToTriangles();
  const json = malla.toThreejsJSON();
  const atributos = json?.data?.attributes ?? {};
  const origen = atributos.position?.array ?? [];
  const n = origen.length / 3;
  if (n === 0) return null;
  const posiciones = new Float32Array(n * 3);
  for (let v = 0; v < n; v++) {
    const x = origen[3 * v], y = origen[3 * v + 1], z = origen[3 * v + 2];
    posiciones[3 * v] = x * escala;
    posiciones[3 * v + 1] = z * escala;
    posiciones[3 * v + 2] = -y * escala;
  }
  let normales = null;
  const origenN = atributos.normal?.array;
  if (origenN && origenN.length === origen.length) {
    normales = new Float32Array(n * 3);
    for (let v = 0; v < n; v++) {
      normales[3 * v] = origenN[3 * v];
      normales[3 * v + 1] = origenN[3 * v + 2];
      normales[3 * v + 2] = -origenN[3 * v + 1];
    }
  }
  const indiceOrigen = json?.data?.index?.array;
  let indices;
  if (indiceOrigen && indiceOrigen.length) {
    indices = Uint32Array.from(indiceOrigen);
  } else {
    indices = new Uint32Array(n);
    for (let v = 0; v < n; v++) indices[v] = v;
  }
  if (indices.length < 3) return null;
  return { posiciones, normales, indices };
}

function unir(partes) {
  const validas = partes.filter(Boolean);
  if (validas.length === 0) return null;
  if (validas.length === 1) return validas[0];
  const vertices = validas.reduce((s, p) => s + p.posiciones.length / 3, 0);
  const triangulos = validas.reduce((s, p) => s + p.indices.length, 0);
  const conNormales = validas.every((p) => p.normales);
  const posiciones = new Float32Array(vertices * 3);
  const normales = conNormales ? new Float32Array(vertices * 3) : null;
  const indices = new Uint32Array(triangulos);
  let v = 0, t = 0;
  for (const p of validas) {
    posiciones.set(p.posiciones, v * 3);
    if (normales) normales.set(p.normales, v * 3);
    for (let i = 0; i < p.indices.length; i++) indices[t + i] = p.indices[i] + v;
    v += p.posiciones.length / 3;
    t += p.indices.length;
  }
  return { posiciones, normales, indices };
}

// La malla de render de un objeto, o null si no la guarda. Las curvas, puntos, textos... no tienen.
function mallaDe(rhino, geometria, escala) {
  const T = rhino.ObjectType;
  const tipo = geometria.objectType;
  const es = (t) => t !== undefined && (tipo === t || (tipo?.value !== undefined && tipo.value === t?.value));
  if (es(T.Mesh)) return { malla: trianguladaDe(geometria, escala), solida: true };
  if (es(T.Extrusion)) {
    const m = geometria.getMesh(rhino.MeshType.Any);
    return { malla: m ? trianguladaDe(m, escala) : null, solida: true };
  }
  if (es(T.Brep)) {
    const caras = geometria.faces();
    const partes = [];
    let faltan = 0;
    for (let i = 0; i < caras.count; i++) {
      const m = caras.get(i).getMesh(rhino.MeshType.Any);
      if (m) partes.push(trianguladaDe(m, escala));
      else faltan++;
    }
    if (faltan > 0 && partes.length === 0) return { malla: null, solida: true };
    return { malla: unir(partes), solida: true, carasSinMalla: faltan };
  }
  if (es(T.SubD)) return { malla: null, solida: true };
  if (es(T.InstanceReference)) return { malla: null, solida: false, bloque: true };
  return { malla: null, solida: false };
}

function colorLineal(c) {
  const s = c / 255;
  return s <= 0.04045 ? s / 12.92 : Math.pow((s + 0.055) / 1.055, 2.4);
}

function hex(rgb) {
  return '#' + rgb.slice(0, 3).map((v) => Math.round(v).toString(16).padStart(2, '0')).join('');
}

function colorRgb(c) {
  if (!c) return null;
  if (Array.isArray(c)) return c;
  if (typeof c === 'object' && 'r' in c) return [c.r, c.g, c.b, c.a ?? 255];
  return null;
}

// Material de un objeto: el de su material de Rhino (de la capa o propio), si no el color del objeto o el de
// la capa. Rhino guarda la transparencia aparte (0 opaco, 1 transparente).
function materialDe(rhino, doc, atributos, capa) {
  const S = rhino.ObjectMaterialSource;
  const C = rhino.ObjectColorSource;
  const igual = (a, b) => a !== undefined && b !== undefined && (a === b || (a?.value !== undefined && a.value === b?.value));
  let indice = -1;
  if (igual(atributos.materialSource, S?.MaterialFromObject)) indice = atributos.materialIndex;
  else if (capa) indice = capa.material;
  const materiales = doc.materials();
  const material = indice >= 0 && indice < materiales.count ? materiales.get(indice) : null;
  let rgb = null;
  let transparencia = 0;
  let brillo = 0;
  let nombre = '';
  if (material) {
    rgb = colorRgb(material.diffuseColor);
    transparencia = Number(material.transparency) || 0;
    brillo = Math.min(1, Math.max(0, (Number(material.shine) || 0) / 255));
    nombre = material.name || '';
  }
  if (!rgb && igual(atributos.colorSource, C?.ColorFromObject)) rgb = colorRgb(atributos.objectColor);
  if (!rgb && capa) rgb = colorRgb(capa.color);
  if (!rgb) rgb = [200, 200, 200, 255];
  const clave = `${hex(rgb)}|${transparencia.toFixed(3)}|${brillo.toFixed(2)}`;
  return { clave, nombre: nombre || hex(rgb), rgb, transparencia, metal: 0, rugosidad: Math.round((1 - 0.6 * brillo) * 100) / 100 };
}

async function convertir(rhino, doc, opciones, modulos) {
  const { Document, NodeIO, Accessor, Primitive } = modulos.core;
  const { KHRDracoMeshCompression, ALL_EXTENSIONS } = modulos.extensions;
  const { weld, simplify, prune, dedup } = modulos.functions;

  linea({ fase: 'interpretando', progreso: 0 });
  const escala = escalaUnidades(rhino, doc);
  const capas = capasDe(doc);
  const capaPorIndice = new Map(capas.map((c) => [c.indice, c]));
  const capaPorId = new Map(capas.map((c) => [c.id, c]));

  const gltf = new Document();
  gltf.getRoot().getAsset().generator = 'Velmora conversor3d';
  const buffer = gltf.createBuffer();
  const escena = gltf.createScene('Escena');
  gltf.getRoot().setDefaultScene(escena);

  // Un nodo por capa, anidados como las capas, creados cuando un objeto los necesita.
  const nodosCapa = new Map();
  const nodoDeCapa = (capa) => {
    if (nodosCapa.has(capa.indice)) return nodosCapa.get(capa.indice);
    const nodo = gltf.createNode(capa.nombre.split('::').pop());
    nodosCapa.set(capa.indice, nodo);
    const padre = capa.padre ? capaPorId.get(capa.padre) : null;
    if (padre && padre !== capa) nodoDeCapa(padre).addChild(nodo);
    else escena.addChild(nodo);
    return nodo;
  };

  const materiales = new Map();
  const materialGltf = (m) => {
    if (materiales.has(m.clave)) return materiales.get(m.clave).material;
    const material = gltf.createMaterial(m.nombre)
      .setBaseColorFactor([colorLineal(m.rgb[0]), colorLineal(m.rgb[1]), colorLineal(m.rgb[2]), 1 - m.transparencia])
      .setMetallicFactor(m.metal)
      .setRoughnessFactor(m.rugosidad)
      .setDoubleSided(true);
    if (m.transparencia > 0) material.setAlphaMode('BLEND');
    materiales.set(m.clave, { material, info: m });
    return material;
  };

  const tabla = doc.objects();
  const total = tabla.count;
  let triangulos = 0;
  let sinMalla = 0;
  let ultimoProgreso = performance.now();
  for (let i = 0; i < total; i++) {
    if (performance.now() - ultimoProgreso > 100) {
      linea({ progreso: Math.round((i / total) * 1000) / 1000 });
      ultimoProgreso = performance.now();
    }
    const objeto = tabla.get(i);
    const atributos = objeto.attributes();
    if (opciones.sinCapas.has(atributos.layerIndex)) continue;
    // La geometría de la definición de un bloque solo existe a través de sus instancias (que aún no se
    // convierten): suelta saldría en el origen del bloque.
    if (atributos.isInstanceDefinitionObject === true) continue;
    const geometria = objeto.geometry();
    if (!geometria) continue;
    const nombre = atributos.name || '';
    const { malla, solida, bloque, carasSinMalla } = mallaDe(rhino, geometria, escala);
    if (bloque) {
      aviso('bloque', 'Los bloques no se convierten', nombre || atributos.id);
      continue;
    }
    if (!malla) {
      if (solida) {
        sinMalla++;
        aviso('sin_malla', 'Objeto sin malla de render', nombre || atributos.id);
      }
      continue;
    }
    if (carasSinMalla) aviso('caras_sin_malla', `${carasSinMalla} caras sin malla de render`, nombre || atributos.id);
    const capa = capaPorIndice.get(atributos.layerIndex);
    const posicion = gltf.createAccessor().setType(Accessor.Type.VEC3).setArray(malla.posiciones).setBuffer(buffer);
    const primitiva = gltf.createPrimitive().setMode(Primitive.Mode.TRIANGLES).setAttribute('POSITION', posicion)
      .setIndices(gltf.createAccessor().setType(Accessor.Type.SCALAR).setArray(malla.indices).setBuffer(buffer))
      .setMaterial(materialGltf(materialDe(rhino, doc, atributos, capa)));
    if (malla.normales)
      primitiva.setAttribute('NORMAL', gltf.createAccessor().setType(Accessor.Type.VEC3).setArray(malla.normales).setBuffer(buffer));
    const nodo = gltf.createNode(nombre || `${capa ? capa.nombre.split('::').pop() : 'Objeto'} ${i}`)
      .setMesh(gltf.createMesh(nombre).addPrimitive(primitiva));
    (capa ? nodoDeCapa(capa) : escena).addChild(nodo);
    triangulos += malla.indices.length / 3;
  }
  linea({ progreso: 1 });
  if (triangulos === 0) {
    throw new ErrorConversor('sin_mallas',
      sinMalla > 0 ? `${sinMalla} objetos sin malla de render y ninguno con ella` : 'El modelo no tiene objetos con malla');
  }

  linea({ fase: 'exportando' });
  await gltf.transform(dedup(), weld());
  if (opciones.ratio < 1) {
    // El ratio manda: el margen de error se deja abierto para que llegue al número de triángulos pedido.
    await gltf.transform(simplify({ simplifier: modulos.simplificador, ratio: opciones.ratio, error: 1, lockBorder: false }));
  }
  await gltf.transform(prune());
  let triangulosFinales = 0;
  for (const malla of gltf.getRoot().listMeshes())
    for (const p of malla.listPrimitives()) triangulosFinales += (p.getIndices()?.getCount() ?? 0) / 3;

  linea({
    materiales: [...materiales.values()].map(({ info }) => ({
      nombre: info.nombre, color: hex(info.rgb), metal: info.metal, rugosidad: info.rugosidad, transparente: info.transparencia > 0,
    })),
  });

  linea({ fase: 'comprimiendo' });
  gltf.createExtension(KHRDracoMeshCompression).setRequired(true).setEncoderOptions({
    method: KHRDracoMeshCompression.EncoderMethod.EDGEBREAKER,
    encodeSpeed: 5,
    decodeSpeed: 5,
    quantizationVolume: 'mesh',
    quantizationBits: { POSITION: 14, NORMAL: 10, TEXCOORD: 12, COLOR: 8, GENERIC: 12 },
  });
  const io = new NodeIO().registerExtensions(ALL_EXTENSIONS).registerDependencies({
    'draco3d.encoder': await modulos.draco.createEncoderModule(),
  });
  let glb;
  try {
    glb = await io.writeBinary(gltf);
  } catch (e) {
    if (esMemoria(e)) throw new ErrorConversor('memoria', String(e.message ?? e), e);
    throw new ErrorConversor('compresion', String(e.message ?? e), e);
  }
  // Primero a un fichero de al lado y luego el cambio de nombre: quien mira la salida nunca ve medio GLB.
  const provisional = `${opciones.salida}.parcial`;
  try {
    writeFileSync(provisional, glb);
    renameSync(provisional, opciones.salida);
  } catch (e) {
    try { unlinkSync(provisional); } catch { /* no llegó a crearse */ }
    throw new ErrorConversor(esSinEspacio(e) ? 'sin_espacio' : 'escritura', `${opciones.salida}: ${e.message}`, e);
  }
  const fin = { fin: true, bytes: glb.byteLength, triangulos: triangulosFinales, sin_malla: sinMalla, avisos };
  if (avisosCallados) fin.avisos_callados = avisosCallados;
  linea(fin);
}

async function principal() {
  const opciones = leerArgumentos(process.argv.slice(2));
  if (opciones.modo === 'convertir') linea({ fase: 'leyendo' });
  // Los módulos de glTF se cargan mientras se prepara rhino3dm y se lee el archivo (un tercio del tiempo de
  // un modelo mediano se iba en cargarlos uno detrás de otro).
  const modulos = opciones.modo === 'convertir'
    ? Promise.all([
      import('@gltf-transform/core'), import('@gltf-transform/extensions'), import('@gltf-transform/functions'),
      import('draco3dgltf'), import('meshoptimizer').then(async (m) => { await m.MeshoptSimplifier.ready; return m; }),
    ])
    : null;
  modulos?.catch(() => {});
  const rhino = await (await import('rhino3dm')).default();
  const doc = await abrirModelo(rhino, opciones.entrada);
  if (opciones.modo === 'capas') {
    listarCapas(rhino, doc);
    return;
  }
  const [core, extensions, functions, draco, meshopt] = await modulos;
  await convertir(rhino, doc, opciones, {
    core, extensions, functions, draco: draco.default ?? draco, simplificador: meshopt.MeshoptSimplifier,
  });
}

try {
  await principal();
} catch (e) {
  let error = e;
  if (!(e instanceof ErrorConversor)) {
    if (esSinEspacio(e)) error = new ErrorConversor('sin_espacio', String(e.message ?? e), e);
    else if (esMemoria(e)) error = new ErrorConversor('memoria', String(e.message ?? e), e);
    else error = new ErrorConversor('interno', String(e?.message ?? e), e);
  }
  linea({ error: error.codigo, detalle: error.message, traza: String(error.stack ?? '') });
  process.exitCode = 1;
}
