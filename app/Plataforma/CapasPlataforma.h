#pragma once

#include <array>

// Las capas de la plataforma que hacen de plug-ins del toolkit, en el orden fijo en que el programa
// las registra (después, el canal del grabador). Solo cabecera: la usan el programa y la aplicación.
inline constexpr std::array<const char*, 14> capasPlataforma = {
    "enlaces_profundos", "conectividad",   "archivos_soltados",  "ventanas_extra", "dialogos_archivo",
    "puertos_serie",     "almacen_seguro", "reproduccion_video", "pantallas",      "visor_pdf",
    "abrir_url",         "vistas_web",     "gestion_ventana",    "tamano_ventana"};
