/*
 * Builds a user's access log dialog and the button that opens it, whose second line sums up the
 * latest logins. The dialog keeps the raw rows fetched so far; cargar appends a page to them, and
 * _pintar rebuilds the summary, the filter chips and the list from that state, so a change of
 * filter or of loading state is a change of member followed by a repaint. The loads are coroutines
 * that resume after a wait during which the widget may have been destroyed, so they check a
 * QPointer to themselves before touching members again. The button awaits the dialog and then
 * reloads its own line.
 */
#include "RegistroAccesosDialog.h"

#include "PiezasUsuarioDetalle.h"
#include "TokensUsuarioDetalle.h"
#include "UsuarioDetalleRepositorio.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Backend/HoraServidor.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

// Messages from this dialog go out under their own category, so logging rules can turn them on or
// off without touching the rest.
Q_LOGGING_CATEGORY(lcVisorAccesos, "VisorAccesos")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace RegistroAccesosInterno {

namespace T = TokensUsuarioDetalle;

// Colours stay as QRgb and become QColor through fromRgba at the point of use; the plain
// QColor(QRgb) constructor would ignore the alpha byte.
inline constexpr QRgb verde = T::enLinea;
inline constexpr QRgb grisIcono = T::iconoAcceso;
inline constexpr QRgb fondoResumen = T::fondoResumenAccesos;

// fromUtf16 gets no length here, so it reads the family name up to its terminating zero.
QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// The colour goes into the palette's WindowText role, which leaves the stylesheet free for callers
// that add a background. With a null parent the label has no owner until the caller places it in a
// layout.
QLabel* etiqueta(const QString& texto, double px, QFont::Weight peso, QColor color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// Texto de una línea que se corta con puntos suspensivos al ancho que tenga.
class LineaCortada final : public QLabel
{
public:
    // The Ignored horizontal policy lets the layout make the label narrower than its text. With
    // the default policy the text's own width would hold the row open and there would be nothing
    // to cut.
    LineaCortada(QString texto, QWidget* padre) : QLabel(padre), _completo(std::move(texto))
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(_completo);
    }
    // The uncut text. QLabel::text() returns what is on screen, which may already end in an
    // ellipsis, so the accessors of the pieces below read this one.
    const QString& completo() const { return _completo; }

protected:
    // The cut starts from _completo each time and not from the text shown, so the words come back
    // when the label widens again. It happens only on a resize: a font set after the layout has
    // run does not redo it.
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        setText(fontMetrics().elidedText(_completo, Qt::ElideRight, width()));
    }

private:
    QString _completo;
};

// The table is built once, on the first call. An event name that is not in it gets the fallback
// icon, so a new kind of event still draws a row.
IconoMaterial iconoDe(const QString& evento)
{
    static const QHash<QString, quint32> iconos{
        {u"inicio_sesion"_s, 0xea77},          {u"cierre_sesion"_s, 0xe9ba},
        {u"apertura_app"_s, 0xe89e},           {u"cierre_app"_s, 0xe5cd},
        {u"cierre_estimado"_s, 0xe51b},        {u"intento_fallido"_s, 0xe897},
        {u"personificacion_inicio"_s, 0xe9ed}, {u"personificacion_fin"_s, 0xe9ed}};
    return IconoMaterial(iconos.value(evento, 0xe836));
}

} // namespace RegistroAccesosInterno

namespace RegistroAccesosPiezas {

// --- PuntoEstado ---

PuntoEstado::PuntoEstado(bool activo, QWidget* padre) : QWidget(padre)
{
    using namespace RegistroAccesosInterno;
    setObjectName(u"puntoEstado"_s);
    setFixedSize(22, 22);
    setActivo(activo);
}

// Creates the animation on first use, as a child of the dot. A dot that has never been active has
// none, which is why the other methods test _ctrl before using it.
Animacion* PuntoEstado::ctrl()
{
    using namespace RegistroAccesosInterno;
    if (!_ctrl) {
        _ctrl = new Animacion(std::chrono::milliseconds(1600), this);
        connect(_ctrl, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    return _ctrl;
}

bool PuntoEstado::latiendo() const
{
    using namespace RegistroAccesosInterno;
    return _ctrl && _ctrl->animando();
}

// Setting true on a dot that is already beating leaves the beat alone, so repeated calls do not
// make the halo jump back to its start; _arranques counts only the real starts. Setting false
// stops the animation but keeps the object for the next start.
void PuntoEstado::setActivo(bool activo)
{
    using namespace RegistroAccesosInterno;
    _activo = activo;
    if (activo && !latiendo()) {
        ctrl()->setValor(0);
        ctrl()->repetir(false);
        ++_arranques;
    } else if (!activo && _ctrl) {
        _ctrl->detener();
    }
    update();
}

// The halo grows and fades with t: at t = 0 its radius is 5, hidden under the dot, with opacity
// 0.3; at t = 0.5 it is 8 with 0.15; at t = 1 it is 11 with 0. Eleven is half of the fixed 22 px
// side, so the halo just reaches the edge without being clipped. The dot is painted last to stay
// on top.
void PuntoEstado::paintEvent(QPaintEvent*)
{
    using namespace RegistroAccesosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centro(width() / 2.0, height() / 2.0);
    if (_activo && _ctrl) {
        const double v = std::clamp(_ctrl->valor(), 0.0, 1.0);
        const double t = Curva::salida().transformar(v);
        QColor halo = QColor::fromRgba(verde);
        halo.setAlphaF(static_cast<float>((1 - t) * 0.3));
        p.setBrush(halo);
        const double r = (10 + 12 * t) / 2;
        p.drawEllipse(centro, r, r);
    }
    p.setBrush(QColor::fromRgba(_activo ? verde : T::grisApagado));
    p.drawEllipse(centro, 5, 5);
}

// --- CabeceraDia ---

CabeceraDia::CabeceraDia(const QDate& dia, const QDate& hoy, QWidget* padre)
    : QLabel(TextosAccesos::cabeceraDia(dia, hoy).toUpper(), padre)
{
    using namespace RegistroAccesosInterno;
    // The text was turned into capitals before it reached QLabel, so text() returns it in capitals
    // too.
    setObjectName(u"cabeceraDia"_s);
    QFont f = fuente(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(T::grisApagado));
    setPalette(pal);
    setContentsMargins(4, 10, 0, 4);
}

// --- FilaAcceso ---

class CuadroIcono final : public QWidget
{
public:
    // The square is 32 px and the icon 18, so the 7 px offset used when painting centres it: 7 +
    // 18 + 7 = 32. Changing one of these sizes means changing the others.
    CuadroIcono(IconoMaterial icono, QColor color, QWidget* padre)
        : QWidget(padre), _icono(icono), _color(color)
    {
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The background is the icon's own colour at 8 %, so a failed attempt gets a pale red
        // square with no separate colour to keep in step.
        QColor fondo = _color;
        fondo.setAlphaF(0.08f);
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(QRectF(rect()), 9, 9);
        _icono.pintar(p, QRectF(7, 7, 18, 18), 18, _color);
    }

private:
    IconoMaterial _icono;
    QColor _color;
};

// Lays out icon, texts and time in one row. The text column takes the stretch, so when space runs
// short the two cut lines give way while the time keeps its width. The "En uso" badge and the
// device line are created only when there is something to show, and their pointers stay null
// otherwise.
FilaAcceso::FilaAcceso(const AccesoRegistrado& acceso, QWidget* padre) : QWidget(padre), _acceso(acceso)
{
    using namespace RegistroAccesosInterno;
    setObjectName(u"filaAcceso"_s);
    const bool fallido = acceso.evento == u"intento_fallido"_s;
    const QColor tinta = QColor::fromRgba(fallido ? T::rojo : grisIcono);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 10, 12, 10);
    fila->setSpacing(12);
    fila->addWidget(new CuadroIcono(iconoDe(acceso.evento), tinta, this), 0, Qt::AlignVCenter);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* primera = new QHBoxLayout;
    primera->setSpacing(8);
    _texto = new LineaCortada(TextosAccesos::textoEvento(acceso), this);
    _texto->setFont(fuente(13.5, QFont::DemiBold));
    QPalette pal = _texto->palette();
    pal.setColor(QPalette::WindowText, fallido ? tinta : QColor::fromRgba(T::titulo));
    _texto->setPalette(pal);
    primera->addWidget(_texto, 1);
    if (acceso.enLinea) {
        _enUso = etiqueta(u"En uso"_s, 10.5, QFont::DemiBold, QColor::fromRgba(T::blanco), this);
        _enUso->setObjectName(u"enUso"_s);
        // The stylesheet sets only background, corners and padding; the white of the text comes
        // from the palette. name() gives the colour as #rrggbb, without alpha.
        _enUso->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; padding: 1px 8px; }"_s.arg(
            QColor::fromRgba(verde).name()));
        primera->addWidget(_enUso, 0);
    }
    textos->addLayout(primera);
    const QString dispositivo = TextosAccesos::dispositivoDe(acceso);
    if (!dispositivo.isEmpty()) {
        _segunda = new LineaCortada(dispositivo, this);
        _segunda->setFont(fuente(11.5));
        QPalette p2 = _segunda->palette();
        p2.setColor(QPalette::WindowText, QColor::fromRgba(T::subtitulo));
        _segunda->setPalette(p2);
        textos->addWidget(_segunda);
    }
    fila->addLayout(textos, 1);
    // Cifras de ancho fijo: las horas de la columna quedan alineadas.
    QFont fh = Fuentes::fuente(u"Roboto Mono"_s, 12.5, QFont::DemiBold);
    // An estimated closing has no exact time, so its hour is introduced with "hacia las ", while
    // the other events show the bare hour.
    const QString h = (acceso.evento == u"cierre_estimado"_s ? u"hacia las "_s : QString()) +
                      TextosAccesos::hora(acceso.momento);
    _hora = etiqueta(h, 12.5, QFont::DemiBold, QColor::fromRgba(T::titulo), this);
    _hora->setFont(fh);
    fila->addWidget(_hora, 0, Qt::AlignVCenter);
}

// The cast relies on the constructor putting a LineaCortada in _texto. Replacing it with a plain
// QLabel would compile and break here at run time.
QString FilaAcceso::texto() const
{
    using namespace RegistroAccesosInterno;
    return static_cast<LineaCortada*>(_texto)->completo();
}

QString FilaAcceso::segundaLinea() const
{
    using namespace RegistroAccesosInterno;
    return _segunda ? static_cast<LineaCortada*>(_segunda)->completo() : QString();
}

QString FilaAcceso::horaTexto() const
{
    using namespace RegistroAccesosInterno;
    return _hora->text();
}

// The badge itself is the state: it exists only if the entry was online when the row was built. A
// row does not follow later changes; the list is rebuilt instead.
bool FilaAcceso::enUso() const
{
    using namespace RegistroAccesosInterno;
    return _enUso != nullptr;
}

void FilaAcceso::paintEvent(QPaintEvent*)
{
    using namespace RegistroAccesosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor borde = QColor::fromRgba(T::rojo);
    if (_acceso.evento == u"intento_fallido"_s)
        borde.setAlphaF(0.25f);
    else
        borde = QColor::fromRgba(T::bordeTarjeta);
    p.setPen(QPen(borde, 1));
    p.setBrush(QColor::fromRgba(T::tarjeta));
    // A 1 px pen is drawn half to each side of its path. Moving the rectangle in by 0.5 keeps the
    // whole border inside the widget; on the bare rect the outer half would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// --- Resumen ---

Resumen::Resumen(const QList<AccesoRegistrado>& conectados, const std::optional<AccesoRegistrado>& ultimo,
                 int fallidos, const QDate& hoy, QWidget* padre)
    : QWidget(padre)
{
    using namespace RegistroAccesosInterno;
    setObjectName(u"resumenAccesos"_s);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 10, 12, 10);
    fila->setSpacing(10);
    _punto = new PuntoEstado(!conectados.isEmpty(), this);
    fila->addWidget(_punto, 0, Qt::AlignVCenter);
    QString titulo;
    QString linea;
    // Being connected wins over the last access, which is then not shown. One open session gives
    // "Conectado ahora", two give "Conectado ahora en 2 dispositivos" with both devices joined on
    // the line below. With neither sessions nor a last access the second line stays empty.
    if (!conectados.isEmpty()) {
        titulo = u"Conectado ahora"_s;
        if (conectados.size() >= 2)
            titulo += u" en "_s + QString::number(conectados.size()) + u" dispositivos"_s;
        QStringList equipos;
        for (const auto& c : conectados)
            equipos << TextosAccesos::dispositivoDe(c);
        linea = equipos.join(u" · "_s);
    } else if (ultimo) {
        titulo = u"Último acceso: "_s + TextosAccesos::fechaLarga(ultimo->momento, hoy);
        linea = TextosAccesos::dispositivoDe(*ultimo);
    } else {
        titulo = u"Sin accesos registrados"_s;
    }
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    _titulo = etiqueta(titulo, 13.5, QFont::Bold, QColor::fromRgba(T::titulo), this);
    textos->addWidget(_titulo);
    _linea = new LineaCortada(linea, this);
    _linea->setFont(fuente(12));
    QPalette pal = _linea->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(T::subtitulo));
    _linea->setPalette(pal);
    textos->addWidget(_linea);
    fila->addLayout(textos, 1);
    // With zero failures there is no chip and chip() returns an empty string. The text has its own
    // singular: 1 gives "1 intento fallido (7 d)", 3 gives "3 intentos fallidos (7 d)".
    if (fallidos > 0) {
        const QString t = fallidos == 1 ? u"1 intento fallido (7 d)"_s
                                        : QString::number(fallidos) + u" intentos fallidos (7 d)"_s;
        _chip = etiqueta(t, 11, QFont::DemiBold, QColor::fromRgba(T::blanco), this);
        _chip->setObjectName(u"chipFallidos"_s);
        _chip->setToolTip(u"Contraseñas incorrectas en los últimos 7 días"_s);
        _chip->setStyleSheet(u"QLabel { background: %1; border-radius: 9px; padding: 2px 8px; }"_s.arg(
            QColor::fromRgba(T::rojo).name()));
        fila->addWidget(_chip, 0, Qt::AlignVCenter);
    }
}

QString Resumen::titulo() const
{
    using namespace RegistroAccesosInterno;
    return _titulo->text();
}

QString Resumen::linea() const
{
    using namespace RegistroAccesosInterno;
    return static_cast<LineaCortada*>(_linea)->completo();
}

QString Resumen::chip() const
{
    using namespace RegistroAccesosInterno;
    return _chip ? _chip->text() : QString();
}

void Resumen::paintEvent(QPaintEvent*)
{
    using namespace RegistroAccesosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fondoResumen));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

} // namespace RegistroAccesosPiezas

// --- El diálogo ---

RegistroAccesosDialog::RegistroAccesosDialog(QString usuarioId, QString nombre,
                                             UsuarioDetalleRepositorio* repositorio, QWidget* padre)
    : QWidget(padre), _usuarioId(std::move(usuarioId)), _nombre(std::move(nombre)), _repositorio(repositorio)
{
    using namespace RegistroAccesosInterno;
    setObjectName(u"registroAccesosDialog"_s);
    // The height is fixed, so the dialog does not jump as the list goes from loading to rows, to
    // an error or to an empty filter.
    setFixedHeight(520);
    _capa = new QVBoxLayout(this);
    _capa->setContentsMargins(0, 0, 0, 0);
    _capa->setSpacing(10);
    // A permanent holder for the summary. The summary is destroyed and created on each repaint,
    // and the holder keeps its place above the chips without inserting by index in the outer
    // layout.
    _huecoResumen = new QWidget(this);
    auto* hr = new QVBoxLayout(_huecoResumen);
    hr->setContentsMargins(0, 0, 0, 0);
    _capa->addWidget(_huecoResumen);

    auto* chips = new QWidget;
    auto* filaChips = new QHBoxLayout(chips);
    filaChips->setContentsMargins(0, 0, 0, 0);
    filaChips->setSpacing(8);
    for (const FiltroAccesos f : TextosAccesos::filtros()) {
        auto* c = new QPushButton(TextosAccesos::etiqueta(f));
        c->setObjectName(u"chipFiltro_"_s + QString::number(static_cast<int>(f)));
        c->setCheckable(true);
        c->setCursor(Qt::PointingHandCursor);
        c->setFont(fuente(12.5, QFont::DemiBold));
        c->setStyleSheet(u"QPushButton { border: 1px solid %1; border-radius: 14px; padding: 5px 12px; "
                         u"background: %2; color: %3; }"
                         u"QPushButton:checked { background: %4; border-color: %4; color: %5; }"_s.arg(
                             QColor::fromRgba(T::bordeCampo).name(), QColor::fromRgba(T::tarjeta).name(),
                             QColor::fromRgba(T::titulo).name(), QColor::fromRgba(T::rojo).name(),
                             QColor::fromRgba(T::blanco).name()));
        // It listens to clicked and not to toggled: _pintar calls setChecked on these chips, and
        // with toggled that would come back into elegirFiltro.
        connect(c, &QPushButton::clicked, this, [this, f] { elegirFiltro(f); });
        filaChips->addWidget(c);
        _chips.insert(static_cast<int>(f), c);
    }
    filaChips->addStretch(1);
    auto* desplazaChips = new QScrollArea;
    desplazaChips->setFrameShape(QFrame::NoFrame);
    desplazaChips->setWidgetResizable(true);
    desplazaChips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazaChips->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The height is taken from the chips' size hint, so it has to be computed after they have all
    // been added.
    desplazaChips->setFixedHeight(chips->sizeHint().height() + 4);
    desplazaChips->setWidget(chips);
    _capa->addWidget(desplazaChips);

    auto* area = new QScrollArea;
    area->setObjectName(u"listaAccesos"_s);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista = new QWidget;
    _capaLista = new QVBoxLayout(_lista);
    _capaLista->setContentsMargins(0, 0, 6, 0);
    _capaLista->setSpacing(6);
    area->setWidget(_lista);
    _capa->addWidget(area, 1);
    // Both calls come last because they write into the holder, the chips and the list layout
    // created above. cargar runs at once up to its first wait, so the loading text is in place
    // when the constructor returns.
    _pintar();
    cargar();
}

// Entries are not stored: each call derives them again from all the raw rows, the names known so
// far and the server's clock. A page or a name that arrives later therefore takes effect on rows
// that were already loaded.
QList<AccesoRegistrado> RegistroAccesosDialog::entradas() const
{
    return AccesoRegistrado::desdeFilas(_filas, _nombres, _usuarioId, HoraServidor::ahora());
}

QList<AccesoRegistrado> RegistroAccesosDialog::entradasFiltradas() const
{
    QList<AccesoRegistrado> r;
    for (const auto& e : entradas())
        if (TextosAccesos::admite(_filtro, e.evento))
            r << e;
    return r;
}

QAbstractButton* RegistroAccesosDialog::chip(FiltroAccesos filtro) const
{
    return _chips.value(static_cast<int>(filtro));
}

// Filters only what is already loaded; it asks the server for nothing.
void RegistroAccesosDialog::elegirFiltro(FiltroAccesos filtro)
{
    _filtro = filtro;
    _pintar();
}

// Loads the next page, and serves the first load, the retry and the "older" button alike. The
// number of rows held is the offset, so a failed load, which adds no rows, is retried from the
// same point.
QCoro::Task<> RegistroAccesosDialog::cargar()
{
    QPointer<RegistroAccesosDialog> yo(this);
    _cargando = true;
    _error.reset();
    // This repaint also removes the button that was pressed: the error panel is gone and "Cargar
    // más antiguos" gives way to a text, so the list offers no second load while this one is
    // running.
    _pintar();
    auto* repo = _repositorio.data();
    if (!repo) {
        _cargando = false;
        _error = u"No se pudo cargar el registro: la ficha se cerró"_s;
        _pintar();
        co_return;
    }
    const auto pagina = co_await repo->paginaAccesos(_usuarioId, _filas.size());
    // The dialog may have been closed during the wait, and then no member can be touched. From
    // here on members are reached through yo.
    if (!yo)
        co_return;
    std::optional<QString> fallo;
    QList<json> filas;
    if (!pagina.ok())
        fallo = UsuarioDetalleRepositorio::descripcion(pagina.error());
    else
        filas = pagina.valor();
    if (!fallo) {
        QStringList ids;
        for (const auto& f : filas)
            for (const char* c : {"usuario_id", "actor_id"}) {
                const QString id = UsuarioDetalleRepositorio::texto(f, c);
                // Asks only for names still needed: not empty, not the user of this log, not known
                // from earlier pages and not already in the list. If the same unknown actor signs
                // five rows, its id is requested once.
                if (!id.isEmpty() && id != yo->_usuarioId && !yo->_nombres.contains(id) && !ids.contains(id))
                    ids << id;
            }
        // The repository is checked again because it may have gone while the page was on its way.
        // In that case the rows are still added, just without the new names.
        if (!ids.isEmpty() && yo->_repositorio) {
            const auto nombres = co_await yo->_repositorio->nombresUsuarios(ids);
            if (!yo)
                co_return;
            // A failure with the names counts as a failure of the whole page: its rows are not
            // appended, and the retry asks for rows and names again.
            if (!nombres.ok())
                fallo = UsuarioDetalleRepositorio::descripcion(nombres.error());
            else
                for (auto it = nombres.valor().cbegin(); it != nombres.valor().cend(); ++it)
                    yo->_nombres.insert(it.key(), it.value());
        }
    }
    yo->_cargando = false;
    if (fallo) {
        qCDebug(lcVisorAccesos).noquote() << u"Error cargando el registro de accesos: "_s + *fallo;
        yo->_error = u"No se pudo cargar el registro: "_s + *fallo;
    } else {
        yo->_filas.append(filas);
        // A full page is taken as a sign that there are more. If the total is an exact multiple of
        // the page size, the button appears once more, the next load brings zero rows and the
        // button goes away.
        yo->_hayMas = filas.size() == UsuarioDetalleRepositorio::filasPorPagina;
    }
    yo->_pintar();
    // Emitted after success and after failure, once the list already shows the outcome.
    emit yo->cargado();
}

void RegistroAccesosDialog::_pintar()
{
    using namespace RegistroAccesosInterno;
    using namespace RegistroAccesosPiezas;
    // A checkable button flips itself when clicked. Setting the state again from _filtro keeps
    // exactly the chosen chip lit, even when the user presses the one that was already on.
    for (auto it = _chips.cbegin(); it != _chips.cend(); ++it)
        it.value()->setChecked(it.key() == static_cast<int>(_filtro));
    // Deleted on the spot and not deferred, so it leaves the holder's layout before the new one
    // enters. The null pointer is what hides the holder further down when there are no rows.
    delete _resumen;
    _resumen = nullptr;
    const QDateTime ahora = HoraServidor::ahora();
    // The summary uses all the loaded entries and not the filtered ones, so choosing a chip does
    // not alter who is connected or the count of failures.
    const QList<AccesoRegistrado> todas = entradas();
    if (!_filas.isEmpty()) {
        QList<AccesoRegistrado> conectados;
        std::optional<AccesoRegistrado> ultimo;
        for (const auto& e : todas) {
            if (e.enLinea)
                conectados << e;
            // Keeps the first match, so the entries must come newest first for it to be the latest
            // login. Entries marked esActor do not count as an access of this user.
            if (!ultimo && AccesoRegistrado::esInicioDeSesion(e.evento) && !e.esActor)
                ultimo = e;
        }
        _resumen = new Resumen(conectados, ultimo, TextosAccesos::fallidosRecientes(todas, ahora),
                               ahora.toLocalTime().date(), _huecoResumen);
        _huecoResumen->layout()->addWidget(_resumen);
    }
    _huecoResumen->setVisible(_resumen != nullptr);
    _pintarLista();
}

void RegistroAccesosDialog::_pintarLista()
{
    using namespace RegistroAccesosInterno;
    using namespace RegistroAccesosPiezas;
    // Cleared before the widgets go, so it does not point to a button waiting to be deleted.
    _botonMas = nullptr;
    while (auto* item = _capaLista->takeAt(0)) {
        if (auto* w = item->widget()) {
            // This can run inside the click of one of these very buttons, so they are deleted
            // later, when control is back in the event loop. Until then they are still children of
            // _lista, and hiding them keeps them from showing under the new content. The layout
            // item is separate from its widget and has to be deleted by hand.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Stretches above and below centre the widget vertically, and the box takes all the free
    // height of the list. The messages that replace the rows use it and then return.
    const auto centrado = [this](QWidget* w) {
        auto* caja = new QWidget;
        auto* c = new QVBoxLayout(caja);
        c->addStretch(1);
        c->addWidget(w, 0, Qt::AlignHCenter);
        c->addStretch(1);
        _capaLista->addWidget(caja, 1);
        return caja;
    };
    // The order of the cases matters: an error covers even the rows already loaded, which remain
    // in _filas and return once a retry clears it. The full loading text appears only with no
    // rows; with rows, they stay and the notice goes at the end.
    if (_error) {
        auto* caja = new QWidget;
        auto* c = new QVBoxLayout(caja);
        auto* t = etiqueta(*_error, 13, QFont::Normal, QColor::fromRgba(T::subtitulo), caja);
        t->setObjectName(u"errorAccesos"_s);
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignCenter);
        c->addWidget(t);
        auto* reintentar = new QPushButton(u"Reintentar"_s, caja);
        reintentar->setObjectName(u"reintentarAccesos"_s);
        reintentar->setFlat(true);
        reintentar->setCursor(Qt::PointingHandCursor);
        connect(reintentar, &QPushButton::clicked, this, [this] { cargar(); });
        c->addWidget(reintentar, 0, Qt::AlignHCenter);
        centrado(caja);
        return;
    }
    if (_cargando && _filas.isEmpty()) {
        auto* espera = etiqueta(u"Cargando…"_s, 13, QFont::Normal, QColor::fromRgba(T::rojo), nullptr);
        espera->setObjectName(u"cargandoAccesos"_s);
        centrado(espera);
        return;
    }
    const QDate hoy = HoraServidor::ahora().toLocalTime().date();
    const QList<AccesoRegistrado> lista = entradasFiltradas();
    if (lista.isEmpty()) {
        // Tells an empty log from a filter that matches nothing among the rows loaded so far.
        auto* vacio = etiqueta(_filas.isEmpty() ? u"Todavía no hay accesos registrados."_s
                                                : u"Nada de este tipo en lo cargado."_s,
                               13, QFont::Normal, QColor::fromRgba(T::grisApagado), nullptr);
        vacio->setObjectName(u"vacioAccesos"_s);
        centrado(vacio);
        return;
    }
    std::optional<QDate> anterior;
    int i = 0;
    for (const auto& e : lista) {
        const QDate dia = e.momento.date();
        // A header is added whenever the day differs from that of the previous entry. Rows on the
        // 5th, 5th and 4th give two headers, before the first and the third. This needs entries of
        // one day to be together; otherwise the day's header would repeat.
        if (!anterior || *anterior != dia)
            _capaLista->addWidget(new CabeceraDia(dia, hoy));
        anterior = dia;
        auto* fila = new FilaAcceso(e);
        // The index counts rows and not headers, so a change of day leaves no gap in the stagger.
        // As the rows are created anew on each repaint, their entrance plays again when the filter
        // changes or a page arrives.
        _capaLista->addWidget(new PiezasUsuarioDetalle::EntradaEscalonada(
            fila, PiezasUsuarioDetalle::EntradaEscalonada::duracionAccesoMs(i), 10));
        ++i;
    }
    if (_hayMas) {
        if (_cargando) {
            auto* espera = etiqueta(u"Cargando…"_s, 12, QFont::Normal, QColor::fromRgba(T::rojo), nullptr);
            espera->setObjectName(u"cargandoMas"_s);
            _capaLista->addWidget(espera, 0, Qt::AlignHCenter);
        } else {
            auto* mas = new QPushButton(u"Cargar más antiguos"_s);
            mas->setObjectName(u"cargarMasAntiguos"_s);
            mas->setFlat(true);
            mas->setCursor(Qt::PointingHandCursor);
            mas->setFont(fuente(12.5, QFont::DemiBold));
            connect(mas, &QPushButton::clicked, this, [this] { cargar(); });
            _botonMas = mas;
            _capaLista->addWidget(mas, 0, Qt::AlignHCenter);
        }
    }
    // Takes the leftover height, so that a few rows stay at the top instead of spreading over the
    // list.
    _capaLista->addStretch(1);
}

QCoro::Task<> mostrarRegistroAccesos(QWidget* contexto, QString nombre, QString usuarioId,
                                     UsuarioDetalleRepositorio* repositorio)
{
    // The builder holds the repository through a QPointer: if it has been destroyed by the time
    // the content is built, the dialog receives null and shows its error message instead of using
    // a dangling pointer.
    QPointer<UsuarioDetalleRepositorio> repo(repositorio);
    ConstructorDialogoEditor constructor = [nombre, usuarioId, repo](ContextoDialogoEditor d) -> QWidget* {
        auto* contenido = new RegistroAccesosDialog(usuarioId, nombre, repo.data());
        return new MarcoDialogoEditor(
            {.icono = IconoMaterial(0xe889),
             .titulo = u"Registro de accesos"_s,
             .subtitulo = nombre,
             .contenido = contenido,
             .acciones = {new BotonDialogoPrincipal(u"Cerrar"_s, [d] { d.cerrar(true); })},
             .anchoMaximo = 620,
             .peligro = false});
    };
    // The boolean result is not used; what matters to the caller is when the wait ends.
    co_await mostrarDialogoEditor<bool>(contexto, constructor);
}

// --- El botón de la ficha ---

BotonRegistroAccesos::BotonRegistroAccesos(QString usuarioId, UsuarioDetalleRepositorio* repositorio,
                                           std::function<QCoro::Task<>()> onAbrir, QWidget* padre)
    : QWidget(padre), _usuarioId(std::move(usuarioId)), _repositorio(repositorio),
      _onAbrir(std::move(onAbrir))
{
    using namespace RegistroAccesosInterno;
    setObjectName(u"botonRegistroAccesos"_s);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(58);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(14, 10, 14, 10);
    fila->setSpacing(12);
    auto* icono = new QLabel(QString(QChar(IconoMaterial(0xe889).codigo())), this);
    icono->setFont(IconoMaterial(0xe889).fuenteIcono(22));
    QPalette pi = icono->palette();
    pi.setColor(QPalette::WindowText, QColor::fromRgba(T::rojo));
    icono->setPalette(pi);
    fila->addWidget(icono, 0, Qt::AlignVCenter);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(
        etiqueta(u"Registro de accesos"_s, 13.5, QFont::DemiBold, QColor::fromRgba(T::titulo), this));
    _linea = new QLabel(this);
    _linea->setObjectName(u"lineaRegistroAccesos"_s);
    textos->addWidget(_linea);
    fila->addLayout(textos, 1);
    auto* chevron = new QLabel(QString(QChar(IconoMaterial(0xe5cc).codigo())), this);
    chevron->setFont(IconoMaterial(0xe5cc).fuenteIcono(20));
    fila->addWidget(chevron, 0, Qt::AlignVCenter);
    // Puts the loading text first, since cargar changes the line only when an answer arrives.
    // Without a repository that text stays.
    _ponerLinea();
    cargar();
}

QString BotonRegistroAccesos::lineaMostrada() const
{
    return _linea->text();
}

// _resumen has three states: no value means the first answer has not arrived and shows
// "Cargando…"; an empty string leaves the line blank after a failure; other text is shown as it
// is.
void BotonRegistroAccesos::_ponerLinea()
{
    using namespace RegistroAccesosInterno;
    const QString t = _resumen.value_or(u"Cargando…"_s);
    // The green, heavier style depends on the text being exactly this one, so rewording it in
    // resumenBoton means changing it here too.
    const bool conectado = t == u"Conectado ahora"_s;
    // The fade is prepared before setText, while the label still has its old text. It is skipped
    // in the constructor, where there is no value yet, and when a reload brings the same text.
    if (_linea->text() != t && _resumen) {
        if (auto* f = FundidoCruzado::antesDeCambiar(_linea, std::chrono::milliseconds(250)))
            f->seguir(_linea);
    }
    _linea->setText(t);
    _linea->setFont(fuente(12, conectado ? QFont::DemiBold : QFont::Normal));
    QPalette pal = _linea->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(conectado ? verde : T::subtitulo));
    _linea->setPalette(pal);
}

QCoro::Task<> BotonRegistroAccesos::cargar()
{
    QPointer<BotonRegistroAccesos> yo(this);
    auto* repo = _repositorio.data();
    if (!repo)
        co_return;
    const auto r = co_await repo->ultimosInicios(_usuarioId);
    if (!yo)
        co_return;
    if (!r.ok()) {
        // An empty string and not an empty optional: the latter would show "Cargando…" again
        // although nothing is being loaded.
        yo->_resumen = QString();
    } else {
        const auto entradas =
            AccesoRegistrado::desdeFilas(r.valor(), {}, yo->_usuarioId, HoraServidor::ahora());
        yo->_resumen = TextosAccesos::resumenBoton(entradas);
    }
    yo->_ponerLinea();
    emit yo->resumenCambiado();
}

// _abierto is set before the wait, so further clicks while the dialog is open do nothing. On
// return it is released and the line is loaded again, since there may have been new accesses
// meanwhile.
QCoro::Task<> BotonRegistroAccesos::_pulsar()
{
    if (_abierto || !_onAbrir)
        co_return;
    QPointer<BotonRegistroAccesos> yo(this);
    _abierto = true;
    co_await _onAbrir();
    if (!yo)
        co_return;
    yo->_abierto = false;
    co_await yo->cargar();
}

void BotonRegistroAccesos::paintEvent(QPaintEvent*)
{
    using namespace RegistroAccesosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(T::bordeCampo), 1.2));
    p.setBrush(QColor::fromRgba(T::tarjeta));
    // The 0.6 inset is half of the 1.2 px pen, which keeps the border whole inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
}

// Acts on release and only inside the button, so pressing and dragging out cancels. The task is
// not awaited: _pulsar goes on by itself while the event returns.
void BotonRegistroAccesos::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        _pulsar();
}
