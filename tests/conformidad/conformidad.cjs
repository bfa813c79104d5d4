'use strict';
// Batería de conformidad: el servidor local contestado por el cliente oficial de JavaScript, tal como
// lo usaría alguien que empieza con el servicio alojado. Cada comprobación dice en su nombre lo que el
// cliente espera. La lanza tests/conformidad/ConformidadTest.cpp con el servidor de las pruebas:
//   VELMORA_URL, VELMORA_CLAVE_ANON, VELMORA_CUENTAS ({ana,luis,admin} → {email,password,id}) y
//   VELMORA_MODULOS_NODE (node_modules con el cliente oficial y ws).

const path = require('path');
const assert = require('assert/strict');

const modulos = process.env.VELMORA_MODULOS_NODE;
const { createClient } = require(path.join(modulos, '@supabase/supabase-js'));
const WebSocket = require(path.join(modulos, 'ws'));

const url = process.env.VELMORA_URL;
const claveAnon = process.env.VELMORA_CLAVE_ANON;
const cuentas = JSON.parse(process.env.VELMORA_CUENTAS);

// --- Banco de comprobaciones: en orden, cada una con su límite de tiempo -------------------------

const comprobaciones = [];
let seccion = '';
function grupo(nombre) {
  seccion = nombre;
}
function comprobar(nombre, fn) {
  comprobaciones.push({ nombre: `${seccion}: ${nombre}`, fn });
}

function conLimite(promesa, ms, que) {
  let t;
  const limite = new Promise((_, rechazar) => {
    t = setTimeout(() => rechazar(new Error(`sin respuesta en ${ms} ms: ${que}`)), ms);
  });
  return Promise.race([promesa, limite]).finally(() => clearTimeout(t));
}

// Espera a que `condicion()` se cumpla (sondeo cada 20 ms).
async function esperarQue(condicion, ms, que) {
  const fin = Date.now() + ms;
  while (Date.now() < fin) {
    if (condicion()) return;
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error(`no llegó en ${ms} ms: ${que}`);
}

const pausa = (ms) => new Promise((r) => setTimeout(r, ms));

// --- Clientes ------------------------------------------------------------------------------------

function nuevoCliente(realtime = {}) {
  return createClient(url, claveAnon, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: WebSocket, heartbeatIntervalMs: 25000, ...realtime },
  });
}

async function conSesion(cuenta, realtime = {}) {
  const c = nuevoCliente(realtime);
  const { error } = await c.auth.signInWithPassword({ email: cuenta.email, password: cuenta.password });
  assert.equal(error, null, `inicio de sesión de ${cuenta.email}: ${error && error.message}`);
  return c;
}

// Sin error; devuelve `data`.
function bien(respuesta, que = '') {
  assert.equal(respuesta.error, null, `${que} error inesperado: ${JSON.stringify(respuesta.error)}`);
  return respuesta.data;
}

// Un error de tablas o RPC con su código y estado HTTP.
function errorRest(respuesta, codigo, estado) {
  assert.notEqual(respuesta.error, null, 'se esperaba un error');
  assert.equal(respuesta.error.code, codigo, JSON.stringify(respuesta.error));
  if (estado !== undefined) assert.equal(respuesta.status, estado, JSON.stringify(respuesta.error));
}

let ana;
let luis;
let admin;
const marca = Date.now().toString(36);

// --- Auth ----------------------------------------------------------------------------------------

grupo('auth');

comprobar('signInWithPassword da una sesión con tokens, caducidad y usuario', async () => {
  const c = nuevoCliente();
  const data = bien(await c.auth.signInWithPassword({ email: cuentas.ana.email, password: cuentas.ana.password }));
  assert.ok(data.session.access_token && data.session.refresh_token);
  assert.ok(data.session.expires_at > Date.now() / 1000);
  assert.equal(data.user.id, cuentas.ana.id);
  assert.equal(data.user.email, cuentas.ana.email);
  assert.equal(data.user.aud, 'authenticated');
});

comprobar('contraseña errónea: invalid_credentials con 400', async () => {
  const { error } = await nuevoCliente().auth.signInWithPassword({ email: cuentas.ana.email, password: 'mala-clave' });
  assert.equal(error.code, 'invalid_credentials');
  assert.equal(error.status, 400);
});

comprobar('cuenta desconocida: el mismo invalid_credentials', async () => {
  const { error } = await nuevoCliente().auth.signInWithPassword({ email: `nadie.${marca}@conformidad.test`, password: 'Clave-1' });
  assert.equal(error.code, 'invalid_credentials');
});

const nueva = { email: `alta.${marca}@conformidad.test`, password: 'Clave-Alta-1' };

comprobar('signUp crea la cuenta y, sin confirmación, da una sesión', async () => {
  const c = nuevoCliente();
  const data = bien(await c.auth.signUp({ email: nueva.email, password: nueva.password, options: { data: { nombre: 'Alta' } } }));
  assert.ok(data.session && data.session.access_token, 'sin sesión');
  assert.equal(data.user.email, nueva.email);
  assert.equal(data.user.user_metadata.nombre, 'Alta');
  const yo = bien(await c.auth.getUser());
  assert.equal(yo.user.id, data.user.id);
});

comprobar('la cuenta nueva inicia sesión con su contraseña', async () => {
  const data = bien(await nuevoCliente().auth.signInWithPassword(nueva));
  assert.equal(data.user.email, nueva.email);
});

comprobar('signUp de una dirección registrada: user_already_exists con 422', async () => {
  const { error } = await nuevoCliente().auth.signUp(nueva);
  assert.equal(error.code, 'user_already_exists');
  assert.equal(error.status, 422);
});

comprobar('signUp con contraseña corta: AuthWeakPasswordError con reasons', async () => {
  const { error } = await nuevoCliente().auth.signUp({ email: `corta.${marca}@conformidad.test`, password: '123' });
  assert.equal(error.name, 'AuthWeakPasswordError');
  assert.equal(error.code, 'weak_password');
  assert.equal(error.status, 422);
  assert.deepEqual(error.reasons, ['length']);
});

comprobar('signUp sin dirección válida: validation_failed', async () => {
  const { error } = await nuevoCliente().auth.signUp({ email: 'no-es-un-correo', password: 'Clave-Larga-1' });
  assert.equal(error.code, 'validation_failed');
});

comprobar('resetPasswordForEmail contesta {} exista o no la cuenta', async () => {
  const c = nuevoCliente();
  assert.deepEqual(bien(await c.auth.resetPasswordForEmail(cuentas.ana.email)), {});
  assert.deepEqual(bien(await c.auth.resetPasswordForEmail(`nadie.${marca}@conformidad.test`)), {});
});

comprobar('getUser con la sesión devuelve al usuario', async () => {
  ana = await conSesion(cuentas.ana);
  const data = bien(await ana.auth.getUser());
  assert.equal(data.user.id, cuentas.ana.id);
});

comprobar('updateUser mezcla los datos en user_metadata', async () => {
  const c = await conSesion(nueva);
  const a = bien(await c.auth.updateUser({ data: { color: 'rojo' } }));
  assert.equal(a.user.user_metadata.color, 'rojo');
  assert.equal(a.user.user_metadata.nombre, 'Alta');
});

comprobar('updateUser con contraseña corta: weak_password con reasons', async () => {
  const c = await conSesion(nueva);
  const { error } = await c.auth.updateUser({ password: '12' });
  assert.equal(error.code, 'weak_password');
  assert.deepEqual(error.reasons, ['length']);
});

comprobar('updateUser con la misma contraseña: same_password', async () => {
  const c = await conSesion(nueva);
  const { error } = await c.auth.updateUser({ password: nueva.password });
  assert.equal(error.code, 'same_password');
});

comprobar('refreshSession rota los dos tokens', async () => {
  const c = await conSesion(nueva);
  const antes = (await c.auth.getSession()).data.session;
  const data = bien(await c.auth.refreshSession());
  assert.notEqual(data.session.refresh_token, antes.refresh_token);
  assert.equal(data.user.id, antes.user.id);
});

comprobar('un token de refresco desconocido: refresh_token_not_found', async () => {
  const { error } = await nuevoCliente().auth.refreshSession({ refresh_token: 'no-existe' });
  assert.equal(error.code, 'refresh_token_not_found');
});

comprobar('signOut cierra la sesión: su token ya no vale en getUser (session_not_found)', async () => {
  const c = await conSesion(nueva);
  const token = (await c.auth.getSession()).data.session.access_token;
  assert.equal((await c.auth.signOut()).error, null);
  // El cliente oficial convierte session_not_found en AuthSessionMissingError.
  const { error } = await nuevoCliente().auth.getUser(token);
  assert.equal(error.name, 'AuthSessionMissingError', JSON.stringify(error));
});

comprobar('signOut con scope others deja viva solo la sesión propia', async () => {
  const c1 = await conSesion(nueva);
  const c2 = await conSesion(nueva);
  const t2 = (await c2.auth.getSession()).data.session.access_token;
  assert.equal((await c1.auth.signOut({ scope: 'others' })).error, null);
  assert.equal((await c1.auth.getUser()).error, null);
  const { error } = await nuevoCliente().auth.getUser(t2);
  assert.equal(error.name, 'AuthSessionMissingError');
});

comprobar('getUser con un token falso: bad_jwt con 403', async () => {
  const { error } = await nuevoCliente().auth.getUser('a.b.c');
  assert.equal(error.code, 'bad_jwt');
  assert.equal(error.status, 403);
});

// --- Tablas --------------------------------------------------------------------------------------

grupo('tablas');

let grupoA;
let grupoB;

comprobar('insert de un objeto con select().single() devuelve la fila con sus valores por defecto', async () => {
  luis = await conSesion(cuentas.luis);
  admin = await conSesion(cuentas.admin);
  grupoA = bien(await ana.from('conf_grupos').insert({ nombre: `Alfa ${marca}` }).select().single());
  grupoB = bien(await ana.from('conf_grupos').insert({ nombre: `Beta ${marca}` }).select().single());
  const fila = bien(await ana.from('conf_cosas').insert({ nombre: 'primera', grupo_id: grupoB.id }).select().single());
  assert.equal(fila.cantidad, 7);
  assert.equal(fila.estado, 'nuevo');
  assert.deepEqual(fila.etiquetas, []);
  assert.equal(fila.usuario_id, cuentas.ana.id);
  assert.match(fila.creado_en, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?\+00:00$/);
});

comprobar('insert de un array con claves distintas: las que faltan, null (columns)', async () => {
  const filas = bien(await ana.from('conf_cosas').insert([
    { nombre: 'segunda', cantidad: 2, grupo_id: grupoA.id, etiquetas: ['a', 'b'] },
    { nombre: 'tercera', estado: 'hecho', grupo_id: grupoA.id },
  ]).select('nombre,cantidad,estado,etiquetas'));
  assert.equal(filas.length, 2);
  assert.equal(filas[0].estado, null);
  assert.equal(filas[1].cantidad, null);
  assert.equal(filas[1].etiquetas, null);
});

comprobar('insert con defaultToNull:false (missing=default): las que faltan toman su valor por defecto', async () => {
  const filas = bien(await ana.from('conf_cosas').insert([
    { nombre: 'cuarta', cantidad: 4, grupo_id: grupoA.id },
    { nombre: 'quinta', estado: 'hecho', nota: 'n', grupo_id: grupoB.id },
  ], { defaultToNull: false }).select('nombre,cantidad,estado,etiquetas,usuario_id'));
  assert.equal(filas[0].estado, 'nuevo');
  assert.deepEqual(filas[0].etiquetas, []);
  assert.equal(filas[1].cantidad, 7);
  assert.equal(filas[1].usuario_id, cuentas.ana.id);
});

comprobar('upsert con defaultToNull:false conserva los valores por defecto al insertar', async () => {
  const filas = bien(await ana.from('conf_grupos').upsert([{ nombre: `Gamma ${marca}` }], { onConflict: 'nombre', defaultToNull: false }).select());
  assert.equal(filas.length, 1);
  assert.ok(Number.isInteger(filas[0].id));
});

comprobar('select de columnas con alias', async () => {
  const filas = bien(await ana.from('conf_cosas').select('n:nombre,cantidad').eq('nombre', 'primera'));
  assert.deepEqual(filas, [{ n: 'primera', cantidad: 7 }]);
});

comprobar('embebido hacia uno es un objeto; hacia muchos, un array', async () => {
  const cosa = bien(await ana.from('conf_cosas').select('nombre,conf_grupos(nombre)').eq('nombre', 'primera').single());
  assert.deepEqual(cosa.conf_grupos, { nombre: `Beta ${marca}` });
  const g = bien(await ana.from('conf_grupos').select('nombre,conf_cosas(nombre)').eq('id', grupoA.id).single());
  assert.deepEqual(g.conf_cosas.map((c) => c.nombre).sort(), ['cuarta', 'segunda', 'tercera']);
});

comprobar('!inner con filtro del embebido quita las filas sin pareja', async () => {
  const filas = bien(await ana.from('conf_cosas').select('nombre,conf_grupos!inner(nombre)').eq('conf_grupos.nombre', `Alfa ${marca}`));
  assert.deepEqual(filas.map((f) => f.nombre).sort(), ['cuarta', 'segunda', 'tercera']);
});

comprobar('rel(count) da [{count}]', async () => {
  const g = bien(await ana.from('conf_grupos').select('conf_cosas(count)').eq('id', grupoA.id).single());
  assert.deepEqual(g.conf_cosas, [{ count: 3 }]);
});

comprobar('order por una columna de un embebido hacia uno ordena las filas', async () => {
  const filas = bien(await ana.from('conf_cosas').select('nombre,conf_grupos(nombre)')
    .in('nombre', ['primera', 'segunda', 'quinta']).order('conf_grupos(nombre)', { ascending: false }).order('nombre'));
  assert.deepEqual(filas.map((f) => f.nombre), ['primera', 'quinta', 'segunda']);
});

comprobar('order con referencedTable ordena dentro del embebido', async () => {
  const g = bien(await ana.from('conf_grupos').select('conf_cosas(nombre)').eq('id', grupoA.id)
    .order('nombre', { referencedTable: 'conf_cosas', ascending: false }).single());
  assert.deepEqual(g.conf_cosas.map((c) => c.nombre), ['tercera', 'segunda', 'cuarta']);
});

const filtros = [
  ['eq', (q) => q.eq('cantidad', 4), ['cuarta']],
  ['neq', (q) => q.neq('cantidad', 7), ['cuarta', 'segunda']],
  ['gt', (q) => q.gt('cantidad', 4), ['primera', 'quinta']],
  ['gte', (q) => q.gte('cantidad', 4), ['cuarta', 'primera', 'quinta']],
  ['lt', (q) => q.lt('cantidad', 4), ['segunda']],
  ['lte', (q) => q.lte('cantidad', 4), ['cuarta', 'segunda']],
  ['like', (q) => q.like('nombre', '%r%a'), ['cuarta', 'primera', 'tercera']],
  ['ilike', (q) => q.ilike('nombre', 'PRI%'), ['primera']],
  ['is null', (q) => q.is('cantidad', null), ['tercera']],
  ['in', (q) => q.in('nombre', ['segunda', 'quinta', 'nada']), ['quinta', 'segunda']],
  ['contains (cs)', (q) => q.contains('etiquetas', ['a']), ['segunda']],
  ['overlaps (ov)', (q) => q.overlaps('etiquetas', ['b', 'z']), ['segunda']],
  ['not', (q) => q.not('estado', 'is', null), ['cuarta', 'primera', 'quinta', 'tercera']],
  ['or', (q) => q.or('cantidad.eq.2,estado.eq.hecho'), ['quinta', 'segunda', 'tercera']],
  ['or con and dentro', (q) => q.or('cantidad.eq.2,and(estado.eq.hecho,nota.is.null)'), ['segunda', 'tercera']],
  ['filter genérico', (q) => q.filter('nombre', 'in', '("cuarta","quinta")'), ['cuarta', 'quinta']],
  ['match', (q) => q.match({ estado: 'hecho', nota: 'n' }), ['quinta']],
];
for (const [nombre, filtro, esperado] of filtros) {
  comprobar(`filtro ${nombre}`, async () => {
    const filas = bien(await filtro(ana.from('conf_cosas').select('nombre')).order('nombre'));
    assert.deepEqual(filas.map((f) => f.nombre), esperado);
  });
}

comprobar('order desc con nulls first', async () => {
  const filas = bien(await ana.from('conf_cosas').select('nombre').order('cantidad', { ascending: false, nullsFirst: true }).order('nombre'));
  assert.deepEqual(filas.map((f) => f.nombre), ['tercera', 'primera', 'quinta', 'cuarta', 'segunda']);
});

comprobar('range y count exact: filas pedidas y total', async () => {
  const r = await ana.from('conf_cosas').select('nombre', { count: 'exact' }).order('nombre').range(1, 2);
  assert.deepEqual(bien(r).map((f) => f.nombre), ['primera', 'quinta']);
  assert.equal(r.count, 5);
});

comprobar('count con head: solo el número', async () => {
  const r = await ana.from('conf_cosas').select('*', { count: 'exact', head: true }).eq('estado', 'hecho');
  assert.equal(r.error, null);
  assert.equal(r.count, 2);
  assert.equal(r.data, null);
});

comprobar('limit', async () => {
  assert.equal(bien(await ana.from('conf_cosas').select('id').limit(2)).length, 2);
});

comprobar('single con una fila da el objeto', async () => {
  const f = bien(await ana.from('conf_cosas').select('nombre').eq('nombre', 'cuarta').single());
  assert.deepEqual(f, { nombre: 'cuarta' });
});

comprobar('single sin filas: PGRST116 con 406', async () => {
  errorRest(await ana.from('conf_cosas').select('nombre').eq('nombre', 'ninguna').single(), 'PGRST116', 406);
});

comprobar('maybeSingle sin filas da null sin error', async () => {
  const r = await ana.from('conf_cosas').select('nombre').eq('nombre', 'ninguna').maybeSingle();
  assert.equal(r.error, null);
  assert.equal(r.data, null);
});

comprobar('stripNulls quita las columnas null', async () => {
  const filas = bien(await ana.from('conf_cosas').select('nombre,nota,estado').eq('nombre', 'segunda').stripNulls());
  assert.deepEqual(filas, [{ nombre: 'segunda' }]);
  const una = bien(await ana.from('conf_cosas').select('nombre,nota').eq('nombre', 'cuarta').single().stripNulls());
  assert.deepEqual(una, { nombre: 'cuarta' });
});

comprobar('update con filtro devuelve las filas cambiadas', async () => {
  const filas = bien(await ana.from('conf_cosas').update({ nota: 'cambiada' }).eq('nombre', 'cuarta').select('nombre,nota'));
  assert.deepEqual(filas, [{ nombre: 'cuarta', nota: 'cambiada' }]);
});

comprobar('update sin coincidencias: [] sin error', async () => {
  assert.deepEqual(bien(await ana.from('conf_cosas').update({ nota: 'x' }).eq('nombre', 'ninguna').select()), []);
});

comprobar('upsert con onConflict actualiza lo enviado y conserva lo demás', async () => {
  const filas = bien(await ana.from('conf_grupos').upsert({ id: grupoA.id, nombre: `Alfa2 ${marca}` }).select());
  assert.equal(filas[0].nombre, `Alfa2 ${marca}`);
  const otra = bien(await ana.from('conf_grupos').upsert({ nombre: `Alfa2 ${marca}` }, { onConflict: 'nombre', ignoreDuplicates: true }).select());
  assert.deepEqual(otra, []);
});

comprobar('delete con filtro y select devuelve lo borrado', async () => {
  bien(await ana.from('conf_cosas').insert({ nombre: 'efímera' }));
  const filas = bien(await ana.from('conf_cosas').delete().eq('nombre', 'efímera').select('nombre'));
  assert.deepEqual(filas, [{ nombre: 'efímera' }]);
});

comprobar('insert sin select (return=minimal): 201 y data null', async () => {
  const r = await ana.from('conf_grupos').insert({ nombre: `Delta ${marca}` });
  assert.equal(r.error, null);
  assert.equal(r.status, 201);
  assert.equal(r.data, null);
});

comprobar('delete sin select: 204 y data null; con count, el número borrado', async () => {
  const r = await ana.from('conf_grupos').delete({ count: 'exact' }).eq('nombre', `Delta ${marca}`);
  assert.equal(r.error, null);
  assert.equal(r.status, 204);
  assert.equal(r.data, null);
  assert.equal(r.count, 1);
});

comprobar('not in y containedBy', async () => {
  const filas = bien(await ana.from('conf_cosas').select('nombre').not('nombre', 'in', '("primera","segunda","tercera")').containedBy('etiquetas', ['a', 'b']).order('nombre'));
  assert.deepEqual(filas.map((f) => f.nombre), ['cuarta', 'quinta']);
});

comprobar('range más allá del total: 416 PGRST103', async () => {
  errorRest(await ana.from('conf_cosas').select('id', { count: 'exact' }).range(100, 110), 'PGRST103', 416);
});

comprobar('limit dentro de un embebido (referencedTable)', async () => {
  const g = bien(await ana.from('conf_grupos').select('conf_cosas(nombre)').eq('id', grupoA.id)
    .order('nombre', { referencedTable: 'conf_cosas' }).limit(1, { referencedTable: 'conf_cosas' }).single());
  assert.deepEqual(g.conf_cosas, [{ nombre: 'cuarta' }]);
});

comprobar('filtro de un embebido sin !inner solo recorta el embebido', async () => {
  const filas = bien(await ana.from('conf_cosas').select('nombre,conf_grupos(nombre)').eq('conf_grupos.nombre', 'ninguno').in('nombre', ['primera', 'segunda']).order('nombre'));
  assert.deepEqual(filas, [{ nombre: 'primera', conf_grupos: null }, { nombre: 'segunda', conf_grupos: null }]);
});

comprobar('maybeSingle con varias filas: PGRST116', async () => {
  errorRest(await ana.from('conf_cosas').select('nombre').maybeSingle(), 'PGRST116', 406);
});

comprobar('tabla desconocida: PGRST205 con 404', async () => {
  errorRest(await ana.from('no_existe').select(), 'PGRST205', 404);
});

comprobar('columna desconocida en select: 42703 con 400', async () => {
  errorRest(await ana.from('conf_cosas').select('nada'), '42703', 400);
});

comprobar('columna desconocida en insert: PGRST204 que la nombra', async () => {
  const r = await ana.from('conf_cosas').insert({ nombre: 'x', padre_id: 1 });
  errorRest(r, 'PGRST204', 400);
  assert.match(r.error.message, /padre_id/);
});

comprobar('clave única repetida: 23505 con 409', async () => {
  errorRest(await ana.from('conf_grupos').insert({ nombre: `Beta ${marca}` }), '23505', 409);
});

comprobar('valor imposible para el tipo: 22P02', async () => {
  errorRest(await ana.from('conf_cosas').select('id').eq('cantidad', 'muchos'), '22P02', 400);
});

comprobar('sin sesión, las reglas de fila no dejan ver nada', async () => {
  assert.deepEqual(bien(await nuevoCliente().from('conf_cosas').select('id')), []);
});

comprobar('csv(), no implementado: 406 con el código del servicio, nunca JSON', async () => {
  const r = await ana.from('conf_cosas').select('nombre').csv();
  errorRest(r, 'PGRST107', 406);
});

comprobar('geojson(), no implementado: 406', async () => {
  errorRest(await ana.from('conf_cosas').select('nombre').geojson(), 'PGRST107', 406);
});

comprobar('explain(), no implementado: 406', async () => {
  errorRest(await ana.from('conf_cosas').select('nombre').explain(), 'PGRST107', 406);
});

const sinImplementar = [
  ['rutas JSON', 'datos->clave'],
  ['rutas JSON como texto', 'datos->>clave'],
  ['casts', 'cantidad::text'],
  ['spreads', 'nombre,...conf_grupos(nombre)'],
];
for (const [que, select] of sinImplementar) {
  comprobar(`${que} en select, no implementado: 400 PGRST100`, async () => {
    errorRest(await ana.from('conf_cosas').select(select), 'PGRST100', 400);
  });
}

comprobar('agregados en select, apagados como en el servicio alojado: 400 PGRST123', async () => {
  errorRest(await ana.from('conf_cosas').select('cantidad.sum()'), 'PGRST123', 400);
});

comprobar('búsqueda de texto (fts), no implementada: 400 PGRST100', async () => {
  errorRest(await ana.from('conf_cosas').select('nombre').textSearch('nombre', 'primera'), 'PGRST100', 400);
});

comprobar('filtro por ruta JSON, no implementado: 400 PGRST100', async () => {
  errorRest(await ana.from('conf_cosas').select('nombre').eq('datos->>clave', 'x'), 'PGRST100', 400);
});

// --- RPC -----------------------------------------------------------------------------------------

grupo('rpc');

comprobar('función escalar: el valor desnudo', async () => {
  assert.equal(bien(await ana.rpc('conf_suma', { a: 2, b: 3 })), 5);
});

comprobar('función jsonb: el JSON tal cual', async () => {
  assert.deepEqual(bien(await ana.rpc('conf_json', { p_clave: 'k' })), { k: true });
});

comprobar('función con parámetros OUT: un objeto', async () => {
  assert.deepEqual(bien(await ana.rpc('conf_par', { p_n: 4 })), { doble: 8, texto: '4' });
});

comprobar('función void: 204 y data null', async () => {
  const r = await ana.rpc('conf_nada');
  assert.equal(r.error, null);
  assert.equal(r.status, 204);
  assert.equal(r.data, null);
});

comprobar('RAISE EXCEPTION: P0001 con su mensaje', async () => {
  const r = await ana.rpc('conf_falla');
  errorRest(r, 'P0001', 400);
  assert.equal(r.error.message, 'fallo a propósito');
});

comprobar('función desconocida: PGRST202 con 404', async () => {
  errorRest(await ana.rpc('conf_no_existe', { x: 1 }), 'PGRST202', 404);
});

comprobar('SETOF tabla sin filtros: todas sus filas', async () => {
  assert.equal(bien(await ana.rpc('conf_cosas_de', { p_minimo: 0 })).length, 4);
});

comprobar('SETOF tabla con select, filtros y order: los aplica', async () => {
  const filas = bien(await ana.rpc('conf_cosas_de', { p_minimo: 3 }).select('nombre,cantidad').neq('nombre', 'primera').order('cantidad'));
  assert.deepEqual(filas, [{ nombre: 'cuarta', cantidad: 4 }, { nombre: 'quinta', cantidad: 7 }]);
});

comprobar('SETOF tabla con filtro in y or', async () => {
  const filas = bien(await ana.rpc('conf_cosas_de').select('nombre').or('cantidad.eq.2,nombre.eq.cuarta').order('nombre'));
  assert.deepEqual(filas.map((f) => f.nombre), ['cuarta', 'segunda']);
});

comprobar('SETOF tabla con count exact y range', async () => {
  const r = await ana.rpc('conf_cosas_de', { p_minimo: 0 }, { count: 'exact' }).select('nombre').order('nombre').range(0, 1);
  assert.deepEqual(bien(r).map((f) => f.nombre), ['cuarta', 'primera']);
  assert.equal(r.count, 4);
});

comprobar('SETOF tabla con count y head: solo el número', async () => {
  const r = await ana.rpc('conf_cosas_de', { p_minimo: 5 }, { count: 'exact', head: true });
  assert.equal(r.error, null);
  assert.equal(r.count, 2);
});

comprobar('SETOF tabla con embebido de su relación', async () => {
  const f = bien(await ana.rpc('conf_cosas_de').select('nombre,conf_grupos(nombre)').eq('nombre', 'primera').single());
  assert.deepEqual(f, { nombre: 'primera', conf_grupos: { nombre: `Beta ${marca}` } });
});

comprobar('SETOF tabla con single y un filtro que deja una fila', async () => {
  const f = bien(await ana.rpc('conf_cosas_de').select('nombre').eq('cantidad', 2).single());
  assert.deepEqual(f, { nombre: 'segunda' });
});

comprobar('SETOF tabla con filtro sobre columna desconocida: 42703', async () => {
  errorRest(await ana.rpc('conf_cosas_de').eq('nada', 1), '42703', 400);
});

comprobar('RETURNS TABLE con filtros y order', async () => {
  const filas = bien(await ana.rpc('conf_cuadrados', { p_n: 6 }).gt('cuadrado', 9).lt('n', 6).order('n', { ascending: false }));
  assert.deepEqual(filas, [{ n: 5, cuadrado: 25 }, { n: 4, cuadrado: 16 }]);
});

comprobar('RETURNS TABLE por GET (get:true) con filtro', async () => {
  const filas = bien(await ana.rpc('conf_cuadrados', { p_n: 3 }, { get: true }).select('cuadrado').eq('n', 2));
  assert.deepEqual(filas, [{ cuadrado: 4 }]);
});

comprobar('función que escribe: por GET, 405 25006; por POST, escribe', async () => {
  errorRest(await ana.rpc('conf_anotar', { p_nombre: `Épsilon ${marca}` }, { get: true }), '25006', 405);
  bien(await ana.rpc('conf_anotar', { p_nombre: `Épsilon ${marca}` }));
  assert.equal(bien(await ana.from('conf_grupos').select('id').eq('nombre', `Épsilon ${marca}`)).length, 1);
});

comprobar('SETOF integer: array de números', async () => {
  assert.deepEqual(bien(await ana.rpc('conf_numeros', { p_n: 3 })), [1, 2, 3]);
});

// --- Storage -------------------------------------------------------------------------------------

grupo('storage');

const nombreRaro = `carpeta ${marca}/plano ñandú (1) +2.txt`;

comprobar('upload de un Blob (multipart) guarda solo el fichero, con su tipo', async () => {
  const cubo = ana.storage.from('conf-privado');
  const blob = new Blob(['{"hola":1}'], { type: 'application/json' });
  const subido = bien(await cubo.upload(`multi/${marca}.json`, blob, { cacheControl: '60' }));
  assert.equal(subido.fullPath, `conf-privado/multi/${marca}.json`);
  assert.ok(subido.id);
  const bajado = bien(await cubo.download(`multi/${marca}.json`));
  assert.equal(await bajado.text(), '{"hola":1}');
  assert.equal(bajado.type, 'application/json');
  const info = bien(await cubo.info(`multi/${marca}.json`));
  assert.equal(info.size, 10);
  assert.equal(info.contentType, 'application/json');
  assert.equal(info.cacheControl, 'max-age=60');
});

comprobar('upload de un File con nombre de fichero (multipart)', async () => {
  const cubo = ana.storage.from('conf-privado');
  const file = new File([new Uint8Array([0, 1, 2, 255])], 'bytes.bin', { type: 'application/octet-stream' });
  bien(await cubo.upload(`multi/${marca}.bin`, file));
  const bajado = bien(await cubo.download(`multi/${marca}.bin`));
  assert.deepEqual([...new Uint8Array(await bajado.arrayBuffer())], [0, 1, 2, 255]);
});

comprobar('upload de un Buffer (cuerpo crudo) con contentType', async () => {
  const cubo = ana.storage.from('conf-publico');
  bien(await cubo.upload(nombreRaro, Buffer.from('hola público'), { contentType: 'text/plain' }));
  const bajado = bien(await cubo.download(nombreRaro));
  assert.equal(await bajado.text(), 'hola público');
});

comprobar('upload sobre un objeto existente sin upsert: statusCode 409 Duplicate', async () => {
  const { error } = await ana.storage.from('conf-publico').upload(nombreRaro, Buffer.from('x'), { contentType: 'text/plain' });
  assert.equal(error.statusCode, '409');
  assert.equal(error.name, 'StorageApiError');
});

comprobar('upload con upsert y update reemplazan', async () => {
  const cubo = ana.storage.from('conf-publico');
  bien(await cubo.upload(nombreRaro, Buffer.from('segunda'), { contentType: 'text/plain', upsert: true }));
  bien(await cubo.update(nombreRaro, new Blob(['tercera'], { type: 'text/plain' })));
  assert.equal(await bien(await cubo.download(nombreRaro)).text(), 'tercera');
});

comprobar('upload a un cubo inexistente: statusCode 404', async () => {
  const { error } = await ana.storage.from('conf-no-existe').upload('a.txt', Buffer.from('x'));
  assert.equal(error.statusCode, '404');
});

comprobar('getPublicUrl con download pone Content-Disposition attachment', async () => {
  const { data } = ana.storage.from('conf-publico').getPublicUrl(nombreRaro, { download: 'copia.txt' });
  const r = await fetch(data.publicUrl);
  assert.equal(r.status, 200);
  assert.match(r.headers.get('content-disposition'), /^attachment; filename="copia.txt"/);
});

comprobar('getPublicUrl de un nombre con espacios y ñ se descarga', async () => {
  const { data } = ana.storage.from('conf-publico').getPublicUrl(nombreRaro);
  const r = await fetch(data.publicUrl);
  assert.equal(r.status, 200);
  assert.equal(await r.text(), 'tercera');
  assert.match(r.headers.get('content-type'), /^text\/plain/);
});

comprobar('createSignedUrl de un nombre con espacios y ñ se descarga sin clave', async () => {
  const data = bien(await ana.storage.from('conf-publico').createSignedUrl(nombreRaro, 60));
  const r = await fetch(data.signedUrl);
  assert.equal(r.status, 200, await r.clone().text());
  assert.equal(await r.text(), 'tercera');
});

comprobar('createSignedUrl con download pone Content-Disposition attachment', async () => {
  const data = bien(await ana.storage.from('conf-privado').createSignedUrl(`multi/${marca}.json`, 60, { download: 'datos ñ.json' }));
  const r = await fetch(data.signedUrl);
  assert.equal(r.status, 200);
  assert.match(r.headers.get('content-disposition'), /^attachment/);
});

comprobar('una URL firmada no vale para otro objeto: 400', async () => {
  const data = bien(await ana.storage.from('conf-privado').createSignedUrl(`multi/${marca}.json`, 60));
  const r = await fetch(data.signedUrl.replace(`${marca}.json`, `${marca}.bin`));
  assert.equal(r.status, 400);
});

comprobar('createSignedUrls: una por nombre, con error en la que no existe', async () => {
  const data = bien(await ana.storage.from('conf-publico').createSignedUrls([nombreRaro, 'no/existe.txt'], 60));
  assert.equal(data.length, 2);
  assert.equal(data[0].error, null);
  assert.equal(data[0].path, nombreRaro);
  assert.equal((await fetch(data[0].signedUrl)).status, 200);
  assert.equal(data[1].signedUrl, null);
  assert.ok(data[1].error);
});

comprobar('createSignedUrl de un objeto que no existe: error', async () => {
  const { error } = await ana.storage.from('conf-privado').createSignedUrl('no/existe.txt', 60);
  assert.notEqual(error, null);
});

comprobar('info de un nombre con espacios y ñ', async () => {
  const info = bien(await ana.storage.from('conf-publico').info(nombreRaro));
  assert.equal(info.name, nombreRaro);
  assert.equal(info.bucketId, 'conf-publico');
  assert.equal(info.size, 7);
  assert.ok(info.id && info.lastModified && info.createdAt);
});

comprobar('info de un objeto que no existe: statusCode 404', async () => {
  const { error } = await ana.storage.from('conf-privado').info('no/existe.txt');
  assert.equal(error.statusCode, '404');
});

comprobar('exists: true si está, false si no', async () => {
  const cubo = ana.storage.from('conf-publico');
  assert.equal((await cubo.exists(nombreRaro)).data, true);
  assert.equal((await cubo.exists('no/existe.txt')).data, false);
});

comprobar('createSignedUploadUrl y uploadToSignedUrl suben sin más derechos', async () => {
  const cubo = ana.storage.from('conf-privado');
  const firmada = bien(await cubo.createSignedUploadUrl(`firmada/${marca} ñ.txt`));
  assert.ok(firmada.token);
  assert.equal(firmada.path, `firmada/${marca} ñ.txt`);
  const subido = bien(await nuevoCliente().storage.from('conf-privado').uploadToSignedUrl(firmada.path, firmada.token, new Blob(['por firma'], { type: 'text/plain' })));
  assert.equal(subido.fullPath, `conf-privado/firmada/${marca} ñ.txt`);
  assert.equal(await bien(await cubo.download(firmada.path)).text(), 'por firma');
});

comprobar('uploadToSignedUrl con un token de otro nombre: error', async () => {
  const cubo = ana.storage.from('conf-privado');
  const firmada = bien(await cubo.createSignedUploadUrl(`firmada/${marca}-a.txt`));
  const { error } = await nuevoCliente().storage.from('conf-privado').uploadToSignedUrl(`firmada/${marca}-b.txt`, firmada.token, Buffer.from('x'));
  assert.notEqual(error, null);
});

comprobar('list de una carpeta: carpetas con id null y ficheros con metadata', async () => {
  const cubo = ana.storage.from('conf-privado');
  const raiz = bien(await cubo.list('', { limit: 100 }));
  const multi = raiz.find((e) => e.name === 'multi');
  assert.ok(multi, JSON.stringify(raiz));
  assert.equal(multi.id, null);
  const dentro = bien(await cubo.list('multi', { sortBy: { column: 'name', order: 'desc' } }));
  assert.deepEqual(dentro.map((e) => e.name), [`${marca}.json`, `${marca}.bin`]);
  assert.equal(dentro[0].metadata.size, 10);
  assert.equal(dentro[0].metadata.mimetype, 'application/json');
  const buscado = bien(await cubo.list('multi', { search: '.bin' }));
  assert.deepEqual(buscado.map((e) => e.name), [`${marca}.bin`]);
});

comprobar('list con limit y offset pagina', async () => {
  const cubo = ana.storage.from('conf-privado');
  const pagina = bien(await cubo.list('multi', { limit: 1, offset: 1 }));
  assert.deepEqual(pagina.map((e) => e.name), [`${marca}.json`]);
});

comprobar('copy y move; move a un nombre ocupado: 409', async () => {
  const cubo = ana.storage.from('conf-privado');
  bien(await cubo.copy(`multi/${marca}.json`, `copias/${marca}.json`));
  bien(await cubo.move(`copias/${marca}.json`, `movidos/${marca}.json`));
  assert.equal(await bien(await cubo.download(`movidos/${marca}.json`)).text(), '{"hola":1}');
  const { error } = await cubo.move(`multi/${marca}.bin`, `movidos/${marca}.json`);
  assert.equal(error.statusCode, '409');
});

comprobar('remove devuelve lo borrado y salta lo que no existe', async () => {
  const cubo = ana.storage.from('conf-privado');
  const borrados = bien(await cubo.remove([`movidos/${marca}.json`, 'no/existe.txt']));
  assert.deepEqual(borrados.map((o) => o.name), [`movidos/${marca}.json`]);
  assert.equal((await cubo.exists(`movidos/${marca}.json`)).data, false);
});

comprobar('listBuckets incluye los cubos con su visibilidad', async () => {
  const cubos = bien(await ana.storage.listBuckets());
  const publico = cubos.find((b) => b.id === 'conf-publico');
  assert.ok(publico, JSON.stringify(cubos));
  assert.equal(publico.public, true);
  assert.equal(publico.name, 'conf-publico');
  assert.equal(cubos.find((b) => b.id === 'conf-privado').public, false);
});

comprobar('getBucket da el cubo; uno que no existe, statusCode 404', async () => {
  const cubo = bien(await ana.storage.getBucket('conf-privado'));
  assert.equal(cubo.id, 'conf-privado');
  assert.equal(cubo.public, false);
  assert.ok('created_at' in cubo && 'file_size_limit' in cubo && 'allowed_mime_types' in cubo);
  const { error } = await ana.storage.getBucket('conf-no-existe');
  assert.equal(error.statusCode, '404');
});

comprobar('sin sesión, un objeto privado no se descarga', async () => {
  const { error } = await nuevoCliente().storage.from('conf-privado').download(`multi/${marca}.bin`);
  assert.notEqual(error, null);
});

// --- Reglas de usuarios ------------------------------------------------------------------------

grupo('usuarios');

comprobar('nadie cambia su propio cloud_dravium_token: 42501', async () => {
  errorRest(await ana.from('usuarios').update({ cloud_dravium_token: 'robado' }).eq('id', cuentas.ana.id), '42501', 403);
});

comprobar('nadie borra su propia fila de usuarios: no se borra nada', async () => {
  assert.deepEqual(bien(await ana.from('usuarios').delete().eq('id', cuentas.ana.id).select('id')), []);
  assert.equal(bien(await ana.from('usuarios').select('id').eq('id', cuentas.ana.id)).length, 1);
});

comprobar('cada cual sigue cambiando su nombre', async () => {
  const f = bien(await ana.from('usuarios').update({ nombre: 'Ana C.' }).eq('id', cuentas.ana.id).select('nombre').single());
  assert.equal(f.nombre, 'Ana C.');
});

comprobar('un administrador asigna el cloud_dravium_token', async () => {
  const f = bien(await admin.from('usuarios').update({ cloud_dravium_token: 'nube-ana' }).eq('id', cuentas.ana.id).select('cloud_dravium_token').single());
  assert.equal(f.cloud_dravium_token, 'nube-ana');
});

// --- Funciones -----------------------------------------------------------------------------------

grupo('funciones');

comprobar('invoke de una función desconocida: FunctionsHttpError 404', async () => {
  const { error } = await ana.functions.invoke('no-existe', { body: {} });
  assert.equal(error.name, 'FunctionsHttpError');
  assert.equal(error.context.status, 404);
});

comprobar('invoke sin sesión de una función que la pide: FunctionsHttpError 401', async () => {
  const { error } = await nuevoCliente().functions.invoke('delete-user');
  assert.equal(error.name, 'FunctionsHttpError');
  assert.equal(error.context.status, 401);
});

comprobar('invoke con un código incorrecto: FunctionsHttpError con el estado de la función', async () => {
  const { error } = await ana.functions.invoke('check-reset-code', { body: { email: cuentas.ana.email, code: '000000' } });
  assert.equal(error.name, 'FunctionsHttpError');
  assert.equal(error.context.status, 400);
});

// --- Realtime ------------------------------------------------------------------------------------

grupo('realtime');

// Se suscribe y espera SUBSCRIBED (o devuelve el estado de error).
function suscribir(canal) {
  return conLimite(new Promise((resolver) => {
    canal.subscribe((estado, err) => {
      if (estado !== 'SUBSCRIBED' && estado !== 'CHANNEL_ERROR' && estado !== 'TIMED_OUT' && estado !== 'CLOSED') return;
      resolver({ estado, err });
    });
  }), 8000, `suscripción a ${canal.topic}`);
}

async function cambiosRecibidos(vsn) {
  const c = await conSesion(cuentas.luis, vsn ? { vsn } : {});
  c.realtime.setAuth((await c.auth.getSession()).data.session.access_token);
  const recibidos = [];
  const canal = c.channel(`conf-${vsn || 'defecto'}-${marca}`)
    .on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'conf_cosas', filter: `nombre=eq.rt ${vsn || 'defecto'}` },
      (p) => recibidos.push(p));
  const { estado, err } = await suscribir(canal);
  assert.equal(estado, 'SUBSCRIBED', String(err));
  bien(await ana.from('conf_cosas').insert([{ nombre: 'rt otra' }, { nombre: `rt ${vsn || 'defecto'}`, cantidad: 3 }]));
  await esperarQue(() => recibidos.length > 0, 5000, 'el INSERT');
  await pausa(100);
  assert.equal(recibidos.length, 1);
  assert.equal(recibidos[0].eventType, 'INSERT');
  assert.equal(recibidos[0].table, 'conf_cosas');
  assert.equal(recibidos[0].new.cantidad, 3);
  await c.removeChannel(canal);
  c.realtime.disconnect();
}

comprobar('protocolo por defecto del cliente (vsn 2.0.0): postgres_changes con filtro eq', async () => {
  assert.equal(nuevoCliente().realtime.vsn, '2.0.0');
  await cambiosRecibidos(undefined);
});

comprobar('protocolo vsn 1.0.0: postgres_changes con filtro eq', async () => {
  await cambiosRecibidos('1.0.0');
});

comprobar('filtros eq, neq, lt, lte, gt, gte e in: cada uno recibe lo suyo', async () => {
  const c = await conSesion(cuentas.luis);
  c.realtime.setAuth((await c.auth.getSession()).data.session.access_token);
  const casos = {
    eq: ['cantidad=eq.20', [20]],
    neq: ['cantidad=neq.20', [10, 30]],
    lt: ['cantidad=lt.20', [10]],
    lte: ['cantidad=lte.20', [10, 20]],
    gt: ['cantidad=gt.20', [30]],
    gte: ['cantidad=gte.20', [20, 30]],
    in: ['cantidad=in.(10,30)', [10, 30]],
  };
  const recibidos = {};
  let canal = c.channel(`conf-filtros-${marca}`);
  for (const [op, [filtro]] of Object.entries(casos)) {
    recibidos[op] = [];
    canal = canal.on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'conf_cosas', filter: filtro },
      (p) => { if (p.new.nombre === `filtros ${marca}`) recibidos[op].push(p.new.cantidad); });
  }
  const { estado, err } = await suscribir(canal);
  assert.equal(estado, 'SUBSCRIBED', String(err));
  for (const cantidad of [10, 20, 30]) bien(await ana.from('conf_cosas').insert({ nombre: `filtros ${marca}`, cantidad }));
  await esperarQue(() => recibidos.gte.length === 2 && recibidos.neq.length === 2 && recibidos.in.length === 2, 5000, 'los cambios');
  await pausa(150);
  for (const [op, [, esperado]] of Object.entries(casos)) assert.deepEqual(recibidos[op].sort((a, b) => a - b), esperado, op);
  await c.removeChannel(canal);
  c.realtime.disconnect();
});

comprobar('filtro de texto con espacios y filtro in con comillas', async () => {
  const c = await conSesion(cuentas.luis);
  c.realtime.setAuth((await c.auth.getSession()).data.session.access_token);
  const recibidos = [];
  const canal = c.channel(`conf-texto-${marca}`)
    .on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'conf_cosas', filter: `estado=in.("con, coma ${marca}","otro")` },
      (p) => recibidos.push(p.new.estado));
  const { estado, err } = await suscribir(canal);
  assert.equal(estado, 'SUBSCRIBED', String(err));
  bien(await ana.from('conf_cosas').insert([{ nombre: 'x', estado: `con, coma ${marca}` }, { nombre: 'y', estado: 'con' }]));
  await esperarQue(() => recibidos.length > 0, 5000, 'el INSERT');
  await pausa(100);
  assert.deepEqual(recibidos, [`con, coma ${marca}`]);
  await c.removeChannel(canal);
  c.realtime.disconnect();
});

// Dos condiciones con coma (como las une el propio cliente): se cumplen las dos.
comprobar('filtro de dos condiciones con coma: solo llega lo que cumple ambas', async () => {
  const c = await conSesion(cuentas.luis);
  c.realtime.setAuth((await c.auth.getSession()).data.session.access_token);
  const recibidos = [];
  const canal = c.channel(`conf-dos-${marca}`)
    .on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'conf_cosas', filter: `cantidad=gte.20,nombre=eq.dos ${marca}` },
      (p) => recibidos.push(p.new.cantidad));
  const { estado, err } = await suscribir(canal);
  assert.equal(estado, 'SUBSCRIBED', String(err));
  bien(await ana.from('conf_cosas').insert([{ nombre: `dos ${marca}`, cantidad: 10 }, { nombre: `otro ${marca}`, cantidad: 30 },
    { nombre: `dos ${marca}`, cantidad: 20 }]));
  await esperarQue(() => recibidos.length > 0, 5000, 'el INSERT');
  await pausa(150);
  assert.deepEqual(recibidos, [20]);
  await c.removeChannel(canal);
  c.realtime.disconnect();
});

// La publicación decide qué tablas dan cambios: una añadida con ALTER PUBLICATION los da; una fuera de ella
// se une, pero el aviso del sistema dice que no tiene tiempo real, y no llega nada.
comprobar('tabla añadida a la publicación con ALTER PUBLICATION: sus cambios llegan', async () => {
  const c = await conSesion(cuentas.luis);
  c.realtime.setAuth((await c.auth.getSession()).data.session.access_token);
  const recibidos = [];
  const sistema = [];
  const canal = c.channel(`conf-tardia-${marca}`)
    .on('system', {}, (p) => sistema.push(p))
    .on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'conf_tardia' }, (p) => recibidos.push(p.new.nombre));
  const { estado, err } = await suscribir(canal);
  assert.equal(estado, 'SUBSCRIBED', String(err));
  await esperarQue(() => sistema.length > 0, 5000, 'el aviso del sistema');
  assert.equal(sistema[0].status, 'ok');
  assert.equal(sistema[0].message, 'Subscribed to PostgreSQL');
  bien(await ana.from('conf_tardia').insert({ nombre: `tardia ${marca}` }));
  await esperarQue(() => recibidos.length > 0, 5000, 'el INSERT');
  assert.deepEqual(recibidos, [`tardia ${marca}`]);
  await c.removeChannel(canal);
  c.realtime.disconnect();
});

comprobar('tabla fuera de la publicación: se une con el aviso de que no tiene tiempo real', async () => {
  const c = await conSesion(cuentas.luis);
  c.realtime.setAuth((await c.auth.getSession()).data.session.access_token);
  const recibidos = [];
  const sistema = [];
  const canal = c.channel(`conf-sinpub-${marca}`)
    .on('system', {}, (p) => sistema.push(p))
    .on('postgres_changes', { event: '*', schema: 'public', table: 'conf_sin_publicar', filter: 'nombre=eq.x' }, (p) => recibidos.push(p));
  const { estado, err } = await suscribir(canal);
  assert.equal(estado, 'SUBSCRIBED', String(err));
  await esperarQue(() => sistema.length > 0, 5000, 'el aviso del sistema');
  assert.equal(sistema[0].status, 'error');
  assert.equal(sistema[0].extension, 'postgres_changes');
  assert.equal(sistema[0].message, 'Unable to subscribe to changes with given parameters. Please check Realtime is enabled '
    + 'for the given connect parameters: [event: *, schema: public, table: conf_sin_publicar, filters: [{"nombre", "eq", "x"}]]');
  bien(await ana.from('conf_sin_publicar').insert({ nombre: 'x' }));
  await pausa(300);
  assert.deepEqual(recibidos, []);
  await c.removeChannel(canal);
  c.realtime.disconnect();
});

const filtrosNoAdmitidos = ['nombre=like.rt%', 'nombre=ilike.rt%', 'nota=is.null', 'cantidad=not.eq.2', 'cantidad=eq.1,nada=eq.x', 'nada=eq.1', 'cantidad'];
for (const filtro of filtrosNoAdmitidos) {
  comprobar(`filtro no admitido "${filtro}": la unión se rechaza`, async () => {
    const c = await conSesion(cuentas.luis);
    const canal = c.channel(`conf-mal-${marca}-${filtro}`)
      .on('postgres_changes', { event: '*', schema: 'public', table: 'conf_cosas', filter: filtro }, () => {});
    const { estado } = await suscribir(canal);
    assert.equal(estado, 'CHANNEL_ERROR');
    c.realtime.disconnect();
  });
}

comprobar('UPDATE y DELETE llegan con la clave en old', async () => {
  const c = await conSesion(cuentas.luis);
  c.realtime.setAuth((await c.auth.getSession()).data.session.access_token);
  const recibidos = [];
  const canal = c.channel(`conf-cambios-${marca}`)
    .on('postgres_changes', { event: '*', schema: 'public', table: 'conf_cosas' }, (p) => recibidos.push(p));
  const { estado, err } = await suscribir(canal);
  assert.equal(estado, 'SUBSCRIBED', String(err));
  // Cada cambio se espera antes del siguiente: como el servicio alojado, el servidor contrasta un
  // INSERT o UPDATE con las reglas leyendo la fila, y una fila ya borrada no se ve.
  const llego = (tipo) => recibidos.some((p) => p.eventType === tipo);
  const fila = bien(await ana.from('conf_cosas').insert({ nombre: `ciclo ${marca}` }).select().single());
  await esperarQue(() => llego('INSERT'), 5000, 'el INSERT');
  bien(await ana.from('conf_cosas').update({ nota: 'cambio' }).eq('id', fila.id));
  await esperarQue(() => llego('UPDATE'), 5000, 'el UPDATE');
  bien(await ana.from('conf_cosas').delete().eq('id', fila.id));
  await esperarQue(() => llego('DELETE'), 5000, 'el DELETE');
  const tipos = recibidos.filter((p) => (p.new.id || p.old.id) === fila.id).map((p) => p.eventType);
  assert.deepEqual(tipos, ['INSERT', 'UPDATE', 'DELETE']);
  const borrado = recibidos.find((p) => p.eventType === 'DELETE');
  assert.equal(borrado.old.id, fila.id);
  assert.deepEqual(borrado.new, {});
  const cambio = recibidos.find((p) => p.eventType === 'UPDATE');
  assert.equal(cambio.new.nota, 'cambio');
  await c.removeChannel(canal);
  c.realtime.disconnect();
});

comprobar('las reglas de fila deciden quién recibe cada cambio', async () => {
  const cl = await conSesion(cuentas.luis);
  cl.realtime.setAuth((await cl.auth.getSession()).data.session.access_token);
  const ca = await conSesion(cuentas.ana);
  ca.realtime.setAuth((await ca.auth.getSession()).data.session.access_token);
  const deLuis = [];
  const deAna = [];
  const canalL = cl.channel(`conf-priv-l-${marca}`).on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'conf_privadas' }, (p) => deLuis.push(p.new.texto));
  const canalA = ca.channel(`conf-priv-a-${marca}`).on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'conf_privadas' }, (p) => deAna.push(p.new.texto));
  assert.equal((await suscribir(canalL)).estado, 'SUBSCRIBED');
  assert.equal((await suscribir(canalA)).estado, 'SUBSCRIBED');
  bien(await ana.from('conf_privadas').insert({ texto: 'de ana' }));
  bien(await luis.from('conf_privadas').insert({ texto: 'de luis' }));
  await esperarQue(() => deLuis.length > 0 && deAna.length > 0, 5000, 'los INSERT');
  await pausa(150);
  assert.deepEqual(deLuis, ['de luis']);
  assert.deepEqual(deAna, ['de ana']);
  cl.realtime.disconnect();
  ca.realtime.disconnect();
});

for (const vsn of ['2.0.0', '1.0.0']) {
  comprobar(`broadcast entre dos clientes (vsn ${vsn}), con self y ack`, async () => {
    const a = nuevoCliente({ vsn });
    const b = nuevoCliente({ vsn });
    const sala = `conf-sala-${vsn}-${marca}`;
    const deB = [];
    const propios = [];
    const canalA = a.channel(sala, { config: { broadcast: { self: true, ack: true } } }).on('broadcast', { event: 'cursor' }, (m) => propios.push(m.payload));
    const canalB = b.channel(sala).on('broadcast', { event: 'cursor' }, (m) => deB.push(m.payload));
    assert.equal((await suscribir(canalA)).estado, 'SUBSCRIBED');
    assert.equal((await suscribir(canalB)).estado, 'SUBSCRIBED');
    const r = await canalA.send({ type: 'broadcast', event: 'cursor', payload: { x: 1, texto: 'ñ' } });
    assert.equal(r, 'ok');
    await esperarQue(() => deB.length > 0 && propios.length > 0, 5000, 'la difusión');
    assert.deepEqual(deB[0], { x: 1, texto: 'ñ' });
    assert.deepEqual(propios[0], { x: 1, texto: 'ñ' });
    a.realtime.disconnect();
    b.realtime.disconnect();
  });
}

comprobar('presence: track aparece en presenceState del otro y untrack lo quita', async () => {
  const a = nuevoCliente();
  const b = nuevoCliente();
  const sala = `conf-presencia-${marca}`;
  const canalA = a.channel(sala, { config: { presence: { key: 'clave-ana' } } });
  const canalB = b.channel(sala, { config: { presence: { key: 'clave-luis' } } });
  let syncB = 0;
  canalB.on('presence', { event: 'sync' }, () => { syncB += 1; });
  canalA.on('presence', { event: 'sync' }, () => {});
  assert.equal((await suscribir(canalA)).estado, 'SUBSCRIBED');
  assert.equal((await suscribir(canalB)).estado, 'SUBSCRIBED');
  assert.equal(await canalA.track({ nombre: 'Ana' }), 'ok');
  await esperarQue(() => 'clave-ana' in canalB.presenceState(), 5000, 'la presencia de Ana');
  assert.equal(canalB.presenceState()['clave-ana'][0].nombre, 'Ana');
  assert.ok(canalB.presenceState()['clave-ana'][0].presence_ref);
  assert.equal(await canalA.untrack(), 'ok');
  await esperarQue(() => !('clave-ana' in canalB.presenceState()), 5000, 'la salida de Ana');
  assert.ok(syncB >= 2);
  a.realtime.disconnect();
  b.realtime.disconnect();
});

comprobar('removeChannel deja el canal con ok', async () => {
  const a = nuevoCliente();
  const canal = a.channel(`conf-salir-${marca}`);
  assert.equal((await suscribir(canal)).estado, 'SUBSCRIBED');
  assert.equal(await a.removeChannel(canal), 'ok');
  a.realtime.disconnect();
});

comprobar('una clave pública falsa: el socket no llega a unirse', async () => {
  const c = createClient(url, 'no-es-la-clave', {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: WebSocket, reconnectAfterMs: () => 60000 },
  });
  const canal = c.channel(`conf-falsa-${marca}`);
  let unido = false;
  canal.subscribe((estado) => { if (estado === 'SUBSCRIBED') unido = true; });
  await pausa(600);
  assert.equal(unido, false);
  c.realtime.disconnect();
});

// --- Ejecución -----------------------------------------------------------------------------------

(async () => {
  const inicio = Date.now();
  let bienN = 0;
  const fallos = [];
  for (const { nombre, fn } of comprobaciones) {
    const t = Date.now();
    try {
      await conLimite(Promise.resolve().then(fn), 15000, nombre);
      bienN += 1;
      console.log(`ok   ${nombre} (${Date.now() - t} ms)`);
    } catch (e) {
      fallos.push(nombre);
      console.log(`FALLA ${nombre}\n      ${String((e && e.stack) || e).split('\n').slice(0, 24).join('\n      ')}`);
    }
  }
  console.log(`\nconformidad: ${comprobaciones.length} comprobaciones en ${((Date.now() - inicio) / 1000).toFixed(1)} s`);
  console.log(`${bienN} passed, ${fallos.length} failed`);
  process.exit(fallos.length ? 1 : 0);
})();
