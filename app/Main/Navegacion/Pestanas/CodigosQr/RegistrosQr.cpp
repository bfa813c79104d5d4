/*
 * Turns the visitor records of a QR code into labels, CSV bytes and a searchable list, and draws
 * the options that decide whether a code asks for those records and after how many seconds. The
 * list keeps its state in two optionals, the loaded records and an error, and every change to them
 * or to the search text ends in _mostrar, which throws the body away and builds it again. Loading
 * and deleting are coroutines that may outlive the widget, so they check a QPointer after each
 * wait before touching members. The dialog function builds the list first, then the frame around
 * it, and finally hands the frame's button and subtitle back to the list. The options widget lays
 * out its children by hand, so its size hint and its placement must use the same distances.
 */
#include "RegistrosQr.h"

#include "InterruptorQr.h"
#include "NivelQr.h"
#include "TarjetasCodigosQr.h"
#include "TokensCodigosQr.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Marco/BarraCarga.h"
#include "Kit/Marco/EtiquetaAcortada.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <csv.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace RegistrosQrInterno {

// Plain text is forced because QLabel otherwise guesses the format: an error message containing
// something like "<b>" would be rendered as markup instead of being shown as it is.
QLabel* texto(const QString& t, double tamano, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Tokens::fuente(tamano, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

// El círculo con la inicial de la empresa.
class Avatar final : public QWidget
{
public:
    Avatar(QString letra, QWidget* padre) : QWidget(padre), _letra(std::move(letra)) { setFixedSize(36, 36); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensCodigosQr::fondoPildora));
        p.drawEllipse(rect());
        p.setPen(QColor::fromRgba(TokensCodigosQr::acento));
        p.setFont(Tokens::fuente(15, 700));
        p.drawText(rect(), Qt::AlignCenter, _letra);
    }

private:
    QString _letra;
};

class BotonMasRegistro final : public QAbstractButton
{
public:
    // Every row's button carries the same object name, so a particular one has to be found through
    // its row.
    explicit BotonMasRegistro(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(u"masRegistroQr"_s);
        setToolTip(u"Más"_s);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Iconos::masVertical.pintar(p, rect(), 20, QColor::fromRgba(Tokens::iconoSecundario));
    }
};

// Una ficha de retraso: marcada, en rojo de marca.
class FichaRetraso final : public QAbstractButton
{
public:
    // The seconds go into the object name, and OpcionesRegistroQr compares that name to decide
    // which chip stays marked; changing the prefix here means changing it there too.
    FichaRetraso(int segundos, QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(u"retrasoQr_"_s + QString::number(segundos));
        setText(RegistrosQr::etiquetaRetraso(segundos));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(12.5, 600));
    }
    // Measured with the chip's own font, with 12 px to spare on each side: a text 40 px wide gives
    // a chip of 64 by 30. The height of 30 matches the corner radius of 15 in paintEvent, which
    // makes the ends round, and the 30 that OpcionesRegistroQr::sizeHint reserves for the row.
    QSize sizeHint() const override { return {QFontMetrics(font()).horizontalAdvance(text()) + 24, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset centres the 1 px border on whole pixels, so it is neither blurred
        // nor cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor rojo = QColor::fromRgba(TokensCodigosQr::acento);
        p.setPen(QPen(isChecked() ? rojo : QColor::fromRgba(TokensCodigosQr::bordeTarjeta), 1));
        p.setBrush(isChecked() ? QColor::fromRgba(TokensCodigosQr::fondoPildora)
                               : QColor::fromRgba(Tokens::blanco));
        p.drawRoundedRect(r, 15, 15);
        p.setPen(isChecked() ? rojo : QColor::fromRgba(TokensCodigosQr::titulo));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace RegistrosQrInterno

namespace RegistrosQr {

QList<int> retrasos()
{
    return {0, 5, 10, 20, 30, 60, 120};
}

// Minutes come from an integer division, so 120 gives "2 min" but 90 would give "1 min". Values of
// a minute or more in retrasos() should therefore be multiples of 60.
QString etiquetaRetraso(int segundos)
{
    if (segundos == 0)
        return u"Al momento"_s;
    if (segundos < 60)
        return QString::number(segundos) + u" s"_s;
    return QString::number(segundos / 60) + u" min"_s;
}

QString textoPildora(int registros)
{
    if (registros == 0)
        return u"Pide registro · nadie aún"_s;
    return registros == 1 ? u"1 registro"_s : QString::number(registros) + u" registros"_s;
}

QString personas(int n)
{
    return n == 1 ? u"1 persona"_s : QString::number(n) + u" personas"_s;
}

// The three fields are joined with spaces before the search, so a query may run from one into the
// next: "acme ana" finds company "Acme" with name "Ana". An empty query matches every record.
bool coincide(const RegistroQr& r, const QString& consulta)
{
    return normalizarBusquedaQr(r.empresa + u' ' + r.nombre + u' ' + r.email).contains(consulta);
}

// The apostrophe goes in before the quoting, so it ends up inside the quotes: =1+1 becomes
// "'=1+1". It is part of the exported data, and a phone number starting with "+" gets it as well.
// An empty text gives just the two quotes.
QByteArray campoCsv(const QString& texto)
{
    QByteArray bytes = texto.toUtf8();
    if (!bytes.isEmpty() && QByteArrayView("=+-@\t\r").contains(bytes.front()))
        bytes.prepend('\'');
    // With no destination, csv_write2 only returns the length it needs, counting the outer quotes
    // and the doubled inner ones; the second call fills a buffer of exactly that size. For a"b the
    // first call returns 6, for "a""b". Both calls must receive the same bytes and the same quote
    // character.
    const std::size_t tamano =
        csv_write2(nullptr, 0, bytes.constData(), static_cast<std::size_t>(bytes.size()), '"');
    QByteArray salida(static_cast<qsizetype>(tamano), Qt::Uninitialized);
    csv_write2(salida.data(), tamano, bytes.constData(), static_cast<std::size_t>(bytes.size()), '"');
    return salida;
}

// Each line break is written before its record, which is why none is left at the end; with no
// records the result is the mark and the header alone. The date is the one field that skips
// campoCsv, so its format must not contain a semicolon, a quote or a line break.
QByteArray csv(const QList<RegistroQr>& registros)
{
    QByteArray salida("\xEF\xBB\xBF");
    salida += "Fecha;Empresa;Nombre;Email";
    for (const RegistroQr& r : registros) {
        salida += "\r\n";
        salida += TextosTarjetaQr::fecha(r.fecha).toUtf8();
        salida += ';' + campoCsv(r.empresa) + ';' + campoCsv(r.nombre) + ';' + campoCsv(r.email);
    }
    return salida;
}

} // namespace RegistrosQr

// The search field and the _area layout must exist before the first _mostrar, which uses both.
// That call puts up the loading bar, and _cargar comes after it because a QCoro task starts
// running at once: if it finished without waiting, its own _mostrar would still be the last.
ListaRegistrosQr::ListaRegistrosQr(CodigoQr qr, CodigosQrRepositorio* repositorio, Exportar exportar,
                                   PreguntarBorrar preguntar, QWidget* padre)
    : QWidget(padre), _qr(std::move(qr)), _repositorio(repositorio), _exportar(std::move(exportar)),
      _preguntar(std::move(preguntar)), _busqueda(new QLineEdit)
{
    using namespace RegistrosQrInterno;
    setObjectName(u"listaRegistrosQr"_s);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    if (!_qr.pideRegistro()) {
        auto* nota =
            texto(u"Este QR ya no pide registro: estos son los que se registraron cuando lo pedía."_s, 12.5,
                  400, TokensCodigosQr::textoGris, this);
        nota->setObjectName(u"notaRegistrosQr"_s);
        nota->setWordWrap(true);
        col->addWidget(nota);
    }
    _busqueda->setObjectName(u"buscarRegistrosQr"_s);
    _campoBusqueda = decoracionCampoEditor(_busqueda, u"Buscar por empresa, nombre o email"_s);
    _campoBusqueda->setParent(this);
    _campoBusqueda->hide();
    col->addWidget(_campoBusqueda);
    auto* caja = new QWidget(this);
    // The fixed height keeps the dialog from jumping when the loading bar, a message or the rows
    // replace one another.
    caja->setFixedHeight(380);
    _area = new QVBoxLayout(caja);
    _area->setContentsMargins(0, 0, 0, 0);
    col->addWidget(caja);
    connect(_busqueda, &QLineEdit::textChanged, this, [this] { _mostrar(); });
    _mostrar();
    _cargar();
}

// The frame that owns these two widgets is built around the list, so they can only arrive after
// construction. The _mostrar call brings them up to date with whatever has loaded by then, and
// until they arrive it skips them.
void ListaRegistrosQr::ponerBotones(BotonDialogoPrincipal* exportar, QLabel* subtitulo)
{
    _botonExportar = exportar;
    _etiquetaSubtitulo = subtitulo;
    _mostrar();
}

// While nothing is loaded this is just the code's name; with three records for "Feria" it becomes
// "Feria · 3 personas". The count is of everything loaded, not of what the search leaves visible.
QString ListaRegistrosQr::subtitulo() const
{
    if (!_registros)
        return _qr.nombre;
    return _qr.nombre + u" · "_s + RegistrosQr::personas(static_cast<int>(_registros->size()));
}

// The order of the checks sets the priority: an error wins even when records are loaded. An empty
// result means either that loading goes on or that there are rows to show, and _mostrar tells the
// two apart by looking at _registros.
QString ListaRegistrosQr::avisoArea() const
{
    if (_error)
        return *_error;
    if (!_registros)
        return {};
    if (_registros->isEmpty())
        return u"Todavía no se ha registrado nadie."_s;
    const QString consulta = normalizarBusquedaQr(_busqueda->text());
    // The search counts only with more than 5 records, the same limit that shows the field. If
    // "ana" is typed with 6 records and one is deleted, the field disappears and the 5 left are
    // all listed, instead of being filtered by a text nobody can see. _mostrar applies the same
    // limit, and the two must agree.
    if (_registros->size() > 5 && !consulta.isEmpty() &&
        std::none_of(_registros->begin(), _registros->end(),
                     [&](const RegistroQr& r) { return RegistrosQr::coincide(r, consulta); }))
        return u"Nadie coincide con la búsqueda."_s;
    return {};
}

// A body already replaced stays a child until its deferred deletion runs. It was hidden, so the
// visibility test leaves its rows out and no record is returned twice.
QList<QWidget*> ListaRegistrosQr::filas() const
{
    QList<QWidget*> r;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().startsWith(u"filaRegistroQr_"_s) && w->isVisibleTo(this))
            r << w;
    return r;
}

void ListaRegistrosQr::_mostrar()
{
    using namespace RegistrosQrInterno;
    if (_etiquetaSubtitulo)
        _etiquetaSubtitulo->setText(subtitulo());
    if (_botonExportar)
        _botonExportar->setEnabled(_registros && !_registros->isEmpty());
    _campoBusqueda->setVisible(_registros && _registros->size() > 5);
    // deleteLater keeps the old body alive until control returns to the event loop, so it is
    // hidden first: otherwise it would share the area with the new one for a moment.
    if (_cuerpo) {
        _cuerpo->hide();
        _cuerpo->deleteLater();
        _cuerpo = nullptr;
    }
    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    const QString aviso = avisoArea();
    if (!aviso.isEmpty()) {
        auto* l = texto(aviso, 13.5, 400, _error ? TokensCodigosQr::mensajeError : TokensCodigosQr::textoGris,
                        cuerpo);
        l->setObjectName(u"avisoRegistrosQr"_s);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        col->addStretch();
        col->addWidget(l);
        col->addStretch();
    } else if (!_registros) {
        ponerBarraCargaCentrada(col, cuerpo);
    } else {
        auto* vista = new QScrollArea(cuerpo);
        AreaTransparente::preparar(vista);
        auto* lista = new QWidget;
        auto* filas = new QVBoxLayout(lista);
        filas->setContentsMargins(0, 0, 0, 0);
        filas->setSpacing(2);
        // An empty query, whether nothing was typed or the list is too short to search, turns the
        // filter off in the loop below.
        const QString consulta = _registros->size() > 5 ? normalizarBusquedaQr(_busqueda->text()) : QString();
        QPointer<ListaRegistrosQr> yo(this);
        for (const RegistroQr& r : *_registros) {
            if (!consulta.isEmpty() && !RegistrosQr::coincide(r, consulta))
                continue;
            auto* fila = new QWidget(lista);
            fila->setObjectName(u"filaRegistroQr_"_s + QString::number(r.id));
            fila->setFixedHeight(64);
            auto* h = new QHBoxLayout(fila);
            h->setContentsMargins(4, 4, 4, 4);
            h->setSpacing(12);
            const QString empresa = r.empresa.trimmed();
            // The letter is taken after trimming, so " acme" gives "A", and a company that is
            // blank or only spaces gives "?".
            h->addWidget(new Avatar(empresa.isEmpty() ? u"?"_s : empresa.left(1).toUpper(), fila));
            auto* textos = new QVBoxLayout;
            textos->setSpacing(0);
            auto* e = new EtiquetaAcortada(r.empresa, fila);
            e->setFont(Tokens::fuente(14, 700));
            textos->addWidget(e);
            auto* n = new EtiquetaAcortada(r.nombre, fila);
            n->setFont(Tokens::fuente(13));
            textos->addWidget(n);
            auto* m = new EtiquetaAcortada(r.email, fila);
            m->setFont(Tokens::fuente(12.5));
            m->setTextInteractionFlags(Qt::TextSelectableByMouse);
            textos->addWidget(m);
            h->addLayout(textos, 1);
            h->addWidget(texto(TextosTarjetaQr::fecha(r.fecha), 12, 400, TokensCodigosQr::textoGris, fila));
            auto* mas = new BotonMasRegistro(fila);
            h->addWidget(mas);
            // The handler keeps its own copy because r refers to an element of _registros, which a
            // deletion can move or destroy while the menu is still open.
            const RegistroQr registro = r;
            connect(mas, &QAbstractButton::clicked, this, [yo, mas, registro] {
                if (!yo)
                    return;
                auto* menu = new QMenu(mas);
                menu->setObjectName(u"menuRegistroQr"_s);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                aplicarTemaMenuEditor(menu);
                menu->addAction(itemMenuEditor(u"copiar"_s, TokensCodigosQr::iconoCopiar,
                                               u"Copiar el email"_s, false, menu));
                menu->addAction(itemMenuEditor(u"borrar"_s, Iconos::borrar, u"Borrar"_s, true, menu));
                connect(menu, &QMenu::triggered, yo.data(), [yo, registro](QAction* a) {
                    const QString v = a->data().toString();
                    // The choice is handled in a later turn of the event loop, once the menu has
                    // finished with its own event. Deleting ends in a rebuild that discards the
                    // row's button, and the menu is a child of that button.
                    QMetaObject::invokeMethod(
                        yo.data(),
                        [yo, registro, v] {
                            if (!yo)
                                return;
                            // Any value other than "copiar" leads to deletion, so a third menu
                            // action needs its own branch before this else.
                            if (v == u"copiar"_s) {
                                if (QClipboard* c = QGuiApplication::clipboard())
                                    c->setText(registro.email);
                                SnackBarUtils::mostrar(yo, u"Email copiado"_s,
                                                       QString(QChar(Iconos::checkCirculo.codigo())));
                            } else {
                                yo->borrar(registro);
                            }
                        },
                        Qt::QueuedConnection);
                });
                menu->popup(mas->mapToGlobal(QPoint(0, mas->height())));
            });
            filas->addWidget(fila);
        }
        filas->addStretch();
        AreaTransparente::ponerContenido(vista, lista);
        col->addWidget(vista);
    }
    _cuerpo = cuerpo;
    _area->addWidget(cuerpo);
    // A layout shows a widget added to a visible parent only in a later event; the explicit call
    // makes the new body count as visible straight away, which filas() depends on.
    cuerpo->show();
}

// The result fills either _registros or _error, never both, and the redraw reads them. The dialog
// may be closed during the wait, so yo is checked before any member is used.
QCoro::Task<> ListaRegistrosQr::_cargar()
{
    QPointer<ListaRegistrosQr> yo(this);
    QPointer<CodigosQrRepositorio> repo = _repositorio;
    if (!repo)
        co_return;
    auto tarea = repo->registrosDe(_qr);
    auto r = co_await std::move(tarea);
    if (!yo)
        co_return;
    if (r.ok())
        _registros = std::move(r).valor();
    else
        _error = u"No se pudieron cargar: "_s + r.error().texto();
    _mostrar();
}

// The record is taken by value because the coroutine goes on after its caller has returned, and a
// reference might then point to nothing. Without a question function nothing is deleted.
QCoro::Task<> ListaRegistrosQr::borrar(RegistroQr registro)
{
    QPointer<ListaRegistrosQr> yo(this);
    if (!_preguntar)
        co_return;
    auto pregunta = _preguntar(registro);
    const bool si = co_await std::move(pregunta);
    // The order matters: yo comes first because _repositorio is a member and cannot be read once
    // the list is gone. The repository is checked here as it may have disappeared while the
    // question was open.
    if (!yo || !si || !_repositorio)
        co_return;
    QPointer<CodigosQrRepositorio> repo = _repositorio;
    auto tarea = repo->eliminarRegistro(registro);
    const auto r = co_await std::move(tarea);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _error = u"No se pudo borrar: "_s + r.error().texto();
    } else if (_registros) {
        // The record is removed from the loaded list by its id, with no new load. Dropping from 6
        // to 5 also hides the search field in the redraw that follows.
        _registros->removeIf([&](const RegistroQr& x) { return x.id == registro.id; });
    }
    _mostrar();
}

// The builder lambda holds the repository through a QPointer, so if it is destroyed before the
// lambda runs the list receives null, not a dangling pointer. The lambda owns its copies of the
// code and of both functions.
QCoro::Task<> mostrarRegistrosQr(QWidget* contexto, CodigoQr qr, CodigosQrRepositorio* repositorio,
                                 ListaRegistrosQr::Exportar exportar,
                                 ListaRegistrosQr::PreguntarBorrar preguntar)
{
    QPointer<CodigosQrRepositorio> repo(repositorio);
    ConstructorDialogoEditor constructor = [qr = std::move(qr), repo, exportar = std::move(exportar),
                                            preguntar =
                                                std::move(preguntar)](ContextoDialogoEditor d) -> QWidget* {
        auto* lista = new ListaRegistrosQr(qr, repo, exportar, preguntar);
        QPointer<ListaRegistrosQr> viva(lista);
        auto* cerrar = new BotonDialogoSecundario(u"Cerrar"_s, [d] { d.cerrar(); });
        cerrar->setObjectName(u"cerrarRegistrosQr"_s);
        auto* csv = new BotonDialogoPrincipal(
            u"Exportar CSV"_s,
            [viva, exportar] {
                // Exports everything loaded, ignoring the search. The list is watched through viva
                // because the button and the list are separate widgets, and nothing in the
                // callback itself keeps the list alive.
                if (viva && viva->registros() && exportar)
                    exportar(*viva->registros());
            },
            TokensCodigosQr::iconoDescargar);
        csv->setObjectName(u"exportarRegistrosQr"_s);
        auto* marco = new MarcoDialogoEditor({.icono = TokensCodigosQr::iconoPersonas,
                                              .titulo = u"Registros"_s,
                                              .subtitulo = qr.nombre,
                                              .contenido = lista,
                                              .acciones = {cerrar, csv},
                                              .anchoMaximo = 560,
                                              .peligro = false});
        // Only possible once the frame exists, since the subtitle label belongs to it. From here
        // on the list replaces the plain name given above with its own subtitle and controls
        // whether the export button is enabled.
        lista->ponerBotones(csv, marco->etiquetaSubtitulo());
        return marco;
    };
    const auto r = co_await mostrarDialogoEditorVariante(contexto, std::move(constructor));
    (void)r;
}

OpcionesRegistroQr::OpcionesRegistroQr(bool registro, int retraso,
                                       std::function<void(bool)> alCambiarRegistro,
                                       std::function<void(int)> alCambiarRetraso, QWidget* padre)
    : QWidget(padre), _registro(registro), _retraso(retraso),
      _alCambiarRegistro(std::move(alCambiarRegistro)), _alCambiarRetraso(std::move(alCambiarRetraso)),
      _interruptor(new InterruptorQr(u"pedirRegistroQr"_s, false, this)),
      _hueco(new Animacion(std::chrono::milliseconds(220), this))
{
    using namespace RegistrosQrInterno;
    setObjectName(u"opcionesRegistroQr"_s);
    // The initial state is set before toggled is connected, so building the widget neither calls
    // alCambiarRegistro nor starts the animation.
    _interruptor->setChecked(registro);
    _titulo = texto(u"Pedir datos a quien lo escanee"_s, 14, 600, TokensCodigosQr::titulo, this);
    _explicacion =
        texto(u"Empresa, nombre y email, con la aceptación de la política de privacidad. Solo se le "
              u"pide una vez en cada dispositivo."_s,
              12.5, 400, TokensCodigosQr::textoGris, this);
    _explicacion->setWordWrap(true);
    _rotulo = texto(u"Antes de pedirlos, deja verlo"_s, 12.5, 600, TokensCodigosQr::textoGris, this);
    for (int s : RegistrosQr::retrasos()) {
        auto* f = new FichaRetraso(s, this);
        // A delay that is not among those offered leaves every chip unmarked, although retraso()
        // still returns it.
        f->setChecked(s == retraso);
        // A checkable button flips itself on each click, so clicking the marked chip would unmark
        // it. Setting all of them again by name keeps exactly the clicked one marked. setChecked
        // does not emit clicked, so this handler is not entered again.
        connect(f, &QAbstractButton::clicked, this, [this, s] {
            _retraso = s;
            for (QAbstractButton* x : _fichas)
                x->setChecked(x->objectName() == u"retrasoQr_"_s + QString::number(s));
            if (_alCambiarRetraso)
                _alCambiarRetraso(s);
        });
        _fichas << f;
    }
    // The opening starts directly at its end value, without animating, when the widget is created
    // with registration already on.
    _hueco->setValor(registro ? 1.0 : 0.0);
    // At each step the size hint has changed, so the parent layout is told, the children are
    // placed again and the border is redrawn at the new height.
    connect(_hueco, &Animacion::cambiado, this, [this] {
        updateGeometry();
        _colocar();
        update();
    });
    connect(_interruptor, &QAbstractButton::toggled, this, [this](bool si) {
        _registro = si;
        if (si)
            _hueco->adelante();
        else
            _hueco->atras();
        if (_alCambiarRegistro)
            _alCambiarRegistro(si);
    });
    _colocar();
}

double OpcionesRegistroQr::apertura() const
{
    return _hueco->valor();
}

// The upper part is always counted in full and only the chips' part grows with the animation: with
// a label 16 px high it measures 78, so halfway through it adds 39. The distances repeat those in
// _colocar; changing one without the other cuts off the chips or leaves a gap.
QSize OpcionesRegistroQr::sizeHint() const
{
    // The minimum of 360 stops a widget not yet laid out from asking for a very tall, narrow text.
    // At 360 the text gets 272: 32 go to the side margins and 56 to the switch's column.
    const int ancho = std::max(width(), 360);
    const int arriba =
        16 + std::max(26, _titulo->sizeHint().height() + 4 + _explicacion->heightForWidth(ancho - 32 - 56)) +
        16;
    const int abajo = 8 + _rotulo->sizeHint().height() + 8 + 30 + 16;
    return {ancho, arriba + static_cast<int>(std::round(abajo * _hueco->valor()))};
}

void OpcionesRegistroQr::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

void OpcionesRegistroQr::_colocar()
{
    const int ancho = width();
    _interruptor->move(ancho - 16 - _interruptor->width(), 16);
    const int textoAncho = ancho - 32 - 56;
    _titulo->setGeometry(16, 16, textoAncho, _titulo->sizeHint().height());
    const int altoExplicacion = _explicacion->heightForWidth(textoAncho);
    // QRect::bottom() is one less than top plus height, so adding 5 leaves a gap of 4. A title 18
    // px high at 16 has its bottom at 33, and the explanation starts at 38, which is the 16 + 18 +
    // 4 of sizeHint.
    _explicacion->setGeometry(16, _titulo->geometry().bottom() + 5, textoAncho, altoExplicacion);
    // The row starts below whichever reaches lower, the switch (16 + 26) or the explanation, so a
    // short text never lets the label slide under the switch.
    int y = std::max(16 + 26, _explicacion->geometry().bottom() + 1) + 16 + 8;
    _rotulo->setGeometry(16, y, ancho - 32, _rotulo->sizeHint().height());
    y += _rotulo->sizeHint().height() + 8;
    int x = 16;
    for (QAbstractButton* f : _fichas) {
        const QSize s = f->sizeHint();
        f->setGeometry(x, y, s.width(), s.height());
        x += s.width() + 8;
    }
    // Label and chips stay visible during the whole animation, also while closing, and the
    // widget's lower edge gradually covers them. At 0 they are hidden, so the keyboard cannot
    // reach them while registration is off.
    const bool abierto = _hueco->valor() > 0;
    _rotulo->setVisible(abierto);
    for (QAbstractButton* f : _fichas)
        f->setVisible(abierto);
}

void OpcionesRegistroQr::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo = QColor::fromRgba(TokensCodigosQr::acento);
    fondo.setAlphaF(static_cast<float>(TokensCodigosQr::alfaCaja * (_registro ? 1.0 : 0.0)));
    QPainterPath c;
    c.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    // The fill follows _registro and not the animation, so the tint appears or goes at the first
    // repaint after the change while the height is still moving. The border is drawn in both
    // states.
    if (_registro)
        p.fillPath(c, fondo);
    p.setPen(QPen(QColor::fromRgba(TokensCodigosQr::bordeCaja), 1));
    p.drawPath(c);
}
