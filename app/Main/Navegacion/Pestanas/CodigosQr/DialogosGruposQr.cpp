/*
 * Lets the user pick a group from an indented tree, or create one in place and have it picked at
 * once. elegirGrupoQr wraps a ListaElegirGrupoQr in a dialog; the list loads the tree
 * asynchronously and rebuilds its body through _mostrar whenever its tree or error changes. A row
 * click and a successful creation end the same way, by closing the dialog with an EleccionGrupoQr.
 * The list's coroutines hold a QPointer to it and test it after each wait, because the dialog can
 * disappear while the repository is working.
 */
#include "DialogosGruposQr.h"

#include "BotonRedondoQr.h"
#include "TokensCodigosQr.h"

#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Marco/EtiquetaAcortada.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace DialogosGruposQrInterno {

// Walks the tree depth first and appends to filas, so a parent comes right before its descendants.
// With A holding B, and C beside A, a start at depth 1 gives A 1, B 2, C 1. The depth drives the
// indentation, while guarda counts the recursion separately.
void filasDe(const ArbolGruposQr& arbol, std::optional<qint64> sitio, int profundidad,
             const QSet<qint64>& excluir, QList<FilaGrupoQr>& filas, int guarda)
{
    // Un ciclo guardado en los padres no llega nunca arriba: sus grupos no salen, y esto no recorre sin fin.
    if (guarda > ArbolGruposQr::maximoRuta)
        return;
    for (const GrupoQr& g : ordenadosPorNombre(arbol.hijos(sitio))) {
        // Skipping before the recursion drops the whole branch: with A excluded, its child B does
        // not appear either, so a group cannot be moved below itself when its own id is in
        // excluir.
        if (excluir.contains(g.id))
            continue;
        filas.push_back({g, profundidad});
        filasDe(arbol, g.id, profundidad + 1, excluir, filas, guarda + 1);
    }
}

// Una fila: sangría por profundidad, icono, nombre (y "Está aquí" en el sitio actual) y el botón de crear.
class FilaElegir final : public QWidget
{
public:
    FilaElegir(const FilaGrupoQr& fila, bool aqui, std::function<void()> alElegir,
               std::function<void()> alNuevo, QWidget* padre)
        : QWidget(padre), _fila(fila), _aqui(aqui), _alElegir(std::move(alElegir))
    {
        // ListaElegirGrupoQr::filas finds rows by this prefix, so both names must keep it; group 7
        // becomes "filaGrupoQr_7".
        setObjectName(fila.grupo ? u"filaGrupoQr_"_s + QString::number(fila.grupo->id)
                                 : u"filaGrupoQr_raiz"_s);
        // Hover makes Qt repaint on entering and leaving, which paintEvent needs because it reads
        // underMouse().
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        if (!aqui)
            setCursor(Qt::PointingHandCursor);
        // The current place is taller to make room for its second line of text.
        setFixedHeight(aqui ? 52 : 44);
        auto* capa = new QHBoxLayout(this);
        // Must match the icon position in paintEvent. At depth 2 the icon box starts at 8 + 36 =
        // 44 and is 24 wide, and the text starts at 74, 6 pixels after it.
        capa->setContentsMargins(8 + 18 * fila.profundidad + 30, 0, 4, 0);
        capa->setSpacing(8);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(0);
        auto* nombre =
            new EtiquetaAcortada(fila.grupo ? fila.grupo->nombre : u"Códigos QR (sin grupo)"_s, this);
        nombre->setObjectName(u"nombreFilaGrupoQr"_s);
        nombre->setFont(Tokens::fuente(14, fila.grupo ? 400 : 600));
        textos->addWidget(nombre);
        if (aqui) {
            auto* nota = new QLabel(u"Está aquí"_s, this);
            nota->setFont(Tokens::fuente(12));
            QPalette pal = nota->palette();
            pal.setColor(QPalette::WindowText, QColor::fromRgba(TokensCodigosQr::textoGris));
            nota->setPalette(pal);
            textos->addWidget(nota);
        }
        capa->addLayout(textos, 1);
        auto* nuevo = new BotonRedondoQr(TokensCodigosQr::iconoNuevaCarpeta, TokensCodigosQr::acento,
                                         fila.grupo ? u"Nuevo subgrupo aquí"_s : u"Nuevo grupo"_s, this);
        nuevo->setObjectName(u"nuevoEnFilaGrupoQr"_s);
        // The button handles its own clicks, so creating a group does not also choose the row. It
        // stays active on the current place, where choosing is disabled.
        connect(nuevo, &QAbstractButton::clicked, this, std::move(alNuevo));
        capa->addWidget(nuevo);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() && !_aqui)
            p.fillRect(rect(), QColor::fromRgba(Tokens::veloEncima));
        const IconoMaterial icono = _fila.grupo ? Iconos::carpeta : TokensCodigosQr::iconoQr;
        icono.pintar(p, QRectF(8 + 18 * _fila.profundidad, 0, 24, height()), 20,
                     QColor::fromRgba(_aqui ? TokensCodigosQr::iconoFilaActual : TokensCodigosQr::acento));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Acts on release and only inside the row, so a press can be abandoned by dragging out.
        // The current place does not respond, as moving there would change nothing.
        if (!_aqui && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alElegir)
            _alElegir();
    }

private:
    FilaGrupoQr _fila;
    bool _aqui;
    std::function<void()> _alElegir;
};

QLabel* textoCentrado(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(u"errorElegirGrupoQr"_s);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(Tokens::fuente(13.5));
    return l;
}

} // namespace DialogosGruposQrInterno

// The texts are taken by value because the coroutine frame must own them while it is suspended.
QCoro::Task<std::optional<QString>> pedirNombreGrupoQr(QWidget* contexto, QString titulo, QString inicial,
                                                       std::optional<QString> subtitulo)
{
    OpcionesPedirTexto o;
    o.inicial = std::move(inicial);
    o.icono = TokensCodigosQr::iconoNuevaCarpeta;
    o.etiquetaAceptar = u"Guardar"_s;
    // Trims just as the return below does: "   " is rejected, while " Ferias " passes and comes
    // back as "Ferias".
    o.aceptable = [](const QString& t) { return !t.trimmed().isEmpty(); };
    o.subtitulo = std::move(subtitulo);
    o.etiqueta = u"Nombre del grupo"_s;
    o.pista = u"Por ejemplo: Ferias 2026"_s;
    o.anchoMaximo = 400;
    const auto r = co_await pedirTexto(contexto, std::move(titulo), std::move(o));
    if (!r)
        co_return std::nullopt;
    co_return r->trimmed();
}

QList<FilaGrupoQr> filasElegirGrupoQr(const ArbolGruposQr& arbol, const QSet<qint64>& excluir)
{
    // The row without a group is there even if the tree is empty or entirely excluded. It has
    // depth 0, so top-level groups start at 1.
    QList<FilaGrupoQr> filas{{std::nullopt, 0}};
    DialogosGruposQrInterno::filasDe(arbol, std::nullopt, 1, excluir, filas, 0);
    return filas;
}

ListaElegirGrupoQr::ListaElegirGrupoQr(ContextoDialogoEditor dialogo, std::optional<qint64> actual,
                                       CodigosQrRepositorio* repositorio, QSet<qint64> excluir,
                                       QWidget* padre)
    : QWidget(padre), _dialogo(dialogo), _actual(actual), _repositorio(repositorio),
      _excluir(std::move(excluir)), _capa(new QVBoxLayout(this))
{
    setObjectName(u"listaElegirGrupoQr"_s);
    setFixedHeight(360);
    _capa->setContentsMargins(0, 0, 0, 0);
    // Neither tree nor error exists yet, so this shows the progress bar. It goes before _cargar
    // because a task starts running at once, and a load that finished without suspending must have
    // the last word on the body.
    _mostrar();
    _cargar();
}

QList<QWidget*> ListaElegirGrupoQr::filas() const
{
    QList<QWidget*> r;
    // The search is recursive, as it has to be: the rows hang from the content of the scroll area,
    // not directly from this widget.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().startsWith(u"filaGrupoQr_"_s))
            r << w;
    return r;
}

// Replaces the whole body according to the state: an error wins over a tree, and with neither the
// list is still loading. Code that stores a good tree after a failure must therefore clear _error
// first.
void ListaElegirGrupoQr::_mostrar()
{
    using namespace DialogosGruposQrInterno;
    if (_cuerpo) {
        // Hiding takes the old body out of the layout now; destruction waits for the event loop,
        // since that body may contain the very button whose click led here.
        _cuerpo->hide();
        _cuerpo->deleteLater();
    }
    if (_error) {
        _cuerpo = textoCentrado(*_error, this);
    } else if (!_arbol) {
        auto* barra = new QProgressBar(this);
        barra->setObjectName(u"cargandoElegirGrupoQr"_s);
        // An empty range turns the bar into a busy indicator with no percentage.
        barra->setRange(0, 0);
        barra->setTextVisible(false);
        barra->setFixedHeight(4);
        auto* caja = new QWidget(this);
        auto* c = new QVBoxLayout(caja);
        c->addStretch();
        c->addWidget(barra);
        c->addStretch();
        _cuerpo = caja;
    } else {
        auto* vista = new QScrollArea(this);
        vista->setObjectName(u"filasElegirGrupoQr"_s);
        AreaTransparente::preparar(vista);
        auto* lista = new QWidget;
        auto* c = new QVBoxLayout(lista);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(0);
        const ArbolGruposQr arbol = *_arbol;
        for (const FilaGrupoQr& f : filasElegirGrupoQr(arbol, _excluir)) {
            const std::optional<qint64> sitio = f.grupo ? std::optional<qint64>(f.grupo->id) : std::nullopt;
            // Two empty optionals compare equal, so the top row is the one marked when the item is
            // in no group.
            const bool aqui = sitio == _actual;
            QPointer<ListaElegirGrupoQr> yo(this);
            // The path is worked out here and captured by value, so the choice returned matches
            // the tree the row was drawn from.
            const EleccionGrupoQr eleccion{sitio, arbol.textoRuta(sitio)};
            c->addWidget(new FilaElegir(
                f, aqui,
                [yo, eleccion] {
                    if (yo)
                        yo->_dialogo.cerrar(eleccion);
                },
                [yo, sitio] {
                    if (yo)
                        yo->_nuevo(sitio);
                },
                lista));
        }
        // Keeps the rows at the top when they do not fill the height.
        c->addStretch();
        AreaTransparente::ponerContenido(vista, lista);
        _cuerpo = vista;
    }
    _capa->addWidget(_cuerpo);
}

QCoro::Task<> ListaElegirGrupoQr::_cargar()
{
    QPointer<ListaElegirGrupoQr> yo(this);
    QPointer<CodigosQrRepositorio> repo = _repositorio;
    if (!repo)
        co_return;
    auto tarea = repo->grupos();
    auto r = co_await std::move(tarea);
    // The widget may have been destroyed during the wait; no member can be touched before this
    // test.
    if (!yo)
        co_return;
    if (r.ok()) {
        _arbol = ArbolGruposQr(std::move(r).valor());
        _error.reset();
    } else {
        _error = u"No se pudieron cargar: "_s + r.error().texto();
    }
    _mostrar();
}

// Asks for the name, inserts the group and reads the tree again, in that order. Cancelling the
// name leaves the list as it was, while a failure in either later step replaces the rows with its
// message.
QCoro::Task<> ListaElegirGrupoQr::_nuevo(std::optional<qint64> sitio)
{
    QPointer<ListaElegirGrupoQr> yo(this);
    const QString subtitulo =
        sitio && _arbol ? u"Dentro de "_s + _arbol->textoRuta(sitio) : u"En Códigos QR"_s;
    auto pregunta = pedirNombreGrupoQr(this, u"Nuevo grupo"_s, QString(), subtitulo);
    const auto nombre = co_await std::move(pregunta);
    if (!yo || !nombre || !_repositorio)
        co_return;
    QPointer<CodigosQrRepositorio> repo = _repositorio;
    auto crear = repo->crearGrupo(*nombre, sitio);
    const auto creado = co_await std::move(crear);
    if (!yo)
        co_return;
    if (!creado.ok()) {
        _error = u"No se pudo crear: "_s + creado.error().texto();
        _mostrar();
        co_return;
    }
    auto leer = repo->grupos();
    auto r = co_await std::move(leer);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _error = u"No se pudo crear: "_s + r.error().texto();
        _mostrar();
        co_return;
    }
    // The tree is read again instead of patched, so the path written below also reflects changes
    // made elsewhere in the meantime.
    _arbol = ArbolGruposQr(std::move(r).valor());
    // El grupo es el que devolvió la inserción, aunque otro haya creado a la vez uno del mismo nombre.
    if (_arbol->contiene(creado->id)) {
        _dialogo.cerrar(EleccionGrupoQr{creado->id, _arbol->textoRuta(creado->id)});
        co_return;
    }
    // The new group is not in the tree just read, so there is no path to return; the dialog stays
    // open with the fresh rows.
    _mostrar();
}

QCoro::Task<std::optional<EleccionGrupoQr>> elegirGrupoQr(QWidget* contexto, std::optional<qint64> actual,
                                                          CodigosQrRepositorio* repositorio,
                                                          QSet<qint64> excluir,
                                                          std::optional<QString> subtitulo, QString titulo)
{
    // The constructor below holds this guarded pointer and its own copies of the arguments, so it
    // does not depend on the caller's variables when it runs.
    QPointer<CodigosQrRepositorio> repo(repositorio);
    ConstructorDialogoEditor constructor = [actual, repo, excluir = std::move(excluir),
                                            subtitulo = std::move(subtitulo),
                                            titulo = std::move(titulo)](ContextoDialogoEditor d) -> QWidget* {
        auto* lista = new ListaElegirGrupoQr(d, actual, repo, excluir);
        // Closing without a value is what makes the result empty.
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarElegirGrupoQr"_s);
        return new MarcoDialogoEditor({.icono = TokensCodigosQr::iconoMoverACarpeta,
                                       .titulo = titulo,
                                       .subtitulo = subtitulo,
                                       .contenido = lista,
                                       .acciones = {cancelar},
                                       .anchoMaximo = 440,
                                       .peligro = false});
    };
    co_return co_await mostrarDialogoEditor<EleccionGrupoQr>(contexto, std::move(constructor));
}
