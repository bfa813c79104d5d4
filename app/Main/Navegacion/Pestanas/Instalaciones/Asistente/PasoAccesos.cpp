/*
 * Lets the user decide who sees an installation, through direct accesses per user and through
 * folders. The wizard state is the single source: rows find their entry by user id, change it
 * there and ask the screen to refresh, and the step rebuilds its widgets when a signature of the
 * state differs from the one last drawn. Changes that the signature leaves out, such as rights and
 * data limits, are repainted by the row itself, which keeps its panel open. New accesses come from
 * a dialog that returns the chosen user rows, which are then added to the state. Nothing here
 * writes to the backend; the state holds the result.
 */
#include "PasoAccesos.h"

#include "TarjetaFormController.h"
#include "TarjetaFormScreen.h"
#include "TokensAsistenteInstalacion.h"

#include "Kit/Asistente/BotonAnadirAsistente.h"
#include "Kit/Asistente/NotaAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/PasosGrupo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// ── Reglas ────────────────────────────────────────────────────────────────────────────────────────────

namespace ReglasAccesos {

// Keeps the rule that whoever can modify controls can also see them. With both on, turning off
// verControles turns off both; with both off, turning on modificarControles turns on both. Turning
// off modificarControles leaves viewing as it was. Since one click can change two rights, the
// caller must repaint all the chips.
void alternar(AccesoDirecto& a, Derecho d)
{
    switch (d) {
    case Derecho::verAlarmas:
        a.ver_alarmas = !a.ver_alarmas;
        break;
    case Derecho::verControles:
        a.ver_controles = !a.ver_controles;
        if (!a.ver_controles)
            a.modificar_controles = false;
        break;
    case Derecho::modificarControles:
        a.modificar_controles = !a.modificar_controles;
        if (a.modificar_controles)
            a.ver_controles = true;
        break;
    case Derecho::verActividad:
        a.ver_actividad = !a.ver_actividad;
        break;
    }
}

bool tiene(const AccesoDirecto& a, Derecho d)
{
    switch (d) {
    case Derecho::verAlarmas:
        return a.ver_alarmas;
    case Derecho::verControles:
        return a.ver_controles;
    case Derecho::modificarControles:
        return a.modificar_controles;
    case Derecho::verActividad:
        return a.ver_actividad;
    }
    // Reached just for a value outside the four cases, which counts as a right not granted.
    return false;
}

// What counts is that a limit is present, not its value: an empty set of severities or a maximum
// of 0 is also a restriction. An absent optional means no limit.
bool restringido(const AccesoDirecto& a)
{
    return a.alarmas_severidades || a.alarmas_dias_max || a.graficas_minutos_max;
}

// Uses the largest unit that divides the minutes exactly, without rounding: 2880 gives "2 días",
// 2160 gives "36 h" because it is not a whole number of days, and 90 gives "90 min". Days must be
// tested first, since every multiple of 1440 is also a multiple of 60.
QString duracion(int minutos)
{
    if (minutos % 1440 == 0) {
        const int dias = minutos / 1440;
        return QString::number(dias) + (dias == 1 ? u" día"_s : u" días"_s);
    }
    if (minutos % 60 == 0)
        return QString::number(minutos / 60) + u" h"_s;
    return QString::number(minutos) + u" min"_s;
}

// Joins one part for each limit that is present. Two severities, 7 days and 360 minutes give "2
// tipos de alarma · alarmas de 7 días · gráficas de 6 h"; without limits the text is "Sin
// restricciones", which matches restringido being false.
QString resumenPolitica(const AccesoDirecto& a)
{
    QStringList partes;
    if (a.alarmas_severidades) {
        const auto n = a.alarmas_severidades->size();
        partes << (n == 1 ? u"1 tipo de alarma"_s : QString::number(n) + u" tipos de alarma"_s);
    }
    if (a.alarmas_dias_max)
        partes << u"alarmas de "_s + QString::number(*a.alarmas_dias_max) +
                      (*a.alarmas_dias_max == 1 ? u" día"_s : u" días"_s);
    if (a.graficas_minutos_max)
        partes << u"gráficas de "_s + duracion(*a.graficas_minutos_max);
    return partes.isEmpty() ? u"Sin restricciones"_s : partes.join(u" · "_s);
}

// Passed to the picker as a function pointer to label its button. The picker calls it with at
// least one user chosen, as it has its own text for an empty selection.
QString accionAcceso(int cuenta)
{
    return cuenta == 1 ? u"Dar acceso a 1 usuario"_s
                       : u"Dar acceso a "_s + QString::number(cuenta) + u" usuarios"_s;
}

QString cuentaUsuarios(int cuenta)
{
    return cuenta == 1 ? u"1 usuario"_s : QString::number(cuenta) + u" usuarios"_s;
}

} // namespace ReglasAccesos

namespace PasoAccesosInterno {

namespace TokensAI = TokensAsistenteInstalacion;

// The label is created without a parent: the layout it is added to must give it one. Wrapping is
// on by default, and callers that need a single line, such as the policy summary, turn it off
// afterwards.
QLabel* texto(const QString& t, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(t);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    l->setWordWrap(true);
    return l;
}

QLabel* icono(int codigo, int px, QRgb color)
{
    auto* l = new QLabel(QString(QChar(codigo)));
    l->setFont(IconoMaterial::fuente(px));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    return l;
}

// Gives an empty string when there is no value, so a user without name or email can be tested with
// isEmpty.
QString textoFila(const Json& fila, const char* clave)
{
    return FilasBackend::textoComoSea(fila, clave).value_or(QString());
}

QColor mezcla(QRgb a, QRgb b, double t)
{
    const QColor x = QColor::fromRgba(a), y = QColor::fromRgba(b);
    return QColor::fromRgbF(
        float(x.redF() + (y.redF() - x.redF()) * t), float(x.greenF() + (y.greenF() - x.greenF()) * t),
        float(x.blueF() + (y.blueF() - x.blueF()) * t), float(x.alphaF() + (y.alphaF() - x.alphaF()) * t));
}

// Arco rojo de marca que gira mientras se leen los accesos.
class Cargando : public QWidget
{
public:
    Cargando() : _giro(new Animacion(1000ms, this))
    {
        connect(_giro, &Animacion::cambiado, this, [this] { update(); });
        _giro->repetir(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(Tokens::rojoMarca), 3, Qt::SolidLine, Qt::RoundCap));
        const QRectF arco(width() / 2.0 - 14, height() / 2.0 - 14, 28, 28);
        // Qt measures arcs in sixteenths of a degree and counts them counterclockwise, so the
        // negative start makes it turn clockwise. At a value of 0.25 the start is -1440, that is
        // -90 degrees; the arc always spans 270 degrees.
        p.drawArc(arco, qRound(-_giro->valor() * 360 * 16), 270 * 16);
    }

private:
    Animacion* _giro;
};

// Fila de un acceso: avatar, nombre, correo, los cuatro chips y quitar; debajo la cabecera de la política
// y su panel con el editor de visibilidad de datos.
class FilaAcceso : public QWidget
{
public:
    // The user must already be in the state's access list, because the entry is read here to fill
    // the row; PasoAccesos creates rows by walking that same list. The row keeps the user id and
    // not the pointer, since adding or removing accesses can move the entries.
    FilaAcceso(TarjetaFormScreen* a, QString usuario) : _a(a), _usuario(std::move(usuario))
    {
        setObjectName(u"acceso:"_s + _usuario);
        const AccesoDirecto* acc = acceso();
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(12, 12, 12, 10);
        col->setSpacing(8);
        auto* arriba = new QHBoxLayout;
        arriba->setSpacing(10);
        arriba->addWidget(new AvatarAcceso(acc->nombre, acc->imagen.value_or(QString()), 36), 0,
                          Qt::AlignTop);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(texto(acc->nombre, 14, Tokens::textoFuerte, 700));
        if (acc->email && !acc->email->isEmpty())
            textos->addWidget(texto(*acc->email, 12, Tokens::textoTenue));
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        using ReglasAccesos::Derecho;
        const std::pair<Derecho, QString> derechos[] = {
            {Derecho::verAlarmas, u"Ver alarmas"_s},
            {Derecho::verControles, u"Ver controles"_s},
            {Derecho::modificarControles, u"Modificar controles"_s},
            {Derecho::verActividad, u"Ver actividad"_s}};
        for (const auto& [d, t] : derechos) {
            auto* chip = new ChipDerecho(t, ReglasAccesos::tiene(*acc, d));
            chip->setObjectName(u"chip:"_s + t);
            // The right is copied into the closure because the array it comes from ends with the
            // constructor. The entry is looked up again on each click for the same reason that the
            // row stores an id.
            connect(chip, &QAbstractButton::clicked, this, [this, d = d] {
                if (AccesoDirecto* x = acceso()) {
                    ReglasAccesos::alternar(*x, d);
                    // Repaints the four chips and not just the clicked one, as alternar may have
                    // changed a second right.
                    pintarChips();
                    _a->refrescar();
                }
            });
            _chips.append({d, chip});
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        textos->addLayout(chips);
        arriba->addLayout(textos, 1);
        auto* quitar = new QPushButton(QString(QChar(0xe5cd)));
        quitar->setObjectName(u"quitarAcceso"_s);
        quitar->setToolTip(u"Quitar acceso"_s);
        quitar->setFlat(true);
        quitar->setCursor(Qt::PointingHandCursor);
        quitar->setFont(IconoMaterial::fuente(18));
        quitar->setFixedSize(30, 30);
        connect(quitar, &QPushButton::clicked, this, [this] {
            auto& lista = _a->estado().accesos;
            // Removes the entry from the state and leaves the widget alone. The list of ids is
            // part of the step's signature, so the next comparison sees the change and rebuilds
            // the body without this row.
            lista.erase(std::remove_if(lista.begin(), lista.end(),
                                       [this](const AccesoDirecto& x) { return x.usuario_id == _usuario; }),
                        lista.end());
            _a->refrescar();
        });
        arriba->addWidget(quitar, 0, Qt::AlignTop);
        col->addLayout(arriba);

        auto* cabecera = new QWidget;
        cabecera->setObjectName(u"cabeceraPolitica"_s);
        cabecera->setCursor(Qt::PointingHandCursor);
        // A plain QWidget has no clicked signal, so the row listens to the header's mouse events.
        // Clicks on its labels arrive too, because they ignore the mouse and Qt passes the event
        // on to the parent.
        cabecera->installEventFilter(this);
        auto* hc = new QHBoxLayout(cabecera);
        hc->setContentsMargins(0, 4, 0, 0);
        hc->setSpacing(8);
        _filtro = icono(0xef4f, 18, Tokens::textoTenue);
        hc->addWidget(_filtro);
        hc->addWidget(texto(u"Alarmas y gráficas"_s, 12.5, Tokens::textoMedio, 600));
        _resumen = texto(QString(), 12.5, Tokens::textoTenue);
        _resumen->setObjectName(u"resumenPolitica"_s);
        _resumen->setWordWrap(false);
        hc->addWidget(_resumen, 1);
        _flecha = icono(0xe5cf, 20, Tokens::textoTenue);
        hc->addWidget(_flecha);
        col->addWidget(cabecera);

        _panel = new QWidget;
        _panel->setObjectName(u"panelPolitica"_s);
        auto* pc = new QVBoxLayout(_panel);
        pc->setContentsMargins(0, 0, 0, 0);
        pc->setSpacing(8);
        pc->addWidget(
            texto(u"Es de la cuenta del usuario: se aplica en todas sus instalaciones, igual que si se "
                  u"cambia desde una carpeta."_s,
                  12, Tokens::textoTenue));
        _editorCaja = new QVBoxLayout;
        _editorCaja->setContentsMargins(0, 0, 0, 0);
        pc->addLayout(_editorCaja);
        // Needs _editorCaja already created, as it inserts the editor there.
        ponerEditor();
        _panel->hide();
        col->addWidget(_panel);
        // Goes last because it writes to the summary and the filter icon, which must exist by
        // then.
        pintarPolitica();
    }

    // Gives null once the access has been removed, which can happen while this row still waits to
    // be destroyed; the repaint methods and handlers check for it. Use the pointer at once and do
    // not keep it: a change in the list can invalidate it.
    AccesoDirecto* acceso() const
    {
        for (AccesoDirecto& x : _a->estado().accesos)
            if (x.usuario_id == _usuario)
                return &x;
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(Tokens::bordeClaro), 1));
        p.setBrush(QColor::fromRgba(Tokens::superficieSuave));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The release toggles the panel, and the arrow is then chosen from the panel's new
        // visibility, so both agree. Returning true stops the event here; everything else follows
        // the normal path.
        if (e->type() == QEvent::MouseButtonRelease && o->objectName() == u"cabeceraPolitica"_s) {
            _panel->setVisible(!_panel->isVisible());
            _flecha->setText(QString(QChar(_panel->isVisible() ? 0xe5ce : 0xe5cf)));
            return true;
        }
        return QWidget::eventFilter(o, e);
    }

private:
    // El editor de visibilidad con los valores del acceso. Cada cambio se le vuelve a dar, fuera de su propio
    // aviso: el campo de días conserva el foco y lo tecleado.
    void ponerEditor()
    {
        const AccesoDirecto* acc = acceso();
        if (!acc)
            return;
        // The previous editor is hidden at once and destroyed later, since this can run while one
        // of its signals is still being handled.
        if (_editor) {
            _editor->hide();
            _editor->deleteLater();
        }
        QPointer<FilaAcceso> yo(this);
        // Common path for the three limits: apply the change to the entry, mark it, repaint the
        // summary and schedule the editor's update. The guard pointer covers an editor that
        // reports a change after the row is gone.
        auto cambiar = [yo](auto aplicar) {
            if (!yo)
                return;
            if (AccesoDirecto* x = yo->acceso()) {
                aplicar(*x);
                // Tells an edited policy from one that was just loaded. Toggling the chips does
                // not set it, because those rights belong to this installation and the policy
                // belongs to the user's account.
                x->politicaCambiada = true;
                yo->pintarPolitica();
                // Queued so that the editor has finished its own notification before it receives
                // the new values. With the row as context, Qt drops the call if the row is
                // destroyed first.
                QMetaObject::invokeMethod(
                    yo,
                    [yo] {
                        if (!yo)
                            return;
                        // Looked up again when the queued call runs, because the access may have
                        // changed or been removed in the meantime. With an editor alive it is
                        // updated in place; otherwise ponerEditor tries to create one, and does
                        // nothing if the access is gone.
                        const AccesoDirecto* actual = yo->acceso();
                        if (yo->_editor && actual)
                            yo->_editor->actualizar(actual->alarmas_severidades, actual->alarmas_dias_max,
                                                    actual->graficas_minutos_max);
                        else
                            yo->ponerEditor();
                    },
                    Qt::QueuedConnection);
                yo->_a->refrescar();
            }
        };
        _editor = new VisibilidadDatosConfig(
            acc->alarmas_severidades, acc->alarmas_dias_max, acc->graficas_minutos_max,
            [cambiar](std::optional<QSet<SeveridadAlarma>> s) {
                // Capturing by reference is enough here: cambiar applies the function before
                // returning, so s is still alive. An empty optional removes the limit.
                cambiar([&](AccesoDirecto& x) { x.alarmas_severidades = s; });
            },
            [cambiar](std::optional<int> d) { cambiar([&](AccesoDirecto& x) { x.alarmas_dias_max = d; }); },
            [cambiar](std::optional<int> m) {
                cambiar([&](AccesoDirecto& x) { x.graficas_minutos_max = m; });
            });
        _editorCaja->addWidget(_editor);
    }

    // setEncendido ignores a chip that already has the right value, so just the ones that really
    // change are animated.
    void pintarChips()
    {
        const AccesoDirecto* x = acceso();
        if (!x)
            return;
        for (const auto& [d, chip] : _chips)
            chip->setEncendido(ReglasAccesos::tiene(*x, d));
    }
    void pintarPolitica()
    {
        const AccesoDirecto* x = acceso();
        if (!x)
            return;
        // The same answer colours the summary and chooses the icon, so the two cannot contradict
        // each other.
        const bool r = ReglasAccesos::restringido(*x);
        _resumen->setText(ReglasAccesos::resumenPolitica(*x));
        _resumen->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(r ? Tokens::rojoMarca : Tokens::textoTenue)));
        // Embudo lleno en rojo con restricciones; tachado y gris sin ellas.
        _filtro->setText(QString(QChar(r ? 0xef4f : 0xe3eb)));
        _filtro->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(r ? Tokens::rojoMarca : Tokens::textoTenue)));
    }

    TarjetaFormScreen* _a;
    QString _usuario;
    QList<std::pair<ReglasAccesos::Derecho, ChipDerecho*>> _chips;
    QLabel* _filtro;
    QLabel* _resumen;
    QLabel* _flecha;
    QWidget* _panel;
    QVBoxLayout* _editorCaja;
    QPointer<VisibilidadDatosConfig> _editor;
};

// Fila de una carpeta: icono, título, miembros, casilla y, elegida, los nombres de sus miembros.
class FilaCarpeta : public QWidget
{
public:
    // An empty alPulsar means that the folder cannot be toggled: no hand cursor and no reaction to
    // clicks. The chosen state is fixed at construction; toggling changes the step's signature,
    // and the rebuild creates a new row with the other look.
    FilaCarpeta(const CarpetaEnlaces& c, bool elegida, std::function<void()> alPulsar)
        : _elegida(elegida), _alPulsar(std::move(alPulsar))
    {
        setObjectName(u"carpeta:"_s + QString::number(c.id));
        if (_alPulsar)
            setCursor(Qt::PointingHandCursor);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(12, 10, 12, 10);
        col->setSpacing(6);
        auto* h = new QHBoxLayout;
        h->setSpacing(10);
        h->addWidget(icono(elegida ? 0xe2c7 : 0xe2c8, 22, elegida ? Tokens::rojoMarca : Tokens::textoTenue));
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        textos->addWidget(
            texto(c.titulo.isEmpty() ? u"Carpeta sin nombre"_s : c.titulo, 13.5, Tokens::textoFuerte, 600));
        textos->addWidget(texto(ReglasAccesos::cuentaUsuarios(static_cast<int>(c.miembros.size())), 12,
                                Tokens::textoTenue));
        h->addLayout(textos, 1);
        h->addWidget(icono(elegida ? 0xe834 : 0xe835, 22, elegida ? Tokens::rojoMarca : Tokens::textoVacio));
        col->addLayout(h);
        if (elegida && !c.miembros.isEmpty()) {
            auto* m = new QHBoxLayout;
            m->setSpacing(4);
            for (const QString& n : c.miembros) {
                auto* chip = texto(n, 11, Tokens::textoMedio);
                chip->setWordWrap(false);
                chip->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
                    Tokens::css(Tokens::textoMedio), Tokens::css(Tokens::rellenoSuave)));
                m->addWidget(chip);
            }
            m->addStretch(1);
            col->addLayout(m);
        }
        // Dims just the folders that are neither chosen nor clickable. A chosen one stays at full
        // opacity even when it cannot be changed, so it still reads as chosen.
        if (!elegida && !_alPulsar) {
            auto* opacidad = new QGraphicsOpacityEffect(this);
            opacidad->setOpacity(0.55);
            setGraphicsEffect(opacidad);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(_elegida ? QPen(QColor::fromRgba(Tokens::rojoMarca), 1.5)
                          : QPen(QColor::fromRgba(Tokens::bordeClaro), 1));
        p.setBrush(QColor::fromRgba(_elegida ? Tokens::blanco : Tokens::superficieSuave));
        p.drawRoundedRect(caja, 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The button must be released inside the row: pressing and then dragging out cancels the
        // click.
        if (_alPulsar && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            _alPulsar();
    }

private:
    bool _elegida;
    std::function<void()> _alPulsar;
};

} // namespace PasoAccesosInterno

// ── Avatar ────────────────────────────────────────────────────────────────────────────────────────────

AvatarAcceso::AvatarAcceso(QString nombre, QString url, int diametro, QWidget* padre)
    : QWidget(padre), _nombre(std::move(nombre)), _url(std::move(url))
{
    setFixedSize(diametro, diametro);
    // The task is not awaited: it starts here and goes on by itself, and until the image arrives
    // paintEvent shows the initial.
    _cargar();
}

QString AvatarAcceso::inicial() const
{
    // Trims first, so " ana" gives "A"; an empty name or one made of spaces gives "?".
    const QString n = _nombre.trimmed();
    return n.isEmpty() ? u"?"_s : n.left(1).toUpper();
}

QCoro::Task<> AvatarAcceso::_cargar()
{
    // The avatar can be destroyed during the download, for example when the list is refilled, so
    // after the wait it is touched through this pointer and the URL is a local copy.
    QPointer<AvatarAcceso> yo(this);
    const QString url = _url;
    // Does nothing for a text that does not start with "http", including an empty one, nor for an
    // image already in the cache, which paintEvent takes from there directly.
    if (!url.startsWith(u"http"_s) || CacheMedios::instancia().imagen(url))
        co_return;
    const bool cargada = co_await CacheMedios::instancia().cargarImagen(url);
    if (yo && cargada)
        yo->update();
}

void AvatarAcceso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Tokens::rojoMarcaSuave));
    p.drawEllipse(caja);
    const auto img = _url.isEmpty() ? std::nullopt : CacheMedios::instancia().imagen(_url);
    if (img && !img->isNull()) {
        QPainterPath circulo;
        circulo.addEllipse(caja);
        p.setClipPath(circulo);
        // Covers the circle without distorting: a 200 x 100 image in a 36 px avatar is scaled to
        // 72 x 36 and centred, so 18 px are cut on each side. The clip set above removes what
        // falls outside the circle.
        const QSize escalada = img->size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(
            QRectF(caja.center() - QPointF(escalada.width() / 2.0, escalada.height() / 2.0), escalada), *img);
        return;
    }
    p.setPen(QColor::fromRgba(Tokens::rojoMarca));
    p.setFont(Tokens::fuente(width() * 0.4, 700));
    p.drawText(rect(), Qt::AlignCenter, inicial());
}

// ── Chip de derecho ───────────────────────────────────────────────────────────────────────────────────

ChipDerecho::ChipDerecho(QString texto, bool encendido, QWidget* padre)
    : QAbstractButton(padre), _color(new Animacion(180ms, this))
{
    setText(std::move(texto));
    setCheckable(true);
    setChecked(encendido);
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(12, 600));
    setAccessibleName(text());
    // Sets the starting colour without animating, so a chip that is born on does not fade in each
    // time the step is rebuilt.
    _color->setValor(encendido ? 1 : 0);
    connect(_color, &Animacion::cambiado, this, [this] { update(); });
    // El estado lo pone quien lo escucha (los derechos van juntos), no el clic.
    connect(this, &QAbstractButton::clicked, this, [this] { setChecked(!isChecked()); });
}

// Does nothing when the state is already the requested one, which avoids restarting the animation.
// This works because a click leaves the checked state as it was: the owner's later call is the one
// that finds a difference and animates it.
void ChipDerecho::setEncendido(bool encendido)
{
    if (encendido == isChecked())
        return;
    setChecked(encendido);
    encendido ? _color->adelante() : _color->atras();
}

QSize ChipDerecho::sizeHint() const
{
    // paintEvent reserves 26 px on the left for the icon and 10 on the right, so the 40 added here
    // leave 4 to spare: a text of 70 px gives a chip of 110. Changing those margins means changing
    // this sum.
    return {fontMetrics().horizontalAdvance(text()) + 40, 28};
}

void ChipDerecho::paintEvent(QPaintEvent*)
{
    using PasoAccesosInterno::mezcla;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Background and ink follow the same value, so they fade together, while the icon switches at
    // once with the checked state.
    const double t = _color->valorCurvado();
    p.setPen(Qt::NoPen);
    p.setBrush(mezcla(Tokens::rellenoSuave, Tokens::rojoMarca, t));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QColor tinta = mezcla(Tokens::textoTenue, Tokens::blanco, t);
    p.setPen(tinta);
    p.setFont(IconoMaterial::fuente(14));
    p.drawText(QRect(8, 0, 16, height()), Qt::AlignCenter, QString(QChar(isChecked() ? 0xe5ca : 0xe145)));
    p.setFont(font());
    p.drawText(rect().adjusted(26, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ── Selector de usuarios ──────────────────────────────────────────────────────────────────────────────

PickerUsuariosDialog::PickerUsuariosDialog(QList<Json> usuarios, QString titulo,
                                           std::function<QString(int)> accion, QWidget* padre)
    : QWidget(padre), _usuarios(std::move(usuarios)), _accion(std::move(accion))
{
    using namespace PasoAccesosInterno;
    setObjectName(u"pickerUsuariosAcceso"_s);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(18, 14, 18, 16);
    col->setSpacing(10);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(texto(titulo, 16, Tokens::textoFuerte, 700), 1);
    auto* cerrar = new QPushButton(QString(QChar(0xe5cd)));
    cerrar->setObjectName(u"cerrarPickerAcceso"_s);
    cerrar->setFlat(true);
    cerrar->setFont(IconoMaterial::fuente(20));
    cerrar->setCursor(Qt::PointingHandCursor);
    // Closes with an empty value, which carries no ids, unlike the action button, which closes
    // with the list of those chosen.
    connect(cerrar, &QPushButton::clicked, this, [this] { Dialogos::cerrar(this, QVariant()); });
    cabecera->addWidget(cerrar);
    col->addLayout(cabecera);
    _buscador = new QLineEdit;
    _buscador->setObjectName(u"buscadorUsuariosAcceso"_s);
    _buscador->setPlaceholderText(u"Buscar por nombre o email…"_s);
    _buscador->setFont(Tokens::fuente(13.5));
    _buscador->setFrame(false);
    connect(_buscador, &QLineEdit::textChanged, this, [this](const QString& t) { setBusqueda(t); });
    auto* caja = new QWidget;
    caja->setObjectName(u"cajaBuscadorAcceso"_s);
    caja->setAttribute(Qt::WA_StyledBackground);
    caja->setStyleSheet(
        u"#cajaBuscadorAcceso { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            Tokens::css(Tokens::superficieSuave), Tokens::css(Tokens::bordeClaro)));
    auto* hb = new QHBoxLayout(caja);
    hb->setContentsMargins(12, 6, 12, 6);
    hb->setSpacing(8);
    hb->addWidget(icono(0xe8b6, 20, Tokens::textoTenue));
    hb->addWidget(_buscador, 1);
    col->addWidget(caja);
    auto* vista = new QScrollArea;
    vista->setWidgetResizable(true);
    vista->setFrameShape(QFrame::NoFrame);
    auto* interior = new QWidget;
    _lista = new QVBoxLayout(interior);
    _lista->setContentsMargins(0, 0, 0, 0);
    _lista->setSpacing(4);
    vista->setWidget(interior);
    // Sobre el blanco del diálogo, sin el fondo de ventana de la lista.
    vista->viewport()->setAutoFillBackground(false);
    interior->setAutoFillBackground(false);
    col->addWidget(vista, 1);
    _boton = new QPushButton;
    _boton->setObjectName(u"botonDarAcceso"_s);
    _boton->setMinimumHeight(44);
    _boton->setCursor(Qt::PointingHandCursor);
    _boton->setFont(Tokens::fuente(14, 700));
    connect(_boton, &QPushButton::clicked, this, [this] {
        // An empty selection never closes the dialog, even if the click arrives with the button in
        // another state.
        if (_elegidos.isEmpty())
            return;
        QStringList ids;
        // Goes through resultado and not through the visible rows, so users chosen before typing a
        // search are returned even if the search now hides them.
        for (const Json& u : resultado())
            ids << textoFila(u, "id");
        Dialogos::cerrar(this, QVariant(ids));
    });
    col->addWidget(_boton);
    // El navegador da el foco a la página al acabar de entrar: va a la búsqueda.
    setFocusProxy(_buscador);
    // Needs _lista, and _actualizarBoton needs _boton; both calls therefore come after the whole
    // layout has been built.
    _rellenar();
    _actualizarBoton();
    _buscador->setFocus();
}

QList<Json> PickerUsuariosDialog::filtrados() const
{
    using PasoAccesosInterno::textoFila;
    // The query is normalised in the same way as the index, so both sides compare alike. A query
    // made of spaces counts as empty and returns everyone.
    const QString q = RegistrosGestor::normalizar(_consulta.trimmed());
    if (q.isEmpty())
        return _usuarios;
    // Built with the first real search and kept for the following ones, so typing does not
    // normalise every user again. It depends on _usuarios staying the same while the dialog is
    // open. Name and email go in one text separated by a space, so the query can match either.
    if (!_indice) {
        _indice.emplace();
        for (const Json& u : _usuarios)
            _indice->insert(textoFila(u, "id"), RegistrosGestor::normalizar(textoFila(u, "nombre") + u' ' +
                                                                            textoFila(u, "email")));
    }
    QList<Json> lista;
    for (const Json& u : _usuarios)
        if (_indice->value(textoFila(u, "id")).contains(q))
            lista << u;
    return lista;
}

// Serves both typing and calls from code. In the second case setText comes back here through
// textChanged, but by then the text is the same and the chain stops.
void PickerUsuariosDialog::setBusqueda(const QString& t)
{
    _consulta = t;
    if (_buscador->text() != t)
        _buscador->setText(t);
    _rellenar();
}

void PickerUsuariosDialog::alternar(const QString& id)
{
    // remove returns false if the id was not there, and that is when it is inserted: a single
    // lookup decides the toggle.
    if (!_elegidos.remove(id))
        _elegidos.insert(id);
    _rellenar();
    _actualizarBoton();
}

QList<Json> PickerUsuariosDialog::resultado() const
{
    // Keeps the order of the original list, not the order of the clicks, and ignores the current
    // search.
    QList<Json> lista;
    for (const Json& u : _usuarios)
        if (_elegidos.contains(PasoAccesosInterno::textoFila(u, "id")))
            lista << u;
    return lista;
}

void PickerUsuariosDialog::_actualizarBoton()
{
    const bool alguno = !_elegidos.isEmpty();
    // The button and its text change together: with nobody chosen it is disabled and shows an
    // instruction; otherwise the caller's function writes the action with the count.
    _boton->setEnabled(alguno);
    _boton->setText(alguno ? _accion(static_cast<int>(_elegidos.size())) : u"Elige uno o varios usuarios"_s);
    _boton->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px; }"_s.arg(
            Tokens::css(alguno ? Tokens::rojoMarca : Tokens::grisDeshabilitado),
            Tokens::css(Tokens::blanco)));
}

void PickerUsuariosDialog::_rellenar()
{
    using namespace PasoAccesosInterno;
    // Empties the layout before filling it again. The rows are destroyed later, not now, because
    // this is usually reached from the click of one of them; hiding them first keeps them from
    // showing over the new ones. Deleting the item does not delete its widget, and the final
    // stretch is an item without a widget.
    while (QLayoutItem* item = _lista->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto lista = filtrados();
    if (lista.isEmpty()) {
        auto* vacio = texto(u"No hay usuarios que coincidan"_s, 13, Tokens::textoTenue);
        vacio->setObjectName(u"sinUsuarios"_s);
        vacio->setAlignment(Qt::AlignCenter);
        _lista->addWidget(vacio);
    }
    for (const Json& u : lista) {
        const QString id = textoFila(u, "id");
        const bool elegido = _elegidos.contains(id);
        auto* fila = new QPushButton;
        fila->setObjectName(u"usuario:"_s + id);
        fila->setFlat(true);
        fila->setCursor(Qt::PointingHandCursor);
        fila->setMinimumHeight(52);
        fila->setStyleSheet(
            u"QPushButton { background: %1; border: none; border-radius: 10px; text-align: left; }"_s.arg(
                elegido ? Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.06).rgba()) : u"transparent"_s));
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(8, 6, 8, 6);
        const QString nombre = textoFila(u, "nombre");
        const QString email = textoFila(u, "email");
        // Without a name, the email takes its place both in the avatar's initial and in the main
        // line.
        h->addWidget(new AvatarAcceso(nombre.isEmpty() ? email : nombre, textoFila(u, "imagen"), 34));
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        textos->addWidget(texto(nombre.isEmpty() ? email : nombre, 13.5, Tokens::textoFuerte, 600));
        if (!email.isEmpty())
            textos->addWidget(texto(email, 12, Tokens::textoTenue));
        h->addLayout(textos, 1);
        h->addWidget(icono(elegido ? 0xe86c : 0xef4a, 22, elegido ? Tokens::rojoMarca : Tokens::textoVacio));
        // The labels and the avatar let the mouse through, so a click on any part of the row
        // reaches the button. It must run after they are all in the layout, which is what makes
        // them children of the row.
        for (QWidget* w : fila->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(fila, &QPushButton::clicked, this, [this, id] { alternar(id); });
        _lista->addWidget(fila);
    }
    // Keeps the rows at the top when they do not fill the list.
    _lista->addStretch(1);
}

void PickerUsuariosDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(QRectF(rect()), 20, 20);
}

void PickerUsuariosDialog::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    _buscador->setFocus();
}

// Gives nothing if the dialog is closed without an answer, and otherwise the full rows of the
// chosen users.
QCoro::Task<std::optional<QList<Json>>> PickerUsuariosDialog::elegirEn(QWidget* contexto,
                                                                       QList<Json> usuarios, QString titulo,
                                                                       std::function<QString(int)> accion)
{
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.cerrarAlPulsarFuera = true;
    const QWidget* ventana = contexto ? contexto->window() : nullptr;
    // Takes 80 % of the window's height with a ceiling of 620, and the width leaves 32 px free
    // with a ceiling of 460. A window of 480 x 700 gives 448 x 560; one of 1200 x 900 gives 460 x
    // 620. Without a context the ceilings are used.
    const int alto = ventana ? std::min(620, qRound(ventana->height() * 0.8)) : 620;
    opciones.tamano = QSize(ventana ? std::min(460, ventana->width() - 32) : 460, alto);
    auto* dialogo = new PickerUsuariosDialog(usuarios, std::move(titulo), std::move(accion));
    const auto ids = co_await Dialogos::mostrarComo<QStringList>(contexto, dialogo, opciones, true);
    if (!ids)
        co_return std::nullopt;
    // The dialog answers with ids, and the rows are recovered from this coroutine's own copy of
    // the list, so the dialog does not need to be alive after the wait.
    QList<Json> elegidas;
    for (const Json& u : usuarios)
        if (ids->contains(PasoAccesosInterno::textoFila(u, "id")))
            elegidas << u;
    co_return elegidas;
}

// ── El paso ───────────────────────────────────────────────────────────────────────────────────────────

PasoAccesos::PasoAccesos(TarjetaFormScreen* asistente) : PasoTarjetaWidget(asistente, Paso::accesos)
{
    // The stretch must be in the column before the first build, which inserts the body at a fixed
    // position.
    columna()->addStretch(1);
    _construir();
}

// Summarises what forces a rebuild. Loaded, with links, accesses u1 and u2, and folders 5 chosen
// and 8 not, it gives "0,1,0,2,u1,u2,|,5+,8-". Rights and policy are left out on purpose of the
// comparison: including them would rebuild the rows on each click, closing the panel and taking
// the focus from the days field. Anything else the body starts to draw from the state must be
// added here or it will not be refreshed.
QString PasoAccesos::_firma() const
{
    const auto& e = estado();
    QStringList partes{QString::number(e.cargandoAccesos), QString::number(e.accesosCargados),
                       QString::number(e.enlaces.isEmpty()), QString::number(e.todasCarpetas.size())};
    for (const AccesoDirecto& a : e.accesos)
        partes << a.usuario_id;
    partes << u"|"_s;
    for (const CarpetaEnlaces& c : e.todasCarpetas)
        partes << QString::number(c.id) + (e.carpetasElegidas.contains(c.id) ? u"+"_s : u"-"_s);
    return partes.join(u',');
}

void PasoAccesos::refrescar()
{
    if (_firma() != _firmaHecha)
        _construir();
}

void PasoAccesos::_construir()
{
    using namespace PasoAccesosInterno;
    // Stored before drawing, so it also holds for the early returns below: the loading and error
    // views are not rebuilt on each refresh either.
    _firmaHecha = _firma();
    if (_cuerpo) {
        // Destroyed later because the rebuild may have been started by a button inside this same
        // body. While it waits, being hidden, it takes no room in the column.
        _cuerpo->hide();
        _cuerpo->deleteLater();
    }
    _cuerpo = new QWidget;
    auto* col = new QVBoxLayout(_cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // Always position 1, so whatever the column has at 0 stays above and the previous body, if
    // any, is pushed below.
    columna()->insertWidget(1, _cuerpo);
    auto& e = estado();
    TarjetaFormScreen* a = _asistente;
    // Loading is tested before the lack of data, because during a first load or a retry both hold,
    // and the error view would show while the answer is still on its way.
    if (e.cargandoAccesos) {
        auto* cargando = new PasoAccesosInterno::Cargando;
        cargando->setObjectName(u"cargandoAccesos"_s);
        cargando->setFixedHeight(120);
        col->addWidget(cargando);
        return;
    }
    if (!e.accesosCargados) {
        auto* bloque = bloqueVacioAsistente(IconoMaterial(0xe2c1), u"Los accesos no se tocarán al guardar."_s,
                                            u"No se pudieron cargar los accesos"_s);
        auto* reintentar = new QPushButton(QString(QChar(0xe5d5)) + u"  Reintentar"_s);
        reintentar->setObjectName(u"reintentarAccesos"_s);
        reintentar->setFlat(true);
        reintentar->setCursor(Qt::PointingHandCursor);
        // The controller is watched through a pointer of its own, so a late click does nothing if
        // it no longer exists.
        QPointer<TarjetaFormController> c(a->controlador());
        connect(reintentar, &QPushButton::clicked, this, [c] {
            if (c)
                c->cargarAccesos();
        });
        col->addWidget(
            new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {bloque, reintentar}));
        return;
    }

    QList<QWidget*> directo{
        texto(u"Usuarios que verán esta instalación aunque no estén en ninguna carpeta. Elige qué "
              u"pueden hacer en ella."_s,
              13, Tokens::textoTenue)};
    if (e.accesos.isEmpty())
        directo << bloqueVacioAsistente(
            IconoMaterial(0xe897), u"Solo la verán los administradores y quien la tenga en una carpeta."_s,
            u"Nadie tiene acceso directo"_s);
    // Each row receives the user id and looks up its own entry; the loop reference is not kept.
    for (const AccesoDirecto& acc : e.accesos)
        directo << new AparicionSuave(new FilaAcceso(a, acc.usuario_id));
    QPointer<PasoAccesos> yo(this);
    auto* anadir = new BotonAnadirAsistente(u"Dar acceso a usuarios"_s, IconoMaterial(0xe7fe), [yo] {
        if (yo)
            yo->anadirAcceso();
    });
    anadir->setObjectName(u"darAccesoUsuarios"_s);
    directo << anadir;
    auto* tarjetaDirecto = new TarjetaAsistente(
        u"Acceso directo"_s, IconoMaterial(0xe7fe),
        e.accesos.isEmpty() ? std::nullopt : std::optional<int>(static_cast<int>(e.accesos.size())), {},
        directo);
    tarjetaDirecto->setObjectName(u"tarjetaAccesoDirecto"_s);
    col->addWidget(tarjetaDirecto);

    // Decides two things at once: the text that explains the card and whether the folders react to
    // clicks. Since the signature includes whether there are links, adding the first or removing
    // the last one rebuilds this part.
    const bool conEnlaces = !e.enlaces.isEmpty();
    QString explicacion =
        e.todasCarpetas.isEmpty() ? u"Todavía no hay carpetas. Se crean desde Mis Instalaciones."_s
        : conEnlaces ? u"Marca en qué carpetas de Mis Instalaciones va. Sus miembros verán la instalación."_s
                     : u"Añade al menos un enlace para poder meter la instalación en una carpeta: las "
                       u"carpetas agrupan enlaces."_s;
    QList<QWidget*> carpetas{texto(explicacion, 13, Tokens::textoTenue)};
    int elegidas = 0;
    for (const CarpetaEnlaces& c : e.todasCarpetas) {
        const bool elegida = e.carpetasElegidas.contains(c.id);
        // Adds 1 for each chosen folder. Ids that are chosen but not in the list of folders are
        // not counted, so the badge matches the rows on view; with zero there is no badge.
        elegidas += elegida;
        std::function<void()> alPulsar;
        // Without links alPulsar stays empty, and FilaCarpeta takes that as not clickable. The
        // folder's id is copied, as the row outlives the loop.
        if (conEnlaces)
            alPulsar = [a, id = c.id] {
                auto& sel = a->estado().carpetasElegidas;
                if (!sel.remove(id))
                    sel.insert(id);
                a->refrescar();
            };
        carpetas << new FilaCarpeta(c, elegida, std::move(alPulsar));
    }
    auto* tarjetaCarpetas =
        new TarjetaAsistente(u"Carpetas"_s, IconoMaterial(0xe2c9),
                             elegidas ? std::optional<int>(elegidas) : std::nullopt, {}, carpetas);
    tarjetaCarpetas->setObjectName(u"tarjetaCarpetas"_s);
    col->addWidget(tarjetaCarpetas);
    col->addWidget(
        new NotaAsistente(IconoMaterial(0xef3d),
                          u"Los administradores ven todas las instalaciones sin necesidad de acceso."_s));
}

QCoro::Task<> PasoAccesos::anadirAcceso()
{
    // The step and the screen can close during either wait, so both are held through guarded
    // pointers and checked before going on.
    QPointer<PasoAccesos> yo(this);
    QPointer<TarjetaFormScreen> a(_asistente);
    auto usuarios = co_await a->controlador()->cargarUsuarios();
    if (!yo || !a)
        co_return;
    if (!usuarios.ok()) {
        SnackBarUtils::mostrar(a, u"No se pudieron cargar los usuarios"_s, QString(QChar(0xe000)),
                               QColor::fromRgba(TokensAsistenteInstalacion::mensajeError));
        co_return;
    }
    // Gathered after loading the users and not before, so it includes any access that changed
    // during the wait.
    QSet<QString> yaTienen;
    for (const AccesoDirecto& x : a->estado().accesos)
        yaTienen.insert(x.usuario_id);
    // Offers just those who do not have access yet, so the same user cannot be added twice from
    // here.
    QList<Json> ofrecidos;
    for (const Json& u : usuarios.valor())
        if (!yaTienen.contains(FilasBackend::textoComoSea(u, "id").value_or(QString())))
            ofrecidos << u;
    const auto elegidos = co_await PickerUsuariosDialog::elegirEn(a, ofrecidos, u"Dar acceso a usuarios"_s,
                                                                  &ReglasAccesos::accionAcceso);
    // After the dialog the step itself is no longer used, so checking the screen is enough.
    // Closing without choosing leaves the state as it was.
    if (!a || !elegidos || elegidos->isEmpty())
        co_return;
    // Changes the state first and refreshes afterwards: the new ids alter the signature, and with
    // it the rows get drawn.
    a->estado().anadirAccesos(*elegidos);
    a->refrescar();
}
