/*
 * Wraps a line edit supplied by the caller in a mandatory field: a label above, the box with its
 * icon, and an error line below that starts hidden. The box's look comes from one style sheet,
 * which pintarError regenerates at construction and whenever validar runs. error works out the
 * message from the current text without touching the widgets; validar calls it and then shows the
 * result.
 */
#include "StFormField.h"

#include "TokensServicioTecnico.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace StFormFieldInterno {

namespace T = TokensServicioTecnico;

QIcon iconoDe(IconoMaterial icono, int px, QRgb color)
{
    // Twice the pixels with a ratio of 2 keeps the painter in logical units: px 18 gives a 36 by
    // 36 pixmap, painted as 18 by 18.
    QPixmap lienzo(px * 2, px * 2);
    lienzo.setDevicePixelRatio(2);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    // The painter has to release the pixmap before it is copied into the icon.
    p.end();
    return QIcon(lienzo);
}

// With an error, focus no longer changes the border colour, only its width from 1 to 1.5 px.
QString estilo(bool conError)
{
    const QString borde = Tokens::css(conError ? T::bordeErrorCampo : Tokens::conAlfa(T::negro, 0.15).rgba());
    const QString foco = Tokens::css(conError ? T::bordeErrorCampo : T::acento);
    return u"QLineEdit { background: "_s + Tokens::css(T::fondoCampo) + u"; border: 1px solid "_s + borde +
           u"; border-radius: 12px; padding: 10px 12px; font-size: 14px; }"
           u" QLineEdit:focus { border: 1.5px solid "_s +
           foco + u"; }"_s;
}

} // namespace StFormFieldInterno

StFormField::StFormField(QLineEdit* controlador, const QString& etiqueta, IconoMaterial icono,
                         Teclado teclado, int maximoLineas, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _etiqueta(new QLabel(etiqueta)), _error(new QLabel)
{
    using namespace StFormFieldInterno;
    Q_UNUSED(maximoLineas) // una línea en su único uso
    setObjectName(u"stFormField"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 12);
    columna->setSpacing(4);
    _etiqueta->setFont(Tokens::fuente(12, 500));
    _etiqueta->setStyleSheet(u"color: "_s + Tokens::css(T::textoCampo) + u";"_s);
    columna->addWidget(_etiqueta);
    // The caller's line edit becomes a child and is deleted with this field; it must not be null.
    _controlador->setParent(this);
    _controlador->setPlaceholderText(etiqueta);
    _controlador->addAction(iconoDe(icono, 18, T::textoCampo), QLineEdit::LeadingPosition);
    if (teclado == Teclado::correo)
        _controlador->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    else if (teclado == Teclado::telefono)
        _controlador->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    columna->addWidget(_controlador);
    _error->setObjectName(u"errorCampo"_s);
    _error->setFont(Tokens::fuente(12));
    _error->setStyleSheet(u"color: "_s + Tokens::css(T::bordeErrorCampo) + u";"_s);
    _error->hide();
    columna->addWidget(_error);
    pintarError(false);
    // El foco da el acento a la etiqueta, como la etiqueta que flota.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        _etiqueta->setStyleSheet(u"color: "_s +
                                 Tokens::css(ahora == _controlador ? StFormFieldInterno::T::acento
                                                                   : StFormFieldInterno::T::textoCampo) +
                                 u";"_s);
    });
}

QString StFormField::error() const
{
    // Trimming affects the check only; the text in the box keeps its blanks.
    return _controlador->text().trimmed().isEmpty() ? u"Campo obligatorio"_s : QString();
}

bool StFormField::validar()
{
    // Message, visibility and border all follow this one result, so a corrected field loses its
    // red at the next call, not while typing.
    const QString e = error();
    _error->setText(e);
    _error->setVisible(!e.isEmpty());
    pintarError(!e.isEmpty());
    return e.isEmpty();
}

void StFormField::pintarError(bool conError)
{
    _controlador->setStyleSheet(StFormFieldInterno::estilo(conError));
}
