#include "BuscadorArchivosScreen.h"

#include "DialogosArchivos.h"
#include "PapeleraArchivosScreen.h"
#include "PiezasArchivos.h"
#include "TokensAdminArchivos.h"

#include "Main/Navegacion/Pestanas/Archivos/AvisoQrDependientes.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Visores/VisorImagenScreen.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Visores/VisorVideoScreen.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
namespace RAdm = ReglasAdminArchivos;
namespace TAdm = TokensAdminArchivos;

namespace BuscadorArchivosScreenInterno {

constexpr int altoFila = 62;
constexpr int altoLinea = 18;
constexpr int ladoAcciones = 32;

QColor colorBuscador(QRgb c)
{
    return QColor::fromRgba(c);
}

QFont fuenteBuscador(double px, int peso = QFont::Normal, bool cursiva = false)
{
    QFont f;
    f.setPixelSize(static_cast<int>(px));
    f.setWeight(static_cast<QFont::Weight>(peso));
    f.setItalic(cursiva);
    return f;
}

// Botón pintado de la barra: la cruz de la cabecera, la papelera (con su insignia) o escanear.
class BotonBuscador final : public QAbstractButton
{
public:
    enum class Clase
    {
        Cerrar,
        Papelera,
        Escanear
    };
    BotonBuscador(Clase clase, QWidget* padre) : QAbstractButton(padre), _clase(clase)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    void fijarInsignia(const QString& texto)
    {
        _insignia = texto;
        update();
    }
    void fijarSoloIcono(bool si)
    {
        _soloIcono = si;
        updateGeometry();
        update();
    }
    const QString& insignia() const { return _insignia; }
    QSize sizeHint() const override
    {
        if (_clase == Clase::Cerrar)
            return {28, 28};
        return {_soloIcono ? 40 : (_clase == Clase::Papelera ? 112 : 116), 34};
    }

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::EnabledChange)
            setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QAbstractButton::changeEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool encima = underMouse() && isEnabled();
        const QRectF r = QRectF(rect()).adjusted(0, _clase == Clase::Papelera ? 6 : 0,
                                                 _clase == Clase::Papelera ? -8 : 0, 0);
        QColor fondo, tinta;
        IconoMaterial icono;
        QString texto;
        switch (_clase) {
        case Clase::Cerrar:
            fondo = colorBuscador(TAdm::fondoCerrar);
            if (encima)
                fondo.setAlphaF(std::min(1.0F, fondo.alphaF() * 2.5F));
            tinta = colorBuscador(TAdm::textoCabecera);
            icono = IconoMaterial(0xe5cd);
            break;
        case Clase::Papelera:
            fondo = colorBuscador(TAdm::botonPapelera);
            tinta = colorBuscador(TAdm::nombre);
            icono = IconoMaterial(0xe872);
            texto = u"Papelera"_s;
            break;
        case Clase::Escanear:
            fondo = colorBuscador(!isEnabled() ? TAdm::botonApagado
                                  : encima     ? TAdm::botonEscanearEncima
                                               : TAdm::botonEscanear);
            tinta = colorBuscador(TAdm::textoCabecera);
            icono = IconoMaterial(0xe9e0);
            texto = u"Escanear"_s;
            break;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(r, 8, 8);
        if (_soloIcono || texto.isEmpty()) {
            icono.pintar(p, r, 18, tinta);
        } else {
            icono.pintar(p, QRectF(r.left() + 8, r.top(), 22, r.height()), 18, tinta);
            p.setPen(tinta);
            p.setFont(fuenteBuscador(13, QFont::DemiBold));
            p.drawText(r.adjusted(34, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, texto);
        }
        if (_clase == Clase::Papelera && !_insignia.isEmpty()) {
            p.setFont(fuenteBuscador(10, QFont::Bold));
            const int ancho = std::max(18, p.fontMetrics().horizontalAdvance(_insignia) + 8);
            const QRectF insignia(width() - ancho, 0, ancho, 18);
            p.setPen(Qt::NoPen);
            p.setBrush(colorBuscador(TAdm::insignia));
            p.drawRoundedRect(insignia, 9, 9);
            p.setPen(colorBuscador(TAdm::textoCabecera));
            p.drawText(insignia, Qt::AlignCenter, _insignia);
        }
    }

private:
    Clase _clase;
    QString _insignia;
    bool _soloIcono = false;
};

// Filtro de la barra del escaneo: la píldora con su círculo y su texto, encendida o apagada.
class PildoraBuscador final : public QAbstractButton
{
public:
    PildoraBuscador(const QString& texto, QRgb tinta, QRgb fondo, QWidget* padre)
        : QAbstractButton(padre), _tinta(tinta), _fondo(fondo)
    {
        setText(texto);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        return {QFontMetrics(fuenteBuscador(11.5, QFont::DemiBold)).horizontalAdvance(text()) + 36, 26};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool on = isChecked();
        QColor borde = colorBuscador(_tinta);
        borde.setAlphaF(0.4);
        p.setPen(on ? QPen(borde, 1) : Qt::NoPen);
        p.setBrush(colorBuscador(on ? _fondo : TAdm::pildoraApagada));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const QRectF circulo(8, (height() - 14) / 2.0, 14, 14);
        if (on) {
            p.setPen(Qt::NoPen);
            p.setBrush(colorBuscador(_tinta));
            p.drawEllipse(circulo);
            IconoMaterial(0xe5ca).pintar(p, circulo, 11, colorBuscador(TAdm::textoCabecera));
        } else {
            p.setPen(QPen(colorBuscador(TAdm::aroApagado), 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circulo.adjusted(0.7, 0.7, -0.7, -0.7));
        }
        p.setPen(colorBuscador(on ? _tinta : TAdm::textoApagado));
        p.setFont(fuenteBuscador(11.5, QFont::DemiBold));
        p.drawText(QRectF(28, 0, width() - 34, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QRgb _tinta;
    QRgb _fondo;
};

// Los resultados del controlador como filas de una vista: no guarda nada, pregunta al controlador.
class ModeloBuscador final : public QAbstractListModel
{
public:
    ModeloBuscador(BuscadorArchivosController* c, QObject* padre) : QAbstractListModel(padre), _c(c) {}
    int rowCount(const QModelIndex& padre) const override
    {
        return padre.isValid() || !_c ? 0 : static_cast<int>(_c->resultados().size());
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!_c || !i.isValid() || i.row() >= _c->resultados().size())
            return {};
        if (rol == Qt::DisplayRole || rol == Qt::AccessibleTextRole) {
            const auto& f = _c->resultado(i.row());
            return f.nombre.isEmpty() ? u"Sin nombre"_s : f.nombre;
        }
        return {};
    }
    void reiniciar()
    {
        beginResetModel();
        endResetModel();
    }
    // Las mismas filas con otra altura o marca: se recolocan sin perder el desplazamiento.
    void recolocar()
    {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }

private:
    QPointer<BuscadorArchivosController> _c;
};

// Una fila de resultado:
//
//   ┌───┬───────────────────────────────────────────────────────────┐
//   │▌  │ ┌────┐  Nombre…                                   ✓   ⋮   │  62 px de alto
//   │▌  │ │tipo│  📁 Ruta de la carpeta…                             │
//   │▌  │ └────┘  ⚠ motivo (rojo, cursiva)                           │  +18 por línea
//   │▌  │         ⧉ También en: …  (ámbar, cursiva)                  │
//   └───┴───────────────────────────────────────────────────────────┘
//   ▌: 3 px, rojo en un problema y ámbar en un duplicado.
class PintorFilaBuscador final : public QStyledItemDelegate
{
public:
    PintorFilaBuscador(BuscadorArchivosController* c, QObject* padre) : QStyledItemDelegate(padre), _c(c) {}

    int lineasExtra(const RAdm::FilaBuscador& f) const
    {
        const auto e = _c->estadoDe(f.id);
        return (e && !e->correcto ? 1 : 0) + (_c->duplicados().contains(f.id) ? 1 : 0);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        if (!_c || i.row() >= _c->resultados().size())
            return {0, altoFila};
        return {0, altoFila + altoLinea * lineasExtra(_c->resultado(i.row()))};
    }
    static QRect rectAcciones(const QRect& fila)
    {
        return {fila.right() - ladoAcciones - 8, fila.top() + (altoFila - ladoAcciones) / 2, ladoAcciones,
                ladoAcciones};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (!_c || i.row() >= _c->resultados().size())
            return;
        const auto& f = _c->resultado(i.row());
        const auto estado = _c->estadoDe(f.id);
        const bool problema = estado && !estado->correcto;
        const bool duplicado = _c->duplicados().contains(f.id);
        const bool encima = o.state & QStyle::State_MouseOver;
        const QRect r = o.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QRgb fondo = TAdm::fondoPanel;
        if (encima)
            fondo = TAdm::filaEncima;
        else if (problema)
            fondo = TAdm::fondoProblema;
        else if (duplicado)
            fondo = TAdm::fondoDuplicado;
        p->fillRect(r, colorBuscador(fondo));
        if (problema || duplicado)
            p->fillRect(QRect(r.left(), r.top(), 3, r.height()),
                        colorBuscador(problema ? TAdm::problema : TAdm::duplicado));
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colorBuscador(TAdm::linea));
        const auto& e = RAdm::estilo(f.categoria);
        const QRectF insignia(r.left() + 16, r.top() + (altoFila - 36) / 2.0, 36, 36);
        p->setPen(Qt::NoPen);
        p->setBrush(colorBuscador(e.tesela));
        p->drawEllipse(insignia);
        e.icono.pintar(*p, insignia, 19, colorBuscador(e.color));
        const int x = r.left() + 64;
        const int derecha = r.right() - ladoAcciones - 44;
        p->setFont(fuenteBuscador(14, QFont::DemiBold));
        p->setPen(colorBuscador(TAdm::nombre));
        const QString nombre = f.nombre.isEmpty() ? u"Sin nombre"_s : f.nombre;
        p->drawText(QRect(x, r.top() + 11, derecha - x, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(nombre, Qt::ElideRight, derecha - x));
        const QString ruta = _c->rutaDe(f.carpetaId);
        IconoMaterial(0xe2c7).pintar(*p, QRectF(x, r.top() + 33, 14, 16), 13,
                                     colorBuscador(TAdm::iconoSuave));
        p->setFont(fuenteBuscador(12));
        p->setPen(colorBuscador(TAdm::ruta));
        p->drawText(QRect(x + 18, r.top() + 33, derecha - x - 18, 16), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(ruta.isEmpty() ? u"Carpeta raíz"_s : ruta, Qt::ElideRight,
                                                derecha - x - 18));
        int y = r.top() + altoFila - 8;
        p->setFont(fuenteBuscador(12, QFont::Normal, true));
        if (problema) {
            IconoMaterial(0xe000).pintar(*p, QRectF(x, y, 14, 16), 13, colorBuscador(TAdm::problema));
            p->setPen(colorBuscador(TAdm::problema));
            p->drawText(QRect(x + 18, y, derecha - x - 18, 16), Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(estado->motivo, Qt::ElideRight, derecha - x - 18));
            y += altoLinea;
        }
        if (duplicado) {
            IconoMaterial(0xe14d).pintar(*p, QRectF(x, y, 14, 16), 13, colorBuscador(TAdm::duplicado));
            p->setPen(colorBuscador(TAdm::duplicado));
            p->drawText(QRect(x + 18, y, derecha - x - 18, 16), Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(_c->tambienEn(f.id), Qt::ElideRight, derecha - x - 18));
        }
        const QRect acciones = rectAcciones(r);
        const QRectF marca(acciones.left() - 30, acciones.top() + 4, 24, 24);
        if (estado)
            IconoMaterial(estado->correcto ? 0xe86c : 0xe000)
                .pintar(*p, marca, 20, colorBuscador(estado->correcto ? TAdm::correcto : TAdm::problema));
        else if (encima)
            IconoMaterial(0xe5cc).pintar(*p, marca, 20, colorBuscador(TAdm::iconoSuave));
        if (_c->reparando(f.id)) {
            p->setPen(QPen(colorBuscador(TAdm::cabecera), 2));
            p->drawArc(QRectF(acciones).adjusted(9, 9, -9, -9), 90 * 16, 270 * 16);
        } else {
            IconoMaterial(0xe5d4).pintar(*p, acciones, 20, colorBuscador(TAdm::ruta));
        }
        p->restore();
    }

private:
    QPointer<BuscadorArchivosController> _c;
};

// Cubre la lista mientras se abre un archivo y se queda con los clics.
class VeloBuscador final : public QWidget
{
public:
    explicit VeloBuscador(QWidget* padre) : QWidget(padre)
    {
        auto* capa = new QVBoxLayout(this);
        capa->addWidget(new PiezasArchivos::CargandoArchivos(36, this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), colorBuscador(TAdm::veloOcupado));
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

// La galería de la carpeta para el visor de imágenes (parámetros por valor: no es una lambda).
QCoro::Task<Resultado<QList<EntradaGaleria>, QString>> galeriaBuscador(QPointer<AlmacenArchivos> almacen,
                                                                       QString carpetaId)
{
    if (!almacen)
        co_return Resultado<QList<EntradaGaleria>, QString>::fallo(u"El almacén se cerró"_s);
    co_return co_await almacen->galeria(std::move(carpetaId));
}

// La posición del archivo entre las imágenes de su carpeta como las lista la galería (por id; jpg, jpeg,
// png y gif), o 0.
int indiceImagen(const QVector<RAdm::FilaBuscador>& filas, const RAdm::FilaBuscador& f)
{
    QList<qint64> ids;
    for (const auto& g : filas) {
        const QString ext = RAdm::extension(g.nombre);
        if (g.carpetaId == f.carpetaId && (ext == u"jpg" || ext == u"jpeg" || ext == u"png" || ext == u"gif"))
            ids.append(g.id.toLongLong());
    }
    std::sort(ids.begin(), ids.end());
    const auto pos = ids.indexOf(f.id.toLongLong());
    return pos < 0 ? 0 : static_cast<int>(pos);
}

QString comillas(const QString& t)
{
    return u'"' + t + u'"';
}

} // namespace BuscadorArchivosScreenInterno

BuscadorArchivosScreen::BuscadorArchivosScreen(AlmacenArchivos* almacen, AlAbrirCarpeta alAbrirCarpeta,
                                               QWidget* padre)
    : QWidget(padre), _almacen(almacen), _repo(new AdminArchivosRepositorio(almacen, this)),
      _controlador(new BuscadorArchivosController(_repo, this)), _alAbrirCarpeta(std::move(alAbrirCarpeta))
{
    using namespace BuscadorArchivosScreenInterno;
    setObjectName(u"buscadorArchivos"_s);
    _construir();
    connect(_controlador, &BuscadorArchivosController::cambiado, this, &BuscadorArchivosScreen::_actualizar);
    connect(_controlador, &BuscadorArchivosController::filasCambiadas, this,
            [this] { static_cast<ModeloBuscador*>(_lista->model())->recolocar(); });
    _actualizar();
    QCoro::connect(cargar(), this, [] {});
}

BuscadorArchivosScreen::~BuscadorArchivosScreen() = default;

std::function<QString(QWidget*)>& BuscadorArchivosScreen::selectorReemplazo()
{
    using namespace BuscadorArchivosScreenInterno;
    static std::function<QString(QWidget*)> selector;
    return selector;
}

QSize BuscadorArchivosScreen::tamanoDialogo(QSize ventana)
{
    using namespace BuscadorArchivosScreenInterno;
    const bool estrecha = ventana.width() < anchoCompacto;
    const int margenX = estrecha ? 10 : 24;
    const int margenY = estrecha ? 16 : 24;
    return {std::min(anchoMaximo, ventana.width() - 2 * margenX),
            std::min(static_cast<int>(ventana.height() * 0.88), ventana.height() - 2 * margenY)};
}

void BuscadorArchivosScreen::_construir()
{
    using namespace BuscadorArchivosScreenInterno;
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 16);
    capa->setSpacing(0);

    auto* cabecera = new QWidget(this);
    cabecera->setObjectName(u"cabeceraBuscador"_s);
    cabecera->setFixedHeight(56);
    auto* capaCabecera = new QHBoxLayout(cabecera);
    capaCabecera->setContentsMargins(20, 0, 14, 0);
    auto* titulo = new QLabel(u"Buscar en todos los archivos"_s, cabecera);
    titulo->setObjectName(u"tituloBuscador"_s);
    titulo->setFont(fuenteBuscador(16, QFont::Bold));
    QPalette paleta = titulo->palette();
    paleta.setColor(QPalette::WindowText, colorBuscador(TAdm::textoCabecera));
    titulo->setPalette(paleta);
    auto* lupa = new QLabel(QString(QChar(0xe8b6)), cabecera);
    lupa->setFont(IconoMaterial::fuente(22));
    lupa->setPalette(paleta);
    capaCabecera->addWidget(lupa);
    capaCabecera->addSpacing(8);
    capaCabecera->addWidget(titulo, 1);
    auto* cerrar = new BotonBuscador(BotonBuscador::Clase::Cerrar, cabecera);
    cerrar->setObjectName(u"cerrarBuscador"_s);
    connect(cerrar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    capaCabecera->addWidget(cerrar);
    capa->addWidget(cabecera);

    _filtros = new QWidget(this);
    _campo = new QLineEdit(_filtros);
    _campo->setObjectName(u"campoBuscador"_s);
    _campo->setPlaceholderText(u"Buscar por nombre de archivo…"_s);
    _campo->setClearButtonEnabled(true);
    _campo->setMinimumHeight(36);
    connect(_campo, &QLineEdit::textChanged, _controlador, &BuscadorArchivosController::fijarTexto);
    _carpeta = new QComboBox(_filtros);
    _carpeta->setObjectName(u"carpetaBuscador"_s);
    _carpeta->setMinimumHeight(36);
    _carpeta->setMaxVisibleItems(10);
    connect(_carpeta, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const QVariant id = _carpeta->itemData(i);
        _controlador->fijarCarpeta(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    _tipo = new QComboBox(_filtros);
    _tipo->setObjectName(u"tipoBuscador"_s);
    _tipo->setMinimumHeight(36);
    for (const auto& c : RAdm::categorias()) {
        QPixmap muestra(18, 18);
        muestra.fill(Qt::transparent);
        QPainter p(&muestra);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colorBuscador(c.tesela));
        p.drawEllipse(QRectF(0, 0, 18, 18));
        c.icono.pintar(p, QRectF(0, 0, 18, 18), 12, colorBuscador(c.color));
        p.end();
        _tipo->addItem(QIcon(muestra), c.etiqueta, static_cast<int>(c.categoria));
    }
    connect(_tipo, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        _controlador->fijarTipo(static_cast<RAdm::Categoria>(_tipo->itemData(i).toInt()));
    });
    capa->addWidget(_filtros);

    auto* barra = new QWidget(this);
    auto* capaBarra = new QHBoxLayout(barra);
    capaBarra->setContentsMargins(20, 4, 20, 10);
    capaBarra->setSpacing(8);
    _resumen = new QLabel(barra);
    _resumen->setObjectName(u"resumenEscaneo"_s);
    _resumen->setFont(fuenteBuscador(12, QFont::DemiBold));
    // En una barra estrecha el resumen baja a una segunda línea en lugar de cortarse.
    _resumen->setWordWrap(true);
    _iconoResumen = new QLabel(barra);
    _iconoResumen->setFixedSize(16, 16);
    _iconoResumen->hide();
    _soloProblemas = new PildoraBuscador(u"Solo problemas"_s, TAdm::problema, TAdm::fondoProblema, barra);
    _soloProblemas->setObjectName(u"soloProblemas"_s);
    connect(_soloProblemas, &QAbstractButton::toggled, _controlador,
            &BuscadorArchivosController::fijarSoloProblemas);
    _soloDuplicados = new PildoraBuscador(u"Solo duplicados"_s, TAdm::duplicado, TAdm::fondoDuplicado, barra);
    _soloDuplicados->setObjectName(u"soloDuplicados"_s);
    connect(_soloDuplicados, &QAbstractButton::toggled, _controlador,
            &BuscadorArchivosController::fijarSoloDuplicados);
    _papelera = new BotonBuscador(BotonBuscador::Clase::Papelera, barra);
    _papelera->setObjectName(u"botonPapelera"_s);
    connect(_papelera, &QAbstractButton::clicked, this,
            [this] { QCoro::connect(abrirPapelera(), this, [] {}); });
    _escanear = new BotonBuscador(BotonBuscador::Clase::Escanear, barra);
    _escanear->setObjectName(u"botonEscanear"_s);
    connect(_escanear, &QAbstractButton::clicked, this,
            [this] { QCoro::connect(_controlador->escanear(), this, [] {}); });
    capaBarra->addWidget(_iconoResumen);
    capaBarra->addWidget(_resumen, 1);
    capaBarra->addWidget(_soloProblemas);
    capaBarra->addWidget(_soloDuplicados);
    capaBarra->addSpacing(6);
    capaBarra->addWidget(_papelera);
    capaBarra->addWidget(_escanear);
    capa->addWidget(barra);

    auto* linea = new QWidget(this);
    linea->setFixedHeight(1);
    linea->setAutoFillBackground(true);
    QPalette pl = linea->palette();
    pl.setColor(QPalette::Window, colorBuscador(TAdm::linea));
    linea->setPalette(pl);
    capa->addWidget(linea);

    auto* zona = new QWidget(this);
    _pila = new QStackedLayout(zona);
    _pila->setStackingMode(QStackedLayout::StackOne);
    _cargando = new QWidget(zona);
    auto* capaCargando = new QVBoxLayout(_cargando);
    capaCargando->addWidget(new PiezasArchivos::CargandoArchivos(40, _cargando), 0, Qt::AlignCenter);
    _vacia = new QWidget(zona);
    _vacia->setObjectName(u"buscadorVacio"_s);
    auto* capaVacia = new QVBoxLayout(_vacia);
    capaVacia->setAlignment(Qt::AlignCenter);
    auto* iconoVacio = new QLabel(QString(QChar(0xea76)), _vacia);
    iconoVacio->setFont(IconoMaterial::fuente(44));
    iconoVacio->setAlignment(Qt::AlignCenter);
    auto* textoVacio = new QLabel(u"No se han encontrado archivos"_s, _vacia);
    textoVacio->setObjectName(u"textoBuscadorVacio"_s);
    textoVacio->setAlignment(Qt::AlignCenter);
    capaVacia->addWidget(iconoVacio);
    capaVacia->addWidget(textoVacio);
    _lista = new QListView(zona);
    _lista->setObjectName(u"listaBuscador"_s);
    _lista->setFrameShape(QFrame::NoFrame);
    _lista->setMouseTracking(true);
    _lista->setSelectionMode(QAbstractItemView::NoSelection);
    _lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _lista->setLayoutMode(QListView::Batched);
    _lista->setBatchSize(200);
    _lista->setModel(new ModeloBuscador(_controlador, _lista));
    _lista->setItemDelegate(new PintorFilaBuscador(_controlador, _lista));
    _lista->viewport()->setAttribute(Qt::WA_Hover);
    _lista->viewport()->installEventFilter(this);
    connect(_lista, &QListView::clicked, this, [this](const QModelIndex& i) {
        if (PintorFilaBuscador::rectAcciones(_lista->visualRect(i)).contains(_ultimaSuelta)) {
            const QRect boton = PintorFilaBuscador::rectAcciones(_lista->visualRect(i));
            QCoro::connect(menuFila(i.row(), _lista->viewport()->mapToGlobal(boton.bottomRight())), this,
                           [] {});
        } else {
            QCoro::connect(abrir(i.row()), this, [] {});
        }
    });
    _pila->addWidget(_cargando);
    _pila->addWidget(_vacia);
    _pila->addWidget(_lista);
    capa->addWidget(zona, 1);
    _velo = new VeloBuscador(zona);
    _velo->hide();
    _colocarFiltros();
}

void BuscadorArchivosScreen::_colocarFiltros()
{
    using namespace BuscadorArchivosScreenInterno;
    delete _filtros->layout();
    if (_compacta) {
        auto* capa = new QVBoxLayout(_filtros);
        capa->setContentsMargins(16, 12, 16, 6);
        capa->setSpacing(8);
        capa->addWidget(_campo);
        auto* fila = new QHBoxLayout;
        fila->setSpacing(8);
        fila->addWidget(_carpeta, 1);
        fila->addWidget(_tipo, 1);
        capa->addLayout(fila);
    } else {
        auto* capa = new QHBoxLayout(_filtros);
        capa->setContentsMargins(20, 14, 20, 6);
        capa->setSpacing(10);
        capa->addWidget(_campo, 3);
        capa->addWidget(_carpeta, 2);
        capa->addWidget(_tipo, 2);
    }
    static_cast<BotonBuscador*>(_papelera)->fijarSoloIcono(_compacta);
    static_cast<BotonBuscador*>(_escanear)->fijarSoloIcono(_compacta);
}

void BuscadorArchivosScreen::_rellenarCarpetas()
{
    using namespace BuscadorArchivosScreenInterno;
    const auto& opciones = _controlador->opcionesCarpeta();
    _carpeta->clear();
    _carpeta->addItem(u"Todas las carpetas"_s);
    for (const auto& o : opciones) {
        // Sangría de 16 px por nivel en la lista; el elegido se ve sin ella (la quita `_actualizar`).
        const IconoMaterial icono = o.nivel == 0 ? IconoMaterial(0xe2c7) : IconoMaterial(0xe5da);
        QPixmap muestra(18 + 16 * o.nivel, 18);
        muestra.fill(Qt::transparent);
        QPainter p(&muestra);
        icono.pintar(p, QRectF(16 * o.nivel, 0, 18, 18), 16, colorBuscador(TAdm::ruta));
        p.end();
        _carpeta->addItem(QIcon(muestra), o.nombre, o.id);
    }
    _opcionesPuestas = static_cast<int>(opciones.size());
}

void BuscadorArchivosScreen::_actualizar()
{
    using namespace BuscadorArchivosScreenInterno;
    const auto* c = _controlador;
    if (_opcionesPuestas != c->opcionesCarpeta().size() ||
        _carpeta->count() != c->opcionesCarpeta().size() + 1)
        _rellenarCarpetas();
    const int elegida = c->carpetaFiltro() ? _carpeta->findData(*c->carpetaFiltro()) : 0;
    if (_carpeta->currentIndex() != std::max(0, elegida))
        _carpeta->setCurrentIndex(std::max(0, elegida));
    if (_versionVista != c->versionResultados()) {
        _versionVista = c->versionResultados();
        static_cast<ModeloBuscador*>(_lista->model())->reiniciar();
    }
    _pila->setCurrentWidget(c->cargando()               ? _cargando
                            : c->resultados().isEmpty() ? _vacia
                                                        : static_cast<QWidget*>(_lista));
    _velo->setGeometry(_velo->parentWidget()->rect());
    _velo->setVisible(c->ocupado());
    if (c->ocupado())
        _velo->raise();
    static_cast<BotonBuscador*>(_papelera)->fijarInsignia(RAdm::textoInsignia(c->enPapelera()));
    _escanear->setEnabled(c->puedeEscanear());
    // Resumen: el progreso mientras escanea; con estados, el texto y los filtros que tocan.
    const int p = c->problemas();
    const int d = static_cast<int>(c->duplicados().size());
    QString texto;
    QRgb tinta = TAdm::ruta;
    std::optional<IconoMaterial> icono;
    if (c->escaneando()) {
        texto = u"Escaneando… "_s + QString::number(c->revisados()) + u" / "_s + QString::number(c->total());
        tinta = TAdm::cabecera;
    } else if (!c->estados().isEmpty()) {
        const auto r = RAdm::resumen(static_cast<int>(c->estados().size()), p, d);
        texto = r.texto;
        icono = IconoMaterial(r.tono == RAdm::TonoResumen::Correcto ? 0xe86c : 0xe000);
        tinta = r.tono == RAdm::TonoResumen::Correcto    ? TAdm::correcto
                : r.tono == RAdm::TonoResumen::Problemas ? TAdm::problema
                                                         : TAdm::duplicado;
    }
    _resumen->setText(texto);
    QPalette paleta = _resumen->palette();
    paleta.setColor(QPalette::WindowText, colorBuscador(tinta));
    _resumen->setPalette(paleta);
    _resumen->setToolTip(texto);
    _iconoResumen->setVisible(icono.has_value());
    if (icono) {
        const qreal escala = devicePixelRatioF();
        QPixmap imagen(QSize(16, 16) * escala);
        imagen.setDevicePixelRatio(escala);
        imagen.fill(Qt::transparent);
        QPainter pintor(&imagen);
        pintor.setRenderHint(QPainter::Antialiasing);
        icono->pintar(pintor, QRectF(0, 0, 16, 16), 16, colorBuscador(tinta));
        pintor.end();
        _iconoResumen->setPixmap(imagen);
    }
    _soloProblemas->setVisible(!c->escaneando() && p > 0);
    _soloDuplicados->setVisible(!c->escaneando() && d > 0);
    emit vistaCambiada();
}

void BuscadorArchivosScreen::paintEvent(QPaintEvent*)
{
    using namespace BuscadorArchivosScreenInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tarjeta;
    tarjeta.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(tarjeta, colorBuscador(TAdm::fondoPanel));
    p.setClipPath(tarjeta);
    p.fillRect(QRect(0, 0, width(), 56), colorBuscador(TAdm::cabecera));
}

bool BuscadorArchivosScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    using namespace BuscadorArchivosScreenInterno;
    if (_lista && objeto == _lista->viewport() && evento->type() == QEvent::MouseButtonRelease)
        _ultimaSuelta = static_cast<QMouseEvent*>(evento)->position().toPoint();
    return QWidget::eventFilter(objeto, evento);
}

void BuscadorArchivosScreen::resizeEvent(QResizeEvent* evento)
{
    using namespace BuscadorArchivosScreenInterno;
    QWidget::resizeEvent(evento);
    const bool compacta = window() && window()->width() < anchoCompacto;
    if (compacta != _compacta) {
        _compacta = compacta;
        _colocarFiltros();
    }
    if (_velo)
        _velo->setGeometry(_velo->parentWidget()->rect());
}

QRect BuscadorArchivosScreen::rectAcciones(int fila) const
{
    using namespace BuscadorArchivosScreenInterno;
    return PintorFilaBuscador::rectAcciones(_lista->visualRect(_lista->model()->index(fila, 0)));
}

void BuscadorArchivosScreen::_mensaje(const QString& texto, QRgb fondo, char16_t icono)
{
    using namespace BuscadorArchivosScreenInterno;
    SnackBarUtils::mostrar(this, texto, QString(QChar(icono)), colorBuscador(fondo));
}

// ---------------------------------------------------------------------------------------------
// Acciones

QCoro::Task<> BuscadorArchivosScreen::cargar()
{
    using namespace BuscadorArchivosScreenInterno;
    QPointer<BuscadorArchivosScreen> yo(this);
    const auto fallo = co_await _controlador->cargar();
    if (!yo || !fallo)
        co_return;
    _mensaje(u"Error cargando archivos: "_s + *fallo, TAdm::error, 0xe14b);
}

// Tras cada espera comprueba que el buscador sigue abierto; la marca de ocupado se quita en todo caso.
QCoro::Task<> BuscadorArchivosScreen::abrir(int fila)
{
    using namespace BuscadorArchivosScreenInterno;
    if (_controlador->ocupado() || fila < 0 || fila >= _controlador->resultados().size())
        co_return;
    QPointer<BuscadorArchivosScreen> yo(this);
    const RAdm::FilaBuscador f = _controlador->resultado(fila);
    const QString nombre = f.nombre;
    _controlador->fijarOcupado(true);
    Navegador* raiz = Navegador::raizDe(this);
    if (f.categoria == RAdm::Categoria::Imagenes) {
        const int indice = indiceImagen(_controlador->filas(), f);
        _controlador->fijarOcupado(false);
        if (!raiz)
            co_return;
        QPointer<AlmacenArchivos> almacen = _almacen;
        const QString carpeta = f.carpetaId;
        auto* galeria = new VisorImagenScreen(
            [almacen, carpeta] { return galeriaBuscador(almacen, carpeta); }, indice, {});
        galeria->setObjectName(u"visorImagen"_s);
        QPointer<VisorImagenScreen> visor(galeria);
        raiz->empujar(galeria);
        co_return;
    }
    if (f.categoria == RAdm::Categoria::Manuales) {
        _controlador->fijarOcupado(false);
        if (_alAbrirCarpeta)
            _alAbrirCarpeta(f.carpetaId, _controlador->nombreCarpeta(f.carpetaId), f.id);
        co_return;
    }
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    ClienteBackend::OpcionesTransferencia opciones;
    opciones.corte = this;
    const auto r = co_await _almacen->descargarArchivo(f.fila, &bytes, std::move(opciones));
    if (!yo)
        co_return;
    _controlador->fijarOcupado(false);
    if (!r.ok()) {
        _mensaje(u"Error abriendo archivo: "_s + AlmacenArchivos::descripcion(r.error()), TAdm::error,
                 0xe14b);
        co_return;
    }
    if (!raiz || (f.categoria != RAdm::Categoria::Pdf && f.categoria != RAdm::Categoria::Videos)) {
        _mensaje(u"Este tipo de archivo no se puede previsualizar"_s, TAdm::aviso, 0xe88e);
        co_return;
    }
    QWidget* visor = nullptr;
    if (f.categoria == RAdm::Categoria::Pdf) {
        auto* pdf = new VisorPDFScreen(bytes.data(), nombre, {});
        pdf->setObjectName(u"visorPdf"_s);
        visor = pdf;
    } else {
        auto* video = new VisorVideoScreen(bytes.data(), nombre, {});
        video->setObjectName(u"visorVideo"_s);
        visor = video;
    }
    raiz->empujar(visor);
}

void BuscadorArchivosScreen::irACarpeta(int fila)
{
    using namespace BuscadorArchivosScreenInterno;
    if (fila < 0 || fila >= _controlador->resultados().size())
        return;
    const auto& f = _controlador->resultado(fila);
    if (f.carpetaId.isEmpty() || !_controlador->carpetaCargada(f.carpetaId)) {
        _mensaje(u"La carpeta de este archivo ya no existe"_s, TAdm::aviso, 0xe88e);
        return;
    }
    if (_alAbrirCarpeta)
        _alAbrirCarpeta(f.carpetaId, _controlador->nombreCarpeta(f.carpetaId), std::nullopt);
}

QCoro::Task<> BuscadorArchivosScreen::menuFila(int fila, QPoint global)
{
    using namespace BuscadorArchivosScreenInterno;
    if (fila < 0 || fila >= _controlador->resultados().size())
        co_return;
    QPointer<BuscadorArchivosScreen> yo(this);
    const RAdm::FilaBuscador f = _controlador->resultado(fila);
    if (_controlador->reparando(f.id))
        co_return;
    std::vector<PiezasArchivos::EntradaMenu> entradas{
        {u"ir"_s, IconoMaterial(0xe2c8), u"Ir a la carpeta"_s},
        {u"renombrar"_s, IconoMaterial(0xe3c9), u"Renombrar"_s},
    };
    if (_controlador->ofreceReemplazar(f))
        entradas.push_back({u"reemplazar"_s, IconoMaterial(0xe881), u"Reemplazar archivo"_s});
    if (_controlador->ofreceRestaurar(f))
        entradas.push_back({u"restaurar"_s, IconoMaterial(0xe8b3), u"Intentar restaurar"_s});
    entradas.push_back({u"eliminar"_s, IconoMaterial(0xe872), u"Eliminar"_s, true});
    const QPoint esquina = global - QPoint(PiezasArchivos::MenuCarpeta::ancho, -6);
    const auto elegida = co_await PiezasArchivos::MenuCarpeta::elegir(this, esquina, std::move(entradas));
    if (!yo || !elegida)
        co_return;
    if (*elegida == u"ir") {
        for (int i = 0; i < _controlador->resultados().size(); ++i)
            if (_controlador->resultado(i).id == f.id) {
                irACarpeta(i);
                break;
            }
    } else if (*elegida == u"renombrar") {
        co_await renombrar(f.id);
    } else if (*elegida == u"reemplazar") {
        co_await reemplazar(f.id);
    } else if (*elegida == u"restaurar") {
        co_await intentarRestaurar(f.id);
    } else if (*elegida == u"eliminar") {
        co_await eliminar(f.id);
    }
}

// Tras cada espera comprueba que el buscador sigue abierto.
QCoro::Task<> BuscadorArchivosScreen::renombrar(QString id)
{
    using namespace BuscadorArchivosScreenInterno;
    QPointer<BuscadorArchivosScreen> yo(this);
    const auto* actual = _controlador->fila(id);
    if (!actual)
        co_return;
    const RAdm::FilaBuscador f = *actual;
    const auto texto = co_await DialogosArchivos::pedirNombre(this, f.nombre);
    if (!yo || !texto)
        co_return;
    const QString nuevo = texto->trimmed();
    if (nuevo.isEmpty() || nuevo == f.nombre)
        co_return;
    if (RAdm::extension(f.nombre) != RAdm::extension(*texto)) {
        const bool seguir = co_await DialogosArchivos::confirmar(
            this, u"La extensión del archivo ha sido modificada. ¿Deseas continuar?"_s, u"Continuar"_s);
        if (!yo || !seguir)
            co_return;
    }
    const auto r = co_await _almacen->renombrarArchivo(f.fila, nuevo);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _mensaje(u"Error renombrando: "_s + AlmacenArchivos::descripcion(r.error()), TAdm::error, 0xe14b);
        co_return;
    }
    _controlador->renombrada(id, nuevo, AlmacenArchivos::nombreSeguro(nuevo));
    _mensaje(u"Archivo renombrado"_s, TAdm::exito, 0xe86c);
}

// Tras cada espera comprueba que el buscador sigue abierto.
QCoro::Task<> BuscadorArchivosScreen::eliminar(QString id)
{
    using namespace BuscadorArchivosScreenInterno;
    QPointer<BuscadorArchivosScreen> yo(this);
    const auto* actual = _controlador->fila(id);
    if (!actual)
        co_return;
    const RAdm::FilaBuscador f = *actual;
    const QString nombre = f.nombre.isEmpty() ? u"este archivo"_s : f.nombre;
    const bool si = co_await DialogosArchivos::confirmar(
        this, u"¿Mover el archivo "_s + comillas(nombre) + u" a la papelera?"_s, u"Mover a la papelera"_s);
    if (!yo || !si)
        co_return;
    if (!f.id.isEmpty()) {
        const ObjetosQr objetos{{f.id.toLongLong()}, {}};
        const bool seguir = co_await confirmarBorradoConQr(this, objetos);
        if (!yo || !seguir)
            co_return;
    }
    const QString ruta = _controlador->rutaDe(f.carpetaId);
    const auto r = co_await _almacen->enviarAPapelera(f.fila, ruta);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _mensaje(u"Error eliminando: "_s + AlmacenArchivos::descripcion(r.error()), TAdm::error, 0xe14b);
        co_return;
    }
    _controlador->enviadaAPapelera(id);
    _mensaje(u"Archivo movido a la papelera"_s, TAdm::exito, 0xe86c);
}

// Tras cada espera comprueba que el buscador sigue abierto; la marca de restaurar se quita en todo caso.
QCoro::Task<> BuscadorArchivosScreen::intentarRestaurar(QString id)
{
    using namespace BuscadorArchivosScreenInterno;
    QPointer<BuscadorArchivosScreen> yo(this);
    const auto* actual = _controlador->fila(id);
    if (!actual || actual->carpetaId.isEmpty() || !_controlador->carpetaCargada(actual->carpetaId))
        co_return;
    const RAdm::FilaBuscador f = *actual;
    _controlador->marcarRestaurando(id, true);
    const QString candidato = AlmacenArchivos::nombreSeguro(f.nombre);
    const auto h = co_await _repo->buscarObjeto(id, f.carpetaId, candidato, _controlador->idsCarpetas());
    if (!yo)
        co_return;
    const auto terminar = [this, &id] { _controlador->marcarRestaurando(id, false); };
    if (!h.ok()) {
        terminar();
        _mensaje(u"Error al intentar restaurar: "_s + AlmacenArchivos::descripcion(h.error()), TAdm::error,
                 0xe14b);
        co_return;
    }
    if (!h->carpetaId) {
        terminar();
        _mensaje(u"No se ha encontrado "_s + comillas(f.nombre) +
                     u" en ningún sitio del almacenamiento. Solo se puede recuperar subiéndolo de nuevo."_s,
                 TAdm::aviso, 0xe88e);
        co_return;
    }
    if (h->ocupado) {
        terminar();
        _mensaje(u"No se puede restaurar: "_s + comillas(candidato) + u" en "_s +
                     comillas(_controlador->nombreCarpeta(*h->carpetaId)) + u" ya es de otro archivo"_s,
                 TAdm::aviso, 0xe88e);
        co_return;
    }
    const bool propia = *h->carpetaId == f.carpetaId;
    QString pregunta = u"Se ha encontrado "_s + comillas(f.nombre);
    if (propia)
        pregunta += u" en su misma carpeta. ¿Reparar la referencia para que vuelva a abrirse?"_s;
    else
        pregunta += u" en otra carpeta ("_s + comillas(_controlador->nombreCarpeta(*h->carpetaId)) +
                    u"). ¿Actualizar la referencia para apuntar ahí?"_s;
    const bool si = co_await DialogosArchivos::confirmar(this, pregunta, u"Reparar"_s, false);
    if (!yo)
        co_return;
    if (!si) {
        terminar();
        co_return;
    }
    const QString carpeta = *h->carpetaId;
    const auto r = co_await _repo->repararReferencia(id, candidato, carpeta);
    if (!yo)
        co_return;
    terminar();
    if (!r.ok()) {
        _mensaje(u"Error al intentar restaurar: "_s + AlmacenArchivos::descripcion(r.error()), TAdm::error,
                 0xe14b);
        co_return;
    }
    _controlador->reparada(id, candidato, carpeta);
    _mensaje(u"Archivo restaurado"_s, TAdm::exito, 0xe86c);
}

// Tras cada espera comprueba que el buscador sigue abierto; la marca de reemplazar se quita en todo caso.
QCoro::Task<> BuscadorArchivosScreen::reemplazar(QString id)
{
    using namespace BuscadorArchivosScreenInterno;
    QPointer<BuscadorArchivosScreen> yo(this);
    const auto* actual = _controlador->fila(id);
    if (!actual)
        co_return;
    const RAdm::FilaBuscador f = *actual;
    const QString nombre = f.nombre.isEmpty() ? u"este archivo"_s : f.nombre;
    if (f.carpetaId.isEmpty() || !_controlador->carpetaCargada(f.carpetaId)) {
        _mensaje(u"No se puede reemplazar: la carpeta ya no existe"_s, TAdm::aviso, 0xe88e);
        co_return;
    }
    const auto& elegir = selectorReemplazo();
    const QString ruta = elegir ? elegir(this) : QFileDialog::getOpenFileName(this, u"Reemplazar archivo"_s);
    if (!yo || ruta.isEmpty())
        co_return;
    QFile fichero(ruta);
    QByteArray datos;
    if (fichero.open(QIODevice::ReadOnly))
        datos = fichero.readAll();
    if (datos.isEmpty() && !fichero.isOpen()) {
        _mensaje(u"No se pudo leer el archivo seleccionado"_s, TAdm::error, 0xe14b);
        co_return;
    }
    const bool si = co_await DialogosArchivos::confirmar(
        this,
        u"¿Reemplazar "_s + comillas(nombre) + u" por "_s + comillas(QFileInfo(ruta).fileName()) +
            u"? El archivo anterior se sustituirá y esta acción no se puede deshacer."_s,
        u"Reemplazar"_s);
    if (!yo || !si)
        co_return;
    _controlador->marcarReemplazando(id, true);
    const QString safe = f.safeName.trimmed().isEmpty() ? AlmacenArchivos::nombreSeguro(nombre) : f.safeName;
    const auto r = co_await _repo->reemplazar(id, f.carpetaId, safe, datos);
    if (!yo)
        co_return;
    _controlador->marcarReemplazando(id, false);
    if (!r.ok()) {
        _mensaje(u"Error reemplazando el archivo: "_s + AlmacenArchivos::descripcion(r.error()), TAdm::error,
                 0xe14b);
        co_return;
    }
    _controlador->reparada(id, safe, std::nullopt);
    _mensaje(u"Archivo reemplazado correctamente"_s, TAdm::exito, 0xe86c);
}

// Tras cerrarse la papelera, si el buscador sigue abierto, vuelve a cargar.
QCoro::Task<> BuscadorArchivosScreen::abrirPapelera()
{
    using namespace BuscadorArchivosScreenInterno;
    QPointer<BuscadorArchivosScreen> yo(this);
    co_await mostrarPapeleraArchivos(this, _repo);
    if (!yo)
        co_return;
    co_await cargar();
}

// ---------------------------------------------------------------------------------------------

QCoro::Task<> mostrarBuscadorArchivos(QWidget* contexto, AlmacenArchivos* almacen,
                                      AlAbrirCarpeta alAbrirCarpeta)
{
    using namespace BuscadorArchivosScreenInterno;
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize(1280, 720);
    // La carpeta se abre con el diálogo ya cerrado (después de esta vuelta del bucle).
    auto pendiente = std::make_shared<std::optional<std::tuple<QString, QString, std::optional<QString>>>>();
    auto yo = std::make_shared<QPointer<BuscadorArchivosScreen>>();
    auto* buscador = new BuscadorArchivosScreen(
        almacen, [pendiente, yo](QString id, QString nombre, std::optional<QString> archivo) {
            *pendiente = std::make_tuple(std::move(id), std::move(nombre), std::move(archivo));
            if (*yo)
                Dialogos::cerrar(yo->data());
        });
    *yo = buscador;
    OpcionesModal opciones;
    opciones.colorBarrera = QColor::fromRgba(TAdm::barrera);
    opciones.tamano = BuscadorArchivosScreen::tamanoDialogo(ventana);
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.transicion = Transicion::fundido(std::chrono::milliseconds(320));
    co_await Dialogos::mostrar(contexto, buscador, std::move(opciones));
    if (*pendiente && alAbrirCarpeta) {
        auto [id, nombre, archivo] = **pendiente;
        alAbrirCarpeta(id, nombre, archivo);
    }
}
