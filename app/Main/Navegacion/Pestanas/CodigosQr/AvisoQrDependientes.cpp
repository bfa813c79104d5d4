/*
 * Checks which QR codes would stop working if some files and folders were deleted, and asks the
 * user to confirm when there are some. confirmarBorradoConQr drives the flow: it sends the ids in
 * one remote call, leerDependientesQr turns the reply into rows, and construirAviso lays those
 * rows out in a dialog whose buttons close it with false or true. The boolean result means "go
 * ahead with the deletion". A check that cannot be made answers true, so a backend failure does
 * not block deleting, while a screen that is gone or hidden when it is time to ask answers false.
 */
#include "Main/Navegacion/Pestanas/Archivos/AvisoQrDependientes.h"

#include "TokensCodigosQr.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcAvisoQr, "qr")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace AvisoQrDependientesInterno {

// Fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas.
void registrarFallo(const QString& error)
{
    // noquote stops QDebug from putting quotation marks around the QString and escaping its
    // contents.
    qCDebug(lcAvisoQr).noquote() << u"No se pudieron comprobar los QR: "_s + error;
}

// A missing key and a JSON null both give an empty string. A value of another type comes back as
// its JSON text, so the number 7 reads as "7".
QString textoDe(const json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    if (it == fila.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// Un icono de la fuente de iconos en un cuadro fijo.
class IconoAvisoQr final : public QWidget
{
public:
    IconoAvisoQr(IconoMaterial icono, double tamano, QRgb color)
        : _icono(icono), _tamano(tamano), _color(color)
    {
        // The box is 4 larger than the icon, with decimals cut off: a size of 20 gives 24 by 24.
        setFixedSize(static_cast<int>(tamano) + 4, static_cast<int>(tamano) + 4);
    }

protected:
    void paintEvent(QPaintEvent* /*evento*/) override
    {
        QPainter p(this);
        _icono.pintar(p, rect(), _tamano, QColor::fromRgba(_color));
    }

private:
    IconoMaterial _icono;
    double _tamano;
    QRgb _color;
};

// El nombre del archivo en gris en una línea, cortado con puntos suspensivos al ancho que tenga.
class LineaArchivoQr final : public QLabel
{
public:
    // The whole name is kept apart from the label's own text, which resizeEvent fills in. Until
    // the first resize the label is blank and the tooltip alone carries the name.
    explicit LineaArchivoQr(QString texto) : _completo(std::move(texto))
    {
        setTextFormat(Qt::PlainText);
        // Ignored makes the layout disregard the width of the text, so a shortened text cannot in
        // turn change the width it was shortened to.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(_completo);
    }
    // A minimum width of zero lets the layout shrink the line below the length of its text; the
    // height still follows the font.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QLabel::resizeEvent(evento);
        // Cuts from the whole name and not from the text on show, so widening the line brings
        // characters back.
        setText(fontMetrics().elidedText(_completo, Qt::ElideRight, width()));
    }

private:
    QString _completo;
};

QWidget* filaDependiente(const DependienteQr& d)
{
    auto* fila = new QWidget;
    fila->setObjectName(u"filaAvisoQr"_s);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(12, 8, 12, 8);
    capa->setSpacing(10);
    capa->addWidget(new IconoAvisoQr(TokensCodigosQr::iconoQr, 20, TokensCodigosQr::acento), 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setContentsMargins(0, 0, 0, 0);
    textos->setSpacing(2);
    auto* nombre = new QLabel(d.qrNombre);
    // Plain text keeps a name containing angle brackets from being rendered as rich text.
    nombre->setTextFormat(Qt::PlainText);
    nombre->setWordWrap(true);
    nombre->setFont(Tokens::fuente(13.5, 700));
    QPalette paletaNombre = nombre->palette();
    paletaNombre.setColor(QPalette::WindowText, QColor::fromRgba(TokensCodigosQr::textoFuerte));
    nombre->setPalette(paletaNombre);
    auto* archivo = new LineaArchivoQr(d.archivoNombre);
    archivo->setFont(Tokens::fuente(12.5));
    QPalette paletaArchivo = archivo->palette();
    paletaArchivo.setColor(QPalette::WindowText, QColor::fromRgba(TokensCodigosQr::textoSuave));
    archivo->setPalette(paletaArchivo);
    textos->addWidget(nombre);
    textos->addWidget(archivo);
    // The stretch of 1 hands the text column the width the icon leaves over, and that is the width
    // the file name is cut to.
    capa->addLayout(textos, 1);
    return fila;
}

// La caja teñida y con borde de la lista, de 220 de alto como mucho; la lista se desplaza si no cabe.
class CajaAvisoQr final : public QScrollArea
{
public:
    explicit CajaAvisoQr(const QList<DependienteQr>& filas)
    {
        setObjectName(u"listaAvisoQr"_s);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // The list follows the width of the viewport, so long names wrap or are cut and do not
        // need sideways scrolling.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* lista = new QWidget;
        lista->setAutoFillBackground(false);
        auto* capa = new QVBoxLayout(lista);
        // A margin of 1 keeps the rows off the border that paintEvent draws around the viewport.
        capa->setContentsMargins(1, 1, 1, 1);
        capa->setSpacing(0);
        for (qsizetype i = 0; i < filas.size(); ++i) {
            // The divider goes before a row except the first, so 3 rows get 2 dividers and none
            // hangs at the end.
            if (i > 0) {
                auto* divisor = new QFrame;
                divisor->setFixedHeight(1);
                divisor->setAutoFillBackground(true);
                QPalette p = divisor->palette();
                p.setColor(QPalette::Window, QColor::fromRgba(TokensCodigosQr::divisor));
                divisor->setPalette(p);
                capa->addWidget(divisor);
            }
            capa->addWidget(filaDependiente(filas[i]));
        }
        setWidget(lista);
        // setWidget le da fondo propio: sin él se ve la caja teñida de debajo.
        lista->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setMaximumHeight(220);
    }

    QSize sizeHint() const override
    {
        // Asks for the height of the content plus 2 for the border, capped at 220: a list 100 high
        // asks for 102, one 300 high for 220.
        const int alto = widget() ? widget()->sizeHint().height() : 0;
        return {QScrollArea::sizeHint().width(), std::min(220, alto + 2)};
    }
    // The minimum height equals the preferred one, so a tight layout does not squeeze the list
    // further.
    QSize minimumSizeHint() const override { return {0, std::min(220, sizeHint().height())}; }

protected:
    void paintEvent(QPaintEvent* evento) override
    {
        {
            // Painting in a scroll area happens on its viewport, not on the widget itself. The
            // inner block destroys the painter before the base handler runs.
            QPainter p(viewport());
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor::fromRgba(TokensCodigosQr::bordeCaja), 1));
            p.setBrush(Tokens::conAlfa(TokensCodigosQr::acento, TokensCodigosQr::alfaCaja));
            // The inset of half a pixel centres the 1 wide pen on whole pixels, which keeps the
            // border sharp and inside the viewport.
            p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        }
        QScrollArea::paintEvent(evento);
    }
};

QWidget* construirAviso(ContextoDialogoEditor d, const QList<DependienteQr>& filas, bool definitivo)
{
    const TextosAvisoQr textos = textosAvisoQr(filas.size(), definitivo);
    auto* contenido = new QWidget;
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(14);
    auto* explicacion = new QLabel(textos.texto);
    explicacion->setObjectName(u"textoAvisoQr"_s);
    explicacion->setWordWrap(true);
    explicacion->setTextFormat(Qt::PlainText);
    explicacion->setFont(Tokens::fuente(13.5));
    QPalette paleta = explicacion->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensCodigosQr::textoFuerte));
    explicacion->setPalette(paleta);
    capa->addWidget(explicacion);
    capa->addWidget(new CajaAvisoQr(filas));
    // Each button keeps its own copy of d, and the value given to cerrar becomes the answer
    // confirmarBorradoConQr waits for.
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); });
    cancelar->setObjectName(u"cancelarAvisoQr"_s);
    auto* borrar = new BotonDialogoPrincipal(u"Borrar igualmente"_s, [d] { d.cerrar(true); });
    borrar->setObjectName(u"borrarAvisoQr"_s);
    return new MarcoDialogoEditor({.icono = TokensCodigosQr::iconoQr,
                                   .titulo = textos.titulo,
                                   .subtitulo = textos.subtitulo,
                                   .contenido = contenido,
                                   .acciones = {cancelar, borrar},
                                   .anchoMaximo = 460,
                                   .peligro = true});
}

} // namespace AvisoQrDependientesInterno

// Returns nullopt when the reply is not a list, which the caller must tell apart from an empty
// list: that one means no QR depends on the objects.
std::optional<QList<DependienteQr>> leerDependientesQr(const json& respuesta)
{
    if (!respuesta.is_array())
        return std::nullopt;
    QList<DependienteQr> filas;
    for (const auto& fila : respuesta) {
        if (!fila.is_object()) {
            // An entry that is not an object still counts as a blank row, so the warning appears
            // and its total matches the reply.
            filas.append(DependienteQr());
            continue;
        }
        filas.append(DependienteQr{AvisoQrDependientesInterno::textoDe(fila, "qr_nombre"),
                                   AvisoQrDependientesInterno::textoDe(fila, "archivo_nombre")});
    }
    return filas;
}

TextosAvisoQr textosAvisoQr(qsizetype filas, bool definitivo)
{
    const bool uno = filas == 1;
    TextosAvisoQr t;
    t.titulo = u"Importante: hay códigos QR que dejarán de funcionar"_s;
    // One row gives "Un código QR abre este archivo"; 3 rows give "3 códigos QR abren estos
    // archivos".
    t.subtitulo = uno ? u"Un código QR abre este archivo"_s
                      : QString::number(filas) + u" códigos QR abren estos archivos"_s;
    const QString ese = uno ? u"ese QR"_s : u"esos QR"_s;
    // Permanent deletion warns that there is no way back, while the recycle bin text promises that
    // restoring helps. The added "n" makes "vuelve" plural when there are several.
    if (definitivo)
        t.texto = u"Si lo borras para siempre, quien escanee "_s + ese +
                  u" verá que ya no está disponible, y no se podrá recuperar. Los QR ya impresos habría que "
                  u"cambiarlos de destino o reimprimirlos."_s;
    else
        t.texto = u"Mientras esté en la papelera, quien escanee "_s + ese +
                  u" verá que ya no está disponible. Si lo restauras, vuelve"_s + (uno ? QString() : u"n"_s) +
                  u" a funcionar."_s;
    return t;
}

// objetos is taken by value so that it lives in the coroutine's frame and survives the waits.
QCoro::Task<bool> confirmarBorradoConQr(QWidget* contexto, ObjetosQr objetos)
{
    // Held weakly because the screen can be destroyed while the reply is on its way.
    QPointer<QWidget> pantalla(contexto);
    QPointer<ClienteBackend> cliente =
        objetos.cliente ? objetos.cliente : QPointer(ClienteBackend::instancia());
    if (!cliente) {
        AvisoQrDependientesInterno::registrarFallo(u"sin cliente del backend"_s);
        co_return true;
    }
    json archivos = json::array();
    for (const qint64 id : objetos.archivos)
        archivos.push_back(id);
    json carpetas = json::array();
    for (const QString& id : objetos.carpetas)
        carpetas.push_back(id.toStdString());
    json parametros = json::object();
    parametros["p_archivos"] = archivos;
    parametros["p_carpetas"] = carpetas;
    const auto r = co_await cliente->rpc(u"qr_dependientes"_s, parametros);
    if (!r.ok()) {
        AvisoQrDependientesInterno::registrarFallo(r.error().texto());
        co_return true;
    }
    const auto filas = leerDependientesQr(r->datos);
    if (!filas) {
        AvisoQrDependientesInterno::registrarFallo(u"la respuesta no es una lista"_s);
        co_return true;
    }
    if (filas->isEmpty())
        co_return true;
    // Without a visible screen there is nobody to ask, so the deletion is not confirmed.
    if (!pantalla || !pantalla->isVisible())
        co_return false;
    const QList<DependienteQr>& lista = *filas;
    const bool definitivo = objetos.definitivo;
    // Capturing lista by value copies the list, so the builder owns its rows.
    ConstructorDialogoEditor constructor = [lista, definitivo](ContextoDialogoEditor d) {
        return AvisoQrDependientesInterno::construirAviso(d, lista, definitivo);
    };
    const auto respuesta = co_await mostrarDialogoEditor<bool>(pantalla.data(), std::move(constructor));
    // A dialog that ends without an answer counts as a refusal.
    co_return respuesta.value_or(false);
}
