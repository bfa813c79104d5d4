#pragma once

#include "app_export.h"

#include "ArchivoBotonVisor.h"

#include "Diagrama/Documento/AccionBoton.h"

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;

// El archivo abierto de un botón sobre el diagrama: mientras se descarga, la tarjeta de apertura; con
// los bytes, el visor de su clase (HTML con barra fina, PDF, vídeo o imagen), con un fundido de 220 ms.
// En modo `diagrama` llena la capa; en `ventana` flota en una ventana sobre un fondo oscurecido que
// cierra al tocarlo. Escape y la acción de volver del sistema cierran.
//
//   ┌ CapaArchivoBoton ───────────────────┐
//   │ ▒▒▒▒ veloArchivo (ventana) ▒▒▒ │
//   │ ▒▒ ┌ ventana 82 % × 88 % ──────┐ ▒▒ │  (96 % × 94 % con menos de 560 de ancho)
//   │ ▒▒ │ tarjeta o visor del tipo  │ ▒▒ │
//   │ ▒▒ └───────────────────────────┘ ▒▒ │
//   └─────────────────────────────────────┘
class APP_EXPORT CapaArchivoBoton : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fundidoMs = 220;
    static constexpr int anchoEstrecho = 560;
    static constexpr int radioVentana = 16;

    CapaArchivoBoton(ArchivoBoton archivo, std::optional<QByteArray> bytes, ModoVisorArchivo modo,
                     std::function<void()> cerrar, QWidget* padre = nullptr);
    ~CapaArchivoBoton() override;

    // Llegaron los bytes: la tarjeta da paso al visor.
    void fijarBytes(QByteArray bytes);

    const ArchivoBoton& archivo() const { return _archivo; }
    ModoVisorArchivo modo() const { return _modo; }
    // El rectángulo de la ventana en modo `ventana` (todo en `diagrama`).
    QRect rectVentana() const;
    // Qué se muestra: la tarjeta o el visor.
    QWidget* contenido() const { return _contenido; }

    // La ventana de un área de ese tamaño en modo `ventana`.
    static QRect rectVentanaPara(QSize area);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void _colocar();
    void _cerrar();

    ArchivoBoton _archivo;
    ModoVisorArchivo _modo;
    std::function<void()> _alCerrar;
    QWidget* _marco;
    QWidget* _contenido = nullptr;
    // Lo que se veía antes del visor, que se desvanece encima.
    QPixmap _saliente;
    Animacion* _fundido;
    QWidget* _velo;
};

// El visor de un archivo por su clase, en su propia caja: HTML (barra completa o fina), PDF, vídeo o
// imagen.
APP_EXPORT QWidget* visorArchivoBoton(const ArchivoBoton& archivo, const QByteArray& bytes,
                                      std::function<void()> cerrar, bool barraCompleta, QWidget* padre);
// La tarjeta de apertura: "Abriendo", el nombre y un botón de cancelar.
APP_EXPORT QWidget* tarjetaDescargando(const ArchivoBoton& archivo, std::function<void()> cancelar,
                                       QWidget* padre);
