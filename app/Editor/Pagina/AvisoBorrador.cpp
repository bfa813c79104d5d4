/*
 * Shows a banner about an unpublished draft that unfolds and folds by animating its own height.
 * mostrar sets the text and the direction of the animation; each change reported by the animation
 * runs _aplicar, which turns the current fraction into a fixed height and places the content
 * again. The two buttons only call the callbacks given at construction, so the banner stays until
 * its owner calls mostrar(false).
 */
#include "AvisoBorrador.h"

#include "BotonesPagina.h"
#include "Kit/Tokens.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensPaginaEditor.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EditorPagina {

namespace T = TokensPaginaEditor;

AvisoBorrador::AvisoBorrador(std::function<void()> alDescartar, std::function<void()> alCerrar,
                             QWidget* padre)
    : QWidget(padre), _contenido(new QWidget(this)), _texto(new QLabel), _altura(new Animacion(220ms, this))
{
    setObjectName(u"avisoBorrador"_s);
    _altura->setCurva(Curva::salidaCubica());
    _altura->setCurvaInversa(Curva::salidaCubica());
    auto* fila = new QHBoxLayout(_contenido);
    fila->setContentsMargins(16, 6, 8, 6);
    fila->setSpacing(10);
    auto* icono = new QLabel;
    icono->setFont(IconoMaterial::fuente(18));
    icono->setText(QString(QChar(notaEditar.codigo())));
    QPalette pi = icono->palette();
    pi.setColor(QPalette::WindowText, QColor::fromRgba(T::iconoAviso));
    icono->setPalette(pi);
    fila->addWidget(icono);
    _texto->setObjectName(u"textoAvisoBorrador"_s);
    _texto->setFont(Tokens::fuente(12.5));
    _texto->setWordWrap(true);
    QPalette pt = _texto->palette();
    pt.setColor(QPalette::WindowText, QColor::fromRgba(T::textoAviso));
    _texto->setPalette(pt);
    fila->addWidget(_texto, 1);
    auto* descartar = new BotonTextoPagina(u"Descartar borrador"_s, {}, T::acento);
    descartar->setObjectName(u"descartarBorrador"_s);
    // An empty std::function throws when called, so both callbacks are optional thanks to this
    // check.
    connect(descartar, &QAbstractButton::clicked, this, [alDescartar] {
        if (alDescartar)
            alDescartar();
    });
    fila->addWidget(descartar);
    auto* cerrarAviso = new BotonIconoPagina(cerrar, 16, T::botonCerrarAviso, u"Cerrar aviso"_s);
    cerrarAviso->setObjectName(u"cerrarAvisoBorrador"_s);
    connect(cerrarAviso, &QAbstractButton::clicked, this, [alCerrar] {
        if (alCerrar)
            alCerrar();
    });
    fila->addWidget(cerrarAviso);
    connect(_altura, &Animacion::cambiado, this, &AvisoBorrador::_aplicar);
    // Applies the starting fraction at once, since the signal only arrives when the animation
    // changes.
    _aplicar();
}

// The time is converted to local before formatting: 5 March at 14:07 adds " del 5/3 a las 14:07".
// Without a time, the sentence simply leaves that part out.
QString AvisoBorrador::texto(const std::optional<QDateTime>& hora)
{
    QString t = u"Estás editando un borrador sin publicar"_s;
    if (hora)
        t += u" del "_s + QLocale().toString(hora->toLocalTime(), u"d/M 'a las' HH:mm"_s);
    return t + u". Los usuarios aún ven la versión publicada."_s;
}

void AvisoBorrador::mostrar(bool visible, const std::optional<QDateTime>& hora)
{
    // The text is set before the early return so that a newer time replaces the old one while the
    // banner is already open. When hiding, the last text stays in place during the folding.
    if (visible)
        _texto->setText(texto(hora));
    if (visible == _visible)
        return;
    // Holds the requested state, not what is on screen: it is already false while the banner is
    // still folding.
    _visible = visible;
    if (visible)
        _altura->adelante();
    else
        _altura->atras();
}

double AvisoBorrador::fraccion() const
{
    // Clamped so that the computed height never goes negative or beyond the full height.
    return std::clamp(_altura->valorCurvado(), 0.0, 1.0);
}

QString AvisoBorrador::textoMostrado() const
{
    return _texto->text();
}

QSize AvisoBorrador::sizeHint() const
{
    const int lleno = _contenido->sizeHint().height();
    return {_contenido->sizeHint().width(), qRound(lleno * fraccion())};
}

int AvisoBorrador::_altoLleno() const
{
    // The wrapped text needs more height as the banner narrows, so the height for the current
    // width counts as well as the hint. The width is raised to at least 1 for a banner that has
    // none yet.
    return qMax(_contenido->sizeHint().height(), _contenido->heightForWidth(qMax(1, width())));
}

// El contenido queda anclado abajo: la banda se despliega desde arriba.
void AvisoBorrador::_colocarContenido()
{
    // With a full height of 40 and a current height of 10, the content sits at y = -30 and only
    // its bottom 10 pixels show.
    const int lleno = _altoLleno();
    _contenido->setGeometry(0, height() - lleno, width(), lleno);
}

void AvisoBorrador::_aplicar()
{
    const int alto = qRound(_altoLleno() * fraccion());
    setFixedHeight(alto);
    // Called explicitly because setting an unchanged height causes no resize event, yet the
    // content's full height may have changed with its text.
    _colocarContenido();
    // At height zero the banner is hidden outright, so a layout holding it stops reserving spacing
    // for it.
    setVisible(alto > 0);
    updateGeometry();
}

void AvisoBorrador::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(T::fondoAviso));
}

void AvisoBorrador::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocarContenido();
}

} // namespace EditorPagina
