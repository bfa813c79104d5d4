/*
 * Lays out the heading of a wizard step: an icon tile painted by a small local widget on the left
 * and three text labels on the right. Everything is created once in the constructor from the given
 * step, with the labels and the tile as children of the header. There are no setters, so showing
 * another step takes a new header.
 */
#include "CabeceraPasoAsistente.h"

#include "Kit/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace CabeceraPasoAsistenteInterno {

class CuadroIcono : public QWidget
{
public:
    CuadroIcono(IconoMaterial icono, QWidget* padre) : QWidget(padre), _icono(icono) { setFixedSize(50, 50); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Tokens;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient degradado(0, 0, 50, 50);
        degradado.setColorAt(0, conAlfa(rojoMarca, 0.14));
        degradado.setColorAt(1, conAlfa(rojoMarca, 0.04));
        p.setBrush(degradado);
        p.setPen(QPen(conAlfa(rojoMarca, 0.12), 1));
        // The half-pixel inset keeps the whole 1 px border inside the 50 x 50 tile.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        _icono.pintar(p, QRectF(rect()), 24, QColor::fromRgba(rojoMarca));
    }

private:
    IconoMaterial _icono;
};

} // namespace CabeceraPasoAsistenteInterno

// Prints both numbers as received, with no range check and no adding of one, so a count that
// starts at 1 must come from the caller.
QString CabeceraPasoAsistente::textoPosicion(int numero, int total)
{
    return u"PASO "_s + QString::number(numero) + u" DE "_s + QString::number(total);
}

CabeceraPasoAsistente::CabeceraPasoAsistente(PasoAsistente paso, int numero, int total, QWidget* padre)
    : QWidget(padre)
{
    using namespace Tokens;
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 18);
    fila->setSpacing(14);
    // Top alignment keeps the tile beside the first line when the title or subtitle wraps.
    fila->addWidget(new CabeceraPasoAsistenteInterno::CuadroIcono(paso.icono, this), 0, Qt::AlignTop);
    auto* columna = new QVBoxLayout;
    columna->setSpacing(0);
    auto* posicion = new QLabel(textoPosicion(numero, total), this);
    posicion->setFont(fuente(10.5, 700, 0.8));
    posicion->setStyleSheet(u"color: "_s + css(rojoMarca) + u";"_s);
    auto* titulo = new QLabel(paso.titulo, this);
    titulo->setFont(fuente(20, 700));
    titulo->setStyleSheet(u"color: "_s + css(textoFuerte) + u";"_s);
    titulo->setWordWrap(true);
    auto* subtitulo = new QLabel(paso.subtitulo, this);
    subtitulo->setFont(fuente(13));
    subtitulo->setStyleSheet(u"color: "_s + css(textoTenue) + u";"_s);
    subtitulo->setWordWrap(true);
    columna->addWidget(posicion);
    columna->addSpacing(2);
    columna->addWidget(titulo);
    columna->addWidget(subtitulo);
    fila->addLayout(columna, 1);
}
