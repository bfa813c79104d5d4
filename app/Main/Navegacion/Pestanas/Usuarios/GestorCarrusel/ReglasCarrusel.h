#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// Una imagen de un carrusel: una fila de `carousel_imagenes`.
struct APP_EXPORT ImagenCarrusel
{
    qint64 id = 0;
    QString url;
    std::optional<int> orden;
    bool activo = true;
    QString pantalla;
};

// Una imagen elegida ya comprobada: su formato decodificado, la extensión y el tipo que le tocan.
struct APP_EXPORT ImagenComprobada
{
    QByteArray datos;
    QString extension;
    QString tipoContenido;
};

// Reglas del gestor de carruseles, sin pantalla ni red.
namespace ReglasCarrusel {

// Cubo del almacenamiento de las imágenes.
APP_EXPORT QString cubo();
// Lo más que puede pesar una imagen que se sube.
inline constexpr qint64 bytesMaximos = qint64{10} * 1024 * 1024;

// "carousel_" + pantalla + "_" + milisegundos + "." + extensión.
APP_EXPORT QString nombreObjeto(const QString& pantalla, qint64 milisegundos, const QString& extension);
// Solo imágenes PNG, JPEG o WebP que se decodifican y no pasan del límite; la extensión sale del formato
// leído, no del nombre del fichero. Nada si no lo es.
APP_EXPORT std::optional<ImagenComprobada> comprobarImagen(const QByteArray& datos);
// 0 con la lista vacía; si no, el mayor `orden` más 1 (los huecos no se rellenan).
APP_EXPORT int siguienteOrden(const QList<ImagenCarrusel>& filas);
// El nombre que se enseña: el último tramo de la ruta de una URL, o lo que sigue a la última "/".
APP_EXPORT QString nombreDe(const QString& url);
// "N imagen" o "N imágenes"… con la pista de arrastrar.
APP_EXPORT QString textoCuenta(int n);
// La lista con el elemento de `desde` puesto en `hasta` (el índice final en la lista nueva).
APP_EXPORT QList<ImagenCarrusel> mover(QList<ImagenCarrusel> filas, int desde, int hasta);
// Los ids en el orden de la lista.
APP_EXPORT QList<qint64> ids(const QList<ImagenCarrusel>& filas);
// Espera antes de que entre la fila de ese índice: se repite cada diez filas.
APP_EXPORT std::chrono::milliseconds retrasoEntrada(int indice);
// Ruta del objeto en el cubo de una URL pública que empieza por `base` (la URL pública de la raíz del cubo);
// nada si la URL es de otro sitio.
APP_EXPORT std::optional<QString> rutaEnCubo(const QString& url, const QString& base);
// Desplazamiento a la izquierda de la tira de la vista previa en el valor v (0..1) con n imágenes.
APP_EXPORT double desplazamientoTira(double v, int n, double anchoElemento);

} // namespace ReglasCarrusel
