/*
 * Lets the user search a list of installations and pick one, inside a dialog that hands the choice
 * back to the awaiting caller. The loader's answer is stored once in _respuesta, and _reconstruir
 * derives the whole body from it and the search text: spinner, error, empty message or list. Both
 * a finished load and every text change go through that rebuild, so typing never calls the loader
 * again. Pressing a row runs _alElegir, which elegirOtraInstalacion wires to closing the dialog
 * with that installation.
 */
#include "SelectorInstalacion.h"

#include "MensajesSelector.h"

#include "Editor/Comun/NormalizarBusqueda.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSelectorParametro.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TSP = TokensSelectorParametro;

namespace SelectorParametros {

namespace {

// Una fila: edificio, nombre y, a la derecha, una marca si es la que se mira o un chevrón.
class FilaInstalacionSelector final : public QWidget
{
public:
    // The row being viewed starts with _encima at 1 and ignores enter and leave, so it keeps the
    // highlighted look that other rows have only while hovered.
    FilaInstalacionSelector(ReferenciaInstalacion instalacion, bool actual, std::function<void()> alPulsar,
                            QWidget* padre)
        : QWidget(padre), _instalacion(std::move(instalacion)), _actual(actual),
          _alPulsar(std::move(alPulsar)), _encima(new Animacion(140ms, this))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(48);
        setAccessibleName(_instalacion.nombre);
        connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        if (actual)
            _encima->setValor(1);
    }

protected:
    void enterEvent(QEnterEvent*) override
    {
        if (!_actual)
            _encima->adelante();
    }
    void leaveEvent(QEvent*) override
    {
        if (!_actual)
            _encima->atras();
    }
    // Accepting the press stops it from propagating to the parent and makes this row receive the
    // matching release, where the action runs.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Releasing outside the row cancels the press.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alPulsar)
            _alPulsar();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double e = _encima->valorCurvado();
        // The half-pixel inset centres the 1 px border on whole pixels and keeps it from being
        // clipped at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Tokens::mezclar(TSP::borde, TSP::acento, e), 1));
        p.setBrush(Tokens::mezclar(Tokens::blanco, Tokens::rojoMarcaSuave, e));
        p.drawRoundedRect(r, 12, 12);
        IconosSelector::edificio.pintar(p, QRectF(14, 0, 20, height()), 20,
                                        Tokens::mezclar(TSP::gris, TSP::acento, e));
        const QFont f = Tokens::fuente(13.5, 600);
        p.setFont(f);
        p.setPen(colorSelector(TSP::texto));
        // Reserves 44 px on the left for the building icon and 40 on the right for the check or
        // chevron: a 400 px row leaves 316 for the name. The right icon starts at width - 36, so a
        // 4 px gap remains.
        const int ancho = width() - 44 - 40;
        p.drawText(QRectF(44, 0, ancho, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(_instalacion.nombre, Qt::ElideRight, ancho));
        (_actual ? IconosSelector::check : IconosSelector::chevron)
            .pintar(p, QRectF(width() - 36, 0, 22, height()), 20,
                    _actual ? colorSelector(TSP::acento) : colorSelector(TSP::gris));
    }

private:
    ReferenciaInstalacion _instalacion;
    bool _actual;
    std::function<void()> _alPulsar;
    Animacion* _encima;
};

} // namespace

// Keeps the input order. The own installation is excluded by its cloud identifier, not by name,
// and nothing is excluded when propia is empty.
QList<ReferenciaInstalacion> instalacionesListadas(const QList<ReferenciaInstalacion>& todas,
                                                   const std::optional<QString>& propia,
                                                   const QString& consulta)
{
    // Query and names go through the same normalisation, so they are compared in the same form. A
    // query that ends up empty matches every name.
    const QString q = BusquedaEditor::_normalizar(consulta.trimmed());
    QList<ReferenciaInstalacion> lista;
    for (const ReferenciaInstalacion& i : todas) {
        if (propia && i.cloud == *propia)
            continue;
        if (!q.isEmpty() && !BusquedaEditor::_normalizar(i.nombre).contains(q))
            continue;
        lista.append(i);
    }
    return lista;
}

SelectorInstalacion::SelectorInstalacion(CargadorInstalaciones cargador, std::optional<QString> propia,
                                         std::optional<QString> mirada,
                                         std::function<void(ReferenciaInstalacion)> alElegir, QWidget* padre)
    : QWidget(padre), _cargador(std::move(cargador)), _propia(std::move(propia)), _mirada(std::move(mirada)),
      _alElegir(std::move(alElegir)), _campo(new QLineEdit), _cuerpo(new QWidget(this))
{
    // The fixed height keeps the selector the same size while the body switches between spinner,
    // message and list.
    setFixedHeight(380);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(12);
    // The pixmap is sized in physical pixels and then given the device ratio, so painting still
    // uses an 18 by 18 logical area. At a ratio of 2 it holds 36 by 36 pixels.
    QPixmap lupa(static_cast<int>(18 * devicePixelRatioF()), static_cast<int>(18 * devicePixelRatioF()));
    lupa.setDevicePixelRatio(devicePixelRatioF());
    lupa.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is copied into the icon.
        QPainter p(&lupa);
        p.setRenderHint(QPainter::Antialiasing);
        IconosSelector::buscar.pintar(p, QRectF(0, 0, 18, 18), 18,
                                      colorSelector(TokensKitEditor::iconoCampo));
    }
    _campo->addAction(QIcon(lupa), QLineEdit::LeadingPosition);
    capa->addWidget(decoracionCampoEditor(_campo, u"Buscar instalación"_s));
    capa->addWidget(_cuerpo, 1);
    _capaCuerpo = new QVBoxLayout(_cuerpo);
    _capaCuerpo->setContentsMargins(0, 0, 0, 0);
    connect(_campo, &QLineEdit::textChanged, this, [this] { _reconstruir(); });
    // With no answer stored yet, this first pass shows the spinner. It needs _capaCuerpo, so it
    // has to come after the layout is created.
    _reconstruir();
    _cargar();
}

void SelectorInstalacion::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    enfocarAlAbrir(_campo);
}

// Reanuda al responder el cargador; sigue solo si el selector sigue vivo.
QCoro::Task<> SelectorInstalacion::_cargar()
{
    if (!_cargador) {
        // Without a loader, an empty successful answer replaces the spinner with the empty message
        // instead of leaving it turning.
        _respuesta = ResultadoBackend<QList<ReferenciaInstalacion>>(QList<ReferenciaInstalacion>{});
        _reconstruir();
        co_return;
    }
    // The dialog can be closed while the loader is pending. The guard is taken before suspending
    // and checked before any member is touched, because this may be dangling on resumption.
    QPointer<SelectorInstalacion> vivo(this);
    auto respuesta = co_await _cargador();
    if (!vivo)
        co_return;
    _respuesta = std::move(respuesta);
    _reconstruir();
}

QList<QWidget*> SelectorInstalacion::filas() const
{
    QList<QWidget*> lista;
    // Rows replaced by a rebuild stay children of _cuerpo until their deferred deletion, and the
    // visibility test leaves them out. dynamic_cast is used because the row class has no Q_OBJECT,
    // which qobject_cast requires.
    for (QWidget* w : _cuerpo->findChildren<QWidget*>())
        if (dynamic_cast<FilaInstalacionSelector*>(w) && w->isVisibleTo(_cuerpo))
            lista.append(w);
    return lista;
}

// Gives the title of the message on display, or nothing while the body holds the spinner or the
// list.
std::optional<QString> SelectorInstalacion::mensaje() const
{
    for (MensajeSelector* m : _cuerpo->findChildren<MensajeSelector*>())
        if (m->isVisibleTo(_cuerpo))
            return m->titulo();
    return std::nullopt;
}

void SelectorInstalacion::_reconstruir()
{
    // takeAt hands over the layout item but not its widget, so each is released separately. Hiding
    // takes the old widget out of filas() and mensaje() at once, while deleteLater leaves its
    // destruction to the event loop.
    while (QLayoutItem* item = _capaCuerpo->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The order of these checks matters: the answer must exist before ok() is asked, and valor()
    // is read only after ok() has succeeded.
    if (!_respuesta) {
        auto* g = new GiradorSelector(28, _cuerpo);
        _capaCuerpo->addWidget(g, 1, Qt::AlignCenter);
        return;
    }
    if (!_respuesta->ok()) {
        _capaCuerpo->addWidget(new MensajeSelector(IconosSelector::error, u"No se pudieron cargar"_s,
                                                   u"Comprueba la conexión e inténtalo de nuevo."_s, nullptr,
                                                   _cuerpo));
        return;
    }
    const QString consulta = _campo->text();
    const auto lista = instalacionesListadas(_respuesta->valor(), _propia, consulta);
    if (lista.isEmpty()) {
        // Uses the same trimming and normalisation as the filter, so a query of only spaces
        // reports that there are no others, not that the search failed.
        const bool conConsulta = !BusquedaEditor::_normalizar(consulta.trimmed()).isEmpty();
        _capaCuerpo->addWidget(new MensajeSelector(
            IconosSelector::edificio, conConsulta ? u"Sin resultados"_s : u"No hay otras"_s,
            conConsulta ? u"Ninguna instalación se llama así."_s
                        : u"No ves otras instalaciones vinculadas al cloud."_s,
            nullptr, _cuerpo));
        return;
    }
    auto* area = new QScrollArea(_cuerpo);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The child selectors reach the viewport and columna but stop before the rows, which paint
    // their own background.
    area->setStyleSheet(
        u"QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: %1; }"_s.arg(
            colorSelector(TSP::tarjeta).name(QColor::HexArgb)));
    auto* columna = new QWidget;
    auto* capa = new QVBoxLayout(columna);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(4);
    for (const ReferenciaInstalacion& i : lista) {
        // Without _mirada no row is marked as current.
        const bool actual = _mirada && i.cloud == *_mirada;
        capa->addWidget(new FilaInstalacionSelector(
            i, actual,
            [this, i] {
                // i is captured by copy because lista is destroyed when the rebuild returns, long
                // before a row can be pressed.
                if (_alElegir)
                    _alElegir(i);
            },
            columna));
    }
    // The stretch takes up spare height, keeping a short list at the top.
    capa->addStretch(1);
    area->setWidget(columna);
    _capaCuerpo->addWidget(area, 1);
}

QCoro::Task<std::optional<ReferenciaInstalacion>> elegirOtraInstalacion(QWidget* contexto,
                                                                        CargadorInstalaciones cargador,
                                                                        std::optional<QString> propia,
                                                                        std::optional<QString> mirada)
{
    // The captures are held by value and copied into each selector, so the constructor does not
    // depend on the lifetime of the parameters.
    ConstructorDialogoEditor constructor = [cargador = std::move(cargador), propia = std::move(propia),
                                            mirada = std::move(mirada)](ContextoDialogoEditor d) -> QWidget* {
        // Each closing callback keeps its own copy of d. A row closes the dialog with its
        // installation, and Cancelar closes it with no value.
        auto* contenido = new SelectorInstalacion(cargador, propia, mirada,
                                                  [d](ReferenciaInstalacion i) { d.cerrar(std::move(i)); });
        return new MarcoDialogoEditor(
            {.icono = IconosSelector::exploraMundo,
             .titulo = u"Otra instalación"_s,
             .subtitulo = u"Coge parámetros de los equipos de otra instalación"_s,
             .contenido = contenido,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); })},
             .anchoMaximo = 440,
             .peligro = false});
    };
    co_return co_await mostrarDialogoEditor<ReferenciaInstalacion>(contexto, std::move(constructor));
}

} // namespace SelectorParametros
