#!/usr/bin/env bash
# Instala la referencia del banco del grabador: la orden ffmpeg de Debian (con libx264). Nunca la
# llama la orden de pruebas.
set -euo pipefail
if command -v ffmpeg >/dev/null; then
  echo "ffmpeg en $(command -v ffmpeg)"
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ffmpeg
echo "ffmpeg en $(command -v ffmpeg)"
