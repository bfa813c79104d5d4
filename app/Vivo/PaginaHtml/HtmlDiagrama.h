#pragma once

#include "app_export.h"

#include "PaginaHtml.h"

#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/NodoDiagrama.h"

#include <QPointer>

#include <functional>
#include <memory>

// El elemento `html` en un lienzo: sobre el lienzo que lo pinta, una página viva (`PaginaHtml`, un widget
// hijo del lienzo colocado con la transformación del árbol) con los datos del elemento y, si el elemento lo
// permite y el visor puede escribir, sus escrituras; fuera de un lienzo (exportar, miniaturas), el marcador.
class APP_EXPORT HtmlDiagrama final : public NodoDiagrama
{
public:
    struct Entradas
    {
        std::shared_ptr<const ElementoHtml> elemento;
        QPointer<BibliotecaHtmlRepositorio> repositorio;
        bool interactivo = false;
    };

    HtmlDiagrama(QRectF rect, Entradas entradas, const ContextoDiagrama& contexto);
    ~HtmlDiagrama() override;

    // La página sobre el lienzo (nula hasta que un lienzo la pinta).
    PaginaHtml* pagina() const { return _pagina.data(); }
    // Las entradas de la página para el contexto: datos con los valores vivos y, si se puede, la escritura.
    EntradasPaginaHtml entradasPagina(const ContextoDiagrama& contexto) const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    QString claseVista() const override { return QStringLiteral("html"); }

private:
    Entradas _e;
    EntradasPaginaHtml _pendiente;
    QPointer<PaginaHtml> _pagina;
    std::shared_ptr<bool> _vivo = std::make_shared<bool>(true);
};

// La escritura que pide una página de un elemento: la primera entrada de datos con esa clave, por
// `escribirDesdePagina` del contexto; falso sin entrada, sin permiso del elemento o sin escritura del visor.
APP_EXPORT QCoro::Task<bool>
escribirDesdeHtml(std::shared_ptr<const ElementoHtml> elemento,
                  std::function<void(const ReferenciaParametro&, double, std::function<void(bool)>)> escribir,
                  QString clave, double valor);
