#pragma once

#include "app_export.h"

#include "Dravium/CategoriaParametro.h"
#include "Dravium/ParametroControl.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>

#include <functional>
#include <optional>

class Animacion;

// Una entrada de la lista del menú de parámetros: el subtítulo de un grupo o la fila de un parámetro (su
// índice en la lista que se da al menú).
struct APP_EXPORT EntradaMenuParametros
{
    std::optional<CategoriaParametro> subtitulo;
    int parametro = -1;

    bool operator==(const EntradaMenuParametros&) const = default;
};

// Lo que la lista pregunta y avisa a quien la usa, por id de parámetro.
struct APP_EXPORT PreguntasMenuParametros
{
    std::function<bool(qint64)> esVisible;
    std::function<void(qint64)> alternarVisible;
    std::function<bool(qint64)> esGraficado;
    std::function<void(qint64)> alternarGrafica;
    // Sin ella ninguna fila lleva "Retocado".
    std::function<bool(const ParametroControl&)> esRetocado;
};

// La lista del menú de parámetros: una sola vista que pinta las entradas a la vista con las piezas de la
// fila de un parámetro del selector de parámetros. Con más de 30 entradas cada fila se construye (su
// bloque de texto, ya cortado a su ancho) cuando llega a la vista; con 30 o menos, todas a la vez. Lo que
// pinta de cada fila (marcada, graficada, retocada) lo lee en `refrescar`, no al pintar, así que tras
// cerrarse el menú no pregunta nada.
//
//   SUBTÍTULO DEL GRUPO                                                   30
//   ┌──────────────────────────────────────────────────────────────────┐
//   │ ☐  (ic)  Descripción (seminegrita)            [Retocado]  📈     │ 52
//   │          nombre (gris, menor)                                    │
//   └──────────────────────────────────────────────────────────────────┘
class APP_EXPORT ListaMenuParametros : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int umbralPerezoso = 30;
    static constexpr int altoFila = 52;
    static constexpr int altoSubtitulo = 30;
    static constexpr int ladoBotonGrafica = 32;

    explicit ListaMenuParametros(PreguntasMenuParametros preguntas, QWidget* padre = nullptr);
    ~ListaMenuParametros() override;

    // Las entradas sobre `parametros` (que deben vivir mientras la lista las use).
    void setEntradas(const QList<ParametroControl>* parametros, QList<EntradaMenuParametros> entradas);
    // Lee otra vez lo que pinta cada fila (tras un cambio).
    void refrescar();
    // Deja de preguntar a quien la usa (el menú se cerró).
    void soltar();
    // Construye siempre todas las filas a la vez (la referencia de las mediciones).
    void setConstruirTodas(bool todas);

    int numeroEntradas() const { return static_cast<int>(_entradas.size()); }
    const QList<EntradaMenuParametros>& entradas() const { return _entradas; }
    bool perezosa() const { return !_todas && _entradas.size() > umbralPerezoso; }
    // Filas construidas ahora.
    int construidas() const { return static_cast<int>(_construidas.size()); }
    // Entradas pintadas en el último pintado.
    int pintadas() const { return _pintadas; }

    QRect rectEntrada(int i) const;
    std::optional<int> entradaEn(QPoint punto) const;
    // La fila del parámetro con ese id, si se lista.
    std::optional<int> filaDe(qint64 id) const;
    bool marcada(int i) const;
    bool tieneBotonGrafica(int i) const;
    bool botonGraficaHabilitado(int i) const;
    bool graficada(int i) const;
    QString ayudaGrafica(int i) const;
    QRect rectBotonGrafica(int i) const;
    bool muestraRetocado(int i) const;
    QRect rectRetocado(int i) const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    struct Estado
    {
        bool visible = false;
        bool graficado = false;
        bool retocado = false;
    };
    const ParametroControl* _parametro(int i) const;
    int _y(int i) const { return _posiciones.value(i); }
    int _alto(int i) const;
    void _disponer();
    void _construirTodas();
    const QImage& _construir(int i);
    int _anchoTexto(int i) const;
    void _pintarFila(QPainter& p, const QRect& r, int i);
    void _pintarSubtitulo(QPainter& p, const QRect& r, CategoriaParametro categoria);

    PreguntasMenuParametros _preguntas;
    bool _suelta = false;
    bool _todas = false;
    const QList<ParametroControl>* _parametros = nullptr;
    QList<EntradaMenuParametros> _entradas;
    QList<int> _posiciones;
    QList<Estado> _estados;
    QHash<int, QImage> _construidas;
    int _altoTotal = 0;
    int _anchoConstruido = -1;
    std::optional<int> _encima;
    int _pintadas = 0;
    Animacion* _bucle;
};
