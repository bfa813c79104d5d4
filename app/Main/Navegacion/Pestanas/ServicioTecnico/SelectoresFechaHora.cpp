/*
 * Formats form dates and times as text and runs two popup windows that ask for a date or a time.
 * Both popups follow the same route: the constructor builds the controls and keeps a callback,
 * abrirBajo() places the window by a widget and gives it the focus, and a choice closes the window
 * and then calls the callback. Closing also destroys the window, so the callback is copied to a
 * local before close() and a caller must not keep a pointer to the popup afterwards.
 */
#include "SelectoresFechaHora.h"

#include "TokensServicioTecnico.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace SelectoresFechaHoraInterno {

namespace T = TokensServicioTecnico;

QString dos(int n)
{
    // Pads but does not cut: 7 gives 07, 12 stays 12 and 123 would stay 123.
    return QString::number(n).rightJustified(2, u'0');
}

// Debajo del ancla y dentro de su pantalla.
void colocarBajo(QWidget* emergente, QWidget* ancla)
{
    // The size must be known before the place is worked out, and the window has not been shown
    // yet.
    emergente->adjustSize();
    QPoint punto = ancla->mapToGlobal(QPoint(0, ancla->height() + 4));
    if (QScreen* pantalla = ancla->screen()) {
        const QRect libre = pantalla->availableGeometry();
        // With the anchor from y 960 to 1000 and a popup 300 high on a screen ending at 1039, 1004
        // + 300 passes the edge, so the popup goes above, at 960 - 300 - 4 = 656.
        if (punto.y() + emergente->height() > libre.bottom())
            punto.setY(ancla->mapToGlobal(QPoint(0, 0)).y() - emergente->height() - 4);
        // The inner max keeps the upper limit from falling under the lower one, which std::clamp
        // requires; a popup wider than the screen starts at the left edge.
        punto.setX(
            std::clamp(punto.x(), libre.left(), std::max(libre.left(), libre.right() - emergente->width())));
    }
    emergente->move(punto);
    emergente->show();
}

// Siempre con dos cifras, como se escribe la hora.
class DosCifras : public QSpinBox
{
protected:
    QString textFromValue(int valor) const override { return dos(valor); }
};

} // namespace SelectoresFechaHoraInterno

QString TextoFechaHora::deFecha(QDate fecha)
{
    using SelectoresFechaHoraInterno::dos;
    return dos(fecha.day()) + u'/' + dos(fecha.month()) + u'/' + QString::number(fecha.year());
}

QString TextoFechaHora::deHora(QTime hora)
{
    using SelectoresFechaHoraInterno::dos;
    return dos(hora.hour()) + u':' + dos(hora.minute());
}

const QDate SelectorFecha::primera(2000, 1, 1);
const QDate SelectorFecha::ultima(2100, 1, 1);

SelectorFecha::SelectorFecha(QDate inicial, std::function<void(QDate)> alElegir, QWidget* padre)
    : QWidget(padre, Qt::Popup), _calendario(new QCalendarWidget), _alElegir(std::move(alElegir))
{
    using namespace SelectoresFechaHoraInterno;
    setObjectName(u"selectorFecha"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(6, 6, 6, 6);
    _calendario->setLocale(QLocale(u"es_ES"_s));
    _calendario->setFirstDayOfWeek(Qt::Monday);
    _calendario->setGridVisible(false);
    _calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    _calendario->setDateRange(primera, ultima);
    _calendario->setSelectedDate(inicial);
    _calendario->setStyleSheet(u"QCalendarWidget QAbstractItemView { selection-background-color: "_s +
                               Tokens::css(T::acento) + u"; selection-color: "_s + Tokens::css(T::blanco) +
                               u"; }"_s);
    columna->addWidget(_calendario);
    connect(_calendario, &QCalendarWidget::clicked, this, [this](QDate d) {
        auto alElegir = _alElegir;
        close();
        if (alElegir && d.isValid())
            alElegir(d);
    });
    // Enter raises activated instead of clicked; passing it on to clicked gives the keyboard the
    // same close and callback.
    connect(_calendario, &QCalendarWidget::activated, _calendario, &QCalendarWidget::clicked);
}

void SelectorFecha::abrirBajo(QWidget* ancla)
{
    SelectoresFechaHoraInterno::colocarBajo(this, ancla);
    _calendario->setFocus();
}

SelectorHora::SelectorHora(QTime inicial, std::function<void(QTime)> alElegir, QWidget* padre)
    : QWidget(padre, Qt::Popup), _horas(new SelectoresFechaHoraInterno::DosCifras),
      _minutos(new SelectoresFechaHoraInterno::DosCifras), _aceptar(new QPushButton(u"Aceptar"_s)),
      _alElegir(std::move(alElegir))
{
    using namespace SelectoresFechaHoraInterno;
    setObjectName(u"selectorHora"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(14, 12, 14, 12);
    auto* titulo = new QLabel(u"Seleccionar hora"_s);
    titulo->setFont(Tokens::fuente(13, 600));
    columna->addWidget(titulo);
    auto* fila = new QHBoxLayout;
    for (QSpinBox* s : {_horas, _minutos}) {
        // 23 steps up to 00 and 59 to 00; the two boxes do not carry into each other.
        s->setWrapping(true);
        s->setAlignment(Qt::AlignCenter);
        s->setFont(Tokens::fuente(22, 500));
        s->setMinimumWidth(72);
    }
    _horas->setObjectName(u"horas"_s);
    _minutos->setObjectName(u"minutos"_s);
    _horas->setRange(0, 23);
    _minutos->setRange(0, 59);
    // An invalid initial time reports -1 for hour and minute, which the ranges raise to 0, so the
    // popup opens at 00:00.
    _horas->setValue(inicial.hour());
    _minutos->setValue(inicial.minute());
    fila->addWidget(_horas);
    auto* dosPuntos = new QLabel(u":"_s);
    dosPuntos->setFont(Tokens::fuente(22, 600));
    fila->addWidget(dosPuntos);
    fila->addWidget(_minutos);
    columna->addLayout(fila);
    auto* botones = new QHBoxLayout;
    auto* cancelar = new QPushButton(u"Cancelar"_s);
    cancelar->setObjectName(u"cancelarHora"_s);
    _aceptar->setObjectName(u"aceptarHora"_s);
    _aceptar->setDefault(true);
    botones->addStretch(1);
    botones->addWidget(cancelar);
    botones->addWidget(_aceptar);
    columna->addLayout(botones);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(_aceptar, &QPushButton::clicked, this, [this] {
        // Read before close(); the ranges above make this a valid time.
        const QTime hora(_horas->value(), _minutos->value());
        auto alElegir = _alElegir;
        close();
        if (alElegir)
            alElegir(hora);
    });
}

void SelectorHora::abrirBajo(QWidget* ancla)
{
    SelectoresFechaHoraInterno::colocarBajo(this, ancla);
    _horas->setFocus();
    // The first digits typed replace the hour shown.
    _horas->selectAll();
}
