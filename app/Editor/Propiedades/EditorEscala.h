#pragma once

// El editor de una escala de colores (`_EditorEscala`): la barra con el degradado y el marcador del valor de
// prueba, el mínimo y el máximo, los colores con quitar y añadir, y las escalas hechas. No guarda escala
// propia: cada acción entrega a su dueño una escala nueva hecha desde la que recibió.

#include "Diagrama/Documento/EscalaColor.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class MuestraColor;
class QLabel;

namespace Propiedades {

class CampoNumero;
class MiniBoton;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// El color a medio camino entre dos, canal a canal (alfa incluido).
APP_EXPORT QRgb colorIntermedio(QRgb a, QRgb b);
// Con menos de 4 colores, otro justo antes del último: el intermedio del penúltimo y el último. Si no, la
// misma escala.
APP_EXPORT EscalaColor escalaConColorAnadido(const EscalaColor& escala);
// Con 3 o más colores, sin el penúltimo (el primero y el último se quedan). Si no, la misma escala.
APP_EXPORT EscalaColor escalaConColorQuitado(const EscalaColor& escala);
// Los colores de la escala hecha, con el mismo mínimo y máximo.
APP_EXPORT EscalaColor escalaConColores(const EscalaColor& escala, const QList<QRgb>& colores);
// Dónde cae el valor en la barra, de 0 (izquierda) a 1 (derecha), limitado; nada sin valor o con el mínimo
// igual al máximo. Con el mínimo por encima del máximo la barra se recorre de derecha a izquierda.
APP_EXPORT std::optional<double> posicionEnEscala(const EscalaColor& escala, std::optional<double> valor);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// La barra de 26 de alto: el degradado de los colores (4 de margen arriba y abajo, extremos redondos) y,
// encima, el marcador del valor (14 × 26, relleno del color del valor, borde blanco de 3 y sombra suave),
// que se desliza a su sitio nuevo en 250 ms. La barra deja 7 a cada lado para que el marcador quepa entero.
//
//     ┌─┐
//   ╭─│ │──────────────────────╮
//   │ │ │   degradado          │
//   ╰─│ │──────────────────────╯
//     └─┘ marcador: su centro en p × ancho de la barra
class APP_EXPORT BarraEscala : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 26;
    static constexpr int anchoMarcador = 14;
    static constexpr std::chrono::milliseconds duracionMarcador{250};

    explicit BarraEscala(QWidget* padre = nullptr);
    void fijar(const EscalaColor& escala, std::optional<double> valor);
    // Dónde está el marcador ahora (con el deslizamiento); nada si no se dibuja.
    std::optional<double> posicionMarcador() const;
    // Adónde va el marcador.
    std::optional<double> destinoMarcador() const { return _hasta; }
    bool deslizando() const;
    // El rectángulo de la barra (sin los márgenes del marcador).
    QRectF rectBarra() const;
    QSize sizeHint() const override { return {200, alto}; }
    QSize minimumSizeHint() const override { return {60, alto}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    EscalaColor _escala;
    std::optional<double> _valor;
    double _desde = 0;
    std::optional<double> _hasta;
    Animacion* _anim;
};

// Una escala hecha: la muestra de su degradado (18 × 10, radio 3) y su nombre.
class APP_EXPORT FichaEscala : public QAbstractButton
{
    Q_OBJECT
public:
    FichaEscala(::EscalaHecha escala, QWidget* padre = nullptr);
    void fijar(std::function<void()> alPulsar) { _alPulsar = std::move(alPulsar); }
    const ::EscalaHecha& escala() const { return _escala; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    ::EscalaHecha _escala;
    std::function<void()> _alPulsar;
};

class APP_EXPORT EditorEscala : public QWidget
{
    Q_OBJECT
public:
    explicit EditorEscala(QWidget* padre = nullptr);
    void fijar(const EscalaColor& escala, std::function<void(const EscalaColor&)> alCambiar,
               std::optional<double> valor);
    BarraEscala* barra() const { return _barra; }
    CampoNumero* minimo() const { return _minimo; }
    CampoNumero* maximo() const { return _maximo; }
    QList<MuestraColor*> muestras() const { return _muestras; }
    MiniBoton* quitar() const { return _quitar; }
    MiniBoton* anadir() const { return _anadir; }
    QList<FichaEscala*> fichas() const { return _fichas; }

private:
    void cambiar(const EscalaColor& nueva);

    EscalaColor _escala;
    std::function<void(const EscalaColor&)> _alCambiar;
    BarraEscala* _barra;
    CampoNumero* _minimo;
    CampoNumero* _maximo;
    QWidget* _filaColores;
    QList<MuestraColor*> _muestras;
    MiniBoton* _quitar;
    MiniBoton* _anadir;
    QList<FichaEscala*> _fichas;
};

} // namespace Propiedades
