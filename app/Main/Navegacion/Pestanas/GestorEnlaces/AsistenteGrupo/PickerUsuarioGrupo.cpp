/*
 * Builds a modal-style layer over a window, where one entry is picked from a list of JSON
 * candidates fixed at construction. Typed text goes through setFiltro into _filtro, and _rellenar
 * rebuilds the rows from filtrados(). Each row stores only its index in that filtered list; a
 * click reaches eventFilter, which passes the index to elegir, and elegir runs filtrados() again
 * to recover the candidate. The index is therefore valid only while _filtro is the one the rows
 * were built with, so a filter change has to be followed by _rellenar.
 */
#include "PickerUsuarioGrupo.h"

#include "EstadoAsistenteGrupo.h"
#include "Kit/Asistente/TokensAsistente.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "PasosGrupo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PickerUsuarioGrupoInterno {

// A field that is not found, or whose value yields no text, becomes an empty string, so callers
// can join and display the result without checks.
QString textoFila(const nlohmann::ordered_json& fila, const char* clave)
{
    const auto* v = RegistrosGestor::campo(fila, clave);
    return v ? RegistrosGestor::texto(*v).value_or(QString()) : QString();
}

} // namespace PickerUsuarioGrupoInterno

using PickerUsuarioGrupoInterno::textoFila;

PickerUsuarioGrupo::PickerUsuarioGrupo(QList<Json> candidatos, std::function<void(const Json&)> alElegir,
                                       QWidget* ventana)
    : QWidget(ventana), _candidatos(std::move(candidatos)), _alElegir(std::move(alElegir))
{
    setObjectName(u"pickerUsuario"_s);
    setAccessibleName(u"Cerrar selector de usuario"_s);
    _caja = new QWidget(this);
    _caja->setObjectName(u"cajaPicker"_s);
    _caja->setAttribute(Qt::WA_StyledBackground);
    _caja->setStyleSheet(
        u"#cajaPicker { background: %1; border-radius: 24px; }"_s.arg(Tokens::css(Tokens::blanco)));
    auto* col = new QVBoxLayout(_caja);
    // The side and top margins are zero so that the coloured header reaches the edges of the box;
    // the search field and the list bring their own side margins.
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(10);
    auto* cabecera = new QWidget;
    cabecera->setObjectName(u"cabeceraPicker"_s);
    cabecera->setAttribute(Qt::WA_StyledBackground);
    // The header repeats the 24px radius on its top corners because a child widget is not clipped
    // to its parent's rounded background; square corners would stick out of the box.
    cabecera->setStyleSheet(
        u"#cabeceraPicker { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, "
        u"stop:1 %2); border-top-left-radius: 24px; border-top-right-radius: 24px; }"_s.arg(
            Tokens::css(TokensAsistente::inicioProgreso), Tokens::css(Tokens::rojoMarca)));
    auto* hc = new QHBoxLayout(cabecera);
    hc->setContentsMargins(18, 14, 12, 14);
    auto* simbolo = new QLabel(QString(QChar(0xe7fe)));
    simbolo->setFont(IconoMaterial::fuente(24));
    simbolo->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::blanco)));
    hc->addWidget(simbolo);
    auto* textos = new QVBoxLayout;
    auto* titulo = new QLabel(u"Agregar usuario"_s);
    titulo->setFont(Tokens::fuente(16, 700));
    titulo->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::blanco)));
    // This counts all the candidates and is set once, so it does not change while the user
    // filters.
    auto* cuenta = new QLabel(textoDisponibles(static_cast<int>(_candidatos.size())));
    cuenta->setObjectName(u"cuentaPicker"_s);
    cuenta->setFont(Tokens::fuente(12));
    cuenta->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::blanco)));
    textos->addWidget(titulo);
    textos->addWidget(cuenta);
    hc->addLayout(textos, 1);
    auto* cerrarBoton = new QLabel(QString(QChar(0xe5cd)));
    cerrarBoton->setObjectName(u"cerrarPicker"_s);
    cerrarBoton->setFont(IconoMaterial::fuente(22));
    cerrarBoton->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::blanco)));
    cerrarBoton->setCursor(Qt::PointingHandCursor);
    cerrarBoton->installEventFilter(this);
    hc->addWidget(cerrarBoton);
    col->addWidget(cabecera);
    _buscador = new QLineEdit;
    _buscador->setPlaceholderText(u"Buscar por nombre o email…"_s);
    _buscador->setClearButtonEnabled(true);
    _buscador->setFont(Tokens::fuente(13.5));
    auto* margenBuscador = new QHBoxLayout;
    margenBuscador->setContentsMargins(16, 0, 16, 0);
    margenBuscador->addWidget(_buscador);
    col->addLayout(margenBuscador);
    connect(_buscador, &QLineEdit::textChanged, this, [this](const QString& t) { setFiltro(t); });
    auto* vista = new QScrollArea;
    vista->setWidgetResizable(true);
    vista->setFrameShape(QFrame::NoFrame);
    auto* interior = new QWidget;
    _lista = new QVBoxLayout(interior);
    _lista->setContentsMargins(12, 0, 12, 0);
    _lista->setSpacing(4);
    vista->setWidget(interior);
    col->addWidget(vista, 1);
    // Watching the window lets eventFilter keep this layer at the window's size. Without a window,
    // _colocar also returns early and sets no geometry.
    if (ventana)
        ventana->installEventFilter(this);
    _colocar();
    _rellenar();
    // A child created after its window is already visible stays hidden until shown; raise() then
    // puts it above its siblings, and focus goes to the search field so typing can start at once.
    show();
    raise();
    _buscador->setFocus();
}

QString PickerUsuarioGrupo::textoDisponibles(int candidatos)
{
    // Only 1 is singular: 1 gives "1 disponible", while 0 gives "0 disponibles".
    return QString::number(candidatos) + u" disponible"_s + (candidatos == 1 ? QString() : u"s"_s);
}

QList<PickerUsuarioGrupo::Json> PickerUsuarioGrupo::filtrados() const
{
    const QString q = RegistrosGestor::normalizar(_filtro);
    if (q.isEmpty())
        return _candidatos;
    // The index is built on the first non-empty filter and then reused, so later keystrokes
    // normalise only the query. It relies on _candidatos not changing after construction; code
    // that alters the list must also reset the index.
    if (!_indiceNormalizado) {
        _indiceNormalizado.emplace();
        for (const Json& c : _candidatos)
            _indiceNormalizado->insert(
                textoFila(c, "id"),
                RegistrosGestor::normalizar(textoFila(c, "nombre") + u' ' + textoFila(c, "email")));
    }
    QList<Json> lista;
    for (const Json& c : _candidatos)
        if (_indiceNormalizado->value(textoFila(c, "id")).contains(q))
            lista.append(c);
    return lista;
}

void PickerUsuarioGrupo::setFiltro(const QString& filtro)
{
    _filtro = filtro;
    // When called from code, setText emits textChanged and re-enters this method; the texts then
    // match, so the recursion stops there. When the user types, they already match, and skipping
    // setText leaves the cursor alone.
    if (_buscador->text() != filtro)
        _buscador->setText(filtro);
    _rellenar();
}

QString PickerUsuarioGrupo::textoSinResultados() const
{
    return u"Sin resultados para \""_s + _filtro + u"\""_s;
}

void PickerUsuarioGrupo::elegir(int posicion)
{
    const auto lista = filtrados();
    // An index outside the current filtered list is ignored and the picker stays open.
    if (posicion < 0 || posicion >= lista.size())
        return;
    const Json& fila = lista[posicion];
    // The callback is copied and the row lives in the local list, so neither depends on this
    // object once it is closing. Closing first means the picker is already hidden when the
    // callback runs.
    auto alElegir = _alElegir;
    cerrar();
    if (alElegir)
        alElegir(fila);
}

void PickerUsuarioGrupo::cerrar()
{
    hide();
    // Deletion waits for the event loop because this can run inside the picker's own mouse
    // handlers or event filter.
    deleteLater();
}

void PickerUsuarioGrupo::_colocar()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    // Leaves at least 16px on each side: a 1000x800 window gives a 420x560 box at (290, 120), and
    // a 400px wide one gives a 368px box.
    const int ancho = std::min(420, width() - 32);
    const int alto = std::min(static_cast<int>(height() * 0.7), height() - 32);
    _caja->setGeometry((width() - ancho) / 2, (height() - alto) / 2, ancho, alto);
}

void PickerUsuarioGrupo::_rellenar()
{
    // Deleting a layout item does not delete its widget, so both are released. The widget is
    // hidden at once because its deferred deletion would otherwise leave it visible over the new
    // rows. The trailing stretch has no widget.
    while (QLayoutItem* item = _lista->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto lista = filtrados();
    if (lista.isEmpty()) {
        auto* vacio = new QLabel(textoSinResultados());
        vacio->setObjectName(u"sinResultados"_s);
        vacio->setAlignment(Qt::AlignCenter);
        vacio->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::textoTenue)));
        _lista->addWidget(vacio);
        _lista->addStretch(1);
        return;
    }
    for (int i = 0; i < lista.size(); ++i) {
        const Json& u = lista[i];
        auto* fila = new QWidget;
        fila->setObjectName(u"filaPicker"_s);
        // Position in the filtered list, not in _candidatos; elegir looks it up in the same
        // filtered order.
        fila->setProperty("posicion", i);
        fila->setCursor(Qt::PointingHandCursor);
        fila->installEventFilter(this);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(6, 6, 6, 6);
        const QString nombre = textoFila(u, "nombre");
        auto* avatar = new ChipResumen(nombre, std::nullopt, true, std::nullopt);
        avatar->setFixedSize(36, 36);
        h->addWidget(avatar);
        auto* textos = new QVBoxLayout;
        auto* n = new QLabel(nombre);
        n->setFont(Tokens::fuente(13.5, 700));
        auto* correo = new QLabel(textoFila(u, "email"));
        correo->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::textoTenue)));
        textos->addWidget(n);
        textos->addWidget(correo);
        h->addLayout(textos, 1);
        auto* mas = new QLabel(QString(QChar(0xe145)));
        mas->setFont(IconoMaterial::fuente(20));
        mas->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::rojoMarca)));
        h->addWidget(mas);
        _lista->addWidget(fila);
    }
    // The stretch takes the spare height, keeping a short list packed at the top.
    _lista->addStretch(1);
}

void PickerUsuarioGrupo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Tokens::conAlfa(Tokens::negro, 0.45));
}

void PickerUsuarioGrupo::mousePressEvent(QMouseEvent* evento)
{
    // Presses that the box's children leave unhandled propagate up to here, so the position is
    // checked to close only when it falls outside the box.
    if (!_caja->geometry().contains(evento->position().toPoint()))
        cerrar();
}

bool PickerUsuarioGrupo::eventFilter(QObject* objeto, QEvent* evento)
{
    // The resize is only observed: it goes on to the base class and the window still handles it.
    if (objeto == parentWidget() && evento->type() == QEvent::Resize)
        _colocar();
    // Labels inside a row leave the release unhandled, so it propagates to the row, where this
    // filter sees it. Releases on the window itself are excluded.
    if (evento->type() == QEvent::MouseButtonRelease && objeto != parentWidget()) {
        if (objeto->objectName() == u"cerrarPicker"_s) {
            cerrar();
            return true;
        }
        if (objeto->objectName() == u"filaPicker"_s) {
            elegir(objeto->property("posicion").toInt());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
