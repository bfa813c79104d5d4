#pragma once

#include "app_export.h"

#include "DatosVistaConexion.h"
#include "PintoresConexion.h"

#include "Plataforma/Toolkit/Curva.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <functional>
#include <limits>
#include <utility>

class QPainter;

// Las transiciones de las vistas del elemento de conexión, pedidas al pintar: cada valor con nombre va hacia
// el objetivo que se le da y, cuando el objetivo cambia, sale del valor que tenía en ese instante. Así las
// vistas se rehacen de cero en cada cambio y lo que cambia se anima. Apagadas (medios quietos, pruebas de
// imagen, SVG), todo está ya en su objetivo.
class APP_EXPORT TransicionesConexion
{
public:
    explicit TransicionesConexion(bool activas = true) : _activas(activas) {}

    QColor color(const QString& clave, const QColor& objetivo, int ms, const Curva& curva, qint64 ahoraMs);
    double numero(const QString& clave, double objetivo, int ms, const Curva& curva, qint64 ahoraMs,
                  std::optional<double> desde = std::nullopt);
    // Fundido cruzado: lo que se ve de `clave` y su opacidad, lo saliente primero.
    QList<std::pair<QString, double>> fundido(const QString& clave, const QString& actual, int ms,
                                              const Curva& entrada, qint64 ahoraMs);
    // De 0 a 1 desde la primera vez que se pide; lo que ya estaba en la primera pasada entra hecho (una
    // escena recién hecha, una exportación o un pintado nuevo del mismo estado se ven ya asentados).
    double entrada(const QString& clave, int ms, const Curva& curva, qint64 ahoraMs);

    // Hay alguna sin acabar en ese instante.
    bool enCurso(qint64 ahoraMs) const { return _activas && ahoraMs < _finMs; }
    bool activas() const { return _activas; }
    // Una pasada entera de pintado: lo que no se pida en ella se olvida al acabarla.
    void empezarPasada() { ++_pasada; }
    void acabarPasada();

private:
    struct Numero
    {
        double desde = 0, hasta = 0;
        qint64 inicio = 0;
        int ms = 0;
        Curva curva;
        int pasada = 0;
        double valor(qint64 ahora) const;
    };
    struct Color
    {
        QColor desde, hasta;
        qint64 inicio = 0;
        int ms = 0;
        Curva curva;
        int pasada = 0;
        QColor valor(qint64 ahora) const;
    };
    struct Fundido
    {
        QString actual, saliente;
        qint64 inicio = std::numeric_limits<qint64>::min() / 2;
        int ms = 0;
        int pasada = 0;
    };
    struct Entrada
    {
        qint64 inicio = 0;
        int pasada = 0;
    };
    void hasta(qint64 fin) { _finMs = std::max(_finMs, fin); }

    bool _activas;
    int _pasada = 0;
    bool _primeraAcabada = false;
    qint64 _finMs = std::numeric_limits<qint64>::min();
    QHash<QString, Numero> _numeros;
    QHash<QString, Color> _colores;
    QHash<QString, Fundido> _fundidos;
    QHash<QString, Entrada> _entradas;
};

// Una de las cuatro vistas del elemento de conexión, la de su `aspecto`, con su disposición hecha para un
// tamaño: la píldora y la tarjeta describen el camino; la cadena (App, Cloud y equipos unidos por dos tramos)
// y el radar lo dibujan. Se pinta en tres capas: debajo (lo quieto), el pulso (lo que se mueve con él: los
// tramos que se miden, la cara del radar, el brillo del disco de la tarjeta, el botón girando) y encima (los
// discos de la tarjeta y del radar, que van sobre su brillo o su cara).
class APP_EXPORT VistaConexion
{
public:
    enum class Capa
    {
        debajo,
        pulso,
        encima
    };

    // Con qué se pinta una vez.
    struct Pincel
    {
        // Nulo: sin transiciones.
        TransicionesConexion* transiciones = nullptr;
        qint64 ahoraMs = 0;
        ModoPinturaConexion modo = ModoPinturaConexion::trama;
        // El valor del pulso, de 0 a 1.
        double pulso = 0;
    };

    VistaConexion(DatosVistaConexion datos, QSizeF tamano);

    const DatosVistaConexion& datos() const { return _datos; }
    QSizeF tamano() const { return _tamano; }

    void pintar(QPainter& pintor, Capa capa, const Pincel& pincel) const;
    // Las tres capas, en orden.
    void pintarTodo(QPainter& pintor, const Pincel& pincel) const;

    // La vista quiere el pulso: con una fase a la vista, esperando el primer resultado, en el radar si la
    // conexión va bien y en la tarjeta si va mal.
    bool quierePulso() const;
    // La capa del pulso pinta algo que cambia con él (o con el giro del botón ocupado).
    bool mueve() const;
    // Dónde pinta la capa del pulso, en coordenadas propias.
    QList<QRectF> zonasPulso() const;
    // Dónde pinta la capa de encima.
    QList<QRectF> zonasEncima() const;
    // Dónde está «Comprobar»; vacío si no se ofrece.
    QRectF zonaBoton() const { return _boton; }
    // Dónde quedan la insignia, el disco de la tarjeta, el cuadrado del radar y las bandas de los tramos.
    QRectF zonaInsignia() const { return _insignia; }
    QRectF zonaDisco() const { return _disco; }
    QRectF zonaRadar() const { return _radar; }
    QRectF zonaTramo(int i) const { return _bandas[static_cast<std::size_t>(i)]; }
    QRectF zonaPildora() const { return _pildora; }
    // La ayuda con el puntero quieto ahí: la del botón, o en la píldora los factores.
    QString ayudaEn(QPointF local) const;

    // Las piezas, a la vista de las pruebas.
    // El texto de la línea de la píldora: equipo, titular y la primera línea si no empieza por «Comprobado».
    QString lineaPildora() const;
    // Las barras encendidas de una calidad: 3, 2, 1, 0; sin calidad, 0.
    static int barrasEncendidas(std::optional<CalidadConexion> calidad);
    // La duración de la entrada de la fila i: 300 ms + 60 ms por fila, hasta la octava.
    static int duracionEntrada(int indice);
    // El modo del radar.
    ModoRadar modoRadar() const;
    // El pintor del tramo del cloud (0) o de la instalación (1) de la cadena, con ese pulso.
    PintorTramo pintorTramo(int tramo, double pulso) const;

private:
    struct Fila;
    void disponer();
    void disponerCabecera(QRectF& resto, bool conDestino);
    double altoEstado(double ancho, int maxDetalles) const;

    void pintarCabecera(QPainter& p, const Pincel& c) const;
    void pintarBoton(QPainter& p, const Pincel& c, bool pulso) const;
    void pintarEstado(QPainter& p, const Pincel& c, const QRectF& caja, Qt::Alignment alinear,
                      int maxDetalles) const;
    void pintarInsignia(QPainter& p, const Pincel& c, QPointF origen) const;
    void pintarBarras(QPainter& p, const Pincel& c, const QRectF& caja, const QColor& encendido,
                      const QString& clave) const;
    void pintarMotivos(QPainter& p, const Pincel& c, const QRectF& caja) const;
    void pintarPildora(QPainter& p, const Pincel& c) const;
    void pintarTarjeta(QPainter& p, Capa capa, const Pincel& c) const;
    void pintarCadena(QPainter& p, Capa capa, const Pincel& c) const;
    void pintarRadar(QPainter& p, Capa capa, const Pincel& c) const;
    QSizeF tamanoInsignia() const;

    DatosVistaConexion _datos;
    QSizeF _tamano;
    double _t = 22;
    // La disposición.
    QRectF _cabecera;
    QRectF _boton;
    QRectF _estado;
    QRectF _insignia;
    QRectF _divisor;
    QRectF _motivos;
    QRectF _pildora;
    QRectF _disco;
    QRectF _destino;
    QRectF _radar;
    std::array<QRectF, 3> _estaciones{};
    std::array<QRectF, 2> _bandas{};
    double _opacidadDivisor = 0.25;
    int _maxDetalles = 4;
    Qt::Alignment _alinearEstado = Qt::AlignLeft;
};

// Lo quieto de una vista guardado en dos imágenes en píxeles del dispositivo (lo de debajo y lo de encima),
// rehechas cuando cambian los datos (su generación) o la escala; cada pintado copia las dos y pinta entre
// ellas solo la capa del pulso. Mientras corre una transición se pinta la vista entera.
class APP_EXPORT CacheVistaConexion
{
public:
    // `directo`: sin imágenes (el camino vectorial, o una capa que ya es una caché).
    void pintar(QPainter& pintor, const VistaConexion& vista, quint64 generacion,
                const VistaConexion::Pincel& pincel, bool directo);
    void olvidar() { *this = {}; }
    // Cuántas veces se rehicieron las imágenes.
    int rehechas() const { return _rehechas; }

private:
    bool rehacer(const QPainter& pintor, const VistaConexion& vista, quint64 generacion,
                 const VistaConexion::Pincel& pincel);

    QImage _debajo;
    QImage _encima;
    QRectF _zonaEncima;
    quint64 _generacion = 0;
    QTransform _transformacion;
    int _rehechas = 0;
};
