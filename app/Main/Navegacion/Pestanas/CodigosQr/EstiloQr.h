#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"
#include "TokensCodigosQr.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

// Un fallo del dibujo de un código QR (un texto que no cabe, el logotipo que no se lee, un PNG sin datos) o
// de la lectura de un estilo: solo el mensaje.
struct APP_EXPORT ErrorQr
{
    QString mensaje;
};

// Forma de los módulos de datos.
enum class PuntosQr
{
    cuadrados,
    redondos
};

// Forma de los tres patrones de posición, en este orden (el dibujo elige por la posición).
enum class EsquinasQr
{
    cuadradas,
    redondeadas,
    circulos
};

// El aspecto de un código QR: color, formas, logotipo en el centro y marco con texto. Inmutable; su JSON
// va en la columna `estilo` de `codigos_qr`.
class APP_EXPORT EstiloQr
{
public:
    QRgb color = TokensCodigosQr::colorQrPorOmision;
    PuntosQr puntos = PuntosQr::cuadrados;
    EsquinasQr esquinas = EsquinasQr::cuadradas;
    bool logo = false;
    bool marco = false;
    QString textoMarco = QStringLiteral("Escanéame");

    // Lo que no es un objeto da el estilo por omisión; lo ausente o desconocido, su valor por omisión. Solo
    // un "texto_marco" presente que no es texto (ni nulo) es un error de formato.
    static Resultado<EstiloQr, ErrorQr> desdeJson(const nlohmann::ordered_json& valor);
    // {"color": "ff000000", "puntos", "esquinas", "logo", "marco", "texto_marco"}, en este orden.
    nlohmann::ordered_json aJson() const;

    // Los valores que cambia `copyWith`; los que no se dan se copian tal cual.
    struct Cambios
    {
        std::optional<QRgb> color;
        std::optional<PuntosQr> puntos;
        std::optional<EsquinasQr> esquinas;
        std::optional<bool> logo;
        std::optional<bool> marco;
        std::optional<QString> textoMarco;
    };
    EstiloQr copyWith(const Cambios& cambios) const;

    bool operator==(const EstiloQr&) const = default;
};

// La matriz de un código: n módulos por lado, fila a fila desde arriba a la izquierda.
struct APP_EXPORT MatrizQr
{
    int n = 0;
    std::vector<unsigned char> oscuros;
    bool oscuro(int fila, int columna) const
    {
        return oscuros[static_cast<std::size_t>(fila) * static_cast<std::size_t>(n) +
                       static_cast<std::size_t>(columna)] != 0;
    }
};

// La matriz del texto en modo byte, nivel H con logotipo y M sin él, en la versión más pequeña que lo
// contiene. Se guarda por texto y nivel (los azulejos vuelven a dibujar a menudo). Falla si no cabe en la
// versión 40.
APP_EXPORT Resultado<std::shared_ptr<const MatrizQr>, ErrorQr> matrizQr(const QString& texto,
                                                                        const EstiloQr& estilo);

// Ancho y alto del dibujo en módulos: n + 8 (más 2,4 con marco) y, con marco, el ancho más 5,8.
APP_EXPORT QSizeF tamanoQr(int n, const EstiloQr& estilo);

// Superficie de dibujo, todo en módulos.
class APP_EXPORT LienzoQr
{
public:
    virtual ~LienzoQr() = default;
    virtual void rect(const QRectF& r, QRgb color, double radio) = 0;
    // El área entre dos rectángulos redondeados; el de dentro queda vacío.
    virtual void anillo(const QRectF& fuera, const QRectF& dentro, QRgb color, double radioFuera,
                        double radioDentro) = 0;
    virtual void circulo(const QPointF& centro, QRgb color, double radio) = 0;
    // Una línea de texto en negrita centrada en `r`.
    virtual void texto(const QString& texto, const QRectF& r, QRgb color, double tamano) = 0;
    // El logotipo encajado en `r`, si la superficie tiene uno.
    virtual void logo(const QRectF& r) = 0;
};

// Dibuja el código entero: fondo (y marco con su texto), patrones de posición, módulos y logotipo.
APP_EXPORT void trazarQr(LienzoQr& lienzo, const MatrizQr& matriz, const EstiloQr& estilo);

// El mayor rectángulo de proporción ancho/alto `proporcion` que cabe en `r`, centrado en él.
APP_EXPORT QRectF encajarQr(const QRectF& r, double proporcion);

// Lado del hueco del logotipo: 0,24 × n redondeado (las mitades, hacia fuera del cero).
APP_EXPORT int ladoLogoQr(int n);

// El logotipo del centro ("lib/assets/logovelmora.png"): la imagen y los bytes del PNG. Se lee una vez por
// ejecución; un fallo no se guarda (el siguiente intento lo vuelve a leer).
struct APP_EXPORT LogoQr
{
    QImage imagen;
    QByteArray png;
};
APP_EXPORT Resultado<LogoQr, ErrorQr> cargarLogoQr();
// Solo para pruebas: lee el logotipo de otra ruta (vacía: la de siempre) y olvida el ya leído.
APP_EXPORT void ponerRutaLogoQrParaPruebas(const QString& ruta);

// El código como PNG de 1200 píxeles de ancho con canal alfa.
APP_EXPORT Resultado<QByteArray, ErrorQr> pngDeQr(const QString& texto, const EstiloQr& estilo);
// El código como documento SVG de una línea, sin declaración XML.
APP_EXPORT Resultado<QString, ErrorQr> svgDeQr(const QString& texto, const EstiloQr& estilo);
// Los mismos en Base64 estándar.
APP_EXPORT Resultado<QByteArray, ErrorQr> pngDeQrBase64(const QString& texto, const EstiloQr& estilo);
APP_EXPORT Resultado<QByteArray, ErrorQr> svgDeQrBase64(const QString& texto, const EstiloQr& estilo);

// Un número del SVG: entero sin punto si es entero, si no con tres decimales exactos (35.4 → "35.400").
APP_EXPORT QString numeroSvgQr(double x);

// Dibuja el código en `pintor` dentro de `destino` (píxeles), con la escala de su ancho; `logo` puede ser
// nulo (se ve el hueco blanco sin imagen).
class QPainter;
APP_EXPORT void pintarQr(QPainter& pintor, const QRectF& destino, const MatrizQr& matriz,
                         const EstiloQr& estilo, const QImage* logo);
