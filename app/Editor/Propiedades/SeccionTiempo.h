#pragma once

// Las secciones de un elemento del tiempo exterior (dónde está, con qué valor de dentro se compara, su
// aspecto y lo que enseña), de un vencimiento (qué vence, su aspecto y desde cuándo avisa) y de una conexión
// (qué comprueba, su estilo y el periodo de cortes). No guardan nada: se rehacen desde el elemento en cada
// aviso del controlador.

#include "CamposPropiedades.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoVencimiento.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QList>
#include <QWidget>

namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class QLabel;

namespace Propiedades {

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// La coordenada con cuatro decimales exactos y coma decimal (40.2 → "40,2000").
APP_EXPORT QString coordenadaTiempo(double grados);
// Lo escrito en "Latitud" y "Longitud", limitado a su rango.
APP_EXPORT double latitudEscrita(double grados);
APP_EXPORT double longitudEscrita(double grados);
// La opción de un segmentado que marca el valor guardado; -1 si no es ninguna.
APP_EXPORT int opcionDiasAviso(int dias);
APP_EXPORT int opcionDiasHistorial(int dias);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// Una caja gris clara con esquinas de 12: el icono en el acento, un texto en seminegrita (hasta dos líneas),
// quizá una línea gris pequeña debajo y los controles del final.
class APP_EXPORT CajaResumen : public CajaIconoPanel
{
    Q_OBJECT
public:
    explicit CajaResumen(QList<QWidget*> controles = {}, QWidget* padre = nullptr);
    void fijar(IconoMaterial icono, const QString& texto, const QString& detalle = {});
    QString texto() const { return _textoCompleto; }
    QString detalle() const;
    QList<QWidget*> controles() const { return _controles; }

private:
    void cortar() override;

    QString _textoCompleto;
    QLabel* _texto;
    QLabel* _detalle;
    QList<QWidget*> _controles;
};

// Las filas de cada sección para el elemento `elemento`: una sola fila con sus propios bloques.
APP_EXPORT QList<FilaPropiedades> seccionTiempo(const ContextoSeccion& contexto,
                                                const PunteroElemento& elemento);
APP_EXPORT QList<FilaPropiedades> seccionVencimiento(const ContextoSeccion& contexto,
                                                     const PunteroElemento& elemento);
APP_EXPORT QList<FilaPropiedades> seccionConexion(const ContextoSeccion& contexto,
                                                  const PunteroElemento& elemento);

} // namespace Propiedades
