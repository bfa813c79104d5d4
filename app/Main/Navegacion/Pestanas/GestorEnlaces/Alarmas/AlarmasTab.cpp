/*
 * Shows an installation's open alarms as cards with severity filters, above a history panel. A
 * stacked layout holds three pages: loading, error notice and scrolling list. _reconstruir picks
 * the page and rebuilds the upper part of the list; it runs on construction, on the controller's
 * cambiado signal, on a filter or name change, and when the window crosses the narrow width. The
 * user's choice lives in _seleccionadas and is read through filtroEfectivo, so the cards, the
 * chips and the history share one filter. Replaced widgets are deleted later, because the click
 * that causes a rebuild may come from one of them.
 */
#include "AlarmasTab.h"

#include "DetalleAlarmaDialog.h"
#include "EstilosAlarmas.h"
#include "FlujoChips.h"
#include "HistorialAlarmas.h"

#include "Dravium/AlarmasController.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/AvisoDravium.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/TokensDetalle.h"
#include "TokensAlarmasActividad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace AlarmasTabInterno {

namespace T = TokensAlarmasActividad;

// Tarjeta blanca de una alarma abierta: borde izquierdo de 4 px del color de su severidad, radio 8.
class TarjetaAlarma : public QWidget
{
public:
    // Only the id and the severity colour are taken from the alarm; no reference to it is kept, so
    // it need not outlive the constructor.
    TarjetaAlarma(const Alarma& a, std::function<void()> alTocar, QWidget* padre)
        : QWidget(padre), _color(colorSeveridad(a.severidad)), _alTocar(std::move(alTocar))
    {
        setObjectName(u"filaAlarma_"_s + a.id);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        // The half-pixel inset puts the 1 px border on whole pixels. The bottom gives up one pixel
        // more for the shadow: at height 60 the card ends at 58.5 and the shadow, moved down by 1,
        // at 59.5.
        forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraCercana));
        p.drawPath(forma.translated(0, 1));
        p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
        // Clipping makes the 4 px stripe follow the rounded left corners. It is switched off
        // before the border, which would otherwise lose the outer half of its stroke.
        p.setClipPath(forma);
        p.fillRect(QRectF(0, 0, 4, height()), _color);
        p.setClipping(false);
        p.setPen(QPen(QColor::fromRgba(TokensDetalle::bordeTarjeta), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(forma);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt sends the release to the widget that was pressed even if the pointer has left it, so
        // the position is checked: dragging off the card cancels the click.
        if (e->button() == Qt::LeftButton && _alTocar && rect().contains(e->position().toPoint()))
            _alTocar();
    }

private:
    QColor _color;
    std::function<void()> _alTocar;
};

// Saca del árbol un contenido viejo (quizá atendiendo el toque que reconstruye) y lo borra después.
void descartar(QWidget* w)
{
    // A widget without a parent counts as a window, hence hiding it first. The caller's pointer
    // still holds the old widget afterwards, and both callers overwrite it at once.
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

QLabel* texto(const QString& t, double px, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u";"_s);
    return l;
}

} // namespace AlarmasTabInterno

AlarmasTab::AlarmasTab(AlarmasController* controlador, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _pila(new QStackedLayout(this))
{
    setObjectName(u"alarmasTab"_s);
    _carga = new QWidget(this);
    auto* c = new QVBoxLayout(_carga);
    // Equal stretches above and below keep the loading card centred vertically.
    c->addStretch(1);
    c->addWidget(tarjetaCargando(_carga));
    c->addStretch(1);
    _pila->addWidget(_carga);
    _desplazable = new QScrollArea(this);
    // The list takes the width of the viewport and there is no horizontal bar, so the rows have to
    // fit or wrap.
    _desplazable->setWidgetResizable(true);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista = new QWidget;
    _lista->setObjectName(u"listaAlarmas"_s);
    _columna = new QVBoxLayout(_lista);
    _columna->setSpacing(0);
    // Created once and kept across rebuilds, which only pass it a new filter. filtroEfectivo can
    // be called here because _controlador is already set by the initialiser list.
    _historial = new HistorialAlarmas(controlador, filtroEfectivo(), _lista);
    _columna->addWidget(_historial);
    _columna->addStretch(1);
    _desplazable->setWidget(_lista);
    _pila->addWidget(_desplazable);
    if (controlador)
        connect(controlador, &ControladorCloud::cambiado, this, &AlarmasTab::_reconstruir);
    // The window may not have its final width yet; resizeEvent rebuilds if the narrow state turns
    // out different.
    _reconstruir();
}

QList<SeveridadAlarma> AlarmasTab::severidadesVisibles() const
{
    return _controlador ? _controlador->politica().severidadesVisibles()
                        : PoliticaAlarmas().severidadesVisibles();
}

// Intersects the selection with the severities the policy shows. An empty result means "no
// filter": with A selected and only B and C visible, everything is listed. _seleccionadas is left
// alone, so A filters again once it becomes visible.
QSet<SeveridadAlarma> AlarmasTab::filtroEfectivo() const
{
    QSet<SeveridadAlarma> r;
    for (SeveridadAlarma s : severidadesVisibles())
        if (_seleccionadas.contains(s))
            r.insert(s);
    return r;
}

// Keeps the controller's order. With an empty filter the severity is not checked at all.
QList<Alarma> AlarmasTab::alarmasAbiertas() const
{
    QList<Alarma> r;
    if (!_controlador)
        return r;
    const QSet<SeveridadAlarma> filtro = filtroEfectivo();
    for (const Alarma& a : _controlador->alarmas())
        if (a.abierta() && (filtro.isEmpty() || filtro.contains(a.severidad)))
            r.append(a);
    return r;
}

void AlarmasTab::alternarSeveridad(SeveridadAlarma severidad)
{
    if (_seleccionadas.contains(severidad))
        _seleccionadas.remove(severidad);
    else
        _seleccionadas.insert(severidad);
    _reconstruir();
}

void AlarmasTab::todas()
{
    _seleccionadas.clear();
    _reconstruir();
}

void AlarmasTab::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Rebuilds only when the window crosses the limit, not on each resize step. _reconstruir
    // updates _estrecha, so further events on the same side do nothing.
    if ((window()->width() < Tokens::anchoEstrecho) != _estrecha)
        _reconstruir();
}

void AlarmasTab::setInstalacion(const QString& nombre)
{
    if (nombre == _instalacion)
        return;
    _instalacion = nombre;
    _reconstruir();
}

// Builds one card as a child of _superior, so _reconstruir must have created the new _superior
// before calling this.
QWidget* AlarmasTab::_fila(const Alarma& alarma)
{
    using namespace AlarmasTabInterno;
    // The installation name replaces the device name in this copy only; the controller's alarm
    // stays as it is. A blank name keeps the device's own.
    Alarma a = alarma;
    if (!_instalacion.trimmed().isEmpty())
        a.nombreDispositivo = _instalacion;
    QPointer<AlarmasTab> vivo(this);
    auto* tarjeta = new TarjetaAlarma(
        a,
        [vivo, a] {
            if (vivo) {
                auto t = mostrarDetalleAlarma(vivo, a);
                Q_UNUSED(t);
            }
        },
        _superior);
    auto* punto = new PuntoSeveridad(a.severidad, 8, true, tarjeta);
    auto* tituloFila = new QWidget(tarjeta);
    auto* tf = new FlujoChips(6, 4, tituloFila);
    auto* titulo = texto(a.titulo(), 14, 600, T::casiNegro, tituloFila);
    titulo->setObjectName(u"tituloAlarma"_s);
    tf->addWidget(titulo);
    if (a.tipo != TipoAlarma::parametro)
        tf->addWidget(etiquetaEstado(a.tipo.etiqueta(), QColor::fromRgba(T::violetaTipo), tituloFila));
    if (a.estado == EstadoAlarma::desconocido)
        tf->addWidget(
            etiquetaEstado(u"Estado desconocido"_s, QColor::fromRgba(TokensDetalle::grisTexto), tituloFila));
    auto* origen = texto(EstilosAlarmas::origenAlarma(a), 12, 400, TokensDetalle::grisTexto, tarjeta);
    origen->setObjectName(u"origenAlarma"_s);
    origen->setWordWrap(true);
    // The age is worked out when the card is built and stays fixed until the next rebuild.
    auto* edad = texto(EstilosAlarmas::desdeTexto(EstilosAlarmas::duracion(a)), 12, 600,
                       TokensDetalle::grisTexto, tarjeta);
    edad->setObjectName(u"edadAlarma"_s);
    // Stays null for an alarm that nobody has acknowledged, and both layouts below test it. With a
    // non-blank name the text reads "Reconocida · Ana".
    QLabel* reconocida = nullptr;
    if (a.reconocidaEn) {
        QString r = u"Reconocida"_s;
        if (a.reconocidaPor && !a.reconocidaPor->trimmed().isEmpty())
            r += u" · "_s + *a.reconocidaPor;
        reconocida = texto(r, 11, 400, Tokens::textoApagado, tarjeta);
    }
    auto* pildora = badgeSeveridad(a.severidad, false, tarjeta);
    if (!_estrecha) {
        auto* fila = new QHBoxLayout(tarjeta);
        // The left margin includes the 4 px stripe: 18 - 4 leaves 14, the same as on the right.
        // The narrow layout does likewise with 16 - 4 = 12.
        fila->setContentsMargins(18, 12, 14, 12);
        fila->setSpacing(12);
        fila->addWidget(punto, 0, Qt::AlignVCenter);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(tituloFila);
        textos->addWidget(origen);
        fila->addLayout(textos, 1);
        auto* derecha = new QVBoxLayout;
        derecha->setSpacing(2);
        derecha->addWidget(edad, 0, Qt::AlignRight);
        if (reconocida)
            derecha->addWidget(reconocida, 0, Qt::AlignRight);
        fila->addLayout(derecha);
        fila->addWidget(pildora, 0, Qt::AlignVCenter);
    } else {
        auto* fila = new QHBoxLayout(tarjeta);
        fila->setContentsMargins(16, 12, 12, 12);
        fila->setSpacing(10);
        fila->addWidget(punto, 0, Qt::AlignTop);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(4);
        textos->addWidget(tituloFila);
        textos->addWidget(origen);
        // In a narrow window the age, the acknowledgement and the severity badge move below the
        // text, leaving it the full width beside the dot.
        auto* pie = new QWidget(tarjeta);
        auto* flujo = new FlujoChips(10, 4, pie);
        flujo->addWidget(edad);
        if (reconocida)
            flujo->addWidget(reconocida);
        flujo->addWidget(pildora);
        textos->addWidget(pie);
        fila->addLayout(textos, 1);
    }
    return tarjeta;
}

void AlarmasTab::_reconstruir()
{
    using namespace AlarmasTabInterno;
    // Set before any early return, since resizeEvent compares against it whichever page is
    // showing.
    _estrecha = window()->width() < Tokens::anchoEstrecho;
    const int margen = _estrecha ? 16 : 24;
    // Without a controller the tab stays on the loading page.
    if (!_controlador || !_controlador->cargado()) {
        _pila->setCurrentWidget(_carga);
        return;
    }
    // The notice takes over only when there is nothing to list; an error while alarms are still
    // held keeps the list on screen.
    if (_controlador->error() && _controlador->alarmas().isEmpty()) {
        if (_aviso) {
            _pila->removeWidget(_aviso);
            AlarmasTabInterno::descartar(_aviso);
        }
        // The retry handler captures a guarded pointer to the controller instead of this, and does
        // nothing once the controller is gone.
        QPointer<AlarmasController> controlador = _controlador;
        _aviso = new QWidget(this);
        auto* c = new QVBoxLayout(_aviso);
        c->setContentsMargins(margen, margen, margen, margen);
        c->addStretch(1);
        c->addWidget(new AvisoDravium(
                         *_controlador->error(),
                         [controlador] {
                             if (controlador) {
                                 auto t = controlador->refrescar();
                                 Q_UNUSED(t);
                             }
                         },
                         _aviso),
                     0, Qt::AlignHCenter);
        c->addStretch(1);
        _pila->addWidget(_aviso);
        _pila->setCurrentWidget(_aviso);
        return;
    }
    _columna->setContentsMargins(margen, margen, margen, margen);
    // Only the upper block is replaced; the history below it stays in place.
    if (_superior) {
        _columna->removeWidget(_superior);
        AlarmasTabInterno::descartar(_superior);
    }
    _superior = new QWidget(_lista);
    auto* col = new QVBoxLayout(_superior);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* cabecera = new QHBoxLayout;
    auto* titulo = texto(u"Alarmas activas"_s, 18, 700, T::casiNegro, _superior);
    cabecera->addWidget(titulo, 0, Qt::AlignTop);
    QWidget* chips = nullptr;
    const QList<SeveridadAlarma> visibles = severidadesVisibles();
    const QSet<SeveridadAlarma> filtro = filtroEfectivo();
    // With fewer than two visible severities there is nothing to choose between, so no chips are
    // made. A selection still in force can then be cleared with the button in the note below.
    if (visibles.size() >= 2) {
        chips = new QWidget(_superior);
        auto* flujo = new FlujoChips(8, 8, chips);
        QPointer<AlarmasTab> vivo(this);
        auto* todasChip = chipFiltro(u"Todas"_s, filtro.isEmpty(), [vivo] {
            if (vivo)
                vivo->todas();
        });
        todasChip->setObjectName(u"chipTodas"_s);
        flujo->addWidget(todasChip);
        for (SeveridadAlarma s : visibles) {
            auto* chip = chipFiltro(
                s.etiqueta(), filtro.contains(s),
                [vivo, s] {
                    if (vivo)
                        vivo->alternarSeveridad(s);
                },
                colorSeveridad(s).rgba());
            chip->setObjectName(u"chip_"_s + s.codigoCloud());
            flujo->addWidget(chip);
        }
    }
    if (chips && !_estrecha) {
        cabecera->addStretch(1);
        chips->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        cabecera->addWidget(chips, 0, Qt::AlignRight | Qt::AlignTop);
        col->addLayout(cabecera);
    } else {
        // Also taken when there are no chips, so the title is added in either case.
        col->addLayout(cabecera);
        if (chips) {
            col->addSpacing(10);
            col->addWidget(chips);
        }
    }
    col->addSpacing(14);
    const QList<Alarma> abiertas = alarmasAbiertas();
    // Cuando el filtro esconde alarmas, se dice cuántas se ven de cuántas, con el modo de verlas todas.
    qsizetype enCurso = 0;
    // Counts the open alarms without the filter, as the total to compare with those listed.
    for (const Alarma& a : _controlador->alarmas())
        enCurso += a.abierta() ? 1 : 0;
    // With 5 open and 2 matching, the note reads "2 de 5 · el filtro esconde 3 alarmas"; with 4
    // matching it ends in "1 alarma". A filter that hides nothing shows no note.
    if (!filtro.isEmpty() && abiertas.size() < enCurso) {
        auto* nota = new QWidget(_superior);
        nota->setObjectName(u"notaFiltro"_s);
        auto* fila = new QHBoxLayout(nota);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(10);
        const qsizetype escondidas = enCurso - abiertas.size();
        fila->addWidget(
            texto(u"%1 de %2 · el filtro esconde %3"_s.arg(abiertas.size())
                      .arg(enCurso)
                      .arg(escondidas == 1 ? u"1 alarma"_s : QString::number(escondidas) + u" alarmas"_s),
                  12.5, 500, TokensDetalle::grisTexto, nota));
        QPointer<AlarmasTab> vivo(this);
        auto* todasBoton = chipFiltro(u"Mostrar todas"_s, false, [vivo] {
            if (vivo)
                vivo->todas();
        });
        todasBoton->setObjectName(u"mostrarTodas"_s);
        fila->addWidget(todasBoton);
        fila->addStretch(1);
        col->addWidget(nota);
        col->addSpacing(12);
    }
    // The wording tells an installation without alarms from a filter without matches. In the
    // second case the note can appear as well, starting with "0 de 3".
    if (abiertas.isEmpty()) {
        col->addWidget(tarjetaMensaje(filtro.isEmpty() ? u"No hay alarmas activas en esta instalación."_s
                                                       : u"No hay alarmas activas para este filtro."_s,
                                      _superior));
    } else {
        for (const Alarma& a : abiertas) {
            col->addWidget(_fila(a));
            col->addSpacing(8);
        }
    }
    col->addSpacing(28);
    // Index 0 keeps the block above the history and the final stretch.
    _columna->insertWidget(0, _superior);
    _historial->setSeveridades(filtro);
    // The list page is brought forward last, once its content is complete; this also leaves the
    // loading or error page.
    _pila->setCurrentWidget(_desplazable);
}
