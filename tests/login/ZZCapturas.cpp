// TEMPORAL: capturas para mirar a mano (no se sube).
#include "Main/CuentaGuardadaTile.h"
#include "Main/CuentasGuardadasDropdown.h"
#include "Main/CuentasGuardadasOverlay.h"
#include "Main/SaveCredentialsCard.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"
#include <gtest/gtest.h>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace ZZ {
// Builds n accounts numbered from 0, so cuentas(5) runs from "Cuenta 0" to "Cuenta 4". Zero or a
// negative n gives an empty list.
QList<CuentaGuardada> cuentas(int n)
{
    QList<CuentaGuardada> lista;
    for (int i = 0; i < n; ++i)
        lista.append({u"cuenta%1@velmora.test"_s.arg(i), u"clave%1"_s.arg(i), u"Cuenta %1"_s.arg(i), std::nullopt});
    return lista;
}
// Fills its whole area with a diagonal gradient and large centred text, so that anything
// translucent painted above it is noticeable in a capture.
class Pagina : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0,0,width(),height()); g.setColorAt(0,QColor(30,80,160)); g.setColorAt(1,QColor(200,60,40));
        p.fillRect(rect(), g);
        p.setPen(Qt::white); p.setFont(QFont(u"Roboto"_s, 40)); p.drawText(rect(), Qt::AlignCenter, u"Fondo de prueba"_s);
    }
};
}


// Produces images and a trace to look at; it holds no expectations of its own.
TEST(ZZCaptura, Lista)
{
    RelojFalso reloj;
    QWidget raiz;
    raiz.resize(500, 400);
    QPalette pal = raiz.palette();
    pal.setColor(QPalette::Window, QColor(0xcc, 0xcc, 0xcc));
    raiz.setPalette(pal);
    raiz.setAutoFillBackground(true);
    auto* suelta = new CuentaGuardadaTile(u"suelta@x.es"_s, u"Suelta"_s, std::nullopt, true, nullptr, nullptr, &raiz);
    suelta->setGeometry(40, 320, 360, CuentaGuardadaTile::alto);
    auto c = ZZ::cuentas(5);
    // Leaves one account without a name, so the captures also include a row of that kind.
    c[1].nombre.reset();
    auto* capa = new CuentasGuardadasOverlay(360, c, 2, nullptr, nullptr, &raiz);
    capa->move(40, 30);
    auto* sola = new CuentasGuardadasDropdown(200, c, 1, nullptr, nullptr, &raiz);
    sola->move(260, 10);
    UtilWidgets::mostrar(&raiz);
    reloj.avanzar(600ms);
    UtilWidgets::guardarCaptura(&raiz, u"/tmp/lista.png"_s);
    // The second image is taken at 1.7 s of fake time, against 0.6 s for the first, which lets the
    // two be compared for anything that fades or moves in between.
    reloj.avanzar(1100ms);
    UtilWidgets::guardarCaptura(&raiz, u"/tmp/lista2.png"_s);
    auto* d = capa->dropdown();
    fprintf(stderr, "barra %d/%d contenido y=%d\n", d->lista()->verticalScrollBar()->value(), d->lista()->verticalScrollBar()->maximum(), d->lista()->widget()->y());
    // isVisible() tells whether the row is shown in Qt's sense. A row scrolled out of the viewport
    // still prints 1, so its position has to be read together with the scroll bar line above.
    for (auto* f : d->filas()) fprintf(stderr, "fila %s geo %d,%d %dx%d vis %d\n", qPrintable(f->email()), f->x(), f->y(), f->width(), f->height(), f->isVisible());
}

TEST(ZZCaptura, Tarjeta)
{
    RelojFalso reloj;
    Navegador nav;
    nav.resize(900, 500);
    nav.empujar(new ZZ::Pagina, Transicion::ninguna());
    UtilWidgets::mostrar(&nav);
    auto* t = showSaveCredentialsPrompt(&nav, u"a@b.es"_s, u"x"_s);
    // One capture at 200 ms and another at 900 ms, to compare the card early on and later.
    reloj.avanzar(200ms);
    UtilWidgets::guardarCaptura(&nav, u"/tmp/tarjeta0.png"_s);
    reloj.avanzar(700ms);
    UtilWidgets::guardarCaptura(&nav, u"/tmp/tarjeta1.png"_s);
    (void)t;
}
