#pragma once

#include "app_export.h"

#include "NodoDiagrama.h"
#include "VinculosSvg.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/FondoPantalla.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// Tras una descarga fallida, la siguiente vista vuelve a pedirlo pasado este tiempo (reloj del proyecto).
inline constexpr qint64 reintentoSvgMs = 30000;

// El texto del SVG de esa URL o nada (no 200, fallo, más grande de la cuenta o XML rechazado). Las
// peticiones a la vez de una URL comparten una descarga; lo descargado vale para todo el proceso.
// Reanuda en el hilo de la interfaz.
APP_EXPORT QCoro::Task<std::optional<QString>> textoSvg(QString url);
// Lo que ya se sabe sin esperar: nada si está pendiente (o hay que volver a pedirlo); si no, el texto
// o nada cuando falló.
APP_EXPORT std::optional<std::optional<QString>> textoSvgGuardado(const QString& url);
// Olvida todas las descargas (pruebas).
APP_EXPORT void olvidarTextosSvg();

// Vista de un SVG con partes vinculadas a valores vivos: mientras se descarga, una caja vacía; sin texto
// o si no se puede dibujar, `marcador`; con texto, el SVG reescrito con los valores de ahora y ajustado.
class APP_EXPORT SvgVinculado final : public NodoDiagrama
{
public:
    // `contexto` vive más que el nodo (lo guarda la escena).
    SvgVinculado(QRectF rect, QString url, QList<VinculoSvg> vinculos, AjusteImagen ajuste,
                 std::unique_ptr<NodoDiagrama> marcador, const ContextoDiagrama& contexto);
    ~SvgVinculado() override;

    const QString& url() const { return _url; }
    bool pendienteDescarga() const;
    bool fallido() const;
    // El SVG tal como se dibuja ahora (vacío sin texto).
    QString svgActual() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    QString claseVista() const override { return QStringLiteral("svgVinculado"); }

    struct Estado;

private:
    QString _url;
    QList<VinculoSvg> _vinculos;
    AjusteImagen _ajuste;
    std::unique_ptr<NodoDiagrama> _marcador;
    const ContextoDiagrama* _contexto;
    std::shared_ptr<Estado> _estado;
};
