// Modelos de prueba del conversor, hechos con las mismas bibliotecas que instala scripts/instalar-conversor3d.
//   node fixtures.cjs <carpeta del conversor instalado> <carpeta de destino> [triángulos de la malla grande]
// Escribe en el destino:
//   capas.3dm      capas y subcapas (una oculta y una vacía), mallas, una extrusión con su malla de render y
//                  un brep sin ella (los objetos de cada capa están en capas.json)
//   solo_brep.3dm  un único brep sin malla de render
//   danado.3dm     un .3dm cortado a la mitad
//   milimetros.3dm una rejilla de 1000 × 500 mm en el plano XY de Rhino
//   grande.3dm     una malla de N triángulos (solo si se da N)
//   piezas.glb     nodos anidados con mallas en distintos niveles (glTF-Transform)
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const { createRequire } = require('node:module');

const [conversor, destino, grande] = process.argv.slice(2);
const requerir = createRequire(path.join(conversor, 'package.json'));

// Rejilla de nx × ny cuadrados (2 triángulos cada uno) sobre una superficie ondulada, desplazada en x.
function rejilla(rhino, nx, ny, dx) {
  const m = new rhino.Mesh();
  for (let j = 0; j <= ny; j++)
    for (let i = 0; i <= nx; i++)
      m.vertices().add(dx + i / nx, j / ny, 0.1 * Math.sin(i * 0.7) * Math.cos(j * 0.5));
  for (let j = 0; j < ny; j++)
    for (let i = 0; i < nx; i++) {
      const a = j * (nx + 1) + i;
      m.faces().addTriFace(a, a + 1, a + nx + 2);
      m.faces().addTriFace(a, a + nx + 2, a + nx + 1);
    }
  m.normals().computeNormals();
  return m;
}

function capa(rhino, doc, nombre, padre, visible) {
  const l = new rhino.Layer();
  l.name = nombre;
  if (padre !== undefined) l.parentLayerId = doc.layers().findIndex(padre).id;
  l.visible = visible;
  l.color = { r: 200, g: 40, b: 24, a: 255 };
  return doc.layers().add(l);
}

function atributos(rhino, indiceCapa, nombre) {
  const a = new rhino.ObjectAttributes();
  a.layerIndex = indiceCapa;
  a.name = nombre;
  return a;
}

async function modelos3dm() {
  const rhino = await requerir('rhino3dm')();
  const escribir = (doc, nombre) => fs.writeFileSync(path.join(destino, nombre), doc.toByteArray());

  const doc = new rhino.File3dm();
  doc.settings().modelUnitSystem = rhino.UnitSystem.Meters;
  const estructura = capa(rhino, doc, 'Estructura', undefined, true);
  const vigas = capa(rhino, doc, 'Vigas', estructura, true);
  const acero = capa(rhino, doc, 'Acero', vigas, true);
  const equipos = capa(rhino, doc, 'Equipos', undefined, false);
  const vacia = capa(rhino, doc, 'Vacía', undefined, true);
  const objetos = doc.objects();
  objetos.addMesh(rejilla(rhino, 10, 10, 0), atributos(rhino, estructura, 'Losa'));
  objetos.addMesh(rejilla(rhino, 5, 4, 2), atributos(rhino, vigas, 'Viga 1'));
  objetos.addMesh(rejilla(rhino, 5, 4, 4), atributos(rhino, acero, 'Perfil'));
  objetos.addMesh(rejilla(rhino, 8, 5, 6), atributos(rhino, equipos, 'Enfriadora'));
  // Extrusión de un círculo con una malla de render guardada, como la deja Rhino al guardar.
  const extrusion = rhino.Extrusion.create(new rhino.Circle(0.5).toNurbsCurve(), 2, true);
  extrusion.setMesh(rejilla(rhino, 6, 3, 8), rhino.MeshType.Render);
  objetos.addExtrusion(extrusion, atributos(rhino, equipos, 'Tubo'));
  // Un brep sin mallas de render (lo que deja "Guardar pequeño").
  objetos.addBrep(new rhino.Sphere([0, 0, 5], 1).toBrep(), atributos(rhino, acero, 'Esfera'));
  escribir(doc, 'capas.3dm');
  fs.writeFileSync(path.join(destino, 'capas.json'), JSON.stringify({
    triangulos: { Losa: 200, 'Viga 1': 40, Perfil: 40, Enfriadora: 80, Tubo: 36 },
    capas: { Estructura: estructura, 'Estructura::Vigas': vigas, 'Estructura::Vigas::Acero': acero, Equipos: equipos, 'Vacía': vacia },
  }));

  const soloBrep = new rhino.File3dm();
  soloBrep.objects().addBrep(new rhino.Sphere([0, 0, 0], 1).toBrep(), atributos(rhino, 0, 'Esfera'));
  escribir(soloBrep, 'solo_brep.3dm');

  // Una copia cortada a la mitad. (Una cabecera buena seguida de un mismo byte repetido también la rechaza,
  // pero OpenNURBS tarda medio minuto en recorrerla.)
  const bueno = doc.toByteArray();
  fs.writeFileSync(path.join(destino, 'danado.3dm'), bueno.subarray(0, Math.floor(bueno.length / 2)));

  const mm = new rhino.File3dm();
  mm.settings().modelUnitSystem = rhino.UnitSystem.Millimeters;
  const plano = rejilla(rhino, 4, 2, 0);
  const escalado = new rhino.Mesh();
  for (let i = 0; i < plano.vertices().count; i++) {
    const [x, y, z] = plano.vertices().get(i);
    escalado.vertices().add(x * 1000, y * 500, z * 1000);
  }
  for (let i = 0; i < plano.faces().count; i++) {
    const [a, b, c] = plano.faces().get(i);
    escalado.faces().addTriFace(a, b, c);
  }
  mm.objects().addMesh(escalado, atributos(rhino, 0, 'Placa'));
  escribir(mm, 'milimetros.3dm');

  if (grande) {
    const n = Math.ceil(Math.sqrt(Number(grande) / 2));
    const g = new rhino.File3dm();
    g.objects().addMesh(rejilla(rhino, n, Math.ceil(Number(grande) / (2 * n)), 0), atributos(rhino, 0, 'Malla'));
    escribir(g, 'grande.3dm');
  }
}

async function piezasGlb() {
  const { Document, NodeIO } = await import(requerir.resolve('@gltf-transform/core').replace(/\.cjs$/, '.cjs'));
  const doc = new Document();
  const buffer = doc.createBuffer();
  const malla = doc.createMesh('triángulo').addPrimitive(doc.createPrimitive().setAttribute('POSITION',
    doc.createAccessor().setType('VEC3').setArray(new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0])).setBuffer(buffer)));
  const escena = doc.createScene();
  // Sala ─┬ Planta 1 ─┬ Equipo A (malla)
  //       │           └ Equipo B ─┬ Motor (malla) · Ventilador (malla)
  //       └ Planta 2 (con malla propia) ── Tapa (malla)
  // Vacío (sin malla debajo) · Suelo (malla)
  const n = (nombre, conMalla) => { const x = doc.createNode(nombre); if (conMalla) x.setMesh(malla); return x; };
  const sala = n('Sala'), p1 = n('Planta 1'), p2 = n('Planta 2', true), b = n('Equipo B');
  sala.addChild(p1).addChild(p2);
  p1.addChild(n('Equipo A', true)).addChild(b);
  b.addChild(n('Motor', true)).addChild(n('Ventilador', true));
  p2.addChild(n('Tapa', true));
  escena.addChild(sala).addChild(n('Vacío').addChild(n('Nada'))).addChild(n('', true));
  fs.writeFileSync(path.join(destino, 'piezas.glb'), await new NodeIO().writeBinary(doc));
}

(async () => {
  fs.mkdirSync(destino, { recursive: true });
  await modelos3dm();
  await piezasGlb();
})().catch((e) => {
  console.error(e.stack ?? String(e));
  process.exit(1);
});
