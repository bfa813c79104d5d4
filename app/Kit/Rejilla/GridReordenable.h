#pragma once

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class Animacion;
class QScrollArea;
class Temporizador;

namespace GridReordenableInterno {
class Celda;
class TarjetaLevantada;
class PildoraArrastre;
} // namespace GridReordenableInterno

// Rejilla desplazable de tarjetas de celdas iguales que el usuario reordena arrastrando: la
// tarjeta levantada se inclina con la velocidad del puntero, las demás se apartan, la rejilla se
// desplaza sola cerca de sus bordes y la tarjeta cae con un muelle en su celda nueva. Las tarjetas
// pueden soltarse dentro de otras que hacen de contenedor. No guarda nada: informa del orden nuevo
// o de la entrada en un contenedor y espera que su dueño la reconstruya.
class APP_EXPORT GridReordenable : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        QString clave;
        QWidget* tarjeta = nullptr;
    };
    struct Opciones
    {
        double anchoMaximoCelda = 300;
        double altoCelda = 200;
        double espaciado = 16;
        QMarginsF margenes;
        // Sección de cada tarjeta arrastrable (0 = fijadas); sin sección no se arrastra.
        QHash<QString, int> secciones;
        std::function<void(const QStringList&)> onReordenar;
        double margenSuperiorScroll = 0;
        QSet<QString> destinos;
        std::function<void(const QString&, const QString&)> onSoltarEnDestino;
        QString textoSoltar;
        QString textoSoltarFijados;
        QString textoSoltarEnDestino;
    };

    // Columnas y ancho de celda para un ancho interior.
    struct Disposicion
    {
        int columnas = 1;
        double anchoCelda = 0;
        static Disposicion calcular(double anchoInterior, double anchoMaximoCelda, double espaciado);
    };

    GridReordenable(Opciones opciones, QList<Item> items, QWidget* padre = nullptr);
    ~GridReordenable() override;

    // El dueño reconstruye la rejilla con sus datos nuevos (las tarjetas conservan su identidad por
    // la clave; las que faltan se destruyen).
    void actualizar(Opciones opciones, QList<Item> items);

    // Estado visible.
    int columnas() const { return _columnas; }
    double anchoCelda() const { return _anchoCelda; }
    QStringList ordenMostrado() const;
    std::optional<QString> claveArrastrada() const { return _arrastrada; }
    std::optional<QString> destinoResaltado() const { return _destinoResaltado; }
    std::optional<QString> claveAterrizando() const { return _aterrizaje; }
    double inclinacion() const { return _inclinacion; }
    // Texto de la píldora de pista (vacío si no se ve).
    QString textoPista() const;
    QScrollArea* vista() const { return _vista; }
    // Rectángulo de la celda de una posición, en coordenadas de la caja de contenido.
    QRectF rectCelda(int posicion) const;
    // Widget de la tarjeta de una clave y la caja de contenido.
    QWidget* tarjeta(const QString& clave) const;
    QWidget* cajaContenido() const { return _contenido; }
    // Punto global en coordenadas de la caja de contenido (sin márgenes).
    QPointF aCaja(QPoint global) const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class GridReordenableInterno::Celda;

    void sincronizarCeldas(QList<Item> items);
    void disponer(bool animar);
    QStringList clavesItems() const;
    bool arrastrable(const QString& clave) const;
    void vigilar(QWidget* widget, const QString& clave);

    void empezarArrastre(const QString& clave, QPoint global, QPointF agarre);
    void moverArrastre(QPoint global, double dx);
    void tic();
    void colocarArrastrada();
    bool comprobarDestino(int indice, QPointF p);
    void terminarArrastre(QPoint global);
    void actualizarAspecto();

    Opciones _opciones;
    QList<Item> _items;
    QScrollArea* _vista;
    QWidget* _contenido;
    std::map<QString, GridReordenableInterno::Celda*> _celdas;
    int _columnas = 1;
    double _anchoCelda = 0;

    // Arrastre.
    std::optional<QString> _arrastrada;
    std::optional<QStringList> _ordenTrabajo;
    std::optional<QPoint> _puntero;
    QPointF _agarre;
    double _velocidadX = 0;
    double _inclinacion = 0;
    QPointer<Temporizador> _tic;
    std::optional<QString> _candidato;
    qint64 _candidatoDesdeMs = 0;
    std::optional<QString> _destinoResaltado;
    std::optional<QString> _aterrizaje;
    GridReordenableInterno::TarjetaLevantada* _levantada = nullptr;
    GridReordenableInterno::PildoraArrastre* _pildora = nullptr;

    // Pulsación en curso sobre una tarjeta (antes de moverse).
    struct Pulsacion
    {
        QString clave;
        QPoint global;
        QPointer<QWidget> widget;
    };
    std::optional<Pulsacion> _pulsacion;
    std::optional<QPoint> _ultimoGlobal;
};
