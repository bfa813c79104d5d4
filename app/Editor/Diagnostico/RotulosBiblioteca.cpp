#include "RotulosBiblioteca.h"

#include "GlifosBiblioteca.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Tokens.h"
#include "TokensBibliotecaDiagnosticos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

namespace TP = TokensBibliotecaDiagnosticos;

inline namespace RotulosBibliotecaInterno {

QLabel* etiquetaPieza(const QString& texto, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(px, peso));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}

} // namespace RotulosBibliotecaInterno

// ── Cabecera, vacío y resultado ──

inline namespace RotulosBibliotecaInterno {

class DiscoNumero final : public QWidget
{
public:
    explicit DiscoNumero(int n) : _n(n) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TP::acento));
        p.drawEllipse(QRectF(rect()));
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.setFont(Tokens::fuente(11, 700));
        p.drawText(rect(), Qt::AlignCenter, QString::number(_n));
    }

private:
    int _n;
};

class IconoGrande final : public QWidget
{
public:
    IconoGrande(IconoMaterial icono, double px, QRgb color) : _icono(icono), _px(px), _color(color)
    {
        setFixedSize(qCeil(px) + 4, qCeil(px) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        _icono.pintar(p, QRectF(rect()), _px, QColor::fromRgba(_color));
    }

private:
    IconoMaterial _icono;
    double _px;
    QRgb _color;
};

} // namespace RotulosBibliotecaInterno

Seccion::Seccion(int numero, QString titulo, QList<QWidget*> finales, QWidget* padre) : QWidget(padre)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 6, 0, 2);
    l->setSpacing(8);
    l->addWidget(new DiscoNumero(numero));
    l->addWidget(etiquetaPieza(titulo, 14, TP::texto, 700));
    l->addStretch(1);
    for (QWidget* w : finales)
        l->addWidget(w);
}

Vacio::Vacio(IconoMaterial icono, QString texto, QWidget* padre) : QWidget(padre)
{
    setObjectName(u"vacio"_s);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 24, 16, 24);
    l->setSpacing(10);
    l->addStretch(1);
    l->addWidget(new IconoGrande(icono, 48, TP::iconoVacio), 0, Qt::AlignHCenter);
    _texto = etiquetaPieza(texto, 13, TP::gris);
    _texto->setAlignment(Qt::AlignCenter);
    _texto->setWordWrap(true);
    l->addWidget(_texto);
    l->addStretch(1);
}

QString Vacio::texto() const
{
    return _texto->text();
}

InsigniaResultado::InsigniaResultado(bool salta, QWidget* padre) : QWidget(padre), _salta(salta)
{
    setObjectName(u"resultado"_s);
    setFont(Tokens::fuente(12, 700));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void InsigniaResultado::ponerSalta(bool salta)
{
    if (salta == _salta)
        return;
    // El veredicto nuevo entra con un fundido cruzado de 200 ms.
    if (isVisible())
        FundidoCruzado::antesDeCambiar(this, std::chrono::milliseconds(200));
    _salta = salta;
    updateGeometry();
    update();
}

QString InsigniaResultado::texto() const
{
    return _salta ? u"Saltaría"_s : u"No salta"_s;
}

QSize InsigniaResultado::sizeHint() const
{
    const QFontMetricsF m(font());
    return QSize(qCeil(10 + 16 + 4 + m.horizontalAdvance(texto()) + 10), 24);
}

void InsigniaResultado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRgb c = _salta ? TP::salta : TP::noSalta;
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(c, TP::alfaPastilla));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    (_salta ? IconosBiblioteca::rayo : Iconos::check)
        .pintar(p, QRectF(8, 0, 16, height()), 15, QColor::fromRgba(c));
    p.setPen(QColor::fromRgba(c));
    p.setFont(font());
    p.drawText(QRectF(8 + 16 + 4, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft, texto());
}

} // namespace BibliotecaDiagnosticos
