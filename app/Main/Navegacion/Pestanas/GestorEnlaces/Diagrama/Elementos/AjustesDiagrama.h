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

    AjustesDiagrama(Entradas entradas, QSizeF tamano, QWidget* padre = nullptr);
    ~AjustesDiagrama() override;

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
    void pintarFila(QPainter& p, Item& item, double s, const QColor& c, const QColor& m);
    void colocarCampo();
    bool buscando() const;

    Entradas _e;
    QString _busqueda;
    QSet<QString> _abiertos;
    ContenidoAjustes _contenido;
    QList<Item> _items;
    QHash<QString, FilaAjuste*> _filas;
    QLineEdit* _campo = nullptr;
    QRectF _cajaBuscador;
    QRectF _cajaBorrar;
    QRectF _cuerpo;
    double _desplazamiento = 0;
    double _altoLista = 0;
    Acierto _encima;
    Acierto _pulsado;
};
