#pragma once

#include "app_export.h"

#include "DatosTiempo.h"
#include "IconoTiempo.h"

#include <QRectF>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// Cómo va una vista del tiempo en un instante: cuánto hace que se mostró (las entradas de sus piezas y la
// curva que se descubre; nada: todo en su sitio), la fase de sus iconos animados y si los deja fuera (se
// pintan aparte en cada fotograma sobre lo quieto, que va en una caché).
struct EstadoVistaTiempo
{
    std::optional<qint64> desdeMs;
    double fase = IconoTiempo::faseQuieta;
    bool sinAnimados = false;
    bool sinCaches = false;
    // La hora de la escena: un icono cuyo cielo cambia funde del viejo al nuevo en 400 ms (el nuevo crece
    // del 85 al 100 %, el viejo al revés). Nada: sin fundidos (imágenes quietas).
    std::optional<qint64> ahoraMs;
};

// Los cuatro aspectos del elemento del tiempo (completo, actual, compacto e icono) y el contenido de su
// ficha de detalle, hechos de la portada con el tiempo de ahora, la rejilla de fichas de datos, los avisos,
// la tira de horas con la curva, la de tres días y el pie con la fuente de los datos. Todo se mide en la
// unidad u de los datos. Guarda los iconos del cielo que pinta (cada uno con sus capas desenfocadas) y dónde
// quedaron los animados en la última pintura, que `pintarAnimados` pinta en la fase del fotograma.
class APP_EXPORT VistaTiempo
{
public:
    // La entrada más larga de las piezas y la curva: pasado esto la vista está quieta salvo sus iconos.
    static constexpr qint64 asentadaMs = 1100;

    VistaTiempo();
    ~VistaTiempo();
    VistaTiempo(const VistaTiempo&) = delete;
    VistaTiempo& operator=(const VistaTiempo&) = delete;

    // Un aspecto en una caja de `tamano` (coordenadas del pintor).
    void pintar(QPainter& pintor, const DatosTiempo& datos, AspectoTiempo aspecto, QSizeF tamano,
                const EstadoVistaTiempo& estado);
    // La ficha de detalle (con datos ya hechos con `paraFicha`) de `ancho`: su alto y su pintura; deja en
    // `zonaCerrar` dónde queda su botón de cerrar.
    double altoFicha(const DatosTiempo& datos, double ancho);
    void pintarFicha(QPainter& pintor, const DatosTiempo& datos, double ancho,
                     const EstadoVistaTiempo& estado);
    const QRectF& zonaCerrar() const { return _zonaCerrar; }

    // Los iconos animados de la última pintura, en la fase t, con el pintor en las coordenadas de entonces.
    void pintarAnimados(QPainter& pintor, double t, bool sinCaches = false,
                        std::optional<qint64> ahoraMs = std::nullopt);
    bool hayAnimados() const { return !_animados.empty(); }
    // La caja de los iconos animados de la última pintura (coordenadas de entonces).
    QRectF zonaAnimados() const;
    // La insignia del primer aviso del aspecto compacto y su texto (para la ayuda al pasar).
    const std::optional<std::pair<QRectF, QString>>& insignia() const { return _insignia; }

    void olvidarCaches();
    // Algo cambia en ese instante: un icono que funde de un cielo a otro, una temperatura que corre de la
    // vieja a la nueva (800 ms) o los colores del cielo de la portada o de la píldora (600 ms).
    bool fundiendo(qint64 ahoraMs) const;
    static constexpr qint64 fundidoMs = 400;
    static constexpr qint64 gradosMs = 800;
    static constexpr qint64 coloresMs = 600;

private:
    struct Hueco
    {
        QTransform transformacion;
        QRectF caja;
        int icono = 0;
    };
    friend class PintorVistaTiempo;

    // El icono del hueco `indice` con ese símbolo; si su cielo cambia en `ahoraMs`, guarda el viejo para
    // el fundido.
    IconoTiempo& icono(int indice, const std::optional<QString>& simbolo, std::optional<qint64> ahoraMs);
    void pintarIcono(QPainter& p, int indice, const QRectF& caja, double t, bool sinCaches,
                     std::optional<qint64> ahoraMs);

    // La cifra mostrada de una temperatura (0 portada, 1 compacto, 2 icono): la de su transición en curso.
    double gradosMostrados(int hueco, double valor, std::optional<qint64> ahoraMs, bool anotar);
    // Los colores del cielo mostrados (0 portada, 1 píldora).
    std::array<QRgb, 2> coloresMostrados(int hueco, std::array<QRgb, 2> colores,
                                         std::optional<qint64> ahoraMs);

    struct TransicionGrados
    {
        double desde = 0;
        double hasta = 0;
        qint64 inicioMs = 0;
        bool hay = false;
    };
    struct TransicionColores
    {
        std::array<QRgb, 2> desde{};
        std::array<QRgb, 2> hasta{};
        qint64 inicioMs = 0;
        bool hay = false;
    };
    std::array<TransicionGrados, 3> _grados{};
    std::array<TransicionColores, 2> _colores{};
    struct Fundido
    {
        std::unique_ptr<IconoTiempo> viejo;
        qint64 desdeMs = 0;
    };
    std::vector<std::unique_ptr<IconoTiempo>> _iconos;
    std::vector<Fundido> _fundidos;
    std::optional<qint64> _ahoraAnimados;
    std::vector<Hueco> _animados;
    QRectF _zonaCerrar;
    std::optional<std::pair<QRectF, QString>> _insignia;
};
