#!/usr/bin/env bash
# Corre un ejecutable de pruebas con un servidor de notificaciones de verdad, dunst, en la pantalla de las
# pruebas ($DISPLAY) y en una sesión de D-Bus propia: lo arranca este guion y lo para al acabar. Sin dunst
# instalado, el caso se salta (no se pone VELMORA_CON_DUNST).
set -euo pipefail
exec dbus-run-session -- bash -c '
  programa=$1; shift
  if ! command -v dunst >/dev/null; then exec "$programa" "$@"; fi
  dunst -config /dev/null >/dev/null 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q true && break
    sleep 0.1
  done
  VELMORA_CON_DUNST=1 "$programa" "$@"
' _ "$@"
