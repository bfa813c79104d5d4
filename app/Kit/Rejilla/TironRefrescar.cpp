/*
 * Turns upward wheel movement over a scroll area already at its top into a refresh request. A
 * filter on the viewport adds each turn to a running total, from which the indicator is then
 * placed and drawn. Reaching the threshold, turning the other way, scrolling away from the top or
 * a pause resets that total. The wheel event itself is passed on, so normal scrolling still works.
 */
#include "TironRefrescar.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensTarjetaEnlace.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace TironRefrescarInterno {

// El indicador: disco blanco con sombra y un arco rojo que crece con lo tirado; entra fundiéndose.
class Indicador final : public QWidget
{
public:
    explicit Indicador(QWidget* padre) : QWidget(padre)
    {
        setObjectName(QStringLiteral("indicadorTiron"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(44, 44);
        hide();
    }

    void setProgreso(double progreso)
    {
        _progreso = std::clamp(progreso, 0.0, 1.0);
        setVisible(_progreso > 0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(_progreso);
        // The 44 px square leaves a 36 px disc, with most of the spare room below it for the
        // shadow.
        const QRectF disco = QRectF(rect()).adjusted(4, 3, -4, -5);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::negro, 0.12));
        p.drawEllipse(disco.translated(0, 1.5));
        p.setBrush(Tokens::conAlfa(Tokens::blanco, 1));
        p.drawEllipse(disco);
        p.setPen(QPen(QColor::fromRgba(TokensTarjetaEnlace::rojoAcento), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at twelve o'clock and the negative
        // span runs clockwise, so progress 0.75 draws 225 degrees.
        p.drawArc(disco.adjusted(9, 9, -9, -9), 90 * 16, -static_cast<int>(300 * 16 * _progreso));
    }

private:
    double _progreso = 0;
};

} // namespace TironRefrescarInterno

TironRefrescar::TironRefrescar(QAbstractScrollArea* vista, QWidget* anfitrion, std::function<int()> arriba,
                               std::function<void()> alRefrescar)
    : QObject(vista), _vista(vista), _indicador(new TironRefrescarInterno::Indicador(anfitrion)),
      _arriba(std::move(arriba)), _alRefrescar(std::move(alRefrescar))
{
    _vista->viewport()->installEventFilter(this);
}

TironRefrescar::~TironRefrescar()
{
    // The pending callback captures this object, so it must not outlive it.
    if (_fin)
        Reloj::actual().cancelar(_fin);
}

void TironRefrescar::soltar()
{
    _tiron = 0;
    colocar();
}

void TironRefrescar::colocar()
{
    auto* indicador = static_cast<TironRefrescarInterno::Indicador*>(_indicador.data());
    // The host widget owns the indicator and may destroy it first, which leaves the pointer null.
    if (!indicador)
        return;
    const QWidget* anfitrion = indicador->parentWidget();
    indicador->move((anfitrion->width() - indicador->width()) / 2,
                    (_arriba ? _arriba() : 0) + static_cast<int>(_tiron / 4));
    indicador->raise();
    indicador->setProgreso(_tiron / umbral);
}

bool TironRefrescar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::Wheel || objeto != _vista->viewport())
        return QObject::eventFilter(objeto, evento);
    const auto* rueda = static_cast<QWheelEvent*>(evento);
    const QScrollBar* barra = _vista->verticalScrollBar();
    const int dy = rueda->angleDelta().y();
    auto& reloj = Reloj::actual();
    // Each wheel event restarts the wait, so only a pause lets go of the pull.
    if (_fin)
        reloj.cancelar(_fin);
    _fin = 0;
    if (dy <= 0 || barra->value() > barra->minimum()) {
        _tiron = 0;
    } else {
        // A usual notch of 120 adds 30, so the totals run 30, 60, 90 and the third notch
        // refreshes.
        _tiron += dy / 4.0;
        if (_tiron >= umbral) {
            // Cleared before the callback, so the next pull starts from zero and the indicator
            // hides below.
            _tiron = 0;
            if (_alRefrescar)
                _alRefrescar();
        } else {
            _fin = reloj.programar(std::chrono::milliseconds(esperaSoltarMs), this, [this] {
                _fin = 0;
                soltar();
            });
        }
    }
    colocar();
    return QObject::eventFilter(objeto, evento);
}
