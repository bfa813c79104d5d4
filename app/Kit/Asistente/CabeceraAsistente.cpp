/*
 * Builds the header of a floating window and paints its background and progress line. Titles,
 * actions and close button sit in a horizontal layout, while the line is drawn directly in the
 * paint event. A progress change stores where the line stands now and restarts an animation; its
 * ticks request repaints, and the width is interpolated between that stored start and the new
 * target.
 */
#include "CabeceraAsistente.h"

#include "Kit/Efectos/TextoFundido.h"
#include "Kit/Flotantes/BotonCerrarFlotante.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensAsistente.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CabeceraAsistente::CabeceraAsistente(QWidget* insignia, QString titulo, QString subtitulo,
                                     QList<QWidget*> acciones, std::function<void()> onCerrar,
                                     std::optional<double> progreso, QWidget* padre)
    : QWidget(padre), _progreso(progreso), _animProgreso(new Animacion(std::chrono::milliseconds(420), this))
{
    using namespace Tokens;
    setAttribute(Qt::WA_StyledBackground, false);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(20, 16, 10, 14);
    fila->setSpacing(0);
    if (insignia) {
        fila->addWidget(insignia);
        fila->addSpacing(14);
    }
    auto* columna = new QVBoxLayout;
    columna->setSpacing(1);
    _titulo = new QLabel(this);
    _titulo->setFont(fuente(17, 700));
    _titulo->setStyleSheet(QStringLiteral("color: ") + css(textoFuerte) + QStringLiteral(";"));
    _titulo->setText(titulo);
    // Ignoring the label's width hint lets a long title be cut instead of forcing a wider header.
    _titulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _subtitulo =
        new TextoFundido(std::move(subtitulo), fuente(12.5), QColor::fromRgba(textoTenue), 200, this);
    columna->addWidget(_titulo);
    columna->addWidget(_subtitulo);
    fila->addLayout(columna, 1);
    for (QWidget* accion : acciones)
        fila->addWidget(accion);
    fila->addWidget(new BotonCerrarFlotante(std::move(onCerrar), this));

    auto* sombra = new QGraphicsDropShadowEffect(this);
    sombra->setColor(QColor::fromRgba(TokensAsistente::sombraCabecera));
    sombra->setOffset(0, 2);
    sombra->setBlurRadius(10);
    setGraphicsEffect(sombra);

    _animProgreso->setCurva(Curva::salidaCubica());
    // Starts in the finished state, so the first paint shows the initial progress without growth.
    _animProgreso->setValor(1);
    _progresoAnterior = progreso.value_or(0);
    connect(_animProgreso, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void CabeceraAsistente::setTitulo(const QString& titulo)
{
    _titulo->setText(titulo);
}

void CabeceraAsistente::setSubtitulo(const QString& subtitulo)
{
    _subtitulo->setTexto(subtitulo);
}

void CabeceraAsistente::setProgreso(std::optional<double> progreso)
{
    if (progreso == _progreso)
        return;
    // Must run before _progreso changes: it works out the point the line has reached, so an
    // interrupted animation continues from there. Going from 0.2 to 0.6 at curve value 0.5, the
    // new start is 0.4. With no previous progress the start equals the target, so the line appears
    // at its full length.
    _progresoAnterior =
        _progreso ? _progresoAnterior + (*_progreso - _progresoAnterior) * _animProgreso->valorCurvado()
                  : progreso.value_or(0);
    _progreso = progreso;
    if (_progreso)
        _animProgreso->adelante(0.0);
    // Needed when the progress is removed: no animation starts then, and this repaint erases the
    // line.
    update();
}

double CabeceraAsistente::anchoLineaProgreso() const
{
    if (!_progreso)
        return 0;
    const double anterior = qBound(0.0, _progresoAnterior, 1.0);
    const double actual = qBound(0.0, *_progreso, 1.0);
    // With width 600, start 0.25, target 0.5 and curve value 0.5, the line measures 600 * 0.375 =
    // 225.
    return width() * (anterior + (actual - anterior) * _animProgreso->valorCurvado());
}

void CabeceraAsistente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Tokens::blanco));
    if (!_progreso)
        return;
    const double ancho = anchoLineaProgreso();
    if (ancho <= 0)
        return;
    // Línea de 3 px con degradado horizontal y esquinas derechas redondeadas.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF linea(0, height() - 3, ancho, 3);
    QLinearGradient degradado(0, 0, width(), 0);
    degradado.setColorAt(0, QColor::fromRgba(TokensAsistente::inicioProgreso));
    degradado.setColorAt(1, QColor::fromRgba(Tokens::rojoMarca));
    QPainterPath forma;
    // Caps the corner radius at half the width: a 1 px line uses 0.5, and the path doesn't fold
    // back on itself.
    const double r = qMin(2.0, ancho / 2);
    forma.moveTo(linea.topLeft());
    forma.lineTo(linea.right() - r, linea.top());
    forma.quadTo(linea.topRight(), QPointF(linea.right(), linea.top() + r));
    forma.lineTo(linea.right(), linea.bottom() - r);
    forma.quadTo(linea.bottomRight(), QPointF(linea.right() - r, linea.bottom()));
    forma.lineTo(linea.bottomLeft());
    forma.closeSubpath();
    p.fillPath(forma, degradado);
}
