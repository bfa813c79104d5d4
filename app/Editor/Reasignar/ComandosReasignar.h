#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/TrasplanteDiagrama.h"
#include "Diagrama/Documento/Diagrama.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class SesionEdicionDiagrama;

// Las órdenes del editor que pasan por el diálogo de reasignar: una pantalla, todo el documento y traer
// pantallas del diagrama de otro enlace. Reciben la página del editor (el contexto de sus diálogos y
// mensajes) y su sesión; tras cada espera miran que el editor siga abierto y, si no, paran sin más.
namespace ComandosReasignar {

// Reasigna los equipos de la pantalla `pantallaId`, listando también los de esta instalación.
APP_EXPORT QCoro::Task<> reasignarPantalla(QPointer<QWidget> pagina, QPointer<SesionEdicionDiagrama> sesion,
                                           QString pantallaId);
// Reasigna lo que en todo el documento apunta a equipos de otra instalación.
APP_EXPORT QCoro::Task<> reasignarPendientes(QPointer<QWidget> pagina,
                                             QPointer<SesionEdicionDiagrama> sesion);
// "De otro diagrama": elige el diagrama y sus pantallas, las reasigna si vienen de otra instalación y las
// inserta en un solo paso que se deshace.
APP_EXPORT QCoro::Task<> importarPantallas(QPointer<QWidget> pagina, QPointer<SesionEdicionDiagrama> sesion);

// Los equipos que nombra `json` y que esta instalación no tiene (ni son de `conocidos` ni ajenos del
// documento); nada cuando el catálogo aún no está.
APP_EXPORT std::optional<QSet<QString>> equiposDeFuera(const nlohmann::ordered_json& json,
                                                       const std::optional<CatalogoInstalacion>& catalogo,
                                                       const QSet<QString>& conocidos,
                                                       const ControlesAjenos& ajenosDelDocumento);

// Lo que se trae de `origen`: {"pantallas": [...], "calculados": [...]} con las pantallas `elegidas` en su
// orden (los botones a su pantalla inicial, portables) y los calculados que usan, también a través de
// otros.
APP_EXPORT nlohmann::ordered_json jsonImportacion(const Diagrama& origen, const QSet<QString>& elegidas);

// Las claves de los equipos ajenos del documento.
APP_EXPORT QSet<QString> clavesAjenos(const ControlesAjenos& ajenos);

// Los dos clouds son el mismo (dos que faltan también).
APP_EXPORT bool mismaInstalacion(const std::optional<QString>& a, const std::optional<QString>& b);

} // namespace ComandosReasignar
