/*
 * Turns a failed cloud read into a centred panel with a badge, a title, an explanation and
 * sometimes a retry button. The whole layout is decided once, in the constructor, by asking the
 * error's reason whether an administrator has to act. That answer picks the icon and colour of the
 * badge and whether the button exists. The title and explanation come from the reason itself, and
 * a retry only calls the function received.
 */
#include "AvisoDravium.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "TokensDetalle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace AvisoDraviumInterno {

constexpr IconoMaterial ajustesAdministrador{0xef3d};
constexpr IconoMaterial nubeTachada{0xe2c1};
constexpr IconoMaterial refrescar{0xe5d5};

// Insignia de 64 px: el color al 10 % de fondo y al 30 % de borde, con el icono de 30 px.
class Insignia : public QWidget
{
public:
    Insignia(IconoMaterial icono, QRgb color, QWidget* padre) : QWidget(padre), _icono(icono), _color(color)
    {
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Tokens::conAlfa(_color, 0.3), 1));
        p.setBrush(Tokens::conAlfa(_color, 0.1));
        // Half a pixel of inset keeps the 1 px outline, which is centred on the ellipse's edge,
        // inside the 64 px widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        _icono.pintar(p, QRectF(rect()), 30, QColor::fromRgba(_color));
    }

private:
    IconoMaterial _icono;
    QRgb _color;
};

QLabel* texto(const QString& contenido, const QFont& fuente, QRgb color, QWidget* padre)
{
    auto* etiqueta = new QLabel(contenido, padre);
    etiqueta->setFont(fuente);
    // With wrapping on, long explanations grow downwards within the panel's maximum width instead
    // of widening it.
    etiqueta->setWordWrap(true);
    etiqueta->setAlignment(Qt::AlignHCenter);
    etiqueta->setStyleSheet(u"color: "_s + Tokens::css(color) + u";"_s);
    return etiqueta;
}

} // namespace AvisoDraviumInterno

// Keeps its own copy of the error, so resultado() stays valid after the caller's object is gone.
AvisoDravium::AvisoDravium(const ErrorDravium& resultado, std::function<void()> reintentar, QWidget* padre)
    : QWidget(padre), _resultado(resultado)
{
    using namespace AvisoDraviumInterno;
    const MotivoErrorDravium motivo = _resultado.motivo;
    const bool administrador = motivo.requiereAdministrador();

    auto* exterior = new QHBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setMaximumWidth(anchoMaximo);
    // The alignment keeps the panel at its own size in the middle of the space available; together
    // with the maximum width it stops the text from spreading across a wide window.
    exterior->addWidget(panel, 0, Qt::AlignCenter);

    auto* columna = new QVBoxLayout(panel);
    columna->setContentsMargins(32, 32, 32, 32);
    columna->setSpacing(12);
    auto* insignia = new Insignia(administrador ? ajustesAdministrador : nubeTachada,
                                  administrador ? TokensDetalle::acento : TokensDetalle::grisTexto, panel);
    columna->addWidget(insignia, 0, Qt::AlignHCenter);
    auto* titulo = texto(motivo.titulo(), Tokens::fuente(16, 700), Tokens::textoFuerte, panel);
    titulo->setObjectName(u"titulo"_s);
    columna->addWidget(titulo);
    auto* explicacion =
        texto(u"<div style=\"line-height: 150%;\">"_s + motivo.explicacion().toHtmlEscaped() + u"</div>"_s,
              Tokens::fuente(13), TokensDetalle::grisTexto, panel);
    explicacion->setObjectName(u"explicacion"_s);
    explicacion->setTextFormat(Qt::RichText);
    columna->addWidget(explicacion);

    // When an administrator is needed, _boton stays null, so callers of botonReintentar() must
    // check it before use.
    if (!administrador) {
        _boton = new QPushButton(u"Reintentar"_s, panel);
        QPixmap icono(18, 18);
        icono.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to QIcon; a pixmap
            // shouldn't be copied while a painter is still active on it.
            QPainter p(&icono);
            p.setRenderHint(QPainter::Antialiasing);
            refrescar.pintar(p, QRectF(0, 0, 18, 18), 18, QColor::fromRgba(Tokens::blanco));
        }
        _boton->setIcon(QIcon(icono));
        _boton->setCursor(Qt::PointingHandCursor);
        _boton->setFont(Tokens::fuente(14, 600));
        _boton->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(TokensDetalle::acento) +
                              u"; color: "_s + Tokens::css(Tokens::blanco) +
                              u"; border: none; border-radius: 10px; padding: 10px 20px; }"_s);
        // Calling an empty std::function throws, so without a callback the button is shown but
        // left unconnected. With `this` as context, the connection ends when the notice is
        // destroyed.
        if (reintentar)
            connect(_boton, &QPushButton::clicked, this, std::move(reintentar));
        columna->addSpacing(8);
        columna->addWidget(_boton, 0, Qt::AlignHCenter);
    }
}
