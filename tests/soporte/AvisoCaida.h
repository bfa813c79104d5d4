#pragma once

// Si un caso cae por un acceso a memoria (SIGSEGV o SIGBUS), antes de caer escribe en stderr en qué
// biblioteca estaba la instrucción:
//
//     velmora-pruebas: señal 11 en /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so+0x6e00dc
//
// scripts/lib/caso-prueba lo lee para repetir una vez el caso que cayó dentro de la GL de software de Mesa
// (README, lo que el sistema no hace en esta plataforma). Con ASan no se instala: el informe es el suyo.
void instalarAvisoCaida();
