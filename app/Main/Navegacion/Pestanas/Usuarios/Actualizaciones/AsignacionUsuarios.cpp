/*
 * Shows the users with a pair of channel chips each, narrows them by the search text and changes
 * one user's channel at a time per row. The loaded list, the search text, the loading flag and the
 * set of ids being changed are the whole state; _dibujar rebuilds the rows from them, so a change
 * in that state is seen only after a redraw. The constructor draws the loading state and then
 * starts cargar, which fills the list and redraws. A click on a chip goes to asignar, which
 * redraws once to show the row as busy and again when the reply is in.
 */
#include "AsignacionUsuarios.h"

#include "ManualesVersion.h"
#include "TokensActualizaciones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TA = TokensActualizaciones;

namespace AsignacionUsuariosInterno {

// HexRgb gives "#rrggbb" and leaves out the alpha, so a translucent colour comes out opaque in the
// style sheets.
QString hex(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexRgb);
}

} // namespace AsignacionUsuariosInterno

AsignacionUsuarios::AsignacionUsuarios(ClienteBackend* cliente, QWidget* padre)
    : QWidget(padre), _canales(cliente)
{
    using namespace AsignacionUsuariosInterno;
    setObjectName(u"asignacionUsuarios"_s);
    // A QWidget subclass does not paint the background and border of its style sheet without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#asignacionUsuarios{background:%1;border:1px solid %2;border-radius:14px}"_s.arg(
        hex(TA::tarjeta), hex(TA::bordeTarjeta)));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(16, 14, 16, 14);
    auto* cabecera = new QHBoxLayout;
    auto* titulo =
        new QLabel(u"<span style='font-family:\"Material Icons Round\";font-size:18px'>\ue7fb</span>"
                   "&nbsp;<b style='font-size:15px'>Canal por usuario</b>"_s,
                   this);
    titulo->setFont(Tokens::fuente(15));
    cabecera->addWidget(titulo);
    cabecera->addStretch(1);
    _resumen = new QLabel(this);
    _resumen->setFont(Tokens::fuente(12));
    _resumen->setStyleSheet(u"color:%1"_s.arg(hex(TA::leyenda)));
    cabecera->addWidget(_resumen);
    capa->addLayout(cabecera);
    _buscar = new QLineEdit(this);
    _buscar->setObjectName(u"buscarUsuario"_s);
    _buscar->setPlaceholderText(u"Buscar usuario..."_s);
    _buscar->setFont(Tokens::fuente(13));
    _buscar->setStyleSheet(
        u"QLineEdit{background:%1;border:none;border-radius:8px;padding:6px 8px}"_s.arg(hex(TA::fondoCampo)));
    // Searching works on the users already loaded: each keystroke redraws the rows and sends no
    // request.
    connect(_buscar, &QLineEdit::textChanged, this, [this](const QString& t) {
        _busqueda = t;
        _dibujar();
    });
    capa->addWidget(_buscar);
    auto* desplazable = new QScrollArea(this);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget hands it to the scroll area, which then owns it.
    _lista = new QWidget;
    _capaLista = new QVBoxLayout(_lista);
    _capaLista->setContentsMargins(0, 4, 0, 0);
    _capaLista->setSpacing(0);
    desplazable->setWidget(_lista);
    capa->addWidget(desplazable, 1);
    // Drawn first while _cargando is still true, so the progress bar is there during the request.
    // The task cargar returns can be dropped: a QCoro task starts at once and goes on without its
    // Task object.
    _dibujar();
    cargar();
}

// Counts over all loaded users, not just those that match the search.
int AsignacionUsuarios::enBeta() const
{
    int n = 0;
    for (const auto& u : _usuarios)
        n += u.enBeta() ? 1 : 0;
    return n;
}

// Finds the chip by the object name that _dibujar gives it, "chip_" plus channel, "_" and user id.
// The result is null while the list loads, when the search hides the user, or while that user's
// change is under way, since the row then has a bar instead of chips.
QPushButton* AsignacionUsuarios::chip(const QString& usuarioId, const QString& canal) const
{
    return _lista->findChild<QPushButton*>(u"chip_"_s + canal + u"_"_s + usuarioId);
}

QCoro::Task<> AsignacionUsuarios::cargar()
{
    // The panel can be destroyed while the request is pending; after the await no member may be
    // touched until this pointer has been checked.
    QPointer<AsignacionUsuarios> vivo(this);
    auto r = co_await _canales.listar();
    if (!vivo)
        co_return;
    _cargando = false;
    // On failure the users from an earlier load stay in place and only the notice is shown.
    if (r.ok())
        _usuarios = std::move(r).valor();
    else
        ManualesVersion::avisar(this, u"No se pudo cargar la lista de usuarios: "_s + r.error().texto());
    _dibujar();
}

// The arguments are taken by value because they are used again after the await, when the caller's
// strings may be gone.
QCoro::Task<> AsignacionUsuarios::asignar(QString id, QString canal)
{
    QPointer<AsignacionUsuarios> vivo(this);
    // One change at a time per user: a second request for the same id is dropped, while different
    // users can be changed in parallel.
    if (_enCurso.contains(id))
        co_return;
    _enCurso.insert(id);
    _dibujar();
    auto r = co_await _canales.asignar(id, canal);
    if (!vivo)
        co_return;
    if (r.ok()) {
        // Looks the user up again by id after the await, since a cargar that finished meanwhile
        // may have replaced the whole vector.
        for (auto& u : _usuarios)
            if (u.id == id)
                u.canal = canal;
    } else {
        ManualesVersion::avisar(this, u"No se pudo asignar el canal: "_s + r.error().texto());
    }
    // Runs after success and failure alike, otherwise the row would keep its bar. After a failure
    // the chips come back with the old channel still marked.
    _enCurso.remove(id);
    _dibujar();
}

void AsignacionUsuarios::_dibujar()
{
    using namespace AsignacionUsuariosInterno;
    // Las filas viejas se van después (una ficha puede estar emitiendo su pulsación): dejan de buscarse ya.
    while (QLayoutItem* item = _capaLista->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setObjectName({});
            for (QWidget* hijo : w->findChildren<QWidget*>())
                hijo->setObjectName({});
            w->deleteLater();
        }
        // Deleting the item does not delete its widget, which deleteLater handles. The stretch at
        // the end has no widget, so this is all it needs.
        delete item;
    }
    const int total = static_cast<int>(_usuarios.size());
    // The totals ignore the search, and whatever is not "beta" counts as stable: 5 users with 2 in
    // beta give "2 en beta · 3 estable".
    _resumen->setText(!_cargando && total > 0
                          ? u"%1 en beta · %2 estable"_s.arg(enBeta()).arg(total - enBeta())
                          : QString());
    if (_cargando) {
        auto* barra = new QProgressBar(_lista);
        // A range of 0 to 0 makes Qt show a busy indicator with no percentage.
        barra->setRange(0, 0);
        barra->setTextVisible(false);
        barra->setFixedHeight(4);
        _capaLista->addWidget(barra);
    } else {
        const auto lista = filtrados();
        if (lista.empty()) {
            auto* l = new QLabel(
                total > 0 ? u"Ningún usuario coincide con la búsqueda."_s : u"No hay usuarios."_s, _lista);
            l->setAlignment(Qt::AlignCenter);
            l->setFont(Tokens::fuente(13));
            l->setStyleSheet(u"color:%1;padding:16px"_s.arg(hex(TA::leyenda)));
            _capaLista->addWidget(l);
        }
        for (std::size_t i = 0; i < lista.size(); ++i) {
            const auto& u = lista[i];
            auto* fila = new QWidget(_lista);
            fila->setObjectName(u"filaUsuario_"_s + u.id);
            fila->setAttribute(Qt::WA_StyledBackground);
            // Only rows with another one below get the dividing line.
            if (i + 1 < lista.size())
                fila->setStyleSheet(
                    u"#filaUsuario_%1{border-bottom:1px solid %2}"_s.arg(u.id, hex(TA::bordeTarjeta)));
            auto* capa = new QHBoxLayout(fila);
            capa->setContentsMargins(4, 6, 4, 6);
            auto* nombre = new QLabel(fila);
            nombre->setFont(Tokens::fuente(13));
            // A user whose name is empty or just spaces is shown by email. The label is cut to 220
            // pixels, measured with the font set just above, and the tooltip keeps the full text.
            const QString texto = u.nombre.trimmed().isEmpty() ? u.email : u.nombre.trimmed();
            nombre->setText(nombre->fontMetrics().elidedText(texto, Qt::ElideRight, 220));
            nombre->setToolTip(texto);
            capa->addWidget(nombre, 1);
            if (_enCurso.contains(u.id)) {
                auto* barra = new QProgressBar(fila);
                barra->setObjectName(u"enCurso_"_s + u.id);
                barra->setRange(0, 0);
                barra->setTextVisible(false);
                barra->setFixedSize(40, 4);
                capa->addWidget(barra);
            } else {
                for (const auto& [codigo, etiqueta] :
                     {std::pair{u"estable"_s, u"Estable"_s}, std::pair{u"beta"_s, u"Beta"_s}}) {
                    auto* chip = new QPushButton(etiqueta, fila);
                    chip->setObjectName(u"chip_"_s + codigo + u"_"_s + u.id);
                    chip->setFont(Tokens::fuente(12));
                    // If the channel is neither "estable" nor "beta", no chip is marked and both
                    // can be clicked.
                    const bool actual = u.canal == codigo;
                    chip->setCursor(actual ? Qt::ArrowCursor : Qt::PointingHandCursor);
                    chip->setStyleSheet(
                        actual
                            ? u"QPushButton{background:%1;color:white;border:none;border-radius:10px;padding:3px 10px}"_s
                                  .arg(hex(TA::acento))
                            : u"QPushButton{background:%1;color:%2;border:none;border-radius:10px;padding:3px 10px}"_s
                                  .arg(hex(TA::fondoCampo), hex(TA::leyenda)));
                    // The chip of the current channel gets no handler, so pressing it sends
                    // nothing. The others capture their own copies of id and code, because u
                    // refers to a local list that ends with this call.
                    if (!actual) {
                        const QString id = u.id;
                        const QString c = codigo;
                        connect(chip, &QPushButton::clicked, this, [this, id, c] { asignar(id, c); });
                    }
                    capa->addWidget(chip);
                }
            }
            _capaLista->addWidget(fila);
        }
    }
    // Takes up the spare height so that few rows stay at the top instead of spreading out.
    _capaLista->addStretch(1);
    // Emitted once the new rows exist, so a listener can already look up their chips.
    emit dibujado();
}
