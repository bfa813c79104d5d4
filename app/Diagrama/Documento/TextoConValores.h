#pragma once

#include "ElementoDiagrama.h"
#include "EstiloTexto.h"
#include "ValorEnTexto.h"

#include <functional>

// Texto que se muestra de un valor vivo (número y unidad), o nada cuando no hay valor.
using FuncionTextoValor = std::function<std::optional<QString>(const ReferenciaParametro& referencia,
                                                               std::optional<int> decimales)>;

// Rellena los huecos {clave} de un texto con los valores vivos; un hueco conocido sin valor
// muestra "—". Con la lista vacía el texto vuelve sin cambios.
QString textoConValores(const QString& texto, const QList<ValorEnTexto>& valores,
                        const FuncionTextoValor& textoValor = {});

// Estilo de texto de cualquier elemento, o nada para los tipos sin él.
std::optional<EstiloTexto> estiloTextoDe(const ElementoDiagrama& elemento);
// Copia con ese estilo; los tipos sin estilo devuelven el mismo elemento, sin copiar.
PunteroElemento conEstiloTexto(const PunteroElemento& elemento, const EstiloTexto& estilo);
