/*
 * Turns the state of a draft into a row (icon, text, colour, hint and retry flag) and shows that
 * row as a flat button. filaEstadoGuardado holds all the rules for choosing it; the widget only
 * compares, stores and paints the row passed to fijar. A click reaches the callback only if the
 * current row allows a retry.
 */
#include "EstadoGuardado.h"

#include "PiezasBarra.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "TokensBarra.h"

#include <QPainter>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

FilaEstadoGuardado filaEstadoGuardado(SesionEdicionDiagrama::EstadoBorrador estado, bool cambios,
                                      const std::optional<QDateTime>& hora)
{
    using E = SesionEdicionDiagrama::EstadoBorrador;
    namespace T = TokensBarra;
    const QString mientras = u"Se guarda solo mientras editas. Los usuarios no lo ven hasta que publiques."_s;
    // Tested before the switch: without changes even a pending or running save reads "Publicado".
    // Only an error passes through, so a failed draft stays visible.
    if (!cambios && estado != E::error)
        return {IconosBarra::nubeHecha, u"Publicado"_s, T::publicado, u"Los usuarios ven exactamente esto"_s};
    switch (estado) {
    case E::pendiente:
    case E::guardando:
        return {IconosBarra::nubeSubir, u"Guardando…"_s, T::gris, mientras};
    case E::alDia:
    case E::guardado:
        // A save at 14:05 local time reads "Borrador · 14:05".
        return {IconosBarra::nota,
                hora ? u"Borrador · "_s + hora->toLocalTime().toString(u"HH:mm"_s) : u"Borrador"_s, T::gris,
                mientras};
    case E::error:
        break;
    }
    return {IconosBarra::nubeTachada, u"Borrador sin guardar"_s, T::acento, u"Pulsa para reintentar"_s, true};
}

EstadoGuardado::EstadoGuardado(std::function<void()> reintentar, QWidget* padre)
    : QAbstractButton(padre), _reintentar(std::move(reintentar))
{
    setObjectName(u"estadoGuardado"_s);
    setFocusPolicy(Qt::NoFocus);
    setFont(Tokens::fuente(12, 500));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_fila.reintenta && _reintentar)
            _reintentar();
    });
}

void EstadoGuardado::fijar(const FilaEstadoGuardado& fila)
{
    if (fila == _fila)
        return;
    // The first row appears without a fade, as there is no earlier text; a change of colour or
    // hint alone does not fade either.
    if (fila.texto != _fila.texto && !_fila.texto.isEmpty())
        FundidoCruzado::antesDeCambiar(this, 200ms);
    _fila = fila;
    setText(fila.texto);
    setToolTip(fila.consejo);
    setCursor(fila.reintenta ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
    update();
}

QSize EstadoGuardado::sizeHint() const
{
    // 16 + 5 is the 21 where paintEvent starts the text, and 4 are spare: a text 60 wide gives 85
    // × 32.
    return {16 + 5 + QFontMetrics(font()).horizontalAdvance(_fila.texto) + 4, 32};
}

//   ☁✓  Publicado        icono de 16, 5, texto de 12 en el mismo color
void EstadoGuardado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = QColor::fromRgba(_fila.color);
    _fila.icono.pintar(p, QRectF(0, (height() - 16) / 2.0, 16, 16), 16, color);
    p.setPen(color);
    p.setFont(font());
    // When the layout gives less width than sizeHint, the text ends in an ellipsis.
    p.drawText(QRectF(21, 0, width() - 21, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font()).elidedText(_fila.texto, Qt::ElideRight, width() - 21));
}
