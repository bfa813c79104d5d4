/*
 * Lays out a hint row with a small painted icon on the left and wrapping text on the right.
 */
#include "NotaAsistente.h"

#include "Kit/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace NotaAsistenteInterno {

class IconoNota : public QWidget
{
public:
    IconoNota(IconoMaterial icono, QWidget* padre) : QWidget(padre), _icono(icono) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _icono.pintar(p, QRectF(rect()), 16, QColor::fromRgba(Tokens::textoTenue));
    }

private:
    IconoMaterial _icono;
};

} // namespace NotaAsistenteInterno

NotaAsistente::NotaAsistente(IconoMaterial icono, QString texto, QWidget* padre) : QWidget(padre)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(4, 2, 4, 12);
    fila->setSpacing(8);
    // Stretch 0 keeps the icon at its fixed 16 px while the label, with stretch 1, takes the
    // remaining width and wraps to it. AlignTop keeps the icon by the first line when the text
    // wraps.
    fila->addWidget(new NotaAsistenteInterno::IconoNota(icono, this), 0, Qt::AlignTop);
    auto* etiqueta = new QLabel(this);
    etiqueta->setFont(Tokens::fuente(12));
    etiqueta->setWordWrap(true);
    // QLabel would otherwise detect markup in the text and render it as rich text.
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setText(texto);
    etiqueta->setStyleSheet(QStringLiteral("color: ") + Tokens::css(Tokens::textoTenue) +
                            QStringLiteral(";"));
    fila->addWidget(etiqueta, 1, Qt::AlignTop);
}
