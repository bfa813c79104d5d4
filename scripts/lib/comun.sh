# Funciones compartidas por los scripts del proyecto. Se carga con `source`.

VELMORA_RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
VELMORA_BUILD=${VELMORA_BUILD:-$VELMORA_RAIZ/build}

log() { printf '[%s] %s\n' "$(basename "$0")" "$*" >&2; }

# Anota el comienzo de una fase de la orden (paquetes, configurar, construir...) en VELMORA_FASES, si se da
# (scripts/medir-ci lo lee): una línea «segundos-desde-epoch nombre».
fase() {
  [ -n "${VELMORA_FASES:-}" ] || return 0
  printf '%s %s\n' "$(date +%s.%N)" "$1" >>"$VELMORA_FASES"
}

# Los núcleos que se pueden usar: los de la afinidad (nproc) o menos si el grupo de control limita la CPU
# (cpu.max de cgroup v2, cpu.cfs_quota_us de v1), como en un contenedor con --cpus, donde nproc cuenta los de
# toda la máquina.
nucleos_disponibles() {
  local n cuota="" periodo=""
  n=$(nproc)
  if [ -r /sys/fs/cgroup/cpu.max ]; then
    read -r cuota periodo </sys/fs/cgroup/cpu.max || true
  elif [ -r /sys/fs/cgroup/cpu/cpu.cfs_quota_us ] && [ -r /sys/fs/cgroup/cpu/cpu.cfs_period_us ]; then
    cuota=$(cat /sys/fs/cgroup/cpu/cpu.cfs_quota_us)
    periodo=$(cat /sys/fs/cgroup/cpu/cpu.cfs_period_us)
  fi
  if [[ $cuota =~ ^[0-9]+$ && $periodo =~ ^[0-9]+$ ]] && [ "$cuota" -gt 0 ] && [ "$periodo" -gt 0 ]; then
    local c=$(((cuota + periodo - 1) / periodo))
    [ "$c" -lt "$n" ] && n=$c
  fi
  printf '%s\n' "$n"
}

instalar_dependencias() {
  fase paquetes
  "$VELMORA_RAIZ/scripts/instalar-dependencias"
}

# Configura (si hace falta) y construye. $1: objetivo opcional. VELMORA_OPCIONES_CMAKE: más opciones
# para la primera configuración de la carpeta. VELMORA_OPTIMIZACION_APP, VELMORA_OPTIMIZACION_FUZZ y
# VELMORA_OPTIMIZACION_BANCOS, si se dan (.ci/run da -O0 a las tres), la de app y sus capas (la del tipo de
# build si no), la de los objetivos de fuzz (-O1 si no) y la de los bancos (la del tipo de build si no); una
# carpeta ya configurada con otra se reconfigura.
construir() {
  local tipo=${VELMORA_TIPO_BUILD:-Release}
  local opciones=() reconfigurar=0 variable
  for variable in VELMORA_OPTIMIZACION_APP VELMORA_OPTIMIZACION_FUZZ VELMORA_OPTIMIZACION_BANCOS VELMORA_LOTE_PRUEBAS; do
    [ -n "${!variable+x}" ] || continue
    opciones+=("-D$variable=${!variable}")
    if [ -f "$VELMORA_BUILD/CMakeCache.txt" ] &&
       ! grep -qxF "$variable:STRING=${!variable}" "$VELMORA_BUILD/CMakeCache.txt"; then
      reconfigurar=1
    fi
  done
  # ccache con la cabecera precompilada y rutas relativas a la raíz: un clon nuevo aprovecha la caché.
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$VELMORA_RAIZ}
  if [ ! -f "$VELMORA_BUILD/build.ninja" ]; then
    fase configurar
    # shellcheck disable=SC2086 # varias opciones separadas por espacios
    cmake -S "$VELMORA_RAIZ" -B "$VELMORA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$tipo" ${VELMORA_OPCIONES_CMAKE:-} \
      "${opciones[@]}" >&2
  elif [ "$reconfigurar" = 1 ]; then
    fase configurar
    cmake -S "$VELMORA_RAIZ" -B "$VELMORA_BUILD" "${opciones[@]}" >&2
  fi
  fase construir
  # Ninja lanza por omisión dos trabajos más que núcleos ve; con la CPU limitada, los que hay.
  local trabajos=() nucleos
  nucleos=$(nucleos_disponibles)
  [ "$nucleos" -lt "$(nproc)" ] && trabajos=(-j "$nucleos")
  if [ -n "${1:-}" ]; then
    cmake --build "$VELMORA_BUILD" "${trabajos[@]}" --target "$1" >&2
  else
    cmake --build "$VELMORA_BUILD" "${trabajos[@]}" >&2
  fi
}

pg_bin() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [ -n "$d" ] || { log "PostgreSQL no está instalado"; return 1; }
  printf '%s' "$d"
}

# Ejecuta un programa de PostgreSQL como el usuario del clúster (postgres si somos root).
como_pg() {
  if [ "$(id -u)" -eq 0 ]; then
    local linea=""
    for a in "$@"; do linea+=" $(printf '%q' "$a")"; done
    su postgres -s /bin/sh -c "$linea"
  else
    "$@"
  fi
}

# Carpeta de estado de una instancia del devstack, accesible para el usuario del clúster.
carpeta_estado() {
  local nombre=$1 base=$VELMORA_RAIZ/.devstack
  if [ "$(id -u)" -eq 0 ] && ! su postgres -s /bin/sh -c "test -x $(printf '%q' "$VELMORA_RAIZ")" 2>/dev/null; then
    base=${TMPDIR:-/tmp}/velmora-devstack-$(printf '%s' "$VELMORA_RAIZ" | md5sum | cut -c1-8)
  fi
  printf '%s/%s' "$base" "$nombre"
}

# Arranca un clúster de PostgreSQL propio. $1: carpeta, $2: puerto.
pg_arrancar() {
  local dir=$1 puerto=$2 bin
  bin=$(pg_bin) || return 1
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  if [ ! -f "$dir/datos/PG_VERSION" ]; then
    como_pg "$bin/initdb" -D "$dir/datos" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
  fi
  if como_pg "$bin/pg_ctl" -D "$dir/datos" status >/dev/null 2>&1; then
    como_pg "$bin/pg_ctl" -D "$dir/datos" -m fast -w stop >/dev/null
  fi
  como_pg "$bin/pg_ctl" -D "$dir/datos" -l "$dir/postgres.log" \
    -o "-p $puerto -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" -w start >/dev/null
}

pg_parar() {
  local dir=$1 bin
  bin=$(pg_bin) || return 0
  [ -f "$dir/datos/PG_VERSION" ] || return 0
  como_pg "$bin/pg_ctl" -D "$dir/datos" -m fast -w stop >/dev/null 2>&1 || true
}

# Crea (o recrea) una base de datos con el esquema y los datos del devstack. $1 dir, $2 puerto, $3 nombre.
pg_crear_base() {
  local dir=$1 puerto=$2 nombre=$3 f
  local psql=(env PGOPTIONS=-cclient_min_messages=warning psql -X -q -h "$dir" -p "$puerto" -U postgres -v ON_ERROR_STOP=1)
  "${psql[@]}" -d postgres -c "DROP DATABASE IF EXISTS \"$nombre\" WITH (FORCE)" >/dev/null
  "${psql[@]}" -d postgres -c "CREATE DATABASE \"$nombre\"" >/dev/null
  for f in "$VELMORA_RAIZ"/devstack/esquema/*.sql; do
    [ -e "$f" ] || continue
    "${psql[@]}" -d "$nombre" -f "$f" >/dev/null
  done
  if [ "${4:-}" = demo ]; then
    for f in "$VELMORA_RAIZ"/devstack/esquema/demo/*.sql; do
      [ -e "$f" ] || continue
      "${psql[@]}" -d "$nombre" -f "$f" >/dev/null
    done
    # Diagramas publicados de demostración: diagramas/enlace_<id>.json es el del enlace <id>.
    for f in "$VELMORA_RAIZ"/devstack/esquema/demo/diagramas/enlace_*.json; do
      [ -e "$f" ] || continue
      local enlace=${f##*/enlace_}
      enlace=${enlace%.json}
      "${psql[@]}" -d "$nombre" -v enlace="$enlace" -v contenido="$(cat "$f")" >/dev/null <<'SQL'
INSERT INTO public.diagramas (enlace_id, contenido, actualizado_en) VALUES (:enlace, :'contenido'::jsonb, now());
SQL
    done
  fi
}

# Primer número de pantalla X libre a partir de $1.
pantalla_libre() {
  local n=${1:-90}
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  printf '%s' "$n"
}

# Espera la primera línea completa que el proceso `pid` escribe en `fichero` (borrado antes de
# arrancarlo, para no leer la de una ejecución anterior): hasta que la escriba, termine o pasen
# `segundos` (60). Imprime la línea; sale con 1 si no llegó.
esperar_primera_linea() {
  local pid=$1 fichero=$2 fin=$((SECONDS + ${3:-60}))
  while [ $SECONDS -lt $fin ]; do
    if [ -f "$fichero" ] && [ "$(wc -l <"$fichero")" -ge 1 ]; then
      head -n 1 "$fichero"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  # Pudo escribirla justo antes de terminar.
  if [ -f "$fichero" ] && [ "$(wc -l <"$fichero")" -ge 1 ]; then
    head -n 1 "$fichero"
    return 0
  fi
  return 1
}
