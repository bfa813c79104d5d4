#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

class Animacion;
class AvisoExportar;
class EfectoShell;
class ExportadorDiagrama;
template <typename T> class ValorObservable;

// Los textos de la píldora de una tanda, leídos de su aviso.
namespace TextosPastilla {
// Minutos enteros, «:» y los segundos con dos cifras (0:07, 12:30).
QString reloj(std::chrono::milliseconds duracion);
// «2 de 3» (solo con dos o más) y el nombre de la pantalla (si lo hay), unidos con « · »; puede ser vacío.
QString paso(const AvisoExportar& aviso);
// La línea de la píldora en el estado del aviso.
QString texto(const AvisoExportar& aviso);
// Lo que dice el de las fuentes sin incrustar y su ayuda.
QString fuentes(int n);
QString ayudaFuentes(const QStringList& nombres);
} // namespace TextosPastilla

// Botón de la píldora (`_BotonPastilla`): icono de 16 y texto de 12,5 en blanco sobre blanco al 10 %,
// en forma de estadio.
class BotonPastilla final : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Tipo
    {
        Texto,
        // Solo el icono, translúcido (cerrar).
        Icono,
        // La ficha de fuentes sin incrustar (`_AvisoFuentesPastilla`).
        Fuentes
    };
    BotonPastilla(Tipo tipo, char16_t icono, QString texto, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    Tipo _tipo;
    char16_t _icono;
    bool _encima = false;
};

// La píldora de una tanda (`_PastillaGrabacion`): lo que dice su aviso con su indicador y sus botones,
// oscura y redondeada, hasta 560 de ancho; su ancho cambia animado (260 ms). Se rehace con cada aviso de
// la tanda y con cada latido (1100 ms de ida y vuelta) mientras graba o espera.
class PastillaGrabacion final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMaximo = 560;

    explicit PastillaGrabacion(AvisoExportar* aviso, QWidget* padre = nullptr);
    AvisoExportar* aviso() const;
    QString texto() const { return _texto; }
    QList<BotonPastilla*> botones() const { return _botones; }
    // El ancho al que va (el de su contenido, hasta el máximo).
    int anchoObjetivo() const { return _anchoHasta; }

    QSize sizeHint() const override;

signals:
    void tamanoCambiado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void refrescar();
    void colocar();
    QString firma() const;
    void pintarIndicador(QPainter& p, const QRectF& caja) const;
    int anchoIndicador() const;

    QPointer<AvisoExportar> _aviso;
    Animacion* _latido = nullptr;
    Animacion* _ancho;
    int _anchoDesde = 0;
    int _anchoHasta = 0;
    QString _texto;
    QString _firma;
    QList<BotonPastilla*> _botones;
    // Lo que separa cada botón del anterior: 6 tras la ficha de fuentes, 2 antes de «Abrir», nada más.
    QList<int> _separaciones;
};

// El destello blanco de cada captura (`_Destello`): cada aviso del contador lo arranca de 0 y se apaga en
// 520 ms (opacidad 0,75 × (1 − cúbica de salida)). No toma el puntero.
class DestelloExportar final : public QWidget
{
    Q_OBJECT
public:
    DestelloExportar(ValorObservable<int>* contador, QWidget* padre);
    double opacidad() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* _anim;
};

// Lo que el visor pone encima del diagrama con su exportador (`AvisoGrabacion`): la píldora del aviso
// actual arriba en el centro (uno nuevo sustituye al viejo entrando desde arriba, 320 ms), el destello y,
// mientras la tanda mueve el visor, un escudo que se queda con el puntero.
//
//   ┌ visor ─────────────────────────────────────┐
//   │            ╭ ● Grabando · 0:03 / 0:10  ■ ╮ │  a 10 de arriba
//   │ destello (todo el visor, sin puntero)       │
//   │ escudo (solo mientras se mueve el visor)    │
//   └─────────────────────────────────────────────┘
class AvisoGrabacion final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margenArriba = 10;

    AvisoGrabacion(ExportadorDiagrama* exportador, QWidget* visor);
    ~AvisoGrabacion() override;

    // Ocupa el visor entero; el destello va justo debajo.
    void colocar(const QRect& area);
    void subir();
    bool escudo() const { return _escudo; }
    PastillaGrabacion* pastilla() const { return _actual; }
    DestelloExportar* destello() const { return _destello; }

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void refrescar();
    void colocarPastillas();
    void actualizarMascara();

    QPointer<ExportadorDiagrama> _exportador;
    QPointer<DestelloExportar> _destello;
    QPointer<PastillaGrabacion> _actual;
    QPointer<PastillaGrabacion> _saliente;
    Animacion* _entrada;
    Animacion* _salida;
    bool _escudo = false;
};
