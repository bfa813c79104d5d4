#pragma once

#include "app_export.h"

#include "ContenidoAjustes.h"
#include "FilaAjuste.h"
#include "PanelElementoDiagrama.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>

class ControlesController;
class QLineEdit;

// Vista del panel de ajustes de un diagrama: cabecera, buscador y, por equipo, las secciones de
// configuración, consignas y comandos con sus grupos plegables y una fila por parámetro. En vivo se
// rehace con cada aviso del controlador; en una muestra (o sin controlador), el contenido de ejemplo.
class APP_EXPORT AjustesDiagrama final : public PanelElementoDiagrama
{
    Q_OBJECT
public:
    struct Entradas
    {
        std::shared_ptr<const ElementoAjustes> elemento;
        QPointer<ControlesController> controlador;
        bool puedeEscribir = false;
        bool muestra = true;
    };

    // Lo que se puede tocar de una fila.
    enum class PiezaFila
    {
        menos,
        mas,
        valor,
        aplicar,
        descartar,
        pildora
    };

    static constexpr qint64 duracionBuscadorMs = 200;
    static constexpr qint64 duracionCabeceraGrupoMs = 180;
    static constexpr qint64 duracionContornoGrupoMs = 220;
    static constexpr qint64 duracionIconoGrupoMs = 200;
    static constexpr qint64 duracionChevronGrupoMs = 260;
    static constexpr qint64 duracionAperturaMs = 280;
    static constexpr qint64 duracionFilaMs = 200;
    static constexpr qint64 duracionValorMs = 180;
    static constexpr qint64 duracionParMs = 240;
    static constexpr qint64 duracionBotonMs = 160;
    static constexpr qint64 duracionPulsadoMs = 110;
    static constexpr qint64 duracionPildoraMs = 180;
    static constexpr qint64 duracionGiroPildoraMs = 220;
    static constexpr double escalaPulsado = 0.88;

    AjustesDiagrama(Entradas entradas, QSizeF tamano, QWidget* padre = nullptr);
    ~AjustesDiagrama() override;

    // El elemento (con sus estados aplicados) cambió: se rehace con él.
    void fijarElemento(std::shared_ptr<const ElementoAjustes> elemento);
    // Cambió el controlador de la vista o el permiso de escritura del usuario.
    void fijarEntorno(ControlesController* controlador, bool puedeEscribir);
    const std::shared_ptr<const ElementoAjustes>& elemento() const { return _e.elemento; }
    // Escala con la que se pinta un botón redondo de una fila en ese instante (encoge al pulsarlo).
    double escalaBoton(const FilaAjuste* fila, PiezaFila pieza, qint64 ahoraMs);

    const ContenidoAjustes& contenido() const { return _contenido; }
    const QString& busqueda() const { return _busqueda; }
    void fijarBusqueda(const QString& texto);
    QLineEdit* buscador() const { return _campo; }
    bool abierto(const QString& clave) const;
    void alternar(const QString& clave);
    QString subtitulo() const;
    // Filas que se ven, en orden, y la de una identidad (grupo "#" id), o nula.
    QList<FilaAjuste*> filasVisibles() const;
    FilaAjuste* fila(const QString& identidad) const;
    // Títulos de los plegables que se ven, en orden.
    QStringList gruposVisibles() const;
    QStringList cabecerasEquipo() const;
    // Caja (diseño) de una pieza de una fila según lo último pintado.
    std::optional<QRectF> caja(const FilaAjuste* fila, PiezaFila pieza) const;
    std::optional<QRectF> cajaGrupo(const QString& clave) const;

    void pintarEn(QPainter& pintor) override;

protected:
    void alPulsar(QPointF punto) override;
    void alSoltar(QPointF punto) override;
    void alMover(QPointF punto) override;
    void alSalir() override;
    bool alRueda(QPointF punto, double dy) override;
    std::optional<QString> ayudaEn(QPointF punto) const override;
    bool pulsableEn(QPointF punto) const override;
    void alCambiarEscala() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    int casoCuerpo() const override { return static_cast<int>(_contenido.caso); }
    QRectF cajaCuerpo() const override { return _cuerpo; }

private:
    enum class TipoItem
    {
        equipo,
        seccion,
        grupo,
        fila
    };
    struct Item
    {
        TipoItem tipo = TipoItem::fila;
        QString titulo;
        int cuenta = 0;
        QString clave;
        bool abierto = false;
        std::optional<ControlDravium> equipo;
        FilaAjuste* fila = nullptr;
        QRectF caja;
        // Filas de un plegable: su clave, si está cerrado (o cerrándose) y el recorte de la apertura.
        QString grupo;
        bool oculta = false;
        QRectF recorte;
        QHash<int, QRectF> piezas;
        QString ayuda;
    };
    struct Acierto
    {
        int item = -1;
        std::optional<PiezaFila> pieza;
    };

    void reconstruir();
    Acierto aciertoEn(QPointF punto) const;
    void pintarContenido(QPainter& p, double s, const QColor& c, const QColor& m, qint64 ms);
    void pintarFila(QPainter& p, Item& item, double s, const QColor& c, const QColor& m, qint64 ms);
    void colocarCampo();
    void crearCampo();
    void conectarControlador();
    QString claveBoton(const FilaAjuste* fila, PiezaFila pieza) const;
    bool buscando() const;

    Entradas _e;
    QString _busqueda;
    QSet<QString> _abiertos;
    ContenidoAjustes _contenido;
    QList<Item> _items;
    QHash<QString, FilaAjuste*> _filas;
    QLineEdit* _campo = nullptr;
    QMetaObject::Connection _conexionControlador;
    QRectF _cajaBuscador;
    QRectF _cajaBorrar;
    QRectF _cuerpo;
    double _desplazamiento = 0;
    double _altoLista = 0;
    Acierto _encima;
    Acierto _pulsado;
};
