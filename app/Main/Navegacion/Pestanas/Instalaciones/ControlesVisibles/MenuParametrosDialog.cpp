/*
 * Shows a modal card for choosing parameters, with a search box, category chips and a list. Text
 * and category are kept as two independent filters; a change in either goes through _reconstruir,
 * which recomputes the entries and hands them to the list. The list works on indices into
 * _argumentos.parametros and calls the questions given in the arguments directly, so toggles take
 * effect before the menu closes. The buttons end in _cerrarCon, whose result mostrarMenuParametros
 * returns to its caller.
 */
#include "MenuParametrosDialog.h"

#include "TokensControlesVisibles.h"

#include "Editor/Comun/PiezasPanelEditor.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/FlujoChips.h"
#include "Plataforma/Toolkit/Dialogos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TCV = TokensControlesVisibles;

namespace MenuParametrosDialogInterno {

// Band around the card kept free for the shadow. The layout margins, sizeHint and paintEvent all
// count on it.
constexpr int margenSombra = 16;
constexpr int radioTarjeta = 18;
constexpr IconoMaterial sinEnlace{0xe16f}; // link_off

QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

// HexArgb writes the alpha first, as #AARRGGBB, a form that Qt style sheets accept.
QString estiloTexto(QRgb c)
{
    return u"color: %1; background: transparent;"_s.arg(color(c).name(QColor::HexArgb));
}

// Un icono pintado en una etiqueta.
QLabel* etiquetaIcono(IconoMaterial icono, int lado, QRgb tinta, QWidget* padre)
{
    auto* l = new QLabel(padre);
    // The pixmap is created in device pixels so the icon stays sharp: side 16 at scale 1.5 gives
    // 24 pixels, still shown at 16.
    const double dpr = padre ? padre->devicePixelRatioF() : 1.0;
    QPixmap px(static_cast<int>(lado * dpr), static_cast<int>(lado * dpr));
    px.setDevicePixelRatio(dpr);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    icono.pintar(p, QRectF(0, 0, lado, lado), lado, color(tinta));
    p.end();
    l->setPixmap(px);
    l->setFixedSize(lado, lado);
    return l;
}

// Only the parameter's texts are lowered here, so the filter must arrive in lower case, as
// _alCambiarTexto leaves it: "temp" finds "Temperatura", but "Temp" would find nothing.
bool contiene(const ParametroControl& p, const QString& filtro)
{
    return p.nombre.toLower().contains(filtro) || p.descripcion.toLower().contains(filtro);
}

} // namespace MenuParametrosDialogInterno

// The result follows the order of valores(), not the order in which the parameters come.
QList<CategoriaParametro> categoriasPresentes(const QList<ParametroControl>& parametros)
{
    QList<CategoriaParametro> presentes;
    for (const CategoriaParametro& c : CategoriaParametro::valores())
        if (std::any_of(parametros.cbegin(), parametros.cend(),
                        [&c](const ParametroControl& p) { return p.categoria == c; }))
            presentes.append(c);
    return presentes;
}

// Sorts the matching indices into one bucket per category and then writes each non-empty bucket
// after its subtitle. With valores() as A, B and parameters of categories B, A, B, the result is
// A, 1, B, 0, 2. Within a group the original order is kept. The indices refer to the whole of
// parametros, so the list must be given that same one.
QList<EntradaMenuParametros> entradasMenuParametros(const QList<ParametroControl>& parametros,
                                                    std::optional<CategoriaParametro> categoria,
                                                    const QString& filtro)
{
    QList<QList<int>> grupos(CategoriaParametro::valores().size());
    for (int i = 0; i < parametros.size(); ++i) {
        const ParametroControl& p = parametros[i];
        if (categoria && p.categoria != *categoria)
            continue;
        if (!filtro.isEmpty() && !MenuParametrosDialogInterno::contiene(p, filtro))
            continue;
        // The category has to be one of valores(): indexOf gives -1 for any other, which is no
        // valid bucket.
        grupos[static_cast<int>(CategoriaParametro::valores().indexOf(p.categoria))].append(i);
    }
    QList<EntradaMenuParametros> entradas;
    for (int g = 0; g < grupos.size(); ++g) {
        if (grupos[g].isEmpty())
            continue;
        entradas.append({CategoriaParametro::valores()[g], -1});
        for (int i : grupos[g])
            entradas.append({std::nullopt, i});
    }
    return entradas;
}

// ─── ChipCategoriaMenu ──────────────────────────────────────────────────────────────────────────

ChipCategoriaMenu::ChipCategoriaMenu(QString texto, std::optional<CategoriaParametro> categoria,
                                     QWidget* padre)
    : QAbstractButton(padre), _categoria(categoria)
{
    setText(std::move(texto));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(12, 600));
    setAccessibleName(text());
}

// 12 pixels of air on each side of the text.
QSize ChipCategoriaMenu::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(text()) + 24, 28};
}

void ChipCategoriaMenu::paintEvent(QPaintEvent*)
{
    using namespace MenuParametrosDialogInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color(isChecked() ? TCV::acento : TCV::discoIcono));
    // The half-pixel inset keeps the smoothed edge inside the widget. The radius of half the
    // height makes round ends: 13.5 for a height of 28.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(font());
    p.setPen(color(isChecked() ? Tokens::blanco : TCV::textoChip));
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ─── MenuParametrosDialog ───────────────────────────────────────────────────────────────────────

MenuParametrosDialog::MenuParametrosDialog(ArgumentosMenuParametros argumentos, QWidget* padre)
    : QWidget(padre), _argumentos(std::move(argumentos))
{
    using namespace MenuParametrosDialogInterno;
    setAttribute(Qt::WA_TranslucentBackground);
    auto* capa = new QVBoxLayout(this);
    // The shadow band plus the card's own padding, so 34 at the sides, 32 above and 30 below.
    capa->setContentsMargins(margenSombra + 18, margenSombra + 16, margenSombra + 18, margenSombra + 14);
    capa->setSpacing(10);

    // Cabecera.
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    // Without a title of its own the menu takes the name of the device, and only in that case can
    // the offline notice below appear.
    _titulo = new QLabel(_argumentos.titulo.value_or(_argumentos.equipo.nombre), this);
    _titulo->setFont(Tokens::fuente(16, 700));
    _titulo->setStyleSheet(estiloTexto(TCV::texto));
    _titulo->setWordWrap(true);
    textos->addWidget(_titulo);
    if (_argumentos.subtitulo) {
        auto* sub = new QLabel(*_argumentos.subtitulo, this);
        sub->setObjectName(u"subtituloMenuParametros"_s);
        sub->setFont(Tokens::fuente(12));
        sub->setStyleSheet(estiloTexto(TCV::gris));
        sub->setWordWrap(true);
        textos->addWidget(sub);
    }
    cabecera->addLayout(textos, 1);
    if (!_argumentos.titulo && !_argumentos.equipo.enLinea) {
        _sinConexion = new QWidget(this);
        auto* fila = new QHBoxLayout(_sinConexion);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(4);
        fila->addWidget(etiquetaIcono(sinEnlace, 16, TCV::gris, _sinConexion));
        auto* texto = new QLabel(u"Sin conexión"_s, _sinConexion);
        texto->setFont(Tokens::fuente(12, 600));
        texto->setStyleSheet(estiloTexto(TCV::gris));
        fila->addWidget(texto);
        cabecera->addWidget(_sinConexion, 0, Qt::AlignTop);
    }
    capa->addLayout(cabecera);

    // Búsqueda.
    _buscador = new CampoBusquedaPanel(u"buscadorMenuParametros"_s, u"Buscar parámetro"_s,
                                       u"Buscar parámetro..."_s, this);
    _buscador->setFixedHeight(CampoBusquedaPanel::alto);
    connect(_buscador->texto(), &QLineEdit::textChanged, this, &MenuParametrosDialog::_alCambiarTexto);
    capa->addWidget(_buscador);

    // Chips, solo con más de una categoría entre todos los parámetros.
    const QList<CategoriaParametro> presentes = categoriasPresentes(_argumentos.parametros);
    if (presentes.size() > 1) {
        auto* zona = new QWidget(this);
        auto* flujo = new FlujoChips(6, 6, zona);
        flujo->setContentsMargins(0, 0, 0, 0);
        _chips.append(new ChipCategoriaMenu(u"Todos"_s, std::nullopt, zona));
        for (const CategoriaParametro& c : presentes)
            _chips.append(new ChipCategoriaMenu(c.etiqueta(), c, zona));
        for (ChipCategoriaMenu* chip : _chips) {
            flujo->addWidget(chip);
            // The button itself flips its checked state before clicked is emitted; _reconstruir
            // then sets the state of all chips again. Clicking the chip already chosen therefore
            // leaves it chosen.
            connect(chip, &QAbstractButton::clicked, this,
                    [this, chip] { _elegirCategoria(chip->categoria()); });
        }
        capa->addWidget(zona);
    }

    auto* divisor = new QFrame(this);
    divisor->setFixedHeight(1);
    divisor->setStyleSheet(u"background: %1;"_s.arg(color(TCV::separador).name(QColor::HexArgb)));
    capa->addWidget(divisor);

    // Lista (o el aviso sin coincidencias).
    _lista = new ListaMenuParametros(_argumentos.preguntas, this);
    _lista->setStyleSheet(u"background: transparent;"_s);
    // The list and the notice have the same stretch and take turns in the same space: _reconstruir
    // shows exactly one of them.
    capa->addWidget(_lista, 1);
    _vacio = new QLabel(u"Ningún parámetro coincide."_s, this);
    _vacio->setAlignment(Qt::AlignCenter);
    _vacio->setFont(Tokens::fuente(13));
    _vacio->setStyleSheet(estiloTexto(TCV::gris));
    capa->addWidget(_vacio, 1);

    // Pie.
    auto* pie = new QHBoxLayout;
    pie->setSpacing(8);
    pie->addStretch(1);
    // With a save label there are two outcomes, false for Cancelar and true for saving. Without it
    // the single button closes with no value at all.
    if (_argumentos.etiquetaGuardar) {
        _cancelar = new BotonDialogoSecundario(
            u"Cancelar"_s, [this] { _cerrarCon(false); }, this);
        _guardar = new BotonDialogoPrincipal(
            *_argumentos.etiquetaGuardar, [this] { _cerrarCon(true); }, {}, this);
        pie->addWidget(_cancelar);
        pie->addWidget(_guardar);
    } else {
        _cerrar = new BotonDialogoSecundario(
            u"Cerrar"_s, [this] { _cerrarCon(std::nullopt); }, this);
        pie->addWidget(_cerrar);
    }
    capa->addLayout(pie);

    // Has to come after the chips, the list and the notice are created, since it touches all
    // three.
    _reconstruir();
    setFocusProxy(_buscador);
    // Focus waits for the next turn of the event loop because the menu is not on screen yet while
    // it is being constructed. The timer is dropped if the menu is destroyed first, and the
    // QPointer covers the field on its own.
    QTimer::singleShot(0, this, [b = QPointer<CampoBusquedaPanel>(_buscador)] {
        if (b)
            b->texto()->setFocus(Qt::OtherFocusReason);
    });
}

// The list is a child, so QWidget's destructor deletes it after _argumentos and the other members
// are gone. Releasing it here keeps it from calling the questions in between, also when the menu
// goes away without passing through _cerrarCon.
MenuParametrosDialog::~MenuParametrosDialog()
{
    if (_lista)
        _lista->soltar();
}

QLineEdit* MenuParametrosDialog::buscador() const
{
    return _buscador->texto();
}

bool MenuParametrosDialog::sinCoincidencias() const
{
    // isVisible would also be false while the menu itself is not shown; isHidden looks only at the
    // label's own state.
    return !_vacio->isHidden();
}

// Adds the shadow band on both sides, 32 in each direction, so that the card itself gets the
// maximum size.
QSize MenuParametrosDialog::sizeHint() const
{
    using namespace MenuParametrosDialogInterno;
    return {anchoMaximo + 2 * margenSombra, altoMaximo + 2 * margenSombra};
}

// An empty category means all of them. The text typed stays in force.
void MenuParametrosDialog::_elegirCategoria(std::optional<CategoriaParametro> categoria)
{
    _categoria = categoria;
    _reconstruir();
}

void MenuParametrosDialog::_alCambiarTexto(const QString& texto)
{
    // Blanks alone become an empty filter, which lets everything through.
    _filtro = texto.trimmed().toLower();
    _reconstruir();
}

// Only the first close counts; a second click while the menu is closing is ignored. The list is
// released before the dialog is closed, so no later refresh asks the caller anything.
void MenuParametrosDialog::_cerrarCon(std::optional<bool> resultado)
{
    if (_cerrado)
        return;
    _cerrado = true;
    _lista->soltar();
    // No result travels as an empty optional and not as a QVariant with false, which keeps Cerrar
    // distinct from Cancelar.
    Dialogos::cerrar(this, resultado ? std::optional<QVariant>(QVariant(*resultado)) : std::nullopt);
}

void MenuParametrosDialog::_reconstruir()
{
    for (ChipCategoriaMenu* chip : _chips) {
        // The chip for all categories holds an empty optional, which equals an empty _categoria.
        // setChecked does not emit clicked, so this does not call itself again.
        chip->setChecked(chip->categoria() == _categoria);
        chip->update();
    }
    auto entradas = entradasMenuParametros(_argumentos.parametros, _categoria, _filtro);
    // Read before the entries are moved into the list on the next line.
    const bool vacia = entradas.isEmpty();
    // The list keeps this pointer, so the parameters in _argumentos must not be replaced or
    // resized while the menu is open.
    _lista->setEntradas(&_argumentos.parametros, std::move(entradas));
    _lista->setVisible(!vacia);
    _vacio->setVisible(vacia);
}

void MenuParametrosDialog::paintEvent(QPaintEvent*)
{
    using namespace MenuParametrosDialogInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tarjeta = QRectF(rect()).adjusted(margenSombra, margenSombra, -margenSombra, -margenSombra);
    // Painted first and shifted 4 pixels down; the card then covers its centre.
    SombraHorneada::pintar(p, tarjeta.translated(0, 4), radioTarjeta, 14, color(TCV::sombraTarjeta));
    p.setPen(Qt::NoPen);
    p.setBrush(color(TCV::tarjeta));
    p.drawRoundedRect(tarjeta, radioTarjeta, radioTarjeta);
}

// The task starts running at the call, so the menu already exists when the caller begins to wait.
// The menu is created without a parent and handed to Dialogos, which shows it for contexto.
QCoro::Task<std::optional<bool>> mostrarMenuParametros(QWidget* contexto, ArgumentosMenuParametros argumentos)
{
    auto* menu = new MenuParametrosDialog(std::move(argumentos));
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    co_return co_await Dialogos::mostrarComo<bool>(contexto, menu, std::move(opciones));
}
