/*
 * Builds the layout of the controls tab from the inside out: construirFila makes a row,
 * construirApartado stacks rows into a titled card and construirApartados spreads cards over one
 * or two columns. Widgets passed in are reparented to the container that receives them, so Qt
 * destroys them with it. The card header animates a single hover value from 0 to 1, and its
 * painting derives colours, bar width and text offset from that value.
 */
#include "ApartadosControles.h"

#include "PiezasControlesTab.h"

#include "Vivo/Controles/ComponentesControles.h"
#include "Vivo/Controles/Iconos/IconoParametroAnimado.h"
#include "Vivo/Controles/Iconos/TipoIcono.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Vivo/Controles/TokensControles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ApartadosControles {

// Greedy split that keeps the incoming order: each weight goes to the lighter column, and a tie
// goes left. Weights {5, 2, 2, 4} give {0, 1, 1, 1}, with totals of 5 and 8.
QList<int> repartirColumnas(const QList<int>& pesos)
{
    QList<int> r;
    int izquierda = 0, derecha = 0;
    for (int peso : pesos) {
        if (derecha < izquierda) {
            r.append(1);
            derecha += peso;
        } else {
            r.append(0);
            izquierda += peso;
        }
    }
    return r;
}

QWidget* construirApartados(const QList<Apartado>& apartados, bool dosPosibles, QWidget* padre)
{
    using namespace PiezasControlesTab;
    auto* area = new Fondo(TokensControles::fondoApartados, padre, 0, 12);
    area->setObjectName(u"apartados"_s);
    // A single card stays in one column even when two would fit, so half the area isn't left
    // blank.
    const bool dos = dosPosibles && apartados.size() > 1;
    area->setProperty("columnas", dos ? 2 : 1);
    auto* exterior = new QHBoxLayout(area);
    exterior->setContentsMargins(14, 14, 14, 14);
    exterior->setSpacing(12);
    if (!dos) {
        auto* c = new QVBoxLayout;
        c->setSpacing(12);
        for (const auto& a : apartados) {
            a.vista->setParent(area);
            // The column index is kept as a dynamic property on the view, so it can be read
            // without walking the layouts.
            a.vista->setProperty("columna", 0);
            c->addWidget(a.vista);
        }
        exterior->addLayout(c, 1);
        return area;
    }
    QList<int> pesos;
    for (const auto& a : apartados)
        pesos.append(a.peso);
    const auto reparto = repartirColumnas(pesos);
    QVBoxLayout* columnas[2] = {new QVBoxLayout, new QVBoxLayout};
    for (int i = 0; i < apartados.size(); ++i) {
        apartados[i].vista->setParent(area);
        apartados[i].vista->setProperty("columna", reparto[i]);
        columnas[reparto[i]]->addWidget(apartados[i].vista);
    }
    for (auto* c : columnas) {
        c->setSpacing(12);
        // The columns can differ in height; the stretch at the end takes up the difference and
        // keeps the cards at the top.
        c->addStretch(1);
        // Equal stretch factors share the width evenly between both columns.
        exterior->addLayout(c, 1);
    }
    return area;
}

QWidget* construirApartado(const QString& titulo, const QList<QWidget*>& filas, QWidget* padre)
{
    using namespace PiezasControlesTab;
    auto* tarjeta = new TarjetaBlanca(12, padre);
    tarjeta->setObjectName(u"apartado_"_s + titulo);
    auto* c = new QVBoxLayout(tarjeta);
    c->setContentsMargins(2, 1, 2, 4);
    c->setSpacing(0);
    c->addWidget(new CabeceraApartado(titulo, tarjeta));
    for (int i = 0; i < filas.size(); ++i) {
        // Separators go between rows only: three rows get two lines, and the first sits directly
        // under the header.
        if (i > 0) {
            auto* linea = new Fondo(TokensControles::linea, tarjeta);
            linea->setFixedHeight(1);
            c->addWidget(linea);
        }
        filas[i]->setParent(tarjeta);
        c->addWidget(filas[i]);
    }
    return tarjeta;
}

// The optional widgets take different places: derecha sits at the right of the texts, pie goes
// under the subtitle within the text column, and debajo spans the whole row below everything else.
// A null one is skipped, along with its spacing.
QWidget* construirFila(const ParametroControl& parametro, const QString& titulo, const QString& subtitulo,
                       QWidget* derecha, QWidget* padre, QWidget* debajo, QWidget* pie)
{
    using namespace PiezasControlesTab;
    auto* fila = new QWidget(padre);
    auto* columna = new QVBoxLayout(fila);
    columna->setContentsMargins(14, 10, 14, 10);
    columna->setSpacing(0);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(10);
    auto* burbuja = new QWidget(fila);
    burbuja->setFixedSize(30, 30);
    burbuja->setObjectName(u"burbujaIcono"_s);
    // Lets a plain QWidget paint its style sheet background. The selector uses the object name so
    // that the icon inside doesn't inherit the circle.
    burbuja->setAttribute(Qt::WA_StyledBackground);
    burbuja->setStyleSheet(u"#burbujaIcono { background: "_s + Tokens::css(TokensControles::fondoPendiente) +
                           u"; border-radius: 15px; }"_s);
    auto* icono = new IconoParametroAnimado(
        tipoIconoParametro(parametro), 18, QColor::fromRgba(TokensControles::gris),
        parametro.valor.has_value() && *parametro.valor != 0, std::nullopt, burbuja);
    // Centres the icon in the circle: (30 − 18) / 2 = 6.
    icono->setGeometry(6, 6, 18, 18);
    arriba->addWidget(burbuja, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    auto* t = texto(titulo, Tokens::fuente(13.5, 700), TokensControles::textoOscuro, fila);
    t->setObjectName(u"tituloFila"_s);
    t->setWordWrap(true);
    textos->addWidget(t);
    if (!subtitulo.isEmpty()) {
        auto* s = texto(subtitulo, Tokens::fuente(11.5), TokensControles::gris, fila);
        s->setObjectName(u"subtituloFila"_s);
        s->setWordWrap(true);
        textos->addWidget(s);
    }
    if (pie) {
        pie->setParent(fila);
        textos->addWidget(pie);
    }
    // The texts take all the spare width, while the icon and the right-hand widget keep their own.
    arriba->addLayout(textos, 1);
    arriba->addSpacing(6);
    if (derecha) {
        derecha->setParent(fila);
        arriba->addWidget(derecha, 0, Qt::AlignVCenter);
    }
    columna->addLayout(arriba);
    if (debajo) {
        debajo->setParent(fila);
        columna->addSpacing(12);
        columna->addWidget(debajo);
    }
    return fila;
}

} // namespace ApartadosControles

CabeceraApartado::CabeceraApartado(const QString& titulo, QWidget* padre)
    : QWidget(padre), _titulo(titulo.toUpper()), _encima(new Animacion(180ms, this))
{
    setFixedHeight(34);
    _encima->setCurva(Curva::salida());
    // Each animation step requests a repaint; qOverload<>() selects the update() without arguments
    // among its overloads.
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setObjectName(u"cabeceraApartado"_s);
    setAccessibleName(_titulo);
}

double CabeceraApartado::encima() const
{
    // Returns the value before the curve is applied, whereas painting uses the curved one, so the
    // two can differ midway.
    return _encima->valor();
}

void CabeceraApartado::enterEvent(QEnterEvent*)
{
    moverA(_encima, 1, 180ms);
}

void CabeceraApartado::leaveEvent(QEvent*)
{
    moverA(_encima, 0, 180ms);
}

void CabeceraApartado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double e = _encima->valorCurvado();
    p.fillRect(rect(),
               Tokens::mezclar(TokensControles::fondoCabecera, TokensControles::fondoCabeceraEncima, e));
    // On hover the bar grows from 4 to 6 px and the title shifts from 16 to 20, so the text keeps
    // clear of the bar.
    p.fillRect(QRectF(0, 0, 4 + 2 * e, height()), QColor::fromRgba(Tokens::rojoMarca));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(TokensControles::linea));
    p.setFont(Tokens::fuente(11, 700, 0.9));
    p.setPen(Tokens::mezclar(TokensControles::gris, Tokens::rojoMarca, e));
    p.drawText(QRectF(16 + 4 * e, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignVCenter, _titulo);
}
