#pragma once

#include "app_export.h"

#include "Vivo/Controles/ValidacionControl.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class Animacion;
class QKeyEvent;
class QScrollArea;

// Desplegable de las opciones de un parámetro: un campo de 46 de alto con la etiqueta de la opción
// elegida ("Elige una opción" si ninguna coincide) y, al tocarlo o con las teclas, un menú que cuelga
// 6 por debajo (o por encima si abajo no cabe) con una fila de 42 por opción. Marca la elegida con un
// visto y la del equipo con "actual"; elegir una llama a la acción y cierra el menú.
//
//   ┌───────────────────────────┐
//   │ Automático              ⌄ │   campo
//   └───────────────────────────┘
//   ┌───────────────────────────┐
//   │ ✓ Automático              │   filas de 40 (+1 arriba y abajo)
//   │   Manual         (actual) │
//   └───────────────────────────┘
class APP_EXPORT DesplegableOpciones : public QWidget
{
    Q_OBJECT
public:
    static constexpr int altoCampo = 46;
    static constexpr int altoFila = 42;
    static constexpr int rellenoLista = 6;
    static constexpr int altoMaximoMenu = 288;
    static constexpr int separacionMenu = 6;
    static constexpr std::chrono::milliseconds duracionApertura{240};
    static constexpr std::chrono::milliseconds duracionCierre{150};
    static constexpr std::chrono::milliseconds duracionEtiqueta{200};
    static constexpr std::chrono::milliseconds duracionVisto{220};
    static constexpr std::chrono::milliseconds duracionResalte{120};

    DesplegableOpciones(QList<OpcionControl> opciones, std::optional<double> elegido,
                        std::optional<double> actual, std::function<void(double)> alElegir,
                        QWidget* padre = nullptr);
    ~DesplegableOpciones() override;

    // Primera opción con el mismo valor (diferencia menor que 0,001), o -1.
    static int indiceDe(const QList<OpcionControl>& opciones, std::optional<double> valor);
    static int altoMenu(int opciones);
    // El menú abre hacia arriba: debajo no cabe (con 16 de margen) y encima hay más sitio.
    static bool abreHaciaArriba(double yCampo, double altoCampo, double altoPantalla, int opciones);
    // Desplazamiento de la lista que deja visible la fila `indice` con 6 de margen, ya acotado; nada si
    // ya se ve.
    static std::optional<double> desplazamientoPara(int indice, double desplazamiento, double altoVista,
                                                    double maximo);

    const QList<OpcionControl>& opciones() const { return _opciones; }
    QString textoCampo() const;
    bool abierto() const { return _capa && !_cerrando; }
    bool haciaArriba() const { return _arriba; }
    int resaltada() const { return _resaltada; }
    // Menú en pantalla (nullptr cerrado); su lista desplazable.
    QWidget* menu() const { return _menu; }
    QScrollArea* lista() const { return _lista; }
    double aperturaMenu() const;
    // Entrada de la fila `indice` con la apertura del menú en `apertura` (lineal): empieza en
    // min(0,07·i, 0,45) y sigue una curva de salida cúbica hasta 1.
    static double entradaFila(int indice, double apertura);
    // Progreso del cambio de etiqueta tras elegir (1: ninguno en curso): la anterior y la nueva se
    // funden en 200 ms, la nueva subiendo desde el 30 % de su alto.
    double cambioEtiqueta() const;
    // Escala del visto de la fila `indice` (salta de 0 a 1 cuando pasa a ser la elegida).
    double escalaVisto(int indice) const;

    void abrir();
    void cerrar();
    // Tecla sobre el campo; verdadero si la consume.
    bool alPulsar(QKeyEvent* evento);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool event(QEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class FilaOpcionDesplegable;
    void elegir(int indice);
    void mover(int paso);
    void asegurarVisible(bool animar = true);
    void resaltar(int indice);
    void colocarMenu();
    void quitarMenu();

    QList<OpcionControl> _opciones;
    std::optional<double> _elegido;
    std::optional<double> _actual;
    std::function<void(double)> _alElegir;
    Animacion* _anim;
    Animacion* _foco;
    Animacion* _giro;
    Animacion* _desplazamiento;
    Animacion* _etiqueta;
    Animacion* _visto;
    QString _etiquetaAnterior;
    int _indiceVisto = -1;
    bool _arriba = false;
    bool _cerrando = false;
    int _resaltada = -1;
    QPointer<QWidget> _capa;
    QPointer<QWidget> _menu;
    QPointer<QScrollArea> _lista;
};
