/*
 * Shows the models found inside one GLB, lets the user mark some and returns the resulting files
 * as byte arrays. A local server and a web page do the work: the dialog waits in turn for the page
 * to ask for the file, for the number of islands and for the list of models, each wait with its
 * own limit. The state is `_fase`, `_elegidos` and `_juntos`; changing it ends in `_redibujar`,
 * which builds the card again from scratch. If the search fails or finds fewer than two islands,
 * the result is the whole file. Results leave through `_terminar`, and `_cerrado` tells a
 * coroutine that wakes up late to stop.
 */
#include "Editor/Conversor3D/DialogoSeparar3D.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "Editor/Conversor3D/MarcoPagina3D.h"
#include "Editor/Conversor3D/PaginaSeparar3D.h"
#include "Kit/Dialogos/TamanoAnimadoDialogo.h"
#include "Kit/Tokens.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

Q_LOGGING_CATEGORY(lcDialogoSeparar3D, "Separar3D")

namespace DialogoSeparar3DInterno {

constexpr IconoMaterial iconoModelos{0xe9fe};
constexpr IconoMaterial marca{0xe5ca};

void depurar(const QString& linea)
{
    Registro::depurar(lcDialogoSeparar3D, linea);
}

QLabel* etiquetaSeparar(const QString& t, QRgb color, double px, bool negrita = false)
{
    return MarcoPagina3D::texto(t, color, px, negrita);
}

// Una barra fina de avance; sin fracción, un tramo que corre de un lado a otro.
class Barra final : public QWidget
{
public:
    // The fraction is fixed for the life of the bar: progress is shown by building a new one in
    // `_redibujar`. With a fraction no timer is created. Without one, steps of 0.02 every 33 ms
    // make a full run in 50 ticks, about 1.65 s.
    explicit Barra(std::optional<double> fraccion) : _fraccion(fraccion)
    {
        setFixedHeight(4);
        if (!_fraccion) {
            auto* t = new QTimer(this);
            connect(t, &QTimer::timeout, this, [this] {
                _fase = std::fmod(_fase + 0.02, 1.0);
                update();
            });
            t->start(33);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(Tokens::pista));
        const double w = width();
        // The moving stretch is 0.4 of the width and starts at `_fase * 1.4 - 0.4`: at 0 it is
        // hidden on the left, at 0.5 it covers from 0.3 to 0.7, and near 1 it has left on the
        // right, so the jump back to 0 is not seen.
        if (_fraccion)
            p.fillRect(QRectF(0, 0, w * std::clamp(*_fraccion, 0.0, 1.0), height()),
                       QColor::fromRgba(Tokens::rojoMarca));
        else
            p.fillRect(QRectF((_fase * 1.4 - 0.4) * w, 0, 0.4 * w, height()),
                       QColor::fromRgba(Tokens::rojoMarca));
    }

private:
    std::optional<double> _fraccion;
    double _fase = 0;
};

// La espera: su texto y su barra.
QWidget* espera(const QString& t, std::optional<double> fraccion)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(12);
    auto* l = etiquetaSeparar(t, Tokens::textoFuerte, 13.5);
    l->setObjectName(u"espera"_s);
    v->addWidget(l);
    // Por su nombre: sin Q_OBJECT, findChild<Barra*> daría el primer widget hijo (el texto).
    auto* b = new Barra(fraccion);
    b->setObjectName(u"barraEspera"_s);
    v->addWidget(b);
    return w;
}

// La tarjeta de un modelo: miniatura, título y triángulos; marcada, resaltada y con su marca en la esquina.
class TarjetaModelo final : public QAbstractButton
{
public:
    // The card does not change its own mark: a click calls `alPulsar`, and the redraw that follows
    // creates a new card with the new `marcada`.
    TarjetaModelo(int numero, const ModeloEncontrado& modelo, bool marcada, std::function<void()> alPulsar)
        : _numero(numero), _marcada(marcada), _triangulos(modelo.triangulos)
    {
        // If the bytes do not decode as PNG the image stays null, and `paintEvent` leaves its
        // place empty but still draws the title and the triangles.
        _miniatura.loadFromData(modelo.miniatura, "PNG");
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint when the pointer enters or leaves; the border colour depends on
        // `underMouse()` and would otherwise go stale.
        setAttribute(Qt::WA_Hover);
        // The object name counts from 0 and the visible title from 1: "modelo-0" reads "Modelo 1".
        setObjectName(u"modelo-"_s + QString::number(numero));
        setFixedSize(160, int(std::lround(160 / 0.82)));
        connect(this, &QAbstractButton::clicked, this, std::move(alPulsar));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The pen is centred on the outline, so without this 1 px margin the widget's edge would
        // cut the border.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QRgb borde = _marcada       ? Tokens::rojoMarca
                           : underMouse() ? Tokens::textoLeyenda
                                          : Tokens::bordeClaro;
        p.setPen(QPen(QColor::fromRgba(borde), _marcada ? 2 : 1.2));
        p.setBrush(QColor::fromRgba(_marcada ? Tokens::rojoMarcaSuave : Tokens::superficieSuave));
        p.drawRoundedRect(r, 14, 14);
        // A square as wide as the card allows: 160 px less the margins gives a side of 142, from y
        // = 9 to 151. The title then takes 155 to 173 and the triangles 173 to 189, inside the 195
        // px height. Changing the fixed size moves all of these.
        const QRectF imagen(r.left() + 8, r.top() + 8, r.width() - 16, r.width() - 16);
        if (!_miniatura.isNull())
            p.drawImage(imagen, _miniatura);
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor::fromRgba(Tokens::textoFuerte));
        p.drawText(QRectF(r.left() + 10, imagen.bottom() + 4, r.width() - 20, 18),
                   Qt::AlignLeft | Qt::AlignVCenter, u"Modelo "_s + QString::number(_numero + 1));
        f.setBold(false);
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(QColor::fromRgba(Tokens::textoSecundarioOpaco));
        p.drawText(QRectF(r.left() + 10, imagen.bottom() + 22, r.width() - 20, 16),
                   Qt::AlignLeft | Qt::AlignVCenter, textoTriangulos(_triangulos));
        if (_marcada) {
            // Drawn last so that it lies over the thumbnail. Taking 3 px off each side of the 22
            // px disc leaves the 16 px that the icon is painted at.
            const QRectF disco(r.right() - 30, r.top() + 8, 22, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
            p.drawEllipse(disco);
            marca.pintar(p, disco.adjusted(3, 3, -3, -3), 16, QColor::fromRgba(Tokens::blanco));
        }
    }

private:
    int _numero;
    bool _marcada;
    int _triangulos;
    QImage _miniatura;
};

// Una de las dos opciones de cómo van los marcados.
class Opcion final : public QAbstractButton
{
public:
    Opcion(const QString& t, bool elegida, std::function<void()> alPulsar) : _elegida(elegida)
    {
        setText(t);
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(elegida);
        setFont(f);
        connect(this, &QAbstractButton::clicked, this, std::move(alPulsar));
    }
    // Measures with the font set in the constructor, so the chosen option, in bold, asks for more
    // width. The 30 px height goes with the corner radius of 15 to give round ends.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 24, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_elegida ? Tokens::rojoMarcaSuave : Tokens::rellenoSuave));
        p.drawRoundedRect(QRectF(rect()), 15, 15);
        p.setPen(QColor::fromRgba(_elegida ? Tokens::rojoMarca : Tokens::textoFuerte));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool _elegida;
};

} // namespace DialogoSeparar3DInterno

using namespace DialogoSeparar3DInterno;

// Exact below 1000; from there in thousands, with one decimal up to 9999 and none after. So 850
// stays as it is, 1500 is passed as 1.5 with one decimal and 12345 as 12.345 with none.
QString textoTriangulos(int n)
{
    if (n < 1000)
        return QString::number(n) + u" triángulos"_s;
    const double k = n / 1000.0;
    return textoConUnidad(k, u"k triángulos", {.decimales = n < 10000 ? 1 : 0});
}

// The server is built from the member `_glb`, because the parameter has already been moved from;
// `_glb` must therefore be declared before `_servidor`.
DialogoSeparar3D::DialogoSeparar3D(QByteArray glb, QString nombre, bool soloUno,
                                   ContextoDialogoEditor contexto, Opciones opciones)
    : _glb(std::move(glb)), _nombre(std::move(nombre)), _soloUno(soloUno), _contexto(contexto), _op(opciones),
      _servidor(std::make_unique<ServidorSeparar3D>(_glb)),
      _tamano(new TamanoAnimadoDialogo(this, std::chrono::milliseconds(220)))
{
    _servidor->fijarPagina([](const QString& base) { return PaginaSeparar3D::pagina(base); });
    _servidor->fijarRegistro(
        [](const QString& nivel, const QString& t) { registrarLog3D(u"Separar3D"_s, nivel, t); });
    // Progress is drawn only while preparing. In the other phases the card does not show it, and a
    // redraw would rebuild everything for nothing.
    connect(_servidor.get(), &ServidorSeparar3D::progresoCambiado, this, [this] {
        if (_fase == Fase::preparando)
            _redibujar();
    });
    // Descartado con la barrera o Escape: la página y el servidor se cierran ya.
    QPointer<DialogoSeparar3D> yo(this);
    _contexto.retenerCierre([yo] {
        if (yo)
            yo->_cerrarTodo();
        return false;
    });
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    _redibujar();
    // A QCoro task starts at once, so this runs inside the constructor up to the first wait that
    // is not ready. Whatever it uses must be set up before this line.
    _arrancar();
}

DialogoSeparar3D::~DialogoSeparar3D()
{
    _cerrarTodo();
}

// May run several times, for example from `_terminar` and again from the destructor: the view
// pointer is null after the first delete. The flag goes up first so that code woken by the closing
// already sees the dialog as closed. The server is closed but not destroyed here.
void DialogoSeparar3D::_cerrarTodo()
{
    _cerrado = true;
    delete _web.data();
    if (_servidor)
        _servidor->cerrar();
}

QCoro::Task<> DialogoSeparar3D::_arrancar()
{
    // The dialog can be destroyed during a wait. This pointer lives in the coroutine, so after
    // each `co_await` it is checked first, and only then is a member such as `_cerrado` read.
    QPointer<DialogoSeparar3D> yo(this);
    ServidorSeparar3D* servidor = _servidor.get();
    // A failed search is not shown to the user: the reason goes to the log and the whole file is
    // returned as a list of one.
    const auto sinSeparar = [this](const QString& error) {
        depurar(u"Sin separar: "_s + error);
        _terminar({_glb});
    };
    const auto direccion = servidor->iniciar();
    if (!direccion) {
        sinSeparar(u"el servidor local no escucha"_s);
        co_return;
    }
    _direccion = *direccion;
    if (_op.conPagina) {
        auto* web = new VistaWeb(this);
        _web = web;
        if (QWebEnginePage* pagina = web->vista()->page()) {
            // Que Chromium no congele la página mientras trabaja.
            pagina->setLifecycleState(QWebEnginePage::LifecycleState::Active);
            // Setting it once is not enough, since the state can change later. The comparison
            // keeps the handler from answering its own change back to active.
            connect(pagina, &QWebEnginePage::lifecycleStateChanged, pagina,
                    [pagina](QWebEnginePage::LifecycleState estado) {
                        if (estado != QWebEnginePage::LifecycleState::Active)
                            pagina->setLifecycleState(QWebEnginePage::LifecycleState::Active);
                    });
        }
        // A failed load is reported to the server instead of closing the dialog here, so the
        // decision on how to end stays with the waits below.
        connect(web, &VistaWeb::cargaTerminada, servidor, [servidor](bool correcta) {
            if (!correcta)
                servidor->fallar(u"No se pudo cargar la página"_s);
        });
        if (!web->cargarUrl(QUrl(_direccion)))
            servidor->fallar(u"No se pudo cargar la página"_s);
        // The card was first drawn before the view existed; this redraw passes the new `_web` to
        // `alojarPagina`.
        _redibujar();
    }
    // There are two levels to check: an empty optional means that the limit ran out, while a value
    // that is not `ok()` carries the error itself. The two waits below follow the same pattern.
    const auto entrada = co_await conLimite(servidor->pidioEntrada(), _op.limiteEntrada);
    if (!yo || _cerrado)
        co_return;
    if (!entrada || !entrada->ok()) {
        sinSeparar(entrada ? entrada->error() : u"la página no pidió el archivo"_s);
        co_return;
    }
    const auto islas = co_await conLimite(servidor->islas(), _op.limiteIslas);
    if (!yo || _cerrado)
        co_return;
    if (!islas || !islas->ok()) {
        sinSeparar(islas ? islas->error() : u"no llegaron las islas"_s);
        co_return;
    }
    // With 0 or 1 islands there is nothing to choose, so the file is returned unchanged and the
    // user never sees the grid.
    if (islas->valor() < 2) {
        _terminar({_glb});
        co_return;
    }
    const auto modelos = co_await conLimite(servidor->modelos(), _op.limiteModelos);
    if (!yo || _cerrado)
        co_return;
    if (!modelos || !modelos->ok()) {
        sinSeparar(modelos ? modelos->error() : u"no llegaron los modelos"_s);
        co_return;
    }
    _encontrados = modelos->valor();
    _fase = Fase::eligiendo;
    // When several can be added, all start marked. When only one is wanted, nothing is marked and
    // the main button has no action until the user picks.
    if (!_soloUno) {
        for (int i = 0; i < _encontrados.size(); ++i)
            _elegidos.insert(i);
    }
    _redibujar();
}

// `_usar` leaves the choosing phase before its first wait, so a second press finds another phase
// and does not start a second export.
void DialogoSeparar3D::usar()
{
    if (_fase == Fase::eligiendo && !_elegidos.isEmpty())
        _usar();
}

QCoro::Task<> DialogoSeparar3D::_usar()
{
    QPointer<DialogoSeparar3D> yo(this);
    // A QSet has no fixed order. Sorting makes the groups follow the order of the grid, whatever
    // order the user clicked in.
    QList<int> marcados(_elegidos.begin(), _elegidos.end());
    std::sort(marcados.begin(), marcados.end());
    ServidorSeparar3D::Grupos grupos;
    // With models 0 and 2 marked, together gives one group, [[0, 2]], and separately gives two,
    // [[0], [2]].
    if (_soloUno || _juntos) {
        grupos.append(marcados);
    } else {
        for (int m : marcados)
            grupos.append(QList<int>{m});
    }
    // The phase changes before `elegir` because the progress handler ignores any notice that
    // arrives outside this phase.
    _fase = Fase::preparando;
    _redibujar();
    ServidorSeparar3D* servidor = _servidor.get();
    servidor->elegir(grupos);
    const auto r = co_await servidor->resultados();
    if (!yo || _cerrado)
        co_return;
    // Here the user has already chosen, so a failure does not silently return the whole file: the
    // error card offers that or cancelling.
    if (!r.ok()) {
        depurar(u"No se pudo exportar: "_s + r.error());
        _fase = Fase::error;
        _redibujar();
        co_return;
    }
    _terminar(r.valor());
}

void DialogoSeparar3D::usarEntero()
{
    _terminar({_glb});
}

// The first ending wins, and later calls do nothing. `_terminado` is set before closing the
// context, so a call that comes back in during the close cannot deliver a second result.
void DialogoSeparar3D::_terminar(QList<QByteArray> resultado)
{
    if (_terminado || _cerrado)
        return;
    _terminado = true;
    _contexto.cerrar(std::move(resultado));
    // La página y el servidor ya no hacen falta: lo que llegue luego se descarta.
    _cerrarTodo();
}

// Closes the context without a value, which `separarModelos3D` turns into `nullopt`. As `_cerrado`
// is already set by then, a later `_terminar` delivers nothing.
void DialogoSeparar3D::cancelar()
{
    if (_cerrado)
        return;
    _cerrarTodo();
    _contexto.cerrar();
}

// In single choice the click replaces the selection, so clicking the marked card leaves it marked.
// Otherwise it adds or removes the model.
void DialogoSeparar3D::alternar(int modelo)
{
    if (_soloUno) {
        _elegidos = {modelo};
    } else if (_elegidos.contains(modelo)) {
        _elegidos.remove(modelo);
    } else {
        _elegidos.insert(modelo);
    }
    _redibujar();
}

void DialogoSeparar3D::todos()
{
    for (int i = 0; i < _encontrados.size(); ++i)
        _elegidos.insert(i);
    _redibujar();
}

void DialogoSeparar3D::ninguno()
{
    _elegidos.clear();
    _redibujar();
}

// The choice is kept even when fewer than two models are marked and its buttons are hidden; it
// applies again on marking a second one.
void DialogoSeparar3D::ponerJuntos(bool juntos)
{
    _juntos = juntos;
    _redibujar();
}

// The order of the cases matters: with one model marked, `_juntos` may still be true but makes no
// difference, so it is looked at last. With three marked it reads "Añadir los 3 juntos" or "Añadir
// 3 modelos".
QString DialogoSeparar3D::textoPrincipal() const
{
    const auto n = _elegidos.size();
    if (_soloUno)
        return u"Usar este"_s;
    if (n == 0)
        return u"Añadir"_s;
    if (n == 1)
        return u"Añadir el modelo"_s;
    if (_juntos)
        return u"Añadir los "_s + QString::number(n) + u" juntos"_s;
    return u"Añadir "_s + QString::number(n) + u" modelos"_s;
}

QString DialogoSeparar3D::textoEspera() const
{
    switch (_fase) {
    case Fase::buscando:
        return u"Buscando los modelos del archivo…"_s;
    case Fase::preparando: {
        const auto p = _servidor ? _servidor->progreso() : std::nullopt;
        // The count is shown only when there is more than one to prepare. The first number starts
        // at 0: with (2, 3) the text says "3 de 3" while the bar stands at two thirds.
        if (!p || p->second <= 1)
            return u"Preparando el modelo…"_s;
        return u"Preparando el modelo "_s + QString::number(p->first + 1) + u" de "_s +
               QString::number(p->second) + u"…"_s;
    }
    case Fase::error:
        return u"No se pudieron separar los modelos. Puedes usar el archivo entero."_s;
    case Fase::eligiendo:
        break;
    }
    return {};
}

QWidget* DialogoSeparar3D::_contenidoEligiendo()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    auto* pista = new QHBoxLayout;
    if (_soloUno) {
        pista->addWidget(etiquetaSeparar(u"Elige cuál usar."_s, Tokens::textoSecundarioOpaco, 13), 1);
    } else {
        pista->addWidget(
            etiquetaSeparar(u"Marca los que quieras: cada uno se añade como su propio modelo 3D."_s,
                            Tokens::textoSecundarioOpaco, 13),
            1);
        const bool todosMarcados = _elegidos.size() == _encontrados.size();
        auto* boton = new BotonDialogoSecundario(todosMarcados ? u"Ninguno"_s : u"Todos"_s,
                                                 todosMarcados ? std::function<void()>([this] { ninguno(); })
                                                               : std::function<void()>([this] { todos(); }));
        boton->setObjectName(u"todos-ninguno"_s);
        pista->addWidget(boton);
    }
    v->addLayout(pista);
    auto* rejilla = new QWidget;
    auto* g = new QGridLayout(rejilla);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(10);
    constexpr int columnas = 4;
    for (int i = 0; i < _encontrados.size(); ++i) {
        g->addWidget(new TarjetaModelo(i, _encontrados[i], _elegidos.contains(i), [this, i] { alternar(i); }),
                     i / columnas, i % columnas, Qt::AlignLeft | Qt::AlignTop);
    }
    // The division rounds up, so the stretch goes to the first empty row: 5 models fill rows 0 and
    // 1, and (5 + 3) / 4 gives row 2. It takes the spare height and keeps the cards at the top.
    g->setRowStretch(int(_encontrados.size() + columnas - 1) / columnas, 1);
    // Las celdas a su ancho, juntas a la izquierda: el sitio que sobra va a una columna vacía.
    g->setColumnStretch(columnas, 1);
    auto* area = new QScrollArea;
    area->setWidget(rejilla);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Sobre el blanco de la tarjeta, sin el fondo gris de la ventana.
    area->viewport()->setAutoFillBackground(false);
    rejilla->setAutoFillBackground(false);
    area->setMaximumHeight(420);
    // A short grid asks for its own height and a long one stops at 420 px and scrolls. One row of
    // cards needs 195.
    area->setMinimumHeight(std::min(420, rejilla->sizeHint().height()));
    v->addWidget(area);
    if (!_soloUno && _elegidos.size() > 1) {
        auto* opciones = new QHBoxLayout;
        opciones->setSpacing(8);
        opciones->addWidget(etiquetaSeparar(u"Los marcados, "_s, Tokens::textoFuerte, 13));
        auto* separados = new Opcion(u"cada uno en su elemento"_s, !_juntos, [this] { ponerJuntos(false); });
        separados->setObjectName(u"separados"_s);
        auto* juntos = new Opcion(u"juntos en uno"_s, _juntos, [this] { ponerJuntos(true); });
        juntos->setObjectName(u"juntos"_s);
        opciones->addWidget(separados);
        opciones->addWidget(juntos);
        opciones->addStretch(1);
        v->addLayout(opciones);
    }
    return w;
}

void DialogoSeparar3D::_redibujar()
{
    if (_cerrado)
        return;
    MarcoDialogoEditor::Opciones o;
    o.icono = iconoModelos;
    o.titulo = _fase == Fase::eligiendo
                   ? u"Este archivo tiene "_s + QString::number(_encontrados.size()) + u" modelos"_s
                   : u"Modelos del archivo"_s;
    o.subtitulo = _nombre;
    o.anchoMaximo = _fase == Fase::eligiendo ? 720 : 440;
    QPointer<DialogoSeparar3D> yo(this);
    auto entero = [yo] {
        if (yo)
            yo->usarEntero();
    };
    switch (_fase) {
    case Fase::buscando:
    case Fase::error:
        // The error passes a fraction of 0 so that the bar starts no timer, and the bar is then
        // hidden; only the text remains.
        o.contenido = espera(textoEspera(), _fase == Fase::error ? std::optional(0.0) : std::nullopt);
        if (_fase == Fase::error)
            o.contenido->findChild<QWidget*>(u"barraEspera"_s)->hide();
        o.acciones = {new BotonDialogoSecundario(u"Cancelar"_s,
                                                 [yo] {
                                                     if (yo)
                                                         yo->cancelar();
                                                 }),
                      new BotonDialogoPrincipal(u"Usar el archivo entero"_s, entero)};
        break;
    case Fase::eligiendo:
        o.contenido = _contenidoEligiendo();
        // With nothing marked the main button receives an empty function, and `usar` checks the
        // same condition again.
        o.acciones = {new BotonDialogoSecundario(u"Usar el archivo entero"_s, entero),
                      new BotonDialogoPrincipal(textoPrincipal(),
                                                _elegidos.isEmpty() ? std::function<void()>()
                                                                    : std::function<void()>([yo] {
                                                                          if (yo)
                                                                              yo->usar();
                                                                      }),
                                                marca)};
        break;
    case Fase::preparando: {
        const auto p = _servidor->progreso();
        // Without progress, or with a total of 0, it stays empty and the bar runs from side to
        // side; this also avoids dividing by zero.
        std::optional<double> fraccion;
        if (p && p->second > 0)
            fraccion = double(p->first) / p->second;
        o.contenido = espera(textoEspera(), fraccion);
        break;
    }
    }
    // Al pasar de una fase a otra, la tarjeta de antes se funde en la nueva.
    const bool fundir = _faseDibujada != _fase;
    _faseDibujada = _fase;
    _marco = MarcoPagina3D::cambiarTarjeta(this, _marco, std::move(o), fundir);
    // Goes after the card swap in every redraw, including the first one, when `_web` is still
    // null.
    MarcoPagina3D::alojarPagina(this, _web);
    updateGeometry();
}

// Gives the size of the moment: the card's own size is the target, and `_tamano` moves towards it
// over 220 ms.
QSize DialogoSeparar3D::tamanoDialogo(QSize ventana) const
{
    return _tamano->tamano(_marco ? _marco->tamanoEn(ventana) : QSize());
}

// Unlike `tamanoDialogo`, this gives the card's size without the animation. If the dialog is its
// own window there is no outer one to measure, and 1280 x 720 is assumed.
QSize DialogoSeparar3D::sizeHint() const
{
    if (!_marco)
        return QWidget::sizeHint();
    const QWidget* ventana = window();
    return _marco->tamanoEn(ventana && ventana != this ? ventana->size() : QSize(1280, 720));
}

QCoro::Task<std::optional<QList<QByteArray>>>
separarModelos3D(QWidget* contexto, QByteArray glb, QString nombre, bool soloUno, OpcionesSeparar3D opciones)
{
    // Con nombre antes de la espera: GCC 12 destruye dos veces una lambda con capturas dentro de un co_await.
    ConstructorDialogoEditor constructor = [glb, nombre, soloUno, opciones](ContextoDialogoEditor d) {
        return new DialogoSeparar3D(glb, nombre, soloUno, d, opciones);
    };
    const std::optional<QVariant> valor =
        co_await mostrarDialogoEditorVariante(contexto, std::move(constructor));
    // Cancelling closes without a value. The type is checked because `value` on a variant that
    // does not convert would give an empty list, which the caller could take for a real result.
    if (!valor || valor->metaType() != QMetaType::fromType<QList<QByteArray>>())
        co_return std::nullopt;
    co_return valor->value<QList<QByteArray>>();
}
