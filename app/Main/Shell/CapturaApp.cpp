/*
 * Renders the widget supplied by the registered function into an oversampled image, encodes it as
 * PNG in memory, asks for a destination and writes the file. The picture is taken before the
 * question, so the save dialog can't alter it. Depending on the chosen extension the bytes go out
 * as plain PNG or embedded in an SVG. Cancelling is a success with an empty optional; failures
 * carry a message. The two setters replace functions held in static storage, which the capture
 * reads on each run.
 */
#include "CapturaApp.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace CapturaAppInterno {

std::function<QWidget*()>& limite()
{
    // Built on first use and returned by reference, so setLimite() assigns to the same object the
    // capture calls.
    static std::function<QWidget*()> f;
    return f;
}

std::function<std::optional<QString>(const QString&)>& preguntar()
{
    static std::function<std::optional<QString>(const QString&)> f;
    return f;
}

std::optional<QString> dialogoSistema(QWidget* padre, const QString& sugerido)
{
    const QString ruta =
        QFileDialog::getSaveFileName(padre, QString(), sugerido, u"Imagen SVG (*.svg);;Imagen PNG (*.png)"_s);
    // Qt returns an empty string when the dialog is cancelled; it becomes nullopt so it can't be
    // taken for a path.
    if (ruta.isEmpty())
        return std::nullopt;
    return ruta;
}

Resultado<bool, QString> escribir(const QString& ruta, const QByteArray& datos)
{
    // QSaveFile writes to a temporary file and replaces the target on commit(). Returning earlier
    // discards it, so an existing file survives a failed write.
    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly))
        return Resultado<bool, QString>::fallo(fichero.errorString());
    if (fichero.write(datos) != datos.size() || !fichero.commit())
        return Resultado<bool, QString>::fallo(fichero.errorString());
    return Resultado<bool, QString>::exito(true);
}

} // namespace CapturaAppInterno

void CapturaApp::setLimite(std::function<QWidget*()> limite)
{
    CapturaAppInterno::limite() = std::move(limite);
}

void CapturaApp::setPreguntarDestino(std::function<std::optional<QString>(const QString&)> preguntar)
{
    CapturaAppInterno::preguntar() = std::move(preguntar);
}

QString CapturaApp::nombreSugerido(const QDateTime& hora)
{
    // Dots separate the time because Windows forbids colons in file names: 09:05:07 becomes
    // 09.05.07.
    return u"Captura Velmora "_s + hora.toString(u"yyyy-MM-dd HH.mm.ss"_s) + u".svg"_s;
}

QCoro::Task<Resultado<std::optional<QString>, QString>> capturarAppEnArchivo()
{
    using R = Resultado<std::optional<QString>, QString>;
    QWidget* raiz = CapturaAppInterno::limite() ? CapturaAppInterno::limite()() : nullptr;
    if (!raiz)
        co_return R::fallo(u"No se encuentra la app a capturar"_s);
    // Four image pixels per device pixel: an 800-wide widget at ratio 1.5 gives scale 6 and 4800
    // pixels. Setting the same ratio on the image lets render() keep working in logical units.
    const double escala = 4.0 * raiz->devicePixelRatioF();
    QImage imagen((QSizeF(raiz->size()) * escala).toSize(), QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(escala);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting.
    imagen.fill(Qt::transparent);
    {
        QPainter p(&imagen);
        raiz->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A zero-sized widget or a failed allocation leaves a null image, caught here along with
    // encoder errors.
    if (imagen.isNull() || !imagen.save(&buffer, "PNG"))
        co_return R::fallo(u"No se pudo codificar la imagen"_s);
    const QString sugerido = CapturaApp::nombreSugerido(Reloj::actual().ahora().toLocalTime());
    const auto ruta = CapturaAppInterno::preguntar() ? CapturaAppInterno::preguntar()(sugerido)
                                                     : CapturaAppInterno::dialogoSistema(raiz, sugerido);
    if (!ruta)
        co_return R::exito(std::nullopt);
    QString destino = *ruta;
    QByteArray datos = png;
    // Any ending other than .png yields an SVG: "foto" becomes "foto.svg" and "foto.jpg" becomes
    // "foto.jpg.svg", while "foto.PNG" keeps the raw PNG bytes.
    if (!destino.endsWith(u".png"_s, Qt::CaseInsensitive)) {
        if (!destino.endsWith(u".svg"_s, Qt::CaseInsensitive))
            destino += u".svg"_s;
        // The SVG uses logical sizes, so the 800-wide drawing still carries 4800 pixels and stays
        // sharp when enlarged.
        const QString ancho = QString::number(raiz->width());
        const QString alto = QString::number(raiz->height());
        datos = (u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                 "width=\""_s +
                 ancho + u"\" height=\""_s + alto + u"\" viewBox=\"0 0 "_s + ancho + u" "_s + alto +
                 u"\"><image width=\""_s + ancho + u"\" height=\""_s + alto +
                 u"\" xlink:href=\"data:image/png;base64,"_s)
                    .toUtf8() +
                png.toBase64() + "\"/></svg>";
    }
    const auto escrito = CapturaAppInterno::escribir(destino, datos);
    if (!escrito)
        co_return R::fallo(escrito.error());
    co_return R::exito(destino);
}
