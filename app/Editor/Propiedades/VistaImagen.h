#pragma once

// Los medios a la vista en el panel de propiedades: la vista previa de un medio con sus efectos y el efecto
// al pasar funcionando (`_VistaImagen`), el desplegable del ajuste (`_SelectorAjuste`) y la miniatura quieta
// de un medio (`_MiniaturaMedio`). Los tres pintan con el mismo renderizador que el visor (`MedioDiagrama`
// dentro del marcador de medios quietos), así que un vídeo se ve como un fotograma quieto.

#include "Diagrama/Documento/EfectosImagen.h"
#include "Diagrama/Documento/FondoPantalla.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/MedioDiagrama.h"

#include "app_export.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class DesplegableEditor;
class NodoDiagrama;
class TickerFotogramas;

namespace Propiedades {

// La subida de un medio que la pantalla del editor da al panel: la URL pública del medio subido, o ninguna
// si se cancela o falla.
using SubirImagenPanel = std::function<QCoro::Task<std::optional<QString>>()>;

class Accion;
class BotonContorno;

// Un medio pintado por la escena en todo el widget: con sus efectos (recorte, espejos y color) y, si se
// pide, el efecto al pasar que lleven (lupa o ampliar), que sigue al puntero. Rehace su árbol solo cuando
// cambia lo que muestra o su tamaño; anima solo mientras algo se mueve.
class APP_EXPORT LienzoMedio : public QWidget
{
    Q_OBJECT
public:
    explicit LienzoMedio(QWidget* padre = nullptr);
    ~LienzoMedio() override;

    // `conAlPasar` falso: los efectos de `efectos` sin el del puntero.
    void fijar(const QString& url, AjusteImagen ajuste, const EfectosImagen& efectos, bool conAlPasar,
               CalidadFiltro calidad);
    // El radio de las esquinas a las que se recorta (0: ninguno).
    void fijarRadio(double radio);
    const QString& url() const { return _url; }
    // El nodo de arriba del árbol (nulo sin medio o sin tamaño).
    NodoDiagrama* arbol() const { return _arbol.get(); }
    // Cuántas veces se rehízo el árbol.
    int construcciones() const { return _construcciones; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void reconstruir();
    void animar();

    QString _url;
    AjusteImagen _ajuste = AjusteImagen::contener;
    EfectosImagen _efectos;
    bool _conAlPasar = false;
    CalidadFiltro _calidad = CalidadFiltro::baja;
    double _radio = 0;
    // El contexto vive más que el árbol: el árbol lo guarda por referencia.
    ContextoDiagrama _contexto;
    std::unique_ptr<NodoDiagrama> _arbol;
    QSize _tamanoArbol;
    TickerFotogramas* _ticker;
    int _construcciones = 0;
};

// `_VistaImagen`: la caja 16:9 de esquinas redondeadas con el medio contenido y sus efectos (o el texto de
// vacío sobre gris claro), y debajo "Subir imagen" (sin medio) o "Cambiar" y, si se puede quitar, el botón
// "Quitar imagen".
class APP_EXPORT VistaImagen : public QWidget
{
    Q_OBJECT
public:
    explicit VistaImagen(QWidget* padre = nullptr);
    // Sin `quitar` no hay botón de quitar; sin `cambiar`, el botón queda desactivado.
    void fijar(const std::optional<QString>& url, const QString& textoVacio, std::function<void()> cambiar,
               std::function<void()> quitar, const EfectosImagen& efectos);

    LienzoMedio* lienzo() const { return _lienzo; }
    BotonContorno* cambiar() const { return _cambiar; }
    Accion* quitar() const { return _quitar; }
    QString textoVacio() const { return _textoVacio; }
    bool conMedio() const { return !_url.isEmpty(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QRect rectCaja() const;
    void colocar();

    QString _url;
    QString _textoVacio;
    LienzoMedio* _lienzo;
    BotonContorno* _cambiar;
    Accion* _quitar;
    std::function<void()> _alCambiar;
    std::function<void()> _alQuitar;
};

// `_SelectorAjuste`: el desplegable de 150 px de cómo llena el medio su marco ("Cubrir", "Contener",
// "Estirar"), con la pista "Elegir…".
class APP_EXPORT SelectorAjuste : public QWidget
{
    Q_OBJECT
public:
    explicit SelectorAjuste(QWidget* padre = nullptr);
    void fijar(AjusteImagen actual, std::function<void(AjusteImagen)> alCambiar);
    DesplegableEditor* desplegable() const { return _desplegable; }

private:
    DesplegableEditor* _desplegable;
    std::function<void(AjusteImagen)> _alCambiar;
};

// El nombre de un ajuste en el desplegable.
APP_EXPORT QString etiquetaAjuste(AjusteImagen ajuste);

// `_MiniaturaMedio`: 56 × 42 de fondo gris claro y esquinas de 8 con el medio contenido y quieto; con
// acción, un distintivo blanco redondo con un lápiz abajo a la derecha, la mano y la acción al pulsar.
class APP_EXPORT MiniaturaMedio : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 56;
    static constexpr int alto = 42;

    explicit MiniaturaMedio(QWidget* padre = nullptr);
    void fijar(const QString& url, std::function<void()> alPulsar);
    bool conAccion() const { return static_cast<bool>(_alPulsar); }
    LienzoMedio* lienzo() const { return _lienzo; }
    QSize sizeHint() const override { return {ancho, alto}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    LienzoMedio* _lienzo;
    QWidget* _distintivo;
    std::function<void()> _alPulsar;
};

} // namespace Propiedades
