/*
 * Shows what is still missing as a red box of pressable rows, or as a green box with a single text
 * when the list is empty. The constructor and the update method both store the data and rebuild
 * the whole inner widget, which is then measured to get the target height. An animation moves the
 * height from the old value to that target, and the resize handler recalculates it because wrapped
 * text grows as the width shrinks. Painting draws just the box behind the inner widget.
 */
#include "AvisoResumenAsistente.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace AvisoResumenAsistenteInterno {

// Lets mouse events pass through, so a press on the icon counts as a press on the row behind it.
class IconoFijo : public QWidget
{
public:
    IconoFijo(IconoMaterial icono, double tamano, QRgb color, QWidget* padre)
        : QWidget(padre), _icono(icono), _tamano(tamano), _color(color)
    {
        // Rounded up so that a fractional size is not cropped: 13.5 would give a 14 px square.
        setFixedSize(qCeil(tamano), qCeil(tamano));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _icono.pintar(p, QRectF(rect()), _tamano, QColor::fromRgba(_color));
    }

private:
    IconoMaterial _icono;
    double _tamano;
    QRgb _color;
};

// Fila pulsable de un pendiente.
class FilaPendiente : public QWidget
{
public:
    FilaPendiente(const QString& texto, const QString& enlace, std::function<void()> accion, QWidget* padre)
        : QWidget(padre), _accion(std::move(accion))
    {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent relies on this to
        // show and clear its tint.
        setAttribute(Qt::WA_Hover);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(0, 4, 0, 4);
        fila->setSpacing(8);
        fila->addWidget(new IconoFijo(Iconos::errorContorno, 16, Tokens::rojoAviso, this));
        auto* etiqueta = new QLabel(texto, this);
        etiqueta->setFont(Tokens::fuente(13));
        etiqueta->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoAviso) + u";"_s);
        etiqueta->setWordWrap(true);
        etiqueta->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->addWidget(etiqueta, 1);
        // Without link text the row ends in a chevron and is already complete.
        if (enlace.isEmpty()) {
            fila->addWidget(new IconoFijo(Iconos::chevronDerecha, 18, Tokens::rojoAviso, this));
            return;
        }
        auto* ir = new QLabel(enlace, this);
        QFont f = Tokens::fuente(12, 600);
        f.setUnderline(true);
        ir->setFont(f);
        ir->setTextFormat(Qt::PlainText);
        ir->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoAviso) + u";"_s);
        ir->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->addWidget(ir);
    }
    void pulsar()
    {
        if (_accion)
            _accion();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt keeps sending the mouse to the pressed widget, so a release can land outside it;
        // dragging off the row before letting go cancels the press.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            pulsar();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::rojoAviso, 0.06));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    std::function<void()> _accion;
};

} // namespace AvisoResumenAsistenteInterno

AvisoResumenAsistente::AvisoResumenAsistente(std::vector<Pendiente> pendientes, QString textoCompleto,
                                             QWidget* padre)
    : QWidget(padre), _pendientes(std::move(pendientes)), _textoCompleto(std::move(textoCompleto)),
      _alto(new Animacion(std::chrono::milliseconds(250), this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _alto->setCurva(Curva::entradaSalida());
    // Value 1 is the resting state, with the height at _altoHasta. It is set before connecting, so
    // it cannot apply a target that is still 0.
    _alto->setValor(1);
    connect(_alto, &Animacion::cambiado, this, [this] {
        // Going from 120 to 200 px, a curved value of 0.5 gives 160.
        setFixedHeight(qRound(_altoDesde + (_altoHasta - _altoDesde) * _alto->valorCurvado()));
    });
    construir();
}

void AvisoResumenAsistente::actualizar(std::vector<Pendiente> pendientes, QString textoCompleto,
                                       std::vector<QString> enlaces)
{
    // Must be read before construir, which can set the new height at once and so lose the starting
    // point.
    _altoDesde = height();
    _pendientes = std::move(pendientes);
    _enlaces = std::move(enlaces);
    _textoCompleto = std::move(textoCompleto);
    construir();
    _alto->adelante(0.0);
}

// Calls the stored callback without going through the row widget; a position out of range or an
// empty callback does nothing.
void AvisoResumenAsistente::pulsarPendiente(int posicion)
{
    if (posicion < 0 || posicion >= int(_pendientes.size()))
        return;
    if (_pendientes[size_t(posicion)].second)
        _pendientes[size_t(posicion)].second();
}

void AvisoResumenAsistente::construir()
{
    using namespace AvisoResumenAsistenteInterno;
    // Takes the old rows and labels with it, as they are its children. On the first call the
    // pointer is null and delete does nothing.
    delete _interior;
    _interior = new QWidget(this);
    auto* columna = new QVBoxLayout(_interior);
    columna->setContentsMargins(14, 14, 14, 14);
    columna->setSpacing(0);
    if (_pendientes.empty()) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(10);
        fila->addWidget(new IconoFijo(Iconos::checkCirculo, 20, Tokens::verdeExito, _interior));
        auto* texto = new QLabel(_textoCompleto, _interior);
        texto->setFont(Tokens::fuente(13.5, 600));
        texto->setStyleSheet(u"color: "_s + Tokens::css(Tokens::verdeExito) + u";"_s);
        texto->setWordWrap(true);
        fila->addWidget(texto, 1);
        columna->addLayout(fila);
    } else {
        auto* titulo = new QLabel(u"Falta completar:"_s, _interior);
        titulo->setFont(Tokens::fuente(13.5, 700));
        titulo->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoAviso) + u";"_s);
        columna->addWidget(titulo);
        columna->addSpacing(6);
        // The callbacks are copied, not moved, because pulsarPendiente still uses the ones in
        // _pendientes. The links may be fewer: with 3 rows and 1 link, the last two rows get an
        // empty text and so a chevron.
        for (size_t i = 0; i < _pendientes.size(); ++i)
            columna->addWidget(new FilaPendiente(_pendientes[i].first,
                                                 i < _enlaces.size() ? _enlaces[i] : QString(),
                                                 _pendientes[i].second, _interior));
    }
    // Qt keeps a child hidden when it is added to a parent already on screen, so a rebuild has to
    // show it.
    _interior->show();
    _altoHasta = altoNatural();
    // While animating, the height belongs to the animation handler, which now heads for the new
    // _altoHasta.
    if (!_alto->animando())
        setFixedHeight(_altoHasta);
    _interior->setGeometry(0, 0, width(), _altoHasta - 12);
    update();
}

int AvisoResumenAsistente::altoNatural() const
{
    // With no width yet, 400 px is assumed to work out the wrapping.
    const int ancho = width() > 0 ? width() : 400;
    const int interior = _interior->layout()->hasHeightForWidth() ? _interior->layout()->heightForWidth(ancho)
                                                                  : _interior->sizeHint().height();
    return interior + 12; // 12 px debajo de la caja
}

QSize AvisoResumenAsistente::sizeHint() const
{
    return {_interior->sizeHint().width(), altoNatural()};
}

QSize AvisoResumenAsistente::minimumSizeHint() const
{
    return {0, height()};
}

void AvisoResumenAsistente::resizeEvent(QResizeEvent*)
{
    const int natural = altoNatural();
    // The new height triggers another resize, but by then the natural height equals _altoHasta, so
    // it stops there.
    if (!_alto->animando() && natural != _altoHasta) {
        _altoHasta = natural;
        setFixedHeight(natural);
    }
    // Uses the larger of current and target height, so the content keeps its full size and is
    // revealed or covered as the box moves. Growing from 92 to 152, it is 140 px high from the
    // start.
    _interior->setGeometry(0, 0, width(), qMax(0, qMax(height(), _altoHasta) - 12));
}

void AvisoResumenAsistente::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool completoAhora = _pendientes.empty();
    // Follows the animated height, less the 12 px left free below. The half pixel inset centres
    // the 1 px border on whole pixels.
    const QRectF caja = QRectF(0, 0, width(), qMax(0, height() - 12)).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(QColor::fromRgba(completoAhora ? fondoExito : fondoError));
    p.setPen(QPen(conAlfa(completoAhora ? verdeExito : rojoAviso, 0.30), 1));
    p.drawRoundedRect(caja, 14, 14);
}
