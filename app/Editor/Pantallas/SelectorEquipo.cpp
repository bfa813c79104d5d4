/*
 * Shows a dialog for picking one device, or all of them, and returns the choice to the awaiting
 * caller. On construction the dialog draws a spinner and launches its request; the answer is
 * stored once, and from then on the list is rebuilt from that stored result, also when the search
 * text changes. Clicking a row closes the dialog with a value, while cancelling closes it without
 * one, which is how the caller tells them apart.
 */
#include "SelectorEquipo.h"

#include "PiezasEleccion.h"

#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/TokensPantallasEditor.h"
#include "Kit/Tokens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace SelectorEquipoInterno {

namespace T = TokensPantallasEditor;

constexpr char16_t chip = 0xe322;

// El diálogo con su estado: su cliente del cloud, la lista pedida una vez y el campo de búsqueda.
class DialogoEquipo final : public QWidget
{
public:
    DialogoEquipo(ContextoDialogoEditor d, std::optional<QString> cloud, const QString& titulo,
                  std::optional<QString> token)
        : _d(d), _cloud(std::move(cloud)), _token(std::move(token))
    {
        setObjectName(u"dialogoEquipo"_s);
        auto* cuerpo = new QWidget;
        // The fixed height keeps the dialog from jumping when the spinner gives way to a message
        // or to the rows.
        cuerpo->setFixedHeight(SelectorEquipo::altoContenido);
        auto* columna = new QVBoxLayout(cuerpo);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(10);
        // Fills _buscar, which the connection below and the filter in rehacer depend on, so it has
        // to run before both.
        columna->addWidget(campoBusquedaEleccion(u"Buscar equipo"_s, &_buscar));
        connect(_buscar, &QLineEdit::textChanged, this, [this] { rehacer(); });
        // El navegador da el foco al diálogo al acabar de entrar: que llegue al buscador.
        if (d.widget())
            d.widget()->setFocusProxy(_buscar);
        auto* todos = new FilaEleccion({.icono = Iconos::edificio,
                                        .titulo = u"Todos los equipos"_s,
                                        .subtitulo = u"Las alarmas de toda la instalación"_s,
                                        .punto = std::nullopt,
                                        .iconoAcento = true,
                                        .cheuron = false});
        todos->setObjectName(u"todosLosEquipos"_s);
        // An empty EquipoElegido is a real answer, meaning the whole installation; Cancelar calls
        // cerrar with no argument instead. The row sits outside the scroll area, so rebuilding the
        // list does not touch it.
        connect(todos, &QAbstractButton::clicked, todos, [d] { d.cerrar(EquipoElegido{}); });
        columna->addWidget(todos);
        _area = new QScrollArea;
        _area->setObjectName(u"areaEquipos"_s);
        _area->setFrameShape(QFrame::NoFrame);
        _area->setWidgetResizable(true);
        _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        columna->addWidget(_area, 1);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarEquipo"_s);
        auto* marco = new MarcoDialogoEditor({.icono = IconoMaterial(chip),
                                              .titulo = titulo,
                                              .subtitulo = u"Equipos de esta instalación"_s,
                                              .contenido = cuerpo,
                                              .acciones = {cancelar},
                                              .anchoMaximo = SelectorEquipo::anchoDialogo,
                                              .peligro = false});
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(marco);
        // The order counts: cargar starts running at once, up to its first suspension, and ends in
        // rehacer, which needs _area and _buscar. This first call finds no result yet and puts up
        // the spinner.
        rehacer();
        cargar();
    }

    ~DialogoEquipo() override
    {
        // The client is a child of this widget, and children are deleted after this body has run,
        // so it can still be closed here.
        if (_cliente)
            _cliente->cerrar();
    }

private:
    // Una sola petición, con el cliente propio del diálogo. Reanuda al responder el cloud; después solo
    // sigue si el diálogo vive.
    QCoro::Task<> cargar()
    {
        // After the co_await the dialog may be gone and `this` dangling. The QPointer lives in the
        // coroutine's frame and turns null in that case, so it is checked before any member is
        // touched.
        QPointer<DialogoEquipo> yo(this);
        if (!_cliente)
            _cliente = new DraviumCliente(_token, nullptr, this);
        ControlesDravium controles(_cliente);
        auto r = co_await controles.deDevice(_cloud);
        if (!yo)
            co_return;
        yo->_equipos = std::move(r);
        yo->rehacer();
    }

    // Builds new content for one of three states: no result yet, a failed result, or a list.
    // ponerEnArea then deletes the previous content, so no pointer to a row may be kept between
    // calls. A list in which nothing matches leaves the area blank.
    void rehacer()
    {
        QWidget* contenido = nullptr;
        if (!_equipos) {
            contenido = new QWidget;
            auto* l = new QVBoxLayout(contenido);
            l->addStretch();
            l->addWidget(new GiradorEleccion, 0, Qt::AlignHCenter);
            l->addStretch();
        } else if (!_equipos->ok()) {
            auto* m = new QLabel(u"No se pudieron leer los equipos de la instalación."_s);
            m->setObjectName(u"mensajeEleccion"_s);
            m->setAlignment(Qt::AlignCenter);
            m->setWordWrap(true);
            m->setFont(Tokens::fuente(13));
            QPalette p = m->palette();
            p.setColor(QPalette::WindowText, QColor::fromRgba(T::secundario));
            m->setPalette(p);
            contenido = m;
        } else {
            contenido = new QWidget;
            auto* l = new QVBoxLayout(contenido);
            l->setContentsMargins(0, 0, 4, 0);
            l->setSpacing(4);
            for (const ControlDravium& c : SelectorEquipo::filtrar(_equipos->valor(), _buscar->text())) {
                auto* fila =
                    new FilaEleccion({.icono = IconoMaterial(chip),
                                      .titulo = c.nombre,
                                      .subtitulo = c.enLinea ? u"Conectado"_s : u"Sin conexión"_s,
                                      .punto = QColor::fromRgba(c.enLinea ? T::conectado : T::sinConexion),
                                      .iconoAcento = true,
                                      .cheuron = false});
                fila->setObjectName(u"filaEquipo_"_s + c.uuid);
                // The handler works with its own copies, not with the list or the dialog object,
                // and its connection goes away with the row at the next rebuild.
                const ContextoDialogoEditor dialogo = _d;
                const EquipoElegido elegido{c.nombre, c.uuid};
                connect(fila, &QAbstractButton::clicked, fila,
                        [dialogo, elegido] { dialogo.cerrar(elegido); });
                l->addWidget(fila);
            }
            // Takes up the spare height, so that a few rows stay together at the top.
            l->addStretch();
        }
        ponerEnArea(_area, contenido);
    }

    ContextoDialogoEditor _d;
    std::optional<QString> _cloud;
    std::optional<QString> _token;
    QPointer<DraviumCliente> _cliente;
    // Two levels: without a value the answer is still awaited; with one, ok() separates a failure
    // from a list, which may be empty.
    std::optional<ResultadoDravium<QList<ControlDravium>>> _equipos;
    QLineEdit* _buscar = nullptr;
    QScrollArea* _area = nullptr;
};

// El contenido del diálogo, fuera de la corrutina.
ConstructorDialogoEditor constructor(std::optional<QString> cloud, QString titulo,
                                     std::optional<QString> token)
{
    // The captures are const inside the lambda, so the dialog gets copies and the builder could be
    // called again with the same data.
    return [cloud = std::move(cloud), titulo = std::move(titulo), token = std::move(token)](
               ContextoDialogoEditor d) -> QWidget* { return new DialogoEquipo(d, cloud, titulo, token); };
}

} // namespace SelectorEquipoInterno

QList<ControlDravium> SelectorEquipo::filtrar(const QList<ControlDravium>& equipos, const QString& consulta)
{
    // " Bom " becomes "bom" and keeps both "Bomba 1" and "Electrobomba", since it may appear
    // anywhere in the name. Spaces inside the query do count.
    const QString q = consulta.trimmed().toLower();
    if (q.isEmpty())
        return equipos;
    QList<ControlDravium> r;
    for (const ControlDravium& c : equipos)
        if (c.nombre.toLower().contains(q))
            r.append(c);
    return r;
}

// The texts come by value because a coroutine can outlive its caller's temporaries. The template
// type must be the one that the rows pass to cerrar.
QCoro::Task<std::optional<EquipoElegido>> elegirEquipo(QWidget* contexto, std::optional<QString> cloud,
                                                       QString titulo, std::optional<QString> token)
{
    co_return co_await mostrarDialogoEditor<EquipoElegido>(
        contexto, SelectorEquipoInterno::constructor(std::move(cloud), std::move(titulo), std::move(token)));
}
