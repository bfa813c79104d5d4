#pragma once

#include "app_export.h"

#include "EvaluacionDiagnostico.h"
#include "ModeloDiagnostico.h"

#include "Dravium/ParametroControl.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Lo que hace la biblioteca de diagnósticos con sus fichas al editarlas, sin widgets: registros que entran
// y registros que salen. La biblioteca y su editor solo ponen la pantalla encima.
namespace EdicionDiagnostico {

// ── Textos ──

// La línea de una condición: "Caudal de agua < 1.5 m³/h (en la última hora)" o
// "Alarma «Congelación» saltó más de 10 min (en la última hora)".
APP_EXPORT QString descripcionCondicion(const CondicionDiagnostico& c);
// El resumen de una regla bajo su título: las condiciones unidas por "  y  " o "  o  ".
APP_EXPORT QString resumenRegla(const ReglaDiagnostico& r);
// "1 regla" o "N reglas".
APP_EXPORT QString textoReglas(int n);
// La pregunta de borrar una ficha: siempre en plural ("Se borran las 1 reglas de «…»…").
APP_EXPORT QString mensajeBorrarFicha(const FichaDiagnostico& f);
// La pregunta de perder cambios.
APP_EXPORT QString mensajeDescartar(const FichaDiagnostico& f);
// El nombre de una condición en las filas: su nombre o "Parámetro N".
APP_EXPORT QString nombreCondicion(const CondicionDiagnostico& c);

// ── Números tecleados ──

// Lo tecleado en un campo de número: recortado, cada "," como ".", leído como entero o decimal con punto;
// nada si queda vacío o no es un número.
APP_EXPORT std::optional<Numero> numeroDeTexto(const QString& texto);
// Los minutos de una alarma desde lo tecleado: redondeados, entre 0 y 100000; sin número, 0.
APP_EXPORT int minutosDe(std::optional<Numero> n);

// ── El elector de valor ──

struct EntradaValor
{
    Numero valor;
    QString etiqueta;
    bool operator==(const EntradaValor&) const = default;
};
// Las entradas de un elector con opciones: "etiqueta  ·  valor" de cada opción y, si el valor actual no
// está a menos de 0.001 de ninguna, una más para él ("v  ·  v").
APP_EXPORT QList<EntradaValor> entradasValor(std::optional<double> valor,
                                             const OpcionesDiagnostico& opciones);
// La primera entrada a menos de 0.001 del valor, o -1 (también sin valor).
APP_EXPORT int entradaElegida(const QList<EntradaValor>& entradas, std::optional<double> valor);

// ── Reglas, condiciones y pasos ──

// La regla que añade "Añadir regla" a una ficha que tendrá `numero` reglas.
APP_EXPORT ReglaDiagnostico nuevaRegla(int numero);
// La condición de un parámetro elegido (con sus opciones ya leídas).
APP_EXPORT CondicionDiagnostico condicionDe(const ParametroControl& p, const OpcionesDiagnostico& opciones);
// La condición con otro parámetro: conserva valor y operador si el nuevo no tiene opciones o tiene una a
// menos de 0.001 del valor; si no, `igual` y la primera opción. Ventana, minutos y segundo valor quedan.
APP_EXPORT CondicionDiagnostico conParametro(const CondicionDiagnostico& c, const ParametroControl& p,
                                             const OpcionesDiagnostico& opciones);
// La condición con otro operador: `entre` conserva el segundo valor o lo empieza en el primero; los demás
// lo quitan.
APP_EXPORT CondicionDiagnostico conOperador(const CondicionDiagnostico& c, OperadorRegla operador);
// El cambio de configuración de un parámetro ajustable.
APP_EXPORT CambioConfiguracion cambioDe(const ParametroControl& p, const OpcionesDiagnostico& opciones);
// Las opciones de un parámetro con etiquetas de valores, como las enseña el diálogo de escritura: el primer
// valor de cada etiqueta, en orden, sin los que caen fuera de su rango ni los repetidos.
APP_EXPORT OpcionesDiagnostico opcionesDe(const ParametroControl& p);
// Las opciones de un parámetro en la forma de las fichas.
APP_EXPORT OpcionesDiagnostico opcionesFicha(const QList<std::pair<double, QString>>& opciones);
// El paso `i` cambiado con el de encima (nada en el primero).
APP_EXPORT QList<SolucionDiagnostico> subirPaso(QList<SolucionDiagnostico> pasos, int i);

// ── La lista de fichas ──

// Por `nombre` sin mayúsculas; estable.
APP_EXPORT void ordenarFichas(QList<FichaDiagnostico>& fichas);
// La lista tras guardar `guardada`: sustituye la del mismo modelo (o la añade) y ordena.
APP_EXPORT QList<FichaDiagnostico> conGuardada(QList<FichaDiagnostico> fichas,
                                               const FichaDiagnostico& guardada);
// La lista sin ninguna ficha de ese modelo.
APP_EXPORT QList<FichaDiagnostico> sinModelo(QList<FichaDiagnostico> fichas, const QString& library);

// ── El probador ──

// Una fila del probador: el parámetro de biblioteca y la condición que la describe (la última que lo usa),
// en el orden en que se usan por primera vez.
struct FilaProbador
{
    qint64 libraryParameter = 0;
    int condicion = 0;
    bool operator==(const FilaProbador&) const = default;
};
APP_EXPORT QList<FilaProbador> filasProbador(const ReglaDiagnostico& r);
// La regla (encendida aunque esté apagada) con los valores inventados y las alarmas encendidas, que
// empezaron una hora antes de `ahora`; las alarmas de parámetros que ya no tienen condición no cuentan.
APP_EXPORT QList<DiagnosticoActivo> probar(const ReglaDiagnostico& r, const QHash<qint64, double>& valores,
                                           const QSet<qint64>& alarmas, const QDateTime& ahora);

} // namespace EdicionDiagnostico
