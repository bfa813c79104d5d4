#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QDateTime>
#include <QString>

struct FormularioEnviado;

// Lo que la pantalla de recibidos y enviados escribe y colorea, sin widgets (se prueba en tablas).
namespace PiezasPendientes {

// La edad de una fecha frente a `ahora`: "Hace N min", "Hace N h", "Ayer", "Hace N días" o la fecha entera.
// Una fecha futura (relojes distintos) cuenta como ahora.
APP_EXPORT QString fechaRelativa(const QDateTime& creada, const QDateTime& ahora);
// "dd/MM/yyyy  HH:mm" en hora local.
APP_EXPORT QString formatearFecha(const QDateTime& fecha);

// El aspecto de una tarjeta de enviado por su estado.
enum class EstadoVisual
{
    error,
    completado,
    espera
};
struct APP_EXPORT AspectoEstado
{
    EstadoVisual estado;
    quint32 color;
    IconoMaterial iconoTarjeta;
    QString insignia;
    IconoMaterial iconoInsignia;
};
APP_EXPORT AspectoEstado aspecto(const FormularioEnviado& f);

// Los textos del borrado de `n` formularios.
struct APP_EXPORT TextosBorrado
{
    QString titulo;
    QString cuerpo;
    QString boton;
    QString hecho;
};
APP_EXPORT TextosBorrado textosBorrado(int n);
// "N campo(s) a rellenar" del chip de un recibido.
APP_EXPORT QString camposARellenar(int n);
// "N seleccionado(s)" de la barra de selección.
APP_EXPORT QString seleccionados(int n);
// La hoja de estilo de un botón relleno de `color` con el texto en blanco y esquinas de `radio` (atenuado si
// está deshabilitado). El estilo de la aplicación no pinta un botón con su paleta: el relleno va aquí.
APP_EXPORT QString estiloBotonLleno(quint32 color, int radio);
// La inicial del avatar: la primera letra en mayúscula, o "?" sin nombre.
APP_EXPORT QString inicial(const QString& nombre);

} // namespace PiezasPendientes
