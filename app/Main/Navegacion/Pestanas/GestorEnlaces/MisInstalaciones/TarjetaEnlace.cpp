#include "TarjetaEnlace.h"

#include "PildorasPortada.h"

#include "Main/Shell/IconoMaterial.h"
#include "Main/Shell/Tokens.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace TarjetaEnlaceInterno {

// Pulsación larga que fija la tarjeta.
constexpr qint64 pulsacionLargaMs = 550;

QFont fuente(double tamano, int peso)
{
    QFont f;
    f.setPixelSize(qMax(8, qRound(tamano)));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

} // namespace TarjetaEnlaceInterno

TarjetaEnlace::TarjetaEnlace(Datos datos, QWidget* padre) : QWidget(padre), _datos(std::move(datos))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    _rehacerValores(true);
}

void TarjetaEnlace::actualizar(Datos datos)
{
    const bool otrosValores = !(datos.valores == _datos.valores) || datos.tamano != _datos.tamano;
    _datos = std::move(datos);
    if (otrosValores)
        _rehacerValores(true);
    else if (_valores)
        _valores->setLecturas(_datos.lecturas);
    update();
}

void TarjetaEnlace::_rehacerValores(bool aunque)
{
    if (!aunque)
        return;
    delete _valores;
    _valores = nullptr;
    if (_datos.esGrupo || _datos.valores.isEmpty())
        return;
    _valores =
        new ValoresPortada(_datos.valores, _datos.lecturas, _datos.tamano == TamanoTarjeta::pequeno, this);
    _valores->show();
    _colocar();
}

QSize TarjetaEnlace::sizeHint() const
{
    const double e = _datos.tamano.escala();
    return {qRound(anchoBase * e), qRound(altoBase * e)};
}

void TarjetaEnlace::resizeEvent(QResizeEvent*)
{
    _colocar();
}

void TarjetaEnlace::_colocar()
{
    if (!_valores)
        return;
    const QSize tam = _valores->sizeHint();
    _valores->setGeometry(width() - tam.width() - 8, 8, tam.width(), qMin(tam.height(), height() - 16));
}

void TarjetaEnlace::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        _pulsadaMs = Reloj::actual().monotonoMs().count();
    QWidget::mousePressEvent(evento);
}

void TarjetaEnlace::mouseReleaseEvent(QMouseEvent* evento)
{
    if (!rect().contains(evento->position().toPoint()))
        return;
    if (evento->button() == Qt::RightButton) {
        emit fijarPedido();
        return;
    }
    if (evento->button() != Qt::LeftButton || _pulsadaMs < 0)
        return;
    const qint64 duracion = Reloj::actual().monotonoMs().count() - _pulsadaMs;
    _pulsadaMs = -1;
    if (duracion >= TarjetaEnlaceInterno::pulsacionLargaMs)
        emit fijarPedido();
    else
        emit pulsada();
}

void TarjetaEnlace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = _datos.tamano.escala();
    const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -1);
    QRgb fondo = _datos.esGrupo ? Tokens::GestorEnlaces::grupoTarjeta : Tokens::GestorEnlaces::tarjeta;
    if (_datos.deshabilitado)
        fondo = Tokens::GestorEnlaces::tarjetaDeshabilitada;
    p.setPen(QPen(QColor::fromRgba(Tokens::GestorEnlaces::bordeTarjeta), 1));
    p.setBrush(QColor::fromRgba(fondo));
    p.drawRoundedRect(caja, 16 * e + 4, 16 * e + 4);

    const double margen = 16 * e + 4;
    // Icono de grupo o de enlace, y la chincheta si está fijada.
    const double lado = 22 * e + 8;
    IconoMaterial(_datos.esGrupo ? 0xe2c7 : 0xe157)
        .pintar(
            p, QRectF(margen, margen, lado, lado), lado,
            QColor::fromRgba(_datos.deshabilitado ? Tokens::GestorEnlaces::textoSinDato : Tokens::rojoMarca));
    if (_datos.fijada)
        IconoMaterial(0xf10d).pintar(p, QRectF(margen + lado + 4, margen, lado * 0.8, lado * 0.8), lado * 0.8,
                                     QColor::fromRgba(Tokens::GestorEnlaces::fijado));

    const QColor colorTitulo = QColor::fromRgba(_datos.deshabilitado ? Tokens::GestorEnlaces::textoTarjeta
                                                                     : Tokens::GestorEnlaces::tituloTarjeta);
    QFont titulo = TarjetaEnlaceInterno::fuente(18 * e + 4, 700);
    QFont texto = TarjetaEnlaceInterno::fuente(12 * e + 3, 400);
    const QFontMetricsF mt(titulo);
    const QFontMetricsF md(texto);
    const double anchoTexto = caja.width() - 2 * margen;
    double y = caja.bottom() - margen - md.height();
    QString descripcion = _datos.descripcion;
    if (_datos.deshabilitado)
        descripcion = u"Deshabilitado"_s;
    else if (_datos.esGrupo)
        descripcion =
            _datos.enlacesGrupo == 1 ? u"1 enlace"_s : QString::number(_datos.enlacesGrupo) + u" enlaces"_s;
    p.setFont(texto);
    p.setPen(QColor::fromRgba(Tokens::GestorEnlaces::textoTarjeta));
    const double anchoInsignia = _datos.alarmas > 0 ? md.height() * 2.4 : 0;
    p.drawText(QRectF(margen, y, anchoTexto - anchoInsignia, md.height()), Qt::AlignLeft | Qt::AlignVCenter,
               md.elidedText(descripcion, Qt::ElideRight, anchoTexto - anchoInsignia));
    y -= mt.height() + 2;
    p.setFont(titulo);
    p.setPen(colorTitulo);
    p.drawText(QRectF(margen, y, anchoTexto, mt.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mt.elidedText(_datos.titulo, Qt::ElideRight, anchoTexto));

    if (_datos.alarmas > 0) {
        const QRectF insignia(caja.right() - margen - anchoInsignia, caja.bottom() - margen - md.height(),
                              anchoInsignia, md.height());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tokens::GestorEnlaces::alarma));
        p.drawRoundedRect(insignia, insignia.height() / 2, insignia.height() / 2);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.setFont(TarjetaEnlaceInterno::fuente(11 * e + 3, 800));
        p.drawText(insignia, Qt::AlignCenter, QString::number(_datos.alarmas));
    }
}
