#pragma once

#include "app_export.h"

#include "Editor/Comun/ManejoTarjetas.h"

#include "HerramientaInsertar.h"

#include <QImage>
#include <QRectF>
#include <QStaticText>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TickerFotogramas;
class VistaHerramienta;

// Una tarjeta de la cuadrícula del menú de insertar. No es un widget: la pinta la cuadrícula, que lleva
// un solo reloj de fotogramas para todas. Entra fundiéndose y subiendo 10 px (240 ms + 22 por posición
// hasta la 15.ª), se ilumina resaltada (si su herramienta tiene acción) con 160 ms de transición y su
// ilustración pasa al estado activo; 2,8 s después de resaltarse la ilustración se queda quieta.
class APP_EXPORT TarjetaInsertar
{
public:
    static constexpr double alto = 116;

    TarjetaInsertar(HerramientaInsertar herramienta, int indice, bool resaltada, qint64 ahoraMs,
                    QObject* contexto, std::function<void()> alCambiar);
    ~TarjetaInsertar();
    TarjetaInsertar(const TarjetaInsertar&) = delete;
    TarjetaInsertar& operator=(const TarjetaInsertar&) = delete;

    const HerramientaInsertar& herramienta() const { return _herramienta; }
    const QString& id() const { return _id; }
    int indice() const { return _indice; }
    bool habilitada() const { return _herramienta.activa(); }
    bool resaltada() const { return _resaltada; }
    bool iluminada() const { return _resaltada && habilitada(); }
    bool quieta() const { return _quieta; }

    std::chrono::milliseconds duracionEntrada() const;
    // Progreso lineal de la entrada (0 a 1) en ese instante.
    double entrada(qint64 ahoraMs) const;
    // Cuánto está iluminada (0 a 1, con su curva).
    double luz(qint64 ahoraMs) const;

    // Su caja en su sitio, en coordenadas de la cuadrícula; lo que puede llegar a pintar (sombra y subida).
    const QRectF& caja() const { return _caja; }
    void fijarCaja(const QRectF& caja);
    QRectF alcance() const;

    void fijarResaltada(bool resaltada, qint64 ahoraMs);
    bool animada(qint64 ahoraMs) const;
    void pintarSombra(QPainter& pintor, qint64 ahoraMs) const;
    void pintar(QPainter& pintor, qint64 ahoraMs);
    // La ilustración, hecha al pintarla por primera vez (nula hasta entonces).
    VistaHerramienta* vista() const { return _vista.get(); }

private:
    void empezar(qint64 ahoraMs);
    // Lo que no se mueve (la caja, la de la ilustración, el atajo y el nombre) con la luz `l`.
    void pintarFija(QPainter& pintor, double l);
    void cancelarTemporizador();
    QPointF desplazamiento(qint64 ahoraMs) const;

    HerramientaInsertar _herramienta;
    QString _id;
    int _indice;
    bool _resaltada;
    bool _quieta = false;
    qint64 _inicioMs;
    QObject* _contexto;
    std::function<void()> _alCambiar;
    std::optional<quint64> _temporizador;
    // Transición de la luz: de un valor a otro desde un instante.
    double _luzDesde;
    double _luzHasta;
    qint64 _luzInicioMs = 0;
    QRectF _caja;
    std::unique_ptr<VistaHerramienta> _vista;
    // El nombre en dos líneas a lo sumo, compuesto para el ancho de la caja.
    QList<QStaticText> _lineas;
    double _anchoLineas = -1;
    // Lo fijo en reposo y con la luz entera, por tamaño y escala del dispositivo.
    QImage _fija[2];
    QSizeF _tamanoFija[2];
};

// La cuadrícula de tarjetas del menú (lo que desplaza su área): con agrupación, un título por categoría
// con herramientas visibles y sus tarjetas debajo; sin ella, todas seguidas. Filas con 10 px entre
// tarjetas; relleno de 16 a los lados, 2 arriba y 16 abajo. Sin tarjetas, el mensaje del vacío centrado.
class APP_EXPORT CuadriculaInsertar : public QWidget
{
    Q_OBJECT
public:
    explicit CuadriculaInsertar(QWidget* padre = nullptr);
    ~CuadriculaInsertar() override;

    // Las herramientas visibles en su orden y el resaltado; una tarjeta con la misma herramienta en la misma
    // posición sigue (sin volver a entrar), las demás se hacen de nuevo. `categorias`: con agrupación, las
    // categorías en su orden; vacía, sin títulos.
    void fijar(const QList<HerramientaInsertar>& visibles, int resaltado, const QStringList& categorias);
    void fijarResaltado(int resaltado);
    void fijarVacio(const QString& texto);
    // Coloca las tarjetas para el ancho del área (y al menos su alto); devuelve las columnas.
    int colocar(int ancho, int altoMinimo);

    int columnas() const { return _columnas; }
    const std::vector<std::unique_ptr<TarjetaInsertar>>& tarjetas() const { return _tarjetas; }
    // Las cajas de los títulos de sección, en el orden de las categorías que se ven.
    QList<std::pair<QString, QRectF>> titulos() const { return _titulos; }
    const QString& textoVacio() const { return _vacio; }
    // La tarjeta bajo ese punto (en su sitio, sin la subida), o nada.
    std::optional<int> tarjetaEn(QPointF punto) const;

signals:
    // El puntero entró en la tarjeta de ese índice.
    void encima(int indice);
    // Un clic en una tarjeta habilitada.
    void pulsada(int indice);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void alFotograma();
    void despertar();

    std::vector<std::unique_ptr<TarjetaInsertar>> _tarjetas;
    QStringList _categorias;
    QList<std::pair<QString, QRectF>> _titulos;
    QString _vacio;
    int _columnas = 4;
    TickerFotogramas* _ticker;
    std::vector<const TarjetaInsertar*> _animadasAntes;
    PunteroTarjetas _puntero;
};
