/*
 * Builds a fixed-width vertical list of wizard steps with a progress box under it. The rail holds
 * the steps, the current index and the condition callbacks; estadoPaso reduces them to one state
 * per step, and the rows and the bar query the rail when they paint. actualizar replaces those
 * values, then refreshes the rows, sets the labels and moves the bar on from where it stands. A
 * click travels from a row through pulsarPaso to the callback, and the highlight moves once
 * actualizar brings the new index.
 */
#include "RailAsistente.h"

#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "PastillaAsistente.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensAsistente.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace RailAsistenteInterno {

// Una fila del riel: círculo con número, comprobación o exclamación, conector hacia la siguiente y
// caja con el título y la explicación del paso.
class PasoRail : public QWidget
{
public:
    // The constructor already calls back into the rail for the title and state, so the rail's
    // steps, index and callbacks must be set before any row is created.
    PasoRail(RailAsistente* rail, int posicion, bool ultimo, QWidget* padre)
        : QWidget(padre), _rail(rail), _posicion(posicion), _ultimo(ultimo),
          _actual(new Animacion(std::chrono::milliseconds(320), this)),
          _colores(new Animacion(std::chrono::milliseconds(260), this)),
          _contenido(new Animacion(std::chrono::milliseconds(200), this)),
          _encima(new Animacion(std::chrono::milliseconds(220), this))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        _actual->setCurva(Curva::salidaAtras());
        _colores->setCurva(Curva::salidaCubica());
        _contenido->setCurva(Curva::salidaAtras());
        for (Animacion* a : {_actual, _colores, _contenido, _encima})
            connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        // El título pintado, también para los lectores de pantalla.
        setAccessibleName(_rail->pasos()[size_t(_posicion)].titulo);
        _estado = _rail->estadoPaso(_posicion);
        _estadoAnterior = _estado;
        // estadoPaso reports an error ahead of the current step, so a current step with an error
        // needs the second test to start enlarged.
        _actual->setValor(_estado == RailAsistente::EstadoPaso::Actual ||
                                  (_estado == RailAsistente::EstadoPaso::ConError && esActual())
                              ? 1
                              : 0);
        // Starting at 1 with equal old and new states shows the row in its final look, without an
        // opening animation.
        _colores->setValor(1);
        _contenido->setValor(1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    bool esActual() const { return _rail->indiceActual() == _posicion; }

    void refrescar()
    {
        const auto nuevo = _rail->estadoPaso(_posicion);
        // Colours and symbol restart only on a real change of state; otherwise each refresh of the
        // rail would make all the circles pulse.
        if (nuevo != _estado) {
            _estadoAnterior = _estado;
            _estado = nuevo;
            _colores->adelante(0.0);
            _contenido->adelante(0.0);
        }
        // Kept apart from the state test because a step with an error can become or stop being
        // current while its state stays ConError.
        if (esActual())
            _actual->adelante();
        else
            _actual->atras();
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override
    {
        // Mirrors the text width used in paintEvent: the 38 px before the box plus 10 px of
        // padding on each side. A 236 px row gives 178 px; very narrow rows are measured as if
        // they had 40.
        const double textoAncho = qMax(40.0, ancho - 28.0 - 10.0 - 20.0);
        const QFontMetricsF mt(Tokens::fuente(13.5, 700));
        const double subtitulo = altoSubtitulo(textoAncho);
        // Adds 8 px of padding above, the title, a 1 px gap, the explanation, 8 px below and the 6
        // px that separate this box from the next row. Change it together with paintEvent.
        return qCeil(8 + mt.height() + 1 + subtitulo + 8 + 6);
    }
    // 236 is the 264 px rail less the list's 14 px margins on both sides.
    QSize sizeHint() const override { return {236, heightForWidth(236)}; }

protected:
    void enterEvent(QEnterEvent*) override { _encima->adelante(); }
    void leaveEvent(QEvent*) override { _encima->atras(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            _rail->pulsarPaso(_posicion);
    }
    void resizeEvent(QResizeEvent*) override
    {
        // The height depends on the width, so it is fixed again after each resize. The test ends
        // the chain: setFixedHeight causes another resize event, and by then the height already
        // matches.
        if (height() != heightForWidth(width()))
            setFixedHeight(heightForWidth(width()));
    }

    void paintEvent(QPaintEvent*) override
    {
        using namespace Tokens;
        using Estado = RailAsistente::EstadoPaso;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PasoAsistente& paso = _rail->pasos()[size_t(_posicion)];
        const bool actual = esActual();

        // Conector bajo el círculo hasta el final de la fila.
        if (!_ultimo) {
            // Uses the ranked state, so the connector of a current or failing step stays neutral
            // even if its completion callback returns true.
            const bool completo = _rail->estadoPaso(_posicion) == Estado::Completo;
            const QColor color =
                completo ? conAlfa(rojoMarca, 0.35) : QColor::fromRgba(TokensAsistente::conector);
            p.setPen(QPen(color, 2));
            // Starts 4 px below the circle, at y = 38, and runs to the row's bottom edge; rows
            // have no spacing, so it reaches the next one.
            p.drawLine(QPointF(14, 10 + 24 + 4), QPointF(14, height() - 4 + 4));
        }

        // Círculo de 24 px a 10 px del borde superior, en una columna de 28.
        auto relleno = [](Estado e) -> QColor {
            switch (e) {
            case Estado::ConError:
                return QColor::fromRgba(rojoAviso);
            case Estado::Actual:
            case Estado::Completo:
                return QColor::fromRgba(rojoMarca);
            case Estado::Pendiente:
                break;
            }
            return QColor::fromRgba(blanco);
        };
        // Same choices as relleno except for Pendiente, whose white disc needs a visible outline.
        auto borde = [](Estado e) -> QColor {
            switch (e) {
            case Estado::ConError:
                return QColor::fromRgba(rojoAviso);
            case Estado::Actual:
            case Estado::Completo:
                return QColor::fromRgba(rojoMarca);
            case Estado::Pendiente:
                break;
            }
            return QColor::fromRgba(TokensAsistente::bordePendiente);
        };
        const double c = _colores->valorCurvado();
        // c goes from 0 to 1, carrying both colours from the previous state to the present one.
        const QColor fondo = mezclar(relleno(_estadoAnterior).rgba(), relleno(_estado).rgba(), c);
        const QColor linea = mezclar(borde(_estadoAnterior).rgba(), borde(_estado).rgba(), c);
        const QRectF circulo(2, 10, 24, 24);
        // The current step's circle grows by up to 15 %, from 24 to 27.6 px at value 1. The
        // translations around the scaling keep its centre in place.
        const double escala = 1 + 0.15 * _actual->valorCurvado();
        p.save();
        p.translate(circulo.center());
        p.scale(escala, escala);
        p.translate(-circulo.center());
        if (actual) {
            // Three overlapping translucent discs, 3.9, 2.6 and 1.3 px larger than the circle and
            // shifted 2 px down, add up to a soft shadow that is denser near the circle. They must
            // be drawn before the disc that covers them.
            for (int i = 3; i >= 1; --i) {
                p.setPen(Qt::NoPen);
                p.setBrush(conAlfa(rojoMarca, 0.10));
                p.drawEllipse(circulo.translated(0, 2).adjusted(-i * 1.3, -i * 1.3, i * 1.3, i * 1.3));
            }
        }
        p.setBrush(fondo);
        p.setPen(QPen(linea, 1.5));
        // Insetting by half of the 1.5 px pen keeps the outline inside the 24 px circle.
        p.drawEllipse(circulo.adjusted(0.75, 0.75, -0.75, -0.75));
        // The symbol grows from 60 % to full size on top of the circle's own scale. This comes
        // after the disc is drawn so that only the symbol is affected, and restore undoes both
        // scalings before the text box.
        const double ec = 0.6 + 0.4 * _contenido->valorCurvado();
        p.translate(circulo.center());
        p.scale(ec, ec);
        p.translate(-circulo.center());
        switch (_estado) {
        case Estado::ConError:
            Iconos::exclamacion.pintar(p, circulo, 15, QColor::fromRgba(blanco));
            break;
        case Estado::Completo:
            Iconos::check.pintar(p, circulo, 15, QColor::fromRgba(blanco));
            break;
        case Estado::Actual:
        case Estado::Pendiente:
            p.setPen(_estado == Estado::Actual ? QColor::fromRgba(blanco) : QColor::fromRgba(textoApagado));
            p.setFont(fuente(12, 700));
            p.drawText(circulo, Qt::AlignCenter, QString::number(_posicion + 1));
            break;
        }
        p.restore();

        // Caja del texto: teñida si es el paso en curso, gris muy claro al pasar el puntero.
        const QRectF caja(38, 0, width() - 38, height() - 6);
        QColor tinte = Qt::transparent;
        // The current step's tint takes precedence over the hover tint. The hover alpha is rounded
        // to whole 1/255 steps: at full value 255 × 0.03 = 7.65 becomes 8.
        if (actual)
            tinte = conAlfa(rojoMarca, 0.07);
        else if (_encima->valorCurvado() > 0)
            tinte = conAlfa(negro, qRound(255 * 0.03 * _encima->valorCurvado()) / 255.0);
        p.setPen(Qt::NoPen);
        p.setBrush(tinte);
        p.drawRoundedRect(caja, 10, 10);

        const QFont fTitulo = fuente(13.5, actual ? 700 : 600);
        const QFontMetricsF mt(fTitulo);
        p.setFont(fTitulo);
        p.setPen(actual ? QColor::fromRgba(rojoMarca) : QColor::fromRgba(textoFuerte));
        const QRectF titulo(caja.left() + 10, caja.top() + 8, caja.width() - 20, mt.height());
        p.drawText(titulo, Qt::AlignLeft | Qt::AlignVCenter,
                   mt.elidedText(paso.titulo, Qt::ElideRight, titulo.width()));
        p.setFont(fuente(11.5));
        p.setPen(QColor::fromRgba(textoApagado));
        pintarSubtitulo(p, QPointF(titulo.left(), titulo.bottom() + 1), titulo.width(), paso.subtitulo);
    }

private:
    double altoSubtitulo(double ancho) const
    {
        const QFontMetricsF m(Tokens::fuente(11.5));
        const QString& texto = _rail->pasos()[size_t(_posicion)].subtitulo;
        if (texto.isEmpty())
            return 0;
        // Estimates the lines from the unwrapped width and caps them at two, matching what
        // pintarSubtitulo draws. With 178 px available, a 200 px text reserves two lines; an empty
        // one reserves none.
        const int lineas = m.horizontalAdvance(texto) > ancho ? 2 : 1;
        return lineas * m.lineSpacing();
    }

    // Hasta dos líneas; la segunda se corta con elipsis.
    static void pintarSubtitulo(QPainter& p, QPointF origen, double ancho, const QString& texto)
    {
        const QFontMetricsF m(p.font());
        QTextLayout disposicion(texto, p.font());
        disposicion.beginLayout();
        QTextLine primera = disposicion.createLine();
        if (!primera.isValid()) {
            disposicion.endLayout();
            return;
        }
        primera.setLineWidth(ancho);
        // Only the first line is laid out, to find where it breaks. If it takes 12 characters,
        // resto is 12: the first 12 are drawn on line one and the rest, trimmed and elided, on
        // line two.
        const int resto = primera.textStart() + primera.textLength();
        disposicion.endLayout();
        const QString l1 = texto.left(resto);
        p.drawText(QRectF(origen.x(), origen.y(), ancho, m.lineSpacing()), Qt::AlignLeft | Qt::AlignTop,
                   l1.trimmed());
        if (resto < texto.size()) {
            const QString l2 = m.elidedText(texto.mid(resto).trimmed(), Qt::ElideRight, ancho);
            p.drawText(QRectF(origen.x(), origen.y() + m.lineSpacing(), ancho, m.lineSpacing()),
                       Qt::AlignLeft | Qt::AlignTop, l2);
        }
    }

    RailAsistente* _rail;
    int _posicion;
    bool _ultimo;
    // The last state seen, kept so that refrescar can detect a change; _estadoAnterior is where
    // the colour blend starts.
    RailAsistente::EstadoPaso _estado;
    RailAsistente::EstadoPaso _estadoAnterior;
    // _actual drives the circle's growth, _colores the colour blend, _contenido the symbol's
    // growth and _encima the hover tint.
    Animacion* _actual;
    Animacion* _colores;
    Animacion* _contenido;
    Animacion* _encima;
};

// Barra de progreso de 6 px con extremos redondeados.
class BarraProgreso : public QWidget
{
public:
    BarraProgreso(RailAsistente* rail, QWidget* padre) : QWidget(padre), _rail(rail) { setFixedHeight(6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensAsistente::pistaProgreso));
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        // More completed steps than the total would overshoot: 5 of 4 gives 1.25, which is drawn
        // as a full bar.
        const double f = qBound(0.0, _rail->fraccionMostrada(), 1.0);
        if (f > 0) {
            p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
            p.drawRoundedRect(QRectF(0, 0, width() * f, height()), 3, 3);
        }
    }

private:
    RailAsistente* _rail;
};

} // namespace RailAsistenteInterno

QString RailAsistente::textoCompletos(int completados, int totalContables)
{
    return QString::number(completados) + u" de "_s + QString::number(totalContables) + u" completos"_s;
}

// Zero or a negative count gives no text, which callers use to hide the pill; 1 gives the singular
// and 3 gives "3 avisos".
std::optional<QString> RailAsistente::textoAvisos(int avisos)
{
    if (avisos <= 0)
        return std::nullopt;
    if (avisos == 1)
        return u"1 aviso"_s;
    return QString::number(avisos) + u" avisos"_s;
}

// totalContables is raised to at least 1 because it divides completados; with 0 of 0 the fraction
// is 0 / 1 = 0.
RailAsistente::RailAsistente(std::vector<PasoAsistente> pasos, int indiceActual, Condicion esCompleto,
                             Condicion tieneError, std::function<void(int)> onIrA, int completados,
                             int totalContables, int avisos, QWidget* padre)
    : QWidget(padre), _pasos(std::move(pasos)), _indiceActual(indiceActual),
      _esCompleto(std::move(esCompleto)), _tieneError(std::move(tieneError)), _onIrA(std::move(onIrA)),
      _completados(completados), _totalContables(qMax(1, totalContables)), _avisos(avisos),
      _animBarra(new Animacion(std::chrono::milliseconds(500), this))
{
    using namespace Tokens;
    setFixedWidth(264);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(TokensAsistente::fondoRail));
    setPalette(paleta);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* desplazable = new QScrollArea(this);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->viewport()->setAutoFillBackground(false);
    auto* interior = new QWidget;
    _lista = new QVBoxLayout(interior);
    _lista->setContentsMargins(14, 20, 14, 12);
    _lista->setSpacing(0);
    auto* etiqueta = new QLabel(u"PASOS"_s, interior);
    etiqueta->setFont(fuente(10.5, 700, 1.0));
    etiqueta->setStyleSheet(u"color: "_s + css(textoVacio) + u"; padding-bottom: 8px;"_s);
    _lista->addWidget(etiqueta);
    // Appends to _lista, so it must run after the heading is added and before the stretch that
    // keeps the rows at the top.
    construirFilas();
    _lista->addStretch(1);
    AreaTransparente::ponerContenido(desplazable, interior);
    columna->addWidget(desplazable, 1);

    // Caja de progreso.
    auto* caja = new QWidget(this);
    caja->setObjectName(u"cajaProgreso"_s);
    // The object name selector limits the border and background to this box; without it, the child
    // widgets would receive them too.
    caja->setStyleSheet(u"#cajaProgreso { background: "_s + css(blanco) + u"; border: 1px solid "_s +
                        css(TokensAsistente::bordeTarjeta) + u"; border-radius: 14px; }"_s);
    auto* interiorCaja = new QVBoxLayout(caja);
    interiorCaja->setContentsMargins(14, 14, 14, 14);
    interiorCaja->setSpacing(10);
    auto* filaTexto = new QHBoxLayout;
    _completosTexto = new QLabel(textoCompletos(_completados, _totalContables), caja);
    _completosTexto->setFont(fuente(12.5, 600));
    _completosTexto->setStyleSheet(u"color: "_s + css(textoFuerte) +
                                   u"; border: none; background: transparent;"_s);
    filaTexto->addWidget(_completosTexto, 1);
    _pastilla =
        new PastillaAsistente(textoAvisos(_avisos).value_or(QString()), QColor::fromRgba(rojoAviso), caja);
    _pastilla->setVisible(textoAvisos(_avisos).has_value());
    filaTexto->addWidget(_pastilla);
    interiorCaja->addLayout(filaTexto);
    _barra = new RailAsistenteInterno::BarraProgreso(this, caja);
    interiorCaja->addWidget(_barra);
    auto* envoltura = new QVBoxLayout;
    envoltura->setContentsMargins(14, 0, 14, 16);
    envoltura->addWidget(caja);
    columna->addLayout(envoltura);

    _animBarra->setCurva(Curva::salidaCubica());
    _animBarra->setValor(1);
    // Old and target fractions start equal, so the bar first appears at its proper length instead
    // of growing from zero.
    _fraccionAnterior = double(_completados) / _totalContables;
    connect(_animBarra, &Animacion::cambiado, _barra, qOverload<>(&QWidget::update));
}

void RailAsistente::construirFilas()
{
    for (int i = 0; i < int(_pasos.size()); ++i) {
        // The row gets the rail as its first parent, and addWidget then moves it under the
        // scrolling content. The third argument marks the last step, which has no connector.
        auto* fila = new RailAsistenteInterno::PasoRail(this, i, i + 1 == int(_pasos.size()), this);
        _filas.push_back(fila);
        _lista->addWidget(fila);
    }
}

RailAsistente::EstadoPaso RailAsistente::estadoPaso(int posicion) const
{
    // The order sets the ranking: error, current, complete, pending. A current step with an error
    // is ConError, and a missing callback counts as false.
    if (_tieneError && _tieneError(posicion))
        return EstadoPaso::ConError;
    if (posicion == _indiceActual)
        return EstadoPaso::Actual;
    if (_esCompleto && _esCompleto(posicion))
        return EstadoPaso::Completo;
    return EstadoPaso::Pendiente;
}

void RailAsistente::actualizar(int indiceActual, Condicion esCompleto, Condicion tieneError, int completados,
                               int totalContables, int avisos)
{
    // Must be read before the fields change, since fraccionMostrada computes from them. If the bar
    // is halfway from 0.25 to 0.5, this gives 0.375 and the next movement starts there without a
    // jump.
    const double antes = fraccionMostrada();
    _indiceActual = indiceActual;
    _esCompleto = std::move(esCompleto);
    _tieneError = std::move(tieneError);
    _completados = completados;
    _totalContables = qMax(1, totalContables);
    _avisos = avisos;
    // Rows query the rail through estadoPaso, so the index and callbacks have to be replaced
    // first. The cast holds because construirFilas fills _filas with PasoRail objects.
    for (QWidget* fila : _filas)
        static_cast<RailAsistenteInterno::PasoRail*>(fila)->refrescar();
    _completosTexto->setText(textoCompletos(_completados, _totalContables));
    const auto avisosTexto = textoAvisos(_avisos);
    _pastilla->setTexto(avisosTexto.value_or(QString()));
    _pastilla->setVisible(avisosTexto.has_value());
    const double nueva = double(_completados) / _totalContables;
    // Adding 1 to both sides is needed because qFuzzyCompare does not work well near zero. A
    // running animation restarts even when the values match, because the new target combined with
    // the old starting fraction would make the bar jump.
    if (!qFuzzyCompare(1 + nueva, 1 + antes) || _animBarra->animando()) {
        _fraccionAnterior = antes;
        _animBarra->adelante(0.0);
    }
}

double RailAsistente::fraccionMostrada() const
{
    const double destino = double(_completados) / _totalContables;
    // From 0.25 to 0.75 at curved value 0.5, this gives 0.25 + 0.5 × 0.5 = 0.5.
    return _fraccionAnterior + (destino - _fraccionAnterior) * _animBarra->valorCurvado();
}

std::optional<QString> RailAsistente::avisosMostrados() const
{
    // isVisibleTo ignores whether the rail itself is on screen, so the answer is also right before
    // it is first shown.
    return _pastilla->isVisibleTo(this) ? std::optional<QString>(_pastilla->texto()) : std::nullopt;
}

QString RailAsistente::completosMostrados() const
{
    return _completosTexto->text();
}

void RailAsistente::pulsarPaso(int posicion)
{
    // Only reports the click; _indiceActual is left alone until actualizar is called.
    if (_onIrA)
        _onIrA(posicion);
}
