#!/usr/bin/env bash
# Coste en reposo de las pantallas del camino principal: arranca la aplicación (Release) contra un
# devstack propio, en un Xvfb propio de 1600x1000x24 con render por software, entra con una cuenta de
# demostración, abre cada pantalla, no la toca y mide la CPU del proceso (utime + stime de
# /proc/<pid>/stat, todos sus hilos) durante la ventana de medida. Varias rondas, cada una con arranques
# nuevos (carpetas XDG, sesión de D-Bus y llavero propios: siempre se entra por la pantalla de inicio
# de sesión); el informe da por pantalla cada ronda y la mediana, en % de un núcleo.
#
#   bench/inactividad/medir.sh [opciones]
#     --reducir            con «Reducir movimiento» puesto antes de arrancar
#     --rondas N           rondas (3)
#     --segundos S         ventana de medida por pantalla (30)
#     --espera S           reposo antes de medir cada pantalla (15; la tarjeta de guardar credenciales
#                          se cierra sola a los 12 s)
#     --pantallas "…"      cuáles y en qué orden, de: inicio rejilla diagrama editor (las cuatro)
#     --cuenta N           índice de la cuenta en devstack/ajustes.json (0, el administrador)
#     --tecla-enlaces K    tecla de la pestaña «Mis Instalaciones» de esa cuenta (ctrl+3 para el admin)
#     --editar X,Y         punto del botón de editar el diagrama del detalle abierto (1505,88)
#     --salida DIR         informe, muestras y capturas (build/bench/inactividad)
#     --sin-construir      usa lo construido tal cual
#     --perf               además graba con perf cada ventana de medida (<pantalla>-<ronda>.perf; la
#                          grabación también cuesta CPU: para buscar causas, no para las cifras)
#
# «inicio» e «rejilla» se miden en el mismo arranque; «diagrama» en otro con VELMORA_DEPURAR_ENLACE=1,
# que abre la tarjeta del enlace de demostración 1 (con su diagrama en vivo) al cargar la rejilla; «editor»
# en otro igual, con un clic en el botón de editar de ese detalle: el editor de ese diagrama sin nada
# elegido (antes del clic queda la captura editor-<ronda>-detalle.png, para dar con el botón).
# Puertos e instancia del devstack: VELMORA_DEVSTACK_PUERTO y VELMORA_DEVSTACK_INSTANCIA (inactividad).
# Pantalla X: VELMORA_BENCH_PANTALLA (la primera libre desde :160). No lo ejecuta ./scripts/test.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"

reducir=0
rondas=3
segundos=30
espera=15
pantallas="inicio rejilla diagrama editor"
cuenta=0
tecla_enlaces=ctrl+3
editar=1505,88
salida=$VELMORA_BUILD/bench/inactividad
construir_antes=1
perf=0
while [ $# -gt 0 ]; do
  case "$1" in
    --reducir) reducir=1 ;;
    --rondas) rondas=$2; shift ;;
    --segundos) segundos=$2; shift ;;
    --espera) espera=$2; shift ;;
    --pantallas) pantallas=$2; shift ;;
    --cuenta) cuenta=$2; shift ;;
    --tecla-enlaces) tecla_enlaces=$2; shift ;;
    --editar) editar=$2; shift ;;
    --salida) salida=$2; shift ;;
    --sin-construir) construir_antes=0 ;;
    --perf) perf=1 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
  shift
done

for programa in xdotool Xvfb import dbus-run-session gnome-keyring-daemon jq python3; do
  command -v "$programa" >/dev/null || { log "falta $programa: ejecuta scripts/instalar-dependencias"; exit 1; }
done

export VELMORA_DEVSTACK_INSTANCIA=${VELMORA_DEVSTACK_INSTANCIA:-inactividad}
if [ $construir_antes -eq 1 ]; then
  VELMORA_TIPO_BUILD=Release construir
fi
mkdir -p "$salida"
tics=$(getconf CLK_TCK)

xvfb_pid=""
app_pid=""
sesion_pid=""
tmp=$(mktemp -d)
parar_app() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$app_pid" 2>/dev/null || true
  fi
  [ -n "$sesion_pid" ] && wait "$sesion_pid" 2>/dev/null || true
  app_pid=""
  sesion_pid=""
}
parar() {
  trap - EXIT INT TERM
  parar_app
  "$VELMORA_RAIZ/scripts/devstack" stop || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap parar EXIT
trap 'exit 130' INT TERM

devstack=$("$VELMORA_RAIZ/scripts/devstack")
email=$(jq -r ".cuentas[$cuenta].email" <<<"$devstack")
clave=$(jq -r ".cuentas[$cuenta].password" <<<"$devstack")
[ "$email" != null ] || { log "no hay cuenta $cuenta en devstack/ajustes.json"; exit 1; }

# El entorno de la aplicación apunta al devstack, como en ./scripts/demo; se escribe antes de cada arranque
# (un build entre medias copia de nuevo los activos, y con ellos el entorno sin devstack).
escribir_entorno() {
  local entorno=$VELMORA_BUILD/data/assets/entorno/entorno.json
  mkdir -p "$(dirname "$entorno")"
  jq -n --argjson d "$devstack" '{
  activo: "devstack",
  entornos: {
    devstack: {
      supabaseUrl: $d.backend, supabaseAnonKey: $d.anonKey, hostConectividad: "localhost",
      actualizacionesHabilitadas: false, urlNube: $d.nube, plantillaTeselas: $d.teselas,
      correoSoporte: "soporte@velmora.test", direccionPostal: "Calle de la Demostración 1, 28001 Madrid"
    }
  }
}' >"$entorno"
}

n=${VELMORA_BENCH_PANTALLA:-$(pantalla_libre 160)}
Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$n"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
log "Xvfb $DISPLAY; cuenta $email; rondas $rondas, $espera s de reposo y $segundos s de medida por pantalla$([ $reducir -eq 1 ] && echo ', con «Reducir movimiento»')"

# «Reducir movimiento» vive en la caja "preferencias_interfaz" (clave "reducirMovimiento") de la carpeta
# de documentos: un diario con su cabecera y un registro de longitud, CRC-32 y JSON.
escribir_preferencia() {
  python3 - "$1/preferencias_interfaz.caja" <<'PY'
import json, struct, sys, zlib
carga = json.dumps({"k": "reducirMovimiento", "v": True}, separators=(",", ":")).encode()
with open(sys.argv[1], "wb") as f:
    f.write(b"VELMORA-CAJA 1\n" + struct.pack("<II", len(carga), zlib.crc32(carga)) + carga)
PY
}

# Arranca la aplicación con carpetas propias; deja su pid en app_pid. $1: directorio, resto: entorno.
arrancar_app() {
  local dir=$1
  shift
  mkdir -p "$dir"/{datos,config,cache,documentos,run}
  chmod 700 "$dir/run"
  [ $reducir -eq 1 ] && escribir_preferencia "$dir/documentos"
  escribir_entorno
  rm -f "$dir/pid"
  env XDG_DATA_HOME="$dir/datos" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
    XDG_DOCUMENTS_DIR="$dir/documentos" XDG_RUNTIME_DIR="$dir/run" "$@" \
    dbus-run-session -- bash -c '
      printf "velmora-bench" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
      echo $$ >"$1/pid"
      exec "$2" >"$1/app.log" 2>&1' _ "$dir" "$VELMORA_BUILD/Velmora" &
  sesion_pid=$!
  for _ in $(seq 100); do [ -s "$dir/pid" ] && break; sleep 0.1; done
  app_pid=$(cat "$dir/pid")
  local ventana=""
  for _ in $(seq 300); do
    ventana=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -1) || true
    [ -n "$ventana" ] && break
    kill -0 "$app_pid" 2>/dev/null || { log "la aplicación terminó al arrancar (ver $dir/app.log)"; return 1; }
    sleep 0.1
  done
  [ -n "$ventana" ] || { log "la ventana no apareció"; return 1; }
  # Sin gestor de ventanas no hay maximizado: la ventana ocupa la pantalla entera.
  xdotool windowmove "$ventana" 0 0 windowsize "$ventana" 1600 1000
  sleep 3
  # Clics de verdad en «Correo» y «Contraseña» (la caja de inicio de sesión va centrada en la ventana).
  xdotool mousemove 800 521 click 1
  xdotool type --delay 20 "$email"
  xdotool mousemove 800 593 click 1
  xdotool type --delay 20 "$clave"
  xdotool mousemove 800 696 click 1
  # El puntero, fuera de tarjetas y botones (abajo a la derecha), para no dejar nada en hover.
  xdotool mousemove 1598 998
}

# CPU de un pid en tics (utime + stime): los campos 14 y 15, contados tras el paréntesis del nombre.
tics_de() {
  local linea
  linea=$(cat "/proc/$1/stat") || return 1
  linea=${linea##*) }
  set -- $linea
  echo $((${12} + ${13}))
}

# Mide `segundos` en tramos de 5 s; escribe los tramos en $2 y devuelve el total en % de un núcleo.
medir_pantalla() {
  local nombre=$1 muestras=$2 t0 c0 t1 c1 ta ca tb cb
  if [ $perf -eq 1 ]; then
    perf record -q -F 250 -g -p "$app_pid" -o "${muestras%.muestras}.perf" -- sleep "$segundos" >/dev/null 2>&1 &
  fi
  t0=$(date +%s%N)
  c0=$(tics_de "$app_pid")
  ta=$t0
  ca=$c0
  : >"$muestras"
  local fin=$((t0 + segundos * 1000000000))
  while true; do
    local resto=$(((fin - $(date +%s%N)) / 1000000))
    [ $resto -le 0 ] && break
    sleep "$(awk -v r="$resto" 'BEGIN { printf "%.3f", (r < 5000 ? r : 5000) / 1000 }')"
    tb=$(date +%s%N)
    cb=$(tics_de "$app_pid" 2>/dev/null) || {
      log "la aplicación terminó durante «$nombre»"
      return 1
    }
    awk -v c=$((cb - ca)) -v t=$((tb - ta)) -v k="$tics" 'BEGIN { printf "%.1f\n", 100 * c / k / (t / 1e9) }' >>"$muestras"
    ta=$tb
    ca=$cb
  done
  t1=$ta
  c1=$ca
  [ $perf -eq 1 ] && wait
  awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) -v k="$tics" 'BEGIN { printf "%.1f", 100 * c / k / (t / 1e9) }'
}

# Reposo, medida y captura de una pantalla ya abierta. $1 ronda, $2 pantalla, $3 reposo.
medir() {
  local ronda=$1 nombre=$2 reposo=$3 valor
  sleep "$reposo"
  valor=$(medir_pantalla "$nombre" "$salida/$nombre-$ronda.muestras") || return 1
  import -window root "$salida/$nombre-$ronda.png" 2>/dev/null || true
  printf '%s\n' "$valor" >"$salida/$nombre-$ronda.cpu"
  log "ronda $ronda, $nombre: $valor % (tramos de 5 s: $(paste -sd' ' "$salida/$nombre-$ronda.muestras"))"
}

quiere() { [[ " $pantallas " == *" $1 "* ]]; }

rm -f "$salida"/*.cpu "$salida"/*.muestras "$salida"/*.png
# Una aplicación que termina durante una ronda deja esa ronda sin cifra (y su salida guardada); las demás
# siguen.
terminadas=0
for ((r = 1; r <= rondas; r++)); do
  if quiere inicio || quiere rejilla; then
    if arrancar_app "$tmp/r$r-a"; then
      if { ! quiere inicio || medir "$r" inicio "$espera"; } &&
        { ! quiere rejilla || { xdotool key "$tecla_enlaces" && medir "$r" rejilla "$espera"; }; }; then
        :
      else
        terminadas=$((terminadas + 1))
        cp "$tmp/r$r-a/app.log" "$salida/app-terminada-$r-a.log" 2>/dev/null || true
      fi
    fi
    cp "$tmp/r$r-a/app.log" "$salida/app-$r-a.log" 2>/dev/null || true
    parar_app
  fi
  if quiere diagrama; then
    if arrancar_app "$tmp/r$r-b" VELMORA_DEPURAR_ENLACE=1; then
      sleep "$espera"
      xdotool key "$tecla_enlaces"
      if ! medir "$r" diagrama "$espera"; then
        terminadas=$((terminadas + 1))
        cp "$tmp/r$r-b/app.log" "$salida/app-terminada-$r-b.log" 2>/dev/null || true
      fi
    fi
    cp "$tmp/r$r-b/app.log" "$salida/app-$r-b.log" 2>/dev/null || true
    parar_app
  fi
  if quiere editor; then
    if arrancar_app "$tmp/r$r-c" VELMORA_DEPURAR_ENLACE=1; then
      sleep "$espera"
      xdotool key "$tecla_enlaces"
      sleep 8
      import -window root "$salida/editor-$r-detalle.png" 2>/dev/null || true
      xdotool mousemove "${editar%,*}" "${editar#*,}" click 1
      # El puntero, otra vez fuera de todo.
      sleep 1
      xdotool mousemove 1598 998
      if ! medir "$r" editor "$espera"; then
        terminadas=$((terminadas + 1))
        cp "$tmp/r$r-c/app.log" "$salida/app-terminada-$r-c.log" 2>/dev/null || true
      fi
    fi
    cp "$tmp/r$r-c/app.log" "$salida/app-$r-c.log" 2>/dev/null || true
    parar_app
  fi
done
[ $terminadas -eq 0 ] || log "$terminadas arranques terminaron durante la medida (app-terminada-*.log)"

mediana() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "CPU en reposo, % de un núcleo ($segundos s por pantalla, $rondas rondas$([ $reducir -eq 1 ] && echo ', «Reducir movimiento»'))"
printf '%-10s %-24s %s\n' pantalla rondas mediana
for p in $pantallas; do
  ls "$salida/$p"-*.cpu >/dev/null 2>&1 || continue
  valores=$(cat "$salida/$p"-*.cpu | paste -sd' ')
  printf '%-10s %-24s %s\n' "$p" "$valores" "$(cat "$salida/$p"-*.cpu | mediana)"
done | tee "$salida/informe.txt"
