#pragma once

#include "app_export.h"

#include "NodoDiagrama.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ElementoDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/FondoPantalla.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/TextoConValores.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/VinculoSvg.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// Parte de un SVG a la que se puede vincular un valor: su id y el nombre de su elemento sin prefijo.
struct APP_EXPORT ParteSvg
{
    QString id;
    QString tipo;

    bool esTexto() const { return tipo == u"text" || tipo == u"tspan"; }
    bool operator==(const ParteSvg&) const = default;
};

using FuncionValorSvg = std::function<std::optional<double>(const ReferenciaParametro& referencia)>;

// Los SVG de la red son XML ajeno: se leen sin procesar su DTD (uno que declara entidades se rechaza, y
// también una referencia a una entidad), con a lo sumo `maximoBytesSvg` y `profundidadMaximaSvg` niveles.
inline constexpr qint64 maximoBytesSvg = 4 * 1024 * 1024;
inline constexpr int profundidadMaximaSvg = 200;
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

// ¿Es XML bien formado que se puede leer sin riesgo (sin DTD, dentro de los límites)?
APP_EXPORT bool svgAdmisible(const QString& texto);
// Lo mismo sobre los bytes tal como llegaron (la codificación la dice el propio XML).
APP_EXPORT bool svgAdmisible(const QByteArray& bytes);
// Las partes con id, en orden del documento, sin la raíz ni lo que está dentro de definiciones,
// degradados, recortes, máscaras, filtros, patrones, marcadores, símbolos, estilos y metadatos. Vacía
// si el texto no es admisible.
APP_EXPORT QList<ParteSvg> partesDeSvg(const QString& texto);
// El SVG con los vínculos aplicados a los valores de ahora; el texto tal cual sin vínculos o si no es
// admisible.
APP_EXPORT QString aplicarVinculosSvg(const QString& texto, const QList<VinculoSvg>& vinculos,
                                      const FuncionTextoValor& textoValor, const FuncionValorSvg& valor);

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
