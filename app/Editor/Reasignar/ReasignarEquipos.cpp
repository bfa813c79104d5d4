/*
 * Shows the dialog that pairs equipment named in a JSON with equipment of this installation, and
 * returns the rewritten JSON. reasignarEquipos() builds a DialogoReasignar, which launches
 * ReasignarEquipos::cargar() to read the catalogues, make the rows and propose an assignment. Each
 * choice changes the assignment and runs recontar(), which refreshes dropdowns, coverage and
 * summary from data already in memory. The JSON is rewritten once, in aplicar(), and closing the
 * dialog hands the result to the waiting caller. Rows, assignment and row widgets are parallel
 * lists tied by index.
 */
#include "ReasignarEquipos.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Pantallas/PiezasEleccion.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensReasignar.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>
#include <memory>
#include <vector>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace ReasignarEquiposInterno {

namespace T = TokensReasignar;

inline constexpr IconoMaterial swapHoriz{0xe8d4};
inline constexpr IconoMaterial linkOff{0xe16f};
inline constexpr IconoMaterial flecha{0xe5c8};
inline constexpr IconoMaterial verificado{0xef76};
inline constexpr IconoMaterial memoria{0xe322};
inline constexpr IconoMaterial nubeApagada{0xe2c1};
inline constexpr IconoMaterial checkCirculoContorno{0xe92d};
inline constexpr IconoMaterial checkCirculo{0xe86c};
inline constexpr IconoMaterial errorContorno{0xe001};
inline constexpr IconoMaterial check{0xe5ca};

QColor conAlfa(QRgb rgb, double alfa)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(static_cast<float>(alfa));
    return c;
}

// The label has no parent yet; the layout it is added to gives it one, and with it an owner.
QLabel* etiqueta(const QString& texto, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(px, peso));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}

// Un glifo suelto de un tamaño dado.
class Glifo final : public QWidget
{
public:
    Glifo(IconoMaterial icono, double px, QColor color, bool relleno = true)
        : _icono(icono), _px(px), _color(color), _relleno(relleno)
    {
        // Leaves 4 px more than the glyph: a 16 px arrow takes 20 by 20.
        setFixedSize(static_cast<int>(px) + 4, static_cast<int>(px) + 4);
        // Lets mouse events pass through to the widget underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _icono.pintar(p, rect(), _px, _color, _relleno);
    }

private:
    IconoMaterial _icono;
    double _px;
    QColor _color;
    bool _relleno;
};

// El mensaje de los estados sin filas: icono gris de 30 sobre el texto centrado, 140 de alto.
QWidget* mensaje(IconoMaterial icono, const QString& texto)
{
    auto* w = new QWidget;
    w->setObjectName(u"mensajeReasignar"_s);
    // A fixed height also sets the minimum, which is what mostrar() reads to know how far to
    // animate. The stretches above and below centre the content in it.
    w->setFixedHeight(140);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addStretch();
    l->addWidget(new Glifo(icono, 30, QColor::fromRgba(T::gris)), 0, Qt::AlignHCenter);
    auto* t = etiqueta(texto, 13, T::gris);
    t->setObjectName(u"textoMensajeReasignar"_s);
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    l->addWidget(t);
    l->addStretch();
    return w;
}

struct AspectoEstado
{
    IconoMaterial icono;
    QRgb color;
    QString ayuda;
};

AspectoEstado aspecto(ReasignarEquipos::EstadoFila e)
{
    // sinAsignar leaves the switch for the return below, which also serves as the answer for a
    // value outside the enumeration.
    switch (e) {
    case ReasignarEquipos::EstadoFila::completo:
        return {checkCirculo, T::verde, u"Se encuentran todos sus parámetros"_s};
    case ReasignarEquipos::EstadoFila::parcial:
        return {errorContorno, T::naranja,
                u"Hay parámetros que este equipo no tiene: se quedarán sin reasignar"_s};
    case ReasignarEquipos::EstadoFila::sinAsignar:
        break;
    }
    return {linkOff, T::naranja, u"Se quedará como está, marcado en el lienzo"_s};
}

// La cobertura de una fila: icono de 16 y "encontrados/total"; un cambio se funde creciendo de 0,8 a 1.
class Cobertura final : public QWidget
{
public:
    Cobertura()
    {
        setObjectName(u"coberturaReasignar"_s);
        // The same width in each row keeps the column aligned, whether the figures are "3/5",
        // "12/12" or absent.
        setFixedWidth(54);
        setMinimumHeight(24);
    }

    void poner(ReasignarEquipos::EstadoFila estado, int cubiertos, int total)
    {
        // recontar() calls this on each row after any choice, so without this exit rows that did
        // not change would fade too.
        if (_puesto && estado == _estado && cubiertos == _cubiertos && total == _total)
            return;
        // Has to come before the fields change, while the widget still shows the old state. The
        // first value and changes on a hidden widget go in without a fade.
        if (_puesto && isVisible())
            FundidoCruzado::antesDeCambiar(this, 200ms, 0.8);
        _puesto = true;
        _estado = estado;
        _cubiertos = cubiertos;
        _total = total;
        setToolTip(aspecto(estado).ayuda);
        update();
    }
    ReasignarEquipos::EstadoFila estado() const { return _estado; }
    QString texto() const
    {
        // With no parameters to cover there are no figures, and the icon stands alone.
        return _total > 0 ? QString::number(_cubiertos) + u"/"_s + QString::number(_total) : QString();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AspectoEstado a = aspecto(_estado);
        const QColor color = QColor::fromRgba(a.color);
        const QString t = texto();
        // Las cifras de Roboto ya son tabulares (Qt 6.4 no deja pedir el rasgo "tnum").
        const QFont f = Tokens::fuente(12, 600);
        // Icon and figures are centred as one block: a 20 px text gives anchoTexto = 24, so in 54
        // px the icon starts at (54 - 16 - 24) / 2 = 7 and the text at 27.
        const int anchoTexto = t.isEmpty() ? 0 : QFontMetrics(f).horizontalAdvance(t) + 4;
        const double x = (width() - 16 - anchoTexto) / 2.0;
        a.icono.pintar(p, QRectF(x, (height() - 16) / 2.0, 16, 16), 16, color);
        if (!t.isEmpty()) {
            p.setFont(f);
            p.setPen(color);
            p.drawText(QRectF(x + 20, 0, anchoTexto, height()), Qt::AlignVCenter | Qt::AlignLeft, t);
        }
    }

private:
    bool _puesto = false;
    ReasignarEquipos::EstadoFila _estado = ReasignarEquipos::EstadoFila::sinAsignar;
    int _cubiertos = 0;
    int _total = 0;
};

// La barra de 4 de alto del resumen, que va al valor nuevo en 380 ms.
class BarraProgreso final : public QWidget
{
public:
    BarraProgreso() : _anim(new Animacion(380ms, this))
    {
        setObjectName(u"barraResumenReasignar"_s);
        setFixedHeight(4);
        connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    }
    void poner(double fraccion, bool completa)
    {
        // The colour changes at once, while the length moves with the animation.
        _completa = completa;
        // The first value is placed without movement, so the bar does not grow from 0 when the
        // rows appear.
        if (!_puesta) {
            _puesta = true;
            _desde = _hasta = fraccion;
            _anim->setValor(1);
        } else if (fraccion != _hasta) {
            // actual() must be read before _hasta and the animation value change, or the bar would
            // jump. If it is halfway from 0 to 0.5 and 0.75 arrives, it goes on from 0.25 to 0.75.
            _desde = actual();
            _hasta = fraccion;
            _anim->setValor(0);
            _anim->adelante();
        }
        update();
    }
    double actual() const { return _desde + (_hasta - _desde) * _anim->valorCurvado(); }
    double destino() const { return _hasta; }
    bool completa() const { return _completa; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::pistaBarra));
        p.drawRoundedRect(QRectF(rect()), 2, 2);
        p.setBrush(QColor::fromRgba(_completa ? T::verde : T::naranja));
        // Keeps the fill within the track whatever value the curve or the caller gives.
        p.drawRoundedRect(QRectF(0, 0, width() * std::clamp(actual(), 0.0, 1.0), height()), 2, 2);
    }

private:
    Animacion* _anim;
    double _desde = 0;
    double _hasta = 0;
    bool _completa = true;
    bool _puesta = false;
};

// El fondo de una fila: gris claro con borde, o naranja tenue sin asignar; radio 14.
class FondoFila final : public QWidget
{
public:
    void ponerSinAsignar(bool sinAsignar)
    {
        _sinAsignar = sinAsignar;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (_sinAsignar) {
            p.setBrush(conAlfa(T::naranja, 0.06));
            p.setPen(QPen(conAlfa(T::naranja, 0.35), 1));
        } else {
            p.setBrush(QColor::fromRgba(T::fondoFila));
            p.setPen(QPen(QColor::fromRgba(T::bordeFila), 1));
        }
        p.drawRoundedRect(r, 14, 14);
    }

private:
    bool _sinAsignar = false;
};

// Goes through loading, then either a message or the rows. _json stays as received: the counts use
// references read from it, and aplicar() rewrites a copy. Closing with a ResultadoReasignacion
// gives the caller something to apply; closing without one gives an empty optional.
class DialogoReasignar final : public QWidget
{
public:
    DialogoReasignar(ContextoDialogoEditor d, std::optional<QString> token, QString textoSecundario,
                     Json json, OpcionesReasignar opciones)
        : _d(d), _json(std::move(json)), _opciones(std::move(opciones)),
          _cliente(new DraviumCliente(std::move(token)))
    {
        setObjectName(u"dialogoReasignar"_s);
        // The client lives and dies with the dialog, unless something else destroys it first,
        // which the QPointer would reveal.
        _cliente->setParent(this);
        _cuerpo = new QWidget;
        _cuerpo->setObjectName(u"cuerpoReasignar"_s);
        _pila = new QVBoxLayout(_cuerpo);
        _pila->setContentsMargins(0, 0, 0, 0);
        _alto = new Animacion(260ms, this);
        // The body height is interpolated between the two limits that mostrar() sets: from 160 to
        // 300, half the curve gives 230.
        connect(_alto, &Animacion::cambiado, this, [this] {
            _cuerpo->setFixedHeight(static_cast<int>(
                std::lround(_altoDesde + (_altoHasta - _altoDesde) * _alto->valorCurvado())));
        });

        const bool sinCambios = _opciones.cancelarEsSinCambios;
        // With cancelarEsSinCambios the button still delivers a result, the original JSON with
        // counts 0 and 0, which the caller can tell apart from an empty one.
        _secundario = new BotonDialogoSecundario(textoSecundario, [this, dialogo = d, sinCambios] {
            if (sinCambios)
                dialogo.cerrar(ResultadoReasignacion{_json, 0, 0});
            else
                dialogo.cerrar();
        });
        _secundario->setObjectName(u"secundarioReasignar"_s);
        _principal = new BotonDialogoPrincipal(
            _opciones.textoAplicar, [this] { aplicar(); }, check);
        _principal->setObjectName(u"aplicarReasignar"_s);
        // Stays disabled while loading and in the message states; recontar() is what enables it.
        _principal->setEnabled(false);
        auto* marco =
            new MarcoDialogoEditor({.icono = swapHoriz,
                                    .titulo = _opciones.titulo,
                                    .subtitulo = u"Elige qué equipo de esta instalación hace de cada uno"_s,
                                    .contenido = _cuerpo,
                                    .acciones = {_secundario, _principal},
                                    .anchoMaximo = ReasignarEquipos::ancho,
                                    .peligro = false});
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(marco);
        mostrar(cargando(), false);
    }

    ~DialogoReasignar() override
    {
        // The client is a child, so it is destroyed after this body and can still be told to
        // close.
        if (_cliente)
            _cliente->cerrar();
    }

    QCoro::Task<> cargar(std::optional<QString> destino, QSet<QString> ignorar)
    {
        // The dialog can be closed during the read. After the co_await, members may be touched
        // only once yo has been found alive; until then the outcome stays in a local variable.
        QPointer<DialogoReasignar> yo(this);
        auto carga = co_await ReasignarEquipos::cargar(_cliente, std::move(destino), _json,
                                                       std::move(ignorar), _opciones);
        if (!yo)
            co_return;
        yo->alCargar(std::move(carga));
    }

    // Lo que se ve ahora, para las pruebas.
    const ReasignarEquipos::Carga& carga() const { return _carga; }
    ConteoTraslado cuenta() const { return _cuenta; }
    bool cargado() const { return _cargado; }

private:
    QWidget* cargando()
    {
        auto* w = new QWidget;
        w->setObjectName(u"cargandoReasignar"_s);
        w->setFixedHeight(160);
        auto* l = new QVBoxLayout(w);
        l->setSpacing(10);
        l->addStretch();
        l->addWidget(new GiradorEleccion, 0, Qt::AlignHCenter);
        auto* t = etiqueta(u"Leyendo los equipos y sus modelos…"_s, 13, T::gris);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        l->addStretch();
        return w;
    }

    // Cambia de estado con un fundido de 220 ms mientras el alto va al nuevo en 260 ms.
    void mostrar(QWidget* nuevo, bool animar)
    {
        // The old height is taken before the content is swapped, as the start of the animation.
        const int antes = _cuerpo->height();
        // The fade needs the old content still in place, so it is prepared before removal.
        if (animar && _actual)
            FundidoCruzado::antesDeCambiar(_cuerpo, 220ms);
        if (_actual) {
            _pila->removeWidget(_actual);
            _actual->deleteLater();
        }
        _actual = nuevo;
        _pila->addWidget(nuevo);
        // sizeHint() alone would miss heights imposed on the widget: loading, messages and rows
        // set a minimum that can be larger than their hint.
        const int alto = std::max(nuevo->sizeHint().height(), nuevo->minimumHeight());
        // The first content has nothing to move from, so its height is set directly.
        if (animar && antes > 0) {
            _altoDesde = antes;
            _altoHasta = alto;
            _alto->setValor(0);
            _alto->adelante();
        } else {
            _cuerpo->setFixedHeight(alto);
        }
    }

    void alCargar(ReasignarEquipos::Carga carga)
    {
        _carga = std::move(carga);
        _cargado = true;
        // An error is looked at before the empty list, because a failed load also arrives without
        // rows and would otherwise read as "nothing to reassign".
        if (_carga.error) {
            mostrar(mensaje(nubeApagada, *_carga.error), true);
            return;
        }
        if (_carga.filas.isEmpty()) {
            mostrar(mensaje(checkCirculoContorno, u"Todo apunta ya a equipos de esta instalación."_s), true);
            return;
        }
        // The references are extracted once; later counts reuse them. The rows must exist before
        // recontar(), which writes into _vistas, the summary and the bar.
        _referencias = ReferenciasTraslado::de(_json);
        mostrar(filas(), true);
        recontar();
    }

    QWidget* filas()
    {
        auto* w = new QWidget;
        w->setObjectName(u"filasReasignar"_s);
        auto* col = new QVBoxLayout(w);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(14);
        auto* area = new QScrollArea;
        area->setObjectName(u"areaReasignar"_s);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* lista = new QWidget;
        auto* l = new QVBoxLayout(lista);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        _vistas.clear();
        for (int i = 0; i < _carga.filas.size(); ++i) {
            Vista v = fila(i);
            // The second argument rises by 50 per row and stays at 300 from the seventh row on, so
            // a long list does not stretch it without end.
            l->addWidget(new AparicionSuave(v.fondo, 50 * std::min(i, 6)));
            _vistas.push_back(v);
        }
        l->addStretch();
        area->setWidget(lista);
        // A short list takes its natural height and a long one stops at the maximum and scrolls.
        // The hint is read after the rows are in, or it would not count them.
        const int altoLista = std::min(ReasignarEquipos::altoMaximoLista, lista->sizeHint().height());
        area->setFixedHeight(altoLista);
        col->addWidget(area);

        _textoResumen = etiqueta({}, 13, T::texto);
        _textoResumen->setObjectName(u"resumenReasignar"_s);
        _textoResumen->setWordWrap(true);
        _barra = new BarraProgreso;
        auto* resumen = new QWidget;
        resumen->setObjectName(u"_Resumen"_s);
        auto* rl = new QVBoxLayout(resumen);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(8);
        rl->addWidget(_textoResumen);
        rl->addWidget(_barra);
        col->addWidget(resumen);
        // List, the 14 px spacing and 60 px for summary and bar: a 200 px list gives 274.
        // mostrar() uses this figure as the target height.
        w->setMinimumHeight(altoLista + 14 + 60);
        return w;
    }

    // Plain pointers to widgets that Qt owns through their parents. recontar() replaces
    // desplegable, so a copy of this struct goes stale for that field.
    struct Vista
    {
        FondoFila* fondo = nullptr;
        DesplegableEditor* desplegable = nullptr;
        Cobertura* cobertura = nullptr;
    };

    Vista fila(int i)
    {
        const ReasignarEquipos::Fila& f = _carga.filas[i];
        Vista v;
        v.fondo = new FondoFila;
        v.fondo->setObjectName(u"filaReasignar_"_s + f.referenciado.controlUuid);
        auto* h = new QHBoxLayout(v.fondo);
        h->setContentsMargins(14, 10, 10, 10);
        h->setSpacing(10);
        auto* izquierda = new QWidget;
        auto* il = new QVBoxLayout(izquierda);
        il->setContentsMargins(0, 0, 0, 0);
        il->setSpacing(2);
        auto* nombre = etiqueta(f.nombre, 14, T::texto, 600);
        nombre->setObjectName(u"nombreFilaReasignar"_s);
        // The name comes from equipment data; as plain text, characters such as "<" are shown
        // literally and not taken as rich text.
        nombre->setTextFormat(Qt::PlainText);
        // Lets a long name be cut by the layout instead of forcing the row to be as wide as the
        // text.
        nombre->setMinimumWidth(1);
        il->addWidget(nombre);
        auto* det = etiqueta(
            ReasignarEquipos::detalle(static_cast<int>(f.referenciado.parametros.size()), f.origenConocido),
            12, T::gris);
        det->setObjectName(u"detalleFilaReasignar"_s);
        det->setMinimumWidth(1);
        il->addWidget(det);
        h->addWidget(izquierda, 5);
        h->addWidget(new Glifo(flecha, 16, QColor::fromRgba(T::flecha)));
        // An empty dropdown that just holds the place; alCargar() calls recontar() right after
        // building the rows, and that puts the real one here.
        v.desplegable = new DesplegableEditor(std::optional<QString>(), QList<OpcionDesplegable<QString>>(),
                                              std::function<void(QString)>(), u"Sin asignar"_s);
        h->addWidget(v.desplegable, 6);
        v.cobertura = new Cobertura;
        h->addWidget(v.cobertura);
        return v;
    }

    // Rehace lo que depende de la asignación: opciones, coberturas y la cuenta, que recorre las
    // referencias ya leídas (nunca el JSON ni al pintar).
    void recontar()
    {
        using namespace ReasignarEquipos;
        const auto& filas = _carga.filas;
        bool algunaAsignada = false;
        for (int i = 0; i < filas.size(); ++i) {
            const std::optional<EquipoConCatalogo>& a = _carga.asignacion[i];
            algunaAsignada = algunaAsignada || a.has_value();
            // Collects what the other rows use, leaving out row i, so its own choice is not
            // labelled "ya usado". Equipment used elsewhere can still be picked: several rows may
            // share one.
            QSet<QString> usados;
            for (int j = 0; j < filas.size(); ++j)
                if (j != i && _carga.asignacion[j])
                    usados.insert(_carga.asignacion[j]->uuid());
            QList<OpcionDesplegable<QString>> ops;
            for (const Opcion& o : opciones(_carga.equipos, filas[i].modelo, usados)) {
                // The empty uuid belongs to "Sin asignar"; the others get a different icon when
                // the model matches.
                IconoMaterial icono = o.uuid.isEmpty() ? linkOff : (o.mismoModelo ? verificado : memoria);
                ops.append({o.uuid, o.texto, icono});
            }
            Vista& v = _vistas[static_cast<std::size_t>(i)];
            auto* nuevo = new DesplegableEditor(
                a ? std::optional<QString>(a->uuid()) : std::nullopt, ops,
                std::function<void(QString)>([this, i](QString uuid) { elegir(i, uuid); }), u"Sin asignar"_s);
            nuevo->setObjectName(u"desplegableReasignar"_s);
            // replaceWidget() returns the layout item of the old widget, now owned by the caller,
            // hence the delete. It does not delete the widget itself.
            delete v.fondo->layout()->replaceWidget(v.desplegable, nuevo);
            static_cast<QHBoxLayout*>(v.fondo->layout())->setStretchFactor(nuevo, 6);
            // El anterior puede estar atendiendo aún la elección que trajo aquí: se suelta y se borra
            // después.
            v.desplegable->hide();
            v.desplegable->setParent(nullptr);
            v.desplegable->deleteLater();
            v.desplegable = nuevo;
            // Stays null when the source equipment could not be read, and coberturaParametros() is
            // told so.
            const EquipoConCatalogo* origen = nullptr;
            const auto it = _carga.origen.constFind(filas[i].referenciado.controlUuid);
            if (it != _carga.origen.constEnd())
                origen = &*it;
            // The pair comes as total and covered, while poner() takes covered before total.
            const auto [total, cubiertos] =
                coberturaParametros(filas[i].referenciado, a ? &*a : nullptr, origen);
            v.cobertura->poner(estado(a.has_value(), total, cubiertos), cubiertos, total);
            v.fondo->ponerSinAsignar(!a);
        }
        // Counted once after the loop, as it needs the assignment of the whole list and not of one
        // row.
        _cuenta = contarTraslado(_referencias, emparejamiento(filas, _carga.asignacion), _carga.origen);
        const int n = _cuenta.traducidas + _cuenta.pendientes;
        _textoResumen->setText(resumen(_cuenta.traducidas, _cuenta.pendientes));
        // With no parameters at all the bar is full and complete instead of dividing by zero. With
        // 3 translated and 1 pending it goes to 0.75 and is not complete.
        _barra->poner(n == 0 ? 1.0 : static_cast<double>(_cuenta.traducidas) / n, _cuenta.traducidas == n);
        // One assigned row is enough to apply; the rest keep their references. _aplicando keeps a
        // late choice from enabling the button again during the rewrite.
        _principal->setEnabled(algunaAsignada && !_aplicando);
    }

    // An uuid that is not in _carga.equipos leaves nuevo empty, which unassigns the row; the "Sin
    // asignar" option works this way, with its empty uuid.
    void elegir(int fila, const QString& uuid)
    {
        std::optional<EquipoConCatalogo> nuevo;
        for (const EquipoConCatalogo& e : _carga.equipos)
            if (e.uuid() == uuid) {
                nuevo = e;
                break;
            }
        _carga.asignacion[fila] = std::move(nuevo);
        // The whole list is redone, because one choice changes which equipment the other rows show
        // as "ya usado".
        recontar();
    }

    // La copia reescrita se hace una vez, al aplicar, fuera del hilo de la interfaz.
    QCoro::Task<> aplicar()
    {
        // A second press while the worker runs would start another rewrite and close the dialog
        // twice.
        if (_aplicando)
            co_return;
        _aplicando = true;
        _principal->setEnabled(false);
        QPointer<DialogoReasignar> yo(this);
        // The lambda takes its own copies of JSON, pairs and source catalogue, so the worker
        // thread reads nothing that belongs to the dialog and can finish even if it is destroyed.
        auto futuro = QtConcurrent::run(
            [json = _json, parejas = ReasignarEquipos::emparejamiento(_carga.filas, _carga.asignacion),
             origen = _carga.origen] { return trasladarJson(json, parejas, origen); });
        TrasladoJson r = co_await futuro;
        // If the dialog was closed meanwhile, the rewritten JSON is dropped.
        if (!yo)
            co_return;
        // The result takes pending before translated; swapping the two integers would still
        // compile and give the wrong message.
        yo->_d.cerrar(ResultadoReasignacion{std::move(r.json), r.pendientes, r.traducidas});
    }

    ContextoDialogoEditor _d;
    Json _json;
    OpcionesReasignar _opciones;
    QPointer<DraviumCliente> _cliente;
    QWidget* _cuerpo = nullptr;
    QVBoxLayout* _pila = nullptr;
    QWidget* _actual = nullptr;
    Animacion* _alto = nullptr;
    // Start and end of the height movement, in pixels; they mean something once mostrar() has
    // animated for the first time.
    double _altoDesde = 0;
    double _altoHasta = 0;
    BotonDialogoSecundario* _secundario = nullptr;
    BotonDialogoPrincipal* _principal = nullptr;
    QLabel* _textoResumen = nullptr;
    BarraProgreso* _barra = nullptr;
    // Entry i belongs to _carga.filas[i] and _carga.asignacion[i]; filas() rebuilds it in that
    // order.
    std::vector<Vista> _vistas;
    ReasignarEquipos::Carga _carga;
    ReferenciasTraslado _referencias;
    ConteoTraslado _cuenta;
    bool _cargado = false;
    // Goes to true in aplicar() and is not reset, since the rewrite ends by closing the dialog.
    bool _aplicando = false;
};

} // namespace ReasignarEquiposInterno

namespace ReasignarEquipos {

// Reads the destination equipment, finds what the JSON names, reads the source catalogues, then
// builds sorted rows and proposes an assignment for each. A missing destination or an unreadable
// one ends with an error and no rows; a source that cannot be read just leaves its rows with
// unknown origin.
QCoro::Task<Carga> cargar(DraviumCliente* cliente, std::optional<QString> destino, Json json,
                          QSet<QString> ignorar, OpcionesReasignar opciones)
{
    Carga carga;
    if (!destino || destino->isEmpty()) {
        carga.error = u"Esta instalación no está vinculada al cloud."_s;
        co_return carga;
    }
    QPointer<DraviumCliente> vivo(cliente);
    auto equipos = co_await equiposConCatalogo(cliente, *destino);
    if (!equipos) {
        carga.error = u"No se pudieron leer los equipos de esta instalación."_s;
        co_return carga;
    }
    carga.equipos = std::move(*equipos);
    // Built after the move, from the list's final place. It serves twice: as known origin for
    // local equipment and for the identity assignment further down.
    const CatalogoOrigen locales = catalogoPorUuid(carga.equipos);
    // Unless asked for, local equipment joins the ignored set, so what remains is what points
    // elsewhere.
    if (!opciones.incluirLocales)
        for (const EquipoConCatalogo& e : carga.equipos)
            ignorar.insert(e.uuid());
    const QList<EquipoReferenciado> referenciados = equiposReferenciados(json, ignorar);

    // Los equipos de cada cloud de origen, que se leen todos a la vez.
    QMap<QString, QSet<QString>> porCloud;
    for (const EquipoReferenciado& r : referenciados) {
        // The cloud noted for this particular equipment goes before the general one of the
        // options. With neither, or when it is the destination itself, there is nothing to read
        // for it and it is left out of the extra reads.
        const auto propio = opciones.cloudsOrigen.constFind(r.controlUuid);
        const std::optional<QString> cloud = propio != opciones.cloudsOrigen.constEnd()
                                                 ? std::optional<QString>(*propio)
                                                 : opciones.cloudOrigen;
        if (cloud && !cloud->isEmpty() && *cloud != *destino)
            porCloud[*cloud].insert(r.controlUuid);
    }
    for (const EquipoReferenciado& r : referenciados)
        if (const auto it = locales.constFind(r.controlUuid); it != locales.constEnd())
            carga.origen.insert(r.controlUuid, *it);
    // A QCoro task starts when it is called, so the reads are already under way when the loop
    // below waits for them one by one. Waiting inside the first loop would chain them.
    std::vector<QCoro::Task<std::optional<QList<EquipoConCatalogo>>>> lecturas;
    for (auto it = porCloud.cbegin(); it != porCloud.cend(); ++it)
        lecturas.push_back(equiposConCatalogo(cliente, it.key(), it.value()));
    for (auto& lectura : lecturas) {
        auto leidos = co_await lectura;
        // A failed read is passed over and does not spoil the others.
        if (leidos)
            for (const EquipoConCatalogo& e : *leidos)
                carga.origen.insert(e.uuid(), e);
    }

    for (const EquipoReferenciado& r : referenciados) {
        Fila f;
        f.referenciado = r;
        const auto it = carga.origen.constFind(r.controlUuid);
        f.origenConocido = it != carga.origen.constEnd();
        // The name is taken from the source equipment, then from the reference in the JSON, and at
        // last from a fixed text, so no row is left blank.
        f.nombre = f.origenConocido ? it->nombre() : QString();
        if (f.nombre.isEmpty())
            f.nombre = r.equipo;
        if (f.nombre.isEmpty())
            f.nombre = u"Equipo sin nombre"_s;
        if (f.origenConocido)
            f.modelo = it->control().library;
        carga.filas.append(std::move(f));
    }
    // Sorting must come before the assignment is filled, because the two lists are matched by
    // index from then on. Rows with equal names keep the order in which they were found.
    std::stable_sort(carga.filas.begin(), carga.filas.end(),
                     [](const Fila& a, const Fila& b) { return a.nombre < b.nombre; });

    // Identidad y, para los demás, el emparejamiento con los equipos que la identidad no usa.
    carga.asignacion.resize(carga.filas.size());
    // Equipment that exists here is assigned to itself, which happens when local equipment was not
    // ignored. With rows A, B, C and local equipment A, X, Y, A keeps A, and the pairing below
    // receives B and C against X and Y.
    QSet<QString> usados;
    for (qsizetype i = 0; i < carga.filas.size(); ++i)
        if (const auto it = locales.constFind(carga.filas[i].referenciado.controlUuid);
            it != locales.constEnd()) {
            carga.asignacion[i] = *it;
            usados.insert(it->uuid());
        }
    QList<EquipoReferenciado> resto;
    for (qsizetype i = 0; i < carga.filas.size(); ++i)
        if (!carga.asignacion[i])
            resto.append(carga.filas[i].referenciado);
    QList<EquipoConCatalogo> libres;
    for (const EquipoConCatalogo& e : carga.equipos)
        if (!usados.contains(e.uuid()))
            libres.append(e);
    const EmparejamientoEquipos parejas = emparejarEquipos(resto, libres, carga.origen);
    // Indexed by uuid, so the proposals can return to their rows without relying on the order of
    // the pairing.
    QHash<QString, std::optional<EquipoConCatalogo>> propuesta;
    for (const auto& [uuid, equipo] : parejas)
        propuesta.insert(uuid, equipo);
    // Rows settled by identity are not touched. For an uuid without a proposal, value() gives an
    // empty optional and the row stays unassigned.
    for (qsizetype i = 0; i < carga.filas.size(); ++i)
        if (!carga.asignacion[i])
            carga.asignacion[i] = propuesta.value(carga.filas[i].referenciado.controlUuid);
    co_return carga;
}

// Unassigned rows are included too, with an empty partner. If the lists differ in length, the
// shorter one sets the limit.
EmparejamientoEquipos emparejamiento(const QList<Fila>& filas,
                                     const QList<std::optional<EquipoConCatalogo>>& asignacion)
{
    EmparejamientoEquipos r;
    r.reserve(filas.size());
    for (qsizetype i = 0; i < filas.size() && i < asignacion.size(); ++i)
        r.append({filas[i].referenciado.controlUuid, asignacion[i]});
    return r;
}

// Covered equal to total is complete, also for 0 of 0: equipment named without parameters is
// complete as soon as it is assigned. 3 of 5 is partial.
EstadoFila estado(bool asignado, int total, int cubiertos)
{
    if (!asignado)
        return EstadoFila::sinAsignar;
    return cubiertos == total ? EstadoFila::completo : EstadoFila::parcial;
}

// For example, 1 with a known origin gives "1 parámetro", and 0 with an unknown one gives "Solo el
// equipo · origen desconocido".
QString detalle(int parametros, bool origenConocido)
{
    QStringList partes;
    if (parametros > 0)
        partes << QString::number(parametros) + (parametros == 1 ? u" parámetro"_s : u" parámetros"_s);
    else
        partes << u"Solo el equipo"_s;
    if (!origenConocido)
        partes << u"origen desconocido"_s;
    return partes.join(u" · "_s);
}

QString resumen(int traducidas, int pendientes)
{
    const int n = traducidas + pendientes;
    // Must be tested first: with 0 and 0 the next condition is also true and would announce "los 0
    // parámetros". 4 and 0 reach that condition, and 3 and 1 give "3 de 4".
    if (n == 0)
        return u"Solo cambia el equipo (alarmas, diagnóstico)."_s;
    if (traducidas == n)
        return u"Se reasignan los "_s + QString::number(n) + u" parámetros."_s;
    return u"Se reasignan "_s + QString::number(traducidas) + u" de "_s + QString::number(n) +
           u" parámetros. El resto queda marcado en el lienzo para elegirlo a mano."_s;
}

// "Sin asignar" comes first, then equipment of the same model, then the others; each group keeps
// the order of equipos because the list is walked twice. A label can read "Bomba · mismo modelo ·
// ya usado".
QList<Opcion> opciones(const QList<EquipoConCatalogo>& equipos, const std::optional<QString>& modelo,
                       const QSet<QString>& usadosPorOtras)
{
    QList<Opcion> r{{QString(), u"Sin asignar"_s, false}};
    const auto poner = [&](bool mismos) {
        for (const EquipoConCatalogo& e : equipos) {
            // Without a known model nothing matches, so the first pass adds nothing and the second
            // adds the whole list.
            const bool mismo = modelo && e.control().library == modelo;
            if (mismo != mismos)
                continue;
            QStringList partes{e.nombre()};
            if (mismo)
                partes << u"mismo modelo"_s;
            if (usadosPorOtras.contains(e.uuid()))
                partes << u"ya usado"_s;
            r.append({e.uuid(), partes.join(u" · "_s), mismo});
        }
    };
    poner(true);
    poner(false);
    return r;
}

} // namespace ReasignarEquipos

namespace ReasignarEquiposInterno {

ConstructorDialogoEditor constructor(QSet<QString> ignorar, std::optional<QString> destino, Json json,
                                     QString textoSecundario, std::optional<QString> token,
                                     OpcionesReasignar opciones)
{
    // Captures by value because the function returned outlives these parameters; the dialog then
    // receives copies of its own.
    return [=](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoReasignar(d, token, textoSecundario, json, opciones);
        // The task is not awaited: it starts at once, and when it resumes it updates the dialog by
        // itself. The dialog is returned meanwhile, showing its loading state if the read is still
        // pending.
        dialogo->cargar(destino, ignorar);
        return dialogo;
    };
}

} // namespace ReasignarEquiposInterno

// Parameters are taken by value because a coroutine can outlast the caller's temporaries. The
// optional is empty when the dialog closes without a result.
QCoro::Task<std::optional<ResultadoReasignacion>>
reasignarEquipos(QWidget* contexto, QSet<QString> ignorar, std::optional<QString> destino, Json json,
                 QString textoSecundario, std::optional<QString> token, OpcionesReasignar opciones)
{
    co_return co_await mostrarDialogoEditor<ResultadoReasignacion>(
        contexto, ReasignarEquiposInterno::constructor(std::move(ignorar), std::move(destino),
                                                       std::move(json), std::move(textoSecundario),
                                                       std::move(token), std::move(opciones)));
}
