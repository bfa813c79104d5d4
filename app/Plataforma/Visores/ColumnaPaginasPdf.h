#pragma once

#include "app_export.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPdfSelection>
#include <QPointer>

#include <list>
#include <optional>
#include <vector>

class BusquedaPdf;
class QPdfDocument;
class QPdfPageRenderer;

// Las páginas de un documento en una columna que se desplaza, dibujadas a la ampliación en curso por el
// dibujante de páginas de Qt en su hilo y guardadas en una caché pequeña; encima, los resaltados de una
// búsqueda y la selección de texto que se hace arrastrando (Ctrl+C la copia). Ampliación 1: la página más
// ancha llena el ancho de la columna.
//
//   ┌──────── columna ────────┐
//   │ ┌──────── 1 ──────────┐ │  margen arriba y a los lados
//   │ │   [coincidencia]    │ │
//   │ └─────────────────────┘ │  hueco entre páginas
//   │ ┌──────── 2 ──────────┐ │
class APP_EXPORT ColumnaPaginasPdf : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int margen = 12;
    static constexpr int hueco = 12;
    // Páginas dibujadas que guarda la caché (las últimas usadas).
    static constexpr int paginasEnCache = 12;

    explicit ColumnaPaginasPdf(QWidget* padre = nullptr);
    ~ColumnaPaginasPdf() override;

    void setDocumento(QPdfDocument* documento);
    // Mensaje que sustituye a las páginas (documento dañado o con contraseña); vacío, las páginas.
    void setMensaje(const QString& mensaje);
    const QString& mensaje() const { return _mensaje; }

    double zoom() const { return _zoom; }
    // Cambia la ampliación manteniendo quieto el punto del documento en lo alto de la vista.
    void setZoom(double zoom);

    // Página que se ve (desde 1; 0 sin documento): la que ocupa el centro de la vista.
    int paginaActual() const { return _paginaActual; }
    void irAPagina(int pagina);
    void paginaSiguiente();
    void paginaAnterior();

    void setBusqueda(BusquedaPdf* busqueda);
    // Desplaza la vista hasta la coincidencia actual de la búsqueda.
    void mostrarActual();

    QString textoSeleccionado() const { return _seleccion ? _seleccion->text() : QString(); }
    void copiarSeleccion() const;

    // Rectángulo de la página (desde 0) en coordenadas de la vista.
    QRectF rectPagina(int indice) const;
    // Escala de puntos del documento a píxeles de la vista.
    double escala() const;
    // Imágenes dibujadas que guarda la caché y peticiones en curso al dibujante.
    int enCache() const { return static_cast<int>(_cache.size()); }
    // La página (desde 0) ya está dibujada a la ampliación y el tamaño de ahora.
    bool dibujada(int indice) const;
    int pendientes() const { return static_cast<int>(_pedidas.size()); }

signals:
    void paginaCambiada(int pagina);
    // Ampliación hecha dentro de la columna (Ctrl + rueda).
    void zoomCambiado(double zoom);
    void seleccionCambiada();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    struct Dibujada
    {
        int pagina = 0;
        QSize tamano;
        QImage imagen;
    };

    void recalcular();
    void actualizarPagina();
    // Página (desde 0) bajo un punto de la vista y el punto en puntos del documento; -1 si ninguna.
    int paginaEn(QPointF punto, QPointF* enPuntos) const;
    const QImage* imagen(int pagina, QSize tamano, const QImage** aproximada);
    void pedir(int pagina, QSize tamano);
    void alDibujada(int pagina, QSize tamano, const QImage& imagen, quint64 id);

    QPointer<QPdfDocument> _documento;
    QPdfPageRenderer* _dibujante;
    QPointer<BusquedaPdf> _busqueda;
    QString _mensaje;
    double _zoom = 1.0;
    double _anchoMaxPuntos = 1;
    // Tamaño de cada página en puntos.
    std::vector<QSizeF> _tamanos;
    // Alto de cada página y su posición vertical, en píxeles a la ampliación en curso.
    std::vector<double> _arriba;
    double _altoTotal = 0;
    int _paginaActual = 0;
    std::list<Dibujada> _cache;
    QHash<quint64, QPair<int, QSize>> _pedidas;
    // Pintados seguidos que no pidieron nada porque una barra de desplazamiento iba a cambiar.
    int _pintadosSinPedir = 0;
    std::optional<QPdfSelection> _seleccion;
    int _paginaSeleccion = -1;
    QPointF _inicioSeleccion;
    // Las cajas de las letras de la página en que empezó la selección, en puntos.
    QList<QRectF> _letras;
    bool _arrastrando = false;
};
