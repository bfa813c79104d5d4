#pragma once

#include "app_export.h"

#include "CapaEnlace.h"
#include "OrdenTarjetas.h"
#include "ValorPortada.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QFont;
class ValoresPortada;

// Como mucho `maximo` líneas de `ancho`; la última acaba en "…" si el texto no cabe, y entonces
// `cortado` (si se da) queda a true.
QStringList lineasDeTexto(const QString& texto, const QFont& f, double ancho, int maximo,
                          bool* cortado = nullptr);

// Aspecto de conexión de una tarjeta de enlace, en este orden: rojo, gris, verde.
enum class EstadoConexion
{
    comoSiempre,
    cargando,
    conectada,
};

// Los cuatro colores de un aspecto de conexión.
struct APP_EXPORT PaletaConexion
{
    QColor acento;
    QColor acentoClaro;
    QColor fondoDesde;
    QColor fondoHasta;

    static PaletaConexion de(EstadoConexion estado);
    // Mezcla lineal de cada color.
    static PaletaConexion lerp(const PaletaConexion& a, const PaletaConexion& b, double t);
};

// Tarjeta de un enlace o de un grupo en la rejilla del gestor. Cabecera blanca con dos círculos del
// acento, barra de acento arriba, título en "Boogaloo" y descripción; debajo la imagen del enlace (o un
// degradado con su símbolo), que crece al pasar el puntero; encima, las insignias: "Deshabilitado",
// alarmas activas con pulso, fijada, el lápiz de los administradores y los valores de portada. Un clic
// la abre; mantenerla pulsada (o el botón derecho) la fija o la desfija. Una tarjeta pequeña es la
// grande reducida a la mitad.
//
//   ┌────────────────────────────────────┐
//   │▔▔▔▔▔▔▔▔▔▔▔ barra ▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔│
//   │ [Deshabilitado]           [píldora]│
//   │ [🔔 3]       Título       [píldora]│
//   │ (📌)       descripción             │
//   │░░░░░░░░░ imagen o degradado ░░░░░░░│
//   │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░ (✎) │
//   └────────────────────────────────────┘
class APP_EXPORT TarjetaEnlace : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoBase = 320;
    static constexpr int altoBase = 220;
    static constexpr int pulsacionLargaMs = 500;

    struct Datos
    {
        QString titulo;
        QString descripcion;
        QString imagenUrl;
        bool esGrupo = false;
        int enlacesGrupo = 0;
        bool deshabilitado = false;
        bool fijada = false;
        bool editable = false;
        int alarmas = 0;
        QStringList desgloseAlarmas;
        TamanoTarjeta tamano = TamanoTarjeta::grande;
        EstadoConexion estadoConexion = EstadoConexion::comoSiempre;
        QList<ValorPortada> valores;
        QHash<QString, double> lecturas;
        QList<CapaEnlace> capas;
    };

    // Dónde van las insignias, en píxeles de la tarjeta (las que no se ven quedan vacías).
    struct Insignias
    {
        std::optional<QRectF> deshabilitado;
        std::optional<QRectF> alarmas;
        std::optional<QRectF> fijada;
        std::optional<QRectF> editar;
    };

    explicit TarjetaEnlace(Datos datos, QWidget* padre = nullptr);
    ~TarjetaEnlace() override;
    void actualizar(Datos datos);
    const Datos& datos() const { return _datos; }
    ValoresPortada* valores() const { return _valores; }

    Insignias insignias() const;
    // Primer hueco libre de la columna izquierda: 10, o 38 bajo la ficha "Deshabilitado"; la insignia
    // de alarmas lo baja 46.
    static double arribaFijada(bool deshabilitada, bool conAlarmas);
    // Ancho de decodificación de la imagen: ancho × ratio × 1,15 redondeado hacia arriba a múltiplos de 40.
    static int anchoDecodificacion(double anchoArea, double ratio);
    // Texto de ayuda de la insignia de alarmas.
    static QString ayudaAlarmas(int total, const QStringList& desglose);
    static QString textoControles(int enlaces);

    PaletaConexion paleta() const;
    QColor acento() const;
    double hover() const;
    // El rectángulo de la cabecera y el de la imagen, en píxeles de la tarjeta.
    QRectF rectCabecera() const;
    QRectF rectImagen() const;
    // Las líneas del título y de la descripción tal como se dibujan.
    QStringList lineasTitulo() const;
    // Opacidad de la imagen que llega de la red (entra en 150 ms) y si se espera con el indicador.
    double opacidadImagen() const;
    bool esperandoImagen() const;
    const QHash<QString, QImage>& imagenesCapas() const { return _imagenesCapas; }
    // Lo que hay bajo la insignia de alarmas, desenfocado (sigma 10) tal como se pintó la última vez; se
    // rehace solo cuando cambia lo de debajo. Nula sin insignia.
    const QImage& fondoAlarmas() const { return _fondoAlarmas; }

    QSize sizeHint() const override;

    // La sombra desenfocada de una insignia tal como se hizo, con lo que la decide.
    struct SombraGuardada
    {
        QPainterPath forma;
        double alfa = 0;
        double dy = 0;
        double blur = 0;
        double ratio = 1;
        QImage imagen;
    };

signals:
    void pulsada();
    void fijarPedido();
    void editarPedido();

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    struct Cabecera
    {
        QStringList titulo;
        QStringList descripcion;
        double alto = 0;
    };
    Cabecera _cabecera(double ancho) const;
    double _escalaCuerpo() const;
    QSizeF _tamanoCuerpo() const;
    void _pintarCuerpo(QPainter& p, QSizeF tam) const;
    void _pintarCabecera(QPainter& p, const QRectF& caja, const Cabecera& c) const;
    void _pintarImagen(QPainter& p, const QRectF& caja) const;
    void _pintarInsignias(QPainter& p, const QRegion& zona) const;
    void _actualizarFondoAlarmas(const std::function<void(QPainter&)>& cuerpo);
    // Lo que cambia el cuerpo: suelta el guardado y repinta la tarjeta entera.
    void _cambiarCuerpo();
    void _colocar();
    void _rehacerValores();
    void _cargarImagen();
    void _cargarCapas();
    bool _conImagen() const;
    EnlaceTarjetaLayout _disposicion(QSizeF tam) const;
    bool _sobreInsignia(QPointF punto) const;
    static QPointF centroPulso(const QRectF& insignia);
    // Lo que repinta un fotograma del pulso de la insignia de alarmas (nada sin ella).
    std::optional<QRect> zonaPulso() const;
    // Si `region` cae entera en lo que se mueve sin cambiar el cuerpo: la zona del pulso y los hijos.
    bool zonaSoloViva(const QRegion& region) const;

    Datos _datos;
    ValoresPortada* _valores = nullptr;
    Animacion* _hover;
    Animacion* _entrada;
    Animacion* _cambioConexion;
    Animacion* _pulso;
    Animacion* _aparicionImagen;
    Animacion* _giro;
    PaletaConexion _paletaDesde;
    PaletaConexion _paletaHacia;
    QImage _imagen;
    QString _urlCargada;
    bool _imagenFallida = false;
    QHash<QString, QImage> _imagenesCapas;
    QImage _debajoAlarmas;
    QImage _fondoAlarmas;
    QImage _cuerpoGris; // el cuerpo de una tarjeta deshabilitada tal como se pintó la última vez
    // El cuerpo de una tarjeta habilitada tal como se pintó la última vez, a la escala de entonces.
    QImage _cuerpoGuardado;
    double _escalaCuerpoGuardado = -1;
    // Las sombras de las insignias: se desenfocan una vez por forma.
    mutable QList<SombraGuardada> _sombras;
    qint64 _pulsadaMs = -1;
    bool _pulsadaEnInsignia = false;
};
