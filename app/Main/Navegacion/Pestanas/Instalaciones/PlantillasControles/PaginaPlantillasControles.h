#pragma once

#include "app_export.h"

#include <QCoroTask>

class ClienteBackend;
class QWidget;

// Las dos maneras de abrir la gestión de las plantillas de controles, ambas bajo la barra de la marca
// "Plantillas de controles".

// Una página nueva, con su controlador y su repositorio sobre `cliente` (sin él, el cliente único de la
// aplicación); con `conAtras`, su barra trae la flecha que la cierra, y `compacta` en una ventana estrecha.
// Sin padre: quien la pone decide dónde (así la abre como pantalla superpuesta una pestaña).
APP_EXPORT QWidget* crearPaginaPlantillasControles(bool conAtras, ClienteBackend* cliente = nullptr,
                                                   bool compacta = false);

// Solo la pantalla, sin barra, para ponerla bajo la barra de otra (la capa de la pestaña de planificación):
// su repositorio sobre `cliente` es hijo suyo.
APP_EXPORT QWidget* crearPantallaPlantillasControles(ClienteBackend* cliente = nullptr);

// La empuja en el navegador de la ventana de `contexto` y acaba cuando se cierra.
APP_EXPORT QCoro::Task<> abrirPaginaPlantillasControles(QWidget* contexto, ClienteBackend* cliente = nullptr);
