/*
 * Screen on which the second party of a two-part form completes and sends its share. The
 * constructor rebuilds a form from the pending draft and construir turns its sections into
 * widgets: the sender's answers locked, the receiver's fields editable. Input handlers write into
 * _valores through the setters, and the validation rules read from there, so the widgets are never
 * queried when sending. _enviarFormulario validates, locks the inputs, uploads the attachments,
 * updates the pending record and then calls _onEnviado. _enviando drives the locked state, which
 * actualizarBoton applies to the button, the inputs and the file lists.
 */
#include "FormularioReceptor.h"

#include "PiezasPendientes.h"
#include "TokensRecividosEnviados.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/CampoFirma.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PiezasFormularioDinamico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/SelectoresFechaHora.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/StFormSection.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormularioReceptorInterno {

using namespace TokensRecividosEnviados;

// Sets both roles because the helper serves labels, which draw with WindowText, and tool buttons,
// which draw with ButtonText.
void pintarTexto(QWidget* w, QRgb color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    p.setColor(QPalette::ButtonText, QColor::fromRgba(color));
    w->setPalette(p);
}

// The text family comes first and the icon family second, so Qt takes letters from the one and
// falls back to the other for icon code points. That is how a single label can mix an icon and
// words. Wrapping is on by default; callers that need a single line switch it off afterwards.
QLabel* linea(const QString& texto, QRgb color, int px, bool negrita = false)
{
    auto* l = new QLabel(texto);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(negrita);
    f.setFamilies({Tokens::fuente(14).family(), IconoMaterial::fuente(px).family()});
    l->setFont(f);
    l->setWordWrap(true);
    pintarTexto(l, color);
    return l;
}

// Un panel con fondo y borde de un color (el marco azul de los campos del receptor, los bloques
// informativos).
class PanelReceptor : public QWidget
{
public:
    PanelReceptor(QRgb fondo, std::optional<QRgb> borde) : _fondo(fondo), _borde(borde) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the border on whole pixels and keeps the stroke from being
        // cut at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(QColor::fromRgba(_fondo));
        p.setPen(_borde ? QPen(QColor::fromRgba(*_borde), 1.2) : Qt::NoPen);
        p.drawRoundedRect(r, 10, 10);
    }

private:
    QRgb _fondo;
    std::optional<QRgb> _borde;
};

// An empty result means the value is valid. The value is trimmed first, so "   " counts as
// unanswered in a mandatory field.
QString validarObligatorio(const ElementoPublicado& e, const QString& valor)
{
    return e.obligatorio && valor.trimmed().isEmpty() ? u"Campo obligatorio"_s : QString();
}

// El texto de lo que respondió el emisor: el "valor" de su entrada, como texto.
QString valorEmisor(const json& respuestas, const QString& id)
{
    // The lookup runs only on a JSON object; null or any other kind of value yields an empty text,
    // as a missing id does.
    const auto it = respuestas.is_object() ? respuestas.find(id.toStdString()) : respuestas.end();
    if (!respuestas.is_object() || it == respuestas.end())
        return {};
    const json& entrada = *it;
    // Accepts two shapes: an object with a "valor" key, or the bare value. Both {"valor": "Ana"}
    // and "Ana" hand "Ana" to textoDe. The contains check has to come first, because indexing a
    // const json object with a missing key is undefined.
    const json valor = entrada.is_object() && entrada.contains("valor") ? entrada["valor"] : entrada;
    return LecturaFormulario::textoDe(valor);
}

} // namespace FormularioReceptorInterno

FormularioReceptor::FormularioReceptor(BorradorPendiente pendiente,
                                       FormulariosPendientesRepositorio* repositorio,
                                       std::function<void()> onVolver,
                                       std::function<QCoro::Task<>()> onEnviado, QWidget* padre)
    : QWidget(padre), _pendiente(std::move(pendiente)), _repositorio(repositorio),
      _onVolver(std::move(onVolver)), _onEnviado(std::move(onEnviado))
{
    setObjectName(u"formularioReceptor"_s);
    // The draft carries the sections but no complete published form, so one is put together here.
    // It must be filled before construir, which walks its sections, and the sending code later
    // takes the fields and attachments from it.
    _formulario.id = _pendiente.formularioId;
    _formulario.nombre = _pendiente.formularioNombre;
    _formulario.flujoColaborativo = true;
    _formulario.secciones = _pendiente.secciones;
    construir();
}

FormularioReceptor::~FormularioReceptor() = default;

void FormularioReceptor::construir()
{
    using namespace FormularioReceptorInterno;
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // La barra de título en el azul de los formularios de dos partes.
    auto* barra = new PanelReceptor(receptor, std::nullopt);
    barra->setFixedHeight(56);
    auto* filaBarra = new QHBoxLayout(barra);
    filaBarra->setContentsMargins(8, 0, 16, 0);
    auto* atras = new QToolButton;
    atras->setObjectName(u"volverReceptor"_s);
    atras->setText(QString(QChar(0xe5c4)));
    atras->setFont(IconoMaterial::fuente(22));
    atras->setAutoRaise(true);
    pintarTexto(atras, blanco);
    connect(atras, &QToolButton::clicked, this, [this] {
        if (_onVolver)
            _onVolver();
    });
    filaBarra->addWidget(atras);
    auto* tituloBarra = linea(_pendiente.formularioNombre, blanco, 18, true);
    tituloBarra->setWordWrap(false);
    filaBarra->addWidget(tituloBarra, 1);
    columna->addWidget(barra);

    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    auto* contenedor = new QWidget;
    auto* centro = new QHBoxLayout(contenedor);
    auto* cuerpo = new QWidget;
    cuerpo->setMaximumWidth(720);
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(12);
    auto* aviso = new PanelReceptor(fondoReceptor, receptor);
    auto* filaAviso = new QHBoxLayout(aviso);
    filaAviso->addWidget(linea(QString(QChar(0xe88e)), receptor, 20));
    filaAviso->addWidget(
        linea(u"Los campos bloqueados ya fueron rellenados por el emisor. Rellena los campos "
              u"marcados en azul."_s,
              titulo, 13),
        1);
    col->addWidget(aviso);
    for (const SeccionPublicada& s : _formulario.secciones) {
        // Sin descripción, una sección hecha solo de bloques informativos del receptor no se enseña.
        bool conContenido = !s.descripcion.trimmed().isEmpty();
        // An informative block counts as content only when it belongs to the sender; any other
        // kind of element counts whoever fills it in. A section with neither description nor
        // elements is skipped too. Fields of a skipped section are never created, so campo finds
        // nothing for them.
        for (const ElementoPublicado& e : s.elementos)
            conContenido = conContenido || e.tipo != u"bloqueInformativo"_s || e.rellenaPor == u"emisor"_s;
        if (!conContenido)
            continue;
        QList<QWidget*> hijos;
        if (!s.descripcion.trimmed().isEmpty())
            hijos << linea(s.descripcion.trimmed(), secundario, 13);
        // Only the exact value "receptor" gives an editable field. Whatever else rellenaPor holds,
        // including an empty text, ends up in the read-only version.
        for (const ElementoPublicado& e : s.elementos)
            hijos << (e.rellenaPor == u"receptor"_s ? _campoReceptor(e) : _campoLecturaEmisor(e));
        const std::optional<QRgb> colorCabecera =
            s.colorCabecera ? std::optional<QRgb>(*s.colorCabecera) : std::optional<QRgb>();
        col->addWidget(
            new StFormSection(s.titulo, s.icono.value_or(IconoMaterial(0xe878)), hijos, colorCabecera));
    }
    _boton = new QPushButton;
    _boton->setObjectName(u"completarYEnviar"_s);
    _boton->setMinimumHeight(48);
    QFont f = _boton->font();
    f.setBold(true);
    f.setFamilies({Tokens::fuente(14).family(), IconoMaterial::fuente(18).family()});
    _boton->setFont(f);
    _boton->setStyleSheet(PiezasPendientes::estiloBotonLleno(receptor, 12));
    connect(_boton, &QPushButton::clicked, this, [this] { _enviarFormulario(); });
    col->addWidget(_boton);
    col->addStretch();
    centro->addStretch();
    // The factor of 100 lets the body take nearly all the width until it reaches its maximum of
    // 720; from there the stretches on both sides share the rest and keep it centred.
    centro->addWidget(cuerpo, 100);
    centro->addStretch();
    desplazable->setWidget(contenedor);
    columna->addWidget(desplazable, 1);
    // Called last because it needs _boton and the registered fields to exist; it gives the button
    // its first text.
    actualizarBoton();
}

// Builds whatever the receiver can only read: an informative block as a coloured panel, anything
// else as a disabled line with the sender's answer. Both are registered in _campos but not in
// _validados, so they take no part in validation, and actualizarBoton does not enable them again
// after a send.
QWidget* FormularioReceptor::_campoLecturaEmisor(const ElementoPublicado& e)
{
    using namespace FormularioReceptorInterno;
    if (e.tipo == u"bloqueInformativo"_s) {
        auto* bloque = new PanelReceptor(e.fondoBloque, std::nullopt);
        bloque->setObjectName(u"campo_"_s + e.id);
        auto* col = new QVBoxLayout(bloque);
        col->addWidget(linea(e.etiqueta, titulo, 14, true));
        if (!e.ayuda.isEmpty())
            col->addWidget(linea(e.ayuda, titulo, 13));
        _campos.insert(e.id, bloque);
        return bloque;
    }
    auto* w = new QWidget;
    w->setObjectName(u"campo_"_s + e.id);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(linea(QString(QChar(0xe897)) + u" "_s + e.etiqueta + u" (rellenado por el emisor)"_s,
                         secundario, 12));
    auto* valor = new QLineEdit(valorEmisor(_pendiente.respuestas, e.id));
    valor->setObjectName(u"lectura"_s);
    valor->setEnabled(false);
    col->addWidget(valor);
    _campos.insert(e.id, w);
    return w;
}

QWidget* FormularioReceptor::_campoReceptor(const ElementoPublicado& e)
{
    using namespace FormularioReceptorInterno;
    // Un bloque informativo del receptor se enseña como bloque: no se rellena ni se guarda.
    if (e.tipo == u"bloqueInformativo"_s)
        return _campoLecturaEmisor(e);
    // The frame is only decoration. What _campos holds for a receiver's field is the CampoValidado
    // inside it, not this panel.
    auto* marco = new PanelReceptor(fondoReceptor, receptor);
    auto* col = new QVBoxLayout(marco);
    col->addWidget(linea(QString(QChar(0xe3c9)) + u" Tu campo"_s, receptor, 12, true));
    col->addWidget(_campoSegunTipo(e));
    return marco;
}

// Creates the validated field for one element in three steps: pick the rule for its type, register
// the field under its id, and add the input that feeds the matching map of _valores. Rule and
// input must agree on the map: a drop-down writes to opciones and its rule reads opciones. Types
// without a branch of their own become a line edit stored in textos.
QWidget* FormularioReceptor::_campoSegunTipo(const ElementoPublicado& e)
{
    using namespace FormularioReceptorInterno;
    const QString id = e.id;
    const bool panel = e.tipo == u"switchCampo"_s || e.tipo == u"archivo"_s || e.tipo == u"firma"_s;
    // The rules run long after this method returns, so they capture the element by value and look
    // up the current answer in _valores each time. An empty string means valid. For a mandatory
    // switch, being off is the same as being unanswered.
    std::function<QString()> regla;
    if (e.tipo == u"switchCampo"_s)
        regla = [this, e] {
            return e.obligatorio && !_valores.interruptores.value(e.id) ? u"Campo obligatorio"_s : QString();
        };
    else if (e.tipo == u"archivo"_s)
        regla = [this, e] {
            return e.obligatorio && _valores.archivos.value(e.id).isEmpty() ? u"Campo obligatorio"_s
                                                                            : QString();
        };
    else if (e.tipo == u"firma"_s)
        regla = [this, e] {
            return e.obligatorio && _valores.firmas.value(e.id).isEmpty() ? u"La firma es obligatoria"_s
                                                                          : QString();
        };
    else if (e.tipo == u"desplegable"_s)
        regla = [this, e] { return validarObligatorio(e, _valores.opciones.value(e.id)); };
    else
        regla = [this, e] { return validarObligatorio(e, _valores.textos.value(e.id)); };
    auto* campo = new CampoValidado(id, regla, !panel);
    campo->setObjectName(u"campo_"_s + id);
    _validados.insert(id, campo);
    _campos.insert(id, campo);
    const QString etiquetaCampo = e.etiqueta + (e.obligatorio && panel ? u" *"_s : QString());
    if (e.tipo == u"switchCampo"_s) {
        auto* fila = new QWidget;
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        auto* textos = new QVBoxLayout;
        textos->addWidget(linea(e.etiqueta, titulo, 14, true));
        if (!e.ayuda.isEmpty())
            textos->addWidget(linea(e.ayuda, secundario, 12));
        h->addLayout(textos, 1);
        auto* interruptor = new InterruptorFormulario(_valores.interruptores.value(id));
        interruptor->setObjectName(u"interruptor"_s);
        h->addWidget(interruptor);
        // The switch lets mouse events through to its row, where eventFilter toggles it. This way
        // a click on the switch and one on the label take the same path and change it exactly
        // once.
        interruptor->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->setProperty("campoId", id);
        fila->installEventFilter(this);
        campo->columna()->addWidget(fila);
    } else if (e.tipo == u"desplegable"_s) {
        campo->columna()->addWidget(linea(e.etiqueta, titulo, 13, true));
        auto* lista = new QComboBox;
        lista->setObjectName(u"opciones"_s);
        lista->setPlaceholderText(e.ayuda.isEmpty() ? u"Selecciona una opción"_s : e.ayuda);
        lista->addItems(e.opciones.isEmpty() ? QStringList{u"Opción"_s} : e.opciones);
        // No option is preselected, so the placeholder shows and a mandatory drop-down stays
        // unanswered until the user picks something. The activated signal comes from user choices
        // only, so this call stores nothing.
        lista->setCurrentIndex(-1);
        connect(lista, &QComboBox::activated, this,
                [this, id, lista](int i) { setOpcion(id, lista->itemText(i)); });
        campo->columna()->addWidget(lista);
    } else if (e.tipo == u"archivo"_s) {
        campo->columna()->addWidget(linea(etiquetaCampo, titulo, 13, true));
        if (!e.ayuda.isEmpty())
            campo->columna()->addWidget(linea(e.ayuda, secundario, 12));
        campo->columna()->addWidget(listaArchivos(e));
    } else if (e.tipo == u"firma"_s) {
        campo->columna()->addWidget(linea(etiquetaCampo, titulo, 13, true));
        if (!e.ayuda.isEmpty())
            campo->columna()->addWidget(linea(e.ayuda, secundario, 12));
        // The pad reports through two callbacks: a finished drawing arrives as PNG bytes, and
        // clearing it passes an empty array, which setFirma takes as an order to remove the entry.
        auto* pad = new CampoFirma([this, id](QByteArray png) { setFirma(id, png); },
                                   [this, id] { setFirma(id, {}); }, FormularioDinamico::altoFirma);
        pad->setObjectName(u"padFirma"_s);
        campo->columna()->addWidget(pad);
    } else {
        campo->columna()->addWidget(linea(e.etiqueta, titulo, 13, true));
        QWidget* entrada = nullptr;
        if (e.tipo == u"descripcion"_s) {
            auto* texto = new QPlainTextEdit;
            texto->setPlaceholderText(e.ayuda);
            texto->setMinimumHeight(72);
            texto->setMaximumHeight(110);
            connect(texto, &QPlainTextEdit::textChanged, this,
                    [this, id, texto] { setTexto(id, texto->toPlainText()); });
            entrada = texto;
        } else {
            auto* texto = new QLineEdit;
            const bool fecha = e.tipo == u"fecha"_s;
            const bool hora = e.tipo == u"hora"_s;
            texto->setPlaceholderText(fecha  ? u"Seleccionar fecha"_s
                                      : hora ? u"Seleccionar hora"_s
                                             : e.ayuda);
            if (e.tipo == u"telefono"_s)
                texto->setInputMethodHints(Qt::ImhDialableCharactersOnly);
            // Dates and times are not typed. The line is read-only and its "selector" property
            // tells eventFilter which picker to open on a click. The picker writes with setText,
            // which still emits textChanged, so the value reaches setTexto like typed text.
            if (fecha || hora) {
                texto->setReadOnly(true);
                texto->installEventFilter(this);
                texto->setProperty("selector", fecha ? u"fecha"_s : u"hora"_s);
            }
            connect(texto, &QLineEdit::textChanged, this, [this, id](const QString& t) { setTexto(id, t); });
            entrada = texto;
        }
        entrada->setObjectName(u"entrada"_s);
        campo->columna()->addWidget(entrada);
    }
    return campo;
}

QWidget* FormularioReceptor::listaArchivos(const ElementoPublicado& e)
{
    auto* contenedor = new QWidget;
    contenedor->setObjectName(u"archivos"_s);
    auto* col = new QVBoxLayout(contenedor);
    col->setContentsMargins(0, 0, 0, 0);
    // The container has to be registered before the call below, which looks it up by id and does
    // nothing if it is not there.
    _listasArchivos.insert(e.id, contenedor);
    reconstruirArchivos(e.id);
    return contenedor;
}

// Draws the list again from _valores.archivos instead of patching it. Each remove button captures
// the index of its row, so every change to the list must come through here for those indices to
// stay right. While sending, the rows have no remove button and the picker button is disabled.
void FormularioReceptor::reconstruirArchivos(const QString& id)
{
    using namespace FormularioReceptorInterno;
    QWidget* contenedor = _listasArchivos.value(id);
    if (!contenedor)
        return;
    auto* col = static_cast<QVBoxLayout*>(contenedor->layout());
    // takeAt only detaches the item from the layout, and a layout item does not own its widget, so
    // both are deleted separately.
    while (QLayoutItem* item = col->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto archivos = _valores.archivos.value(id);
    for (int i = 0; i < archivos.size(); ++i) {
        auto* fila = new QWidget;
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        auto* nombre = linea(QString(QChar(0xe226)) + u" "_s + archivos[i].nombre, titulo, 13);
        nombre->setWordWrap(false);
        h->addWidget(nombre, 1);
        if (!_enviando) {
            auto* quitar = new QToolButton;
            quitar->setObjectName(u"quitarArchivo"_s);
            quitar->setText(QString(QChar(0xe5cd)));
            quitar->setFont(IconoMaterial::fuente(18));
            quitar->setAutoRaise(true);
            pintarTexto(quitar, mensajeFallo);
            connect(quitar, &QToolButton::clicked, this, [this, id, i] { quitarArchivo(id, i); });
            h->addWidget(quitar);
        }
        col->addWidget(fila);
    }
    auto* elegir =
        new QPushButton(QString(QChar(0xe226)) + u"  "_s +
                        (archivos.isEmpty() ? u"Seleccionar archivos"_s : u"Añadir más archivos"_s));
    elegir->setObjectName(u"seleccionarArchivos"_s);
    QFont f = elegir->font();
    f.setFamilies({Tokens::fuente(14).family(), IconoMaterial::fuente(16).family()});
    elegir->setFont(f);
    elegir->setEnabled(!_enviando);
    connect(elegir, &QPushButton::clicked, this, [this, id] {
        if (_enviando)
            return;
        auto* dialogo = new QFileDialog(this, u"Seleccionar archivos"_s);
        dialogo->setFileMode(QFileDialog::ExistingFiles);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialogo, &QFileDialog::filesSelected, this,
                [this, id](const QStringList& rutas) { anadirArchivos(id, rutas); });
        dialogo->open();
    });
    col->addWidget(elegir);
}

// Handles the clicks of two kinds of watched object, told apart by a dynamic property: "selector"
// on date and time lines, "campoId" on switch rows. Handled releases return true and go no
// further; everything else goes on to QWidget, as do all clicks while a send is in progress.
bool FormularioReceptor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && !_enviando) {
        if (auto* entrada = qobject_cast<QLineEdit*>(objeto);
            entrada && entrada->property("selector").isValid()) {
            // The picker calls back later, when the line may be gone, so the callbacks hold a
            // QPointer and check it before writing.
            QPointer<QLineEdit> vivo(entrada);
            if (entrada->property("selector").toString() == u"fecha"_s) {
                auto* selector = new SelectorFecha(
                    QDate::currentDate(),
                    [vivo](QDate d) {
                        if (vivo)
                            vivo->setText(TextoFechaHora::deFecha(d));
                    },
                    this);
                selector->abrirBajo(entrada);
            } else {
                auto* selector = new SelectorHora(
                    QTime::currentTime(),
                    [vivo](QTime h) {
                        if (vivo)
                            vivo->setText(TextoFechaHora::deHora(h));
                    },
                    this);
                selector->abrirBajo(entrada);
            }
            return true;
        }
        // Un toque en cualquier parte del panel de un interruptor lo cambia.
        if (auto* fila = qobject_cast<QWidget*>(objeto); fila && fila->property("campoId").isValid())
            if (auto* interruptor = fila->findChild<InterruptorFormulario*>(); interruptor) {
                // The switch changes first and its new state is then stored, so what is shown and
                // what is in _valores stay equal.
                interruptor->setEncendido(!interruptor->encendido());
                setInterruptor(fila->property("campoId").toString(), interruptor->encendido());
                return true;
            }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Gives null for an id that has no widget, for example one from a section that was not shown.
QWidget* FormularioReceptor::campo(const QString& id) const
{
    return _campos.value(id);
}

// The value is stored before the field is notified, because its rule reads _valores: the other way
// round it would judge the previous text. The other setters keep the same order.
void FormularioReceptor::setTexto(const QString& id, const QString& texto)
{
    _valores.textos.insert(id, texto);
    if (auto* c = _validados.value(id).data())
        c->tocado();
}

void FormularioReceptor::setInterruptor(const QString& id, bool encendido)
{
    _valores.interruptores.insert(id, encendido);
    if (auto* c = _validados.value(id).data())
        c->tocado();
}

void FormularioReceptor::setOpcion(const QString& id, const QString& opcion)
{
    _valores.opciones.insert(id, opcion);
    if (auto* c = _validados.value(id).data())
        c->tocado();
}

void FormularioReceptor::setFirma(const QString& id, const QByteArray& png)
{
    // An empty image removes the entry instead of storing an empty signature, so the map holds
    // only real ones.
    if (png.isEmpty())
        _valores.firmas.remove(id);
    else
        _valores.firmas.insert(id, png);
    if (auto* c = _validados.value(id).data())
        c->tocado();
}

// Takes the paths one by one: those that cannot be read as a file and empty files are passed over
// silently, those above the maximum are passed over with a message, and a file of exactly the
// maximum size is accepted. The rest are appended to the files already chosen, without looking for
// duplicates. If none is accepted, neither the list nor the field is touched.
void FormularioReceptor::anadirArchivos(const QString& id, const QStringList& rutas)
{
    using namespace FormularioReceptorInterno;
    QList<ArchivoSeleccionado> aceptados;
    QPointer<FormularioReceptor> vivo(this);
    for (const QString& ruta : rutas) {
        const auto archivo = ArchivoSeleccionado::desdeRuta(ruta);
        if (!archivo || archivo->tamano == 0)
            continue;
        if (archivo->tamano > FormularioDinamico::tamanoMaximoArchivo) {
            if (!vivo)
                return;
            SnackBarUtils::mostrar(this, archivo->nombre + u" supera los 10 MB."_s, QString(QChar(0xe002)),
                                   QColor::fromRgba(mensajeEspera));
            continue;
        }
        aceptados << *archivo;
    }
    if (aceptados.isEmpty())
        return;
    _valores.archivos[id] << aceptados;
    reconstruirArchivos(id);
    if (auto* c = _validados.value(id).data())
        c->tocado();
}

void FormularioReceptor::quitarArchivo(const QString& id, int posicion)
{
    if (_enviando)
        return;
    auto& lista = _valores.archivos[id];
    // An index outside the list is ignored. For an id without files the list is empty, so any
    // position ends here.
    if (posicion < 0 || posicion >= lista.size())
        return;
    lista.removeAt(posicion);
    reconstruirArchivos(id);
    if (auto* c = _validados.value(id).data())
        c->tocado();
}

bool FormularioReceptor::validar()
{
    bool bien = true;
    for (const auto& c : std::as_const(_validados))
        if (c)
            bien = c->validar() && bien;
    return bien;
}

int FormularioReceptor::_contarAdjuntosReceptor() const
{
    // The final true is the same flag given to adjuntos and respuestas when sending; the three
    // calls must agree, or the progress total would not match what is uploaded.
    return EnvioFormulario::contarAdjuntos(_formulario, _valores, true);
}

QString FormularioReceptor::labelBoton() const
{
    if (!_enviando)
        return u"Completar y enviar"_s;
    // Progress appears only from two attachments up: with 1 of 3 uploaded the text is "Subiendo
    // adjuntos 1/3…". With none or one, _total stays empty and the generic text is used.
    if (_total && *_total >= 2)
        return u"Subiendo adjuntos "_s + QString::number(_subidos.value_or(0)) + u'/' +
               QString::number(*_total) + u"…"_s;
    return u"Enviando..."_s;
}

// Brings the whole screen in line with _enviando, so it must be called after each change to it or
// to the upload counters. It goes through _validados only, which leaves the sender's disabled
// lines alone. The file lists are rebuilt rather than disabled, since their remove buttons exist
// only while nothing is being sent.
void FormularioReceptor::actualizarBoton()
{
    if (!_boton)
        return;
    _boton->setText((_enviando ? QString() : QString(QChar(0xe163)) + u"  "_s) + labelBoton());
    _boton->setEnabled(!_enviando);
    for (const auto& c : std::as_const(_validados))
        if (c)
            for (QWidget* w : c->findChildren<QWidget*>())
                if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                    qobject_cast<QComboBox*>(w) || qobject_cast<CampoFirma*>(w) ||
                    qobject_cast<InterruptorFormulario*>(w))
                    w->setEnabled(!_enviando);
    for (auto it = _listasArchivos.cbegin(); it != _listasArchivos.cend(); ++it)
        reconstruirArchivos(it.key());
}

// The widget may be destroyed at any co_await, so after each one members are touched only once
// vivo has been checked. What is needed regardless of the screen, such as the record id, the
// repository pointer and the uploader, is copied into locals beforehand.
QCoro::Task<> FormularioReceptor::_enviarFormulario()
{
    using namespace FormularioReceptorInterno;
    QPointer<FormularioReceptor> vivo(this);
    if (_enviando || !validar() || !_repositorio)
        co_return;
    // Set before the first suspension, so a second click finds it and returns. Locking the inputs
    // here matters as well, because _valores is read twice: for the files before the upload and
    // for the answers after it.
    _enviando = true;
    actualizarBoton();
    const QString id = _pendiente.id;
    QPointer<FormulariosPendientesRepositorio> repositorio = _repositorio;
    const int total = _contarAdjuntosReceptor();
    std::function<void()> alSubir;
    if (total >= 2) {
        _total = total;
        _subidos = 0;
        actualizarBoton();
        // Runs once per uploaded attachment, possibly after the screen has closed, hence the check
        // on vivo. With fewer than two attachments the callback stays empty.
        alSubir = [vivo] {
            if (vivo) {
                vivo->_subidos = vivo->_subidos.value_or(0) + 1;
                vivo->actualizarBoton();
            }
        };
    }
    // Created on the first send and kept for retries. The local shared pointer keeps the uploader
    // alive during the upload even if the screen, and its own reference with it, goes away.
    if (!_subidor)
        _subidor = std::make_shared<SubidorCubo>(_repositorio->cliente());
    std::shared_ptr<SubidorAdjuntos> subidor = _subidor;
    QList<EnvioFormulario::Adjunto> porSubir = EnvioFormulario::adjuntos(_formulario, _valores, id, true);
    std::optional<ErrorBackend> fallo;
    auto subidas =
        co_await EnvioFormulario::subirTodos(std::move(subidor), std::move(porSubir), std::move(alSubir));
    if (!subidas.ok()) {
        fallo = subidas.error();
    } else if (vivo && repositorio) {
        const json& entradas = *subidas;
        // The answers are built after the upload because they need its resulting entries. Setting
        // error_envio to null clears the message left by an earlier failed attempt, and
        // estado_envio goes back from "error" to "pendiente".
        json cambios = {
            {"respuestas_receptor", EnvioFormulario::respuestas(_formulario, _valores, entradas, true)},
            {"adjuntos_receptor", entradas},
            {"estado_envio", "pendiente"},
            {"error_envio", nullptr}};
        const auto r = co_await repositorio->actualizar(id, std::move(cambios));
        if (!r.ok())
            fallo = r.error();
        else if (vivo && _onEnviado)
            co_await _onEnviado();
    }
    // Upload and update failures meet here. The record is marked through the repository even when
    // the screen has closed, whereas the message needs the widget. The typed answers stay in
    // _valores, so the user can press the button again.
    if (fallo) {
        qDebug().noquote() << u"ERROR ENVIANDO RECEPTOR: "_s + fallo->texto();
        if (repositorio) {
            json marca = {{"estado_envio", "error"}, {"error_envio", fallo->texto().toStdString()}};
            // Un fallo al marcarla no cambia lo que se dice: la parte sigue en pantalla.
            const auto marcada = co_await repositorio->actualizar(id, std::move(marca));
            Q_UNUSED(marcada);
        }
        if (vivo)
            SnackBarUtils::mostrar(this, u"Error al enviar el formulario."_s, QString(QChar(0xe000)),
                                   QColor::fromRgba(mensajeFallo));
    }
    // _onEnviado or the closing of the screen may have destroyed the widget by now; the lines
    // below write to its members.
    if (!vivo)
        co_return;
    // Reached after success and failure alike. Flag and counters are cleared before
    // actualizarBoton, which reads them to unlock the inputs and restore the "Completar y enviar"
    // text.
    _enviando = false;
    _total.reset();
    _subidos.reset();
    actualizarBoton();
}
