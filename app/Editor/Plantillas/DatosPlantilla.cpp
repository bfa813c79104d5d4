/*
 * Shows the dialog that asks for the name and group of a template about to be saved, and returns
 * the answer. pedirDatosPlantilla wraps groups, suggested name and content in a constructor that
 * builds Dialogo once the dialog is shown. Dialogo holds the state: edits and group choices
 * refresh the save button, and a valid save closes the dialog with a DatosPlantilla, while
 * cancelling closes it without one. Badge text and icon examine the content in the same order, set
 * first, then element, and treat the remainder as a screen, so a new kind must be added to both.
 */
#include "DatosPlantilla.h"

#include "TokensPlantillas.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TPl = TokensPlantillas;

namespace DatosPlantillaDialogo {

// Flattens the groups into a list with full paths. Given Planta (id 1), Bombas (id 2, parent 1)
// and Vieja (id 3, parent 99, not in the list), it yields "Planta", "Planta › Bombas" and "Vieja".
// Siblings keep the order of the input.
QList<std::pair<GrupoPlantillas, QString>> gruposEnArbol(const QList<GrupoPlantillas>& grupos)
{
    // The known ids serve to spot groups whose parent is not in the list; they are shown at the
    // top level instead of being lost.
    QSet<qint64> ids;
    for (const GrupoPlantillas& g : grupos)
        ids.insert(g.id);
    QList<std::pair<GrupoPlantillas, QString>> r;
    // Groups already placed. It keeps an id from appearing twice and stops the recursion if the
    // parent links lead back to a visited group.
    QSet<qint64> listados;
    // Primero en profundidad, con una pila explícita: cada grupo seguido de su subárbol entero.
    struct Visita
    {
        std::optional<qint64> padre;
        QString prefijo;
    };
    // Returns copies in a list of its own, so the caller's loop is not disturbed when deeper
    // visits add to `listados`.
    const auto hijosDe = [&](const Visita& v) {
        QList<GrupoPlantillas> h;
        for (const GrupoPlantillas& g : grupos) {
            const bool arriba = !g.padreId || !ids.contains(*g.padreId);
            if (listados.contains(g.id))
                continue;
            if (v.padre ? g.padreId == v.padre : arriba)
                h.append(g);
        }
        return h;
    };
    // The function calls itself, so it is a std::function captured by reference; a plain lambda
    // held in `auto` could not name itself.
    const std::function<void(const Visita&)> visitar = [&](const Visita& v) {
        for (const GrupoPlantillas& g : hijosDe(v)) {
            // Checked again because the list of children was made before the earlier siblings were
            // visited; a repeated id could have been placed since then.
            if (listados.contains(g.id))
                continue;
            listados.insert(g.id);
            const QString etiqueta = v.prefijo.isEmpty() ? g.nombre : v.prefijo + u" › "_s + g.nombre;
            r.append({g, etiqueta});
            // The child receives the whole path built so far as its prefix, so deeper levels read
            // "A › B › C".
            visitar({g.id, etiqueta});
        }
    };
    visitar({std::nullopt, QString()});
    return r;
}

QString etiquetaInsignia(const ContenidoPlantilla& c)
{
    if (c.conjunto)
        return QString::number(c.conjunto->elementos().size()) + u" elementos"_s;
    // With neither a set nor an element, the content is taken to be a screen. The order matters:
    // this test comes after the one for sets, which have no element either.
    if (!c.elemento)
        return u"Pantalla"_s;
    if (std::dynamic_pointer_cast<const ElementoTexto>(c.elemento))
        return u"Texto"_s;
    if (std::dynamic_pointer_cast<const ElementoParametro>(c.elemento))
        return u"Parámetro"_s;
    if (std::dynamic_pointer_cast<const ElementoBoton>(c.elemento))
        return u"Botón"_s;
    return u"Elemento"_s;
}

std::optional<QString> nota(const ContenidoPlantilla& c)
{
    if (c.conjunto)
        return std::nullopt;
    if (c.elemento) {
        // Matches what insertarPlantilla does with a single parameter: the equipment and parameter
        // are chosen at that moment, so only the look is worth saving.
        if (std::dynamic_pointer_cast<const ElementoParametro>(c.elemento))
            return u"Se guarda el aspecto. Al insertarla elegirás qué parámetro muestra, porque cada "
                   u"instalación "
                   u"tiene los suyos."_s;
        return std::nullopt;
    }
    // One parameter is enough for the note, so the search stops at the first.
    if (c.pantalla)
        for (const PunteroElemento& e : c.pantalla->elementos())
            if (std::dynamic_pointer_cast<const ElementoParametro>(e))
                return u"Sus parámetros son de esta instalación: en otra habrá que volver a elegirlos."_s;
    return std::nullopt;
}

} // namespace DatosPlantillaDialogo

namespace DatosPlantillaInterno {

IconoMaterial iconoInsignia(const ContenidoPlantilla& c)
{
    if (c.conjunto)
        return TPl::conjunto;
    if (!c.elemento)
        return TPl::pantalla;
    if (std::dynamic_pointer_cast<const ElementoTexto>(c.elemento))
        return TPl::texto_;
    if (std::dynamic_pointer_cast<const ElementoParametro>(c.elemento))
        return TPl::parametro;
    if (std::dynamic_pointer_cast<const ElementoBoton>(c.elemento))
        return TPl::boton;
    return TPl::elemento;
}

// La vista previa: la miniatura de lo que se guarda en una caja gris con la insignia arriba a la izquierda.
class VistaPrevia final : public QWidget
{
public:
    explicit VistaPrevia(ContenidoPlantilla contenido) : _contenido(std::move(contenido))
    {
        setObjectName(u"vistaPlantilla"_s);
        setFixedHeight(110);
    }
    QString insignia() const { return DatosPlantillaDialogo::etiquetaInsignia(_contenido); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath caja;
        caja.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(caja, QColor::fromRgba(TPl::fondoVista));
        const QRect dentro = rect().adjusted(12, 12, -12, -12);
        const qreal dpr = devicePixelRatioF();
        // The thumbnail is kept between paints and drawn again only when its size in physical
        // pixels changes, by resizing or by moving to a screen with another scale. At a scale of
        // 1.5, an inner area of 276 × 86 needs an image of 414 × 129.
        if (_imagen.isNull() || _imagen.size() != dentro.size() * dpr) {
            const QSize espacio = dentro.size() * dpr;
            if (_contenido.conjunto)
                _imagen = miniaturaConjunto(*_contenido.conjunto, espacio);
            else if (_contenido.elemento)
                _imagen = miniaturaElemento(_contenido.elemento, espacio);
            else if (_contenido.pantalla)
                _imagen = miniaturaPantalla(*_contenido.pantalla, espacio);
            // Set after rendering, so that drawImage and deviceIndependentSize work in logical
            // units; without it the image would be drawn too large on scaled screens.
            _imagen.setDevicePixelRatio(dpr);
        }
        if (!_imagen.isNull()) {
            // The image is centred by its own logical size, since it need not fill the inner area.
            const QSizeF s = _imagen.deviceIndependentSize();
            p.drawImage(QPointF(dentro.x() + (dentro.width() - s.width()) / 2,
                                dentro.y() + (dentro.height() - s.height()) / 2),
                        _imagen);
        }
        // La insignia.
        const QFont fuente = Tokens::fuente(11.5, 600);
        const QString texto = insignia();
        // Left margin 8, icon 13, gap 5, text and right margin 10: a text 60 wide makes a badge of
        // 96. The icon and text positions below repeat these numbers, so change them together.
        const int ancho = 8 + 13 + 5 + QFontMetrics(fuente).horizontalAdvance(texto) + 10;
        const QRectF pildora(8, 8, ancho, 22);
        QColor blanco = QColor::fromRgba(TPl::insignia);
        blanco.setAlphaF(static_cast<float>(TPl::alfaInsignia));
        p.setPen(Qt::NoPen);
        p.setBrush(blanco);
        p.drawRoundedRect(pildora, 11, 11);
        // The 4.5 centres the 13-high icon in the 22-high badge.
        iconoInsignia(_contenido)
            .pintar(p, QRectF(pildora.x() + 8, pildora.y() + 4.5, 13, 13), 13, QColor::fromRgba(TPl::acento));
        p.setFont(fuente);
        p.setPen(QColor::fromRgba(TPl::texto));
        p.drawText(pildora.adjusted(8 + 13 + 5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, texto);
    }

private:
    ContenidoPlantilla _contenido;
    QImage _imagen;
};

// Un campo de texto con Intro que guarda.
class Campo final : public QLineEdit
{
public:
    std::function<void()> alIntro;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The key is consumed here, so QLineEdit does not process it and returnPressed is not
        // emitted. With no callback set, Enter behaves as in a normal field.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && alIntro) {
            alIntro();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// El contenido del diálogo con su estado: el nombre, el grupo elegido y el nombre del grupo nuevo.
class Dialogo final : public QWidget
{
public:
    Dialogo(ContextoDialogoEditor d, const QList<GrupoPlantillas>& grupos, const QString& inicial,
            const ContenidoPlantilla& contenido)
        : _d(d), _alto(new Animacion(220ms, this))
    {
        setObjectName(u"_DialogoGuardarPlantilla"_s);
        _alto->setCurva(Curva::salidaCubica());
        auto* cuerpo = new QWidget;
        auto* capa = new QVBoxLayout(cuerpo);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(14);
        capa->addWidget(new VistaPrevia(contenido));

        _nombre = new Campo;
        _nombre->setObjectName(u"nombrePlantilla"_s);
        _nombre->setText(inicial);
        _nombre->selectAll();
        _nombre->alIntro = [this] { _guardar(); };
        // Connected after setText on purpose: an earlier connection would call _refrescar while
        // _guardarBoton has not been created yet.
        connect(_nombre, &QLineEdit::textChanged, this, [this] { _refrescar(); });
        capa->addWidget(decoracionCampoEditor(_nombre, u"Nombre de la plantilla"_s));

        auto* fila = new QHBoxLayout;
        fila->setSpacing(10);
        auto* etiqueta = new QLabel(u"Grupo"_s);
        etiqueta->setFont(Tokens::fuente(13, 500));
        QPalette pe = etiqueta->palette();
        pe.setColor(QPalette::WindowText, QColor::fromRgba(TPl::texto));
        etiqueta->setPalette(pe);
        fila->addWidget(etiqueta);
        fila->addStretch();
        QList<OpcionDesplegable<qint64>> opciones;
        // Value 0 stands for no group and nuevoGrupo for creating one; the real groups sit between
        // them with their own ids. _guardar translates these values back.
        opciones.append({0, u"Sin grupo"_s, TPl::bandeja});
        for (const auto& [g, ruta] : DatosPlantillaDialogo::gruposEnArbol(grupos))
            opciones.append({g.id, ruta, g.padreId ? TPl::subcarpeta : TPl::carpeta});
        opciones.append({DatosPlantillaDialogo::nuevoGrupo, u"Nuevo grupo…"_s, TPl::nuevaCarpeta});
        _grupos = new DesplegableEditor(std::optional<qint64>(0), opciones,
                                        std::function<void(qint64)>([this](qint64 v) { _elegir(v); }),
                                        u"Elegir…"_s, 210);
        _grupos->setObjectName(u"grupoPlantilla"_s);
        fila->addWidget(_grupos);
        capa->addLayout(fila);

        _cajaNuevo = new QWidget;
        _cajaNuevo->setObjectName(u"cajaGrupoNuevo"_s);
        auto* capaNuevo = new QVBoxLayout(_cajaNuevo);
        capaNuevo->setContentsMargins(0, 0, 0, 0);
        _grupoNuevo = new Campo;
        _grupoNuevo->setObjectName(u"grupoNuevoPlantilla"_s);
        _grupoNuevo->alIntro = [this] { _guardar(); };
        connect(_grupoNuevo, &QLineEdit::textChanged, this, [this] { _refrescar(); });
        capaNuevo->addWidget(decoracionCampoEditor(_grupoNuevo, u"Nombre del grupo nuevo"_s));
        // The box for the new group starts closed and hidden, matching the initial choice of "Sin
        // grupo".
        _cajaNuevo->setMaximumHeight(0);
        _cajaNuevo->hide();
        capa->addWidget(_cajaNuevo);
        // The box opens by raising its height limit: a natural height of 40 with the curve at 0.5
        // gives 20. The hint is read at each step, so the end height follows the real content.
        connect(_alto, &Animacion::cambiado, this, [this] {
            _cajaNuevo->setMaximumHeight(
                static_cast<int>(std::lround(_cajaNuevo->sizeHint().height() * _alto->valorCurvado())));
        });
        // Hiding waits for the end of the animation, so the box is seen closing. The choice is
        // read at that moment, so a box reopened midway stays visible.
        connect(_alto, &Animacion::terminada, this, [this] { _cajaNuevo->setVisible(_creandoGrupo()); });

        if (const auto n = DatosPlantillaDialogo::nota(contenido)) {
            auto* filaNota = new QHBoxLayout;
            filaNota->setSpacing(8);
            auto* icono = new QLabel(QString(QChar(TPl::info.codigo())));
            icono->setFont(IconoMaterial::fuente(16));
            QPalette pi = icono->palette();
            pi.setColor(QPalette::WindowText, QColor::fromRgba(TPl::pista));
            icono->setPalette(pi);
            filaNota->addWidget(icono, 0, Qt::AlignTop);
            // The note is escaped because the label shows rich text, which is used here to set the
            // line height.
            auto* texto =
                new QLabel(u"<div style=\"line-height:135%\">"_s + n->toHtmlEscaped() + u"</div>"_s);
            texto->setObjectName(u"notaPlantilla"_s);
            texto->setTextFormat(Qt::RichText);
            texto->setWordWrap(true);
            texto->setFont(Tokens::fuente(12));
            texto->setPalette(pi);
            filaNota->addWidget(texto, 1);
            capa->addLayout(filaNota);
        }

        // Closing without a value is what makes pedirDatosPlantilla return nothing.
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarGuardarPlantilla"_s);
        _guardarBoton = new BotonDialogoPrincipal(
            u"Guardar"_s, [this] { _guardar(); }, TPl::guardadaIcono);
        _guardarBoton->setObjectName(u"guardarPlantilla"_s);
        auto* marco = new MarcoDialogoEditor({.icono = TPl::guardarIcono,
                                              .titulo = u"Guardar como plantilla"_s,
                                              .subtitulo = u"Estará disponible en todos los diagramas"_s,
                                              .contenido = cuerpo,
                                              .acciones = {cancelar, _guardarBoton},
                                              .anchoMaximo = 400,
                                              .peligro = false});
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(marco);
        // Focus given to the dialog as a whole lands in the name field; _elegir moves this to the
        // group field while a group is being created.
        if (d.widget())
            d.widget()->setFocusProxy(_nombre);
        // Focus is requested on the next turn of the event loop, once the construction under way
        // has finished. The guarded pointer covers a field destroyed before then.
        QTimer::singleShot(0, _nombre, [n = QPointer<QLineEdit>(_nombre)] {
            if (!n)
                return;
            n->setFocus(Qt::OtherFocusReason);
            n->selectAll();
        });
        // Sets the button's first state, so an empty suggested name starts with saving disabled.
        // It must come after _guardarBoton has been created.
        _refrescar();
    }

    bool valido() const
    {
        // Spaces alone do not count as a name. The new group's name matters only while "Nuevo
        // grupo…" is chosen, so an empty hidden field does not block saving.
        return !_nombre->text().trimmed().isEmpty() &&
               (!_creandoGrupo() || !_grupoNuevo->text().trimmed().isEmpty());
    }

private:
    bool _creandoGrupo() const { return _grupo == DatosPlantillaDialogo::nuevoGrupo; }

    void _elegir(qint64 valor)
    {
        // The earlier state is kept so that only entering or leaving "Nuevo grupo…" moves the box
        // and the focus. Going from group 3 to group 7 just changes the value.
        const bool antes = _creandoGrupo();
        _grupo = valor;
        _grupos->setValor(std::optional<qint64>(valor));
        if (_creandoGrupo() != antes) {
            if (_creandoGrupo()) {
                // The box must be visible before the animation starts, or its growth would not be
                // seen, and before its field asks for focus.
                _cajaNuevo->show();
                _alto->adelante();
                if (_d.widget())
                    _d.widget()->setFocusProxy(_grupoNuevo);
                _grupoNuevo->setFocus(Qt::OtherFocusReason);
            } else {
                // Only the closing starts here; the box is hidden when the animation ends.
                _alto->atras();
                if (_d.widget())
                    _d.widget()->setFocusProxy(_nombre);
            }
        }
        // The choice alone can change validity: picking "Nuevo grupo…" with its name still empty
        // disables the button.
        _refrescar();
    }

    void _refrescar() { _guardarBoton->setEnabled(valido()); }

    void _guardar()
    {
        // Needed although the button is disabled when invalid, because Enter in either field calls
        // this method directly.
        if (!valido())
            return;
        DatosPlantilla r;
        r.nombre = _nombre->text().trimmed();
        // At most one group field is filled: −1 gives grupoNuevo, 12 gives grupoId 12, and 0
        // leaves both empty. Text left in the new group field is ignored once another option is
        // chosen.
        if (_creandoGrupo())
            r.grupoNuevo = _grupoNuevo->text().trimmed();
        else if (_grupo != 0)
            r.grupoId = _grupo;
        _d.cerrar(r);
    }

    ContextoDialogoEditor _d;
    Campo* _nombre;
    Campo* _grupoNuevo;
    QWidget* _cajaNuevo;
    DesplegableEditor* _grupos;
    BotonDialogoPrincipal* _guardarBoton;
    Animacion* _alto;
    // 0: "Sin grupo"; −1: "Nuevo grupo…"; si no, el id del grupo.
    qint64 _grupo = 0;
};

ConstructorDialogoEditor constructor(QList<GrupoPlantillas> grupos, QString inicial,
                                     ContenidoPlantilla contenido)
{
    // The function owns its data because it runs after this call has returned. Dialogo receives it
    // by reference and copies what it keeps, such as the preview's content.
    return [grupos = std::move(grupos), inicial = std::move(inicial), contenido = std::move(contenido)](
               ContextoDialogoEditor d) { return new Dialogo(d, grupos, inicial, contenido); };
}

} // namespace DatosPlantillaInterno

QCoro::Task<std::optional<DatosPlantilla>> pedirDatosPlantilla(QWidget* contexto,
                                                               QList<GrupoPlantillas> grupos, QString inicial,
                                                               ContenidoPlantilla contenido)
{
    ConstructorDialogoEditor constructor =
        DatosPlantillaInterno::constructor(std::move(grupos), std::move(inicial), std::move(contenido));
    co_return co_await mostrarDialogoEditor<DatosPlantilla>(contexto, std::move(constructor));
}
