/*
 * Shows the pending notifications in a floating menu, grouped by day, or an empty page when there
 * are none. mostrarCentroAvisos opens a CentroAvisos, which reads the service once when built and
 * again on every avisosCambiado, then hands the notifications to ListaAvisos or switches to the
 * empty page. The list keeps its rows by notification id, so a refresh moves existing widgets
 * instead of recreating them. Row actions call the asynchronous service methods and do not touch
 * the rows themselves; what is on screen changes when the service signals. The menu's result value
 * carries the request to open the preferences back to the coroutine.
 */
#include "CentroAvisos.h"

#include "FilaAviso.h"
#include "NotificacionesServicio.h"
#include "PreferenciasAvisosScreen.h"
#include "TokensAvisos.h"

#include "Kit/Asistente/CabeceraAsistente.h"
#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Flotantes/MenuFlotante.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace CentroAvisosInterno {

using namespace TokensAvisos;

// Indexed from zero while QDate months start at one, so _dia subtracts one: month 3 reads index 2,
// MAR.
const QStringList meses{u"ENE"_s, u"FEB"_s, u"MAR"_s, u"ABR"_s, u"MAY"_s, u"JUN"_s,
                        u"JUL"_s, u"AGO"_s, u"SEP"_s, u"OCT"_s, u"NOV"_s, u"DIC"_s};
// Each row enters 35 ms after the one above it, up to the 350 ms cap, which is reached at position
// 10.
constexpr int pasoEntradaMs = 35;
constexpr int maximoEntradaMs = 350;

// Botón redondo con un icono y su ayuda, en la cabecera del centro.
class BotonIcono : public QAbstractButton
{
public:
    BotonIcono(IconoMaterial icono, const QString& ayuda, QWidget* padre = nullptr)
        : QAbstractButton(padre), _icono(icono)
    {
        setToolTip(ayuda);
        // The button has no text, so the help string is also the name that screen readers
        // announce.
        setAccessibleName(ayuda);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves; paintEvent depends on
        // that to show and remove the hover disc.
        setAttribute(Qt::WA_Hover);
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(destacado, 0.08));
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        _icono.pintar(p, QRectF(rect()), 20, QColor::fromRgba(destacado));
    }

private:
    IconoMaterial _icono;
};

// Lo que se ve sin avisos: la campana tachada en un disco rojo claro y dos frases.
class SinAvisos : public QWidget
{
public:
    explicit SinAvisos(QWidget* padre = nullptr) : QWidget(padre)
    {
        setObjectName(u"sinAvisos"_s);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(40, 0, 40, 40);
        columna->addStretch(1);
        auto* disco = new QWidget;
        disco->setFixedSize(88, 88);
        // The disc is a plain QWidget with no class of its own: this filter intercepts its paint
        // event and draws the circle and the bell.
        disco->installEventFilter(this);
        _disco = disco;
        columna->addWidget(disco, 0, Qt::AlignHCenter);
        columna->addSpacing(18);
        auto* titulo = new QLabel(u"No tienes avisos pendientes"_s);
        titulo->setFont(Tokens::fuente(16, 700));
        titulo->setStyleSheet(u"color: "_s + Tokens::css(textoFuerte));
        titulo->setAlignment(Qt::AlignCenter);
        columna->addWidget(titulo);
        columna->addSpacing(6);
        auto* texto =
            new QLabel(u"Cuando salte una alarma en tus instalaciones aparecerá aquí. Al verla, sale "
                       u"de la lista."_s);
        texto->setFont(Tokens::fuente(13, 400));
        texto->setStyleSheet(u"color: "_s + Tokens::css(textoGris));
        texto->setAlignment(Qt::AlignCenter);
        texto->setWordWrap(true);
        columna->addWidget(texto);
        columna->addStretch(1);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == _disco && evento->type() == QEvent::Paint) {
            QPainter p(_disco);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(destacado, 0.08));
            p.drawEllipse(QRectF(_disco->rect()));
            Iconos::campanaSilenciada.pintar(p, QRectF(_disco->rect()), 40, QColor::fromRgba(destacado));
            // Marks the event as handled, so the disc's own paintEvent does not run after this
            // drawing.
            return true;
        }
        return QWidget::eventFilter(objeto, evento);
    }

private:
    QWidget* _disco = nullptr;
};

// Day heading for the list. The first one gets 2 px above it instead of 14, since there is no
// earlier group to separate it from. It is created without a parent and gets one when the caller
// adds it to a layout.
QLabel* cabeceraDia(const QString& texto, bool primera)
{
    auto* l = new QLabel(texto);
    QFont f = Tokens::fuente(11, 700, 1);
    l->setFont(f);
    l->setStyleSheet(u"color: "_s + Tokens::css(textoGris));
    l->setContentsMargins(6, primera ? 2 : 14, 0, 4);
    l->setObjectName(u"diaAvisos"_s);
    return l;
}

// Callers pass a QPointer that was captured before an asynchronous call, so the context may be
// null by the time the result arrives; the message is then dropped.
void mensajeError(QWidget* contexto, const QString& texto)
{
    if (contexto)
        SnackBarUtils::mostrar(contexto, texto, u"\ue000"_s, QColor::fromRgba(error));
}

} // namespace CentroAvisosInterno

// ─── Insignia ─────────────────────────────────────────────────────────────────────────────────────

InsigniaIcono::InsigniaIcono(IconoMaterial icono, QWidget* padre) : QWidget(padre), _icono(icono)
{
    setFixedSize(sizeHint());
}

void InsigniaIcono::paintEvent(QPaintEvent*)
{
    using namespace TokensAvisos;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // The centre of the gradient sits 30% in from the top left and its radius is 80% of the width:
    // for a 40 px badge, centre (12, 12) and radius 32.
    QRadialGradient degradado(r.left() + r.width() * 0.3, r.top() + r.height() * 0.3, r.width() * 0.8);
    degradado.setColorAt(0, Tokens::mezclar(destacado, blanco, 0.93));
    degradado.setColorAt(1, Tokens::mezclar(destacado, blanco, 0.80));
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawEllipse(r);
    _icono.pintar(p, r, 22, QColor::fromRgba(destacado));
}

// ─── Lista ────────────────────────────────────────────────────────────────────────────────────────

ListaAvisos::ListaAvisos(NotificacionesServicio* servicio, std::function<void()> cerrar, QWidget* padre)
    : QWidget(padre), _servicio(servicio), _cerrar(std::move(cerrar)), _area(new QScrollArea(this))
{
    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(0, 0, 0, 0);
    _area->setWidgetResizable(true);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->viewport()->setAutoFillBackground(false);
    auto* contenido = new QWidget;
    _columna = new QVBoxLayout(contenido);
    _columna->setContentsMargins(18, 6, 18, 18);
    _columna->setSpacing(2);
    // The stretch takes the spare height and keeps the rows at the top. actualizar removes it
    // along with everything else and adds it again at the end.
    _columna->addStretch(1);
    AreaTransparente::ponerContenido(_area, contenido);
    fuera->addWidget(_area);
}

// Compares local calendar dates, not elapsed hours: a notification from 23:50 seen at 00:10 is
// already AYER. Both times are converted to local before the date is taken, because the day can
// differ in another zone. Any other difference, including a date in the future, gives day and
// month, such as "3 MAR".
QString ListaAvisos::_dia(const QDateTime& fecha, const QDateTime& ahora)
{
    const qint64 dias = fecha.toLocalTime().date().daysTo(ahora.toLocalTime().date());
    if (dias == 0)
        return u"HOY"_s;
    if (dias == 1)
        return u"AYER"_s;
    const QDate d = fecha.toLocalTime().date();
    return QString::number(d.day()) + u' ' + CentroAvisosInterno::meses[d.month() - 1];
}

// Position 0 enters at once, position 4 after 140 ms, and from position 10 on all wait 350 ms, so
// a long list does not keep its last rows waiting.
int ListaAvisos::retrasoEntradaMs(int posicion)
{
    using namespace CentroAvisosInterno;
    return std::min(pasoEntradaMs * posicion, maximoEntradaMs);
}

void ListaAvisos::abrir(const Aviso& aviso)
{
    // Se cierra el centro y se abre la instalación aunque marcarlo falle; el fallo se dice después.
    QPointer<QWidget> contexto = parentWidget() ? window() : nullptr;
    // Held in a local because _cerrar may take down the centre that contains this list, and the
    // service is still needed afterwards to open the link.
    QPointer<NotificacionesServicio> servicio = _servicio;
    if (!servicio)
        return;
    // The callback is tied to the service and captures only the window, so the result can arrive
    // after this list has gone.
    QCoro::connect(servicio->marcarLeido(aviso), servicio.data(), [contexto](bool hecho) {
        if (!hecho)
            CentroAvisosInterno::mensajeError(contexto, u"No se pudo marcar el aviso como visto"_s);
    });
    if (_cerrar)
        _cerrar();
    servicio->abrir(aviso.enlace);
}

// Brings the list to the given notifications in three steps: drop rows whose id is gone, empty the
// layout, and fill it again in the order received, creating only the missing rows.
void ListaAvisos::actualizar(const QList<Aviso>& avisos)
{
    using namespace CentroAvisosInterno;
    // Las filas que siguen se reutilizan (sin repetir su entrada); las que ya no están se van.
    QSet<qint64> ids;
    for (const Aviso& a : avisos)
        ids.insert(a.id);
    for (auto it = _filas.begin(); it != _filas.end();) {
        // Hidden at once because deleteLater waits for the event loop, and the row would otherwise
        // stay visible until then. The deferral also lets a row whose own action led here finish
        // its handler.
        if (!ids.contains(it.key())) {
            (*it)->hide();
            (*it)->deleteLater();
            // erase already returns the next iterator, so this branch must not advance it again.
            it = _filas.erase(it);
        } else {
            ++it;
        }
    }
    // Headings are rebuilt on each call, since their text depends on the current day as well as on
    // the notifications.
    for (QWidget* c : std::as_const(_cabeceras))
        c->deleteLater();
    _cabeceras.clear();
    while (_columna->count() > 0) {
        // takeAt hands over the layout item, and deleting it does not delete the widget it held.
        // The kept rows remain children of the content widget and go back into the layout below.
        QLayoutItem* item = _columna->takeAt(0);
        delete item;
    }
    // The actions hold a guarded pointer, so one that runs after the list has been destroyed does
    // nothing.
    QPointer<ListaAvisos> yo(this);
    FilaAviso::Acciones acciones;
    acciones.abrir = [yo](const Aviso& a) {
        if (yo)
            yo->abrir(a);
    };
    acciones.marcarVisto = [yo](const Aviso& a) {
        if (!yo || !yo->_servicio)
            return;
        QPointer<QWidget> contexto = yo->window();
        QCoro::connect(yo->_servicio->marcarLeido(a), yo->_servicio.data(), [contexto](bool hecho) {
            if (!hecho)
                mensajeError(contexto, u"No se pudo marcar el aviso como visto"_s);
        });
    };
    acciones.borrar = [yo](const Aviso& a) {
        if (!yo || !yo->_servicio)
            return;
        QPointer<QWidget> contexto = yo->window();
        QCoro::connect(yo->_servicio->borrar(a), yo->_servicio.data(), [contexto](bool hecho) {
            if (!hecho)
                mensajeError(contexto, u"No se pudo borrar el aviso"_s);
        });
    };
    // Read once, so all the headings of one pass are measured against the same day even if
    // midnight falls in between.
    const QDateTime ahora = Reloj::actual().ahora();
    QString diaAnterior;
    int posicion = 0;
    for (const Aviso& a : avisos) {
        const QString dia = _dia(a.creadoEn, ahora);
        // A heading goes in whenever the day text changes from the previous notification. This
        // relies on the input being grouped by day: HOY, HOY, AYER gives two headings, but HOY,
        // AYER, HOY would give three.
        if (dia != diaAnterior) {
            auto* c = cabeceraDia(dia, _cabeceras.isEmpty());
            _cabeceras.append(c);
            _columna->addWidget(c);
            diaAnterior = dia;
        }
        AparicionSuave* envoltura = _filas.value(a.id);
        if (!envoltura) {
            auto* fila = new FilaAviso(a, acciones);
            // Only the first fill is staggered; a row that appears later enters without delay,
            // whatever its position.
            envoltura = new AparicionSuave(fila, _primera ? retrasoEntradaMs(posicion) : 0);
            envoltura->setObjectName(u"entrada-"_s + QString::number(a.id));
            _filas.insert(a.id, envoltura);
        }
        _columna->addWidget(envoltura);
        ++posicion;
    }
    _columna->addStretch(1);
    // CentroAvisos does not call this method with an empty list, so the staggered entrance is kept
    // for the first time there is something to show.
    _primera = false;
}

QStringList ListaAvisos::cabeceras() const
{
    QStringList textos;
    for (QWidget* c : _cabeceras)
        if (auto* l = qobject_cast<QLabel*>(c))
            textos << l->text();
    return textos;
}

// Walks the layout rather than _filas to return the rows in the order they are displayed. Headings
// fail the cast, and so does the stretch, whose widget is null.
QList<FilaAviso*> ListaAvisos::filas() const
{
    QList<FilaAviso*> lista;
    for (int i = 0; i < _columna->count(); ++i)
        if (auto* e = qobject_cast<AparicionSuave*>(_columna->itemAt(i)->widget()))
            if (auto* f = qobject_cast<FilaAviso*>(e->hijo()))
                lista.append(f);
    return lista;
}

// ─── Centro ───────────────────────────────────────────────────────────────────────────────────────

CentroAvisos::CentroAvisos(NotificacionesServicio* servicio, std::function<void()> cerrar,
                           std::function<void()> abrirPreferencias, QWidget* padre)
    : QWidget(padre), _servicio(servicio)
{
    using namespace CentroAvisosInterno;
    setObjectName(u"centroAvisos"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    _marcarTodo = new BotonIcono(Iconos::vistoTodo, u"Marcar todo como visto"_s);
    _marcarTodo->setObjectName(u"marcarTodoVisto"_s);
    connect(_marcarTodo, &QAbstractButton::clicked, this, [this] {
        if (!_servicio)
            return;
        QPointer<QWidget> contexto = window();
        QCoro::connect(_servicio->marcarTodosLeidos(), _servicio.data(), [contexto](bool hecho) {
            if (!hecho)
                mensajeError(contexto, u"No se pudieron marcar los avisos como vistos"_s);
        });
    });
    // Sin acción de cierre propia, se cierra la ventana flotante que contiene el centro.
    auto cerrarCentro = [this, cerrar = std::move(cerrar)] {
        if (cerrar)
            cerrar();
        else
            MenuFlotante::cerrar(this);
    };
    _preferencias = new BotonIcono(Iconos::ajustes, u"Preferencias de avisos"_s);
    _preferencias->setObjectName(u"preferenciasAvisos"_s);
    // Without an action of its own, the button closes the menu with valorPreferencias as its
    // result, which mostrarCentroAvisos checks once the menu has closed.
    connect(_preferencias, &QAbstractButton::clicked, this, [this, abrir = std::move(abrirPreferencias)] {
        if (abrir)
            abrir();
        else
            MenuFlotante::cerrar(this, QVariant(valorPreferencias));
    });
    _cabecera = new CabeceraAsistente(new InsigniaIcono(Iconos::campana), u"Avisos"_s, subtitulo(0),
                                      {_marcarTodo, _preferencias}, cerrarCentro, std::nullopt);
    columna->addWidget(_cabecera);
    auto* cuerpo = new QWidget;
    _cuerpo = new QStackedLayout(cuerpo);
    _sinAvisos = new AparicionSuave(new SinAvisos);
    _lista = new ListaAvisos(servicio, cerrarCentro);
    _cuerpo->addWidget(_sinAvisos);
    _cuerpo->addWidget(_lista);
    columna->addWidget(cuerpo, 1);
    connect(_servicio, &NotificacionesServicio::avisosCambiado, this, &CentroAvisos::actualizar);
    // The signal only reports later changes, so the first load is done by hand. It has to come
    // last: it uses the header, the button and both pages created above.
    actualizar();
}

QString CentroAvisos::subtitulo(int pendientes)
{
    if (pendientes == 0)
        return u"Nada pendiente"_s;
    if (pendientes == 1)
        return u"1 aviso pendiente"_s;
    return QString::number(pendientes) + u" avisos pendientes"_s;
}

// Answers from the page on display, so it reflects the last call to actualizar.
bool CentroAvisos::vacio() const
{
    return _cuerpo->currentWidget() == _sinAvisos;
}

void CentroAvisos::actualizar()
{
    const QList<Aviso> avisos = _servicio ? _servicio->avisos() : QList<Aviso>();
    // Only unread notifications count as pending, while the list shows all of them. With five
    // notifications, two of them read, the subtitle says 3; with all read it says "Nada
    // pendiente", the button is hidden and the list stays.
    const int pendientes = static_cast<int>(
        std::count_if(avisos.cbegin(), avisos.cend(), [](const Aviso& a) { return !a.leido(); }));
    _subtitulo = subtitulo(pendientes);
    _cabecera->setSubtitulo(_subtitulo);
    _marcarTodo->setVisible(pendientes > 0);
    // The list is not updated here: its old rows stay behind the empty page until the next call
    // with notifications removes those that are gone.
    if (avisos.isEmpty()) {
        _cuerpo->setCurrentWidget(_sinAvisos);
    } else {
        _lista->actualizar(avisos);
        _cuerpo->setCurrentWidget(_lista);
    }
}

QCoro::Task<> mostrarCentroAvisos(QWidget* contexto, NotificacionesServicio* servicio)
{
    NotificacionesServicio* s = servicio ? servicio : &NotificacionesServicio::instancia();
    // The coroutine is suspended while the menu is open, and the service or the context widget may
    // be destroyed meanwhile; the guarded pointers make that detectable on resuming.
    QPointer<NotificacionesServicio> vivo(s);
    QPointer<QWidget> desde(contexto);
    MenuFlotante::Constructor constructor = [vivo](QWidget*) -> QWidget* {
        // With an empty close action, the centre closes the floating menu that contains it.
        return new CentroAvisos(vivo, {});
    };
    const auto valor =
        co_await MenuFlotante::mostrar(contexto, std::move(constructor), true, false, QSizeF(560, 760));
    // Cerrado para ir a las preferencias: se abren desde donde se abrió el centro, si sigue ahí.
    if (desde && valor && valor->toString() == CentroAvisos::valorPreferencias)
        co_await mostrarPreferenciasAvisos(desde, nullptr, vivo);
}
