#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <functional>

class Animacion;
class BusquedaPdf;
class ColumnaPaginasPdf;
class QBuffer;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QPdfDocument;
class QToolButton;

// Un documento PDF desde sus bytes: la columna de páginas en una tarjeta, la barra de arriba con los pasos
// de página y el número de página, la búsqueda con su contador y sus pasos, la ficha de la ampliación y,
// en la disposición compacta (menos de 640 de ancho), la píldora de la página. Un documento dañado o con
// contraseña muestra su mensaje en lugar de las páginas.
class APP_EXPORT VisorPDFScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoCompacto = 640;
    static constexpr double pasoZoom = 0.25;
    static constexpr double zoomMinimo = 1.0;
    static constexpr double zoomMaximo = 8.0;

    // `cerrar` vacío: volver cierra la ruta del visor.
    VisorPDFScreen(QByteArray bytes, const QString& nombre, std::function<void()> cerrar,
                   QWidget* padre = nullptr);
    ~VisorPDFScreen() override;

    // Páginas del documento leído (0 si no se pudo leer).
    int paginas() const { return _paginas; }
    int paginaActual() const { return _paginaActual; }
    double zoom() const { return _zoom; }
    bool compacto() const;
    bool buscando() const { return _buscando; }
    bool busquedaAbierta() const { return _busquedaAbierta; }
    // El texto de la píldora del contador ("0 / 0", "1 / 5").
    QString resultadoTexto() const;
    ColumnaPaginasPdf* columna() const { return _columna; }
    BusquedaPdf* busqueda() const;

    // Las operaciones de los botones y las teclas.
    void primeraPagina();
    void paginaAnterior();
    void paginaSiguiente();
    void ultimaPagina();
    void irAPagina();
    void aumentarZoom();
    void reducirZoom();
    void resetZoom();
    void aplicarZoom(double zoom);
    void abrirBusqueda();
    void buscarTexto();
    void buscarSiguiente();
    void buscarAnterior();
    void cerrarBusqueda();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alCargar();
    void alCambiarPagina(int pagina);
    void alCambiarResultado();
    void mostrarSiVacio();
    void colocar();
    void refrescar();
    void volver();
    QToolButton* botonBarra(char16_t glifo, const QString& nombre, const QString& objeto, QWidget* padre);

    QByteArray _bytes;
    QBuffer* _buffer;
    QPdfDocument* _documento;
    std::function<void()> _cerrar;
    QWidget* _tarjeta;
    ColumnaPaginasPdf* _columna;
    QWidget* _barra;
    QLabel* _titulo;
    QLabel* _subtitulo;
    QToolButton* _primera;
    QToolButton* _anterior;
    QLineEdit* _campoPagina;
    QToolButton* _siguiente;
    QToolButton* _ultima;
    QToolButton* _botonBuscar;
    QWidget* _barraBusqueda;
    QGraphicsOpacityEffect* _opacidadBusqueda;
    QLineEdit* _campoBusqueda;
    QWidget* _indicadorBusqueda;
    QLabel* _contador;
    QWidget* _chip;
    QLabel* _porcentaje;
    QLabel* _pildora;
    Animacion* _animacionBusqueda;
    QPointer<BusquedaPdf> _busqueda;
    int _paginas = 0;
    int _paginaActual = 1;
    double _zoom = 1.0;
    bool _busquedaAbierta = false;
    bool _buscando = false;
    quint64 _generacionBusqueda = 0;
};
