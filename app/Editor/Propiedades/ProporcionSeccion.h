#pragma once

// La proporción de la pantalla actual en su panel: la cabecera con el tamaño, las fichas de las
// proporciones con nombre y "Otra", los campos de una proporción propia y el aviso de los elementos que se
// salen del lienzo. Cada elección cambia el tamaño por `cambiarProporcion` del controlador (un paso).

#include "app_export.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <chrono>
#include <functional>

class Animacion;
class EditorDiagramaController;
class QLabel;

namespace Propiedades {

class CampoNumero;
class ChipProporcion;

// Las fichas en filas que se parten, a 6 px en los dos sentidos.
class APP_EXPORT FichasProporcion : public QWidget
{
    Q_OBJECT
public:
    explicit FichasProporcion(QWidget* padre = nullptr);
    void anadir(ChipProporcion* ficha);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    int colocar(int ancho, bool mover) const;

    QList<ChipProporcion*> _fichas;
};

// Un contenido que aparece y desaparece cambiando de alto (en 260 ms si no se dice otra cosa, ease-out
// cúbica), anclado arriba. Empieza cerrado.
class APP_EXPORT PlegadoAnimado : public QWidget
{
    Q_OBJECT
public:
    explicit PlegadoAnimado(QWidget* contenido, QWidget* padre = nullptr,
                            std::chrono::milliseconds duracion = std::chrono::milliseconds(260));
    void mostrar(bool abierto);
    bool abierto() const { return _abierto; }
    // Fracción del alto natural a la vista (0 cerrado, 1 abierto).
    double fraccion() const;
    QWidget* contenido() const { return _contenido; }
    void cambiarContenido(QWidget* contenido);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int altoNatural(int ancho) const;
    void colocar();

    QWidget* _contenido;
    bool _abierto = false;
    bool _primera = true;
    Animacion* _anim;
};

// La ficha de una proporción: su rectángulo en una caja de 18 × 18 y su nombre. Elegida, en el acento.
class APP_EXPORT ChipProporcion : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ChipProporcion(QWidget* padre = nullptr);
    void fijar(const QString& texto, double ancho, double alto, const QString& ayuda, bool elegida,
               std::function<void()> alPulsar);
    bool elegida() const { return _elegida; }
    // El rectángulo de la figura al acabar su animación (dentro de la caja de 18).
    QSizeF figura() const { return _figuraHasta; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // El rectángulo de una razón ancho / alto: 18 de ancho y 18 / razón de alto si es apaisada o
    // cuadrada, 18 × razón de ancho y 18 de alto si no.
    static QSizeF figuraPara(double ancho, double alto);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    bool _elegida = false;
    bool _primera = true;
    QSizeF _figuraDesde;
    QSizeF _figuraHasta;
    std::function<void()> _alPulsar;
    Animacion* _encima;
    Animacion* _eleccion;
    Animacion* _figura;
};

// El aviso de los elementos que se salen del lienzo, con el botón que los selecciona.
class APP_EXPORT AvisoFuera : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoFuera(QWidget* padre = nullptr);
    void fijar(int cuantos, std::function<void()> seleccionar);
    QString texto() const;
    QAbstractButton* boton() const { return _boton; }

    // "1 elemento se sale del lienzo y no se verá entero." o "n elementos se salen…".
    static QString textoPara(int cuantos);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _texto;
    QAbstractButton* _boton;
    std::function<void()> _seleccionar;
};

// El tamaño de la cabecera: al cambiar de texto, el de antes se funde con el nuevo en 220 ms.
class APP_EXPORT TamanoFundido : public QWidget
{
    Q_OBJECT
public:
    explicit TamanoFundido(QWidget* padre = nullptr);
    void fijar(const QString& texto);
    QString texto() const { return _texto; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    QString _anterior;
    Animacion* _anim;
};

// La sección de la proporción: una fila del bloque "PANTALLA". Se pone al día desde el controlador con
// `actualizar` en cada reconstrucción del panel.
class APP_EXPORT SeccionProporcion : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionProporcion(EditorDiagramaController* controlador, QWidget* padre = nullptr);
    void actualizar();

    // "Otra" elegido a mano en la pantalla de ahora.
    bool personalizada() const { return _personalizada; }
    // Los campos a la vista: sin proporción con nombre, o con "Otra".
    bool conCampos() const { return _conCampos; }
    // La razón reducida de la pantalla (lo que muestran los campos).
    QSize razon() const { return _razon; }
    QList<ChipProporcion*> fichas() const { return _fichas; }
    ChipProporcion* fichaOtra() const { return _otra; }
    CampoNumero* campoAncho() const { return _ancho; }
    CampoNumero* campoAlto() const { return _alto; }
    PlegadoAnimado* plegadoCampos() const { return _plegadoCampos; }
    PlegadoAnimado* plegadoAviso() const { return _plegadoAviso; }
    AvisoFuera* aviso() const { return _aviso; }
    TamanoFundido* tamano() const { return _tamano; }

private:
    void crearCampos(const QString& pantallaId);

    QPointer<EditorDiagramaController> _controlador;
    bool _personalizada = false;
    bool _conCampos = false;
    QString _pantallaId;
    QString _pantallaCampos;
    QSize _razon;
    QLabel* _titulo;
    TamanoFundido* _tamano;
    FichasProporcion* _zonaFichas;
    QList<ChipProporcion*> _fichas;
    ChipProporcion* _otra;
    QWidget* _filaCampos;
    CampoNumero* _ancho = nullptr;
    CampoNumero* _alto = nullptr;
    PlegadoAnimado* _plegadoCampos;
    AvisoFuera* _aviso;
    PlegadoAnimado* _plegadoAviso;
};

} // namespace Propiedades
