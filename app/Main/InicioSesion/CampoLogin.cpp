#include "CampoLogin.h"

#include "IconosLogin.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TokensLogin.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CampoLoginInterno {

constexpr double radio = 6;
constexpr int izquierdaTexto = 44;
constexpr int anchoOjo = 40;

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

} // namespace CampoLoginInterno

CampoLogin::CampoLogin(char16_t icono, QString etiqueta, QWidget* padre)
    : QWidget(padre), _icono(icono),
      _etiqueta(std::move(etiqueta)), _bordes{QColor::fromRgba(TokensLogin::bordeControl), 1.0,
                                              QColor::fromRgba(TokensLogin::bordeFoco), 2.0},
      _edicion(new QLineEdit(this)), _subida(new Animacion(150ms, this))
{
    using namespace CampoLoginInterno;
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusProxy(_edicion);
    _edicion->setFrame(false);
    _edicion->setAttribute(Qt::WA_MacShowFocusRect, false);
    _edicion->setStyleSheet(u"QLineEdit { background: transparent; color: "_s +
                            Tokens::css(Tokens::textoFuerte) + u"; }"_s);
    _edicion->setFont(fuente(15));
    _edicion->installEventFilter(this);
    _subida->setCurva(Curva::salida());
    connect(_subida, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_edicion, &QLineEdit::textChanged, this, [this](const QString& t) {
        _subida->animarHasta(etiquetaArriba() ? 1.0 : 0.0);
        emit textoCambiado(t);
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(altoCampo);
    colocar();
}

QString CampoLogin::texto() const
{
    return _edicion->text();
}

void CampoLogin::setTexto(const QString& texto)
{
    _edicion->setText(texto);
    _subida->setValor(etiquetaArriba() ? 1.0 : 0.0);
    update();
}

void CampoLogin::setPista(const QString& pista)
{
    _edicion->setPlaceholderText(pista);
}

void CampoLogin::setOculto(bool oculto)
{
    _edicion->setEchoMode(oculto ? QLineEdit::Password : QLineEdit::Normal);
}

bool CampoLogin::oculto() const
{
    return _edicion->echoMode() == QLineEdit::Password;
}

void CampoLogin::setIconoOjo(char16_t glifo)
{
    _iconoOjo = glifo;
    colocar();
    update();
}

void CampoLogin::setBordes(Bordes bordes)
{
    _bordes = bordes;
    update();
}

void CampoLogin::setBordeForzado(QColor color, double ancho)
{
    _bordeForzado = color;
    _anchoForzado = ancho;
    update();
}

void CampoLogin::setEditable(bool editable)
{
    _edicion->setReadOnly(!editable);
    _edicion->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    if (!editable && _edicion->hasFocus())
        _edicion->clearFocus();
    update();
}

void CampoLogin::setError(const QString& error)
{
    if (error == _error)
        return;
    _error = error;
    setFixedHeight(altoCampo + (_error.isEmpty() ? 0 : altoError));
    update();
}

QSize CampoLogin::sizeHint() const
{
    return QSize(320, altoCampo + (_error.isEmpty() ? 0 : altoError));
}

QSize CampoLogin::minimumSizeHint() const
{
    return QSize(160, altoCampo + (_error.isEmpty() ? 0 : altoError));
}

QRect CampoLogin::zonaOjo() const
{
    using namespace CampoLoginInterno;
    if (!_iconoOjo)
        return {};
    return QRect(width() - anchoOjo - 4, 0, anchoOjo, altoCampo);
}

bool CampoLogin::etiquetaArriba() const
{
    return _edicion->hasFocus() || !_edicion->text().isEmpty();
}

void CampoLogin::colocar()
{
    using namespace CampoLoginInterno;
    // Sin icono delante el texto queda centrado entre los dos márgenes.
    const int derecha = _iconoOjo ? anchoOjo + 6 : 12;
    const int izquierda = _icono ? izquierdaTexto : derecha;
    _edicion->setGeometry(izquierda, 10, std::max(10, width() - izquierda - derecha), altoCampo - 16);
}

void CampoLogin::resizeEvent(QResizeEvent*)
{
    colocar();
}

bool CampoLogin::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _edicion && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        _subida->animarHasta(etiquetaArriba() ? 1.0 : 0.0);
        update();
    }
    return QWidget::eventFilter(objeto, evento);
}

void CampoLogin::mousePressEvent(QMouseEvent* evento)
{
    if (zonaOjo().contains(evento->position().toPoint())) {
        emit ojoPulsado();
        return;
    }
    if (_edicion->focusPolicy() != Qt::NoFocus)
        _edicion->setFocus(Qt::MouseFocusReason);
}

void CampoLogin::paintEvent(QPaintEvent*)
{
    using namespace CampoLoginInterno;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    const bool foco = _edicion->hasFocus();
    const bool conError = !_error.isEmpty();
    const QRectF caja(1, 1, width() - 2, altoCampo - 2);

    QColor borde = foco ? _bordes.foco : _bordes.reposo;
    double ancho = foco ? _bordes.anchoFoco : _bordes.anchoReposo;
    if (_bordeForzado.isValid()) {
        borde = _bordeForzado;
        ancho = _anchoForzado;
    }
    if (conError) {
        borde = QColor::fromRgba(TokensMensaje::error);
        ancho = foco ? 2.0 : 1.5;
    }

    // Relleno blanco translúcido y contorno, con un hueco arriba para la etiqueta cuando sube.
    const double subida = _subida->valorCurvado();
    const QFont fuenteEtiqueta = fuente(15 - 3 * subida);
    const QFontMetricsF metricas(fuenteEtiqueta);
    const double anchoEtiqueta = metricas.horizontalAdvance(_etiqueta);
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    pintor.fillPath(forma, QColor::fromRgba(TokensLogin::fondoControl));
    pintor.save();
    if (subida > 0.01 && !_etiqueta.isEmpty()) {
        QPainterPath todo;
        todo.addRect(QRectF(rect()).adjusted(-4, -4, 4, 4));
        QPainterPath hueco;
        hueco.addRect(QRectF(12, -2, (anchoEtiqueta + 8) * subida, ancho + 4));
        pintor.setClipPath(todo.subtracted(hueco));
    }
    pintor.setPen(QPen(borde, ancho));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawRoundedRect(
        caja.adjusted(ancho / 2 - 0.5, ancho / 2 - 0.5, -(ancho / 2 - 0.5), -(ancho / 2 - 0.5)), radio,
        radio);
    pintor.restore();

    const QColor tinta = conError ? QColor::fromRgba(TokensMensaje::error)
                         : foco   ? _bordes.foco
                                  : QColor::fromRgba(TokensLogin::tintaSecundaria);
    if (_icono)
        IconosLogin::pintar(pintor, QRectF(10, (altoCampo - 24) / 2.0, 24, 24), _icono, 22, tinta);
    if (_iconoOjo) {
        IconosLogin::pintar(pintor, zonaOjo(), _iconoOjo, 22, QColor::fromRgba(TokensLogin::tintaSecundaria));
    }

    // Etiqueta: dentro del campo en reposo vacío; arriba, sobre el borde, al escribir o con foco.
    if (!_etiqueta.isEmpty() && (subida > 0.01 || _edicion->text().isEmpty())) {
        const double yAbajo = altoCampo / 2.0;
        const double yArriba = 1.0;
        const double xAbajo = izquierdaTexto;
        const double xArriba = 16;
        const QPointF centro(xAbajo + (xArriba - xAbajo) * subida, yAbajo + (yArriba - yAbajo) * subida);
        pintor.setFont(fuenteEtiqueta);
        pintor.setPen(subida > 0.5 ? tinta : QColor::fromRgba(TokensLogin::tintaEtiqueta));
        pintor.drawText(
            QRectF(centro.x(), centro.y() - metricas.height() / 2, anchoEtiqueta + 2, metricas.height()),
            Qt::AlignLeft | Qt::AlignVCenter, _etiqueta);
    }

    if (conError) {
        pintor.setFont(fuente(12));
        pintor.setPen(QColor::fromRgba(TokensMensaje::error));
        pintor.drawText(QRectF(14, altoCampo + 2, width() - 28, altoError - 4),
                        Qt::AlignLeft | Qt::AlignVCenter, _error);
    }
}
