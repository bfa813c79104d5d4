#include "CuentasGuardadasDropdown.h"

#include "CuentaGuardadaTile.h"
#include "IconosLogin.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TokensLogin.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace CuentasGuardadasDropdownInterno {

constexpr int altoEncabezado = 34;
constexpr int rellenoAbajo = 6;

} // namespace CuentasGuardadasDropdownInterno

CuentasGuardadasDropdown::CuentasGuardadasDropdown(double ancho, QList<CuentaGuardada> cuentas,
                                                   int indiceResaltado, AlSeleccionar seleccionar,
                                                   AlQuitar quitar, QWidget* padre)
    : QWidget(padre), _ancho(ancho), _cuentas(std::move(cuentas)), _indiceResaltado(indiceResaltado),
      _seleccionar(std::move(seleccionar)), _quitar(std::move(quitar)), _lista(new QScrollArea(this)),
      _contenido(new QWidget), _disposicion(new QVBoxLayout(_contenido))
{
    _lista->setFrameShape(QFrame::NoFrame);
    _lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _lista->setWidgetResizable(true);
    // Fondo blanco como la tarjeta y una barra fina y redondeada.
    QPalette paleta = _lista->palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(Tokens::blanco));
    paleta.setColor(QPalette::Base, QColor::fromRgba(Tokens::blanco));
    _lista->setPalette(paleta);
    _lista->viewport()->setPalette(paleta);
    _contenido->setPalette(paleta);
    _lista->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
        u"QScrollBar::handle:vertical { background: "_s +
        Tokens::css(TokensLogin::barraDesplazamiento) +
        u"; border-radius: 3px; min-height: 24px; }"
        u"QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        u"QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"_s);
    _disposicion->setContentsMargins(2, 0, 2, 0);
    _disposicion->setSpacing(0);
    _lista->setWidget(_contenido);
    // Ni la vista ni el contenido se pintan opacos: el blanco es el de la tarjeta, debajo. Un hijo
    // opaco bajo el efecto de la capa se descontaría de lo que el efecto compone y su zona
    // quedaría sin pintar en la ventana (las filas solo aparecerían al repintarse bajo el puntero).
    _lista->viewport()->setAutoFillBackground(false);
    _contenido->setAutoFillBackground(false);
    reconstruir();
}

QRect CuentasGuardadasDropdown::tarjeta() const
{
    return QRect(margen, margenArriba, static_cast<int>(std::lround(_ancho)),
                 height() - margenArriba - margenAbajo);
}

void CuentasGuardadasDropdown::actualizar(QList<CuentaGuardada> cuentas, int indiceResaltado)
{
    _cuentas = std::move(cuentas);
    _indiceResaltado = indiceResaltado;
    reconstruir();
}

void CuentasGuardadasDropdown::reconstruir()
{
    // Filas por correo: las que siguen se reutilizan en su nuevo orden; las demás se van.
    QList<CuentaGuardadaTile*> nuevas;
    for (qsizetype i = 0; i < _cuentas.size(); ++i) {
        const CuentaGuardada& cuenta = _cuentas[i];
        const bool resaltada = i == _indiceResaltado;
        CuentaGuardadaTile* fila = nullptr;
        for (CuentaGuardadaTile* f : std::as_const(_filas)) {
            if (f->email() == cuenta.email && !nuevas.contains(f)) {
                fila = f;
                break;
            }
        }
        if (fila) {
            fila->setResaltada(resaltada);
        } else {
            const QString email = cuenta.email;
            const QString password = cuenta.password;
            fila = new CuentaGuardadaTile(
                cuenta.email, cuenta.nombre, cuenta.imagen, resaltada,
                [this, email, password] {
                    if (_seleccionar)
                        _seleccionar(email, password);
                },
                [this, email] {
                    if (_quitar)
                        _quitar(email);
                },
                _contenido);
        }
        nuevas.append(fila);
    }
    for (CuentaGuardadaTile* f : std::as_const(_filas)) {
        if (!nuevas.contains(f))
            f->deleteLater();
    }
    while (_disposicion->count() > 0)
        delete _disposicion->takeAt(0);
    for (CuentaGuardadaTile* f : std::as_const(nuevas))
        _disposicion->addWidget(f);
    _filas = nuevas;
    recolocar();
}

void CuentasGuardadasDropdown::recolocar()
{
    using namespace CuentasGuardadasDropdownInterno;
    const int altoFilas = static_cast<int>(_filas.size()) * CuentaGuardadaTile::alto;
    const int altoTarjeta = std::min(altoMaximo, altoEncabezado + altoFilas + rellenoAbajo);
    const int ancho = static_cast<int>(std::lround(_ancho));
    setFixedSize(ancho + 2 * margen, altoTarjeta + margenArriba + margenAbajo);
    _lista->setGeometry(margen + 4, margenArriba + altoEncabezado, ancho - 8,
                        altoTarjeta - altoEncabezado - rellenoAbajo);
    _contenido->setFixedHeight(altoFilas);
    update();
}

//  ╭─────────────────────────────╮
//  │ [insignia] Cuentas guardadas │  encabezado
//  │ ┌ fila ──────────────────┐  │
//  │ └────────────────────────┘  │  filas en un área desplazable
//  ╰─────────────────────────────╯  sombra elevada alrededor
void CuentasGuardadasDropdown::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF t = tarjeta();
    // Sombra de elevación 10: capas tenues, más hacia abajo.
    const int capas = 8;
    for (int i = capas; i >= 1; --i) {
        const double e = 1.5 * i;
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(Tokens::conAlfa(Tokens::negro,
                                        static_cast<double>(std::lround(255 * 0.25 / capas * 0.7)) / 255.0));
        pintor.drawRoundedRect(t.adjusted(-e * 0.7, -e * 0.3 + 4, e * 0.7, e + 4), radio + e, radio + e);
    }
    pintor.setBrush(QColor::fromRgba(Tokens::blanco));
    pintor.drawRoundedRect(t, radio, radio);

    const QRectF encabezado(t.left() + 14, t.top(), t.width() - 28,
                            CuentasGuardadasDropdownInterno::altoEncabezado);
    IconosLogin::pintar(pintor, QRectF(encabezado.left(), encabezado.center().y() - 8, 16, 16),
                        IconosLogin::insignia, 15, Tokens::conAlfa(Tokens::rojoMarca, 0.7));
    pintor.setPen(QColor::fromRgba(Tokens::textoSecundario));
    pintor.setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 11, QFont::Bold));
    pintor.drawText(encabezado.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    u"Cuentas guardadas"_s);
}
