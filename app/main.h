#pragma once

#include "app_export.h"

#include "Plataforma/Canales/RespuestaMetodo.h"

class QWidget;

// Entradas de la aplicación que el programa `Velmora` resuelve al cargar data/app.so. Todas, salvo
// `velmoraReenviarEnlace`, en el hilo de la interfaz y con la QApplication ya creada por el programa.

// Arranca la aplicación para la ventana principal del programa (`ventana`, aún oculta) y devuelve su
// vista raíz, que el programa pone dentro de la ventana; nullptr si no se puede crear.
extern "C" APP_EXPORT QWidget* velmoraIniciar(QWidget* ventana);

// Registra una de las capas de la plataforma (las que hacen de plug-ins) por su nombre; falso si no
// es ninguna de ellas.
extern "C" APP_EXPORT bool velmoraRegistrarCapa(const char* nombre);

// Registra un canal de métodos del programa (p. ej. "velmora/grabador_mp4").
extern "C" APP_EXPORT void velmoraRegistrarCanal(const char16_t* nombre, ManejadorMetodos manejador);

// Entrega un enlace a la instancia que ya corre para este usuario; verdadero si lo confirmó. Se llama
// antes de crear la QApplication.
extern "C" APP_EXPORT bool velmoraReenviarEnlace(const char* enlace);
