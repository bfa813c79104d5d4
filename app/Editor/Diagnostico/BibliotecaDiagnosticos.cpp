/*
 * Shows the dialog that lists the diagnostic fichas and edits one of them at a time. The state is
 * the loaded list, the open ficha and the unsaved flag; user actions change it and then call
 * `_actualizar`, which brings list, panel and buttons into line with it. Reading, saving, deleting
 * and asking the user are coroutines during which the dialog may be destroyed, so after each wait
 * they check a QPointer to it before touching members. Edits stay in the open ficha until the
 * repository accepts them. A ficha belongs to a model, identified by `library`, and that is how
 * list, panel and picker match it.
 */
#include "BibliotecaDiagnosticos.h"

#include "SelectorLista.h"

#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Pantallas/PiezasEleccion.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "TokensBibliotecaDiagnosticos.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

// Being inline, its names are also visible as members of the outer namespace, which is how the
// free function at the end reaches `constructor`.
inline namespace BibliotecaDiagnosticosInterno {

namespace TB = TokensBibliotecaDiagnosticos;
namespace IB = IconosBiblioteca;
using namespace EdicionDiagnostico;

// Width of the left column. The size hint of the rows is derived from it, so the two move
// together.
constexpr int anchoLista = 270;

// The label has no parent; the layout it is added to takes ownership.
QLabel* textoLista(const QString& t, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(t);
    l->setFont(Tokens::fuente(px, peso));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}

class DivisorLista final : public QWidget
{
public:
    DivisorLista() { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(TB::divisor));
    }
};

// The contents follow the width of the viewport, so the horizontal bar is off and long names have
// to be elided by the rows.
QScrollArea* areaLista(const QString& nombre)
{
    auto* a = new QScrollArea;
    a->setObjectName(nombre);
    a->setFrameShape(QFrame::NoFrame);
    a->setWidgetResizable(true);
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return a;
}

// El contenido del diálogo, fuera de la corrutina.
ConstructorDialogoEditor constructor(std::optional<QString> cloud, std::optional<QString> token,
                                     DiagnosticosRepositorio* repositorio, int alto)
{
    // Held weakly because the builder runs later: if the repository has been destroyed by then,
    // the dialog receives null and makes its own.
    QPointer<DiagnosticosRepositorio> repo(repositorio);
    return [cloud = std::move(cloud), token = std::move(token), repo,
            alto](ContextoDialogoEditor d) -> QWidget* {
        return new Biblioteca(d, cloud, token, repo.data(), alto);
    };
}

} // namespace BibliotecaDiagnosticosInterno

int altoContenido(int altoVentana)
{
    // The content takes the window height less 220, kept between 420 and 820: a window of 900
    // gives 680, one of 600 gives 420 and one of 1200 gives 820.
    return std::clamp(altoVentana - 220, 420, 820);
}

// ── Una fila de la lista ──

FilaFicha::FilaFicha(FichaDiagnostico ficha, bool abierta, bool sinGuardar, QWidget* padre)
    : QAbstractButton(padre), _ficha(std::move(ficha)), _abierta(abierta), _sinGuardar(sinGuardar)
{
    setObjectName(u"filaFicha_"_s + _ficha.library);
    setText(_ficha.nombre);
    setAccessibleName(_ficha.nombre);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString FilaFicha::subtitulo() const
{
    // The list passes the same unsaved flag to every row, so it counts only on the open one; the
    // others show their number of rules.
    if (_abierta && _sinGuardar)
        return u"Sin guardar"_s;
    return textoReglas(static_cast<int>(_ficha.reglas.size()));
}

QSize FilaFicha::sizeHint() const
{
    // 16 is the 12 of the column's right margin plus the 4 of the list contents, which leaves 254
    // for the row. The height of 54 fits the two lines that `paintEvent` places: 8 to 28 for the
    // name and 28 to 46 for the subtitle.
    return {anchoLista - 16, 54};
}

void FilaFicha::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the outline is centred on the pixels and its outer half is not
    // cut off by the widget's edge.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath forma;
    forma.addRoundedRect(caja, 12, 12);
    if (_abierta)
        p.fillPath(forma, QColor::fromRgba(TB::filaElegida));
    else if (_encima)
        p.fillPath(forma, QColor::fromRgba(Tokens::fondoEncima));
    p.setPen(QPen(_abierta ? QColor::fromRgba(TB::acento) : QColor::fromRgba(TB::borde), _abierta ? 1.2 : 1));
    p.drawPath(forma);
    IB::chip.pintar(p, QRectF(10, 0, 22, height()), 20,
                    _abierta ? QColor::fromRgba(TB::acento) : QColor::fromRgba(TB::gris));
    const double x = 42;
    const QFont nombre = Tokens::fuente(13.5, 600);
    p.setFont(nombre);
    p.setPen(QColor::fromRgba(TB::texto));
    // The name is measured with the same font it is drawn with, otherwise the ellipsis would fall
    // in the wrong place. In a row 254 wide it has 254 - 42 - 10 = 202 pixels.
    const QFontMetricsF m(nombre);
    p.drawText(QRectF(x, 8, width() - x - 10, 20), Qt::AlignLeft | Qt::AlignVCenter,
               m.elidedText(_ficha.nombre, Qt::ElideRight, width() - x - 10));
    p.setFont(Tokens::fuente(12, _abierta && _sinGuardar ? 600 : 400));
    p.setPen(QColor::fromRgba(_abierta && _sinGuardar ? TB::acento : TB::gris));
    p.drawText(QRectF(x, 28, width() - x - 10, 18), Qt::AlignLeft | Qt::AlignVCenter, subtitulo());
}

void FilaFicha::enterEvent(QEnterEvent* e)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(e);
}

void FilaFicha::leaveEvent(QEvent* e)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// ── El diálogo ──

Biblioteca::Biblioteca(ContextoDialogoEditor d, std::optional<QString> cloudUuid,
                       std::optional<QString> token, DiagnosticosRepositorio* repositorio, int alto,
                       QWidget* padre)
    : QWidget(padre), _d(d), _cloud(std::move(cloudUuid)), _token(std::move(token)),
      _repositorio(repositorio ? repositorio : new DiagnosticosRepositorio(nullptr, this))
{
    setObjectName(u"bibliotecaDiagnosticos"_s);
    // A blank identifier counts as no installation, so from here on `has_value` is enough to know
    // whether there is one.
    if (_cloud && _cloud->trimmed().isEmpty())
        _cloud.reset();
    auto* contenido = new QWidget;
    contenido->setFixedHeight(alto);
    auto* fila = new QHBoxLayout(contenido);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);

    auto* columna = new QWidget;
    columna->setFixedWidth(anchoLista);
    auto* lc = new QVBoxLayout(columna);
    lc->setContentsMargins(0, 0, 12, 0);
    lc->setSpacing(10);
    _nueva = new BotonTexto(
        Iconos::anadir, u"Nueva ficha"_s, [this] { nueva(); }, TB::acento);
    _nueva->setObjectName(u"nuevaFicha"_s);
    // A new ficha starts from a device of the installation, so without one there is nothing to
    // choose from. Existing fichas can still be opened and edited.
    _nueva->setEnabled(_cloud.has_value());
    lc->addWidget(_nueva, 0, Qt::AlignLeft);
    _lista = areaLista(u"listaFichas"_s);
    lc->addWidget(_lista, 1);
    fila->addWidget(columna);
    fila->addWidget(new DivisorLista);

    _panel = new QWidget;
    _panel->setObjectName(u"panelFicha"_s);
    _capaPanel = new QVBoxLayout(_panel);
    _capaPanel->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(_panel, 1);

    auto* borrarFicha = new BotonTexto(
        Iconos::borrar, u"Borrar ficha"_s, [this] { borrar(); }, TB::acento);
    borrarFicha->setObjectName(u"borrarFicha"_s);
    _borrarFicha = borrarFicha;
    auto* cerrar = new BotonDialogoSecundario(u"Cerrar"_s, [this] { pedirCierre(); });
    cerrar->setObjectName(u"cerrarBiblioteca"_s);
    _cerrar = cerrar;
    auto* guardarFicha = new BotonDialogoPrincipal(
        u"Guardar"_s, [this] { guardar(); }, IconosBiblioteca::guardar);
    guardarFicha->setObjectName(u"guardarFicha"_s);
    _guardar = guardarFicha;
    auto* marco = new MarcoDialogoEditor(
        {.icono = IB::libro,
         .titulo = u"Biblioteca de diagnósticos"_s,
         .subtitulo = u"Reglas por modelo de equipo: valen en todas las instalaciones"_s,
         .contenido = contenido,
         .acciones = {borrarFicha, cerrar, guardarFicha},
         .anchoMaximo = 1240,
         .peligro = false});
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(marco);

    // Con cambios sin guardar, la barrera y Escape preguntan antes de cerrar.
    QPointer<Biblioteca> yo(this);
    // Returning false lets the close go ahead. Returning true holds it, and `pedirCierre` closes
    // the dialog itself if the user agrees to discard. The callback may be called when the widget
    // no longer exists, hence the weak pointer.
    d.retenerCierre([yo] {
        if (!yo || !yo->_sinGuardar)
            return false;
        yo->pedirCierre();
        return true;
    });
    // This first pass comes before the load so that the spinner is already in place while the
    // repository answers.
    _actualizar();
    // A QCoro task starts at once and carries on when its Task object is dropped, so nobody has to
    // wait for it here.
    _cargar();
}

Biblioteca::~Biblioteca()
{
    // The client exists only once `_equipos` has been called; it is closed here, before Qt deletes
    // it as a child.
    if (_cliente)
        _cliente->cerrar();
}

QList<FilaFicha*> Biblioteca::filas() const
{
    QList<FilaFicha*> r;
    // Only the current contents are searched. An old list waiting for its deferred deletion has
    // already been taken out of the area, so its rows do not appear.
    if (QWidget* w = _lista->widget())
        for (FilaFicha* f : w->findChildren<FilaFicha*>())
            r << f;
    return r;
}

// Returns the text of the empty state or of the failed read, and an empty string while loading or
// when there are rows.
QString Biblioteca::avisoLista() const
{
    if (QWidget* w = _lista->widget()) {
        if (auto* v = w->findChild<Vacio*>())
            return v->texto();
        if (auto* l = w->findChild<QLabel*>(u"avisoLista"_s))
            return l->text();
    }
    return {};
}

QCoro::Task<> Biblioteca::_cargar()
{
    QPointer<Biblioteca> yo(this);
    if (!_repositorio)
        co_return;
    auto lectura = _repositorio->listar();
    auto r = co_await std::move(lectura);
    if (!yo)
        co_return;
    if (!r.ok()) {
        qDebug().noquote() << "[Diagnostico] No se pudo leer la biblioteca:" << r.error().texto();
        // `_fichas` stays without a value, which tells a failed read apart from a library that is
        // really empty.
        yo->_cargaFallida = true;
    } else {
        QList<FichaDiagnostico> fichas = std::move(r).valor();
        ordenarFichas(fichas);
        yo->_fichas = std::move(fichas);
    }
    yo->_actualizar();
}

// Answers true without asking when there is nothing to lose. It only asks: the changes remain in
// the open ficha until the caller replaces it or closes the dialog, so cancelling the picker in
// `nueva` afterwards leaves them as they were.
QCoro::Task<bool> Biblioteca::_descartarCambios()
{
    if (!_sinGuardar || !_abierta)
        co_return true;
    TextosConfirmar textos{
        .boton = u"Descartar"_s, .mensaje = mensajeDescartar(*_abierta), .titulo = u"Cambios sin guardar"_s};
    auto pregunta = confirmar(this, std::move(textos));
    const bool si = co_await std::move(pregunta);
    co_return si;
}

QCoro::Task<> Biblioteca::abrir(FichaDiagnostico ficha)
{
    QPointer<Biblioteca> yo(this);
    // A ficha not yet stored has no id, and two missing ids compare equal, so clicking the row of
    // the new ficha while it is open does nothing either.
    if (_abierta && _abierta->id == ficha.id)
        co_return;
    auto pregunta = _descartarCambios();
    const bool si = co_await std::move(pregunta);
    if (!yo || !si)
        co_return;
    yo->_ponerAbierta(std::move(ficha), false);
}

// No value means that the read failed or the dialog is gone; an empty list means that the read
// worked but no device has a model from the library.
QCoro::Task<std::optional<QList<QVariant>>> Biblioteca::_equipos()
{
    QPointer<Biblioteca> yo(this);
    if (!_cliente)
        _cliente = new DraviumCliente(_token, nullptr, this);
    // It lives in the coroutine frame, so it is still there when the awaited read finishes.
    ControlesDravium controles(_cliente);
    auto lectura = controles.deDevice(_cloud);
    const auto r = co_await std::move(lectura);
    if (!yo || !r.ok())
        co_return std::nullopt;
    QList<QVariant> equipos;
    for (const ControlDravium& c : r.valor())
        if (c.library && !c.library->isEmpty())
            equipos.append(QVariant::fromValue(c));
    co_return equipos;
}

QCoro::Task<> Biblioteca::nueva()
{
    QPointer<Biblioteca> yo(this);
    if (!_cloud)
        co_return;
    auto pregunta = _descartarCambios();
    const bool si = co_await std::move(pregunta);
    if (!yo || !si)
        co_return;
    // A copy of the models that already have a ficha, captured by value by the picker, so that
    // marking its rows does not depend on this dialog still being alive.
    QSet<QString> conFicha;
    if (yo->_fichas)
        for (const FichaDiagnostico& f : *yo->_fichas)
            conFicha.insert(f.library);
    OpcionesSelectorLista opciones{
        .titulo = u"Nueva ficha"_s,
        .subtitulo = u"Elige un equipo de este modelo en la instalación"_s,
        .icono = IB::chip,
        .cargar = [yo]() -> QCoro::Task<std::optional<QList<QVariant>>> {
            // The lambda is not a coroutine itself, so when the dialog is gone it has to return a
            // finished task made by a small inner one.
            if (!yo)
                return []() -> QCoro::Task<std::optional<QList<QVariant>>> { co_return std::nullopt; }();
            return yo->_equipos();
        },
        .texto = [](const QVariant& v) { return v.value<ControlDravium>().nombre; },
        .menor =
            [](const QVariant& a, const QVariant& b) {
                return a.value<ControlDravium>().nombre < b.value<ControlDravium>().nombre;
            },
        .fila =
            [conFicha](const QVariant& v) {
                const auto c = v.value<ControlDravium>();
                const bool marcado = c.library && conFicha.contains(*c.library);
                return FilaLista{.icono = IB::chip,
                                 .marcado = marcado,
                                 .subtitulo = marcado ? u"Su modelo ya tiene ficha: se abre"_s
                                                      : (c.enLinea ? u"Conectado"_s : u"Sin conexión"_s),
                                 .titulo = c.nombre};
            },
        .textoVacio =
            u"Ningún equipo de esta instalación viene de la biblioteca de Dravium: sin modelo no se "
            u"puede crear una ficha."_s};
    auto eleccion = elegirDeLista(this, std::move(opciones));
    const auto elegido = co_await std::move(eleccion);
    if (!yo || !elegido || !elegido->canConvert<ControlDravium>())
        co_return;
    const auto c = elegido->value<ControlDravium>();
    if (!c.library)
        co_return;
    // Searches the current list and not `conFicha`, which was taken before the picker opened: a
    // load may have finished in between. If the model already has a ficha, that one is opened, so
    // that a second one is not started for the same model.
    if (yo->_fichas) {
        const auto it = std::find_if(yo->_fichas->begin(), yo->_fichas->end(),
                                     [&](const FichaDiagnostico& f) { return f.library == *c.library; });
        if (it != yo->_fichas->end()) {
            yo->_ponerAbierta(*it, false);
            co_return;
        }
    }
    // It gets no id, which is what marks it as new for the list and for `borrar`. The chosen
    // device stays as its reference, and it is opened as unsaved so that it can be saved without
    // further edits.
    FichaDiagnostico f;
    f.nombre = c.nombre;
    f.library = *c.library;
    f.referenciaCloudUuid = yo->_cloud;
    f.referenciaControlUuid = c.uuid;
    yo->_ponerAbierta(std::move(f), true);
}

// The editor hands over a function that receives the open ficha and returns the changed one, so
// each change applies to the latest state and not to a copy the editor kept. Any call marks the
// ficha as unsaved, even if the result is equal.
void Biblioteca::editar(std::function<FichaDiagnostico(const FichaDiagnostico&)> cambio)
{
    if (!_abierta || !cambio)
        return;
    _abierta = cambio(*_abierta);
    _sinGuardar = true;
    _actualizar();
}

QCoro::Task<std::optional<ParametroControl>> Biblioteca::elegirParametro(bool ajustables)
{
    QPointer<Biblioteca> yo(this);
    if (!_abierta)
        co_return std::nullopt;
    // The installation the ficha was created from goes before the one the dialog was opened with,
    // since that is where its reference device is.
    const std::optional<QString> cloud =
        _abierta->referenciaCloudUuid ? _abierta->referenciaCloudUuid : _cloud;
    SelectorParametros::OpcionesUno opciones;
    opciones.modelo = _abierta->library;
    opciones.soloAjustables = ajustables;
    auto eleccion = SelectorParametros::mostrarSelectorParametro(this, cloud, _token, std::move(opciones));
    const auto e = co_await std::move(eleccion);
    if (!yo || !e)
        co_return std::nullopt;
    // Only parameters that carry a library parameter can be used, because the rules apply to the
    // model in any installation and not to one particular device. The others are refused with a
    // notice, and the caller receives the same empty result as on a cancel.
    if (e->parametro.parametroLibreria)
        co_return e->parametro;
    yo->_aviso(
        u"Ese parámetro no viene de la biblioteca de Dravium: no se puede usar en las reglas del modelo"_s,
        true);
    co_return std::nullopt;
}

QCoro::Task<> Biblioteca::guardar()
{
    QPointer<Biblioteca> yo(this);
    // `_guardando` rejects a second call while the first write is in progress; `_actualizar` also
    // disables the button and changes its text.
    if (!_abierta || _guardando || !_repositorio)
        co_return;
    _guardando = true;
    _actualizar();
    auto escritura = _repositorio->guardar(*_abierta);
    auto r = co_await std::move(escritura);
    if (!yo)
        co_return;
    yo->_guardando = false;
    if (r.ok()) {
        const FichaDiagnostico guardada = std::move(r).valor();
        // The ficha returned by the repository, and not the one sent, enters the list and becomes
        // the open one. If no list had been loaded, it starts from an empty one.
        yo->_fichas = conGuardada(yo->_fichas.value_or(QList<FichaDiagnostico>()), guardada);
        yo->_ponerAbierta(guardada, false);
        yo->_aviso(u"Ficha guardada"_s, false);
    } else {
        qDebug().noquote() << "[Diagnostico] No se pudo guardar:" << r.error().texto();
        yo->_aviso(u"No se pudo guardar la ficha"_s, true);
        // The unsaved flag is untouched, so this refresh enables the button again for another try.
        // On success `_ponerAbierta` already does the refresh.
        yo->_actualizar();
    }
}

QCoro::Task<> Biblioteca::borrar()
{
    QPointer<Biblioteca> yo(this);
    if (!_abierta)
        co_return;
    // A copy, because the open ficha could be another one after the waits, and the one deleted
    // must be the one named in the question.
    const FichaDiagnostico ficha = *_abierta;
    TextosConfirmar textos{
        .boton = u"Borrar"_s, .mensaje = mensajeBorrarFicha(ficha), .titulo = u"Borrar ficha"_s};
    auto pregunta = confirmar(this, std::move(textos));
    const bool si = co_await std::move(pregunta);
    if (!yo || !si)
        co_return;
    // Without an id it was never stored, so it is enough to close it. With one, the repository
    // goes first: if it fails, the list and the open ficha stay as they were.
    if (ficha.id) {
        if (!yo->_repositorio)
            co_return;
        auto borrado = yo->_repositorio->borrar(*ficha.id);
        const auto r = co_await std::move(borrado);
        if (!yo)
            co_return;
        if (!r.ok()) {
            qDebug().noquote() << "[Diagnostico] No se pudo borrar:" << r.error().texto();
            yo->_aviso(u"No se pudo borrar la ficha"_s, true);
            co_return;
        }
    }
    if (yo->_fichas)
        yo->_fichas = sinModelo(*yo->_fichas, ficha.library);
    yo->_ponerAbierta(std::nullopt, false);
}

QCoro::Task<> Biblioteca::pedirCierre()
{
    QPointer<Biblioteca> yo(this);
    if (!_sinGuardar) {
        _d.cerrar();
        co_return;
    }
    // Escape, the barrier and the button can all arrive here while the question is on screen; the
    // flag keeps it from being asked twice.
    if (_preguntandoCierre)
        co_return;
    _preguntandoCierre = true;
    auto pregunta = _descartarCambios();
    const bool si = co_await std::move(pregunta);
    if (!yo)
        co_return;
    yo->_preguntandoCierre = false;
    if (!si)
        co_return;
    // Cleared before closing so that the callback given to `retenerCierre`, if it is consulted
    // again, lets the close through instead of asking once more.
    yo->_sinGuardar = false;
    yo->_d.cerrar();
}

void Biblioteca::_ponerAbierta(std::optional<FichaDiagnostico> ficha, bool sinGuardar)
{
    _abierta = std::move(ficha);
    // With no ficha open there can be nothing unsaved, whatever the caller passes.
    _sinGuardar = _abierta && sinGuardar;
    _actualizar();
}

// Can be called after any change, even on each keystroke: the list and the panel compare a key
// with the previous one and keep their widgets if it is the same.
void Biblioteca::_actualizar()
{
    _rehacerLista();
    _rehacerPanel();
    _borrarFicha->setVisible(_abierta.has_value());
    _guardar->setVisible(_abierta.has_value());
    _guardar->setEnabled(_sinGuardar && !_guardando);
    _guardar->setText(_guardando ? u"Guardando…"_s : u"Guardar"_s);
    // The two texts differ in width, so the layout has to ask for the size again.
    _guardar->updateGeometry();
}

void Biblioteca::_rehacerLista()
{
    // Solo cuando cambia lo que enseña: una letra del nombre de la ficha abierta no rehace las filas.
    QString firma = _fichas ? u"l"_s : (_cargaFallida ? u"f"_s : u"c"_s);
    // With a loaded list and ficha 3 of model "abc", named "Bomba" and with 2 rules, open and
    // saved, the signature is "l|abc|g|3:abc:Bomba:2". The first edit turns the g into an s and
    // rebuilds the rows once; later ones leave it the same, since the names come from `_fichas`
    // and not from the open ficha.
    const QString abierto = _abierta ? _abierta->library : QString();
    firma += u'|' + abierto + u'|' + (_sinGuardar ? u"s"_s : u"g"_s);
    if (_fichas)
        for (const FichaDiagnostico& f : *_fichas)
            firma += u'|' + QString::number(f.id.value_or(-1)) + u':' + f.library + u':' + f.nombre + u':' +
                     QString::number(f.reglas.size());
    // A new ficha is not in `_fichas`, so its row shows the name being typed. That name has to be
    // in the signature, and here each change of it does rebuild the list.
    const bool nuevaAbierta = _abierta && !_abierta->id;
    if (nuevaAbierta)
        firma += u"|nueva:"_s + _abierta->nombre;
    if (firma == _firmaLista && _lista->widget())
        return;
    _firmaLista = firma;

    auto* contenido = new QWidget;
    auto* l = new QVBoxLayout(contenido);
    l->setContentsMargins(0, 0, 4, 0);
    l->setSpacing(6);
    if (!_fichas) {
        if (_cargaFallida) {
            auto* aviso = textoLista(u"No se pudo leer la biblioteca."_s, 13, TB::gris);
            aviso->setObjectName(u"avisoLista"_s);
            aviso->setWordWrap(true);
            l->addWidget(aviso);
        } else {
            l->addStretch(1);
            l->addWidget(new GiradorEleccion, 0, Qt::AlignHCenter);
        }
        l->addStretch(1);
    } else if (_fichas->isEmpty() && !_abierta) {
        l->addWidget(new Vacio(IB::libro, u"Todavía no hay fichas."_s), 1);
    } else {
        QList<FichaDiagnostico> filas = *_fichas;
        if (nuevaAbierta)
            filas.append(*_abierta);
        for (const FichaDiagnostico& f : filas) {
            // Matched by model and not by id, because a new ficha has no id yet.
            const bool esAbierta = _abierta && _abierta->library == f.library;
            auto* fila = new FilaFicha(esAbierta && nuevaAbierta ? *_abierta : f, esAbierta, _sinGuardar);
            QPointer<Biblioteca> yo(this);
            // The click carries its own copy, since `_fichas` may be replaced while the row is
            // still alive.
            const FichaDiagnostico ficha = f;
            connect(fila, &QAbstractButton::clicked, this, [yo, ficha] {
                if (yo)
                    yo->abrir(ficha);
            });
            l->addWidget(fila);
        }
        l->addStretch(1);
    }
    // La lista vieja se borra después: la fila pulsada puede estar aún en su señal.
    if (QWidget* vieja = _lista->takeWidget()) {
        // `takeWidget` gives ownership back to the caller, so the old contents would leak if they
        // were not deleted here.
        vieja->hide();
        vieja->deleteLater();
    }
    ponerEnArea(_lista, contenido);
}

void Biblioteca::_rehacerPanel()
{
    // The prefix keeps a model whose identifier is "-" apart from having no ficha open.
    const QString modelo = _abierta ? u"f:"_s + _abierta->library : u"-"_s;
    if (_hayPanel && modelo == _modeloEnPanel) {
        // Same model: the existing editor receives the new data and is not replaced, so typing in
        // it does not destroy the widget that sends the change.
        if (_editor && _abierta)
            _editor->ponerFicha(*_abierta);
        return;
    }
    // Otra ficha (o ninguna): el panel entra con un fundido cruzado de 220 ms sobre cómo se veía.
    if (_hayPanel && _panel->isVisible())
        FundidoCruzado::antesDeCambiar(_panel, std::chrono::milliseconds(220));
    _hayPanel = true;
    _modeloEnPanel = modelo;
    // Deletion is deferred because the change may come from the view being replaced; hiding it
    // makes the layout leave it out in the meantime.
    if (_vistaPanel) {
        _vistaPanel->hide();
        _vistaPanel->deleteLater();
    }
    // The editor was inside the view that is about to be deleted, so the pointer must not outlive
    // it. It stays null while no ficha is open.
    _editor = nullptr;
    if (!_abierta) {
        _vistaPanel = new Vacio(
            IB::mano, u"Elige un modelo de la lista o crea una ficha nueva a partir de un equipo de "
                      u"esta instalación."_s);
    } else {
        // The operations go through a weak pointer because the editor, and a parameter choice it
        // is waiting for, may end after the dialog does.
        QPointer<Biblioteca> yo(this);
        OperacionesFicha operaciones{
            .elegirParametro = [yo](bool ajustables) -> QCoro::Task<std::optional<ParametroControl>> {
                if (!yo)
                    return []() -> QCoro::Task<std::optional<ParametroControl>> { co_return std::nullopt; }();
                return yo->elegirParametro(ajustables);
            },
            .editar =
                [yo](std::function<FichaDiagnostico(const FichaDiagnostico&)> cambio) {
                    if (yo)
                        yo->editar(std::move(cambio));
                }};
        _editor = new EditorFicha(*_abierta, std::move(operaciones));
        auto* desplazable = areaLista(u"areaEditor"_s);
        ponerEnArea(desplazable, _editor);
        _vistaPanel = desplazable;
    }
    _capaPanel->addWidget(_vistaPanel);
}

void Biblioteca::_aviso(const QString& t, bool error)
{
    SnackBarUtils::mostrar(this, t, error ? u"\ue000"_s : u"\ue86c"_s,
                           QColor::fromRgba(error ? TB::error : TB::guardado));
}

} // namespace BibliotecaDiagnosticos

QCoro::Task<> abrirBibliotecaDiagnosticos(QWidget* contexto, std::optional<QString> cloudUuid,
                                          std::optional<QString> token, DiagnosticosRepositorio* repositorio)
{
    using namespace BibliotecaDiagnosticos;
    Navegador* raiz = Navegador::raizDe(contexto);
    // The height is read once, on opening, and the content keeps it as a fixed height. With
    // neither a navigator nor a context 720 is used, which gives a content of 500.
    const int altoVentana = raiz ? raiz->height() : (contexto ? contexto->window()->height() : 720);
    auto dialogo =
        mostrarDialogoEditorVariante(contexto, constructor(std::move(cloudUuid), std::move(token),
                                                           repositorio, altoContenido(altoVentana)));
    (void)co_await std::move(dialogo);
}
