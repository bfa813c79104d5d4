#include "BrandAppBar.h"

#include "EtiquetaAcortada.h"
#include "Kit/Tokens.h"
#include "TokensBarraMarca.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace BrandAppBarInterno {

// Botón de icono de 48 px con el chevrón estrecho y redondeado de volver.
class BotonAtras : public QAbstractButton
{
public:
    explicit BotonAtras(QWidget* padre) : QAbstractButton(padre)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(u"Atrás"_s);
        setToolTip(u"Atrás"_s);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        BrandAppBar::pintarHaloBoton(p, *this);
        // Chevrón de 20 px: alto 0,72 del icono y ancho la mitad, con extremos redondeados.
        const qreal alto = TokensBarraMarca::tamanoFlecha * 0.72;
        QPainterPath chevron;
        chevron.moveTo(c.x() + alto / 4, c.y() - alto / 2);
        chevron.lineTo(c.x() - alto / 4, c.y());
        chevron.lineTo(c.x() + alto / 4, c.y() + alto / 2);
        p.setPen(QPen(QColor::fromRgba(Tokens::blanco), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chevron);
    }
};

QFont fuente(int tamanoPx, QFont::Weight peso)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), tamanoPx, peso);
}

void blanco(QLabel* etiqueta, qreal opacidad)
{
    QPalette paleta = etiqueta->palette();
    QColor color = QColor::fromRgba(Tokens::blanco);
    color.setAlphaF(static_cast<float>(opacidad));
    paleta.setColor(QPalette::WindowText, color);
    etiqueta->setPalette(paleta);
}

} // namespace BrandAppBarInterno

BrandAppBar::BrandAppBar(Opciones opciones, QWidget* padre) : QWidget(padre), _opciones(std::move(opciones))
{
    using namespace BrandAppBarInterno;
    if (_opciones.subtitulo && _opciones.subtitulo->isEmpty())
        _opciones.subtitulo.reset();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* fila = new QHBoxLayout();
    fila->setContentsMargins(0, 0, 4, 0);
    fila->setSpacing(0);
    columna->addLayout(fila);

    // Sin flecha no hay elemento inicial: el título empieza a 16 px del borde.
    if (_opciones.mostrarAtras) {
        auto* atras = new BotonAtras(this);
        connect(atras, &QAbstractButton::clicked, this, &BrandAppBar::volver);
        fila->addSpacing(4);
        fila->addWidget(atras);
        fila->addSpacing(8);
        _atras = atras;
    } else {
        fila->addSpacing(16);
    }

    auto* textos = new QVBoxLayout();
    textos->setContentsMargins(0, 0, 0, 0);
    textos->setSpacing(0);
    textos->addStretch();
    _titulo = new EtiquetaAcortada(_opciones.titulo, this);
    blanco(_titulo, 1.0);
    textos->addWidget(_titulo);
    if (_opciones.subtitulo) {
        _subtitulo = new EtiquetaAcortada(*_opciones.subtitulo, this);
        blanco(_subtitulo, TokensBarraMarca::opacidadSubtitulo);
        textos->addWidget(_subtitulo);
    }
    textos->addStretch();
    fila->addLayout(textos, 1);
    fila->addSpacing(8);

    for (QWidget* accion : std::as_const(_opciones.acciones)) {
        accion->setParent(this);
        fila->addWidget(accion, 0, Qt::AlignVCenter);
    }
    // Las pantallas de primer nivel llevan el sitio de la campana de avisos como última acción; la
    // campana la pone quien crea la barra.
    if (!_opciones.mostrarAtras) {
        _campana = new QWidget(this);
        _campana->setObjectName(u"sitioCampana"_s);
        _campana->setFixedSize(ladoCampana, ladoCampana);
        if (_opciones.campana) {
            _opciones.campana->setParent(_campana);
            _opciones.campana->setGeometry(0, 0, ladoCampana, ladoCampana);
        }
        fila->addWidget(_campana, 0, Qt::AlignVCenter);
    } else {
        delete _opciones.campana;
    }

    auto* altoFila = new QWidget(this);
    altoFila->setFixedSize(0, TokensBarraMarca::alto);
    fila->addWidget(altoFila);

    if (_opciones.inferior) {
        _opciones.inferior->setParent(this);
        _opciones.inferior->setFixedHeight(TokensBarraMarca::altoFranja);
        columna->addWidget(_opciones.inferior);
    }
    setFixedHeight(altoPreferido());
    aplicarFuentes();
    aplicarSombra(_opciones.elevacion);
}

BrandAppBar::~BrandAppBar() = default;

void BrandAppBar::setCompacto(bool compacto)
{
    if (compacto == _opciones.compacto)
        return;
    _opciones.compacto = compacto;
    aplicarFuentes();
}

void BrandAppBar::aplicarFuentes()
{
    using namespace BrandAppBarInterno;
    QFont fTitulo = fuente(tamanoTitulo(), QFont::DemiBold);
    fTitulo.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    _titulo->setFont(fTitulo);
    if (_subtitulo)
        _subtitulo->setFont(fuente(tamanoSubtitulo(), QFont::Medium));
}

int BrandAppBar::altoPreferido() const
{
    return TokensBarraMarca::alto + (_opciones.inferior ? TokensBarraMarca::altoFranja : 0);
}

QSize BrandAppBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), altoPreferido()};
}

QSize BrandAppBar::minimumSizeHint() const
{
    return {0, altoPreferido()};
}

int BrandAppBar::tamanoTitulo() const
{
    if (!_opciones.compacto)
        return TokensBarraMarca::titulo;
    return _opciones.mostrarAtras ? TokensBarraMarca::tituloCompactoConFlecha
                                  : TokensBarraMarca::tituloCompacto;
}

int BrandAppBar::tamanoSubtitulo() const
{
    return _opciones.compacto ? TokensBarraMarca::subtituloCompacto : TokensBarraMarca::subtitulo;
}

void BrandAppBar::volver()
{
    if (_opciones.alVolver) {
        _opciones.alVolver();
        return;
    }
    // Sin acción propia: cierra la página del navegador más cercano, si hay una que cerrar.
    if (Navegador* navegador = Navegador::de(this); navegador && navegador->puedeSacar())
        navegador->atras();
}

void BrandAppBar::setContenidoDebajo(bool debajo)
{
    aplicarSombra(debajo && _opciones.elevacion > 0 ? TokensBarraMarca::elevacionDesplazado
                                                    : _opciones.elevacion);
}

void BrandAppBar::setElevacion(qreal elevacion)
{
    if (elevacion == _opciones.elevacion)
        return;
    _opciones.elevacion = elevacion;
    aplicarSombra(elevacion);
}

void BrandAppBar::setVelo(bool velo)
{
    if (velo == _opciones.velo)
        return;
    _opciones.velo = velo;
    update();
}

void BrandAppBar::aplicarSombra(qreal elevacion)
{
    if (elevacion <= 0) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* sombra = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!sombra) {
        sombra = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(sombra);
    }
    sombra->setColor(QColor::fromRgba(TokensBarraMarca::sombra));
    sombra->setOffset(0, elevacion * 0.5);
    sombra->setBlurRadius(elevacion * 2.5);
}

void BrandAppBar::pintarHaloBoton(QPainter& p, const QAbstractButton& boton)
{
    if (!boton.isDown() && !boton.underMouse())
        return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(boton.isDown() ? TokensBarraMarca::haloPulsado : TokensBarraMarca::halo));
    p.drawEllipse(QRectF(boton.rect()).center(), 20, 20);
    p.restore();
}

void BrandAppBar::pintarFondo(QPainter& p, const QRectF& r, bool velo)
{
    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient base(r.topLeft(), r.bottomRight());
    base.setColorAt(0, QColor::fromRgba(Tokens::rojoMarcaClaro));
    base.setColorAt(1, QColor::fromRgba(Tokens::rojoMarca));
    p.fillRect(r, base);

    if (velo) {
        // Paradas 0,18 + 0,82 · (0, 0,2 … 1) con opacidades 0, 0,104, 0,352, 0,648, 0,896 y 1.
        QLinearGradient capa(r.topLeft(), r.topRight());
        static constexpr qreal opacidades[] = {0.0, 0.104, 0.352, 0.648, 0.896, 1.0};
        for (int i = 0; i < 6; ++i) {
            QColor c = QColor::fromRgba(Tokens::rojoMarca);
            c.setAlphaF(static_cast<float>(opacidades[i]));
            capa.setColorAt(0.18 + 0.82 * (i / 5.0), c);
        }
        p.fillRect(r, capa);
    }

    // Dos discos blancos muy tenues, asomando por la esquina superior derecha.
    p.setPen(Qt::NoPen);
    QColor disco = QColor::fromRgba(Tokens::blanco);
    disco.setAlphaF(0.05f);
    p.setBrush(disco);
    p.drawEllipse(QRectF(r.right() + 30 - 120, r.top() - 40, 120, 120));
    disco.setAlphaF(0.055f);
    p.setBrush(disco);
    p.drawEllipse(QRectF(r.right() - 60 - 54, r.top() - 20, 54, 54));
    p.restore();
}

void BrandAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintarFondo(p, QRectF(rect()), _opciones.velo);
}
