#pragma once

// Los retoques de un elemento de imagen en el panel (`_SeccionEfectosImagen`): recorte, espejos, negativo,
// blanco y negro, brillo, contraste y saturación, el efecto al pasar con su aumento, la pantalla completa al
// pulsar y, para un vídeo, la velocidad. Cada cambio es un `actualizarElemento` del elemento con sus efectos
// nuevos; los deslizadores van en vivo dentro de un gesto (un arrastre, un paso).

#include "FilasPropiedades.h"

#include "Diagrama/Documento/EfectosImagen.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class Animacion;
class EditorDiagramaController;
struct ResultadoRecorte;

namespace Propiedades {

class ListaFilas;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// "Blanco y negro": a 1 si era 0, a 0 si no.
APP_EXPORT EfectosImagen alternarBlancoYNegro(const EfectosImagen& efectos);
// El efecto al pasar elegido con su `aumento`: "Ampliar" a 1,12 y "Lupa" a 2 salvo que ya lo fueran.
APP_EXPORT EfectosImagen conAlPasar(const EfectosImagen& efectos, EfectoAlPasar efecto);
// Si hay corrección de color que "Colores originales" quitaría.
APP_EXPORT bool conColor(const EfectosImagen& efectos);
// El rango del deslizador "Aumento" en porcentaje: de 105 a 200 para ampliar y a 400 para la lupa.
APP_EXPORT std::pair<double, double> rangoAumento(EfectoAlPasar efecto);
// Si el elemento puede ajustar su marco al recorte: no cuando está en un hueco de contenedor.
APP_EXPORT bool puedeAjustarMarco(const ElementoDiagrama& elemento);
// El elemento tras la respuesta del diálogo de recorte: el recorte nuevo (o ninguno) y, si se pide y hay
// recorte, el alto del marco = redondeo(ancho ÷ proporción del recorte), de 1 a 100000.
APP_EXPORT std::shared_ptr<const ElementoImagen> conRecorte(const ElementoImagen& elemento,
                                                            const ResultadoRecorte& respuesta);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// `_BotonRetoque`: ficha de 36 de alto con el icono de 18 (girado un cuarto si se pide) y la etiqueta si la
// hay; activa en el acento sobre el acento al 10 %, bajo el puntero con el icono en el acento.
class APP_EXPORT BotonRetoque : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonRetoque(QWidget* padre = nullptr);
    void fijar(IconoMaterial icono, const QString& etiqueta, const QString& ayuda, bool activo,
               std::function<void()> alPulsar, bool girado = false);
    bool activo() const { return _activo; }
    bool encima() const { return _encima; }
    bool girado() const { return _girado; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _activo = false;
    bool _encima = false;
    bool _girado = false;
    std::function<void()> _alPulsar;
    Animacion* _anim;
};

// Un botón pequeño de texto con su icono de 16 delante, en el color dado ("Quitar recorte", "Colores
// originales", "Cambiar parámetro").
class APP_EXPORT BotonTextoPanel : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTextoPanel(IconoMaterial icono, QString texto, QRgb color, QWidget* padre = nullptr);
    void fijar(std::function<void()> alPulsar) { _alPulsar = std::move(alPulsar); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    QRgb _color;
    std::function<void()> _alPulsar;
};

// Una fila que se abre y se cierra cambiando de alto en 200 ms ("Colores originales", "Aumento"): su hijo
// se ve recortado al alto de ahora; cerrada no ocupa nada.
class APP_EXPORT AltoAnimado : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 200;
    explicit AltoAnimado(QWidget* hijo, QWidget* padre = nullptr);
    // La primera vez sin animar.
    void fijarAbierto(bool abierto);
    bool abierto() const { return _abierto; }
    QWidget* hijo() const { return _hijo; }
    // Lo abierto que está ahora (0 a 1).
    double apertura() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QWidget* _hijo;
    Animacion* _anim;
    bool _abierto = false;
    bool _fijado = false;
};

// Las cinco fichas en filas que se parten, a 6.
class APP_EXPORT FichasRetoque : public QWidget
{
    Q_OBJECT
public:
    explicit FichasRetoque(QWidget* padre = nullptr);
    QList<BotonRetoque*> botones() const { return _botones; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, heightForWidth(std::max(width(), 200))}; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int colocar(int ancho, bool mover) const;
    QList<BotonRetoque*> _botones;
};

// Lo que recibe la sección.
struct APP_EXPORT EntradasEfectos
{
    std::shared_ptr<const ElementoImagen> elemento;
    QPointer<EditorDiagramaController> controlador;
};

class APP_EXPORT SeccionEfectosImagen : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionEfectosImagen(QWidget* padre = nullptr);
    void fijar(EntradasEfectos entradas);
    ListaFilas* lista() const { return _lista; }

    // `_cambiar`: los efectos nuevos del elemento, apuntado o en vivo.
    void _cambiar(const std::function<EfectosImagen(const EfectosImagen&)>& cambio, bool registrar = true);
    // `_recortar`: abre el diálogo de recorte y aplica su respuesta en un paso.
    QCoro::Task<void> _recortar();

private:
    QList<FilaPropiedades> filas();

    EntradasEfectos _e;
    ListaFilas* _lista;
};

// La fila de la sección para la lista del panel.
APP_EXPORT FilaPropiedades seccionEfectosImagen(const QString& clave, EntradasEfectos entradas);

} // namespace Propiedades
