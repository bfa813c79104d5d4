#pragma once

#include "app_export.h"

#include "ArchivosOffline.h"

#include <QImage>
#include <QTransform>
#include <QWidget>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

class Animacion;
class Navegador;
class QLabel;
class QToolButton;

// Visor a pantalla completa de las imágenes locales de la lista sin conexión: una imagen cada vez,
// ajustada a la pantalla, con zoom (hasta 6 veces, doble clic para 2,2) y paso entre ellas con las
// flechas, el teclado o deslizando cuando no hay zoom.
class APP_EXPORT VisorImagenesLocales : public QWidget
{
    Q_OBJECT
public:
    VisorImagenesLocales(std::vector<ArchivosOffline::Archivo> imagenes, int inicio,
                         QWidget* padre = nullptr);

    // Lo abre sobre `navegador` sin tapar la pantalla de debajo. Con `origen` (la miniatura tocada, en
    // coordenadas del navegador) la primera imagen vuela desde ahí hasta su sitio.
    static VisorImagenesLocales* abrir(Navegador* navegador, std::vector<ArchivosOffline::Archivo> imagenes,
                                       int inicio, std::optional<QRectF> origen = std::nullopt);

    // Duración del vuelo desde la miniatura.
    static constexpr std::chrono::milliseconds duracionVuelo{300};
    // Donde se dibuja ahora la imagen mostrada (sin zoom), también a mitad del vuelo.
    QRectF rectImagen();
    bool volando() const;

    int _actual() const { return _indice; }
    int cuenta() const { return static_cast<int>(_imagenes.size()); }
    bool ampliada() const { return _ampliada; }
    QString contador() const;
    // Un paso de +1 o −1, sin salir de la lista.
    void _ir(int paso);
    void alternarZoom();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void mostrarActual();
    void cerrar();
    const QImage& imagen(int indice);
    // La imagen ajustada a la zona de la pantalla.
    QRectF rectAjustado(const QImage& img) const;
    void volarDesde(const QRectF& origen);
    // Muestra u oculta una flecha fundiéndola en 200 ms (de golpe la primera vez); oculta no responde.
    void ponerFlecha(QToolButton* flecha, Animacion* fundido, bool visible);

    std::vector<ArchivosOffline::Archivo> _imagenes;
    std::map<int, QImage> _decodificadas;
    int _indice;
    QTransform _zoom;
    bool _ampliada = false;
    QPointF _pulsado;
    QPointF _ultimo;
    bool _arrastrando = false;
    Animacion* _paso;
    int _direccionPaso = 0;
    Animacion* _vuelo;
    std::optional<QRectF> _origen;
    int _inicio;
    QWidget* _barra;
    QLabel* _nombre;
    QLabel* _detalle;
    QLabel* _contador;
    QToolButton* _anterior;
    QToolButton* _siguiente;
    Animacion* _fundidoAnterior;
    Animacion* _fundidoSiguiente;
    bool _flechasPuestas = false;
};
