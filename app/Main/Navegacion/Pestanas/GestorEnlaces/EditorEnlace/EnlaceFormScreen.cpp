/*
 * Form for creating or editing a link, with a live preview of its card, an image that can be
 * cropped, extra layers, cover values and the diagram mode. Handlers change the members and then
 * call _refrescar, which copies that state to the card, the buttons and the overlays on the image.
 * The rows of layers and values are rebuilt separately when their lists change. File picking,
 * downloads, dialogs and saving are coroutines that check _vivo after each wait, as the form may
 * have been destroyed meanwhile. The dialog closes with a ResultadoEnlace from guardar, or without
 * a value.
 */
#include "EnlaceFormScreen.h"

#include "EditorCapas.h"
#include "RecortadorImagen.h"
#include "TokensEditorEnlace.h"

#include "Diagrama/Almacen/ConsultasAlmacen.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/PildorasPortada.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Vivo/Controles/Iconos/IconoParametroAnimado.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace EnlaceFormScreenInterno {

const QString iconoErrorEnlace = u"\ue000"_s;
const QString iconoInfoEnlace = u"\ue88e"_s;
const QString iconoSinEnlace = u"\ue16f"_s;

// Reads a field as text whatever its JSON type: a missing or null one gives an empty string, "abc"
// gives abc without quotes, and the number 42 gives 42 through dump().
QString textoFilaEnlace(const nlohmann::ordered_json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    if (it == fila.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// Un botón con un glifo de los iconos Material, pintado (la hoja de estilo de la aplicación no le cambia la
// fuente): sin fondo, con un disco o con un borde redondeado; un velo bajo el puntero.
class BotonGlifoEnlace : public QAbstractButton
{
public:
    // The tooltip text doubles as the accessible name, since a painted glyph offers no text to a
    // screen reader.
    BotonGlifoEnlace(char16_t glifo, const QString& ayuda, int tam, QWidget* padre)
        : QAbstractButton(padre), _glifo(glifo)
    {
        setToolTip(ayuda);
        setAccessibleName(ayuda);
        setFixedSize(tam, tam);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint when the pointer enters or leaves; paintEvent needs that to show and
        // remove the veil that depends on underMouse().
        setAttribute(Qt::WA_Hover);
    }
    void ponerGlifo(char16_t glifo)
    {
        _glifo = glifo;
        update();
    }
    // These fields are plain data read by paintEvent. Unlike ponerGlifo, assigning them does not
    // request a repaint, so they are set right after construction.
    QColor color = QColor::fromRgba(Tokens::iconoAccion);
    std::optional<QColor> disco;
    std::optional<QColor> borde;
    // Zero means automatic: 62 % of the width, about 19.8 px on a 32 px button.
    double tamGlifo = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half of the 1.5 px pen, so the outline lies wholly inside the widget and is not
        // cut at the edges.
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        if (disco) {
            p.setPen(Qt::NoPen);
            p.setBrush(*disco);
            p.drawEllipse(r);
        }
        if (borde) {
            p.setPen(QPen(*borde, 1.5));
            p.setBrush(QColor::fromRgba(TokensEditorEnlace::campo));
            p.drawRoundedRect(r, 10, 10);
        }
        // Drawn over the disc or the field and under the glyph, which keeps its full colour. A
        // disabled button shows no veil.
        if (underMouse() && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(Tokens::negro, 0.06));
            p.drawRoundedRect(r, 10, 10);
        }
        // Glyph 0 draws nothing; _rehacerValores uses it to leave the centre free for the animated
        // icon placed on top.
        if (_glifo)
            IconoMaterial(_glifo).pintar(p, rect(), tamGlifo > 0 ? tamGlifo : width() * 0.62, color);
    }

private:
    char16_t _glifo;
};

BotonGlifoEnlace* botonIconoEnlace(char16_t glifo, const QString& ayuda, QWidget* padre, int tam = 32)
{
    return new BotonGlifoEnlace(glifo, ayuda, tam, padre);
}

QLabel* etiquetaEnlace(const QString& texto, double px, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    return l;
}

// A cancelled dialog and a file that cannot be opened both give nothing, while an empty file gives
// an empty array. It has the form of a task so that it can take the place of _args.elegirFichero.
QCoro::Task<std::optional<QByteArray>> elegirFicheroEnlace(QWidget* contexto)
{
    const QString ruta = DialogoArchivos::abrir(
        contexto, u"Elegir imagen"_s, u"Imágenes (*.png *.jpg *.jpeg)"_s, DialogoArchivos::Clase::Imagen);
    if (ruta.isEmpty())
        co_return std::nullopt;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    co_return f.readAll();
}

// Each missing piece (client, user, row or token text) ends in the same empty answer, so the
// caller has a single case to handle. The client is used only before the wait.
QCoro::Task<std::optional<QString>> leerTokenEnlace(ClienteBackend* cliente)
{
    if (!cliente)
        co_return std::nullopt;
    const auto usuario = ConsultasAlmacen::usuarioId(cliente);
    if (!usuario)
        co_return std::nullopt;
    auto consulta = cliente->desde(u"usuarios"_s)
                        .select(u"cloud_dravium_token"_s)
                        .eq(u"id"_s, *usuario)
                        .quizaUnico()
                        .ejecutar();
    auto fila = co_await std::move(consulta);
    // Sin token (un fallo o ninguna fila), el selector se abre igual.
    if (!fila.ok())
        co_return std::nullopt;
    const auto token = FilasBackend::textoDe(fila.valor().datos, "cloud_dravium_token");
    if (!token || token->isEmpty())
        co_return std::nullopt;
    co_return token;
}

} // namespace EnlaceFormScreenInterno

using EnlaceFormScreenInterno::BotonGlifoEnlace;
using EnlaceFormScreenInterno::botonIconoEnlace;
using EnlaceFormScreenInterno::elegirFicheroEnlace;
using EnlaceFormScreenInterno::etiquetaEnlace;
using EnlaceFormScreenInterno::iconoErrorEnlace;
using EnlaceFormScreenInterno::iconoInfoEnlace;
using EnlaceFormScreenInterno::iconoSinEnlace;
using EnlaceFormScreenInterno::leerTokenEnlace;
using EnlaceFormScreenInterno::textoFilaEnlace;

// Opens the form as a dialog and waits for its result. The arguments sit in a shared pointer held
// by the constructor lambda, which copies them into the form when the dialog asks for its content.
QCoro::Task<std::optional<ResultadoEnlace>> EnlaceFormScreen::abrir(QWidget* contexto, Argumentos argumentos)
{
    auto args = std::make_shared<Argumentos>(std::move(argumentos));
    // El diálogo se abre en el navegador raíz, que vive más que quien lo abre (un paso del asistente que
    // se cierra): si `contexto` se va con el diálogo abierto, el diálogo se cierra sin valor y no queda una
    // tarjeta que guardar para nadie.
    QPointer<QWidget> origen(contexto);
    ConstructorDialogoEditor constructor = [args, origen](ContextoDialogoEditor d) -> QWidget* {
        auto* pantalla = new EnlaceFormScreen(d, *args);
        // The opener may already be gone by the time the lambda runs, hence the check. With the
        // form as the context object, the connection also ends when the form is destroyed.
        if (origen)
            QObject::connect(origen, &QObject::destroyed, pantalla, [d] { d.cerrar(); });
        return pantalla;
    };
    auto espera = mostrarDialogoEditor<ResultadoEnlace>(contexto, std::move(constructor));
    co_return co_await std::move(espera);
}

// Loads the state from the row, builds the widgets, fills the texts and only then connects their
// signals, so the initial setText calls do not refresh a half-filled form. _construir comes after
// the arguments are ready because the heading and the diagram block depend on them.
EnlaceFormScreen::EnlaceFormScreen(ContextoDialogoEditor dialogo, Argumentos argumentos, QWidget* padre)
    : QWidget(padre), _dialogo(dialogo), _args(std::move(argumentos))
{
    setObjectName(u"enlaceFormScreen"_s);
    const Json fila = _args.enlace.value_or(Json::object());
    if (_args.enlace) {
        // In an existing link, a mode other than the internal one, including a missing mode, is
        // taken as external. A new link starts as internal.
        _modoDiagrama = textoFilaEnlace(fila, "modo_diagrama") == QLatin1String(ReglasEnlace::modoInterno)
                            ? QString::fromLatin1(ReglasEnlace::modoInterno)
                            : QString::fromLatin1(ReglasEnlace::modoExterno);
        const QString imagen = textoFilaEnlace(fila, "imagen_url");
        // textoFilaEnlace also turns numbers and objects into text, so the JSON type is checked
        // here: only a non-empty string counts as an image address.
        if (const auto it = fila.find("imagen_url"); it != fila.end() && it->is_string() && !imagen.isEmpty())
            _imagenUrl = imagen;
        // Layers passed in the arguments take precedence over those in the row, even when that
        // list is empty. Both sources go through limitada().
        if (_args.capas) {
            for (const CapaEnlace& capa : *_args.capas)
                _capas.append(capa.limitada());
        } else if (const auto it = fila.find("capas"); it != fila.end()) {
            for (const CapaEnlace& capa : CapaEnlace::deLista(*it))
                _capas.append(capa.limitada());
        }
        if (const auto it = fila.find("valores_portada"); it != fila.end())
            _valores = ListaValoresPortada(ValorPortada::deLista(*it));
    } else {
        _modoDiagrama = QString::fromLatin1(ReglasEnlace::modoInterno);
    }
    // Trimmed once here; an identifier made of spaces then counts as not linked in anadirValor.
    _args.cloudDraviumUuid = _args.cloudDraviumUuid.trimmed();
    _construir();
    _titulo->setText(textoFilaEnlace(fila, "titulo"));
    _descripcion->setText(textoFilaEnlace(fila, "descripcion"));
    _url->setText(textoFilaEnlace(fila, "url"));
    connect(_titulo, &QLineEdit::textChanged, this, [this] { _refrescar(); });
    connect(_descripcion, &QLineEdit::textChanged, this, [this] { _refrescar(); });
    _rehacerValores();
    _refrescar();
}

// _vivo is a shared flag. A coroutine copies the pointer before its first wait, so it can still
// read the flag once the form is gone, and then returns without touching any member.
EnlaceFormScreen::~EnlaceFormScreen()
{
    *_vivo = false;
}

// For a window of 1200x856, the height is (856 - 56) * 0.47 = 376 and the width min(601.6, 1152) =
// 601.6. At 500 wide, the width falls to 452 while the height stays at 376. Tiny windows give 0,
// never a negative size.
QSizeF EnlaceFormScreen::tamanoTarjeta(QSize ventana)
{
    // El alto de la vista previa, 0,47 de la ventana sin la barra de 56; el ancho, 1,6 veces ese alto sin
    // pasar de la ventana menos los márgenes.
    const double b = std::max(0.0, (ventana.height() - 56) * 0.47);
    const double c = std::max(0.0, std::min(1.6 * b, ventana.width() - 48.0));
    return {c, b};
}

QSize EnlaceFormScreen::tamanoDialogo(QSize ventana) const
{
    const QSizeF tarjeta = tamanoTarjeta(ventana);
    // The 48 px are the left and right margins of 24 set in _construir. For the 1200x856 window
    // this gives 602 + 48 = 650 wide and 770 high.
    return {qRound(tarjeta.width()) + 48, static_cast<int>(0.9 * ventana.height())};
}

// Accepts the id as an integer or as text, so 42 and " 42 " both give 42. Text that is not a whole
// number, another JSON type or a missing field gives nothing, and the form then shows a note in
// place of the design button.
std::optional<qint64> EnlaceFormScreen::_idEnlace() const
{
    if (!_args.enlace)
        return std::nullopt;
    const auto it = _args.enlace->find("id");
    if (it == _args.enlace->end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_string()) {
        bool ok = false;
        const qint64 id = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return id;
    }
    return std::nullopt;
}

// True for newly chosen bytes or for a stored address that has not been removed. When it is true
// and _bytesImagen is empty, _imagenUrl is sure to hold a value; _refrescar relies on that.
bool EnlaceFormScreen::hayImagen() const
{
    return !_bytesImagen.isEmpty() || (!_imagenQuitada && _imagenUrl && !_imagenUrl->isEmpty());
}

// A mode other than the internal one maps to the web page button, the same split that _refrescar
// makes.
QAbstractButton* EnlaceFormScreen::botonModo(const QString& modo) const
{
    return modo == QLatin1String(ReglasEnlace::modoInterno) ? _interno : _externo;
}

// Builds the fixed widgets once; the rows of values and layers are filled in by _rehacerValores
// and _rehacerCapas. _refrescar uses the widgets created from top to bottom here, so it must not
// run before this method ends.
void EnlaceFormScreen::_construir()
{
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the rounded panel would not appear.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#enlaceFormScreen { background: %1; border-radius: 24px; }"_s.arg(
        Tokens::css(TokensEditorEnlace::fondo)));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 18, 24, 18);
    col->setSpacing(12);

    // Cabecera: título, "Modo pro" y cerrar.
    auto* fila = new QHBoxLayout;
    _cabecera = etiquetaEnlace(_args.enlace ? u"Editar enlace"_s : u"Nuevo enlace"_s, 18, 700,
                               Tokens::textoFuerte, this);
    fila->addWidget(_cabecera);
    fila->addStretch();
    auto* pro = new QToolButton(this);
    pro->setText(u"Modo pro"_s);
    pro->setCheckable(true);
    pro->setToolTip(u"Añadir capas extra sobre la imagen"_s);
    pro->setCursor(Qt::PointingHandCursor);
    pro->setStyleSheet(u"QToolButton { border: none; padding: 6px 10px; border-radius: 10px; color: %1; }"
                       "QToolButton:checked { background: %2; color: %3; }"_s.arg(
                           Tokens::css(Tokens::textoMedio), Tokens::css(TokensEditorEnlace::acentoSuave),
                           Tokens::css(TokensEditorEnlace::acento)));
    // Switching the mode only shows or hides the layers. They stay in _capas and guardar returns
    // them even when the mode is off.
    connect(pro, &QToolButton::toggled, this, [this](bool on) {
        _pro = on;
        _rehacerCapas();
        _refrescar();
    });
    _modoPro = pro;
    fila->addWidget(pro);
    auto* cerrar = botonIconoEnlace(u'\ue5cd', u"Cerrar"_s, this);
    connect(cerrar, &QAbstractButton::clicked, this, [this] { _dialogo.cerrar(); });
    fila->addWidget(cerrar);
    col->addLayout(fila);

    auto* desplazable = new QScrollArea(this);
    _desplazable = desplazable;
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    auto* cuerpo = new QWidget;
    cuerpo->setObjectName(u"cuerpoEnlace"_s);
    cuerpo->setStyleSheet(u"#cuerpoEnlace { background: transparent; }"_s);
    auto* c = new QVBoxLayout(cuerpo);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(10);
    desplazable->setWidget(cuerpo);
    col->addWidget(desplazable, 1);

    // La tarjeta tal como se verá, con el área de la imagen encima de su banda.
    TarjetaEnlace::Datos datos;
    _tarjeta = new TarjetaEnlace(datos, cuerpo);
    _tarjeta->setFixedSize(TarjetaEnlace::anchoBase, TarjetaEnlace::altoBase); // hasta que se coloque
    c->addWidget(_tarjeta, 0, Qt::AlignHCenter);
    _areaImagen = new QWidget(_tarjeta);
    _areaImagen->setObjectName(u"areaImagenEnlace"_s);
    _areaImagen->setCursor(Qt::PointingHandCursor);
    // The area is a plain QWidget without a click signal, so its mouse releases are handled in
    // eventFilter.
    _areaImagen->installEventFilter(this);
    // A child of the area, so it is placed in the area's own coordinates and stays under the pill
    // and the buttons, which _colocarImagen raises.
    _recortador = new RecortadorImagen(_areaImagen);
    _recortador->hide();
    // Las capas, quietas, sobre lo que se recorta (solo en "Modo pro"), con las imágenes que ya cargó la
    // tarjeta; cuando la tarjeta se repinta (una imagen que llega) se repinta también.
    _recortador->encima = [this](QPainter& p, const QRectF& marco) {
        if (_pro)
            CapasOverlay::pintar(p, _capas, _tarjeta->imagenesCapas(), marco, 0);
    };
    _tarjeta->installEventFilter(this);
    // Las asas de las capas, encima del área de la imagen; solo cogen el puntero sobre las capas.
    _editorCapas = new EditorCapas(_tarjeta);
    _editorCapas->hide();
    // The editor works on its own copy of the layers. The change is stored here first and
    // _refrescar then hands the list back through ponerCapas, which does not call alCambiar, so
    // there is no loop.
    _editorCapas->alCambiar = [this](const QList<CapaEnlace>& capas) {
        _capas = capas;
        _refrescar();
    };
    // The new selection changes the highlighted thumbnail and the hover choices; the card itself
    // is not affected.
    _editorCapas->alSeleccionar = [this](std::optional<int>) { _rehacerCapas(); };
    _pastilla = new QLabel(_areaImagen);
    _pastilla->setAlignment(Qt::AlignCenter);
    // A click on the pill must reach the image area beneath it, where the filter opens or adjusts
    // the image.
    _pastilla->setAttribute(Qt::WA_TransparentForMouseEvents);
    _pastilla->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 11px; padding: 3px 12px; }"_s.arg(
            Tokens::css(Tokens::conAlfa(TokensEditorEnlace::negro, TokensEditorEnlace::veloBotones).rgba()),
            Tokens::css(TokensEditorEnlace::sobreOscuro)));
    _pastilla->setFont(Tokens::fuente(11.5, 600));
    _botonesImagen = new QWidget(_areaImagen);
    auto* bi = new QHBoxLayout(_botonesImagen);
    bi->setContentsMargins(0, 0, 0, 0);
    bi->setSpacing(6);
    // Shared look of the two buttons on the image: a dark translucent disc with a light, smaller
    // glyph that stays readable over a photo.
    const auto redondo = [](BotonGlifoEnlace* b) {
        b->disco = Tokens::conAlfa(TokensEditorEnlace::negro, TokensEditorEnlace::veloBotones);
        b->color = QColor::fromRgba(TokensEditorEnlace::sobreOscuro);
        b->tamGlifo = 16;
    };
    auto* otra = botonIconoEnlace(u'\ue3f4', u"Elegir otra imagen"_s, _botonesImagen, 28);
    redondo(otra);
    connect(otra, &QAbstractButton::clicked, this, [this] { elegirImagenNueva(); });
    auto* quitar = botonIconoEnlace(u'\ue872', u"Quitar imagen"_s, _botonesImagen, 28);
    redondo(quitar);
    connect(quitar, &QAbstractButton::clicked, this, [this] { quitarImagen(); });
    bi->addWidget(otra);
    bi->addWidget(quitar);

    // El panel de las capas, bajo la vista previa (solo en "Modo pro").
    _panelCapas = new QWidget(cuerpo);
    _panelCapas->setObjectName(u"panelCapas"_s);
    _panelCapas->hide();
    auto* pc = new QVBoxLayout(_panelCapas);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->setSpacing(8);
    auto* cabeceraCapas = new QHBoxLayout;
    cabeceraCapas->addWidget(etiquetaEnlace(u"Capas"_s, 14, 700, Tokens::textoFuerte, _panelCapas));
    cabeceraCapas->addStretch();
    auto* anadirCapa = new QPushButton(QString(QChar(0xe43e)) + u"  Añadir capa"_s, _panelCapas);
    anadirCapa->setObjectName(u"anadirCapa"_s);
    anadirCapa->setCursor(Qt::PointingHandCursor);
    anadirCapa->setFlat(true);
    anadirCapa->setStyleSheet(
        u"QPushButton { color: %1; border: none; padding: 4px 8px; font-weight: 600; }"_s.arg(
            Tokens::css(TokensEditorEnlace::acento)));
    connect(anadirCapa, &QPushButton::clicked, this, [this] { agregarCapa(); });
    cabeceraCapas->addWidget(anadirCapa);
    pc->addLayout(cabeceraCapas);
    _contenidoCapas = new QVBoxLayout;
    _contenidoCapas->setSpacing(8);
    pc->addLayout(_contenidoCapas);
    c->addWidget(_panelCapas);

    _titulo = new QLineEdit(cuerpo);
    _titulo->setPlaceholderText(u"Título del enlace"_s);
    _titulo->setAlignment(Qt::AlignCenter);
    _titulo->setFont(Fuentes::fuente(u"Boogaloo"_s, 22, QFont::Normal));
    _descripcion = new QLineEdit(cuerpo);
    _descripcion->setPlaceholderText(u"Descripción (opcional)"_s);
    _descripcion->setAlignment(Qt::AlignCenter);
    _descripcion->setFont(Tokens::fuente(12));
    // La fuente en la hoja: la de la aplicación pisaría la de setFont.
    _titulo->setStyleSheet(u"QLineEdit { background: white; border: none; border-radius: 12px; padding: 6px;"
                           " font-family: \"Boogaloo\"; font-size: 22px; }"_s);
    _descripcion->setStyleSheet(
        u"QLineEdit { background: white; border: none; border-radius: 12px; padding: 8px; font-size: 12px; }"_s);
    c->addWidget(_titulo);
    c->addWidget(_descripcion);

    // Valores de la portada.
    c->addSpacing(10);
    auto* encabezado = new QHBoxLayout;
    // A glyph button used as a plain picture: it ignores the mouse and takes no focus, so it
    // cannot be pressed.
    auto* indicador = botonIconoEnlace(u'\ue9e4', {}, cuerpo, 24);
    indicador->color = QColor::fromRgba(TokensEditorEnlace::acento);
    indicador->setAttribute(Qt::WA_TransparentForMouseEvents);
    indicador->setFocusPolicy(Qt::NoFocus);
    encabezado->addWidget(indicador);
    encabezado->addWidget(etiquetaEnlace(u"Valores en la portada"_s, 14, 700, Tokens::textoFuerte, cuerpo));
    encabezado->addStretch();
    _contador = etiquetaEnlace({}, 12.5, 600, Tokens::textoTenue, cuerpo);
    encabezado->addWidget(_contador);
    c->addLayout(encabezado);
    auto* ayuda =
        etiquetaEnlace(u"Datos en vivo del cloud arriba a la derecha de la tarjeta. Solo los ve quien puede "
                       "ver los controles de la instalación."_s,
                       12, 400, Tokens::textoMedio, cuerpo);
    ayuda->setWordWrap(true);
    c->addWidget(ayuda);
    _listaValores = new QVBoxLayout;
    _listaValores->setSpacing(6);
    c->addLayout(_listaValores);
    _anadirValor = new QPushButton(cuerpo);
    _anadirValor->setCursor(Qt::PointingHandCursor);
    _anadirValor->setStyleSheet(
        u"QPushButton { background: white; border: 1px dashed %1; border-radius: 12px;"
        " padding: 9px; color: %1; font-weight: 600; }"
        "QPushButton:disabled { color: %2; border-color: %2; }"_s.arg(Tokens::css(TokensEditorEnlace::acento),
                                                                      Tokens::css(Tokens::textoApagado)));
    connect(_anadirValor, &QPushButton::clicked, this, [this] { anadirValor(); });
    c->addWidget(_anadirValor);

    // Pestaña Diagrama: diagrama propio o página web.
    c->addSpacing(10);
    c->addWidget(etiquetaEnlace(u"Pestaña Diagrama"_s, 13, 700, Tokens::textoFuerte, cuerpo));
    auto* interruptor = new QWidget(cuerpo);
    interruptor->setObjectName(u"interruptorModo"_s);
    interruptor->setStyleSheet(u"#interruptorModo { background: %1; border-radius: 14px; }"
                               "QToolButton { border: none; border-radius: 11px; padding: 8px; color: %2; }"
                               "QToolButton:checked { background: white; color: %3; }"_s.arg(
                                   Tokens::css(TokensEditorEnlace::pistaInterruptor),
                                   Tokens::css(Tokens::textoMedio), Tokens::css(Tokens::textoFuerte)));
    auto* partes = new QHBoxLayout(interruptor);
    partes->setContentsMargins(3, 3, 3, 3);
    partes->setSpacing(3);
    // Creates one half of the switch. The local lambda captures by reference, but the click
    // handler copies modo, because that parameter no longer exists when the user clicks.
    const auto parte = [&](const QString& texto, const QString& modo) {
        auto* b = new QToolButton(interruptor);
        b->setText(texto);
        b->setCheckable(true);
        // Exclusive among the buttons with the same parent, which is why both halves hang from
        // interruptor.
        b->setAutoExclusive(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFont(Tokens::fuente(13, 600));
        // Connected to clicked and not to toggled: the setChecked calls in _refrescar do not emit
        // clicked, so they cannot come back through ponerModo.
        connect(b, &QToolButton::clicked, this, [this, modo] { ponerModo(modo); });
        partes->addWidget(b);
        return b;
    };
    _interno = parte(u"Diagrama propio"_s, QString::fromLatin1(ReglasEnlace::modoInterno));
    _externo = parte(u"Página web"_s, QString::fromLatin1(ReglasEnlace::modoExterno));
    c->addWidget(interruptor);

    _bloqueUrl = new QWidget(cuerpo);
    auto* bu = new QVBoxLayout(_bloqueUrl);
    bu->setContentsMargins(0, 0, 0, 0);
    bu->addWidget(etiquetaEnlace(u"URL de destino *"_s, 12, 600, Tokens::textoMedio, _bloqueUrl));
    _url = new QLineEdit(_bloqueUrl);
    _url->setPlaceholderText(u"https://"_s);
    _url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    _url->setStyleSheet(
        u"QLineEdit { background: white; border: 1px solid %1; border-radius: 12px; padding: 9px; }"_s.arg(
            Tokens::css(TokensEditorEnlace::bordeCampo)));
    bu->addWidget(_url);
    c->addWidget(_bloqueUrl);

    _bloqueInterno = new QWidget(cuerpo);
    auto* bn = new QVBoxLayout(_bloqueInterno);
    bn->setContentsMargins(0, 0, 0, 0);
    // The diagram editor needs an id, so the button exists only for a link that already has one.
    // This is decided once, while building.
    if (const auto id = _idEnlace()) {
        auto* disenar = new QPushButton(u"Diseñar diagrama"_s, _bloqueInterno);
        disenar->setCursor(Qt::PointingHandCursor);
        disenar->setStyleSheet(
            u"QPushButton { background: transparent; border: 1.5px solid %1; border-radius: 12px;"
            " padding: 9px; color: %1; font-weight: 600; }"_s.arg(Tokens::css(TokensEditorEnlace::acento)));
        // The id is copied into the handler, while the title is read at the moment of the click,
        // so unsaved edits reach the diagram editor. A blank title is replaced by a generic one.
        connect(disenar, &QPushButton::clicked, this, [this, id = *id] {
            const QString titulo =
                _titulo->text().trimmed().isEmpty() ? u"Enlace"_s : _titulo->text().trimmed();
            // El diálogo sigue abierto debajo y no mira la respuesta del editor.
            if (_args.abrirDiagrama)
                _args.abrirDiagrama(this, id, titulo);
        });
        _disenar = disenar;
        bn->addWidget(disenar);
    } else {
        auto* nota = etiquetaEnlace(u"Guarda la instalación para poder diseñar el diagrama de este enlace."_s,
                                    12, 400, Tokens::textoMedio, _bloqueInterno);
        nota->setWordWrap(true);
        bn->addWidget(nota);
    }
    c->addWidget(_bloqueInterno);
    c->addStretch();

    // Added to the outer column and not to the scrolling body, so it stays in view while the rest
    // scrolls.
    _guardar = new QPushButton(this);
    _guardar->setFixedHeight(48);
    _guardar->setCursor(Qt::PointingHandCursor);
    _guardar->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 14px;"
        " font-weight: 700; font-size: 15px; }"
        "QPushButton:disabled { background: %2; }"_s.arg(
            Tokens::css(TokensEditorEnlace::acento),
            Tokens::css(Tokens::conAlfa(TokensEditorEnlace::acento, TokensEditorEnlace::acentoDeshabilitado)
                            .rgba())));
    connect(_guardar, &QPushButton::clicked, this, [this] { guardar(); });
    col->addWidget(_guardar);
}

// Copies the current state to the widgets. It keeps no state of its own and can be called after
// any change, but it does not rebuild the rows of values or layers: whoever changes those lists
// calls their own method.
void EnlaceFormScreen::_refrescar()
{
    TarjetaEnlace::Datos d;
    d.titulo = _titulo->text().trimmed();
    d.descripcion = _descripcion->text().trimmed();
    // With new bytes the card gets no address, because the cropper covers the band with the new
    // picture. Dereferencing is valid here: without bytes, hayImagen() is true only if the address
    // exists.
    if (_bytesImagen.isEmpty() && hayImagen())
        d.imagenUrl = *_imagenUrl;
    d.valores = _valores.valores();
    // Las capas, quietas, solo en "Modo pro".
    if (_pro)
        d.capas = _capas;
    _tarjeta->actualizar(d);

    const bool interno = _modoDiagrama == QLatin1String(ReglasEnlace::modoInterno);
    // The checked button of an exclusive pair ignores setChecked(false). Going from internal to
    // external, this first call does nothing and the next one checks the other button, which
    // unchecks this one; in both directions the pair ends up right.
    _interno->setChecked(interno);
    _externo->setChecked(!interno);
    _bloqueUrl->setVisible(!interno);
    _bloqueInterno->setVisible(interno);

    _contador->setText(_valores.contador());
    // At the limit the button is disabled and its own text explains why, so no message is needed.
    _anadirValor->setEnabled(!_valores.lleno());
    _anadirValor->setText(_valores.lleno() ? ListaValoresPortada::textoLleno() : u"+  Añadir valor"_s);

    // While saving, the button is disabled and shows an ellipsis; guardar calls this method on
    // entering that state and again if processing fails.
    _guardar->setEnabled(!_guardando);
    if (_guardando)
        _guardar->setText(u"…"_s);
    else
        _guardar->setText(_args.enlace ? u"Guardar cambios"_s : u"Añadir enlace"_s);
    // Comes after the card has received its data, so the overlays are placed on the image band as
    // the card now reports it.
    _colocarImagen();
    _recortador->update();
}

// Lays out what sits on the image band and fixes the stacking. The image area goes above the
// card's other children and, in pro mode, the layer editor above the area. Inside the area, the
// pill and the buttons end up above the cropper.
void EnlaceFormScreen::_colocarImagen()
{
    // The area and the layer editor are children of the card, so the card's rectangle can be used
    // as their position without conversion.
    const QRect banda = _tarjeta->rectImagen().toAlignedRect();
    _areaImagen->setGeometry(banda);
    _areaImagen->raise();
    // Holding bytes is what puts the form in cropping mode; a stored image known only by its
    // address is painted by the card.
    const bool recortando = !_bytesImagen.isEmpty();
    _recortador->setVisible(recortando);
    _recortador->setGeometry(_areaImagen->rect());
    _editorCapas->setVisible(_pro);
    if (_pro) {
        // The band is passed as it is and the editor adds its own margin. ponerCapas keeps the
        // selected index if it still exists, so a refresh does not lose the selection.
        _editorCapas->ponerBanda(banda);
        _editorCapas->ponerCapas(_capas, _tarjeta->imagenesCapas());
        _editorCapas->raise();
    }
    _areaImagen->setCursor(recortando ? Qt::OpenHandCursor : Qt::PointingHandCursor);
    QString pastilla;
    if (_cargandoImagen)
        pastilla = u"Cargando…"_s;
    else if (recortando)
        pastilla = u"Arrastra o usa la rueda para ajustar"_s;
    else if (hayImagen())
        pastilla = u"Toca para ajustar"_s;
    else
        pastilla = u"Toca para añadir una imagen"_s;
    _pastilla->setText(pastilla);
    // The size must follow the new text before the centring below uses it. In a band of 600x300, a
    // pill of 200x24 lands at (200, 266).
    _pastilla->adjustSize();
    _pastilla->move((banda.width() - _pastilla->width()) / 2, banda.height() - _pastilla->height() - 10);
    _pastilla->raise();
    // Hidden during the download, so the image cannot be replaced or removed from here while it is
    // being prepared.
    _botonesImagen->setVisible(hayImagen() && !_cargandoImagen);
    _botonesImagen->adjustSize();
    _botonesImagen->move(banda.width() - _botonesImagen->width() - 8, 8);
    _botonesImagen->raise();
}

// Sizes the card from the window and not from the form, so the preview keeps its proportions, and
// then narrows it to the room that is really free.
void EnlaceFormScreen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Sin pasar del área desplazable, con su barra: la tarjeta no la ensancha.
    const QSizeF tarjeta = tamanoTarjeta(window()->size());
    // The bar's width is reserved even when the bar is hidden; otherwise its appearance would
    // narrow the card, which could in turn make the bar come and go. With a form 650 wide and a
    // bar of 14, 588 px remain, so a card of 602 is cut to 588.
    const int barra = _desplazable->verticalScrollBar()->sizeHint().width();
    const int libre = std::max(0, width() - 48 - barra);
    const QSize tam(std::min(qRound(tarjeta.width()), libre), qRound(tarjeta.height()));
    // Setting the same size again would start another layout pass for nothing. A real change also
    // reaches _colocarImagen through the filter on the card.
    if (_tarjeta->size() != tam)
        _tarjeta->setFixedSize(tam);
    _colocarImagen();
}

// Watches two widgets: the card, to keep the cropper's layers and the overlays in step with it,
// and the image area, to turn a left click into an action.
bool EnlaceFormScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _tarjeta && evento->type() == QEvent::Paint && _recortador->isVisible() && _pro)
        _recortador->update();
    if (objeto == _tarjeta && evento->type() == QEvent::Resize)
        _colocarImagen();
    // During cropping the release belongs to the drag of the image, and during a download it must
    // not start a second one; in both cases the event follows its normal course.
    if (objeto == _areaImagen && evento->type() == QEvent::MouseButtonRelease && _bytesImagen.isEmpty() &&
        !_cargandoImagen) {
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            // With a stored image, the click downloads it for adjusting; without one, it opens the
            // file dialog.
            if (hayImagen())
                activarAjusteImagenExistente();
            else
                elegirImagenNueva();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ── Capas ─────────────────────────────────────────────────────────────────────────────────────────────

std::optional<int> EnlaceFormScreen::capaSeleccionada() const
{
    // The selection lives in the layer editor and the form keeps no copy, so the two cannot
    // disagree.
    return _editorCapas->seleccionada();
}

void EnlaceFormScreen::seleccionarCapa(std::optional<int> indice)
{
    _editorCapas->seleccionar(indice);
}

// Picks a file and appends it as a new layer, already selected. Cancelling, or an empty file,
// leaves the layers as they were.
QCoro::Task<> EnlaceFormScreen::agregarCapa()
{
    // A copy of the shared pointer, not of the flag: it lives in the coroutine, so it can be read
    // after the form has been destroyed.
    const auto vivo = _vivo;
    auto eleccion = _args.elegirFichero ? _args.elegirFichero(this) : elegirFicheroEnlace(this);
    const auto bytes = co_await std::move(eleccion);
    if (!*vivo || !bytes || bytes->isEmpty())
        co_return;
    _capas.append(CapaEnlace::nueva(*bytes));
    // The editor needs the longer list first, because seleccionar turns an index outside its list
    // into no selection.
    _editorCapas->ponerCapas(_capas, _tarjeta->imagenesCapas());
    _editorCapas->seleccionar(static_cast<int>(_capas.size()) - 1);
    _refrescar();
    _rehacerCapas();
}

void EnlaceFormScreen::quitarCapa(int indice)
{
    if (indice < 0 || indice >= _capas.size())
        return;
    // Read before ponerCapas, which drops a selection that falls beyond the shortened list.
    std::optional<int> elegida = _editorCapas->seleccionada();
    _capas.removeAt(indice);
    // Keeps the same layer selected when the indices shift. With layer 2 selected, removing 0
    // selects 1; removing 2 leaves none selected.
    if (elegida == indice)
        elegida.reset();
    else if (elegida && *elegida > indice)
        elegida = *elegida - 1;
    _editorCapas->ponerCapas(_capas, _tarjeta->imagenesCapas());
    _editorCapas->seleccionar(elegida);
    _refrescar();
    _rehacerCapas();
}

// Applies to the selected layer, since its buttons exist only while one is selected. The rows are
// rebuilt afterwards to highlight the new choice.
void EnlaceFormScreen::ponerHoverCapa(HoverCapa hover)
{
    const auto elegida = _editorCapas->seleccionada();
    if (!elegida || *elegida >= _capas.size())
        return;
    _capas[*elegida].hover = hover;
    _refrescar();
    _rehacerCapas();
}

// Rebuilds the whole panel: a row of thumbnails and, with a layer selected, its hover choices. The
// buttons carry fixed indices, so it must run after each addition, removal or change of selection.
void EnlaceFormScreen::_rehacerCapas()
{
    _panelCapas->setVisible(_pro);
    while (QLayoutItem* item = _contenidoCapas->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // The call may come from a click on one of these very buttons, so deletion waits for
            // the event loop. Hiding them keeps the old row from showing beside the new one until
            // then.
            w->hide();
            w->deleteLater();
        }
        if (QLayout* l = item->layout())
            delete l;
        delete item;
    }
    if (_capas.isEmpty()) {
        auto* nota = etiquetaEnlace(
            u"Sin capas adicionales — la imagen principal se sigue ampliando sola al pasar el ratón."_s, 12,
            400, Tokens::textoTenue, _panelCapas);
        nota->setWordWrap(true);
        _contenidoCapas->addWidget(nota);
        return;
    }
    const auto elegida = _editorCapas->seleccionada();
    auto* fila = new QWidget(_panelCapas);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    for (int i = 0; i < _capas.size(); ++i) {
        auto* miniatura = new QPushButton(fila);
        miniatura->setObjectName(u"capa:"_s + QString::number(i));
        miniatura->setFixedSize(56, 56);
        miniatura->setCursor(Qt::PointingHandCursor);
        const QImage img = CapasOverlay::construirImagenCapa(_capas[i], _tarjeta->imagenesCapas());
        // A layer whose image is not available yet still gets its thumbnail, without an icon, so
        // it can be selected or removed.
        if (!img.isNull()) {
            miniatura->setIcon(QPixmap::fromImage(
                img.scaled(52, 52, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
            miniatura->setIconSize(QSize(52, 52));
        }
        // An empty selection compares unequal to each index, so without a selection no thumbnail
        // is highlighted.
        miniatura->setStyleSheet(
            u"QPushButton { border: %1px solid %2; border-radius: 10px; background: %3; }"_s
                .arg(elegida == i ? 2 : 1)
                .arg(Tokens::css(elegida == i ? TokensEditorEnlace::acento : TokensEditorEnlace::bordeCampo),
                     Tokens::css(TokensEditorEnlace::campo)));
        // The captured index stays correct because the row is rebuilt whenever the list changes.
        connect(miniatura, &QPushButton::clicked, this, [this, i] { seleccionarCapa(i); });
        // A child of the thumbnail that takes its own clicks, so removing a layer does not select
        // it first. With 18 px at x = 36 it ends at 54, 2 px before the edge of the 56 px
        // thumbnail.
        auto* quitar = new QPushButton(QString(QChar(0xe5cd)), miniatura);
        quitar->setObjectName(u"quitarCapa"_s);
        quitar->setToolTip(u"Quitar capa"_s);
        quitar->setFixedSize(18, 18);
        quitar->move(36, 2);
        quitar->setFont(IconoMaterial::fuente(12));
        quitar->setCursor(Qt::PointingHandCursor);
        quitar->setStyleSheet(
            u"QPushButton { background: %1; color: %2; border: none; border-radius: 9px; }"_s.arg(
                Tokens::css(
                    Tokens::conAlfa(TokensEditorEnlace::negro, TokensEditorEnlace::veloBotones).rgba()),
                Tokens::css(TokensEditorEnlace::sobreOscuro)));
        connect(quitar, &QPushButton::clicked, this, [this, i] { quitarCapa(i); });
        h->addWidget(miniatura);
    }
    h->addStretch();
    _contenidoCapas->addWidget(fila);
    // The hover choices need a selected layer; without one the panel ends with the thumbnails.
    if (!elegida || *elegida >= _capas.size())
        return;
    auto* reaccion = new QWidget(_panelCapas);
    reaccion->setObjectName(u"hoverCapa"_s);
    auto* r = new QHBoxLayout(reaccion);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(4);
    r->addWidget(etiquetaEnlace(u"Al pasar el ratón:"_s, 12, 500, Tokens::textoMedio, reaccion));
    const std::pair<HoverCapa, QString> opciones[] = {
        {HoverCapa::ampliar, u"Ampliar"_s}, {HoverCapa::fijo, u"Fijo"_s}, {HoverCapa::menguar, u"Menguar"_s}};
    for (const auto& opcion : opciones) {
        const HoverCapa hover = opcion.first;
        const QString& texto = opcion.second;
        auto* b = new QPushButton(texto, reaccion);
        b->setObjectName(u"hover:"_s + HoverCapas::nombre(hover));
        b->setCursor(Qt::PointingHandCursor);
        const bool puesta = _capas[*elegida].hover == hover;
        b->setStyleSheet(
            u"QPushButton { border: 1px solid %1; border-radius: 8px; padding: 3px 10px; background: %2; }"_s
                .arg(Tokens::css(TokensEditorEnlace::bordeCampo),
                     puesta ? Tokens::css(Tokens::conAlfa(TokensEditorEnlace::acento, 0.12).rgba())
                            : Tokens::css(TokensEditorEnlace::campo)));
        connect(b, &QPushButton::clicked, this, [this, hover] { ponerHoverCapa(hover); });
        r->addWidget(b);
    }
    r->addStretch();
    _contenidoCapas->addWidget(reaccion);
}

void EnlaceFormScreen::_mensaje(const QString& texto, const QString& icono, QRgb fondo)
{
    SnackBarUtils::mostrar(this, texto, icono, QColor::fromRgba(fondo));
}

// Picks a file, has the cropper decode it and keeps the bytes only if that worked. The earlier
// bytes and the removal mark are untouched when the user cancels or decoding fails.
QCoro::Task<> EnlaceFormScreen::elegirImagenNueva()
{
    const auto vivo = _vivo;
    auto eleccion = _args.elegirFichero ? _args.elegirFichero(this) : elegirFicheroEnlace(this);
    const auto bytes = co_await std::move(eleccion);
    // The flag is tested first: once the form is gone, nothing below may run, whatever the answer
    // was.
    if (!*vivo || !bytes)
        co_return;
    // Decodificada en un hilo de trabajo, con el recortador ya a la vista con su anillo.
    _recortador->show();
    auto carga = _recortador->cargarBytes(*bytes);
    const bool bien = co_await std::move(carga);
    if (!*vivo)
        co_return;
    if (!bien) {
        // Without earlier bytes, this hides the cropper again, which was shown before decoding.
        _refrescar();
        _mensaje(u"No se pudo procesar la imagen"_s, iconoErrorEnlace, TokensEditorEnlace::error);
        co_return;
    }
    _bytesImagen = *bytes;
    ++_versionRecorte;
    // A new image cancels an earlier removal, so hayImagen() and the card count the picture again.
    _imagenQuitada = false;
    _refrescar();
}

// Turns a stored image into one that can be cropped: downloads it, decodes it in the cropper and
// keeps its bytes. It does nothing if bytes are already held, if there is no address or if a
// download is running.
QCoro::Task<> EnlaceFormScreen::activarAjusteImagenExistente()
{
    if (!_bytesImagen.isEmpty() || !_imagenUrl || _imagenUrl->isEmpty() || _cargandoImagen)
        co_return;
    const auto vivo = _vivo;
    // Set before the first wait. From here on, the pill shows the loading text, the image buttons
    // are hidden and further clicks on the area are ignored.
    _cargandoImagen = true;
    _refrescar();
    // Time and size are both bounded, so a slow or huge download ends as a failure and not as an
    // endless loading state.
    auto descarga = ReglasEnlace::descargarImagenGuardada(*_imagenUrl, plazoDescargaMs, limiteDescarga);
    const auto bytes = co_await std::move(descarga);
    if (!*vivo)
        co_return;
    // Stays false both when the download fails and when the bytes cannot be decoded, so the two
    // cases share one message.
    bool bien = false;
    if (bytes) {
        auto carga = _recortador->cargarBytes(*bytes);
        bien = co_await std::move(carga);
        if (!*vivo)
            co_return;
    }
    // Cleared on success and on failure alike, and before refreshing; otherwise the area would go
    // on ignoring clicks.
    _cargandoImagen = false;
    if (!bien) {
        _refrescar();
        _mensaje(u"No se pudo cargar la imagen para ajustarla"_s, iconoErrorEnlace,
                 TokensEditorEnlace::error);
        co_return;
    }
    // Desde ahora se guarda otra vez como una imagen procesada nueva.
    _bytesImagen = *bytes;
    ++_versionRecorte;
    _refrescar();
}

// Drops the new bytes and the stored address together. If only the bytes went, the old image would
// come back in the preview and in the saved result.
void EnlaceFormScreen::quitarImagen()
{
    _bytesImagen.clear();
    _imagenUrl.reset();
    _imagenQuitada = true;
    _refrescar();
}

void EnlaceFormScreen::ponerModo(const QString& modo)
{
    // El texto de la URL se queda: solo cambia lo que se ve.
    _modoDiagrama = modo;
    _refrescar();
}

// Collects the row widgets in display order, which is the order of the values; layout items
// without a widget are skipped.
QList<QWidget*> EnlaceFormScreen::filasValores() const
{
    QList<QWidget*> filas;
    for (int i = 0; i < _listaValores->count(); ++i)
        if (QWidget* w = _listaValores->itemAt(i)->widget())
            filas.append(w);
    return filas;
}

// Replaces the rows with one per value. Their buttons hold the row index, so it must run after
// each change to the list; it ends in _refrescar, which brings the card, the counter and the add
// button up to date.
void EnlaceFormScreen::_rehacerValores()
{
    while (QLayoutItem* item = _listaValores->takeAt(0)) {
        // Deferred, since the click that led here may come from a button inside the row being
        // removed.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const auto& valores = _valores.valores();
    for (int i = 0; i < valores.size(); ++i) {
        const ValorPortada& v = valores[i];
        auto* fila = new QWidget;
        fila->setObjectName(u"filaValorPortada"_s);
        fila->setAttribute(Qt::WA_StyledBackground);
        fila->setStyleSheet(u"#filaValorPortada { background: white; border-radius: 12px; }"_s);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(8, 6, 6, 6);
        h->setSpacing(10);
        const auto tipo = v.tipoIcono();
        // With an icon chosen, the button has no glyph of its own and the animated drawing goes on
        // top; without one, it shows the glyph for adding an icon.
        auto* caja = botonIconoEnlace(tipo ? char16_t(0) : u'\ue43e',
                                      tipo ? u"Cambiar el icono"_s : u"Añadir icono"_s, fila, 38);
        caja->setObjectName(u"iconoValor"_s);
        caja->tamGlifo = 20;
        if (tipo) {
            caja->borde = Tokens::conAlfa(TokensEditorEnlace::acento, TokensEditorEnlace::bordeConIcono);
            auto* dibujo = new IconoParametroAnimado(*tipo, 22, QColor::fromRgba(TokensEditorEnlace::acento),
                                                     std::nullopt, std::nullopt, caja);
            // Lets clicks through to the button underneath, which opens the icon picker.
            dibujo->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Centres the 22 px drawing in the 38 px button: (38 - 22) / 2 = 8.
            dibujo->setGeometry(8, 8, 22, 22);
        } else {
            caja->borde = QColor::fromRgba(TokensEditorEnlace::bordeCampo);
            caja->color = QColor::fromRgba(Tokens::textoApagado);
        }
        connect(caja, &QAbstractButton::clicked, this, [this, i] { elegirIcono(i); });
        h->addWidget(caja);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        auto* nombre = etiquetaEnlace({}, 13, 600, Tokens::textoFuerte, fila);
        nombre->setObjectName(u"nombreValor"_s);
        // The label gets its font first and its text later, because the cut at 260 px is measured
        // with that font.
        nombre->setText(nombre->fontMetrics().elidedText(v.nombre, Qt::ElideRight, 260));
        // Joining a list puts the separator only between parts that exist: device and unit give
        // two parts with a dot, and either one alone gives none.
        QStringList partes;
        if (!v.equipo.isEmpty())
            partes << v.equipo;
        if (!v.unidad.isEmpty())
            partes << v.unidad;
        auto* sub = etiquetaEnlace(partes.join(u" · "_s), 11.5, 400, Tokens::textoTenue, fila);
        sub->setObjectName(u"detalleValor"_s);
        textos->addWidget(nombre);
        textos->addWidget(sub);
        h->addLayout(textos, 1);
        auto* editar = botonIconoEnlace(u'\ue3c9', u"Cambiar el nombre"_s, fila);
        connect(editar, &QAbstractButton::clicked, this, [this, i] { renombrarValor(i); });
        h->addWidget(editar);
        auto* quitar = botonIconoEnlace(u'\ue5cd', u"Quitar"_s, fila);
        connect(quitar, &QAbstractButton::clicked, this, [this, i] { quitarValor(i); });
        h->addWidget(quitar);
        _listaValores->addWidget(fila);
    }
    _refrescar();
}

// Asks for a parameter and adds it as a cover value. It waits twice, for the token and for the
// picker, and checks the form after each wait.
QCoro::Task<> EnlaceFormScreen::anadirValor()
{
    const auto vivo = _vivo;
    const QString uuid = _args.cloudDraviumUuid.trimmed();
    // Without a linked installation there are no parameters to offer, so it explains what to do
    // and does not open the picker.
    if (uuid.isEmpty()) {
        _mensaje(u"Vincula la instalación al cloud (paso Datos generales) para elegir valores"_s,
                 iconoSinEnlace, TokensEditorEnlace::acento);
        co_return;
    }
    auto lectura = leerTokenEnlace(_args.cliente);
    const std::optional<QString> token = co_await std::move(lectura);
    if (!*vivo)
        co_return;
    auto seleccion = SelectorParametros::mostrarSelectorParametro(this, uuid, token);
    const auto eleccion = co_await std::move(seleccion);
    if (!*vivo || !eleccion)
        co_return;
    anadirValorElegido(ValorPortada::deParametro(eleccion->control, eleccion->parametro));
}

// Returns true only when the value was added. A repeated value or a full list leaves the rows
// alone and shows the reason.
bool EnlaceFormScreen::anadirValorElegido(const ValorPortada& valor)
{
    switch (_valores.anadir(valor)) {
    case ListaValoresPortada::Resultado::anadido:
        _rehacerValores();
        return true;
    case ListaValoresPortada::Resultado::repetido:
        _mensaje(ListaValoresPortada::textoRepetido(), iconoInfoEnlace, TokensEditorEnlace::aviso);
        return false;
    case ListaValoresPortada::Resultado::lleno:
        _mensaje(ListaValoresPortada::textoLleno(), iconoInfoEnlace, TokensEditorEnlace::aviso);
        return false;
    }
    // Reached only if the result were none of the three cases; it counts as not added.
    return false;
}

// Asks for a new name in a small dialog and applies it to the value at that index. Enter and the
// save button close it with the same text.
QCoro::Task<> EnlaceFormScreen::renombrarValor(int indice)
{
    if (indice < 0 || indice >= _valores.tamano())
        co_return;
    const auto vivo = _vivo;
    // Copied before the wait: the dialog fills its field from this copy and does not depend on the
    // list while it is open.
    const QString actual = _valores.valores()[indice].nombre;
    ConstructorDialogoEditor constructor = [actual](ContextoDialogoEditor d) -> QWidget* {
        auto* contenido = new QWidget;
        auto* col = new QVBoxLayout(contenido);
        col->setContentsMargins(0, 0, 0, 0);
        auto* campo = new QLineEdit(actual, contenido);
        campo->setObjectName(u"campoNombreValor"_s);
        campo->setPlaceholderText(actual);
        campo->setMaxLength(ListaValoresPortada::maximoNombre);
        auto* contador = new QLabel(contenido);
        contador->setAlignment(Qt::AlignRight);
        // Captures the two widgets by value, as the local variables end with the constructor
        // lambda while the connection goes on calling it.
        const auto contar = [campo, contador] {
            contador->setText(u"%1/%2"_s.arg(campo->text().size()).arg(ListaValoresPortada::maximoNombre));
        };
        contar();
        QObject::connect(campo, &QLineEdit::textChanged, contenido, contar);
        QObject::connect(campo, &QLineEdit::returnPressed, contenido,
                         [d, campo] { d.cerrar(campo->text()); });
        col->addWidget(campo);
        auto* nota = new QLabel(u"Corto: se ve debajo del valor"_s, contenido);
        nota->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::textoTenue)));
        auto* bajo = new QHBoxLayout;
        bajo->addWidget(nota);
        bajo->addStretch();
        bajo->addWidget(contador);
        col->addLayout(bajo);
        // Queued so that focus is requested after the dialog has been assembled and this lambda
        // has returned. With the old name selected, typing replaces it.
        QMetaObject::invokeMethod(
            campo,
            [campo] {
                campo->setFocus();
                campo->selectAll();
            },
            Qt::QueuedConnection);
        return new MarcoDialogoEditor(
            {.icono = IconoMaterial(u'\ue3c9'),
             .titulo = u"Nombre en la portada"_s,
             .contenido = contenido,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); }),
                          new BotonDialogoPrincipal(u"Guardar"_s, [d, campo] { d.cerrar(campo->text()); })},
             .anchoMaximo = 380});
    };
    auto dialogo = mostrarDialogoEditor<QString>(this, std::move(constructor));
    const auto nombre = co_await std::move(dialogo);
    if (!*vivo)
        co_return;
    // A dialog closed without a value arrives here as an empty string. The rows are rebuilt only
    // when renombrar returns true.
    if (_valores.renombrar(indice, nombre.value_or(QString())))
        _rehacerValores();
}

// Opens the icon picker with the current and the suggested icon, then stores the answer. Closing
// it without an answer changes nothing.
QCoro::Task<> EnlaceFormScreen::elegirIcono(int indice)
{
    if (indice < 0 || indice >= _valores.tamano())
        co_return;
    const auto vivo = _vivo;
    // A copy, because a reference into the list could become invalid during the wait.
    const ValorPortada v = _valores.valores()[indice];
    auto dialogo = elegirIconoValor(this, v.tipoIcono(), v.tipoSugerido());
    const auto respuesta = co_await std::move(dialogo);
    if (!*vivo || !respuesta)
        co_return;
    if (_valores.cambiarIcono(indice, respuesta->icono))
        _rehacerValores();
}

void EnlaceFormScreen::quitarValor(int indice)
{
    // Rebuilding only after a real removal keeps the indices held by the buttons equal to those of
    // the list.
    if (_valores.quitar(indice))
        _rehacerValores();
}

// Validates, marks the form as busy, processes the new image if there is one and closes the dialog
// with the result. Saving itself is left to whoever opened the form.
QCoro::Task<> EnlaceFormScreen::guardar()
{
    // A second click while the image is being processed must not start another save or close the
    // dialog twice.
    if (_guardando)
        co_return;
    const auto vivo = _vivo;
    const QString titulo = _titulo->text().trimmed();
    if (titulo.isEmpty()) {
        _mensaje(u"El título es obligatorio"_s, iconoErrorEnlace, TokensEditorEnlace::error);
        co_return;
    }
    const QString url = _url->text().trimmed();
    // Whether an address is acceptable depends on the chosen mode, so both go into the check.
    if (!ReglasEnlace::urlAceptable(url, _modoDiagrama)) {
        _mensaje(QString::fromUtf8(ReglasEnlace::textoUrlNoValida), iconoErrorEnlace,
                 TokensEditorEnlace::error);
        co_return;
    }
    // Set after validation, so a rejected field leaves the button usable, and before the wait, so
    // a repeated click is ignored.
    _guardando = true;
    _refrescar();
    ResultadoEnlace r;
    r.titulo = titulo;
    r.url = url;
    r.modoDiagrama = _modoDiagrama;
    r.descripcion = _descripcion->text().trimmed();
    // Only newly loaded bytes are processed. If the stored image was never opened for adjusting,
    // the result carries just its address.
    if (!_bytesImagen.isEmpty()) {
        // Lo que hay bajo el marco del recortador, recortado, reducido y en PNG en un hilo de trabajo.
        ProcesadoImagen::Opciones opciones;
        // The frame is read here, before the work moves to another thread, so a later drag does
        // not affect this save.
        opciones.recorte = _recortador->recorte();
        auto trabajo = ProcesadoImagen::procesarEnSegundoPlano(_bytesImagen, opciones);
        auto imagen = co_await std::move(trabajo);
        if (!*vivo)
            co_return;
        if (!imagen) {
            // The form stays open after a failure, so the busy state must be undone or the button
            // would remain disabled.
            _guardando = false;
            _refrescar();
            _mensaje(u"No se pudo procesar la imagen"_s, iconoErrorEnlace, TokensEditorEnlace::error);
            co_return;
        }
        r.imagenProcesada = std::move(imagen);
    }
    // The stored address goes along even when there is a processed image, so the receiver gets
    // both; after a removal not followed by a new image, it is empty.
    r.imagenUrl = _imagenQuitada ? std::nullopt : _imagenUrl;
    r.capas = _capas;
    for (const ValorPortada& v : _valores.valores())
        r.valoresPortada.push_back(v.toJson());
    // The form stays marked as busy while it closes, so a late click on the button finds it
    // disabled.
    _dialogo.cerrar(std::move(r));
}
