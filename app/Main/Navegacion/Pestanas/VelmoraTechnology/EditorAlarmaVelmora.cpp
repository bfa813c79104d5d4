/*
 * Shows the dialog that creates or edits an alarm rule, together with its installation picker. The
 * form state lives in _f: the widgets are built once, and _refrescar() derives their texts, marks,
 * visibility and actions from that state. Presses on pills and check rows go through _cambiar(),
 * which alters the state and refreshes, while the text fields write to _f directly. The
 * constructor paints the loading state and starts _cargar(), whose result reveals the form.
 * guardar() validates _f, locks the form while the service works, and closes the dialog with true
 * on success. The coroutines hold a QPointer to the editor and check it after each wait, because
 * the dialog can close meanwhile.
 */
#include "EditorAlarmaVelmora.h"

#include "EditorAlarmaRepositorio.h"
#include "PiezasEditorAlarma.h"
#include "TokensVelmoraTechnology.h"

#include "Kit/Dialogos/TamanoAnimadoDialogo.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace EditorAlarmaVelmoraInterno {

namespace T = TokensVelmoraTechnology;

constexpr IconoMaterial iconoCampana{0xe003}; // campana con un más
constexpr IconoMaterial iconoEdificio{0xe7ee};
constexpr IconoMaterial iconoSensor{0xe51e};
constexpr IconoMaterial iconoBuscar{0xe8b6};
constexpr IconoMaterial iconoHecho{0xe5ca};
constexpr int altoLista = 150;
// The position matters: _duraciones gets one pill per entry in this order, and _refrescar() reads
// the entry back by index. Zero is shown as "Al momento".
constexpr int duraciones[] = {0, 15, 30, 60, 120, 240, 480, 1440};

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// The query must arrive already normalised, as only the text is normalised here. An empty query
// matches everything, so a blank search box shows the whole list.
bool coincide(const QString& texto, const QString& consulta)
{
    return consulta.isEmpty() || normalizarBusqueda(texto).contains(consulta);
}

// La caja teñida de la regla por modelo.
class CajaTenida final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::fondoTenido));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

// Una lista de 150 px de alto que se desplaza, con el fondo claro y un borde fino.
QScrollArea* listaDesplazable(QWidget* padre, QVBoxLayout** capa)
{
    auto* area = new QScrollArea(padre);
    area->setFixedHeight(altoLista);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() hands it over to the scroll area. The layout
    // has to be in place before that call for the contents to show.
    auto* dentro = new QWidget;
    // A plain QWidget does not paint its palette background by itself inside a parent; without
    // this the colour set below would not be seen.
    dentro->setAutoFillBackground(true);
    QPalette pal = dentro->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(T::fondoLista));
    dentro->setPalette(pal);
    *capa = new QVBoxLayout(dentro);
    (*capa)->setContentsMargins(4, 4, 4, 4);
    (*capa)->setSpacing(0);
    (*capa)->addStretch(1);
    area->setWidget(dentro);
    return area;
}

// Quita las filas de una lista sin borrarlas bajo sus propias señales (una fila pulsada se quita después).
template <typename W> void quitar(QList<W*>& filas)
{
    // Removing the parent takes the row out of its layout at once, so the callers' count() - 1
    // still points at the final stretch when they insert new rows. Deletion itself waits for the
    // event loop, since the row may be the one whose click is being handled.
    for (W* w : std::as_const(filas)) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    filas.clear();
}

CampoAlarma* campoBusqueda(QWidget* padre)
{
    auto* c = new CampoAlarma(padre);
    c->fijarIcono(iconoBuscar);
    return c;
}

// La fila de una instalación en el selector.
class FilaInstalacionSelector final : public QAbstractButton
{
public:
    FilaInstalacionSelector(const QString& nombre, bool elegida, QWidget* padre)
        : QAbstractButton(padre), _elegida(elegida)
    {
        setText(nombre);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // With the Expanding and Fixed policies the width is only a starting point, but the 42 px
    // height is kept as it is.
    QSize sizeHint() const override { return {300, 42}; }

protected:
    void enterEvent(QEnterEvent* e) override
    {
        _encima = true;
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        _encima = false;
        update();
        QAbstractButton::leaveEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The chosen row keeps its tinted background under the mouse too; the hover colour applies
        // just to the other rows.
        if (_elegida || _encima) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(_elegida ? T::fondoTenido : T::fondoFilaEncima));
            p.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 10, 10);
        }
        iconoEdificio.pintar(p, QRectF(12, (height() - 20) / 2.0, 20, 20), 20,
                             QColor::fromRgba(_elegida ? T::acento : T::icono));
        const QFont f = fuente(14, _elegida ? QFont::DemiBold : QFont::Normal);
        p.setFont(f);
        p.setPen(QColor::fromRgba(_elegida ? T::acento : T::valor));
        // The text starts after the icon, 12 + 20 px, plus a 12 px gap. A 300 px wide row leaves
        // 300 - 44 - 10 = 246 px, and a longer name is cut with an ellipsis at that width.
        const int x = 44;
        p.drawText(QRect(x, 0, width() - x - 10, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(text(), Qt::ElideRight, width() - x - 10));
    }

private:
    bool _elegida;
    bool _encima = false;
};

} // namespace EditorAlarmaVelmoraInterno

// ─── Campo ─────────────────────────────────────────────────────────────────────────────────────

CampoAlarma::CampoAlarma(QWidget* padre) : QLineEdit(padre) {}

void CampoAlarma::fijarSufijo(const QString& sufijo)
{
    // _refrescarValores() sets the suffix on each refresh, so an unchanged one must not cost a new
    // margin computation and repaint.
    if (sufijo == _sufijo)
        return;
    _sufijo = sufijo;
    margenes();
    update();
}

void CampoAlarma::fijarIcono(IconoMaterial icono)
{
    _icono = icono;
    margenes();
    update();
}

// Reserves room at the right so that typed text does not run under the decoration. An icon takes
// precedence over a suffix, as it does when painting: it starts 22 px from the edge, so 26 px
// leave a gap of 4. A suffix measured at 30 px reserves 38, with 2 px left free at the edge.
void CampoAlarma::margenes()
{
    int derecha = 0;
    if (_icono.valido())
        derecha = 26;
    else if (!_sufijo.isEmpty())
        derecha = QFontMetrics(font()).horizontalAdvance(_sufijo) + 8;
    setTextMargins(0, 0, derecha, 0);
}

void CampoAlarma::paintEvent(QPaintEvent* evento)
{
    // The line edit paints itself first and finishes with its own painter; the icon or suffix then
    // goes on top, in the space that margenes() kept free.
    QLineEdit::paintEvent(evento);
    if (!_icono.valido() && _sufijo.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_icono.valido()) {
        _icono.pintar(p, QRectF(width() - 22, (height() - 20) / 2.0, 20, 20), 20,
                      QColor::fromRgba(TokensVelmoraTechnology::icono));
        return;
    }
    p.setFont(font());
    p.setPen(QColor::fromRgba(TokensVelmoraTechnology::nota));
    p.drawText(rect().adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, _sufijo);
}

// ─── Selector de instalación ────────────────────────────────────────────────────────────────────

SelectorInstalacionAlarma::SelectorInstalacionAlarma(ContextoDialogoEditor dialogo,
                                                     QList<InstalacionAlarma> instalaciones,
                                                     std::optional<qint64> elegida)
    : _dialogo(dialogo), _instalaciones(std::move(instalaciones)), _elegida(elegida)
{
    using namespace EditorAlarmaVelmoraInterno;
    // Has no parent yet: it is handed to the dialog frame as its contents further down. The fixed
    // height keeps the dialog from changing size as the search shortens the list.
    auto* cuerpo = new QWidget;
    cuerpo->setFixedHeight(380);
    auto* capa = new QVBoxLayout(cuerpo);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);
    _busqueda = campoBusqueda(cuerpo);
    _busqueda->setObjectName(u"buscarInstalacion"_s);
    capa->addWidget(decoracionCampoEditor(_busqueda, u"Buscar instalación"_s));
    connect(_busqueda, &QLineEdit::textChanged, this, [this] { _filtrar(); });
    auto* area = new QScrollArea(cuerpo);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* dentro = new QWidget;
    _capaLista = new QVBoxLayout(dentro);
    _capaLista->setContentsMargins(0, 0, 0, 0);
    _capaLista->setSpacing(2);
    // The stretch stays as the last item and pushes the rows to the top; _filtrar() relies on it
    // when it inserts at count() - 1.
    _capaLista->addStretch(1);
    area->setWidget(dentro);
    capa->addWidget(area, 1);
    auto* marco = new MarcoDialogoEditor(
        {.icono = iconoEdificio,
         .titulo = u"Instalación"_s,
         .subtitulo = u"Las vinculadas al cloud que puedes ver"_s,
         .contenido = cuerpo,
         .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d = _dialogo] { d.cerrar(); })},
         .anchoMaximo = 440,
         .peligro = false},
        this);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(marco);
    // El navegador da el foco a la página del diálogo: va a la búsqueda.
    if (QWidget* anfitrion = _dialogo.widget())
        anfitrion->setFocusProxy(_busqueda);
    // Fills the list for the first time with the empty query. It needs the search field and the
    // list layout, so it comes after both have been created.
    _filtrar();
}

void SelectorInstalacionAlarma::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    _busqueda->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the list from scratch for the current query, on construction and on each change of the
// search text. Rows keep the order of _instalaciones.
void SelectorInstalacionAlarma::_filtrar()
{
    using namespace EditorAlarmaVelmoraInterno;
    quitar(_filas);
    if (_vacia) {
        _vacia->deleteLater();
        _vacia = nullptr;
    }
    const QString consulta = normalizarBusqueda(_busqueda->text());
    for (const InstalacionAlarma& i : std::as_const(_instalaciones)) {
        if (!coincide(i.nombre, consulta))
            continue;
        // When nothing was chosen before, comparing the empty optional with an id gives false, so
        // no row is highlighted.
        auto* fila = new FilaInstalacionSelector(i.nombre, _elegida == i.id, _capaLista->parentWidget());
        // The id is copied because i refers to the list element of this turn of the loop, while
        // the click comes later. Pressing a row closes the dialog with that id as its result,
        // without a separate confirmation.
        const qint64 id = i.id;
        connect(fila, &QAbstractButton::clicked, this, [this, id] { _dialogo.cerrar(id); });
        _capaLista->insertWidget(_capaLista->count() - 1, fila);
        _filas.append(fila);
    }
    // Also reached when there are no installations to begin with, not only when the search finds
    // none.
    if (_filas.isEmpty()) {
        _vacia = notaEditorAlarma(u"Ninguna coincide"_s, _capaLista->parentWidget());
        _vacia->setAlignment(Qt::AlignCenter);
        _vacia->setMinimumHeight(80);
        _capaLista->insertWidget(0, _vacia);
    }
}

// ─── Editor ────────────────────────────────────────────────────────────────────────────────────

EditorAlarmaVelmora::EditorAlarmaVelmora(ContextoDialogoEditor dialogo, std::optional<AlarmaVelmora> alarma,
                                         std::optional<ModeloAlarmaVelmora> modelo,
                                         DependenciasEditorAlarma dependencias)
    : _dialogo(dialogo), _alarma(std::move(alarma)), _modelo(std::move(modelo)),
      _repo(dependencias.repositorio), _servicio(dependencias.servicio),
      _elegirLectura(std::move(dependencias.elegirLectura)),
      _tamano(new TamanoAnimadoDialogo(this, std::chrono::milliseconds(220)))
{
    using namespace EditorAlarmaVelmoraInterno;
    // Each dependency can be supplied by the caller; the gaps are filled here. This repository is
    // a child of the editor and dies with it, whereas the service below is the shared instance.
    if (!_repo)
        _repo = new EditorAlarmaRepositorio(nullptr, this);
    if (!_servicio)
        _servicio = &AlarmasVelmoraServicio::instancia();
    if (!_elegirLectura)
        _elegirLectura = [](QWidget* contexto, QString cloud, QString token,
                            SelectorParametros::OpcionesUno opciones) {
            return SelectorParametros::mostrarSelectorParametro(contexto, std::move(cloud), std::move(token),
                                                                std::move(opciones));
        };
    // Has to precede _construirFormulario(), which copies the initial texts of the value and name
    // fields from _f.
    if (_alarma)
        _f = FormularioAlarmaVelmora::desde(*_alarma);

    auto* contenido = new QWidget;
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    // The load error, the loading circle and the form are stacked in the same column, and
    // _refrescar() leaves just one of the three visible.
    _avisoCarga = new AvisoEditorAlarma(contenido);
    _avisoCarga->setObjectName(u"errorCarga"_s);
    _avisoCarga->hide();
    capa->addWidget(_avisoCarga);
    _cargandoZona = new QWidget(contenido);
    _cargandoZona->setFixedHeight(160);
    auto* capaCargando = new QVBoxLayout(_cargandoZona);
    capaCargando->addWidget(new CirculoCargandoAvisos(_cargandoZona), 0, Qt::AlignCenter);
    capa->addWidget(_cargandoZona);
    // Assigned before the form is built because _construirAmbito() and _construirDestinatarios()
    // take _formulario as the parent of their widgets.
    _formulario = new QWidget(contenido);
    _formulario->hide();
    _construirFormulario(_formulario);
    capa->addWidget(_formulario);

    _cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d = _dialogo] { d.cerrar(false); });
    _principal = new BotonDialogoPrincipal(
        _alarma ? u"Guardar"_s : u"Crear alarma"_s, [this] { guardar(); }, iconoHecho);
    _marco = new MarcoDialogoEditor(
        {.icono = iconoCampana,
         .titulo = _alarma ? u"Editar alarma"_s : u"Nueva alarma"_s,
         .subtitulo = _modelo ? QString(u"Para los equipos como «"_s + _modelo->nombre + u"»"_s)
                              : u"Se comprueba cada 15 min y avisa en el menú lateral"_s,
         .contenido = contenido,
         .acciones = {_cancelar, _principal},
         .anchoMaximo = 540,
         .peligro = false},
        this);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(_marco);
    // Paints the loading state before the load begins. A load that ends without waiting, for
    // instance with no session, refreshes again by itself, so this order keeps the last state on
    // screen right.
    _refrescar();
    _cargar();
}

EditorAlarmaVelmora::~EditorAlarmaVelmora() = default;

QSize EditorAlarmaVelmora::tamanoDialogo(QSize ventana) const
{
    // _tamano exists from the initialiser list, before the frame does, so a size asked for in
    // between falls back to an empty QSize.
    return _tamano->tamano(_marco ? _marco->tamanoEn(ventana) : QSize());
}

const QList<InstalacionAlarma>& EditorAlarmaVelmora::instalaciones() const
{
    // The method returns a reference, so before the load it needs an empty list that outlives the
    // call.
    static const QList<InstalacionAlarma> ninguna;
    return _instalaciones ? *_instalaciones : ninguna;
}

QList<PastillaAlarma*> EditorAlarmaVelmora::pastillasEtiqueta() const
{
    QList<PastillaAlarma*> r;
    // isHidden() tells whether the row itself was hidden, even if the dialog is not on screen yet;
    // isVisible() would also depend on its ancestors. The cast below holds because
    // _refrescarValores() puts only PastillaAlarma pieces in this row.
    if (_etiquetas->isHidden())
        return r;
    for (QWidget* w : _etiquetas->piezas())
        r.append(static_cast<PastillaAlarma*>(w));
    return r;
}

// Creates the widgets and connects the text fields, but leaves marks, actions and most visibility
// to _refrescar(). The value and name fields are the exception: they take their text from _f here
// and no refresh rewrites it, so typing is not disturbed.
void EditorAlarmaVelmora::_construirFormulario(QWidget* formulario)
{
    using namespace EditorAlarmaVelmoraInterno;
    auto* capa = new QVBoxLayout(formulario);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);

    capa->addWidget(tituloEditorAlarma(u"QUÉ SE VIGILA"_s, formulario));
    _filaInstalacion = new FilaEleccionAlarma(iconoEdificio, u"Instalación"_s, formulario);
    _filaInstalacion->setObjectName(u"filaInstalacion"_s);
    capa->addWidget(_filaInstalacion);
    _filaLectura = new FilaEleccionAlarma(iconoSensor, u"Equipo y lectura"_s, formulario);
    _filaLectura->setObjectName(u"filaLectura"_s);
    capa->addWidget(_filaLectura);
    _avisoToken = new AvisoEditorAlarma(formulario);
    _avisoToken->fijarTexto(u"Para elegir lecturas necesitas el token del cloud en tu ficha de usuario."_s);
    capa->addWidget(_avisoToken);
    capa->addWidget(_construirAmbito());

    capa->addWidget(tituloEditorAlarma(u"CUÁNDO AVISA"_s, formulario));
    auto* condiciones = new FilaPastillasAlarma(formulario);
    // One pill per condition, in the order of CondicionesAlarma::todas(); _refrescar() pairs them
    // again by index, so both loops must walk the same list.
    for (const CondicionAlarma c : CondicionesAlarma::todas()) {
        auto* p = new PastillaAlarma(CondicionesAlarma::etiqueta(c));
        _condiciones.append(p);
        condiciones->anadir(p);
    }
    capa->addWidget(condiciones);
    _sinDatos = notaEditorAlarma(
        u"Avisa si la lectura deja de llegar del cloud (equipo desconectado o sin valor)."_s, formulario);
    capa->addWidget(_sinDatos);
    _filaCampos = new QWidget(formulario);
    auto* capaCampos = new QHBoxLayout(_filaCampos);
    capaCampos->setContentsMargins(0, 0, 0, 0);
    capaCampos->setSpacing(10);
    // Filters characters, not the shape of the number: "-1,5" can be typed, and so can "1-2" or
    // nothing at all. The form as a whole is checked in guardar() through _f.datos().
    const auto numerico = [](CampoAlarma* c) {
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[-0-9.,]*"_s), c));
    };
    _valor = new CampoAlarma;
    _valor->setObjectName(u"valor"_s);
    numerico(_valor);
    _valor->setText(_f.valor);
    _decoValor = decoracionCampoEditor(_valor, u"Valor"_s);
    _valor2 = new CampoAlarma;
    _valor2->setObjectName(u"valor2"_s);
    numerico(_valor2);
    _valor2->setText(_f.valor2);
    _decoValor2 = decoracionCampoEditor(_valor2, u"Máximo"_s);
    capaCampos->addWidget(_decoValor, 1);
    capaCampos->addWidget(_decoValor2, 1);
    // Typing goes straight into _f without _cambiar(), so a keystroke does not refresh the whole
    // dialog. That also skips the check of _guardando, which is why _refrescar() disables these
    // fields during a save.
    connect(_valor, &QLineEdit::textChanged, this, [this](const QString& t) { _f.valor = t; });
    connect(_valor2, &QLineEdit::textChanged, this, [this](const QString& t) { _f.valor2 = t; });
    capa->addWidget(_filaCampos);
    // Stays empty until a reading with labels is combined with the "igual" condition; then it
    // takes the place of the numeric fields.
    _etiquetas = new FilaPastillasAlarma(formulario);
    _etiquetas->setObjectName(u"etiquetasValor"_s);
    capa->addWidget(_etiquetas);

    capa->addWidget(notaEditorAlarma(u"Durante"_s, formulario));
    auto* filaDuraciones = new FilaPastillasAlarma(formulario);
    for (const int m : duraciones) {
        auto* p = new PastillaAlarma(m == 0 ? u"Al momento"_s : AlarmaVelmora::duracionTexto(m));
        _duraciones.append(p);
        filaDuraciones->anadir(p);
    }
    capa->addWidget(filaDuraciones);

    capa->addWidget(tituloEditorAlarma(u"NOMBRE Y AVISOS"_s, formulario));
    _nombre = new QLineEdit;
    _nombre->setObjectName(u"nombre"_s);
    _nombre->setText(_f.nombre);
    _decoNombre =
        decoracionCampoEditor(_nombre, u"Nombre (opcional)"_s, u"Si lo dejas vacío, el de la lectura"_s);
    connect(_nombre, &QLineEdit::textChanged, this, [this](const QString& t) { _f.nombre = t; });
    capa->addWidget(_decoNombre);
    capa->addWidget(_construirDestinatarios());
    _avisoError = new AvisoEditorAlarma(formulario);
    _avisoError->setObjectName(u"error"_s);
    _fundidoError = new FundidoAlarma(_avisoError, duracionFundidoError, duracionFundidoError);
    capa->addWidget(_avisoError);
}

// Builds the block that decides whether the rule covers one device or all those of its model, and
// in which installations. _refrescarAmbito() shows it once a reading is chosen, and opens the
// tinted box only for a rule by model.
QWidget* EditorAlarmaVelmora::_construirAmbito()
{
    using namespace EditorAlarmaVelmoraInterno;
    _ambito = new QWidget(_formulario);
    _ambito->setObjectName(u"ambito"_s);
    auto* capa = new QVBoxLayout(_ambito);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    capa->addWidget(notaEditorAlarma(u"Aplicar a"_s, _ambito));
    auto* pastillas = new FilaPastillasAlarma(_ambito);
    _soloEquipo = new PastillaAlarma(u"Solo este equipo"_s);
    _todosModelo = new PastillaAlarma(u"Todos los equipos de este modelo"_s);
    pastillas->anadir(_soloEquipo);
    pastillas->anadir(_todosModelo);
    capa->addWidget(pastillas);
    _notaModelo = notaEditorAlarma(QString(), _ambito);
    capa->addWidget(_notaModelo);

    auto* caja = new CajaTenida(_ambito);
    _cajaModelo = caja;
    _cajaModelo->setObjectName(u"cajaModelo"_s);
    auto* capaCaja = new QVBoxLayout(caja);
    capaCaja->setContentsMargins(14, 12, 14, 12);
    capaCaja->setSpacing(10);
    _textoModelo = new QLabel(caja);
    _textoModelo->setWordWrap(true);
    _textoModelo->setFont(fuente(13));
    capaCaja->addWidget(_textoModelo);
    auto* donde = new FilaPastillasAlarma(caja);
    _todas = new PastillaAlarma(u"En todas mis instalaciones"_s);
    _algunas = new PastillaAlarma(u"Solo en algunas"_s);
    donde->anadir(_todas);
    donde->anadir(_algunas);
    capaCaja->addWidget(donde);
    _listaModelo = new QWidget(caja);
    auto* capaLista = new QVBoxLayout(_listaModelo);
    capaLista->setContentsMargins(0, 0, 0, 0);
    capaLista->setSpacing(6);
    _buscaInstalacion = campoBusqueda(_listaModelo);
    _buscaInstalacion->setObjectName(u"buscarInstalacionModelo"_s);
    // The search changes what is listed, not the rule, so it refreshes this list alone.
    connect(_buscaInstalacion, &QLineEdit::textChanged, this, [this] { _refrescarInstalacionesModelo(); });
    capaLista->addWidget(decoracionCampoEditor(_buscaInstalacion, u"Buscar instalación"_s));
    capaLista->addWidget(listaDesplazable(_listaModelo, &_capaInstalaciones));
    capaCaja->addWidget(_listaModelo);
    _fundidoModelo = new FundidoAlarma(_cajaModelo, duracionFundidoModelo);
    capa->addWidget(_cajaModelo);
    return _ambito;
}

QWidget* EditorAlarmaVelmora::_construirDestinatarios()
{
    using namespace EditorAlarmaVelmoraInterno;
    auto* bloque = new QWidget(_formulario);
    auto* capa = new QVBoxLayout(bloque);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    _cabeceraDestinatarios = new QLabel(bloque);
    _cabeceraDestinatarios->setFont(fuente(14, QFont::DemiBold));
    capa->addWidget(_cabeceraDestinatarios);
    capa->addWidget(
        notaEditorAlarma(u"Los administradores la reciben siempre, salvo que los desmarques."_s, bloque));
    _buscaUsuario = campoBusqueda(bloque);
    _buscaUsuario->setObjectName(u"buscarUsuario"_s);
    connect(_buscaUsuario, &QLineEdit::textChanged, this, [this] { _refrescarUsuarios(); });
    capa->addWidget(decoracionCampoEditor(_buscaUsuario, u"Buscar usuario"_s));
    auto* area = listaDesplazable(bloque, &_capaUsuarios);
    area->setObjectName(u"listaUsuarios"_s);
    _nadie = notaEditorAlarma(u"Nadie coincide"_s, area->widget());
    _nadie->setAlignment(Qt::AlignCenter);
    _nadie->setMinimumHeight(60);
    // Placed above the stretch and kept for good: _refrescarUsuarios() shows or hides it, and the
    // user rows are inserted after it.
    _capaUsuarios->insertWidget(0, _nadie);
    capa->addWidget(area);
    return bloque;
}

QCoro::Task<> EditorAlarmaVelmora::_cargar()
{
    // The editor can be destroyed while the reads are in progress; the weak pointer is tested
    // after the wait, before touching a member.
    QPointer<EditorAlarmaVelmora> yo(this);
    QPointer<EditorAlarmaRepositorio> repo = _repo;
    if (!repo)
        co_return;
    auto r = co_await repo->cargar();
    if (!yo)
        co_return;
    // With _errorCarga set, the refresh leaves only the notice visible and the main button
    // disabled. cargado is emitted on failure as well, so it marks the end of the load and not its
    // success.
    if (!r.ok()) {
        _errorCarga = QString(u"No se pudieron cargar los datos: "_s + r.error());
        _refrescar();
        emit cargado();
        co_return;
    }
    CargaEditorAlarma carga = std::move(r).valor();
    _token = carga.token;
    _usuarios = carga.usuarios;
    // Giving _instalaciones a value is what _refrescar() takes as loaded, even if the list is
    // empty.
    _instalaciones = carga.instalaciones;
    // Replaces the form's installation with the loaded one, which carries its name and cloud id.
    // If the user does not see that installation, the form keeps what desde() left in it.
    if (_alarma) {
        for (const InstalacionAlarma& i : std::as_const(*_instalaciones))
            if (i.id == _alarma->instalacion_id)
                _f.instalacion = i;
    }
    if (_modelo) {
        // The cloud ids are compared without regard to case. The repository has already trimmed
        // those of the list, so only the model's one is trimmed here, and the first match is
        // taken.
        for (const InstalacionAlarma& i : std::as_const(*_instalaciones))
            if (i.cloud.toLower() == _modelo->cloudUuid.trimmed().toLower()) {
                _f.instalacion = i;
                break;
            }
        // Set even if no installation matched. elegirLectura() turns it off again if the reading
        // finally chosen does not belong to a model.
        _f.porModelo = true;
    }
    _refrescar();
    emit cargado();
}

// The common path for presses on pills and check rows. A press that arrives during a save is
// dropped, so the form on screen stays equal to the data that was sent.
void EditorAlarmaVelmora::_cambiar(const std::function<void()>& cambio)
{
    if (_guardando)
        return;
    cambio();
    _refrescar();
}

void EditorAlarmaVelmora::_fijarError(std::optional<QString> error)
{
    _error = std::move(error);
    _refrescar();
}

// Brings the whole dialog in line with the current state, and can be called at any time after the
// widgets exist. Before the load ends, or after it fails, it stops halfway: the parts of the form
// need the loaded data and are hidden anyway.
void EditorAlarmaVelmora::_refrescar()
{
    const bool cargadas = _instalaciones.has_value();
    _avisoCarga->setVisible(_errorCarga.has_value());
    if (_errorCarga)
        _avisoCarga->fijarTexto(*_errorCarga);
    _cargandoZona->setVisible(!_errorCarga && !cargadas);
    _formulario->setVisible(!_errorCarga && cargadas);
    _cancelar->setEnabled(!_guardando);
    _principal->setEnabled(!_guardando && cargadas && !_errorCarga);
    _principal->setText(_guardando ? u"Guardando…"_s : _alarma ? u"Guardar"_s : u"Crear alarma"_s);
    // "Guardando…" and "Guardar" differ in width, so the layout must ask the button for its size
    // again.
    _principal->updateGeometry();
    if (!cargadas || _errorCarga)
        return;

    const bool conToken = _token && !_token->trimmed().isEmpty();
    // An empty function stands for no action, which is how the row is left during a save.
    _filaInstalacion->fijar(
        _f.instalacion ? std::optional<QString>(_f.instalacion->nombre) : std::nullopt,
        u"Elige una instalación"_s, _guardando ? std::function<void()>() : [this] { elegirInstalacion(); });
    std::optional<QString> lectura;
    if (_f.lectura)
        lectura = QString(_f.lectura->controlNombre + u" › "_s + _f.lectura->parametroNombre);
    std::function<void()> accionLectura;
    // The same conditions that elegirLectura() checks on entry: an installation, a token that is
    // not blank and no save in progress. If one fails, the row gets no action.
    if (_f.instalacion && conToken && !_guardando)
        accionLectura = [this] { elegirLectura(); };
    _filaLectura->fijar(
        lectura, _f.instalacion ? u"Elige el equipo y la lectura"_s : u"Primero elige la instalación"_s,
        accionLectura);
    _avisoToken->setVisible(!conToken);
    _refrescarAmbito();

    for (int i = 0; i < _condiciones.size(); ++i) {
        const CondicionAlarma c = CondicionesAlarma::todas().at(i);
        // The condition is captured by value because the press comes after this loop. Changing it
        // also clears the previous error, which may have been about the values of the old
        // condition.
        _condiciones[i]->fijar(_f.condicion == c, [this, c] {
            _cambiar([this, c] {
                _f.condicion = c;
                _error.reset();
            });
        });
    }
    _refrescarValores();
    for (int i = 0; i < _duraciones.size(); ++i) {
        const int m = EditorAlarmaVelmoraInterno::duraciones[i];
        _duraciones[i]->fijar(_f.duracion == m, [this, m] { _cambiar([this, m] { _f.duracion = m; }); });
    }
    // The hint shows the name the alarm will get if the field is left empty: that of the reading
    // once there is one.
    _decoNombre->fijarPista(_f.lectura ? _f.lectura->parametroNombre
                                       : u"Si lo dejas vacío, el de la lectura"_s);
    _refrescarUsuarios();
    _fundidoError->fijarVisible(_error.has_value());
    // The text is replaced only when there is a new error, so the old one remains readable while
    // the notice fades out.
    if (_error)
        _avisoError->fijarTexto(*_error);
    // The value and name fields write to _f without passing through _cambiar(), so disabling them
    // is what keeps _f still during a save.
    for (QWidget* w :
         {static_cast<QWidget*>(_valor), static_cast<QWidget*>(_valor2), static_cast<QWidget*>(_nombre),
          static_cast<QWidget*>(_buscaUsuario), static_cast<QWidget*>(_buscaInstalacion)})
        w->setEnabled(!_guardando);
}

void EditorAlarmaVelmora::_refrescarAmbito()
{
    _ambito->setVisible(_f.lectura.has_value());
    if (!_f.lectura)
        return;
    const LecturaAlarma& l = *_f.lectura;
    const bool deModelo = l.deModelo();
    // Passes the action on, or an empty one during a save.
    const auto siNo = [this](std::function<void()> f) { return _guardando ? std::function<void()>() : f; };
    _soloEquipo->fijar(!_f.porModelo, siNo([this] { _cambiar([this] { _f.porModelo = false; }); }));
    // Marked only if the reading has a model: porModelo can still be true from an earlier choice
    // or from the alarm being edited. Without a model the pill has no action and the note below
    // explains why.
    _todosModelo->fijar(_f.porModelo && deModelo,
                        deModelo ? siNo([this] { _cambiar([this] { _f.porModelo = true; }); })
                                 : std::function<void()>());
    _notaModelo->setVisible(!deModelo);
    // Two reasons lead here. An alarm being edited whose reading carries no model library may just
    // lack that information, so the user is asked to pick the reading again; otherwise the device
    // itself has no model in the library.
    if (!deModelo)
        _notaModelo->setText(
            _alarma && !l.modeloLibrary
                ? u"Para hacerla por modelo, vuelve a elegir el equipo y la lectura."_s
                : u"Este equipo no es de un modelo de la biblioteca del cloud: solo se puede "
                  u"vigilar él."_s);
    const bool caja = _f.esPorModelo();
    _fundidoModelo->fijarVisible(caja);
    if (!caja)
        return;
    _textoModelo->setText(u"Se vigilará «"_s + l.parametroNombre +
                          u"» en todos los equipos del mismo modelo que «"_s + l.controlNombre +
                          u"». Los que se añadan más adelante entran solos."_s);
    // Absence of value in instalacionesRegla means all installations. An empty set is a different
    // state: "only in some", with none ticked yet.
    _todas->fijar(!_f.instalacionesRegla,
                  siNo([this] { _cambiar([this] { _f.instalacionesRegla.reset(); }); }));
    // With three ticked the pill reads "Solo en 3"; with none, or with the rule in all
    // installations, it goes back to "Solo en algunas".
    const qsizetype n = _f.instalacionesRegla ? _f.instalacionesRegla->size() : 0;
    _algunas->setText(n >= 1 ? QString(u"Solo en "_s + QString::number(n)) : u"Solo en algunas"_s);
    // The new text changes the pill's width, which can alter how its row is laid out, so both are
    // told to recompute their size.
    _algunas->updateGeometry();
    if (auto* fila = _algunas->parentWidget())
        fila->updateGeometry();
    _algunas->fijar(_f.instalacionesRegla.has_value(), siNo([this] {
                        _cambiar([this] {
                            // Pressing the pill when it is already active keeps the ticked
                            // installations. The first press starts the set with the installation
                            // of the chosen reading, so the rule does not begin empty.
                            if (_f.instalacionesRegla)
                                return;
                            _f.instalacionesRegla.emplace();
                            if (_f.instalacion)
                                _f.instalacionesRegla->insert(_f.instalacion->id);
                        });
                    }));
    _listaModelo->setVisible(_f.instalacionesRegla.has_value());
    _refrescarInstalacionesModelo();
}

void EditorAlarmaVelmora::_refrescarInstalacionesModelo()
{
    using namespace EditorAlarmaVelmoraInterno;
    // With the rule in all installations there is no set to read, and the code below dereferences
    // both optionals.
    if (!_f.instalacionesRegla || !_instalaciones)
        return;
    const QString consulta = normalizarBusqueda(_buscaInstalacion->text());
    QList<qint64> ids;
    for (const InstalacionAlarma& i : std::as_const(*_instalaciones))
        if (coincide(i.nombre, consulta))
            ids.append(i.id);
    // Rows are rebuilt only when the set of matches changes. Ticking a row refreshes the dialog
    // but leaves the ids equal, so the pressed row survives its own click and the scroll position
    // is not disturbed.
    if (ids != _idsInstalaciones) {
        quitar(_filasInstalaciones);
        _idsInstalaciones = ids;
        for (const InstalacionAlarma& i : std::as_const(*_instalaciones)) {
            if (!ids.contains(i.id))
                continue;
            const qint64 id = i.id;
            auto* fila =
                new FilaCasillaAlarma(i.nombre, QString(), _f.instalacionesRegla->contains(id), [this, id] {
                    _cambiar([this, id] {
                        if (!_f.instalacionesRegla)
                            return;
                        // Unticking the last one leaves an empty set and not an absent one, so the
                        // rule does not jump to all installations by itself.
                        if (_f.instalacionesRegla->contains(id))
                            _f.instalacionesRegla->remove(id);
                        else
                            _f.instalacionesRegla->insert(id);
                    });
                });
            _capaInstalaciones->insertWidget(_capaInstalaciones->count() - 1, fila);
            _filasInstalaciones.append(fila);
        }
    }
    // Row k belongs to id k, because both lists were filled by walking _instalaciones in the same
    // order.
    for (int k = 0; k < _filasInstalaciones.size(); ++k) {
        _filasInstalaciones[k]->fijarMarcada(_f.instalacionesRegla->contains(_idsInstalaciones[k]));
        _filasInstalaciones[k]->setEnabled(!_guardando);
    }
}

void EditorAlarmaVelmora::_refrescarValores()
{
    // Labels replace the numeric field only for equality and only if the reading defines them; the
    // other conditions keep asking for numbers.
    const bool conEtiquetas =
        _f.condicion == CondicionAlarma::igual && _f.lectura && !_f.lectura->etiquetas.isEmpty();
    _sinDatos->setVisible(_f.condicion == CondicionAlarma::sinDatos);
    _filaCampos->setVisible(_f.condicion != CondicionAlarma::sinDatos && !conEtiquetas);
    // A range uses both fields, as minimum and maximum. Otherwise the second one is hidden, though
    // its text stays in _f.
    const bool rango = _f.condicion == CondicionAlarma::fueraRango;
    _decoValor->fijarEtiqueta(rango ? u"Mínimo"_s : u"Valor"_s);
    _decoValor2->setVisible(rango);
    const QString unidad = _f.lectura ? _f.lectura->unidad : QString();
    _valor->fijarSufijo(unidad);
    _valor2->fijarSufijo(unidad);
    _etiquetas->setVisible(conEtiquetas);
    if (!conEtiquetas)
        return;
    QString firma;
    // The separator closes each label, so "a" and "bc" do not give the same signature as "ab" and
    // "c". The pills are recreated only when this signature changes, which keeps a pressed pill
    // alive during its own refresh.
    for (const MetadatoValorParametro& m : _f.lectura->etiquetas)
        firma += m.etiqueta + u'\x1f';
    if (firma != _firmaEtiquetas) {
        _firmaEtiquetas = firma;
        _etiquetas->vaciar();
        for (const MetadatoValorParametro& m : _f.lectura->etiquetas)
            _etiquetas->anadir(new PastillaAlarma(m.etiqueta));
    }
    const QList<QWidget*> piezas = _etiquetas->piezas();
    for (int i = 0; i < piezas.size() && i < _f.lectura->etiquetas.size(); ++i) {
        const MetadatoValorParametro m = _f.lectura->etiquetas.at(i);
        // One label can stand for several values: any of them lights its pill, but a press stores
        // the first. With the values 1 and 2, a stored 2 shows the pill as chosen and pressing it
        // stores 1.
        const bool elegida = _f.valorElegido && m.valores.contains(*_f.valorElegido);
        static_cast<PastillaAlarma*>(piezas[i])->fijar(
            elegida, _guardando ? std::function<void()>() : [this, v = m.valores.first()] {
                _cambiar([this, v] { _f.valorElegido = v; });
            });
    }
}

void EditorAlarmaVelmora::_refrescarUsuarios()
{
    using namespace EditorAlarmaVelmoraInterno;
    // Counts over all the users and not just those the search shows, so filtering does not alter
    // the number in the header.
    int marcados = 0;
    for (const UsuarioAlarma& u : std::as_const(_usuarios))
        if (_f.marcado(u))
            ++marcados;
    _cabeceraDestinatarios->setText(marcados == 0
                                        ? u"Avisar también a… (tú siempre recibes el aviso)"_s
                                        : QString(u"Avisar también a "_s + QString::number(marcados) +
                                                  (marcados == 1 ? u" persona"_s : u" personas"_s)));
    const QString consulta = normalizarBusqueda(_buscaUsuario->text());
    QStringList ids;
    // Name and email are searched as one text, so a match in either is enough.
    for (const UsuarioAlarma& u : std::as_const(_usuarios))
        if (coincide(u.nombre + u' ' + u.email, consulta))
            ids.append(u.id);
    // As with the installations, the rows are rebuilt only if the matches change; a tick just
    // updates the marks below.
    if (ids != _idsUsuarios) {
        quitar(_filasUsuarios);
        _idsUsuarios = ids;
        for (const UsuarioAlarma& u : std::as_const(_usuarios)) {
            if (!ids.contains(u.id))
                continue;
            // The title is the name, or the email if there is no name; in that case the email is
            // not repeated here. An administrator with a name gets "Admin · " and the email, while
            // a user without a name or that role gets an empty subtitle.
            QStringList sub;
            if (u.admin)
                sub << u"Admin"_s;
            if (!u.nombre.isEmpty())
                sub << u.email;
            auto* fila =
                new FilaCasillaAlarma(u.nombre.isEmpty() ? u.email : u.nombre, sub.join(u" · "_s),
                                      _f.marcado(u), [this, u] { _cambiar([this, u] { _f.alternar(u); }); });
            _capaUsuarios->insertWidget(_capaUsuarios->count() - 1, fila);
            _filasUsuarios.append(fila);
        }
    }
    _nadie->setVisible(ids.isEmpty());
    for (int k = 0; k < _filasUsuarios.size(); ++k) {
        // A filtered list does not share its positions with _usuarios, so the user of each row is
        // found by id.
        for (const UsuarioAlarma& u : std::as_const(_usuarios))
            if (u.id == _idsUsuarios[k])
                _filasUsuarios[k]->fijarMarcada(_f.marcado(u));
        _filasUsuarios[k]->setEnabled(!_guardando);
    }
}

QCoro::Task<> EditorAlarmaVelmora::elegirInstalacion()
{
    if (!_instalaciones || _guardando)
        co_return;
    QPointer<EditorAlarmaVelmora> yo(this);
    // Copied, together with the chosen id, so that the builder of the dialog does not depend on
    // the editor's members during the wait.
    const QList<InstalacionAlarma> lista = *_instalaciones;
    const std::optional<qint64> elegida =
        _f.instalacion ? std::optional<qint64>(_f.instalacion->id) : std::nullopt;
    const ConstructorDialogoEditor construir = [lista, elegida](ContextoDialogoEditor d) -> QWidget* {
        auto* s = new SelectorInstalacionAlarma(d, lista, elegida);
        s->setObjectName(u"selectorInstalacionAlarma"_s);
        return s;
    };
    const auto id = co_await mostrarDialogoEditor<qint64>(this, construir);
    // There is no id when the picker closes without a choice; the form is then left as it was.
    if (!yo || !id || !_instalaciones)
        co_return;
    for (const InstalacionAlarma& i : std::as_const(*_instalaciones)) {
        if (i.id != *id)
            continue;
        // A reading belongs to a device of the previous installation, so it is dropped on a real
        // change. Choosing the same installation again keeps it.
        if (!_f.instalacion || _f.instalacion->id != i.id)
            _f.lectura.reset();
        _f.instalacion = i;
    }
    _refrescar();
}

QCoro::Task<> EditorAlarmaVelmora::elegirLectura()
{
    // Repeats the conditions of the row's action, since the method can also be called directly.
    if (!_f.instalacion || !_token || _token->trimmed().isEmpty() || _guardando)
        co_return;
    QPointer<EditorAlarmaVelmora> yo(this);
    SelectorParametros::OpcionesUno opciones;
    if (_modelo)
        opciones.modelo = _modelo->library;
    const QString cloud = _f.instalacion->cloud;
    const QString token = *_token;
    // Calls a copy kept in this coroutine. If the editor is destroyed while the picker is open,
    // its member goes with it, but the callable has to last as long as the task it started.
    const ElegirLecturaAlarma elegir = _elegirLectura;
    const auto eleccion = co_await elegir(this, cloud, token, std::move(opciones));
    if (!yo || !eleccion)
        co_return;
    LecturaAlarma l;
    l.controlNombre = eleccion->control.nombre;
    l.controlUuid = eleccion->control.uuid;
    l.modeloLibrary = eleccion->control.library;
    l.libraryParameter = eleccion->parametro.parametroLibreria;
    l.etiquetas = eleccion->parametro.metadatos;
    l.parametroId = eleccion->parametro.id;
    l.parametroNombre = eleccion->parametro.nombre;
    l.unidad = eleccion->parametro.unidad;
    _f.lectura = l;
    // The chosen value came from the labels of the previous reading and may mean nothing in the
    // new one.
    _f.valorElegido.reset();
    // A rule by model is impossible without a model, so the scope goes back to this single device.
    if (!l.deModelo())
        _f.porModelo = false;
    _refrescar();
}

QCoro::Task<> EditorAlarmaVelmora::guardar()
{
    // _guardada stops a second save between the success and the disappearance of the dialog, which
    // for a new alarm would create it twice.
    if (_guardando || _guardada || !_instalaciones || _errorCarga)
        co_return;
    // Validation comes before the lock: an invalid form shows its error and remains editable.
    auto datos = _f.datos();
    if (!datos.ok()) {
        _fijarError(datos.error());
        co_return;
    }
    QPointer<EditorAlarmaVelmora> yo(this);
    QPointer<AlarmasVelmoraServicio> servicio = _servicio;
    // Raised before the refresh, which disables the buttons and fields according to it, and before
    // the wait, so that another press finds the save already in progress.
    _guardando = true;
    _error.reset();
    _refrescar();
    const auto listas = _f.listas(_usuarios);
    // Without an id the service is asked for a new alarm; with one, the call refers to the alarm
    // being edited.
    const std::optional<qint64> id = _alarma ? std::optional<qint64>(_alarma->id) : std::nullopt;
    std::optional<QString> fallo;
    if (!servicio) {
        fallo = u"sin servicio de alarmas"_s;
    } else {
        const auto r = co_await servicio->guardar(std::move(datos).valor(), listas.first, listas.second, id);
        if (!r.ok())
            fallo = r.error();
    }
    if (!yo)
        co_return;
    if (!fallo) {
        // _guardando is left on after success, so the form stays locked while the dialog closes.
        _guardada = true;
        _dialogo.cerrar(true);
        co_return;
    }
    // Has to be lowered before _fijarError(), whose refresh would otherwise leave the form locked
    // with the error on view.
    _guardando = false;
    _fijarError(QString(u"No se pudo guardar: "_s + *fallo));
}

QCoro::Task<bool> mostrarEditorAlarmaVelmora(QWidget* contexto, std::optional<AlarmaVelmora> alarma,
                                             std::optional<ModeloAlarmaVelmora> modelo,
                                             DependenciasEditorAlarma dependencias)
{
    // The builder keeps its own copies of the arguments, because it runs when the dialog is set up
    // and not on this line.
    const ConstructorDialogoEditor construir = [alarma, modelo,
                                                dependencias](ContextoDialogoEditor d) -> QWidget* {
        auto* editor = new EditorAlarmaVelmora(d, alarma, modelo, dependencias);
        editor->setObjectName(u"editorAlarmaVelmora"_s);
        return editor;
    };
    const auto r = co_await mostrarDialogoEditor<bool>(contexto, construir);
    // A dialog closed without a result counts as not saved, the same as pressing "Cancelar".
    co_return r.value_or(false);
}

QCoro::Task<bool> mostrarEditorAlarmaVelmora(QWidget* contexto, std::optional<ModeloAlarmaVelmora> modelo)
{
    // This variant only creates alarms: it passes no alarm to edit and leaves the dependencies at
    // their defaults, which the editor's constructor completes.
    DependenciasEditorAlarma dependencias;
    auto editor =
        mostrarEditorAlarmaVelmora(contexto, std::nullopt, std::move(modelo), std::move(dependencias));
    co_return co_await std::move(editor);
}
