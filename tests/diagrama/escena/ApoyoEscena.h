#pragma once

// Apoyo de las pruebas de la escena: pantallas y elementos leídos de JSON, un contexto con valores
// fijados a mano y la pintura de una escena en una imagen.

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Escena/EscenaDiagrama.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace ApoyoEscena {

inline nlohmann::ordered_json json(const std::string& texto)
{
    auto j = nlohmann::ordered_json::parse(texto, nullptr, false);
    if (j.is_discarded())
        throw std::runtime_error("JSON de prueba no válido: " + texto);
    return j;
}

// Pantalla de 400 × 320 (el lado mínimo) con fondo blanco y estos elementos (texto de la lista, sin
// corchetes).
inline PantallaDiagrama pantalla(const std::string& elementos, double ancho = 400, double alto = 320)
{
    return PantallaDiagrama::desdeJson(
        json(R"({"id":"p","tamano":{"ancho":)" + std::to_string(ancho) + R"(,"alto":)" +
             std::to_string(alto) + R"(},"fondo":{"color":4294967295},"elementos":[)" + elementos + "]}"));
}

inline PunteroElemento elemento(const std::string& texto)
{
    return ElementoDiagrama::desdeJson(json(texto));
}

// Valores por clave de referencia ("equipo#parámetro"); vive más que los contextos que hace.
struct Valores
{
    QHash<QString, double> porClave;

    void fijar(const QString& clave, double v) { porClave.insert(clave, v); }
    ContextoDiagrama contexto(bool edicion = false) const
    {
        ContextoDiagrama c;
        c.valor = [this](const ReferenciaParametro& r) -> std::optional<double> {
            const auto it = porClave.constFind(r.clave());
            return it == porClave.constEnd() ? std::nullopt : std::optional<double>(*it);
        };
        c.texto = [this](const ReferenciaParametro& r,
                         std::optional<int> decimales) -> std::optional<QString> {
            const auto it = porClave.constFind(r.clave());
            if (it == porClave.constEnd())
                return std::nullopt;
            return QString::number(*it, 'f', decimales.value_or(1));
        };
        c.edicion = edicion;
        c.interactivo = !edicion;
        c.datosVivos = !edicion;
        return c;
    }
};

inline QImage pintar(EscenaDiagrama& escena, double escala = 1, qint64 ahoraMs = 0)
{
    const QSize tam = (escena.tamano() * escala).toSize();
    escena.fijarVista(tam, QTransform::fromScale(escala, escala));
    QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::black);
    QPainter p(&imagen);
    escena.pintarCompleto(p, ahoraMs);
    return imagen;
}

// Fracción de píxeles cuyos canales difieren más de `tolerancia` (0..255).
inline double distintos(const QImage& a, const QImage& b, int tolerancia = 8)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 n = 0;
    for (int f = 0; f < x.height(); ++f) {
        const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(f));
        const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(f));
        for (int c = 0; c < x.width(); ++c) {
            const QRgb u = px[c];
            const QRgb v = py[c];
            if (std::abs(qRed(u) - qRed(v)) > tolerancia || std::abs(qGreen(u) - qGreen(v)) > tolerancia ||
                std::abs(qBlue(u) - qBlue(v)) > tolerancia || std::abs(qAlpha(u) - qAlpha(v)) > tolerancia)
                ++n;
        }
    }
    return static_cast<double>(n) / (static_cast<double>(x.width()) * x.height());
}

// La mayor diferencia de un canal (0..255) entre dos imágenes del mismo tamaño; 256 si no lo son.
inline int diferenciaMaxima(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int maxima = 0;
    for (int f = 0; f < x.height(); ++f) {
        const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(f));
        const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(f));
        for (int c = 0; c < x.width(); ++c)
            maxima = std::max({maxima, std::abs(qRed(px[c]) - qRed(py[c])),
                               std::abs(qGreen(px[c]) - qGreen(py[c])), std::abs(qBlue(px[c]) - qBlue(py[c])),
                               std::abs(qAlpha(px[c]) - qAlpha(py[c]))});
    }
    return maxima;
}

} // namespace ApoyoEscena
