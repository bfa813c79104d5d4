#pragma once

#include "app_export.h"

#include "BotonOrganico.h"
#include "RegionGeo.h"

#include <QHash>
#include <QMetaType>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <optional>

class Animacion;
class EfectoShell;
class QLabel;
class QPushButton;
class Reloj;
class TickerFotogramas;

// Lo que contesta el filtro de ubicación al pulsar su botón de buscar.
struct RespuestaFiltroUbicacion
{
    QSet<QString> provincias;
    bool portugal = false;
};
Q_DECLARE_METATYPE(RespuestaFiltroUbicacion)

// Mapa modal donde se eligen las provincias (toque), las comunidades enteras (mantener) y Portugal de
// las instalaciones de las tarjetas. Canarias va en un recuadro abajo a la izquierda; cada cambio se
// anima (la forma crece y se tiñe de rojo, rebasando un poco) y se resume en palabras bajo el mapa.
//
//   ┌ "Filtrar por ubicación"        (×) ┐
//   │            [ mapa W × H ]          │
//   │        Andalucía, Madrid, …        │
//   ├ [Limpiar]  [🔍 Buscar (n) / Ver todo]┤
class APP_EXPORT FiltroUbicacionDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracionTransicion{420};
    static constexpr double factorLongitud = 0.766;

    // Una forma del mapa: una provincia o "PT", con un trazo cerrado por anillo.
    struct Forma
    {
        QString codigo;
        std::optional<QString> comunidad;
        QList<QPainterPath> trazos;
    };

    struct Transicion
    {
        double desde = 0;
        double hasta = 0;
        std::chrono::microseconds inicio{0};
    };

    // La proyección del mapa para un tamaño: la península (con Baleares, Ceuta, Melilla y Portugal) en la
    // banda de arriba y Canarias en la de abajo, de 42 de alto.
    struct Proyeccion
    {
        double lat0 = 0, lat1 = 0, lng0 = 0, lng1 = 0, s = 0, ox = 0, oy = 0, alto = 0;
        double lat0c = 0, lat1c = 0, lng0c = 0, lng1c = 0, sc = 0;
        QPointF principal(PosicionGeo p) const;
        QPointF canarias(PosicionGeo p) const;
    };

    FiltroUbicacionDialog(QSet<QString> provinciasIniciales, bool portugalInicial, QWidget* padre = nullptr,
                          Reloj* reloj = nullptr);
    ~FiltroUbicacionDialog() override;

    // Muestra el filtro sobre `contexto` (barrera que cierra al pulsar fuera) y espera su respuesta.
    static QCoro::Task<std::optional<RespuestaFiltroUbicacion>>
    mostrar(QWidget* contexto, QSet<QString> provincias, bool portugal);

    // Tamaño del mapa para una ventana.
    static QSizeF tamanoMapa(QSizeF ventana);
    static Proyeccion proyeccion(QSizeF mapa, const std::vector<RegionGeo>& provincias,
                                 const RegionGeo* portugal);
    static QList<Forma> construirFormas(QSizeF mapa, const std::vector<RegionGeo>& provincias,
                                        const RegionGeo* portugal);
    static const Forma* formaEn(QPointF punto, const QList<Forma>& formas);
    static double fraccion(const Transicion& t, std::chrono::microseconds ahora);
    // Texto bajo el mapa: comunidades completas, provincias sueltas y "Portugal".
    static QString resumenSeleccion(const std::vector<RegionGeo>& provincias, const QStringList& seleccion,
                                    bool portugal);

    // Estado visible (pruebas y pintor).
    bool cargando() const { return _cargando; }
    const QStringList& provinciasSel() const { return _provinciasSel; }
    bool portugalSel() const { return _portugalSel; }
    int totalSeleccionadas() const;
    QString resumen() const;
    double valorProgreso(const QString& codigo) const;
    bool animando() const;
    const QList<Forma>& formas();
    QWidget* mapa() const { return _mapa; }
    BotonOrganico* botonBuscar() const { return _buscar; }
    QPushButton* botonLimpiar() const { return _limpiar; }
    QPushButton* botonCerrar() const { return _cerrar; }
    // Cuánto se ve "Limpiar" (0 a 1, con su ancho) y la escala del botón de buscar (0,94 pulsado).
    double aparicionLimpiar() const;
    double escalaBuscar() const;
    // Lo de detrás desenfocado que pinta el cristal (nula sin ruta modal que lo guarde).
    const QImage& fondoCristal() const { return _fondo; }
    // Lo que se contestaría ahora.
    RespuestaFiltroUbicacion respuesta() const;
    // La carga terminada a mano (pruebas que dan sus regiones).
    void setRegiones(RegionesGeo::Lista provincias, RegionesGeo::Region portugal);

    // Gestos sobre el mapa, en sus coordenadas.
    void procesarToque(QPointF punto);
    void procesarMantener(QPointF punto);
    void limpiarSeleccion();

    QSize sizeHint() const override;

signals:
    // Se pulsó buscar o cerrar (sin respuesta al cerrar).
    void respondido(std::optional<RespuestaFiltroUbicacion> respuesta);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class MapaRegiones;
    bool _fondoDesenfocado(const QRect& caja);
    void _aplicarLimpiar();
    QCoro::Task<> _cargarDatos();
    void _alternarProvincia(const QString& codigo);
    void _alternarComunidad(const QString& comunidad);
    void _alternarPortugal();
    void _iniciarTransicion(const QString& codigo, bool on);
    void _onTick();
    void _reconstruir();
    std::chrono::microseconds _ahora() const;
    QSizeF _ventana() const;

    bool _cargando = true;
    RegionesGeo::Lista _provincias;
    RegionesGeo::Region _portugal;
    QStringList _provinciasSel;
    bool _portugalSel = false;
    std::optional<QSizeF> _tamanoFormas;
    QList<Forma> _formas;
    Reloj* _reloj;
    std::chrono::milliseconds _inicioReloj;
    TickerFotogramas* _ticker;
    QHash<QString, Transicion> _transiciones;

    QWidget* _mapa = nullptr;
    QWidget* _cargandoVista = nullptr;
    QWidget* _contenido = nullptr;
    QLabel* _resumen = nullptr;
    QPushButton* _limpiar = nullptr;
    BotonOrganico* _buscar = nullptr;
    QPushButton* _cerrar = nullptr;
    EfectoShell* _efectoBuscar = nullptr;
    EfectoShell* _efectoLimpiar = nullptr;
    Animacion* _pulsacionBuscar = nullptr;
    Animacion* _aparicionLimpiar = nullptr;
    bool _limpiarColocado = false;
    // Lo de detrás desenfocado para el cristal, con la caja y la captura de las que salió.
    QImage _fondo;
    QRectF _zonaFondo;
    QRect _cajaFondo;
    qint64 _claveFondo = 0;
};
